/*
 * Works out a counter line's discount, tax and total, and reads the setting that picks what the
 * tax is worked on. The value from ReadTaxBase is the taxBase that Recalc expects.
 */
#include "entries/counter/CounterLine.h"

#include "lib/AppState.h"
#include "lib/LibFun01.h"
#include "lib/TaxCalc.h"

namespace entries::counter {

LineFigures Recalc(const LineInput& in, int taxBase)
{
    LineFigures f;
    f.amount = lib::R2(in.qty * in.rate);
    f.discVal = lib::R2(f.amount * in.discRate / 100);
    // For 2 pieces at rate 90, MRP 100 and 10% discount, the discount is 18: tax base 2 taxes 180
    // - 18 = 162, any other value taxes 2 x 100 = 200, undiscounted.
    const double base = taxBase == 2 ? in.qty * in.rate - f.discVal : in.qty * in.mrp;
    f.taxVal = lib::R2(lib::CalcTax(base, in.taxRate, 0, in.taxType));
    f.total = in.taxType == lib::kTaxTypeInclusive ? lib::R2(f.amount - f.discVal) : lib::R2(f.amount - f.discVal + f.taxVal);
    return f;
}

double RateOfAmount(double amount, double qty, double rate)
{
    return qty == 0 ? rate : lib::R2(amount / qty);
}

QString TaxTypeName(int code)
{
    switch (code) {
    case 1: return QStringLiteral("VATE");
    case 2: return QStringLiteral("CST");
    case 3: return QStringLiteral("LST");
    case 4: return QStringLiteral("RST");
    case 6: return QStringLiteral("VATI");
    default: return QString();
    }
}

int ReadTaxBase(std::int32_t newId, std::int32_t oldId)
{
    const QString ext1 = lib::GetScalarOrThrow(App::state().cnSetting,
                                               QStringLiteral("Select Ext1 from FormDef where NewId = ? and OldId = ? and "
                                                              "upper(trim(FormName)) = 'FRMSALCOUNTER'"),
                                               {newId, oldId})
                             .toString();
    // Index 5 is the sixth character; a shorter text or a non-digit gives 0, which taxes on the
    // MRP.
    return ext1.size() >= 6 ? ext1.mid(5, 1).toInt() : 0;
}

} // namespace entries::counter
