/*
 * Adapts the shared bill grid to the delivery challan. The free functions hold the challan's rules
 * and work on a line and its context alone; the ChallanGrid overrides pass the window's state to
 * them or call back into the window. A typed key goes through ChallanCellKey before an editor
 * opens, an entered number through ChallanCellRule, and a chosen product through FillChallanLine,
 * after which MoveAfterCommit decides whether the cursor goes on.
 */
#include "entries/challan/ChallanGrid.h"

#include "entries/challan/FrmDCPhrm.h"
#include "entries/document/WindowSteps.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>

namespace entries {

namespace {

KeyVerdict DcRefuse(const QString& text, const QString& title, int icon, bool godown = false)
{
    return RefuseKey(lib::Refuse(text, title, icon), godown);
}

// How a challan cell is entered: as the bill's cell (CellKind: 0 text, 1 number, 2 list, 3 not
// at all, 4 date), but the challan's MRP is shown only.
int ChallanKind(SalCol col, const SalesLine* line)
{
    // A negative kind from the bill also ends as 3, so ChallanCellKey has one value to test for
    // cells that do not open.
    const int kind = CellKind(col, line);
    return kind < 0 || col == SalCol::MRP ? 3 : kind;
}

} // namespace

int ChallanColNo(SalCol col)
{
    // Counts from 1: PrdCode gives 1, Qty 6 and FreeQty 7.
    for (size_t i = 0; i < kChallanCols.size(); ++i)
        if (kChallanCols[i] == col)
            return int(i) + 1;
    // In ChallanCellKey a 0 lies left of every limit, so none of the checks by position applies to
    // such a field.
    return 0;
}

KeyVerdict ChallanCellKey(const SalesLine* line, SalCol col, int keyAscii, const LineCtx& c, std::int32_t gdnId)
{
    const int n = ChallanColNo(col);
    const bool product = line && line->HasProduct();
    // Tested before the godown, so a key on these cells brings no message even while no godown is
    // chosen.
    if (line && line->BatchControlled() && (col == SalCol::Batch || col == SalCol::Expiry))
        return {};
    const int kind = ChallanKind(col, line);
    if (kind == 3)
        return {};
    if (gdnId <= 0)
        return DcRefuse(QStringLiteral("Please select Godown."), QStringLiteral("Message"), ui::vbInformation, true);
    // The checks below read the line without a null test. They rely on this one: for column 3 and
    // beyond, a null line or one without a product has already returned here.
    if (n > ChallanColNo(SalCol::PrdName) && !product)
        return DcRefuse(QStringLiteral("Please select the product first."), lib::kValidationTitle, ui::vbInformation);
    if (n >= ChallanColNo(SalCol::FreeQty) && line->qty == 0)
        return DcRefuse(QStringLiteral("Quantity can not be zero."), QStringLiteral("Validation Message"),
                      ui::vbExclamation);
    if (n >= ChallanColNo(SalCol::STaxRate) && line->taxType.isEmpty())
        return DcRefuse(QStringLiteral("Please Select Tax Type."), QStringLiteral("Validation Message"), ui::vbExclamation);
    // Holds from the tax type on, so the discount cells stay open for correction. An amount of 100
    // with a discount of 100 leaves 0 and is refused, 99.50 passes, and a line whose amount is
    // still 0 is not tested.
    if (n > ChallanColNo(SalCol::DiscVal) && line->amount > 0 && line->amount - line->discVal <= 0)
        return DcRefuse(QStringLiteral("Discount can not be greater or same as Amount."),
                      QStringLiteral("Validation Message"), ui::vbExclamation);
    if (product && c.TaxIncluded(*line)) {
        if (col == SalCol::Amount && c.TaxOnRate())
            return {};
        if (col == SalCol::DiscRate || col == SalCol::DiscVal)
            return {};
    }
    (void)keyAscii;   // an apostrophe opens the editor without it (the editor drops it)
    return OpenCell(kind);
}

lib::Result<> ChallanCellRule(SalCol col, SalesLine& l, const QString& text, const LineCtx& c, LineErrors& e)
{
    // Stops "0" or "-2" before DispatchCell can change the line.
    if (col == SalCol::Qty && db::Val(text) <= 0)
        return lib::Result<>(lib::Refusal{});
    return DispatchCell(col, l, text, c, e);
}

void FillChallanLine(SalesLine& l, const ProductChoice& product, const EntryEnv& env, EntryBy by, LineErrors& errors)
{
    // The copy is taken before FillProductLine, which may overwrite the fields put back below.
    const SalesLine kept = l;
    // Entered as by code, which proposes no tax; the picker's code goes with the product.
    if (by == EntryBy::Name)
        l.prdCode = product.code;
    FillProductLine(l, product, env, EntryBy::Code, errors);
    l.freeQty = kept.freeQty;
    l.discRate = kept.discRate;
    l.taxType = kept.taxType;
    l.taxCode = kept.taxCode;
    l.sTaxRate = kept.sTaxRate;
    // Must come last: the discount and tax rate put back above enter the line's figures.
    CalLine(l, env.ctx, errors);
}

// --- the grid ------------------------------------------------------------------------------------

ChallanGrid::ChallanGrid(FrmDCPhrm& window)
    : BillGrid({&window, window.FG, window.CboGdn, &window.dc_, &window.opt_, &window.binding_}), w_(window)
{
}

void ChallanGrid::ReadBoxes()
{
    w_.ReadBoxes();
}

void ChallanGrid::CalBillTot()
{
    w_.CalBillTot();
}

bool ChallanGrid::TakesKeys() const
{
    // A challan shown but not opened for editing takes no key.
    return w_.entry_->Entering();
}

int ChallanGrid::DocId() const
{
    return kDocChallan;
}

std::int32_t ChallanGrid::EditedId() const
{
    return w_.keys_.newBill ? 0 : w_.keys_.spId;
}

KeyVerdict ChallanGrid::CellKey(const SalesLine* line, SalCol col, int keyAscii, const LineCtx& c)
{
    return ChallanCellKey(line, col, keyAscii, c, w_.dc_.header.gdnId);
}

bool ChallanGrid::ListsTaxType(const TaxTypeItem& t) const
{
    // FrmDCPhrm::PopLists leaves the same type out of the footer list; keep the two in step.
    return t.code != kTaxSTax;
}

lib::Result<> ChallanGrid::NumberRule(SalCol col, SalesLine& l, const QString& text, const LineCtx& c, LineErrors& e)
{
    return ChallanCellRule(col, l, text, c, e);
}

void ChallanGrid::FillLine(SalesLine& l, const ProductChoice& product, const EntryEnv& env, EntryBy by, LineErrors& e)
{
    FillChallanLine(l, product, env, by, e);
}

void ChallanGrid::ShowEntryErrors(const LineErrors& errors, EntryBy by)
{
    const QString label = by == EntryBy::Code ? QStringLiteral("(Product code) ") : QStringLiteral("Show Product ");
    docwin::StepBoxes(label, errors);
}

void ChallanGrid::MoveAfterCommit(SalCol col, int row)
{
    // The product by code went with the line when no batch was taken.
    if (col == SalCol::PrdCode && !Line(row))
        return;
    // An empty unit or tax type keeps the cursor on the cell until something is chosen.
    if ((col == SalCol::Unit || col == SalCol::TaxType) && Grid()->Text().isEmpty())
        return;
    MoveRight();
}

void ChallanGrid::SetPrdByName(int keyAscii)
{
    PickByName(keyAscii);
}

} // namespace entries
