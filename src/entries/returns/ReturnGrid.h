#pragma once
// The line grid of the return window: its columns from the kind's table (ReturnColumns.h),
// the lines shown, and a stored cell applied to its line: a product by its code (the purchase
// return then asks the batch picker for the batch), the sales return's typed batch and expiry,
// the number cells through the invoice's line rules, then the totals. Keys typed on a cell go
// through the line's checks first (a sales-return batch already used by later documents is
// not changed), then open the product picker on the name, the unit and tax-type lists, or the
// grid's own editor; Delete on the code or name removes the line after the question.

#include "entries/document/frmPhrmQtyNew.h"
#include "entries/returns/ReturnColumns.h"
#include "entries/document/SalesLineEntry.h"

#include <QObject>
#include <vector>

namespace masters {
struct PickedName;
}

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
    // A key typed on a cell (the grid's KeyPress); 0 when this took it.
    void KeyPress(int& keyAscii);
    // Delete on a line's code or name (the grid's KeyDown); 0 when this took it.
    void KeyDown(int& key);
    // Sales return: whether every batch line's stock may leave the godown (the godown of the
    // header changing); the first refused line shows lib::AllowEditDel's box and false.
    bool LinesMayLeave(std::int32_t gdnId) const;
    // The product chosen in the product picker put on the current row.
    void TakeByName(const masters::PickedName& picked);
    // The stock column of a sales-return line: the product's stock on hand at the return's
    // date in the header godown (lib::ProductOnHand), and its first unit.
    static QString BalStkText(const SalesLine& l, const SalesHeader& h);

    // The picker's side: the grid's current row and cells, the return's date.
    int CurrentRow() const override;
    int Rows() const override;
    QString Cell(int row, int col) const override;
    void SetCell(int row, int col, const QString& text) override;
    QDate DocDate() const override;

private:
    bool EnterProduct(int row, const QString& code);
    // The product on the row's line (a new line on the entry row), the purchase return's batch
    // from the picker; false when the picker gave none and the line went.
    bool PutProduct(int row, const ProductChoice& product, EntryBy by);
    RetField FieldAt(int col) const;
    // Sales return: whether the line's batch may take newQty in the unit without a later
    // issue going below zero (AllowEditDel, which shows its own box), in the header's godown
    // or the one given. Always for another line.
    bool BatchFree(const SalesLine& l, std::int32_t unitId, double newQty, std::int32_t gdnId = -1) const;
    bool CommitUnit(SalesLine& l, const QString& text);
    void OpenList(int col, const QStringList& items, int keyAscii);

    // The batch of a purchase-return line from the picker; false when it gave none.
    bool PickBatchFor(int row);
    // The windows with a godown per line (ReturnGodownLine.cpp): a new product's line, the
    // godown chosen on the row (its rate, and a batch line's batch from that godown's stock),
    // and the godown list.
    void FillGodownLine(SalesLine& l, const ProductChoice& product);
    bool CommitGodown(int row, const QString& text);
    bool PickGodownBatch(int row, const SalesLine& before);
    void PriceGodownLine(SalesLine& l);
    QStringList GodownNames() const;
    // The line of a row the cursor leaves (for another row or out of the grid) must pass its
    // check; a refused one takes the cursor back.
    bool RowLeavable(int row);

    FrmRetPhrm& w_;
    std::vector<UnitItem> units_;   // the unit list as last opened
};

} // namespace entries
