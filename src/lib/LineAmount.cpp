/*
 * Computes line amounts, adds them into a bill's gross and derives the net; the SQL function runs
 * the same line rule on its four arguments.
 */
#include "lib/LineAmount.h"

#include "lib/DocIds.h"
#include "lib/LibFun01.h"
#include "lib/TaxCalc.h"
#include "platform/db/AccessFunctions.h"

namespace lib {

double LineAmount(int docId, const LineValues& l, bool taxOnMrp)
{
    if (docId == doc::kStdSales)
        return R2(l.qty * l.rate - l.disc1Val + l.disc2Val);
    double amount = l.qty * l.rate - (l.disc1Val + l.disc3Val);
    // Quantity 2 at rate 50 with exPUnit 5 gives 105, or 100 when both conditions hold.
    if (!(taxOnMrp && l.taxType == kTaxTypeInclusive))
        amount += l.exPUnit;
    return R2(amount + l.addOnFG);
}

double BillGross(int docId, const std::vector<LineValues>& lines, bool taxOnMrp)
{
    double gross = 0;
    // Adds amounts already rounded: two lines of 0.004 make 0, not 0.01.
    for (const LineValues& l : lines)
        gross += LineAmount(docId, l, taxOnMrp);
    return gross;
}

double BillNet(double gross, const BillCharges& c)
{
    double net = gross - c.discVal + c.addOthVal - c.lessOthVal;
    if (c.footerTaxCounted)
        net += c.taxVal + c.fgVal;
    return R2(net);
}

void RegisterLineAmountSql()
{
    db::AddNumberFunction("STDLINEAMOUNT", 4, [](const double* a, int) {
        LineValues l;
        l.qty = a[0];
        l.rate = a[1];
        l.disc1Val = a[2];
        l.disc2Val = a[3];
        return LineAmount(doc::kStdSales, l, false);
    });
}

} // namespace lib
