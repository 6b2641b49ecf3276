#pragma once
// Rows inserted into a work table many at a time: one statement of kBatch rows whenever that
// many are held, and what is left, when flushed, by statements of half as many, then half
// again, down to one row (a run's first window is a screen of rows, a year's cash book most of
// a million). The rows are in the table, in the order added, once Flush() returns. Nothing
// here shows a box.

#include "platform/db/Value.h"

#include <QString>
#include <array>
#include <cstddef>
#include <initializer_list>
#include <utility>

namespace db {
class Connection;
}

namespace lib {

// The insert of `rows` rows: the head ("Insert into <table> (<columns>) values ") and the row's
// values ("(?, ?, 1, ...)") that many times, apart by commas.
QString InsertOfRows(const QString& head, const QString& row, int rows);

class RowBatch {
public:
    static constexpr int kBatch = 64;

    // head: "Insert into <table> (<columns>) values "; row: one row's values, "(?, ?, 1, ...)",
    // with `values` marks.
    RowBatch(db::Connection& dataWork, QString head, QString row, int values);
    // The insert of one row, "Insert into <table> (<columns>) values (?, ?, 1, ...)", split into
    // its head and its row at its last "values"; the row's marks counted.
    RowBatch(db::Connection& dataWork, const QString& insertOfOneRow);

    // Holds a row's values (`values` of them), writing the rows held once kBatch are. Throws
    // db::DbError (the rows held are dropped).
    void Add(std::initializer_list<db::Value> row);
    // The same, the row's values appended by fill(db::Params&).
    template <class Fill>
    void AddBy(Fill&& fill)
    {
        fill(held_);
        if (held_.size() == values_ * kBatch)
            Flush();
    }
    // Writes the rows held. Throws db::DbError (the rows held are dropped).
    void Flush();
    // Rows held and not yet written are dropped (their window failed).
    void Drop() { held_.clear(); }

private:
    static constexpr int kSizes = 7;   // statements of 1, 2, 4, ... kBatch rows
    static_assert(1 << (kSizes - 1) == kBatch);

    RowBatch(db::Connection& dataWork, std::pair<QString, QString> headAndRow);

    const QString& Insert(int size);

    db::Connection& dataWork_;
    QString head_, row_;
    std::size_t values_;
    db::Params held_;
    std::array<QString, kSizes> inserts_;   // made as first used
};

} // namespace lib
