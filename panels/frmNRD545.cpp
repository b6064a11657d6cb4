/*
 * Builds the NRD-545 controls into the common panel's model area, sends each button, slider move
 * and key to the clsNRD545 driver, and shows what the driver reports through the NRD545A_ display
 * handlers. Six sliders can move only while the receiver is held in remote (G.jrclock == 1) and
 * their value has been read. m_known records which sliders show a reported value; showHeld updates
 * that set and enableHeld decides each slider's enabled state from it. RxUpdatefull reads the
 * status record first, derives the fixed-filter and ECSS state from its mode digit, then reads the
 * held sliders in heldBars order. modelSetup uses the driver unchecked, so initTablesAndDriver
 * must have created it; most other members return early once releaseDriver has dropped it.
 */
#include "panels/frmNRD545.h"
#include "core/setupdata.h"

#include "core/delay.h"
#include "core/comm.h"
#include "core/numtext.h"
#include "core/tables.h"
#include "drivers/clsNRD545.h"
#include "panels/jrclock.h"
#include "panels/mainmenu.h"
#include "panels/nrd545text.h"

#include "core/ui.h"
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace tav {

frmPanel::PanelTraits frmNRD545::traits()
{
    PanelTraits t;
    t.firstStep = 0;
    t.decimals = 3;
    t.smallestStep = 0.001;
    t.enterFreqMessage = QStringList{QStringLiteral("Frequency outside range")};
    t.enterMemMessage = QStringList{QStringLiteral("Memory cell outside range")};
    t.bwLow = 0;
    t.bwHigh = 3;
    t.lineSettings = QStringLiteral("4800,N,8,1");
    t.hasEnterMem = true;
    t.enterCaptions = {"F", "M", "S"};
    return t;
}

namespace {

// A yellow value label that only displays text.
QLabel *plainValueLabel(const QString &name, QWidget *parent)
{
    return yellowValueLabel(makeLabel(name, QString(), parent));
}

// A yellow value label that also emits clicked; the constructor connects these to the volume, tone
// and shift reset handlers.
ClickLabel *clickValueLabel(const QString &name, QWidget *parent)
{
    return yellowValueLabel(new ClickLabel(name, QString(), parent));
}

// The bars wait for the lock.
VScroll *slider(const QString &name, int top, int bottom, int small, int large, QWidget *parent)
{
    // The high end is passed first, as 255, 0, so the largest value sits at the top of the bar.
    VScroll *v = makeBar(name, top, bottom, small, large, parent);
    v->setEnabled(false);
    return v;
}

} // namespace

// Only lays out widgets and connects signals; no driver exists yet, so every slider connection
// below checks NRD545A before sending.
frmNRD545::frmNRD545() : frmPanel(windowId, traits())
{
    setWindowTitle(QStringLiteral("NRD-545"));
    QWidget *area = modelArea();
    auto *grid = new QGridLayout(area);
    grid->setContentsMargins(0, 0, 0, 0);

    // AGC, IF gain and squelch
    auto *fraAgcspeed = new QGroupBox(QStringLiteral("Agc - Ifg -Sql "), area);
    fraAgcspeed->setObjectName(QStringLiteral("fraAgcspeed"));
    auto *ga = new QGridLayout(fraAgcspeed);
    // Button 3, "Off", sends 0 in cmdAgcspeed_Click; the other three send the factors from the
    // settings.
    static const char *agcCaptions[] = {"Fst", "Med", "Slw", "Off"};
    for (int i = 0; i < 4; ++i) {
        cmdAgcspeed[size_t(i)] = yellowButton(QStringLiteral("cmdAgcspeed(%1)").arg(i), QLatin1String(agcCaptions[i]), fraAgcspeed);
        ga->addWidget(cmdAgcspeed[size_t(i)], i, 0);
        connect(cmdAgcspeed[size_t(i)], &QPushButton::clicked, this, [this, i] { cmdAgcspeed_Click(i); });
    }
    lblAgcspeed = plainValueLabel(QStringLiteral("lblAgcspeed"), fraAgcspeed);
    ga->addWidget(lblAgcspeed, 4, 0);
    // IF gain and squelch run from 0 to 255 in small steps of 2 and page steps of 10.
    vsbIfgain = slider(QStringLiteral("vsbIfgain"), 255, 0, 2, 10, fraAgcspeed);
    vsbSquelch = slider(QStringLiteral("vsbSquelch"), 255, 0, 2, 10, fraAgcspeed);
    ga->addWidget(vsbIfgain, 0, 1, 4, 1);
    ga->addWidget(vsbSquelch, 0, 2, 4, 1);
    lblIfgain = plainValueLabel(QStringLiteral("lblIfgain"), fraAgcspeed);
    lblSquelch = plainValueLabel(QStringLiteral("lblSquelch"), fraAgcspeed);
    ga->addWidget(lblIfgain, 4, 1);
    ga->addWidget(lblSquelch, 4, 2);
    grid->addWidget(fraAgcspeed, 0, 0);

    // Volume and tone
    auto *fraLF = new QGroupBox(QStringLiteral("Vol - Ton"), area);
    fraLF->setObjectName(QStringLiteral("fraLF"));
    auto *gl = new QGridLayout(fraLF);
    vsbVolume = slider(QStringLiteral("vsbVolume"), 255, 0, 3, 10, fraLF);
    // Tone has the same 0 to 255 range but steps of 13 and 39.
    vsbTone = slider(QStringLiteral("vsbTone"), 255, 0, 13, 39, fraLF);
    lblVolume = clickValueLabel(QStringLiteral("lblVolume"), fraLF);
    lblTone = clickValueLabel(QStringLiteral("lblTone"), fraLF);
    gl->addWidget(vsbVolume, 0, 0);
    gl->addWidget(vsbTone, 0, 1);
    gl->addWidget(lblVolume, 1, 0);
    gl->addWidget(lblTone, 1, 1);
    grid->addWidget(fraLF, 0, 1);

    // Mode and ECSS
    auto *fraMode = new QGroupBox(QStringLiteral("Md"), area);
    fraMode->setObjectName(QStringLiteral("fraMode"));
    auto *gm = new QVBoxLayout(fraMode);
    // The button index is the mode index passed to cmdMode_Click (0 to 6); the Shift-letter keys
    // in modelKey use the same numbering.
    static const char *modeCaptions[] = {"RY", "CW", "USB", "LSB", "AM", "NFM", "AMS"};
    for (int i = 0; i < 7; ++i) {
        cmdMode[size_t(i)] = yellowButton(QStringLiteral("cmdMode(%1)").arg(i), QLatin1String(modeCaptions[i]), fraMode);
        gm->addWidget(cmdMode[size_t(i)]);
        connect(cmdMode[size_t(i)], &QPushButton::clicked, this, [this, i] { cmdMode_Click(i); });
    }
    static const char *ecssCaptions[] = {"AM-U", "AM-L"};
    for (int i = 0; i < 2; ++i) {
        cmdEcss[size_t(i)] = yellowButton(QStringLiteral("cmdEcss(%1)").arg(i), QLatin1String(ecssCaptions[i]), fraMode);
        gm->addWidget(cmdEcss[size_t(i)]);
        connect(cmdEcss[size_t(i)], &QPushButton::clicked, this, [this, i] { cmdEcss_Click(i); });
    }
    lblMode = plainValueLabel(QStringLiteral("lblMode"), fraMode);
    gm->addWidget(lblMode);
    grid->addWidget(fraMode, 0, 2, 2, 1);

    // Bandwidth, bandwidth control and pass-band shift
    auto *fraBW = new QGroupBox(QStringLiteral(" BW - BWC - PBS"), area);
    fraBW->setObjectName(QStringLiteral("fraBW"));
    auto *gb = new QGridLayout(fraBW);
    static const char *bwCaptions[] = {"Wid", "Int", "Nar"};
    for (int i = 0; i < 3; ++i) {
        cmdBandwidth[size_t(i)] = yellowButton(QStringLiteral("cmdBandwidth(%1)").arg(i), QLatin1String(bwCaptions[i]), fraBW);
        gb->addWidget(cmdBandwidth[size_t(i)], i, 0);
        connect(cmdBandwidth[size_t(i)], &QPushButton::clicked, this, [this, i] { cmdBandwidth_Click(i); });
    }
    lblBandwidth = plainValueLabel(QStringLiteral("lblBandwidth"), fraBW);
    gb->addWidget(lblBandwidth, 3, 0);
    // Bandwidth control runs from 999 at the top to 1 at the bottom.
    vsbBandwidthcontrol = slider(QStringLiteral("vsbBandwidthcontrol"), 999, 1, 1, 10, fraBW);
    // Signals are blocked so that moving to the start value of 999 emits nothing.
    vsbBandwidthcontrol->blockSignals(true);
    vsbBandwidthcontrol->setValue(999);
    vsbBandwidthcontrol->blockSignals(false);
    // Pass-band shift is centred on 0 and runs from -230 to 230.
    vsbPassbandshift = slider(QStringLiteral("vsbPassbandshift"), 230, -230, 1, 10, fraBW);
    gb->addWidget(vsbBandwidthcontrol, 0, 1, 3, 1);
    gb->addWidget(vsbPassbandshift, 0, 2, 3, 1);
    lblbandwidthcontrol = plainValueLabel(QStringLiteral("lblbandwidthcontrol"), fraBW);
    lblPassbandshift = clickValueLabel(QStringLiteral("lblPassbandshift"), fraBW);
    gb->addWidget(lblbandwidthcontrol, 3, 1);
    gb->addWidget(lblPassbandshift, 3, 2);
    grid->addWidget(fraBW, 1, 0, 1, 2);

    // Attenuator, lock and power
    auto *col = new QVBoxLayout;
    auto *fraAttenuator = new QGroupBox(QStringLiteral("Att"), area);
    fraAttenuator->setObjectName(QStringLiteral("fraAttenuator"));
    auto *gt = new QVBoxLayout(fraAttenuator);
    static const char *attCaptions[] = {"0", "-20"};
    for (int i = 0; i < 2; ++i) {
        cmdAttenuator[size_t(i)] = yellowButton(QStringLiteral("cmdAttenuator(%1)").arg(i), QLatin1String(attCaptions[i]), fraAttenuator);
        gt->addWidget(cmdAttenuator[size_t(i)]);
        connect(cmdAttenuator[size_t(i)], &QPushButton::clicked, this, [this, i] { cmdAttenuator_Click(i); });
    }
    lblAttenuator = plainValueLabel(QStringLiteral("lblAttenuator"), fraAttenuator);
    gt->addWidget(lblAttenuator);
    col->addWidget(fraAttenuator);
    // The lock gets two callbacks: lockoffon for its buttons, and showUnheld to blank the sliders
    // when the hold is lost.
    lock = new JrcLock(area, [this](int16_t s) { return lockoffon(s); }, [this] { showUnheld(); });
    col->addWidget(lock->fraLock);
    cmdPowerOnOff = colouredButton(QStringLiteral("cmdPowerOnOff"), QStringLiteral("Pwr"), kDesignGrey, area);
    col->addWidget(cmdPowerOnOff);
    col->addStretch(1);
    grid->addLayout(col, 0, 3, 2, 1);

    // "f/c" sits with the frequency.
    if (auto *fraFreqA = findChild<QGroupBox *>(QStringLiteral("fraFreqA"))) {
        fraFreqA->setTitle(QStringLiteral("Freq A : 10 k - 30 M"));
        cmdFreqOrChan = yellowButton(QStringLiteral("cmdFreqOrChan"), QStringLiteral("f/c"), fraFreqA);
        if (auto *fg = qobject_cast<QGridLayout *>(fraFreqA->layout()))
            fg->addWidget(cmdFreqOrChan, fg->rowCount(), 0, 1, 2);
    } else {
        cmdFreqOrChan = yellowButton(QStringLiteral("cmdFreqOrChan"), QStringLiteral("f/c"), area);
        col->addWidget(cmdFreqOrChan);
    }

    connect(cmdPowerOnOff, &QPushButton::clicked, this, &frmNRD545::cmdPowerOnOff_Click);
    connect(cmdFreqOrChan, &QPushButton::clicked, this, &frmNRD545::cmdFreqOrChan_Click);
    connect(lblPassbandshift, &ClickLabel::clicked, this, &frmNRD545::lblPassbandshift_Click);
    connect(lblTone, &ClickLabel::clicked, this, &frmNRD545::lblTone_Click);
    connect(lblVolume, &ClickLabel::clicked, this, &frmNRD545::lblVolume_Click);

    // A slider sends its value whenever it changes, by the user or the program.
    auto sendOnChange = [this](VScroll *bar, bool (clsNRD545::*send)(int16_t)) {
        connect(bar, &QScrollBar::valueChanged, this, [this, send](int v) {
            if (NRD545A)
                (NRD545A.get()->*send)(int16_t(v));
        });
    };
    sendOnChange(vsbIfgain, &clsNRD545::setIfgain);
    sendOnChange(vsbSquelch, &clsNRD545::setSquelch);
    sendOnChange(vsbTone, &clsNRD545::setTone);
    sendOnChange(vsbVolume, &clsNRD545::setVolume);
    sendOnChange(vsbPassbandshift, &clsNRD545::setPassBandShift);
    sendOnChange(vsbBandwidthcontrol, &clsNRD545::setBandwidthcontrol);

}

frmNRD545::~frmNRD545() = default;

// ---- coming up and going away ----

void frmNRD545::initTablesAndDriver()
{
    // Creates the driver on the panel's port, connects its signals before InitNRD545 runs, so
    // events raised during initialisation already reach the handlers.
    NRD545A = std::make_unique<clsNRD545>(rxPort());
    connectDriver();
    InitNRD545();
}

void frmNRD545::connectDriver()
{
    clsNRD545 *d = NRD545A.get();
    connect(d, &clsNRD545::LockChanged, this, &frmNRD545::NRD545A_LockChanged);
    connect(d, &clsNRD545::PoweronoffChanged, this, &frmNRD545::NRD545A_PoweronoffChanged);
    connect(d, &clsNRD545::AttenuatorChanged, this, &frmNRD545::NRD545A_AttenuatorChanged);
    connect(d, &clsNRD545::BandwidthChanged, this, &frmNRD545::NRD545A_BandwidthChanged);
    connect(d, &clsNRD545::BandwidthcontrolChanged, this, &frmNRD545::NRD545A_BandwidthcontrolChanged);
    connect(d, &clsNRD545::ModeChanged, this, &frmNRD545::NRD545A_ModeChanged);
    connect(d, &clsNRD545::EcssChanged, this, &frmNRD545::NRD545A_EcssChanged);
    connect(d, &clsNRD545::AgcspeedChanged, this, &frmNRD545::NRD545A_AgcspeedChanged);
    connect(d, &clsNRD545::FrequencyAChanged, this, &frmNRD545::NRD545A_FrequencyAChanged);
    connect(d, &clsNRD545::PassbandshiftChanged, this, &frmNRD545::NRD545A_PassbandshiftChanged);
    connect(d, &clsNRD545::IfgainChanged, this, &frmNRD545::NRD545A_IfgainChanged);
    connect(d, &clsNRD545::SquelchChanged, this, &frmNRD545::NRD545A_SquelchChanged);
    connect(d, &clsNRD545::ToneChanged, this, &frmNRD545::NRD545A_ToneChanged);
    connect(d, &clsNRD545::VolumeChanged, this, &frmNRD545::NRD545A_VolumeChanged);
    connect(d, &clsNRD545::RxStatusChanged, this, &frmNRD545::NRD545A_RxStatusChanged);
}

// Destroys the driver; from here on driver() returns nullptr and the handlers that check NRD545A
// do nothing.
void frmNRD545::releaseDriver() { NRD545A.reset(); }

bool frmNRD545::setDriverFrequency(double khz)
{
    // Returns false when there is no driver, without trying to send.
    return NRD545A && NRD545A->setFrequencyA(khz);
}

// Returns the panel to its built state: power flag 0 and a grey button, sliders off, and no slider
// value known.
void frmNRD545::modelSetup()
{
    m_power = 0;
    setBackColor(cmdPowerOnOff, kDesignGrey);
    // The panel starts as built: the sliders need the lock, and a read.
    for (VScroll *v : {vsbIfgain, vsbSquelch, vsbVolume, vsbTone, vsbBandwidthcontrol, vsbPassbandshift})
        v->setEnabled(false);
    m_known.clear();
    m_fixedFilter = false;
    // Dereferences the driver unchecked; it must already exist.
    NRD545A->setRttyOnOff(0);
    NRD545A->setUserdefs(24, 1);
    setBackColor(lblAttenuator, kLightYellow);
}

// The full read comes first; the lock is told the panel is loaded only when a driver is present.
void frmNRD545::readReceiverState()
{
    RxUpdatefull();
    if (NRD545A)
        lock->panelLoaded(*NRD545A);
}

void frmNRD545::modelUnload()
{
    // The receiver goes back to local before the driver and the port go.
    lock->panelUnloading();
}

// Continuous stepping holds the receiver in remote for its whole run.
void frmNRD545::movefreqChanged(int16_t on)
{
    // Ignored while the form is not loaded; on is 1 when stepping starts and any other value means
    // it stopped.
    if (!isLoadedForm())
        return;
    if (on == 1)
        lock->steppingStarted();
    else
        lock->steppingStopped();
}

// ---- lock ----

bool frmNRD545::lockoffon(int16_t state)
{
    // Returns false, changing nothing on screen, when there is no driver or the receiver refused
    // the state. State 0 blanks the held sliders and state 1 rereads everything; any other
    // accepted state returns true with no refresh.
    if (!NRD545A || !NRD545A->setLockonoff(state))
        return false;
    if (state == 0)
        showUnheld();
    else if (state == 1)
        RxUpdatefull();
    return true;
}

// Clears the six slider labels, turns the sliders off and forgets their values, so a step key has
// to read again before it can step.
void frmNRD545::showUnheld()
{
    for (QLabel *l : {lblbandwidthcontrol, static_cast<QLabel *>(lblPassbandshift), lblIfgain, lblSquelch,
                      static_cast<QLabel *>(lblVolume), static_cast<QLabel *>(lblTone)})
        l->setText(QString());
    for (VScroll *v : {vsbBandwidthcontrol, vsbPassbandshift, vsbIfgain, vsbSquelch, vsbVolume, vsbTone})
        v->setEnabled(false);
    // Blank, they no longer say what the receiver holds.
    m_known.clear();
}

void frmNRD545::cmdLock_Click(int index) { lock->cmdLock_Click(index); }

// ---- full refresh ----

std::array<frmNRD545::HeldBar, 6> frmNRD545::heldBars() const
{
    // Index 0 is the bandwidth control, which cmdBandwidth_Click rereads after a bandwidth change.
    return {{{vsbBandwidthcontrol, lblbandwidthcontrol, &clsNRD545::Bandwidthcontrol,
              &frmNRD545::NRD545A_BandwidthcontrolChanged},
             {vsbPassbandshift, lblPassbandshift, &clsNRD545::PassBandShift, &frmNRD545::NRD545A_PassbandshiftChanged},
             {vsbIfgain, lblIfgain, &clsNRD545::Ifgain, &frmNRD545::NRD545A_IfgainChanged},
             {vsbSquelch, lblSquelch, &clsNRD545::Squelch, &frmNRD545::NRD545A_SquelchChanged},
             {vsbTone, lblTone, &clsNRD545::Tone, &frmNRD545::NRD545A_ToneChanged},
             {vsbVolume, lblVolume, &clsNRD545::Volume, &frmNRD545::NRD545A_VolumeChanged}}};
}

// Calls the bar's read through its member pointer and returns true only when the read was answered
// and the shown handler found the value inside the slider's range.
bool frmNRD545::readHeldBar(const HeldBar &b)
{
    if (!NRD545A)
        return false;
    const int16_t v = (NRD545A.get()->*b.read)();
    // The driver is checked again after the read, before lastReadOk is asked.
    if (!NRD545A)
        return false;
    // A read that got no answer must not be written back to the receiver as
    // 0, nor stepped from: the slider stays where it was, and off.
    if (NRD545A->lastReadOk()) {
        (this->*b.shown)(v);
    } else {
        // The shown handler is skipped, so the unanswered value is never moved onto the slider;
        // showHeld with fits false removes the bar from m_known, which also disables it.
        b.label->setText(QStringLiteral("?"));
        showHeld(b.bar, v, false);
    }
    return m_known.contains(b.bar);
}

// Only a fitting value is moved onto the slider. In both cases enableHeld then updates the enabled
// state, so an out-of-range report leaves the slider where it was and turns it off.
void frmNRD545::showHeld(VScroll *bar, int v, bool fits)
{
    if (fits) {
        bar->showValue(v);
        m_known.insert(bar);
    } else {
        m_known.remove(bar);
    }
    enableHeld(bar);
}

void frmNRD545::enableHeld(VScroll *bar)
{
    // filter is true for the four sliders that do not depend on the IF filter. For example, the
    // shift with m_fixedFilter true stays off even while held and known.
    const bool filter = bar != vsbBandwidthcontrol && bar != vsbPassbandshift;
    bar->setEnabled(G.jrclock == 1 && m_known.contains(bar) && (filter || !m_fixedFilter));
}

void frmNRD545::RxUpdatefull()
{
    // run is kept for the whole refresh, including the slider reads at the end.
    auto run = readRun();
    if (!NRD545A)
        return;
    Busy busy(this);
    // The status record is shown through its display handler before the mode-dependent controls
    // are set from it.
    const QString status = NRD545A->RxStatus();
    NRD545A_RxStatusChanged(status);
    if (!NRD545A)
        return;
    // Uses the status only when it is 13 characters long with a digit at position 3; anything else
    // gives -1. Digit 5 or 6 marks a fixed filter, digit 4 enables the two ECSS buttons, and -1
    // enables neither and leaves the filter controls free.
    const int m = status.size() == 13 && status.at(3).isDigit() ? status.at(3).digitValue() : -1;
    const bool fixedFilter = (m == 5 || m == 6);
    m_fixedFilter = fixedFilter;
    for (QPushButton *b : cmdEcss)
        b->setEnabled(m == 4);
    for (QPushButton *b : cmdBandwidth)
        b->setEnabled(!fixedFilter);
    lblBandwidth->setEnabled(!fixedFilter);
    if (fixedFilter) {
        // With a fixed filter the label shows the first entry of G.bwnames, or an empty string
        // when the list is empty. The bandwidth buttons and both filter sliders go off.
        lblBandwidth->setText(G.bwnames.value(0));
        vsbBandwidthcontrol->setEnabled(false);
        vsbPassbandshift->setEnabled(false);
    } else {
        // Otherwise the bandwidth digit at position 2 is used, with -1 for a malformed record.
        lblBandwidth->setText(nrd545::bandwidthText(status.size() == 13 && status.at(2).isDigit()
                                                        ? status.at(2).digitValue()
                                                        : -1));
    }
    // Without the hold the refresh stops here, and the sliders keep whatever state they had.
    if (G.jrclock != 1)
        return;
    // Each slider is enabled by its own read: one the receiver did not
    // answer shows "?" and cannot be moved from where it was built.
    for (const HeldBar &b : heldBars())
        if (!readHeldBar(b) && !NRD545A)
            return;
}

// ---- controls ----

void frmNRD545::cmdMode_Click(int index)
{
    // Indices outside 0 to 6 are ignored.
    if (!NRD545A || index < 0 || index > 6)
        return;
    Busy busy(this);
    if (!NRD545A->setMode(int16_t(index)))
        return;
    // After an accepted mode change the panel pauses, then rereads everything, but only if the
    // form is still loaded, because the mode decides the ECSS and filter controls.
    Delay(100);
    if (isLoadedForm())
        RxUpdatefull();
}

void frmNRD545::cmdEcss_Click(int index)
{
    // Sends the button index plus one: AM-U sends 1 and AM-L sends 2.
    if (NRD545A && index >= 0 && index <= 1)
        NRD545A->setEcss(int16_t(index + 1));
}

int frmNRD545::agcFactor(int index)
{
    // Each entry is the value used when its setting is out of range: Fast 1, Medium 3, Slow 9.
    static const int fallback[] = {1, 3, 9};
    if (index < 0 || index > 2)
        return 0;
    // The setting is rounded half to even. A stored 4.5 gives 4, while 0 or 12 falls back, for
    // example to 3 for Medium. An index outside 0 to 2 returns 0.
    const int64_t v = roundHalfEven(double(setting(nrd545AgcFactor(index))));
    // A hand-edited settings file must not send an AGC time the receiver
    // does not have.
    return (v >= 1 && v <= 9) ? int(v) : fallback[index];
}

void frmNRD545::cmdAgcspeed_Click(int index)
{
    if (!NRD545A || index < 0 || index > 3)
        return;
    // Off (index 3) sends 0; Fast, Medium and Slow send their settings factor.
    NRD545A->setAgcspeed(int16_t(index == 3 ? 0 : agcFactor(index)));
}

void frmNRD545::cmdAttenuator_Click(int index)
{
    if (NRD545A && index >= 0 && index <= 1)
        NRD545A->setAttenuator(int16_t(index));
}

void frmNRD545::cmdBandwidth_Click(int index)
{
    if (!NRD545A || index < 0 || index > 2)
        return;
    if (!NRD545A->setBandwidth(int16_t(index)))
        return;
    // A new bandwidth can change the bandwidth control, so it is reread, but only while held; a
    // refused change rereads nothing.
    if (G.jrclock == 1 && NRD545A) {
        auto run = readRun();
        readHeldBar(heldBars()[0]);
    }
}

void frmNRD545::cmdFreqOrChan_Click()
{
    if (NRD545A)
        NRD545A->FreqOrChan(0);
}

void frmNRD545::cmdPowerOnOff_Click()
{
    // The flag flips only when the receiver accepts the command. From 0 the first click sends 1,
    // and a refused click leaves the next click sending the same value.
    if (NRD545A && NRD545A->setPowerOnOff(int16_t(1 - m_power)))
        m_power = int16_t(1 - m_power);
}

void frmNRD545::recallMemory(int cell)
{
    // A recalled memory can change every setting, so a successful recall rereads everything.
    if (NRD545A && NRD545A->setRx2Mem(int16_t(cell)))
        RxUpdatefull();
}

void frmNRD545::lblPassbandshift_Click()
{
    // Only an enabled slider is reset, and setValue sends the centre value 0 through the slider's
    // change connection.
    if (vsbPassbandshift->isEnabled())
        vsbPassbandshift->setValue(0);
}

void frmNRD545::lblTone_Click()
{
    // 127 is near the middle of the 0 to 255 tone range.
    if (vsbTone->isEnabled())
        vsbTone->setValue(127);
}

void frmNRD545::lblVolume_Click()
{
    if (vsbVolume->isEnabled())
        vsbVolume->setValue(0);
}

// ---- display handlers ----

void frmNRD545::NRD545A_LockChanged(int16_t v) { lock->showLock(v); }

// Green for 1; any other value shows grey.
void frmNRD545::NRD545A_PoweronoffChanged(int16_t v) { setBackColor(cmdPowerOnOff, v == 1 ? kGreen : kGrey); }

void frmNRD545::NRD545A_AttenuatorChanged(int16_t v) { lblAttenuator->setText(nrd545::attenuatorText(v)); }

void frmNRD545::NRD545A_BandwidthChanged(int16_t v) { lblBandwidth->setText(nrd545::bandwidthText(v)); }

void frmNRD545::NRD545A_BandwidthcontrolChanged(int16_t v)
{
    lblbandwidthcontrol->setText(nrd545::bwcText(v));
    // A value from 1 to 999 fits. A report of 0 shows its text but leaves the slider unknown and
    // off.
    showHeld(vsbBandwidthcontrol, v, v >= 1 && v <= 999);
}

void frmNRD545::NRD545A_ModeChanged(int16_t v) { lblMode->setText(nrd545::modeText(v)); }

void frmNRD545::NRD545A_EcssChanged(int16_t v) { lblMode->setText(nrd545::ecssText(v)); }

void frmNRD545::NRD545A_AgcspeedChanged(int16_t v) { lblAgcspeed->setText(nrd545::agcText(v)); }

void frmNRD545::NRD545A_FrequencyAChanged(double khz) { showFrequency(khz); }

void frmNRD545::NRD545A_PassbandshiftChanged(int16_t v)
{
    lblPassbandshift->setText(nrd545::pbsText(v));
    showHeld(vsbPassbandshift, v, v >= -230 && v <= 230);
}

void frmNRD545::NRD545A_IfgainChanged(int16_t v)
{
    lblIfgain->setText(nrd545::levelText(v));
    showHeld(vsbIfgain, v, v >= 0 && v <= 255);
}

void frmNRD545::NRD545A_SquelchChanged(int16_t v)
{
    lblSquelch->setText(nrd545::levelText(v));
    showHeld(vsbSquelch, v, v >= 0 && v <= 255);
}

void frmNRD545::NRD545A_ToneChanged(int16_t v)
{
    lblTone->setText(nrd545::toneText(v));
    showHeld(vsbTone, v, v >= 0 && v <= 255);
}

void frmNRD545::NRD545A_VolumeChanged(int16_t v)
{
    lblVolume->setText(nrd545::levelText(v));
    showHeld(vsbVolume, v, v >= 0 && v <= 255);
}

void frmNRD545::NRD545A_RxStatusChanged(const QString &text)
{
    // The labels take the parsed text even from an invalid record; the AGC buttons change state
    // only when the record is valid.
    const nrd545::StatusView s = nrd545::statusView(text);
    lblAttenuator->setText(s.attenuator);
    lblBandwidth->setText(s.bandwidth);
    lblMode->setText(s.mode);
    if (s.valid) {
        const bool on = nrd545::agcButtonsEnabled(s.modeDigit);
        for (QPushButton *b : cmdAgcspeed)
            b->setEnabled(on);
    }
    lblAgcspeed->setText(s.agc);
    showReadFrequency(s.frequency, s.khz);
}

// ---- keys ----

void frmNRD545::barKey(VScroll *bar, int value, bool (clsNRD545::*send)(int16_t))
{
    // setValue clamps to the slider's range and sends only when the value changes. The explicit
    // send of the clamped value makes a key reach the receiver even when the slider was already
    // there, as Key0 with the shift at 0.
    bar->setValue(value);
    if (NRD545A)
        (NRD545A.get()->*send)(int16_t(bar->value()));
}

void frmNRD545::stepKey(VScroll *bar, const std::function<int(int)> &next, bool (clsNRD545::*send)(int16_t))
{
    // A slider whose value is unknown is read first. If the read is unanswered or out of range,
    // the step is dropped and nothing is sent.
    if (!m_known.contains(bar)) {
        auto run = readRun();
        for (const HeldBar &b : heldBars())
            if (b.bar == bar && !readHeldBar(b))
                return;
    }
    if (NRD545A)
        barKey(bar, next(bar->value()), send);
}

bool frmNRD545::modelKey(int keyCode, Modifier mod)
{
    // The slider keys are the sliders': the user's lock, with the receiver
    // held. A key refused is still the panel's: it types nothing into the
    // frequency box.
    const bool held = G.panellock == 1 && JrcDriver::remoteHeld();
    // Equal steps up, Minus steps down and 0 resets.
    const bool barKeyCode = keyCode == KeyEqual || keyCode == KeyMinus || keyCode == Key0;
    if (mod == ModShift) {
        switch (keyCode) {
        // Shift+F1 picks Nar (index 2), Shift+F2 Int and Shift+F3 Wid.
        case KeyF1: cmdBandwidth_Click(2); return true;
        case KeyF1 + 1: cmdBandwidth_Click(1); return true;
        case KeyF1 + 2: cmdBandwidth_Click(0); return true;
        case 'A': cmdMode_Click(4); return true;
        case 'C': cmdMode_Click(1); return true;
        case 'F': cmdMode_Click(5); return true;
        case 'L': cmdMode_Click(3); return true;
        case 'U': cmdMode_Click(2); return true;
        case 'R': cmdMode_Click(0); return true;
        case 'X': cmdMode_Click(6); return true;
        case 'P': cmdEcss_Click(0); return true;
        case 'M': cmdEcss_Click(1); return true;
        default: break;
        }
        if (!barKeyCode)
            return false;
        if (!held)
            return true;
        // The shift moves in steps of 10 and clamps at 230. For example, 215 goes up to 225, 225
        // goes up to 230, and -225 goes down to -230.
        const auto send = &clsNRD545::setPassBandShift;
        switch (keyCode) {
        case KeyEqual: stepKey(vsbPassbandshift, [](int v) { return v < 221 ? v + 10 : 230; }, send); break;
        case KeyMinus: stepKey(vsbPassbandshift, [](int v) { return v >= -220 ? v - 10 : -230; }, send); break;
        default: barKey(vsbPassbandshift, 0, send); break;
        }
        return true;
    }
    if (mod == ModCtrl) {
        // Only Ctrl+F1 to Ctrl+F4 are taken; other Ctrl keys go back to the caller.
        if (keyCode < KeyF1 || keyCode > KeyF1 + 3)
            return false;
        if (!held)
            return true;
        const auto send = &clsNRD545::setBandwidthcontrol;
        switch (keyCode) {
        // F1 and F4 jump to 10 and 990. F2 and F3 step by 10 inside 10 to 990, so 15 steps down to
        // 10 and 985 steps up to 990.
        case KeyF1: barKey(vsbBandwidthcontrol, 10, send); break;
        case KeyF1 + 1: stepKey(vsbBandwidthcontrol, [](int v) { return v >= 20 ? v - 10 : 10; }, send); break;
        case KeyF1 + 2: stepKey(vsbBandwidthcontrol, [](int v) { return v < 981 ? v + 10 : 990; }, send); break;
        default: barKey(vsbBandwidthcontrol, 990, send); break;
        }
        return true;
    }
    // Ctrl+Shift keys belong to the lock, which decides whether they are used.
    if (mod == ModCtrlShift)
        return lock->ctrlShiftKey(keyCode);
    if (mod == ModAlt) {
        if (!barKeyCode)
            return false;
        if (!held)
            return true;
        // Volume steps by 15 inside 0 to 255: 241 goes up to 255 and 10 goes down to 0; Alt+0
        // sends 0.
        const auto send = &clsNRD545::setVolume;
        switch (keyCode) {
        case KeyEqual: stepKey(vsbVolume, [](int v) { return v < 241 ? v + 15 : 255; }, send); break;
        case KeyMinus: stepKey(vsbVolume, [](int v) { return v >= 15 ? v - 15 : 0; }, send); break;
        default: barKey(vsbVolume, 0, send); break;
        }
        return true;
    }
    // Unmodified keys and other modifiers are left to the common panel.
    return false;
}

// ---- menu ----

void frmNRD545::buildDirectMenu(QMenu *menu)
{
    // Update, also on F5, rereads everything.
    QAction *update = addMenuEntry(menu, QStringLiteral("mnuUpdate"), QStringLiteral("Update"), [this] { RxUpdatefull(); });
    update->setShortcut(QKeySequence(Qt::Key_F5));
    addDirectEntry(menu, this, DirectEntry::Setup);
    addMenuEntry(menu, QStringLiteral("mnuUserdefs"), QStringLiteral("User Defs . . ."),
                 [] { openFromMenu(WindowId::frmUserdefs545, MenuOpen::ShowModal); });
    addMenuEntry(menu, QStringLiteral("mnuAdvancedDSP"), QStringLiteral("Advanced DSP . . ."),
                 [] { openFromMenu(WindowId::frmAdvancedDSP, MenuOpen::Show); });
    addMenuSeparator(menu, QStringLiteral("mnuLine1"));
    addDirectEntry(menu, this, DirectEntry::Last20);
    addDirectEntry(menu, this, DirectEntry::MarkFreqs);
    addDirectEntry(menu, this, DirectEntry::Scratchpad);
    addMenuSeparator(menu, QStringLiteral("mnuLine2"));
    QAction *rtty = addMenuEntry(menu, QStringLiteral("mnuRtty"), QStringLiteral("RTTY"),
                                 [] { openFromMenu(WindowId::frmRtty, MenuOpen::Show); });
    // RTTY can be chosen only when its window is available.
    rtty->setEnabled(menuWindowAvailable(WindowId::frmRtty));
    addMenuSeparator(menu, QStringLiteral("mnuLine3"));
    addDirectEntry(menu, this, DirectEntry::Close);
    addDirectEntry(menu, this, DirectEntry::Exit);
}

void frmNRD545::showReceiverChange(const RxChange &c)
{
    // Shows changes made by other windows: three single settings, a status record, or a full
    // reread; anything else goes to the common panel.
    switch (c.what) {
    case RxChange::Attenuator: NRD545A_AttenuatorChanged(int16_t(c.value)); break;
    case RxChange::PassBandShift: NRD545A_PassbandshiftChanged(int16_t(c.value)); break;
    case RxChange::BandwidthControl: NRD545A_BandwidthcontrolChanged(int16_t(c.value)); break;
    case RxChange::Record: NRD545A_RxStatusChanged(c.status); break;
    case RxChange::Refresh: RxUpdatefull(); break;
    default: frmPanel::showReceiverChange(c); break;
    }
}

} // namespace tav
