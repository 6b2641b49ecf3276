#pragma once
// Line entry in the purchase windows' grid, by the window's column map (PurchaseColumns.h):
// a product by its code or, typed over the name cell, through the product picker; the typed
// batch and expiry; the unit from the product's units and the tax type from the tax types;
// in the windows with a godown per line the godown from the list of godowns with the
// product's stock in each; the numbers (quantity, free, rate, MRP, amount, discounts, tax per
// cent and value, stockist and retail rate). Every stored cell goes onto its line through
// ApplyLineRule, then the totals (PurchaseTotals) and the grid are shown anew. A saved line's
// quantity passes the batch check (CheckSavedLineQty) before it is taken; so does its removal
// by the Delete key. With a godown per line, the row left is checked (RowChecked) and a saved
// line's product, batch, expiry and godown are closed once its batch has been issued from.

#include "entries/document/GodownStock.h"
#include "lib/Result.h"

#include <QObject>
#include <QString>
#include <vector>

namespace entries {

class FrmPurPhrmI;
class GridRowCheck;
struct PurchaseColumns;
struct PurchaseLine;
struct ProductChoice;

class PurchaseGrid : public QObject {
public:
    PurchaseGrid(FrmPurPhrmI* window, const PurchaseColumns& columns);

    // The editors of the columns: lists for unit, godown and tax type, numbers, typed text, no
    // entry for the computed cells and the ids.
    void SetProperties();
    // A value stored in a cell (the grid's validator): false refuses it.
    bool CellStored(int row, int col, QString& text);
    // The cursor on the first cell of the line at fault (index in the document's lines), the
    // row it leaves not checked again.
    void ShowLineAtFault(int line);
    // The godown list last offered (the one of the row's product).
    const std::vector<GodownStockItem>& GodownList() const { return godowns_; }
    // The stock cell of the line: the product's stock on hand at the document's date in the
    // godown the line goes into (its own, else the header's).
    void FetchStock(PurchaseLine& l);

private:
    void KeyPress(int& keyAscii);
    // With a godown per line, whether a key may open the cell's editor; else its box and false:
    // the code, name, batch, expiry or godown of a saved line whose batch has been issued from
    // since (it could not lose the line), a cell past the name on a row without product, a cell
    // past the quantity while it is 0, a cell past the amount while it is 0.
    bool CellTakesKey();
    // The row check as the cursor leaves a row or the grid (a godown per line): a line needs its
    // godown and a total above 0; false after the box.
    bool RowChecked(int row);
    // Delete on a line's code or name: the line goes after its question, unless a saved line's
    // batch has been issued from since.
    void KeyDown(int& key);
    // The product on the line of the row (a new line past the last).
    void EnterProduct(int row, const ProductChoice& product);
    // The line's values again, the totals and the grid.
    void Recalc(PurchaseLine& l, bool amountTyped, bool taxValTyped = false);
    // The lists over the row's product as their cell is entered.
    void FillUnits(int row);
    void FillGodowns(int row);
    bool StoreGodown(PurchaseLine& l, const QString& text);
    // The purchase rate of the line's product in its unit, party and godown at the date.
    void FetchRate(PurchaseLine& l);
    double* NumberField(PurchaseLine& l, int col) const;

    FrmPurPhrmI& w_;
    const PurchaseColumns& c_;
    GridRowCheck* rows_ = nullptr;   // a godown per line
    std::vector<GodownStockItem> godowns_;
};

} // namespace entries
