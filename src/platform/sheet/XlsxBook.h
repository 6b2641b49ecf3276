#pragma once
// A writer of one-sheet .xlsx workbooks (through libxlsxwriter): cells set as texts by their
// spreadsheet row (from 1) and column (from 1, "A"), the file written whole by Save.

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
