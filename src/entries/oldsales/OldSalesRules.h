#pragma once
// The line and bill rules of the older sales invoice windows, on the document alone: the
// commits of the number cells of a line (CommitRate ... CommitTaxVal), the balance checks of the
// quantity cells (ChkQtyBal, ChkFreeBal), the line's tax type, its profit (LineProfit) and the
// bill totals (CalcTotals). Both windows use them: FrmSalesPhrm (the godown in the header, a
// tax type per line, tax in the footer or the products, on the MRP or the rate, free goods,
// MRP and profit) and FrmSalesPhrmDG (a godown per line, a plain tax on the amount less
// discount, no free goods, MRP or profit). The lines are the sales invoice's SalesLine and the
// footer its SalesFooter; every value written is rounded as its cell shows it (R2).
//
// A commit answers accepted or refused; a refusal with a text is shown as its box, one
// without a text is silent (the cell editor keeps the typed text).

#include "entries/document/BillTotals.h"
#include "entries/document/SalesBill.h"
#include "entries/document/SalesLineRules.h"
#include "lib/Result.h"

#include <functional>
#include <vector>

namespace entries {

// The two windows.
enum class OldForm { HeaderGodown, LineGodown };

// The options of an older window: the tax position and tax base of FrmSalesPhrm's option
// string (FormDef "FrmSalesPhrm", positions 4 and 6); the godown-per-line window has none.
struct OldSalesOpts {
    OldForm form = OldForm::HeaderGodown;
    int intTaxPos = 1;    // 1 tax in the footer, 2 tax in the products
    int intTaxBase = 2;   // 2 tax on the rate, any other tax on the MRP

    bool GodownPerLine() const { return form == OldForm::LineGodown; }
    bool TaxInFooter() const { return !GodownPerLine() && intTaxPos == 1; }
    bool TaxOnRate() const { return GodownPerLine() || intTaxBase == 2; }
};

// The options of the form as stored for the open company and year. notDefined is set when the
// tax position is not chosen; the window then shows its box and works as tax in the footer
// (a net that followed no rule would be saved stale).
OldSalesOpts ReadFormOpts(OldForm form, bool* notDefined = nullptr);

// A quantity of the line's unit in the product's first unit (the window's: GetCnvQty).
using FirstUnitConv = std::function<double(const SalesLine& l, double qty)>;
double FirstUnitQty(const SalesLine& l, double qty);

// --- one line ----------------------------------------------------------------------------------

// The line's tax value: FrmSalesPhrm by its tax type on Qty x Rate - Disc value (tax on rate)
// or on Qty x MRP; FrmSalesPhrmDG the plain per cent of Amount - Disc value.
void LineTax(SalesLine& l, const OldSalesOpts& o);
// Tot Amount: Amount - Disc value, plus the tax unless the tax is in the footer.
void LineTotal(SalesLine& l, const OldSalesOpts& o);
// Amount, discount, tax and total from the line's quantity, rate and rates (a product entered,
// a batch or a godown chosen).
void LineFromQty(SalesLine& l, const OldSalesOpts& o);
// (rate - the purchase rate per first unit in the line's unit) x quantity.
double LineProfit(std::int32_t prdId, double purRate, double rate, double qty, std::int32_t unitId);

lib::Result<> CommitRate(SalesLine& l, double v, const OldSalesOpts& o);
lib::Result<> CommitAmount(SalesLine& l, double v, const OldSalesOpts& o);
lib::Result<> CommitDiscRate(SalesLine& l, double v, const OldSalesOpts& o);
lib::Result<> CommitDiscVal(SalesLine& l, double v, const OldSalesOpts& o);
lib::Result<> CommitTaxRate(SalesLine& l, double v, const OldSalesOpts& o);
// A value typed on a taxable base of 0 keeps the tax rate as it was (no rate gives it).
lib::Result<> CommitTaxVal(SalesLine& l, double v, const OldSalesOpts& o);
// The quantity against the batch balance (in the first unit; FrmSalesPhrm counts the free
// quantity too): "This is more than balance quantity!".
lib::Result<> ChkQtyBal(SalesLine& l, double q, const OldSalesOpts& o, const FirstUnitConv& toFirst = FirstUnitQty);
// The free quantity (FrmSalesPhrm) likewise, the refusal naming the balance.
lib::Result<> ChkFreeBal(SalesLine& l, double f, const OldSalesOpts& o, const FirstUnitConv& toFirst = FirstUnitQty);
// The tax type of the line chosen by its name (trimmed, any case): its code, the tax and, with
// the tax in the footer or the products, the total. An empty name clears type and code; a name
// that is no type is refused silently.
lib::Result<> TaxTypeChosen(SalesLine& l, const QString& name, const OldSalesOpts& o);

// The line's unit chosen by its name (trimmed, any case) among the product's units: the whole
// batch balance in the new unit, the batch rate (and in FrmSalesPhrm the MRP) per first unit
// converted to it, FrmSalesPhrm's free quantity 0, and the line worked out with its tax. An
// empty name empties the unit and its id; a name that is no unit of the product is refused
// with "The following Unit not found in master." and the name on a line of its own.
lib::Result<> UnitChosen(SalesLine& l, const QString& name, const std::vector<UnitItem>& units, const OldSalesOpts& o);

// The number cells of a line by their column, for the text typed (its leading number); a
// column without a commit accepts.
lib::Result<> CommitCell(SalCol col, SalesLine& l, const QString& text, const OldSalesOpts& o,
                         const FirstUnitConv& toFirst = FirstUnitQty);

// Whether the line may be left: a line with a product needs a total above 0 and, in the
// godown-per-line window, a godown.
lib::Result<> ChkGridRow(const SalesLine* l, const OldSalesOpts& o);

// --- the bill ------------------------------------------------------------------------------------

// The gross, the free goods, MRP and profit totals, the footer boxes by the box typed in last
// (footer.chgBox), the net and (FrmSalesPhrm) the rounded net and the rounding. A rate derived
// over a base of 0 keeps its value.
void CalcTotals(SalesBill& bill, const OldSalesOpts& o, const NetRounding& rounding);

} // namespace entries
