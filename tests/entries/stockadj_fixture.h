/*
 * Seeds a master and a year database with one product, one batch and its opening stock, then
 * offers helpers to build adjustment documents and read back the result. SetUp lets the base class
 * go first, sets the application state and inserts rows whose ids match the constants. Line and
 * Doc only fill structures in memory, so nothing reaches the database until a test saves the
 * document. Count and Balance then read the year database through the same shared connection.
 */
#pragma once
// A company with the year 2025-26 stocked for stock adjustments: godowns "MAIN" (1) and "SIDE"
// (2), cost centre "GENERAL" (1), units STRIP (1), BOX (2) and BTL (3), product "CETZ 10" code
// "C010" kept by batch in strips (1 BOX = 10 STRIP, general sales rate 3.00 and purchase rate
// 2.00 a strip), and 40 STRIP of its batch "CZ9" (31/Oct/2026) in MAIN's opening stock, written
// as the opening stock's save writes it (OpStk, PrdEnt, PrdEntDet of type 99).

#include "entries/stockadj/StockAdjDoc.h"
#include "lib/AppState.h"
#include "lib/BatchQty.h"
#include "support/CompanyYearTest.h"

#include <QDate>
#include <cstdint>

class StockAdjDb : public CompanyYearTest {
protected:
    // These ids are repeated as plain numbers in SetUp's inserts, so change both together. BTL
    // exists as a unit, but CETZ 10 has neither a slot nor a conversion for it.
    static constexpr int kStrip = 1, kBox = 2, kBtl = 3;
    static constexpr std::int32_t kMain = 1, kSide = 2, kGeneral = 1, kCetz = 1;
    // Zero until SetUp has run, then the PrdEntId of batch CZ9.
    std::int32_t cz9 = 0;

    testsupport::CompanyParams companyParams() const override
    {
        // The same year that SetUp puts into the application state; the two must agree.
        testsupport::CompanyParams p;
        p.from = QDate(2025, 4, 1);
        p.to = QDate(2026, 3, 31);
        return p;
    }

    void SetUp() override
    {
        // Must come first, as the inserts below need open connections and nothing here opens them.
        CompanyYearTest::SetUp();
        lib::AppState& s = App::state();
        s.dtYrFrDt = QDate(2025, 4, 1);
        s.dtYrToDt = QDate(2026, 3, 31);
        s.intUserId = 7;
        s.intLocId = 1;
        master().Execute(QStringLiteral("insert into UnitMst (UnitId, UnitName, UnitSName) values (1, 'STRIP', 'STRIP'), "
                                        "(2, 'BOX', 'BOX'), (3, 'BOTTLE', 'BTL')"));
        master().Execute(QStringLiteral("insert into PrdMst (PrdId, NewId, PrdName, PrdCode, PrdUnit1Id, PrdUnit1Id2, "
                                        "PrdUnit1Id3, PrdNoCtrl) values (1, 1, 'CETZ 10', 'C010', 1, 2, 0, '1')"));
        // Reads from BOX (2) to STRIP (1), so 2 boxes come to 20 strips.
        master().Execute(QStringLiteral("insert into UnitCnv (UnitCnvId, NewId, PrdId, FrUnitId, ToUnitId, Factor) "
                                        "values (1, 1, 1, 2, 1, 10)"));
        // The company's first godown and cost centre, renamed.
        master().Execute(QStringLiteral("update GdnMst set GdnName = 'MAIN' where GdnId = 1"));
        master().Execute(QStringLiteral("insert into GdnMst (GdnId, NewId, GdnName, LocId) values (2, 1, 'SIDE', 1)"));
        master().Execute(QStringLiteral("update CostMst set CostName = 'GENERAL' where CostId = 1"));
        master().Execute(QStringLiteral("insert into PrtyWRate (PrtyWRateId, NewId, PrdId, RateType, RateDate, ActId, "
                                        "SalRate, PurRate, UnitId) values (1, 1, 1, '1', '2025-04-01', 0, 3, 2, 1)"));
        // Entered in strips, so quantity and rate equal their basic figures: 40 at 2.00. A seed in
        // boxes would need BasQty and BasRate converted.
        year().Execute(QStringLiteral("insert into OpStk (OpStkId, NewId, OldId, GdnId, LocId, DocId, SrNo, PrdId, Qty, "
                                      "UnitId, Rate, BasQty, BasRate, CostId, UserId) values "
                                      "(1, 1, 1, 1, 1, 99, 1, 1, 40, 1, 2, 40, 2, 1, 7)"));
        cz9 = 1;
        year().Execute(QStringLiteral("insert into PrdEnt (PrdEntId, NewId, PrdId, RgEntNo, RgPgNo, PrdExt3, PrdExt4, "
                                      "PrdExt5) values (1, 1, 1, 'CZ9', '31/Oct/2026', '', '', '')"));
        // Must repeat the godown, quantity, rate and DocId of the OpStk row and the PrdEntId of
        // the batch. It is dated the year's first day, ahead of documents dated later in the year.
        year().Execute(QStringLiteral("insert into PrdEntDet (PrdEntDetId, PrdEntId, NewId, OldId, GdnId, LocId, DocId, SPId, "
                                      "SPDetId, SF1Id, SF2Id, DocDate, PrdQty, UnitId, PrdRate, BasQty, BasRate, CostId, "
                                      "UserId) values (1, 1, 1, 1, 1, 1, 99, 1, 0, 0, 0, '2025-04-01', 40, 1, 2, 40, 2, 1, 7)"));
    }

    db::Connection& year() { return App::state().cnYear; }
    db::Connection& master() { return App::state().cnMaster; }

    std::int64_t Count(const QString& table, const QString& where = QStringLiteral("1 = 1"))
    {
        // Both texts go into the SQL as they are, so the caller quotes its own values. They are
        // filled in together, so a percent sign in the condition is not taken for a placeholder.
        auto rs = year().OpenRecordset(QStringLiteral("select count(*) from %1 where %2").arg(table, where));
        return rs[0].toInt();
    }
    // The batch's closing balance in a godown at a date, in strips.
    double Balance(std::int32_t prdEntId, const QDate& date = QDate(2026, 3, 31), std::int32_t gdnId = kMain)
    {
        // The default date is the year's last day, so documents from the whole year count; pass an
        // earlier date to see the balance before a later one.
        return lib::GetBatchQtysOrThrow(year(), 1, 1, prdEntId, date, std::int16_t(gdnId), 0, QStringLiteral("CL"))
            .balance();
    }

    static entries::stockadj::StockAdjLine Line(double qty, int unitId = kStrip, const QString& batch = QStringLiteral("CZ9"),
                                                const QString& expiry = QStringLiteral("31/Oct/2026"), double rate = 3)
    {
        // Nothing is converted: Line(2, kBox) is 2 BOX at rate 3, the strip's sales rate, unless
        // the test passes a box rate. Batch and expiry default to the seeded CZ9.
        entries::stockadj::StockAdjLine l;
        l.prdId = kCetz;
        l.prdCode = QStringLiteral("C010");
        l.prdName = QStringLiteral("CETZ 10");
        l.qty = qty;
        l.unitId = unitId;
        // Any id other than strip or box is named BTL.
        l.unitName = unitId == kStrip ? QStringLiteral("STRIP") : unitId == kBox ? QStringLiteral("BOX") : QStringLiteral("BTL");
        l.rate = rate;
        l.batchNo = batch;
        l.expiry = expiry;
        return l;
    }
    static entries::stockadj::StockAdjDoc Doc(int docId, std::vector<entries::stockadj::StockAdjLine> lines,
                                              std::int32_t docNo = 1, const QString& pref = QString(),
                                              const QDate& date = QDate(2025, 6, 1))
    {
        // Number, prefix and date have fixed defaults, so a test saving several documents should
        // pass its own numbers. The date, 1 June 2025, lies inside the seeded year.
        entries::stockadj::StockAdjDoc d;
        d.docId = docId;
        d.header.docPref = pref;
        d.header.docNo = docNo;
        d.header.docDate = date;
        // MAIN holds the seeded stock; a test for SIDE changes the header afterwards.
        d.header.gdnId = kMain;
        d.header.costId = kGeneral;
        d.lines = std::move(lines);
        return d;
    }
};
