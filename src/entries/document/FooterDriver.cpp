/*
 * Recomputes the footer's rate and value pairs in place after one figure changed and returns the
 * net. The driver picks the pairs to refresh; small lambdas turn a rate into a value or back, and
 * their results go through write, which rounds and mirrors them. The discount comes first, as the
 * other pairs work on the gross less the discount value.
 */
#include "entries/document/FooterDriver.h"

#include "lib/LibFun01.h"

namespace entries {

namespace {

enum : int { kDiscRate, kDiscVal, kTaxRate, kTaxVal, kAORate, kAOVal, kLORate, kLOVal };

} // namespace

double DriveFooter(double gross, double* b, int driver, double* remembered)
{
    using lib::R2;
    const auto write = [&](int code, double figure) {
        b[code] = R2(figure);
        if (remembered)
            remembered[code] = b[code];
    };
    const auto value = [&](int rate, int val, double base) { write(val, base * b[rate] / 100); };
    const auto rate = [&](int rateCode, int val, double base) {
        if (gross > 0 && R2(base) != 0)
            write(rateCode, b[val] * 100 / base);
    };
    // Gross 1000 with a discount rate of 10 and a tax rate of 5: discount 100, base 900, tax 45,
    // net 945 when the other charges are 0.
    const auto others = [&] {
        const double base = gross - b[kDiscVal];
        value(kTaxRate, kTaxVal, base);
        value(kAORate, kAOVal, base);
        value(kLORate, kLOVal, base);
    };
    switch (driver) {
    case -1:
    case kDiscRate:
        value(kDiscRate, kDiscVal, gross);
        others();
        break;
    case kDiscVal:
        // With a gross of 0 or less nothing is recomputed here, the other values included.
        if (gross > 0) {
            rate(kDiscRate, kDiscVal, gross);
            others();
        }
        break;
    case kTaxRate: value(kTaxRate, kTaxVal, gross - b[kDiscVal]); break;
    case kTaxVal: rate(kTaxRate, kTaxVal, gross - b[kDiscVal]); break;
    case kAORate: value(kAORate, kAOVal, gross - b[kDiscVal]); break;
    case kAOVal: rate(kAORate, kAOVal, gross - b[kDiscVal]); break;
    case kLORate: value(kLORate, kLOVal, gross - b[kDiscVal]); break;
    case kLOVal: rate(kLORate, kLOVal, gross - b[kDiscVal]); break;
    default: break;
    }
    return R2(gross - b[kDiscVal] + b[kTaxVal] + b[kAOVal] - b[kLOVal]);
}

} // namespace entries
