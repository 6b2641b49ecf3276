#pragma once
// A chemist's April for the batch, expiry and stock movement reports: company "Sai's
// Medicals", year 2025-26, godowns MAIN and STORE2, ABC PHARMA (supplier), PARACETAMOL 500
// (P001; base unit STRIP, second unit BOX of 10 STRIP) in batch B1 expiring 31/Dec/2026:
//   opening 10 STRIP in MAIN;
//   P/1 of 10/04/2025 from ABC PHARMA: 2 BOX at 50 (BasQty 20, BasRate 5);
//   R/1 of 12/04/2025 to cash: 7 STRIP at 7;
//   T/1 of 20/04/2025: 5 STRIP from MAIN to STORE2 (out 191, in 192);
//   W/1 of 22/04/2025, a wholesale bill of 2 saved with "Don't Update Stock".
// The stock-voucher lines (SF1, SF2) carry the same movements for the product, and an
// issue of 1 on 15/04/2025 that moved no batch.

#include "lib/AppState.h"
#include "lib/DocIds.h"
#include "platform/sys/Clock.h"
#include "support/CompanyYearTest.h"

#include <QDate>
#include <QString>
#include <cstdint>

class BatchReportDb : public CompanyYearTest {
protected:
    static constexpr std::int32_t kCash = 1;
    static constexpr std::int32_t kAbc = 41;
    static constexpr std::int32_t kPara = 1;
    static constexpr std::int32_t kMain = 1;
    static constexpr std::int32_t kStore2 = 2;
    static constexpr std::int32_t kB1 = 1;
    static constexpr int kStrip = 1;
    static constexpr int kBox = 2;

    testsupport::CompanyParams companyParams() const override
    {
        testsupport::CompanyParams p;
        p.name = QStringLiteral("Sai's Medicals");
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
        s.strCompName = QStringLiteral("Sai's Medicals");
        s.strBatchCap = QStringLiteral("Batch No.     ");
        s.intLocId = 0;
        s.strInDocIds = QString::fromLatin1(lib::doc::kBatchInDocIds);
        s.strOutDocIds = QString::fromLatin1(lib::doc::kBatchOutDocIds);
        sys::SetToday(QDate(2025, 4, 30));
        master().Execute(QStringLiteral("insert or replace into ActMst (ActId, NewId, ActName, ActGrpId) values "
                                        "(?, 1, 'CASH', 1), (?, 1, 'ABC PHARMA', 5)"),
                         {kCash, kAbc});
        master().Execute(QStringLiteral("insert or replace into GdnMst (GdnId, NewId, GdnName, LocId) values (?, 1, 'MAIN', 1), "
                                        "(?, 1, 'STORE2', 1)"),
                         {kMain, kStore2});
        master().Execute(QStringLiteral("insert or replace into PrdMst (PrdId, NewId, PrdName, PrdCode, PrdUnit1Id, PrdUnit1Id2) "
                                        "values (?, 1, 'PARACETAMOL 500', 'P001', ?, ?)"),
                         {kPara, kStrip, kBox});
        master().Execute(QStringLiteral("insert or replace into UnitCnv (UnitCnvId, NewId, PrdId, FrUnitId, ToUnitId, Factor) "
                                        "values (1, 1, ?, ?, ?, 10)"),
                         {kPara, kBox, kStrip});
        Batch(kB1, kPara, "B1", "31/Dec/2026");

        Move({kB1, 99, QDate(2025, 4, 1), kMain, 10, 4});
        Move({kB1, 92, QDate(2025, 4, 10), kMain, 20, 5, kAbc, "P", 1, 2, kBox, 50});
        Move({kB1, 210, QDate(2025, 4, 12), kMain, 7, 7, kCash, "R", 1});
        Move({kB1, 191, QDate(2025, 4, 20), kMain, 5, 5, 0, "T", 1});
        Move({kB1, 192, QDate(2025, 4, 20), kStore2, 5, 5, 0, "T", 1});
        Move({kB1, 93, QDate(2025, 4, 22), kMain, 2, 9, kCash, "W", 1, 0, 0, 0, "0"});

        year().Execute(QStringLiteral("insert into OpStk (OpStkId, NewId, OldId, GdnId, LocId, DocId, PrdId, Qty, UnitId, "
                                      "BasQty, CostId) values (1, 1, 1, ?, 1, 99, ?, 10, ?, 10, 1)"),
                       {kMain, kPara, kStrip});
        Line(kPara, 92, QDate(2025, 4, 10), kMain, 20);
        Line(kPara, 210, QDate(2025, 4, 12), kMain, 7);
        Line(kPara, 93, QDate(2025, 4, 15), kMain, 1);
        Line(kPara, 191, QDate(2025, 4, 20), kMain, 5);
        Line(kPara, 192, QDate(2025, 4, 20), kStore2, 5);
    }

    void TearDown() override
    {
        sys::ResetToday();
        CompanyYearTest::TearDown();
    }

    db::Connection& year() { return App::state().cnYear; }
    db::Connection& master() { return App::state().cnMaster; }

    void Batch(std::int32_t prdEntId, std::int32_t prdId, const char* no, const char* expiry)
    {
        year().Execute(QStringLiteral("insert into PrdEnt (PrdEntId, NewId, PrdId, RgEntNo, RgPgNo) values (?, 1, ?, ?, ?)"),
                       {prdEntId, prdId, QString::fromLatin1(no), QString::fromLatin1(expiry)});
    }

    struct Movement {
        std::int32_t batch;
        int docId;
        QDate date;
        std::int32_t gdnId;
        double basQty;
        double basRate;
        std::int32_t party = 0;
        const char* pref = "";
        int no = 0;
        double prdQty = 0;      // 0: the base quantity
        int unitId = 0;         // 0: STRIP
        double prdRate = 0;     // 0: the base rate
        const char* upStk = "1";
    };
    // A batch movement; documents other than the opening stock, the shortage and the excess
    // get their header (SP), one per type, prefix and number.
    std::int64_t Move(const Movement& m)
    {
        std::int64_t sp = 0;
        if (m.docId != 99 && m.docId != 100 && m.docId != 101) {
            auto rs = year().OpenRecordset(QStringLiteral("select SPId from SP where DocId = ? and DocPref = ? and DocNo = ?"),
                                           {m.docId, QString::fromLatin1(m.pref), m.no});
            if (!rs.EOF_()) {
                sp = rs[0].toInt();
            } else {
                rs.Close();
                sp = ++lastSp_;
                year().Execute(QStringLiteral("insert into SP (SPId, NewId, OldId, LocId, GdnId, DocId, DocPref, DocNo, "
                                              "DocDate, Act1Id, UpStk) values (?, 1, 1, 1, ?, ?, ?, ?, ?, ?, ?)"),
                               {sp, m.gdnId, m.docId, QString::fromLatin1(m.pref), m.no, m.date, m.party,
                                QString::fromLatin1(m.upStk)});
            }
        }
        const std::int64_t id = ++lastMove_;
        year().Execute(QStringLiteral("insert into PrdEntDet (PrdEntDetId, PrdEntId, NewId, OldId, GdnId, LocId, DocId, SPId, "
                                      "DocDate, DocPref, DocNo, PrdQty, UnitId, PrdRate, BasQty, BasRate, CostId) values "
                                      "(?, ?, 1, 1, ?, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1)"),
                       {id, m.batch, m.gdnId, m.docId, sp, m.date, QString::fromLatin1(m.pref), m.no,
                        m.prdQty != 0 ? m.prdQty : m.basQty, m.unitId != 0 ? m.unitId : kStrip,
                        m.prdRate != 0 ? m.prdRate : m.basRate, m.basQty, m.basRate});
        return id;
    }

    // A stock-voucher line of the product, one voucher per line.
    void Line(std::int32_t prdId, int docId, const QDate& date, std::int32_t gdnId, double basQty)
    {
        const std::int64_t sf1 = ++lastSf_;
        year().Execute(QStringLiteral("insert into SF1 (SF1Id, NewId, OldId, LocId, GdnId, CostId, DocId, DocDate) values "
                                      "(?, 1, 1, 1, ?, 1, ?, ?)"),
                       {sf1, gdnId, docId, date});
        year().Execute(QStringLiteral("insert into SF2 (SF2Id, SF1Id, SrNo, PrdId, Qty, UnitId, BasQty, PGdnId) values "
                                      "(?, ?, 1, ?, ?, ?, ?, ?)"),
                       {sf1, sf1, prdId, basQty, kStrip, basQty, gdnId});
    }

private:
    std::int64_t lastSp_ = 0;
    std::int64_t lastMove_ = 0;
    std::int64_t lastSf_ = 0;
};
