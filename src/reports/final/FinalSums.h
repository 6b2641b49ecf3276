#pragma once
// The figures of the final accounts, read as a few grouped sums over the year's opening
// balances (OpBal) and accounting vouchers (File1 headers, File2 lines) instead of one set of
// queries per account, month or day. Every figure equals what lib::QAActBal (a balance,
// rounded once to 2 decimals) or lib::QAActOrCr (a debit or credit total) gives for the same
// account and period: the same rows are summed in the same three parts and rounded as those
// procedures round.
//
// Also the trial balance's work table TBStd: the rows of a trial balance run (every account,
// grouped ones first by group and name, then those without a group by name, SrNo counting
// every account examined from 0) and of a schedule run (the accounts of one group by name over
// all cost centres, SrNo counting the rows written from 1), written under a new run key in one
// transaction after the sums are read. Nothing here shows a box; failures throw db::DbError.

#include <QDate>
#include <QString>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace db {
class Connection;
}

namespace finals {

// The company, year and cost centre every figure is read for (costId 0: all cost centres).
struct Scope {
    std::int16_t newId = 0, oldId = 0;
    std::int16_t costId = 0;
};

// Closing balances as on the date (vouchers dated up to and including it) of every account
// with an opening row or voucher, positive for debit, rounded to 2 decimals: QAActBal "CL".
// accounts: only these (all when empty).
std::unordered_map<std::int32_t, double> ClosingBalances(db::Connection& year, const Scope& s, const QDate& asOn,
                                                         const std::vector<std::int32_t>& accounts = {});

// Debit and credit totals of a period, as QAActOrCr mode 1 gives them.
struct Sides {
    double dr = 0, cr = 0;
};
// Of the given accounts from `from` to `to` (both days included); the opening rows count when
// `from` is the year's first day (yearStart).
std::unordered_map<std::int32_t, Sides> PeriodSides(db::Connection& year, const Scope& s, const QDate& from,
                                                    const QDate& to, const QDate& yearStart,
                                                    const std::vector<std::int32_t>& accounts);

// One TBStd row.
struct TBRow {
    std::int32_t srNo = 0;
    std::int32_t actId = 0;
    std::int32_t actGrpId = 0;
    double amt = 0;
};

// The trial balance as on the date for the scope's cost centre: every account of the company
// with a group, by group id and name, then every one without a group by name; a row for each
// non-zero balance, SrNo its place among all accounts examined (from 0).
std::vector<TBRow> BuildTBStd(db::Connection& year, db::Connection& master, const Scope& s, const QDate& asOn);
// A schedule as on the date: the accounts of the group by name, all cost centres; a row for
// each non-zero balance, SrNo from 1 over the rows.
std::vector<TBRow> BuildSchedule(db::Connection& year, db::Connection& master, const Scope& s, std::int32_t groupId,
                                 const QDate& asOn);

// Replaces the run oldKey by the rows under a new key (lib::ReplaceWorkRun); returns the key.
std::int64_t WriteTBRun(db::Connection& dataWork, std::int64_t oldKey, const std::vector<TBRow>& rows);
// Deletes a run's rows (nothing for key 0).
void DeleteTBRun(db::Connection& dataWork, std::int64_t key);

// The rows of a run: by group then SrNo (the windows), or by group then account (the text page).
enum class TBOrder { GroupSrNo, GroupAccount };
std::vector<TBRow> ReadTBRun(db::Connection& dataWork, std::int64_t key, TBOrder order);

// Names of the company's accounts and groups by id.
struct Names {
    std::unordered_map<std::int32_t, QString> accounts, groups;
    QString Account(std::int32_t id) const;
    QString Group(std::int32_t id) const;
};
Names ReadNames(db::Connection& master, std::int16_t newId);

// ---- The drill-down's levels ----

// A line of the accounts of a group, the months of an account or the days of a month: its
// debit and credit totals and the balance at its end.
struct DrillLine {
    std::int32_t actId = 0;   // the accounts' level
    QString name;             // account name or month name
    int month = 0, year = 0;  // the months' level
    QDate day;                // the days' level
    double dr = 0, cr = 0, balance = 0;
};

// The accounts of the group by name with the year's totals (QAActOrCr from the year's first to
// its last day) and the closing balance at the year's end; accounts whose three figures are
// all 0 are left out. examined: how many accounts the group has.
std::vector<DrillLine> GroupAccounts(db::Connection& year, db::Connection& master, const Scope& s,
                                     std::int32_t groupId, const QDate& yrFrom, const QDate& yrTo, int* examined);
// The twelve months from the year's first month: the totals of the month number (QAActOrCr
// mode 2, the opening rows in the month of the year's first day when that is the 1st) and the
// balance at the month's last day.
std::vector<DrillLine> AccountMonths(db::Connection& year, const Scope& s, std::int32_t actId, const QDate& yrFrom);
// The days of the month with a debit or credit (opening rows on the year's first day), with
// the balance at the day's end.
std::vector<DrillLine> MonthDays(db::Connection& year, const Scope& s, std::int32_t actId, int month, int calYear,
                                 const QDate& yrFrom);

// A voucher line of a day that touches the account.
struct DayLine {
    QDate date;
    QString docNo, docType, contra;
    double dr = 0, cr = 0;
    std::int64_t file1Id = 0, file2Id = 0;
};
std::vector<DayLine> DayVouchers(db::Connection& year, db::Connection& master, const Scope& s, const QString& sttsId,
                                 std::int32_t actId, const QDate& day);

} // namespace finals
