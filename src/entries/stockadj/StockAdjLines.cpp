/*
 * Turns the text typed into a cell into a change of one stock adjustment line, or into a refusal
 * with its message. A code or name is looked up in PrdMst, and FillProduct then sets the product,
 * quantity, unit and rate; entries of unit, batch, expiry and amount adjust the line after that.
 * The product comes first because units and batch expiries are looked up by its id. The code, name
 * and unit rules catch exceptions, so a failed read comes back as a refusal.
 */
#include "entries/stockadj/StockAdjLines.h"

#include "lib/AppState.h"
#include "lib/BatchMaker.h"
#include "lib/LibFun01.h"
#include "lib/PrdRate.h"
#include "platform/db/Value.h"
#include "platform/ui/MsgBox.h"

#include <cmath>

namespace entries::stockadj {

namespace {

// Keeps the error itself on the refusal beside the text for the box, so the caller can still tell
// a failed read from a wrong entry.
lib::Result<> ReadFailed(const std::exception& e)
{
    const lib::LibError err = lib::LibError::From(e);
    lib::Refusal r = lib::Refuse(err.description, QStringLiteral("Informative message"), ui::vbInformation);
    r.error = err;
    return r;
}

// Reads the product and unit from the line, so both must be set before the call. The result is
// rounded to two decimals: 12.346 becomes 12.35.
double Rate(const StockAdjLine& line, const LineContext& cx, std::int32_t kind)
{
    lib::AppState& s = App::state();
    // The batch types ask for the rate with godown 0; the plain ones pass the header's godown.
    const int gdnId = cx.type && cx.type->batches ? 0 : cx.gdnId;
    return std::round(lib::GetPrdRate(s.cnMaster, cx.docDate, line.prdId, line.unitId, 0, gdnId, kind, s.intNewId) *
                      100.0) /
           100.0;
}

// The product found: its names, one of its base unit at the rate of the window's kind.
void FillProduct(StockAdjLine& line, std::int32_t prdId, const LineContext& cx)
{
    lib::AppState& s = App::state();
    auto rs = s.cnMaster.OpenRecordset(QStringLiteral("Select PrdCode, PrdName, PrdUnit1Id from PrdMst where PrdId = ?"),
                                       {prdId});
    line.prdId = prdId;
    line.prdCode = rs[0].toString();
    line.prdName = rs[1].toString();
    // Replaces whatever quantity the line had, also when the product is changed.
    line.qty = 1;
    line.unitId = std::int32_t(rs[2].toInt());
    line.unitName =
        lib::GetScalarOrThrow(s.cnMaster, QStringLiteral("Select UnitSName from UnitMst where UnitId = ?"), {line.unitId})
            .toString();
    const bool shortage = cx.type && cx.type->shortage;
    line.rate = Rate(line, cx, shortage ? lib::kSalRate : lib::kPurRate);
    // The stored batch belonged to the product the line had before.
    line.prdEntId = 0;
}

} // namespace

lib::Result<> LineByCode(StockAdjLine& line, const QString& text, const LineContext& cx)
{
    try {
        lib::AppState& s = App::state();
        // Products may be saved without a code: a blank code names none of them.
        const auto id = text.trimmed().isEmpty()
                            ? 0
                            : std::int32_t(lib::GetScalarOrThrow(s.cnMaster,
                                                                 QStringLiteral("Select PrdId from PrdMst where NewId = ? "
                                                                                "And upper(trim(PrdCode)) = ?"),
                                                                 {s.intNewId, text.trimmed().toUpper()})
                                               .toInt());
        if (id <= 0)
            return lib::Refuse(QStringLiteral("There is no product with this code!"), QStringLiteral("Validation message"));
        FillProduct(line, id, cx);
        // Has to follow FillProduct, which puts the master's spelling of the code here.
        line.prdCode = text;   // as typed
    } catch (const std::exception& e) {
        return ReadFailed(e);
    }
    return {};
}

lib::Result<> LineByName(StockAdjLine& line, const QString& text, const LineContext& cx)
{
    try {
        lib::AppState& s = App::state();
        const auto id = std::int32_t(
            lib::GetScalarOrThrow(s.cnMaster,
                                  QStringLiteral("Select PrdId from PrdMst where NewId = ? And upper(trim(PrdName)) = ?"),
                                  {s.intNewId, text.trimmed().toUpper()})
                .toInt());
        if (id <= 0)
            return lib::Refuse(QStringLiteral("The following product not found in master.\r\n") + text,
                               QStringLiteral("Informative message"));
        // Confirming the same name keeps the quantity, unit and rate already entered. LineByCode
        // has no such test and fills the line again each time.
        if (id != line.prdId)
            FillProduct(line, id, cx);
    } catch (const std::exception& e) {
        return ReadFailed(e);
    }
    return {};
}

lib::Result<> LineUnit(StockAdjLine& line, const QString& text, const LineContext& cx)
{
    try {
        const std::int32_t id = ProductUnitByName(line.prdId, text);
        if (id <= 0)
            return UnitNotFound(text);
        // Compared before unitId is overwritten, so that choosing the same unit again keeps a rate
        // typed by hand.
        const bool changed = id != line.unitId;
        line.unitId = id;
        // Takes the master's spelling of the name instead of the typed one.
        for (const ProductUnit& u : ProductUnits(line.prdId))
            if (u.unitId == id)
                line.unitName = u.name;
        if (changed && cx.type && !cx.type->batches)
            line.rate = Rate(line, cx, lib::kPurRate);
    } catch (const std::exception& e) {
        return ReadFailed(e);
    }
    return {};
}

lib::Result<> LineBatch(StockAdjLine& line, const QString& text)
{
    line.batchNo = text;
    // The number is accepted in any case. When no expiry is found for it, the one already on the
    // line stays.
    if (line.prdId > 0)
        if (const std::optional<QString> expiry = lib::ShownExpiryOfNumber(line.prdId, text))
            line.expiry = *expiry;
    return {};
}

lib::Result<> LineExpiry(StockAdjLine& line, const QString& text)
{
    if (text.trimmed().isEmpty()) {
        line.expiry.clear();
        return {};
    }
    // Parsed and written back in one format, however the date was typed. An invalid date leaves
    // the earlier expiry in place.
    const QDate date = db::Value(text.trimmed()).toDate();
    if (!date.isValid())
        return lib::Refuse(QStringLiteral("Invalid expiry date."), QStringLiteral("Validation message"));
    line.expiry = date.toString(QStringLiteral("dd/MMM/yyyy"));
    return {};
}

void LineAmount(StockAdjLine& line, double amount)
{
    // With no quantity the rate is 0, which avoids dividing by zero. Rounding can move the amount:
    // 100 for 3 gives a rate of 33.33, and the amount then shows as 99.99.
    line.rate = line.qty > 0 ? std::round(amount / line.qty * 100.0) / 100.0 : 0.0;
}

} // namespace entries::stockadj
