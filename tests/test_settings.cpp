// The settings file and the window positions file: reading, writing, defaults.
#include "core/globals.h"
#include "core/settings.h"
#include "core/textfile.h"
#include "support/mutate.h"
#include "support/testenv.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace tav;
using tavtest::crlf;

namespace {

// Builds a whole 35-line settings file: data directory, latitude, longitude and receiver type,
// then 31 numbers, each after a leading blank, so that list index k + 3 holds setupdata(k).
QStringList fullFile(const QString &datapath, const QString &type = QStringLiteral(" 1"))
{
    QStringList l{datapath, QStringLiteral("5130N"), QStringLiteral("00007W"), type};
    // Every number is setupDefault(k) except setupdata 1, 3, 4 and 8, which get 2, 1, 3 and 1; the
    // double branch makes the whole conditional a double.
    for (int k = 1; k <= 31; ++k)
        l << QStringLiteral(" %1").arg(k == 1 ? 2 : (k == 3 ? 1 : (k == 4 ? 3 : (k == 8 ? 1 : double(setupDefault(k))))));
    return l;
}

// Each test gets its own scratch directory, and the settings files these tests read and write are
// kept inside it.
struct SettingsFile : ::testing::Test {
    tavtest::ScratchDir dir;
};

} // namespace

TEST_F(SettingsFile, ReadsTextLinesTypeAndNumbers)
{
    QStringList lines = fullFile(dir.path());
    lines[7] = QStringLiteral(" 5.5"); // setupdata(4)
    lines[6] = QStringLiteral("-2");   // setupdata(3)
    dir.write("tavorin2.ini", crlf(lines));
    SettingsReadResult r = readSettingsFile();
    // The file was found, had every line, and no value in it had to be replaced.
    EXPECT_TRUE(r.found);
    EXPECT_TRUE(r.complete);
    EXPECT_FALSE(r.repaired);
    EXPECT_EQ(G.datapath, dir.path());
    EXPECT_EQ(G.rxlatitude, "5130N");
    EXPECT_EQ(G.rxlongitude, "00007W");
    EXPECT_EQ(G.rxtype, 1);
    EXPECT_EQ(G.setupdata[1], 2);
    // A negative number written without the leading blank reads as -2.
    EXPECT_EQ(G.setupdata[3], -2);
    // The exact float comparison holds because 5.5 is held exactly in binary.
    EXPECT_EQ(G.setupdata[4], 5.5f);
    // The directory the file was read from is kept, and a save writes back into it as well.
    EXPECT_EQ(G.settingsReadDir, dir.path());
}

TEST_F(SettingsFile, ReceiverTypeIsRoundedHalfToEvenAndTextReadsZero)
{
    QStringList lines = fullFile(dir.path(), QStringLiteral("2.5"));
    applySettingsLines(lines);
    // 2.5 goes down to 2 and 3.5 up to 4: a half goes to the even neighbour.
    EXPECT_EQ(G.rxtype, 2);
    lines[3] = QStringLiteral("3.5");
    applySettingsLines(lines);
    EXPECT_EQ(G.rxtype, 4);
    lines[3] = QStringLiteral("abc");
    applySettingsLines(lines);
    // Text that is no number gives type 0; the repaired flag is not checked for it.
    EXPECT_EQ(G.rxtype, 0);
    lines[3] = QStringLiteral("1e9"); // not the AR7030 its first digit reads: told, and no receiver
    EXPECT_TRUE(applySettingsLines(lines).repaired);
    EXPECT_EQ(G.rxtype, 0);
    lines[3] = QString(400, QLatin1Char('9')); // too large to read, not the 0 it would read as: told
    EXPECT_TRUE(applySettingsLines(lines).repaired);
    EXPECT_EQ(G.rxtype, 0);
    lines[3] = QStringLiteral(" 7"); // kept as read: the welcome window, which knows the models, replaces it
    applySettingsLines(lines);
    EXPECT_EQ(G.rxtype, 7);
}

TEST_F(SettingsFile, ShortFileGivesDialogDefaultsNotZeros)
{
    // Only the four text lines: every number falls back to its set-up dialog default rather than
    // 0.
    SettingsReadResult r = applySettingsLines({dir.path(), "5130N", "00007W", " 4"});
    EXPECT_FALSE(r.complete);
    EXPECT_EQ(G.rxtype, 4);
    EXPECT_EQ(G.setupdata[1], 1);  // COM 1
    EXPECT_EQ(G.setupdata[4], 2);
    EXPECT_EQ(G.setupdata[5], 1);
    EXPECT_EQ(G.setupdata[6], 1);
    EXPECT_EQ(G.setupdata[7], 15);
    for (int k = 14; k <= 17; ++k)
        EXPECT_EQ(G.setupdata[k], 1) << k;
    EXPECT_EQ(G.setupdata[23], 1);
    EXPECT_EQ(G.setupdata[24], 3);
    EXPECT_EQ(G.setupdata[25], 9);
    EXPECT_EQ(G.setupdata[26], 50);
    EXPECT_EQ(G.setupdata[27], 20);
    // setupdata(3)'s default is 0 itself.
    EXPECT_EQ(G.setupdata[3], 0);
}

TEST_F(SettingsFile, MissingFileStartsWithDefaults)
{
    // Nothing is written into the scratch directory first, so the read finds no file.
    SettingsReadResult r = readSettingsFile();
    EXPECT_FALSE(r.found);
    EXPECT_EQ(G.rxtype, 0);
    EXPECT_EQ(G.datapath, QDir::homePath() + "/DiDuzu/");
    EXPECT_EQ(G.setupdata[1], 1);
    EXPECT_EQ(G.setupdata[7], 15);
}

TEST_F(SettingsFile, OutOfRangeTableIndexesFallBack)
{
    QStringList lines = fullFile(dir.path());
    lines[4] = QStringLiteral(" 9");    // port 9
    lines[5] = QStringLiteral(" 12");   // target area 12
    lines[11] = QStringLiteral(" 2.5"); // start step 2.5
    lines[13] = QStringLiteral(" 3");   // a yes/no setting of 3
    SettingsReadResult r = applySettingsLines(lines);
    // Each value outside its table is replaced, and the result says so.
    EXPECT_TRUE(r.repaired);
    // Port 9 falls back to 1, while the target area, start step and yes/no setting each fall back
    // to 0.
    EXPECT_EQ(G.setupdata[1], 1);
    EXPECT_EQ(G.setupdata[2], 0);
    EXPECT_EQ(G.setupdata[8], 0);
    EXPECT_EQ(G.setupdata[10], 0);
    // An empty data directory line names no place to keep anything: the
    // default one, and the listener is told.
    lines = fullFile(QString());
    r = applySettingsLines(lines);
    EXPECT_TRUE(r.repaired);
    EXPECT_EQ(G.datapath, QDir::homePath() + "/DiDuzu/");
}

TEST_F(SettingsFile, ThirtySixthLineIsReadAndDroppedByTheNextSave)
{
    QStringList lines = fullFile(dir.path());
    // Two lines past the 35th: the first of them lands in setupdata(32).
    lines << QStringLiteral(" 77") << QStringLiteral(" 88");
    applySettingsLines(lines);
    EXPECT_EQ(G.setupdata[32], 77);
    const QStringList written = settingsLines();
    // settingsLines writes a fixed 35 lines, so setupdata(32) is left out.
    EXPECT_EQ(written.size(), 35);
    EXPECT_FALSE(written.contains(" 77"));
}

TEST_F(SettingsFile, WritesThirtyFiveLinesInNumberFormAndRoundTrips)
{
    QStringList lines = fullFile(dir.path());
    lines[10] = QStringLiteral("5");   // hand-written, comes back with a blank
    lines[29] = QStringLiteral("0.5"); // comes back as " .5"
    applySettingsLines(lines);
    // The lines come from a list, not a file, so the read directory is set by hand.
    G.settingsReadDir = dir.path();
    QString error;
    ASSERT_TRUE(saveSettingsFile(&error)) << error.toStdString();
    const QByteArray raw = dir.read("tavorin2.ini");
    // 35 CRLF pairs: every line, the last included, ends with CRLF.
    EXPECT_EQ(raw.count("\r\n"), 35);
    auto back = readTextLines(dir.file("tavorin2.ini"));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->at(3), " 1");
    EXPECT_EQ(back->at(10), " 5");
    EXPECT_EQ(back->at(29), " .5");
    const auto before = G.setupdata;
    resetProgramState();
    readSettingsFile();
    // Saved, cleared and read back, the whole setupdata array comes back equal.
    EXPECT_EQ(G.setupdata, before);
}

TEST_F(SettingsFile, GermanLocaleReadsAndWritesTheSameText)
{
    // A German locale uses a comma as decimal separator, yet the file keeps its point both ways.
    tavtest::GermanLocale de;
    ASSERT_TRUE(de.active());
    QStringList lines = fullFile(dir.path());
    lines[6] = QStringLiteral(" 5.5");
    applySettingsLines(lines);
    EXPECT_EQ(G.setupdata[3], 5.5f);
    EXPECT_EQ(settingsLines().at(6), " 5.5");
}

TEST_F(SettingsFile, SaveWritesIntoDatapathAndWhereTheFileWasRead)
{
    const QString data = dir.path() + "data/";
    // datapath is a data subdirectory that does not exist yet, while the file itself lies in the
    // scratch directory.
    QStringList lines = fullFile(data);
    dir.write("tavorin2.ini", crlf(lines));
    readSettingsFile();
    // Changed after the read, so only the save can put 7 into the file read next.
    G.setupdata[4] = 7;
    QString error;
    ASSERT_TRUE(saveSettingsFile(&error)) << error.toStdString();
    EXPECT_TRUE(QFile::exists(data + "tavorin2.ini")) << "the data directory is created when needed";
    resetProgramState();
    readSettingsFile(); // the next start reads from the current directory
    EXPECT_EQ(G.setupdata[4], 7);
}

TEST_F(SettingsFile, FailedSaveIsReported)
{
    // No directory can be made under /proc, so the save fails.
    G.datapath = QStringLiteral("/proc/no-such-place/");
    QString error;
    EXPECT_FALSE(saveSettingsFile(&error));
    EXPECT_TRUE(error.contains("/proc/no-such-place/")) << error.toStdString();
}

// ---- positions ----

TEST(Positions, ReadRules)
{
    // Line i sets window i: the left value before the comma, the top after it.
    applyPositionLines({" 1500, 300", " 100, 200, 300", " 1500", "abc,7", "-200,-10"});
    EXPECT_EQ(G.formleft[1], 1500);
    EXPECT_EQ(G.formtop[1], 300);
    EXPECT_EQ(G.formleft[2], 100);
    EXPECT_EQ(G.formtop[2], 300); // the last comma wins
    EXPECT_EQ(G.formleft[3], 1500);
    EXPECT_EQ(G.formtop[3], 0); // no comma: unchanged
    EXPECT_EQ(G.formleft[4], 0);
    EXPECT_EQ(G.formtop[4], 7);
    EXPECT_EQ(G.formleft[5], -200);
    // A window with no line keeps 0.
    EXPECT_EQ(G.formleft[11], 0);
}

TEST(Positions, HugeValuesNeitherOverflowNorSurviveTheWrite)
{
    QStringList lines;
    for (int i = 0; i < 50; ++i) // a 46th line and beyond are ignored
        lines << QStringLiteral(" 99999999999999, -40000");
    applyPositionLines(lines);
    // Too large for an int, the left value is held at INT32_MAX, while -40000 is kept as read.
    EXPECT_EQ(G.formleft[1], INT32_MAX);
    EXPECT_EQ(G.formtop[1], -40000);
    const QStringList out = positionLines();
    // However many lines were read, 45 are written, one per window.
    EXPECT_EQ(out.size(), 45);
    // The held left value is written as 0, and a negative number takes the minus in place of the
    // leading blank.
    EXPECT_EQ(out[0], " 0,-40000");
}

TEST(Positions, StoreRuleAndLimits)
{
    // With 3000 as the last argument, a left of -2000 is stored as -1500, while a left of -1000 is
    // kept and a top of -50 is stored as 0.
    storePosition(5, -2000, 100, 3000);
    EXPECT_EQ(G.formleft[5], -1500);
    storePosition(5, -1000, -50, 3000);
    EXPECT_EQ(G.formleft[5], -1000);
    EXPECT_EQ(G.formtop[5], 0);
    // On writing, 40000 is kept while 40001 and -40001 each become 0.
    G.formleft[6] = 40000;
    G.formleft[7] = 40001;
    G.formtop[7] = -40001;
    const QStringList out = positionLines();
    EXPECT_EQ(out[5], " 40000, 0");
    EXPECT_EQ(out[6], " 0, 0");
    // out[i] holds window i + 1, so window 5 is out[4].
    EXPECT_EQ(out[4], "-1000, 0");
}

TEST(Positions, FileWrittenAlwaysHasFortyFiveLines)
{
    tavtest::ScratchDir dir;
    // Only two lines, for windows 1 and 2.
    dir.write("formpositions.ini", " 10, 20\r\n 30, 40\r\n");
    G.datapath = dir.path();
    ASSERT_TRUE(readPositionsFile());
    EXPECT_EQ(G.formleft[2], 30);
    QString error;
    ASSERT_TRUE(savePositionsFile(&error));
    auto lines = readTextLines(dir.file("formpositions.ini"));
    ASSERT_TRUE(lines);
    // The save writes all 45 lines, the windows without a line as " 0, 0".
    EXPECT_EQ(lines->size(), 45);
    EXPECT_EQ(lines->at(0), " 10, 20");
    EXPECT_EQ(lines->at(44), " 0, 0");
}
