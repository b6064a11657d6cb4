/*
 * Collects PDF pages in an in-memory buffer through a QPdfWriter, and save writes the buffer to
 * disk in one piece through AtomicFileWriter. The order is to construct, paint on device(), end
 * the painter, then save. printoutPath chooses the file name.
 */
#include "core/pdfprintout.h"

#include "core/clock.h"
#include "core/globals.h"
#include "core/textfile.h"

#include <QFileInfo>

namespace tav {

PdfPrintout::PdfPrintout(const QString &title)
{
    m_buffer.open(QIODevice::WriteOnly);
    m_writer = std::make_unique<QPdfWriter>(&m_buffer);
    // The resolution a high-resolution printer gives, so a page is laid out
    // alike on paper and in the file.
    m_writer->setResolution(1200);
    m_writer->setTitle(title);
    m_writer->setCreator(QStringLiteral("Tavorin"));
}

bool PdfPrintout::save(const QString &path, QString *error)
{
    // An empty buffer means nothing reached the writer. No file is written, and an earlier file of
    // that name stays.
    if (m_buffer.data().isEmpty()) {
        if (error)
            *error = failedWriteText(path, QStringLiteral("nothing was drawn"));
        return false;
    }
    AtomicFileWriter w(path);
    w.write(m_buffer.data());
    if (w.commit())
        return true;
    if (error)
        *error = failedWriteText(path, w.error());
    return false;
}

QString printoutPath(QString folder, const QString &fileHeld, const QString &unnamed)
{
    if (folder.isEmpty())
        folder = G.datapath;
    ensureDir(folder);
    QString name = fileHeld;
    // With dot > 0, a name that starts with a dot keeps it; "log.txt" becomes "log.pdf".
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot > 0)
        name.truncate(dot);
    if (!name.isEmpty())
        return folder + name + QStringLiteral(".pdf");
    name = unnamed + Clock::now().toString(QStringLiteral("yyyyMMdd_HHmmss"));
    QString path = folder + name + QStringLiteral(".pdf");
    // Numbering starts at 2: name_2.pdf, then name_3.pdf, up to the first free name.
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = folder + name + QLatin1Char('_') + QString::number(n) + QStringLiteral(".pdf");
    return path;
}

} // namespace tav
