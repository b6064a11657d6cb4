/*
 * Builds the NRD-535 panel's buttons, labels, sliders and lock, and ties the driver's changed
 * signals to display handlers that repaint them. initTablesAndDriver makes the driver and resets
 * the widgets; readReceiverState then reads the status and passes the driver to the lock. When the
 * lock holds the receiver, lockoffon runs RxUpdatefull, which reads the status and sets up the
 * sliders for the current mode and filter; releasing it blanks them through showUnheld. Slider
 * moves, keys and buttons go to the driver, and the hub reaches the same display handlers through
 * showReceiverChange.
 */
#include "panels/frmNRD535.h"
#include "core/setupdata.h"

#include "core/delay.h"
#include "core/comm.h"
#include "core/numtext.h"
#include "core/tables.h"
#include "drivers/clsNRD535.h"
#include "panels/mainmenu.h"
#include "panels/nrd535text.h"

#include "core/ui.h"
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace tav {

// The filter range 0..3 matches the four filter buttons. The line settings are 4800 baud, no
// parity, 8 data bits and 1 stop bit.
frmPanel::PanelTraits frmNRD535::nrd535Traits()
{
    PanelTraits t;
    t.firstStep = 0;
    t.decimals = 3;
    t.smallestStep = 0.001;
    t.enterFreqMessage = {QStringLiteral("Frequency outside range")};
    t.enterMemMessage = {QStringLiteral("Memory cell outside range")};
    t.bwLow = 0;
    t.bwHigh = 3;
    t.lineSettings = QStringLiteral("4800,N,8,1");
    t.hasEnterMem = true;
    t.enterMemGreys = false; // the NRD-535's "M" stays as it is while it works
    t.enterCaptions = {"F", "M", "S"};
    return t;
}

namespace {

// The sliders as built: both wait for the lock.
void designSlider(VScroll *v, int top, int bottom, int value)
{
    // Signals are blocked while the ends and value are set, because valueChanged is wired to send
    // the value to the receiver. The earlier blocking state is put back, not simply cleared.
    const bool was = v->blockSignals(true);
    v->setEnds(top, bottom);
    v->setSmallChange(25);
    v->setLargeChange(200);
    v->setValue(value);
    v->blockSignals(was);
    // The slider stays off until a refresh under the lock turns it on.
    v->setEnabled(false);
}
} // namespace

frmNRD535::frmNRD535()
    : frmPanel(windowId, nrd535Traits())
{
    setWindowTitle(QStringLiteral("NRD-535"));
    // The frame is looked up by object name; if the common panel has none, the title is skipped.
    if (auto *fra = findChild<QGroupBox *>(QStringLiteral("fraFreqA")))
        fra->setTitle(QStringLiteral("Freq A : 10 k - 30 M"));

    QWidget *area = modelArea();
    auto *grid = new QGridLayout(area);
    grid->setContentsMargins(0, 0, 0, 0);

    // Attenuator
    fraAttenuator = new QGroupBox(QStringLiteral("Att"), area);
    fraAttenuator->setObjectName(QStringLiteral("fraAttenuator"));
    {
        auto *col = new QVBoxLayout(fraAttenuator);
        lblAttenuator = yellowValueLabel(makeLabel(QStringLiteral("lblAttenuator"), QString(), fraAttenuator));
        col->addWidget(lblAttenuator);
        // The index of each caption is the attenuator value sent to the driver: "0" sends 0 and
        // "-20" sends 1.
        static const char *caps[] = {"0", "-20"};
        for (int i = 0; i < 2; ++i) {
            cmdAttenuator[size_t(i)] =
                yellowButton(QStringLiteral("cmdAttenuator(%1)").arg(i), QLatin1String(caps[i]), fraAttenuator);
            // i is captured by value, so each button sends its own index.
            connect(cmdAttenuator[size_t(i)], &QPushButton::clicked, this, [this, i] { cmdAttenuator_Click(i); });
            col->addWidget(cmdAttenuator[size_t(i)]);
        }
        col->addStretch();
    }
    grid->addWidget(fraAttenuator, 0, 0);

    // AGC and noise blanker
    fraAgcspeed = new QGroupBox(QStringLiteral("Agc - Nb"), area);
    fraAgcspeed->setObjectName(QStringLiteral("fraAgcspeed"));
    {
        auto *g = new QGridLayout(fraAgcspeed);
        lblAgcspeed = yellowValueLabel(makeLabel(QStringLiteral("lblAgcspeed"), QString(), fraAgcspeed));
        lblNoiseblanker = yellowValueLabel(makeLabel(QStringLiteral("lblNoiseblanker"), QString(), fraAgcspeed));
        g->addWidget(lblAgcspeed, 0, 0);
        g->addWidget(lblNoiseblanker, 0, 1);
        static const char *agc[] = {"Slw", "Fst", "Off"};
        static const char *nb[] = {"Off", "NB1", "NB2"};
        // AGC and noise-blanker buttons share a loop and a row: the AGC button goes in column 0
        // and the noise-blanker button in column 1, below the labels in row 0.
        for (int i = 0; i < 3; ++i) {
            cmdAgcspeed[size_t(i)] =
                yellowButton(QStringLiteral("cmdAgcspeed(%1)").arg(i), QLatin1String(agc[i]), fraAgcspeed);
            cmdNoiseblanker[size_t(i)] =
                yellowButton(QStringLiteral("cmdNoiseblanker(%1)").arg(i), QLatin1String(nb[i]), fraAgcspeed);
            connect(cmdAgcspeed[size_t(i)], &QPushButton::clicked, this, [this, i] { cmdAgcspeed_Click(i); });
            connect(cmdNoiseblanker[size_t(i)], &QPushButton::clicked, this,
                    [this, i] { cmdNoiseblanker_Click(i); });
            g->addWidget(cmdAgcspeed[size_t(i)], i + 1, 0);
            g->addWidget(cmdNoiseblanker[size_t(i)], i + 1, 1);
        }
    }
    grid->addWidget(fraAgcspeed, 0, 1);

    // Mode
    fraMode = new QGroupBox(QStringLiteral("Md"), area);
    fraMode->setObjectName(QStringLiteral("fraMode"));
    {
        auto *g = new QGridLayout(fraMode);
        lblMode = yellowValueLabel(makeLabel(QStringLiteral("lblMode"), QString(), fraMode));
        g->addWidget(lblMode, 0, 0, 1, 3);
        static const char *caps[] = {"RY", "CW", "USB", "LSB", "AM", "NFM", "Fax", "AM-U", "AM-L"};
        // Three buttons per row. Index 7 ("AM-U") lands at row 1 + 7/3 = 3, column 7%3 = 1.
        // Indices 7 and 8 are the modes that ecssFitted enables.
        for (int i = 0; i < 9; ++i) {
            cmdMode[size_t(i)] = yellowButton(QStringLiteral("cmdMode(%1)").arg(i), QLatin1String(caps[i]), fraMode);
            connect(cmdMode[size_t(i)], &QPushButton::clicked, this, [this, i] { cmdMode_Click(i); });
            g->addWidget(cmdMode[size_t(i)], 1 + i / 3, i % 3);
        }
    }
    grid->addWidget(fraMode, 0, 2);

    // Filters, bandwidth control and pass-band shift
    fraFilters = new QGroupBox(QStringLiteral("Bw - Bwc - Pbs"), area);
    fraFilters->setObjectName(QStringLiteral("fraFilters"));
    {
        auto *g = new QGridLayout(fraFilters);
        lblBandwidth = yellowValueLabel(makeLabel(QStringLiteral("lblBandwidth"), QString(), fraFilters));
        g->addWidget(lblBandwidth, 0, 0);
        static const char *caps[] = {"Wid", "Int", "Nar", "Aux"};
        for (int i = 0; i < 4; ++i) {
            cmdBandwidth[size_t(i)] =
                yellowButton(QStringLiteral("cmdBandwidth(%1)").arg(i), QLatin1String(caps[i]), fraFilters);
            connect(cmdBandwidth[size_t(i)], &QPushButton::clicked, this, [this, i] { cmdBandwidth_Click(i); });
            g->addWidget(cmdBandwidth[size_t(i)], i + 1, 0);
        }
        lblBandwidthcontrol = yellowValueLabel(makeLabel(QStringLiteral("lblBandwidthcontrol"), QString(), fraFilters));
        lblPassbandshift = yellowValueLabel(new ClickLabel(QStringLiteral("lblPassbandshift"), QString(), fraFilters));
        // The top end is the larger number. RxUpdatefull sets the bandwidth-control ends again
        // from the filter in use.
        vsbBandwidthcontrol = makeBar(QStringLiteral("vsbBandwidthcontrol"), 5500, 2200, 25, 200, fraFilters);
        vsbPassbandshift = makeBar(QStringLiteral("vsbPassbandshift"), 2000, -2000, 25, 200, fraFilters);
        g->addWidget(lblBandwidthcontrol, 0, 1);
        g->addWidget(lblPassbandshift, 0, 2);
        g->addWidget(vsbBandwidthcontrol, 1, 1, 4, 1, Qt::AlignHCenter);
        g->addWidget(vsbPassbandshift, 1, 2, 4, 1, Qt::AlignHCenter);
    }
    // designSlider runs again after makeBar so the sliders start disabled, at their resting value,
    // without sending anything.
    designSlider(vsbBandwidthcontrol, 5500, 2200, 2200);
    designSlider(vsbPassbandshift, 2000, -2000, 0);
    grid->addWidget(fraFilters, 0, 3, 2, 1);

    // The lock calls back into lockoffon to change its state and into showUnheld to blank the
    // sliders.
    lock = new JrcLock(area, [this](int16_t s) { return lockoffon(s); }, [this] { showUnheld(); });
    grid->addWidget(lock->fraLock, 1, 0);

    cmdPowerOnOff = colouredButton(QStringLiteral("cmdPowerOnOff"), QStringLiteral("Pwr"), kDesignGrey, area);
    grid->addWidget(cmdPowerOnOff, 1, 1);

    connect(cmdPowerOnOff, &QPushButton::clicked, this, &frmNRD535::cmdPowerOnOff_Click);
    connect(lblPassbandshift, &ClickLabel::clicked, this, &frmNRD535::lblPassbandshift_Click);
    // Every value change goes to the receiver, including the setValue calls in RxUpdatefull and
    // lblPassbandshift_Click. A setValue that leaves the value as it was sends nothing from here.
    connect(vsbBandwidthcontrol, &QScrollBar::valueChanged, this, [this](int v) {
        if (NRD535A)
            NRD535A->setBandwidthcontrol(int16_t(v));
    });
    connect(vsbPassbandshift, &QScrollBar::valueChanged, this, [this](int v) {
        if (NRD535A)
            NRD535A->setPassBandShift(int16_t(v));
    });
}

frmNRD535::~frmNRD535() = default;

// ---- coming up and going away ----

void frmNRD535::initTablesAndDriver()
{
    // The driver is made on the panel's port and connected before InitNRD535 runs.
    NRD535A = std::make_unique<clsNRD535>(rxPort());
    connectDriver();
    InitNRD535();

    // What the receiver's options allow.
    cmdBandwidth[2]->setEnabled(settingOn(Setting::Nrd535NarFitted));
    cmdMode[7]->setEnabled(ecssFitted());
    cmdMode[8]->setEnabled(ecssFitted());
    // As built: the sliders wait for the lock, their labels empty.
    designSlider(vsbBandwidthcontrol, 5500, 2200, 2200);
    designSlider(vsbPassbandshift, 2000, -2000, 0);
    lblBandwidthcontrol->clear();
    lblPassbandshift->clear();
    // Power is taken as off, so the first click of the power button asks for on (1 - 0 = 1).
    m_power = 0;
    setBackColor(cmdPowerOnOff, kDesignGrey);
}

void frmNRD535::connectDriver()
{
    clsNRD535 *d = NRD535A.get();
    connect(d, &clsNRD535::LockChanged, this, &frmNRD535::NRD535A_LockChanged);
    connect(d, &clsNRD535::PoweronoffChanged, this, &frmNRD535::NRD535A_PoweronoffChanged);
    connect(d, &clsNRD535::AttenuatorChanged, this, &frmNRD535::NRD535A_AttenuatorChanged);
    connect(d, &clsNRD535::BandwidthChanged, this, &frmNRD535::NRD535A_BandwidthChanged);
    connect(d, &clsNRD535::ModeChanged, this, &frmNRD535::NRD535A_ModeChanged);
    connect(d, &clsNRD535::AgcspeedChanged, this, &frmNRD535::NRD535A_AgcspeedChanged);
    connect(d, &clsNRD535::NoiseblankerChanged, this, &frmNRD535::NRD535A_NoiseblankerChanged);
    connect(d, &clsNRD535::BandwidthcontrolChanged, this, &frmNRD535::NRD535A_BandwidthcontrolChanged);
    connect(d, &clsNRD535::PassbandshiftChanged, this, &frmNRD535::NRD535A_PassbandshiftChanged);
    connect(d, &clsNRD535::FrequencyAChanged, this, &frmNRD535::NRD535A_FrequencyAChanged);
    connect(d, &clsNRD535::RxStatusChanged, this, &frmNRD535::NRD535A_RxStatusChanged);
}

void frmNRD535::releaseDriver() { NRD535A.reset(); }

bool frmNRD535::setDriverFrequency(double khz)
{
    // Without a driver the frequency is not set and false is returned.
    return NRD535A && NRD535A->setFrequencyA(khz);
}

void frmNRD535::modelSetup()
{
    // Model set-up turns RTTY off.
    NRD535A->setRttyOnOff(0);
}

void frmNRD535::readReceiverState()
{
    RxUpdatebasics();
    NRD535A->setUserdefs(1, 0); // VBT bypass off, as the attenuator label shows
    setBackColor(lblAttenuator, kLightYellow);
    NRD535A->setNoiseblanker(0);
    // The lock gets the driver only after the status has been read and shown.
    lock->panelLoaded(*NRD535A);
}

void frmNRD535::modelUnload()
{
    // Stepping ends first; then the tools close while the driver can still
    // serve their last calls; then the receiver goes back to local whatever
    // the user had chosen. The base releases the driver and the port after.
    movefreqon = 0;
    // The timer stops together with the flag, so no further step fires during the unload.
    tmrMovefreq.stop();
    cmdMovefreq->setText(QStringLiteral("GO"));
    UnloadTools();
    // Only an active lock is told about the unload.
    if (lock->active())
        lock->panelUnloading();
}

void frmNRD535::movefreqChanged(int16_t on)
{
    // Without a driver the lock is not told to start or stop.
    if (!NRD535A)
        return;
    // The hold comes before the first step and goes after the last.
    if (on == 1)
        lock->steppingStarted();
    else
        lock->steppingStopped();
}

bool frmNRD535::ecssFitted() const { return settingOn(Setting::Nrd535EcssFitted); }

// ---- lock and refresh ----

bool frmNRD535::lockoffon(int16_t state)
{
    // If there is no driver, or the driver refuses, nothing on the panel changes and false goes
    // back to the lock.
    if (!NRD535A || !NRD535A->setLockonoff(state))
        return false;
    // State 0 blanks the sliders; state 1 reads everything again, which turns the sliders on for
    // the current filter. Any other accepted state changes nothing shown.
    if (state == 0)
        showUnheld();
    else if (state == 1)
        RxUpdatefull();
    return true;
}

void frmNRD535::showUnheld()
{
    lblBandwidthcontrol->clear();
    lblPassbandshift->clear();
    vsbBandwidthcontrol->setEnabled(false);
    vsbPassbandshift->setEnabled(false);
}

void frmNRD535::cmdLock_Click(int index) { lock->cmdLock_Click(index); }

void frmNRD535::RxUpdatebasics()
{
    // The readRun guard is taken before the driver check and lives until the method returns.
    auto run = readRun();
    if (!NRD535A)
        return;
    NRD535A_RxStatusChanged(NRD535A->RxStatus());
}

void frmNRD535::RxUpdatefull()
{
    auto run = readRun();
    if (!NRD535A)
        return;
    // The status is read once; it is shown first and then parsed again here to pick which controls
    // to enable.
    const QString s = NRD535A->RxStatus();
    NRD535A_RxStatusChanged(s);
    // Without the status the filter and mode are unknown, and the shift and
    // bandwidth settings below would be sent on a guess: the panel shows "?"
    // and sends nothing.
    if (!NRD535A || !NRD535A->lastReadOk())
        return;
    const Nrd535Status st = parseNrd535Status(s);

    if (st.mode == 5) { // NFM: no AGC, no filters, no shift
        for (QPushButton *b : cmdAgcspeed)
            b->setEnabled(false);
        lblAgcspeed->clear();
        vsbBandwidthcontrol->setEnabled(false);
        lblBandwidthcontrol->clear();
        vsbPassbandshift->setEnabled(false);
        lblPassbandshift->clear();
        fraFilters->setEnabled(false);
        lblBandwidth->clear();
        return;
    }
    for (QPushButton *b : cmdAgcspeed)
        b->setEnabled(true);
    NRD535A_AgcspeedChanged(int16_t(st.agc));
    fraFilters->setEnabled(true);

    // The sliders' settings need the receiver held in remote; while dial
    // following leaves its dial to the listener it is not.
    if (!JrcDriver::remoteHeld())
        return;

    vsbPassbandshift->setEnabled(true);
    // The shift goes back to 0. It is also sent explicitly, because setValue(0) on a slider
    // already at 0 emits nothing; when the value did change, 0 reaches the receiver twice.
    vsbPassbandshift->setValue(0);
    NRD535A->setPassBandShift(0);
    // Checked again, as the driver may be gone after the send.
    if (!NRD535A)
        return;

    const bool bwc = settingOn(Setting::Nrd535BwcFitted);
    // Bandwidth control applies only to Wid and Int when the unit is fitted. Wid (0) gives ends
    // 5500..2000 and Int (1) gives 2200..500, with the slider at the top of each and that value
    // sent. On Wid or Int without the unit, the slider is left as it was.
    if ((st.bandwidth == 0 || st.bandwidth == 1) && bwc) {
        const int top = st.bandwidth == 0 ? 5500 : 2200;
        const int bottom = st.bandwidth == 0 ? 2000 : 500;
        vsbBandwidthcontrol->setEnabled(true);
        vsbBandwidthcontrol->setEnds(top, bottom);
        vsbBandwidthcontrol->setValue(top);
        if (NRD535A)
            NRD535A->setBandwidthcontrol(int16_t(top));
    } else if (st.bandwidth == 2 || st.bandwidth == 3) {
        vsbBandwidthcontrol->setEnabled(false);
        lblBandwidthcontrol->clear();
    }
}

// ---- buttons ----

void frmNRD535::cmdAttenuator_Click(int index)
{
    // The button index is sent as the attenuator value.
    if (NRD535A)
        NRD535A->setAttenuator(int16_t(index));
}

void frmNRD535::cmdAgcspeed_Click(int index)
{
    if (NRD535A)
        NRD535A->setAgcspeed(int16_t(index));
}

void frmNRD535::cmdNoiseblanker_Click(int index)
{
    if (NRD535A)
        NRD535A->setNoiseblanker(int16_t(index));
}

void frmNRD535::cmdMode_Click(int index)
{
    // A mode the driver refuses gets no refresh.
    if (!NRD535A || !NRD535A->setMode(int16_t(index)))
        return;
    // The Delay(100) comes before the status is read back with the new mode, with the busy state
    // shown throughout.
    Busy busy(this);
    Delay(100);
    RxUpdatefull();
}

void frmNRD535::cmdBandwidth_Click(int index)
{
    // An accepted filter change triggers a full refresh, because the bandwidth-control ends depend
    // on the filter.
    if (NRD535A && NRD535A->setBandwidth(int16_t(index)))
        RxUpdatefull();
}

void frmNRD535::cmdPowerOnOff_Click()
{
    // m_power flips only when the driver accepts the command: 0 sends 1, 1 sends 0.
    if (NRD535A && NRD535A->setPowerOnOff(int16_t(1 - m_power)))
        m_power = int16_t(1 - m_power);
}

void frmNRD535::lblPassbandshift_Click()
{
    // Clicking the label centres the shift, and the valueChanged connection sends 0. A disabled
    // slider ignores the click.
    if (vsbPassbandshift->isEnabled())
        vsbPassbandshift->setValue(0);
}

void frmNRD535::recallMemory(int cell)
{
    // A recalled memory changes the status, so the basics are read again; the sliders are left
    // alone.
    if (NRD535A && NRD535A->setRx2Mem(int16_t(cell)))
        RxUpdatebasics();
}

// ---- display handlers ----

void frmNRD535::NRD535A_PoweronoffChanged(int16_t v) { setBackColor(cmdPowerOnOff, v == 1 ? kGreen : kGrey); }

// The lock shows its own state.
void frmNRD535::NRD535A_LockChanged(int16_t v) { lock->showLock(v); }

void frmNRD535::NRD535A_RxStatusChanged(const QString &status)
{
    // The attenuator, filter, mode and AGC labels come from one status string. A status without a
    // frequency shows "?".
    const Nrd535Status st = parseNrd535Status(status);
    lblAttenuator->setText(nrd535AttenuatorText(st.attenuator));
    NRD535A_BandwidthChanged(int16_t(st.bandwidth));
    NRD535A_ModeChanged(int16_t(st.mode));
    NRD535A_AgcspeedChanged(int16_t(st.agc));
    // Shown as the receiver reports it; a frequency the tools did not know
    // (the dial turned, a memory recalled) reaches them as well.
    showReadFrequency(st.khz ? fixedFormat(*st.khz, 1, 3) : QStringLiteral("?"), st.khz);
}

void frmNRD535::NRD535A_AttenuatorChanged(int16_t v) { lblAttenuator->setText(nrd535AttenuatorText(v)); }

void frmNRD535::NRD535A_BandwidthChanged(int16_t v)
{
    // The index is checked against the size of the names table before it is used; outside it, an
    // empty name is passed.
    lblBandwidth->setText(nrd535NameText(v, 3, v >= 0 && v < G.bwnames.size() ? G.bwnames[v] : QString()));
}

void frmNRD535::NRD535A_ModeChanged(int16_t v)
{
    // The highest valid mode is 8 with ECSS fitted and 6 without it.
    const int hi = ecssFitted() ? 8 : 6;
    lblMode->setText(nrd535NameText(v, hi, v >= 0 && v <= 10 ? G.modenames[size_t(v)] : QString()));
}

void frmNRD535::NRD535A_AgcspeedChanged(int16_t v)
{
    lblAgcspeed->setText(nrd535NameText(v, 2, v >= 0 && v <= 10 ? G.agcnames[size_t(v)] : QString()));
}

void frmNRD535::NRD535A_NoiseblankerChanged(int16_t v)
{
    lblNoiseblanker->setText(nrd535NameText(v, 2, v >= 0 && v <= 10 ? G.nbnames[size_t(v)] : QString()));
}

void frmNRD535::NRD535A_BandwidthcontrolChanged(int16_t v)
{
    // The label accepts the full 500..5500 span of both filters' ranges, while the slider accepts
    // only its current ends.
    lblBandwidthcontrol->setText(nrd535NumberText(v, 500, 5500));
    showTaken(vsbBandwidthcontrol, v);
}

void frmNRD535::NRD535A_PassbandshiftChanged(int16_t v)
{
    lblPassbandshift->setText(nrd535NumberText(v, -2000, 2000));
    showTaken(vsbPassbandshift, v);
}

void frmNRD535::showTaken(VScroll *bar, int v)
{
    // The receiver cannot be asked for these settings: what it last took
    // (from the slider, a key or a tool) is what the slider steps from. One
    // the slider cannot hold leaves it off until the lock's refresh sets it.
    if (v >= bar->minimum() && v <= bar->maximum())
        bar->showValue(v);
    else
        bar->setEnabled(false);
}

void frmNRD535::NRD535A_FrequencyAChanged(double khz) { showFrequency(khz); }

// ---- keys ----

void frmNRD535::sliderKey(VScroll *bar, int value, bool (clsNRD535::*send)(int16_t))
{
    // The value is read back from the slider, so a key value past the ends is sent as the slider
    // clamped it.
    bar->setValue(value);
    // The key sends the slider's value once more, changed or not.
    if (NRD535A)
        (NRD535A.get()->*send)(int16_t(bar->value()));
}

bool frmNRD535::sliderKeysAct() const
{
    // The keys are the sliders' own: the user's lock, and the receiver held
    // as the sliders need it (not while dial following leaves the dial to
    // the listener, where the sliders are off and blank).
    return G.panellock == 1 && JrcDriver::remoteHeld();
}

bool frmNRD535::modelKey(int keyCode, Modifier mod)
{
    switch (mod) {
    case ModShift: {
        // Filters and modes, also on buttons the options have disabled.
        if (keyCode >= KeyF1 && keyCode <= KeyF1 + 3) {
            // Shift+F1..F4 pick Nar, Int, Wid and Aux in that order; Shift+F1 sends filter index
            // 2.
            static const int filter[] = {2, 1, 0, 3};
            cmdBandwidth_Click(filter[keyCode - KeyF1]);
            return true;
        }
        static const struct {
            char key;
            int mode;
        } modes[] = {{'A', 4}, {'C', 1}, {'F', 5}, {'L', 3}, {'U', 2}, {'R', 0}, {'X', 6}, {'P', 7}, {'M', 8}};
        for (const auto &m : modes)
            if (keyCode == m.key) {
                cmdMode_Click(m.mode);
                return true;
            }
        std::optional<PbsKey> k;
        // "=" raises the shift, "-" lowers it and "0" centres it; nrd535PbsKey works out the new
        // value from the slider's current one.
        if (keyCode == KeyEqual)
            k = PbsKey::Up;
        else if (keyCode == KeyMinus)
            k = PbsKey::Down;
        else if (keyCode == Key0)
            k = PbsKey::Zero;
        // Any other Shift key is left to the common panel.
        if (!k)
            return false;
        // A key refused is still the panel's: it types nothing ("+", ")")
        // into the frequency box.
        if (sliderKeysAct() && vsbPassbandshift->isEnabled())
            sliderKey(vsbPassbandshift, nrd535PbsKey(*k, vsbPassbandshift->value()), &clsNRD535::setPassBandShift);
        return true;
    }
    case ModCtrl: {
        // Only Ctrl+F1..F4 are handled here; the key's number (1..4) goes to nrd535BwcKey together
        // with the filter label.
        if (keyCode < KeyF1 || keyCode > KeyF1 + 3)
            return false;
        // Off, the slider holds nothing the receiver took: the refresh of
        // the lock did not run or was not answered, the filter has no
        // bandwidth control, or the unit is not fitted.
        if (!sliderKeysAct() || !vsbBandwidthcontrol->isEnabled())
            return true;
        const int lo = vsbBandwidthcontrol->minimum(), hi = vsbBandwidthcontrol->maximum();
        const std::optional<int> v =
            nrd535BwcKey(keyCode - KeyF1 + 1, lblBandwidth->text(), vsbBandwidthcontrol->value(), lo, hi);
        // When nrd535BwcKey gives no value, the current one is kept and sent again.
        sliderKey(vsbBandwidthcontrol, v.value_or(vsbBandwidthcontrol->value()), &clsNRD535::setBandwidthcontrol);
        return true;
    }
    // Ctrl+Shift keys belong to the lock.
    case ModCtrlShift: return lock->ctrlShiftKey(keyCode);
    default: return false;
    }
}

// ---- Direct menu ----

void frmNRD535::buildDirectMenu(QMenu *menu)
{
    mnuUpdate = addMenuEntry(menu, QStringLiteral("mnuUpdate"), QStringLiteral("Update"), [this] { RxUpdatefull(); });
    // F5 runs the same full refresh as the entry.
    mnuUpdate->setShortcut(QKeySequence(Qt::Key_F5));
    addDirectEntry(menu, this, DirectEntry::Setup);
    mnuUserdefs = addMenuEntry(menu, QStringLiteral("mnuUserdefs"), QStringLiteral("User Defs . . ."),
                               [] { openFromMenu(WindowId::frmUserdefs, MenuOpen::ShowModal); });
    addMenuSeparator(menu, QStringLiteral("mnuLine11"));
    addDirectEntry(menu, this, DirectEntry::Last20);
    addDirectEntry(menu, this, DirectEntry::MarkFreqs);
    addDirectEntry(menu, this, DirectEntry::Scratchpad);
    addMenuSeparator(menu, QStringLiteral("mnuLine12"));
    mnuRtty = addMenuEntry(menu, QStringLiteral("mnuRtty"), QStringLiteral("RTTY . . ."), [this] { mnuRtty_Click(); });
    addMenuSeparator(menu, QStringLiteral("mnuLine13"));
    addDirectEntry(menu, this, DirectEntry::Close);
    addDirectEntry(menu, this, DirectEntry::Exit);
}

void frmNRD535::mnuRtty_Click()
{
    // With the RTTY option ticked the RTTY tool opens; otherwise a message says how to enable it.
    if (settingOn(Setting::Nrd535RttyFitted)) {
        openFromMenu(WindowId::frmRtty, MenuOpen::Show);
        return;
    }
    // Where the listener says the unit is fitted, in the set-up's own words.
    msgBox(QStringList{QStringLiteral("Reserved for RTTY demodulation"), QStringLiteral("with optional unit CMH-530."),
                       QStringLiteral("With the unit fitted, tick \"RTTY\" under \"NRD-535 options\""),
                       QStringLiteral("in Set Up (Direct menu, \"Set-up . . .\").")},
           MsgIcon::Information, QStringLiteral("RTTY demodulation"));
}

void frmNRD535::showReceiverChange(const RxChange &c)
{
    // The attenuator, shift and bandwidth control are shown from the value in the change. A record
    // reads the basics, a refresh reads everything, and other changes go to the common panel.
    switch (c.what) {
    case RxChange::Attenuator: NRD535A_AttenuatorChanged(int16_t(c.value)); break;
    case RxChange::PassBandShift: NRD535A_PassbandshiftChanged(int16_t(c.value)); break;
    case RxChange::BandwidthControl: NRD535A_BandwidthcontrolChanged(int16_t(c.value)); break;
    case RxChange::Record: RxUpdatebasics(); break;
    case RxChange::Refresh: RxUpdatefull(); break;
    default: frmPanel::showReceiverChange(c); break;
    }
}

} // namespace tav
