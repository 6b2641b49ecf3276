/*
 * Loads the first worksheet (index 0) into memory as rows of texts, so lookups need no workbook.
 * Open checks the path, opens the workbook, selects the sheet, asks its size and turns each cell
 * into text through CellText; a failure in the steps before the cells ends it with a message.
 * Handle closes the workbook on return, after the texts have been copied out. Both Cell overloads
 * share one bounds check, reached from letters through ColumnNumber.
 */
#include "platform/sheet/XlsSheet.h"

#include <QFile>
#include <freexl.h>

namespace sheet {

namespace {

QString CellText(const FreeXL_CellValue& v)
{
    switch (v.type) {
    case FREEXL_CELL_INT:
        return QString::number(v.value.int_value);
    case FREEXL_CELL_DOUBLE:
        // Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 reads "0.3", not
        // "0.30000000000000004".
        return QString::number(v.value.double_value, 'g', 15);
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME:
        return v.value.text_value ? QString::fromUtf8(v.value.text_value) : QString();
    default:
        return QString();
    }
}

// Closes the workbook on every way out.
struct Handle {
    const void* h = nullptr;
    ~Handle()
    {
        if (h)
            freexl_close(h);
    }
};

} // namespace

std::optional<XlsSheet> XlsSheet::Open(const QString& path, QString* error)
{
    auto fail = [&](const QString& why) -> std::optional<XlsSheet> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    if (!QFile::exists(path))
        return fail(QStringLiteral("File not found: ") + path);
    Handle wb;
    const QByteArray local = QFile::encodeName(path);
    if (freexl_open(local.constData(), &wb.h) != FREEXL_OK)
        return fail(QStringLiteral("Not a readable .xls workbook: ") + path);
    if (freexl_select_active_worksheet(wb.h, 0) != FREEXL_OK)
        return fail(QStringLiteral("The workbook has no worksheet: ") + path);
    unsigned int rows = 0;
    unsigned short columns = 0;
    if (freexl_worksheet_dimensions(wb.h, &rows, &columns) != FREEXL_OK)
        return fail(QStringLiteral("The first worksheet cannot be read: ") + path);
    XlsSheet sheet;
    sheet.cells_.reserve(rows);
    for (unsigned int r = 0; r < rows; ++r) {
        QStringList row;
        for (unsigned short c = 0; c < columns; ++c) {
            FreeXL_CellValue v;
            // A cell that cannot be read still adds an empty text, so later cells keep their
            // column positions.
            row << (freexl_get_cell_value(wb.h, r, c, &v) == FREEXL_OK ? CellText(v) : QString());
        }
        sheet.cells_.push_back(row);
    }
    return sheet;
}

int XlsSheet::ColumnNumber(const QString& column)
{
    int n = 0;
    for (QChar ch : column.trimmed().toUpper()) {
        if (ch < QLatin1Char('A') || ch > QLatin1Char('Z'))
            return 0;
        // Letters count in base 26 with digits 1 to 26 and no zero: "AB" gives 1 * 26 + 2 = 28.
        n = n * 26 + (ch.unicode() - 'A' + 1);
    }
    return n;
}

QString XlsSheet::Cell(int row, int column) const
{
    // The 0 that ColumnNumber gives for a column such as "A1" ends here as an empty text.
    if (row < 1 || row > int(cells_.size()) || column < 1)
        return QString();
    const QStringList& r = cells_[std::size_t(row - 1)];
    return column <= r.size() ? r[column - 1] : QString();
}

QString XlsSheet::Cell(int row, const QString& column) const
{
    return Cell(row, ColumnNumber(column));
}

} // namespace sheet
