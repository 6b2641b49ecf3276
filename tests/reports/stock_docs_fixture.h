#pragma once
// A company and year whose stock documents a test writes through the shared document writer,
// as the entry windows save them: trade documents with their stock vouchers, and stock
// vouchers of their own (adjustments, transfers). The year is 01/04/2025-31/03/2026, with the
// godowns MAIN and STORE2 and the units STRIP, BOX and BTL.

#include "entries/document/TradeDocWriter.h"
#include "lib/AppState.h"
#include "lib/CollectDocIds.h"
#include "lib/CompanySave.h"
#include "lib/ReportConnections.h"
#include "platform/sys/Clock.h"
#include "schema/Schema.h"
#include "support/CompanyYearTest.h"

#include <QDate>
#include <cstdint>
#include <vector>

class StockDocTest : public CompanyYearTest {
protected:
    static constexpr std::int16_t kMain = 1;
    static constexpr std::int16_t kStore2 = 2;
    static constexpr int kStrip = 1, kBox = 2, kBtl = 3;

    testsupport::CompanyParams companyParams() const override
    {
        testsupport::CompanyParams p;
        p.from = QDate(2025, 4, 1);
        p.to = QDate(2026, 3, 31);
        return p;
    }

    // The year's state, the catalogue of document types, "today", the godowns and the units.
    void SetUpStockYear(const QDate& today)
    {
        lib::AppState& s = App::state();
        s.dtYrFrDt = QDate(2025, 4, 1);
        s.dtYrToDt = QDate(2026, 3, 31);
        s.intLocId = 1;
        schema::OpenDataFile(s.cnDatSet, s.strDatSetPath, QStringLiteral("QNDATSet1.mdb"));
        lib::CollectDocIds();
        sys::SetToday(today);
        master().Execute(QStringLiteral("delete from GdnMst"));
        master().Execute(QStringLiteral("insert into GdnMst (GdnId, NewId, GdnName, LocId) values (?, 1, 'MAIN', 1), "
                                        "(?, 1, 'STORE2', 1)"),
                         {kMain, kStore2});
        master().Execute(QStringLiteral("insert into UnitMst (UnitId, UnitName, UnitSName) values (?, 'STRIP', 'STRIP'), "
                                        "(?, 'BOX', 'BOX'), (?, 'BOTTLE', 'BTL')"),
                         {kStrip, kBox, kBtl});
    }

    // An opening-stock row of the year (type 84).
    void Opening(int id, std::int32_t prdId, double qty, int unitId, double rate, double basQty, double basRate,
                 std::int16_t gdn = kMain)
    {
        year().Execute(QStringLiteral("insert into OpStk (OpStkId, NewId, OldId, GdnId, LocId, DocId, SrNo, PrdId, Qty, "
                                      "UnitId, Rate, BasQty, BasRate, CostId) values (?, 1, 1, ?, 1, 84, ?, ?, ?, ?, ?, "
                                      "?, ?, 0)"),
                       {id, gdn, id, prdId, qty, unitId, rate, basQty, basRate});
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

protected:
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
