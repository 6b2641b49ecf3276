#pragma once

// The pieces of the bills carry (CarryBills.cpp alone uses them): the identities' texts
// numbered, the keys of an item and their hashes, the sorted tables the carry folds, and the
// reads of an item's cells.

#include "accounts/billwise/BillWise.h"
#include "lib/LibErrors.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

#include <QHash>
#include <QString>
#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

namespace yearend::billscarry {

// The texts of the identities (prefixes trimmed and in upper case, sides), each given a number
// once, so that identities compare and hash as numbers. "" is 0.
class Texts {
public:
    int Of(const QString& text)
    {
        if (text.isEmpty())
            return 0;
        const auto it = ids_.constFind(text);
        if (it != ids_.constEnd())
            return *it;
        const int id = int(ids_.size()) + 1;
        ids_.insert(text, id);
        texts_.push_back(text);
        return id;
    }
    // The text of a number Of gave.
    QString TextOf(int id) const { return id == 0 ? QString() : texts_[std::size_t(id - 1)]; }

private:
    QHash<QString, int> ids_;
    std::vector<QString> texts_;
};

// A document's bill-wise identity: company, year, location, type, prefix (trimmed, upper
// case), number and account; with the side where asked (0 for the whole document).
struct Identity {
    std::int64_t newId = 0, oldId = 0, locId = 0, docId = 0, docNo = 0, actId = 0;
    int pref = 0;
    int side = 0;
    bool operator==(const Identity&) const = default;
    // Number first: items read in their stored order come mostly in order of their numbers, so
    // searches of a table sorted this way fall near each other. The side last: an identity's
    // sides lie together.
    auto Order() const { return std::tie(docNo, actId, docId, oldId, locId, newId, pref, side); }
    bool operator<(const Identity& o) const { return Order() < o.Order(); }
};

// The parts mixed by one multiply each: a year's identities differ in their numbers and
// accounts, which this spreads over the table as well as a seeded hash of every part.
std::size_t MixedHash(std::initializer_list<std::int64_t> parts)
{
    std::uint64_t h = 0;
    for (const std::int64_t v : parts)
        h = (h ^ std::uint64_t(v)) * 0x9e3779b97f4a7c15ULL;
    return std::size_t(h ^ (h >> 29));
}

struct IdentityHash {
    std::size_t operator()(const Identity& k) const
    {
        return MixedHash({k.newId, k.oldId, k.locId, k.docId, k.docNo, k.actId, k.pref, k.side});
    }
};

// The number among the texts of a column's key text (made of the cell's text by `keyOf`), for
// row after row: a year's rows hold few prefixes and sides, so each text met is kept with its
// key by its stored bytes, and a row's cell is told by its bytes among those, the text made and
// its key found only the first time it is met (past kKept texts, each row's text is made anew).
template <QString (*keyOf)(const QString&)>
class TextKey {
public:
    explicit TextKey(Texts& texts) : texts_(texts) { kept_.reserve(kKept); }
    // Not copied: the text read last is known by where it is kept.
    TextKey(const TextKey&) = delete;
    TextKey& operator=(const TextKey&) = delete;
    // The cell's text as Field(column).toString() gives it, valid until the next Read.
    const QString& Read(const db::Recordset& rs, int column)
    {
        std::string_view bytes;
        if (!rs.FieldUtf8(column, bytes)) {
            // Null or a number: read as the recordset gives it.
            other_.text = rs.FieldText(column);
            other_.key = texts_.Of(keyOf(other_.text));
            now_ = &other_;
            return other_.text;
        }
        if (now_ && now_ != &other_ && now_->bytes == bytes)
            return now_->text;
        for (Met& m : kept_)
            if (m.bytes == bytes) {
                now_ = &m;
                return m.text;
            }
        Met& m = kept_.size() < kKept ? kept_.emplace_back() : other_;
        m.bytes.assign(bytes);
        m.text = rs.FieldText(column);
        m.key = texts_.Of(keyOf(m.text));
        now_ = &m;
        return m.text;
    }
    // The number of the text Read read last, and that text.
    int Key() const { return now_ ? now_->key : 0; }
    const QString& Text() const { return now_ ? now_->text : other_.text; }

private:
    static constexpr std::size_t kKept = 16;
    struct Met {
        std::string bytes;   // as stored
        QString text;
        int key = 0;
    };
    Texts& texts_;
    std::vector<Met> kept_;   // never grown past kKept, so a Met stays where it is
    Met other_;               // a cell of no kept text
    const Met* now_ = nullptr;
};

QString Trimmed(const QString& text) { return text.trimmed(); }

// The identities of rows of one company, from their columns starting at `first` in the order
// OldId, LocId, DocId, DocPref, DocNo, ActId, ActEffect. The company is the one the rows were
// read for (NewId = it), not read again from each row.
class IdentityReader {
public:
    explicit IdentityReader(Texts& texts) : pref_(texts), side_(texts) {}
    Identity At(const db::Recordset& rs, int first, std::int64_t newId, bool sided)
    {
        Identity k;
        k.newId = newId;
        k.oldId = rs.FieldInt(first);
        k.locId = rs.FieldInt(first + 1);
        k.docId = rs.FieldInt(first + 2);
        pref_.Read(rs, first + 3);
        k.pref = pref_.Key();
        k.docNo = rs.FieldInt(first + 4);
        k.actId = rs.FieldInt(first + 5);
        if (sided) {
            side_.Read(rs, first + 6);
            k.side = side_.Key();
        }
        return k;
    }
    // The prefix of the row read last, as stored.
    const QString& Prefix() const { return pref_.Text(); }

private:
    TextKey<billwise::PrefixKey> pref_;
    TextKey<Trimmed> side_;
};

Identity Whole(Identity k)
{
    k.side = 0;
    return k;
}

// A document of the open year by type, prefix (its number among the texts) and number
// (company and year understood).
struct DocRef {
    std::int64_t docId = 0, docNo = 0;
    int pref = 0;
    bool operator==(const DocRef&) const = default;
    bool operator<(const DocRef& o) const { return std::tie(docNo, docId, pref) < std::tie(o.docNo, o.docId, o.pref); }
};

struct DocRefHash {
    std::size_t operator()(const DocRef& k) const { return MixedHash({k.docId, k.docNo, k.pref}); }
};

// Whether the rows of one key must stay in the order added when they are gathered.
enum class Order { Kept, Any };

// Sorts rows by key and folds each key's rows into one, merge(first, next): with Order::Kept
// in the order added (a sort that keeps it needs room for a copy of the rows); with Order::Any
// in any order, for a merge whose result is the same whatever the order.
template <class Key, class Value, class Merge>
void SortAndFold(std::vector<std::pair<Key, Value>>& rows, Merge merge, Order order = Order::Kept)
{
    const auto byKey = [](const auto& a, const auto& b) { return a.first < b.first; };
    if (order == Order::Kept)
        std::stable_sort(rows.begin(), rows.end(), byKey);
    else
        std::sort(rows.begin(), rows.end(), byKey);
    std::size_t kept = 0;
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (kept > 0 && rows[kept - 1].first == rows[i].first)
            merge(rows[kept - 1].second, rows[i].second);
        else
            rows[kept++] = std::move(rows[i]);
    rows.resize(kept);
}

// Values by key for as many keys as a year holds items: the rows of one read are added, then
// sorted once and found by halves, which costs less than a hash map's node and look-up per key.
// A key found later (Insert) goes into a table of its own.
template <class Key, class Value, class Hash>
class KeyTable {
public:
    void Reserve(std::size_t n) { rows_.reserve(n); }
    // A row of the read; Seal gathers the rows of one key.
    void Add(const Key& key, const Value& value) { rows_.emplace_back(key, value); }
    // Gathers each key's rows added into one (SortAndFold).
    template <class Merge>
    void Seal(Merge merge, Order order)
    {
        SortAndFold(rows_, merge, order);
    }
    // The value of a key (nullptr: none). Only after Seal.
    Value* Find(const Key& key)
    {
        if (Value* v = Read(key))
            return v;
        return Added(key);
    }
    // The value of a key, made (Value{}) when it has none. A value made here stays where it is
    // only until the next key is made.
    Value& Insert(const Key& key)
    {
        if (Value* v = Read(key))
            return *v;
        if (Value* v = Added(key))
            return *v;
        if ((added_.size() + 1) * 2 > slots_.size())
            Grow();
        added_.emplace_back(key, Value{});
        Place(added_.size() - 1);
        return added_.back().second;
    }
    void Clear()
    {
        rows_.clear();
        added_.clear();
        slots_.clear();
    }

private:
    // The value of a key among the rows of the read (nullptr: none).
    Value* Read(const Key& key)
    {
        if (rows_.empty())
            return nullptr;
        const auto it = std::lower_bound(rows_.begin(), rows_.end(), key,
                                         [](const auto& row, const Key& k) { return row.first < k; });
        return it != rows_.end() && it->first == key ? &it->second : nullptr;
    }
    // The value of a key made by Insert (nullptr: none).
    Value* Added(const Key& key)
    {
        if (added_.empty())
            return nullptr;
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = Hash{}(key) & mask;; i = (i + 1) & mask) {
            const std::uint32_t at = slots_[i];
            if (at == 0)
                return nullptr;
            if (added_[at - 1].first == key)
                return &added_[at - 1].second;
        }
    }
    // Puts the key made n-th into the first free slot from its hash on.
    void Place(std::size_t n)
    {
        const std::size_t mask = slots_.size() - 1;
        std::size_t i = Hash{}(added_[n].first) & mask;
        while (slots_[i] != 0)
            i = (i + 1) & mask;
        slots_[i] = std::uint32_t(n + 1);
    }
    // Twice the slots (at least 64), every key made placed again.
    void Grow()
    {
        slots_.assign(std::max<std::size_t>(64, slots_.size() * 2), 0);
        for (std::size_t n = 0; n < added_.size(); ++n)
            Place(n);
    }
    std::vector<std::pair<Key, Value>> rows_;
    // The keys made by Insert, in the order made, found through slots_: at least twice as many
    // slots as keys, each 0 (free) or one more than its key's place, searched on from the key's
    // hash. A year's carry makes a key for each item it adds, which a node per key (a hash map)
    // makes and frees at a cost beside the item's own write.
    std::vector<std::pair<Key, Value>> added_;
    std::vector<std::uint32_t> slots_;
};

// The place of a column in a recordset, found by name once for all its rows. Throws
// db::DbError for a column the recordset lacks.
int ColumnAt(const db::Recordset& rs, const char* name)
{
    const QString n = QString::fromLatin1(name);
    const int i = rs.FieldIndex(n);
    if (i < 0)
        rs.Field(n);   // throws, naming the column
    return i;
}

// The places of an item's (or adjustment's) columns in a recordset of whole rows.
struct ItemColumns {
    explicit ItemColumns(const db::Recordset& rs)
    {
        const auto at = [&](const char* name) { return ColumnAt(rs, name); };
        newId = at("NewId"), oldId = at("OldId"), actId = at("ActId"), actEffect = at("ActEffect");
        locId = at("LocId"), docId = at("DocId"), docPref = at("DocPref"), docNo = at("DocNo");
        docDate = at("DocDate"), dueDate = at("DueDate"), file1Id = at("File1Id");
    }
    int newId, oldId, actId, actEffect, locId, docId, docPref, docNo, docDate, dueDate, file1Id;
};

billwise::DocKey KeyOf(const db::Recordset& rs, const ItemColumns& c, billwise::Paise amount)
{
    billwise::DocKey k;
    k.newId = std::int32_t(rs[c.newId].toInt());
    k.oldId = std::int32_t(rs[c.oldId].toInt());
    k.actId = std::int32_t(rs[c.actId].toInt());
    k.svActEff = rs[c.actEffect].toString().trimmed();
    k.qnActEff = k.svActEff == billwise::kDebit ? billwise::kCredit : billwise::kDebit;
    k.locId = std::int32_t(rs[c.locId].toInt());
    k.docId = std::int32_t(rs[c.docId].toInt());
    k.docPref = rs[c.docPref].toString();
    k.docNo = rs[c.docNo].toInt();
    k.docDate = rs[c.docDate].toDate();
    k.dueDate = rs[c.dueDate].toDate();
    k.file1Id = rs[c.file1Id].toInt();
    k.amount = amount;
    return k;
}

// A date cell as KeyOf reads it and db::Value writes it back: `text` (the cell's text) itself
// when it is already a day written "yyyy-MM-dd" from the year 1000 on, as most are; else read
// and written again.
db::Value DayAsWritten(const db::Recordset& rs, int column, const QString& text)
{
    if (text.size() == 10 && text[4] == QLatin1Char('-') && text[7] == QLatin1Char('-')) {
        int part[3] = {0, 0, 0};
        bool digits = true;
        for (const int i : {0, 1, 2, 3, 5, 6, 8, 9}) {
            const char16_t c = text[i].unicode();
            digits = digits && c >= u'0' && c <= u'9';
            int& p = part[i < 4 ? 0 : i < 7 ? 1 : 2];
            p = p * 10 + (c - u'0');
        }
        if (digits && part[0] >= 1000 && QDate::isValid(part[0], part[1], part[2]))
            return text;
    }
    return rs[column].toDate();
}

// Whether SQLite's UPPER(TRIM()) of the prefix gives its PrefixKey: printable ASCII only (TRIM
// takes blanks alone and UPPER ASCII letters alone, where the key takes any white space and
// any letter).
bool PlainPrefix(const QString& pref)
{
    return std::all_of(pref.begin(), pref.end(), [](QChar c) { return c.unicode() >= 0x20 && c.unicode() < 0x7f; });
}

// The document types of a year's items but its opening items (-1), for the lookups of their
// documents: each next type found by one search of the items' (DocId, DocNo) index, where a
// walk of that index for the year's own types reads every item's row to test its company and
// year. The types of other companies' and years' items come too: a lookup is asked only for an
// item of this company and year, so a type more names a table no item of it searches. Types
// not all whole numbers are read as before, those of the company and year alone.
std::vector<std::int64_t> ItemTypes(db::Connection& year, std::int16_t newId, std::int16_t oldId)
{
    std::vector<std::int64_t> types;
    bool whole = true;
    std::optional<std::int64_t> after;
    for (;;) {
        db::Recordset rs =
            after ? year.OpenRecordset(QStringLiteral("Select DocId from AgA1 where DocId > ? order by DocId limit 1"),
                                       {*after})
                  : year.OpenRecordset(
                        QStringLiteral("Select DocId from AgA1 where DocId is not null order by DocId limit 1"));
        if (rs.EOF_())
            break;
        if (rs[0].type() != db::Value::Type::Integer) {
            whole = false;
            break;
        }
        after = rs.FieldInt(0);
        if (*after != -1)
            types.push_back(*after);
    }
    if (whole)
        return types;
    types.clear();
    for (db::Recordset rs = year.OpenRecordset(
             QStringLiteral("Select distinct DocId from AgA1 where NewId = ? And OldId = ? And DocId <> -1"),
             {newId, oldId});
         !rs.EOF_(); rs.MoveNext())
        types.push_back(rs[0].toInt());
    return types;
}

// An item of the open year with its pending amount.
struct OpenItem {
    Identity sided;
    billwise::Paise pending = 0;
};

void Require(const lib::Result<>& r)
{
    if (!r) {
        if (r.refusal().error)
            throw r.refusal().error->ToDbError();
        throw db::DbError(0, r.refusal().text);
    }
}


} // namespace yearend::billscarry
