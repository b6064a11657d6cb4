// The AR7030 panel and the hub, offscreen, against the emulated AR7030 on a
// pseudo-terminal: Go, the keypad, every way of stepping, the key map, the
// bars and buttons, Close and Exit.
#include "hub/app.h"
#include "drivers/receiver.h"
#include "hub/frmWelcome.h"
#include "core/globals.h"
#include "core/numtext.h"
#include "core/tables.h"
#include "panels/frmAR7030.h"
#include "sim/ar7030.h"
#include "sim/pty.h"
#include "support/hubline.h"
#include "support/testenv.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTest>
#include <QWheelEvent>
#include <cmath>
#include <gtest/gtest.h>

using namespace tav;

namespace {

struct AR7030Panel : ::testing::Test {
    tavtest::ScratchDir dir;
    tavtest::ScriptedDialogs dialogs;
    sim::AR7030Emulator emu;
    sim::PtyHarness pty{emu};

    void SetUp() override
    {
        // A fatal failure here makes gtest skip the test body, so no test runs without a working
        // pseudo-terminal.
        ASSERT_TRUE(pty.ok());
        // Each test opens the hub against the emulator on the pseudo-terminal before the settings
        // below are written over.
        tavtest::openHub(dir, pty, 1);
        G.setupdata[1] = 1;
        G.setupdata[8] = 0;
        G.setupdata[14] = 1, G.setupdata[15] = 2, G.setupdata[16] = 3, G.setupdata[17] = 4;
        // Entries 28 and 29 are the line levels the panel sends at load; the first test reads them
        // back as about 40 and 60.
        G.setupdata[28] = 40, G.setupdata[29] = 60;
        // The record of shown dialogs is static and outlives each test, so it is emptied here;
        // several tests count dialogs exactly.
        DialogScript::shown.clear();
        // The receiver starts at 7,100,000 Hz, which the panel shows as "7100.00" right after Go.
        emu.dial(7100000);
    }
    void TearDown() override
    {
        // Tears the hub down with the AR7030 panel's window id, whether or not the test closed the
        // panel itself.
        tavtest::closeHub(tav::WindowId::frmAR7030);
    }
    // Clicking Go is the only way these tests open the panel; the result is null when Go did not
    // create it, as with an unopenable port.
    frmAR7030 *go()
    {
        frmWelcome::instance()->imgGo_Click();
        return Windows::existing<frmAR7030>();
    }
    // Hz to kHz: 7,100,000 Hz reads as 7100.
    double tunedKhz() const { return emu.tunedFrequencyHz() / 1000; }
    // The emulator takes the bytes when the event loop runs.
    double tunedAfter(double expect)
    {
        // waitFor returns as soon as the value is reached, so a call that confirms the frequency
        // did not move passes at once; tests that expect a refusal pump the loop first. On timeout
        // the real value is returned, so the EXPECT reports what the receiver holds.
        tavtest::waitFor([&] { return std::fabs(tunedKhz() - expect) < 0.01; }, 3000);
        return tunedKhz();
    }
    // The expected value takes the getter's own return type, so one template serves both the int
    // fields and the nibble reads below.
    template <class F> auto settled(F get, decltype(get()) expect)
    {
        tavtest::waitFor([&] { return get() == expect; }, 3000);
        return get();
    }
    void key(QWidget *w, int qtKey, Qt::KeyboardModifiers mods, const QString &text = QString())
    {
        // sendEvent delivers the press synchronously to the given widget, whatever has the focus;
        // the text stays empty for keys like Ctrl+digit.
        QKeyEvent ev(QEvent::KeyPress, qtKey, mods, text);
        QApplication::sendEvent(w, &ev);
    }
    void enter(frmAR7030 *p, const QString &digits)
    {
        // Only digits and '.' are expected: '.' is the dot button, and any other character indexes
        // the digit buttons by its value.
        for (QChar c : digits)
            if (c == '.')
                p->cmdDot->click();
            else
                p->cmd0to9[size_t(c.digitValue())]->click();
    }
};

} // namespace

TEST_F(AR7030Panel, GoOpensThePanelShowingTheReceiversState)
{
    frmAR7030 *p = go();
    ASSERT_TRUE(p);
    ASSERT_TRUE(p->isLoadedForm());
    EXPECT_TRUE(Windows::loaded(WindowId::frmAR7030));
    EXPECT_FALSE(frmWelcome::instance()->isVisible());
    EXPECT_TRUE(frmWelcome::instance()->Comm1.isOpen());
    EXPECT_EQ(p->txtFrequencyA->text(), "7100.00");
    // The step list holds " 5" with a leading space as the chosen item; its first entry, 0.01, is
    // the smallest step.
    EXPECT_EQ(p->cmbFreqstep->currentText(), " 5");
    EXPECT_EQ(p->cmbFreqstep->itemText(0), "0.01");
    EXPECT_EQ(p->lblMode->text(), G.modenames[size_t(emu.applied().mode)]);
    // Filter captions come from the receiver; empty slots stay disabled.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(p->cmdBandwidth[size_t(i)]->isEnabled(), G.bwnames[i + 1] != "0.0") << i;
    // The line levels of the settings are sent at every load.
    EXPECT_NEAR(p->lblLineL->text().toDouble(), 40, 1.01); // the level steps of the receiver
    // The tolerance of 1.01 lets the level land on the receiver's nearest step rather than exactly
    // on 60.
    EXPECT_NEAR(p->lblLineR->text().toDouble(), 60, 1.01);
    ASSERT_FALSE(p->mnuDirect->actions().isEmpty());
    // The first action of the Direct menu is checked by its caption.
    EXPECT_EQ(p->mnuDirect->actions().first()->text(), "Update");
}

TEST_F(AR7030Panel, KeypadTunesAndRefusesOutOfRange)
{
    frmAR7030 *p = go();
    ASSERT_TRUE(p);
    // Back removes the last digit, leaving 950, and the next 0 restores 9500 before Enter tunes.
    enter(p, "9500");
    EXPECT_EQ(p->lblMfreq->text(), "9500");
    p->cmdBack->click();
    p->cmd0to9[0]->click();
    p->cmdEnterfreq->click();
    EXPECT_NEAR(tunedAfter(9500), 9500, 0.01);
    EXPECT_EQ(p->txtFrequencyA->text(), "9500.00");
    // A tuned entry clears the entry label.
    EXPECT_EQ(p->lblMfreq->text(), "");

    enter(p, "99999");
    p->cmdEnterfreq->click();
    // 99999 kHz is above the top (32016, as the stepping test shows), so exactly one error dialog
    // appears and the receiver stays at 9500.
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown()[0].text, "Frequency\noutside range");
    EXPECT_EQ(dialogs.shown()[0].title, "Error");
    EXPECT_NEAR(tunedAfter(9500), 9500, 0.01);

    // Memory cell numbers are checked wide: 123456 must not wrap into a cell.
    enter(p, "123456");
    // Clearing the captured bytes first means received() holds only what this click sends.
    pty.clearReceived();
    p->cmdEnterMem->click();
    EXPECT_EQ(dialogs.shown().last().text, "Memory cell\noutside range");
    EXPECT_TRUE(pty.received().isEmpty());
    // An empty channel sends nothing.
    enter(p, "7");
    pty.clearReceived();
    p->cmdEnterMem->click();
    // Pumping first gives any bytes time to arrive before the check below.
    tavtest::pump(50);
    EXPECT_FALSE(pty.received().contains(char(0x21))) << "no tuning routine for an empty channel";
    EXPECT_NEAR(tunedAfter(9500), 9500, 0.01);
    EXPECT_EQ(dialogs.shown().last().text, "Memory cell 007 is empty:\nnothing was recalled.");
    // A channel whose mode is no mode, and one the receiver does not report,
    // are not sent either, and the user hears which.
    emu.storeChannel(8, sim::AR7030Emulator::wordForHz(6000000), 15, 3, false, 0, 0);
    // The same recall runs twice: with the receiver answering, then with it silent, and each case
    // has its own message.
    for (bool silent : {false, true}) {
        pty.setOff(silent);
        enter(p, "8");
        pty.clearReceived();
        p->cmdEnterMem->click();
        tavtest::pump(50);
        EXPECT_FALSE(pty.received().contains(char(0x21)));
        EXPECT_EQ(dialogs.shown().last().text,
                  silent ? "The receiver did not answer\nwhen memory cell 008 was read."
                         : "Memory cell 008 holds no mode or filter of the receiver:\nnothing was recalled.");
    }
    // The receiver answers again, so later steps see its replies.
    pty.setOff(false);
    EXPECT_NEAR(tunedAfter(9500), 9500, 0.01);

    enter(p, "12.5");
    p->cmdEnterS->click();
    EXPECT_EQ(p->cmbFreqstep->currentText(), "12.5");
    // 0.005 is below the smallest list step of 0.01, so it is refused and the combo does not show
    // it.
    enter(p, "0.005");
    p->cmdEnterS->click();
    EXPECT_EQ(dialogs.shown().last().text, "Frequency Stepsize\noutside range");
    EXPECT_EQ(p->cmbFreqstep->currentText(), "5");
}

TEST_F(AR7030Panel, EveryWayOfSteppingTunesTheReceiver)
{
    frmAR7030 *p = go();
    ASSERT_TRUE(p);
    p->cmbFreqstep->setEditText(QStringLiteral("5"));
    // With a step of 5 kHz, one spin up takes 7100 to 7105 and two spins down take it to 7095.
    emit p->spnFreqstep->SpinUp();
    EXPECT_NEAR(tunedAfter(7105), 7105, 0.01);
    emit p->spnFreqstep->SpinDown();
    emit p->spnFreqstep->SpinDown();
    EXPECT_NEAR(tunedAfter(7095), 7095, 0.01);
    // Button 1 steps up and button 0 steps down, by the same combo step.
    p->cmdfreqstep[1]->click();
    EXPECT_NEAR(tunedAfter(7100), 7100, 0.01);
    p->cmdfreqstep[0]->click();
    EXPECT_NEAR(tunedAfter(7095), 7095, 0.01);

    // Arrow keys work while the frequency box has the focus.
    key(p->txtFrequencyA, Qt::Key_Up, Qt::NoModifier);
    EXPECT_NEAR(tunedAfter(7100), 7100, 0.01);
    key(p->txtFrequencyA, Qt::Key_Left, Qt::ControlModifier);
    EXPECT_NEAR(tunedAfter(7095), 7095, 0.01);
    // Only the exact modifiers in the key map count, so Shift+Up leaves 7095 alone.
    key(p->txtFrequencyA, Qt::Key_Up, Qt::ShiftModifier); // not in the map
    EXPECT_NEAR(tunedAfter(7095), 7095, 0.01);

    // The wheel: nothing until the pointer rests inside the box's inner area.
    auto wheel = [&](int dy) {
        const QPointF c(p->txtFrequencyA->width() / 2.0, p->txtFrequencyA->height() / 2.0);
        // 120 units of angle delta is one wheel notch, so 120 is one step up and -240 two steps
        // down.
        QWheelEvent ev(c, c, QPoint(), QPoint(0, dy), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        // A real wheel event climbs from the box to the panel, where the wheel hook sits.
        QApplication::sendEvent(p, &ev);
    };
    // A 200 by 40 box puts its centre at (100, 20), where the move below lands, well inside the
    // inner area.
    p->txtFrequencyA->resize(200, 40);
    // The pointer has not moved over the box yet, so this notch is ignored.
    wheel(120);
    EXPECT_NEAR(tunedAfter(7095), 7095, 0.01);
    QMouseEvent move(QEvent::MouseMove, QPointF(100, 20), QPointF(100, 20), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(p->txtFrequencyA, &move);
    // A move inside the inner area arms the wheel.
    EXPECT_TRUE(p->wheelarmed);
    wheel(120);
    EXPECT_NEAR(tunedAfter(7100), 7100, 0.01);
    wheel(-240);
    // From 7100, two notches down at 5 kHz give 7090.
    EXPECT_NEAR(tunedAfter(7090), 7090, 0.01);
    // A move to (1, 1), at the edge of the box, disarms the wheel again.
    QMouseEvent edge(QEvent::MouseMove, QPointF(1, 1), QPointF(1, 1), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(p->txtFrequencyA, &edge);
    EXPECT_FALSE(p->wheelarmed);

    // Rounding labels go through the hub.
    enter(p, "7102.5");
    p->cmdEnterfreq->click();
    // lblInt5 rounds 7102.5 up to the next multiple of 5, 7105.
    emit p->lblInt5->clicked();
    EXPECT_NEAR(tunedAfter(7105), 7105, 0.01);
    enter(p, "9999.5");
    p->cmdEnterfreq->click();
    // lbnInt1 rounds 9999.5 to the whole 10000.
    emit p->lbnInt1->clicked();
    EXPECT_NEAR(tunedAfter(10000), 10000, 0.01);

    // A box showing more than the top is stepped down to the top, never beyond.
    p->txtFrequencyA->setText(QStringLiteral("99999"));
    // Stepping down from 99999 does not give 99994: it lands on the top, 32016.
    emit p->spnFreqstep->SpinDown();
    EXPECT_NEAR(tunedAfter(32016), 32016, 0.01);
    EXPECT_EQ(p->txtFrequencyA->text(), "32016.00");
    p->txtFrequencyA->setText(QStringLiteral("12"));
    // 12 minus 5 would be 7; the test expects the stepping to stop at 10.
    emit p->spnFreqstep->SpinDown();
    EXPECT_NEAR(tunedAfter(10), 10, 0.01);
}

TEST_F(AR7030Panel, ContinuousSteppingRunsOnTicksUntilStopped)
{
    frmAR7030 *p = go();
    ASSERT_TRUE(p);
    p->cmbFreqstep->setEditText(QStringLiteral("1"));
    // The down button both sets the run's direction and steps once, 7100 to 7099.
    p->cmdfreqstep[0]->click(); // direction: down
    EXPECT_NEAR(tunedAfter(7099), 7099, 0.01);
    // Stopped so that no tick runs before the run is started below.
    p->tmrMovefreq.stop();
    p->cmdMovefreq->click();
    EXPECT_EQ(p->cmdMovefreq->text(), "Stop");
    EXPECT_TRUE(p->tmrMovefreq.isActive());
    p->tmrMovefreq.stop(); // the test drives the ticks
    p->tmrMovefreq_Timer();
    p->tmrMovefreq_Timer();
    // Two ticks at 1 kHz down take 7099 to 7097.
    EXPECT_NEAR(tunedAfter(7097), 7097, 0.01);
    emit p->spnFreqstep->SpinUp(); // reverses the run
    p->tmrMovefreq_Timer();
    // From 7097 the test expects 7099 after the spin up and one tick, two 1 kHz steps upward.
    EXPECT_NEAR(tunedAfter(7099), 7099, 0.01);
    key(p->txtFrequencyA, Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(p->cmdMovefreq->text(), "GO");
    // Ctrl+G stops the run: the caption goes back to GO and the run flag is 0, so a later tick
    // does not tune.
    EXPECT_EQ(p->movefreqon, 0);
    p->tmrMovefreq_Timer();
    EXPECT_NEAR(tunedAfter(7099), 7099, 0.01);
}

TEST_F(AR7030Panel, BarsAndButtonsChangeTheReceiver)
{
    frmAR7030 *p = go();
    ASSERT_TRUE(p);
    p->cmdMode[4]->click();
    // Mode buttons are zero-based while receiver modes start at 1: button 4 sets mode 5, CW.
    EXPECT_EQ(settled([&] { return emu.applied().mode; }, 5), 5);
    EXPECT_EQ(p->lblMode->text(), "CW");
    EXPECT_TRUE(p->vsbBeatfreqosc->isEnabled());
    p->cmdMode[0]->click();
    // The BFO bar is enabled in CW and disabled in AM; in mode 3 the shift bar is disabled.
    EXPECT_FALSE(p->vsbBeatfreqosc->isEnabled());
    p->cmdMode[2]->click();
    EXPECT_FALSE(p->vsbPassbandshift->isEnabled());
    p->cmdMode[0]->click();
    p->cmdAttenuator[3]->click();
    EXPECT_EQ(settled([&] { return emu.applied().attenuator; }, 3), 3);
    EXPECT_EQ(p->lblAttenuator->text(), "-20");
    p->cmdAgcspeed[2]->click();
    EXPECT_EQ(settled([&] { return emu.applied().agc; }, 2), 2);
    EXPECT_EQ(p->lblAgcspeed->text(), "Slw");
    p->vsbPassbandshift->setValue(3);
    // The receiver's shift is three times the bar value: 3 gives 9, and 2 gives 6 in the key-map
    // test.
    EXPECT_EQ(settled([&] { return emu.applied().pbs; }, 9), 9);
    EXPECT_EQ(p->lblPassbandshift->text(), "+0.3k");
    p->vsbSquelch->setValue(1);
    EXPECT_EQ(p->lblSquelch->text(), "01");
    p->vsbVolume->setValue(50);
    EXPECT_EQ(p->lblVolume->text(), "49") << "the receiver's volume step nearest below 50";
    // Treble goes in steps of 2: one step up from 0 leaves the receiver at
    // 0, and the label says so; the next reaches 2.
    emit p->lblTreble->clicked();
    // The click lands 4 pixels from the top, on the bar's upper end.
    const QPoint up(p->vsbTreble->width() / 2, 4);
    QTest::mouseClick(p->vsbTreble, Qt::LeftButton, {}, up);
    EXPECT_EQ(p->lblTreble->text(), " 0");
    // The low nibble of page 0, address 0x22 moves from 6 to 7 when the label goes from 0 to 2:
    // the first step leaves the receiver where it was.
    EXPECT_EQ(settled([&] { return int(emu.byteAt(0, 0x22) & 15); }, 6), 6);
    QTest::mouseClick(p->vsbTreble, Qt::LeftButton, {}, up);
    EXPECT_EQ(p->lblTreble->text(), " 2");
    EXPECT_EQ(settled([&] { return int(emu.byteAt(0, 0x22) & 15); }, 7), 7);
    // Mute drops the volume and the line level to 0; a second click restores both.
    emit p->lblMute->clicked();
    EXPECT_EQ(p->vsbVolume->value(), 0);
    EXPECT_EQ(p->lblLineL->text(), "00");
    emit p->lblMute->clicked();
    EXPECT_EQ(p->vsbVolume->value(), 50);
    EXPECT_NEAR(p->lblLineL->text().toDouble(), 40, 1.01); // the level steps of the receiver
    emit p->lblVolume->clicked();
    EXPECT_EQ(p->lblVolume->text(), "00");
    // Power is compared with its state before the click, so the test holds whichever state the
    // emulator starts in.
    const bool wasOn = emu.applied().power;
    p->cmdPowerOnOff->click();
    // The result of waitFor is checked here, so a timeout fails the test.
    EXPECT_TRUE(tavtest::waitFor([&] { return emu.applied().power != wasOn; }));
}

TEST_F(AR7030Panel, KeyMapNeedsTheExactModifier)
{
    frmAR7030 *p = go();
    ASSERT_TRUE(p);
    p->txtFrequencyA->setFocus();
    key(p->txtFrequencyA, Qt::Key_C, Qt::ShiftModifier, QStringLiteral("C"));
    EXPECT_EQ(settled([&] { return emu.applied().mode; }, 5), 5);
    // The key is taken by the panel before the box can insert the letter.
    EXPECT_FALSE(p->txtFrequencyA->text().contains('C')) << "the key is the panel's, not the box's";
    key(p->txtFrequencyA, Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
    // Ctrl+Shift+A and Alt+A are not Shift+A, so after pumping the mode is still CW; only Shift+A
    // sets AM.
    key(p->txtFrequencyA, Qt::Key_A, Qt::AltModifier);
    tavtest::pump(50);
    EXPECT_EQ(settled([&] { return emu.applied().mode; }, 5), 5);
    key(p->txtFrequencyA, Qt::Key_A, Qt::ShiftModifier, QStringLiteral("A"));
    EXPECT_EQ(settled([&] { return emu.applied().mode; }, 1), 1);

    // Shift+"=" / "-" / "0" on the shift bar, as the keys of any layout give them.
    key(p->txtFrequencyA, Qt::Key_Plus, Qt::ShiftModifier, QStringLiteral("+"));
    key(p->txtFrequencyA, Qt::Key_Plus, Qt::ShiftModifier, QStringLiteral("+"));
    EXPECT_EQ(p->vsbPassbandshift->value(), 2);
    // Two presses of "+" put the bar at 2 and the receiver's shift at 6.
    EXPECT_EQ(settled([&] { return emu.applied().pbs; }, 6), 6);
    key(p->txtFrequencyA, Qt::Key_ParenRight, Qt::ShiftModifier, QStringLiteral(")"));
    EXPECT_EQ(p->vsbPassbandshift->value(), 0);
    // A French keyboard's "0" key: its scan code, whatever symbol it gives.
    key(p->txtFrequencyA, Qt::Key_Plus, Qt::ShiftModifier);
    // The event carries Key_Agrave with native scan code 19, and the panel treats it as the "0"
    // key, setting the shift bar back to 0 from 1.
    QKeyEvent fr(QEvent::KeyPress, Qt::Key_Agrave, Qt::ShiftModifier, 19, 0, 0, QStringLiteral("0"));
    QApplication::sendEvent(p->txtFrequencyA, &fr);
    EXPECT_EQ(p->vsbPassbandshift->value(), 0);

    // Alt bar keys: the volume.
    p->vsbVolume->setValue(97);
    key(p->txtFrequencyA, Qt::Key_Equal, Qt::AltModifier);
    // From 97 the up key stops at 99, and the down key then takes 5 off, to 94.
    EXPECT_EQ(p->vsbVolume->value(), 99);
    key(p->txtFrequencyA, Qt::Key_Minus, Qt::AltModifier);
    EXPECT_EQ(p->vsbVolume->value(), 94);

    // Ctrl with digits builds an entry that Ctrl+F tunes.
    for (int k : {Qt::Key_6, Qt::Key_0, Qt::Key_7, Qt::Key_0})
        key(p->txtFrequencyA, k, Qt::ControlModifier);
    EXPECT_EQ(p->lblMfreq->text(), "6070");
    EXPECT_EQ(p->keyentry, "6070");
    // Ctrl+F tunes the built entry, 6070 kHz, and empties it.
    key(p->txtFrequencyA, Qt::Key_F, Qt::ControlModifier);
    EXPECT_NEAR(tunedAfter(6070), 6070, 0.01);
    EXPECT_EQ(p->keyentry, "");
    // Shift+F1: the first filter, even when its button is disabled.
    p->cmdBandwidth[0]->setEnabled(false);
    // The key map selects the filter directly, so a disabled button does not block it.
    key(p->txtFrequencyA, Qt::Key_F1, Qt::ShiftModifier);
    EXPECT_EQ(settled([&] { return emu.applied().filter; }, 1), 1);
}

TEST_F(AR7030Panel, CloseReturnsToTheWelcomeScreenWithThePortClosed)
{
    frmAR7030 *p = go();
    ASSERT_TRUE(p);
    // Closing unloads the panel, closes the port and shows the welcome screen again.
    p->cmdClose->click();
    EXPECT_FALSE(Windows::loaded(WindowId::frmAR7030));
    EXPECT_FALSE(p->isLoadedForm());
    EXPECT_FALSE(frmWelcome::instance()->Comm1.isOpen());
    EXPECT_TRUE(frmWelcome::instance()->isVisible());
    // The panel's AR7030A is cleared on close.
    EXPECT_FALSE(p->AR7030A);
}

TEST_F(AR7030Panel, ExitEndsWithoutWritingThePositionFile)
{
    frmAR7030 *p = go();
    ASSERT_TRUE(p);
    int ended = -1;
    auto saved = frmWelcome::endProgram;
    // The hook is swapped so Exit records its code instead of ending the test process; it is
    // restored before the checks so a failed check cannot leave it swapped.
    frmWelcome::endProgram = [&](int code) { ended = code; };
    for (QAction *a : p->mnuDirect->actions())
        if (a->objectName() == "mnuExit")
            a->trigger();
    frmWelcome::endProgram = saved;
    EXPECT_EQ(ended, 0);
    // Exit writes no form positions and does no unload work, so the panel stays loaded until
    // TearDown.
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("formpositions.ini"))));
    EXPECT_TRUE(Windows::loaded(WindowId::frmAR7030)) << "no unload work on Exit";
}

TEST_F(AR7030Panel, UnopenablePortNamesTheDeviceAndBringsTheWelcomeBack)
{
    // The ports file names a device that does not exist, so Go cannot open it.
    dir.write(QStringLiteral("comports.ini"), "/dev/tavorin-no-such-port\r\n");
    frmAR7030 *p = go();
    // Either no panel is made or it is not loaded; both count as refusal.
    EXPECT_FALSE(p && p->isLoadedForm());
    EXPECT_FALSE(Windows::loaded(WindowId::frmAR7030));
    ASSERT_GE(dialogs.shown().size(), 1);
    // The first dialog must name the device path; the streamed text shows the message on failure.
    EXPECT_TRUE(dialogs.shown()[0].text.contains("/dev/tavorin-no-such-port")) << dialogs.shown()[0].text.toStdString();
    EXPECT_TRUE(frmWelcome::instance()->isVisible());
}

// ---- the hub ----

TEST_F(AR7030Panel, HubTunesWithinRangeOnly)
{
    frmAR7030 *p = go();
    ASSERT_TRUE(p);
    frmWelcome *w = frmWelcome::instance();
    // The exact top, freqMaxKHz, is accepted and tuned to 32016 with no dialog.
    w->hub().Change2FreqA(goModel().freqMaxKHz);
    EXPECT_NEAR(tunedAfter(32016), 32016, 0.01);
    EXPECT_EQ(p->txtFrequencyA->text(), "32016.00");
    EXPECT_TRUE(dialogs.shown().isEmpty());
    pty.clearReceived();
    // One thousandth of a kHz above the top is refused with the hub's own dialog text and title,
    // unlike the panel's, and nothing is sent.
    w->hub().Change2FreqA(goModel().freqMaxKHz + 0.001);
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown()[0].text, "Frequency outside range");
    EXPECT_EQ(dialogs.shown()[0].title, "Input Error");
    tavtest::pump(30);
    EXPECT_TRUE(pty.received().isEmpty());

    // A type chosen in the set-up dialog since Go does not redirect the hub.
    G.rxtype = 0;
    w->hub().Change2FreqA(9000);
    EXPECT_NEAR(tunedAfter(9000), 9000, 0.01);
    EXPECT_NEAR(w->hub().Update2RxFreq(), 9000, 0.01);
}

TEST_F(AR7030Panel, HubWithoutReceiverDoesNothing)
{
    // With goRxtype at 0 every hub call is quiet: no dialog, an empty mode letter, a frequency of
    // 0 and no bytes on the port.
    G.goRxtype = 0;
    frmWelcome *w = frmWelcome::instance();
    w->hub().Change2FreqA(5000);
    w->hub().SetRx2mfa(QStringLiteral("a"));
    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_EQ(w->hub().ConvertRx2mfa(), "");
    EXPECT_EQ(w->hub().Update2RxFreq(), 0);
    tavtest::pump(30);
    EXPECT_TRUE(pty.received().isEmpty());
}

TEST_F(AR7030Panel, HubModeLettersBothWays)
{
    frmAR7030 *p = go();
    ASSERT_TRUE(p);
    frmWelcome *w = frmWelcome::instance();
    struct Row { const char *letter; int mode, filter, agc; const char *shown; };
    // Each row gives a hub letter, the mode, filter and AGC the emulator should apply, and the
    // mode caption; "U" checks that upper case is accepted.
    const Row rows[] = {{"a", 1, 1, 0, "AM"}, {"U", 7, 2, 2, "USB"}, {"l", 6, 2, 2, "LSB"},
                        {"c", 5, 3, 0, "CW"}, {"d", 4, 2, 0, "Data"}, {"f", 3, 4, 0, "NFM"}};
    for (const Row &r : rows) {
        pty.clearReceived();
        w->hub().SetRx2mfa(QLatin1String(r.letter));
        EXPECT_EQ(settled([&] { return emu.applied().mode; }, r.mode), r.mode) << r.letter;
        EXPECT_EQ(settled([&] { return emu.applied().filter; }, r.filter), r.filter) << r.letter;
        EXPECT_EQ(p->lblMode->text(), r.shown) << r.letter;
        EXPECT_EQ(p->lblBandwidth->text(), G.bwnames[r.filter]) << r.letter;
        // The BFO value in normal contrast exactly when the mode has a BFO (Data, CW).
        const bool bfo = r.mode == 4 || r.mode == 5;
        EXPECT_EQ(p->lblBeatfreqosc->palette().color(QPalette::WindowText), vbColor(bfo ? kBlue : kLightYellow))
            << r.letter;
        EXPECT_EQ(p->vsbBeatfreqosc->isEnabled(), bfo) << r.letter;
        EXPECT_EQ(p->lblPassbandshift->palette().color(QPalette::WindowText), vbColor(r.mode == 3 ? kLightYellow : kBlue))
            << r.letter;
        // The mode byte: page 0, address 0x1D, then the mode as one nibble.
        EXPECT_TRUE(pty.received().startsWith(QByteArray("\x50\x31\x4D", 3) + char(0x60 + r.mode))) << r.letter;
        // "f" is left out of the AGC check because it keeps the AGC from the row before.
        if (QLatin1String(r.letter) != QLatin1String("f")) {
            EXPECT_EQ(settled([&] { return emu.applied().agc; }, r.agc), r.agc) << r.letter;
        }
        // ConvertRx2mfa always answers in lower case, so "U" reads back as "u".
        EXPECT_EQ(w->hub().ConvertRx2mfa(), QString(QLatin1String(r.letter)).toLower());
    }
    // "f" leaves the AGC as it was.
    EXPECT_EQ(settled([&] { return emu.applied().agc; }, 0), 0);
    pty.clearReceived();
    // "x" is not a mode letter, so nothing is sent.
    w->hub().SetRx2mfa(QStringLiteral("x"));
    tavtest::pump(30);
    EXPECT_TRUE(pty.received().isEmpty());
    // A mode brings the shift last used in it: a step goes from that one.
    p->cmdMode[0]->click();
    p->vsbPassbandshift->setValue(5);
    // USB brings its own last shift, 0, so the "+" gives bar 1 and a receiver shift of 3, not one
    // step from 5 in AM.
    w->hub().SetRx2mfa(QStringLiteral("u"));
    key(p->txtFrequencyA, Qt::Key_Plus, Qt::ShiftModifier, QStringLiteral("+"));
    EXPECT_EQ(settled([&] { return emu.applied().pbs; }, 3), 3);
    // Button 1 is mode 2, Sync, which the hub reports as "a".
    p->cmdMode[1]->click(); // Sync reads as AM
    EXPECT_EQ(w->hub().ConvertRx2mfa(), "a");
    pty.setOff(true); // a receiver that does not answer reads mode 0
    EXPECT_EQ(w->hub().ConvertRx2mfa(), "");
}

TEST_F(AR7030Panel, DialReportInTwoPiecesIsTakenOnce)
{
    frmWelcome *w = frmWelcome::instance();
    G.goRxtype = 2;
    // A partial report is kept in the terminal box and sets no frequency yet.
    w->hub().getfreq(w->term, QStringLiteral("00071"));
    EXPECT_EQ(w->term->text(), "00071");
    EXPECT_EQ(G.rxfreqnow, 0);
    // The two pieces join to "0007100000A\r", which the hub takes as 7100 kHz once, and the box is
    // emptied.
    w->hub().getfreq(w->term, QStringLiteral("00000A\r"));
    EXPECT_DOUBLE_EQ(G.rxfreqnow, 7100);
    EXPECT_EQ(w->term->text(), "");
}

#include "core/filekinds.h"
#include "hub/frmLoadfile.h"

TEST_F(AR7030Panel, LoadingAFileReadsTheReceiversFrequencyBackFirst)
{
    frmAR7030 *p = go();
    ASSERT_NE(p, nullptr);
    // The receiver moves to 6055 kHz without the panel knowing, so the box still shows the old
    // value until it reads back.
    emu.dial(6055000); // the listener turned the knob since the panel last looked
    double seenByReader = -1;
    // The reader records what the box shows at the moment it runs, to prove the order of the
    // read-back and the read.
    registerReader(FileKind::Own, [&](const QString &) {
        seenByReader = leadingNumber(p->txtFrequencyA->text());
        return FileResult::success();
    });
    dir.write(QStringLiteral("OWN/OWN_TEST.TXT"), "x\r\n");
    G.filedirs[FileKind::Own] = dir.path() + "OWN/";
    auto *dlg = Windows::get<frmLoadfile>();
    ASSERT_NE(dlg, nullptr);
    dlg->setKind(FileKind::Own);
    dlg->showModeless();
    // OK loads the file: the box must show 6055 and the reader must have seen 6055, not 7100.
    dlg->cmdOK_Click();
    EXPECT_NEAR(leadingNumber(p->txtFrequencyA->text()), 6055, 0.01);
    EXPECT_NEAR(seenByReader, 6055, 0.01) << "the reader runs after the read-back";
}
