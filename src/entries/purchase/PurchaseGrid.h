#pragma once
// Line entry in the purchase window's grid (FrmPurPhrmI, columns as its customisation rows
// number them): a product by its code or, typed over the name cell, through the product
// picker; the typed batch and expiry; the unit from the product's units and the tax type from
// the tax types; the numbers (quantity, free, rate, MRP, amount, discounts, tax per cent,
// stockist and retail rate). Every stored cell goes onto its line through ApplyLineRule, then
// the totals (PurchaseTotals) and the grid are shown anew.

#include <QObject>
#include <QString>

namespace entries {

class FrmPurPhrmI;
struct PurchaseLine;
struct ProductChoice;

class PurchaseGrid : public QObject {
public:
    explicit PurchaseGrid(FrmPurPhrmI* window);

    // The editors of the columns: lists for unit and tax type, numbers, typed text, no entry
    // for the computed cells.
    void SetProperties();
    // A value stored in a cell (the grid's validator): false refuses it.
    bool CellStored(int row, int col, QString& text);

private:
    void KeyPress(int& keyAscii);
    // The product on the line of the row (a new line past the last), its first unit.
    void EnterProduct(int row, const ProductChoice& product);
    // The line's values again, the totals and the grid.
    void Recalc(PurchaseLine& l, bool amountTyped);
    // The unit list over the line's product.
    void FillUnits(int row);

    FrmPurPhrmI& w_;
};

} // namespace entries
