#pragma once
// The line grid of the return window: its columns from the kind's table (ReturnColumns.h),
// the lines shown, and a stored cell applied to its line: a product by its code (the purchase
// return then asks the batch picker for the batch), the sales return's typed batch and expiry,
// the number cells through the invoice's line rules, then the totals.

#include "entries/document/frmPhrmQtyNew.h"

#include <QObject>

namespace entries {

class FrmRetPhrm;

class ReturnGrid : public QObject, public PickerGrid {
public:
    explicit ReturnGrid(FrmRetPhrm* window);

    // Columns, headers, editors and hidden columns by the options (SetProperties).
    void SetProperties();
    // The document's lines in rows 1 .. n and the empty entry row after them.
    void ShowLines();
    // A value stored in a cell (the grid's validator): false refuses it.
    bool CellStored(int row, int col, QString& text);

    // The picker's side: the grid's current row and cells, the return's date.
    int CurrentRow() const override;
    int Rows() const override;
    QString Cell(int row, int col) const override;
    void SetCell(int row, int col, const QString& text) override;
    QDate DocDate() const override;

private:
    bool EnterProduct(int row, const QString& code);
    // The batch of a purchase-return line from the picker; false when it gave none.
    bool PickBatchFor(int row);

    FrmRetPhrm& w_;
};

} // namespace entries
