/*
 * Describes each return grid as a table and moves values between its cells and a SalesLine.
 * ReturnColumns picks the table for the kind, ReturnCol turns a field into a column number,
 * ReturnCellText gives the text to show and ApplyReturnCell writes a typed value back. Fields
 * rather than column numbers tie these together, so one field may sit in different columns of
 * different grids. Typed quantities, rates, amounts, discounts and tax go through the shared line
 * rules, or through CalLine for inward quantities, so the line's other figures follow; the
 * remaining fields are only stored.
 */
#include "entries/returns/ReturnColumns.h"

#include "entries/document/SalesLineRules.h"
#include "lib/BatchMaker.h"
#include "lib/LibFun01.h"

namespace entries {

namespace {

using K = ui::ColKind;
using F = RetField;

// A row's position is its column number: batch 3, expiry 4, quantity 6. Moving or inserting a row
// before the free quantity also shifts what the fixed column 7 in ReturnKeyRefusal refers to. The
// flags after the kind are hidden, lineTax and right, in that order. Columns 20 to 24 are hidden
// and carry the line's ids and codes.
const std::vector<RetColumn> kSalesReturn = {
    {F::SrNo, "Sr.", K::NoEntry},
    {F::PrdCode, "Prod.Code", K::Text},
    {F::PrdName, "Product Name                                          ", K::NoEntry},
    {F::Batch, "Batch No.       ", K::Text},
    {F::Expiry, "Expiry Date       ", K::Date},
    {F::BalStk, "Bal. Stk.      ", K::NoEntry},
    {F::Qty, "Qty      ", K::Number, false, false, true},
    {F::FreeQty, "Free Qty", K::Number, false, false, true},
    {F::Unit, "Unit        ", K::List},
    {F::Rate, "Rate        ", K::Number, false, false, true},
    {F::Amount, "Amount           ", K::Number, false, false, true},
    {F::DiscRate, "Disc Rate", K::Number, false, false, true},
    {F::DiscVal, "Disc Val", K::Number, false, false, true},
    {F::TaxType, "Tax Type    ", K::List, false, true},
    {F::STaxRate, "STaxRate      ", K::Number, false, true, true},
    {F::STaxVal, "STaxVal         ", K::Number, false, true, true},
    {F::TotAmt, "Total Amount", K::NoEntry, false, false, true},
    {F::StkRate, "Stockist Rate", K::Number, false, false, true},
    {F::RetlRate, "Retail Rate", K::Number, false, false, true},
    {F::MRP, "MRP        ", K::Number, false, false, true},
    {F::PrdId, "PrdId", K::NoEntry, true},
    {F::UnitId, "UnitId", K::NoEntry, true},
    {F::PrdEntId, "PrdEntId", K::NoEntry, true},
    {F::TaxId, "TaxId", K::NoEntry, true},
    {F::NoCtrl, "PrdNoCtrl", K::NoEntry, true},
};

// Batch and expiry take no typing here, unlike in the other two tables. The unit stands before the
// quantity, yet the quantity is still column 6 and the rate column 7, where the fixed test of
// ReturnKeyRefusal starts. Columns 16 to 23 are hidden and hold ids, the batch balance and base
// rates.
const std::vector<RetColumn> kPurchaseReturn = {
    {F::SrNo, "Sr.", K::NoEntry},
    {F::PrdCode, "Prod.Code", K::Text},
    {F::PrdName, "Product Name                      ", K::NoEntry},
    {F::Batch, "Batch No.          ", K::NoEntry},
    {F::Expiry, "Expiry Date                  ", K::NoEntry},
    {F::Unit, "Unit        ", K::List},
    {F::Qty, "Qty       ", K::Number, false, false, true},
    {F::Rate, "Rate        ", K::Number, false, false, true},
    {F::Amount, "Amount           ", K::Number, false, false, true},
    {F::DiscRate, "Disc Rate", K::Number, false, false, true},
    {F::DiscVal, "Disc value ", K::Number, false, false, true},
    {F::TaxType, "Tax Type    ", K::List, false, true},
    {F::STaxRate, "STax Rate", K::Number, false, true, true},
    {F::STaxVal, "STax value ", K::Number, false, true, true},
    {F::TotAmt, "Tot Amount       ", K::NoEntry, false, false, true},
    {F::MRP, "MRP        ", K::NoEntry, false, false, true},
    {F::PrdId, "   ", K::NoEntry, true},
    {F::BatchBal, "   ", K::NoEntry, true},
    {F::UnitId, "   ", K::NoEntry, true},
    {F::NoCtrl, "   ", K::NoEntry, true},
    {F::BasRate, "   ", K::NoEntry, true},
    {F::PrdEntId, "   ", K::NoEntry, true},
    {F::TaxId, "   ", K::NoEntry, true},
    {F::MRPCopy, "", K::NoEntry, true},
};

// The purchase return and the delivery challan with a godown per line (22 columns, 15 to 21
// hidden); the batch and expiry captions are the shared ones followed by blanks.
const std::vector<RetColumn> kGodownLine = {
    {F::SrNo, "Sr.", K::NoEntry},
    {F::PrdCode, "Prod.Code", K::Text},
    {F::PrdName, "Product Name                      ", K::NoEntry},
    {F::Godown, "Godown             ", K::List},
    {F::Batch, "Batch No.          ", K::Text},
    {F::Expiry, "Expiry Date              ", K::Date},
    {F::Unit, "Unit        ", K::List},
    {F::Qty, "Qty       ", K::Number, false, false, true},
    {F::Rate, "Rate        ", K::Number, false, false, true},
    {F::Amount, "Amount           ", K::Number, false, false, true},
    {F::DiscRate, "Disc Rate", K::Number, false, false, true},
    {F::DiscVal, "Disc value ", K::Number, false, false, true},
    {F::STaxRate, "STax Rate", K::Number, false, false, true},
    {F::STaxVal, "STax value ", K::Number, false, false, true},
    {F::TotAmt, "Tot Amount       ", K::NoEntry, false, false, true},
    {F::PrdId, "   ", K::NoEntry, true},
    {F::BatchBal, "", K::NoEntry, true},
    {F::UnitId, "", K::NoEntry, true},
    {F::NoCtrl, "", K::NoEntry, true},
    {F::GdnId, "", K::NoEntry, true},
    {F::BatchRate, "", K::NoEntry, true},
    {F::PrdEntId, "", K::NoEntry, true},
};

QString ColAmt(double v)
{
    return lib::FmtAmt(v, 2);
}

// An id of 0 or less means there is none and shows as blank, not as 0.
QString ColId(std::int32_t id)
{
    return id > 0 ? QString::number(id) : QString();
}

} // namespace

// The godown test comes first, so such a kind gets its own table whatever IsSales() says. The
// tables live as long as the program, so the reference may be kept.
const std::vector<RetColumn>& ReturnColumns(const ReturnKind& kind)
{
    if (kind.godownPerLine)
        return kGodownLine;
    return kind.IsSales() ? kSalesReturn : kPurchaseReturn;
}

// Searches the kind's table from the left. Callers must test for -1 before comparing: for example,
// Godown is column 3 in the godown-per-line grid and absent from the other two.
int ReturnCol(const ReturnKind& kind, RetField field)
{
    const std::vector<RetColumn>& cols = ReturnColumns(kind);
    for (size_t i = 0; i < cols.size(); ++i)
        if (cols[i].field == field)
            return int(i);
    return -1;
}

QString ReturnCellText(RetField field, const SalesLine& l, int row)
{
    switch (field) {
    case F::SrNo: return QString::number(row);
    case F::PrdCode: return l.prdCode;
    case F::PrdName: return l.prdName;
    case F::Batch: return l.batch;
    case F::Expiry: return l.expiry;
    // Blank whatever the line holds; no field of the line feeds this column.
    case F::BalStk: return QString();
    // Quantities are blank until the line has a product, so an empty row shows no 0; the amounts
    // below are formatted in either case.
    case F::Qty: return l.HasProduct() ? QString::number(l.qty) : QString();
    case F::FreeQty: return l.HasProduct() ? QString::number(l.freeQty) : QString();
    case F::Unit: return l.unit;
    case F::Rate: return ColAmt(l.rate);
    case F::Amount: return ColAmt(l.amount);
    case F::DiscRate: return ColAmt(l.discRate);
    case F::DiscVal: return ColAmt(l.discVal);
    case F::TaxType: return l.taxType;
    case F::STaxRate: return ColAmt(l.sTaxRate);
    case F::STaxVal: return ColAmt(l.sTaxVal);
    case F::TotAmt: return ColAmt(l.totAmt);
    // Shows the same field as BatchRate further down; the two names belong to different grids.
    case F::StkRate: return ColAmt(l.batchRate);
    case F::RetlRate: return ColAmt(l.retlRate);
    case F::MRP: return ColAmt(l.mrp);
    case F::PrdId: return ColId(l.prdId);
    case F::UnitId: return ColId(l.unitId);
    case F::PrdEntId: return ColId(l.prdEntId);
    case F::TaxId: return l.taxCode > 0 ? QString::number(l.taxCode) : QString();
    case F::NoCtrl: return l.noCtrl;
    case F::BatchBal: return ColAmt(l.batchBal);
    case F::BasRate: return ColAmt(l.purRate);
    case F::MRPCopy: return ColAmt(l.mrpBase);
    case F::Godown: return l.gdnName;
    case F::GdnId: return ColId(l.gdnId);
    case F::BatchRate: return ColAmt(l.batchRate);
    }
    // Reached only by a value outside the enumeration, since the switch names each RetField. A new
    // field needs a case above or its column stays blank.
    return QString();
}

// Sorts the typed text into three paths: inward quantities are set here and recalculated, the
// invoice fields go to DispatchCell with the text as typed, and the rest is stored on the line as
// it is. An empty Result means the value was taken.
lib::Result<> ApplyReturnCell(const ReturnKind& kind, RetField field, SalesLine& l, const QString& text,
                              const LineCtx& ctx, LineErrors& errors)
{
    const double v = db::Val(text);
    // The empty text and title make this a refusal without a message. It holds for every kind, so
    // an inward line cannot be brought to 0 either.
    if (field == F::Qty && v <= 0)
        return lib::Refuse(QString(), QString());
    // An outward quantity skips this block and meets the line rules in DispatchCell instead.
    if (kind.inward && (field == F::Qty || field == F::FreeQty)) {
        // Only the free quantity can still be negative here, as the quantity was tested above; a
        // free quantity of 0 is accepted.
        if (v < 0)
            return lib::Refuse(QString(), QString());
        if (field == F::Qty)
            l.qty = v;
        else
            l.freeQty = R2(v);
        // Nothing else recalculates the line on this path, so without this call the amount and
        // total would still belong to the old quantity.
        CalLine(l, ctx, errors);
        return {};
    }
    switch (field) {
    case F::Qty: return DispatchCell(SalCol::Qty, l, text, ctx, errors);
    case F::FreeQty: return DispatchCell(SalCol::FreeQty, l, text, ctx, errors);
    case F::Rate: return DispatchCell(SalCol::Rate, l, text, ctx, errors);
    case F::Amount: return DispatchCell(SalCol::Amount, l, text, ctx, errors);
    case F::DiscRate: return DispatchCell(SalCol::DiscRate, l, text, ctx, errors);
    case F::DiscVal: return DispatchCell(SalCol::DiscVal, l, text, ctx, errors);
    case F::STaxRate: return DispatchCell(SalCol::STaxRate, l, text, ctx, errors);
    case F::STaxVal: return DispatchCell(SalCol::STaxVal, l, text, ctx, errors);
    // This and the next two cases round and store the value without recalculating the line.
    case F::StkRate: l.batchRate = R2(v); return {};
    case F::RetlRate: l.retlRate = R2(v); return {};
    case F::MRP: l.mrp = R2(v); return {};
    case F::Batch:
        l.batch = text.trimmed();
        // A number the product has is that batch: its expiry is shown, the clerk may type another.
        if (kind.IsSales() && l.BatchControlled()) {
            const lib::NumberedBatch b = lib::BatchOfNumber(l.prdId, l.batch);
            // Assigned even when no batch was found, so that the line does not keep the id of the
            // number typed before. The expiry already on the line is replaced only when a batch
            // was found.
            l.prdEntId = b.prdEntId;
            if (b.prdEntId > 0)
                l.expiry = lib::BatchExpiryText(b.expiry, true);
        }
        return {};
    case F::Expiry: l.expiry = text.trimmed(); return {};
    // Fields not listed, such as the unit, tax type and godown, are accepted here without changing
    // the line.
    default: return {};
    }
}

} // namespace entries
