#pragma once
// Account balances. Balances are never stored: each is summed from the opening balances of
// the year (OpBal) and the accounting vouchers of the year file (File1 headers with one
// account, File2 lines). A balance is positive for debit, negative for credit. A line takes
// its company, year, date and cost centre from its header; File3 is not read.
// A failing query shows the named box ("QAActBal" / "QAActOrCr") and its sum counts 0; the
// *OrThrow forms, for use inside a save, show no box and throw db::DbError instead, so the
// save rolls back.

#include "platform/db/Connection.h"

#include <QDate>
#include <QString>
#include <cstdint>

namespace lib {

// Balance of an account at a date, rounded to 2 decimals: the opening balance plus debits
// minus credits of the vouchers dated before the date ("OP") or up to and including it
// ("CL"); any other code takes the whole year file. costId != 0 keeps the opening rows and
// voucher headers of that cost centre only. cnMaster and sttsId are not used.
double QAActBal(std::int32_t actId, const QDate& date, const QString& posCode, db::Connection& cnYear,
                db::Connection& cnMaster, std::int16_t newId, std::int16_t oldId, const QString& sttsId,
                std::int16_t costId);
double QAActBalOrThrow(std::int32_t actId, const QDate& date, const QString& posCode, db::Connection& cnYear,
                       std::int16_t newId, std::int16_t oldId, std::int16_t costId);

// Debit ("DR") or credit ("CR") total of an account in a period, not rounded. mode 1: from
// `from` to `to`, both days included; mode 2: the calendar month of `from` (any year); any
// other mode: no date condition. When `from` is the first day of the open year (dtYrFrDt)
// the opening balance counts: "DR" adds the debit opening rows, "CR" the credit ones as a
// positive amount. Any other side gives 0.
double QAActOrCr(std::int32_t actId, const QDate& from, const QDate& to, const QString& side, db::Connection& cnYear,
                 db::Connection& cnMaster, std::int16_t newId, std::int16_t oldId, const QString& sttsId,
                 std::int16_t mode, std::int16_t costId);
double QAActOrCrOrThrow(std::int32_t actId, const QDate& from, const QDate& to, const QString& side,
                        db::Connection& cnYear, std::int16_t newId, std::int16_t oldId, std::int16_t mode,
                        std::int16_t costId);

} // namespace lib
