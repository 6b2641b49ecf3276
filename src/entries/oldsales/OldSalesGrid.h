#pragma once
// The older sales invoice windows' ways on their line grid FG, over the bill grid driver
// (BillGrid.h): the checks of a key typed on a cell, Enter's moves, the line commits and balance
// checks of OldSalesRules.h, the product put on a line, the batch pickers (frmPhrmQtyNew as
// FrmSalesPhrm's product is entered, frmPhrmQtyDG as FrmSalesPhrmDG's line godown is chosen),
// the unit and the godown of a line, and the check of a line being left. A friend of the window.

#include "entries/document/BillGrid.h"

namespace masters {
struct PickedName;
}

namespace entries {

class OldSalesWindow;

class OldSalesGrid : public BillGrid {
public:
    explicit OldSalesGrid(OldSalesWindow& window);

    BillColumn::Rule RuleOf(SalCol col) override;
    // Whether the row may be left; shows the refusal's box.
    bool RowMayBeLeft(int row);
    // The product of a code typed into the row's Prod.Code cell (the bill grid's SetPrdByCode):
    // false keeps the cell editor open.
    bool PrdByCode(int row, const QString& text) { return SetPrdByCode(row, text); }

protected:
    void ReadBoxes() override;
    void CalBillTot() override;
    bool TakesKeys() const override;
    int DocId() const override;
    std::int32_t EditedId() const override;
    KeyVerdict CellKey(const SalesLine* line, SalCol col, int keyAscii, const LineCtx& c) override;
    bool ListsTaxType(const TaxTypeItem& t) const override;
    void FillLine(SalesLine& l, const ProductChoice& product, const EntryEnv& env, EntryBy by, LineErrors& e) override;
    void ShowEntryErrors(const LineErrors& errors, EntryBy by) override;
    void MoveAfterCommit(SalCol col, int row) override;
    void SetPrdByName(int keyAscii) override;
    bool RunChooser(size_t index, const EntryEnv& env, EntryBy by) override;
    void OpenGodownList(int gridCol, int keyAscii) override;
    void EnterOnCell() override;

private:
    // The godown of the line chosen by its name: its rate, and for a batch product the picker.
    lib::Result<> GodownChosen(SalesLine& l, const QString& text);
    lib::Result<> UnitChosen(SalesLine& l, const QString& text);
    void TakeByName(const masters::PickedName& picked);
    void EnterCell();
    bool LeavingGrid();

    OldSalesWindow& w_;
    std::vector<UnitItem> units_;
    int lngPrevRow = 0;
    bool checking_ = false;
};

} // namespace entries
