/*
 * Applies what is typed into a transfer line: a rule parses the text, refuses it or writes it to
 * the line, and in most cases ends in ComputeLine, which derives discount, tax and total again. A
 * product entry resets the batch fields, the batch then supplies balance and rates per first unit,
 * and the quantity and unit rules convert from those. Database reads go through the connections in
 * the shared AppState. Their failures become refusals through TrfGuarded, except in StockistRates,
 * which shows its own box and returns nothing.
 */
#include "entries/transfer/TransferLines.h"

#include "entries/document/SalesLineEntry.h"
#include "lib/AppState.h"
#include "lib/BatchRates.h"
#include "lib/LibFun01.h"
#include "lib/PrdDocVal.h"
#include "lib/PrdRate.h"
#include "lib/TaxCalc.h"
#include "lib/UnitCnv.h"
#include "platform/db/Value.h"
#include "platform/ui/MsgBox.h"

#include <optional>

namespace entries {

namespace {

const QString kLineStepTitle = QStringLiteral("Inmformation Message");

// For entries turned down without a message, such as a quantity of 0 or an unknown tax caption.
lib::Refusal TrfSilent()
{
    return lib::Refuse(QString(), QString());
}

// A rule's reads: a failure refuses with the step's box.
template <class F>
lib::Result<> TrfGuarded(const QString& label, F&& f)
{
    // Empty until f has returned. Attempt hands back an error when f throws, so the dereference at
    // the end is reached with a value present.
    std::optional<lib::Result<>> out;
    if (const auto err = lib::Attempt([&] { out = f(); }))
        return lib::Refuse(label + QString::number(err->number) + QLatin1Char(' ') + err->description, kLineStepTitle);
    return *out;
}

// What the fill needs of a product's master row. The noCtrl text is trimmed on reading, and "1"
// marks a product kept in batches.
struct TrfProductRow {
    std::int32_t prdId = 0;
    QString code, name, noCtrl;
    std::int32_t unitId = 0;
};

// The column name is put into the statement's text, since a name can't be bound as a parameter;
// pass a fixed literal, as both callers do. The typed text is bound, trimmed and in upper case, so
// " ab1 " finds "AB1".
std::optional<TrfProductRow> TrfProductBy(const char* column, const QString& text)
{
    // Products may be saved without a code: a blank code (or name) names none of them.
    if (text.trimmed().isEmpty())
        return std::nullopt;
    lib::AppState& s = App::state();
    auto rs = s.cnMaster.OpenRecordset(QStringLiteral("Select PrdId, PrdCode, PrdName, PrdUnit1Id, PrdNoCtrl from PrdMst "
                                                      "where NewId = ? And upper(trim(%1)) = ?")
                                           .arg(QLatin1String(column)),
                                       {s.intNewId, text.trimmed().toUpper()});
    if (rs.EOF_() || rs[0].toInt() < 1)
        return std::nullopt;
    // The struct has noCtrl before unitId while the query selects the unit first, hence index 4
    // ahead of 3. Keep both orders in mind when adding a column.
    return TrfProductRow{std::int32_t(rs[0].toInt()), rs[1].toString(), rs[2].toString(), rs[4].toString().trimmed(),
                      std::int32_t(rs[3].toInt())};
}

QString TrfUnitShortName(std::int32_t unitId)
{
    lib::AppState& s = App::state();
    return lib::GetScalarOrThrow(s.cnMaster, QStringLiteral("Select UnitSName from UnitMst where UnitId = ?"), {unitId})
        .toString();
}

// The product fill: what a product entered by code or name puts on its line.
void TrfFillProduct(TransferLine& l, const TrfProductRow& p, std::int32_t rateGdnId, const TransferLineEnv& env)
{
    lib::AppState& s = App::state();
    l.prdId = p.prdId;
    l.prdCode = p.code;
    l.prdName = p.name;
    l.unitId = p.unitId;
    l.unitName = TrfUnitShortName(p.unitId);
    l.batchControlled = p.noCtrl == QLatin1String("1");
    // A batch line starts at 0 and waits for the batch to be picked; other products start at one
    // unit.
    l.qty = l.batchControlled ? 0 : 1;
    l.rate = R2(lib::GetPrdRate(s.cnMaster, env.docDate, p.prdId, int(p.unitId), 0, int(rateGdnId), lib::kSalRate,
                                std::int16_t(s.intNewId)));
    // The previous batch belonged to the previous product, so its id, balance and rates must not
    // survive the change. The discount rate, tax rate and tax code are left alone, and ComputeLine
    // applies them to the new product.
    l.batch.clear();
    l.expiry.clear();
    l.prdEntId = 0;
    l.balance = 0;
    l.batchRate = 0;
    l.mrp = l.mrpBase = 0;
    ComputeLine(l, env);
}

// The tax type and rate of the product's latest transfer, else its latest purchase, else its
// opening stock.
void TrfTaxFromEarlierDocuments(TransferLine& l, const TransferLineEnv& env)
{
    lib::AppState& s = App::state();
    const auto newId = std::int16_t(s.intNewId), oldId = std::int16_t(s.intOldId);
    int t = 0;
    // The first document type with a tax type of 1 or more wins, so the order of this list is the
    // order of preference. If none has one, t ends at 0 and the tax code is cleared.
    for (const int docId : {kTransferOutDoc, 92, 99}) {
        t = int(lib::GetPrdDocVal(s.cnYear, l.prdId, docId, newId, oldId, 1, lib::kFldTaxType));
        if (t >= 1)
            break;
    }
    l.taxCode = t > 0 ? QString::number(t) : QString();
    l.sTaxRate = lib::GetPrdDocVal(s.cnYear, l.prdId, kTransferOutDoc, newId, oldId, 1, lib::kFldTaxRate);
    ComputeLine(l, env);
}

// Keeps LineAmountTyped from dividing by a quantity of 0.
lib::Result<> TrfNeedsQty(const TransferLine& l)
{
    if (l.qty > 0)
        return {};
    return TrfSilent();
}

} // namespace

namespace {

// The sales invoice's tax list less its service tax.
bool TrfTransferOffers(int code)
{
    // The caption list, the caption lookup and LineTaxType share this test, so a caption that is
    // not listed can't be typed either.
    return code != kTaxSTax;
}

} // namespace

QStringList TransferTaxNames()
{
    QStringList names;
    for (const TaxTypeItem& t : kTaxTypes)
        if (TrfTransferOffers(t.code))
            names << QString::fromLatin1(t.name);
    return names;
}

QString TransferTaxName(int code)
{
    return TrfTransferOffers(code) ? TaxTypeName(code) : QString();
}

int TaxCodeOf(const TransferLine& l)
{
    return int(db::Val(l.taxCode));
}

double LineAmountOf(const TransferLine& l)
{
    return R2(l.qty * l.rate);
}

// Works from quantity, rate, discount rate, tax rate, MRP and tax code, and overwrites the derived
// values. For 3 at 33.33 with 10 % discount the amount is 99.99 and the discount 10.00; a tax of
// 4.50 on top gives 94.49, while with the tax in the footer the total stays 89.99.
void ComputeLine(TransferLine& l, const TransferLineEnv& env)
{
    const double amount = LineAmountOf(l);
    const int t = TaxCodeOf(l);
    l.discVal = R2(amount * l.discRate / 100);
    // The base on the rate takes the unrounded product of quantity and rate, less the rounded
    // discount. A taxBase other than 2 means the MRP, so a line whose MRP is still 0 has a base of
    // 0.
    const double base = env.taxBase == 2 ? l.qty * l.rate - l.discVal : l.qty * l.mrp;
    // CalcTax works in both directions: given a rate and a value of 0 it yields the value, and
    // LineTaxValue passes 0 and the value to get the rate.
    l.sTaxVal = R2(lib::CalcTax(base, l.sTaxRate, 0, t));
    // An inclusive tax is inside the amount already.
    const bool addTax = env.taxPos != 1 && t != lib::kTaxTypeInclusive;
    l.total = R2(amount - l.discVal + (addTax ? l.sTaxVal : 0));
}

lib::Result<> LineByCode(TransferLine& l, const QString& text, const TransferLineEnv& env)
{
    return TrfGuarded(QStringLiteral("(Validating) "), [&]() -> lib::Result<> {
        const std::optional<TrfProductRow> p = TrfProductBy("PrdCode", text);
        if (!p)
            return lib::Refuse(QStringLiteral("There is no product with this code!"),
                               QStringLiteral("Validation message"));
        TrfFillProduct(l, *p, env.fromGdnId, env);
        // Puts the text back as typed, with its case and spaces, over the code the fill took from
        // the master.
        l.prdCode = text;
        return {};
    });
}

lib::Result<> LineByName(TransferLine& l, const QString& text, const TransferLineEnv& env)
{
    return TrfGuarded(QStringLiteral("(Key Press) "), [&]() -> lib::Result<> {
        const std::optional<TrfProductRow> p = TrfProductBy("PrdName", text);
        if (!p)
            return lib::Refuse(QStringLiteral("The following product not found in master.\n") + text,
                               QStringLiteral("Informative message"));
        TrfFillProduct(l, *p, 0, env);
        // Must follow the fill, which sets the product id that these lookups go by. It computes
        // the line a second time, now with the tax found.
        TrfTaxFromEarlierDocuments(l, env);
        return {};
    });
}

void LineBatchTaken(TransferLine& l, const TransferLineEnv& env)
{
    // Rounded before computing, so the amount follows from the two-decimal rate the line keeps.
    l.rate = R2(l.rate);
    ComputeLine(l, env);
}

lib::Result<> LineQty(TransferLine& l, const QString& text, const TransferLineEnv& env)
{
    const double qty = db::Val(text);
    if (qty <= 0)
        return TrfSilent();
    // The balance is in the first unit, so the typed quantity is converted before the two are
    // compared. With a balance of 30 pieces and a box of 12, 2 boxes (24) pass and 3 boxes (36)
    // are refused.
    if (l.batchControlled) {
        const lib::AppState& s = App::state();
        double inFirst = 0;
        if (auto r = TrfGuarded(QStringLiteral("(Validating) "), [&]() -> lib::Result<> {
                inFirst = lib::GetCnvQtyOrThrow(std::int16_t(s.intNewId), l.prdId, int(l.unitId), 0, qty);
                return {};
            });
            !r)
            return r;
        // Both are rounded, so a tiny conversion remainder does not refuse the whole balance.
        if (R2(inFirst) > R2(l.balance))
            return lib::Refuse(QStringLiteral("This is more than balance quantity!"),
                               QStringLiteral("Validation message"));
    }
    // Written after the checks, so a refused quantity leaves the line untouched.
    l.qty = qty;
    ComputeLine(l, env);
    return {};
}

lib::Result<> LineRate(TransferLine& l, const QString& text, const TransferLineEnv& env)
{
    const double rate = db::Val(text);
    if (rate < 0)
        return TrfSilent();
    l.rate = R2(rate);
    ComputeLine(l, env);
    return {};
}

// The typed amount is not stored; it sets the rate, and the amount shown may differ slightly. For
// a quantity of 3 and a typed 100, the rate becomes 33.33 and the amount 99.99.
lib::Result<> LineAmountTyped(TransferLine& l, const QString& text, const TransferLineEnv& env)
{
    if (auto r = TrfNeedsQty(l); !r)
        return r;
    const double amount = db::Val(text);
    if (amount < 0)
        return TrfSilent();
    // The rate to the paisa; the amount then follows from it.
    l.rate = R2(amount / l.qty);
    ComputeLine(l, env);
    return {};
}

lib::Result<> LineTaxRate(TransferLine& l, const QString& text, const TransferLineEnv& env)
{
    l.sTaxRate = R2(db::Val(text));
    ComputeLine(l, env);
    return {};
}

lib::Result<> LineTaxValue(TransferLine& l, const QString& text, const TransferLineEnv& env)
{
    const double value = db::Val(text);
    const double amount = LineAmountOf(l);
    const double base = env.taxBase == 2 ? amount - l.discVal : l.qty * l.mrp;
    // The implied rate is stored as well, so a later change of quantity or rate computes the tax
    // from it and replaces the typed value.
    l.sTaxRate = R2(lib::CalcTax(base, 0, value, TaxCodeOf(l)));
    // Sets tax value and total from the rounded rate, so both are written again below. On a base
    // of 300, a typed 10 gives a plain rate of 3.33, which would come back as 9.99.
    ComputeLine(l, env);
    // The typed value stands (the rate it implies is rounded).
    l.sTaxVal = R2(value);
    // The same rule for adding the tax as in ComputeLine; change the two together.
    const bool addTax = env.taxPos != 1 && TaxCodeOf(l) != lib::kTaxTypeInclusive;
    l.total = R2(amount - l.discVal + (addTax ? l.sTaxVal : 0));
    return {};
}

lib::Result<> LineTaxType(TransferLine& l, const QString& text, const TransferLineEnv& env)
{
    if (text.trimmed().isEmpty()) {
        // Only the type is cleared. The tax rate stays on the line and is still passed to CalcTax.
        l.taxCode.clear();
        ComputeLine(l, env);
        return {};
    }
    for (const TaxTypeItem& t : kTaxTypes)
        if (TrfTransferOffers(t.code) && QString::fromLatin1(t.name).compare(text.trimmed(), Qt::CaseInsensitive) == 0) {
            l.taxCode = QString::number(t.code);
            ComputeLine(l, env);
            return {};
        }
    return TrfSilent();
}

lib::Result<> LineUnit(TransferLine& l, const QString& text, const TransferLineEnv& env)
{
    if (text.trimmed().isEmpty()) {
        // Clearing the unit leaves quantity, rate and amounts as they were.
        l.unitId = 0;
        l.unitName.clear();
        return {};
    }
    return TrfGuarded(QStringLiteral("(Key Press) "), [&]() -> lib::Result<> {
        LineErrors errors;
        const std::vector<UnitItem> units = ProductUnits(l.prdId, errors);
        // ProductUnits reports its errors in a list; throwing the first one lets TrfGuarded turn
        // it into a refusal.
        if (!errors.empty())
            throw std::runtime_error(errors.front().description.toStdString());
        for (const UnitItem& u : units) {
            if (u.name.trimmed().compare(text.trimmed(), Qt::CaseInsensitive) != 0)
                continue;
            const auto newId = std::int16_t(App::state().intNewId);
            l.unitId = u.unitId;
            l.unitName = u.name;
            // The quantity becomes the whole balance in the new unit, whatever was typed before.
            // Starting from the first-unit figures also avoids rounding twice when units are
            // switched repeatedly. If 12 pieces make a box, a balance of 24 gives 2, and a batch
            // rate of 5 gives 60.
            l.qty = lib::GetCnvQtyOrThrow(newId, l.prdId, 0, int(u.unitId), l.balance);
            l.rate = R2(lib::GetCnvRateOrThrow(newId, l.prdId, 0, int(u.unitId), 1, l.batchRate));
            l.mrp = R2(lib::GetCnvRateOrThrow(newId, l.prdId, 0, int(u.unitId), 1, l.mrpBase));
            ComputeLine(l, env);
            // Comes after the unit is set, since the rates are wanted per unit of the line. A
            // failure in it shows a box but does not undo the unit change.
            StockistRates(l, env.docDate);
            return {};
        }
        return lib::Refuse(QStringLiteral("The following Unit not found in master.\n") + text,
                           QStringLiteral("Informative message"));
    });
}

QStringList TransferUnitNames(std::int32_t prdId)
{
    LineErrors errors;
    QStringList names;
    for (const UnitItem& u : ProductUnits(prdId, errors))
        names << u.name;
    return names;
}

void StockistRates(TransferLine& l, const QDate& date)
{
    if (l.prdId <= 0)
        return;
    lib::AppState& s = App::state();
    // Cleared first, so a product without an earlier purchase, or a failed read, ends with 0 and
    // not with the rates of another batch or unit.
    l.stockistRate = l.retailRate = 0;
    const auto err = lib::Attempt([&] {
        // A batch moves with its own rates, whichever line brought it in (a purchase, the
        // opening stock, an excess, an earlier transfer), so the godown it goes to offers them.
        if (l.prdEntId > 0) {
            const lib::LineBatchRates rates = lib::GetBatchLineRatesOrThrow(
                std::int16_t(s.intNewId), std::int16_t(s.intOldId), l.prdEntId, date, std::int16_t(l.unitId), 0, 0);
            l.stockistRate = R2(rates.rate1);
            l.retailRate = R2(rates.rate2);
            return;
        }
        // A product without batches by its typed texts.
        auto rs = s.cnYear.OpenRecordset(QStringLiteral("Select SPDet.UnitId, SPDet.Disc2Rate, SPDet.Disc2Val from SP "
                                                        "inner join SPDet on SPDet.SPId = SP.SPId where SP.NewId = ? "
                                                        "And SP.OldId = ? And SPDet.PrdId = ? And SP.DocId = 92 And "
                                                        "upper(trim(coalesce(SPDet.RgEntNo, ''))) = ? And "
                                                        "upper(trim(coalesce(SPDet.RgPgNo, ''))) = ? And SP.DocDate "
                                                        "<= ? order by SP.DocDate Desc, SPDet.SPDetId Desc"),
                                         {s.intNewId, s.intOldId, l.prdId, l.batch.trimmed().toUpper(),
                                          l.expiry.trimmed().toUpper(), date});
        if (rs.EOF_())
            return;
        const int unitId = rs[0].toInt();
        double stockist = rs[1].toDouble(), retail = rs[2].toDouble();
        // The purchase may have been made in another unit. A retail rate of 120 per box of 12
        // becomes 10 for a line in pieces.
        if (unitId != int(l.unitId)) {
            const auto newId = std::int16_t(s.intNewId);
            stockist = lib::GetCnvRateOrThrow(newId, l.prdId, unitId, int(l.unitId), 1, stockist);
            retail = lib::GetCnvRateOrThrow(newId, l.prdId, unitId, int(l.unitId), 1, retail);
        }
        // Both rates are written after both conversions have succeeded, so a failure does not
        // leave one new rate beside a zero.
        l.stockistRate = R2(stockist);
        l.retailRate = R2(retail);
    });
    if (err)
        ui::MsgBox(QStringLiteral("(GetStkRate) ") + QString::number(err->number) + QLatin1Char(' ') + err->description,
                   ui::vbInformation, kLineStepTitle);
}

} // namespace entries
