#pragma once
// The line total and the bill totals of the sales invoice: the rules every line edit, the
// footer tax type and the bill-level charge boxes run, on the document alone.

#include "entries/document/SalesBill.h"
#include "lib/LibErrors.h"

#include <functional>
#include <vector>

namespace entries {

// The total of one line (lib::LineAmount of a pharma invoice, rounded to 2): rate x quantity
// - discount, plus the line tax when the tax is in the products (not with tax type 6 on MRP,
// whose tax lies inside the MRP), plus the add-on free goods. Add other and less other do not
// enter it.
double CalTotAmt(double dblRate, double dblQty, double dblDisc, double dblTax, int intTaxId, int iTaxPos, int iMRPRate,
                 double QNAddOnFG, double QNAddOth, double QNLessOth);

// The walk-in reset (only on the walk-in bill): the line (when given) loses its free quantity,
// add other, less other and MRP; the header its due days, challan, dispatch, salesman, order,
// terms, area, freight, footer tax and add-on free goods; "Don't Update Stock" is cleared.
void ClrCashSalFlds(SalesBill& bill, const SalesOptions& options, SalesLine* line);

// The rounding of the net (RoundNetAmt with the company's preference, in the window).
using NetRounding = std::function<double(double net)>;

// Recomputes the bill from its lines: with the tax in the footer each line's actual rate,
// amount, discount value and total; then the gross, free goods total, MRP total and profit;
// then the charge boxes by the box being edited (footer.chgBox); then the net, the rounded net
// and the round-off. Returns the failures the window shows ("Validating " boxes): a rate
// computed back from a value over a base of 0 leaves its box as it was.
std::vector<lib::LibError> CalBillTot(SalesBill& bill, const SalesOptions& options, const NetRounding& rounding);

// The discount base: the gross net of line tax with the tax in products on MRP, else the gross.
double DiscountBase(const SalesFooter& footer, const SalesOptions& options);

} // namespace entries
