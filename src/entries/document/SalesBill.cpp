/*
 * Supplies the bill's shared helpers: tax names, rounding, and the options that steer its rules.
 * The options come from two places, the form's option digits and one NewRes1 string picked apart
 * by position.
 */
#include "entries/document/SalesBill.h"

#include "lib/AppState.h"
#include "lib/LibFun01.h"
#include "settings/CompanyPrefs.h"
#include "settings/FormOpt.h"
#include "settings/OptString.h"

namespace entries {

QString TaxTypeName(int code)
{
    // The codes have gaps, so the list is searched, not indexed: 6 gives "VATI", while 5 gives an
    // empty name.
    for (const TaxTypeItem& t : kTaxTypes)
        if (t.code == code)
            return QString::fromLatin1(t.name);
    return QString();
}

double R2(double value)
{
    return lib::R2(value);
}

SalesOptions ReadSalesOptions(int pubSalCash)
{
    lib::AppState& s = App::state();
    SalesOptions o;
    // The caller decides this one; footerTaxToo is not read here and keeps its default of false.
    o.pubSalCash = pubSalCash;
    const settings::FormOpts form = settings::ReadFormOpts(QStringLiteral("FrmSalesPhrmI"));
    o.iTaxPos = form.Digit(settings::formopt::kTaxPos);
    o.iMRPRate = form.Digit(settings::formopt::kTaxWhat);
    o.intAddOthOpt = form.Digit(settings::formopt::kAddOth);
    const QString res1 =
        lib::GetScalar(s.cnSystem, QStringLiteral("Select NewRes1 from NewMst where NewId = ?"), {s.intNewId}).toString();
    o.strRateSys = settings::OptChar(res1, settings::pref::kSalesRateSystem);
    o.intGenRateUpd = settings::OptDigit(res1, settings::pref::kGenRateUpdate);
    o.intPrtyRateUpd = settings::OptDigit(res1, settings::pref::kPartyRateUpdate);
    o.intPrnMode = settings::OptDigit(res1, settings::pref::kPrintMode);
    return o;
}

} // namespace entries
