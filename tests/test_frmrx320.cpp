// The RX-320 panel offscreen against the emulated receiver on a
// pseudo-terminal: the state file restored and written, filter ranges and
// groups, mute with line out on and off, the exit mutes, the first start.
#include "hub/app.h"
#include "hub/frmWelcome.h"
#include "core/globals.h"
#include "core/tables.h"
#include "panels/frmRX320.h"
#include "sim/pty.h"
#include "sim/rx320.h"
#include "support/hubline.h"
#include "support/testenv.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>

using namespace tav;
using tavtest::waitFor;

namespace {

// Fixture for the panel tests. Members are built in declaration order, so emu must stay above pty,
// whose constructor takes it; the scratch folder and scripted dialogs exist before SetUp opens the
// hub.
struct RX320Panel : ::testing::Test {
    tavtest::ScratchDir dir;
    tavtest::ScriptedDialogs dialogs;
    sim::Rx320Emulator emu;
    sim::PtyHarness pty{emu};

    void SetUp() override
    {
        // ASSERT here ends the test before anything touches a pseudo-terminal that failed to open.
        ASSERT_TRUE(pty.ok());
        tavtest::openHub(dir, pty, 3);
        // Fixed setupdata values give every test the same starting settings; tests that need other
        // entries set them after SetUp.
        G.setupdata[1] = 1;
        G.setupdata[8] = 0;
        G.setupdata[31] = 70;
        // Clearing the record means dialogs.shown() in a test lists only the dialogs that test
        // caused.
        DialogScript::shown.clear();
    }
    void TearDown() override
    {
        tavtest::closeHub(tav::WindowId::frmRX320);
    }
    // Opens the panel the way a user does, through the welcome window's Go image, and returns
    // whatever instance then exists; callers ASSERT it is non-null and loaded before using it.
    frmRX320 *go()
    {
        frmWelcome::instance()->imgGo_Click();
        return Windows::existing<frmRX320>();
    }
    // Waits until the emulator has taken everything the program sent.
    bool idle(int count) { return waitFor([&] { return emu.commandCount() >= count; }, 5000); }
    // Used where there is no condition to wait on, so queued events and serial traffic can run
    // before the next check.
    void settle() { tavtest::pump(100); }
    void key(QWidget *w, int qtKey, Qt::KeyboardModifiers mods)
    {
        // sendEvent delivers synchronously and no release is sent, so the panel's key handling is
        // complete when key returns and a check can follow at once.
        QKeyEvent ev(QEvent::KeyPress, qtKey, mods);
        QApplication::sendEvent(w, &ev);
    }
};

} // namespace

TEST_F(RX320Panel, RestoresTheStateFileAndTheReceiverEndsInThatState)
{
    // The eight lines are, in order, frequency in kHz, filter, passband shift, AGC, BFO, mode,
    // volume and line level, as the clamping and first-start tests confirm by position.
    dir.write(QStringLiteral("rx320settings.ini"), " 7125.5\r\n 23\r\n 0\r\n 1\r\n 700\r\n 3\r\n 50\r\n 99\r\n");
    emu.setCwPitch(700); // the listener's beat note
    frmRX320 *p = go();
    ASSERT_TRUE(p && p->isLoadedForm());
    EXPECT_TRUE(Windows::loaded(WindowId::frmRX320));
    // 7125.5 kHz reaches the emulator as 7125500 Hz; waiting for mode 3 as well means the mode
    // command has also arrived.
    ASSERT_TRUE(waitFor([&] { return emu.tunedFrequencyHz() == 7125500 && emu.mode() == 3; }));
    // Gives the remaining commands (filter, AGC, levels) time to land after frequency and mode are
    // seen.
    settle();
    EXPECT_EQ(emu.filter(), 23);
    EXPECT_EQ(emu.agc(), 1);
    // Emulator levels run the other way: 0 is loudest and 63 silent (see the mute test), so panel
    // volume 50 arrives as 18 and line level 99 as 0.
    EXPECT_EQ(emu.volumeLevel(), 18);
    EXPECT_EQ(emu.lineLevel(), 0);
    EXPECT_NEAR(emu.bfoOffsetHz(), 700, 1);
    EXPECT_EQ(p->txtFrequencyA->text(), QStringLiteral("7125.500"));
    // Bandwidth labels carry a leading space, so filter 23 reads " 1050".
    EXPECT_EQ(p->lblBandwidth->text(), QStringLiteral(" 1050"));
    EXPECT_EQ(p->lblMode->text(), QStringLiteral("CW"));
    EXPECT_EQ(p->lblAgcspeed->text(), QStringLiteral("Slw"));
    EXPECT_EQ(p->lblBeatfreqosc->text(), QStringLiteral(" 700"));
    // The BFO slider is live because the mode is CW; in AM it is disabled.
    EXPECT_TRUE(p->vsbBeatfreqosc->isEnabled());
    EXPECT_EQ(p->lblVolume->text(), QStringLiteral("50"));
    // 1050 Hz belongs to "1-2k": seven captioned buttons, three blank.
    EXPECT_EQ(p->currentrange, 2);
    // Button 0 of the "1-2k" group is captioned " 1950"; button 7 lies past the group's seven and
    // is both disabled and blank.
    EXPECT_EQ(p->cmdBwgroup[0]->text(), QStringLiteral(" 1950"));
    EXPECT_FALSE(p->cmdBwgroup[7]->isEnabled());
    EXPECT_TRUE(p->cmdBwgroup[7]->text().isEmpty());

    // Closing writes the globals back exactly, in the file's number form.
    p->cmdClose->click();
    EXPECT_FALSE(Windows::loaded(WindowId::frmRX320));
    // The bytes must match exactly: leading spaces, CRLF endings and 7125.5 rather than the
    // panel's 7125.500.
    EXPECT_EQ(dir.read(QStringLiteral("rx320settings.ini")),
              QByteArray(" 7125.5\r\n 23\r\n 0\r\n 1\r\n 700\r\n 3\r\n 50\r\n 99\r\n"));
}

TEST_F(RX320Panel, RangesAndGroupsSelectTheirFilters)
{
    frmRX320 *p = go();
    ASSERT_TRUE(p && p->isLoadedForm());
    struct Row { int range, selected, captioned; };
    // Each row: the range button clicked, the filter that click selects, and how many group
    // buttons end enabled and captioned. Range 1, for example, selects filter 10 and fills all ten
    // buttons; range 2 fills seven.
    const Row rows[] = {{3, 27, 9}, {0, 2, 8}, {1, 10, 10}, {2, 20, 7}};
    for (const Row &r : rows) {
        // The ranges are visited as 3, 0, 1, 2, so each click moves away from a different previous
        // range.
        p->cmdBwrange[size_t(r.range)]->click();
        EXPECT_EQ(G.rx320filter, r.selected) << r.range;
        // G.rx320filter changes at once, but the emulator sees the filter only after the serial
        // write, hence the wait.
        ASSERT_TRUE(waitFor([&] { return emu.filter() == r.selected; })) << r.range;
        int captioned = 0;
        for (auto *b : p->cmdBwgroup)
            captioned += b->isEnabled() && !b->text().isEmpty();
        EXPECT_EQ(captioned, r.captioned) << r.range;
    }
    p->cmdBwrange[0]->click();
    // With range 0 shown, Shift+F8 selects filter 33 (" 8000") and Shift+F5 filter 5.
    key(p, Qt::Key_F8, Qt::ShiftModifier);
    EXPECT_EQ(G.rx320filter, 33);
    EXPECT_EQ(p->lblBandwidth->text(), QStringLiteral(" 8000"));
    key(p, Qt::Key_F5, Qt::ShiftModifier);
    EXPECT_EQ(G.rx320filter, 5);
    // A filter set from elsewhere changes the label only.
    p->RX320A->setBandwidth(30);
    EXPECT_EQ(p->lblBandwidth->text(), QStringLiteral(" 375"));
    // currentrange stays 0: the label follows filter 30 (" 375") without the range buttons
    // switching.
    EXPECT_EQ(p->currentrange, 0);
    ASSERT_TRUE(waitFor([&] { return emu.filter() == 30; }));
}

TEST_F(RX320Panel, MuteWithLineOutEnabledAndDisabled)
{
    // Volume 40 and line level 60 are the levels the mute must restore.
    dir.write(QStringLiteral("rx320settings.ini"), " 9500\r\n 2\r\n 0\r\n 3\r\n 0\r\n 0\r\n 40\r\n 60\r\n");
    frmRX320 *p = go();
    ASSERT_TRUE(p && p->isLoadedForm());
    // Emitting clicked directly runs the mute handler without a mouse press.
    p->lblMute->clicked();
    EXPECT_EQ(G.rx320volume, 0);
    EXPECT_EQ(G.rx320linelevel, 0);
    EXPECT_EQ(p->lblMute->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    // Muting sets both globals to 0, which the emulator receives as 63, its silent level.
    ASSERT_TRUE(waitFor([&] { return emu.volumeLevel() == 63 && emu.lineLevel() == 63; }));
    p->lblMute->clicked();
    EXPECT_EQ(G.rx320volume, 40);
    EXPECT_EQ(G.rx320linelevel, 60);
    EXPECT_EQ(p->lblMute->palette().color(QPalette::WindowText), QColor(0, 255, 0));

    // Disabling line out sets setupdata[30] to 1 and greys the line slider; the next mute then
    // leaves the line level alone.
    p->findChild<QAction *>(QStringLiteral("mnuDisableLine"))->trigger();
    EXPECT_EQ(G.setupdata[30], 1);
    EXPECT_FALSE(p->vsbLinelevel->isEnabled());
    p->lblMute->clicked();
    EXPECT_EQ(G.rx320volume, 0);
    EXPECT_EQ(G.rx320linelevel, 60) << "line out disabled: only the speaker is muted";

    // The mute outlives the panel, and the label says so when it opens again.
    p->cmdClose->click();
    // The reopened panel takes its mute colour and line-out state from the globals, which outlive
    // it.
    p = go();
    ASSERT_TRUE(p && p->isLoadedForm());
    EXPECT_EQ(p->lblMute->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_FALSE(p->vsbLinelevel->isEnabled());
    p->findChild<QAction *>(QStringLiteral("mnuEnableLine"))->trigger();
    EXPECT_EQ(G.setupdata[30], 0);
    EXPECT_TRUE(p->vsbLinelevel->isEnabled());
    // The line level is changed while still muted, with line out enabled again.
    p->vsbLinelevel->setValue(30);
    // Unmuting restores volume 40, the level saved when this mute began.
    p->lblMute->clicked();
    EXPECT_EQ(G.rx320volume, 40);
    EXPECT_EQ(G.rx320linelevel, 30) << "a line level this mute did not silence stays";
}

TEST_F(RX320Panel, FirstStartWithoutStateFile)
{
    frmRX320 *p = go();
    ASSERT_TRUE(p && p->isLoadedForm());
    // With no state file, no dialog is shown; the defaults are used silently.
    EXPECT_TRUE(dialogs.shown().isEmpty());
    // The default 10000 kHz is tuned as 10000000 Hz.
    ASSERT_TRUE(waitFor([&] { return emu.tunedFrequencyHz() == 10000000; }));
    EXPECT_EQ(p->txtFrequencyA->text(), QStringLiteral("10000.000"));
    EXPECT_EQ(p->lblMode->text(), QStringLiteral("AM"));
    EXPECT_EQ(p->lblBandwidth->text(), QStringLiteral(" 5400"));
    // The default mode is AM, so the BFO slider is disabled.
    EXPECT_FALSE(p->vsbBeatfreqosc->isEnabled());
    p->cmdClose->click();
    // Closing creates the file from the defaults: 10000 kHz, filter 2, shift 0, AGC 2, BFO 800,
    // mode 0, volume 30, line level 50.
    EXPECT_EQ(dir.read(QStringLiteral("rx320settings.ini")),
              QByteArray(" 10000\r\n 2\r\n 0\r\n 2\r\n 800\r\n 0\r\n 30\r\n 50\r\n"));
}

TEST_F(RX320Panel, DamagedStateFileIsClampedBeforeAnythingIsSent)
{
    // Only four lines, each bad: a frequency above range, filter 40, a shift of -9000 and a
    // non-number for AGC.
    dir.write(QStringLiteral("rx320settings.ini"), " 50000\r\n 40\r\n-9000\r\nxyz\r\n");
    frmRX320 *p = go();
    ASSERT_TRUE(p && p->isLoadedForm());
    // Each value is pulled into range: 50000 to 30000, 40 to 33, -9000 to -2000, and the
    // unreadable AGC to 2.
    EXPECT_EQ(G.rx320freq, 30000);
    EXPECT_EQ(G.rx320filter, 33);
    EXPECT_EQ(G.rx320pbs, -2000);
    EXPECT_EQ(G.rx320agc, 2);
    EXPECT_EQ(p->lblPassbandshift->text(), QStringLiteral("-2000"));
    // AM is tuned by the maker's rule: whatever the shift, the receiver sits
    // on the frequency the panel shows.
    ASSERT_TRUE(waitFor([&] { return emu.filter() == 33 && emu.agc() == 2 && emu.tunedFrequencyHz() == 30000000; }));
}

TEST_F(RX320Panel, ExitMutesComeAfterTheFileAndReachTheReceiver)
{
    dir.write(QStringLiteral("rx320settings.ini"), " 9500\r\n 2\r\n 0\r\n 3\r\n 0\r\n 0\r\n 40\r\n 60\r\n");
    // With both entries set, closing is expected to leave both emulator levels at 63.
    G.setupdata[18] = 1;
    G.setupdata[19] = 1;
    frmRX320 *p = go();
    ASSERT_TRUE(p && p->isLoadedForm());
    ASSERT_TRUE(waitFor([&] { return emu.tunedFrequencyHz() == 9500000; }));
    p->cmdClose->click();
    // The file keeps the levels from before the exit mutes: volume 40 and line level 60.
    EXPECT_EQ(dir.read(QStringLiteral("rx320settings.ini")),
              QByteArray(" 9500\r\n 2\r\n 0\r\n 3\r\n 0\r\n 0\r\n 40\r\n 60\r\n"));
    // The port is already closed when the click returns, yet the emulator reports the mutes, so
    // they were sent before it closed.
    EXPECT_FALSE(frmWelcome::instance()->Comm1.isOpen());
    ASSERT_TRUE(waitFor([&] { return emu.volumeLevel() == 63 && emu.lineLevel() == 63; }));
}

TEST_F(RX320Panel, FirmwareAndKeyRows)
{
    frmRX320 *p = go();
    ASSERT_TRUE(p && p->isLoadedForm());
    // With scripted dialogs on, the box is recorded in dialogs.shown() with its text and title.
    p->findChild<QAction *>(QStringLiteral("mnuFirmware"))->trigger();
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown()[0].text, QStringLiteral("VER 1.06"));
    EXPECT_EQ(dialogs.shown()[0].title, QStringLiteral("Firmware Version"));
    {
        // The real box holds its whole title in the bar, bold, beside the
        // bar's icon and buttons, though its text is short.
        DialogScript::enabled = false;
        int width = 0;
        // The timer polls every 20 ms for the real modal box, records its frame width and
        // dismisses it; trigger blocks in the box's event loop until then.
        QTimer look;
        QObject::connect(&look, &QTimer::timeout, [&] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()); box && box->isVisible()) {
                width = box->frameGeometry().width();
                box->done(QMessageBox::Ok);
            }
        });
        look.start(20);
        p->findChild<QAction *>(QStringLiteral("mnuFirmware"))->trigger();
        // Scripting is switched back on before any check can fail, so later dialogs are scripted
        // again.
        DialogScript::enabled = true;
        QFont bold = QApplication::font();
        bold.setBold(true);
        const QFontMetrics fm(bold);
        // The width must fit the bold title plus four font heights, room for the bar's icon and
        // buttons.
        EXPECT_GE(width, fm.horizontalAdvance(QStringLiteral("Firmware Version")) + 4 * fm.height());
    }
    p->vsbPassbandshift->setValue(1960);
    // From 1960, one Shift+= reaches 2000 and a second leaves it there: the shift stops at 2000.
    key(p, Qt::Key_Equal, Qt::ShiftModifier);
    EXPECT_EQ(G.rx320pbs, 2000);
    key(p, Qt::Key_Equal, Qt::ShiftModifier);
    EXPECT_EQ(G.rx320pbs, 2000);
    p->vsbVolume->setValue(96);
    // Alt+= from 96 stops at 99 and Alt+- from 3 stops at 0, the volume's limits.
    key(p, Qt::Key_Equal, Qt::AltModifier);
    EXPECT_EQ(G.rx320volume, 99);
    p->vsbVolume->setValue(3);
    key(p, Qt::Key_Minus, Qt::AltModifier);
    EXPECT_EQ(G.rx320volume, 0);
    // Shift+U sets mode 1 and disables the BFO; Shift+C brings CW and enables it again.
    key(p, Qt::Key_U, Qt::ShiftModifier);
    EXPECT_EQ(G.rx320mode, 1);
    EXPECT_FALSE(p->vsbBeatfreqosc->isEnabled());
    key(p, Qt::Key_C, Qt::ShiftModifier);
    EXPECT_EQ(p->lblMode->text(), QStringLiteral("CW"));
    EXPECT_TRUE(p->vsbBeatfreqosc->isEnabled());
}

TEST_F(RX320Panel, HubShowsWhatItSetsOnThePanel)
{
    frmRX320 *p = go();
    ASSERT_TRUE(p && p->isLoadedForm());
    frmWelcome *w = frmWelcome::instance();
    // Each hub call must update the panel's labels at once: "u" shows USB with a 3000 bandwidth
    // and slow AGC, "a" fast AGC, "f" AM.
    w->hub().SetRx2mfa(QStringLiteral("u"));
    EXPECT_EQ(p->lblMode->text(), QStringLiteral("USB"));
    EXPECT_EQ(p->lblBandwidth->text(), QStringLiteral(" 3000"));
    EXPECT_EQ(p->lblAgcspeed->text(), QStringLiteral("Slw"));
    w->hub().SetRx2mfa(QStringLiteral("a"));
    EXPECT_EQ(p->lblAgcspeed->text(), QStringLiteral("Fst"));
    w->hub().SetRx2mfa(QStringLiteral("f"));
    EXPECT_EQ(p->lblMode->text(), QStringLiteral("AM"));
    w->hub().Change2FreqA(15000.001);
    EXPECT_EQ(p->txtFrequencyA->text(), QStringLiteral("15000.001"));
    // Update2RxFreq reads back the frequency the panel now shows.
    EXPECT_DOUBLE_EQ(w->hub().Update2RxFreq(), 15000.001);
    // 15000.001 kHz is 15000001 Hz; AGC 3 is what "a" set.
    ASSERT_TRUE(waitFor([&] { return emu.tunedFrequencyHz() == 15000001 && emu.agc() == 3; }));
}

TEST_F(RX320Panel, MenuExitWritesNoStateFileAndSendsNoExitMutes)
{
    // Set so that menu exit would send an exit mute if it sent any; the volume check below shows
    // none went out.
    G.setupdata[18] = 1;
    frmRX320 *p = go();
    ASSERT_TRUE(p && p->isLoadedForm());
    ASSERT_TRUE(waitFor([&] { return emu.tunedFrequencyHz() == 10000000; }));
    settle();
    const int volume = emu.volumeLevel();
    int ended = -1;
    // endProgram is swapped for a recorder so the test process is not ended; it is restored right
    // after the trigger.
    auto saved = frmWelcome::endProgram;
    frmWelcome::endProgram = [&](int code) { ended = code; };
    // If the action is missing, ended stays -1 and the check below fails.
    if (QAction *a = p->findChild<QAction *>(QStringLiteral("mnuExit")))
        a->trigger();
    frmWelcome::endProgram = saved;
    EXPECT_EQ(ended, 0);
    settle();
    // Menu exit leaves no state file, the emulator volume as it was, and the panel still loaded.
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("rx320settings.ini"))));
    EXPECT_EQ(emu.volumeLevel(), volume);
    EXPECT_TRUE(Windows::loaded(WindowId::frmRX320));
}
