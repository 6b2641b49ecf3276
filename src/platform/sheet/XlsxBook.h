#pragma once
// A writer of one-sheet .xlsx workbooks (through libxlsxwriter): cells set as texts by their
// spreadsheet row (from 1) and column (from 1, "A"), the file written whole by Save. A text
// that reads as an amount (an optional minus, digits, a point and decimals) is written as a
// number cell showing those decimals, and a date (dd/MM/yyyy, dd-MM-yyyy, dd-MMM-yyyy) as a
// date cell shown the same way, so a spreadsheet sums and sorts them; any other text stays a
// text (codes and bill numbers keep their leading zeros).

#include <QString>
#include <map>
#include <utility>

namespace sheet {

class XlsxBook {
public:
    void Set(int row, int column, const QString& text);
    // The cell at row (1 up) and column letter ("C").
    void Set(int row, const QString& column, const QString& text);
    QString Cell(int row, int column) const;

    // Writes the workbook to the file (replacing it); false with `error` set when it cannot.
    bool Save(const QString& path, QString* error = nullptr) const;

private:
    std::map<std::pair<int, int>, QString> cells_;
};

} // namespace sheet
