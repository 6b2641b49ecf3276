#pragma once
// The date-wise stock movement without its window: for each product ticked, one row per day
// on which it was received or issued (stock-voucher lines of the year file), with the
// position before the day, the day's receipts and issues and the position after it; a
// product that did not move gets one row with its opening position (none when that is 0).
// Positions and sums are those of lib::GetPos and lib::P_ReclssQty, read per product in one
// grouped query by day. Rows go into StkMntDtPrd of DataWork.mdb under a run key.

#include "reports/stockledger/BatchRuns.h"

namespace stockledger {

struct MovementProduct {
    std::int32_t prdId = 0;
    QString prdName;
};
struct MovementChoice {
    std::vector<MovementProduct> products;   // in the list's order
    QDate start;
    QDate end;
    std::int32_t gdnId = 0;   // 0: all godowns
    QString gdnName;
    int unitNo = 0;           // 0 base, 1 second, 2 third unit
};
struct MovementRow {
    std::int32_t prdId = 0;
    QString prdName;
    QDate docDate;
    double opQty = 0;
    double rctQty = 0;
    double isuQty = 0;
    double clStk = 0;
};
// Throws db::DbError.
std::vector<MovementRow> BuildStkMnt(db::Connection& year, db::Connection& master, const BatchScope& scope,
                                     const MovementChoice& choice);
std::int64_t WriteStkMnt(db::Connection& dataWork, std::int64_t oldKey, const std::vector<MovementRow>& rows);
void DeleteStkMntRun(db::Connection& dataWork, std::int64_t key);
// "From date : 01/04/2025  To Date : 30/04/2025  For All Godowns" (or "  For Godown : MAIN").
QString StkMntDateValues(const MovementChoice& choice);
report::Request StkMntRequest(std::int64_t runKey, const MovementChoice& choice);

// The stock log of the company (StkLog of StockLog.mdb): the over-issues users accepted.
report::Request StkLogRequest(std::int16_t newId);

} // namespace stockledger
