/*
 * Gives a test real database files to work on: SetUp builds them, opens them into the shared
 * program state and runs CollectDocIds, after which the helpers insert rows with plain SQL. They
 * write through the connections kept in that state, so a function handed cnYear or cnMaster reads
 * what they stored. Documents and vouchers get their header row first, then their lines under the
 * same key. Amounts and quantities are not cross-checked, so a test has to pass figures that
 * agree.
 */
#pragma once
// A company with one financial year (1 April 2010 to 31 March 2011) made the way company
// creation makes it, its files open in the program state, and helpers that write the rows
// the stock and balance procedures read: opening stock, stock vouchers, opening balances
// and accounting vouchers.

#include "lib/AppState.h"
#include "lib/CollectDocIds.h"
#include "platform/db/Connection.h"
#include "support/CompanyFixture.h"
#include "support/ProgramFolder.h"
#include "support/ScriptedBoxes.h"

#include <QDate>
#include <cstdint>
#include <vector>

// A derived fixture that overrides SetUp has to call CoreDb::SetUp before it adds rows, because
// the helpers use the connections opened there.
class CoreDb : public ProgramFolderTest {
protected:
    static QDate D(int y, int m, int d) { return QDate(y, m, d); }

    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        const QString yearFile = testsupport::MakeCompany(folder());
        lib::AppState& s = App::state();
        s.strAppPath = folder();
        // Company 1 and year 1 match the helpers' defaults for newId and oldId; a row meant to be
        // left out of a result is added with 2.
        s.intNewId = 1;
        s.intOldId = 1;
        s.dtYrFrDt = D(2010, 4, 1);
        s.dtYrToDt = D(2011, 3, 31);
        s.cnSystem.Open(path(QStringLiteral("QNSYSDB.MDB")));
        s.cnDatSet.Open(path(QStringLiteral("QNDATSet1.mdb")));
        s.cnMaster.Open(path(QStringLiteral("M1.sdb")));
        s.cnYear.Open(path(yearFile));
        s.cnSetting.Open(path(QStringLiteral("X1.sdb")));
        lib::CollectDocIds();
    }

    db::Connection& year() { return App::state().cnYear; }
    db::Connection& master() { return App::state().cnMaster; }

    // Highest key plus one: an empty table gives 1 through coalesce, and keys 1 and 7 give 8, so
    // gaps are not refilled. The key is not reserved, so the row must be inserted before the next
    // call for that table. Names are spliced in with arg because a placeholder cannot stand for a
    // table or column.
    std::int64_t NextId(db::Connection& cn, const QString& table, const QString& key)
    {
        auto rs = cn.OpenRecordset(QStringLiteral("select coalesce(max(%1), 0) + 1 from %2").arg(key, table));
        return rs[0].toInt();
    }

    // --- units -------------------------------------------------------------------------
    void AddUnit(int unitId, const QString& shortName)
    {
        master().Execute(QStringLiteral("insert into UnitMst (UnitId, UnitName, UnitSName) values (?, ?, ?)"),
                         {unitId, shortName, shortName});
    }
    void AddProduct(std::int32_t prdId, int unit1, int unit2 = 0, int unit3 = 0)
    {
        master().Execute(QStringLiteral("insert into PrdMst (PrdId, NewId, PrdName, PrdUnit1Id, PrdUnit1Id2, "
                                        "PrdUnit1Id3) values (?, 1, ?, ?, ?, ?)"),
                         {prdId, QStringLiteral("PRODUCT %1").arg(prdId), unit1, unit2, unit3});
    }
    // The factor is how many of the unit "to" make one of the unit "from".
    void AddCnv(std::int32_t prdId, int from, int to, double factor, int newId = 1)
    {
        master().Execute(QStringLiteral("insert into UnitCnv (UnitCnvId, NewId, PrdId, FrUnitId, ToUnitId, Factor) "
                                        "values (?, ?, ?, ?, ?, ?)"),
                         {NextId(master(), QStringLiteral("UnitCnv"), QStringLiteral("UnitCnvId")), newId, prdId,
                          from, to, factor});
    }
    // Units box, strip and tablet (ids 1, 2 and 3), and product 1 kept in tablets: 10 to the
    // strip, 10 strips to the box.
    void AddTabletProduct()
    {
        AddUnit(1, QStringLiteral("BOX"));
        AddUnit(2, QStringLiteral("STRIP"));
        AddUnit(3, QStringLiteral("TAB"));
        AddProduct(1, 3, 2, 1);
        // No direct box to tablet row is stored; the two steps together make 10 x 10 = 100 tablets
        // to the box.
        AddCnv(1, 1, 2, 10);
        AddCnv(1, 2, 3, 10);
    }

    // --- stock -------------------------------------------------------------------------
    struct StockLine {
        std::int32_t prdId;
        double qty;
        int unitId;
        // Stored as given, not worked out from qty and the unit's factor, so the test must keep
        // the two in step.
        double basQty;
        int gdnId = 1;
    };
    struct StockDoc {
        int docId;
        QVariant date;          // QDate, or text with a time of day
        std::vector<StockLine> lines;
        int costId = 1;
        int locId = 1;
        int newId = 1;
        int oldId = 1;
    };
    std::int64_t AddStockDoc(const StockDoc& doc)
    {
        const std::int64_t sf1 = NextId(year(), QStringLiteral("SF1"), QStringLiteral("SF1Id"));
        // A QDate is bound as a date; anything else goes in as text, because toDate() would drop
        // the time of day.
        const db::Value date = doc.date.typeId() == QMetaType::QDate ? db::Value(doc.date.toDate())
                                                                      : db::Value(doc.date.toString());
        // The header takes the gdnId of the first line, or 0 when there are no lines, since
        // lines[0] must not be read on an empty vector. The lines keep their own in PGdnId, so one
        // document can mix them.
        year().Execute(QStringLiteral("insert into SF1 (SF1Id, DocPrefix, DocNo, NewId, OldId, LocId, GdnId, CostId, "
                                      "DocId, DocDate, SttsId) values (?, '', ?, ?, ?, ?, ?, ?, ?, ?, '1')"),
                       {sf1, sf1, doc.newId, doc.oldId, doc.locId, doc.lines.empty() ? 0 : doc.lines[0].gdnId,
                        doc.costId, doc.docId, date});
        int sr = 0;
        for (const StockLine& l : doc.lines)
            year().Execute(QStringLiteral("insert into SF2 (SF2Id, SF1Id, SrNo, PrdId, Qty, UnitId, BasQty, PGdnId) "
                                          "values (?, ?, ?, ?, ?, ?, ?, ?)"),
                           {NextId(year(), QStringLiteral("SF2"), QStringLiteral("SF2Id")), sf1, ++sr, l.prdId, l.qty,
                            l.unitId, l.basQty, l.gdnId});
        return sf1;
    }
    void AddOpStk(std::int32_t prdId, double qty, int unitId, double basQty, int gdnId, int costId, int newId = 1,
                  int oldId = 1)
    {
        year().Execute(QStringLiteral("insert into OpStk (OpStkId, NewId, OldId, GdnId, LocId, DocId, PrdId, Qty, "
                                      "UnitId, BasQty, CostId) values (?, ?, ?, ?, 1, 99, ?, ?, ?, ?, ?)"),
                       {NextId(year(), QStringLiteral("OpStk"), QStringLiteral("OpStkId")), newId, oldId, gdnId, prdId,
                        qty, unitId, basQty, costId});
    }

    // --- accounts ----------------------------------------------------------------------
    void AddOpBal(std::int32_t actId, double amt, int costId = 0, int newId = 1, int oldId = 1)
    {
        // The sign carries the side: an OpAmt of -500 is a credit opening, which a CR total
        // reports as 500.
        year().Execute(QStringLiteral("insert into OpBal (OpBalId, NewId, OldId, LocId, CostId, ActId, OpAmt) "
                                      "values (?, ?, ?, 1, ?, ?, ?)"),
                       {NextId(year(), QStringLiteral("OpBal"), QStringLiteral("OpBalId")), newId, oldId, costId,
                        actId, amt});
    }
    struct VoucherLine {
        std::int32_t actId;
        // "1" is a debit and "2" a credit, with amt given as a positive number: a header of 300 on
        // cash with "2" takes a balance of 1000 down to 700.
        QString effect;
        double amt;
    };
    // A voucher with one account in its header and its lines; returns the File1Id.
    std::int64_t AddVoucher(int docId, const QDate& date, std::int32_t actId, const QString& effect, double amt,
                            const std::vector<VoucherLine>& lines, int costId = 0, int newId = 1, int oldId = 1)
    {
        const std::int64_t f1 = NextId(year(), QStringLiteral("File1"), QStringLiteral("File1Id"));
        year().Execute(QStringLiteral("insert into File1 (File1Id, DocId, DocPref, DocNo, NewId, OldId, SttsId, "
                                      "LocId, DocDate, ActId, ActEffect, DocAmt, CostId) "
                                      "values (?, ?, '', ?, ?, ?, '1', 1, ?, ?, ?, ?, ?)"),
                       {f1, QString::number(docId), f1, newId, oldId, date, actId, effect, amt, costId});
        for (const VoucherLine& l : lines)
            year().Execute(QStringLiteral("insert into File2 (File2Id, File1Id, ActId, ActEffect, Amt) "
                                          "values (?, ?, ?, ?, ?)"),
                           {NextId(year(), QStringLiteral("File2"), QStringLiteral("File2Id")), f1, l.actId, l.effect,
                            l.amt});
        return f1;
    }

    // This only updates, so the row of company 1 must already be in NewMst or nothing changes.
    void SetCompanyOptions(const QString& res1)
    {
        App::state().cnSystem.Execute(QStringLiteral("update NewMst set NewRes1 = ? where NewId = 1"), {res1});
    }

    // A test that expects a message box sets the answer before the call; the others assert at the
    // end that this list is empty.
    ScriptedBoxes boxes;
};
