/*
 * Recomputes a sales bill in place from its lines. CalBillTot sums the lines into the footer,
 * reworking each line's figures when the tax sits there, then lets Charges bring the rate and
 * value boxes into step, and last derives the net and round-off. Charges reads the sums the line
 * loop has just left in the footer, so the two cannot change places. The footer's chgBox decides
 * whether a rate or a value is the source. A rate that cannot be worked out is collected as an
 * error and the calculation goes on.
 */
#include "entries/document/BillTotals.h"

#include "lib/LineAmount.h"
#include "lib/TaxCalc.h"

namespace entries {

namespace {

lib::LibError DivisionByZero()
{
    return lib::LibError{11, QStringLiteral("Division by zero"), QString::fromUtf8(lib::kLibErrSource)};
}

// The charge boxes brought up to date by the box being edited. A delivery challan takes its
// discount on the gross (tax in the products included), recomputes the footer tax with a
// discount rate, and takes its less-other on the discounted gross alone.
class Charges {
public:
    Charges(SalesFooter& f, const SalesOptions& o, bool challan, std::vector<lib::LibError>& errors)
        : f_(f), o_(o), challan_(challan), errors_(errors)
    {
    }

    // The edited box is the source and its partner is derived: on a discount base of 1000 a typed
    // discount of 50 gives a rate of 5, and the charges after it follow.
    void Apply(int code)
    {
        const bool grossUp = f_.gross > 0;
        switch (code) {
        // Discount comes first because later bases subtract it, and add other comes before less
        // other because LOValue can include it in its base. The walk-in bill keeps its discount
        // value here.
        case kChgLines:
            if (!o_.WalkIn())
                DiscValue();
            if (!o_.TaxInProducts())
                TaxValue();
            AOValue();
            LOValue();
            FGValue();
            break;
        case kChgDiscRate:
            DiscValue();
            if (challan_)
                TaxValue();
            AOValue();
            LOValue();
            break;
        case kChgDiscVal:
            if (grossUp) {
                DiscRate();
                TaxValue();
                AOValue();
                LOValue();
            }
            break;
        case kChgSTaxRate: TaxValue(); break;
        case kChgSTaxVal:
            if (f_.totMRP > 0)
                TaxRate();
            break;
        case kChgAORate: AOValue(); break;
        case kChgAOVal:
            if (grossUp)
                Rate(kChgAORate, kChgAOVal, f_.gross - D());
            break;
        case kChgLORate: LOValue(); break;
        case kChgLOVal:
            if (grossUp)
                Rate(kChgLORate, kChgLOVal, f_.gross - D());
            break;
        case kChgFGRate: FGValue(); break;
        case kChgFGVal:
            if (R2(f_.totFG) > 0)
                Rate(kChgFGRate, kChgFGVal, f_.totFG);
            break;
        default: break;
        }
    }

private:
    double D() const { return f_.Box(kChgDiscVal); }
    double A() const { return f_.Box(kChgAOVal); }

    // Rounds first and copies the rounded figure to f.stored, so the box and its stored value
    // agree after a derived write.
    void Write(int code, double value)
    {
        f_.Box(code) = R2(value);
        f_.stored[code] = f_.Box(code);
    }
    // value = base x rate / 100
    void Value(int rateCode, int valueCode, double base) { Write(valueCode, base * f_.Box(rateCode) / 100.0); }
    // rate = value x 100 / base; a base of 0 leaves the rate as it was.
    void Rate(int rateCode, int valueCode, double base)
    {
        // The gross can be above 0 and this base still 0: a gross of 100 with a discount of 100
        // leaves nothing to divide by.
        if (R2(base) == 0) {
            errors_.push_back(DivisionByZero());
            return;
        }
        Write(rateCode, f_.Box(valueCode) * 100.0 / base);
    }

    double DiscBase() const { return challan_ ? f_.gross : DiscountBase(f_, o_); }
    void DiscValue() { Value(kChgDiscRate, kChgDiscVal, DiscBase()); }
    void DiscRate()
    {
        // One discount base for every code; a base of 0 gives a rate of 0.
        const double base = DiscBase();
        if (R2(base) == 0)
            Write(kChgDiscRate, 0);
        else
            Write(kChgDiscRate, D() * 100.0 / base);
    }
    // Passes the rate with a value of 0, while TaxRate passes the value with a rate of 0. Both
    // must use the same base and tax type for a given iMRPRate, or the two boxes would drift
    // apart.
    void TaxValue()
    {
        const double rate = f_.Box(kChgSTaxRate);
        if (o_.iMRPRate == 2)
            Write(kChgSTaxVal, lib::CalcTax(f_.gross - D(), rate, 0, 0));
        else
            Write(kChgSTaxVal, lib::CalcTax(f_.totMRP, rate, 0, f_.taxType));
    }
    void TaxRate()
    {
        const double value = f_.Box(kChgSTaxVal);
        if (o_.iMRPRate == 2)
            Write(kChgSTaxRate, lib::CalcTax(f_.gross - D(), 0, value, 0));
        else
            Write(kChgSTaxRate, lib::CalcTax(f_.totMRP, 0, value, f_.taxType));
    }
    void AOValue() { Value(kChgAORate, kChgAOVal, f_.gross - D()); }
    // With gross 1000, discount 100, add other 50 and a rate of 2, the base is 950 and the value
    // 19; on a challan the base is 900 and the value 18.
    void LOValue() { Value(kChgLORate, kChgLOVal, f_.gross - D() + (challan_ ? 0 : A())); }
    void FGValue() { Value(kChgFGRate, kChgFGVal, f_.totFG); }

    SalesFooter& f_;
    const SalesOptions& o_;
    bool challan_;
    std::vector<lib::LibError>& errors_;
};

} // namespace

double CalTotAmt(double dblRate, double dblQty, double dblDisc, double dblTax, int intTaxId, int iTaxPos, int iMRPRate,
                 double QNAddOnFG, double /*QNAddOth*/, double /*QNLessOth*/)
{
    lib::LineValues v;
    v.qty = dblQty;
    v.rate = dblRate;
    v.disc1Val = dblDisc;
    v.exPUnit = iTaxPos == 2 ? dblTax : 0;   // the line's tax only while it is in the products
    v.taxType = intTaxId;
    v.addOnFG = QNAddOnFG;
    return lib::LineAmount(kDocWholesale, v, iMRPRate == 1);
}

void ClrCashSalFlds(SalesBill& bill, const SalesOptions& options, SalesLine* line)
{
    if (!options.WalkIn())
        return;
    // Without a line the header and footer are still reset.
    if (line) {
        line->freeQty = 0;
        line->addOth = 0;
        line->lessOth = 0;
        line->mrp = 0;
    }
    SalesHeader& h = bill.header;
    SalesFooter& f = bill.footer;
    h.dueDays = 0;
    const QString zero = QStringLiteral("0");
    h.dcNo = zero;
    h.dispThrough = zero;
    h.salCode = zero;
    h.sManId = 0;
    h.orderNo = zero;
    h.dispDocNo = zero;
    h.termsDelivery = zero;
    h.destination.clear();
    h.areaId = 0;
    h.dontUpdateStock = false;
    f.freightVal = 0;
    f.freightType = 0;
    f.taxType = 0;
    for (int code : {kChgSTaxRate, kChgSTaxVal, kChgFGRate, kChgFGVal})
        f.Box(code) = 0;
}

// A line total of 112 holding 12 of tax gives a base of 100 in the first case and 112 otherwise.
double DiscountBase(const SalesFooter& footer, const SalesOptions& options)
{
    return options.TaxInProducts() && options.iMRPRate == 1 ? footer.grossExTax : footer.gross;
}

std::vector<lib::LibError> CalBillTot(SalesBill& bill, const SalesOptions& o, const NetRounding& rounding)
{
    std::vector<lib::LibError> errors;
    SalesFooter& f = bill.footer;
    if (f.taxType == 0)
        f.taxType = kTaxVATE;
    // The loop adds to these sums, so they start from 0 on each call; otherwise a second call
    // would count the lines twice.
    f.gross = 0;
    f.grossExTax = 0;
    f.totFG = 0;
    f.totMRP = 0;
    f.netPrft = 0;
    f.hasLines = false;

    for (SalesLine& l : bill.lines) {
        // Runs before the product test, so a blank line is reset too.
        ClrCashSalFlds(bill, o, &l);
        if (!l.HasProduct())
            continue;
        if (o.TaxInFooter()) {
            if (f.taxType == kTaxVATI) {
                // An inclusive footer tax allows no discount and no add-on free goods.
                l.discRate = 0;
                l.discVal = 0;
                l.addOnFG = 0;
                for (int code : {kChgDiscRate, kChgDiscVal}) {
                    f.Box(code) = 0;
                    f.stored[code] = 0;
                }
            }
            l.actRate = o.iMRPRate == 2 ? R2(lib::GetNetOfTaxRate(l.rate, l.qty, f.Box(kChgSTaxRate), 0, f.taxType))
                                        : l.rate;
            // Amount, discount and total build on the actual rate in this order: 10 at 100 with 5
            // percent gives 1000, then 50, then 950 when there is no second discount or add-on.
            l.amount = R2(l.qty * l.actRate);
            l.discVal = R2(l.amount * l.discRate / 100.0);
            l.totAmt = R2(CalTotAmt(l.actRate, l.qty, l.discVal + l.disc2Val, 0, 0, o.iTaxPos, o.iMRPRate, l.addOnFG,
                                    l.addOth, l.lessOth));
        } else if (o.iMRPRate == 1) {
            f.grossExTax += l.totAmt - l.sTaxVal;
        }
        f.gross += l.totAmt;
        // Free goods are valued at the actual rate or at MRP, by the setting: 2 free at an MRP of
        // 50 add 100.
        f.totFG += l.freeQty * (o.iMRPRate == 2 ? l.actRate : l.mrp);
        f.totMRP += l.qty * l.mrp - (l.discVal + l.disc2Val) + l.sTaxVal;
        f.netPrft = R2(f.netPrft + l.profit);
        f.hasLines = true;
    }
    f.totFG = R2(f.totFG);

    Charges(f, o, bill.header.docId == kDocChallan, errors).Apply(f.chgBox);

    lib::BillCharges charges;
    charges.discVal = f.Box(kChgDiscVal);
    charges.addOthVal = f.Box(kChgAOVal);
    charges.lessOthVal = f.Box(kChgLOVal);
    charges.taxVal = f.Box(kChgSTaxVal);
    charges.fgVal = f.Box(kChgFGVal);
    // With the tax in the products the line totals already contain it, so the footer tax must not
    // count again in the net.
    charges.footerTaxCounted = !o.TaxInProducts();
    f.net = lib::BillNet(f.gross, charges);
    // An empty rounding function leaves the net at two decimals. A net of 1234.40 rounded to 1234
    // gives a round-off of -0.40.
    f.rndNet = R2(rounding ? rounding(f.net) : f.net);
    f.round = R2(f.rndNet - f.net);
    return errors;
}

} // namespace entries
