#pragma once
// A writer of one-sheet .xlsx workbooks (through libxlsxwriter): cells set as texts by their
// spreadsheet row (from 1) and column (from 1, "A"), the file written whole by Save. A text
// that reads as an amount (an optional minus, digits, a point and decimals) is written as a
// number cell showing those decimals, and a date (dd/MM/yyyy, dd-MM-yyyy, dd-MMM-yyyy) as a
// date cell shown the same way, so a spreadsheet sums and sorts them; any other text stays a
// text (codes and bill numbers keep their leading zeros). An empty text is an empty cell.
//
// The cells are kept row by row, so a workbook of a year's documents (hundreds of thousands
// of rows of a few dozen cells) is filled and written without a search per cell.

#include <QString>
#include <vector>

namespace sheet {

class XlsxBook {
public:
    // The sheet's bounds: a cell outside them is not kept (no spreadsheet could show it).
    static constexpr int kMaxRows = 1048576;
    static constexpr int kMaxColumns = 16384;

    void Set(int row, int column, const QString& text);
    // The cell at row (1 up) and column letter ("C").
    void Set(int row, const QString& column, const QString& text);
    QString Cell(int row, int column) const;

    // Writes the workbook to the file (replacing it); false with `error` set when it cannot.
    bool Save(const QString& path, QString* error = nullptr) const;

private:
    std::vector<std::vector<QString>> rows_;   // rows_[row - 1][column - 1]
};

} // namespace sheet
