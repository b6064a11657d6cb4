// The NRD-535 panel opened by Go against the NRD-535 emulator on a
// pseudo-terminal: what it shows, what its controls, keys and menu send, the
// lock, continuous stepping, and closing.
#include "hub/app.h"
#include "core/exchange.h"
#include "hub/frmSetUp.h"
#include "hub/frmWelcome.h"
#include "core/globals.h"
#include "drivers/clsNRD535.h"
#include "panels/frmNRD535.h"
#include "panels/jrc/frmUserdefs.h"
#include "drivers/receiver.h"
#include "panels/nrd535text.h"
#include "sim/jrcsim.h"
#include "sim/pty.h"
#include "stations/frmTracking.h"
#include "support/testenv.h"

#include <QAction>
#include <QGroupBox>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

using namespace tav;

namespace {
// A tool working the receiver over time, as the lock sees it.
QObject aTool;
} // namespace
using tavtest::pump;
using tavtest::waitFor;

namespace {

// A tool window that only records what it saw when the panel closed it.
class ToolStandIn : public TavForm {
public:
    explicit ToolStandIn(tav::WindowId id) : TavForm(id) {}
    std::function<void()> onUnload;

protected:
    // Runs inside the unload, so the callback sees the program exactly as it is while the panel is
    // taking its tools down, not after.
    void Form_Unload() override
    {
        if (onUnload)
            onUnload();
    }
};

// Each test gets its own scratch data folder, scripted dialogs and emulator; p stays null until
// go() finds the panel, and the helpers below all go through it.
struct Nrd535Panel : ::testing::Test {
    tavtest::ScratchDir dir;
    tavtest::ScriptedDialogs dialogs;
    sim::Nrd535Emulator emu;
    std::unique_ptr<sim::PtyHarness> pty;
    frmNRD535 *p = nullptr;

    void SetUp() override
    {
        // USB on the Int filter, attenuator in, slow AGC, 9650 kHz.
        emu.cur.hz = 9650000;
        emu.cur.mode = 2;
        emu.cur.bw = 1;
        emu.cur.att = 1;
        emu.cur.agc = 0;
        // The noise blanker and RTTY start on so that the first test can see the panel switch both
        // off while it loads.
        emu.noiseblanker = 2;
        emu.rtty = 1;
        // The emulator is configured before the harness is built on it, so its first replies
        // already carry this state.
        pty = std::make_unique<sim::PtyHarness>(emu);
        // A fatal failure here stops SetUp, and gtest then skips the test body, so no test runs
        // without a working line.
        ASSERT_TRUE(pty->ok());
        registerBuiltWindows();
        Windows::registerFactory(WindowId::frmLast20, {});
        frmWelcome::instance()->load();
        DialogScript::shown.clear();
        // The data path points at the scratch folder, and comports.ini there names the
        // pseudo-terminal, so Go opens the emulator's line rather than a real port.
        G.datapath = dir.path();
        dir.write(QStringLiteral("comports.ini"), pty->slavePath().toLatin1() + "\r\n");
        G.rxtype = 2;
        G.setupdata[1] = 1;
        G.setupdata[8] = 0;
        // Options 10 to 13 on means every optional unit counts as fitted;
        // OptionsDecideWhatIsOffered turns them off, and index 11 is the bandwidth-control unit,
        // as BandwidthKeysStayWithinTheSlidersRange shows.
        for (int i = 10; i <= 13; ++i)
            G.setupdata[size_t(i)] = 1;
    }
    // Unloads the panel if a test left it open, then destroys every window, so each test starts
    // from new windows and a reloaded welcome form.
    void TearDown() override
    {
        if (TavForm *f = Windows::existing(WindowId::frmNRD535))
            f->unload();
        frmWelcome::destroy();
        Windows::destroyAll();
    }
    // Clicks Go the way the user would and returns the panel, or null if Go did not open one; p is
    // set here for the helpers.
    frmNRD535 *go()
    {
        frmWelcome::instance()->imgGo_Click();
        p = Windows::existing<frmNRD535>();
        return p;
    }
    // The commands the emulator received since the last clear, without CR.
    QStringList sent()
    {
        // Pumping first lets bytes still on their way reach the emulator before the log is read.
        pump(40);
        QStringList out = QString::fromLatin1(pty->received()).split(QLatin1Char('\r'));
        // The log ends in CR, so the split leaves an empty last piece: "H1\rX0\r" gives H1, X0,
        // "", and removeLast leaves H1, X0. An empty log gives [""], which becomes an empty list.
        out.removeLast();
        return out;
    }
    void clearSent()
    {
        // Pumps before clearing so that late bytes from the previous step are thrown away now
        // instead of showing up in the next sent().
        pump(40);
        pty->clearReceived();
    }
    // Keeps the order of the remaining commands and any repeats of them; only the listed commands
    // are dropped, wherever they occur.
    static QStringList without(const QStringList &cmds, const QStringList &drop)
    {
        QStringList out;
        for (const QString &c : cmds)
            if (!drop.contains(c))
                out << c;
        return out;
    }
    // Looks up the widget by its object name, such as "cmdLock(1)"; findChild returns null when no
    // such name exists.
    QPushButton *button(const QString &name) { return p->findChild<QPushButton *>(name); }
    QAction *menu(const QString &name) { return p->findChild<QAction *>(name); }
    // The panel colours its labels through the Window role, so colour checks read that role.
    QColor back(QWidget *w) { return w->palette().color(QPalette::Window); }
    // Keys go to the frequency box, so the tests also show which keys the panel takes before the
    // box can type them.
    void key(int qtKey, Qt::KeyboardModifiers mods) { QTest::keyClick(p->txtFrequencyA, Qt::Key(qtKey), mods); }
    void lockOn()
    {
        // The pump lets the H1 pair reach the emulator before the test checks the receiver.
        button("cmdLock(1)")->click();
        pump(40);
    }
};

// The two status commands every full refresh sends, as the tests below show.
const QStringList kStatus = {"J1199", "L199199"};

} // namespace

TEST_F(Nrd535Panel, GoOpensThePanelShowingTheReceiverInLocal)
{
    ASSERT_NE(go(), nullptr);
    EXPECT_TRUE(Windows::loaded(WindowId::frmNRD535));
    EXPECT_EQ(p->windowTitle(), QStringLiteral("NRD-535"));
    EXPECT_FALSE(frmWelcome::instance()->isVisible());
    // Go sets up the welcome form's port at 4800 baud, no parity, 8 data bits, 1 stop bit before
    // the panel talks to the receiver.
    EXPECT_EQ(frmWelcome::instance()->Comm1.Settings, QStringLiteral("4800,N,8,1"));

    EXPECT_EQ(p->txtFrequencyA->text(), QStringLiteral("9650.000"));
    EXPECT_EQ(p->lblMode->text(), QStringLiteral("USB"));
    EXPECT_EQ(p->lblBandwidth->text(), QStringLiteral("Int"));
    EXPECT_EQ(p->lblAttenuator->text(), QStringLiteral("-20"));
    EXPECT_EQ(p->lblAgcspeed->text(), QStringLiteral("Slw"));
    EXPECT_EQ(p->lblNoiseblanker->text(), QStringLiteral("Off"));
    EXPECT_EQ(p->lock->lblLock->text(), QStringLiteral("Off"));
    // The attenuator label's colour follows user setting 1: with "1" here it is 0xC0FFFF, and
    // UserDefsFromTheMenuColourTheAttenuatorLabel shows "0" giving 0x80FF.
    EXPECT_EQ(back(p->lblAttenuator), vbColor(0xC0FFFF));
    // Without the lock, neither slider can be moved and the bandwidth-control readout stays blank.
    EXPECT_FALSE(p->vsbBandwidthcontrol->isEnabled());
    EXPECT_FALSE(p->vsbPassbandshift->isEnabled());
    EXPECT_TRUE(p->lblBandwidthcontrol->text().isEmpty());
    EXPECT_EQ(p->cmbFreqstep->count(), 19);
    EXPECT_EQ(p->cmbFreqstep->itemText(0), QStringLiteral("0.001"));

    // RTTY off, status, bypass off, noise blanker off, each in its bracket;
    // then the receiver handed back to local.
    EXPECT_EQ(without(sent(), {"H1", "H0"}), (QStringList{"X0", "J1199", "L199199", "U11", "N0"}));
    // The log is not cleared between the two sent() calls, so both read the same list; its last
    // two commands are the pair of H0 that hands the receiver back.
    EXPECT_EQ(sent().mid(sent().size() - 2), (QStringList{"H0", "H0"}));
    EXPECT_EQ(emu.rtty, 0);
    EXPECT_EQ(emu.noiseblanker, 0);
    // User setting 1 is "1" after load, matching the U11 in the list above.
    EXPECT_EQ(emu.userSettings.value(1), QStringLiteral("1"));
    EXPECT_FALSE(emu.remote);
    EXPECT_EQ(G.panellock, 0);
    EXPECT_EQ(G.jrclock, 0);
}

TEST_F(Nrd535Panel, ButtonsChangeTheReceiver)
{
    ASSERT_NE(go(), nullptr);
    button("cmdAttenuator(0)")->click();
    EXPECT_EQ(emu.cur.att, 0);
    EXPECT_EQ(p->lblAttenuator->text(), QStringLiteral(" 0"));
    button("cmdAgcspeed(1)")->click();
    EXPECT_EQ(emu.cur.agc, 1);
    EXPECT_EQ(p->lblAgcspeed->text(), QStringLiteral("Fst"));
    button("cmdNoiseblanker(2)")->click();
    EXPECT_EQ(emu.noiseblanker, 2);
    EXPECT_EQ(p->lblNoiseblanker->text(), QStringLiteral("NB2"));

    // Clearing here keeps the button presses above out of the check on the mode command.
    clearSent();
    button("cmdMode(4)")->click();
    EXPECT_EQ(emu.cur.mode, 4);
    EXPECT_EQ(p->lblMode->text(), QStringLiteral("AM"));
    // The mode, then a full refresh (status only: the lock is off).
    EXPECT_EQ(without(sent(), {"H1", "H0"}), (QStringList{"D4"} + kStatus));

    button("cmdBandwidth(0)")->click();
    EXPECT_EQ(emu.cur.bw, 0);
    EXPECT_EQ(p->lblBandwidth->text(), QStringLiteral("Wid"));

    // Power: 1 on the first press, then 0, with the button's colour.
    button("cmdPowerOnOff")->click();
    EXPECT_EQ(emu.power, 1);
    EXPECT_EQ(back(p->cmdPowerOnOff), vbColor(0xFF00));
    button("cmdPowerOnOff")->click();
    EXPECT_EQ(emu.power, 0);
    EXPECT_EQ(back(p->cmdPowerOnOff), vbColor(0x888888));

    // Memory recall: the channel selected and its setting read back.
    emu.memory[12] = sim::JrcChannel{true, 0, 2, 3, 7055000, 1};
    p->lblMfreq->setText(QStringLiteral("12"));
    p->cmdEnterMem->click();
    EXPECT_EQ(emu.selectedChannel, 12);
    EXPECT_EQ(p->txtFrequencyA->text(), QStringLiteral("7055.000"));
    EXPECT_EQ(p->lblMode->text(), QStringLiteral("LSB"));
    // Cell 200 is out of range for this panel, whereas the NRD-545 panel accepts cells up to 999.
    p->lblMfreq->setText(QStringLiteral("200"));
    clearSent();
    // greyed starts true, so if the message never appears through DialogScript the check below
    // fails rather than passing by default.
    bool greyed = true;
    DialogScript::whileShown = [&] { greyed = !p->cmdEnterMem->isEnabled(); };
    QTest::mouseClick(p->cmdEnterMem, Qt::LeftButton);
    // The out-of-range cell sends nothing to the receiver.
    EXPECT_TRUE(sent().isEmpty());
    ASSERT_FALSE(dialogs.shown().isEmpty());
    EXPECT_EQ(dialogs.shown().last().text, QStringLiteral("Memory cell outside range"));
    EXPECT_FALSE(greyed) << "\"M\" is not greyed while its message is shown";

    // Tuning through the keypad reaches the receiver and the display.
    p->lblMfreq->setText(QStringLiteral("15432.1"));
    p->cmdEnterfreq->click();
    EXPECT_EQ(emu.cur.hz, 15432100);
    EXPECT_EQ(p->txtFrequencyA->text(), QStringLiteral("15432.100"));
}

TEST_F(Nrd535Panel, TheLockHoldsTheReceiverAndEnablesTheSliders)
{
    // Wid is set before Go so that the refresh done by the lock reads Wid's range for the
    // bandwidth control.
    emu.cur.bw = 0; // Wid
    ASSERT_NE(go(), nullptr);
    clearSent();
    lockOn();
    EXPECT_EQ(G.panellock, 1);
    EXPECT_EQ(G.jrclock, 1);
    EXPECT_TRUE(emu.remote);
    EXPECT_EQ(p->lock->lblLock->text(), QStringLiteral("On"));
    EXPECT_EQ(back(p->lock->lblLock), vbColor(0x80FF));
    // Two H1, then the refresh without brackets: status, shift 0, widest Wid.
    EXPECT_EQ(sent(), (QStringList{"H1", "H1"} + kStatus + QStringList{"P+0000", "W5500", "W5500"}));
    EXPECT_TRUE(p->vsbPassbandshift->isEnabled());
    EXPECT_TRUE(p->vsbBandwidthcontrol->isEnabled());
    // Wid's range runs from 5500 at the top down to 2000.
    EXPECT_EQ(p->vsbBandwidthcontrol->topValue(), 5500);
    EXPECT_EQ(p->vsbBandwidthcontrol->bottomValue(), 2000);
    EXPECT_EQ(p->lblBandwidthcontrol->text(), QStringLiteral(" 5500"));
    EXPECT_EQ(p->lblPassbandshift->text(), QStringLiteral(" 0"));

    // The sliders reach the receiver; a click on the shift label centres it.
    p->vsbPassbandshift->setValue(-150);
    p->vsbBandwidthcontrol->setValue(3000);
    pump(40);
    EXPECT_EQ(emu.passbandShift, -150);
    EXPECT_EQ(emu.bandwidthControl, 3000);
    EXPECT_EQ(p->lblPassbandshift->text(), QStringLiteral("-150"));
    QTest::mouseClick(p->lblPassbandshift, Qt::LeftButton);
    pump(40);
    EXPECT_EQ(emu.passbandShift, 0);

    // Filter Int: the bandwidth control re-ranged; Nar: disabled.
    button("cmdBandwidth(1)")->click();
    // Re-ranging for Int moves the slider to the new top, 2200, and sends it as well, so the
    // emulator reads 2200 too.
    EXPECT_EQ(p->vsbBandwidthcontrol->topValue(), 2200);
    EXPECT_EQ(emu.bandwidthControl, 2200);
    button("cmdBandwidth(2)")->click();
    EXPECT_FALSE(p->vsbBandwidthcontrol->isEnabled());
    EXPECT_TRUE(p->lblBandwidthcontrol->text().isEmpty());

    // NFM: no AGC buttons, no filters, no sliders.
    button("cmdMode(5)")->click();
    EXPECT_FALSE(p->cmdAgcspeed[0]->isEnabled());
    EXPECT_FALSE(p->fraFilters->isEnabled());
    EXPECT_FALSE(p->vsbPassbandshift->isEnabled());
    EXPECT_TRUE(p->lblAgcspeed->text().isEmpty());
    EXPECT_TRUE(p->lblBandwidth->text().isEmpty());
    // Going back to USB brings back the AGC buttons and the filter group.
    button("cmdMode(2)")->click();
    EXPECT_TRUE(p->cmdAgcspeed[0]->isEnabled());
    EXPECT_TRUE(p->fraFilters->isEnabled());

    clearSent();
    button("cmdLock(0)")->click();
    // Releasing the lock sends only the H0 pair; the sliders are disabled and the shift readout is
    // blanked.
    EXPECT_EQ(sent(), (QStringList{"H0", "H0"}));
    EXPECT_FALSE(emu.remote);
    EXPECT_EQ(G.panellock, 0);
    EXPECT_EQ(p->lock->lblLock->text(), QStringLiteral("Off"));
    EXPECT_FALSE(p->vsbPassbandshift->isEnabled());
    EXPECT_FALSE(p->vsbBandwidthcontrol->isEnabled());
    EXPECT_TRUE(p->lblPassbandshift->text().isEmpty());
}

TEST_F(Nrd535Panel, OptionsDecideWhatIsOffered)
{
    // All four options are off, so the Nar filter, modes 7 and 8, the bandwidth-control unit and
    // RTTY count as not fitted.
    G.setupdata[10] = 0;
    G.setupdata[11] = 0;
    G.setupdata[12] = 0;
    G.setupdata[13] = 0;
    emu.cur.bw = 0;
    ASSERT_NE(go(), nullptr);
    EXPECT_FALSE(p->cmdBandwidth[2]->isEnabled());
    EXPECT_FALSE(p->cmdMode[7]->isEnabled());
    EXPECT_FALSE(p->cmdMode[8]->isEnabled());
    // Without the BWC unit the lock enables only the shift.
    lockOn();
    EXPECT_TRUE(p->vsbPassbandshift->isEnabled());
    EXPECT_FALSE(p->vsbBandwidthcontrol->isEnabled());
    // The keys still reach what the buttons do not offer.
    key(Qt::Key_F1, Qt::ShiftModifier);
    // Shift+F1 selects Nar even though its button is disabled.
    EXPECT_EQ(emu.cur.bw, 2);
    EXPECT_EQ(p->lblBandwidth->text(), QStringLiteral("Nar"));
    key(Qt::Key_P, Qt::ShiftModifier);
    EXPECT_EQ(emu.cur.mode, 7);
    // With the options off, mode 7 has no name shown and the label reads "?".
    EXPECT_EQ(p->lblMode->text(), QStringLiteral("?"));

    // RTTY without its unit: the information message, which says where the
    // unit is switched on in the words of the set-up dialog itself.
    menu("mnuRtty")->trigger();
    ASSERT_FALSE(dialogs.shown().isEmpty());
    const QString said = dialogs.shown().last().text;
    EXPECT_TRUE(said.startsWith(QStringLiteral("Reserved for RTTY demodulation\nwith optional unit CMH-530.")));
    auto *setUp = Windows::get<frmSetUp>();
    ASSERT_TRUE(setUp);
    // simplified() folds the message's line breaks and runs of spaces into single spaces, so each
    // caption still matches even where the message breaks it across lines.
    for (const QString &caption : {setUp->chkNRDoptions[3]->text(),
                                   setUp->findChild<QGroupBox *>(QStringLiteral("fraNRDoptions"))->title(),
                                   setUp->windowTitle(), menu("mnuSetup")->text()})
        EXPECT_TRUE(said.simplified().contains(caption)) << caption.toStdString() << " in " << said.toStdString();
    EXPECT_EQ(dialogs.shown().last().title, QStringLiteral("RTTY demodulation"));
    EXPECT_EQ(dialogs.shown().last().icon, MsgIcon::Information);
}

TEST_F(Nrd535Panel, OptionsFittedOfferEverything)
{
    ASSERT_NE(go(), nullptr);
    EXPECT_TRUE(p->cmdBandwidth[2]->isEnabled());
    EXPECT_TRUE(p->cmdMode[7]->isEnabled());
    button("cmdMode(8)")->click();
    EXPECT_EQ(p->lblMode->text(), QStringLiteral("AM-L"));
    const int before = dialogs.shown().size();
    menu("mnuRtty")->trigger();
    // With the RTTY unit fitted, the menu item shows no message.
    EXPECT_EQ(dialogs.shown().size(), before);
    // Update refreshes from the receiver.
    emu.cur.att = 0;
    menu("mnuUpdate")->trigger();
    EXPECT_EQ(p->lblAttenuator->text(), QStringLiteral(" 0"));
}

TEST_F(Nrd535Panel, SteppingHoldsTheReceiverForItsRun)
{
    ASSERT_NE(go(), nullptr);
    // A step of 1 means 1 kHz: from 9650.000 the first step goes out as F09651000, the command
    // checked below.
    p->cmbFreqstep->setEditText(QStringLiteral("1"));
    clearSent();
    p->cmdMovefreq->click();
    EXPECT_EQ(p->cmdMovefreq->text(), QStringLiteral("Stop"));
    // Waits up to 8000 ms for at least three steps from 9650 kHz.
    ASSERT_TRUE(waitFor([&] { return emu.cur.hz >= 9653000; }, 8000));
    p->cmdMovefreq->click();
    pump(100);
    EXPECT_EQ(p->cmdMovefreq->text(), QStringLiteral("GO"));
    const QStringList cmds = sent();
    // At least the H1 pair at the start and the H0 pair at the end.
    ASSERT_GE(cmds.size(), 4);
    EXPECT_EQ(cmds.mid(0, 2), (QStringList{"H1", "H1"}));
    EXPECT_EQ(cmds.mid(cmds.size() - 2), (QStringList{"H0", "H0"}));
    // Between them the steps went out alone, without brackets.
    const QStringList middle = cmds.mid(2, cmds.size() - 4);
    EXPECT_FALSE(middle.contains(QStringLiteral("H0")));
    EXPECT_TRUE(middle.contains(QStringLiteral("F09651000")));
    // Once stepping stops, the receiver is local again and the lock label reads Off.
    EXPECT_FALSE(emu.remote);
    EXPECT_EQ(p->lock->lblLock->text(), QStringLiteral("Off"));

    // Locked by the user: stopping still hands the receiver back (Ctrl+G).
    lockOn();
    key(Qt::Key_G, Qt::ControlModifier);
    // movefreqon is 1 while stepping runs and 0 once it has stopped.
    EXPECT_EQ(p->movefreqon, 1);
    pump(100);
    key(Qt::Key_G, Qt::ControlModifier);
    pump(100);
    EXPECT_EQ(p->movefreqon, 0);
    EXPECT_FALSE(emu.remote);
    // The user's lock flag stays set even though stopping has handed the receiver back and the
    // label reads Off.
    EXPECT_EQ(G.panellock, 1);
    EXPECT_EQ(p->lock->lblLock->text(), QStringLiteral("Off"));
}

TEST_F(Nrd535Panel, StoppingSteppingLeavesAToolsHold)
{
    ASSERT_NE(go(), nullptr);
    // A hold by a tool alone is enough to put the receiver in remote.
    Receiver::hold(&aTool, true);
    EXPECT_TRUE(emu.remote);
    p->cmdMovefreq->click();
    pump(150);
    p->cmdMovefreq->click();
    pump(100);
    // Stopping the stepping leaves the tool's hold alone: the receiver stays in remote, jrclock
    // stays 1 and the label stays On.
    EXPECT_TRUE(emu.remote);
    EXPECT_EQ(G.jrclock, 1);
    EXPECT_EQ(p->lock->lblLock->text(), QStringLiteral("On"));
    // Once the tool lets go, the receiver returns to local and the label follows it, not the
    // user's lock.
    Receiver::hold(&aTool, false);
    pump(40);
    EXPECT_FALSE(emu.remote);
    EXPECT_EQ(p->lock->lblLock->text(), QStringLiteral("Off"));
}

TEST_F(Nrd535Panel, ShiftAndBandwidthKeysWorkOnlyWhileLocked)
{
    emu.cur.bw = 0;
    ASSERT_NE(go(), nullptr);
    clearSent();
    // Shift+Plus, Ctrl+F1 and Shift+) are all ignored while unlocked.
    key(Qt::Key_Plus, Qt::ShiftModifier);
    key(Qt::Key_F1, Qt::ControlModifier);
    key(Qt::Key_ParenRight, Qt::ShiftModifier);
    EXPECT_TRUE(sent().isEmpty());

    key(Qt::Key_Equal, Qt::ControlModifier | Qt::ShiftModifier); // the lock's "On"
    EXPECT_EQ(G.panellock, 1);
    EXPECT_TRUE(emu.remote);

    // Pass-band shift: +50 steps up to 2000, -50 down to -2000, 0.
    p->vsbPassbandshift->setValue(1950);
    clearSent();
    // From 1950 the first press reaches 2000 and sends twice, once for the change and once for the
    // key; the second press changes nothing, so only the key sends. That makes three commands in
    // all.
    key(Qt::Key_Plus, Qt::ShiftModifier);
    EXPECT_EQ(p->vsbPassbandshift->value(), 2000);
    key(Qt::Key_Plus, Qt::ShiftModifier);
    EXPECT_EQ(p->vsbPassbandshift->value(), 2000);
    // Sent by the change and once more by the key, also at the limit.
    EXPECT_EQ(sent(), (QStringList{"P+2000", "P+2000", "P+2000"}));
    p->vsbPassbandshift->setValue(-1950);
    // Shift+Underscore steps down 50, from -1950 to the -2000 limit; Shift+) then centres the
    // shift at 0.
    key(Qt::Key_Underscore, Qt::ShiftModifier);
    EXPECT_EQ(p->vsbPassbandshift->value(), -2000);
    key(Qt::Key_ParenRight, Qt::ShiftModifier);
    EXPECT_EQ(p->vsbPassbandshift->value(), 0);
    pump(40);
    EXPECT_EQ(emu.passbandShift, 0);

    // Bandwidth control on Wid: F2 narrows by 200 to 2000, F3 widens to 5500.
    QList<int> seen;
    // Eighteen Ctrl+F2 presses from 5500 go down 200 at a time: 5300, 5100, and so on; the 17th
    // press gives 5500 minus 17 × 200 = 2100, and the 18th stops at the 2000 limit.
    for (int i = 0; i < 18; ++i) {
        key(Qt::Key_F2, Qt::ControlModifier);
        seen << p->vsbBandwidthcontrol->value();
    }
    EXPECT_EQ(seen.mid(0, 3), (QList<int>{5300, 5100, 4900}));
    EXPECT_EQ(seen.mid(14), (QList<int>{2500, 2300, 2100, 2000}));
    // Ctrl+F3 widens by one 200 step, from 2000 to 2200; Ctrl+F4 jumps to the top, 5500, and
    // Ctrl+F1 to the bottom, 2000.
    key(Qt::Key_F3, Qt::ControlModifier);
    EXPECT_EQ(p->vsbBandwidthcontrol->value(), 2200);
    key(Qt::Key_F4, Qt::ControlModifier);
    EXPECT_EQ(p->vsbBandwidthcontrol->value(), 5500);
    key(Qt::Key_F1, Qt::ControlModifier);
    EXPECT_EQ(p->vsbBandwidthcontrol->value(), 2000);
    pump(40);
    EXPECT_EQ(emu.bandwidthControl, 2000);

    // Int: 100 Hz steps between 500 and 2200.
    button("cmdBandwidth(1)")->click();
    // Choosing Int puts the control at Int's top, 2200.
    EXPECT_EQ(p->vsbBandwidthcontrol->value(), 2200);
    key(Qt::Key_F2, Qt::ControlModifier);
    EXPECT_EQ(p->vsbBandwidthcontrol->value(), 2100);
    // Ctrl+F1 goes to Int's bottom, 500, and Ctrl+F3 adds one 100 step, giving 600.
    key(Qt::Key_F1, Qt::ControlModifier);
    key(Qt::Key_F3, Qt::ControlModifier);
    EXPECT_EQ(p->vsbBandwidthcontrol->value(), 600);

    // A shift a tool set is what the key steps from.
    p->NRD535A_PassbandshiftChanged(-500);
    key(Qt::Key_Plus, Qt::ShiftModifier);
    pump(40);
    EXPECT_EQ(emu.passbandShift, -450);

    // Following leaves the dial to the listener: the sliders are off, and
    // their keys, which type nothing into the frequency box either.
    auto *tr = Windows::get<frmTracking>();
    tr->load();
    // Option 1 of the mouse-dial choice is the following mode that the comment above describes.
    tr->optMousedial->select(1);
    clearSent();
    const QString box = p->txtFrequencyA->text();
    key(Qt::Key_Plus, Qt::ShiftModifier);
    key(Qt::Key_ParenRight, Qt::ShiftModifier);
    key(Qt::Key_F2, Qt::ControlModifier);
    EXPECT_TRUE(sent().isEmpty());
    EXPECT_EQ(p->txtFrequencyA->text(), box);
    // Both readouts are blank, checked together by joining them.
    EXPECT_EQ(p->lblPassbandshift->text() + p->lblBandwidthcontrol->text(), QString());

    key(Qt::Key_Minus, Qt::ControlModifier | Qt::ShiftModifier); // the lock's "Off"
    EXPECT_EQ(G.panellock, 0);
    EXPECT_FALSE(emu.remote);
}

TEST_F(Nrd535Panel, BandwidthKeysStayWithinTheSlidersRange)
{
    G.setupdata[11] = 0; // no BWC unit: the slider keeps its built range 5500..2200
    emu.cur.bw = 1;      // Int, whose values lie below that range
    ASSERT_NE(go(), nullptr);
    lockOn();
    clearSent();
    // A unit that is not fitted is sent nothing, and nothing is shown for it.
    for (Qt::Key k : {Qt::Key_F1, Qt::Key_F2, Qt::Key_F3, Qt::Key_F4})
        key(k, Qt::ControlModifier);
    // The slider stays at 2200, the top of its built range.
    EXPECT_EQ(p->vsbBandwidthcontrol->value(), 2200);
    EXPECT_TRUE(sent().isEmpty()) << sent().join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(p->lblBandwidthcontrol->text().isEmpty());
}

TEST_F(Nrd535Panel, ModeAndFilterKeysEvenOnDisabledButtons)
{
    // With option 12 off, mode 8 (Shift+M) shows "?" in the table below, not a name.
    G.setupdata[12] = 0;
    ASSERT_NE(go(), nullptr);
    const struct {
        Qt::Key key;
        int mode;
        const char *label;
    } modes[] = {{Qt::Key_A, 4, "AM"}, {Qt::Key_C, 1, "CW"},  {Qt::Key_F, 5, "NFM"},
                 {Qt::Key_L, 3, "LSB"}, {Qt::Key_U, 2, "USB"}, {Qt::Key_R, 0, "RY"},
                 {Qt::Key_X, 6, "Fax"}, {Qt::Key_M, 8, "?"}};
    for (const auto &m : modes) {
        key(m.key, Qt::ShiftModifier);
        EXPECT_EQ(emu.cur.mode, m.mode) << m.label;
        EXPECT_EQ(p->lblMode->text(), QLatin1String(m.label));
    }
    // Back to USB before the filter keys, so they work on a mode that has filters.
    key(Qt::Key_U, Qt::ShiftModifier);
    const struct {
        Qt::Key key;
        int bw;
    } filters[] = {{Qt::Key_F1, 2}, {Qt::Key_F2, 1}, {Qt::Key_F3, 0}, {Qt::Key_F4, 3}};
    for (const auto &f : filters) {
        key(f.key, Qt::ShiftModifier);
        EXPECT_EQ(emu.cur.bw, f.bw);
    }
    // The letters did not land in the frequency box.
    EXPECT_FALSE(p->txtFrequencyA->text().contains(QLatin1Char('A')));
    // Arrows step.
    p->cmbFreqstep->setEditText(QStringLiteral("5"));
    // With a step of 5 kHz, Up moves 9650000 to 9655000 Hz.
    key(Qt::Key_Up, Qt::NoModifier);
    EXPECT_EQ(emu.cur.hz, 9655000);
}

TEST_F(Nrd535Panel, StatusDigitsOutsideTheTablesShowAQuestionMark)
{
    G.setupdata[12] = 0;
    ASSERT_NE(go(), nullptr);
    // Each field whose digit has no entry in its table shows "?", while the frequency in the same
    // status is still shown.
    p->NRD535A_RxStatusChanged(QStringLiteral("X2970965000093"));
    EXPECT_EQ(p->lblAttenuator->text(), QStringLiteral("?"));
    EXPECT_EQ(p->lblBandwidth->text(), QStringLiteral("?"));
    EXPECT_EQ(p->lblMode->text(), QStringLiteral("?"));
    EXPECT_EQ(p->lblAgcspeed->text(), QStringLiteral("?"));
    EXPECT_EQ(p->txtFrequencyA->text(), QStringLiteral("9650.000"));
    // An empty status leaves nothing to read, so the frequency box shows "?".
    p->NRD535A_RxStatusChanged(QString());
    EXPECT_EQ(p->txtFrequencyA->text(), QStringLiteral("?"));
    // A control value the label cannot show is displayed as "?"; a shift of -50 is shown as it is.
    p->NRD535A_BandwidthcontrolChanged(400);
    EXPECT_EQ(p->lblBandwidthcontrol->text(), QStringLiteral("?"));
    p->NRD535A_PassbandshiftChanged(-50);
    EXPECT_EQ(p->lblPassbandshift->text(), QStringLiteral("-50"));
    // Noise blanker 3 has no name, unlike 2, which shows NB2.
    p->NRD535A_NoiseblankerChanged(3);
    EXPECT_EQ(p->lblNoiseblanker->text(), QStringLiteral("?"));
}

TEST_F(Nrd535Panel, UserDefsFromTheMenuColourTheAttenuatorLabel)
{
    ASSERT_NE(go(), nullptr);
    frmUserdefs *u = nullptr;
    // trigger() only returns once the dialog has closed, so the dialog is driven from this timer,
    // which fires while the dialog is open.
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        u = Windows::existing<frmUserdefs>();
        // Waits until the dialog's window exists, is visible and Exchange::active() is false
        // before touching it.
        if (!u || !u->isVisible() || Exchange::active())
            return;
        poll.stop();
        u->findChild<QRadioButton *>(QStringLiteral("optVBTbypass(1)"))->click();
        // The colour changes as soon as the option is clicked, before OK is pressed.
        EXPECT_EQ(back(p->lblAttenuator), vbColor(0x80FF));
        u->cmdOK->click();
    });
    poll.start();
    menu("mnuUserdefs")->trigger();
    // A non-null u shows the timer did find the dialog while trigger() was running.
    ASSERT_NE(u, nullptr);
    EXPECT_FALSE(Windows::loaded(WindowId::frmUserdefs));
    EXPECT_EQ(emu.userSettings.value(1), QStringLiteral("0"));
    EXPECT_EQ(back(p->lblAttenuator), vbColor(0x80FF));
}

TEST_F(Nrd535Panel, CloseUnlocksAfterTheToolsHaveGone)
{
    bool driverThereForTool = false;
    Windows::registerFactory(WindowId::frmSmeter, [&] {
        auto *t = new ToolStandIn(tav::WindowId::frmSmeter);
        t->onUnload = [&] {
            auto *panel = Windows::existing<frmNRD535>();
            driverThereForTool = panel && panel->NRD535A != nullptr;
            Receiver::hold(&aTool, false); // a tool's end of work, as its unload runs
        };
        return t;
    });
    ASSERT_NE(go(), nullptr);
    // The tool window is loaded so that closing the panel has a tool to unload.
    Windows::get(WindowId::frmSmeter)->load();
    Receiver::hold(&aTool, true);
    lockOn();
    EXPECT_TRUE(emu.remote);
    clearSent();
    p->cmdClose->click();
    // The driver was still there while the tool unloaded, so the panel unloads its tools before it
    // drops the driver.
    EXPECT_TRUE(driverThereForTool);
    EXPECT_FALSE(Windows::loaded(WindowId::frmSmeter));
    EXPECT_FALSE(Windows::loaded(WindowId::frmNRD535));
    EXPECT_EQ(p->NRD535A, nullptr);
    EXPECT_FALSE(emu.remote);
    EXPECT_EQ(G.jrclock, 0);
    // After closing, only the H0 pair was sent; the port is then closed and the welcome form shown
    // again.
    EXPECT_EQ(sent(), (QStringList{"H0", "H0"}));
    EXPECT_FALSE(frmWelcome::instance()->Comm1.isOpen());
    EXPECT_TRUE(frmWelcome::instance()->isVisible());
    // The next JRC panel starts unlocked.
    ASSERT_NE(go(), nullptr);
    // A new panel starts with the user's lock off, even though the last one was closed locked.
    EXPECT_EQ(G.panellock, 0);
    EXPECT_EQ(p->lock->lblLock->text(), QStringLiteral("Off"));
}
