// The NRD-545 user settings and DSP dialogs, opened over the NRD-545 panel
// against the emulator on a serial line.
#include "drivers/clsNRD545.h"
#include "panels/jrc/frmAdvancedDSP.h"
#include "panels/jrc/frmUserdefs545.h"
#include "panels/nrd545text.h"
#include "support/nrd545rig.h"

#include <QAction>
#include <QPushButton>
#include <QRegularExpression>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace tav;
using tavtest::Nrd545Rig;

namespace {

// The emulator answers over the serial line after a delay, so the check keeps waiting until the
// field equals the value, and on timeout it prints the expression together with its last value.
#define EXPECT_EMU(field, value)                                                                             \
    EXPECT_TRUE(tavtest::waitFor([&] { return (field) == (value); })) << #field " is " << ::testing::PrintToString(field)

struct Dialogs : Nrd545Rig {
    frmNRD545 *panel = nullptr;
    void SetUp() override
    {
        Nrd545Rig::SetUp();
        // Set before go(), so the dialog is seen to read the pitch from the receiver.
        emu.userSettings.insert(14, QStringLiteral("+0800")); // the receiver's CW pitch
        panel = go();
        ASSERT_TRUE(panel);
    }
    // Fetches the window and loads it; loading is what reads the settings from the receiver.
    frmUserdefs545 *userdefs()
    {
        auto *u = Windows::get<frmUserdefs545>();
        u->load();
        return u;
    }
    frmAdvancedDSP *dsp()
    {
        auto *d = Windows::get<frmAdvancedDSP>();
        // Shown modeless so control returns to the test while the DSP dialog stays open.
        d->showModeless();
        return d;
    }
    QColor attColor() const { return panel->lblAttenuator->palette().color(QPalette::Window); }
    // Waits until the emulator's remote flag reaches the wanted state, because releasing remote
    // happens after the dialog code returns.
    bool remoteSoon(bool want) { return tavtest::waitFor([&] { return emu.remote == want; }); }
};

} // namespace

// ---- user settings ----

TEST_F(Dialogs, UserSettingsOpenWithOnlyTheInputTuningCircuitChosen)
{
    // A known colour on the attenuator label, so the change while the input tuning option is on,
    // and the return to this colour once it is chosen off, can both be seen.
    setBackColor(panel->lblAttenuator, 0x80FF);
    clearSent();
    frmUserdefs545 *u = userdefs();
    EXPECT_TRUE(Windows::loaded(WindowId::frmUserdefs545));
    EXPECT_EQ(u->windowTitle(), QStringLiteral("NRD-545 User Definitions"));
    EXPECT_EQ(sent().count(QStringLiteral("U241\r")), 2) << "once by the load, once by choosing the option";
    EXPECT_EQ(attColor(), vbColor(0xC0FFFF));
    // Option 24 shows index 1, and every other option has nothing selected (-1).
    for (auto it = u->options.cbegin(); it != u->options.cend(); ++it)
        EXPECT_EQ(it.value()->selected(), it.key() == 24 ? 1 : -1) << it.key();
    EXPECT_EQ(text(u, "lblCWpitch"), QStringLiteral("+0800")) << "the receiver's";
    EXPECT_EQ(text(u, "lblScantime"), QStringLiteral("0.5"));
    EXPECT_EQ(text(u, "lblSweeptime"), QStringLiteral("0.05"));
    EXPECT_EQ(text(u, "lblAutostoptime"), QStringLiteral("03.0"));

    // Radio buttons are named control(index), so index 0 of the input tuning item is chosen here.
    u->findChild<QRadioButton *>(QStringLiteral("OptInputtuning(0)"))->click();
    EXPECT_EMU(emu.userSettings.value(24), QStringLiteral("0"));
    EXPECT_EQ(attColor(), vbColor(0x80FF));

    // Opened on a silent receiver, the pitch is unknown: nothing to step
    // from or send, and the silence is told once. Answering again, the
    // first step reads the pitch and steps from it.
    u->unload();
    // The emulator's pitch is changed to +0650 before the line is silenced, so a later step must
    // show it came from reading the receiver.
    emu.userSettings.insert(14, QStringLiteral("+0650"));
    pty->setOff(true);
    u = userdefs();
    EXPECT_EQ(text(u, "lblCWpitch"), QStringLiteral("?"));
    EXPECT_FALSE(u->findChild<QPushButton *>(QStringLiteral("cmdCWpitch"))->isEnabled());
    tavtest::pump(50);
    // The pump gives late replies time to arrive; even so, the silence is reported in a single
    // dialog.
    EXPECT_EQ(dialogs.shown().size(), 1);
    pty->setOff(false);
    clearSent();
    // One step is 25: stepping down from the +0650 read back shows +0625, and the only command
    // sent is the read, U14.
    QTest::mouseClick(u->findChild<SpinButton *>(QStringLiteral("spnCWpitch"))->downButton(), Qt::LeftButton);
    EXPECT_EQ(text(u, "lblCWpitch"), QStringLiteral("+0625"));
    EXPECT_EQ(sent(), QStringLiteral("U14\r"));
}

TEST_F(Dialogs, EveryOptionItemSendsItsIndex)
{
    frmUserdefs545 *u = userdefs();
    // 19 items in all across the option list and the stepped list.
    EXPECT_EQ(nrd545::userOptionItems().size() + nrd545::userSteppedItems().size(), 19);
    for (const nrd545::OptionItem &it : nrd545::userOptionItems()) {
        const int last = int(it.options.size()) - 1;
        // Choosing each item's last option checks that the highest index is the one sent.
        auto *b = u->findChild<QRadioButton *>(QStringLiteral("%1(%2)").arg(it.control).arg(last));
        ASSERT_TRUE(b) << it.control.toStdString();
        b->click();
        EXPECT_EMU(emu.userSettings.value(it.item), QString::number(last));
    }
    // An empty unknown list means the emulator recognised every command it received.
    EXPECT_TRUE(emu.unknown.isEmpty()) << emu.unknown.join(QLatin1Char(' ')).toStdString();
}

TEST_F(Dialogs, SteppedValuesStopAtTheirLimitsAndSetSendsThem)
{
    frmUserdefs545 *u = userdefs();
    // "Set" sends the number also when it was never stepped.
    for (const char *b : {"cmdCWpitch", "cmdScantime", "cmdSweeptime", "cmdAutostoptime"})
        u->findChild<QPushButton *>(QLatin1String(b))->click();
    // What is sent differs from the label: "0.5" goes as "05", "0.05" as "005" and "03.0" as
    // "030".
    EXPECT_EMU(emu.userSettings.value(14), QStringLiteral("+0800"));
    EXPECT_EMU(emu.userSettings.value(20), QStringLiteral("05"));
    EXPECT_EMU(emu.userSettings.value(21), QStringLiteral("005"));
    EXPECT_EMU(emu.userSettings.value(22), QStringLiteral("030"));

    SpinButton *cw = u->findChild<SpinButton *>(QStringLiteral("spnCWpitch"));
    // 32 steps of 25 take +0800 down to +0000; the next step crosses zero and shows the sign as
    // -0025.
    for (int i = 0; i < 32; ++i)
        cw->downButton()->click();
    EXPECT_EQ(text(u, "lblCWpitch"), QStringLiteral("+0000"));
    cw->downButton()->click();
    EXPECT_EQ(text(u, "lblCWpitch"), QStringLiteral("-0025"));
    u->findChild<QPushButton *>(QStringLiteral("cmdCWpitch"))->click();
    EXPECT_EMU(emu.userSettings.value(14), QStringLiteral("-0025"));
    // 200 steps down and 400 up are more than enough to reach -2550 and +5000, and further steps
    // stay at those ends.
    for (int i = 0; i < 200; ++i)
        u->spin(14, -1);
    EXPECT_EQ(text(u, "lblCWpitch"), QStringLiteral("-2550"));
    for (int i = 0; i < 400; ++i)
        u->spin(14, +1);
    EXPECT_EQ(text(u, "lblCWpitch"), QStringLiteral("+5000"));

    struct Limit { int item; const char *label, *low, *high; };
    for (const Limit &l : {Limit{20, "lblScantime", "0.3", "5.0"}, Limit{21, "lblSweeptime", "0.05", "0.50"},
                           Limit{22, "lblAutostoptime", "00.0", "10.0"}}) {
        // 120 steps each way reach both ends of every one of these ranges.
        for (int i = 0; i < 120; ++i)
            u->spin(l.item, -1);
        EXPECT_EQ(text(u, l.label), QLatin1String(l.low));
        for (int i = 0; i < 120; ++i)
            u->spin(l.item, +1);
        EXPECT_EQ(text(u, l.label), QLatin1String(l.high));
    }
    // The stored value counts in tenths, so the 10.0 top is held as 100.
    EXPECT_EQ(u->steppedValue(22), 100);
}

TEST_F(Dialogs, ResetSendsEveryDefaultInsideThePanelLock)
{
    frmUserdefs545 *u = userdefs();
    // One step first, so the reset has a changed value to put back.
    u->spin(22, +1);
    QSignalSpy locks(panel->driver(), &clsNRD545::LockChanged);
    u->cmdDefaults->click();
    // The reset runs inside the panel lock: the first lock change is 1, the last is 0, and remote
    // ends up off.
    ASSERT_GE(locks.size(), 2);
    EXPECT_EQ(locks.first().at(0).value<int16_t>(), 1);
    EXPECT_EQ(locks.last().at(0).value<int16_t>(), 0);
    EXPECT_TRUE(remoteSoon(false));
    for (const nrd545::OptionItem &it : nrd545::userOptionItems()) {
        EXPECT_EMU(emu.userSettings.value(it.item), QString::number(it.defaultIndex));
        EXPECT_EQ(u->options.value(it.item)->selected(), it.defaultIndex) << it.item;
    }
    EXPECT_EQ(emu.userSettings.value(14), QStringLiteral("+0800"));
    EXPECT_EQ(emu.userSettings.value(22), QStringLiteral("030"));
    // After the reset the label reads "3.0" where loading showed "03.0", while the stored value is
    // back to 30.
    EXPECT_EQ(text(u, "lblAutostoptime"), QStringLiteral("3.0"));
    EXPECT_EQ(text(u, "lblCWpitch"), QStringLiteral("+0800"));
    EXPECT_EQ(u->steppedValue(22), 30);
    EXPECT_EQ(attColor(), vbColor(0xC0FFFF));
}

TEST_F(Dialogs, ResetLeavesTheUsersLockAlone)
{
    // With the user's own lock on, the reset sends no lock changes and leaves G.panellock and
    // remote as the user set them.
    panel->cmdLock_Click(1);
    frmUserdefs545 *u = userdefs();
    QSignalSpy locks(panel->driver(), &clsNRD545::LockChanged);
    u->cmdDefaults_Click();
    EXPECT_TRUE(locks.isEmpty());
    EXPECT_EQ(G.panellock, 1);
    EXPECT_TRUE(emu.remote);
    // Waiting for item 31's "0" shows that the reset's sends got through.
    EXPECT_EMU(emu.userSettings.value(31), QStringLiteral("0"));
}

TEST_F(Dialogs, ClosingDuringResetWaitsForTheResetToFinish)
{
    frmUserdefs545 *u = userdefs();
    bool loadedWhenAsked = false;
    // The exit is queued 60 ms ahead so it arrives while cmdDefaults_Click is still running; the
    // window must still be loaded at that point and close only after the reset returns.
    QTimer::singleShot(60, u, [&] {
        u->cmdExit_Click();
        loadedWhenAsked = Windows::loaded(WindowId::frmUserdefs545);
    });
    u->cmdDefaults_Click();
    EXPECT_TRUE(loadedWhenAsked) << "the exit came while the reset ran";
    EXPECT_FALSE(Windows::loaded(WindowId::frmUserdefs545));
    EXPECT_EMU(emu.userSettings.value(31), QStringLiteral("0"));
    EXPECT_TRUE(remoteSoon(false));
}

TEST_F(Dialogs, PanelMenuOpensTheUserSettingsModal)
{
    // The menu opens the dialog modally and trigger() does not return until it closes, so a 20 ms
    // timer running inside that loop finds the visible dialog, records its modality and clicks
    // Exit.
    bool modal = false;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *u = Windows::existing<frmUserdefs545>();
        if (!u || !u->isVisible())
            return;
        poll.stop();
        modal = u->windowModality() == Qt::ApplicationModal;
        u->cmdExit->click();
    });
    poll.start();
    panel->findChild<QAction *>(QStringLiteral("mnuUserdefs"))->trigger();
    EXPECT_TRUE(modal);
    EXPECT_FALSE(Windows::loaded(WindowId::frmUserdefs545));
}

// ---- DSP ----

TEST_F(Dialogs, DspOpeningSwitchesNrBcAndNotchOffAndKeepsTheBlanker)
{
    // Starting state: blanker on as NB2 at level 100, notch on at -500, NR/BC on; opening must
    // switch NR/BC and the notch off but keep the blanker.
    emu.noiseblanker = 2;
    emu.nbLevel = 100;
    emu.notchValue = -500;
    emu.nrbc = 1;
    emu.notch = 1;
    clearSent();
    frmAdvancedDSP *d = dsp();
    EXPECT_TRUE(Windows::loaded(WindowId::frmAdvancedDSP));
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Advanced DSP"));
    const QString out = sent();
    // Expected order on opening: NR/BC off, NR level 50, BC level 20, the blanker resent as N2,
    // then notch off.
    const int off = out.indexOf(QStringLiteral("BB0\r")), nr = out.indexOf(QStringLiteral("U29050\r")),
              bc = out.indexOf(QStringLiteral("U30020\r")), nb = out.indexOf(QStringLiteral("N2\r")),
              nt = out.indexOf(QStringLiteral("EE0\r"));
    EXPECT_TRUE(off >= 0 && off < nr && nr < bc && bc < nb && nb < nt) << out.toStdString();
    EXPECT_EMU(emu.nrbc, 0);
    EXPECT_EMU(emu.notch, 0);
    EXPECT_EMU(emu.nrLevel, 50);
    EXPECT_EMU(emu.bcLevel, 20);
    EXPECT_EQ(emu.noiseblanker, 2);
    EXPECT_EQ(d->lblNR->text(), QStringLiteral("050"));
    EXPECT_EQ(d->lblBC->text(), QStringLiteral("020"));
    EXPECT_EQ(d->lblNrbc->text(), QStringLiteral("Off"));
    EXPECT_EQ(d->lblNB->text(), QStringLiteral("NB2"));
    EXPECT_EQ(d->vsbNB->value(), 100);
    EXPECT_TRUE(d->vsbNB->isEnabled());
    EXPECT_EQ(d->lblNB2->text(), QStringLiteral("100"));
    EXPECT_EQ(d->vsbNT->value(), -500);
    EXPECT_EQ(d->lblNT2->text(), QStringLiteral("-0500"));
    EXPECT_EQ(d->lblNT->text(), QStringLiteral("Off"));
    EXPECT_FALSE(d->vsbNT->isEnabled());
    EXPECT_FALSE(d->vsbNR->isEnabled());
    EXPECT_FALSE(d->vsbBC->isEnabled());
    EXPECT_EQ(d->optHoldofnr->selected(), -1);
    EXPECT_EQ(d->optFilterslope->selected(), -1);
    // The receiver is held in remote while the dialog is open.
    EXPECT_EQ(text(panel, "lblLock"), QStringLiteral("On"));
    EXPECT_TRUE(emu.remote);
    // The bars' ends.
    EXPECT_EQ(d->vsbNR->topValue(), 0);
    EXPECT_EQ(d->vsbBC->topValue(), 255);
    EXPECT_EQ(d->vsbNB->topValue(), 255);
    EXPECT_EQ(d->vsbNT->topValue(), 1023);

    // The two levels, then the bars set to them, at the opening and at Def.
    const auto levels = [](const QString &out) {
        QStringList got;
        for (auto it = QRegularExpression(QStringLiteral("U(29|30)\\d{3}\r")).globalMatch(out); it.hasNext();)
            got << it.next().captured().trimmed();
        return got;
    };
    const QStringList inOrder = {QStringLiteral("U29050"), QStringLiteral("U30020"), QStringLiteral("U29050"),
                                 QStringLiteral("U30020")};
    EXPECT_EQ(levels(out), inOrder);
    // Both levels are moved away from 50 and 20 first, so pressing Def must send the same four
    // commands again.
    QTest::mouseClick(d->cmdNrbc[1], Qt::LeftButton);
    d->vsbNR->triggerAction(QAbstractSlider::SliderPageStepAdd);
    QTest::mouseClick(d->cmdNrbc[2], Qt::LeftButton);
    d->vsbBC->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_TRUE(tavtest::waitFor([&] { return emu.nrLevel != 50 && emu.bcLevel != 20; }));
    clearSent();
    QTest::mouseClick(d->cmdDefaultNRBC, Qt::LeftButton);
    EXPECT_EQ(levels(sent()), inOrder);
}

TEST_F(Dialogs, DspButtonsEnableOnlyTheirBars)
{
    frmAdvancedDSP *d = dsp();
    // cmdNrbc[1] is NR, [2] is BC and [0] is off; each enables only its own bar.
    d->cmdNrbc[1]->click();
    EXPECT_TRUE(d->vsbNR->isEnabled());
    EXPECT_FALSE(d->vsbBC->isEnabled());
    EXPECT_EMU(emu.nrbc, 1);
    d->cmdNrbc[2]->click();
    EXPECT_FALSE(d->vsbNR->isEnabled());
    EXPECT_TRUE(d->vsbBC->isEnabled());
    EXPECT_EQ(d->lblNrbc->text(), QStringLiteral("BC"));
    d->cmdNrbc[0]->click();
    EXPECT_FALSE(d->vsbNR->isEnabled());
    EXPECT_FALSE(d->vsbBC->isEnabled());

    // cmdNT[2] shows NT with the value bar disabled, while cmdNT[1] enables it; a value of 300
    // shows as "0300".
    d->cmdNT[2]->click();
    EXPECT_FALSE(d->vsbNT->isEnabled());
    EXPECT_EQ(d->lblNT->text(), QStringLiteral("NT"));
    d->cmdNT[1]->click();
    EXPECT_TRUE(d->vsbNT->isEnabled());
    d->vsbNT->setValue(300);
    EXPECT_EMU(emu.notchValue, 300);
    EXPECT_EQ(d->lblNT2->text(), QStringLiteral("0300"));

    // The blanker level is shown in three digits, so 77 reads "077"; cmdNB[0] turns the blanker
    // off and disables its bar.
    d->cmdNB[1]->click();
    EXPECT_TRUE(d->vsbNB->isEnabled());
    d->vsbNB->setValue(77);
    EXPECT_EMU(emu.nbLevel, 77);
    EXPECT_EQ(d->lblNB2->text(), QStringLiteral("077"));
    d->cmdNB[0]->click();
    EXPECT_FALSE(d->vsbNB->isEnabled());
    EXPECT_EMU(emu.noiseblanker, 0);

    // The hold-of-NR and filter slope choices write user items 27 and 32.
    d->optHoldofnr->button(1)->click();
    EXPECT_EMU(emu.userSettings.value(27), QStringLiteral("1"));
    d->optFilterslope->button(0)->click();
    EXPECT_EMU(emu.userSettings.value(32), QStringLiteral("0"));
}

TEST_F(Dialogs, DspExitAsksOnlyWhenALevelWasMoved)
{
    frmAdvancedDSP *d = dsp();
    d->cmdNrbc[1]->click();
    d->vsbNR->setValue(80);
    EXPECT_EMU(emu.nrLevel, 80);

    // Cancel keeps the dialog open with the moved level and leaves the receiver in remote.
    dialogs.answer(vbCancel);
    d->cmdExit->click();
    ASSERT_EQ(dialogs.shown().size(), 1);
    const ShownBox box = dialogs.shown()[0];
    EXPECT_EQ(box.title, QStringLiteral("Defaults"));
    EXPECT_EQ(box.text, QStringLiteral("    Do you want to bring the \nNoise reduction and Beat canceler\n   level back to its defaults"));
    EXPECT_EQ(box.icon, MsgIcon::Question);
    EXPECT_EQ(box.buttons, MsgButtons::YesNoCancel);
    EXPECT_TRUE(Windows::loaded(WindowId::frmAdvancedDSP));
    EXPECT_EQ(d->vsbNR->value(), 80);
    EXPECT_TRUE(emu.remote);

    // Yes closes the dialog, puts NR/BC back to 50/20, releases remote and shows the panel lock as
    // Off.
    dialogs.answer(vbYes);
    d->cmdExit->click();
    EXPECT_FALSE(Windows::loaded(WindowId::frmAdvancedDSP));
    EXPECT_EMU(emu.nrLevel, 50);
    EXPECT_EMU(emu.bcLevel, 20);
    EXPECT_TRUE(remoteSoon(false));
    EXPECT_EQ(text(panel, "lblLock"), QStringLiteral("Off"));

    d = dsp();
    d->vsbBC->setValue(90);
    EXPECT_EMU(emu.bcLevel, 90);
    // No closes the dialog and keeps the moved BC level; the pump gives any late reset time to
    // show up.
    dialogs.answer(vbNo);
    d->cmdExit->click();
    EXPECT_FALSE(Windows::loaded(WindowId::frmAdvancedDSP));
    EXPECT_EQ(dialogs.shown().size(), 3);
    tavtest::pump(50);
    EXPECT_EQ(emu.bcLevel, 90);
    EXPECT_TRUE(remoteSoon(false));

    // Opened and closed with nothing moved: no question, so the count stays at 3.
    d = dsp();
    d->cmdExit->click();
    EXPECT_FALSE(Windows::loaded(WindowId::frmAdvancedDSP));
    EXPECT_EQ(dialogs.shown().size(), 3) << "no question at the defaults";
}

TEST_F(Dialogs, DspCloseBoxActsAsExit)
{
    frmAdvancedDSP *d = dsp();
    d->vsbNR->setValue(81);
    dialogs.answer(vbCancel);
    // The close box leads to the same question: Cancel keeps the dialog open, No closes it and
    // releases remote.
    d->close();
    EXPECT_TRUE(Windows::loaded(WindowId::frmAdvancedDSP));
    EXPECT_EQ(dialogs.shown().size(), 1);
    dialogs.answer(vbNo);
    d->close();
    EXPECT_FALSE(Windows::loaded(WindowId::frmAdvancedDSP));
    EXPECT_TRUE(remoteSoon(false));
    EXPECT_EQ(text(panel, "lblLock"), QStringLiteral("Off"));
}

TEST_F(Dialogs, DspLeavesTheUsersLockAlone)
{
    // With the user's lock on first, opening and closing the DSP dialog emits no lock change and
    // leaves remote and the lock label on.
    panel->cmdLock_Click(1);
    QSignalSpy locks(panel->driver(), &clsNRD545::LockChanged);
    frmAdvancedDSP *d = dsp();
    d->cmdExit->click();
    EXPECT_TRUE(locks.isEmpty());
    EXPECT_TRUE(emu.remote);
    EXPECT_EQ(text(panel, "lblLock"), QStringLiteral("On"));
}

TEST_F(Dialogs, DspShowsUnfittingReadsAndSettingsAsUnknownAndSendsNothingForThem)
{
    // Values outside every range: blanker mode 7, blanker level 300, a stored NR default of 300
    // and a BC default of -5.
    emu.noiseblanker = 7;
    emu.nbLevel = 300;
    G.setupdata[26] = 300;
    G.setupdata[27] = -5;
    clearSent();
    frmAdvancedDSP *d = dsp();
    const QString out = sent();
    // Reads that don't fit show as "?", the mode is not sent back to the receiver, and the blanker
    // bar stays disabled.
    EXPECT_EQ(d->lblNB->text(), QStringLiteral("?"));
    EXPECT_EQ(d->lblNB2->text(), QStringLiteral("?"));
    EXPECT_FALSE(out.contains(QStringLiteral("N7\r"))) << out.toStdString();
    EXPECT_FALSE(out.contains(QRegularExpression(QStringLiteral("FF\\d")))) << "the level is only read";
    EXPECT_FALSE(d->vsbNB->isEnabled());
    // Defaults held within the bars.
    EXPECT_TRUE(out.contains(QStringLiteral("U29255\r"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("U30000\r"))) << out.toStdString();
    EXPECT_EQ(d->lblNR->text(), QStringLiteral("255"));
    // No level was moved by hand, so Exit asks nothing.
    d->cmdExit->click();
    EXPECT_TRUE(dialogs.shown().isEmpty());

    // Opened on a silent receiver: told once; the blanker level and the
    // notch are unknown. Answering again, choosing NB1 or N reads them
    // first, and their bars step from what the receiver holds.
    dialogs.answer(vbNo);
    pty->setOff(true);
    d = dsp();
    tavtest::pump(50);
    // Silence is reported once after the pump, and both value labels show "?".
    EXPECT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(d->lblNB2->text() + d->lblNT2->text(), QStringLiteral("??"));
    pty->setOff(false);
    emu.nbLevel = 100;
    emu.notchValue = -500;
    // Choosing NB1 reads the level first, so a page step from the receiver's 100 lands on 95;
    // choosing N reads the notch the same way, taking -500 to -516.
    QTest::mouseClick(d->cmdNB[1], Qt::LeftButton);
    d->vsbNB->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EMU(emu.nbLevel, 95);
    QTest::mouseClick(d->cmdNT[1], Qt::LeftButton);
    d->vsbNT->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EMU(emu.notchValue, -516);
}
