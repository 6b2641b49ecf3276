#include "platform/sheet/XlsxBook.h"

#include "platform/sheet/XlsSheet.h"

#include <QByteArray>
#include <QDate>
#include <QFile>
#include <QHash>
#include <QLocale>
#include <xlsxwriter.h>
#include <algorithm>
#include <cstdint>
#include <map>

namespace sheet {

namespace {

// The text without the white space at either end, as a view (QString::trimmed without a copy).
QStringView Trimmed(const QString& text)
{
    return QStringView(text).trimmed();
}

bool IsDigit(QChar c)
{
    return c.unicode() >= '0' && c.unicode() <= '9';
}

struct Amount {
    int decimals = -1;   // -1 for a text that is no amount
    double value = 0;
};

// An amount's text (an optional minus, digits, a point and decimals, white space around it):
// its decimals and its value, the double nearest to the decimal the text writes (as
// QString::toDouble reads it: a text of up to 15 digits is a whole number below 2^53 divided
// by a power of ten, both exact, and that one division rounds correctly).
Amount AmountOf(QStringView t)
{
    qsizetype i = 0;
    const bool minus = i < t.size() && t[i] == QLatin1Char('-');
    if (minus)
        ++i;
    const qsizetype whole = i;
    std::uint64_t digits = 0;
    while (i < t.size() && IsDigit(t[i]))
        digits = digits * 10 + (t[i++].unicode() - '0');
    if (i == whole || i == t.size() || t[i] != QLatin1Char('.'))
        return {};
    const qsizetype point = ++i;
    while (i < t.size() && IsDigit(t[i]))
        digits = digits * 10 + (t[i++].unicode() - '0');
    if (i != t.size() || i == point)
        return {};
    Amount a;
    a.decimals = int(i - point);
    static constexpr double kTens[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    if (i - whole - 1 <= 15) {
        a.value = double(digits) / kTens[a.decimals];
        if (minus)
            a.value = -a.value;
    } else {
        a.value = t.toDouble();
    }
    return a;
}

struct DateCell {
    QDate date;
    const char* shown = nullptr;   // the spreadsheet's format of the date
};

// The date a text reads as, with the display format it was written in; invalid otherwise.
DateCell DateOf(QStringView t)
{
    static const std::pair<const char*, const char*> formats[] = {
        {"dd/MM/yyyy", "dd/mm/yyyy"}, {"dd-MM-yyyy", "dd-mm-yyyy"}, {"dd-MMM-yyyy", "dd-mmm-yyyy"}};
    if (t.size() < 10 || t.size() > 11)
        return {};
    for (const auto& [qt, excel] : formats) {
        const QDate d = QLocale::c().toDate(t.toString(), QString::fromLatin1(qt));
        if (d.isValid())
            return {d, excel};
    }
    return {};
}

// How a cell is written: a number with its decimals, a date, or its text.
struct Kind {
    Amount amount;
    DateCell date;
    bool Text() const { return amount.decimals < 0 && !date.date.isValid(); }
};

// The kinds of one save: a sheet of a year's documents repeats its dates and parties on every
// row, so a text read as a date once is not read again.
class Kinds {
public:
    Kind Of(const QString& text)
    {
        Kind k;
        const QStringView t = Trimmed(text);
        k.amount = AmountOf(t);
        if (k.amount.decimals >= 0 || t.size() < 10 || t.size() > 11)
            return k;
        auto it = dates_.constFind(text);
        if (it == dates_.cend())
            it = dates_.insert(text, DateOf(t));
        k.date = *it;
        return k;
    }

private:
    QHash<QString, DateCell> dates_;
};

// The characters a cell shows: an amount with its decimals, a date in its format, a text as
// it is.
int ShownLength(const QString& text, const Kind& kind)
{
    return kind.Text() ? int(text.size()) : int(Trimmed(text).size());
}

} // namespace

void XlsxBook::Set(int row, int column, const QString& text)
{
    if (row < 1 || column < 1 || row > kMaxRows || column > kMaxColumns)
        return;
    if (rows_.size() < std::size_t(row))
        rows_.resize(std::size_t(row));
    std::vector<QString>& cells = rows_[std::size_t(row - 1)];
    if (cells.size() < std::size_t(column))
        cells.resize(std::size_t(column));
    cells[std::size_t(column - 1)] = text;
}

void XlsxBook::Set(int row, const QString& column, const QString& text)
{
    Set(row, XlsSheet::ColumnNumber(column), text);
}

QString XlsxBook::Cell(int row, int column) const
{
    if (row < 1 || column < 1 || rows_.size() < std::size_t(row))
        return QString();
    const std::vector<QString>& cells = rows_[std::size_t(row - 1)];
    return cells.size() < std::size_t(column) ? QString() : cells[std::size_t(column - 1)];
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
    // The number formats shown, each added to the workbook when a cell first needs it.
    std::map<QByteArray, lxw_format*> formats;
    auto format = [&](const QByteArray& shown) {
        lxw_format*& f = formats[shown];
        if (!f) {
            f = workbook_add_format(book);
            format_set_num_format(f, shown.constData());
        }
        return f;
    };
    std::vector<lxw_format*> amountFormats;   // by decimals
    auto amountFormat = [&](int decimals) {
        if (amountFormats.size() <= std::size_t(decimals))
            amountFormats.resize(std::size_t(decimals) + 1, nullptr);
        lxw_format*& f = amountFormats[std::size_t(decimals)];
        if (!f)
            f = format(QByteArray("0.") + QByteArray(decimals, '0'));
        return f;
    };

    // The width each column needs (in characters) so that no cell shows cut or as "####": a
    // number or date never spills into the next cell, nor does a text whose right neighbour
    // holds something; a text with an empty cell to its right runs on over it, whole.
    std::map<int, int> widths;
    Kinds kinds;
    std::vector<Kind> rowKinds;
    for (std::size_t r = 0; r < rows_.size(); ++r) {
        const std::vector<QString>& cells = rows_[r];
        rowKinds.assign(cells.size(), Kind());
        for (std::size_t c = 0; c < cells.size(); ++c)
            if (!cells[c].isEmpty())
                rowKinds[c] = kinds.Of(cells[c]);
        const lxw_row_t row = lxw_row_t(r);
        for (std::size_t c = 0; c < cells.size(); ++c) {
            const QString& text = cells[c];
            if (text.isEmpty())
                continue;
            const Kind& kind = rowKinds[c];
            const lxw_col_t col = lxw_col_t(c);
            if (kind.amount.decimals >= 0) {
                worksheet_write_number(ws, row, col, kind.amount.value, amountFormat(kind.amount.decimals));
            } else if (kind.date.date.isValid()) {
                const QDate& date = kind.date.date;
                lxw_datetime dt{date.year(), date.month(), date.day(), 0, 0, 0};
                worksheet_write_datetime(ws, row, col, &dt, format(QByteArray(kind.date.shown)));
            } else {
                const QByteArray utf8 = text.toUtf8();
                worksheet_write_string(ws, row, col, utf8.constData(), nullptr);
            }
            const bool rightEmpty = c + 1 >= cells.size() || cells[c + 1].isEmpty();
            if (kind.Text() && rightEmpty)
                continue;
            int& w = widths[int(c) + 1];
            w = std::max(w, ShownLength(text, kind));
        }
    }
    // A column as wide as its widest cell and a little room; never narrower than the default.
    constexpr double kDefaultWidth = 8.43;
    for (const auto& [col, chars] : widths)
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
