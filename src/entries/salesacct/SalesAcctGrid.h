#pragma once
// The line grid FG of the sales with sales accounts: 16 columns in FrmSalPhrmN (the last four
// hidden: product, batch balance, unit, batch flag), 20 in FrmSalPhrmAct (with "Act.Code" and
// "Account Name", and hidden product, batch balance, account, share of the net, unit, batch
// flag). A stored cell goes onto its line (SalesAcctEntry.h, the line rules of SalesAcctDoc.h),
// then the totals. A product by code or by name begins a line; a batch product then asks
// frmPhrmQty for its batch, and the line goes when it gives none. Keys on the cells of a row
// without product, on the batch cells of a batch row, or while no bill is being entered open
// nothing; Delete on a line's code or name removes it after the question.

#include <QObject>
#include <QStringList>

namespace entries {

class FrmSalPhrmAcct;
struct SalesAcctLine;

// The fields of the columns, in the order of the wider grid.
enum class SaField { Sr, PrdCode, PrdName, Batch, Expiry, Qty, Unit, Rate, Amount, DiscRate, DiscVal, TotAmt, ActCode,
                     ActName, PrdId, BatchBal, ActId, Share, UnitId, NoCtrl };

// The column of a field in the grid of the document type; -1 when it has none.
int SalesAcctCol(int docId, SaField field);
// The cell text of a field of a line (row: its serial).
QString SalesAcctCellText(SaField field, const SalesAcctLine& l, int row);

class SalesAcctGrid : public QObject {
public:
    explicit SalesAcctGrid(FrmSalPhrmAcct* window);

    // Columns, captions, editors and hidden columns (SetupGrid).
    void SetupGrid();
    // The sales accounts offered on the lines (118).
    void SetAccountList(const QStringList& names);
    // The document's lines in rows 1 .. n and the empty entry row after them.
    void ShowLines();

private:
    SaField FieldAt(int col) const;
    bool CellStored(int row, int col, QString& text);
    void KeyPress(int& keyAscii);
    void KeyDown(int& key);
    bool EnterProduct(int row, QString& text, bool byCode);
    // The batch of the line on that row from the picker; false when it gave none.
    bool PickBatch(int row);
    // The current row moved: a line left with a total of 0 or less takes the cursor back.
    void RowLeft();

    FrmSalPhrmAcct& w_;
    QStringList products_;
    int leftRow_ = 0;          // the row of the cell last left
    bool returning_ = false;   // the cursor is being put back on that row
};

} // namespace entries
