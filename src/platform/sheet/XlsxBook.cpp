#include "platform/sheet/XlsxBook.h"

#include "platform/sheet/XlsSheet.h"

#include <QDate>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <xlsxwriter.h>
#include <algorithm>
#include <map>

namespace sheet {

namespace {

// The number of decimals of an amount's text, or -1 for a text that is no amount.
int AmountDecimals(const QString& text)
{
    static const QRegularExpression amount(QStringLiteral("^-?\\d+\\.(\\d+)$"));
    const QRegularExpressionMatch m = amount.match(text.trimmed());
    return m.hasMatch() ? int(m.capturedLength(1)) : -1;
}

// The date a text reads as, with the display format it was written in; invalid otherwise.
std::pair<QDate, const char*> DateOf(const QString& text)
{
    static const std::pair<const char*, const char*> formats[] = {
        {"dd/MM/yyyy", "dd/mm/yyyy"}, {"dd-MM-yyyy", "dd-mm-yyyy"}, {"dd-MMM-yyyy", "dd-mmm-yyyy"}};
    const QString t = text.trimmed();
    if (t.size() < 10 || t.size() > 11)
        return {QDate(), nullptr};
    for (const auto& [qt, excel] : formats) {
        const QDate d = QLocale::c().toDate(t, QString::fromLatin1(qt));
        if (d.isValid())
            return {d, excel};
    }
    return {QDate(), nullptr};
}

// The characters a cell shows: an amount with its decimals, a date in its format, a text as
// it is.
int ShownLength(const QString& text)
{
    if (AmountDecimals(text) >= 0 || DateOf(text).first.isValid())
        return int(text.trimmed().size());
    return int(text.size());
}

// The width each column needs (in characters) so that no cell shows cut or as "####": a
// number or date never spills into the next cell, nor does a text whose right neighbour holds
// something; a text with an empty cell to its right runs on over it, whole.
std::map<int, int> ColumnWidths(const std::map<std::pair<int, int>, QString>& cells)
{
    std::map<int, int> widths;
    for (const auto& [at, text] : cells) {
        const bool spills = AmountDecimals(text) < 0 && !DateOf(text).first.isValid();
        const auto right = cells.find({at.first, at.second + 1});
        if (spills && (right == cells.end() || right->second.isEmpty()))
            continue;
        int& w = widths[at.second];
        w = std::max(w, ShownLength(text));
    }
    return widths;
}

} // namespace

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
    std::map<QByteArray, lxw_format*> formats;   // by the number format shown
    auto format = [&](const QByteArray& shown) {
        lxw_format*& f = formats[shown];
        if (!f) {
            f = workbook_add_format(book);
            format_set_num_format(f, shown.constData());
        }
        return f;
    };
    for (const auto& [at, text] : cells_) {
        const lxw_row_t row = lxw_row_t(at.first - 1);
        const lxw_col_t col = lxw_col_t(at.second - 1);
        if (const int decimals = AmountDecimals(text); decimals >= 0) {
            const QByteArray shown = QByteArray("0.") + QByteArray(decimals, '0');
            worksheet_write_number(ws, row, col, text.trimmed().toDouble(), format(shown));
            continue;
        }
        if (const auto [date, shown] = DateOf(text); date.isValid()) {
            lxw_datetime dt{date.year(), date.month(), date.day(), 0, 0, 0};
            worksheet_write_datetime(ws, row, col, &dt, format(QByteArray(shown)));
            continue;
        }
        const QByteArray utf8 = text.toUtf8();
        worksheet_write_string(ws, row, col, utf8.constData(), nullptr);
    }
    // A column as wide as its widest cell and a little room; never narrower than the default.
    constexpr double kDefaultWidth = 8.43;
    for (const auto& [col, chars] : ColumnWidths(cells_))
        if (chars + 2 > kDefaultWidth)
            worksheet_set_column(ws, lxw_col_t(col - 1), lxw_col_t(col - 1), chars + 2, nullptr);
    const lxw_error rc = workbook_close(book);
    if (rc != LXW_NO_ERROR) {
        if (error)
            *error = QStringLiteral("The workbook \"%1\" cannot be written: %2").arg(path, QString::fromUtf8(lxw_strerror(rc)));
        return false;
    }
    return true;
}

} // namespace sheet
