/*
 * Shows an Own list file in a grid and tunes from it. ownfile2ram reads the file within the DimOwn
 * capacity, shares an unchangeable list with the model's cell callback, names the file, and
 * reports overflow and any left-out lines. While loaded, the window is a clock caption link. A
 * click in a tuning column tunes to that cell, then moves to the row's mode cell and sends its
 * text.
 */
#include "lists/frmOwn.h"
#include "core/setupdata.h"

#include "hub/hub.h"
#include "core/globals.h"
#include "core/ui.h"

#include <QFileInfo>

namespace tav::lists {

frmOwn::frmOwn()
    : ListWindow(windowId, QStringLiteral("Own"), FileKind::Own,
                 QStringLiteral("Load Own File"), QStringLiteral("grdOwn"), OwnList::kColumns,
                 {2200, 550, 550, 1000, 620, 620, 620, 620, 620, 620, 620}, {2200, 550, 550, 1000, 4835})
{
    // A second name for the base window's grid.
    grdOwn = grid;
}

void frmOwn::Form_Load()
{
    ListWindow::Form_Load();
    links::add(static_cast<ClockCaptionLink *>(this));
    setTitles(OwnList::titles());
}

void frmOwn::Form_Unload()
{
    links::remove(static_cast<ClockCaptionLink *>(this));
    ListWindow::Form_Unload();
}

FileResult frmOwn::ownfile2ram(const QString &path)
{
    HourglassGuard hourglass;
    const int capacity = listCapacity(Setting::DimOwn);
    std::optional<ListLines> read = readListLines(path, capacity);
    if (!read)
        return FileResult::failure(listReadFailure(path));
    // The callback holds its own pointer to the list, so the list lives as long as the grid shows
    // it.
    auto list = std::make_shared<const OwnList>(OwnList::fromLines(read->lines));
    model->show(list->count(), [list](int row, int column) { return list->cell(row, column); });
    lblDbname->setText(G.filenames[FileKind::Own]);
    // An empty file gets a notice, and any other load clears an old one.
    showGridNotice(list->count() == 0 ? noLinesNotice() : QString());
    // Named by the stored file name, or by the path's file name when none is stored.
    if (read->overflow)
        reportOverflow(G.filenames[FileKind::Own].isEmpty() ? QFileInfo(path).fileName() : G.filenames[FileKind::Own], capacity,
                       *read, Setting::DimOwn);
    return FileResult::loaded(read->leftOut());
}

void frmOwn::grdOwn_Click(int row, int column)
{
    // Clicks outside the tuning columns do nothing.
    if (column < OwnList::kFirstTuning || column > OwnList::kLastTuning)
        return;
    // Tuning first: the mode letter then fits the frequency just set.
    tuneToText(cellText(row, column));
    grdOwn->setCurrentIndex(model->index(row, OwnList::kModeColumn));
    // The whole mode cell is sent as it stands, not just its first letter.
    hub().SetRx2mfa(cellText(row, OwnList::kModeColumn));
}

} // namespace tav::lists
