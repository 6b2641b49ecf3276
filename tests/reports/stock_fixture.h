#pragma once
// A chemist's May for the stock summaries: year 01/04/2025-31/03/2026, today 15/06/2025;
// godowns MAIN (godown 1) and STORE2; main groups SYRUPS (sub group COUGH) and TABLETS (sub
// group ANALGESIC); PARACETAMOL (ANALGESIC, base STRIP, second unit BOX = 10 STRIP), ASPIRIN
// (ANALGESIC, STRIP), COUGH SYRUP (COUGH, BTL). Opening stock in MAIN: PARACETAMOL 100 at 4,
// COUGH SYRUP 10 at 20. In MAIN: purchase P/1 of 01/05, PARACETAMOL 50 at 5; retail bill R/1 of
// 10/05, 30 at 8; wholesale bill W/1 of 15/05, 20 at 9; challan C/1 of 20/05, 5.

#include "stock_docs_fixture.h"

class StockSumDb : public StockDocTest {
protected:
    static constexpr std::int32_t kPara = 1, kAspirin = 2, kSyrup = 3;
    static constexpr std::int32_t kAbc = 41, kXyz = 43, kCash = 1;
    static constexpr std::int32_t kSyrups = 101, kTablets = 102;
    static constexpr std::int32_t kCough = 201, kAnalgesic = 202;

    void SetUp() override
    {
        StockDocTest::SetUp();
        SetUpStockYear(QDate(2025, 6, 15));
        master().Execute(QStringLiteral("insert into UnitCnv (UnitCnvId, NewId, PrdId, FrUnitId, ToUnitId, Factor) values "
                                        "(1, 1, ?, ?, ?, 10)"),
                         {kPara, kBox, kStrip});
        master().Execute(QStringLiteral("insert into ActMst (ActId, NewId, ActName, ActGrpId, ActUsrCode1) values "
                                        "(?, 1, 'ABC PHARMA', 5, 'S01'), (?, 1, 'XYZ CHEMIST', 4, 'C01')"),
                         {kAbc, kXyz});
        master().Execute(QStringLiteral("insert into PrdGrpMn (PrdGrpMnId, NewId, PrdGrpMnName) values (?, 1, 'SYRUPS'), "
                                        "(?, 1, 'TABLETS')"),
                         {kSyrups, kTablets});
        master().Execute(QStringLiteral("insert into PrdGrpMst (PrdGrpId, NewId, PrdGrpMnId, PrdGrpName) values "
                                        "(?, 1, ?, 'COUGH'), (?, 1, ?, 'ANALGESIC')"),
                         {kCough, kSyrups, kAnalgesic, kTablets});
        master().Execute(QStringLiteral("insert into PrdMst (PrdId, NewId, PrdName, PrdCode, PrdGrpId, PrdUnit1Id, "
                                        "PrdUnit1Id2) values (?, 1, 'PARACETAMOL', 'P001', ?, ?, ?), "
                                        "(?, 1, 'ASPIRIN', 'A001', ?, ?, 0), (?, 1, 'COUGH SYRUP', 'CS1', ?, ?, 0)"),
                         {kPara, kAnalgesic, kStrip, kBox, kAspirin, kAnalgesic, kStrip, kSyrup, kCough, kBtl});
        Opening(1, kPara, 100, kStrip, 4, 100, 4);
        Opening(2, kSyrup, 10, kBtl, 20, 10, 20);
        Trade(92, "P", 1, QDate(2025, 5, 1), kAbc, kMain, {{kPara, 50, kStrip, 5, 0, 50, 5}});
        Trade(210, "R", 1, QDate(2025, 5, 10), kCash, kMain, {{kPara, 30, kStrip, 8, 0, 30, 8}});
        Trade(93, "W", 1, QDate(2025, 5, 15), kXyz, kMain, {{kPara, 20, kStrip, 9, 0, 20, 9}});
        Trade(95, "C", 1, QDate(2025, 5, 20), kXyz, kMain, {{kPara, 5, kStrip, 9, 0, 5, 9}});
    }
};
