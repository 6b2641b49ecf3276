#pragma once
// The line grid FG of a sales bill window at work (the sales invoice, the delivery challan): the
// keys on it (Enter walking the cells, the checks of a typed key, Delete), the cell editors
// opened over a cell and the rule each accepted entry runs (the product code, the number cells,
// the unit and tax type lists), the product entry with the batch chooser, and the removal of a
// line. What a window does its own way (its key checks, number rules, line fill, the moves after
// an entry, the product picker) it gives through the hooks below; the window keeps its document.

#include "entries/document/BillColumns.h"
#include "entries/document/SalesLineEntry.h"
#include "entries/document/SalesLineRules.h"

#include <QObject>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

class QComboBox;
class QWidget;

namespace entries {

// What the grid driver works on: the window, its grid and godown box, its document and options,
// and its binding (made after the driver, so held by its owner).
struct BillGridParts {
    QWidget* window = nullptr;
    ui::FlexGrid* grid = nullptr;
    QComboBox* godown = nullptr;
    SalesBill* bill = nullptr;
    const SalesOptions* options = nullptr;
    const std::unique_ptr<BillBinding>* binding = nullptr;
};

class BillGrid : public QObject {
public:
    explicit BillGrid(const BillGridParts& parts);

    // The rule an entry of the column goes through, which the binding runs on its line (none
    // for a column the binding writes as typed).
    virtual BillColumn::Rule RuleOf(SalCol col);
    // A rule's refusal: its box, when it has one.
    static void Refused(const lib::Result<>& r);
    // Removes the row's line and recomputes the bill.
    void RemoveLine(int row);
    // The line grid FG of a bill window, its dates shown as the lines keep them.
    static ui::FlexGrid* MakeGridBox(QWidget* window);

protected:
    // --- the window's hooks ---
    // Reads the window's header and footer boxes into the document.
    virtual void ReadBoxes() = 0;
    // Recomputes the lines and totals and shows them.
    virtual void CalBillTot() = 0;
    // Whether the grid takes keys (a document shown but not opened takes none).
    virtual bool TakesKeys() const = 0;
    // The document type (the batch chooser's and the Enter walk's).
    virtual int DocId() const = 0;
    // The SPId of the document being edited (0 for a new one): its own stock is counted back.
    virtual std::int32_t EditedId() const = 0;
    // What a key typed on a cell comes to (line: nullptr for the entry row).
    virtual KeyVerdict CellKey(const SalesLine* line, SalCol col, int keyAscii, const LineCtx& c) = 0;
    // Why a line may not be deleted (none: it may, after the question).
    virtual std::optional<lib::Refusal> DeleteRefused(const SalesLine&) { return std::nullopt; }
    // Whether the tax type list of a line offers the type.
    virtual bool ListsTaxType(const TaxTypeItem&) const { return true; }
    // The names the tax type list of a line offers (kTaxTypes as ListsTaxType keeps them).
    virtual QStringList TaxTypeNames() const;
    // The list of a line's godown opened over the cell (the windows with a godown column).
    virtual void OpenGodownList(int /*gridCol*/, int /*keyAscii*/) {}
    // The rule of a number cell (the bill's, DispatchCell, unless told).
    virtual lib::Result<> NumberRule(SalCol col, SalesLine& l, const QString& text, const LineCtx& c, LineErrors& e);
    // The product put on a line (the bill's product entry unless told).
    virtual void FillLine(SalesLine& l, const ProductChoice& product, const EntryEnv& env, EntryBy by, LineErrors& e);
    // The boxes of the product entry's failures.
    virtual void ShowEntryErrors(const LineErrors& errors, EntryBy by) = 0;
    // Where Enter goes after an entry of the column was stored by it.
    virtual void MoveAfterCommit(SalCol col, int row) = 0;
    // The product picker over the name cell, seeded by the key.
    virtual void SetPrdByName(int keyAscii) = 0;
    // The batch chooser of a product kept by batch, just put on the line of that index (the
    // sales invoice's chooser unless told); false when it took no batch (the line then goes).
    virtual bool RunChooser(size_t index, const EntryEnv& env, EntryBy by);
    // Enter on a cell with no editor open: the cell it moves to (EnterOnGrid unless told).
    virtual void EnterOnCell();

    // --- for the windows' own steps ---
    ui::FlexGrid* Grid() const { return fg_; }
    SalesBill& Bill() const { return bill_; }
    BillBinding& Binding() const { return **binding_; }
    SalesLine* Line(int row);
    // The document column of a grid column (Sr for the fixed one) and back.
    SalCol Column(int gridCol) const;
    int GridCol(SalCol col) const;
    // The line context, with the header and footer read from the window's boxes.
    LineCtx Ctx();
    void Recalc();
    void MoveRight();
    void FocusNextControl();
    // Puts the product on the row's line (an entry row becomes a line) and runs the batch
    // chooser for a product kept by batch; false when the chooser took no batch and the line went.
    bool EnterProduct(int row, const ProductChoice& product, EntryBy by);
    // The product picker over the current name cell, seeded by the key: the product chosen goes
    // onto the row's line (EnterProduct) and the cursor on (AfterProduct); nothing chosen
    // leaves the line as it was.
    void PickByName(int keyAscii);
    // The cursor after a product was put on the row's line, for what the clerk types next: the
    // line's godown where the grid takes one per line and the line has none, else its quantity.
    // When the batch chooser spread the quantity over several batches, a line each, the lines
    // are complete and the cursor is on the last of them, so the next Enter goes where it goes
    // after any completed line (the next line's product), never onto one of the split lines.
    void AfterProduct(int row);
    // "Are you sure to delete the product?" (No the default): true for Yes. Every line typed
    // goes only after it.
    static bool AskRemove();
    // The product of a code typed into the row's code cell; false keeps the cell editor open.
    bool SetPrdByCode(int row, const QString& text);

private:
    std::vector<bool> Shown() const;
    void KeyDown(int& key);
    void KeyPress(int& keyAscii);
    void EditorKey(int& keyAscii);
    void CommitByEnter();
    void OpenList(int keyAscii);
    bool Validate(int row, int col, QString& text);
    // The number rule's answer, with the window's box where the rule refused without one, and
    // refused (the line put back as it was) where the entry gives the line or the bill a
    // figure beyond the program's range.
    lib::Result<> InRange(SalCol col, SalesLine& l, const SalesLine& before, const QString& text, lib::Result<> r);

    QWidget* window_;
    ui::FlexGrid* fg_;
    QComboBox* godown_;
    SalesBill& bill_;
    const SalesOptions& opt_;
    const std::unique_ptr<BillBinding>* binding_;
    std::vector<UnitItem> units_;   // the unit list of the line it was last opened for
    // The last line of the product just entered when the chooser spread it over batches.
    std::optional<size_t> spreadLast_;
};

} // namespace entries
