#pragma once
// A printout that goes to a PDF file where no printer is set up. The pages
// are drawn into memory and the file takes its place only whole (as every
// save does), so a full disk or a size limit leaves an earlier printout of
// the same name as it was, and the reason is named.

#include <QBuffer>
#include <QPdfWriter>
#include <QString>
#include <memory>

namespace tav {

class PdfPrintout {
public:
    explicit PdfPrintout(const QString &title);
    PdfPrintout(const PdfPrintout &) = delete;
    PdfPrintout &operator=(const PdfPrintout &) = delete;

    // Where the pages are drawn (begin a QPainter on it; newPage() for the next).
    QPdfWriter &device() { return *m_writer; }
    // Puts the finished document (the painter ended) into `path`; false with
    // "path could not be written: reason" in *error when it could not.
    bool save(const QString &path, QString *error);

private:
    QBuffer m_buffer;
    std::unique_ptr<QPdfWriter> m_writer;
};

// Where the printout of what was loaded from `fileHeld` goes in `folder`
// (the data directory when none is set): the file's name with ".pdf". What
// came from no file gets `unnamed` and the time of the print, and a number
// while such a file exists, so that it never takes another printout's place.
QString printoutPath(QString folder, const QString &fileHeld, const QString &unnamed);

} // namespace tav
