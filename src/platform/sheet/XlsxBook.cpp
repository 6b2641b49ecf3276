#include "platform/sheet/XlsxBook.h"

#include "platform/sheet/XlsSheet.h"

#include <QFile>
#include <xlsxwriter.h>

namespace sheet {

void XlsxBook::Set(int row, int column, const QString& text)
{
    if (row >= 1 && column >= 1)
        cells_[{row, column}] = text;
}

void XlsxBook::Set(int row, const QString& column, const QString& text)
{
    Set(row, XlsSheet::ColumnNumber(column), text);
}

QString XlsxBook::Cell(int row, int column) const
{
    const auto it = cells_.find({row, column});
    return it == cells_.end() ? QString() : it->second;
}

bool XlsxBook::Save(const QString& path, QString* error) const
{
    const QByteArray file = QFile::encodeName(path);
    lxw_workbook* book = workbook_new(file.constData());
    if (!book) {
        if (error)
            *error = QStringLiteral("The workbook \"%1\" cannot be made.").arg(path);
        return false;
    }
    lxw_worksheet* ws = workbook_add_worksheet(book, nullptr);
    for (const auto& [at, text] : cells_) {
        const QByteArray utf8 = text.toUtf8();
        worksheet_write_string(ws, lxw_row_t(at.first - 1), lxw_col_t(at.second - 1), utf8.constData(), nullptr);
    }
    const lxw_error rc = workbook_close(book);
    if (rc != LXW_NO_ERROR) {
        if (error)
            *error = QStringLiteral("The workbook \"%1\" cannot be written: %2").arg(path, QString::fromUtf8(lxw_strerror(rc)));
        return false;
    }
    return true;
}

} // namespace sheet
