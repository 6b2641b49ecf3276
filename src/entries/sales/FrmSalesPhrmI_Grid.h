#pragma once
// The sales invoice window's ways on its line grid FG, over the bill grid driver (BillGrid.h):
// its key checks (a line pulled from a challan is not changed), Enter's moves after an entry,
// the product picker that replaces every line, the boxes of the product entry, and the check of
// a line being left. A friend of the window; the window keeps its document.

#include "entries/document/BillGrid.h"

namespace masters {
struct PickedName;
}

namespace entries {

class FrmSalesPhrmI;

class SalesGrid : public BillGrid {
public:
    explicit SalesGrid(FrmSalesPhrmI& window);

    // Whether the row may be left; shows the refusal's box.
    bool IsRowValid(int row);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

    void ReadBoxes() override;
    void CalBillTot() override;
    bool TakesKeys() const override;
    int DocId() const override;
    std::int32_t EditedId() const override;
    KeyVerdict CellKey(const SalesLine* line, SalCol col, int keyAscii, const LineCtx& c) override;
    std::optional<lib::Refusal> DeleteRefused(const SalesLine& l) override;
    void ShowEntryErrors(const LineErrors& errors, EntryBy by) override;
    void MoveAfterCommit(SalCol col, int row) override;
    // Another product on a line entered: every line goes and the product comes on the first.
    void SetPrdByName(int keyAscii) override;

private:
    // The line filled with the product chosen, once the picker is closed.
    void TakeByName(const masters::PickedName& picked);
    void MoveDownToName(int row);
    void EnterCell();
    bool LeavingGrid();

    FrmSalesPhrmI& w_;
    int lngPrevRow = 0;
    bool checking_ = false;
};

} // namespace entries
