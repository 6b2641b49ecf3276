/*
 * Maps the fields of a purchase line to grid columns for two layouts and writes a line's cells
 * through such a map. Each layout is a static object built on first use, so callers may hold
 * references or pointers to it. A field missing from a layout stays at -1 and is skipped when a
 * row is drawn, which lets one drawing function serve both grids.
 */
#include "entries/purchase/PurchaseColumns.h"

#include "entries/document/SalesBill.h"
#include "entries/purchase/PurchaseDoc.h"
#include "lib/LibFun01.h"
#include "platform/ui/FlexGrid.h"

namespace entries {

// This layout shows both rates and the discounts, but has no godown or id columns; those fields
// keep their -1.
const PurchaseColumns& PurchaseIColumns()
{
    static const PurchaseColumns c = [] {
        PurchaseColumns p;
        p.code = 1;
        p.name = 2;
        p.batch = 3;
        p.expiry = 4;
        p.stock = 5;
        p.qty = 6;
        p.free = 7;
        p.unit = 8;
        p.rate = 9;
        p.actualRate = 10;
        p.mrp = 11;
        p.amount = 12;
        p.discRate = 13;
        p.discVal = 14;
        p.disc2Rate = 15;
        p.disc2Val = 16;
        p.taxType = 17;
        p.taxRate = 18;
        p.taxVal = 19;
        p.total = 20;
        p.stockist = 21;
        p.retail = 22;
        // The place in this list is the column number, so it must keep step with the numbers
        // above: the entry at 12 is Amount, as is p.amount.
        p.captions = {"Sr",         "Prod.Code",  "Product Name", "Batch",      "Expiry",       "Bal. Stk.",
                      "Qty",        "Free Qty",   "Unit",         "Rate",       "Actual Rate",  "MRP",
                      "Amount",     "Disc Rate",  "Disc Val",     "Disc Rate2", "Disc Val2",    "Tax Type",
                      "Tax %",      "Tax Val",    "Total Amount", "Stockist Rate", "Retail Rate"};
        return p;
    }();
    return c;
}

// Discounts, tax type and the second rate have no column here, while the line's ids travel in
// columns of their own.
const PurchaseColumns& PurchaseDGColumns()
{
    static const PurchaseColumns c = [] {
        PurchaseColumns p;
        p.code = 1;
        p.name = 2;
        p.batch = 3;
        p.expiry = 4;
        p.godown = 5;
        p.stock = 6;
        p.qty = 7;
        p.free = 8;
        p.unit = 9;
        p.rate = 10;
        p.amount = 11;
        p.taxRate = 12;
        p.taxVal = 13;
        p.total = 14;
        p.mrp = 15;
        p.prdId = 16;
        p.gdnId = 17;
        p.unitId = 18;
        p.prdEntId = 19;
        // Stated because the grid's last column is 19, a hidden one; Enter has to wrap at the MRP,
        // the last column shown.
        p.lastEntry = 15;
        // The four empty captions at the end stand for columns 16 to 19, which the window hides
        // for that reason.
        p.captions = {"Sr.",     "Prod.Code", "Product Name", "Batch No.", "Expiry Date", "Godown", "Bal. Stk.",
                      "Qty",     "Free Qty",  "Unit",         "Rate",      "Amount",      "STaxRate", "STaxVal",
                      "Total Amount", "MRP",  "",             "",          "",            ""};
        return p;
    }();
    return c;
}

namespace {

QString CellAmt(double v)
{
    return lib::FmtAmt(v, 2);
}
QString CellQty(double v)
{
    return v == 0 ? QString() : QString::number(v);
}
// An id of 0 means not set and gives a blank cell.
QString CellId(std::int32_t id)
{
    return id > 0 ? QString::number(id) : QString();
}

} // namespace

void ShowPurchaseLine(ui::FlexGrid& g, int row, const PurchaseLine& l, const PurchaseColumns& c,
                      const QString& godownName)
{
    // The rate cell depends on the layout. For a line typed at 10 and charged at 9.5, a grid with
    // an actual-rate column shows 10 and 9.5 side by side; a grid without one shows 9.5 as the
    // rate.
    const struct {
        int col;
        QString text;
    } cells[] = {
        {c.code, l.prdCode},
        {c.name, l.prdName},
        {c.batch, l.batch},
        {c.expiry, l.expiry},
        {c.godown, l.gdnText.isEmpty() ? godownName : l.gdnText},
        {c.stock, l.stockText},
        {c.qty, CellQty(l.qty)},
        {c.free, CellQty(l.freeQty)},
        {c.unit, l.unit},
        {c.rate, CellAmt(c.actualRate >= 0 ? l.typedRate : l.rate)},
        {c.actualRate, CellAmt(l.rate)},
        {c.mrp, CellAmt(l.mrp)},
        {c.amount, CellAmt(l.amount)},
        {c.discRate, CellAmt(l.discRate)},
        {c.discVal, CellAmt(l.discVal)},
        {c.disc2Rate, CellAmt(l.disc2Rate)},
        {c.disc2Val, CellAmt(l.disc2Val)},
        {c.taxType, TaxTypeName(l.taxCode)},
        {c.taxRate, CellAmt(l.taxRate)},
        {c.taxVal, CellAmt(l.taxVal)},
        {c.total, CellAmt(l.total)},
        {c.stockist, CellAmt(l.stockistRate)},
        {c.retail, CellAmt(l.retailRate)},
        {c.prdId, CellId(l.prdId)},
        {c.gdnId, CellId(l.gdnId)},
        {c.unitId, CellId(l.unitId)},
        {c.prdEntId, CellId(l.prdEntId)},
    };
    // Lines start at row 1, below the captions, so the row number serves as the serial number.
    g.SetTextMatrix(row, 0, QString::number(row));
    for (const auto& cell : cells)
        if (cell.col >= 0)
            g.SetTextMatrix(row, cell.col, cell.text);
}

} // namespace entries
