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

#include "stock_docs_fixture.h"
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

class StockLedgerDb : public StockDocTest {
protected:
    static constexpr std::int32_t kPara = 1;
    static constexpr std::int32_t kSyrup = 2;
    static constexpr std::int32_t kAbc = 41;
    static constexpr std::int32_t kSalesAc = 42;
    static constexpr std::int32_t kCash = 1;
    static constexpr std::int32_t kMedicines = 101;
    static constexpr std::int32_t kTablets = 201;

    void SetUp() override
    {
        StockDocTest::SetUp();
        SetUpStockYear(QDate(2025, 4, 30));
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
        Opening(1, kPara, 10, kStrip, 5, 10, 5);
        Trade(92, "P", 1, QDate(2025, 4, 10), kAbc, kMain, {{kPara, 2, kBox, 50, 0, 20, 5}, {kSyrup, 10, kBtl, 20, 2, 12, 20}});
        Trade(210, "R", 1, QDate(2025, 4, 12), kCash, kMain, {{kPara, 7, kStrip, 7, 0, 7, 7}, {kSyrup, 5, kBtl, 30, 1, 6, 30}});
        Stock(82, "", 1, QDate(2025, 4, 15), 0, kMain, {{kPara, 1, kStrip, 5, 0, 1, 5}});
        Stock(191, "", 1, QDate(2025, 4, 20), 0, kMain, {{kPara, 5, kStrip, 5, 0, 5, 5}});
        Stock(192, "", 1, QDate(2025, 4, 20), 0, kStore2, {{kPara, 5, kStrip, 5, 0, 5, 5}});
    }
};
