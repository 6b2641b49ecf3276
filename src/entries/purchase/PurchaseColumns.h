#pragma once
// The line grids of the purchase windows by what each column holds: FrmPurPhrmI's columns as
// its customisation rows number them, and the grid of the windows with a godown per line.
// A field a grid does not have is -1. The window shows a line's cells and the line entry
// stores them through the same map.

#include <QString>
#include <vector>

namespace ui {
class FlexGrid;
}

namespace entries {

struct PurchaseLine;

struct PurchaseColumns {
    int code = -1, name = -1, batch = -1, expiry = -1, godown = -1, stock = -1;
    int qty = -1, free = -1, unit = -1;
    int rate = -1;          // the rate typed
    int actualRate = -1;    // the rate the line is charged at (FrmPurPhrmI shows both)
    int mrp = -1, amount = -1;
    int discRate = -1, discVal = -1, disc2Rate = -1, disc2Val = -1;
    int taxType = -1, taxRate = -1, taxVal = -1, total = -1;
    int stockist = -1, retail = -1;
    // Hidden ids of the godown-per-line grid.
    int prdId = -1, gdnId = -1, unitId = -1, prdEntId = -1;
    // The column Enter wraps from back to the row's start (-1: the grid's last).
    int lastEntry = -1;
    // Captions by column number ("" a hidden column).
    std::vector<QString> captions;
};

// FrmPurPhrmI (23 columns).
const PurchaseColumns& PurchaseIColumns();
// FrmPurPhrmDG (20 columns, 16 to 19 hidden).
const PurchaseColumns& PurchaseDGColumns();

// The line's cells of a grid row (the godown by its shown text, else godownName).
void ShowPurchaseLine(ui::FlexGrid& grid, int row, const PurchaseLine& line, const PurchaseColumns& columns,
                      const QString& godownName);

} // namespace entries
