#pragma once
// The challan's line grid FG: its columns in their order, the checks a key typed on a cell goes
// through before its editor opens, its number rule and line fill, and its ways on the bill grid
// driver (BillGrid.h): Enter's moves after an entry, the product picker, the boxes of the product
// entry. A friend of the challan window; the window keeps its document.

#include "entries/document/BillGrid.h"

#include <array>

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

class ChallanGrid : public BillGrid {
public:
    explicit ChallanGrid(FrmDCPhrm& window);

protected:
    void ReadBoxes() override;
    void CalBillTot() override;
    bool TakesKeys() const override;
    int DocId() const override;
    std::int32_t EditedId() const override;
    KeyVerdict CellKey(const SalesLine* line, SalCol col, int keyAscii, const LineCtx& c) override;
    bool ListsTaxType(const TaxTypeItem& t) const override;
    lib::Result<> NumberRule(SalCol col, SalesLine& l, const QString& text, const LineCtx& c, LineErrors& e) override;
    void FillLine(SalesLine& l, const ProductChoice& product, const EntryEnv& env, EntryBy by, LineErrors& e) override;
    void ShowEntryErrors(const LineErrors& errors, EntryBy by) override;
    void MoveAfterCommit(SalCol col, int row) override;
    void SetPrdByName(int keyAscii) override;

private:
    FrmDCPhrm& w_;
};

} // namespace entries
