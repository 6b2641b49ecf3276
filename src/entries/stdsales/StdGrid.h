#pragma once
// The line grid Fg of the standard windows: the columns of each of the four forms in their
// order, the checks a key typed on a cell goes through before its editor or list opens, the
// rules of an entry (the standard line rules of StdBill.h), the product put on a line (no
// batches: the first unit, quantity 1, the rate in force, the stock on hand), the unit, tax
// type and godown lists, Enter's moves after an entry, on the bill grid driver (BillGrid.h), and
// the check of a line the cursor leaves (LineOk: a refused line takes the cursor back). A friend
// of the window; the window keeps its document.

#include "entries/document/BillGrid.h"
#include "entries/document/GodownStock.h"
#include "entries/stdsales/StdBill.h"

#include <map>
#include <vector>

namespace entries {

class FrmStdSales;
class GridRowCheck;

// The fields of the form's grid columns 1 onward (column 0 numbers the lines), with their
// captions and widths in characters (0: hidden).
struct StdGridField {
    SalCol id;
    const char* caption;
    int chars;
};
std::vector<StdGridField> StdGridFields(const StdOptions& o);

// What a key typed on a cell comes to, by the form's checks in their order: a cell shown only
// opens nothing; right of the product name a line without product, right of the quantity a
// quantity of 0 (on the challans not above 0), from the discount on an amount of 0, from the
// tax type on a discount equal to the amount refuse the key with their boxes. fields: the
// form's columns (StdGridFields).
KeyVerdict StdCellKey(const SalesLine* line, SalCol col, const StdOptions& o);

class StdGrid : public BillGrid {
public:
    explicit StdGrid(FrmStdSales& window);

    // The rule an entry of the column runs on its line: the standard cell rules for the number
    // columns, the unit, tax type and godown lists, the product code (the driver's).
    BillColumn::Rule StdRuleOf(SalCol col);
    // The stock cell of a line: its stock on hand and the short name of the product's first unit.
    QString StockText(const SalesLine& l);
    // The stock on hand of the line's product where the line takes it from (its godown on the
    // windows with a godown per line, else the header's), at the document's date.
    void TakeStock(SalesLine& l);
    void ReadBoxes() override;
    // The cursor put on the line of that index without the check of the row it leaves (a save's
    // refusal showing the line at fault).
    void ShowLineAt(size_t index);

protected:
    void CalBillTot() override;
    bool TakesKeys() const override;
    int DocId() const override;
    std::int32_t EditedId() const override;
    KeyVerdict CellKey(const SalesLine* line, SalCol col, int keyAscii, const LineCtx& c) override;
    QStringList TaxTypeNames() const override;
    void OpenGodownList(int gridCol, int keyAscii) override;
    lib::Result<> NumberRule(SalCol col, SalesLine& l, const QString& text, const LineCtx& c, LineErrors& e) override;
    void FillLine(SalesLine& l, const ProductChoice& product, const EntryEnv& env, EntryBy by, LineErrors& e) override;
    void ShowEntryErrors(const LineErrors& errors, EntryBy by) override;
    void MoveAfterCommit(SalCol col, int row) override;
    void SetPrdByName(int keyAscii) override;

private:
    // The check of the row the cursor left (LineOk), with its box.
    bool RowLeft(int row);

    FrmStdSales& w_;
    GridRowCheck* rows_ = nullptr;
    SalesOptions salesOpt_;                    // what the driver's line context reads
    std::vector<GodownStockItem> godowns_;     // the godown list last opened
    std::map<std::int32_t, QString> units_;    // the short name of each product's first unit
};

} // namespace entries
