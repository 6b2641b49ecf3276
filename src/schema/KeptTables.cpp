// The year file's kept tables: rows the file keeps itself by triggers on its movements, so
// that every writer keeps them (see KeptTableDef in SchemaDef.h).

#include "schema/KeptTables.h"

#include "lib/DocIds.h"
#include "platform/db/Connection.h"

#include <algorithm>
#include <memory>
#include <sqlite3.h>
#include <vector>

namespace schema {

namespace {

// A trigger of a kept table, named as the table's own are ("TR_<table>_<name>").
TriggerDef KeptTrigger(const char* table, const char* name, const QString& head, const QString& body)
{
    const QString n = QStringLiteral("TR_") + QLatin1String(table) + QLatin1Char('_') + QLatin1String(name);
    return {n, QStringLiteral("CREATE TRIGGER ") + n + QLatin1Char(' ') + head + QStringLiteral(" BEGIN ") + body +
                   QStringLiteral(" END")};
}

// ---------------------------------------------------------------------------------------
// The year file's running batch balance: for each batch (PrdEnt), company, year, godown and
// location, the quantities of its movements (PrdEntDet, base units) over the whole year by
// the counting rules of the stock sums (lib/BatchQty.h): the opening rows (99) always; the
// inward and outward types of lib/DocIds.h when dated and their document moves stock
// (SP.UpStk '1'; the shortage 100 and excess 101 have no header and always count). A Null
// godown or location is kept as -1, which no godown or location filter names; a movement
// without batch, company or year is in no batch's balance. Qty = OpQty + InQty - OutQty.
// A batch's balance at a date is its row less its movements dated from the day after.

namespace batchbal {

using namespace lib::doc;

const QString kKeys = QStringLiteral("PrdEntId, NewId, OldId, GdnId, LocId");
const QString kColumns = kKeys + QStringLiteral(", OpQty, InQty, OutQty, Qty");

// Whether the movement r (new, old or a row alias) counts as its document moves stock, when
// `moves` tells (an SQL truth) whether the document's header says so.
QString Counts(const QString& r, const QString& moves)
{
    return QStringLiteral("(%1.DocId In (%2,%3) Or %4)").arg(r).arg(kShortage).arg(kExcess).arg(moves);
}

// The header of r as it stands now.
QString MovesNow(const QString& r)
{
    return QStringLiteral("Exists (Select 1 from SP where SP.SPId = %1.SPId And SP.UpStk = '1')").arg(r);
}

QString Part(const QString& r, const char* docIds, const QString& moves)
{
    return QStringLiteral("case when %1.DocId In (%2) And %1.DocDate Is Not Null And %3 then ifnull(%1.BasQty, 0) "
                          "else 0 end")
        .arg(r, QLatin1String(docIds), Counts(r, moves));
}

QString Opening(const QString& r)
{
    return QStringLiteral("case when %1.DocId = %2 then ifnull(%1.BasQty, 0) else 0 end").arg(r).arg(kOpeningStock);
}

// The key columns of r's balance row, named k1 to k5, and the condition that r is in a batch's
// balance.
QString KeyOf(const QString& r)
{
    return QStringLiteral("%1.PrdEntId as k1, %1.NewId as k2, %1.OldId as k3, ifnull(%1.GdnId, -1) as k4, "
                          "ifnull(%1.LocId, -1) as k5")
        .arg(r);
}
QString InABatch(const QString& r)
{
    return QStringLiteral("%1.PrdEntId Is Not Null And %1.NewId Is Not Null And %1.OldId Is Not Null").arg(r);
}

// Adds the quantities of `rows` (a select of k1 to k5, then o, i and u) to the balance.
QString AddRows(const QString& rows)
{
    return QStringLiteral("Insert into BatchBal (") + kColumns +
           QStringLiteral(") Select k1, k2, k3, k4, k5, o, i, u, o + i - u from (") + rows +
           QStringLiteral(") where o <> 0 Or i <> 0 Or u <> 0 on conflict (") + kKeys +
           QStringLiteral(") do update set OpQty = OpQty + excluded.OpQty, InQty = InQty + excluded.InQty, "
                          "OutQty = OutQty + excluded.OutQty, Qty = Qty + excluded.Qty;");
}

// Adds (sign 1) or takes away (-1) the movement r (new or old) of a trigger on PrdEntDet.
QString Movement(const QString& r, int sign)
{
    const QString s = sign < 0 ? QStringLiteral("-(") : QStringLiteral("(");
    return AddRows(QStringLiteral("Select ") + KeyOf(r) + QStringLiteral(", ") + s + Opening(r) +
                   QStringLiteral(") as o, ") + s + Part(r, kBatchInDocIds, MovesNow(r)) + QStringLiteral(") as i, ") +
                   s + Part(r, kBatchOutDocIds, MovesNow(r)) + QStringLiteral(") as u where ") + InABatch(r));
}

// The movements of the header `spId` (an SQL value) from what they counted when the header
// said `before` (an SQL truth) to what they count now.
QString HeaderMoves(const QString& spId, const QString& before)
{
    const QString d = QStringLiteral("d");
    const auto change = [&](const char* docIds) {
        return QStringLiteral("Sum((") + Part(d, docIds, MovesNow(d)) + QStringLiteral(") - (") +
               Part(d, docIds, before) + QStringLiteral("))");
    };
    return AddRows(QStringLiteral("Select ") + KeyOf(d) + QStringLiteral(", 0 as o, ") + change(kBatchInDocIds) +
                   QStringLiteral(" as i, ") + change(kBatchOutDocIds) +
                   QStringLiteral(" as u from PrdEntDet d where d.SPId = ") + spId + QStringLiteral(" And ") +
                   InABatch(d) + QStringLiteral(" group by 1, 2, 3, 4, 5"));
}

// A set of whole numbers looked up for every movement: a bit for each number up to the
// largest (types, and headers' keys, which the program gives from 1 up), or for keys spread
// too thin for that, the numbers in order.
class IdSet {
public:
    explicit IdSet(std::vector<std::int64_t> ids)
    {
        std::sort(ids.begin(), ids.end());
        ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
        constexpr std::int64_t kMostBits = std::int64_t(1) << 26;
        if (ids.empty() || (ids.front() >= 0 && ids.back() < kMostBits)) {
            bits_.assign(ids.empty() ? 0 : std::size_t(ids.back()) + 1, false);
            for (const std::int64_t id : ids)
                bits_[std::size_t(id)] = true;
        } else {
            sorted_ = std::move(ids);
        }
    }
    bool Has(std::int64_t id) const
    {
        if (sorted_.empty())
            return id >= 0 && std::uint64_t(id) < bits_.size() && bits_[std::size_t(id)];
        return std::binary_search(sorted_.begin(), sorted_.end(), id);
    }

private:
    std::vector<bool> bits_;
    std::vector<std::int64_t> sorted_;
};

// The types of a list of lib/DocIds.h ("92,94,...").
IdSet TypesOf(const char* docIds)
{
    std::vector<std::int64_t> types;
    for (const QString& id : QString::fromLatin1(docIds).split(QLatin1Char(',')))
        types.push_back(id.trimmed().toLongLong());
    return IdSet(std::move(types));
}

// What a movement of compareRowsSql (its key, then DocId, whether it is dated, its base
// quantity and SPId) adds to OpQty, InQty, OutQty and Qty, by the rules of Opening, Part and
// Counts: the headers that move stock read once. A type or header key that is not a whole
// number names none.
KeptTableDef::RowValues MovementValues(db::Connection& cn)
{
    std::vector<std::int64_t> ids;
    for (db::Recordset rs = cn.OpenRecordset(QStringLiteral("Select SPId from SP where UpStk = '1'")); !rs.EOF_();
         rs.MoveNext())
        ids.push_back(rs[0].toInt());
    auto moving = std::make_shared<const IdSet>(std::move(ids));
    static const IdSet in = TypesOf(kBatchInDocIds), out = TypesOf(kBatchOutDocIds);
    return [moving](sqlite3_stmt* row, double* values) {
        const bool typed = sqlite3_column_type(row, 5) == SQLITE_INTEGER;
        const std::int64_t docId = typed ? sqlite3_column_int64(row, 5) : -1;
        const double qty = sqlite3_column_double(row, 7);
        const double opening = docId == kOpeningStock ? qty : 0;
        const bool inType = in.Has(docId), outType = out.Has(docId);
        double inward = 0, outward = 0;
        if ((inType || outType) && sqlite3_column_int(row, 6) != 0 &&
            (docId == kShortage || docId == kExcess ||
             (sqlite3_column_type(row, 8) == SQLITE_INTEGER && moving->Has(sqlite3_column_int64(row, 8))))) {
            inward = inType ? qty : 0;
            outward = outType ? qty : 0;
        }
        values[0] = opening;
        values[1] = inward;
        values[2] = outward;
        values[3] = opening + inward - outward;
    };
}

KeptTableDef Definition()
{
    KeptTableDef t;
    t.name = QStringLiteral("BatchBal");
    t.createSql = QStringLiteral(
        "CREATE TABLE BatchBal (PrdEntId INTEGER NOT NULL, NewId INTEGER NOT NULL, OldId INTEGER NOT NULL, "
        "GdnId INTEGER NOT NULL, LocId INTEGER NOT NULL, OpQty REAL NOT NULL, InQty REAL NOT NULL, "
        "OutQty REAL NOT NULL, Qty REAL NOT NULL, PRIMARY KEY (PrdEntId, NewId, OldId, GdnId, LocId)) WITHOUT ROWID");
    t.keyColumns = kKeys.split(QStringLiteral(", "));
    t.valueColumns = QStringList{QStringLiteral("OpQty"), QStringLiteral("InQty"), QStringLiteral("OutQty"),
                                 QStringLiteral("Qty")};
    const QString movementColumns =
        QStringLiteral("PrdEntId, NewId, OldId, GdnId, LocId, DocId, SPId, DocDate, BasQty");
    t.triggers = {
        KeptTrigger("BatchBal", "PrdEntDet_Insert", QStringLiteral("AFTER INSERT ON PrdEntDet"),
                    Movement(QStringLiteral("new"), 1)),
        KeptTrigger("BatchBal", "PrdEntDet_Update",
                    QStringLiteral("AFTER UPDATE OF ") + movementColumns + QStringLiteral(" ON PrdEntDet"),
                    Movement(QStringLiteral("old"), -1) + QLatin1Char(' ') + Movement(QStringLiteral("new"), 1)),
        KeptTrigger("BatchBal", "PrdEntDet_Delete", QStringLiteral("AFTER DELETE ON PrdEntDet"),
                    Movement(QStringLiteral("old"), -1)),
        // A header that comes, goes, changes its key or whether it moves stock changes what
        // its movements count; the rows of a new key had no header before.
        KeptTrigger("BatchBal", "SP_Insert", QStringLiteral("AFTER INSERT ON SP"),
                    HeaderMoves(QStringLiteral("new.SPId"), QStringLiteral("0"))),
        KeptTrigger("BatchBal", "SP_Update",
                    QStringLiteral("AFTER UPDATE OF SPId, UpStk ON SP WHEN old.SPId Is Not new.SPId Or "
                                   "(old.UpStk = '1') Is Not (new.UpStk = '1')"),
                    HeaderMoves(QStringLiteral("old.SPId"), QStringLiteral("(old.UpStk = '1')")) + QLatin1Char(' ') +
                        HeaderMoves(QStringLiteral("(case when new.SPId Is Not old.SPId then new.SPId end)"),
                                    QStringLiteral("0"))),
        KeptTrigger("BatchBal", "SP_Delete", QStringLiteral("AFTER DELETE ON SP WHEN old.UpStk = '1'"),
                    HeaderMoves(QStringLiteral("old.SPId"), QStringLiteral("1"))),
    };
    const QString d = QStringLiteral("d");
    // The header of each movement is joined once (SPId is its key) rather than looked up for
    // each of the two sums: the rebuild and the comparison with it walk every movement.
    const QString headerMoves = QStringLiteral("h.UpStk = '1'");
    t.sumSql = QStringLiteral("Select k1, k2, k3, k4, k5, Sum(o), Sum(i), Sum(u), Sum(o + i - u) from (Select ") +
               KeyOf(d) + QStringLiteral(", ") + Opening(d) + QStringLiteral(" as o, ") +
               Part(d, kBatchInDocIds, headerMoves) + QStringLiteral(" as i, ") + Part(d, kBatchOutDocIds, headerMoves) +
               QStringLiteral(" as u from PrdEntDet d left join SP h on h.SPId = d.SPId where d.PrdEntId >= ? And ") +
               QStringLiteral("d.PrdEntId < ? And ") + InABatch(d) +
               QStringLiteral(") where o <> 0 Or i <> 0 Or u <> 0 group by 1, 2, 3, 4, 5");
    t.rangeSql = QStringLiteral("Select Min(PrdEntId), Max(PrdEntId) from PrdEntDet");
    // The comparison walks every movement once, in the order of the batches' index (which holds
    // every column read), and counts and sums each batch's places itself by the rules above:
    // grouped in SQL, every movement would be sorted, and its header looked up in the engine.
    t.compareRowsSql = QStringLiteral("Select ") + KeyOf(d) +
                       QStringLiteral(", d.DocId, d.DocDate Is Not Null, ifnull(d.BasQty, 0), d.SPId from PrdEntDet d "
                                      "where ") +
                       InABatch(d) + QStringLiteral(" order by d.PrdEntId");
    t.compareRowValues = [](db::Connection& cn) { return MovementValues(cn); };
    return t;
}

} // namespace batchbal

// ---------------------------------------------------------------------------------------
// The year file's first and latest inward line of each batch (PrdEnt), company, year, godown
// and location: of its movements of the inward types, the opening included (lib/DocIds.h),
// that are dated, whatever their document's header says. The first is of the earliest day,
// the first stored of it; the latest of the last day, the highest Rate1, then Rate2, then the
// last stored (the line whose rates the batch lists show). A Null godown or location is kept
// as -1. A list up to a day takes the first when it is dated before the day after, the latest
// when it is (else it reads the movements).

namespace batchinward {

using namespace lib::doc;

using batchbal::kKeys;

// Whether the movement r (new, old or a row alias) is an inward line of a batch. `type` goes
// before the type column: "+" keeps a read of a range of batches on the batches' index (on the
// index of types and dates it would walk the whole year for each range).
QString IsInward(const QString& r, const QString& type = QString())
{
    return QStringLiteral("%3%1.DocId In (%2) And %1.DocDate Is Not Null And %1.PrdEntId Is Not Null And "
                          "%1.NewId Is Not Null And %1.OldId Is Not Null")
        .arg(r, QLatin1String(kBatchInWithOpeningDocIds), type);
}

// The inward lines d of the batch and place of the movement r.
QString OfPlace(const QString& d, const QString& r)
{
    return QStringLiteral("%1.PrdEntId = %2.PrdEntId And %1.DocId In (%3) And %1.NewId = %2.NewId And "
                          "%1.OldId = %2.OldId And ifnull(%1.GdnId, -1) = ifnull(%2.GdnId, -1) And "
                          "ifnull(%1.LocId, -1) = ifnull(%2.LocId, -1)")
        .arg(d, r, QLatin1String(kBatchInWithOpeningDocIds));
}

// The first (or the latest) inward line of the batch and place of r, read afresh: its day on
// the index alone, then the rows of that day.
QString LineOfPlace(const QString& r, bool latest)
{
    return QStringLiteral("(Select d.PrdEntDetId from PrdEntDet d where ") + OfPlace(QStringLiteral("d"), r) +
           QStringLiteral(" And d.DocDate = (Select ") + QLatin1String(latest ? "Max" : "Min") +
           QStringLiteral("(x.DocDate) from PrdEntDet x where ") + OfPlace(QStringLiteral("x"), r) +
           QStringLiteral(") order by ") +
           QLatin1String(latest ? "d.Rate1 Desc, d.Rate2 Desc, d.PrdEntDetId Desc" : "d.PrdEntDetId") +
           QStringLiteral(" limit 1)");
}

// The key of r's row.
QString KeyIs(const QString& r)
{
    return QStringLiteral("PrdEntId = %1.PrdEntId And NewId = %1.NewId And OldId = %1.OldId And "
                          "GdnId = ifnull(%1.GdnId, -1) And LocId = ifnull(%1.LocId, -1)")
        .arg(r);
}

// Whether a is above b in a descending ORDER BY: Null below every value.
QString Above(const QString& a, const QString& b)
{
    return QStringLiteral("(%1 Is Not Null And (%2 Is Null Or %1 > %2))").arg(a, b);
}

// The inward line new taken in: the first or the latest of its place when it comes before or
// after the one kept, compared in the lists' own order (the first: by day, then as stored; the
// latest: by day, Rate1, Rate2, then as stored, highest first), each against the kept line's
// row read by its key. A kept line not found gives way.
QString Arrived()
{
    const QString later = QStringLiteral("new.DocDate > s.DocDate Or (new.DocDate = s.DocDate And (") +
                          Above(QStringLiteral("new.Rate1"), QStringLiteral("s.Rate1")) +
                          QStringLiteral(" Or (new.Rate1 Is s.Rate1 And (") +
                          Above(QStringLiteral("new.Rate2"), QStringLiteral("s.Rate2")) +
                          QStringLiteral(" Or (new.Rate2 Is s.Rate2 And new.PrdEntDetId > s.PrdEntDetId)))))");
    return QStringLiteral("Insert into BatchInward (") + kKeys +
           QStringLiteral(", FirstId, LastId) Select new.PrdEntId, new.NewId, new.OldId, ifnull(new.GdnId, -1), "
                          "ifnull(new.LocId, -1), new.PrdEntDetId, new.PrdEntDetId where ") +
           IsInward(QStringLiteral("new")) + QStringLiteral(" on conflict (") + kKeys +
           QStringLiteral(") do update set FirstId = case when (Select new.DocDate < s.DocDate Or (new.DocDate = "
                          "s.DocDate And new.PrdEntDetId < s.PrdEntDetId) from PrdEntDet s where s.PrdEntDetId = "
                          "BatchInward.FirstId) Is Not 0 then new.PrdEntDetId else FirstId end, LastId = case when "
                          "(Select ") +
           later +
           QStringLiteral(" from PrdEntDet s where s.PrdEntDetId = BatchInward.LastId) Is Not 0 then new.PrdEntDetId "
                          "else LastId end;");
}

// The inward line old gone (or changed): when it was its place's first or latest, those are
// read afresh from what the place holds now, and a place left without inward lines loses its
// row.
QString Left()
{
    const QString old = QStringLiteral("old");
    return QStringLiteral("Update BatchInward set FirstId = ") + LineOfPlace(old, false) +
           QStringLiteral(", LastId = ") + LineOfPlace(old, true) + QStringLiteral(" where ") + KeyIs(old) +
           QStringLiteral(" And (FirstId = old.PrdEntDetId Or LastId = old.PrdEntDetId); Delete from BatchInward "
                          "where ") +
           KeyIs(old) + QStringLiteral(" And FirstId Is Null;");
}

KeptTableDef Definition()
{
    KeptTableDef t;
    t.name = QStringLiteral("BatchInward");
    t.createSql = QStringLiteral(
        "CREATE TABLE BatchInward (PrdEntId INTEGER NOT NULL, NewId INTEGER NOT NULL, OldId INTEGER NOT NULL, "
        "GdnId INTEGER NOT NULL, LocId INTEGER NOT NULL, FirstId INTEGER, LastId INTEGER, "
        "PRIMARY KEY (PrdEntId, NewId, OldId, GdnId, LocId)) WITHOUT ROWID");
    t.keyColumns = kKeys.split(QStringLiteral(", "));
    t.valueColumns = QStringList{QStringLiteral("FirstId"), QStringLiteral("LastId")};
    const QString inwardNew = IsInward(QStringLiteral("new")), inwardOld = IsInward(QStringLiteral("old"));
    t.triggers = {
        KeptTrigger("BatchInward", "PrdEntDet_Insert", QStringLiteral("AFTER INSERT ON PrdEntDet WHEN ") + inwardNew,
                    Arrived()),
        KeptTrigger("BatchInward", "PrdEntDet_Update",
                    QStringLiteral("AFTER UPDATE OF PrdEntDetId, PrdEntId, NewId, OldId, GdnId, LocId, DocId, DocDate, "
                                   "Rate1, Rate2 ON PrdEntDet WHEN (") +
                        inwardOld + QStringLiteral(") Or (") + inwardNew + QLatin1Char(')'),
                    Left() + QLatin1Char(' ') + Arrived()),
        KeptTrigger("BatchInward", "PrdEntDet_Delete", QStringLiteral("AFTER DELETE ON PrdEntDet WHEN ") + inwardOld,
                    Left()),
    };
    const QString place = QStringLiteral("d.PrdEntId, d.NewId, d.OldId, ifnull(d.GdnId, -1), ifnull(d.LocId, -1)");
    t.sumSql = QStringLiteral("Select k1, k2, k3, k4, k5, f, l from (Select d.PrdEntId as k1, d.NewId as k2, "
                              "d.OldId as k3, ifnull(d.GdnId, -1) as k4, ifnull(d.LocId, -1) as k5, "
                              "first_value(d.PrdEntDetId) over (p order by d.DocDate, d.PrdEntDetId) as f, "
                              "first_value(d.PrdEntDetId) over (p order by d.DocDate Desc, d.Rate1 Desc, d.Rate2 "
                              "Desc, d.PrdEntDetId Desc) as l, row_number() over p as n from PrdEntDet d where "
                              "d.PrdEntId >= ? And d.PrdEntId < ? And ") +
               IsInward(QStringLiteral("d"), QStringLiteral("+")) + QStringLiteral(" window p as (partition by ") +
               place + QStringLiteral(")) where n = 1");
    t.rangeSql = QStringLiteral("Select Min(PrdEntId), Max(PrdEntId) from PrdEntDet");
    return t;
}

} // namespace batchinward

} // namespace

std::vector<KeptTableDef> yearKeptTables()
{
    return {batchbal::Definition(), batchinward::Definition()};
}

} // namespace schema
