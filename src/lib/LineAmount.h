#pragma once
// The amount of a trade document's line and the net of its bill, by the document's type: what
// the entry windows total and the printouts show. The sales invoice's line rule and bill
// totals compute theirs here, so a printout of stored lines gives the same figures.

#include <vector>

namespace lib {

// What a line's amount reads, by its SPDet columns.
struct LineValues {
    double qty = 0;        // Qty (the free quantity, Qty1 or a standard bill's Qty3, is not paid)
    double rate = 0;       // Rate
    double disc1Val = 0;   // Disc1Val: the line's discount
    double disc2Val = 0;   // Disc2Val: a standard bill's line tax
    double disc3Val = 0;   // Disc3Val: the walk-in bill's second discount
    double exPUnit = 0;    // ExPUnit: a pharma line's tax, 0 when the tax is not in the products
    double addOnFG = 0;    // AddOnFG: the add-on free goods
    int taxType = 0;       // the first character of PrdExt5
};

// The line's amount, rounded to 2 decimals:
//  the standard sales bill (type 7), which keeps its line tax in Disc2Val:
//      Qty x Rate - Disc1Val + Disc2Val;
//  the pharma documents (every other type):
//      Qty x Rate - Disc1Val - Disc3Val + ExPUnit + AddOnFG, without ExPUnit for the
//      inclusive tax type 6 with the tax on the MRP (the tax lies inside the MRP then).
// Add other and less other of a line never enter it.
double LineAmount(int docId, const LineValues& line, bool taxOnMrp);

// The sum of the lines' amounts.
double BillGross(int docId, const std::vector<LineValues>& lines, bool taxOnMrp);

// The footer of a bill, by its SP columns.
struct BillCharges {
    double discVal = 0;      // DiscVal
    double addOthVal = 0;    // AddOthVal
    double lessOthVal = 0;   // LessOthVal
    double taxVal = 0;       // STaxVal: the footer tax
    double fgVal = 0;        // TotVal: the pharma invoice's free goods value
    // Whether the footer tax and free goods enter the net: the pharma invoice counts them
    // unless the tax is in the products; the standard bill counts its footer tax only while
    // the tax is in the footer.
    bool footerTaxCounted = true;
};

// The net before rounding, rounded to 2 decimals: gross - DiscVal + AddOthVal - LessOthVal,
// plus STaxVal + TotVal when they are counted. The freight never enters it. The rounded net
// is this plus the round-off (SP.RoundUp); it is what the bill posts (File1.DocAmt).
double BillNet(double gross, const BillCharges& charges);

// Makes LineAmount of the standard sales bill a SQL function, STDLINEAMOUNT(Qty, Rate, Disc1Val,
// Disc2Val), on every connection opened after the call, so a report template that lists the
// stored lines shows the amounts of this rule.
void RegisterLineAmountSql();

} // namespace lib
