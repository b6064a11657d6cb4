/*
 * Loads a BDXC schedule file, asks for a UTC time, and shows only the lines the list selects for
 * that answer. bdxcfile2ram reads within the BDXC capacity and reports overflow before it asks.
 * The list then picks row indexes from the answer, and the model maps each shown row through them.
 * m_rows holds the size of the selection and bounds clicks, and only frequency columns tune. While
 * loaded, the window is a clock caption link.
 */
#include "lists/frmBdxc.h"
#include "core/setupdata.h"

#include "core/globals.h"
#include "core/ui.h"

#include <QFileInfo>

namespace tav::lists {

frmBdxc::frmBdxc()
    : ListWindow(windowId, QStringLiteral("BDXC "), FileKind::Bdxc,
                 QStringLiteral("Load BDXC File"), QStringLiteral("grdBdxc"), BdxcList::kColumns,
                 {1400, 1800, 1120, 620, 620, 620, 620, 620, 620, 620}, {1400, 1800, 1120, 4680})
{
    grdBdxc = grid;
    // The base window's notice label, under the name used for the nothing-on-air text.
    lblNothingOnAir = lblGridNotice;
}

void frmBdxc::Form_Load()
{
    ListWindow::Form_Load();
    links::add(static_cast<ClockCaptionLink *>(this));
    // Resets the selection size that bounds clicks until a file is shown.
    m_rows = 0;
    setTitles({QStringLiteral(" Country"), QStringLiteral(" Broadcast Org"), QStringLiteral(" Time(UTC)"),
               QStringLiteral(" Frequencies")});
}

void frmBdxc::Form_Unload()
{
    links::remove(static_cast<ClockCaptionLink *>(this));
    ListWindow::Form_Unload();
}

FileResult frmBdxc::bdxcfile2ram(const QString &path)
{
    const int capacity = listCapacity(Setting::DimBdxc);
    std::optional<ListLines> read;
    {
        // The busy cursor is scoped to the read alone, so it is gone before the input box waits on
        // the user.
        HourglassGuard hourglass;
        read = readListLines(path, capacity);
    }
    if (!read)
        return FileResult::failure(listReadFailure(path));
    // Reports use the stored file name, or the file name from the path when no name is stored.
    const QString name = G.filenames[FileKind::Bdxc].isEmpty() ? QFileInfo(path).fileName() : G.filenames[FileKind::Bdxc];
    if (read->overflow)
        reportOverflow(name, capacity, *read, Setting::DimBdxc);
    // Taken before read is released, because the result still needs it.
    const LeftOut leftOut = read->leftOut();
    auto list = std::make_shared<const BdxcList>(BdxcList::fromLines(read->lines));
    // The raw lines are dropped once the list is built, and only the list lives on.
    read.reset();

    const std::optional<QString> answer =
        inputBox(QStringList{QStringLiteral("Enter time in UTC (Format: hhmm)."),
                             QStringLiteral("To enter current time in UTC just press enter"),
                             QStringLiteral("Enter 'all' to get all records in the file")}
                     .join(QLatin1Char('\n')),
                 QStringLiteral("Selection Criterium"), BdxcList::defaultAnswer(G.utctext));
    // A missing answer is passed as an empty string. When select gives no rows, the grid, m_rows
    // and the notice stay as the earlier load left them, but the titles are still renamed and the
    // load still counts as done.
    if (auto rows = list->select(answer.value_or(QString()))) {
        HourglassGuard hourglass;
        m_rows = int(rows->size());
        // Shown row r reads list line rows[r-1], because row 0 is the blank row. A selection of 3
        // fills rows 1 to 3.
        model->show(m_rows, [list, rows = std::move(*rows)](int row, int column) {
            return list->cell(rows[row - 1], column);
        });
        lblDbname->setText(G.filenames[FileKind::Bdxc]);
        // An empty grid alone would look like a file that did not load.
        const bool empty = list->count() == 0;
        // The on-air notice needs a time answer that matches nothing. For example, "0930" with no
        // match shows "Nothing in the list is on the air at 0930 UTC."
        const bool none = m_rows == 0 && (empty || BdxcList::isTimeAnswer(*answer));
        showGridNotice(!none  ? QString()
                       : empty ? noLinesNotice()
                               : QStringLiteral("Nothing in the list is on the air at ") + *answer + QStringLiteral(" UTC."));
    }
    setTitles(BdxcList::titles(G.filenames[FileKind::Bdxc]));
    return FileResult::loaded(leftOut);
}

void frmBdxc::grdBdxc_Click(int row, int column)
{
    // Only columns 3 to 9, the ones under the Frequencies title, tune. Shown rows run from 1 to
    // m_rows.
    if (row < 0 || row > m_rows || column < 3 || column > 9)
        return;
    tuneToText(cellText(row, column));
}

} // namespace tav::lists
