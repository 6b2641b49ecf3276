#pragma once
// Forward-only rows of a query, read as the program reads an ADO recordset:
//   auto rs = cn.OpenRecordset("select ActName from ActMst where ActId = ?", {id});
//   while (!rs.EOF_()) { name = rs["ActName"].toString(); rs.MoveNext(); }
// Fields are found by name case-blind. A recordset may outlive nothing: it must be closed
// (or destroyed) before its connection is closed.
//
// A row's Values are made when one is first asked for. A hot read asks for its cells by
// position and type instead (FieldInt, FieldDouble, FieldText, FieldIsNull): read from the
// engine's cell while the row is current, each the same as Field(i) converted, no Value made:
//   for (auto rs = cn.OpenRecordset(sql, params); !rs.EOF_(); rs.MoveNext())
//       sum += rs.FieldDouble(1);

#include "platform/db/Value.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <string_view>
#include <vector>

struct sqlite3_stmt;
struct sqlite3_value;

namespace db {

class Connection;

// The positions of a statement's columns by name, found case-blind through a table of hashes
// of the names: made once for the names a connection keeps with a statement, so that a row
// read by name costs a look-up a name, not a walk of the names.
class ColumnIndex {
public:
    explicit ColumnIndex(const QStringList& names);
    // The first column of the name, as Recordset::FieldIndex compares names; -1 when none; -2
    // when the name or a column holds other than plain ASCII (the caller compares them itself).
    int Find(const QString& name) const;

private:
    QStringList names_;
    std::vector<int> slots_;   // positions in names_, -1 for an empty slot; a power of two long
    bool plain_ = true;        // every name plain ASCII
};

class Recordset {
public:
    Recordset();
    ~Recordset();
    Recordset(Recordset&&) noexcept;
    Recordset& operator=(Recordset&&) noexcept;
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    // EOF is a macro of <cstdio>, hence the trailing underscore; BOF is true only before
    // the first row of an empty result (this recordset starts on its first row).
    bool EOF_() const { return eof_; }
    bool BOF() const { return eof_ && rowNo_ == 0; }
    bool IsEmpty() const { return eof_ && rowNo_ == 0; }
    void MoveNext();          // throws DbError
    void Close();
    bool IsOpen() const { return cn_ != nullptr; }

    int FieldCount() const { return int(names_.size()); }
    const QStringList& FieldNames() const { return names_; }
    int FieldIndex(const QString& name) const;                // -1 when absent
    bool HasField(const QString& name) const { return FieldIndex(name) >= 0; }

    // Values of the current row. Throws DbError for an unknown field or when at EOF.
    const Value& Field(int index) const;
    const Value& Field(const QString& name) const;
    const Value& operator[](const QString& name) const { return Field(name); }
    const Value& operator[](int index) const { return Field(index); }
    const std::vector<Value>& Row() const;

    // A cell of the current row by position, as Field(index).toInt(), .toDouble(), .toString()
    // and .isNull() give it, read without making the row's Values (a text of a row whose Values
    // were made is taken from them). Throws as Field does.
    std::int64_t FieldInt(int index) const;
    double FieldDouble(int index) const;
    QString FieldText(int index) const;
    bool FieldIsNull(int index) const;
    // The type of Value that Field(index) would give, no Value made.
    Value::Type FieldType(int index) const;
    // FieldText, a text equal to `same` given as `same` itself (shared, not made again): for a
    // column whose rows mostly hold the text of a row read before.
    QString FieldText(int index, const QString& same) const;
    // Whether the cell holds a text, and its UTF-8 bytes as the engine keeps them (valid until
    // the next MoveNext): for a read that tells a few texts apart by their bytes, making a
    // QString only for one it has not met. False for Null and a number (a blob read as a
    // text before gives that text's bytes).
    bool FieldUtf8(int index, std::string_view& text) const;
    // Whether the cell holds the value as Field(index) would compare with it: numbers by their
    // value (a whole number in a real column reads back as a real), texts by their text, Null
    // as Null. No Value made for the cell.
    bool FieldHolds(int index, const Value& value) const;

    // Reads every remaining row (the current one first) and leaves the recordset at EOF.
    std::vector<std::vector<Value>> ReadAll();

private:
    friend class Connection;
    void fetch() const;      // reads the current statement row into row_
    const Value& fetched(int index) const;
    sqlite3_value* cell(int index) const;   // the engine's cell; throws as Field does
    void step();             // advances; sets eof_
    void stepped(int rc);    // what step does after the engine's step answered rc
    void release();

    Connection* cn_ = nullptr;
    sqlite3_stmt* stmt_ = nullptr;
    QString sql_;
    unsigned generation_ = 0;
    bool cached_ = false;    // statement goes back to the connection's cache
    bool eof_ = true;
    long rowNo_ = 0;
    QStringList names_;
    std::shared_ptr<const ColumnIndex> index_;   // of names_, when the connection keeps one
    mutable std::vector<Value> row_;
    mutable bool fetched_ = false;   // row_ holds the current row
};

} // namespace db
