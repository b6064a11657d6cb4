// The logbook window with its entry, column and sort dialogs, offscreen: the
// record buttons while an entry is open, adding, changing, withdrawing and
// deleting records, saving, loading a file larger than the logbook, the
// column mask, tuning from the grid against the NRD-545 emulator, and every
// way of closing the tools that hold unsaved data.
#include "hub/app.h"
#include "core/clock.h"
#include "core/filekinds.h"
#include "hub/frmLoadfile.h"
#include "hub/frmWelcome.h"
#include "core/globals.h"
#include "core/tables.h"
#include "logbook/frmLog.h"
#include "logbook/frmLogdialogs.h"
#include "logbook/frmLoginput.h"
#include "drivers/memrecord.h"
#include "lists/frmScratchpad.h"
#include "panels/frmNoRx.h"
#include "signal/frmPropagation.h"
#include "support/filedialogs.h"
#include "support/nrd545rig.h"
#include "support/testenv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QScrollBar>
#include <QAction>
#include <QTest>
#include <gtest/gtest.h>

using namespace tav;

namespace {

// The records are out of date order for the sort test: 001 falls a day before 000, and 002 is
// earlier in the same day than 000. 001 carries a decimal frequency and trailing blanks, and 002
// stops after its frequency.
const QByteArray kThree = "000 20020101 1200      06195     45444 ENG BBC\r\n"
                          "001 20011231 0900      09410.500                  \r\n"
                          "002 20020101 0800      15070\r\n";

// Each test gets its own scratch data directory, a script of dialog answers, and a freshly built
// logbook window shown modeless.
struct LogWindow : ::testing::Test {
    tavtest::ScratchDir dir;
    tavtest::ScriptedDialogs dialogs;
    frmLog *w = nullptr;

    void SetUp() override
    {
        registerBuiltWindows();
        // The data path points at the scratch directory before the constants and file directories
        // are built, so the LOG files that loadFile writes are the ones the reader finds.
        G.datapath = dir.path();
        InitConstants();
        buildFileDirs();
        G.setupdata[6] = 1;
        // The log store is reset here and again in TearDown, so records left by one test never
        // show in the next.
        resetLogStore();
        w = Windows::get<frmLog>();
        w->showModeless();
    }
    void TearDown() override
    {
        // Every window is destroyed, so the next SetUp builds the logbook anew instead of reusing
        // this one's state.
        Windows::destroyAll();
        resetLogStore();
    }
    // Writes the content under LOG, makes it the current log file and runs the reader. The ASSERT
    // only leaves this helper; the calling test carries on, so a failed read shows up in the
    // checks that follow.
    void loadFile(const QString &name, const QByteArray &content)
    {
        dir.write("LOG/" + name, content);
        G.filenames[FileKind::Log] = name;
        ASSERT_TRUE(runReader(FileKind::Log));
    }
    // Null while no entry dialog is open.
    frmLoginput *entry() { return Windows::existing<frmLoginput>(); }
    // Row 0 of the model is a blank row above the records, so record n sits in row n+1.
    QString cell(int row, int col) { return w->model->cellText(row, col); }
    // The enabled state of the nine buttons that could move or replace the records, in a fixed
    // order. Tests compare it with all false while an entry is open and all true after it closes.
    QList<bool> guarded()
    {
        QList<bool> e;
        for (QPushButton *b : {w->cmdAddrecord, w->cmdChangerecord, w->cmdDeleterecord, w->cmdSort, w->cmdLoad,
                               w->cmdSave, w->cmdsaveas, w->cmdClose, w->cmdExit})
            e << b->isEnabled();
        return e;
    }
};

} // namespace

TEST_F(LogWindow, LoadShowsRecordsAndAllColumnsWithoutFormatFile)
{
    EXPECT_FALSE(w->cmdAddrecord->isEnabled()) << "no file loaded yet";
    loadFile("LOG_TEST.TXT", kThree);
    EXPECT_EQ(w->lblDbname->text(), "LOG_TEST.TXT");
    // Four rows: the leading blank row plus the three records.
    EXPECT_EQ(w->model->rowCount(), 4);
    // Sixteen columns: the record number plus the fifteen fields that a format mask can switch on.
    EXPECT_EQ(w->model->columnCount(), 16) << "a missing loggridformat.ini shows every column";
    EXPECT_EQ(cell(0, 0), "");
    EXPECT_EQ(cell(1, 0), "000");
    EXPECT_EQ(cell(3, 0), "002");
    // Row 2 holds record 001, and its frequency keeps the decimals it was written with.
    EXPECT_EQ(cell(2, 4), "09410.500");
    EXPECT_TRUE(w->cmdAddrecord->isEnabled());
}

TEST_F(LogWindow, GridShowsWholeFieldsAndSizeTogglesWorkBothWays)
{
    // Every column holds a full field of digits and its whole title, whatever the font.
    QFont large = w->grdLog->font();
    // The larger font is set before loading, so the widths computed when the grid fills must
    // follow it.
    large.setPointSize(16);
    w->grdLog->setFont(large);
    w->grdTitles->setFont(large);
    loadFile("LOG_TEST.TXT", kThree);
    const QFontMetrics fm = w->grdLog->fontMetrics();
    for (int c = 0; c < w->model->columnCount(); ++c) {
        const int f = w->model->fieldOfColumn(c);
        // Column 0 is the three-digit record number. Every other column is sized for the full
        // width of its field.
        const int chars = c == 0 ? 3 : kLogFieldWidth[size_t(f)];
        const QString title = w->grdTitles->item(0, c)->text();
        EXPECT_GE(w->grdLog->columnWidth(c), fm.horizontalAdvance(QString(chars, QLatin1Char('0')))) << title.toStdString();
        EXPECT_GE(w->grdTitles->columnWidth(c), fm.horizontalAdvance(title)) << title.toStdString();
        // The titles grid is a separate table and only lines up if each of its columns is exactly
        // as wide as the data column below it.
        EXPECT_EQ(w->grdTitles->columnWidth(c), w->grdLog->columnWidth(c));
    }

    const QSize small = w->size();
    // The height button toggles, so a second press must restore the exact original height.
    w->cmdHeigh_Click();
    EXPECT_GT(w->height(), small.height());
    w->cmdHeigh_Click();
    EXPECT_EQ(w->height(), small.height()) << "back to small";
    // Wide and narrow again, no empty title cell stands after the last title.
    auto titlesEnd = [&] {
        int end = 0;
        for (int c = 0; c < w->grdTitles->columnCount(); ++c)
            if (!w->grdTitles->isColumnHidden(c))
                end = std::max(end, w->grdTitles->columnViewportPosition(c) + w->grdTitles->columnWidth(c));
        return end;
    };
    const int lastColumn = w->model->columnCount() - 1;
    // The right edge of the last data column. It must match titlesEnd, or a blank title cell would
    // show past the last title.
    const auto gridEnd = [&] { return w->grdLog->columnViewportPosition(lastColumn) + w->grdLog->columnWidth(lastColumn); };
    QTest::mouseClick(w->cmdWidth, Qt::LeftButton);
    EXPECT_GT(w->width(), small.width()) << "wide shows more";
    // The pump lets the resize and layout settle before any edges are measured.
    tavtest::pump(20);
    EXPECT_EQ(titlesEnd(), gridEnd());
    QTest::mouseClick(w->cmdWidth, Qt::LeftButton);
    EXPECT_EQ(w->width(), small.width()) << "back to narrow";
    tavtest::pump(20);
    EXPECT_EQ(titlesEnd(), gridEnd());

    // Scrolled fully right with the grid's vertical bar showing, the titles stay over their columns.
    QByteArray many;
    // Forty records are enough to bring up the vertical scroll bar, which the ASSERT below
    // requires. That bar narrows the viewport the titles must follow.
    for (int i = 0; i < 40; ++i)
        many += "000 20020101 1200      06195\r\n";
    loadFile("LOG_MANY.TXT", many);
    tavtest::pump(20);
    ASSERT_TRUE(w->grdLog->verticalScrollBar()->isVisible());
    QScrollBar *h = w->grdLog->horizontalScrollBar();
    // With the log scrolled fully right, the titles grid must take the same horizontal offset, so
    // the check compares where the last column sits in both grids.
    h->setValue(h->maximum());
    ASSERT_GT(h->value(), 0);
    const int last = w->model->columnCount() - 1;
    EXPECT_EQ(w->grdTitles->columnViewportPosition(last), w->grdLog->columnViewportPosition(last));
}

TEST_F(LogWindow, EntryDialogAddsFormatsAndGuardsTheLogbook)
{
    loadFile("LOG_TEST.TXT", kThree);
    w->cmdAddrecord_Click();
    frmLoginput *d = entry();
    ASSERT_TRUE(d && Windows::loaded(WindowId::frmLoginput));
    // The new record is numbered 003, the one after the last loaded record 002.
    EXPECT_EQ(d->windowTitle(), "Input Record 003");
    // Every guarded button is off while the entry is open. Format stays enabled because changing
    // columns does not touch the records.
    EXPECT_EQ(guarded(), QList<bool>(9, false)) << "nothing may move the record being entered";
    EXPECT_TRUE(w->cmdFormat->isEnabled());

    // Boxes 1, 3 and 6 are the start time, frequency and station. The time 930 is padded to 0930
    // and 6195.5 becomes 06195.500, while the untouched end time stays empty.
    d->txtLoginput[1]->setText("930");
    d->txtLoginput[3]->setText("6195.5");
    d->txtLoginput[6]->setText("Radio Japan");
    d->cmdOk_Click();
    EXPECT_FALSE(Windows::loaded(WindowId::frmLoginput));
    EXPECT_EQ(guarded(), QList<bool>(9, true));
    // logcount is the index of the last record, one less than the record count: 2 after loading
    // three records, 3 after this add.
    ASSERT_EQ(logStore().logcount(), 3);
    const LogRecord &r = logStore().records[3];
    EXPECT_EQ(r[LogStart], "0930");
    EXPECT_EQ(r[LogEnd], "");
    EXPECT_EQ(r[LogFreq], "06195.500");
    // The new record lands in row 4, one below its index, as in every other row.
    EXPECT_EQ(cell(4, 0), "003");
    EXPECT_EQ(cell(4, 7), "Radio Japan");

    // A frequency that does not fit its field keeps the dialog open.
    w->cmdAddrecord_Click();
    // Six digits before the decimal point exceed the five the frequency field holds (06195), so
    // the input is refused and nothing is added.
    d->txtLoginput[3]->setText("123456");
    d->cmdOk_Click();
    EXPECT_TRUE(Windows::loaded(WindowId::frmLoginput));
    EXPECT_EQ(dialogs.shown().last().title, "Input Error");
    EXPECT_EQ(logStore().logcount(), 3);
    // Cancel closes the dialog, so TearDown meets no open entry.
    d->cmdCancel_Click();
}

TEST_F(LogWindow, WithdrawnEntriesLeaveTheLogbookAsItWas)
{
    loadFile("LOG_TEST.TXT", kThree);
    // OK with nothing typed, Cancel, the close box and the panel's UnloadTools.
    for (int way = 0; way < 4; ++way) {
        w->cmdAddrecord_Click();
        frmLoginput *d = entry();
        ASSERT_TRUE(Windows::loaded(WindowId::frmLoginput));
        d->txtLoginput[2]->setText(way == 0 ? "" : "1000");
        if (way == 0)
            d->cmdOk_Click();
        else if (way == 1)
            d->cmdCancel_Click();
        else if (way == 2)
            d->close();
        else
            UnloadTools();
        EXPECT_FALSE(Windows::loaded(WindowId::frmLoginput)) << way;
        // logcount stays 2 each time: three records, nothing added.
        EXPECT_EQ(logStore().logcount(), 2) << way;
        // UnloadTools takes the logbook down with the entry, so there is no window left to check
        // the buttons on, and the loop ends.
        if (way == 3) {
            EXPECT_FALSE(Windows::loaded(WindowId::frmLog));
            break;
        }
        EXPECT_EQ(guarded(), QList<bool>(9, true)) << way;
    }
}

TEST_F(LogWindow, ChangeAndDeleteRecords)
{
    loadFile("LOG_TEST.TXT", kThree);
    // Row 0 is the blank row, so it counts as no selection: both Change and Delete answer with the
    // same message box and open nothing.
    w->selectCell(0, 1);
    w->cmdChangerecord_Click();
    w->cmdDeleterecord_Click();
    ASSERT_EQ(dialogs.shown().size(), 2);
    for (const ShownBox &b : dialogs.shown())
        EXPECT_EQ(b.text + "|" + b.title, "No record selected|Logging");

    // Row 2 is record 001.
    w->selectCell(2, 1);
    w->cmdChangerecord_Click();
    frmLoginput *d = entry();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->windowTitle(), "Change record 001");
    EXPECT_EQ(d->txtLoginput[3]->text(), "09410.500") << "trailing blanks dropped";
    EXPECT_EQ(d->txtLoginput[6]->text(), "");
    // Entered without decimals, the frequency is stored as the five-digit 09410, and 915 is padded
    // to 0915. The record count does not change.
    d->txtLoginput[3]->setText("9410");
    d->txtLoginput[2]->setText("915");
    d->cmdOk_Click();
    EXPECT_EQ(logStore().records[1][LogFreq], "09410");
    EXPECT_EQ(logStore().records[1][LogEnd], "0915");
    EXPECT_EQ(logStore().logcount(), 2);

    // Row 1 is record 000. vbOK answers the delete confirmation.
    w->selectCell(1, 4);
    dialogs.answer(vbOK);
    w->cmdDeleterecord_Click();
    // The frequency in the question keeps its field padding, so 06195 is followed by blanks.
    EXPECT_EQ(dialogs.shown().last().text, "You are sure you want to delete\nrecord 000 about frequency 06195    ?");
    ASSERT_EQ(logStore().logcount(), 1);
    // After 000 is deleted, the remaining records are renumbered from 000: the old 001 moves up to
    // row 1, and the old 002 becomes 001 in row 2.
    EXPECT_EQ(cell(1, 0), "000");
    EXPECT_EQ(cell(1, 4), "09410");
    EXPECT_EQ(cell(2, 0), "001");
    EXPECT_EQ(cell(2, 1), "20020101");
}

TEST_F(LogWindow, SaveReplacesTheFileAndReportsFailure)
{
    loadFile("LOG_TEST.TXT", kThree);
    // vbYes answers the question about replacing the existing file.
    dialogs.answer(vbYes);
    w->cmdSave_Click();
    EXPECT_EQ(dialogs.shown().last().title, "Save File");
    const QByteArray saved = dir.read("LOG/LOG_TEST.TXT");
    // Each of the three lines is written at full record width, 162 bytes including CRLF, however
    // short it was in the file read.
    EXPECT_EQ(saved.size(), 3 * 162);
    EXPECT_TRUE(saved.startsWith("000 20020101 1200      06195     45444 ENG BBC   "));

    // A save that cannot replace its target is reported, never followed by "saved".
    ASSERT_TRUE(QDir(dir.path()).mkpath("LOG/LOG_BLOCKED.TXT/inside"));
    G.filenames[FileKind::Log] = "LOG_BLOCKED.TXT";
    dialogs.answer(vbYes);
    const int before = int(dialogs.shown().size());
    w->cmdSave_Click();
    // Exactly two boxes appear, the replace question and the error, and no "saved" box follows.
    // The blocking directory is left as it was.
    ASSERT_EQ(dialogs.shown().size(), before + 2);
    EXPECT_EQ(dialogs.shown().last().title, "Error");
    EXPECT_TRUE(QFileInfo(dir.path() + "LOG/LOG_BLOCKED.TXT/inside").isDir());
}

TEST_F(LogWindow, AfterSaveAsTheLabelNamesTheFileSaveWrites)
{
    loadFile("LOG_2026.TXT", kThree);
    // The scripted file dialog returns the new name. The label must follow it, so that a later
    // Save writes the file the label shows.
    tavtest::answerSaveDialog("LOG_2027.TXT");
    w->cmdsaveas->click();
    ASSERT_TRUE(QFileInfo::exists(dir.path() + "LOG/LOG_2027.TXT"));
    EXPECT_EQ(w->lblDbname->text(), "LOG_2027.TXT");
}

TEST_F(LogWindow, LargerFileLoadsWhatFitsAndFullLogbookRefusesAdd)
{
    QByteArray big;
    // 1005 lines are more than the logbook holds. The reader keeps 1001 records and names the full
    // 1005 in its message.
    for (int i = 0; i < 1005; ++i)
        big += "000 20020101 1200      06195\r\n";
    loadFile("LOG_BIG.TXT", big);
    EXPECT_EQ(logStore().records.size(), 1001);
    EXPECT_EQ(dialogs.shown().last().title, "Logging");
    EXPECT_TRUE(dialogs.shown().last().text.contains("1005"));
    // With the logbook full, Add refuses before it opens any entry dialog.
    w->cmdAddrecord_Click();
    EXPECT_FALSE(Windows::loaded(WindowId::frmLoginput));
    EXPECT_TRUE(dialogs.shown().last().text.startsWith("The logbook is full"));
}

TEST_F(LogWindow, ColumnDialogAndSortDialog)
{
    // The mask has one digit per field. Its 1s at positions 0 and 3 show Date and Frequency, and
    // the record number column is always shown, which gives the three columns checked below.
    dir.write("loggridformat.ini", "100100000000000\r\n");
    // Unloading and showing the window again makes it reread the format file written just above.
    w->unload();
    w->showModeless();
    loadFile("LOG_TEST.TXT", kThree);
    EXPECT_EQ(w->model->columnCount(), 3);
    // The titles of the narrowed mask, and nothing left in the blank column.
    auto titles = [&] {
        QStringList t;
        for (int c = 0; c < w->grdTitles->columnCount(); ++c)
            t << (w->grdTitles->item(0, c) ? w->grdTitles->item(0, c)->text() : QString());
        return t.join('|');
    };
    EXPECT_EQ(titles(), "Nr|Date|Frequency|");

    auto *f = Windows::get<frmLogFormat>();
    f->load();
    EXPECT_EQ(f->lblLoglength->text(), "019");
    // Ticking field 13 raises the shown length from 019 to 024. Save writes the mask with that
    // field's digit set to 1.
    f->chkLogformat[13]->setValue(1);
    EXPECT_EQ(f->lblLoglength->text(), "024");
    f->cmdSave_Click();
    EXPECT_EQ(dir.read("loggridformat.ini"), "100100000000010\r\n");
    f->cmdOK_Click();
    // OK applies the new mask: four columns, with field 13 as the last.
    EXPECT_EQ(w->model->columnCount(), 4);
    EXPECT_EQ(w->model->fieldOfColumn(3), 13);

    auto *s = Windows::get<frmLogsort>();
    s->load();
    // The sort dialog opens on option 0. Its result orders the records by date and then by time.
    EXPECT_EQ(s->optSort->selected(), 0);
    s->cmdOK_Click();
    EXPECT_EQ(cell(1, 1) + cell(2, 1) + cell(3, 1), "200112312002010120020101");
    EXPECT_EQ(cell(2, 2), "15070") << "0800 before 1200 on the same day";
}

TEST_F(LogWindow, GetCurrentSettingWithoutReceiverAndStationCopy)
{
    // With this clock and setting, the current setting taken is an hour earlier: 00:59 on 1
    // January 2002 becomes 2359 on 20011231, so the date rolls back a day.
    Clock::set(QDateTime(QDate(2002, 1, 1), QTime(0, 59)));
    G.setupdata[3] = 1;
    updateClockTexts();
    loadFile("LOG_TEST.TXT", kThree);
    w->cmdAddrecord_Click();
    frmLoginput *d = entry();
    d->txtLoginput[3]->setText("5000");
    // A typed frequency makes the button ask before replacing anything. No leaves every box as it
    // was.
    dialogs.answer(vbNo);
    d->cmdGetcurrentsetting_Click();
    EXPECT_EQ(dialogs.shown().last().title, "Replace");
    EXPECT_EQ(d->txtLoginput[0]->text(), "") << "No keeps every box";
    d->txtLoginput[3]->clear();
    const int asked = int(dialogs.shown().size());
    d->cmdGetcurrentsetting_Click();
    EXPECT_EQ(dialogs.shown().size(), asked) << "an empty frequency box is filled without asking";
    EXPECT_EQ(d->txtLoginput[0]->text(), "20011231");
    EXPECT_EQ(d->txtLoginput[1]->text(), "2359");
    // With no receiver the button still fills the date and time, and it stays enabled.
    EXPECT_TRUE(d->cmdGetcurrentsetting->isEnabled());

    // A 100-character line with the name at 19 (20 chars), the country at 51 (3 chars), and
    // distance and bearing at 77 (12 chars). takeStationLine copies these into boxes 6, 5 and 7,
    // keeping the name's padding.
    QString line(100, QLatin1Char('.'));
    line.replace(19, 20, "Deutsche Welle      ");
    line.replace(51, 3, "GER");
    line.replace(77, 12, "1234km 045dg");
    EXPECT_TRUE(d->takeStationLine(line));
    EXPECT_EQ(d->txtLoginput[5]->text(), "GER");
    EXPECT_EQ(d->txtLoginput[6]->text(), "Deutsche Welle      ");
    EXPECT_EQ(d->txtLoginput[7]->text(), "1234km 045dg");
    d->cmdCancel_Click();
    // Once the entry is closed the line is refused, and takeStationLine returns false.
    EXPECT_FALSE(d->takeStationLine(line)) << "nothing while the entry is closed";
}

namespace {

// The same log store set-up as LogWindow, on top of the rig that runs the emulated receiver.
struct LogOnNrd545 : tavtest::Nrd545Rig {
    void SetUp() override
    {
        Nrd545Rig::SetUp();
        InitConstants();
        buildFileDirs();
        G.setupdata[6] = 1;
        resetLogStore();
    }
    void TearDown() override
    {
        Nrd545Rig::TearDown();
        resetLogStore();
    }
};

} // namespace

TEST_F(LogOnNrd545, GridClickTunesAndSetsModeAndEntryTakesTheReceiver)
{
    // go() must return a window, meaning the receiver is connected, before the logbook is opened.
    ASSERT_NE(go(), nullptr);
    // Without the date column every field moves one column left, so the frequency is column 3. The
    // ASSERT below checks this.
    dir.write("loggridformat.ini", "011111111111111\r\n"); // no date: the columns shift
    auto *w = Windows::get<frmLog>();
    w->showModeless();
    // The blank padding pushes the trailing l into the receiver setting field. That field later
    // comes back into box 13 and LogRxSetting.
    dir.write("LOG/LOG_RX.TXT", "000 20020101 1200      06195     45444 ENG BBC" + QByteArray(104, ' ') + "l    \r\n");
    G.filenames[FileKind::Log] = "LOG_RX.TXT";
    ASSERT_TRUE(runReader(FileKind::Log));
    ASSERT_EQ(w->model->fieldOfColumn(3), LogFreq);

    // Column 1 now holds the time, and clicking it leaves the emulator at 9650000 Hz.
    w->grdLog_Click(1, 1); // a time cell: nothing
    tavtest::pump(100);
    EXPECT_EQ(emu.cur.hz, 9650000);
    w->grdLog_Click(1, 3);
    // Tuning goes through the receiver link, so the test polls for up to 10 s. It waits for both
    // the 6195 kHz frequency and the mode the emulator reports as 3.
    ASSERT_TRUE(tavtest::waitFor([&] { return emu.cur.hz == 6195000 && emu.cur.mode == 3; }, 10000))
        << emu.cur.hz << " mode " << emu.cur.mode;
    EXPECT_EQ(w->txtFrequencyA->text().toDouble(), 6195.0) << "the hub wrote the window's frequency box";

    w->cmdAddrecord_Click();
    auto *d = Windows::existing<frmLoginput>();
    // Dialling the emulator changes the receiver behind the program's back. Get Current Setting
    // must read 7205 kHz back from it.
    emu.dial(7205000);
    d->cmdGetcurrentsetting_Click();
    EXPECT_EQ(d->txtLoginput[3]->text().toDouble(), 7205.0);
    EXPECT_EQ(d->txtLoginput[13]->text(), "l");
    d->cmdOk_Click();
    // The record stores the frequency as five digits, 07205, and the setting text l.
    EXPECT_EQ(logStore().records[1][LogFreq], "07205");
    EXPECT_EQ(logStore().records[1][LogRxSetting], "l");
}

namespace {

// The logbook, scratch pad and memory manager open beside the receiver-less
// panel, each closed with something the listener put in and did not save.
struct ClosePaths : LogWindow {
    // The original endProgram is kept so TearDown can restore it. Meanwhile a counter stands in
    // for it, so an Exit only counts instead of ending the test run.
    std::function<void(int)> savedEnd;
    int ended = 0;
    // The welcome window is loaded before the logbook fixture, and rxtype 0 makes Go open the
    // receiver-less panel.
    void SetUp() override
    {
        registerBuiltWindows();
        frmWelcome::instance()->load();
        LogWindow::SetUp();
        G.rxtype = 0;
        savedEnd = std::exchange(frmWelcome::endProgram, [this](int) { ++ended; });
    }
    void TearDown() override
    {
        frmWelcome::endProgram = savedEnd;
        frmWelcome::destroy();
        LogWindow::TearDown();
    }
    // Fails the row if the button is missing or disabled. As a helper, the ASSERT returns only
    // from click, and the checks after the close still run.
    static void click(QWidget *in, const char *name)
    {
        auto *b = in->findChild<QPushButton *>(QLatin1String(name));
        ASSERT_TRUE(b && b->isEnabled()) << name;
        QTest::mouseClick(b, Qt::LeftButton);
    }
};

// The order matches names[] in the test, which is indexed by Tool.
enum Tool { Log, Pad, Mem, Prop };
enum Path { PanelClose, PanelExit, CloseBox, CloseThenGo };
// Answers: vbYes Save, vbNo Discard, vbCancel; kSaveDropped Save, then the
// save is cancelled; 0 nothing changed, so no question.
constexpr int kSaveDropped = -1;

} // namespace

TEST_F(ClosePaths, ClosePathsWithUnsavedDataAsk)
{
    // Two memory records, at 9560 and 6070, in the wrong frequency order so that Sort changes
    // them. Each line is 82 characters with its padding and CRLF, which the mid and left at the
    // sort expectation rely on.
    const QString mem = memAr7030Record(0, 9560, 1, 1, 0, 0, 0) + QString(45, ' ') + "\r\n" +
                        memAr7030Record(1, 6070, 1, 1, 0, 0, 0) + QString(45, ' ') + "\r\n";
    // Ninety-eight blank lines follow the two filled cells in the saved memory file.
    const QString blankCells = QString(QString(80, ' ') + "\r\n").repeated(98);
    const QString names[] = {"Logging window", "Frequency Scratchpad", "Memory Management window", "Propagation window"};
    struct Row {
        Tool tool;
        Path path;
        int answer;
        bool typing = false; // the record is still in the entry dialog
    };
    // Each tool gets all four paths with Save, Discard and Cancel. It also gets a close with the
    // save dropped and a close with nothing changed. Two log rows close while the record is still
    // in the entry dialog.
    QList<Row> rows;
    for (Tool t : {Log, Pad, Mem, Prop}) {
        for (Path p : {PanelClose, PanelExit, CloseBox, CloseThenGo})
            for (int a : {vbYes, vbNo, vbCancel})
                rows.push_back({t, p, a});
        rows << Row{t, PanelClose, kSaveDropped} << Row{t, PanelClose, 0};
    }
    rows << Row{Log, PanelClose, vbYes, true} << Row{Log, CloseBox, vbNo, true};
    for (const Row &r : rows) {
        SCOPED_TRACE(QStringLiteral("tool %1 path %2 answer %3 %4").arg(r.tool).arg(r.path).arg(r.answer).arg(r.typing)
                         .toStdString());
        // The targets are removed so each row starts without them. A file exists afterwards only
        // if that row saved it.
        QFile::remove(dir.path() + "FSP/FSP_CLOSE.TXT");
        QFile::remove(dir.path() + "MEM/MEM_0CLOSE.TXT");
        QFile::remove(dir.path() + "PAN/PAN_CLOSE.TXT");
        // Go opens a fresh receiver-less panel for each row.
        frmWelcome::instance()->imgGo_Click();
        auto *panel = Windows::existing<frmNoRx>();
        ASSERT_TRUE(panel && panel->isLoadedForm());
        const bool changed = r.answer != 0, saving = r.answer == vbYes || r.answer == kSaveDropped;
        TavForm *tool = Windows::get(r.tool == Log   ? WindowId::frmLog
                                     : r.tool == Pad ? WindowId::frmScratchpad
                                     : r.tool == Mem ? WindowId::frmMemman
                                                     : WindowId::frmPropagation);
        tool->showModeless();
        QString file, expectSaved;
        if (r.tool == Log) {
            loadFile("LOG_TEST.TXT", kThree);
            file = "LOG/LOG_TEST.TXT";
            if (changed) {
                // Adding a 7100 kHz record is the log's unsaved change. In the typing rows OK is
                // never pressed, so the record stays in the entry dialog.
                click(w, "cmdAddrecord");
                entry()->txtLoginput[3]->setText("7100");
                if (!r.typing)
                    click(entry(), "cmdOk");
            }
            // The file is written whole, every record at its full width.
            for (int i = 0; i < 4; ++i)
                expectSaved += logLine(i, i < 3 ? logStore().records.at(i) : LogRecord{"", "", "", "07100"}) + "\r\n";
            // The first answer goes to the unsaved-data question, with kSaveDropped choosing Save.
            // A row with nothing changed queues Cancel, which no question ever takes.
            dialogs.answer(r.answer == kSaveDropped ? vbYes : r.answer ? r.answer : vbCancel);
            // Save then asks whether to replace LOG_TEST.TXT. vbNo there is how the save gets
            // dropped.
            if (saving)
                dialogs.answer(r.answer == vbYes ? vbYes : vbNo); // replace LOG_TEST.TXT?
        } else {
            if (r.tool == Pad) {
                file = "FSP/FSP_CLOSE.TXT";
                if (changed)
                    QTest::keyClicks(static_cast<lists::frmScratchpad *>(tool)->txtNotes[1], "Evening");
                // Ten lines of nine commas, with the typed note in the second line.
                expectSaved = ",,,,,,,,,\r\nEvening,,,,,,,,,\r\n" + QString(",,,,,,,,,\r\n").repeated(8);
            } else if (r.tool == Prop) {
                // Two and a half minutes measured and not recorded: the file
                // gets the measurement's own start and every minute since.
                file = "PAN/PAN_CLOSE.TXT";
                auto *prop = static_cast<frmPropagation *>(tool);
                // From 10:00:30, 150 one-second ticks reach 10:03:00. The expected file has lines
                // for 10:01 and 10:02, both with zero readings.
                Clock::set(QDateTime(QDate(2026, 3, 1), QTime(10, 0, 30)));
                if (changed) {
                    click(prop, "cmdStart");
                    QTest::keyClicks(prop->txtStation, "R. Vaticana");
                    for (int s = 0; s < 150; ++s) {
                        Clock::advanceSecs(1);
                        prop->tmrPropagation_Timer();
                    }
                }
                expectSaved = prop->lblDate->text() + "\r\n\r\nR. Vaticana\r\n";
                for (const char *m : {"01", "02"})
                    expectSaved += QStringLiteral("10:%1 000 000 000 000 000 000 000 000\r\n").arg(QLatin1String(m));
            } else {
                dir.write("MEM/MEM_0TEST.TXT", mem.toLatin1());
                G.filenames[FileKind::Memories] = "MEM_0TEST.TXT";
                ASSERT_TRUE(runReader(FileKind::Memories));
                file = "MEM/MEM_0CLOSE.TXT";
                if (changed) {
                    // vbYes answers the sort question, and the sort is the memory manager's
                    // unsaved change.
                    dialogs.answer(vbYes); // sort on frequency?
                    click(tool, "cmdSort");
                }
                // Sorted: 6070 kHz comes first and each record takes its new cell.
                expectSaved = QString(mem.mid(82) + mem.left(82)).replace(3, 3, "000").replace(85, 3, "001") + blankCells;
            }
            dialogs.answer(r.answer == kSaveDropped ? vbYes : r.answer ? r.answer : vbCancel);
            // file.mid(4) drops the FSP/, MEM/ or PAN/ prefix. An empty name cancels the file
            // dialog, so the save is dropped.
            tavtest::answerSaveDialog(r.answer == kSaveDropped ? "" : file.mid(4));
        }
        // What the file held before the close. Every answer but Save must leave it like this.
        const QByteArray before = dir.read(file);
        const qsizetype asked = dialogs.shown().size();
        ended = 0;
        switch (r.path) {
        case PanelClose: click(panel, "cmdClose"); break;
        case PanelExit: panel->findChild<QAction *>("mnuExit")->trigger(); break;
        case CloseBox: tool->close(); break;
        // Close unloads the panel unless a question kept it, and Go then opens the next one.
        case CloseThenGo: // the way to another receiver: Close, then Go
            panel->findChild<QAction *>("mnuClose")->trigger();
            if (!panel->isLoadedForm())
                frmWelcome::instance()->imgGo->click();
            break;
        }
        // Closing goes through the event loop, so the pump lets the questions and unloads finish.
        tavtest::pump(50);
        if (!changed) {
            EXPECT_EQ(dialogs.shown().size(), asked) << "nothing changed: no question";
        } else {
            ASSERT_GT(dialogs.shown().size(), asked);
            // The first box after the close must be the unsaved-data question with Save, Discard
            // and Cancel buttons.
            const ShownBox &q = dialogs.shown()[asked];
            EXPECT_EQ(q.title + "|" + q.text.section('\n', 0, 0),
                      "Unsaved data|The data in the " + names[r.tool] + " is not saved.");
            EXPECT_EQ(q.buttons, MsgButtons::SaveDiscardCancel);
        }
        // Cancel, or a Save that was then dropped, keeps the tool open with its data.
        const bool kept = r.answer == vbCancel || r.answer == kSaveDropped;
        EXPECT_EQ(QString::fromLatin1(dir.read(file)), r.answer == vbYes ? expectSaved : QString::fromLatin1(before));
        // endProgram is reached only by an Exit that nothing cancelled.
        EXPECT_EQ(ended, r.path == PanelExit && !kept ? 1 : 0);
        // The program's end unloads nothing but hides every window.
        EXPECT_EQ(tool->isLoadedForm(), kept || r.path == PanelExit);
        EXPECT_EQ(tool->isVisible(), kept);
        // A tool's own close box and Close-then-Go leave a panel loaded. Exit ends the program
        // without unloading it.
        EXPECT_EQ(panel->isLoadedForm(), kept || r.path != PanelClose);
        // Every window goes without a question before the next row.
        UnloadTools();
        panel->unload();
        DialogScript::answers.clear();
    }
    // Clock::clear undoes the fixed time that the propagation rows set.
    Clock::clear();
}
