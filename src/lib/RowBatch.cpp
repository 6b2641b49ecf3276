#include "lib/RowBatch.h"

#include "platform/db/Connection.h"

#include <bit>
#include <stdexcept>
#include <utility>

namespace lib {

RowBatch::RowBatch(db::Connection& dataWork, QString head, QString row, int values)
    : dataWork_(dataWork), head_(std::move(head)), row_(std::move(row)), values_(std::size_t(values))
{
    held_.reserve(values_ * kBatch);
}

namespace {

// The head of a one-row insert, up to and with its last "values", and the row after it.
std::pair<QString, QString> SplitAtValues(const QString& insert)
{
    const qsizetype at = insert.lastIndexOf(QLatin1String("values"), -1, Qt::CaseInsensitive);
    if (at < 0)
        throw std::invalid_argument("an insert of one row has a values list");
    return {insert.left(at + 6) + QLatin1Char(' '), insert.mid(at + 6).trimmed()};
}

} // namespace

RowBatch::RowBatch(db::Connection& dataWork, const QString& insertOfOneRow)
    : RowBatch(dataWork, SplitAtValues(insertOfOneRow))
{
}

RowBatch::RowBatch(db::Connection& dataWork, std::pair<QString, QString> headAndRow)
    : RowBatch(dataWork, std::move(headAndRow.first), headAndRow.second,
               int(headAndRow.second.count(QLatin1Char('?'))))
{
}

void RowBatch::Add(std::initializer_list<db::Value> row)
{
    held_.insert(held_.end(), row);
    if (held_.size() == values_ * kBatch)
        Flush();
}

void RowBatch::Flush()
{
    const db::Params rows = std::exchange(held_, {});
    held_.reserve(values_ * kBatch);
    if (rows.size() == values_ * kBatch) {   // a batch whole, as Add writes it
        dataWork_.Execute(Insert(kBatch), rows);
        return;
    }
    std::size_t at = 0;
    for (int size = kBatch / 2; size >= 1; size /= 2) {
        const std::size_t n = values_ * std::size_t(size);
        for (; rows.size() - at >= n; at += n)
            dataWork_.Execute(Insert(size),
                              db::Params(rows.begin() + std::ptrdiff_t(at), rows.begin() + std::ptrdiff_t(at + n)));
    }
}

const QString& RowBatch::Insert(int size)
{
    QString& sql = inserts_[std::size_t(std::countr_zero(unsigned(size)))];
    if (sql.isEmpty())
        sql = InsertOfRows(head_, row_, size);
    return sql;
}

QString InsertOfRows(const QString& head, const QString& row, int rows)
{
    QString sql = head;
    sql.reserve(head.size() + rows * (row.size() + 2));
    for (int i = 0; i < rows; ++i)
        sql += (i ? QStringLiteral(", ") : QString()) + row;
    return sql;
}

} // namespace lib
