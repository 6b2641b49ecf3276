#pragma once

// The row writes of the trade document writer (TradeDocWriter.cpp alone uses them): the SQL
// text of each statement's shape, inserts and updates of a row's fields, a stored row read back
// and written over where it differs, the keys, and the removal of vouchers and links.

#include "entries/document/TradeDocFields.h"
#include "entries/document/TradeDocWriter.h"
#include "lib/LibErrors.h"
#include "platform/db/DbError.h"

#include <cmath>
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <optional>
#include <span>
#include <unordered_map>
#include <utility>

namespace entries::docrows {

using namespace docfields;


// The SQL text of a statement over a table and a list of columns, made once per shape: the
// table and column names are string literals, so their addresses name the shape.
class SqlTexts {
public:
    // where: the condition of a read (a string literal as well), if any.
    template <class Make>
    const QString& Get(char kind, const char* table, const char* keyCol, const Fields& fields, Make&& make,
                       const char* where = nullptr)
    {
        std::uint64_t h = 1469598103934665603ull ^ std::uint64_t(kind);
        const auto mix = [&h](const void* p) { h = (h ^ std::uint64_t(reinterpret_cast<std::uintptr_t>(p))) * 1099511628211ull; };
        mix(table);
        mix(keyCol);
        mix(where);
        for (const auto& f : fields)
            mix(f.first);
        Entry& e = texts_[h];
        if (e.sql.isEmpty() || !e.Same(kind, table, keyCol, where, fields)) {
            e.kind = kind;
            e.table = table;
            e.keyCol = keyCol;
            e.where = where;
            e.cols.clear();
            for (const auto& f : fields)
                e.cols.push_back(f.first);
            e.sql = make();
        }
        return e.sql;
    }

private:
    struct Entry {
        char kind = 0;
        const char* table = nullptr;
        const char* keyCol = nullptr;
        const char* where = nullptr;
        std::vector<const char*> cols;
        QString sql;
        bool Same(char k, const char* t, const char* key, const char* w, const Fields& fields) const
        {
            if (k != kind || t != table || key != keyCol || w != where || cols.size() != fields.size())
                return false;
            for (size_t i = 0; i < cols.size(); ++i)
                if (cols[i] != fields[i].first)
                    return false;
            return true;
        }
    };
    std::unordered_map<std::uint64_t, Entry> texts_;
};

SqlTexts& Texts()
{
    static SqlTexts texts;
    return texts;
}

// A document row holds no value that is not a finite number (an infinite quantity, a value
// of 0 / 0): the save ends rather than store it. The documents' values were checked in the
// window's words before their rows (DocOutOfRange); this stays for any row besides them.
void CheckFinite(const Fields& fields)
{
    for (const auto& f : fields)
        if (f.second.type() == db::Value::Type::Real && !std::isfinite(f.second.toDouble()))
            throw db::DbError(db::ErrNo::Conversion, QStringLiteral("A value of this document is not a number (%1).")
                                                      .arg(f.second.toDouble()));
}

// The window's words for a value of a document row: the column a clerk types it into.
QString ValueWords(const char* field)
{
    static const std::pair<const char*, const char*> words[] = {
        {"Qty", "Qty"}, {"BasQty", "Qty"}, {"PrdQty", "Qty"}, {"Qty1", "Qty"}, {"Qty2", "Qty"}, {"Qty3", "Qty"},
        {"Qty4", "Qty"}, {"Qty5", "Qty"}, {"Rate", "Rate"}, {"BasRate", "Rate"}, {"PrdRate", "Rate"},
        {"ExRate", "Rate"}, {"ExPUnit", "Rate"}, {"ExumRate", "Rate"}, {"SalRate", "Rate"}, {"Rate1", "Rate"},
        {"Rate2", "Rate"}, {"MRPRate", "MRP"}, {"Disc1Rate", "Disc Rate"}, {"Disc2Rate", "Disc Rate"},
        {"Disc3Rate", "Disc Rate"}, {"DiscRate", "Disc Rate"}, {"Disc1Val", "Disc value"},
        {"Disc2Val", "Disc value"}, {"Disc3Val", "Disc value"}, {"DiscVal", "Discount"}, {"STaxRate", "Tax Rate"},
        {"STaxVal", "Tax"}, {"SurRate", "Tax Rate"}, {"SurVal", "Tax"}, {"TOTRate", "Tax Rate"}, {"TOTVal", "Tax"},
        {"AddOnFG", "Add On FG"}, {"AddOth", "Add Other"}, {"AddOthRate", "Add Other"}, {"AddOthVal", "Add Other"},
        {"LessOth", "Less Other"}, {"LessOthRate", "Less Other"}, {"LessOthVal", "Less Other"},
        {"FreightVal", "Freight"}, {"RoundUp", "Round Off"}, {"AmtRct", "Amount Received"}, {"DocAmt", "Total"},
        {"Amt", "Amount"}, {"Note", "Denomination"}, {"Nos", "Nos"}};
    for (const auto& w : words)
        if (qstrcmp(w.first, field) == 0)
            return QLatin1String(w.second);
    return QStringLiteral("Amount");
}

// The refusal of a value a row would hold that is not a finite number within lib::kMaxAmount,
// in the window's words: the line (0: the document's own boxes) and the column.
std::optional<lib::Refusal> OutOfRange(int line, const QString& words, double value)
{
    if (lib::InAmountRange(value))
        return std::nullopt;
    const QString where = line > 0 ? ui::LineColumnText(line, words) : words + QStringLiteral(": ");
    const QString what = std::isfinite(value) ? lib::BeyondRangeText() : QStringLiteral("is not a number.");
    return lib::Refuse(WriteRefused::ValueOutOfRange,
                       where + QString::number(value, 'g', 15) + QLatin1Char(' ') + what +
                           QStringLiteral(" Nothing was saved: correct the value and save the document."),
                       lib::kValidationTitle, ui::vbInformation);
}

// The first value of the row's fields out of range (OutOfRange).
std::optional<lib::Refusal> FieldsOutOfRange(int line, const Fields& fields)
{
    // The words are looked up only for a value refused.
    for (const auto& f : fields)
        if (f.second.type() == db::Value::Type::Real && !lib::InAmountRange(f.second.toDouble()))
            return OutOfRange(line, ValueWords(f.first), f.second.toDouble());
    return std::nullopt;
}

void Insert(db::Connection& cn, const char* table, const char* keyCol, std::int64_t key, const Fields& fields)
{
    CheckFinite(fields);
    const QString& sql = Texts().Get('I', table, keyCol, fields, [&] {
        QString cols = QString::fromLatin1(keyCol);
        QString marks = QStringLiteral("?");
        for (const auto& f : fields) {
            cols += QLatin1Char(',') + QLatin1String(f.first);
            marks += QStringLiteral(",?");
        }
        return QStringLiteral("insert into %1 (%2) values (%3)").arg(QLatin1String(table), cols, marks);
    });
    db::Params params;
    params.reserve(fields.size() + 1);
    params.push_back(key);
    for (const auto& f : fields)
        params.push_back(f.second);
    cn.Execute(sql, params);
}

void Update(db::Connection& cn, const char* table, const char* keyCol, std::int64_t key, const Fields& fields)
{
    CheckFinite(fields);
    const QString& sql = Texts().Get('U', table, keyCol, fields, [&] {
        QStringList sets;
        for (const auto& f : fields)
            sets << QLatin1String(f.first) + QStringLiteral("=?");
        return QStringLiteral("update %1 set %2 where %3 = ?")
            .arg(QLatin1String(table), sets.join(QLatin1Char(',')), QLatin1String(keyCol));
    });
    db::Params params;
    params.reserve(fields.size() + 1);
    for (const auto& f : fields)
        params.push_back(f.second);
    params.push_back(key);
    cn.Execute(sql, params);
}

// A stored row of an edited document as read back to be written over in place: its key and
// either the cells of the columns of the fields it is compared with, in their order, or, when
// it was compared with its fields as it was read, the positions of those whose values differ.
struct StoredRow {
    std::int64_t key = 0;
    std::vector<db::Value> cells;
    bool compared = false;
    std::vector<std::uint16_t> differing;
};

// The rows of the table that `where` (a condition on the parameters; none: the key is the
// parameter) selects, in the order of their keys, with the columns of `fields`. With
// `compareWith`, the nth row is compared with its nth fields (of the columns of `fields`) as it
// is read, straight from the engine's cells, and a row past them is read for its key alone;
// without, each row keeps its cells.
std::vector<StoredRow> ReadStored(db::Connection& cn, const char* table, const char* keyCol, const char* where,
                                  const db::Params& params, const Fields& fields,
                                  std::optional<std::span<const Fields>> compareWith = std::nullopt)
{
    const QString& sql = Texts().Get('S', table, keyCol, fields, [&] {
        QString cols = QString::fromLatin1(keyCol);
        for (const auto& f : fields)
            cols += QLatin1Char(',') + QLatin1String(f.first);
        const QString condition =
            where ? QString::fromLatin1(where) : QString::fromLatin1(keyCol) + QStringLiteral(" = ?");
        return QStringLiteral("Select %1 from %2 where %3 order by %4")
            .arg(cols, QLatin1String(table), condition, QLatin1String(keyCol));
    }, where);
    std::vector<StoredRow> rows;
    for (auto rs = cn.OpenRecordset(sql, params); !rs.EOF_(); rs.MoveNext()) {
        StoredRow r;
        r.key = rs.FieldInt(0);
        if (!compareWith) {
            r.cells.assign(rs.Row().begin() + 1, rs.Row().end());
        } else if (rows.size() < compareWith->size()) {
            const Fields& with = (*compareWith)[rows.size()];
            r.compared = true;
            for (std::size_t i = 0; i < with.size(); ++i)
                if (!rs.FieldHolds(int(i) + 1, with[i].second))
                    r.differing.push_back(std::uint16_t(i));
        }
        rows.push_back(std::move(r));
    }
    return rows;
}

// Whether a stored cell holds the value as the writer stores it: numbers by their value (a
// whole number in a real column reads back as a real), texts by their text, Null as Null.
bool Holds(const db::Value& stored, const db::Value& value)
{
    if (stored.isNumber() && value.isNumber() && stored.type() != value.type())
        return stored.toDouble() == value.toDouble();
    return stored == value;
}

bool HoldsField(const StoredRow& stored, const Fields& fields, const char* name)
{
    for (size_t i = 0; i < fields.size(); ++i)
        if (fields[i].first == name || qstrcmp(fields[i].first, name) == 0)
            return Holds(stored.cells[i], fields[i].second);
    return false;
}

// Writes the fields over the stored row: only the columns whose values differ, so a row that
// holds them all is left as it is and the triggers of the columns not written do not run.
// A row compared as it was read is written the fields it was compared with.
void Rewrite(db::Connection& cn, const char* table, const char* keyCol, const StoredRow& stored, const Fields& fields)
{
    Fields changed;
    if (stored.compared) {
        for (const std::uint16_t i : stored.differing)
            changed.push_back(fields[i]);
    } else {
        for (size_t i = 0; i < fields.size(); ++i)
            if (!Holds(stored.cells[i], fields[i].second))
                changed.push_back(fields[i]);
    }
    if (!changed.empty())
        Update(cn, table, keyCol, stored.key, changed);
}

// The keys other rows may still name of a document or voucher of the table, when the one named
// is gone: a new one never takes such a key, so a link never comes to name another document.
const char* NamedKeys(const char* table)
{
    const QLatin1String t(table);
    if (t == QLatin1String("SP"))
        return " union all Select Max(DCGRN) from SP union all Select Max(LinkId) from SP union all Select "
               "Max(LnkTrnId) from SPDet";
    if (t == QLatin1String("SF1"))
        return " union all Select Max(EngnFrTrnId) from MdlsDefM where EngnId = 2";
    if (t == QLatin1String("File1"))
        return " union all Select Max(EngnFrTrnId) from MdlsDefM where EngnId = 1";
    return nullptr;
}

// The key after the highest the table holds or its other rows name (1 for an empty table).
std::int32_t StoredNextKey(db::Connection& cn, const char* table, const char* keyCol)
{
    const Fields none;
    const QString& sql = Texts().Get('K', table, keyCol, none, [&] {
        const char* named = NamedKeys(table);
        if (!named)
            return QStringLiteral("Select Max(%1) from %2").arg(QLatin1String(keyCol), QLatin1String(table));
        return QStringLiteral("Select Max(k) from (Select Max(%1) as k from %2%3)")
            .arg(QLatin1String(keyCol), QLatin1String(table), QLatin1String(named));
    });
    return std::int32_t(lib::GetNextIdOrThrow(cn, sql));
}

std::int32_t NextKey(db::Connection& cn, const char* table, const char* keyCol, KeyRun* run)
{
    return run ? run->Next(cn, table, keyCol) : StoredNextKey(cn, table, keyCol);
}

bool RowExists(db::Connection& cn, const char* table, const char* keyCol, std::int64_t key)
{
    if (key <= 0)
        return false;
    const Fields none;
    const QString& sql = Texts().Get('E', table, keyCol, none, [&] {
        return QStringLiteral("Select %1 from %2 where %1 = ?").arg(QLatin1String(keyCol), QLatin1String(table));
    });
    return lib::RecExistsOrThrow(cn, sql, {key});
}

// Line n of a document's lines written over its stored row, the nth of `stored`, or past them
// added under the next key; returns its key.
std::int32_t WriteLineRow(db::Connection& cn, const char* table, const char* keyCol, const std::vector<StoredRow>& stored,
                          std::size_t n, const Fields& fields, KeyRun* run)
{
    if (n < stored.size()) {
        Rewrite(cn, table, keyCol, stored[n], fields);
        return std::int32_t(stored[n].key);
    }
    const std::int32_t key = NextKey(cn, table, keyCol, run);
    Insert(cn, table, keyCol, key, fields);
    return key;
}

// Writes the fields over the row when it exists (only those that changed), else adds it under
// the next key; returns its key.
std::int32_t Upsert(db::Connection& cn, const char* table, const char* keyCol, std::int32_t key, Fields fields,
                    const Fields& onCreate, KeyRun* run)
{
    if (key > 0) {
        const std::vector<StoredRow> stored =
            ReadStored(cn, table, keyCol, nullptr, {key}, fields, std::span<const Fields>(&fields, 1));
        if (!stored.empty()) {
            Rewrite(cn, table, keyCol, stored.front(), fields);
            return key;
        }
    }
    const std::int32_t newKey = NextKey(cn, table, keyCol, run);
    fields.insert(fields.begin(), onCreate.begin(), onCreate.end());
    Insert(cn, table, keyCol, newKey, fields);
    return newKey;
}


// The accounting voucher's lines: the stored rows rewritten in order, extra ones added, the
// rest removed.
void WriteFile2(db::Connection& cn, std::int32_t file1Id, const std::vector<File2Row>& lines, const DocStamp& t,
                KeyRun* run)
{
    std::vector<Fields> fields;
    fields.reserve(lines.size());
    for (const File2Row& line : lines)
        fields.push_back(File2Fields(line, t));
    const std::vector<StoredRow> stored =
        ReadStored(cn, "File2", "File2Id", "File1Id = ?", {file1Id}, File2Fields(File2Row{}, t), fields);
    for (size_t i = 0; i < lines.size(); ++i) {
        Fields& f = fields[i];
        if (i < stored.size()) {
            Rewrite(cn, "File2", "File2Id", stored[i], f);
        } else {
            f.insert(f.begin(), {"File1Id", file1Id});
            Insert(cn, "File2", "File2Id", NextKey(cn, "File2", "File2Id", run), f);
        }
    }
    for (size_t i = lines.size(); i < stored.size(); ++i)
        cn.Execute(QStringLiteral("Delete from File2 where File2Id = ?"), {stored[i].key});
}

void DeleteVoucher(db::Connection& cn, std::int32_t file1Id)
{
    cn.Execute(QStringLiteral("Delete from File2 where File1Id = ?"), {file1Id});
    cn.Execute(QStringLiteral("Delete from File1 where File1Id = ?"), {file1Id});
}

void DeleteLink(db::Connection& cn, std::int32_t linkId)
{
    if (linkId > 0)
        cn.Execute(QStringLiteral("Delete from MdlsDefM where MdlDefMId = ?"), {linkId});
}


} // namespace entries::docrows
