#pragma once
// The challan's line grid FG at work: its columns in their order, the checks a key typed on a
// cell goes through before its editor opens, Enter walking the cells, the cell editors and the
// rule each accepted entry runs (the product by code, the number cells, the unit and tax type
// lists), the product picker and the batch chooser, and the Delete key. Part of the challan
// window (its friend); the line rules are SalesLineRules.h and SalesLineEntry.h with the
// challan's differences, the window keeps its document.

#include "entries/document/SalesLineEntry.h"
#include "entries/document/SalesLineRules.h"
#include "platform/ui/FlexGridBinding.h"

#include <QObject>
#include <array>
#include <vector>

namespace masters {
struct PickedName;
}

namespace entries {

class FrmDCPhrm;

// The challan grid's columns 1 to 27 in order (column 0 numbers the lines).
inline constexpr std::array<SalCol, 27> kChallanCols = {
    SalCol::PrdCode, SalCol::PrdName,  SalCol::Batch,   SalCol::Expiry,   SalCol::Unit,    SalCol::Qty,
    SalCol::FreeQty, SalCol::Rate,     SalCol::ActRate, SalCol::Amount,   SalCol::DiscRate, SalCol::DiscVal,
    SalCol::TaxType, SalCol::STaxRate, SalCol::STaxVal, SalCol::TotAmt,   SalCol::PrdId,   SalCol::BatchBal,
    SalCol::UnitId,  SalCol::NoCtrl,   SalCol::BatchRate, SalCol::PrdEntId, SalCol::MRP,   SalCol::TaxCode,
    SalCol::MRPBase, SalCol::Profit,   SalCol::PurRate};

// The grid column of a challan field (0 when the challan has no such column).
int ChallanColNo(SalCol col);

// What a key typed on a challan cell comes to, by the challan's checks in their order: the
// batch and expiry of a batch line and the cells not entered open nothing; then no godown, no
// product (right of the name), a quantity of 0 (from the free quantity on), no tax type (the
// tax rate and value), a discount that reaches the amount (right of the discount value); the
// amount of a line whose tax lies in its rate taxed on the rate, and the discounts of such a
// line, open nothing. line: nullptr for the entry row; gdnId: the header's godown.
KeyVerdict ChallanCellKey(const SalesLine* line, SalCol col, int keyAscii, const LineCtx& c, std::int32_t gdnId);

// The challan's rule of a number cell: the bill's (SalesLineRules.h), except that a quantity
// of 0 or below is refused without a box.
lib::Result<> ChallanCellRule(SalCol col, SalesLine& l, const QString& text, const LineCtx& c, LineErrors& e);

// The product put on a challan line: the bill's product entry (first unit, quantity 1 or 0 for
// a batch product, the rate and MRP of the latest purchase, the purchase rate) without a
// proposed tax; a line whose product is replaced keeps its free quantity, discount rate, tax
// type and tax rate.
void FillChallanLine(SalesLine& l, const ProductChoice& product, const EntryEnv& env, EntryBy by, LineErrors& errors);

class ChallanGrid : public QObject {
public:
    using ColumnSpec = ui::GridColumn<SalesLine, SalCol, lib::Result<>>;

    explicit ChallanGrid(FrmDCPhrm& window);

    // The rule an entry of the column goes through (none for a column written as typed).
    ColumnSpec::Rule RuleOf(SalCol col);
    static void Refused(const lib::Result<>& r);

private:
    SalesLine* Line(int row);
    SalCol Column(int gridCol) const;
    LineCtx Ctx();
    void Recalc();
    std::vector<bool> Shown() const;
    void MoveRight();

    void KeyDown(int& key);
    void KeyPress(int& keyAscii);
    void EditorKey(int& keyAscii);
    void EnterOnCell();
    void CommitByEnter();
    bool Validate(int row, int col, QString& text);
    void OpenList(int keyAscii);

    bool SetPrdByCode(int row, const QString& text);
    void SetPrdByName(int keyAscii);
    void TakeByName(int row, const masters::PickedName& picked);
    // The product onto the row's line (the entry row becomes a line) and the batch chooser
    // for a product kept by batch; false when no batch was taken and the line went.
    bool EnterProduct(int row, const ProductChoice& product, EntryBy by);
    bool RunChooser(size_t index, const EntryEnv& env, EntryBy by);
    void ShowEntryErrors(const LineErrors& errors, EntryBy by);
    void RemoveLine(int row);

    FrmDCPhrm& w_;
    std::vector<UnitItem> units_;   // the unit list of the line it was last opened for
};

} // namespace entries
