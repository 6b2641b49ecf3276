#pragma once
// A reader of the first worksheet of an .xls workbook (BIFF, through FreeXL), read whole at
// opening. Cells are addressed by their spreadsheet row (from 1) and column letter, and read
// as the text of their value: an empty cell reads "", a number its shortest form ("12",
// "4.5"), a date "yyyy-MM-dd" (a date and time "yyyy-MM-dd HH:mm:ss").

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace sheet {

class XlsSheet {
public:
    // The first worksheet of the file; nullopt with `error` set when the file cannot be read
    // as a workbook (missing, not an .xls, protected, no worksheet).
    static std::optional<XlsSheet> Open(const QString& path, QString* error = nullptr);

    // The text of the cell at row (1 up) and column ("A", "O", "AA"); "" outside the sheet.
    QString Cell(int row, const QString& column) const;
    QString Cell(int row, int column) const;   // column 1 = "A"
    int Rows() const { return int(cells_.size()); }

    // The column number of a column letter ("A" 1, "Z" 26, "AA" 27); 0 for no letters.
    static int ColumnNumber(const QString& column);

private:
    std::vector<QStringList> cells_;
};

} // namespace sheet
