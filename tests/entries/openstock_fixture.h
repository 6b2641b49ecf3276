/*
 * Builds a small stockist company and gives the opening stock tests short ways to fill, save, sell
 * and query it. SetUp() runs before each test and writes the master rows under fixed ids, which
 * the constants, the sample line and the sale then use without looking them up. A test usually
 * goes from Ax1() through In() to Save(), may add a Sale(), and checks the tables with Count() or
 * Scalar(). The helpers reach the databases through App::state(), so they work only once the base
 * SetUp() has run.
 */
#pragma once
// A stockist company (type 2) with the year 1 April 2025 to 31 March 2026: godowns MAIN (1)
// and STORE2 (2), cost centre GENERAL (1), units STRIP (1) and BOX (2), and the product
// "AMOX 250" (1, code "A250") kept in strips, 10 strips to the box, bought at 4.00 a strip.

#include "entries/openstock/OpeningStock.h"
#include "lib/AppState.h"
#include "support/CompanyYearTest.h"

#include <QDate>
#include <cstdint>

class OpStkDb : public CompanyYearTest {
protected:
    // These ids repeat the literals in SetUp()'s insert statements; change one side and the other
    // must follow.
    static constexpr std::int32_t kMain = 1;
    static constexpr std::int32_t kStore2 = 2;
    static constexpr std::int32_t kGeneral = 1;
    static constexpr std::int32_t kStrip = 1;
    static constexpr std::int32_t kBox = 2;
    static constexpr std::int32_t kAmox = 1;

    testsupport::CompanyParams companyParams() const override
    {
        testsupport::CompanyParams p;
        p.from = QDate(2025, 4, 1);
        p.to = QDate(2026, 3, 31);
        p.res1 = QStringLiteral("0000000002");
        return p;
    }

    // The base SetUp() comes first, since the statements after it use the connections held in
    // App::state(). The year dates repeat those of companyParams() and must stay equal to them.
    void SetUp() override
    {
        CompanyYearTest::SetUp();
        lib::AppState& s = App::state();
        s.dtYrFrDt = QDate(2025, 4, 1);
        s.dtYrToDt = QDate(2026, 3, 31);
        s.intUserId = -1;
        // The godowns and the cost centre below are inserted with LocId 1 to match.
        s.intLocId = 1;
        // Godowns and cost centres are emptied first so that ids 1 and 2 are free. UnitMst, PrdMst
        // and UnitCnv are not emptied, so their inserts count on those ids being unused.
        master().Execute(QStringLiteral("delete from GdnMst"));
        master().Execute(QStringLiteral("delete from CostMst"));
        master().Execute(QStringLiteral("insert into GdnMst (GdnId, NewId, GdnName, LocId) values (1, 1, 'MAIN', 1), "
                                        "(2, 1, 'STORE2', 1)"));
        master().Execute(QStringLiteral("insert into CostMst (CostId, NewId, CostName, LocId) values (1, 1, 'GENERAL', 1)"));
        master().Execute(QStringLiteral("insert into UnitMst (UnitId, UnitName, UnitSName) values (1, 'STRIP', 'STRIP'), "
                                        "(2, 'BOX', 'BOX')"));
        master().Execute(QStringLiteral("insert into PrdMst (PrdId, NewId, PrdName, PrdCode, PrdUnit1Id, PrdUnit1Id2, "
                                        "PrdNoCtrl) values (1, 1, 'AMOX 250', 'A250', 1, 2, '1')"));
        // From unit 2 to unit 1 with factor 10: 3 boxes are 30 strips.
        master().Execute(QStringLiteral("insert into UnitCnv (UnitCnvId, NewId, PrdId, FrUnitId, ToUnitId, Factor) "
                                        "values (1, 1, 1, 2, 1, 10)"));
    }

    db::Connection& year() { return App::state().cnYear; }
    db::Connection& master() { return App::state().cnMaster; }
    db::Connection& settings() { return App::state().cnSetting; }

    // Gives the first column of the first row, or a default Value when the query finds no row.
    db::Value Scalar(db::Connection& cn, const QString& sql, const db::Params& p = {})
    {
        auto rs = cn.OpenRecordset(sql, p);
        return rs.EOF_() ? db::Value() : rs[0];
    }
    // Counts in the year database. Table and condition are pasted into the SQL as text, so pass
    // literals here and use Scalar() with parameters for values.
    std::int64_t Count(const QString& table, const QString& where = QStringLiteral("1 = 1"))
    {
        return Scalar(year(), QStringLiteral("select count(*) from %1 where %2").arg(table, where)).toInt();
    }

    // The line of the first example: 20 strips of AX1 (30/Jun/2027) and 2 free, at 4.00,
    // MRP 6.00, VATE 5 %.
    static entries::OpStkLine Ax1(double qty = 20)
    {
        entries::OpStkLine l;
        l.prdId = kAmox;
        l.prdCode = QStringLiteral("A250");
        l.prdName = QStringLiteral("AMOX 250");
        l.batch = QStringLiteral("AX1");
        l.expiry = QStringLiteral("30/Jun/2027");
        l.qty = qty;
        l.freeQty = 2;
        l.unitId = kStrip;
        l.unit = QStringLiteral("STRIP");
        l.rate = 4;
        l.mrp = 6;
        l.taxType = 1;
        l.taxName = QStringLiteral("VATE");
        l.taxRate = 5;
        // Tax on quantity times rate, the 2 free strips left out: 20 x 4 x 5 / 100 = 4.00.
        l.taxVal = qty * 4 * 5 / 100;
        return l;
    }
    static entries::OpStkSaveInput In(std::int32_t gdnId, std::vector<entries::OpStkLine> lines,
                                      std::vector<entries::OpStkRemoved> removed = {})
    {
        entries::OpStkSaveInput in;
        in.gdnId = gdnId;
        in.costId = kGeneral;
        in.lines = std::move(lines);
        in.removed = std::move(removed);
        return in;
    }
    // A refusal fails the test with its text but does not stop it, because ASSERT macros cannot be
    // used in a function that returns a value. The caller then gets an empty list, so check its
    // size before indexing.
    std::vector<std::int64_t> Save(const entries::OpStkSaveInput& in)
    {
        auto r = entries::SaveOpStk(in);
        EXPECT_TRUE(r.ok()) << (r.ok() ? std::string() : r.refusal().text.toStdString());
        return r.ok() ? r.value() : std::vector<std::int64_t>{};
    }

    // A sale from MAIN of batch prdEntId (strips): its SP, its SPDet line and its movement.
    std::int64_t Sale(std::int32_t prdEntId, double strips, const QString& batch, const QString& expiry,
                      std::int32_t prdId = kAmox)
    {
        // The next free id, 1 when SP is empty; it also serves as the document number.
        const std::int64_t sp = Scalar(year(), QStringLiteral("select coalesce(max(SPId), 0) + 1 from SP")).toInt();
        year().Execute(QStringLiteral("insert into SP (SPId, DocPref, DocNo, NewId, OldId, DocId, DocDate, UpStk) "
                                      "values (?, 'S', ?, 1, 1, 93, ?, '1')"),
                       {sp, sp, QDate(2025, 5, 10)});
        // The batch goes into RgEntNo and the expiry into RgPgNo. Qty and BasQty take the same
        // number because the unit is fixed at 1, the strip.
        year().Execute(QStringLiteral("insert into SPDet (SPDetId, SPId, SrNo, PrdId, UnitId, Qty, BasQty, RgEntNo, "
                                      "RgPgNo) values ((select coalesce(max(SPDetId), 0) + 1 from SPDet), ?, 1, ?, 1, "
                                      "?, ?, ?, ?)"),
                       {sp, prdId, strips, strips, batch, expiry});
        year().Execute(QStringLiteral("insert into PrdEntDet (PrdEntDetId, PrdEntId, NewId, OldId, GdnId, LocId, DocId, "
                                      "SPId, DocDate, PrdQty, UnitId, BasQty) values ((select coalesce(max(PrdEntDetId), "
                                      "0) + 1 from PrdEntDet), ?, 1, 1, 1, 1, 93, ?, ?, ?, 1, ?)"),
                       {prdEntId, sp, QDate(2025, 5, 10), strips, strips});
        return sp;
    }
};
