#pragma once
// Rows of a long run written by a prepared insert of many rows at a time, their texts bound as
// UTF-8 bytes their owner keeps: a text that many rows share (a product's name, a voucher's
// number) is converted once by its owner instead of once a row. For runs of hundreds of
// thousands of rows on the work file; lib::RowBatch serves the others. The rows are in the
// table, in the order given, once Flush() returns. Database errors throw db::DbError.

#include "lib/RowBatch.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

struct sqlite3_stmt;

namespace db {
class Connection;
}

namespace lib::stock {

class SharedTextRows {
public:
    static constexpr int kBatch = RowBatch::kBatch;

    // head: "Insert into <table> (<columns>) values "; row: one row's values, "(?, ?, 0, ...)",
    // with `values` marks.
    SharedTextRows(db::Connection& cn, const QString& head, const QString& row, int values);
    ~SharedTextRows();
    SharedTextRows(const SharedTextRows&) = delete;
    SharedTextRows& operator=(const SharedTextRows&) = delete;

    // The next values of the row being added, in the order of its marks. A text's bytes must
    // stay as they are until Flush() returns.
    void Int(std::int64_t v) { held_.push_back({Kind::Int, v, 0.0, nullptr}); }
    void Real(double v) { held_.push_back({Kind::Real, 0, v, nullptr}); }
    void Text(const QByteArray& v) { held_.push_back({Kind::Text, 0, 0.0, &v}); }
    // Ends the row: kBatch rows held are written.
    void EndRow();
    // Writes the rows held.
    void Flush();

private:
    enum class Kind { Int, Real, Text };
    struct Held {
        Kind kind;
        std::int64_t i;
        double r;
        const QByteArray* text;
    };
    void Write(sqlite3_stmt* st, std::size_t from, std::size_t rows);

    db::Connection& cn_;
    std::size_t values_;
    sqlite3_stmt* one_ = nullptr;    // a row a statement, for the last few
    sqlite3_stmt* many_ = nullptr;   // kBatch rows a statement
    std::vector<Held> held_;
};

} // namespace lib::stock
