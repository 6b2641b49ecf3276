#pragma once
// The line grid of a bill (the sales invoice, a delivery challan) bound to its lines: the
// column makers of its fields and the binding set up the way every bill grid has it.

#include "entries/document/SalesBill.h"
#include "lib/LibErrors.h"
#include "lib/Result.h"
#include "platform/ui/FlexGridBinding.h"

#include <functional>
#include <memory>
#include <vector>

namespace entries {

using BillBinding = ui::LineBinding<SalesLine, SalCol, lib::Result<>>;
using BillColumn = ui::GridColumn<SalesLine, SalCol, lib::Result<>>;

// A column of a text field; a NoEntry column is shown only.
BillColumn BillTextCol(SalCol id, const QString& caption, int width, ui::ColKind kind, QString SalesLine::*f);
// Numbers in the amount format, to two decimals unless told.
BillColumn BillNumCol(SalCol id, const QString& caption, int width, ui::ColKind kind, double SalesLine::*f,
                      int decimals = 2);
// A shown-only id, blank for 0.
BillColumn BillIdCol(SalCol id, int width, int SalesLine::*f, const QString& caption = QString());

// A field of a bill grid in its place: `chars` characters wide (0 hides it); shownOnly takes
// no entry in a field the bill grids otherwise enter.
struct BillField {
    SalCol id;
    int chars;
    bool shownOnly = false;
};
// The columns of the fields in their order as the bill grids show them: each field's caption
// (the batch and expiry captions the company's), entry kind and line field, its width in
// characters of charWidth pixels.
std::vector<BillColumn> BillFieldCols(const std::vector<BillField>& fields, int charWidth);

// The grid bound to the lines: list columns take typed text, every column's rule from ruleOf,
// one fixed column "Sr." of srWidth and one fixed row, Enter moving as told, a refusal shown
// through refused, and edited run after every accepted entry. The binding is laid out and shown.
std::unique_ptr<BillBinding> BindBillGrid(ui::FlexGrid* fg, std::vector<SalesLine>& lines, std::vector<BillColumn> cols,
                                          const std::function<BillColumn::Rule(SalCol)>& ruleOf, int srWidth,
                                          ui::EnterMove move, void (*refused)(const lib::Result<>&),
                                          std::function<void()> edited);

} // namespace entries
