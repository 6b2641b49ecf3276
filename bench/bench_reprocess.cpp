// Reprocess Data beside raw SQLite doing the same work, in CPU time (both sides with the same
// synchronous setting, so a document per transaction is measured by its work, not by the
// disk's syncs), on years of 10,000 and of 100,000 bills of 10 lines drawn as the sales
// benchmark draws them (SalesYear.h: cash and credit bills, skewed products and batches,
// bill-wise items), with the opening stock of every batch in OpStk:
// - "Re&process" of a slice of the year's sales bills, the same 283 bills in both years
//   (ReprocDocuments over the period holding them; the whole year would take too long, and a
//   bill's unit is the same in any period, so the ratio and growth per bill are the year's):
//   each bill's stock voucher,
//   lines, batch movements, accounting voucher and links written again from its SP and SPDet,
//   and a credit bill's bill-wise item, one transaction per bill; raw SQLite reads the same
//   rows and writes the same rows over in place with statements prepared once, one
//   BEGIN IMMEDIATE ... COMMIT per bill, each UPDATE ... WHERE key = ? AND (columns) IS NOT
//   (values) so that a row holding its values already is left as it is (the lines by their
//   keys, the stock lines by theirs in order, a line's movement by its line): the rates each
//   line's movement keeps read in one statement a bill (a line without a movement takes its
//   batch's latest inward Rate1 and Rate2, one statement), each table's next key read once a
//   bill and counted on;
// - "Re&process" of a slice of one supplier's purchases beside the 10,000-bill year: the
//   supplier holds 20,000 purchases of one line, all on account (OneSupplier.h), and the 111
//   of the year's first two days are rebuilt, each a transaction as above; raw SQLite the same
//   way (the purchase's header, stock voucher, lines, stock lines, movements, voucher and links
//   written over in place where they hold other values, its bill-wise item after reading the
//   party's open items of the other side), so each document costs what it costs beside the
//   party's 20,000 own items;
// - the batch rebuild of the year (ReprocBatchStock) against raw INSERT ... SELECT writing the
//   same movements: the rates the lines' movements keep read first into a temporary table by
//   SPDetId (a line keeps them, as the program does, and only a line without them takes its
//   inward rates or its batch's latest inward line's), the batches keyed once by product,
//   number and expiry in a temporary table (one seek a line, as the program's book of each
//   product's batches finds them), one INSERT ... SELECT per class of documents; then the kept
//   tables (BatchBal and BatchInward) compared with their sums as the program compares them:
//   each table and its sum (the schema's statements) read in key order and walked together;
// - the unit-conversion run of the year (ReprocessUnitCnv) against UPDATE statements writing
//   the same base quantities and rates, each leaving a row that holds its values already (both
//   sides write only the rows whose values change).
// The result compared is a digest of the rows the run wrote, read the same way on both sides.
#include "BenchFolder.h"
#include "CpuSplit.h"
#include "OneSupplier.h"
#include "RawSqlite.h"
#include "SalesYear.h"
#include "SideBySide.h"

#include "lib/AppState.h"
#include "maintenance/reprocess/BatchStock.h"
#include "maintenance/reprocess/Reprocess.h"
#include "maintenance/reprocess/UnitConversion.h"
#include "platform/db/CrossFileTransaction.h"
#include "platform/sys/Allocator.h"
#include "platform/ui/MsgBox.h"
#include "schema/Schema.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <tuple>
#include <unordered_map>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <limits>
#include <memory>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace {

using namespace bench;
using namespace bench::sales;

// The period reprocessed: a slice of the same bills in both years, the first 10 days of the
// 10,000-bill year and the first day of the 100,000-bill year (the generator spreads the bills
// evenly over the days, so both hold the bills 1 .. 283; main checks the counts are equal).
struct Period {
    QDate from, to;
    int docId = 93;   // the sales bills (93) or the purchases (92)
};
constexpr int kReadyVersion = 1;   // changes when ReadyYear's work changes
Period SliceOf(int lines)
{
    return {kYearFrom, kYearFrom.addDays(1000000 / lines - 1)};
}

// The one supplier (OneSupplier.h) beside the 10,000-bill year, and the slice of its purchases
// reprocessed: those of the year's first two days, 111 of its 20,000 (each holding all the
// other open items of its party).
const OneSupplier kSupplier{.firstAgA1Id = 5000000};
constexpr int kSupplierSlice = 111;
Period SupplierSlice()
{
    return {kYearFrom, kYearFrom.addDays(1), 92};
}

// A box a run would show, answered as the user does (none is expected).
class Enter : public ui::BoxHandler {
public:
    int Show(const ui::BoxRequest& box) override
    {
        std::fprintf(stderr, "box: %s\n", qPrintable(box.text));
        return ui::DefaultAnswer(box);
    }
    QString Input(const ui::InputRequest&, bool* ok) override
    {
        *ok = false;
        return QString();
    }
};

// The opening stock of every batch as OpStk rows, the opening movements naming them.
void AddOpeningStock(const YearFiles& f)
{
    sqlite3* db = Open(f.year);
    Exec(db, "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; BEGIN");
    Exec(db, "insert into OpStk (OpStkId, NewId, OldId, GdnId, LocId, DocId, SrNo, PrdId, PrdExt1, PrdExt2, Qty, UnitId, "
             "Rate, BasQty, BasRate, RefId, PrdExt3, PrdExt4, PrdExt5, Rmk, CostId, UserId, Rate1, Rate2, Rate3, Rate4, "
             "Rate5, Qty1) select d.SPId, 1, 1, d.GdnId, d.LocId, 99, d.SPId, e.PrdId, e.RgEntNo, e.RgPgNo, d.PrdQty, "
             "d.UnitId, d.PrdRate, d.BasQty, d.BasRate, 1, '', '', '', '', d.CostId, d.UserId, d.Rate1, d.Rate2, 0, 0, 0, 0 "
             "from PrdEntDet d join PrdEnt e on e.PrdEntId = d.PrdEntId where d.DocId = 99");
    Exec(db, "COMMIT; ANALYZE");
    sqlite3_close(db);
}

// The digest both sides give: what the period's bills post and move, and what the year's
// batch movements and base quantities hold.
const char* const kDigest =
    "select (select total(DocAmt) from File1 where DocId = ?3 and DocDate >= ?1 and DocDate <= ?2) + "
    "(select total(Amt) from File2 where File1Id in (select File1Id from File1 where DocId = ?3 and DocDate >= ?1 and "
    "DocDate <= ?2)) + (select count(*) from SF2) * 7 + (select total(BasQty * 3 + BasRate) from SF2) + "
    "(select count(*) from PrdEntDet) * 11 + (select total(BasQty * 5 + BasRate + Rate1 + Rate2) from PrdEntDet) + "
    "(select total(DocAmt) from AgA1) + (select total(AdjAmt) from AgA2) + (select count(*) from MdlsDefM) * 13 + "
    "(select total(BasQty + BasRate) from SPDet) + (select total(BasQty + BasRate) from OpStk) + "
    "(select count(*) from SF1 where SttsId = '1')";

double ProgramDigest(const Period& p)
{
    lib::AppState& s = App::state();
    return s.cnYear.OpenRecordset(QString::fromLatin1(kDigest), {p.from, p.to, QString::number(p.docId)})[0].toDouble();
}

double RawDigest(sqlite3* db, const Period& p)
{
    sqlite3_stmt* st = Prepare(db, kDigest);
    const std::string from = p.from.toString(Qt::ISODate).toStdString(), to = p.to.toString(Qt::ISODate).toStdString();
    sqlite3_bind_text(st, 1, from.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 2, to.c_str(), -1, SQLITE_TRANSIENT);
    const std::string docId = std::to_string(p.docId);
    sqlite3_bind_text(st, 3, docId.c_str(), -1, SQLITE_TRANSIENT);
    const double v = StepDouble(st);
    sqlite3_finalize(st);
    return v;
}

// --- the program -----------------------------------------------------------------------

// The year open as after company selection: the company master attached to it.
void UseYear(const YearFiles& f)
{
    UseProgramYear(f);
    lib::AppState& s = App::state();
    if (!s.cnYear.IsAttached(db::schema::Master))
        s.cnYear.Attach(QLatin1String(db::schema::Master), f.master);
}

double ProgramReprocess(const YearFiles& f, const Period& p)
{
    UseYear(f);
    maintenance::ReprocRequest r;
    r.from = p.from;
    r.to = p.to;
    r.salPhrm = p.docId == 93;
    r.purPhrm = p.docId == 92;
    const lib::Result<int> done = maintenance::ReprocDocuments(r);
    if (!done)
        Fail("reprocess: " + done.refusal().text.toStdString(), nullptr);
    return ProgramDigest(p);
}

double ProgramBatchStock(const YearFiles& f, const Period& p)
{
    UseYear(f);
    const lib::Result<maintenance::BatchStockRun> run = maintenance::ReprocBatchStock();
    if (!run)
        Fail("batch rebuild: " + run.refusal().text.toStdString(), nullptr);
    return ProgramDigest(p);
}

double ProgramUnits(const YearFiles& f, const Period& p)
{
    UseYear(f);
    const lib::Result<int> run = maintenance::ReprocessUnitCnv();
    if (!run)
        Fail("unit conversion: " + run.refusal().text.toStdString(), nullptr);
    return ProgramDigest(p);
}

// --- raw SQLite --------------------------------------------------------------------------

// Binds the values in order: whole numbers, amounts or texts.
void BindValues(sqlite3_stmt* st, std::initializer_list<db::Value> values)
{
    int i = 0;
    for (const db::Value& v : values) {
        ++i;
        switch (v.type()) {
        case db::Value::Type::Null: sqlite3_bind_null(st, i); break;
        case db::Value::Type::Integer: sqlite3_bind_int64(st, i, v.toInt()); break;
        case db::Value::Type::Real: sqlite3_bind_double(st, i, v.toDouble()); break;
        case db::Value::Type::Text: {
            const QByteArray t = v.toString().toUtf8();
            sqlite3_bind_text(st, i, t.constData(), int(t.size()), SQLITE_TRANSIENT);
            break;
        }
        }
    }
}

// A quantity or rate of a row of product p (SQL text) in unit u converted to the product's
// first unit `first` (its PrdMst row joined), as the conversion routines do it: the same in the
// first unit (or unit 0), else through the direct conversion row or the reverse one; to two
// decimals. Quantities are multiplied by the factor, rates divided.
std::string InFirstUnit(const std::string& p, const std::string& u, const std::string& first, const std::string& v,
                        const char* op)
{
    return "round(case when " + u + " = 0 or " + u + " = " + first + " then " + v + " else " + v + " " + op +
           " coalesce((select Factor from Mst.UnitCnv c where c.NewId = 1 and c.PrdId = " + p + " and c.FrUnitId = " +
           u + " and c.ToUnitId = " + first + "), 1.0 / (select Factor from Mst.UnitCnv c where c.NewId = 1 and "
           "c.PrdId = " + p + " and c.ToUnitId = " + u + " and c.FrUnitId = " + first + "), 1) end, 2)";
}

class Raw : public RawStatements {
public:
    explicit Raw(const YearFiles& files) : files_(files) { Open(); }

    void Close()
    {
        CloseStatements();
        max_.clear();
    }
    void Open()
    {
        db_ = OpenRawYear(files_.year, files_.master, db::Connection::kBusyTimeoutMs);
        PrepareDocuments();
    }

    double Digest() { return RawDigest(db_, period); }

    Period period;   // the bills Reprocess rebuilds

    // The batch movements of the year written again by INSERT ... SELECT, class by class in
    // the program's order, then the kept tables compared with their sums.
    double BatchStock()
    {
        Exec(db_, "BEGIN IMMEDIATE");
        // The rates the movements of the lines keep, read before they go; and each product's
        // batches by number and expiry, the first of each, read once for every line to find
        // by its key.
        Exec(db_, "PRAGMA temp.cache_size = -" + std::to_string(db::Connection::kPageCacheKiB));
        Exec(db_, "create temp table if not exists KeptRate (SPDetId INTEGER PRIMARY KEY, Rate1 REAL, Rate2 REAL); "
                  "create temp table if not exists BatchKey (PrdId INTEGER, Num TEXT, Exp TEXT, PrdEntId INTEGER, "
                  "PRIMARY KEY (PrdId, Num, Exp)) WITHOUT ROWID; delete from temp.KeptRate; delete from temp.BatchKey");
        Exec(db_, "insert or ignore into temp.KeptRate select SPDetId, ifnull(Rate1, 0), ifnull(Rate2, 0) from PrdEntDet "
                  "where NewId = 1 and OldId = 1 and SPDetId > 0 and DocId in (99, 85, 92, 93, 94, 95, 96, 97, 210)");
        Exec(db_, "insert or ignore into temp.BatchKey select PrdId, upper(trim(RgEntNo)), trim(RgPgNo), PrdEntId from "
                  "PrdEnt where NewId = 1 and PrdId is not null and RgEntNo is not null and RgPgNo is not null order by "
                  "PrdEntId");
        Exec(db_, "delete from PrdEntDet where NewId = 1 and OldId = 1 and DocId in (99, 85, 92, 93, 94, 95, 96, 97, 210)");
        const std::string columns =
            "insert into PrdEntDet (PrdEntDetId, PrdEntId, NewId, OldId, GdnId, LocId, DocId, SPId, SPDetId, SF1Id, SF2Id, "
            "DocDate, DocPref, DocNo, PrdQty, UnitId, PrdRate, BasQty, BasRate, Qty1, Qty2, Qty3, Rate1, Rate2, MRPRate, "
            "CostId, UserId, Ext, ExumRate, SalRate) ";
        const std::string next = "(select ifnull(max(PrdEntDetId), 0) from PrdEntDet) + row_number() over (order by ";
        const std::string batch = "(select b.PrdEntId from temp.BatchKey b where b.PrdId = %P and b.Num = upper(trim(%B)) "
                                  "and b.Exp = trim(%E))";
        const auto batchOf = [&](const std::string& p, const std::string& b, const std::string& e) {
            std::string s = batch;
            s.replace(s.find("%P"), 2, p);
            s.replace(s.find("%B"), 2, b);
            s.replace(s.find("%E"), 2, e);
            return s;
        };
        Exec(db_, columns + "select " + next + "o.OpStkId), " + batchOf("o.PrdId", "o.PrdExt1", "o.PrdExt2") +
                      ", 1, 1, o.GdnId, o.LocId, o.DocId, o.OpStkId, 0, 0, 0, '" + kYearFrom.toString(Qt::ISODate).toStdString() +
                      "', '', 0, o.Qty, o.UnitId, o.Rate, o.BasQty, o.BasRate, 0, 0, 0, o.Rate1, o.Rate2, o.Rate3, "
                      "o.CostId, o.UserId, '', 0, 0 from OpStk o where o.NewId = 1 and o.OldId = 1");
        // The lines of a class with their stock voucher (the first stock link) and its line.
        const std::string lines =
            "with l as (select SP.SPId, SP.DocId, SP.DocDate, SP.DocPref, SP.DocNo, SP.GdnId, SP.LocId, SP.CostId, "
            "SP.UserId, d.SPDetId, d.SrNo, d.PrdId, d.Qty, d.Qty1, d.UnitId, d.Rate, d.BasQty, d.BasRate, d.MRPRate, "
            "d.RgEntNo, d.RgPgNo, d.PGdnId, d.Disc2Rate, d.Disc2Val, d.RetlCode, coalesce((select m.EngnFrTrnId from "
            "MdlsDefM m where m.MdlFrTrnId = SP.SPId and m.MdlId = 20 and m.EngnId = 2 order by m.MdlDefMId limit 1), 0) "
            "as sf1 from SP cross join SPDet d on d.SPId = SP.SPId where SP.NewId = 1 and SP.OldId = 1 and SP.DocId in "
            "(%D)), m as (select l.*, " + batchOf("l.PrdId", "l.RgEntNo", "l.RgPgNo") + " as ent, case when l.PGdnId > 0 "
            "then l.PGdnId else l.GdnId end as gdn from l) ";
        // A line without kept rates takes an inward line's own, or the batch's latest inward
        // line's up to the day.
        const std::string rate = "round(ifnull((select r.%C from PrdEntDet r where r.NewId = 1 and r.OldId = 1 and "
                                 "r.PrdEntId = m.ent and r.GdnId = m.gdn and r.LocId = m.LocId and r.DocId in "
                                 "(92, 94, 96, 99, 101, 117, 119, 192) and r.DocDate < date(m.DocDate, '+1 day') order by "
                                 "substr(r.DocDate, 1, 10) desc, r.Rate1 desc, r.Rate2 desc limit 1), 0), 2)";
        const auto rateOf = [&](const char* c, bool inward) {
            if (inward)
                return std::string(std::string(c) == "Rate1" ? "round(m.Disc2Rate, 2)" : "round(m.Disc2Val, 2)");
            std::string s = rate;
            s.replace(s.find("%C"), 2, c);
            return s;
        };
        const auto keptOr = [&](const char* c, bool inward) {
            return "case when k.SPDetId is not null then k." + std::string(c) + " else " + rateOf(c, inward) + " end";
        };
        for (const auto& [docIds, inward] : {std::pair{"92", true}, std::pair{"94", true}, std::pair{"96", true},
                                             std::pair{"93, 210", false}, std::pair{"95", false}, std::pair{"97", false}}) {
            std::string with = lines;
            with.replace(with.find("%D"), 2, docIds);
            Exec(db_, with + columns + "select " + next + "m.SPId, m.SPDetId), m.ent, 1, 1, m.gdn, m.LocId, m.DocId, m.SPId, "
                          "m.SPDetId, m.sf1, case when m.sf1 > 0 then ifnull((select t.SF2Id from SF2 t where t.SF1Id = "
                          "m.sf1 and t.SrNo = m.SrNo and t.PrdId = m.PrdId order by t.SF2Id limit 1), 0) else 0 end, "
                          "m.DocDate, ifnull(m.DocPref, ''), m.DocNo, m.Qty + m.Qty1, m.UnitId, m.Rate, m.BasQty, "
                          "m.BasRate, m.Qty1, 0, 0, " + keptOr("Rate1", inward) + ", " + keptOr("Rate2", inward) +
                          ", m.MRPRate, m.CostId, m.UserId, ifnull(m.RetlCode, ''), 0, 0 from m left join temp.KeptRate k "
                          "on k.SPDetId = m.SPDetId");
        }
        if (const int differing = DifferingKept(); differing != 0)
            Fail("the kept tables differ from their sums at " + std::to_string(differing) + " keys", db_);
        Exec(db_, "COMMIT");
        return Digest();
    }

    // The base quantities and rates of the year written again by UPDATE ... FROM statements,
    // each row's values from its product's first unit (joined), each leaving a row that already
    // holds its values as it is (as the program does).
    double Units()
    {
        Exec(db_, "BEGIN IMMEDIATE");
        // The rows x of `table` that the headers `from` (h) and `where` select, their base
        // quantity of `qty` and their rate written where they differ.
        const auto convert = [&](const std::string& table, const std::string& qty, const std::string& from,
                                 const std::string& where) {
            const std::string q = InFirstUnit("x.PrdId", "x.UnitId", "p.PrdUnit1Id", qty, "*");
            const std::string r = InFirstUnit("x.PrdId", "x.UnitId", "p.PrdUnit1Id", "x.Rate", "/");
            Exec(db_, "update " + table + " as x set BasQty = " + q + ", BasRate = " + r + " from " + from +
                          "Mst.PrdMst p where p.PrdId = x.PrdId and " + where + " and (x.BasQty is not " + q +
                          " or x.BasRate is not " + r + ")");
        };
        convert("OpStk", "x.Qty", "", "x.NewId = 1 and x.OldId = 1 and x.RefId = 1");
        Exec(db_, "update PrdEntDet set BasQty = o.BasQty, BasRate = o.BasRate from OpStk o where o.OpStkId = "
                  "PrdEntDet.SPId and o.DocId = PrdEntDet.DocId and o.NewId = 1 and o.OldId = 1 and o.RefId = 1 and "
                  "PrdEntDet.SPDetId = 0 and (PrdEntDet.BasQty is not o.BasQty or PrdEntDet.BasRate is not o.BasRate)");
        convert("SPDet", "(x.Qty + x.Qty1)", "SP h, ", "h.SPId = x.SPId and h.NewId = 1 and h.OldId = 1");
        // A stock line takes the values of its document's line of the same number and product
        // (one such line a document, as the year's documents have).
        Exec(db_, "update SF2 set BasQty = d.BasQty, BasRate = d.BasRate from MdlsDefM m join SP h on h.SPId = "
                  "m.MdlFrTrnId join SPDet d on d.SPId = h.SPId where m.EngnFrTrnId = SF2.SF1Id and m.EngnId = 2 and "
                  "m.MdlId in (2, 20) and h.NewId = 1 and h.OldId = 1 and d.SrNo = SF2.SrNo and d.PrdId = SF2.PrdId and "
                  "(SF2.BasQty is not d.BasQty or SF2.BasRate is not d.BasRate)");
        Exec(db_, "update PrdEntDet set BasQty = d.BasQty, BasRate = d.BasRate from SPDet d where d.SPDetId = "
                  "PrdEntDet.SPDetId and PrdEntDet.SPDetId > 0 and PrdEntDet.SPId in (select SPId from SP where NewId = "
                  "1 and OldId = 1) and (PrdEntDet.BasQty is not d.BasQty or PrdEntDet.BasRate is not d.BasRate)");
        convert("SF2", "x.Qty", "SF1 h, ",
                "h.SF1Id = x.SF1Id and h.NewId = 1 and h.OldId = 1 and h.DocId in (52, 53, 82, 83, 100, 101, 102, 103)");
        Exec(db_, "update PrdEntDet set BasQty = t.BasQty, BasRate = t.BasRate from SF1 h cross join SF2 t on t.SF1Id = "
                  "h.SF1Id where t.SF2Id = PrdEntDet.SF2Id and PrdEntDet.SPId = 0 and h.NewId = 1 and h.OldId = 1 and "
                  "h.DocId in (52, 53, 82, 83, 100, 101, 102, 103) and (PrdEntDet.BasQty is not t.BasQty or "
                  "PrdEntDet.BasRate is not t.BasRate)");
        Exec(db_, "COMMIT");
        return Digest();
    }

    double Reprocess();
    double ReprocessPurchases();

private:
    // The kept tables of the year against their sums, both read in key order and walked
    // together: the keys whose values differ.
    int DifferingKept()
    {
        int differing = 0;
        for (const schema::KeptTableDef& kept : schema::FindDataFile(QStringLiteral("QNDATF.MDB"))->keptTables) {
            const int keys = int(kept.keyColumns.size()), values = int(kept.valueColumns.size());
            std::string byKey = " order by 1";
            for (int i = 2; i <= keys; ++i)
                byKey += ", " + std::to_string(i);
            sqlite3_stmt* stored = Prepare(db_, "select " + (kept.keyColumns + kept.valueColumns).join(QStringLiteral(", ")).toStdString() +
                                                    " from " + kept.name.toStdString() + byKey);
            sqlite3_stmt* fresh = Prepare(db_, (kept.compareSql.isEmpty() ? kept.sumSql : kept.compareSql).toStdString() + byKey);
            if (kept.compareSql.isEmpty()) {
                sqlite3_bind_int64(fresh, 1, std::numeric_limits<sqlite3_int64>::min());
                sqlite3_bind_int64(fresh, 2, std::numeric_limits<sqlite3_int64>::max());
            }
            bool s = sqlite3_step(stored) == SQLITE_ROW, f = sqlite3_step(fresh) == SQLITE_ROW;
            while (s || f) {
                int order = !f ? -1 : !s ? 1 : 0;
                for (int i = 0; i < keys && order == 0; ++i) {
                    const sqlite3_int64 a = sqlite3_column_int64(stored, i), b = sqlite3_column_int64(fresh, i);
                    order = a < b ? -1 : a > b ? 1 : 0;
                }
                bool differs = false;
                for (int i = keys; i < keys + values && !differs; ++i)
                    differs = std::fabs((order <= 0 ? sqlite3_column_double(stored, i) : 0) -
                                        (order >= 0 ? sqlite3_column_double(fresh, i) : 0)) > 1e-6;
                differing += differs ? 1 : 0;
                if (order <= 0)
                    s = sqlite3_step(stored) == SQLITE_ROW;
                if (order >= 0)
                    f = sqlite3_step(fresh) == SQLITE_ROW;
            }
            sqlite3_finalize(stored);
            sqlite3_finalize(fresh);
        }
        return differing;
    }

    // A stored document as a rebuild starts from it: the vouchers its first link of each
    // engine names, and its header (kSPColumns).
    struct Stored {
        int acctLink = 0, stkLink = 0, file1Id = 0, sf1Id = 0;
        std::vector<db::Value> head;
        QString pref;   // its prefix and number, which the rebuild does not write
        std::int64_t docNo = 0;
        const db::Value& Col(const char* name) const;
    };

    void PrepareDocuments();
    // The documents of the period, by the statement that lists them.
    std::vector<int> DocsOf(sqlite3_stmt* docs);
    Stored Read(int spId);
    // The accounting voucher's lines written with the net by the statement, and the links.
    void RewriteLines(sqlite3_stmt* update, const Stored& doc, double net);
    void RewriteLinks(const Stored& doc, int spId);

    YearFiles files_;
    sqlite3_stmt *docs_, *links_, *head_, *lines_, *product_, *group_, *batchId_, *updSP_, *updSF1_, *insSF2_, *insMove_, *updF1_, *file1Of_, *file2_, *updF2_, *updLink_, *keeps_, *ownItem_,
        *ownAdj_, *openItems_, *against_, *updItem_;
    // The purchases' own statements.
    sqlite3_stmt *updBase_, *sf2Ids_, *updSF2_, *delSF2Row_, *updMove_;
    sqlite3_stmt *purDocs_, *purSF1_, *purDelMoves_, *purF1_, *purF2_,
        *purOwnItem_, *purOwnAdj_, *purOpenItems_, *purItem_;
    sqlite3_stmt *keptRates_, *rate_;
    std::vector<sqlite3_stmt*> max_;
};

// The columns the document writer writes of SP (after the key) and of SPDet (after SPDetId
// and SPId).
const std::vector<std::string> kSPColumns = {
    "NewId", "OldId", "SttsId", "LocId", "GdnId", "SManId", "DocId", "DocDate", "Grp1Id", "Act1Id", "Grp2Id", "Act2Id",
    "CNTId", "DueDays", "DcNo", "DcDate", "PONo", "PODate", "DispThrough", "DispDocNo", "DispDocDate", "Destination",
    "TermsDelevary", "BillNo", "BillDate", "DiscRate", "DiscVal", "STaxRate", "STaxVal", "SurRate", "SurVal", "TOTRate",
    "TOTVal", "AddOthRate", "AddOthVal", "LessOthRate", "LessOthVal", "AmtRct", "RoundUp", "IssDate", "IssTime",
    "RemvDate", "RemvTime", "DocRmk", "VehNo", "LRNo", "LRDate", "FreightVal", "TPTName", "UpStk", "UserId", "CostId",
    "SpExt", "DCGRN"};
const std::vector<std::string> kSPDetColumns = {
    "SrNo", "PrdId", "Qty", "UnitId", "Rate", "BasQty", "BasRate", "MRPRate", "RetlCode", "Disc1Rate", "Disc1Val",
    "Disc2Rate", "Disc2Val", "ExRate", "ExPUnit", "RgEntNo", "RgPgNo", "PrdExt3", "PrdExt4", "PrdExt5", "Qty1", "Qty2",
    "Qty3", "Qty4", "SpDetExt", "PGdnId", "ExumRate", "SalRate", "LnkDocNo", "LnkTrnId", "AddOnFG", "AddOth", "LessOth",
    "Disc3Rate", "Disc3Val"};

// The position of a column among the columns listed, found once for each name asked (the
// names are string literals).
std::size_t Pos(const std::vector<std::string>& columns, const char* name)
{
    static std::unordered_map<const void*, std::unordered_map<const char*, std::size_t>> found;
    auto& of = found[&columns];
    const auto it = of.find(name);
    if (it != of.end())
        return it->second;
    const std::size_t at = std::size_t(std::find(columns.begin(), columns.end(), name) - columns.begin());
    of.emplace(name, at);
    return at;
}

std::string Joined(const std::vector<std::string>& columns, const std::string& suffix = "")
{
    std::string out;
    for (const std::string& c : columns)
        out += (out.empty() ? "" : ", ") + c + suffix;
    return out;
}

// A column of the statement's current row as a value to bind again.
db::Value Column(sqlite3_stmt* st, int i)
{
    switch (sqlite3_column_type(st, i)) {
    case SQLITE_INTEGER: return db::Value(std::int64_t(sqlite3_column_int64(st, i)));
    case SQLITE_FLOAT: return db::Value(sqlite3_column_double(st, i));
    case SQLITE_NULL: return db::Value();
    default: return db::Value(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i))));
    }
}

void BindVector(sqlite3_stmt* st, const std::vector<db::Value>& values, int first = 1)
{
    int i = first - 1;
    for (const db::Value& v : values) {
        ++i;
        switch (v.type()) {
        case db::Value::Type::Null: sqlite3_bind_null(st, i); break;
        case db::Value::Type::Integer: sqlite3_bind_int64(st, i, v.toInt()); break;
        case db::Value::Type::Real: sqlite3_bind_double(st, i, v.toDouble()); break;
        case db::Value::Type::Text: {
            const QByteArray t = v.toString().toUtf8();
            sqlite3_bind_text(st, i, t.constData(), int(t.size()), SQLITE_TRANSIENT);
            break;
        }
        }
    }
}

// An UPDATE of the row `where` names that writes the columns their values (constants or
// numbered parameters) only where the row holds other values: ... WHERE <where> AND (columns)
// IS NOT (values), so that a row holding its values already is left as it is.
std::string UpdateWhereDiffers(const std::string& table, const std::string& where,
                               const std::vector<std::pair<std::string, std::string>>& sets)
{
    std::string assign, columns, values;
    for (const auto& [column, value] : sets) {
        const char* comma = assign.empty() ? "" : ", ";
        assign += comma + column + " = " + value;
        columns += comma + column;
        values += comma + value;
    }
    return "update " + table + " set " + assign + " where " + where + " and (" + columns + ") is not (" + values + ")";
}

// A document's own bill-wise item of the type and side written over where it holds other
// values.
std::string ItemUpdate(int docId, char effect)
{
    const std::string d = std::to_string(docId), e = std::string("'") + effect + "'";
    return UpdateWhereDiffers("AgA1", "AgA1Id = ?9",
                              {{"NewId", "1"}, {"OldId", "1"}, {"LocId", "1"}, {"DocId", d}, {"DocPref", "?1"},
                               {"DocNo", "?2"}, {"DocDate", "?3"}, {"DueDate", "?4"}, {"File1Id", "?5"}, {"GrpId", "?6"},
                               {"ActId", "?7"}, {"ActEffect", e}, {"DocAmt", "?8"}});
}

void Raw::PrepareDocuments()
{
    docs_ = Add("select SP.SPId from SP where SP.DocId = 93 and SP.NewId = 1 and SP.OldId = 1 and SP.DocDate >= ? and "
                "SP.DocDate <= ? and exists (select 1 from SPDet d where d.SPId = SP.SPId) order by SP.SPId");
    links_ = Add("select MdlDefMId, EngnId, EngnFrTrnId from MdlsDefM where MdlId = 20 and EngnId in (1, 2) and "
                 "MdlFrTrnId = ? order by MdlDefMId");
    head_ = Add("select " + Joined(kSPColumns) + ", DocPref, DocNo from SP where SPId = ?");
    lines_ = Add("select SPDetId, " + Joined(kSPDetColumns) + " from SPDet where SPId = ? order by SrNo, SPDetId");
    product_ = Add("select PrdUnit1Id, PrdNoCtrl from Mst.PrdMst where PrdId = ?");
    group_ = Add("select ActGrpId from Mst.ActMst where ActId = ?");
    batchId_ = Add("select PrdEntId, RgPgNo from PrdEnt where PrdId = ? and NewId = 1 and trim(upper(RgEntNo)) = ? "
                   "order by PrdEntId");
    // The rates a bill's movements keep, and a batch's latest inward rates for a line without.
    keptRates_ = Add("select SPDetId, Rate1, Rate2 from PrdEntDet where SPId = ? and DocId = 93");
    rate_ = Add("select Rate1, Rate2, UnitId from PrdEntDet where NewId = 1 and OldId = 1 and PrdEntId = ? and GdnId = ? "
                "and LocId = 1 and DocId in (92,94,96,99,101,117,119,192) and DocDate < ? order by substr(DocDate, 1, "
                "10) desc, Rate1 desc, Rate2 desc limit 1");
    // The header written over only when it holds other values (a row left alone costs a seek).
    std::vector<std::pair<std::string, std::string>> header;
    for (std::size_t i = 0; i < kSPColumns.size(); ++i)
        header.emplace_back(kSPColumns[i], "?" + std::to_string(i + 1));
    updSP_ = Add(UpdateWhereDiffers("SP", "SPId = ?" + std::to_string(kSPColumns.size() + 1), header));
    updSF1_ = Add(UpdateWhereDiffers("SF1", "SF1Id = ?7", {{"NewId", "1"}, {"OldId", "1"}, {"SManId", "?1"},
                                     {"LocId", "1"}, {"UserId", "?2"}, {"GdnId", "?3"}, {"CostId", "?4"},
                                     {"DocId", "93"}, {"DocDate", "?5"}, {"PartyId", "?6"}, {"LinkId", "0"},
                                     {"SttsId", "'1'"}, {"SF1Ext", "''"}}));
    for (const char* t : {"SPDet|SPDetId", "SF2|SF2Id", "PrdEntDet|PrdEntDetId"}) {
        const std::string s(t);
        max_.push_back(Add("select ifnull(max(" + s.substr(s.find('|') + 1) + "), 0) from " + s.substr(0, s.find('|'))));
    }
    insSF2_ = Add("insert into SF2 (SF2Id, SF1Id, SrNo, PrdId, Qty, UnitId, Rate, SF2Ext, BasQty, BasRate, PGdnId, Qty1) "
                  "values (?, ?, ?, ?, ?, ?, ?, '', ?, ?, ?, ?)");
    insMove_ = Add("insert into PrdEntDet (PrdEntDetId, PrdEntId, NewId, OldId, GdnId, LocId, DocId, DocDate, DocPref, "
                   "DocNo, PrdQty, UnitId, PrdRate, BasQty, BasRate, Qty1, Qty2, Qty3, Rate1, Rate2, MRPRate, CostId, "
                   "UserId, Ext, SPId, SPDetId, SF1Id, SF2Id) values (?, ?, 1, 1, ?, 1, 93, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, "
                   "0, ?, ?, ?, ?, ?, '', ?, ?, ?, ?)");
    updF1_ = Add(UpdateWhereDiffers("File1", "File1Id = ?8", {{"NewId", "1"}, {"OldId", "1"}, {"SttsId", "'1'"},
                                    {"SManId", "?1"}, {"LocId", "1"}, {"DocDate", "?2"}, {"DocTime", "'00:00'"},
                                    {"DocId", "'93'"}, {"GrpId", "?3"}, {"ActId", "?4"}, {"ActEffect", "'1'"},
                                    {"DocAmt", "?5"}, {"DocRmk", "''"}, {"ChqNo", "''"}, {"ChqDate", "NULL"},
                                    {"DrawnBank", "0"}, {"LnId", "0"}, {"LinkId", "0"}, {"UserId", "?6"},
                                    {"CostId", "?7"}, {"File1Ext", "''"}}));
    file1Of_ = Add("update SP set File1Id = ?1 where SPId = ?2 and File1Id is not ?1");
    file2_ = Add("select File2Id from File2 where File1Id = ? order by File2Id");
    updF2_ = Add(UpdateWhereDiffers("File2", "File2Id = ?3", {{"GrpId", "6"}, {"ActId", "2"}, {"ActEffect", "'2'"},
                                    {"Amt", "?1"}, {"ChqNo", "''"}, {"ChqDate", "NULL"}, {"DrawnBank", "0"},
                                    {"DocRmk", "''"}, {"File2Ext", "''"}, {"ACostId", "?2"}}));
    updLink_ = Add(UpdateWhereDiffers("MdlsDefM", "MdlDefMId = ?8", {{"MdlId", "20"}, {"MdlEntType", "'1'"},
                                      {"MdlFrDate", "?1"}, {"MdlToDate", "?2"}, {"MdlFrTrnId", "?3"},
                                      {"MdlToTrnId", "?4"}, {"EngnId", "?5"}, {"EngnDat", "'FY042003.MDB'"},
                                      {"EngnEntType", "'1'"}, {"EngnFrTrnId", "?6"}, {"EngnToTrnId", "?7"}}));
    // The party's bill-wise rows: whether it keeps them, its bill's own item and what was
    // adjusted against it and by it, the party's open credit items, the item written again.
    keeps_ = Add("select ActGrpMst.ActGrpId from Mst.ActMst, Mst.ActGrpMst where ActMst.ActGrpId = ActGrpMst.ActGrpId and "
                 "ActId = ? and trim(ActGrpType) <> '' and upper(trim(ActGrpType)) not in ('CASH', 'BANK', 'INCO', "
                 "'EXPN', 'SALE', 'PURC')");
    ownItem_ = Add("select AgA1Id, DocAmt from AgA1 where NewId = 1 and OldId = 1 and LocId = 1 and DocId = 93 and "
                   "upper(trim(ifnull(DocPref, ''))) = ? and DocNo = ? and ActId = ? and ActEffect = '1' order by AgA1Id");
    ownAdj_ = Add("select g.AgA2Id, g.AgA1Id, g.AdjAmt, (select sum(AdjAmt) from AgA2 s where s.AgA1Id = g.AgA1Id) from "
                  "AgA2 g where g.NewId = 1 and g.OldId = 1 and g.LocId = 1 and g.DocId = 93 and "
                  "upper(trim(ifnull(g.DocPref, ''))) = ? and g.DocNo = ? and g.ActId = ? and g.ActEffect = '1' order by "
                  "g.AgA2Id");
    openItems_ = Add("select AgA1Id, DocAmt, (select sum(AdjAmt) from AgA2 where AgA2.NewId = 1 and AgA2.OldId = 1 and "
                     "AgA2.AgA1Id = AgA1.AgA1Id) from AgA1 where ActId = ? and ActEffect = '2' and NewId = 1 and OldId = 1 "
                     "order by DocDate, AgA1Id");
    against_ = Add("select sum(AdjAmt) from AgA2 where AgA1Id = ?");
    updItem_ = Add(ItemUpdate(93, '1'));

    // A purchase: its stock voucher names the supplier, its voucher credits the supplier and
    // debits the purchase account, its item is of the credit side and settles debit items.
    purDocs_ = Add("select SP.SPId from SP where SP.DocId = 92 and SP.NewId = 1 and SP.OldId = 1 and SP.DocDate >= ? and "
                   "SP.DocDate <= ? and exists (select 1 from SPDet d where d.SPId = SP.SPId) order by SP.SPId");
    // Each row is written over only when it holds other values, as the lines are: the stock
    // voucher, the lines' base quantities and rates, the stock lines (by their keys in order),
    // the movements, the voucher and its line.
    purSF1_ = Add(UpdateWhereDiffers("SF1", "SF1Id = ?6", {{"NewId", "1"}, {"OldId", "1"}, {"SManId", "0"},
                                     {"LocId", "1"}, {"UserId", "?1"}, {"GdnId", "?2"}, {"CostId", "?3"},
                                     {"DocId", "92"}, {"DocDate", "?4"}, {"PartyId", "?5"}, {"LinkId", "0"},
                                     {"SttsId", "'1'"}, {"SF1Ext", "''"}}));
    updBase_ = Add(UpdateWhereDiffers("SPDet", "SPDetId = ?3", {{"BasQty", "?1"}, {"BasRate", "?2"}}));
    sf2Ids_ = Add("select SF2Id from SF2 where SF1Id = ? order by SF2Id");
    updSF2_ = Add(UpdateWhereDiffers("SF2", "SF2Id = ?10", {{"SrNo", "?1"}, {"PrdId", "?2"}, {"Qty", "?3"},
                                     {"UnitId", "?4"}, {"Rate", "?5"}, {"SF2Ext", "''"}, {"BasQty", "?6"},
                                     {"BasRate", "?7"}, {"PGdnId", "?8"}, {"Qty1", "?9"}, {"Qty2", "0"},
                                     {"Qty3", "0"}, {"Qty4", "0"}, {"Qty5", "0"}}));
    delSF2Row_ = Add("delete from SF2 where SF2Id = ?");
    updMove_ = Add(UpdateWhereDiffers("PrdEntDet", "SPId = ?18 and SPDetId = ?19 and DocId = 93", {
                                      {"PrdEntId", "?1"}, {"NewId", "1"}, {"OldId", "1"}, {"GdnId", "?2"},
                                      {"LocId", "1"}, {"DocId", "93"}, {"DocDate", "?3"}, {"DocPref", "?4"},
                                      {"DocNo", "?5"}, {"PrdQty", "?6"}, {"UnitId", "?7"}, {"PrdRate", "?8"},
                                      {"BasQty", "?9"}, {"BasRate", "?10"}, {"Qty1", "0"}, {"Qty2", "0"},
                                      {"Qty3", "0"}, {"Rate1", "?11"}, {"Rate2", "?12"}, {"MRPRate", "?13"},
                                      {"CostId", "?14"}, {"UserId", "?15"}, {"Ext", "''"}, {"ExumRate", "0"},
                                      {"SalRate", "0"}, {"SF1Id", "?16"}, {"SF2Id", "?17"}}));
    // The supplier's product keeps no batches: each line's movement (its product's empty
    // batch) stays and follows its line, its stockist and retail rates kept.
    const std::string lineOfMove = "(select d.SPDetId, d.BasQty, d.BasRate from SPDet d where d.SPId = PrdEntDet.SPId and "
                                   "d.PrdId = (select e.PrdId from PrdEnt e where e.PrdEntId = PrdEntDet.PrdEntId) order "
                                   "by d.SrNo, d.SPDetId limit 1)";
    purDelMoves_ = Add("update PrdEntDet set (SPDetId, BasQty, BasRate) = " + lineOfMove +
                       " where SPId = ? and DocId = 92 and (SPDetId, BasQty, BasRate) is not " + lineOfMove);
    purF1_ = Add(UpdateWhereDiffers("File1", "File1Id = ?7", {{"NewId", "1"}, {"OldId", "1"}, {"SttsId", "'1'"},
                                    {"SManId", "0"}, {"LocId", "1"}, {"DocDate", "?1"}, {"DocTime", "'00:00'"},
                                    {"DocId", "'92'"}, {"GrpId", "?2"}, {"ActId", "?3"}, {"ActEffect", "'2'"},
                                    {"DocAmt", "?4"}, {"DocRmk", "''"}, {"ChqNo", "''"}, {"ChqDate", "NULL"},
                                    {"DrawnBank", "0"}, {"LnId", "0"}, {"LinkId", "0"}, {"UserId", "?5"},
                                    {"CostId", "?6"}, {"File1Ext", "''"}}));
    purF2_ = Add(UpdateWhereDiffers("File2", "File2Id = ?3", {{"GrpId", "7"}, {"ActId", "3"}, {"ActEffect", "'1'"},
                                    {"Amt", "?1"}, {"ChqNo", "''"}, {"ChqDate", "NULL"}, {"DrawnBank", "0"},
                                    {"DocRmk", "''"}, {"File2Ext", "''"}, {"ACostId", "?2"}}));
    purOwnItem_ = Add("select AgA1Id, DocAmt from AgA1 where NewId = 1 and OldId = 1 and LocId = 1 and DocId = 92 and "
                      "upper(trim(ifnull(DocPref, ''))) = ? and DocNo = ? and ActId = ? and ActEffect = '2' order by "
                      "AgA1Id");
    purOwnAdj_ = Add("select g.AgA2Id, g.AgA1Id, g.AdjAmt, (select sum(AdjAmt) from AgA2 s where s.AgA1Id = g.AgA1Id) "
                     "from AgA2 g where g.NewId = 1 and g.OldId = 1 and g.LocId = 1 and g.DocId = 92 and "
                     "upper(trim(ifnull(g.DocPref, ''))) = ? and g.DocNo = ? and g.ActId = ? and g.ActEffect = '2' "
                     "order by g.AgA2Id");
    purOpenItems_ = Add("select AgA1Id, DocAmt, (select sum(AdjAmt) from AgA2 where AgA2.NewId = 1 and AgA2.OldId = 1 "
                        "and AgA2.AgA1Id = AgA1.AgA1Id) from AgA1 where ActId = ? and ActEffect = '1' and NewId = 1 and "
                        "OldId = 1 order by DocDate, AgA1Id");
    purItem_ = Add(ItemUpdate(92, '2'));
}

const db::Value& Raw::Stored::Col(const char* name) const
{
    const std::size_t at = Pos(kSPColumns, name);
    if (at >= head.size())
        Fail(std::string("no header column ") + name, nullptr);
    return head[at];
}

std::vector<int> Raw::DocsOf(sqlite3_stmt* docs)
{
    const std::string from = period.from.toString(Qt::ISODate).toStdString(),
                      to = period.to.toString(Qt::ISODate).toStdString();
    std::vector<int> ids;
    sqlite3_bind_text(docs, 1, from.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(docs, 2, to.c_str(), -1, SQLITE_TRANSIENT);
    while (sqlite3_step(docs) == SQLITE_ROW)
        ids.push_back(sqlite3_column_int(docs, 0));
    sqlite3_reset(docs);
    return ids;
}

Raw::Stored Raw::Read(int spId)
{
    Stored doc;
    BindValues(links_, {spId});
    while (sqlite3_step(links_) == SQLITE_ROW) {
        const int engn = sqlite3_column_int(links_, 1);
        int& link = engn == 1 ? doc.acctLink : doc.stkLink;
        if (!link) {
            link = sqlite3_column_int(links_, 0);
            (engn == 1 ? doc.file1Id : doc.sf1Id) = sqlite3_column_int(links_, 2);
        }
    }
    sqlite3_reset(links_);
    BindValues(head_, {spId});
    if (sqlite3_step(head_) != SQLITE_ROW)
        Fail("no header", db_);
    for (int i = 0; i < int(kSPColumns.size()); ++i)
        doc.head.push_back(Column(head_, i));
    doc.pref = Column(head_, int(kSPColumns.size())).toString();
    doc.docNo = sqlite3_column_int64(head_, int(kSPColumns.size()) + 1);
    sqlite3_reset(head_);
    return doc;
}

void Raw::RewriteLines(sqlite3_stmt* update, const Stored& doc, double net)
{
    BindValues(file2_, {doc.file1Id});
    std::vector<int> file2;
    while (sqlite3_step(file2_) == SQLITE_ROW)
        file2.push_back(sqlite3_column_int(file2_, 0));
    sqlite3_reset(file2_);
    for (const int id : file2) {
        BindValues(update, {net, doc.Col("CostId"), id});
        StepDone(update);
    }
}

void Raw::RewriteLinks(const Stored& doc, int spId)
{
    for (const auto& [link, engn, trn] : {std::tuple{doc.acctLink, 1, doc.file1Id}, std::tuple{doc.stkLink, 2, doc.sf1Id}}) {
        BindValues(updLink_, {doc.Col("DocDate"), doc.Col("DocDate"), spId, spId, engn, trn, trn, link});
        StepDone(updLink_);
    }
}

// Each bill of the period rebuilt in a transaction of its own: its rows read, its lines,
// stock lines and movements written anew, its vouchers and links rewritten, its bill-wise
// item written again.
double Raw::Reprocess()
{
    const std::vector<int> docs = DocsOf(docs_);
    for (const int spId : docs) {
        Exec(db_, "BEGIN IMMEDIATE");
        const Stored stored = Read(spId);
        const std::vector<db::Value>& head = stored.head;
        const int file1Id = stored.file1Id, sf1Id = stored.sf1Id;
        const auto col = [&stored](const char* name) { return stored.Col(name); };
        const std::int64_t party = col("CNTId").toInt(), gdn = col("GdnId").toInt();
        const QString date = col("DocDate").toString().left(10);
        const QString dayAfter = QDate::fromString(date, Qt::ISODate).addDays(1).toString(Qt::ISODate);
        const QString pref = stored.pref;
        const std::int64_t docNo = stored.docNo;
        const bool credit = party != 1;
        std::int64_t grpId = 2;
        if (credit) {
            BindValues(group_, {party});
            grpId = StepInt(group_);
        }

        struct Line {
            std::int64_t storedId = 0;
            std::vector<db::Value> det;
            int prdEntId = 0;
            double rate1 = 0, rate2 = 0;
            bool moved = false;   // it has its movement
        };
        std::vector<Line> lines;
        double net = 0;
        BindValues(lines_, {spId});
        while (sqlite3_step(lines_) == SQLITE_ROW) {
            Line l;
            l.storedId = sqlite3_column_int64(lines_, 0);
            for (int i = 1; i <= int(kSPDetColumns.size()); ++i)
                l.det.push_back(Column(lines_, i));
            lines.push_back(std::move(l));
        }
        sqlite3_reset(lines_);
        // The rates each line's movement keeps, by the line's stored key.
        std::vector<std::tuple<std::int64_t, double, double>> kept;
        BindValues(keptRates_, {spId});
        while (sqlite3_step(keptRates_) == SQLITE_ROW)
            kept.emplace_back(sqlite3_column_int64(keptRates_, 0), sqlite3_column_double(keptRates_, 1),
                              sqlite3_column_double(keptRates_, 2));
        sqlite3_reset(keptRates_);
        const auto at = [](const std::vector<db::Value>& det, const char* name) -> const db::Value& {
            return det[Pos(kSPDetColumns, name)];
        };
        for (Line& l : lines) {
            const std::int64_t prdId = at(l.det, "PrdId").toInt();
            BindValues(product_, {prdId});
            sqlite3_step(product_);
            const bool batches = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(product_, 1))).trimmed() ==
                                 QLatin1String("1");
            sqlite3_reset(product_);
            const double qty = at(l.det, "Qty").toDouble() + at(l.det, "Qty1").toDouble();
            const double rate = at(l.det, "Qty4").toDouble() != 0 ? at(l.det, "Qty4").toDouble() : at(l.det, "Rate").toDouble();
            l.det[Pos(kSPDetColumns, "BasQty")] =
                db::Value(qty);
            l.det[Pos(kSPDetColumns, "BasRate")] =
                db::Value(std::round(rate * 100) / 100);
            net += at(l.det, "Qty").toDouble() * at(l.det, "Rate").toDouble() - at(l.det, "Disc1Val").toDouble() -
                   at(l.det, "Disc3Val").toDouble() + at(l.det, "ExPUnit").toDouble() + at(l.det, "AddOnFG").toDouble();
            if (!batches)
                continue;
            BindValues(batchId_, {prdId, at(l.det, "RgEntNo").toString().trimmed().toUpper()});
            const QString expiry = at(l.det, "RgPgNo").toString().trimmed();
            while (sqlite3_step(batchId_) == SQLITE_ROW)
                if (!l.prdEntId && QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(batchId_, 1))).trimmed() ==
                                       expiry)
                    l.prdEntId = sqlite3_column_int(batchId_, 0);
            sqlite3_reset(batchId_);
            const auto k = std::find_if(kept.begin(), kept.end(), [&l](const auto& r) { return std::get<0>(r) == l.storedId; });
            if (k != kept.end()) {
                l.rate1 = std::get<1>(*k);
                l.rate2 = std::get<2>(*k);
                l.moved = true;
                continue;
            }
            BindValues(rate_, {l.prdEntId, gdn, dayAfter});
            if (sqlite3_step(rate_) == SQLITE_ROW) {
                l.rate1 = std::round(sqlite3_column_double(rate_, 0) * 100) / 100;
                l.rate2 = std::round(sqlite3_column_double(rate_, 1) * 100) / 100;
            }
            sqlite3_reset(rate_);
        }
        net = std::round((net - col("DiscVal").toDouble() + col("STaxVal").toDouble() + col("SurVal").toDouble() +
                          col("TOTVal").toDouble() + col("AddOthVal").toDouble() - col("LessOthVal").toDouble() +
                          col("RoundUp").toDouble()) * 100) / 100;

        // The header and the stock voucher written over where they differ.
        BindVector(updSP_, head);
        sqlite3_bind_int(updSP_, int(kSPColumns.size()) + 1, spId);
        StepDone(updSP_);
        BindValues(updSF1_, {col("SManId"), col("UserId"), gdn, col("CostId"), col("DocDate"), party, sf1Id});
        StepDone(updSF1_);
        // The lines, stock lines and movements written over in place where they hold other
        // values: the lines by their keys, the stock lines by theirs in order (those beyond the
        // lines deleted, missing ones added), a line's movement by its line (a line without one
        // gets one). The keys after each table's highest read once a bill and counted on.
        std::vector<int> sf2Ids;
        BindValues(sf2Ids_, {sf1Id});
        while (sqlite3_step(sf2Ids_) == SQLITE_ROW)
            sf2Ids.push_back(sqlite3_column_int(sf2Ids_, 0));
        sqlite3_reset(sf2Ids_);
        int nextSF2 = 0, nextMove = 0;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const Line& l = lines[i];
            BindValues(updBase_, {at(l.det, "BasQty"), at(l.det, "BasRate"), l.storedId});
            StepDone(updBase_);
            const db::Value qty = at(l.det, "Qty").toDouble() + at(l.det, "Qty1").toDouble();
            int sf2 = 0;
            if (i < sf2Ids.size()) {
                sf2 = sf2Ids[i];
                BindValues(updSF2_, {at(l.det, "SrNo"), at(l.det, "PrdId"), qty, at(l.det, "UnitId"), at(l.det, "Rate"),
                                     at(l.det, "BasQty"), at(l.det, "BasRate"), at(l.det, "PGdnId"), at(l.det, "Qty1"), sf2});
                StepDone(updSF2_);
            } else {
                sf2 = nextSF2 ? ++nextSF2 : (nextSF2 = StepInt(max_[1]) + 1);
                BindValues(insSF2_, {sf2, sf1Id, at(l.det, "SrNo"), at(l.det, "PrdId"), qty, at(l.det, "UnitId"),
                                     at(l.det, "Rate"), at(l.det, "BasQty"), at(l.det, "BasRate"), at(l.det, "PGdnId"),
                                     at(l.det, "Qty1")});
                StepDone(insSF2_);
            }
            if (l.prdEntId <= 0)
                continue;
            if (l.moved) {
                BindValues(updMove_, {l.prdEntId, at(l.det, "PGdnId"), col("DocDate"), pref, docNo, qty,
                                      at(l.det, "UnitId"), at(l.det, "Rate"), at(l.det, "BasQty"), at(l.det, "BasRate"),
                                      l.rate1, l.rate2, at(l.det, "MRPRate"), col("CostId"), col("UserId"), sf1Id, sf2, spId,
                                      l.storedId});
                StepDone(updMove_);
                continue;
            }
            const int move = nextMove ? ++nextMove : (nextMove = StepInt(max_[2]) + 1);
            BindValues(insMove_, {move, l.prdEntId, at(l.det, "PGdnId"), col("DocDate"), pref, docNo, qty,
                                  at(l.det, "UnitId"), at(l.det, "Rate"), at(l.det, "BasQty"), at(l.det, "BasRate"), l.rate1,
                                  l.rate2, at(l.det, "MRPRate"), col("CostId"), col("UserId"), spId, l.storedId, sf1Id, sf2});
            StepDone(insMove_);
        }
        for (std::size_t i = lines.size(); i < sf2Ids.size(); ++i) {
            BindValues(delSF2Row_, {sf2Ids[i]});
            StepDone(delSF2Row_);
        }
        // The accounting voucher, its line and the links.
        BindValues(updF1_, {col("SManId"), col("DocDate"), grpId, credit ? party : 1, net, col("UserId"), col("CostId"),
                            file1Id});
        StepDone(updF1_);
        BindValues(file1Of_, {file1Id, spId});
        StepDone(file1Of_);
        RewriteLines(updF2_, stored, net);
        RewriteLinks(stored, spId);
        // The bill-wise item: the bill's amount less what its own adjustments took.
        if (credit) {
            BindValues(keeps_, {party});
            if (StepInt(keeps_) > 0) {
                const QString key = pref.trimmed().toUpper();
                BindValues(ownItem_, {key, docNo, party});
                const int own = StepInt(ownItem_);
                double taken = 0;
                BindValues(ownAdj_, {key, docNo, party});
                while (sqlite3_step(ownAdj_) == SQLITE_ROW)
                    taken += sqlite3_column_double(ownAdj_, 2);
                sqlite3_reset(ownAdj_);
                BindValues(openItems_, {party});
                while (sqlite3_step(openItems_) == SQLITE_ROW)
                    if (sqlite3_column_double(openItems_, 1) - sqlite3_column_double(openItems_, 2) > 0)
                        Fail("the raw side adjusts no open items", db_);
                sqlite3_reset(openItems_);
                BindValues(against_, {own});
                StepDouble(against_);
                BindValues(ownItem_, {key, docNo, party});
                StepInt(ownItem_);
                BindValues(updItem_, {pref, docNo, col("DocDate"), QDate::fromString(date, Qt::ISODate)
                                                                       .addDays(col("DueDays").toInt())
                                                                       .toString(Qt::ISODate),
                                      file1Id, grpId, party, net - taken, own});
                StepDone(updItem_);
            }
        }
        Exec(db_, "COMMIT");
    }
    return Digest();
}


// Each purchase of the period rebuilt as a bill is, in a transaction of its own: its rows read,
// its header and stock voucher rewritten, its lines and stock lines written anew (the
// supplier's product keeps no batches: each line's movement follows its line), its voucher, line
// and links rewritten, and its bill-wise item written again after the party's open debit
// items are read.
double Raw::ReprocessPurchases()
{
    const std::vector<int> docs = DocsOf(purDocs_);
    const auto at = [](const std::vector<db::Value>& det, const char* name) -> const db::Value& {
        return det[Pos(kSPDetColumns, name)];
    };
    const auto set = [](std::vector<db::Value>& det, const char* name, double v) {
        det[Pos(kSPDetColumns, name)] = db::Value(v);
    };
    for (const int spId : docs) {
        Exec(db_, "BEGIN IMMEDIATE");
        const Stored stored = Read(spId);
        const std::vector<db::Value>& head = stored.head;
        const int file1Id = stored.file1Id, sf1Id = stored.sf1Id;
        const auto col = [&stored](const char* name) { return stored.Col(name); };
        const std::int64_t party = col("Act1Id").toInt(), gdn = col("GdnId").toInt();
        const QString date = col("DocDate").toString().left(10);
        const QString pref = stored.pref;
        const std::int64_t docNo = stored.docNo;
        BindValues(group_, {party});
        const std::int64_t grpId = StepInt(group_);

        std::vector<std::vector<db::Value>> lines;
        std::vector<std::int64_t> lineIds;
        double net = 0;
        BindValues(lines_, {spId});
        while (sqlite3_step(lines_) == SQLITE_ROW) {
            std::vector<db::Value> det;
            for (int i = 1; i <= int(kSPDetColumns.size()); ++i)
                det.push_back(Column(lines_, i));
            lines.push_back(std::move(det));
            lineIds.push_back(sqlite3_column_int64(lines_, 0));
        }
        sqlite3_reset(lines_);
        for (std::vector<db::Value>& det : lines) {
            BindValues(product_, {at(det, "PrdId").toInt()});
            sqlite3_step(product_);
            if (QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(product_, 1))).trimmed() == QLatin1String("1"))
                Fail("the raw side's purchases keep no batches", db_);
            sqlite3_reset(product_);
            const double rate = at(det, "Qty4").toDouble() != 0 ? at(det, "Qty4").toDouble() : at(det, "Rate").toDouble();
            set(det, "BasQty", at(det, "Qty").toDouble() + at(det, "Qty1").toDouble());
            set(det, "BasRate", std::round(rate * 100) / 100);
            net += at(det, "Qty").toDouble() * at(det, "Rate").toDouble() - at(det, "Disc1Val").toDouble() -
                   at(det, "Disc3Val").toDouble() + at(det, "ExPUnit").toDouble();
        }
        net = std::round((net - col("DiscVal").toDouble() + col("STaxVal").toDouble() + col("SurVal").toDouble() +
                          col("TOTVal").toDouble() + col("AddOthVal").toDouble() - col("LessOthVal").toDouble() +
                          col("RoundUp").toDouble()) * 100) / 100;

        BindVector(updSP_, head);
        sqlite3_bind_int(updSP_, int(kSPColumns.size()) + 1, spId);
        StepDone(updSP_);
        BindValues(purSF1_, {col("UserId"), gdn, col("CostId"), col("DocDate"), party, sf1Id});
        StepDone(purSF1_);
        // The lines and stock lines written over in place, in their order; stock lines beyond
        // the lines deleted, missing ones added.
        std::vector<int> sf2Ids;
        BindValues(sf2Ids_, {sf1Id});
        while (sqlite3_step(sf2Ids_) == SQLITE_ROW)
            sf2Ids.push_back(sqlite3_column_int(sf2Ids_, 0));
        sqlite3_reset(sf2Ids_);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const std::vector<db::Value>& det = lines[i];
            BindValues(updBase_, {at(det, "BasQty"), at(det, "BasRate"), lineIds[i]});
            StepDone(updBase_);
            const db::Value qty = at(det, "Qty").toDouble() + at(det, "Qty1").toDouble();
            if (i < sf2Ids.size()) {
                BindValues(updSF2_, {at(det, "SrNo"), at(det, "PrdId"), qty, at(det, "UnitId"), at(det, "Rate"),
                                     at(det, "BasQty"), at(det, "BasRate"), at(det, "PGdnId"), at(det, "Qty1"), sf2Ids[i]});
                StepDone(updSF2_);
            } else {
                BindValues(insSF2_, {StepInt(max_[1]) + 1, sf1Id, at(det, "SrNo"), at(det, "PrdId"), qty,
                                     at(det, "UnitId"), at(det, "Rate"), at(det, "BasQty"), at(det, "BasRate"),
                                     at(det, "PGdnId"), at(det, "Qty1")});
                StepDone(insSF2_);
            }
        }
        for (std::size_t i = lines.size(); i < sf2Ids.size(); ++i) {
            BindValues(delSF2Row_, {sf2Ids[i]});
            StepDone(delSF2Row_);
        }
        BindValues(purDelMoves_, {spId});
        StepDone(purDelMoves_);
        BindValues(purF1_, {col("DocDate"), grpId, party, net, col("UserId"), col("CostId"), file1Id});
        StepDone(purF1_);
        BindValues(file1Of_, {file1Id, spId});
        StepDone(file1Of_);
        RewriteLines(purF2_, stored, net);
        RewriteLinks(stored, spId);
        // The bill-wise item: the purchase's amount less what its own adjustments took.
        BindValues(keeps_, {party});
        if (StepInt(keeps_) > 0) {
            const QString key = pref.trimmed().toUpper();
            BindValues(purOwnItem_, {key, docNo, party});
            const int own = StepInt(purOwnItem_);
            double taken = 0;
            BindValues(purOwnAdj_, {key, docNo, party});
            while (sqlite3_step(purOwnAdj_) == SQLITE_ROW)
                taken += sqlite3_column_double(purOwnAdj_, 2);
            sqlite3_reset(purOwnAdj_);
            BindValues(purOpenItems_, {party});
            while (sqlite3_step(purOpenItems_) == SQLITE_ROW)
                if (sqlite3_column_double(purOpenItems_, 1) - sqlite3_column_double(purOpenItems_, 2) > 0)
                    Fail("the raw side adjusts no open items", db_);
            sqlite3_reset(purOpenItems_);
            BindValues(against_, {own});
            StepDouble(against_);
            BindValues(purItem_, {pref, docNo, col("DocDate"),
                                  QDate::fromString(date, Qt::ISODate).addDays(col("DueDays").toInt()).toString(Qt::ISODate),
                                  file1Id, grpId, party, net - taken, own});
            StepDone(purItem_);
        }
        Exec(db_, "COMMIT");
    }
    return Digest();
}

// A year ready for the runs: the cached sales year of `lines` lines with its opening stock,
// brought once through every run by the program so that both sides start from what the runs
// leave. Kept beside the sales years (its name carries theirs, so a schema change makes it
// again). With the supplier, its purchases are beside the bills and the slice of them is
// brought through Reprocess too.
YearFiles ReadyYear(const QString& folder, int lines, const OneSupplier* supplier = nullptr)
{
    const YearFiles sales = BenchYear(folder, lines);
    const QString dir = QFileInfo(sales.year).absolutePath() + QStringLiteral("-reprocess%1").arg(kReadyVersion) +
                        (supplier ? QStringLiteral("-supplier") : QString());
    const YearFiles files{dir + QStringLiteral("/year.sdb"), dir + QStringLiteral("/master.sdb")};
    if (QFileInfo::exists(files.year) && QFileInfo::exists(files.master))
        return files;
    std::printf("bringing the year of %d lines through the runs in %s ...\n", lines, qPrintable(dir));
    std::fflush(stdout);
    const QString work = dir + QStringLiteral(".part");
    QDir(work).removeRecursively();
    QDir().mkpath(work);
    const YearFiles made{work + QStringLiteral("/year.sdb"), work + QStringLiteral("/master.sdb")};
    CopyYear(sales, made);
    AddOpeningStock(made);
    if (supplier)
        AddOneSupplier(made, *supplier);
    const Period p = SliceOf(lines);
    ProgramReprocess(made, p);
    if (supplier)
        ProgramReprocess(made, SupplierSlice());
    ProgramBatchStock(made, p);
    ProgramUnits(made, p);
    CloseProgramYear();
    QDir(dir).removeRecursively();
    if (!QDir().rename(work, dir))
        Fail("rename " + work.toStdString(), nullptr);
    return files;
}

// The bills (or purchases) of the period.
int BillsIn(const YearFiles& f, const Period& p)
{
    UseYear(f);
    return int(App::state()
                   .cnYear.OpenRecordset(QStringLiteral("select count(*) from SP where DocId = ? and DocDate >= ? and "
                                                        "DocDate <= ?"),
                                         {p.docId, p.from, p.to})[0]
                   .toInt());
}

// The value of an option of this program (--name=value), taken out of the arguments that
// Google Benchmark reads; empty when not given.
std::string TakeOption(int& argc, char** argv, const std::string& name)
{
    const std::string prefix = "--" + name + "=";
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]).rfind(prefix, 0) == 0) {
            const std::string value = std::string(argv[i]).substr(prefix.size());
            for (int j = i; j + 1 < argc; ++j)
                argv[j] = argv[j + 1];
            --argc;
            return value;
        }
    return std::string();
}

} // namespace

// Options before Google Benchmark's own: --pairs=<text> keeps the lines of the table whose
// name holds the text ("reprocess", "batch", "unit", "100,000"), so a part can be run alone;
// --rounds=<n> takes n rounds instead of SideBySide's five (a run of the larger year's batch
// rebuild takes minutes); --split=<n> calls each side of the pairs kept n times instead and
// prints their user and system CPU apart (bench/CpuSplit.h).
int main(int argc, char** argv)
{
    const std::string only = TakeOption(argc, argv, "pairs");
    const std::string rounds = TakeOption(argc, argv, "rounds");
    const std::string split = TakeOption(argc, argv, "split");
    const auto wanted = [&only](const std::string& name) { return only.empty() || name.find(only) != std::string::npos; };
    sys::KeepFreedMemory();
    QCoreApplication app(argc, argv);
    Enter enter;
    ui::SetBoxHandler(&enter);
    QTemporaryDir dir;
    const QString folder = StartBenchYear(dir, kYearFrom, kYearTo);
    lib::AppState& s = App::state();
    const QString settings = folder + QStringLiteral("/X1.sdb");
    CopyTemplate(folder, QStringLiteral("QNDATS.MDB"), settings);
    s.cnSetting.Open(settings);
    OpenSystemFiles(folder, false);

    const char* const kRuns[] = {"reprocess 283 bills", "batch rebuild", "unit conversion"};
    using Year = SideYear<Raw>;
    std::vector<std::unique_ptr<Year>> years;
    std::vector<int> bills;
    for (const auto& [label, lines] : {std::pair{"10,000 bills", 100000}, std::pair{"100,000 bills", 1000000}}) {
        bool any = false;
        for (const char* run : kRuns)
            any = any || wanted(std::string(run) + ", " + label);
        if (!any || (CheckRun() && !years.empty()))
            continue;
        const QString base = folder + QStringLiteral("/Y%1").arg(lines);
        auto y = std::make_unique<Year>(label, ReadyYear(folder, lines), base);
        y->Copy();
        y->rawSide->period = SliceOf(lines);
        bills.push_back(BillsIn(y->program, y->rawSide->period));
        CloseProgramYear();
        years.push_back(std::move(y));
    }
    if (bills.size() == 2 && bills[0] != bills[1])
        Fail("the slices differ: " + std::to_string(bills[0]) + " and " + std::to_string(bills[1]) + " bills", nullptr);
    const std::string supplierRun = "reprocess " + std::to_string(kSupplierSlice) + " purchases, one supplier";
    if (wanted(supplierRun)) {
        auto y = std::make_unique<Year>("one supplier", ReadyYear(folder, 100000, &kSupplier), folder + QStringLiteral("/S"));
        y->Copy();
        y->rawSide->period = SupplierSlice();
        if (const int n = BillsIn(y->program, y->rawSide->period); n != kSupplierSlice)
            Fail("the supplier's slice holds " + std::to_string(n) + " purchases", nullptr);
        CloseProgramYear();
        years.push_back(std::move(y));
    }

    SideBySide table(Clock::Cpu);
    if (!rounds.empty())
        table.SetRounds(std::stoi(rounds));
    const auto add = [&table, &split](const std::string& name, std::function<double()> layer,
                                      std::function<double()> raw, double tolerance, std::function<void()> prepare) {
        if (split.empty())
            table.Add(name, std::move(layer), std::move(raw), tolerance, std::move(prepare));
        else
            CpuSplit(std::stoi(split)).Run(name, layer, raw, prepare);
    };
    for (const auto& y : years) {
        Year* year = y.get();
        const auto raw = [year]() -> Raw& { return *year->rawSide; };
        const auto name = [year](const char* run) { return std::string(run) + ", " + year->label; };
        // The year is open before the menu runs, as after company selection: opened untimed,
        // since the pairs take turns over the years and the raw side's connections stay open.
        const auto open = [year] { UseYear(year->program); };
        if (year->rawSide->period.docId == 92) {
            add(supplierRun, [year] { return ProgramReprocess(year->program, year->rawSide->period); },
                      [raw] { return raw().ReprocessPurchases(); }, 1e-6, open);
            continue;
        }
        if (wanted(name(kRuns[0])))
            add(name(kRuns[0]), [year] { return ProgramReprocess(year->program, year->rawSide->period); },
                      [raw] { return raw().Reprocess(); }, 1e-6, open);
        if (wanted(name(kRuns[1])))
            add(name(kRuns[1]), [year] { return ProgramBatchStock(year->program, year->rawSide->period); },
                      [raw] { return raw().BatchStock(); }, 1e-6, open);
        if (wanted(name(kRuns[2])))
            add(name(kRuns[2]), [year] { return ProgramUnits(year->program, year->rawSide->period); },
                      [raw] { return raw().Units(); }, 1e-6, open);
    }
    if (!split.empty()) {
        CloseProgramYear();
        return 0;
    }
    const auto medians = table.Run(argc, argv);
    for (const char* run : kRuns) {
        const auto a = medians.find(std::string(run) + ", 10,000 bills");
        const auto b = medians.find(std::string(run) + ", 100,000 bills");
        if (a == medians.end() || b == medians.end())
            continue;
        std::printf("%s, growth 10,000 -> 100,000 bills: program %.2fx, raw SQLite %.2fx, ratio %.2f\n", run,
                    b->second.layer / a->second.layer, b->second.raw / a->second.raw,
                    (b->second.layer / a->second.layer) / (b->second.raw / a->second.raw));
    }
    CloseProgramYear();
    return 0;
}
