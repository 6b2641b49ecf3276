#pragma once
// A chemist's April for the stock ledgers: year 01/04/2025-31/03/2026, godowns MAIN and
// STORE2; PARACETAMOL 500 (P001, base STRIP, second unit BOX, 1 BOX = 10 STRIP) and COUGH
// SYRUP (CS1, BTL), both in sub group TABLETS of MEDICINES; ABC PHARMA (code S01, Sundry
// Creditors) and SALES A/C (code SA1, Sales Accounts). The documents go through the shared
// document writer, as the entry windows save them:
//   opening stock of P001: 10 STRIP at 5 in MAIN;
//   purchase P/1 of 10/04 from ABC PHARMA: P001 2 BOX at 50, COUGH SYRUP 10 BTL at 20 free 2;
//   retail bill R/1 of 12/04 in MAIN: P001 7 STRIP at 7, COUGH SYRUP 5 BTL at 30 free 1;
//   shortage of 1 STRIP of P001 on 15/04;
//   transfer of 5 STRIP of P001 from MAIN to STORE2 on 20/04.

#include "entries/document/TradeDocWriter.h"
#include "lib/AppState.h"
#include "lib/CollectDocIds.h"
#include "schema/Schema.h"
#include "lib/CompanySave.h"
#include "lib/ReportConnections.h"
#include "platform/sys/Clock.h"
#include "support/CompanyYearTest.h"

#include <QDate>
#include <cstdint>
#include <vector>

class StockLedgerDb : public CompanyYearTest {
protected:
    static constexpr std::int32_t kPara = 1;
    static constexpr std::int32_t kSyrup = 2;
    static constexpr std::int32_t kAbc = 41;
    static constexpr std::int32_t kSalesAc = 42;
    static constexpr std::int32_t kCash = 1;
    static constexpr std::int16_t kMain = 1;
    static constexpr std::int16_t kStore2 = 2;
    static constexpr int kStrip = 1, kBox = 2, kBtl = 3;
    static constexpr std::int32_t kMedicines = 101;
    static constexpr std::int32_t kTablets = 201;

    testsupport::CompanyParams companyParams() const override
    {
        testsupport::CompanyParams p;
        p.from = QDate(2025, 4, 1);
        p.to = QDate(2026, 3, 31);
        return p;
    }

    void SetUp() override
    {
        CompanyYearTest::SetUp();
        lib::AppState& s = App::state();
        s.dtYrFrDt = QDate(2025, 4, 1);
        s.dtYrToDt = QDate(2026, 3, 31);
        s.intLocId = 1;
        schema::OpenDataFile(s.cnDatSet, s.strDatSetPath, QStringLiteral("QNDATSet1.mdb"));
        lib::CollectDocIds();
        sys::SetToday(QDate(2025, 4, 30));
        master().Execute(QStringLiteral("delete from GdnMst"));
        master().Execute(QStringLiteral("insert into GdnMst (GdnId, NewId, GdnName, LocId) values (?, 1, 'MAIN', 1), "
                                        "(?, 1, 'STORE2', 1)"),
                         {kMain, kStore2});
        master().Execute(QStringLiteral("insert into UnitMst (UnitId, UnitName, UnitSName) values (?, 'STRIP', 'STRIP'), "
                                        "(?, 'BOX', 'BOX'), (?, 'BOTTLE', 'BTL')"),
                         {kStrip, kBox, kBtl});
        master().Execute(QStringLiteral("insert into UnitCnv (UnitCnvId, NewId, PrdId, FrUnitId, ToUnitId, Factor) values "
                                        "(1, 1, ?, ?, ?, 10)"),
                         {kPara, kBox, kStrip});
        master().Execute(QStringLiteral("insert into ActMst (ActId, NewId, ActName, ActGrpId, ActUsrCode1) values "
                                        "(?, 1, 'ABC PHARMA', 5, 'S01'), (?, 1, 'SALES A/C', 6, 'SA1')"),
                         {kAbc, kSalesAc});
        master().Execute(QStringLiteral("insert into PrdGrpMn (PrdGrpMnId, NewId, PrdGrpMnName) values (?, 1, 'MEDICINES')"),
                         {kMedicines});
        master().Execute(QStringLiteral("insert into PrdGrpMst (PrdGrpId, NewId, PrdGrpMnId, PrdGrpName) values "
                                        "(?, 1, ?, 'TABLETS')"),
                         {kTablets, kMedicines});
        master().Execute(QStringLiteral("insert into PrdMst (PrdId, NewId, PrdName, PrdCode, PrdGrpId, PrdUnit1Id, "
                                        "PrdUnit1Id2) values (?, 1, 'PARACETAMOL 500', 'P001', ?, ?, ?), "
                                        "(?, 1, 'COUGH SYRUP', 'CS1', ?, ?, 0)"),
                         {kPara, kTablets, kStrip, kBox, kSyrup, kTablets, kBtl});
        year().Execute(QStringLiteral("insert into OpStk (OpStkId, NewId, OldId, GdnId, LocId, DocId, SrNo, PrdId, Qty, "
                                      "UnitId, Rate, BasQty, BasRate, CostId) values (1, 1, 1, ?, 1, 84, 1, ?, 10, ?, 5, 10, "
                                      "5, 0)"),
                       {kMain, kPara, kStrip});
        Trade(92, "P", 1, QDate(2025, 4, 10), kAbc, kMain, {{kPara, 2, kBox, 50, 0, 20, 5}, {kSyrup, 10, kBtl, 20, 2, 12, 20}});
        Trade(210, "R", 1, QDate(2025, 4, 12), kCash, kMain, {{kPara, 7, kStrip, 7, 0, 7, 7}, {kSyrup, 5, kBtl, 30, 1, 6, 30}});
        Stock(82, "", 1, QDate(2025, 4, 15), 0, kMain, {{kPara, 1, kStrip, 5, 0, 1, 5}});
        Stock(191, "", 1, QDate(2025, 4, 20), 0, kMain, {{kPara, 5, kStrip, 5, 0, 5, 5}});
        Stock(192, "", 1, QDate(2025, 4, 20), 0, kStore2, {{kPara, 5, kStrip, 5, 0, 5, 5}});
    }

    void TearDown() override
    {
        sys::ResetToday();
        CompanyYearTest::TearDown();
    }

    db::Connection& year() { return App::state().cnYear; }
    db::Connection& master() { return App::state().cnMaster; }
    db::Connection& work() { return App::state().cnDataWork; }

    struct Line {
        std::int32_t prdId;
        double qty;
        int unitId;
        double rate;
        double free;
        double basQty;   // charged and free quantity in the base unit
        double basRate;
    };

    // A trade document with its stock voucher (the stock lines carry the free quantity too).
    void Trade(int docId, const char* pref, int no, const QDate& date, std::int32_t party, std::int16_t gdn,
               const std::vector<Line>& lines)
    {
        Write(docId, pref, no, date, party, gdn, lines, true);
    }
    // A stock voucher of its own (adjustments, transfers).
    void Stock(int docId, const char* pref, int no, const QDate& date, std::int32_t party, std::int16_t gdn,
               const std::vector<Line>& lines)
    {
        Write(docId, pref, no, date, party, gdn, lines, false);
    }

    std::int64_t Count(db::Connection& cn, const QString& sql, const db::Params& params = {})
    {
        auto rs = cn.OpenRecordset(sql, params);
        return rs.EOF_() ? 0 : rs[0].toInt();
    }

private:
    void Write(int docId, const char* pref, int no, const QDate& date, std::int32_t party, std::int16_t gdn,
               const std::vector<Line>& lines, bool hasSP)
    {
        entries::TradeDoc d;
        d.kind.hasSP = hasSP;
        d.stamp = entries::DocStamp::Current(docId, date, QString::fromLatin1(pref), no, gdn, 0);
        d.sp.act1Id = party;
        entries::SF1Row sf1;
        sf1.partyId = party;
        d.sf1 = sf1;
        int srNo = 0;
        for (const Line& l : lines) {
            entries::TradeDocLine t;
            ++srNo;
            t.det.srNo = srNo;
            t.det.prdId = l.prdId;
            t.det.qty = l.qty;
            t.det.qty1 = l.free;
            t.det.unitId = l.unitId;
            t.det.rate = l.rate;
            t.det.basQty = l.basQty;
            t.det.basRate = l.basRate;
            t.sf2.srNo = srNo;
            t.sf2.prdId = l.prdId;
            t.sf2.qty = l.qty + l.free;
            t.sf2.unitId = l.unitId;
            t.sf2.rate = l.rate;
            t.sf2.basQty = l.basQty;
            t.sf2.basRate = l.basRate;
            d.lines.push_back(t);
        }
        auto tr = lib::BeginCompanySave();
        entries::TradeDocKeys keys;
        ASSERT_FALSE(entries::WriteTradeDoc(year(), d, keys));
        tr.Commit();
        lib::CloseReportYear();
    }
};
