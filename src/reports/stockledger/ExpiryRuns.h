#pragma once
// The expiry reports without their windows: the batches in stock at an as-on date by the
// month of their expiry, in four ageing buckets ("Medicine Expiry Report") or in a month or
// a range of months with their rates and supplier ("Medicine Expiry Report" of a range).
// Both write TmpMedExp of DataWork.mdb under a run key. A batch without an expiry (or with
// one that cannot be read as a date) is in neither report.

#include "reports/stockledger/BatchRuns.h"

#include <array>
#include <optional>

namespace stockledger {

struct ExpiryRow {
    std::int32_t prdEntId = 0;
    double stock = 0;
    double purRate = 0;
    double salRate = 0;
    std::array<double, 4> months{};   // Mnth1Stk .. Mnth4Stk
    std::int32_t purActId = 0;
};

// ---- ageing
struct AgeingChoice {
    bool expired = false;   // "Expire&d Report"; else "Expir&y Report"
    QDate asOn;
    int limits[3] = {0, 0, 0};
};
// The box of limits that are not strictly rising ("Enter aging month conditions properly.",
// "Second aging month should be more than first.", "Third aging month should be more than
// second."), and the limit box (0 to 2) it sends the focus to; nullopt when they are.
struct LimitFault {
    const char* text;
    int box;
};
std::optional<LimitFault> AgeingLimitsFault(const int limits[3]);
// The bucket (1 to 4) of an expiry at the as-on date, by months; 0 when the expiry is not on
// the report's side of the as-on month.
int AgeingBucket(const AgeingChoice& choice, const QDate& expiry);
// "Medicine Expiry Report" or "Medicine Expired Report".
QString AgeingHeading(bool expired);
// Batches in stock at the end of the as-on day (all godowns), with the purchase rate of their
// first purchase-side line. Throws db::DbError.
std::vector<ExpiryRow> BuildExpiryAgeing(db::Connection& year, const BatchScope& scope, const AgeingChoice& choice);
report::Request ExpiryAgeingRequest(std::int64_t runKey, const AgeingChoice& choice);

// ---- range
struct RangeChoice {
    bool inRange = false;   // else the month of the as-on date
    QDate asOn;             // the stock is taken at its end either way
    QDate first;            // months of the range; invalid: open at that end
    QDate last;
};
// Batches in stock expiring in the months chosen, by expiry then product. Throws db::DbError.
std::vector<ExpiryRow> BuildExpiryRange(db::Connection& year, const BatchScope& scope, const RangeChoice& choice);
report::Request ExpiryRangeRequest(std::int64_t runKey);

std::int64_t WriteExpiryRun(db::Connection& dataWork, std::int64_t oldKey, const std::vector<ExpiryRow>& rows);
void DeleteExpiryRun(db::Connection& dataWork, std::int64_t key);

} // namespace stockledger
