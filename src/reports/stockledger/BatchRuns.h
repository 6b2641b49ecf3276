#pragma once
// The batch-wise stock summary and the batch ledger without their windows. A batch (PrdEnt)
// is stocked by its movement rows (PrdEntDet) as the batch sums of lib/BatchQty.h count them:
// the opening rows (99) always, the inward and outward types when dated and their document
// moves stock (SP.UpStk '1'), the shortage (100) and excess (101) always. Balances come from
// the year's running batch balance (BatchBal) less the movements dated after the day asked,
// read on the report connection; a run writes its rows under its own run key into DataWork.mdb
// (TempTbl, TempTblLedg) in one transaction, so it never takes the year file's write lock.
//
// Expiries (PrdEnt.RgPgNo, "dd/MMM/yyyy") are read as dates, never compared as text.

#include "platform/db/Connection.h"
#include "platform/report/ReportRequest.h"

#include <QDate>
#include <QString>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace stockledger {

inline constexpr const char* kBatchTemplateFolder = ":/reports/batch";

inline QString Latin(const char* text)
{
    return QString::fromLatin1(text);
}

// The company, year and location a run reads.
struct BatchScope {
    std::int16_t newId = 0;
    std::int16_t oldId = 0;
    std::int16_t locId = 0;   // 0: every location
};

// Which batches a report takes.
struct BatchChoice {
    std::int32_t prdId = 0;   // 0: every product
    QString batchNo;          // empty: every batch number; compared trimmed and case-blind
    QDate expiry;             // invalid: any expiry; else only the batches expiring that day
};

struct BatchInfo {
    std::int32_t prdEntId = 0;
    std::int32_t prdId = 0;
    QString batchNo;
    QDate expiry;             // invalid: the batch has none (or an unreadable one)
};

// The expiry a batch keeps, read as a date; invalid for an empty or unreadable text.
QDate ExpiryDate(const QString& stored);

// The chosen batches of the year file in PrdEntId order. Throws db::DbError.
std::vector<BatchInfo> ChooseBatches(db::Connection& year, const BatchChoice& choice);

// Sums of the counted movements of each batch dated from `from` on: inward and outward up to
// `to` (both days included), and the net of every one of them (inward less outward, to any
// date). Restricted to a godown when gdnId is above 0. Throws db::DbError.
struct LaterMoves {
    double inward = 0;
    double outward = 0;
    double net = 0;
};
std::unordered_map<std::int32_t, LaterMoves> MovesFrom(db::Connection& year, const BatchScope& scope,
                                                       std::int32_t gdnId, const QDate& from, const QDate& to);
// Each batch's balance as stored now (BatchBal, every date), of a godown when above 0.
std::unordered_map<std::int32_t, double> StoredBalances(db::Connection& year, const BatchScope& scope,
                                                        std::int32_t gdnId);
// Each batch's balance at the end of a day (base units). Throws db::DbError.
std::unordered_map<std::int32_t, double> BalancesAt(db::Connection& year, const BatchScope& scope, std::int32_t gdnId,
                                                    const QDate& day);

// ---- "Product Wise Stock Report": the batch-wise stock summary
struct SummaryChoice {
    BatchChoice batches;
    QDate from;
    QDate asOn;
    std::int32_t gdnId = 0;   // 0: all godowns
    QString gdnName;          // the godown combo's text ("All Godowns")
    int unitNo = 0;           // 0 base, 1 second, 2 third unit of each product
    QString unitText;         // the unit combo's text
    bool zeroStock = false;   // list batches whose balance is 0 too
};
struct SummaryRow {
    std::int32_t prdEntId = 0;
    double opening = 0;
    double received = 0;
    double issued = 0;
    double balQty = 0;
    double purValue = 0;      // the base balance times the latest purchase's BasRate
    double salValue = 0;      // the same with the latest sale's
};
// Reads the summary (quantities in the chosen unit). Throws db::DbError.
std::vector<SummaryRow> BuildBatchSummary(db::Connection& year, db::Connection& master, const BatchScope& scope,
                                          const SummaryChoice& choice);
// Writes the rows under a new key in place of the run oldKey; returns the key. Throws.
std::int64_t WriteBatchSummary(db::Connection& dataWork, std::int64_t oldKey, const std::vector<SummaryRow>& rows,
                               const QString& gdnName);
// "Batch Number Wise Stock Summary of All Godowns From 01-Apr-2025 to 30-Apr-2025 for Base Unit"
QString SummaryTitle(const SummaryChoice& choice);
// The template: RptPhrmStk (short), RptPhrmStkVal (short with values), RptPhrmStkDet (detail).
QString SummaryTemplate(bool detail, bool withValue);
report::Request BatchSummaryRequest(const QString& templateName, std::int64_t runKey, const QString& title);

// ---- "Product Wise Stock Ledger Report": the batch ledger, base units, all godowns
struct LedgerChoice {
    BatchChoice batches;
    QDate from;
    QDate to;
    bool zeroStock = false;   // give a batch without balance or movement its opening line
};
struct LedgerLine {
    std::int32_t prdEntId = 0;
    QDate docDate;
    QString docNo;
    int docId = 0;
    QString docType;
    QString particular;
    double reIs = 0;          // inward keeps the sign of BasQty, outward takes it away
    double balQty = 0;
};
// Lines in ledger order: each batch's opening line, then its movements by date.
// yearFrom: the date of the opening lines. Throws db::DbError.
std::vector<LedgerLine> BuildBatchLedger(db::Connection& year, db::Connection& master, const BatchScope& scope,
                                         const LedgerChoice& choice, const QDate& yearFrom);
std::int64_t WriteBatchLedger(db::Connection& dataWork, std::int64_t oldKey, const std::vector<LedgerLine>& lines);
report::Request BatchLedgerRequest(std::int64_t runKey, const QDate& from, const QDate& to);

// Deletes a run's rows of TempTbl or TempTblLedg (the window closes). Throws db::DbError.
void DeleteSummaryRun(db::Connection& dataWork, std::int64_t key);
void DeleteLedgerRun(db::Connection& dataWork, std::int64_t key);

// The request of a shipped template of the batch and expiry reports with the company
// heading (CompName .. CompPin).
report::Request BatchReportRequest(const QString& templateName);

} // namespace stockledger
