#pragma once
// The figures of a counter-sales line and the counter's options. Each figure is rounded to the
// two decimals it shows before the next one uses it.
//
// The tax of a line is worked on quantity x MRP, or on quantity x rate less discount when the
// counter's tax base is 2. A line of tax type 6 holds its tax inside its amount: its total is
// amount - discount; every other type adds the tax.

#include <QString>
#include <cstdint>

namespace entries::counter {

struct LineFigures {
    double amount = 0;     // quantity x rate
    double discVal = 0;
    double taxVal = 0;
    double total = 0;
};

struct LineInput {
    double qty = 0;
    double rate = 0;
    double mrp = 0;
    double discRate = 0;
    double taxRate = 0;
    int taxType = 0;
};

LineFigures Recalc(const LineInput& in, int taxBase);

// The rate a typed amount sets (rounded to two decimals); the amount then becomes quantity x
// that rate. Quantity 0 keeps the rate.
double RateOfAmount(double amount, double qty, double rate);

// The tax-type names of the counter's lists by code: 1 "VATE", 2 "CST", 3 "LST", 4 "RST",
// 6 "VATI"; "" for any other code.
QString TaxTypeName(int code);

// The counter form's tax base: position 6 of FormDef.Ext1 of FrmSalCounter for the company
// and year (0 when missing). Throws db::DbError.
int ReadTaxBase(std::int32_t newId, std::int32_t oldId);

} // namespace entries::counter
