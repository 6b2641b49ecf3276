/*
 * Builds an account's figure from three sums: its OpBal rows, the File1 headers that name it and
 * its File2 lines. Balance nets debits against credits up to a date, while DebitOrCredit takes one
 * side over a period; both put together a VoucherSums condition and run it through HeaderSum and
 * LineSum, which share the sign rule in Effect. The public functions are thin entries to these two
 * and differ in the OnFail mode they pass down, which decides whether a failed read shows a box or
 * throws.
 */
#include "lib/ActBal.h"

#include "lib/AppState.h"
#include "lib/LibErrors.h"
#include "lib/LibFun01.h"
#include "lib/StockSums.h"

#include <cmath>

namespace lib {

namespace {

// A failing query throws from here; the callers run it inside ReadPart, which is given the mode.
double Scalar(db::Connection& cn, const QString& sql, const db::Params& params)
{
    auto rs = cn.OpenRecordset(sql, params);
    return rs.EOF_() ? 0.0 : rs[0].toDouble();
}

// Debits minus credits (side 0), debits alone (side 1) or credits alone (side 2) of the
// account's voucher headers and lines that meet `cond` (a condition on File1).
struct VoucherSums {
    QString cond;          // " And ..." on File1
    // In the order of the marks in `cond`; HeaderSum and LineSum bind them after the account,
    // company and year.
    db::Params condParams;
};

// The case has no else, so a row whose ActEffect is neither '1' nor '2' adds nothing. With a debit
// of 500 and a credit of 200, side 0 gives 300, side 1 gives 500 and side 2 gives 200, still
// positive.
QString Effect(int side, const QString& amount, const QString& table)
{
    const QString col = table + QStringLiteral(".ActEffect");
    if (side == 1)
        return QStringLiteral("Sum(case when ") + col + QStringLiteral(" = '1' then ") + amount + QStringLiteral(" end)");
    if (side == 2)
        return QStringLiteral("Sum(case when ") + col + QStringLiteral(" = '2' then ") + amount + QStringLiteral(" end)");
    return QStringLiteral("Sum(case when ") + col + QStringLiteral(" = '1' then ") + amount + QStringLiteral(" when ") +
           col + QStringLiteral(" = '2' then -") + amount + QStringLiteral(" end)");
}

double HeaderSum(db::Connection& cn, int side, std::int32_t actId, std::int16_t newId, std::int16_t oldId,
                 const VoucherSums& v)
{
    db::Params params{actId, newId, oldId};
    params.insert(params.end(), v.condParams.begin(), v.condParams.end());
    return Scalar(cn,
                  QStringLiteral("Select ") + Effect(side, QStringLiteral("File1.DocAmt"), QStringLiteral("File1")) +
                      QStringLiteral(" from File1 where File1.ActId = ? And File1.NewId = ? And File1.OldId = ?") +
                      v.cond,
                  params);
}

// The account's lines lead (a cross join keeps that order): they stay few per account
// however large the year, where the vouchers before a date grow with it.
double LineSum(db::Connection& cn, int side, std::int32_t actId, std::int16_t newId, std::int16_t oldId,
               const VoucherSums& v)
{
    db::Params params{actId, newId, oldId};
    params.insert(params.end(), v.condParams.begin(), v.condParams.end());
    return Scalar(cn,
                  QStringLiteral("Select ") + Effect(side, QStringLiteral("File2.Amt"), QStringLiteral("File2")) +
                      QStringLiteral(" from File2 cross join File1 on File1.File1Id = File2.File1Id "
                                     "where File2.ActId = ? And File1.NewId = ? And File1.OldId = ?") +
                      v.cond,
                  params);
}

// Whether the year file holds any voucher dated before the day (of any company, year or cost
// centre): one look along the date index. True when that cannot be read: the sums then read,
// and report, what fails.
bool AnyVoucherBefore(db::Connection& cn, const db::Value& day)
{
    try {
        return !cn.OpenRecordset(QStringLiteral("Select 1 from File1 where DocDate < ? Limit 1"), {day}).EOF_();
    } catch (const db::DbError&) {
        return true;
    }
}

void AddCost(VoucherSums& v, std::int16_t costId)
{
    if (costId != 0) {
        v.cond += QStringLiteral(" And File1.CostId = ?");
        v.condParams.emplace_back(costId);
    }
}

double Balance(OnFail mode, std::int32_t actId, const QDate& date, const QString& posCode, db::Connection& cnYear,
               std::int16_t newId, std::int16_t oldId, std::int16_t costId)
{
    const QString label = QStringLiteral("QAActBal");
    const QString code = posCode.toUpper();

    QString opSql = QStringLiteral("Select Sum(OpAmt) from OpBal where ActId = ? And NewId = ? And OldId = ?");
    db::Params opParams{actId, newId, oldId};
    if (costId != 0) {
        opSql += QStringLiteral(" And CostId = ?");
        opParams.emplace_back(costId);
    }
    // Read whatever the position code: the opening rows take no date condition.
    const double opening = GetScalar(mode, cnYear, opSql, opParams).toDouble();

    VoucherSums v;
    // Both positions test with a strict less-than: for 10 April, "OP" stops before the 10th and
    // "CL" before the 11th, which keeps the vouchers of the 10th.
    if (code == QLatin1String("OP")) {
        v.cond = QStringLiteral(" And File1.DocDate < ?");
        v.condParams.push_back(stock::DayOf(date));
    } else if (code == QLatin1String("CL")) {
        v.cond = QStringLiteral(" And File1.DocDate < ?");
        v.condParams.push_back(stock::DayAfter(date));
    }
    // A balance before the year's first voucher (the opening of a period that starts the year)
    // is its opening rows': the account's lines are not walked to find none of them earlier.
    if (!v.condParams.empty() && !AnyVoucherBefore(cnYear, v.condParams.front()))
        return RoundAmt(opening);
    // Added only after the check above, which takes the first bound value for a day: with another
    // position code and a cost centre, that value would be the cost centre's id.
    AddCost(v, costId);

    // Headers and lines are read apart, so in the box mode a failure of one leaves the other still
    // counted.
    const double headers = ReadPart(mode, label, 0.0, [&] { return HeaderSum(cnYear, 0, actId, newId, oldId, v); });
    const double lines = ReadPart(mode, label, 0.0, [&] { return LineSum(cnYear, 0, actId, newId, oldId, v); });
    return RoundAmt(opening + headers + lines);
}

double DebitOrCredit(OnFail mode, std::int32_t actId, const QDate& from, const QDate& to, const QString& side,
                     db::Connection& cnYear, std::int16_t newId, std::int16_t oldId, std::int16_t periodMode,
                     std::int16_t costId)
{
    const QString label = QStringLiteral("QAActOrCr");
    const QString s = side.trimmed().toUpper();
    // A side other than "DR" or "CR" leaves before any query runs, so its 0 comes without a box or
    // an exception.
    int which = 0;
    if (s == QLatin1String("DR"))
        which = 1;
    else if (s == QLatin1String("CR"))
        which = 2;
    else
        return 0;

    double opening = 0;
    // The opening depends on the start date alone, whatever the period mode; a period starting one
    // day later leaves it out.
    if (from.isValid() && from == App::state().dtYrFrDt) {
        opening = ReadPart(mode, label, 0.0, [&] {
            // Rows are split by their own sign, not by their net: rows of 500 and -200 give 500
            // for "DR" and 200 for "CR", where Balance counts 300.
            QString sql = QStringLiteral("Select Sum(OpAmt) from OpBal where ActId = ? And NewId = ? And OldId = ?") +
                          (which == 1 ? QStringLiteral(" And OpAmt >= 0") : QStringLiteral(" And OpAmt < 0"));
            db::Params params{actId, newId, oldId};
            if (costId != 0) {
                sql += QStringLiteral(" And CostId = ?");
                params.emplace_back(costId);
            }
            // Credit opening rows are negative, while Effect gives credits as a positive sum; the
            // absolute value lets the two be added.
            return std::fabs(Scalar(cnYear, sql, params));
        });
    }

    VoucherSums v;
    if (periodMode == 1) {
        // The range runs up to, but not into, the day after `to`: 1 to 30 April is from 1 April to
        // before 1 May.
        v.cond = QStringLiteral(" And File1.DocDate >= ? And File1.DocDate < ?");
        v.condParams = {stock::DayOf(from), stock::DayAfter(to)};
    } else if (periodMode == 2) {
        // The month is cut from the date's text: in 2024-04-15 characters 6 and 7 are "04", cast
        // to 4. An invalid `from` has no month, so an empty value is bound instead.
        v.cond = QStringLiteral(" And CAST(substr(File1.DocDate, 6, 2) AS INTEGER) = ?");
        v.condParams = {from.isValid() ? db::Value(from.month()) : db::Value()};
    }
    AddCost(v, costId);

    const double headers = ReadPart(mode, label, 0.0, [&] { return HeaderSum(cnYear, which, actId, newId, oldId, v); });
    const double lines = ReadPart(mode, label, 0.0, [&] { return LineSum(cnYear, which, actId, newId, oldId, v); });
    return opening + headers + lines;
}

} // namespace

// A failed part counts 0 here, so after a box the figure returned can be incomplete.
double QAActBal(std::int32_t actId, const QDate& date, const QString& posCode, db::Connection& cnYear,
                db::Connection&, std::int16_t newId, std::int16_t oldId, const QString&, std::int16_t costId)
{
    return Balance(OnFail::ShowBox, actId, date, posCode, cnYear, newId, oldId, costId);
}

// The first failing sum ends the call, so a figure that is returned holds all its parts.
double QAActBalOrThrow(std::int32_t actId, const QDate& date, const QString& posCode, db::Connection& cnYear,
                       std::int16_t newId, std::int16_t oldId, std::int16_t costId)
{
    return Balance(OnFail::Throw, actId, date, posCode, cnYear, newId, oldId, costId);
}

double QAActOrCr(std::int32_t actId, const QDate& from, const QDate& to, const QString& side, db::Connection& cnYear,
                 db::Connection&, std::int16_t newId, std::int16_t oldId, const QString&, std::int16_t mode,
                 std::int16_t costId)
{
    return DebitOrCredit(OnFail::ShowBox, actId, from, to, side, cnYear, newId, oldId, mode, costId);
}

double QAActOrCrOrThrow(std::int32_t actId, const QDate& from, const QDate& to, const QString& side,
                        db::Connection& cnYear, std::int16_t newId, std::int16_t oldId, std::int16_t mode,
                        std::int16_t costId)
{
    return DebitOrCredit(OnFail::Throw, actId, from, to, side, cnYear, newId, oldId, mode, costId);
}

} // namespace lib
