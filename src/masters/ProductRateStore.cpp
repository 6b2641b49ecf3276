/*
 * Reads, replaces and deletes the rates of a product for one unit and day, spread over PrtyWRate
 * and PrdGdnRate. LatestRateSet supplies the day and unit that LoadRateSet can then read;
 * SaveRateSet does not update rows but deletes the day's set and inserts it anew. Queries that end
 * in a day condition take their last two parameters from AddDay, so the order in which parameters
 * are added must follow the placeholders. The party and godown look-ups share FindOne and compare
 * texts normalised by Key.
 */
#include "masters/ProductRateStore.h"

#include "lib/LibErrors.h"
#include "lib/LibFun01.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"

namespace masters {

namespace {

// "RateDate >= ? And RateDate < ?": the rows of one day, whatever time they carry.
const QString kRateDay = QStringLiteral(" And RateDate >= ? And RateDate < ?");

// Adds the two bounds of a half-open day: 31 March binds 31 March and 1 April, so a row stamped
// 23:59 on the 31st belongs to it and one at midnight of the 1st does not. Call it at the point
// where the day condition stands in the SQL.
void AddDay(db::Params& params, const QDate& date)
{
    params.emplace_back(date);
    params.emplace_back(date.addDays(1));
}

// The query must select key, code and name in this order. The rates of the returned line are 0, as
// a look-up knows none.
std::optional<RateLine> FindOne(db::Connection& cn, const QString& sql, const db::Params& params)
{
    auto rs = cn.OpenRecordset(sql, params);
    // A key of 0 or less counts as not found, just like an empty result.
    if (rs.EOF_() || rs[0].toInt() <= 0)
        return std::nullopt;
    return RateLine{std::int32_t(rs[0].toInt()), rs[1].toString(), rs[2].toString(), 0, 0};
}

// Must do to the typed text what Trim(Ucase(...)) does to the column in the look-up queries, or
// equal texts would not match.
QString Key(const QString& text)
{
    return text.trimmed().toUpper();
}

} // namespace

// Takes two queries: the first finds the latest day over all units and rate types, the second
// chooses one unit among the rows of that day.
std::optional<SetKey> LatestRateSet(db::Connection& cn, std::int16_t newId, std::int32_t prdId)
{
    auto rs = cn.OpenRecordset(QStringLiteral("Select RateDate from PrtyWRate where PrdId = ? And NewId = ? "
                                              "order by RateDate desc limit 1"),
                               {prdId, newId});
    if (rs.EOF_())
        return std::nullopt;
    // Only the date is kept; a time in the row is dropped, and AddDay then spans the whole day.
    const QDate date = rs[0].toDate();
    rs.Close();
    db::Params params{prdId, newId};
    AddDay(params, date);
    // The comparison RateType <> '1' sorts as 0 for general rows and 1 for the others, so a
    // general row comes first even when a party row has a lower key.
    auto unit = cn.OpenRecordset(QStringLiteral("Select UnitId from PrtyWRate where PrdId = ? And NewId = ?") + kRateDay +
                                     QStringLiteral(" order by RateType <> '1', PrtyWRateId limit 1"),
                                 params);
    return SetKey{date, unit.EOF_() ? std::int16_t(0) : std::int16_t(unit[0].toInt())};
}

// The unit is compared exactly, so unit 0 finds only rows stored with unit 0, not rows of any
// unit.
bool RateSetExists(db::Connection& cn, std::int16_t newId, std::int32_t prdId, std::int16_t unitId, const QDate& date)
{
    db::Params params{prdId, newId, unitId};
    AddDay(params, date);
    return lib::RecExistsOrThrow(cn, QStringLiteral("Select PrtyWRateId from PrtyWRate where PrdId = ? And NewId = ? "
                                                    "And UnitId = ?") +
                                         kRateDay,
                                 params);
}

// Gives back a set even when nothing is stored: the date and unit asked for, hasGeneral false,
// rates 0 and both lists empty.
RateSet LoadRateSet(db::Connection& cn, std::int16_t newId, std::int32_t prdId, std::int16_t unitId, const QDate& date)
{
    RateSet set;
    set.date = date;
    set.unitId = unitId;
    db::Params params{prdId, newId, unitId};
    AddDay(params, date);
    {
        auto rs = cn.OpenRecordset(QStringLiteral("Select PurRate, SalRate from PrtyWRate where PrdId = ? And NewId = ? "
                                                  "And UnitId = ?") +
                                       kRateDay + QStringLiteral(" And RateType = '1' order by PrtyWRateId limit 1"),
                                   params);
        if (!rs.EOF_()) {
            // Lets the caller tell a stored general row with rates of 0 from a missing one.
            set.hasGeneral = true;
            set.purRate = rs[0].toDouble();
            set.salRate = rs[1].toDouble();
        }
    }
    {
        // The day condition is written out with the r alias instead of kRateDay but has the same
        // placeholders, so params serves again. The left join keeps a rate row whose account is no
        // longer in ActMst.
        auto rs = cn.OpenRecordset(QStringLiteral("Select r.ActId, a.ActUsrCode1, a.ActName, r.PurRate, r.SalRate from "
                                                  "PrtyWRate r left join ActMst a on a.ActId = r.ActId where r.PrdId = ? "
                                                  "And r.NewId = ? And r.UnitId = ? And r.RateDate >= ? And "
                                                  "r.RateDate < ? And r.RateType = '2' order by r.PrtyWRateId"),
                                   params);
        for (; !rs.EOF_(); rs.MoveNext())
            set.parties.push_back({std::int32_t(rs[0].toInt()), rs[1].toString(), rs[2].toString(), rs[3].toDouble(),
                                   rs[4].toDouble()});
    }
    // The godown query needs its own parameters because its unit condition is optional.
    db::Params gdnParams{prdId, newId};
    QString gdnSql = QStringLiteral("Select r.GdnId, g.GdnCode, g.GdnName, r.PurRate, r.SalRate from PrdGdnRate r left "
                                    "join GdnMst g on g.GdnId = r.GdnId where r.PrdId = ? And r.NewId = ?");
    if (unitId != 0) {
        gdnSql += QStringLiteral(" And r.UnitId = ?");
        // The unit must be added before the day bounds, since its placeholder comes first in the
        // finished SQL.
        gdnParams.emplace_back(unitId);
    }
    AddDay(gdnParams, date);
    auto rs = cn.OpenRecordset(gdnSql + QStringLiteral(" And r.RateDate >= ? And r.RateDate < ? order by r.PGRId"),
                               gdnParams);
    for (; !rs.EOF_(); rs.MoveNext())
        set.godowns.push_back({std::int32_t(rs[0].toInt()), rs[1].toString(), rs[2].toString(), rs[3].toDouble(),
                               rs[4].toDouble()});
    return set;
}

std::vector<QDate> RateDates(db::Connection& cn, std::int16_t newId, std::int32_t prdId, std::int16_t unitId)
{
    std::vector<QDate> dates;
    // Cutting RateDate to ten characters removes the time, so rows of one day with different times
    // give a single entry. Godown rows are not looked at.
    auto rs = cn.OpenRecordset(QStringLiteral("Select Distinct substr(RateDate, 1, 10) as Day from PrtyWRate where "
                                              "NewId = ? And PrdId = ? And UnitId = ? order by Day"),
                               {newId, prdId, unitId});
    for (; !rs.EOF_(); rs.MoveNext())
        dates.push_back(rs[0].toDate());
    return dates;
}

lib::Refusal OutOfYearRefusal()
{
    return lib::Refuse(QStringLiteral("Out of financial year"), QStringLiteral("Validation Message"));
}

lib::Result<> SaveRateSet(db::Connection& cn, std::int16_t newId, std::int16_t userId, std::int16_t locId,
                          std::int32_t prdId, const RateSet& set, const QDate& yearFrom, const QDate& yearTo)
{
    // Both ends of the year are allowed days. This check and the unit check run before the
    // transaction starts, so a refusal leaves the stored set untouched.
    if (!set.date.isValid() || set.date < yearFrom || set.date > yearTo)
        return OutOfYearRefusal();
    if (set.unitId <= 0)
        return lib::Refuse(QStringLiteral("Please select Unit."), lib::kValidationTitle).Focusing("CboUnit");

    // Deletes and inserts share one transaction; otherwise a failure halfway would lose the old
    // set without storing the new one.
    db::Transaction tr(cn);
    db::Params day{prdId, newId, set.unitId};
    AddDay(day, set.date);
    // Has to run before the inserts, which would otherwise be deleted with the old rows of the
    // same day.
    cn.Execute(QStringLiteral("Delete from PrtyWRate where PrdId = ? And NewId = ? And UnitId = ?") + kRateDay, day);
    // The highest key is read again for each row and includes the rows just inserted: with 40 as
    // the highest, the general row gets 41 and two parties 42 and 43. LoadRateSet sorts by these
    // keys, which keeps the order of the lines.
    auto addRate = [&](const QString& type, std::int32_t actId, double pur, double sal) {
        const std::int64_t id = lib::GetNextIdOrThrow(cn, QStringLiteral("Select max(PrtyWRateId) from PrtyWRate"));
        cn.Execute(QStringLiteral("insert into PrtyWRate (PrtyWRateId, NewId, PrdId, UnitId, RateType, RateDate, ActId, "
                                  "PurRate, SalRate, PrtyWRateExt, UserId) values (?, ?, ?, ?, ?, ?, ?, ?, ?, '', ?)"),
                   {id, newId, prdId, set.unitId, type, set.date, actId, pur, sal, userId});
    };
    // Written whatever set.hasGeneral says and also with rates of 0. This row makes the set known
    // to RateSetExists, even if it has only godown lines besides.
    addRate(QStringLiteral("1"), 0, set.purRate, set.salRate);
    for (const RateLine& p : set.parties)
        addRate(QStringLiteral("2"), p.id, p.purRate, p.salRate);
    cn.Execute(QStringLiteral("Delete from PrdGdnRate where PrdId = ? And NewId = ? And UnitId = ?") + kRateDay, day);
    for (const RateLine& g : set.godowns) {
        const std::int64_t id = lib::GetNextIdOrThrow(cn, QStringLiteral("Select max(PGRId) from PrdGdnRate"));
        cn.Execute(QStringLiteral("insert into PrdGdnRate (PGRId, NewId, PrdId, GdnId, UnitId, RateDate, PurRate, "
                                  "SalRate, LocId, PrdGdnExt, UserId) values (?, ?, ?, ?, ?, ?, ?, ?, ?, '', ?)"),
                   {id, newId, prdId, g.id, set.unitId, set.date, g.purRate, g.salRate, locId, userId});
    }
    tr.Commit();
    return {};
}

// Unlike SaveRateSet it checks neither the year nor the unit, so a set stored with unit 0 can be
// deleted. Finding no rows is no error.
void DeleteRateSet(db::Connection& cn, std::int16_t newId, std::int32_t prdId, std::int16_t unitId, const QDate& date)
{
    db::Transaction tr(cn);
    db::Params day{prdId, newId, unitId};
    AddDay(day, date);
    cn.Execute(QStringLiteral("Delete from PrtyWRate where PrdId = ? And NewId = ? And UnitId = ?") + kRateDay, day);
    cn.Execute(QStringLiteral("Delete from PrdGdnRate where PrdId = ? And NewId = ? And UnitId = ?") + kRateDay, day);
    tr.Commit();
}

// Searches all accounts of the company, whatever their group; when several carry the code, the
// lowest ActId wins.
std::optional<RateLine> FindPartyByCode(db::Connection& cn, std::int16_t newId, const QString& code)
{
    return FindOne(cn, QStringLiteral("Select ActId, ActUsrCode1, ActName from ActMst where Trim(Ucase(ActUsrCode1)) = ? "
                                      "And NewId = ? order by ActId limit 1"),
                   {Key(code), newId});
}

std::optional<RateLine> FindPartyByName(db::Connection& cn, std::int16_t newId, const QString& name)
{
    return FindOne(cn, QStringLiteral("Select ActId, ActUsrCode1, ActName from ActMst where Trim(Ucase(ActName)) = ? "
                                      "And NewId = ? order by ActId limit 1"),
                   {Key(name), newId});
}

std::optional<RateLine> FindGodownByCode(db::Connection& cn, std::int16_t newId, const QString& code)
{
    return FindOne(cn, QStringLiteral("Select GdnId, GdnCode, GdnName from GdnMst where Trim(Ucase(GdnCode)) = ? "
                                      "And NewId = ? order by GdnId limit 1"),
                   {Key(code), newId});
}

// The location narrows this search only; FindGodownByCode looks through all locations of the
// company.
std::optional<RateLine> FindGodownByName(db::Connection& cn, std::int16_t newId, std::int16_t locId,
                                         const QString& name)
{
    return FindOne(cn, QStringLiteral("Select GdnId, GdnCode, GdnName from GdnMst where Trim(Ucase(GdnName)) = ? "
                                      "And NewId = ? And LocId = ? order by GdnId limit 1"),
                   {Key(name), newId, locId});
}

} // namespace masters
