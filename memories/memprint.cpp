/*
 * Prints a list of text lines in a fixed-pitch font, to the default printer or, when PDF output is
 * forced or no default printer exists, to a PDF saved at the given path. drawMemLines lays the
 * lines out down each page and asks its callback for a new page when the next line would pass the
 * bottom. printMemLines picks the target, draws, ends the painter and reports the result in a
 * MemPrintOutcome.
 */
#include "memories/memprint.h"

#include "core/pdfprintout.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

namespace tav {

namespace {
bool g_pdfOnly = false;
}

void setMemPrintToPdf(bool pdfOnly) { g_pdfOnly = pdfOnly; }

bool drawMemLines(QPainter &painter, const QStringList &lines, const std::function<bool()> &newPage)
{
    QFont font(QStringLiteral("Courier New"), 10);
    font.setStyleHint(QFont::Courier);
    font.setFixedPitch(true);
    painter.setFont(font);
    const QFontMetrics fm(painter.font(), painter.device());
    const int lineHeight = fm.lineSpacing();
    const int pageHeight = painter.device()->height();
    int y = fm.ascent();
    for (const QString &line : lines) {
        // The y > ascent test keeps the first line of a page from forcing another page, even on a
        // page shorter than one line.
        if (y + fm.descent() > pageHeight && y > fm.ascent()) {
            if (!newPage())
                return false;
            y = fm.ascent();
        }
        // Empty lines draw nothing but still take a line's height.
        if (!line.isEmpty())
            painter.drawText(0, y, line);
        y += lineHeight;
    }
    return true;
}

MemPrintOutcome printMemLines(const QStringList &lines, const QString &pdfPath)
{
    MemPrintOutcome out;
    if (g_pdfOnly || QPrinterInfo::defaultPrinter().isNull()) {
        out.pdfPath = pdfPath;
        PdfPrintout pdf(QStringLiteral("Memories"));
        QPainter painter;
        if (!painter.begin(&pdf.device())) {
            out.error = QStringLiteral("The print job failed");
            return out;
        }
        const bool drawn = drawMemLines(painter, lines, [&pdf] { return pdf.device().newPage(); });
        // The painter is ended even after a failed draw, and the PDF is saved only when both the
        // draw and the end succeeded.
        const bool ended = painter.end();
        if (!drawn || !ended)
            out.error = QStringLiteral("The print job failed");
        else
            out.ok = pdf.save(pdfPath, &out.error);
        return out;
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QStringLiteral("Memories"));
    QPainter painter;
    if (!painter.begin(&printer)) {
        out.error = QStringLiteral("The printer cannot be used");
        return out;
    }
    const bool drawn = drawMemLines(painter, lines, [&printer] { return printer.newPage(); });
    const bool ended = painter.end();
    out.ok = drawn && ended && printer.printerState() != QPrinter::Error;
    if (!out.ok)
        out.error = QStringLiteral("The print job failed");
    return out;
}

} // namespace tav
