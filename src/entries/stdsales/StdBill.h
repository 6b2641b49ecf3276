#pragma once
// The standard sales bill and delivery challan as documents: trade documents without batches,
// kept on the sales invoice's document (SalesBill: header, lines, footer) with the rules that
// are the standard documents' own. A standard line's tax lives in the line's sTaxRate and
// sTaxVal (stored in SPDet.Disc2Rate and Disc2Val), its free quantity in freeQty (SPDet.Qty3),
// its tax type's code in taxCode (the first character of SPDet.PrdExt5).
//
// Four windows share the documents: the bill and the challan, each with the godown chosen once
// in the header or on every line. StdForm says which one a rule serves.

#include "entries/document/SalesBill.h"
#include "lib/DocIds.h"
#include "lib/Result.h"

#include <QString>
#include <functional>
#include <optional>

namespace entries {

inline constexpr int kDocStdBill = lib::doc::kStdSales;        // 7
inline constexpr int kDocStdChallan = lib::doc::kStdChallan;   // 10

// The four windows.
enum class StdForm { Bill, BillDG, Challan, ChallanDG };
inline bool IsStdBill(StdForm f) { return f == StdForm::Bill || f == StdForm::BillDG; }
inline bool HasLineGodown(StdForm f) { return f == StdForm::BillDG || f == StdForm::ChallanDG; }
inline int StdDocId(StdForm f) { return IsStdBill(f) ? kDocStdBill : kDocStdChallan; }
// The name the window is registered and its settings kept under.
QString StdFormName(StdForm f);

// Tax places of the bill with the godown in the header (FormDef.Ext1 position 4).
inline constexpr int kTaxInFooter = 1, kTaxOnLines = 2;

// The bill's options, read at load.
struct StdOptions {
    StdForm form = StdForm::Bill;
    int taxPlace = kTaxInFooter;   // TaxPlace: 1 tax in the footer, 2 on the lines
    int freeQtyOpt = 1;            // FreeQtyOpt: 1 the free quantity column shown, 2 hidden
    // The line tax and the free quantity exist only on the bill with the godown in the header.
    bool LineTax() const { return form == StdForm::Bill && taxPlace == kTaxOnLines; }
    bool FreeQty() const { return form == StdForm::Bill; }
    // The footer tax counts in the net: always on the bill with a godown per line, on the
    // other bill only with the tax in the footer.
    bool FooterTaxInNet() const { return form != StdForm::Bill || taxPlace == kTaxInFooter; }
};

// The text of the box a bill window shows at load when no tax place is set (FormDef.Ext1
// position 4 neither 1 nor 2); the window then works with the tax in the footer.
inline constexpr const char* kNoTaxPlaceText =
    "You had not defined where you want tax, in footer or in products.Please go the menu 'Utilities\\Entry Form "
    "Settings' and select 'Discount options'";

// The options of the window from its FormDef row (position 4 the tax place, 5 the free
// quantity). taxPlaceSet receives whether position 4 named a tax place; without one the
// options hold the tax in the footer.
StdOptions ReadStdOptions(StdForm form, bool* taxPlaceSet = nullptr);

// The tax types of the bill's tax lists: "VAT", "CST", "LST", "RST" with codes 1 to 4.
QString StdTaxTypeName(int code);
int StdTaxTypeCode(const QString& name);   // 0 for none

// The columns a typed cell of a line may change.
enum class StdCell { Qty, FreeQty, Rate, Amount, DiscRate, DiscVal, TaxRate, TaxVal };

// Recomputes the line from its quantity and rate: amount, discount value, and the tax step
// (tax value and total, or on the challan no discount and the total the amount). Every figure
// is rounded to two decimals as its cell shows it.
void StdLineAmounts(SalesLine& l, const StdOptions& o);

// The rule of a value typed into a cell of the line: false (nothing changed) when the cell
// refuses it, with the box in refusal when it has one. A rate taken back from a value over a
// base of 0 is left as it was.
bool StdApplyCell(SalesLine& l, StdCell cell, double v, const StdOptions& o, std::optional<lib::Refusal>* refusal = nullptr);

// The net rounding of the company (RoundNetAmt); none: no rounding.
using StdRounding = std::function<double(double net)>;

// Recomputes the footer from the lines (CalcTotals): the gross is the sum of the line totals
// (on the challan the amounts), the footer boxes follow the box typed last (footer.chgBox),
// the net leaves out the footer tax where it is not counted, and the rounding gives the
// rounded net and the round-off.
void StdCalcTotals(SalesBill& doc, const StdOptions& o, const StdRounding& rounding);

// The company's rounding (RoundNetAmt with its preference), for StdCalcTotals.
StdRounding CompanyRounding();

// The checks of a bill before its save (ValidateSalesBill): the first that fails, with the
// control to focus (a line: the grid, lineIndex receiving it). The header's dates are fitted
// into the year first (outside it: the year's first or last day) and the due date set from
// the due days. challanActId: the pulled challan's party (SP.Act1Id), read by the caller.
std::optional<lib::Refusal> ValidateSalesBill(SalesBill& bill, std::int32_t challanActId, int* lineIndex = nullptr);

// The challan's checks before its save (CheckChallan).
std::optional<lib::Refusal> CheckChallan(SalesBill& dc, int* lineIndex = nullptr);

// The check of a line the cursor leaves (LineOk): bills "Amount should not be less than or
// zero.", challans "Quantity should not be zero.". A line without product passes.
std::optional<lib::Refusal> LineOk(const SalesLine& l, StdForm form);

} // namespace entries
