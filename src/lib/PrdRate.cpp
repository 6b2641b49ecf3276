/*
 * Finds the rate of a product in force on a date. GetPrdRate tries the party's rates, then the
 * godown's, then the general ones, and stops at the first that is not 0; SourceRate runs each
 * step, with LatestRow picking the row and GetCnvQty bringing it to the unit asked for.
 * GetGenSalRate and GetPrtySalRate take a shorter way through LatestSalRate, for the current
 * company and without a fallback. GetLstSalRate reads the rate last sold at from the sales lines
 * instead. Failures show a box and count as 0, so in GetPrdRate the next source is still tried.
 */
#include "lib/PrdRate.h"

#include "lib/AppState.h"
#include "lib/DocIds.h"
#include "lib/LibErrors.h"
#include "lib/LibFun01.h"
#include "lib/StockSums.h"
#include "lib/UnitCnv.h"
#include "platform/db/DbError.h"
#include "platform/ui/MsgBox.h"

#include <optional>

namespace lib {

namespace {

// Number and text of the runtime's "Division by zero".
constexpr std::int32_t kErrDivisionByZero = 11;

// One source of rates: the rows of a table of one company and product, narrowed by a
// condition (rate type, party or godown).
struct RateSource {
    // Table and key are joined into the SQL as they stand, so they must be fixed names from the
    // code.
    const char* table;
    const char* key;
    QString where;        // "RateType = '1'", "RateType = '2' And ActId = ?", "GdnId = ?"
    // One entry for each question mark of the condition, in the same order.
    db::Params params;    // of `where`
};

// The unit is the row's own and may differ from the one asked for, so the rate cannot be used
// before conversion.
struct RateRow {
    std::int16_t unitId = 0;
    double rate = 0;
};

// The latest row of the source in force at the date: a row in the unit asked for wins over a
// row in another unit, then the latest day, then the higher id.
std::optional<RateRow> LatestRow(db::Connection& cn, const RateSource& src, const QString& rateCol, std::int16_t newId,
                                 std::int32_t prdId, const QDate& date, std::int16_t unitId)
{
    // The order must follow the question marks through the whole text: company, product, those of
    // the condition, the date limit, and last the unit, which stands in the order clause.
    db::Params params{newId, prdId};
    params.insert(params.end(), src.params.begin(), src.params.end());
    // The limit is the day after, compared with "less than", so a row dated on the day itself
    // counts whatever time is stored with it.
    params.push_back(stock::DayAfter(date));
    params.push_back(unitId);
    // With unit 3 asked for, a January row in unit 3 beats a March row in unit 5. Days are
    // compared without their time, so of two rows of one day the higher key wins, even if the
    // other has a later time.
    auto rs = cn.OpenRecordset(QStringLiteral("Select UnitId, ") + rateCol + QStringLiteral(" from ") +
                                   QString::fromLatin1(src.table) + QStringLiteral(" where NewId = ? And PrdId = ? And ") +
                                   src.where +
                                   QStringLiteral(" And RateDate < ? order by (UnitId = ?) desc, "
                                                  "substr(RateDate, 1, 10) desc, ") +
                                   QString::fromLatin1(src.key) + QStringLiteral(" desc limit 1"),
                               params);
    if (rs.EOF_())
        return std::nullopt;
    return RateRow{std::int16_t(rs[0].toInt()), rs[1].toDouble()};
}

// The rate of a source per the unit asked for; 0 when it has none in force. *found tells
// whether a row was in force.
double SourceRate(const QString& label, db::Connection& cn, const RateSource& src, const QString& rateCol,
                  std::int16_t newId, std::int32_t prdId, const QDate& date, std::int16_t& unitId,
                  bool* found = nullptr)
{
    std::optional<RateRow> row;
    // A failed query returns before *found is written, so the caller must set it beforehand.
    if (const auto err = Attempt([&] { row = LatestRow(cn, src, rateCol, newId, prdId, date, unitId); })) {
        ShowNamedInfoBox(label, *err);
        return 0;
    }
    if (found)
        *found = row.has_value();
    // A row with rate 0 sets *found but gives no rate: GetPrdRate then goes on to the next source
    // and still keeps the party.
    if (!row || row->rate == 0)
        return 0;
    std::int16_t rowUnit = row->unitId;
    // One of the row's unit expressed in the unit asked for. A rate of 120 per box with 12 pieces
    // to the box gives 12 here, and 120 / 12 = 10 per piece.
    const double per = GetCnvQty(newId, prdId, rowUnit, unitId, 1);
    // Dividing doubles by zero raises no exception and would hand on an infinite rate, so the case
    // is reported as an error instead.
    if (per == 0) {
        ShowNamedInfoBox(label,
                         LibError{kErrDivisionByZero, QStringLiteral("Division by zero"), QString::fromUtf8(kLibErrSource)});
        return 0;
    }
    return row->rate / per;
}

const RateSource kGeneral{"PrtyWRate", "PrtyWRateId", QStringLiteral("RateType = '1'"), {}};
const QString kLabel = QStringLiteral("GetPrdRate");

// Anything but kPurRate gives the sales column, so callers rule out other kinds first.
QString RateColumn(std::int32_t kind)
{
    return kind == kPurRate ? QStringLiteral("PurRate") : QStringLiteral("SalRate");
}

// SalRate of the latest row of the current company's product in force at the date, by day;
// with a unit (toUnitId 0 or above) converted from the row's unit to it.
double LatestSalRate(const QString& label, db::Connection& cn, const QString& where, db::Params params,
                     std::int32_t prdId, const QDate& date, int toUnitId)
{
    const std::int16_t newId = App::state().intNewId;
    // Company and product go in front of the condition's own values because their question marks
    // come first. params is a by-value copy, so the caller's list is untouched.
    params.insert(params.begin(), {newId, prdId});
    params.push_back(stock::DayAfter(date));
    return ReadPart(OnFail::ShowBox, label, 0.0, [&] {
        // Unlike LatestRow this gives no preference to a unit: the latest day wins, and its rate
        // is converted afterwards.
        auto rs = cn.OpenRecordset(QStringLiteral("Select SalRate, UnitId from PrtyWRate where NewId = ? And PrdId = ? "
                                                  "And ") +
                                       where +
                                       QStringLiteral(" And RateDate < ? order by substr(RateDate, 1, 10) desc, "
                                                      "PrtyWRateId desc limit 1"),
                                   params);
        if (rs.EOF_())
            return 0.0;
        const double rate = rs[0].toDouble();
        // A negative unit asks for the rate as stored, in whatever unit the row has; 0 is a real
        // request and is converted.
        if (toUnitId < 0)
            return rate;
        return GetCnvRate(newId, prdId, int(rs[1].toInt()), toUnitId, 1, rate);
    });
}

} // namespace

double GetPrdRate(db::Connection& cn, const QDate& date, std::int32_t prdId, std::int16_t& unitId, std::int32_t& actId,
                  std::int16_t gdnId, std::int32_t kind, std::int16_t newId, std::int16_t mode)
{
    // Mode 1 leaves out every rate table. The connection, unit, party, godown, kind and company
    // passed are all ignored, and the rate comes back without unit conversion.
    if (mode == 1)
        return GetLstSalRate(App::state().cnYear, date, prdId);
    if (kind != kPurRate && kind != kSalRate)
        return 0;
    const QString rateCol = RateColumn(kind);

    // 0 means "no rate yet" from here on. If the party's row holds 0 and the godown's 25, the
    // result is 25 and the general rates are not read.
    double rate = 0;
    if (actId >= 1) {
        bool found = false;
        const RateSource party{"PrtyWRate", "PrtyWRateId", QStringLiteral("RateType = '2' And ActId = ?"), {actId}};
        rate = SourceRate(kLabel, cn, party, rateCol, newId, prdId, date, unitId, &found);
        // Not found means only that no row is in force at the date. The second query has no date
        // condition, so a party whose rates start later keeps its id.
        if (!found) {
            // A party without any rate row of the product is no party for the rates.
            const Found any = RecExists(cn, QStringLiteral("Select PrtyWRateId from PrtyWRate where NewId = ? And "
                                                           "PrdId = ? And RateType = '2' And ActId = ?"),
                                        {newId, prdId, actId});
            // actId is the caller's variable, and clearing it tells the caller that the party has
            // no rates. A failed check proves nothing, so the id then stays.
            if (!any && !any.failed())
                actId = 0;
        }
    }
    if (rate == 0 && gdnId > 0)
        rate = SourceRate(kLabel, cn, {"PrdGdnRate", "PGRId", QStringLiteral("GdnId = ?"), {gdnId}}, rateCol, newId, prdId, date,
                          unitId);
    if (rate == 0)
        rate = SourceRate(kLabel, cn, kGeneral, rateCol, newId, prdId, date, unitId);
    return rate;
}

// For callers that do not need the party id back: actId is a copy here, so its clearing is lost on
// return.
double GetPrdRate(db::Connection& cn, const QDate& date, std::int32_t prdId, int unitId, std::int32_t actId, int gdnId,
                  std::int32_t kind, std::int16_t newId, std::int16_t mode)
{
    // The other overload takes the unit by reference and needs a variable of exactly this type; it
    // also makes the call pick that overload and not this one again.
    std::int16_t unit = std::int16_t(unitId);
    return GetPrdRate(cn, date, prdId, unit, actId, std::int16_t(gdnId), kind, newId, mode);
}

// The general step of GetPrdRate on its own, with the box label chosen by the caller. unitId is a
// copy, so the caller's unit cannot change.
double GetGenRate(db::Connection& cn, const QDate& date, std::int32_t prdId, std::int16_t unitId, std::int32_t kind,
                  std::int16_t newId, const QString& label)
{
    if (kind != kPurRate && kind != kSalRate)
        return 0;
    return SourceRate(label, cn, kGeneral, RateColumn(kind), newId, prdId, date, unitId);
}

// The unnamed argument has no effect; the company is taken from the program state.
double GetGenSalRate(std::int32_t prdId, const QDate& date, std::int16_t, db::Connection& cn, int toUnitId)
{
    return LatestSalRate(QStringLiteral("GetGenSalRate"), cn, QStringLiteral("RateType = '1'"), {}, prdId, date,
                         toUnitId);
}

// Reads the party's own rows only: a party without one in force gets 0, not the general rate.
double GetPrtySalRate(std::int32_t actId, std::int32_t prdId, const QDate& date, std::int16_t, db::Connection& cn,
                      int toUnitId)
{
    return LatestSalRate(QStringLiteral("GetPrtySalRate"), cn, QStringLiteral("RateType = '2' And ActId = ?"), {actId},
                         prdId, date, toUnitId);
}

// Only documents of type kStdSales of the current company count. The rate is returned as the line
// holds it, per the line's own unit, and the last argument has no effect.
double GetLstSalRate(db::Connection& cnYear, const QDate& date, std::int32_t prdId, std::int32_t)
{
    try {
        // DocDate is ordered whole here, not cut to its day, so a stored time counts before SPId
        // and SPDetId settle what is left.
        auto rs = cnYear.OpenRecordset(
            QStringLiteral("Select SPDet.Rate from SP cross join SPDet on SPDet.SPId = SP.SPId where SPDet.PrdId = ? "
                           "And SP.NewId = ? And SP.DocId = ? And SP.DocDate < ? "
                           "order by SP.DocDate desc, SP.SPId desc, SPDet.SPDetId limit 1"),
            {prdId, App::state().intNewId, doc::kStdSales, stock::DayAfter(date)});
        return rs.EOF_() ? 0.0 : rs[0].toDouble();
    } catch (const std::exception& e) {
        ShowCodedInfoBox(QStringLiteral("Getting sal rate: "), LibError::From(e), ui::vbExclamation,
                         QStringLiteral("Informative message"));
        return 0;
    }
}

} // namespace lib
