/*
 * Writes each scratch-pad row as the line "notes," followed by every cell and a comma, and reads
 * such lines back. Reading empties all cells first, then splits each line at commas, shortens the
 * notes and drops extra cells, and reports what was lost in Cut.
 */
#include "lists/scratchpadfile.h"

#include <algorithm>

namespace tav::lists {

void ScratchPad::clearCells()
{
    for (auto &row : cells)
        for (QString &c : row)
            c.clear();
}

QStringList ScratchPad::toLines() const
{
    QStringList lines;
    for (int r = 0; r < kRows; ++r) {
        // A row with empty notes and empty cells becomes nine commas.
        QString line = notes[size_t(r)] + QLatin1Char(',');
        for (const QString &c : cells[size_t(r)])
            line += c + QLatin1Char(',');
        lines << line;
    }
    return lines;
}

ScratchPad::Cut ScratchPad::readLines(const QStringList &lines)
{
    clearCells();
    Cut cut;
    for (int r = 0; r < kRows && r < lines.size(); ++r) {
        QString rest = lines[r];
        const int first = int(rest.indexOf(QLatin1Char(',')));
        bool lost = false;
        if (first >= 0) {
            notes[size_t(r)] = rest.left(std::min(first, kNoteLength));
            // Blanks past the box's end are no loss worth a word.
            lost = first > kNoteLength && !rest.mid(kNoteLength, first - kNoteLength).trimmed().isEmpty();
            cut.notes = cut.notes || lost;
            rest = rest.mid(first + 1);
        }
        auto &row = cells[size_t(r)];
        // With no comma after the notes, all the remaining text goes into the first cell.
        if (!rest.contains(QLatin1Char(','))) {
            row[0] = rest;
            cut.lines += lost ? 1 : 0;
            continue;
        }
        int col = 0;
        qsizetype start = 0;
        for (qsizetype comma = rest.indexOf(QLatin1Char(',')); comma >= 0;
             comma = rest.indexOf(QLatin1Char(','), start)) {
            if (col < kCells)
                row[size_t(col++)] = rest.mid(start, comma - start);
            else if (comma > start)
                cut.cells = lost = true;
            start = comma + 1;
        }
        cut.lines += lost ? 1 : 0;
    }
    return cut;
}

} // namespace tav::lists
