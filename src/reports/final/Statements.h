#pragma once
// The two-sided statements of the final accounts: the profit and loss account of a period
// (section 1 the trading account: opening stock, purchases and direct expenses against sales
// and closing stock; section 2 the other expenses against the incomes) and the balance sheet
// as on a date (liabilities left, assets right, the capital group first carrying the year's
// profit shared among the partners). Balances come from the grouped sums of FinalSums, so
// every figure equals the library's QAActOrCr / QAActBal for its account.
//
// A run's rows go into the work table PLStd (one row per line, a left and a right entry) and
// its section differences into PLStdDiff, under one new run key in one transaction. The
// year's stock values and profit live in the settings file's StkSet. Nothing here shows a
// box; failures throw db::DbError.

#include "reports/final/FinalSums.h"

#include <QDate>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace db {
class Connection;
}

namespace finals {

// One side of a PLStd row. group > 0 and account 0: a group total; both > 0: an account
// line under its group (a detail, not counted in the totals); both 0: a stock or fixed entry,
// or no entry at all (caption " ", amount 0).
struct PLSide {
    QString part = QStringLiteral(" ");
    double val = 0;
    std::int32_t grpId = 0, actId = 0;

    bool Counted() const { return actId == 0; }
    bool Blank() const { return part.trimmed().isEmpty(); }
};

struct PLRow {
    std::int32_t srNo = 0;
    int sec = 1;
    PLSide left, right;
    QString ext;   // "T": a result or totals line, whose amounts show under blank captions
};

// The running totals of the counted amounts of a statement's two sides, as its pages and its
// list add them up: a section's gross result carries into the next one (a profit on the
// right, a loss on the left).
struct SideTotals {
    double left = 0, right = 0;

    void Add(const PLRow& r)
    {
        if (r.left.Counted())
            left += r.left.val;
        if (r.right.Counted())
            right += r.right.val;
    }
    // The right total less the left: a profit when 0 or above.
    double Result() const { return right - left; }
    // The total both sides close with under a result.
    double Closing() const { return Result() >= 0 ? right : left; }
    void CarryResult()
    {
        const double d = Result();
        left = d >= 0 ? 0 : -d;
        right = d >= 0 ? d : 0;
    }
};

// A line of the profit and loss account as it is shown and printed.
struct PLShownLine {
    enum class Kind { Row, Result, Totals, Blank };
    Kind kind = Kind::Row;
    PLRow row;          // Row: the run's row; Result and Totals: their caption and amounts
    bool profit = true; // Result: a profit (else a loss)
};
// The run's rows with, at each section's end, the gross result on the side it closes, the
// totals both sides close with, a blank line and the result brought down on the other side;
// at the end the net result and the closing totals: every line the profit and loss account
// shows, in order.
std::vector<PLShownLine> PNLShownLines(const std::vector<PLRow>& rows);
// The same lines as rows of a run that prints them, numbered in order, each result and totals
// line marked "T".
std::vector<PLRow> PNLPrintedRows(const std::vector<PLRow>& rows);

// The previous section's counted right total minus its counted left total, by section.
struct PLDiff {
    int sec = 1;
    double preDiff = 0;
};

// What a build shows while it walks its accounts: the message of each step as it starts, with
// the number of accounts the step walks, then one tick per account. Either may be empty.
struct StepProgress {
    std::function<void(const QString& message, int accounts)> step;
    std::function<void()> tick;

    void Step(const QString& message, std::size_t accounts) const
    {
        if (step)
            step(message, int(accounts));
    }
    void Tick(std::size_t n = 1) const
    {
        if (tick)
            for (std::size_t i = 0; i < n; ++i)
                tick();
    }
};

// The profit and loss account from `from` to `to` (the opening balances count when `from` is
// the year's first day) for the scope's cost centre; an opening or closing stock entry only for
// a value above 0; detail: the account lines under each group.
struct PLCriteria {
    QDate from, to, yearStart;
    double opStk = 0, clStk = 0;
    bool detail = false;
};
// Its five steps: "Step 1 of 5" the purchase groups, "Step 2 of 5..." the direct expenses,
// "Step 3 of 5..." the sales groups, "Step 4 of 5..." the other expenses, "Step 5 of 5..." the
// incomes.
std::vector<PLRow> BuildPLStd(db::Connection& year, db::Connection& master, const Scope& s, const PLCriteria& c,
                              const StepProgress& progress = {});

// The sections' differences of a run's rows: one per section present, in ascending order.
std::vector<PLDiff> BuildPLStdDiff(const std::vector<PLRow>& rows);

// The year's net profit up to the date (negative: a loss): the closing stock less the opening
// stock less every trading and profit and loss account's balance from the year's first day,
// sales and incomes counted signed as the profit and loss account counts them. Its steps are
// those of BuildPLStd.
double YearProfit(db::Connection& year, db::Connection& master, const Scope& s, const QDate& yearStart,
                  const QDate& asOn, double opStk, double clStk, const StepProgress& progress = {});
// The same from the closing balances as on the date (ClosingBalances), read once for the
// profit and the sheet: a trading or profit and loss account's closing balance is its net
// from the year's first day, the year's vouchers all lying in the year.
using Balances = std::unordered_map<std::int32_t, double>;
double YearProfit(db::Connection& master, const Scope& s, const Balances& balances, double opStk, double clStk,
                  const StepProgress& progress = {});
// The balance sheet's first step: the year's profit up to its date, from those balances.
inline double CalcYearProfit(db::Connection& master, const Scope& s, const Balances& balances, double opStk,
                             double clStk, const StepProgress& progress = {})
{
    return YearProfit(master, s, balances, opStk, clStk, progress);
}

// The balance sheet as on the date with the year's profit N: the capital group (group 1) on
// the liabilities side with its partners' lines, every other group of a balance sheet type
// on the side of its total's sign (nothing for a total of 0), then "Closing stock value." and
// the opening balance difference (account 13) when it is not 0. noCapital: set when the
// company has no capital account. Its steps: "Step 1 of 2 ..." the capital and the other
// liabilities groups, "Step 2 of 2 ..." the other groups.
struct BSCriteria {
    QDate asOn;
    double profit = 0, clStk = 0;
    bool detail = false;
};
std::vector<PLRow> BuildBSRows(db::Connection& year, db::Connection& master, const Scope& s, const BSCriteria& c,
                               bool* noCapital = nullptr, const StepProgress& progress = {});
// The same from the closing balances as on c.asOn, read before (ClosingBalances).
std::vector<PLRow> BuildBSRows(db::Connection& master, const Scope& s, const BSCriteria& c, const Balances& balances,
                               bool* noCapital = nullptr, const StepProgress& progress = {});
// The balance sheet as on c.asOn with the year's profit worked out from the same balances: the
// year's balances read once (in stored order on the report connection, as the trial balance
// reads them), the profit, the sheet and the opening balance difference all taken from them.
// c.profit is set to the profit.
std::vector<PLRow> BuildBalanceSheet(db::Connection& year, db::Connection& master, const Scope& s, BSCriteria& c,
                                     double opStk, bool* noCapital = nullptr, const StepProgress& progress = {});

// Replaces the run oldKey (its PLStd and PLStdDiff rows) by the rows and the differences under
// a new key; returns the key.
std::int64_t WritePLRun(db::Connection& dataWork, std::int64_t oldKey, const std::vector<PLRow>& rows,
                        const std::vector<PLDiff>& diffs);
// Deletes a run's rows of both tables (nothing for key 0).
void DeletePLRun(db::Connection& dataWork, std::int64_t key);
// The run's rows by SrNo, then Sec.
std::vector<PLRow> ReadPLRun(db::Connection& dataWork, std::int64_t key);

// The year's row of StkSet.
struct StkSetRow {
    double opStkVal = 0, clStkVal = 0, prof = 0;
    bool found = false;
};
StkSetRow ReadStkSet(db::Connection& setting, std::int16_t newId, std::int16_t oldId);
// Stores the stock values (and the profit when given) in the year's row, made when missing,
// in a transaction of its own on the settings file.
void SaveStkSet(db::Connection& setting, std::int16_t newId, std::int16_t oldId, double opStk, double clStk,
                std::optional<double> prof);

// A partner's share of the profit in percent: over all cost centres (costId 0), or of one.
double CapitalShare(db::Connection& master, std::int32_t actId, std::int16_t costId);
// A partner's shares per cost centre replace the ones stored, in one transaction on the
// master file.
struct CostShare {
    std::int32_t costId = 0;
    double share = 0;
};
void SaveCapitalShares(db::Connection& master, std::int32_t actId, const std::vector<CostShare>& shares);

} // namespace finals
