#pragma once
// The scratch pad's contents and its file (FSP_): ten rows a to j, each a
// notes text and eight cells, one line a row: notes, ",", then each cell
// followed by ",".

#include <QString>
#include <QStringList>
#include <array>

namespace tav::lists {

class ScratchPad {
public:
    static constexpr int kRows = 10, kCells = 8;
    // The most characters a row's notes keep.
    static constexpr int kNoteLength = 40;

    std::array<std::array<QString, kCells>, kRows> cells;
    std::array<QString, kRows> notes;

    void clearCells();

    // The file's lines.
    QStringList toLines() const;
    // What a read left out of the lines it read.
    struct Cut {
        int lines = 0;      // lines that lost text
        bool cells = false; // text in a cell past the eighth
        bool notes = false; // notes longer than a row keeps
    };
    // Reads a file's lines: every cell is emptied first; each row a line
    // reaches takes its cells from it, and its notes when the line has a ",";
    // rows the file does not reach keep their notes. Cells beyond the eighth
    // are not kept, nor notes past kNoteLength; a line without a "," after
    // the notes fills the first cell.
    Cut readLines(const QStringList &lines);
};

} // namespace tav::lists
