#pragma once
// Year-end without a window: the lookup of the year that follows the open year, and the
// carries of the open year's closing figures into that year's file (account balances, stock
// of products without batches, unadjusted bill-wise items, batch stock), with the completion
// of the open year's batch rows that the batch carry counts on.
//
// The open year is the program state's (company, year, dates, location, user) and is read on
// its connections. Each carry opens the next year's file on a connection of its own and runs
// in one transaction on it: it writes all its rows or, on any failure, none, and answers with
// a refusal whose box names the step and the error (the error's text names the file).
//
//   lib::Result<yearend::NextYear> next = yearend::FindNextYear();
//   if (!next) lib::ShowRefusal(next.refusal());
//   else if (auto r = yearend::CarryActBal(*next); !r) lib::ShowRefusal(r.refusal());

#include "lib/Result.h"

#include <QDate>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <unordered_map>
#include <utility>

namespace db {
class Connection;
}

namespace yearend {

// The year that starts on the day after the open year's last day.
struct NextYear {
    QString file;              // full path of its year file
    std::int16_t oldId = 0;    // its OldMst.OldId
    QDate from;                // its first day
    std::int64_t runId = 0;    // the run recorded in its file that the steps mark themselves done in; 0: none
};

// Why a lookup or a carry stopped.
enum class Refused {
    None,
    NotGenerated,    // no year starts on the day after the open year
    FileMissing,     // its year file is not in the program folder
    NoCostCentre,    // the company has no cost centre at the location (the account carry only)
    Failed,          // a database error; nothing of the step was kept
};

// The rate the carried stock is valued at ("Get Rate by"), in the order of the options.
enum class RateBy { LastPurchase = 0, LastSales = 1, MasterPurchase = 2, MasterSales = 3, LastRevisedPurchase = 4 };

// Progress of a running step: value of maximum. A step calls it as it walks its rows.
using Progress = std::function<void(int value, int maximum)>;

// The sales types whose last line gives "Last Sales Rate".
inline constexpr const char* kCarrySalDocIds =
    "2,5,7,14,87,93,108,110,112,114,116,118,120,122,124,135,141,146,148,161,165,210";

// The next year of the open company and year: its OldMst row whose first day is the day
// after the open year's last day, with its file in the program folder. Refused NotGenerated
// or FileMissing with their boxes.
lib::Result<NextYear> FindNextYear();

// Closing balances of the accounts other than income, expense, sales and purchase ones (and
// other than 13 and 14), per cost centre of the location, as the next year's opening rows;
// a capital account less its share of the stored profit; per cost centre a row of account 13
// balancing the others (none when they balance). Rows found are rewritten in place, rows of
// a balance of 0 removed. Refused NoCostCentre (its box) or Failed.
lib::Result<> CarryActBal(const NextYear& next, const Progress& progress = {});

// Closing stock of every product without batches (and not a service) per godown of the
// location as the next year's opening-stock rows, valued by `rate`.
lib::Result<> CarryPrdStk(const NextYear& next, RateBy rate, const Progress& progress = {});

// The net rate of the product's latest line of docIds on or before the date (open year,
// godown and location when above 0): quantity x rate less the line discount % and the second
// discount % (Disc3Rate), plus the line tax %; then the footer's discount, tax, add-other and
// less-other percentages each of that amount; divided by the quantity. unitId 0 takes the
// base quantity and rate. 0 when there is no line or its quantity is 0. The OrThrow form
// throws db::DbError; the other shows the named box "GetRevPurRate" and gives 0.
double GetRevPurRate(const QDate& date, std::int32_t prdId, const QString& docIds, std::int16_t gdnId,
                     std::int16_t locId, std::int16_t unitId);
double GetRevPurRateOrThrow(const QDate& date, std::int32_t prdId, const QString& docIds, std::int16_t gdnId,
                            std::int16_t locId, std::int16_t unitId);

// The bill-wise items still open at the open year's end, under their own identity, into the
// next year: items of documents gone from the open year are released first (what next-year
// documents adjusted against them goes back to those documents), then each item's next-year
// holding is brought to its pending amount.
lib::Result<> CarryUnadjBills(const NextYear& next, const Progress& progress = {});

// Every line of the open year's pharma documents and every opening-stock row of the open
// year gets its batch row and its batch movement where either is missing (rows there are
// left alone; an opening row's movement is dated the year's first day); in one transaction
// on the year file. Answers the movements it added.
lib::Result<int> FillBatchRows(const Progress& progress = {});
// The stockist and retail rates (Rate1, Rate2) a line's movement is to keep, by its SPDetId.
using KeptLineRates = std::unordered_map<std::int64_t, std::pair<double, double>>;
// The same for the lines of one document of the open year, inside the caller's transaction
// (a rebuild of the document): answers the movements added. A line in `kept` takes the rates
// given there as they are, the others their batch's. Throws db::DbError.
int FillDocBatchRows(db::Connection& cn, std::int32_t spId, const KeptLineRates& kept = {});

// Closing stock of every batch of the batch-controlled products per godown of the location
// as the next year's batch, opening-stock line and opening movement; a batch whose balance is
// 0 loses the line and movement an earlier run wrote (the batch stays).
lib::Result<> CarryBatchStk(const NextYear& next, RateBy rate, const Progress& progress = {});

// ---------------------------------------------------------------------------------------
// The record of a run in the next year's file (table CarryRun), so that a run ended part way
// (a failure, a crash, the window closed) is known and finished by the next window opened.
// Each step marks itself done in its own transaction, with its rows.

// The steps of a run, one letter each, in the order they run.
inline constexpr char kCarryAccounts = 'A';   // CarryActBal
inline constexpr char kCarryStock = 'P';      // CarryPrdStk
inline constexpr char kCarryBills = 'U';      // CarryUnadjBills
inline constexpr char kCarryBatches = 'B';    // FillBatchRows, then CarryBatchStk

struct CarryRun {
    std::int64_t id = 0;
    QString steps;      // the steps it carries
    QString done;       // those done
    RateBy rate = RateBy::LastPurchase;
    // The steps still to run, in order.
    QString Missing() const;
};

// Writes the record of a run of the open year into the next year's file on nx, inside the
// caller's transaction; earlier records of the open year that share a step with it go (the
// new run carries those steps afresh). Returns its id. Throws db::DbError.
std::int64_t WriteCarryRecord(db::Connection& nx, const QString& steps, RateBy rate);

// Records a run in the next year's file in a transaction of its own.
lib::Result<CarryRun> BeginCarry(const NextYear& next, const QString& steps, RateBy rate);

// The latest run of the open year recorded in the next year's file that has any of `steps`
// and is not finished; none when there is no such run.
lib::Result<std::optional<CarryRun>> UnfinishedCarry(const NextYear& next, const QString& steps);

// Runs one step of a run (next.runId names the run; 0 records nothing) at the rate given.
lib::Result<> RunCarryStep(char step, const NextYear& next, RateBy rate, const Progress& progress = {});

// Records a step done that had nothing to carry (the account step without a cost centre).
lib::Result<> MarkCarryDone(const NextYear& next, char step);

// The connection the carries write the next year through: by default each step opens one of
// its own on the next year's file and closes it after the step. A connection handed in here
// (open on that file) serves instead while it is set; nullptr ends it. A test seam: the
// statements of a step can then be counted and failed on it.
void SetNextYearConnection(db::Connection* cn);

// Box texts.
inline const QString kNoCostCentreText =
    QStringLiteral("There is no any cost centre defined, account balances will not be updated.");
inline const QString kNoCostCentreTitle = QStringLiteral("Informative message");

} // namespace yearend

// ---------------------------------------------------------------------------------------
// Generation of a year (the window frmGenYear calls these).

namespace shell {
struct CreatedCompany;
}

namespace yearend {

// The period of the year after the open year (`closeOn` valid: it ends on that day) and of
// the year before it. A last day of 29 February gives 28 February a year on.
void NextPeriod(const QDate& yrToDt, const QDate& closeOn, QDate* from, QDate* to);
void PreviousPeriod(const QDate& yrFrDt, QDate* from, QDate* to);

// The checks before a year is added: a period ending before it starts is refused ("Next year
// Period becomes less than zero."); a period sharing a day with any year of the company is
// refused ("Can't generate. Year already generated."), unless `overwrite` and that year has
// the very same period: its OldId comes back, the year whose file is made anew (0: a new
// year).
lib::Result<std::int16_t> ChkGenYear(const QDate& from, const QDate& to, bool overwrite);

// The file a new year of the open company would take that is there already while no year
// row names it (left by a deleted year): its name, or "" for none.
QString LeftOverYearFile();

// Adds the year (its row, with OldRes1 "00", and its file from the template) or, with an
// overwrite id, makes that year's file anew; keepFile answers the question about a file
// left over (unset when none was asked). A run of `steps` at `rate` (none when empty) is
// recorded in the year's file before its row commits. All or nothing.
lib::Result<std::int16_t> GenerateYear(const QDate& from, const QDate& to, std::int16_t overwriteOldId,
                                       std::optional<bool> keepFile, const QString& steps = QString(),
                                       RateBy rate = RateBy::LastPurchase);

} // namespace yearend
