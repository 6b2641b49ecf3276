#pragma once
// The line grid FG of the sales invoice window at work: the keys on it (Enter walking the
// cells, the checks of a typed key, Delete), the cell editors opened over a cell and the
// handler each accepted entry goes through (the product code, the number cells, the unit and
// tax type lists, the expiry date), the product picker and the batch chooser, and the check
// of a line being left. Part of the window (its friend); the rules are SalesLineRules.h and
// SalesLineEntry.h, the window keeps its document.

#include <QObject>
#include <QString>
#include <vector>

#include "entries/sales/FrmSalesPhrmI.h"
#include "entries/document/SalesLineEntry.h"
#include "masters/FrmPrdSelect.h"

namespace entries {

class FrmSalesPhrmI;

class SalesGrid : public QObject {
public:
    explicit SalesGrid(FrmSalesPhrmI& window);

    // The rule an entry of the column goes through, which the binding runs on its line (none
    // for a column the binding writes as typed).
    SalesColumn::Rule RuleOf(SalCol col);
    // A rule's refusal: its box, when it has one.
    static void Refused(const lib::Result<>& r);
    // Whether the row may be left; shows the refusal's box.
    bool IsRowValid(int row);
    // The list editor of the current cell, opened by the key (the product picker on the name).
    void ShowCellList(int keyAscii);
    // The product picker seeded by the key (and the keys typed after it), and the line filled
    // with the product chosen (TakeByName, once the picker is closed).
    void SetPrdByName(int keyAscii);
    void TakeByName(const masters::PickedName& picked);
    // Removes the row's line and recomputes the bill.
    void DelGridRow(int row);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    SalesLine* Line(int row);
    // The document column of a grid column (Sr for the fixed one) and back.
    SalCol Column(int gridCol) const;
    int GridCol(SalCol col) const;
    LineCtx Ctx();
    void Recalc();
    bool Displaying() const;
    std::vector<bool> Shown() const;
    void MoveRight();
    void MoveDownToName(int row);
    void FocusNextControl();

    void KeyDown(int& key);
    void KeyPress(int& keyAscii);
    void EditorKey(int& keyAscii);
    void EnterOnCell();
    void CommitByEnter();
    void EnterCell();
    bool LeavingGrid();
    bool Validate(int row, int col, QString& text);
    lib::Result<> CommitUnit(SalesLine& l, const QString& text);
    bool SetPrdByCode(int row, const QString& text);
    // Puts the product on the row's line (an entry row becomes a line) and runs the batch
    // chooser for a product kept by batch; false when the chooser took no batch and the line
    // went. The line's index comes back in `index`.
    bool EnterProduct(int row, const ProductChoice& product, EntryBy by, size_t& index);
    bool RunChooser(size_t index, const EntryEnv& env, EntryBy by);
    void ShowEntryErrors(const LineErrors& errors, EntryBy by);

    FrmSalesPhrmI& w_;
    int lngPrevRow = 0;
    bool checking_ = false;
    std::vector<UnitItem> units_;   // the unit list of the line it was last opened for
};

} // namespace entries
