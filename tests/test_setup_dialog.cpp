// The set-up dialog driven as a user would: typing, leaving boxes, clicking.
#include "hub/app.h"
#include "hub/frmSetUp.h"
#include "hub/frmWelcome.h"
#include "core/settings.h"
#include "core/tables.h"
#include "core/textfile.h"
#include "support/testenv.h"

#include <QApplication>
#include <QDir>
#include <QFocusEvent>
#include <QTest>
#include <gtest/gtest.h>

using namespace tav;

namespace {

// Each test opens the set-up dialog on a four-line settings file, so every number holds its dialog
// default, the receiver type is 1 and the data directory is the scratch directory.
struct SetUpDialog : ::testing::Test {
    tavtest::ScratchDir dir;
    // Records each message box shown, which the tests read back through shown().
    tavtest::ScriptedDialogs dialogs;
    frmSetUp *dlg = nullptr;

    void SetUp() override
    {
        registerBuiltWindows();
        applySettingsLines({dir.path(), "5130N", "00007W", " 1"});
        dlg = Windows::get<frmSetUp>();
        ASSERT_NE(dlg, nullptr);
        dlg->showModeless();
    }
    void TearDown() override
    {
        // Some tests close the dialog themselves with Close or Save, so it is unloaded only if
        // still loaded.
        if (dlg && dlg->isLoadedForm())
            dlg->unload();
    }
    // Types into a box and leaves it, as a user tabbing on would.
    void enter(QLineEdit *box, const QString &text)
    {
        // Cleared first so the typed text replaces what the box showed.
        box->clear();
        QTest::keyClicks(box, text);
        // Tab as the reason matters: the dialog checks an entry only when the focus moves on
        // within it, as the focus test shows.
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(box, &out);
    }
    void expectRejected(QLineEdit *box, const QString &defText, const QString &message, const QString &title)
    {
        ASSERT_FALSE(dialogs.shown().isEmpty()) << "no message for " << box->objectName().toStdString();
        // The newest message is the one this entry brought up; earlier ones stay in the list.
        EXPECT_EQ(dialogs.shown().last().text, message);
        EXPECT_EQ(dialogs.shown().last().title, title);
        EXPECT_EQ(dialogs.shown().last().icon, MsgIcon::Exclamation);
        // A refused entry leaves the box showing its default.
        EXPECT_EQ(box->text(), defText);
    }
};

} // namespace

TEST_F(SetUpDialog, LoadShowsEveryValueInItsForm)
{
    EXPECT_EQ(dlg->txtDirpath->text(), dir.path());
    // Receiver type 1 checks option button 1, and COM 1 checks COM button 0.
    EXPECT_TRUE(dlg->optRxtype.button(1)->isChecked());
    EXPECT_TRUE(dlg->optCom.button(0)->isChecked());
    // Only the frame of the chosen receiver is shown.
    EXPECT_TRUE(dlg->fraRx[1]->isVisibleTo(dlg));
    EXPECT_FALSE(dlg->fraRx[2]->isVisibleTo(dlg));
    // Each box has its own form: " 15" with a leading blank, "3" and "50" without, the level as
    // two digits.
    EXPECT_EQ(dlg->txtDimilg->text(), " 15");
    EXPECT_EQ(dlg->txtAgctc[1]->text(), "3");
    EXPECT_EQ(dlg->txtNrbc[0]->text(), "50");
    EXPECT_EQ(dlg->txtLevelL->text(), "00");
    EXPECT_TRUE(Windows::loaded(WindowId::frmSetUp));
    EXPECT_FALSE(dlg->lblComDevice[0]->text().isEmpty()) << "each COM option names its device";
}

TEST_F(SetUpDialog, RejectedEntriesPutTheDefaultBackWithTheirMessage)
{
    // txtDimbdxc holds setupdata(4): 31 is past its range of 1 to 30, so the default 2 comes back
    // into both box and variable.
    enter(dlg->txtDimbdxc, "31");
    expectRejected(dlg->txtDimbdxc, "2", "Range is between\n1 and 30 (x 1000)", "Default");
    EXPECT_EQ(G.setupdata[4], 2);
    enter(dlg->txtDimbdxc, "30");
    EXPECT_EQ(G.setupdata[4], 30);
    // txtDimown takes a fraction: 2.5 lands in setupdata(5).
    enter(dlg->txtDimown, "2.5");
    EXPECT_EQ(G.setupdata[5], 2.5f);

    enter(dlg->txtDimilg, "0");
    expectRejected(dlg->txtDimilg, "15", "Range is between\n1 and 30 (x 1000)", "Default");

    // The boxes entered next sit in the frame for receiver 4, hidden for type 1, so that frame is
    // shown first.
    dlg->fraRx[4]->setVisible(true);
    enter(dlg->txtAgctc[1], "0");
    expectRejected(dlg->txtAgctc[1], "3", "AGC time constant factor\nshould be between 1 and 9", "Default");
    enter(dlg->txtNrbc[0], "300");
    expectRejected(dlg->txtNrbc[0], "50", "Noise reduction or Beat Canceller effect\nshould be between 0 and 255",
                   "Default");
    // The refused 300 never reaches setupdata(26).
    EXPECT_EQ(G.setupdata[26], 50);

    enter(dlg->txtARoptions[2], "7");
    expectRejected(dlg->txtARoptions[2], "1", "Filter number should be\nwithin the range 1 to 6", "Default");
    enter(dlg->txtFreqcorr[0], "-1001");
    expectRejected(dlg->txtFreqcorr[0], "0",
                   "Frequency error correction\nshould be within the range\n+ 1000 to - 1000 Hz", "Default");
    enter(dlg->txtLevel, "100");
    expectRejected(dlg->txtLevel, "0", "Level setting should\nbe between 0 and 99", "Default");
    // 99, the top of the level range, is kept in setupdata(29).
    enter(dlg->txtLevelR, "99");
    EXPECT_EQ(G.setupdata[29], 99);
}

TEST_F(SetUpDialog, LocalTimeOffsetChecks)
{
    // 5.2 is stored as 5.5 and -5.7 as -5.5: a fraction becomes a half hour with the sign kept,
    // while the box keeps the typed text.
    enter(dlg->txtLt2utc, "5.2");
    EXPECT_EQ(G.setupdata[3], 5.5f);
    EXPECT_EQ(dlg->txtLt2utc->text(), "5.2") << "the box keeps the text as typed";
    enter(dlg->txtLt2utc, "-5.7");
    EXPECT_EQ(G.setupdata[3], -5.5f);
    const int before = dialogs.shown().size();
    // A leading blank is read, and "1:30" reads as 1; neither brings a message.
    enter(dlg->txtLt2utc, " 1");
    enter(dlg->txtLt2utc, "1:30");
    EXPECT_EQ(G.setupdata[3], 1);
    EXPECT_EQ(dialogs.shown().size(), before);

    // Past -13 the value is refused with the title "Default 1", as are an empty box and a number
    // too large to read.
    enter(dlg->txtLt2utc, "-13.2");
    expectRejected(dlg->txtLt2utc, "0", "Range is between\n+13 and -13 h", "Default 1");
    enter(dlg->txtLt2utc, "");
    expectRejected(dlg->txtLt2utc, "0", "Range is between\n+13 and -13 h", "Default 1");
    // Anything after the number, a trailing blank or a letter, is refused with the title "Default
    // 2".
    enter(dlg->txtLt2utc, "1 ");
    expectRejected(dlg->txtLt2utc, "0", "Range is between\n+13 and -13 h", "Default 2");
    enter(dlg->txtLt2utc, "1a");
    expectRejected(dlg->txtLt2utc, "0", "Range is between\n+13 and -13 h", "Default 2");
    enter(dlg->txtLt2utc, QString(400, QLatin1Char('9'))); // too large to read: out of range, not 0
    expectRejected(dlg->txtLt2utc, "0", "Range is between\n+13 and -13 h", "Default 1");
    EXPECT_EQ(G.setupdata[3], 0);
}

TEST_F(SetUpDialog, PositionAndPathChecks)
{
    enter(dlg->txtRxlatitude, "8959S");
    EXPECT_EQ(G.rxlatitude, "8959S");
    // Four digits and an upper-case N or S: lower case, 0000, 9000 and three digits are each
    // refused, bringing the default back into box and variable.
    for (const char *bad : {"5130n", "0000N", "9000N", "513N"}) {
        enter(dlg->txtRxlatitude, bad);
        expectRejected(dlg->txtRxlatitude, defaultLatitude(), "Invalid Latitude\nExample: " + defaultLatitude(),
                       "Default");
        EXPECT_EQ(G.rxlatitude, defaultLatitude());
    }
    // Longitude takes five digits and E or W; 17959W and 01320E are kept, 18000E refused.
    enter(dlg->txtRxlongitude, "17959W");
    EXPECT_EQ(G.rxlongitude, "17959W");
    enter(dlg->txtRxlongitude, "01320E");
    EXPECT_EQ(G.rxlongitude, "01320E");
    enter(dlg->txtRxlongitude, "18000E");
    expectRejected(dlg->txtRxlongitude, defaultLongitude(), "Invalid Longitude\nExample: " + defaultLongitude(),
                   "Default");

    // A directory without a trailing slash gets one, in the box and in datapath.
    enter(dlg->txtDirpath, "/srv/radio");
    EXPECT_EQ(dlg->txtDirpath->text(), "/srv/radio/");
    EXPECT_EQ(G.datapath, "/srv/radio/");
    // A relative path is refused and the home default comes back.
    enter(dlg->txtDirpath, "data");
    expectRejected(dlg->txtDirpath, QDir::homePath() + "/DiDuzu/", "Invalid path\nExample " + QDir::homePath() + "/DiDuzu/",
                   "Default");
    EXPECT_EQ(G.datapath, QDir::homePath() + "/DiDuzu/");
}

TEST_F(SetUpDialog, ChoicesTakeEffectAtOnceAndTheLabelFollows)
{
    frmWelcome *w = frmWelcome::instance();
    // A click takes effect at once: G.rxtype changes and the welcome window's label shows the
    // model name in its colour.
    dlg->optRxtype.button(4)->click();
    EXPECT_EQ(G.rxtype, 4);
    EXPECT_EQ(w->lblGo->text(), "NRD545");
    EXPECT_EQ(w->lblGo->palette().color(QPalette::Window), QColor(255, 0, 0));
    EXPECT_TRUE(dlg->fraRx[4]->isVisibleTo(dlg));
    EXPECT_FALSE(dlg->fraRx[1]->isVisibleTo(dlg));
    dlg->optRxtype.button(3)->click();
    EXPECT_EQ(w->lblGo->text(), "RX320");
    EXPECT_EQ(w->lblGo->palette().color(QPalette::Window), QColor(128, 204, 128));

    // COM button 2 stores port 3, while the target area and start step buttons store their own
    // index.
    dlg->optCom.button(2)->click();
    EXPECT_EQ(G.setupdata[1], 3);
    dlg->optRxtargetarea.button(3)->click();
    EXPECT_EQ(G.setupdata[2], 3);
    dlg->optStartstep.button(2)->click();
    EXPECT_EQ(G.setupdata[8], 2);
    // Each check box clicked stores 1 in its slot: mute 1 in setupdata(19), the disable box in 30,
    // NRD option 2 in 12.
    dlg->chkMute[1]->click();
    EXPECT_EQ(G.setupdata[19], 1);
    dlg->chkDisableLL->click();
    EXPECT_EQ(G.setupdata[30], 1);
    dlg->chkNRDoptions[2]->click();
    EXPECT_EQ(G.setupdata[12], 1);

    G.setupdata[4] = 9; // changed elsewhere: Reload shows what the variables hold now
    dlg->cmdReload->click();
    EXPECT_EQ(dlg->txtDimbdxc->text(), " 9");
    // Close unloads the dialog without writing the settings file, while the choices stay in G.
    dlg->cmdClose->click();
    EXPECT_FALSE(Windows::loaded(WindowId::frmSetUp));
    EXPECT_EQ(G.rxtype, 3) << "Close keeps the choices for the running program";
    EXPECT_FALSE(QFile::exists(dir.file("tavorin2.ini")));
}

TEST_F(SetUpDialog, SaveWritesWhereTheNextStartReads)
{
    dlg->optRxtype.button(2)->click();
    enter(dlg->txtDimlog, "4");
    // Save writes the file, closes the dialog and shows its message.
    dlg->cmdSave->click();
    EXPECT_FALSE(Windows::loaded(WindowId::frmSetUp));
    ASSERT_FALSE(dialogs.shown().isEmpty());
    EXPECT_EQ(dialogs.shown().last().text, "New INI data is now saved");
    EXPECT_EQ(dialogs.shown().last().title, "Save INI");
    // After the program state is cleared, a fresh read finds the saved type and setupdata(6).
    resetProgramState();
    readSettingsFile();
    EXPECT_EQ(G.rxtype, 2);
    EXPECT_EQ(G.setupdata[6], 4);
}

TEST_F(SetUpDialog, FailedSaveIsReportedAndNeverCalledSaved)
{
    // No directory can be made under /proc, so the save fails.
    G.datapath = "/proc/no-such-place/";
    dlg->cmdSave->click();
    // Exactly one message: the error, with no "saved" message after it.
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_NE(dialogs.shown().last().text, "New INI data is now saved");
    EXPECT_TRUE(dialogs.shown().last().text.contains("/proc/no-such-place/"));
}

TEST_F(SetUpDialog, DirectoriesTheSettingsFileCannotKeepAreRefused)
{
    // Pasted rather than typed: the test keyboard knows only ASCII.
    auto enter = [](QLineEdit *box, const QString &text) {
        box->setText(text);
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(box, &out);
    };
    const QString def = QDir::homePath() + "/DiDuzu/";
    // An empty path, one of blanks only and a path the settings file cannot hold are each refused
    // with a message and the home default.
    for (const QString &bad : {QStringLiteral(""), QStringLiteral("   "), QStringLiteral("/srv/\u0440\u0430\u0434\u0438\u043e")}) {
        const int before = dialogs.shown().size();
        enter(dlg->txtDirpath, bad);
        ASSERT_EQ(dialogs.shown().size(), before + 1) << bad.toStdString();
        EXPECT_TRUE(dialogs.shown().last().text.startsWith("Invalid path\n"));
        EXPECT_EQ(dlg->txtDirpath->text(), def);
        EXPECT_EQ(G.datapath, def);
    }
    // The message for the third path says the settings file cannot keep it.
    EXPECT_TRUE(dialogs.shown().last().text.contains("cannot keep"));
    // Latin-1 accents are fine; a directory under the home folder is kept as "~/...".
    enter(dlg->txtDirpath, QStringLiteral("/srv/r\u00e9ception"));
    EXPECT_EQ(G.datapath, QStringLiteral("/srv/r\u00e9ception/"));
    enter(dlg->txtDirpath, QStringLiteral("~/r\u00e9ception"));
    // "~/" is expanded in datapath, but the settings file line keeps the short "~/" form.
    EXPECT_EQ(G.datapath, QDir::homePath() + QStringLiteral("/r\u00e9ception/"));
    EXPECT_EQ(settingsLines().first(), QStringLiteral("~/r\u00e9ception/"));
}

TEST_F(SetUpDialog, EntriesAreCheckedOnlyWhenTheFocusMovesWithinTheDialog)
{
    dlg->txtDimbdxc->clear();
    // Typed without leaving the box.
    QTest::keyClicks(dlg->txtDimbdxc, "4");
    // Another window or a context menu takes the focus: the half-typed entry stays.
    for (Qt::FocusReason why : {Qt::ActiveWindowFocusReason, Qt::PopupFocusReason}) {
        QFocusEvent out(QEvent::FocusOut, why);
        QApplication::sendEvent(dlg->txtDimbdxc, &out);
    }
    // The "4" stayed, so this makes "40", past the range, with no message yet.
    QTest::keyClicks(dlg->txtDimbdxc, "0");
    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_EQ(dlg->txtDimbdxc->text(), "40");
    // Save checks the entry still being typed: rejected, nothing is saved.
    dlg->txtDimbdxc->setFocus();
    ASSERT_EQ(dlg->focusWidget(), dlg->txtDimbdxc);
    // Called with the focus still in the box, Save checks the entry first: 40 is refused, the
    // dialog stays open and no file appears.
    dlg->cmdSave_Click();
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown()[0].text, "Range is between\n1 and 30 (x 1000)");
    EXPECT_TRUE(dlg->isLoadedForm());
    EXPECT_FALSE(QFile::exists(dir.file("tavorin2.ini")));
    // Moving on to another box of the dialog checks it.
    enter(dlg->txtDimbdxc, "31");
    EXPECT_EQ(dialogs.shown().last().text, "Range is between\n1 and 30 (x 1000)");
}

TEST_F(SetUpDialog, CommonControlsKeepTheirPlacesAndDevicesFollowTheDirPath)
{
    // Every named control outside the receiver frames, where a click finds it.
    auto places = [&] {
        QStringList out;
        for (QWidget *w : dlg->findChildren<QWidget *>())
            if (!w->objectName().isEmpty() && w->isVisibleTo(dlg) &&
                std::none_of(dlg->fraRx, dlg->fraRx + 5, [w](QGroupBox *f) { return f == w || f->isAncestorOf(w); }))
                out << QStringLiteral("%1 %2,%3 %4x%5").arg(w->objectName()).arg(w->mapTo(dlg, QPoint()).x())
                           .arg(w->mapTo(dlg, QPoint()).y()).arg(w->width()).arg(w->height());
        return out;
    };
    ASSERT_TRUE(tavtest::settled(dlg));
    const QStringList first = places();
    // More than 30 entries, so the comparison covers the dialog rather than a near-empty list.
    ASSERT_GT(first.size(), 30);
    // Each receiver type in turn, ending back on type 1; events are processed so frame changes are
    // laid out before the next list is taken.
    for (int type : {0, 2, 3, 4, 1}) {
        QTest::mouseClick(dlg->optRxtype.button(type), Qt::LeftButton);
        ASSERT_EQ(G.rxtype, type);
        QApplication::processEvents();
        EXPECT_EQ(places(), first) << "receiver type " << type;
    }
    // Another data directory with its own "comports.ini": its devices at once.
    tavtest::ScratchDir other;
    // Line k of comports.ini names the device of COM option k; the empty second line is not
    // checked.
    other.write(QStringLiteral("comports.ini"), "/dev/ttyACM7\r\n\r\n/dev/rfcomm2\r\n");
    // Changing the directory reads its comports.ini at once.
    enter(dlg->txtDirpath, other.path());
    EXPECT_EQ(dlg->lblComDevice[0]->text(), "/dev/ttyACM7");
    EXPECT_EQ(dlg->lblComDevice[2]->text(), "/dev/rfcomm2");
}
