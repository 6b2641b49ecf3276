/*
 * Collects rows of values and writes them with multi-row INSERT statements, so many rows cost few
 * statements. Add sends a batch as soon as it is full, and a smaller remainder stays held until
 * Flush. Statement texts are built once per size and reused through inserts_.
 */
#include "reports/books/RowBatch.h"

#include "platform/db/Connection.h"

#include <bit>
#include <utility>

namespace books {

RowBatch::RowBatch(db::Connection& dataWork, QString head, QString row, int values)
    : dataWork_(dataWork), head_(std::move(head)), row_(std::move(row)), values_(std::size_t(values))
{
    held_.reserve(values_ * kBatch);
}

void RowBatch::Add(std::initializer_list<db::Value> row)
{
    held_.insert(held_.end(), row);
    if (held_.size() == values_ * kBatch)
        Flush();
}

void RowBatch::Flush()
{
    // held_ is emptied before the inserts run, so a failing insert leaves no rows to be sent
    // twice.
    const db::Params rows = std::exchange(held_, {});
    held_.reserve(values_ * kBatch);
    if (rows.size() == values_ * kBatch) {   // a batch whole, as Add writes it
        dataWork_.Execute(Insert(kBatch), rows);
        return;
    }
    std::size_t at = 0;
    // With a batch of 8, 5 rows left go as 4 and 1.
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
    if (sql.isEmpty()) {
        sql = head_;
        for (int i = 0; i < size; ++i)
            sql += (i ? QStringLiteral(", ") : QString()) + row_;
    }
    return sql;
}

} // namespace books
