/*
 * Puts a product on a bill line and fills in what follows from it. The text typed is resolved to a
 * product id, the product's master row is read, and FillProductLine sets unit, quantity, rates and
 * tax settings before CalLine works out the money. When batches are spread over several rows,
 * CompleteBatchLines copies the shared settings to those rows and computes each one from its own
 * figures. Header values and options arrive in an EntryEnv, while connections and company ids come
 * from App::state(). Lookups run through LineStep share the caller's error list, and their results
 * start at 0 or empty.
 */
#include "entries/document/SalesLineEntry.h"

#include "lib/DocIds.h"
#include "lib/AppState.h"
#include "lib/BatchRates.h"
#include "lib/LibFun01.h"
#include "lib/PrdDocVal.h"
#include "lib/PrdRate.h"
#include "lib/StkVal.h"
#include "lib/TaxCalc.h"
#include "masters/ProductSearch.h"

#include <algorithm>

namespace entries {

namespace {

// Inward document types whose latest line gives the purchase rate per first unit.
const QString kPurRateDocIds = QLatin1String(lib::doc::kPurRateInDocIds);

// The tax type (field 11) or tax rate (field 18) of the product's latest line in the bill's own
// kind of document, else in purchases, else in the opening stock: the first above 0.
double LatestTaxValue(std::int32_t prdId, int docId, int field)
{
    // Type and rate are looked up by separate calls, so they may come from different documents.
    // With a type of 0 in the bill's own kind of document and 2 in purchases, the result is 2.
    lib::AppState& s = App::state();
    for (const int source : {docId, lib::doc::kPurchase, lib::doc::kOpeningStock}) {
        const double v = lib::GetPrdDocVal(s.cnYear, prdId, source, s.intNewId, s.intOldId, 1, field);
        // The caller cuts a tax type to int, so a value below 1 would end as 0 and is passed over.
        // A rate of 0.5 is a usable percentage and counts.
        if (field == lib::kFldTaxType ? v >= 1 : v > 0)
            return v;
    }
    return 0;
}

// A line's values once its quantity, rate and tax settings are known: actual rate by the tax
// base, amount and discount, reverse discount, tax, total and profit.
void ComputeBatchLine(SalesLine& l, const LineCtx& c, LineErrors& errors)
{
    // CalLineAmt multiplies by actRate and none of the later steps derives it, so it must be set
    // first. After that the order matters too: the tax deducts both discounts and the total reads
    // the tax.
    l.actRate = c.TaxOnRate() ? R2(lib::GetNetOfTaxRate(l.rate, l.qty, l.sTaxRate, 0, l.taxCode)) : l.rate;
    CalLineAmt(l);
    CalTaxRevDisc(l, c, errors);
    CalLineTax(l, c, TaxForm::Plain);
    CalLineTotal(l, c);
    CalLineProfit(l);
}

} // namespace

// The line's prdId and unitId go into the lookup, so both must be set before the call.
double LastPurchaseRate(const SalesLine& l, const EntryEnv& env, int which, LineErrors& errors)
{
    lib::AppState& s = App::state();
    double rate = 0;
    LineStep(errors, [&] {
        rate = lib::GetLastPrdRate(s.cnSystem, s.cnMaster, s.cnYear, s.intNewId, s.intOldId, env.billDate, l.prdId,
                                   QString::number(lib::doc::kPurchase), env.partyId, env.gdnId, env.locId,
                                   std::int16_t(l.unitId), which);
    });
    return rate;
}

// Takes a snapshot of the header, the options and the footer's tax. A later change of party, date,
// godown or footer tax reaches product entry only through a new EntryEnv.
EntryEnv MakeEntryEnv(const SalesBill& bill, const SalesOptions& options, std::int32_t spId)
{
    EntryEnv env;
    env.opt = options;
    env.ctx = MakeLineCtx(bill, options);
    env.billDate = bill.header.docDate;
    env.partyId = bill.header.partyId;
    env.gdnId = std::int16_t(bill.header.gdnId);
    env.locId = App::state().intLocId;
    env.spId = spId;
    return env;
}

std::int32_t FindPrdByCode(const QString& code, LineErrors& errors)
{
    // Products may be saved without a code: a blank code names none of them.
    if (code.trimmed().isEmpty())
        return 0;
    lib::AppState& s = App::state();
    std::int32_t id = 0;
    LineStep(errors, [&] {
        // Both sides are trimmed and put in upper case, so " ab1 " finds a product stored as
        // "Ab1".
        id = std::int32_t(lib::GetScalarOrThrow(s.cnMaster,
                                                QStringLiteral("Select PrdId from PrdMst where NewId = ? And "
                                                               "Upper(Trim(PrdCode)) = ?"),
                                                {s.intNewId, code.trimmed().toUpper()})
                              .toInt());
    });
    return id > 0 ? id : 0;
}

std::int32_t FindPrdByCodeOrName(const QString& text, LineErrors& errors, EntryBy& by)
{
    by = EntryBy::Code;
    // The code wins: a text that is one product's code and also the start of another's name gives
    // the first. When nothing is found, by stays at Code.
    if (const std::int32_t id = FindPrdByCode(text, errors))
        return id;
    std::int32_t id = 0;
    LineStep(errors, [&] { id = masters::FindProductByNameStart(App::state().cnMaster, App::state().intNewId, text); });
    if (id > 0)
        by = EntryBy::Name;
    return id > 0 ? id : 0;
}

ProductChoice ReadProductChoice(std::int32_t prdId, LineErrors& errors)
{
    ProductChoice p;
    p.id = prdId;
    LineStep(errors, [&] {
        auto rs = App::state().cnMaster.OpenRecordset(
            QStringLiteral("Select PrdName, PrdCode, PrdUnit1Id, PrdNoCtrl from PrdMst where PrdId = ?"), {prdId});
        // An id without a master row comes back with only its id filled.
        if (rs.EOF_())
            return;
        p.name = rs[0].toString();
        p.code = rs[1].toString();
        p.unit1 = std::int32_t(rs[2].toInt());
        p.noCtrl = rs[3].toString();
    });
    return p;
}

void FillProductLine(SalesLine& l, const ProductChoice& product, const EntryEnv& env, EntryBy by, LineErrors& errors)
{
    lib::AppState& s = App::state();
    const LineCtx& c = env.ctx;
    l.prdId = product.id;
    l.prdName = product.name;
    // Entered by code, the line keeps the code already in its cell.
    if (by == EntryBy::Name)
        l.prdCode = product.code;
    // The unit goes in before the rate lookups, because LastPurchaseRate and SystemRate both ask
    // for a rate in the line's unit.
    l.unitId = product.unit1;
    LineStep(errors, [&] {
        l.unit = lib::GetScalarOrThrow(s.cnMaster, QStringLiteral("Select UnitSName from UnitMst where UnitId = ?"),
                                       {l.unitId})
                     .toString();
    });
    l.noCtrl = product.noCtrl;
    // A product put in place of another leaves nothing of the other's batch.
    l.batch.clear();
    l.expiry.clear();
    l.prdEntId = 0;
    l.batchBal = 0;
    l.qty = l.BatchControlled() ? 0 : 1;

    double rate = LastPurchaseRate(l, env, 1, errors);
    // A rate system that applies replaces the purchase rate even when it returns 0; only nullopt
    // lets the purchase rate stand.
    if (const std::optional<double> system = SystemRate(l, env))
        rate = *system;
    l.rate = R2(rate);
    l.purRate = R2(lib::PrdCurRateNo(s.cnYear, s.intNewId, s.intOldId, env.billDate, l.prdId, kPurRateDocIds,
                                     QStringLiteral("Tns"), QStringLiteral("Pur"), env.gdnId, env.locId, 0));
    l.mrp = R2(LastPurchaseRate(l, env, 2, errors));
    // Per first unit (the line's unit now), so a later change of unit converts them.
    l.mrpBase = l.mrp;
    // SetLineUnit converts batchRate, not the rate on the line. Without a batch to supply it, the
    // rate found here becomes that base.
    if (!l.BatchControlled())
        l.batchRate = l.rate;
    l.actRate = l.rate;

    // With the tax in the footer the line gets no tax settings of its own, and an entry by code
    // leaves those on the line as they are.
    if (by == EntryBy::Name && !c.TaxInFooter()) {
        LineStep(errors, [&] {
            l.taxCode = int(LatestTaxValue(l.prdId, c.docId, lib::kFldTaxType));
            l.sTaxRate = LatestTaxValue(l.prdId, c.docId, lib::kFldTaxRate);
            if (l.taxCode > 0)
                l.taxType = TaxTypeName(l.taxCode);
        });
    }
    CalLine(l, c, errors);
}

std::optional<double> SystemRate(const SalesLine& l, const EntryEnv& env)
{
    lib::AppState& s = App::state();
    if (env.opt.strRateSys == QLatin1String("9"))
        return R2(lib::GetGenSalRate(l.prdId, env.billDate, s.intNewId, s.cnMaster, int(l.unitId)));
    if (env.opt.strRateSys == QLatin1String("A"))
        return R2(lib::GetPrtySalRate(env.partyId, l.prdId, env.billDate, s.intNewId, s.cnMaster, int(l.unitId)));
    return std::nullopt;
}

void CompleteBatchLines(SalesBill& bill, size_t current, const std::vector<size_t>& touched, const EntryEnv& env,
                        EntryBy by, LineErrors& errors)
{
    if (current >= bill.lines.size())
        return;
    // A copy, because touched may hold the current line itself and the loop rewrites the lines in
    // place.
    const SalesLine entered = bill.lines[current];
    for (const size_t index : touched) {
        if (index >= bill.lines.size())
            continue;
        SalesLine& l = bill.lines[index];
        // Quantity, batch, unit, rate and MRP are not carried over, so each row is computed from
        // its own.
        if (index != current) {
            l.prdId = entered.prdId;
            l.prdCode = entered.prdCode;
            l.prdName = entered.prdName;
            l.noCtrl = entered.noCtrl;
            l.discRate = entered.discRate;
            l.taxType = entered.taxType;
            l.sTaxRate = entered.sTaxRate;
            l.taxCode = entered.taxCode;
            l.addOth = entered.addOth;
            l.lessOth = entered.lessOth;
            l.dcNo = entered.dcNo;
            l.dcId = entered.dcId;
        }
        // This must come before ComputeBatchLine, which derives the actual rate, amount and profit
        // from l.rate.
        if (by == EntryBy::Name)
            if (const std::optional<double> system = SystemRate(l, env))
                l.rate = *system;
        ComputeBatchLine(l, env.ctx, errors);
    }
}

std::vector<UnitItem> ProductUnits(std::int32_t prdId, LineErrors& errors)
{
    std::vector<UnitItem> units;
    LineStep(errors, [&] {
        lib::AppState& s = App::state();
        auto rs = s.cnMaster.OpenRecordset(
            QStringLiteral("Select PrdUnit1Id, PrdUnit1Id2, PrdUnit1Id3 from PrdMst where PrdId = ?"), {prdId});
        if (rs.EOF_())
            return;
        for (int i = 0; i < 3; ++i) {
            const auto unitId = std::int32_t(rs[i].toInt());
            // Unused unit slots hold 0 and repeated ids are dropped, so slots of 5, 0 and 5 give a
            // single item, while the order of the slots is kept.
            if (unitId <= 0)
                continue;
            const bool listed = std::any_of(units.begin(), units.end(), [&](const UnitItem& u) { return u.unitId == unitId; });
            if (listed)
                continue;
            units.push_back({unitId, lib::GetScalarOrThrow(s.cnMaster,
                                                           QStringLiteral("Select UnitSName from UnitMst where UnitId = ?"),
                                                           {unitId})
                                         .toString()});
        }
    });
    return units;
}

} // namespace entries
