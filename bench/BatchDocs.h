#pragma once
// The year of a benchmark that saves a document with batch lines (a purchase return, a bill
// with sales accounts) beside raw SQLite: its masters, its batches with their openings and a
// year of other documents' batch rows, and the raw side's statements that every such save
// runs (the number, the batch of a line, its dated availability and rates, SF1, SF2, the
// batch movement, File1 and the two links), prepared once.

#include "RawSqlite.h"
#include "entries/document/SalesBill.h"

#include <QDate>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <sqlite3.h>
#include <string>
#include <utility>
#include <vector>

namespace bench {

// The master file's unit 1, the party and products 1 .. products (batch-controlled, code P<n>).
struct BatchMasters {
    const char* unit;
    int partyId;
    const char* partyName;
    int partyGrpId;
    int products;
};

inline void WriteBatchMasters(const QString& master, const BatchMasters& m)
{
    sqlite3* db = Open(master);
    Exec(db, "BEGIN");
    Exec(db, std::string("insert into UnitMst (UnitId, UnitName, UnitSName) values (1, '") + m.unit + "', '" + m.unit +
                 "')");
    Exec(db, "insert into ActMst (ActId, NewId, ActName, ActGrpId) values (" + std::to_string(m.partyId) + ", 1, '" +
                 m.partyName + "', " + std::to_string(m.partyGrpId) + ")");
    for (int p = 1; p <= m.products; ++p)
        Exec(db, "insert into PrdMst (PrdId, NewId, PrdName, PrdCode, PrdUnit1Id, PrdNoCtrl) values (" +
                     std::to_string(p) + ", 1, 'PRODUCT " + std::to_string(p) + "', 'P" + std::to_string(p) +
                     "', 1, '1')");
    Exec(db, "COMMIT");
    sqlite3_close(db);
}

// The header of the saved document: type, prefix, number 1, date and due date, the party on
// credit, godown and cost centre 1.
inline void BatchDocHeader(entries::SalesHeader& h, int docId, const char* prefix, const QDate& date, int partyId)
{
    h.docId = docId;
    h.docPref = QString::fromLatin1(prefix);
    h.docNo = 1;
    h.docDate = h.dueDate = date;
    h.cash = false;
    h.partyId = partyId;
    h.gdnId = 1;
    h.costId = 1;
}

// Line p of the saved document: 1 of product p (first unit) from its batch B<p>; the document
// adds its rate and amounts.
template <class Line>
Line BatchDocLine(int p)
{
    Line l;
    l.prdId = p;
    l.prdName = QStringLiteral("PRODUCT %1").arg(p);
    l.noCtrl = QStringLiteral("1");
    l.unitId = 1;
    l.qty = 1;
    l.batch = QStringLiteral("B%1").arg(p);
    l.expiry = QStringLiteral("31/Dec/2013");
    return l;
}

// One batch row of the year's other documents: its batch and quantity.
struct OtherMove {
    int prdEntId;
    double qty;
};

// The year's batch rows, all at rate 6 and the MRP given (none: left empty): the batches of
// products 1 .. products (product p's batch is p) and the others (their ids and products), each
// numbered B<id>, expiring 31/Dec/2013, with an opening of 1,000,000; then `rows` more, 100 to a
// document, the documents purchases (92, odd ones) and sales (93) spread over the year's days;
// move(d, r, docId) gives row r of document d.
inline void WriteBatchYear(const QString& year, int products, std::vector<std::pair<int, int>> others, int rows,
                           const std::function<OtherMove(int d, int r, int docId)>& move, std::optional<double> mrp)
{
    std::vector<std::pair<int, int>> batches;
    for (int p = 1; p <= products; ++p)
        batches.emplace_back(p, p);
    batches.insert(batches.end(), others.begin(), others.end());
    sqlite3* db = Open(year);
    const auto indexes = DropIndexes(db, "'PrdEntDet', 'SP'");
    Exec(db, "BEGIN");
    sqlite3_stmt* batch = Prepare(db, "insert into PrdEnt (PrdEntId, NewId, PrdId, RgEntNo, RgPgNo) values (?, 1, ?, "
                                      "?, '31/Dec/2013')");
    sqlite3_stmt* det = Prepare(db, "insert into PrdEntDet (PrdEntDetId, PrdEntId, NewId, OldId, GdnId, LocId, DocId, "
                                    "SPId, DocDate, PrdQty, UnitId, BasQty, BasRate, MRPRate) values (?, ?, 1, 1, 1, 1, ?, "
                                    "?, ?, ?, 1, ?, 6, ?)");
    int detId = 0;
    const auto write = [&](int prdEntId, int docId, int spId, const std::string& day, double qty) {
        sqlite3_bind_int(det, 1, ++detId);
        sqlite3_bind_int(det, 2, prdEntId);
        sqlite3_bind_int(det, 3, docId);
        sqlite3_bind_int(det, 4, spId);
        sqlite3_bind_text(det, 5, day.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(det, 6, qty);
        sqlite3_bind_double(det, 7, qty);
        if (mrp)
            sqlite3_bind_double(det, 8, *mrp);
        else
            sqlite3_bind_null(det, 8);
        StepDone(det);
    };
    for (const auto& [id, prdId] : batches) {
        const std::string no = "B" + std::to_string(id);
        sqlite3_bind_int(batch, 1, id);
        sqlite3_bind_int(batch, 2, prdId);
        sqlite3_bind_text(batch, 3, no.c_str(), -1, SQLITE_TRANSIENT);
        StepDone(batch);
        write(id, 99, 0, "2010-04-01", 1000000);
    }
    sqlite3_stmt* sp = Prepare(db, "insert into SP (SPId, DocPref, DocNo, NewId, OldId, DocId, DocDate, UpStk) values "
                                   "(?, 'X', ?, 1, 1, ?, ?, '1')");
    const int docs = rows / 100;
    for (int d = 1; d <= docs; ++d) {
        const int docId = d % 2 ? 92 : 93;
        const std::string day = QDate(2010, 4, 2).addDays(d % 360).toString(Qt::ISODate).toStdString();
        BindInts(sp, {100000 + d, d, docId});
        sqlite3_bind_text(sp, 4, day.c_str(), -1, SQLITE_TRANSIENT);
        StepDone(sp);
        for (int r = 0; r < 100; ++r) {
            const OtherMove m = move(d, r, docId);
            write(m.prdEntId, docId, 100000 + d, day, m.qty);
        }
    }
    for (sqlite3_stmt* st : {sp, det, batch})
        sqlite3_finalize(st);
    Exec(db, "COMMIT");
    CreateIndexes(db, indexes);
    sqlite3_close(db);
}

// What a batch may give on a date and after (lib::BatchAvailableOrThrow) in one query on
// godown 1 and location 1, the document's own rows (SPId, docId) left out, read where the
// program reads it: the batch's kept balance (BatchBal) less the document's own rows and the
// net movements of the days after the date, then the balance at each later day with an issue:
//   WITH Later AS (SELECT substr(DocDate, 1, 10) Day, Sum(<net>) Net, Max(<issued>) Issued
//   FROM PrdEntDet ... WHERE PrdEntId = ?1 AND DocDate >= ?3 ... AND NOT <own> GROUP BY 1),
//   Base AS (SELECT <BatchBal's Qty> - <own rows: WHERE (SPId = ?2 OR SPId IS NULL) AND
//   +PrdEntId = ?1 AND +DocId = <type>> - Sum(Later.Net) Bal)
//   SELECT Min(Bal) FROM (Base, Base.Bal + running Sum(Net) OVER (ORDER BY Day) of the issue days)
// Parameters: batch, SPId, the day after the date.
inline std::string AvailableSql(int docId)
{
    const std::string counts = "(SP.UpStk = '1' or d.DocId in (100,101))";
    const std::string net = "case when d.DocId in (92,94,96,101,117,119,192) and " + counts +
                            " then d.BasQty when d.DocId in (93,95,97,100,118,120,191,210) and " + counts +
                            " then -d.BasQty else 0 end";
    const std::string place = " and d.NewId = 1 and d.OldId = 1 and d.GdnId = 1 and d.LocId = 1";
    const std::string doc = std::to_string(docId);
    // The later days: the batch's rows from the index of batch, type and date, the types that
    // do not count adding 0, as the program reads them (a range of that index for each type
    // that counts, fifteen seeks, costs more than half again on a batch of a few hundred
    // rows); the document's own rows: by the index of SPId, with the rows of its type that have
    // no header, which the later days leave out as the program does (the test that leaves the
    // own rows out is not true of a row without SPId).
    return "With Later as (Select substr(d.DocDate, 1, 10) as Day, Sum(" + net +
           ") as Net, Max(case when d.DocId in (93,95,97,100,118,120,191,210) and " + counts +
           " then 1 else 0 end) as Issued from PrdEntDet d left join SP on SP.SPId = d.SPId where d.PrdEntId = ?1 and "
           "d.DocDate >= ?3" + place +
           " and not (d.SPId = ?2 and d.DocId = " + doc + ") group by 1), Base as (Select coalesce((Select Qty from "
           "BatchBal where PrdEntId = ?1 and NewId = 1 and OldId = 1 and GdnId = 1 and LocId = 1), 0) - "
           "coalesce((Select Sum(case when d.DocId = 99 then d.BasQty else " + net + " end) from PrdEntDet d left join "
           "SP on SP.SPId = d.SPId where (d.SPId = ?2 or d.SPId is null) and +d.PrdEntId = ?1 and +d.DocId = " + doc +
           place +
           "), 0) - coalesce((Select Sum(Net) from Later), 0) as Bal) Select Min(Bal) from (Select Bal, Null as Issued "
           "from Base union all Select (Select Bal from Base) + Sum(Net) over (order by Day rows unbounded preceding) "
           "as Bal, Issued from Later) where Issued = 1 or Issued is null";
}

// The raw side of a save of document type docId under its prefix, dated 1/Oct/2010, for the
// party partyId from godown 1: the statements every such save runs; the document's own SP,
// SPDet and File2 rows are its class's.
class RawBatchDoc : public RawStatements {
public:
    RawBatchDoc(const QString& year, const QString& master, int docId, const std::string& prefix, int partyId)
    {
        db_ = OpenRawYear(year, master);
        next_ = std::make_unique<NextKeys>(db_);
        const std::string doc = std::to_string(docId), party = std::to_string(partyId), pref = "'" + prefix + "'";
        const std::string series = "from SP where NewId = 1 and OldId = 1 and DocId = " + doc +
                                   " and UPPER(TRIM(DocPref)) = " + pref;
        taken_ = Add("Select SPId " + series + " and DocNo = ?");
        maxNo_ = Add("Select Max(DocNo) " + series);
        grp_ = Add("Select ActGrpId from Mst.ActMst where ActId = ?");
        unit_ = Add("Select PrdUnit1Id from Mst.PrdMst where PrdId = ?");
        batch_ = Add("Select PrdEntId from PrdEnt where PrdId = ? and NewId = 1 and UPPER(TRIM(RgEntNo)) = ? and "
                     "RgPgNo = ?");
        avail_ = Add(AvailableSql(docId));
        rate_ = Add("Select Rate1, Rate2 from PrdEntDet where PrdEntId = ? and NewId = 1 and OldId = 1 and DocId in "
                    "(92,94,96,99,101,117,119,192) and DocDate < ? order by DocDate desc limit 1");
        sf1_ = Add("insert into SF1 (SF1Id, DocPrefix, DocNo, NewId, OldId, SManId, LocId, UserId, GdnId, CostId, DocId, "
                   "DocDate, PartyId, LinkId, SttsId, SF1Ext) values (?, " + pref + ", ?, 1, 1, 0, 1, -1, 1, 1, " + doc +
                   ", '2010-10-01', " + party + ", 0, '1', '')");
        sf2_ = Add("insert into SF2 (SF2Id, SF1Id, SrNo, PrdId, Qty, UnitId, Rate, SF2Ext, BasQty, BasRate, PGdnId, "
                   "Qty1) values (?, ?, ?, ?, 1, 1, 6, '', 1, 6, 1, 0)");
        move_ = Add("insert into PrdEntDet (PrdEntDetId, PrdEntId, NewId, OldId, GdnId, LocId, DocId, DocDate, DocPref, "
                    "DocNo, PrdQty, UnitId, PrdRate, BasQty, BasRate, Rate1, Rate2, MRPRate, CostId, UserId, Ext, SPId, "
                    "SPDetId, SF1Id, SF2Id) values (?, ?, 1, 1, 1, 1, " + doc + ", '2010-10-01', " + pref +
                    ", ?, 1, 1, 6, 1, 6, ?, ?, 0, 1, -1, '', ?, ?, ?, ?)");
        f1_ = Add("insert into File1 (File1Id, DocPref, DocNo, NewId, OldId, SttsId, SManId, LocId, DocDate, DocTime, "
                  "DocId, GrpId, ActId, ActEffect, DocAmt, DocRmk, ChqNo, ChqDate, DrawnBank, LnId, LinkId, UserId, "
                  "CostId, File1Ext) values (?, " + pref + ", ?, 1, 1, '1', 0, 1, '2010-10-01', '00:00', '" + doc +
                  "', ?, " + party + ", '1', 60, '', '', '2010-10-01', 0, 0, 0, -1, 1, '')");
        link_ = Add("insert into MdlsDefM (MdlDefMId, MdlId, MdlEntType, MdlFrDate, MdlToDate, MdlFrTrnId, MdlToTrnId, "
                    "EngnId, EngnDat, EngnEntType, EngnFrTrnId, EngnToTrnId) values (?, 20, '1', '2010-10-01', "
                    "'2010-10-01', ?, ?, ?, 'FY042003.MDB', '1', ?, ?)");
    }

    // The fill of a year: no wait for the disk at each commit.
    void NoSync() { Exec(db_, "PRAGMA synchronous = OFF"); }

protected:
    int Next(const std::string& table) { return (*next_)(table); }

    // The number the document takes: 1 while free, else the series' Max + 1.
    int DocNo()
    {
        sqlite3_bind_int(taken_, 1, 1);
        int docNo = 1;
        if (sqlite3_step(taken_) == SQLITE_ROW)
            docNo = StepInt(maxNo_) + 1;
        sqlite3_reset(taken_);
        return docNo;
    }
    int Group(int actId)
    {
        sqlite3_bind_int(grp_, 1, actId);
        return StepInt(grp_);
    }
    // Product p's first unit read, and its batch B<p>.
    int LineBatch(int p)
    {
        sqlite3_bind_int(unit_, 1, p);
        StepInt(unit_);
        const std::string b = "B" + std::to_string(p);
        sqlite3_bind_int(batch_, 1, p);
        sqlite3_bind_text(batch_, 2, b.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(batch_, 3, "31/Dec/2013", -1, SQLITE_STATIC);
        return StepInt(batch_);
    }
    double Available(int prdEntId, int spId, const char* day)
    {
        sqlite3_bind_int(avail_, 1, prdEntId);
        sqlite3_bind_int(avail_, 2, spId);
        sqlite3_bind_text(avail_, 3, day, -1, SQLITE_STATIC);
        return StepDouble(avail_);
    }
    int StockVoucher(int docNo)
    {
        const int sf1Id = Next("SF1");
        BindInts(sf1_, {sf1Id, docNo});
        StepDone(sf1_);
        return sf1Id;
    }
    // Line p (product p, batch B<p> of id prdEntId): its SPDet row on the document's own
    // statement (parameters SPDetId, SPId, SrNo, PrdId, RgEntNo), its SF2 row and its batch
    // movement, with the batch's rates read (reads: false, left 0).
    void LineRows(sqlite3_stmt* det, int spId, int sf1Id, int docNo, int p, int prdEntId, bool reads)
    {
        const std::string b = "B" + std::to_string(p);
        const int detId = Next("SPDet");
        BindInts(det, {detId, spId, p, p});
        sqlite3_bind_text(det, 5, b.c_str(), -1, SQLITE_TRANSIENT);
        StepDone(det);
        const int sf2Id = Next("SF2");
        BindInts(sf2_, {sf2Id, sf1Id, p, p});
        StepDone(sf2_);
        double rates[2] = {0, 0};
        for (double& r : rates) {
            if (!reads)
                break;
            sqlite3_bind_int(rate_, 1, prdEntId);
            sqlite3_bind_text(rate_, 2, "2010-10-02", -1, SQLITE_STATIC);
            r = StepDouble(rate_);
        }
        BindInts(move_, {Next("PrdEntDet"), prdEntId, docNo});
        sqlite3_bind_double(move_, 4, rates[0]);
        sqlite3_bind_double(move_, 5, rates[1]);
        BindInts(move_, {spId, detId, sf1Id, sf2Id}, 6);
        StepDone(move_);
    }
    int Voucher(int docNo, int grp)
    {
        const int file1Id = Next("File1");
        BindInts(f1_, {file1Id, docNo, grp});
        StepDone(f1_);
        return file1Id;
    }
    void Links(int spId, int file1Id, int sf1Id)
    {
        BindInts(link_, {Next("MdlsDefM"), spId, spId, 1, file1Id, file1Id});
        StepDone(link_);
        BindInts(link_, {Next("MdlsDefM"), spId, spId, 2, sf1Id, sf1Id});
        StepDone(link_);
    }

private:
    std::unique_ptr<NextKeys> next_;   // finalized before the base closes the connection
    sqlite3_stmt *taken_, *maxNo_, *grp_, *unit_, *batch_, *avail_, *rate_, *sf1_, *sf2_, *move_, *f1_, *link_;
};

} // namespace bench
