#include "core/pdfprintout.h"

#include "core/textfile.h"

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

} // namespace tav
