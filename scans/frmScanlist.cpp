/*
 * Steps through the frequency boxes on a timer, tuning the hub to each valid box in turn and
 * storing an S-meter reading for it in the ListScan bound to the picture box. Start and Continue
 * go through the line run and hold the receiver. Each tick reads the level, then either stores it
 * or marks the box unanswered, and moves the cyan highlight on to the next valid box and tunes it.
 * Stop, Exit and unload stop the timer and release the hold. Box texts go to and from list files,
 * and a copy of their lines taken at load, save and file load decides whether there are unsaved
 * changes.
 */
#include "scans/frmScanlist.h"

#include "hub/frmLoadfile.h"
#include "hub/frmSavefile.h"
#include "core/clock.h"
#include "core/tickguard.h"
#include "core/ui.h"
#include "hub/hub.h"
#include "core/globals.h"
#include "core/numtext.h"
#include "core/textfile.h"
#include "drivers/receiver.h"
#include "signal/smeterlevel.h"

#include <QEvent>
#include <QFont>

namespace tav {

namespace {

// Pixel size of the window: each twip value divided by 15 through tw, as 9510 / 15 = 634.
constexpr int kWidth = 634, kHeight = 446; // 9510 x 6690 twips
// Colours in the blue-green-red order that setBoxColour takes; the cyan box marks the frequency
// being read.
constexpr unsigned kWhiteBox = 0xFFFFFF, kCyanBox = 0xFFFF00;

// These windows and the menu entry compete for the receiver: they are closed off while this window
// has a receiver model and opened again on unload.
const PanelEntries kCompetingEntries{{WindowId::frmSmeter, WindowId::frmScanband, WindowId::frmScanpairs},
                                     {MainMenuId::Propagation}};

// Designed positions are in twips, 15 to a pixel, with integer division: 2295 gives 153.
int tw(int twips) { return twips / 15; }

} // namespace

frmScanlist::frmScanlist()
    : TavForm(windowId),
      picScan(new Canvas(QStringLiteral("picScan"), kWidth, kHeight, QColor(255, 255, 192), this)),
      m_scan(picScan->picture())
{
    setWindowTitle(QStringLiteral("Scan Frequencies from list"));
    setFixedSize(kWidth, kHeight);
    picScan->move(0, 0);
    // The designed positions leave room for a small font only.
    QFont small = font();
    small.setPixelSize(11);
    setFont(small);
    picScan->picture().setFont(small);

    // Places a control at its designed twip rectangle and raises it above the picture box, which
    // was created first and covers the whole window.
    auto place = [](QWidget *w, int left, int top, int width, int height) {
        w->setGeometry(tw(left), tw(top), tw(width), tw(height));
        w->raise();
    };
    lblStart = makeLabel(QStringLiteral("lblStart"), QStringLiteral("Start time"), this);
    place(lblStart, 960, 120, 840, 240);
    lblStartUTC = makeLabel(QStringLiteral("lblStartUTC"), QString(), this);
    place(lblStartUTC, 1800, 120, 2295, 240);
    lblEnd = makeLabel(QStringLiteral("lblEnd"), QStringLiteral("End time"), this);
    place(lblEnd, 960, 360, 840, 240);
    lblEndUTC = makeLabel(QStringLiteral("lblEndUTC"), QString(), this);
    place(lblEndUTC, 1800, 360, 2295, 240);
    // Their captions end where the times begin: a few pixels keep the two apart.
    lblStartUTC->setIndent(4);
    lblEndUTC->setIndent(4);
    lblRun = makeLabel(QStringLiteral("lblRun"), QStringLiteral(" Run : "), this);
    place(lblRun, 4320, 240, 600, 240);
    lblRuns = makeLabel(QStringLiteral("lblRuns"), QStringLiteral("0000"), this);
    place(lblRuns, 4920, 240, 720, 240);
    lblDelay = makeLabel(QStringLiteral("lblDelay"), QStringLiteral("Delay/freq"), this);
    place(lblDelay, 7200, 120, 1200, 240);
    txtDelay = new QLineEdit(QStringLiteral("2"), this);
    txtDelay->setObjectName(QStringLiteral("txtDelay"));
    place(txtDelay, 8400, 120, 720, 240);
    lblUpdate = makeLabel(QStringLiteral("lblUpdate"), QStringLiteral("Runs/update"), this);
    place(lblUpdate, 7320, 360, 1080, 240);
    txtUpdate = new QLineEdit(QStringLiteral("5"), this);
    txtUpdate->setObjectName(QStringLiteral("txtUpdate"));
    place(txtUpdate, 8400, 360, 720, 240);

    // Each entry binds a member by reference, so the loop creates cmdStart and the rest, puts all
    // of them in one row 720 twips down, and wires each to its handler.
    struct B {
        QPushButton *&b;
        const char *name, *caption;
        int left;
        void (frmScanlist::*fn)();
    } buttons[] = {
        {cmdStart, "cmdStart", "Start", 960, &frmScanlist::cmdStart_Click},
        {cmdCls, "cmdCls", "Cls", 1920, &frmScanlist::cmdCls_Click},
        {cmdStop, "cmdStop", "Stop", 2880, &frmScanlist::cmdStop_Click},
        {cmdContinue, "cmdContinue", "Continue", 3840, &frmScanlist::cmdContinue_Click},
        {cmdLoad, "cmdLoad", "Load List", 4920, &frmScanlist::cmdLoad_Click},
        {cmdsaveas, "cmdsaveas", "Save List", 5880, &frmScanlist::cmdsaveas_Click},
        {cmdDiduzu, "cmdDiduzu", "DiDuzu", 6840, &frmScanlist::cmdDiduzu_Click},
        {cmdExit, "cmdExit", "Exit", 7800, &frmScanlist::cmdExit_Click},
    };
    for (B &b : buttons) {
        b.b = makeButton(QLatin1String(b.name), QLatin1String(b.caption), this);
        place(b.b, b.left, 720, 900, 300);
        connect(b.b, &QPushButton::clicked, this, b.fn);
    }

    // The boxes sit in columns of five, and each row is a step right and down. Box 7 is column 1,
    // row 2, at left 360 + 1920 + 720 = 3000 twips (200 px) and top 4800 + 720 = 5520 twips (368
    // px).
    for (int i = 0; i < ListScan::kBoxes; ++i) {
        auto *t = new QLineEdit(this);
        t->setObjectName(QStringLiteral("txtFreqlist(%1)").arg(i));
        const int g = i / 5, r = i % 5;
        place(t, 360 + 1920 * g + 360 * r, 4800 + 360 * r, 1695, 285);
        // The window filters this box's mouse presses so that a click tunes to it (see
        // eventFilter).
        t->installEventFilter(this);
        txtFreqlist[i] = t;
        setBoxColour(i, kWhiteBox);
    }

    tmrScanlist.setObjectName(QStringLiteral("tmrScanlist"));
    // Start and Continue replace this interval with the delay from txtDelay.
    tmrScanlist.setInterval(3000);
    connect(&tmrScanlist, &QTimer::timeout, this, &frmScanlist::tmrScanlist_Timer);
}

frmScanlist::~frmScanlist() = default;

void frmScanlist::Form_Load()
{
    // Stops a scan left over from an earlier showing before the window is reset.
    tmrScanlist.stop();
    // Every load starts from the window as designed.
    for (int i = 0; i < ListScan::kBoxes; ++i) {
        txtFreqlist[i]->clear();
        setBoxColour(i, kWhiteBox);
    }
    // The lines of the now empty boxes become the baseline for hasUnsavedChanges.
    m_saved = boxLines();
    txtDelay->setText(QStringLiteral("2"));
    txtUpdate->setText(QStringLiteral("5"));
    lblRuns->setText(QStringLiteral("0000"));
    lblStartUTC->clear();
    lblEndUTC->clear();
    m_scan.sllevels = {};
    m_scan.sltrends = {};
    picScan->picture().clear();
    m_scan.drawFrame();
    for (QPushButton *b : {cmdStart, cmdLoad, cmdsaveas, cmdDiduzu, cmdExit})
        b->setEnabled(true);
    for (QPushButton *b : {cmdCls, cmdStop, cmdContinue})
        b->setEnabled(false);
    // The receiver model is read once and kept, so unload undoes what load did even if the model
    // changes in between.
    m_rxtype = goModel().rxtype;
    if (!rxModel(m_rxtype).isNone()) {
        m_rx = makeReceiver();
        setOpenPanelEntries(kCompetingEntries, false);
    }
    // With no receiver model the reader is attached to a null receiver.
    m_reader.attach(m_rx.get(), m_rxtype);
    show();
}

// Ticks stop as soon as unload is asked for, ahead of Form_Unload.
void frmScanlist::Form_UnloadRequested() { tmrScanlist.stop(); }

void frmScanlist::Form_Unload()
{
    // However the window goes, its scan ends and the receiver is let go.
    tmrScanlist.stop();
    Receiver::hold(this, false);
    m_reader.attach(nullptr, 0);
    m_rx.reset();
    if (!rxModel(m_rxtype).isNone())
        setOpenPanelEntries(kCompetingEntries, true);
}

// A mouse press on a frequency box tunes to it; the event is still passed on to TavForm's filter.
bool frmScanlist::eventFilter(QObject *obj, QEvent *ev)
{
    if (ev->type() == QEvent::MouseButtonPress)
        for (int i = 0; i < ListScan::kBoxes; ++i)
            if (obj == txtFreqlist[i]) {
                txtFreqlist_Click(i);
                break;
            }
    return TavForm::eventFilter(obj, ev);
}

// A box counts only when sflValid accepts its text within the model's frequency limits in kHz.
bool frmScanlist::boxValid(int i) const { return sflValid(txtFreqlist[i]->text(), goModel().freqMinKHz, goModel().freqMaxKHz); }

void frmScanlist::setBoxColour(int i, unsigned bbggrr) { setBackColor(txtFreqlist[i], bbggrr); }

std::array<QString, ListScan::kBoxes> frmScanlist::boxTexts() const
{
    std::array<QString, ListScan::kBoxes> t;
    for (int i = 0; i < ListScan::kBoxes; ++i)
        t[i] = txtFreqlist[i]->text();
    return t;
}

// Reads the delay in seconds and returns milliseconds rounded half to even, so 2 gives 2000. If
// ListScan::delayFromText gives anything other than the plain numeric value of the text, the box
// is set back to 2, yet the delay returned is still the derived one.
int frmScanlist::delayMs()
{
    const double v = numericValue(txtDelay->text());
    const double d = ListScan::delayFromText(txtDelay->text());
    if (d != v)
        txtDelay->setText(QStringLiteral("2"));
    return int(roundHalfEven(d * 1000));
}

void frmScanlist::cmdStart_Click()
{
    // The line run decides whether this scan may start; if it refuses, nothing changes.
    if (!m_run.begin())
        return;
    // Resets the ListScan through cmdCls_Click, so every Start begins a fresh run.
    cmdCls_Click();
    bool any = false;
    for (int i = 0; i < ListScan::kBoxes; ++i) {
        setBoxColour(i, kWhiteBox);
        any = any || boxValid(i);
    }
    // With no valid box the run ends here, before the receiver is held or any button changes.
    if (!any) {
        msgBox(QStringList{QStringLiteral("No valid"), QStringLiteral("Frequencies"), QStringLiteral("filled in")},
               MsgIcon::Exclamation, QStringLiteral("Error"));
        return;
    }
    // Only box 0 is tuned and highlighted here, and only if it is valid.
    if (boxValid(0)) {
        setBoxColour(0, kCyanBox);
        hub().Change2FreqA(numericValue(txtFreqlist[0]->text()));
    }
    Receiver::hold(this, true);
    m_reader.begin();
    cmdStop->setEnabled(true);
    for (QPushButton *b : {cmdStart, cmdCls, cmdContinue, cmdLoad, cmdsaveas})
        b->setEnabled(false);

    std::optional<int> update = ListScan::updateFromText(txtUpdate->text());
    if (!update) {
        // A number of any size is refused here, before it could overflow.
        msgBox(QStringList{QStringLiteral("Runs/update: 3 to 10")}, MsgIcon::Exclamation,
               QStringLiteral("Input Error"));
        txtUpdate->setText(QStringLiteral("5"));
        update = 5;
    }
    // m_scan.begin takes the runs-per-update count, which is 5 when the text was refused.
    m_scan.begin(*update);
    const int ms = delayMs();
    // The clock texts follow the time in steps of seconds: the start's own
    // time, read as the stop reads its own.
    lblStartUTC->setText(utcTextNow());
    // The first tick comes one delay after Start.
    tmrScanlist.setInterval(ms);
    tmrScanlist.start();
}

void frmScanlist::tmrScanlist_Timer()
{
    // A message box of this tick or of the hub runs the event loop: no second
    // tick starts meanwhile.
    const TickGuard tick(this, m_ticking, m_run);
    // Also returns when Stop came between the timer firing and this tick.
    if (!tick || !tmrScanlist.isActive())
        return;
    Busy busy(this);
    m_scan.tickStart();

    // The callback lets the reader stop the scan itself. A reading without a level is marked
    // unanswered, and the tick ends only if the reader stopped.
    const SmeterReader::Reading got = m_reader.read([this] { cmdStop_Click(); });
    if (got.level) {
        m_scan.storeReading(*got.level);
    } else {
        m_scan.markUnanswered();
        if (got.stopped)
            return;
    }

    // The box just read is set back to white before the next one is chosen.
    setBoxColour(m_scan.slbox, kWhiteBox);
    // Validity is judged again on every tick through boxValid, so boxes edited during the scan are
    // taken into account at the next step.
    const std::optional<int> next = m_scan.nextValidBox([this](int i) { return boxValid(i); });
    // The runs text is updated before the empty case, so the count is current even when the scan
    // halts.
    lblRuns->setText(m_scan.runsText());
    if (!next) {
        // Every box was emptied while the scan ran.
        haltWith({QStringLiteral("No valid"), QStringLiteral("Frequencies"), QStringLiteral("filled in")});
        return;
    }
    setBoxColour(*next, kCyanBox);
    hub().Change2FreqA(numericValue(txtFreqlist[*next]->text()));
}

void frmScanlist::haltWith(const QStringList &message)
{
    // Stops first, so the timer is off and the receiver released before the message box runs the
    // event loop.
    cmdStop_Click();
    msgBox(message, MsgIcon::Exclamation, QStringLiteral("Error"));
}

// Start stays disabled after a stop: Cls enables it again, and Continue resumes the stored run.
void frmScanlist::cmdStop_Click()
{
    tmrScanlist.stop();
    // The clock texts follow the time in steps of seconds: the stop's own time.
    lblEndUTC->setText(utcTextNow());
    for (QPushButton *b : {cmdCls, cmdContinue, cmdLoad, cmdsaveas})
        b->setEnabled(true);
    Receiver::hold(this, false);
}

void frmScanlist::cmdContinue_Click()
{
    if (!m_run.begin())
        return;
    m_scan.resume();
    // The receiver may have been tuned elsewhere since the stop (a timer
    // program, the panel, a click on a box): the box the scan goes on with
    // is tuned again, so its first reading is its own.
    std::optional<int> box = m_scan.slbox;
    // If the box the scan stood on is no longer valid, the next valid one is taken, and the runs
    // text follows that step.
    if (!boxValid(*box)) {
        setBoxColour(*box, kWhiteBox);
        box = m_scan.nextValidBox([this](int i) { return boxValid(i); });
        lblRuns->setText(m_scan.runsText());
    }
    if (!box) {
        msgBox(QStringList{QStringLiteral("No valid"), QStringLiteral("Frequencies"), QStringLiteral("filled in")},
               MsgIcon::Exclamation, QStringLiteral("Error"));
        return;
    }
    setBoxColour(*box, kCyanBox);
    hub().Change2FreqA(numericValue(txtFreqlist[*box]->text()));
    for (QPushButton *b : {cmdStart, cmdCls, cmdContinue, cmdLoad, cmdsaveas})
        b->setEnabled(false);
    cmdStop->setEnabled(true);
    const int ms = delayMs();
    tmrScanlist.setInterval(ms);
    // Misses counted before the stop do not carry into the resumed run.
    m_reader.resetMisses();
    tmrScanlist.start();
    // The end time is cleared because the run is going again.
    lblEndUTC->setText(QString());
    Receiver::hold(this, true);
}

void frmScanlist::cmdCls_Click()
{
    m_scan.cls();
    cmdContinue->setEnabled(false);
    cmdStart->setEnabled(true);
    lblRuns->setText(QStringLiteral("0000"));
}

void frmScanlist::txtFreqlist_Click(int index)
{
    // Clicks are ignored while the timer runs, because the scan does the tuning then, and also for
    // indexes outside the boxes.
    if (tmrScanlist.isActive() || index < 0 || index >= ListScan::kBoxes)
        return;
    if (boxValid(index))
        hub().Change2FreqA(numericValue(txtFreqlist[index]->text()));
}

void frmScanlist::cmdLoad_Click()
{
    Busy busy(this);
    frmLoadfile::showFor(FileKind::ScanList);
}

void frmScanlist::cmdsaveas_Click()
{
    Busy busy(this);
    frmSavefile::showFor(FileKind::ScanList);
}

void frmScanlist::cmdDiduzu_Click() { showChosenPanel(); }

void frmScanlist::cmdExit_Click()
{
    cmdStop_Click();
    unload();
}

FileResult frmScanlist::sflram2file(const QString &path)
{
    QString error;
    if (!writeTextLines(path, boxLines(), &error))
        return FileResult::failure(error);
    // The baseline moves only after a successful write, so a failed save still counts as unsaved.
    m_saved = boxLines();
    return FileResult::success();
}

QStringList frmScanlist::boxLines() const
{
    // The save and the unsaved check use these same lines, so only what the file would hold is
    // compared.
    return sflram2lines(boxTexts(), goModel().freqMinKHz, goModel().freqMaxKHz);
}

bool frmScanlist::hasUnsavedChanges() { return boxLines() != m_saved; }

FileResult frmScanlist::sflfile2ram(const QString &path)
{
    HourglassGuard hourglass;
    QString why;
    qint64 past = 0;
    const std::optional<QStringList> lines = readKindFile(path, filelimits::kListScan, &why, &past);
    if (!lines)
        return FileResult::failure(QStringLiteral("The file could not be read: ") + why + QLatin1Char('.'));
    int refused = 0;
    const auto boxes = sflfile2boxes(*lines, goModel().freqMinKHz, goModel().freqMaxKHz, &refused);
    // Every box is overwritten, whatever the file held.
    for (int i = 0; i < ListScan::kBoxes; ++i)
        txtFreqlist[i]->setText(boxes[i]);
    // The freshly loaded boxes become the saved state.
    m_saved = boxLines();
    cmdStart->setEnabled(true);
    cmdContinue->setEnabled(false);
    // The count reported adds readKindFile's count to the lines that sflfile2boxes refused.
    return FileResult::loaded({past + refused, false});
}

} // namespace tav
