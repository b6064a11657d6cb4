/*
 * Sweeps the receiver across a band given as start, end, step and delay, and records one S-meter
 * reading per step on a plot kept by BandSweep. Sweeps can be saved to files, and loaded files are
 * drawn as coloured overlays. Start checks the inputs, holds the receiver and tunes the first
 * step. Each single-shot tick of tmrScanband reads the level of the step tuned before it, records
 * it, tunes the next step and rearms itself on a fixed pace. With Squelch Hold ticked, a reading
 * at or above the On level pauses the sweep, and the one-second tmrSqlon resumes it once the level
 * falls below the Off level. Tune RX lets a click on the plot tune the receiver.
 */
#include "scans/frmScanband.h"

#include "hub/frmLoadfile.h"
#include "hub/frmSavefile.h"
#include "core/tickguard.h"
#include "core/ui.h"
#include "core/clock.h"
#include "core/delay.h"
#include "hub/hub.h"
#include "core/globals.h"
#include "core/links.h"
#include "core/numtext.h"
#include "core/textfile.h"
#include "drivers/receiver.h"
#include "signal/smeterlevel.h"

#include <QApplication>
#include <QFont>

namespace tav {

namespace {

// The canvas covers the whole window, so the window and the canvas share this size.
constexpr int kWidth = 632, kHeight = 423;
constexpr unsigned kButton = 0x80FFFF;      // RGB(255,255,128)
constexpr unsigned kTuneIdle = 0x00FFFF;    // RGB(255,255,0)
constexpr unsigned kTuneActive = 0xFFFF00;  // RGB(0,255,255)
// The delay box's range in seconds: a timer interval of 50 ms to a minute.
constexpr double kDelayMin = 0.05, kDelayMax = 60;

// These entries are passed to setOpenPanelEntries: false when the window loads with a receiver
// model, and true again when it unloads.
const PanelEntries kCompetingEntries{{WindowId::frmSmeter, WindowId::frmScanlist, WindowId::frmScanpairs},
                                     {MainMenuId::Propagation}};

// The overlay last drawn: kept from one load of the window to the next.
int s_overlaynr = 0;

} // namespace

// Lets other code find which overlay colour and legend were used last.
int frmScanband::overlayNumber() { return s_overlaynr; }

frmScanband::frmScanband()
    : TavForm(windowId),
      picScan(new Canvas(QStringLiteral("picScan"), kWidth, kHeight, QColor(255, 255, 192), this)),
      m_sweep(picScan->picture())
{
    setWindowTitle(QStringLiteral("Scan band"));
    setFixedSize(kWidth, kHeight);
    picScan->move(0, 0);
    QFont small = font();
    small.setPixelSize(11);
    picScan->picture().setFont(small);
    connect(picScan, &Canvas::mouseMoved, this, &frmScanband::Form_MouseMove);
    connect(picScan, &Canvas::mousePressed, this, &frmScanband::Form_MouseDown);

    fraSetup = makeFrame(QStringLiteral("fraSetup"), QString(), this);
    fraSetup->setGeometry(6, 2, 330, 168);
    setBackColor(fraSetup, kLightYellow);
    static const char *dataCaptions[] = {"Start (kHz)", "End (kHz)", "Step (kHz)", "Delay (sec)"};
    for (int i = 0; i < 4; ++i) {
        lbldata[i] = makeLabel(QStringLiteral("lbldata(%1)").arg(i), QLatin1String(dataCaptions[i]), fraSetup);
        lbldata[i]->setGeometry(8, 14 + 24 * i, 80, 20);
        // The delay box starts at one second, and the band boxes start empty.
        txtInput[i] = new QLineEdit(i == 3 ? QStringLiteral("1") : QString(), fraSetup);
        txtInput[i]->setObjectName(QStringLiteral("txtInput(%1)").arg(i));
        txtInput[i]->setGeometry(90, 14 + 24 * i, 90, 20);
    }
    chkLoop = new CheckBox(QStringLiteral("chkLoop"), QStringLiteral(" Continuous Loop"), fraSetup);
    chkLoop->setGeometry(190, 12, 136, 20);
    connect(chkLoop, &CheckBox::clickedValue, this, &frmScanband::chkLoop_Click);
    optShow = new OptionGroup(this);
    static const char *showCaptions[] = {"Latest value", "Highest value", "Averaging last 3"};
    for (int i = 0; i < 3; ++i)
        optShow->add(i, QStringLiteral("optShow"), QLatin1String(showCaptions[i]), fraSetup)
            ->setGeometry(204, 32 + 18 * i, 122, 18);
    connect(optShow, &OptionGroup::clicked, this, &frmScanband::optShow_Click);
    chkSqlonoff = new CheckBox(QStringLiteral("chkSqlonoff"), QStringLiteral("Squelch Hold"), fraSetup);
    chkSqlonoff->setGeometry(190, 90, 136, 20);
    connect(chkSqlonoff, &CheckBox::clickedValue, this, &frmScanband::chkSqlonoff_Click);
    lblSqlonat = makeLabel(QStringLiteral("lblSqlonat"), QStringLiteral("Squelch On at"), fraSetup);
    lblSqlonat->setGeometry(8, 114, 90, 20);
    lblSqlon = makeLabel(QStringLiteral("lblSqlon"), QString(), fraSetup);
    lblSqlon->setGeometry(100, 114, 70, 20);
    spnSqlon = new SpinButton(QStringLiteral("spnSqlon"), fraSetup);
    spnSqlon->setGeometry(172, 110, 18, 26);
    connect(spnSqlon, &SpinButton::SpinUp, this, &frmScanband::spnSqlon_SpinUp);
    connect(spnSqlon, &SpinButton::SpinDown, this, &frmScanband::spnSqlon_SpinDown);
    lblSqloffat = makeLabel(QStringLiteral("lblSqloffat"), QStringLiteral("Sqeulch Off at"), fraSetup);
    lblSqloffat->setGeometry(8, 140, 90, 20);
    lblSqloff = makeLabel(QStringLiteral("lblSqloff"), QString(), fraSetup);
    lblSqloff->setGeometry(100, 140, 70, 20);
    spnSqloff = new SpinButton(QStringLiteral("spnSqloff"), fraSetup);
    spnSqloff->setGeometry(172, 136, 18, 26);
    connect(spnSqloff, &SpinButton::SpinUp, this, &frmScanband::spnSqloff_SpinUp);
    connect(spnSqloff, &SpinButton::SpinDown, this, &frmScanband::spnSqloff_SpinDown);

    lblTimedate = makeLabel(QStringLiteral("lblTimedate"), QString(), this);
    lblTimedate->setGeometry(345, 6, 280, 18);
    lblFreq = makeLabel(QStringLiteral("lblFreq"), QString(), this);
    lblFreq->setGeometry(345, 26, 140, 18);
    lblFreq1 = makeLabel(QStringLiteral("lblFreq1"), QString(), this);
    lblFreq1->setGeometry(485, 26, 140, 18);
    for (int i = 0; i < 4; ++i) {
        lblDbname[i] = makeLabel(QStringLiteral("lblDbname(%1)").arg(i), QString(), this);
        lblDbname[i]->setGeometry(345, 62 + 20 * i, 280, 18);
    }
    lblSsqlon = makeLabel(QStringLiteral("lblSsqlon"), QStringLiteral("<=  On"), this);
    lblFreqlow = makeLabel(QStringLiteral("lblFreqlow"), QString(), this);
    lblFreqlow->setGeometry(40, 381, 120, 15);
    lblFreqhigh = makeLabel(QStringLiteral("lblFreqhigh"), QString(), this);
    lblFreqhigh->setGeometry(520, 381, 110, 15);

    struct B {
        // A reference to the member pointer, so that the loop below fills the window's own button
        // fields.
        QPushButton *&b;
        const char *name, *caption;
        void (frmScanband::*fn)();
    } buttons[] = {
        {cmdLoad, "cmdLoad", "Load", &frmScanband::cmdLoad_Click},
        {cmdSave, "cmdSave", "Save As", &frmScanband::cmdSave_Click},
        {cmdContinue, "cmdContinue", "Continue", &frmScanband::cmdContinue_Click},
        {cmdCls, "cmdCls", "Cls", &frmScanband::cmdCls_Click},
        {cmdTunerx, "cmdTunerx", "Tune RX", &frmScanband::cmdTunerx_Click},
        {cmdStop, "cmdStop", "Stop", &frmScanband::cmdStop_Click},
        {cmdStart, "cmdStart", "Start", &frmScanband::cmdStart_Click},
        {cmdDiduzu, "cmdDiduzu", "DiDuzu", &frmScanband::cmdDiduzu_Click},
        {cmdExit, "cmdExit", "Exit", &frmScanband::cmdExit_Click},
    };
    int n = 0;
    for (B &b : buttons) {
        b.b = makeButton(QLatin1String(b.name), QLatin1String(b.caption), this);
        // Buttons are laid out left to right in array order, 69 px apart along the bottom row.
        b.b->setGeometry(6 + 69 * n, 398, 66, 22);
        setBackColor(b.b, kButton);
        connect(b.b, &QPushButton::clicked, this, b.fn);
        ++n;
    }
    // Tune RX takes the idle colour instead of the common button colour.
    setBackColor(cmdTunerx, kTuneIdle);
    // The canvas was created first and covers the window, so every other direct child is raised
    // above it.
    for (QWidget *w : findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        if (w != picScan)
            w->raise();

    tmrScanband.setObjectName(QStringLiteral("tmrScanband"));
    tmrScanband.setTimerType(Qt::PreciseTimer);
    // Each step arms the next (rearmSweep).
    tmrScanband.setSingleShot(true);
    connect(&tmrScanband, &QTimer::timeout, this, &frmScanband::tmrScanband_Timer);
    tmrSqlon.setObjectName(QStringLiteral("tmrSqlon"));
    // Squelch Hold checks the level once a second.
    tmrSqlon.setInterval(1000);
    connect(&tmrSqlon, &QTimer::timeout, this, &frmScanband::tmrSqlon_Timer);
}

frmScanband::~frmScanband() = default;

void frmScanband::Form_Load()
{
    // Timers are stopped before any state is reset, so that no tick runs against a half-reset
    // window.
    sweepTimer(false);
    tmrSqlon.stop();
    m_running = false;
    m_unsaved = false;
    // Every load starts from the window as designed.
    for (int i = 0; i < 3; ++i)
        txtInput[i]->clear();
    txtInput[3]->setText(QStringLiteral("1"));
    for (QLabel *l : {lblTimedate, lblFreqlow, lblFreqhigh, lblFreq, lblFreq1})
        l->clear();
    for (QLabel *l : lblDbname)
        l->clear();
    setBackColor(cmdTunerx, kTuneIdle);
    // The On level starts at its upper limit of 21, and the Off level starts at 19.
    m_sqlonnr = 21;
    lblSqlon->setText(slabel(m_sqlonnr));
    m_sqloffnr = 19;
    lblSqloff->setText(slabel(m_sqloffnr));
    m_sbtunerx = false;
    chkLoop->setValue(0);
    chkSqlonoff->setValue(0);
    // The display choices are hidden until Continuous Loop is ticked.
    for (int i = 0; i < 3; ++i)
        optShow->button(i)->setVisible(false);
    for (QWidget *w : {static_cast<QWidget *>(lblSqlonat), static_cast<QWidget *>(lblSqloffat),
                       static_cast<QWidget *>(spnSqlon), static_cast<QWidget *>(spnSqloff),
                       static_cast<QWidget *>(lblSqlon), static_cast<QWidget *>(lblSqloff),
                       static_cast<QWidget *>(lblSsqlon)})
        w->setVisible(false);
    showSqlonPointer();
    picScan->picture().clear();
    m_sweep.drawFrame();
    for (QPushButton *b : {cmdCls, cmdStop, cmdContinue, cmdTunerx})
        b->setEnabled(false);
    for (QPushButton *b : {cmdStart, cmdDiduzu, cmdExit})
        b->setEnabled(true);
    updateFileButtons();
    m_rxtype = goModel().rxtype;
    if (!rxModel(m_rxtype).isNone()) {
        m_rx = makeReceiver();
        setOpenPanelEntries(kCompetingEntries, false);
    }
    // The reader is attached on every load, to m_rx as it then stands.
    m_reader.attach(m_rx.get(), m_rxtype);
    show();
}

void frmScanband::Form_UnloadRequested()
{
    m_running = false;
    sweepTimer(false);
    tmrSqlon.stop();
}

void frmScanband::Form_Unload()
{
    // Closing the window while it sweeps ends the sweep and lets the receiver go.
    m_running = false;
    sweepTimer(false);
    tmrSqlon.stop();
    Receiver::hold(this, false);
    m_reader.attach(nullptr, 0);
    m_rx.reset();
    if (!rxModel(m_rxtype).isNone())
        setOpenPanelEntries(kCompetingEntries, true);
}

void frmScanband::updateFileButtons()
{
    // Save and the overlay legends are available only when neither Continuous Loop nor Squelch
    // Hold is ticked.
    const bool free = !chkLoop->isChecked() && !chkSqlonoff->isChecked();
    cmdSave->setEnabled(free);
    // A load would replace the band in the middle of a sweep.
    cmdLoad->setEnabled(free && !m_running);
    for (QLabel *l : lblDbname)
        l->setVisible(free);
}

void frmScanband::showSqlonPointer()
{
    // Places the On pointer 8 px lower for each level below 21: 21 puts it at y = 184, and 1 puts
    // it at y = 344.
    lblSsqlon->setGeometry(586, 184 + 8 * (21 - m_sqlonnr), 46, 14);
}

void frmScanband::chkLoop_Click(int value)
{
    if (value) {
        for (int i = 0; i < 3; ++i)
            optShow->button(i)->setVisible(true);
        // Ticking Continuous Loop resets both the option group and the sweep to the first choice.
        optShow->select(0);
        m_sweep.sbshowmode = 0;
    } else {
        for (int i = 0; i < 3; ++i)
            optShow->button(i)->setVisible(false);
    }
    updateFileButtons();
}

void frmScanband::chkSqlonoff_Click(int value)
{
    for (QWidget *w : {static_cast<QWidget *>(lblSqlonat), static_cast<QWidget *>(lblSqloffat),
                       static_cast<QWidget *>(spnSqlon), static_cast<QWidget *>(spnSqloff),
                       static_cast<QWidget *>(lblSqlon), static_cast<QWidget *>(lblSqloff),
                       static_cast<QWidget *>(lblSsqlon)})
        w->setVisible(value != 0);
    updateFileButtons();
}

void frmScanband::optShow_Click(int index) { m_sweep.sbshowmode = index; }

void frmScanband::spnSqlon_SpinUp()
{
    // The spin buttons keep both levels within 1..21.
    m_sqlonnr = std::min(21, m_sqlonnr + 1);
    lblSqlon->setText(slabel(m_sqlonnr));
    // repaint draws the label at once rather than waiting for the event loop.
    lblSqlon->repaint();
    showSqlonPointer();
}

void frmScanband::spnSqlon_SpinDown()
{
    m_sqlonnr = std::max(1, m_sqlonnr - 1);
    lblSqlon->setText(slabel(m_sqlonnr));
    lblSqlon->repaint();
    showSqlonPointer();
}

void frmScanband::spnSqloff_SpinUp()
{
    // The Off level may be set above the On level here. Start lowers it to the On level.
    m_sqloffnr = std::min(21, m_sqloffnr + 1);
    lblSqloff->setText(slabel(m_sqloffnr));
    lblSqloff->repaint();
}

void frmScanband::spnSqloff_SpinDown()
{
    m_sqloffnr = std::max(1, m_sqloffnr - 1);
    lblSqloff->setText(slabel(m_sqloffnr));
    lblSqloff->repaint();
}

void frmScanband::setSweepControls(bool sweeping)
{
    for (QWidget *w : {static_cast<QWidget *>(fraSetup), static_cast<QWidget *>(cmdStart),
                       static_cast<QWidget *>(cmdContinue), static_cast<QWidget *>(cmdCls),
                       static_cast<QWidget *>(cmdTunerx), static_cast<QWidget *>(cmdDiduzu),
                       static_cast<QWidget *>(cmdExit)})
        w->setEnabled(!sweeping);
    // Stop stays enabled whether or not a sweep is running.
    cmdStop->setEnabled(true);
}

void frmScanband::cmdStart_Click()
{
    // If m_run.begin() refuses, Start does nothing.
    if (!m_run.begin())
        return;
    // The Off level is capped at the On level. With On at 15 and Off at 19, Off becomes 15, so a
    // held step resumes once the level falls below 15.
    if (m_sqloffnr > m_sqlonnr) {
        m_sqloffnr = m_sqlonnr;
        lblSqloff->setText(slabel(m_sqloffnr));
    }
    QString t[4];
    for (int i = 0; i < 4; ++i) {
        t[i] = txtInput[i]->text();
        // A comma is accepted as the decimal point: "7,5" is read as 7.5.
        t[i].replace(QLatin1Char(','), QLatin1Char('.'));
    }
    const double start = numericValue(t[0]), end = numericValue(t[1]);
    double step = numericValue(t[2]);
    // An empty or zero step becomes 0.001 kHz, so the step count below does not divide by zero.
    // Any band wider than 0.5 kHz then fails the 500-step limit.
    if (step == 0)
        step = 0.001;
    const double delay = double(float(numericValue(t[3])));
    // The band must lie within the model's range and have at most 500 steps. 1000..2000 kHz with
    // step 1 gives 1000 steps and is refused, while step 5 gives 200 and passes. On an error the
    // three band boxes are cleared, but the delay box is kept.
    if (step < 0 || start < goModel().freqMinKHz || end <= start || end > goModel().freqMaxKHz || (end - start) / step > 500) {
        msgBox(QStringLiteral("Input ERROR"), MsgIcon::Exclamation, QStringLiteral("Error"));
        for (int i = 0; i < 3; ++i)
            txtInput[i]->clear();
        txtInput[0]->setFocus();
        return;
    }
    // The delay is checked only after the band has passed, so a band error is reported first.
    if (!(delay >= kDelayMin && delay <= kDelayMax)) {
        msgBox(QStringList{QStringLiteral("Delay (sec): 0.05 to 60")}, MsgIcon::Exclamation,
               QStringLiteral("Input Error"));
        txtInput[3]->setFocus();
        return;
    }
    m_sweep.begin(start, end, step);
    m_running = true;
    setSweepControls(true);
    updateFileButtons();
    // Seconds to milliseconds: 0.05 gives 50 ms, and 1.5 gives 1500 ms.
    m_intervalMs = int(roundHalfEven(delay * 1000));
    tmrScanband.setInterval(m_intervalMs);
    m_sweep.clearPlot();
    lblFreqlow->setText(t[0]);
    lblFreqhigh->setText(t[1]);
    // The receiver stays held for the whole sweep. It is released by Stop and when the window
    // unloads.
    Receiver::hold(this, true);
    m_reader.begin();
    lblTimedate->setText(G.utctext + QStringLiteral(" Z"));
    lblFreq1->setText(QStringLiteral("Scanning"));
    // Each tick reads the step tuned before it: the sweep tunes its start
    // first, so the first bar is the start's own level and not that of the
    // frequency the receiver happened to be on.
    tuneStep(m_sweep.sbfreq);
    sweepTimer(true);
}

// Never true while Continuous Loop is ticked, so a looping sweep ends only through Stop.
bool frmScanband::atLastStep() const { return !chkLoop->isChecked() && m_sweep.sbstepnr >= m_sweep.lastStep(); }

// advance is told whether looping is on, and the frequency it returns is tuned at once.
void frmScanband::advanceAndTune() { tuneStep(m_sweep.advance(chkLoop->isChecked())); }

void frmScanband::tuneStep(double f)
{
    lblFreq->setText(numDouble(f));
    // Only this tuning is a band step; frequencies tuned elsewhere meanwhile
    // are recorded as usual.
    G.last20record = links::recordsFreqSteps();
    hub().Change2FreqA(f);
    // A step the hub refused (or no receiver) recorded nothing: the next
    // frequency tuned elsewhere is recorded again.
    G.last20record = true;
}

void frmScanband::tmrScanband_Timer()
{
    // A message box (the hub's range message) runs the event loop: no second
    // tick starts meanwhile.
    const TickGuard tick(this, m_ticking, m_run);
    // A tick still queued after Stop or after a squelch pause finds a flag cleared and does
    // nothing.
    if (!tick || !m_running || !m_sweepTimerOn)
        return;
    if (m_sweep.finished())
        return;
    Busy busy(this);
    // A reading with no level and with stopped set ends the tick. One with no level and stopped
    // not set records nothing, but the sweep still moves on.
    const SmeterReader::Reading got = m_reader.read([this] { cmdStop_Click(); });
    const std::optional<float> r = got.level;
    if (r) {
        m_sweep.record(*r);
        m_unsaved = true;
    } else if (got.stopped) {
        return;
    }
    // Lets a click on Stop, or a close, take effect between the reading and the next tuning.
    QCoreApplication::processEvents();
    // Stop (or the window's closing) during the events ends the tick here.
    if (!m_running || !isLoadedForm())
        return;
    // A held step stays tuned: nothing advances, the sweep timer stops, the one-second poll starts
    // and Continue becomes available.
    if (r && chkSqlonoff->isChecked() && *r >= m_sqlonnr) {
        sweepTimer(false);
        tmrSqlon.start();
        lblFreq1->setText(QStringLiteral("On Hold"));
        cmdContinue->setEnabled(true);
        return;
    }
    // A single sweep ends at its last step, as a Stop ends it; it never
    // tunes past the band's end.
    if (atLastStep()) {
        cmdStop_Click();
        return;
    }
    advanceAndTune();
    rearmSweep();
}

void frmScanband::sweepTimer(bool on)
{
    // The flag is checked by ticks and by rearmSweep, so once the sweep is switched off a tick
    // already queued does not rearm it.
    m_sweepTimerOn = on;
    if (!on) {
        tmrScanband.stop();
        return;
    }
    // The pace clock restarts with each start, and the first step is due one interval later.
    m_pace.start();
    m_nextDueMs = m_intervalMs;
    tmrScanband.start(m_intervalMs);
}

void frmScanband::rearmSweep()
{
    // The next step is due one interval after the last one was; a step that
    // took longer than the interval is followed at once, so the sweep runs as
    // fast as the delay and the line allow, never at a multiple of the delay.
    if (!m_sweepTimerOn || !isLoadedForm())
        return;
    const qint64 now = m_pace.elapsed();
    // With a 100 ms interval: the step due at 100 finishes at 130, the next is due at 200, and the
    // timer waits 70 ms. If that step finished at 350 instead, the due time moves up to 350 and
    // the wait is 0.
    m_nextDueMs += m_intervalMs;
    if (m_nextDueMs < now)
        m_nextDueMs = now;
    tmrScanband.start(int(m_nextDueMs - now));
}

void frmScanband::tmrSqlon_Timer()
{
    const TickGuard tick(this, m_ticking, m_run);
    // Acts only while the squelch poll is running, so a tick left over after resuming or stopping
    // is ignored.
    if (!tick || !m_running || !tmrSqlon.isActive())
        return;
    Busy busy(this);
    const std::optional<float> r = m_reader.read([this] { cmdStop_Click(); }).level;
    // With no reading, the sweep stays on hold and the poll tries again next second.
    if (!r)
        return;
    QCoreApplication::processEvents();
    // With Off at 19, a reading of 18 resumes the sweep. The first tick after that reads the held
    // step again and then advances.
    if (m_running && tmrSqlon.isActive() && *r < m_sqloffnr) {
        tmrSqlon.stop();
        sweepTimer(true);
        lblFreq1->setText(QStringLiteral("Scanning"));
        cmdContinue->setEnabled(false);
    }
}

void frmScanband::cmdContinue_Click()
{
    // Continue skips the held step: after the band's last, nothing is left.
    if (atLastStep()) {
        cmdStop_Click();
        return;
    }
    // Checked only after the last-step test, so at the last step Continue stops the sweep without
    // starting a run.
    if (!m_run.begin())
        return;
    setSweepControls(true);
    m_running = true;
    updateFileButtons();
    Receiver::hold(this, true);
    m_reader.resetMisses();
    // The step after the held one is tuned before the timer starts, so the first tick reads it, as
    // after Start.
    advanceAndTune();
    tmrSqlon.stop();
    sweepTimer(true);
    lblFreq1->setText(QStringLiteral("Scanning"));
}

void frmScanband::cmdStop_Click()
{
    m_running = false;
    sweepTimer(false);
    tmrSqlon.stop();
    Receiver::hold(this, false);
    m_sbtunerx = false;
    lblFreq1->setText(QString());
    cmdStart->setEnabled(true);
    cmdStop->setEnabled(true);
    const BandSweep &s = m_sweep;
    // Continue is offered only while steps remain by this count: 100..110 kHz at step 1 gives 10 -
    // 2 = 8, so it is enabled while the step number is below 8.
    cmdContinue->setEnabled(s.sbstep > 0 && (s.sbfreqend - s.sbfreqstart) / s.sbstep - 2 > s.sbstepnr);
    cmdCls->setEnabled(true);
    cmdTunerx->setEnabled(true);
    setBackColor(cmdTunerx, kButton);
    cmdDiduzu->setEnabled(true);
    cmdExit->setEnabled(true);
    fraSetup->setEnabled(true);
    updateFileButtons();
    // Both markers are removed from the plot, so a new sweep starts without the old pointers.
    m_sweep.clearClickMarker();
    m_sweep.clearStepMarker();
}

void frmScanband::cmdTunerx_Click()
{
    // In this mode a mouse move shows the frequency under the pointer, and a click tunes to it.
    // Stop ends the mode.
    m_sbtunerx = true;
    setBackColor(cmdTunerx, kTuneActive);
    for (QPushButton *b : {cmdTunerx, cmdStart, cmdCls, cmdContinue, cmdDiduzu, cmdExit})
        b->setEnabled(false);
    cmdStop->setEnabled(true);
}

void frmScanband::Form_MouseMove(int x, int y)
{
    if (!m_sbtunerx)
        return;
    // Edges are included for the displayed frequency, while a click must fall strictly inside
    // them, so the border shows a frequency but a click on it does nothing.
    if (x >= 70 && x <= 570 && y >= 180 && y <= 360 && m_sweep.sbstep > 0) {
        m_sbmousefreq = m_sweep.mouseFrequency(x);
        lblFreq1->setText(numDouble(m_sbmousefreq));
    } else {
        lblFreq1->setText(QString());
    }
}

void frmScanband::Form_MouseDown(int x, int y)
{
    if (!m_sbtunerx || !(x > 70 && x < 570 && y > 180 && y < 360) || !(m_sweep.sbstep > 0))
        return;
    Busy busy(this);
    // The click uses BandSweep's own mapping, which is kept separate from the hover mapping above.
    m_sbclickfreq = m_sweep.clickFrequency(x);
    lblFreq->setText(numDouble(m_sbclickfreq));
    m_sweep.clickMarker(x);
    hub().Change2FreqA(m_sbclickfreq);
    // A short pause, so that a burst of clicks does not queue a burst of tunings.
    QCoreApplication::processEvents();
    Delay(100);
}

void frmScanband::cmdCls_Click()
{
    m_sweep.clearPlot();
    for (QLabel *l : {lblTimedate, lblFreqlow, lblFreqhigh, lblFreq, lblFreq1})
        l->setText(QString());
    for (QLabel *l : lblDbname)
        l->setText(QString());
    // After clearing there is nothing to continue or to tune from, until a new sweep or a load.
    cmdContinue->setEnabled(false);
    cmdTunerx->setEnabled(false);
}

void frmScanband::cmdLoad_Click()
{
    Busy busy(this);
    frmLoadfile::showFor(FileKind::BandScan);
}

void frmScanband::cmdSave_Click()
{
    Busy busy(this);
    frmSavefile::showFor(FileKind::BandScan);
}

void frmScanband::cmdDiduzu_Click() { showChosenPanel(); }

void frmScanband::cmdExit_Click()
{
    // A sweep read since its last save is asked about as on every other way out.
    closeAsked();
}

// The time label is written into the file. m_unsaved is cleared only when both building the lines
// and writing them succeed.
FileResult frmScanband::sanram2file(const QString &path)
{
    HourglassGuard hourglass;
    QString error;
    const std::optional<QStringList> lines =
        m_sweep.fileLines(lblTimedate->text(), goModel().freqMinKHz, goModel().freqMaxKHz, &error);
    if (!lines)
        return FileResult::failure(error);
    if (!writeTextLines(path, *lines, &error))
        return FileResult::failure(error);
    m_unsaved = false;
    return FileResult::success();
}

void frmScanband::saveChanges()
{
    // Save As is offered only without loop and squelch hold.
    if (chkLoop->isChecked() || chkSqlonoff->isChecked()) {
        msgBox(QStringList{QStringLiteral("The sweep can be saved only while \"Continuous Loop\" and \"Squelch Hold\" are not ticked."),
                           m_running ? QStringLiteral("Stop the sweep and untick them first, then save it.")
                                     : QStringLiteral("Untick them first, then save it.")},
               MsgIcon::Exclamation, QStringLiteral("Save As"));
        return;
    }
    cmdSave_Click();
}

FileResult frmScanband::sanfile2ram(const QString &path)
{
    QString why;
    const std::optional<QStringList> lines = readKindFile(path, filelimits::kBandScan, &why);
    if (!lines)
        return FileResult::failure(QStringLiteral("The file could not be read: ") + why + QLatin1Char('.'));
    // A band the receiver cannot sweep is refused whole: kept, it would
    // become the band a Save writes, and a Start would begin from it.
    const std::optional<BandSweep::File> file =
        BandSweep::read(*lines, goModel().freqMinKHz, goModel().freqMaxKHz, &why);
    if (!file)
        return FileResult::failure(why);

    // Cycles through 1..4: 0 and 4 both lead to 1. The number picks both the colour and the legend
    // label at index number - 1.
    s_overlaynr = s_overlaynr >= 4 ? 1 : s_overlaynr + 1;
    const QColor colour = overlayColour(s_overlaynr);
    QLabel *legend = lblDbname[s_overlaynr - 1];
    // Packs the colour with red in the low byte, the same order as the colour constants above.
    setForeColor(legend, colour.red() | (colour.green() << 8) | (colour.blue() << 16));
    const QString name = G.filenames[FileKind::BandScan];
    // Drops the first four and last four characters of the file name: a 14-character name shows
    // its characters 4 to 9. Names of eight characters or fewer show nothing.
    const QString shown = name.size() > 8 ? name.mid(4, name.size() - 8) : QString();
    legend->setText(shown + QStringLiteral("   ") + file->caption);

    lblFreqlow->setText(BandSweep::bandText(file->start));
    lblFreqhigh->setText(BandSweep::bandText(file->end));
    txtInput[0]->setText(BandSweep::bandText(file->start));
    txtInput[1]->setText(BandSweep::bandText(file->end));
    txtInput[2]->setText(BandSweep::bandText(file->step));
    if (m_sweep.applyOverlay(*file, colour)) {
        // The sweep and the overlays cleared with the old scale take their
        // texts with them.
        for (QLabel *l : lblDbname)
            if (l != legend)
                l->setText(QString());
        for (QLabel *l : {lblTimedate, lblFreq, lblFreq1})
            l->setText(QString());
    }
    // Stop is enabled along with the others, and Continue is disabled, because a loaded band has
    // no run in progress.
    for (QPushButton *b : {cmdStart, cmdCls, cmdStop, cmdTunerx, cmdDiduzu, cmdSave, cmdLoad})
        b->setEnabled(true);
    cmdContinue->setEnabled(false);
    // The sweep's levels are now the file's.
    m_unsaved = false;
    return FileResult::success();
}

} // namespace tav
