// Unadjusted bill-wise items carried into the next year.

#include "yearend/YearEnd.h"
#include "yearend/CarrySteps.h"

#include "accounts/billwise/BillWise.h"
#include "accounts/billwise/OpeningBalances.h"
#include "lib/AppState.h"
#include "lib/BatchMaker.h"
#include "lib/BatchQty.h"
#include "lib/BatchRates.h"
#include "lib/PrdDocVal.h"
#include "lib/RowBatch.h"
#include "lib/DocIds.h"
#include "lib/LibErrors.h"
#include "lib/LibFun01.h"
#include "lib/StkVal.h"
#include "lib/StockSums.h"
#include "lib/UnitCnv.h"
#include "platform/db/Transaction.h"
#include "platform/ui/MsgBox.h"
#include "schema/Schema.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QStringList>
#include <algorithm>
#include <tuple>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace yearend {

// ---------------------------------------------------------------------------------------
namespace {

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
// row after row: found again only when a row holds another text than the row before, as most
// rows of a year hold the prefix and side of the row before them.
template <QString (*keyOf)(const QString&)>
class TextKey {
public:
    explicit TextKey(Texts& texts) : texts_(texts) {}
    // The cell's text as Field(column).toString() gives it.
    const QString& Read(const db::Recordset& rs, int column)
    {
        text_ = rs.FieldText(column, text_);
        if (!found_ || text_ != keyText_) {
            keyText_ = text_;
            key_ = texts_.Of(keyOf(text_));
            found_ = true;
        }
        return text_;
    }
    // The number of the text Read read last, and that text.
    int Key() const { return key_; }
    const QString& Text() const { return text_; }

private:
    Texts& texts_;
    QString text_, keyText_;   // the cell read last; the one key_ was found for
    int key_ = 0;
    bool found_ = false;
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

} // namespace

lib::Result<> CarryUnadjBills(const NextYear& next, const Progress& progress)
{
    lib::AppState& s = S();
    const QString stage = QStringLiteral("Updating Account Adjustments ...");
    // What phase 1 needs of the open year: the opening rows and the accounts that keep items.
    // Its documents are read only when the next year holds an item of the open year's
    // documents: a carry into an empty year does not grow with the year's postings.
    QSet<std::int64_t> openingAccounts;
    QSet<std::int64_t> listed;   // accounts that keep bill-wise items
    try {
        for (db::Recordset rs = s.cnYear.OpenRecordset(
                 QStringLiteral("Select distinct ActId from OpBal where NewId = ? And OldId = ?"), {s.intNewId, s.intOldId});
             !rs.EOF_(); rs.MoveNext())
            openingAccounts.insert(rs[0].toInt());
        for (db::Recordset rs = s.cnMaster.OpenRecordset(
                 QStringLiteral("Select ActMst.ActId from ActMst inner join ActGrpMst on ActGrpMst.ActGrpId = "
                                "ActMst.ActGrpId where ActMst.NewId = ? And ifnull(ActGrpMst.ActGrpType, '') <> '' And "
                                "ActGrpMst.ActGrpType not in (") +
                     billwise::kNoBillWiseTypes + QStringLiteral(")"),
                 {s.intNewId});
             !rs.EOF_(); rs.MoveNext())
            listed.insert(rs[0].toInt());
    } catch (const std::exception& e) {
        return FailedRefusal(stage, e);
    }
    // Whether a document of the open year is still there: asked of its type-and-number indexes,
    // once per document, and only for the items the next year holds of the open year (none when
    // it is empty), so the check does not grow with the year's postings.
    KeyTable<DocRef, bool, DocRefHash> known;
    Texts texts;
    IdentityReader identities(texts);
    // The lookups run under one read of the open year's file: a statement left open keeps its
    // shared lock, so each lookup does not take the lock and check the file again.
    std::optional<db::Recordset> oneRead;
    std::unordered_map<std::int64_t, std::pair<bool, bool>> tablesOf;   // type: in SP, in File1
    const auto exists = [&](const char* table, const db::Params& params, bool blankPrefix) {
        // A blank prefix is stored empty or missing; each form has its own index entry.
        const QString sql = QStringLiteral("Select 1 from %1 where NewId = ? And OldId = ? And DocId = ? And ")
                                .arg(QLatin1String(table));
        const QString tail = QStringLiteral(" And DocNo = ? limit 1");
        if (!s.cnYear.OpenRecordset(sql + QStringLiteral("UPPER(TRIM(DocPref)) = ?") + tail, params).EOF_())
            return true;
        return blankPrefix
            && !s.cnYear.OpenRecordset(sql + QStringLiteral("DocPref is null") + tail,
                                       {params[0], params[1], params[2], params[4]})
                    .EOF_();
    };
    // The prefix comes as its number among the texts (of its PrefixKey).
    const auto inOpenYear = [&](std::int64_t docId, std::int64_t actId, int pref, std::int64_t docNo) {
        if (docId == -1)
            return openingAccounts.contains(actId);
        DocRef ref{docId, docNo, pref};
        if (const bool* k = known.Find(ref))
            return *k;
        if (!oneRead)
            oneRead.emplace(s.cnYear.OpenRecordset(QStringLiteral("Select 1 from sqlite_master")));
        const QString key = texts.TextOf(pref);
        const bool blank = key.isEmpty();
        // A type's documents are kept in one of the two tables: asked once per type which.
        auto where = tablesOf.find(docId);
        if (where == tablesOf.end()) {
            const auto holds = [&](const char* table, const db::Value& type) {
                return !s.cnYear
                            .OpenRecordset(QStringLiteral("Select 1 from %1 where NewId = ? And OldId = ? And DocId = ? "
                                                          "limit 1")
                                               .arg(QLatin1String(table)),
                                           {s.intNewId, s.intOldId, type})
                            .EOF_();
            };
            // File1 keeps its type as text.
            where = tablesOf.emplace(docId, std::pair{holds("SP", db::Value(docId)), holds("File1", db::Value(QString::number(docId)))}).first;
        }
        const bool found =
            (where->second.first && exists("SP", {s.intNewId, s.intOldId, docId, key, docNo}, blank))
            || (where->second.second
                && exists("File1", {s.intNewId, s.intOldId, QString::number(docId), key, docNo}, blank));
        known.Insert(ref) = found;
        return found;
    };

    // Phase 2 reads every item of the open year with its pending amount.
    const QString pendingSql =
        QStringLiteral("AgA1.DocAmt - ifnull((Select Sum(AdjAmt) from AgA2 where AgA2.AgA1Id = AgA1.AgA1Id And "
                       "AgA2.NewId = AgA1.NewId), 0) as Pending from AgA1 where NewId = ? order by AgA1Id");
    // When the next year holds items of the open year, the open year's items are read whole
    // at once, each with whether its document is still there: the engine looks each document
    // up on its index within the one read, where one lookup per document from here costs several times
    // as much. What the next year holds of other documents is looked up as above.
    std::vector<OpenItem> openItems;
    bool openItemsRead = false;
    const auto readOpenItems = [&] {
        std::vector<std::int64_t> types;
        for (db::Recordset rs = s.cnYear.OpenRecordset(
                 QStringLiteral("Select distinct DocId from AgA1 where NewId = ? And OldId = ? And DocId <> -1"),
                 {s.intNewId, s.intOldId});
             !rs.EOF_(); rs.MoveNext())
            types.push_back(rs[0].toInt());
        const auto holds = [&](const char* table, std::int64_t type) {
            // File1 keeps its type as text.
            const db::Value value = QLatin1String(table) == QLatin1String("File1") ? db::Value(QString::number(type))
                                                                                   : db::Value(type);
            return !s.cnYear
                        .OpenRecordset(QStringLiteral("Select 1 from %1 where NewId = ? And OldId = ? And DocId = ? limit 1")
                                           .arg(QLatin1String(table)),
                                       {s.intNewId, s.intOldId, value})
                        .EOF_();
        };
        QStringList inSp, inFile1;
        for (const std::int64_t t : types) {
            auto where = tablesOf.find(t);
            if (where == tablesOf.end())
                where = tablesOf.emplace(t, std::pair{holds("SP", t), holds("File1", t)}).first;
            if (where->second.first)
                inSp << QString::number(t);
            if (where->second.second)
                inFile1 << QString::number(t);
        }
        // The document of an item: its type's table, its number, its prefix trimmed and in upper
        // case (an empty one also stored missing).
        const auto lookup = [](const char* table, const QString& type, const QStringList& types) {
            if (types.isEmpty())
                return QString();
            const QString doc = QStringLiteral("exists (Select 1 from %1 d where d.NewId = ? And d.OldId = ? And "
                                               "d.DocId = %2 And %3 And d.DocNo = AgA1.DocNo)")
                                    .arg(QLatin1String(table), type);
            return QStringLiteral(" when AgA1.DocId in (%1) And ").arg(types.join(QLatin1Char(','))) +
                   doc.arg(QStringLiteral("UPPER(TRIM(d.DocPref)) = UPPER(TRIM(ifnull(AgA1.DocPref, '')))")) +
                   QStringLiteral(" then 1 when AgA1.DocId in (%1) And TRIM(ifnull(AgA1.DocPref, '')) = '' And ")
                       .arg(types.join(QLatin1Char(','))) +
                   doc.arg(QStringLiteral("d.DocPref is null")) + QStringLiteral(" then 1");
        };
        const QString sp = lookup("SP", QStringLiteral("AgA1.DocId"), inSp);
        const QString file1 = lookup("File1", QStringLiteral("cast(AgA1.DocId as text)"), inFile1);
        db::Params params{s.intOldId};
        for (int i = 0; i < (inSp.isEmpty() ? 0 : 2) + (inFile1.isEmpty() ? 0 : 2); ++i) {
            params.push_back(s.intNewId);
            params.push_back(s.intOldId);
        }
        params.push_back(s.intNewId);
        const QString found = sp.isEmpty() && file1.isEmpty()
                                  ? QStringLiteral("0")
                                  : QStringLiteral("case") + sp + file1 + QStringLiteral(" else 0 end");
        // What each item's adjustments of the year take off it (pendingSql's sum), the adjustments
        // read once as stored, each item's in the order its index keeps them: one search of the
        // index for each item costs more than the read. Sorted by item (each item's in the order
        // read) and summed, they are met in step with the items, which come in the same order.
        std::vector<std::pair<std::int64_t, double>> adjusted;
        for (db::Recordset rs =
                 s.cnYear.OpenRecordset(QStringLiteral("Select AgA1Id, AdjAmt from AgA2 where NewId = ?"), {s.intNewId});
             !rs.EOF_(); rs.MoveNext())
            if (!rs.FieldIsNull(0) && !rs.FieldIsNull(1))
                adjusted.emplace_back(rs.FieldInt(0), rs.FieldDouble(1));
        SortAndFold(adjusted, [](double& sum, double next) { sum += next; });
        std::size_t nextAdjusted = 0;   // the first item's sum not yet passed
        for (db::Recordset rs = s.cnYear.OpenRecordset(
                 QStringLiteral("Select OldId, LocId, DocId, DocPref, DocNo, ActId, ActEffect, case when "
                                "AgA1.OldId = ? And AgA1.DocId <> -1 then ") +
                     found + QStringLiteral(" end, DocAmt, AgA1Id from AgA1 where NewId = ? order by AgA1Id"),
                 params);
             !rs.EOF_(); rs.MoveNext()) {
            const Identity sided = identities.At(rs, 0, s.intNewId, true);
            if (!rs.FieldIsNull(7) && PlainPrefix(identities.Prefix()))
                known.Add(DocRef{sided.docId, sided.docNo, sided.pref}, rs.FieldInt(7) != 0);
            // A missing amount leaves nothing pending, as in pendingSql.
            double pending = 0;
            if (!rs.FieldIsNull(8)) {
                double adj = 0;
                if (!rs.FieldIsNull(9)) {
                    const std::int64_t item = rs.FieldInt(9);
                    while (nextAdjusted < adjusted.size() && adjusted[nextAdjusted].first < item)
                        ++nextAdjusted;
                    if (nextAdjusted < adjusted.size() && adjusted[nextAdjusted].first == item)
                        adj = adjusted[nextAdjusted].second;
                }
                pending = rs.FieldDouble(8) - adj;
            }
            openItems.push_back({sided, billwise::ToPaise(pending)});
        }
        known.Seal([](bool&, bool) {}, Order::Any);   // each of a document's rows gives the same
        openItemsRead = true;
    };

    return RunStep(stage, next, kCarryBills, [&](db::Connection& nx) {
        const std::int16_t newId = s.intNewId;
        // Whether a next-year row stands for a document of the open year that is gone from it.
        const auto goneFromOpenYear = [&](const Identity& id) {
            return id.oldId == s.intOldId && listed.contains(id.actId)
                && !inOpenYear(id.docId, id.actId, id.pref, id.docNo);
        };
        // Releases the items or adjustments of gone documents, read whole by their keys.
        const auto release = [&](const char* table, const std::vector<std::int64_t>& ids) {
            std::vector<billwise::DocKey> gone;
            for (const std::int64_t id : ids) {
                const db::Recordset rs = nx.OpenRecordset(
                    QStringLiteral("Select * from %1 where %1Id = ?").arg(QLatin1String(table)), {id});
                gone.push_back(KeyOf(rs, ItemColumns(rs), billwise::ToPaise(rs["DocAmt"].toDouble())));
            }
            for (const billwise::DocKey& k : gone)
                Require(billwise::ReleaseDocItems(nx, k));
        };

        // What the next year holds of each document: its items and what it adjusted there. The
        // same reads find phase 1's rows: items and adjustments of the open year whose document
        // is gone from it, released items first, then the adjustments left (read again).
        struct Held {
            billwise::Paise amount = 0;     // its items and its adjustments
            std::int64_t firstItem = 0;     // its first item (0: none)
        };
        KeyTable<Identity, Held, IdentityHash> held;
        KeyTable<Identity, bool, IdentityHash> present;   // identity without side: held still
        const auto readHeld = [&](bool phase1) {
            held.Clear();
            present.Clear();
            held.Reserve(openItems.size());
            present.Reserve(openItems.size());
            bool released = false;
            std::vector<std::int64_t> gone;
            for (db::Recordset rs = nx.OpenRecordset(
                     QStringLiteral("Select AgA1Id, OldId, LocId, DocId, DocPref, DocNo, ActId, ActEffect, DocAmt "
                                    "from AgA1 where NewId = ? order by AgA1Id"),
                     {newId});
                 !rs.EOF_(); rs.MoveNext()) {
                const Identity id = identities.At(rs, 1, newId, true);
                if (phase1 && goneFromOpenYear(id))
                    gone.push_back(rs.FieldInt(0));
                held.Add(id, Held{billwise::ToPaise(rs.FieldDouble(8)), rs.FieldInt(0)});
                present.Add(Whole(id), true);
            }
            if (!gone.empty()) {
                release("AgA1", gone);
                released = true;
                gone.clear();
            }
            for (db::Recordset rs = nx.OpenRecordset(
                     QStringLiteral("Select AgA2Id, OldId, LocId, DocId, DocPref, DocNo, ActId, ActEffect, AdjAmt "
                                    "from AgA2 where NewId = ? order by AgA2Id"),
                     {newId});
                 !rs.EOF_(); rs.MoveNext()) {
                const Identity id = identities.At(rs, 1, newId, true);
                if (phase1 && goneFromOpenYear(id))
                    gone.push_back(rs.FieldInt(0));
                held.Add(id, Held{billwise::ToPaise(rs.FieldDouble(8)), 0});
                present.Add(Whole(id), true);
            }
            // Each identity's amounts summed (in paise: the same in any order), its first item
            // the one of the lowest key, the first read.
            held.Seal(
                [](Held& first, const Held& next) {
                    first.amount += next.amount;
                    if (next.firstItem != 0 && (first.firstItem == 0 || next.firstItem < first.firstItem))
                        first.firstItem = next.firstItem;
                },
                Order::Any);
            present.Seal([](bool&, bool) {}, Order::Any);
            if (!gone.empty()) {
                release("AgA2", gone);
                released = true;
            }
            return released;
        };
        if (!nx.OpenRecordset(QStringLiteral("Select 1 from AgA1 where NewId = ? And OldId = ? union all Select 1 from "
                                             "AgA2 where NewId = ? And OldId = ? limit 1"),
                              {newId, s.intOldId, newId, s.intOldId})
                 .EOF_())
            readOpenItems();
        const bool released = readHeld(true);
        if (released)
            readHeld(false);

        // Phase 2: every item of the open year with its pending amount.
        const int maximum =
            openItemsRead ? int(openItems.size())
                          : int(lib::GetScalarOrThrow(s.cnYear, QStringLiteral("Select Count(*) from AgA1 where NewId = ?"),
                                                      {newId})
                                    .toInt());
        // Whether an item asks for a change: a settled one the next year still holds, or an open
        // one whose pending amount is not what the next year holds of it.
        const auto changes = [&](billwise::Paise pending, const Identity& sided) {
            if (pending == 0) {
                const bool* p = present.Find(Whole(sided));
                return p && *p;
            }
            if (pending < 0)
                return false;
            const Held* h = held.Find(sided);
            return (h ? h->amount : 0) != pending;
        };
        if (!released) {
            // A run over an unchanged next year writes nothing: one narrow pass finds that
            // before the item-by-item walk, which stops at the first item that changes.
            bool any = false;
            if (openItemsRead)
                any = std::any_of(openItems.begin(), openItems.end(),
                                  [&](const OpenItem& i) { return changes(i.pending, i.sided); });
            else
                for (db::Recordset rs = s.cnYear.OpenRecordset(
                         QStringLiteral("Select OldId, LocId, DocId, DocPref, DocNo, ActId, ActEffect, ") +
                             pendingSql,
                         {newId});
                     !any && !rs.EOF_(); rs.MoveNext())
                    any = changes(billwise::ToPaise(rs.FieldDouble(7)), identities.At(rs, 0, newId, true));
            if (!any) {
                Tell(progress, maximum, maximum);
                return;
            }
        }
        // GrpWhole: whether the item's group is a whole number, written on as one without
        // making the row's values.
        db::Recordset items = s.cnYear.OpenRecordset(
            QStringLiteral("Select AgA1.*, typeof(GrpId) = 'integer' as GrpWhole, ") + pendingSql, {newId});
        Tell(progress, 0, maximum);
        int done = 0;
        // Read again after each call of the bill-wise service, which makes items of its own;
        // counted on from there.
        std::int64_t lastItemId = 0;
        const auto newItemId = [&] {
            lastItemId = lastItemId > 0 ? lastItemId + 1
                                        : lib::GetNextIdOrThrow(nx, QStringLiteral("Select Max(AgA1Id) from AgA1"));
            return lastItemId;
        };
        // New items go in many at a time. Every other statement of the walk may read or change
        // an item just made (a later item of the same document, the bill-wise service), so the
        // items held are written before it. "Or Fail": a statement of many rows that fails
        // leaves its rows before the failure in place instead of taking them back, so the
        // engine keeps no copy of every page each statement changes; the failure rolls the
        // whole step back all the same.
        lib::RowBatch inserts(nx, QStringLiteral("Insert or Fail into AgA1 (AgA1Id, NewId, OldId, LocId, DocId, DocPref, DocNo, "
                                                 "DocDate, DueDate, File1Id, ActId, GrpId, ActEffect, DocAmt, DocRmk, "
                                                 "AgA1Ext) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        // The walk's columns by place, found by name once.
        const ItemColumns columns(items);
        const int pendingAt = ColumnAt(items, "Pending"), grpAt = ColumnAt(items, "GrpId"),
                  grpWholeAt = ColumnAt(items, "GrpWhole"), rmkAt = ColumnAt(items, "DocRmk"),
                  extAt = ColumnAt(items, "AgA1Ext");
        // The texts of the row read before: a row holding the same shares them.
        TextKey<billwise::PrefixKey> prefKey(texts);
        TextKey<Trimmed> sideKey(texts);
        QString docDate, dueDate, rmk, ext;
        for (; !items.EOF_(); items.MoveNext()) {
            const billwise::Paise pending = billwise::ToPaise(items.FieldDouble(pendingAt));
            const QString& pref = prefKey.Read(items, columns.docPref);
            const QString& effect = sideKey.Read(items, columns.actEffect);
            // The parts as the item's DocKey holds them (KeyOf).
            const auto whole32 = [&](int column) { return std::int64_t(std::int32_t(items.FieldInt(column))); };
            const Identity sided{whole32(columns.newId), whole32(columns.oldId), whole32(columns.locId),
                                 whole32(columns.docId),  items.FieldInt(columns.docNo), whole32(columns.actId),
                                 prefKey.Key(),           sideKey.Key()};
            const Identity whole = Whole(sided);
            // The whole key, for the rows that change what the next year holds.
            const auto docKey = [&] { return KeyOf(items, columns, pending); };
            Tell(progress, ++done, maximum);
            if (pending == 0) {
                if (bool* p = present.Find(whole); p && *p) {
                    inserts.Flush();
                    Require(billwise::ReleaseDocItems(nx, docKey()));
                    lastItemId = 0;
                    *p = false;
                    if (Held* h = held.Find(sided))
                        *h = Held{};
                }
                continue;
            }
            if (pending < 0)
                continue;
            const Held* h = held.Find(sided);
            billwise::Paise excess = (h ? h->amount : 0) - pending;
            const std::int64_t firstItem = h ? h->firstItem : 0;
            if (excess > 0) {
                inserts.Flush();
                const billwise::DocKey k = docKey();
                // Out of the document's own next-year adjustments first.
                const QString own = QStringLiteral(
                    "Select * from AgA2 where NewId = ? And OldId = ? And LocId = ? And DocId = ? And ") +
                                    billwise::PrefixCondition() +
                                    QStringLiteral(" And DocNo = ? And ActId = ? And ActEffect = ? order by AgA2Id");
                for (const billwise::StoredAdj& adj :
                     billwise::ReadAdjustments(nx, own, {k.newId, k.oldId, k.locId, k.docId,
                                                         billwise::PrefixKey(k.docPref), k.docNo, k.actId,
                                                         k.svActEff})) {
                    if (excess == 0)
                        break;
                    const billwise::Paise cut = std::min(excess, adj.adjAmt);
                    excess -= cut;
                    if (adj.adjAmt - cut == 0)
                        nx.Execute(QStringLiteral("Delete from AgA2 where AgA2Id = ?"), {adj.agA2Id});
                    else
                        nx.Execute(QStringLiteral("Update AgA2 set AdjAmt = ? where AgA2Id = ?"),
                                   {billwise::ToRupees(adj.adjAmt - cut), adj.agA2Id});
                }
                if (excess > 0 && firstItem != 0) {
                    // The item comes down to what is still held of it; what other documents
                    // adjusted beyond that goes back to them.
                    const billwise::Paise docAmt =
                        billwise::ToPaise(lib::GetScalarOrThrow(nx, QStringLiteral("Select DocAmt from AgA1 where AgA1Id = ?"),
                                                                {firstItem})
                                              .toDouble());
                    const billwise::Paise target = std::max<billwise::Paise>(docAmt - excess, 0);
                    billwise::Paise free = target;
                    for (const billwise::StoredAdj& adj : billwise::ReadAdjustments(
                             nx, QStringLiteral("Select * from AgA2 where AgA1Id = ? order by AgA2Id"), {firstItem})) {
                        if (adj.adjAmt <= free) {
                            free -= adj.adjAmt;
                            continue;
                        }
                        billwise::ReturnAmount(nx, adj, adj.adjAmt - free,
                                               billwise::ReturnTo{adj.newId, adj.oldId, adj.locId, true, adj.agA2Ext});
                        lastItemId = 0;
                        if (free == 0)
                            nx.Execute(QStringLiteral("Delete from AgA2 where AgA2Id = ?"), {adj.agA2Id});
                        else
                            nx.Execute(QStringLiteral("Update AgA2 set AdjAmt = ? where AgA2Id = ?"),
                                       {billwise::ToRupees(free), adj.agA2Id});
                        free = 0;
                    }
                    nx.Execute(QStringLiteral("Update AgA1 set DocAmt = ? where AgA1Id = ?"),
                               {billwise::ToRupees(target), firstItem});
                }
                continue;
            }
            const billwise::Paise missing = -excess;
            if (firstItem != 0) {
                inserts.Flush();
                const billwise::DocKey key = docKey();
                nx.Execute(QStringLiteral("Update AgA1 set DocAmt = DocAmt + ?, LocId = ?, DocId = ?, DocNo = ?, "
                                          "DocDate = ?, DueDate = ?, File1Id = ?, GrpId = ?, ActId = ?, DocPref = ?, "
                                          "ActEffect = ?, DocRmk = ?, AgA1Ext = ? where AgA1Id = ?"),
                           {billwise::ToRupees(missing), key.locId, key.docId, key.docNo, key.docDate, key.dueDate,
                            key.file1Id, items[grpAt], key.actId, items[columns.docPref].toString(),
                            items[columns.actEffect].toString(), items[rmkAt].toString(), items[extAt].toString(),
                            firstItem});
            } else {
                const std::int64_t id = newItemId();
                docDate = items.FieldText(columns.docDate, docDate);
                dueDate = items.FieldText(columns.dueDate, dueDate);
                rmk = items.FieldText(rmkAt, rmk);
                ext = items.FieldText(extAt, ext);
                inserts.AddBy([&](db::Params& row) {
                    row.emplace_back(id);
                    row.emplace_back(sided.newId);
                    row.emplace_back(sided.oldId);
                    row.emplace_back(sided.locId);
                    row.emplace_back(sided.docId);
                    row.emplace_back(pref);
                    row.emplace_back(sided.docNo);
                    row.push_back(DayAsWritten(items, columns.docDate, docDate));
                    row.push_back(DayAsWritten(items, columns.dueDate, dueDate));
                    row.emplace_back(items.FieldInt(columns.file1Id));
                    row.emplace_back(sided.actId);
                    row.push_back(items.FieldInt(grpWholeAt) != 0 ? db::Value(items.FieldInt(grpAt)) : items[grpAt]);
                    row.emplace_back(effect);
                    row.emplace_back(billwise::ToRupees(missing));
                    row.emplace_back(rmk);
                    row.emplace_back(ext);
                });
                held.Insert(sided).firstItem = id;
            }
        }
        inserts.Flush();
    });
}

} // namespace yearend
