#pragma once
// The rules of one line of the sales bill, on the document alone: the steps every cell
// handler shares (the discount cleared by an included tax, amount, the retail tax reverse
// discount, line tax, line total, profit), the handlers of the number cells, the unit and tax
// type cells, the check of a line being left, and the checks a key on a cell goes through
// before an editor opens. The window (FrmSalesPhrmI_Grid.cpp) reads the header and footer
// into a LineCtx, runs these, then the bill totals (CalBillTot), and shows the result.
//
// Every number a rule writes is rounded as its cell shows it: two decimals (R2), the second
// discount rate three (R3); quantities are kept as typed.
// A step that cannot be computed (a division by 0) writes nothing; its failure is added to
// the LineErrors the window shows as "Validating " boxes, and the next step runs.

#include "entries/document/LineErrors.h"
#include "entries/document/SalesBill.h"
#include "lib/LibErrors.h"
#include "lib/Result.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace entries {

// What the rules of a line read besides the line: the kind of bill, the options, the footer tax.
struct LineCtx {
    int docId = kDocWholesale;       // intLocalDocId
    int iTaxPos = 0;                 // 1 tax in the footer, 2 per line
    int iMRPRate = 0;                // 2 tax on the rate, else on the MRP
    int intAddOthOpt = 0;            // 2: column 18 is the tax on the free quantity
    int footerTaxType = 0;           // item data of CboTax
    double footerTaxRate = 0;        // TxtSTaxRate
    double footerTaxVal = 0;         // TxtSTaxVal

    bool Retail() const { return docId == kDocRetail; }
    bool TaxOnRate() const { return iMRPRate == 2; }
    bool TaxInFooter() const { return iTaxPos == 1; }
    bool AddOnFreeGoods() const { return intAddOthOpt == 2; }
    // The line's tax lies inside its price: the footer's type with the tax in the footer,
    // else the line's own.
    bool TaxIncluded(const SalesLine& l) const;
};
LineCtx MakeLineCtx(const SalesBill& bill, const SalesOptions& options);


// A value as a cell with three decimals shows it (the second discount rate).
double R3(double value);
// The failure a step reports for a division by 0.
lib::LibError DivisionByZero();

// --- the line rules -------------------------------------------------------------------------

// An included tax allows no line discount: d and D become 0.
void ClrInclDisc(SalesLine& l, const LineCtx& c);
// Amount = Q x A, then D = Amount x d / 100.
void CalLineAmt(SalesLine& l);
// The retail bill's tax reverse discount: d2 the tax share of the net price in per cent, D2
// that share of R x Q - D. Only on the retail bill with t and Q above 0; where it does not
// apply there, d2 and D2 become 0 (a wholesale line keeps them).
void CalTaxRevDisc(SalesLine& l, const LineCtx& c, LineErrors& e);
// The line tax X (and, with add-on free goods, G): on the rate of the net amount, on the MRP
// of the MRP value. The footer form first clears t and X when the tax is in the footer.
enum class TaxForm { Footer, Plain };
void CalLineTax(SalesLine& l, const LineCtx& c, TaxForm form);
// Tot Amount by CalTotAmt.
void CalLineTotal(SalesLine& l, const LineCtx& c);
// The line worked out again from its quantity, rate and settings: the discount an included tax
// allows none of, amount and discount, reverse discount, tax (footer form), total and profit.
void CalLine(SalesLine& l, const LineCtx& c, LineErrors& e);
// (rate - the purchase rate per first unit converted to the line's unit) x quantity.
double GetLineProfit(std::int32_t prdId, double purRate, double rate, double qty, std::int32_t unitId);
void CalLineProfit(SalesLine& l);

// --- the cell handlers ------------------------------------------------------------------------
// Each takes the entry (the editor's text read as a number) for the line and answers accepted
// or refused; a refusal with a text is shown as its box, one without a text is silent.

lib::Result<> SetLineQty(SalesLine& l, double v, const LineCtx& c, LineErrors& e);
lib::Result<> SetLineFreeQty(SalesLine& l, double v, const LineCtx& c, LineErrors& e);
lib::Result<> SetLineRate(SalesLine& l, double v, const LineCtx& c, LineErrors& e);
lib::Result<> SetLineAmt(SalesLine& l, double v, const LineCtx& c, LineErrors& e);
lib::Result<> SetLineDiscRate(SalesLine& l, double v, const LineCtx& c, LineErrors& e);
lib::Result<> SetLineDiscVal(SalesLine& l, double v, const LineCtx& c, LineErrors& e);
lib::Result<> SetLineTaxRate(SalesLine& l, double v, const LineCtx& c, LineErrors& e);
lib::Result<> SetLineTaxVal(SalesLine& l, double v, const LineCtx& c, LineErrors& e);
lib::Result<> SetLineAddOn(SalesLine& l, double v, const LineCtx& c, LineErrors& e);

// The handler of a number column for the text typed (read by its leading number); a column
// without a handler accepts the entry as it is. The product code (column 1) is entered by the
// window (SetPrdByCode), which looks the product up.
lib::Result<> DispatchCell(SalCol col, SalesLine& l, const QString& text, const LineCtx& c, LineErrors& e);

// The text an accepted entry leaves in its cell: the code and the batch as typed, the
// quantity as a plain number, any other number with two decimals.
QString CellEntryText(SalCol col, const QString& typed);

// A unit of the line's product as the unit list offers it.
struct UnitItem {
    std::int32_t unitId = 0;
    QString name;
};
// The line's unit chosen by its typed name (trimmed, any case): the whole batch balance in the
// new unit, the batch rate and the MRP per first unit converted to it, the free quantity 0,
// and the line recomputed. An empty text empties the unit and its id and changes nothing else.
// A name that is no item is refused with "The following Unit not found in master." and the
// name on a line of its own.
lib::Result<> SetLineUnit(SalesLine& l, const QString& typed, const std::vector<UnitItem>& units, const LineCtx& c,
                          LineErrors& e);

// The line's tax type chosen by its typed name (trimmed, any case): its code, the discount
// cleared for an included tax, the actual rate, the tax value, the amount and the total. An
// empty text clears the type and its code and recomputes nothing; a name that is no type is
// refused silently (the list stays open).
lib::Result<> SetLineTaxType(SalesLine& l, const QString& typed, const LineCtx& c);

// Whether the line may be left: a line without a product may; one with Qty and Free Qty both 0,
// or with a quantity and a total of 0 or below, may not (the refusal's box says why).
lib::Result<> IsRowValid(const SalesLine* l);

// --- keys on the grid ---------------------------------------------------------------------------

// The editor kind of a cell: 0 free text, 1 number, 2 list, 3 locked, 4 date, -1 none (fixed
// or hidden columns, taken as text). The batch and expiry of a batch-controlled line are locked.
int CellKind(SalCol col, const SalesLine* line);

// A typed apostrophe enters a cell of free text that may hold one, the batch number
// (D'SOUZA, stored and shown as typed: every look-up binds it); every other cell drops it.
bool CellTakesApostrophe(SalCol col);

// What a key typed on a cell comes to, by the checks in their order.
struct KeyVerdict {
    enum Action { Ignore, Refuse, OpenText, OpenList, OpenDate };
    Action action = Ignore;
    lib::Refusal box;            // Refuse: the box to show
    bool focusGodown = false;    // Refuse: the godown list takes the focus
};
// A key refused with its box; godown: the godown list takes the focus.
KeyVerdict RefuseKey(lib::Refusal box, bool godown = false);
// A key that opens the cell's editor of its kind (CellKind: 2 a list, 4 a date, else text).
KeyVerdict OpenCell(int kind);
// line: the row's line, nullptr for the empty entry row; header: the godown's id, the challan
// pulled by number (dcgrn) and its number text.
KeyVerdict CheckCellKey(const SalesLine* line, SalCol col, int keyAscii, const LineCtx& c, const SalesHeader& header);

// The box that refuses a change to a line taken from a challan ("" dcNo: none).
lib::Refusal ChallanLineRefusal(const QString& dcNo);

// Where Enter on the grid (no editor open) moves the current cell. shown[c]: column c is
// visible; rows counts the caption row and the empty entry row; rowHasNoRate: the row's
// product has no rate yet. On the walk-in bill Enter on the quantity goes to the next line's
// name, or to the rate while the line has none (the line could not be left without one).
// Enter on the name of a row without product leaves the grid.
struct CellMove {
    int row = 0;
    int col = 0;
    bool leaveGrid = false;     // the focus goes on to the next control of the window
};
CellMove EnterOnGrid(int docId, int row, int col, int rows, bool rowHasProduct, bool rowHasNoRate,
                     const std::vector<bool>& shown);
// No visible column lies right of col.
bool IsLastCol(const std::vector<bool>& shown, int col);

} // namespace entries
