// The printed memory list through the manager's Print: what is drawn line by
// line (a recording paint device), page breaks, and the PDF made when no
// printer is set up, read back for its text.
#include "memories/memprint.h"
#include "hub/frmSavefile.h"
#include "drivers/receiver.h"
#include "memories/memtext.h"
#include "support/diskfaults.h"
#include "support/memrig.h"

#include <QPaintEngine>
#include <QPainter>
#include <QRegularExpression>

using namespace tav;

namespace {

// A page that records every text drawn on it, with its position.
class RecordingEngine : public QPaintEngine {
public:
    // One drawn text run: the baseline point handed to drawTextItem, the text, the font family and
    // point size it was drawn in, and the page number held by the engine at that moment.
    struct Text {
        QPointF at;
        QString text;
        QString family;
        qreal pointSize;
        int page;
    };
    QList<Text> texts;
    // The engine never advances this itself; the new-page callback in the first test writes it, so
    // every text drawn after a break carries the new number.
    int page = 0;
    // Beginning and ending always succeed, and state changes and pixmaps are ignored, so only text
    // reaches the recorded list.
    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState &) override {}
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
    void drawTextItem(const QPointF &p, const QTextItem &item) override
    {
        texts << Text{p, item.text(), item.font().family(), item.font().pointSizeF(), page};
    }
    Type type() const override { return QPaintEngine::User; }
};

// A paint device 800 pixels wide at 96 dpi with a height chosen per test, so the height alone
// decides where drawMemLines has to ask for a new page.
class RecordingPage : public QPaintDevice {
public:
    explicit RecordingPage(int heightPx) : m_height(heightPx) {}
    RecordingEngine engine;
    // QPaintDevice declares paintEngine const, but the engine has to record, hence the const_cast;
    // the engine is a member and lives exactly as long as the page.
    QPaintEngine *paintEngine() const override { return const_cast<RecordingEngine *>(&engine); }

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth: return 800;
        case PdmHeight: return m_height;
        case PdmWidthMM: return 210;
        case PdmHeightMM: return 297;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return 96;
        case PdmDepth: return 32;
        case PdmNumColors: return INT_MAX;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return 1 * devicePixelRatioFScale();
        default: return 0;
        }
    }

private:
    int m_height;
};

// The text lines of a PDF as Qt writes them: each drawn line is one text
// object whose glyph codes the font's ToUnicode map turns back into text.
QStringList pdfTextLines(const QByteArray &pdf)
{
    QList<QByteArray> streams;
    // Each match is a stream dictionary followed by the stream keyword; its data runs from just
    // after that line to the next "endstream", and a stream without an end stops the scan.
    static const QRegularExpression streamRe(QStringLiteral("<<((?:(?!>>\\s*stream).)*?)>>\\s*stream\\r?\\n"),
                                             QRegularExpression::DotMatchesEverythingOption);
    const QString latin = QString::fromLatin1(pdf);
    auto it = streamRe.globalMatch(latin);
    while (it.hasNext()) {
        const auto m = it.next();
        const int start = int(m.capturedEnd());
        const int end = int(pdf.indexOf("endstream", start));
        if (end < 0)
            break;
        QByteArray data = pdf.mid(start, end - start);
        // qUncompress expects the uncompressed length as four big-endian bytes in front of the
        // zlib data, so a generous length is guessed from the compressed size: a 100-byte stream
        // gives 100 * 40 + 4096 = 8096.
        if (m.captured(1).contains(QLatin1String("FlateDecode"))) {
            QByteArray sized(4, 0);
            const quint32 guess = quint32(data.size()) * 40 + 4096;
            sized[0] = char(guess >> 24);
            sized[1] = char(guess >> 16);
            sized[2] = char(guess >> 8);
            sized[3] = char(guess);
            data = qUncompress(sized + data);
        }
        streams << data;
    }
    // Glyph code to character, gathered from the bfrange sections of every stream before any text
    // is read, since the text streams come before or after the fonts in no fixed order.
    QMap<int, QChar> cmap;
    static const QRegularExpression hexRe(QStringLiteral("<([0-9A-Fa-f]+)>"));
    for (const QByteArray &s : streams) {
        const QString t = QString::fromLatin1(s);
        static const QRegularExpression rangeRe(QStringLiteral("beginbfrange(.*?)endbfrange"),
                                                QRegularExpression::DotMatchesEverythingOption);
        auto ranges = rangeRe.globalMatch(t);
        while (ranges.hasNext()) {
            for (const QString &line : ranges.next().captured(1).split(QLatin1Char('\n'))) {
                QList<int> v;
                auto hx = hexRe.globalMatch(line);
                while (hx.hasNext())
                    v << hx.next().captured(1).toInt(nullptr, 16);
                // Lines with fewer than three hex values, such as section headers or blank lines,
                // carry no mapping and are skipped.
                if (v.size() < 3)
                    continue;
                // The array form <first> <last> [<u1> <u2> ...] maps first, first+1, and so on to
                // each listed value in turn; the plain form maps the whole run to consecutive
                // characters, e.g. <0003> <0005> <0041> maps codes 3, 4, 5 to 0x41, 0x42, 0x43.
                if (line.contains(QLatin1Char('[')))
                    for (int k = 2; k < v.size(); ++k)
                        cmap[v[0] + k - 2] = QChar(v[k]);
                else
                    for (int c = v[0]; c <= v[1]; ++c)
                        cmap[c] = QChar(v[2] + c - v[0]);
            }
        }
    }
    QStringList lines;
    for (const QByteArray &s : streams) {
        const QString t = QString::fromLatin1(s);
        // Only streams that show text with Tj are read as content, which keeps font program and
        // ToUnicode streams out of the lines.
        if (!t.contains(QLatin1String(" Tj")))
            continue;
        static const QRegularExpression btRe(QStringLiteral("BT(.*?)ET"), QRegularExpression::DotMatchesEverythingOption);
        auto blocks = btRe.globalMatch(t);
        while (blocks.hasNext()) {
            QString line;
            // Every BT...ET text object becomes one line; its hex strings are cut into four-digit
            // glyph codes, a code missing from the map becomes '?', and any whitespace character
            // becomes a plain space so the result does not hang on which space glyph the font
            // used.
            auto hx = hexRe.globalMatch(blocks.next().captured(1));
            while (hx.hasNext()) {
                const QString h = hx.next().captured(1);
                for (int k = 0; k + 4 <= h.size(); k += 4) {
                    QChar c = cmap.value(h.mid(k, 4).toInt(nullptr, 16), QLatin1Char('?'));
                    line += c.isSpace() ? QLatin1Char(' ') : c;
                }
            }
            lines << line;
        }
    }
    return lines;
}

// Trims each line and drops blank ones, because an empty list line draws no text object in the PDF
// and so leaves no line to compare against.
QStringList trimmedNonEmpty(const QStringList &lines)
{
    QStringList out;
    for (const QString &l : lines)
        if (!l.trimmed().isEmpty())
            out << l.trimmed();
    return out;
}

class MemPrint : public ::testing::Test, public tavtest::MemRig {
protected:
    void SetUp() override
    {
        // Printing goes to a PDF for every test here, so no printer is needed; TearDown switches
        // this off again.
        setMemPrintToPdf(true);
        open(2);
        MemImage &img = memState().image;
        // Every cell from 0 to 199 starts empty, so only cells 3 and 4 hold data and cell 3 alone
        // has an alpha tag.
        for (int i = 0; i <= 199; ++i)
            img.setRecord(i, memEmptyRecord(i));
        img.setRecord(3, QStringLiteral("MEM003 09650000 4 01 1 0 @@@ @@@ @"));
        img.setInfo(3, QStringLiteral("Radio Austria"));
        img.setRecord(4, QStringLiteral("MEM004 15400000 2 02 0 1 @@@ @@@ @"));
        mm->memcmdenabler(true);
    }
    void TearDown() override
    {
        setMemPrintToPdf(false);
        close();
    }
};

} // namespace

TEST_F(MemPrint, DrawsEveryLineInCourierTopToBottomWithPageBreaks)
{
    QStringList lines;
    for (int i = 0; i < 130; ++i)
        lines << QStringLiteral("line %1").arg(i);
    lines[7].clear();
    RecordingPage page(1000);
    // Starting at 1 means the first break stamps page 1 while texts on the first page keep the
    // engine's initial 0.
    int pages = 1;
    {
        QPainter p(&page);
        ASSERT_TRUE(drawMemLines(p, lines, [&] {
            page.engine.page = pages++;
            return true;
        }));
    }
    const auto &texts = page.engine.texts;
    ASSERT_EQ(texts.size(), 129) << "an empty line is a line of space, not a text";
    EXPECT_GT(pages, 1);
    for (int k = 0; k < texts.size(); ++k) {
        EXPECT_EQ(texts[k].family, QStringLiteral("Courier New"));
        EXPECT_EQ(texts[k].pointSize, 10);
        // Baselines only move down within one page; after a break y starts again from the top, so
        // pairs across a break are not compared.
        if (k > 0 && texts[k].page == texts[k - 1].page) {
            EXPECT_GT(texts[k].at.y(), texts[k - 1].at.y());
        }
        // No baseline may fall below the 1000-pixel page height.
        EXPECT_LE(texts[k].at.y(), 1000);
    }
    EXPECT_EQ(texts.first().text, QStringLiteral("line 0"));
    EXPECT_EQ(texts.last().text, QStringLiteral("line 129"));
    // A page that will take no more ends the drawing.
    RecordingPage small(100);
    QPainter p2(&small);
    // 130 lines cannot fit a 100-pixel page, so the callback is asked for a new page, and its
    // false makes drawMemLines give up and return false.
    EXPECT_FALSE(drawMemLines(p2, lines, [] { return false; }));
}

TEST_F(MemPrint, PrintWithoutAPrinterMakesAPdfNamedAfterTheMemoryFile)
{
    // The list is saved under this name first, so the PDF takes the memory file's name.
    G.filenames[FileKind::Memories] = QStringLiteral("MEM_2bdx.TXT");
    ensureDir(G.filedirs[FileKind::Memories]);
    ASSERT_TRUE(mm->memram2file(G.filedirs[FileKind::Memories] + G.filenames[FileKind::Memories]).ok); // saved
    Windows::get<frmSavefile>()->setKind(FileKind::BandScan); // another kind used last must not name the list
    G.filenames[FileKind::BandScan] = QStringLiteral("SAN_band.TXT");
    // From and To are entered in reverse; the question still shows cells 3 to 5 in rising order.
    mm->txtFrom->setText(QStringLiteral("5"));
    mm->txtTo->setText(QStringLiteral("3"));
    // The scripted Yes answers the print question; the second dialog shown is the report that
    // names the PDF path.
    dialogs.answer(vbYes);
    mm->cmdPrint_Click();
    ASSERT_GE(dialogs.shown().size(), 2);
    EXPECT_EQ(dialogs.shown()[0].title, QStringLiteral("Memories to Printer"));
    EXPECT_EQ(dialogs.shown()[0].text, QStringLiteral("You want to print the contents\nof memorycells   3  to   5\n"
                                                      "including the filled-in alpha tags"));
    EXPECT_EQ(lastTitle(), QStringLiteral("Memories to Printer"));
    const QString pdf = mm->printPdfPath();
    EXPECT_TRUE(lastText().contains(pdf));
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << pdf.toStdString();
    const QStringList got = trimmedNonEmpty(pdfTextLines(f.readAll()));
    // The PDF's text must match memPrintLines for the same range and file name, line for line once
    // blank lines are dropped.
    const QStringList want = trimmedNonEmpty(memPrintLines(memState().image, 3, 5, 2, G.filenames[FileKind::Memories]));
    EXPECT_EQ(got, want);
    ASSERT_GE(got.size(), 5);
    // The heading is the file name in capitals, although it was set in mixed case.
    EXPECT_EQ(got[0], QStringLiteral("MEM_2BDX.TXT"));
    EXPECT_TRUE(got[2].startsWith(QStringLiteral("003 09650.000   AM  Int -20 dB  Slw  Radio Austria")))
        << got[2].toStdString();

    // A print past the size limit keeps the earlier printout and names the cause.
    f.seek(0);
    const QByteArray filePdf = f.readAll();
    f.close();
    {
        // The size limit holds only inside this scope, so the PDF write fails here while the
        // writes that follow are unaffected.
        tavtest::FileSizeLimit limit(1000);
        dialogs.answer(vbYes);
        mm->cmdPrint_Click();
    }
    EXPECT_EQ(lastTitle(), QStringLiteral("Error"));
    EXPECT_TRUE(lastText().contains(QStringLiteral("too large"))) << lastText().toStdString();
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The failed print left the earlier PDF unchanged, byte for byte.
    EXPECT_EQ(f.readAll(), filePdf);
    f.close();

    // Fetched, the list is no longer the file's: its PDF leaves the file's be.
    clickAnswered(mm->cmdFetch);
    clickAnswered(mm->cmdPrint);
    // The new path is read from the report's text after "saved as ".
    const QString fetchedPdf = lastText().section(QStringLiteral("saved as "), 1);
    EXPECT_TRUE(QFile::exists(fetchedPdf) && fetchedPdf != pdf) << fetchedPdf.toStdString();
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), filePdf);
}

TEST_F(MemPrint, APrintThatCannotBeDoneIsReportedNotAnnounced)
{
    G.filenames[FileKind::Memories] = QStringLiteral("MEM_2x.TXT");
    // A plain file named "no" takes the place of the first directory on this path, so the
    // directories cannot be created and the print fails.
    G.filedirs[FileKind::Memories] = dir.path() + QStringLiteral("no/such/\x01dir/");
    QFile blocker(dir.path() + QStringLiteral("no"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)); // a file where the directory should be
    blocker.close();
    dialogs.answer(vbYes);
    mm->cmdPrint_Click();
    EXPECT_EQ(lastTitle(), QStringLiteral("Error"));
    EXPECT_TRUE(lastText().startsWith(QStringLiteral("The memory list could not be printed")));

    // Nothing to print.
    memState().image.reset(goModel().lastCell);
    tav::DialogScript::shown.clear();
    mm->cmdPrint_Click();
    EXPECT_EQ(lastTitle(), QStringLiteral("Nothing to Print"));
    EXPECT_EQ(dialogs.shown().size(), 1);
}
