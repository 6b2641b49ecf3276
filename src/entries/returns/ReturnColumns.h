#pragma once
// The line grid of a return window: its columns as data (one table per kind of return, in the
// window's column order), what each shows of a line, and what a typed value does to the line.
// The window only walks these tables, so both returns share one grid code.

#include "entries/returns/ReturnDoc.h"
#include "entries/document/SalesLineRules.h"
#include "platform/ui/FlexGrid.h"

#include <QString>
#include <vector>

namespace entries {

// What a column shows of a line.
enum class RetField {
    SrNo, PrdCode, PrdName, Batch, Expiry, BalStk, Qty, FreeQty, Unit, Rate, Amount, DiscRate, DiscVal, TaxType,
    STaxRate, STaxVal, TotAmt, StkRate, RetlRate, MRP, PrdId, UnitId, PrdEntId, TaxId, NoCtrl, BatchBal, BasRate,
    MRPCopy, Godown, GdnId, BatchRate,
};

struct RetColumn {
    RetField field;
    const char* header;
    ui::ColKind kind;
    bool hidden = false;       // width 0
    bool lineTax = false;      // hidden when the tax is in the footer
    bool right = false;        // right-aligned
};

// The columns of the kind's grid, column 0 first.
const std::vector<RetColumn>& ReturnColumns(const ReturnKind& kind);
// The column of a field in the kind's grid; -1 when it has none.
int ReturnCol(const ReturnKind& kind, RetField field);

// The text a column shows of a line (row numbers from 1).
QString ReturnCellText(RetField field, const SalesLine& line, int row);

// A value typed into a number column applied to the line with the invoice's line rules
// (DispatchCell); false when the rules refuse it (their box, if any, in errors or refusal). A
// quantity of 0 or less is refused without a box. The goods of an inward return come into
// their batch, so no batch balance bounds its quantity.
lib::Result<> ApplyReturnCell(const ReturnKind& kind, RetField field, SalesLine& line, const QString& text,
                              const LineCtx& ctx, LineErrors& errors);

} // namespace entries
