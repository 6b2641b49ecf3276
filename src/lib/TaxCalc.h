#pragma once
// Tax of a line and the rate net of an inclusive tax. Pure functions: they read no table.
//
// Tax type codes (the item data of the tax combos, stored with lines and rates):
//   1 VAT, 2 CST, 3 LST, 4 RST, 5 service tax, 6 tax included in the rate or MRP.
// Only 6 is inclusive; every other code, 0 (none chosen) included, is exclusive.

#include <QString>
#include <cstdint>

namespace lib {

inline constexpr int kTaxTypeInclusive = 6;

// With taxRate > 0: the tax of amount at that rate (inclusive: the tax contained in amount).
// Without a rate but with taxValue > 0 and amount > 0: the rate in percent that the value
// implies. Otherwise 0. A rate always wins over a value. A division by zero (inclusive type
// with taxValue equal to amount) shows "Error while calculating tax." under
// "Calculation Error" and gives 0.
double CalcTax(double amount, double taxRate, double taxValue, int taxType);

// The rate net of an inclusive tax: rate / (1 + taxRate%) with a rate, else the rate less
// taxValue spread over qty; exclusive types and lines without rate or value give rate as
// it is. An inclusive line with qty 0 shows the calculation error box and gives 0.
double GetNetOfTaxRate(double rate, double qty, double taxRate, double taxValue, int taxType);

// Short name of a tax type for the batch picker: "VATE", "CST", "LST", "RST",
// "Service Tax", "RSTI" (6); "" for any other code.
QString GetTaxTypeName(int taxType);

// Opening excise value of a product: always 0 in this program.
double GetOpExciseVal(std::int32_t prdId);

} // namespace lib
