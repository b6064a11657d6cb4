// The NRD-535 user settings dialog against the NRD-535 emulator on a
// pseudo-terminal: what each choice sends, the CW pitch, Reset to Defaults,
// and the VBT bypass shown on the panel's attenuator label.
#include "hub/app.h"
#include "core/exchange.h"
#include "core/form.h"
#include "hub/frmWelcome.h"
#include "core/globals.h"
#include "drivers/clsNRD535.h"
#include "panels/jrc/frmUserdefs.h"
#include "sim/jrcsim.h"
#include "sim/pty.h"
#include "support/panelstandin.h"
#include "support/testenv.h"

#include <QElapsedTimer>
#include <QRadioButton>
#include <gtest/gtest.h>

using namespace tav;

namespace {

// Only the attenuator label of the NRD-535 panel matters to this dialog.
class PanelStandIn : public tavtest::PanelStandIn {
public:
    PanelStandIn() : tavtest::PanelStandIn(WindowId::frmNRD535)
    {
        setBackColor(lblAttenuator, 0x00FF00);
    }
};

// emu must stay declared above pty, which is constructed from it.
struct Userdefs : ::testing::Test {
    tavtest::ScratchDir dir;
    sim::Nrd535Emulator emu;
    sim::PtyHarness pty{emu};
    tavtest::ScriptedDialogs dialogs;
    frmUserdefs *w = nullptr;
    PanelStandIn *panel = nullptr;

    void SetUp() override
    {
        registerBuiltWindows();
        Windows::registerFactory(WindowId::frmNRD535, [] { return new PanelStandIn; });
        G.datapath = dir.path();
        // comports.ini holds the pseudo-terminal's slave path, ended with CRLF, for the port to
        // open.
        dir.write(QStringLiteral("comports.ini"), pty.slavePath().toLatin1() + "\r\n");
        CommControl &port = frmWelcome::instance()->Comm1;
        port.CommPort = 1;
        port.Settings = QStringLiteral("4800,N,8,1");
        // A failed open ends the test with the port's own error message.
        ASSERT_TRUE(port.open()) << port.lastError().toStdString();
        emu.userSettings.insert(2, QStringLiteral("+0800")); // the receiver's CW pitch
        panel = static_cast<PanelStandIn *>(Windows::get(WindowId::frmNRD535));
        // The panel is loaded before the dialog is fetched, since the dialog recolours the panel's
        // label.
        panel->load();
        w = Windows::get<frmUserdefs>();
        ASSERT_NE(w, nullptr);
    }
    void TearDown() override
    {
        Windows::destroyAll();
        frmWelcome::instance()->Comm1.close();
    }
    // The commands the emulator has received, without their CR.
    QStringList commands()
    {
        // The short pump lets the emulator finish reading before the bytes are split.
        tavtest::pump(30);
        QStringList out = QString::fromLatin1(pty.received()).split(QLatin1Char('\r'));
        // Every command ends in CR, so splitting leaves an empty last element; removing it gives
        // an empty list when nothing was received.
        out.removeLast();
        return out;
    }
    QStringList userCommands()
    {
        QStringList out;
        // Only user-setting commands start with U; this drops the H1 and H0 remote brackets.
        for (const QString &c : commands())
            if (c.startsWith(QLatin1Char('U')))
                out << c;
        return out;
    }
    // Buttons are found by object name, such as "optVBTbypass(0)"; a missing name gives null.
    QRadioButton *opt(const QString &name) { return w->findChild<QRadioButton *>(name); }
    QColor attenuatorColour() { return panel->lblAttenuator->palette().color(QPalette::Window); }
};

} // namespace

TEST_F(Userdefs, OpeningSwitchesTheBypassOffAndNothingElse)
{
    // The receiver's pitch is set to 650 so the label is shown to come from it, not from the
    // default 800.
    emu.userSettings.insert(2, QStringLiteral("+0650"));
    w->load();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("NRD-535 User Definition Settings"));
    EXPECT_TRUE(Windows::loaded(WindowId::frmUserdefs));
    // The bypass "Off" selected (sent) and then sent once more, each in its
    // own bracket; then the pitch is read.
    EXPECT_EQ(commands(), (QStringList{"H1", "H1", "U11", "H0", "H0", "H1", "H1", "U11", "H0", "H0", "U2"}));
    // Bypass Off is stored as 1 in item 1.
    EXPECT_EQ(emu.userSettings.value(1), QStringLiteral("1"));
    EXPECT_TRUE(opt("optVBTbypass(0)")->isChecked());
    EXPECT_FALSE(opt("optRelaymode(0)")->isChecked());
    // The pitch steps from the receiver's.
    EXPECT_EQ(w->lblCWpitch->text(), QStringLiteral("+0650"));
    // One step down is 25: +0650 becomes +0625.
    w->spnCWpitch->downButton()->click();
    EXPECT_EQ(w->lblCWpitch->text(), QStringLiteral("+0625"));
    // Bypass Off colours the panel label 0xC0FFFF.
    EXPECT_EQ(attenuatorColour(), vbColor(0xC0FFFF));
    EXPECT_EQ(G.jrclock, 0);
}

TEST_F(Userdefs, EveryChoiceSendsItsItemAtOnce)
{
    w->load();
    // Clearing drops the opening traffic, so only the choices' own commands are compared.
    pty.clearReceived();
    // Each case: the button, the item it sets, the stored value and the command, which is U, the
    // item and the value. The bypass is inverted: button 1 stores 0 and sends U10.
    struct Case {
        const char *button;
        int item;
        const char *value;
        const char *command;
    } cases[] = {
        {"optRelaymode(1)", 0, "1", "U01"},   {"optRelaymode(2)", 0, "2", "U02"},
        {"optRelaymode(0)", 0, "0", "U00"},   {"optVBTbypass(1)", 1, "0", "U10"},
        {"optVBTbypass(0)", 1, "1", "U11"},   {"optSmeterdisplay(0)", 4, "0", "U40"},
        {"optSmeterdisplay(1)", 4, "1", "U41"}, {"optFreqshift(0)", 6, "0", "U60"},
        {"optFreqshift(1)", 6, "1", "U61"},   {"opt10Hzdisplay(0)", 7, "0", "U70"},
        {"opt10Hzdisplay(1)", 7, "1", "U71"}, {"optColonblink(0)", 8, "0", "U80"},
        {"optColonblink(1)", 8, "1", "U81"},  {"optBeeponkey(0)", 9, "0", "U90"},
        {"optBeeponkey(1)", 9, "1", "U91"},
    };
    QStringList expected;
    for (const Case &c : cases) {
        QRadioButton *b = opt(QLatin1String(c.button));
        ASSERT_NE(b, nullptr) << c.button;
        b->click();
        EXPECT_TRUE(b->isChecked()) << c.button;
        // Gives the emulator time to take the command before its stored value is checked.
        tavtest::pump(20);
        EXPECT_EQ(emu.userSettings.value(c.item), QLatin1String(c.value)) << c.button;
        expected << QLatin1String(c.command);
    }
    EXPECT_EQ(userCommands(), expected);
    // Every one went out in its own remote bracket: this window never locks.
    EXPECT_EQ(commands().count(QStringLiteral("H1")), 2 * expected.size());
    EXPECT_EQ(G.jrclock, 0);
}

TEST_F(Userdefs, TheBypassColoursThePanelsAttenuatorLabel)
{
    w->load();
    opt("optVBTbypass(1)")->click();
    // Bypass On colours the label 0x80FF; after OK closes the window the colour stays.
    EXPECT_EQ(attenuatorColour(), vbColor(0x80FF));
    opt("optVBTbypass(0)")->click();
    EXPECT_EQ(attenuatorColour(), vbColor(0xC0FFFF));
    opt("optVBTbypass(1)")->click();
    w->cmdOK->click();
    EXPECT_FALSE(Windows::loaded(WindowId::frmUserdefs));
    EXPECT_EQ(attenuatorColour(), vbColor(0x80FF));
    // Reopening switches the bypass off again.
    pty.clearReceived();
    // Reopening sends U11 twice and reads the pitch with U2, as on first opening.
    w->load();
    EXPECT_EQ(attenuatorColour(), vbColor(0xC0FFFF));
    EXPECT_EQ(userCommands(), (QStringList{"U11", "U11", "U2"}));
    EXPECT_TRUE(opt("optVBTbypass(0)")->isChecked());
    EXPECT_FALSE(opt("optVBTbypass(1)")->isChecked());
}

TEST_F(Userdefs, PitchStepsByTwentyFiveWithinItsLimitsAndOnlySetSendsIt)
{
    w->load();
    pty.clearReceived();
    // From +0800, 33 steps of 25 take the pitch to 800 - 825 = -25, shown as -0025.
    for (int i = 0; i < 33; ++i)
        w->spnCWpitch->downButton()->click();
    EXPECT_EQ(w->lblCWpitch->text(), QStringLiteral("-0025"));
    // Spinning changes only the label; nothing goes out until Set.
    EXPECT_TRUE(userCommands().isEmpty());
    w->cmdCWpitch->click();
    EXPECT_EQ(userCommands(), (QStringList{"U2-0025"}));
    EXPECT_EQ(emu.userSettings.value(2), QStringLiteral("-0025"));

    w->spnCWpitch->upButton()->click();
    EXPECT_EQ(w->lblCWpitch->text(), QStringLiteral("+0000"));
    // 300 steps up from 0 would be 7500, but the pitch stops at +5000; 500 steps down stop at
    // -5000.
    for (int i = 0; i < 300; ++i)
        w->spnCWpitch_SpinUp();
    EXPECT_EQ(w->lblCWpitch->text(), QStringLiteral("+5000"));
    for (int i = 0; i < 500; ++i)
        w->spnCWpitch_SpinDown();
    EXPECT_EQ(w->lblCWpitch->text(), QStringLiteral("-5000"));

    // Spun but closed without Set: nothing more for item 2.
    w->cmdOK->click();
    EXPECT_EQ(userCommands(), (QStringList{"U2-0025"}));
}

TEST_F(Userdefs, ResetToDefaultsSendsEachItemOnceInOrderAndSelectsTheDefaults)
{
    w->load();
    // Non-default choices and a spun pitch give the reset something to undo.
    opt("optVBTbypass(1)")->click();
    opt("optRelaymode(2)")->click();
    opt("optBeeponkey(0)")->click();
    w->spnCWpitch_SpinDown();
    pty.clearReceived();

    QElapsedTimer t;
    t.start();
    w->cmdDefaults->click();
    EXPECT_GE(t.elapsed(), 200); // ten 20 ms waits at least, besides the brackets
    // One command per item, in item order 0, 1, 2, 4, 6, 7, 8, 9; the pitch goes out as +0800
    // though the label had been spun down.
    EXPECT_EQ(userCommands(), (QStringList{"U00", "U11", "U2+0800", "U41", "U61", "U71", "U81", "U91"}));
    EXPECT_TRUE(opt("optRelaymode(0)")->isChecked());
    EXPECT_TRUE(opt("optVBTbypass(0)")->isChecked());
    EXPECT_TRUE(opt("optSmeterdisplay(1)")->isChecked());
    EXPECT_TRUE(opt("optFreqshift(1)")->isChecked());
    EXPECT_TRUE(opt("opt10Hzdisplay(1)")->isChecked());
    EXPECT_TRUE(opt("optColonblink(1)")->isChecked());
    EXPECT_TRUE(opt("optBeeponkey(1)")->isChecked());
    EXPECT_FALSE(opt("optBeeponkey(0)")->isChecked());
    EXPECT_EQ(w->lblCWpitch->text(), QStringLiteral("+0800"));
    // The reset's bypass Off also recolours the panel label.
    EXPECT_EQ(attenuatorColour(), vbColor(0xC0FFFF));
    EXPECT_EQ(emu.userSettings.value(0), QStringLiteral("0"));
    EXPECT_EQ(emu.userSettings.value(2), QStringLiteral("+0800"));
    EXPECT_EQ(emu.userSettings.value(9), QStringLiteral("1"));
    // The pitch really is 800 again: Set sends it.
    pty.clearReceived();
    // Set after the reset sends +0800, so the pitch itself was reset, not only its label.
    w->cmdCWpitch->click();
    EXPECT_EQ(userCommands(), (QStringList{"U2+0800"}));
}

TEST_F(Userdefs, ShownModalItWaitsUntilOk)
{
    bool returned = false;
    bool sawItShown = false;
    QTimer poll;
    poll.setInterval(10);
    // The poll acts only once the dialog is visible and Exchange::active() is false, so OK is not
    // clicked while a command exchange is running.
    QObject::connect(&poll, &QTimer::timeout, w, [&] {
        if (!w->isVisible() || Exchange::active())
            return;
        poll.stop();
        // True only if showModal has not yet returned and the window is modal, which shows
        // showModal blocks until OK.
        sawItShown = !returned && w->isModal();
        w->cmdOK->click();
    });
    poll.start();
    w->showModal();
    returned = true;
    EXPECT_TRUE(sawItShown);
    // After OK the dialog is unloaded and has dropped its NRD535A pointer.
    EXPECT_FALSE(Windows::loaded(WindowId::frmUserdefs));
    EXPECT_EQ(w->NRD535A, nullptr);
}
