/*
 * Drives the line grid of the older sales invoice windows on top of BillGrid. A key typed on a
 * cell passes CellKey, and the text committed goes to the rule RuleOf gives for its column, which
 * changes the SalesLine behind the row. FillLine puts a product on a line, and a picker window
 * then supplies the batch. The two window forms differ throughout by GodownPerLine(): one godown
 * for the bill, or one for each line. Lines live in the window's bill and can be changed or erased
 * along the way, so code that opens a picker goes back to them by index.
 */
#include "entries/oldsales/OldSalesGrid.h"

#include "entries/document/EntryWindow.h"
#include "entries/document/SalesBatchLines.h"
#include "entries/document/WindowSteps.h"
#include "entries/document/frmPhrmQtyDG.h"
#include "entries/document/frmPhrmQtyNew.h"
#include "entries/oldsales/OldSalesWindow.h"
#include "lib/AppState.h"
#include "lib/BatchRates.h"
#include "lib/PrdRate.h"
#include "lib/StkVal.h"
#include "masters/FrmPrdSelect.h"
#include "platform/db/Value.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ModalDialog.h"
#include "platform/ui/MsgBox.h"
#include "settings/LocalCostSet.h"
#include "shell/EntryBoxes.h"

#include <QApplication>
#include <QPushButton>

namespace entries {

namespace {

// A refusal with no text of its own: the commit counts as failed, so the caller does not go on
// with a line that has been erased.
lib::Result<> LineGone()
{
    return lib::Result<>(lib::Refusal{});
}

KeyVerdict OldKeyWarn(const char* text)
{
    return RefuseKey(lib::Refuse(QString::fromLatin1(text), QStringLiteral("Validation Message"), ui::vbExclamation));
}

// The bill's line as the grid frmPhrmQtyNew writes into: the batch, its balance and rates by
// the columns of FrmSalesPhrm's grid.
class LinePickerGrid : public PickerGrid {
public:
    LinePickerGrid(SalesBill& bill, size_t index) : bill_(bill), index_(index) {}
    // Row 0 is the heading, so line index 0 is row 1, and a bill of two lines reports three rows.
    int CurrentRow() const override { return int(index_) + 1; }
    int Rows() const override { return int(bill_.lines.size()) + 1; }
    QString Cell(int row, int col) const override
    {
        // A row without a line, and a column not listed below, read as empty text.
        const SalesLine* l = At(row);
        if (!l)
            return QString();
        switch (Column(col)) {
        case SalCol::PrdEntId: return QString::number(l->prdEntId);
        case SalCol::Qty: return QString::number(l->qty + l->freeQty);   // what the line takes of its batch
        case SalCol::UnitId: return QString::number(l->unitId);
        default: return QString();
        }
    }
    // Stores the bare value and recalculates nothing; RunChooser works out the amounts with
    // LineFromQty once the picker has closed.
    void SetCell(int row, int col, const QString& text) override
    {
        SalesLine* l = At(row);
        if (!l)
            return;
        const double v = db::Val(text);
        switch (Column(col)) {
        case SalCol::Batch: l->batch = text; break;
        case SalCol::Expiry: l->expiry = text; break;
        case SalCol::Unit: l->unit = text; break;
        case SalCol::UnitId: l->unitId = std::int32_t(v); break;
        case SalCol::Qty: l->qty = v; break;
        case SalCol::Rate: l->rate = v; break;
        case SalCol::BatchBal: l->batchBal = v; break;
        case SalCol::BatchRate: l->batchRate = v; break;
        case SalCol::PrdEntId: l->prdEntId = std::int32_t(v); break;
        case SalCol::MRP: l->mrp = v; break;
        case SalCol::MRPBase: l->mrpBase = v; break;
        case SalCol::PurRate: l->purRate = v; break;
        default: break;
        }
    }
    QDate DocDate() const override { return bill_.header.docDate; }

private:
    static SalCol Column(int col)
    {
        // The layout is fixed to the HeaderGodown form because RunChooser, which creates this
        // grid, returns before doing so for the godown-per-line form. A column out of range
        // becomes Sr, which Cell and SetCell both ignore.
        static const std::vector<SalCol> cols = OldSalesColumns(OldForm::HeaderGodown);
        return col >= 0 && col < int(cols.size()) ? cols[size_t(col)] : SalCol::Sr;
    }
    SalesLine* At(int row) const
    {
        // The pointer leads into the bill's vector, so it must not be held across anything that
        // adds or erases lines.
        return row >= 1 && row <= int(bill_.lines.size()) ? &bill_.lines[size_t(row - 1)] : nullptr;
    }

    SalesBill& bill_;
    size_t index_;
};

} // namespace

OldSalesGrid::OldSalesGrid(OldSalesWindow& window)
    : BillGrid({&window, window.FG, window.CboGdn, &window.bill_, &window.chargeOpt_, &window.binding_}), w_(window)
{
    ui::FlexGrid* fg = w_.FG;
    // The row is noted as the cell is left, which lets EnterCell tell a move along the same row
    // from a move to another one.
    connect(fg, &ui::FlexGrid::LeaveCell, this, [this] { lngPrevRow = w_.FG->Row(); });
    connect(fg, &ui::FlexGrid::EnterCell, this, [this] { EnterCell(); });
    shell::ValidateOnLeave(fg, [this] { return LeavingGrid(); });
}

// --- the window's ways ----------------------------------------------------------------------------

void OldSalesGrid::ReadBoxes()
{
    w_.readHeader();
    w_.readCharges();
}

void OldSalesGrid::CalBillTot()
{
    w_.CalcTotals();
}

bool OldSalesGrid::TakesKeys() const
{
    // A saved bill on view (Edit on, no new bill) takes no key.
    return !(w_.CmdEdit->isEnabled() && w_.entry_->Mode() != EntryMode::New);
}

int OldSalesGrid::DocId() const
{
    return kDocWholesale;
}

std::int32_t OldSalesGrid::EditedId() const
{
    return w_.lngTrnId;
}

bool OldSalesGrid::ListsTaxType(const TaxTypeItem& t) const
{
    // TaxTypeChosen passes over the same code, so what the list leaves out can't be typed in
    // either.
    return t.code != kTaxSTax;
}

KeyVerdict OldSalesGrid::CellKey(const SalesLine* line, SalCol col, int keyAscii, const LineCtx&)
{
    // The checks run in order and the first that applies decides, so later ones may rely on
    // earlier ones, for instance on a product being present. The comparisons with GridCol go by
    // position in the grid: moving a column changes which cells a check covers.
    const OldSalesOpts& o = w_.opt_;
    const int n = GridCol(col);
    const bool product = line && line->HasProduct();
    // A batch product's batch and expiry come from its picker.
    if (line && line->BatchControlled() && (col == SalCol::Batch || col == SalCol::Expiry))
        return {};
    if (Grid()->ColumnKind(n) == ui::ColKind::NoEntry)
        return {};
    if (!o.GodownPerLine() && docwin::TagId(w_.CboGdn) <= 0)
        return RefuseKey(lib::Refuse(QStringLiteral("Please select Godown."), QStringLiteral("Message"), ui::vbInformation),
                         true);
    // The code and name cells stay open without a product, since they are where one is entered.
    if (n > GridCol(SalCol::PrdName) && !product)
        return RefuseKey(
            lib::Refuse(QStringLiteral("Please select the product first."), lib::kValidationTitle, ui::vbInformation));
    // A positive id in the tag of TxtDcNo marks a bill drawn from a DC. For batch products that
    // locks the product, unit and quantity, while rate, discount and tax can still be changed.
    if (!o.GodownPerLine() && product && line->BatchControlled() && docwin::TagId(w_.TxtDcNo) > 0 &&
        (col == SalCol::PrdCode || col == SalCol::PrdName || col == SalCol::Unit || col == SalCol::Qty))
        return RefuseKey(lib::Refuse(QStringLiteral("Can't Edit/Delete product name.\nProduct is imported from selected DC."),
                                     QStringLiteral("Message"), ui::vbCritical));
    // The godown comes before the cells to its right because GodownChosen looks up the rate again
    // and may replace quantity and batch.
    if (o.GodownPerLine() && product && n > GridCol(SalCol::Godown) && line->gdnId <= 0)
        return OldKeyWarn("Enter godown of the product.");
    if (product && n > GridCol(SalCol::Qty) && line->qty == 0)
        return OldKeyWarn("Quantity can not be zero.");
    if (product && n > GridCol(SalCol::Amount) && line->amount == 0)
        return OldKeyWarn("Amount can not be zero.");
    // A discount equal to the amount, say 500 on 500, leaves nothing to pay, so the tax type and
    // the cells after it stay shut until one of the two changes.
    if (!o.GodownPerLine() && product && n >= GridCol(SalCol::TaxType) && line->amount == line->discVal)
        return OldKeyWarn("Amount and Discount can not be same.");
    // 39 is the character code of the apostrophe; it is dropped in columns that don't accept it.
    if (keyAscii == 39 && !CellTakesApostrophe(col))
        return {};
    switch (col) {
    case SalCol::PrdName:
    case SalCol::Unit:
    case SalCol::TaxType:
    case SalCol::Godown: return OpenCell(2);
    case SalCol::Expiry: return OpenCell(4);
    default: return OpenCell(0);
    }
}

// Moves to the next column that has a width, skipping hidden ones. After the form's last entry
// column it returns to column 1, on the same row in the godown-per-line form and on the row below
// in the other.
void OldSalesGrid::EnterOnCell()
{
    ui::FlexGrid* fg = Grid();
    const int row = fg->Row();
    const int col = fg->Col();
    const SalesLine* l = Line(row);
    const SalCol c = Column(col);
    // Enter on a product name still empty means the lines are finished, so the focus goes on to
    // the next control.
    if (c == SalCol::PrdName && !(l && l->HasProduct())) {
        FocusNextControl();
        return;
    }
    const bool lineEnd = w_.opt_.GodownPerLine() ? c == SalCol::TotAmt : c == SalCol::MRP;
    int next = -1;
    for (int n = col + 1; n < fg->Cols() && next < 0 && !lineEnd; ++n)
        if (fg->ColWidth(n) > 0)
            next = n;
    // The row below is capped at the last one: with 6 rows, Enter at the end of row 5 asks for
    // min(6, 5) and lands on column 1 of row 5 again.
    if (next >= 0)
        fg->SetCol(next);
    else if (w_.opt_.GodownPerLine())
        fg->SetCol(1);   // the line's start
    else
        fg->SetRowCol(std::min(row + 1, fg->Rows() - 1), 1);
}

void OldSalesGrid::MoveAfterCommit(SalCol, int)
{
    MoveRight();
}

void OldSalesGrid::ShowEntryErrors(const LineErrors& errors, EntryBy by)
{
    for (const lib::LibError& e : errors)
        ui::MsgBox((by == EntryBy::Code ? QStringLiteral("(Product code) ") : QStringLiteral("Show Product ")) +
                       e.description + QLatin1Char(' ') + QString::number(e.number),
                   ui::vbInformation, QStringLiteral("Information message"));
}

// --- the rules of the cells ----------------------------------------------------------------------

BillColumn::Rule OldSalesGrid::RuleOf(SalCol col)
{
    // Each rule gets the line and the typed text and returns success or a refusal. Quantity, rate,
    // amount, discount and tax cells share CommitCell, with the column captured so that it knows
    // which value was typed; columns with no rule give nullptr.
    switch (col) {
    case SalCol::Unit:
        return [this](SalesLine& l, const QString& text) { return UnitChosen(l, text); };
    case SalCol::TaxType:
        return [this](SalesLine& l, const QString& text) { return TaxTypeChosen(l, text, w_.opt_); };
    case SalCol::Godown:
        return [this](SalesLine& l, const QString& text) { return GodownChosen(l, text); };
    case SalCol::Qty:
    case SalCol::FreeQty:
    case SalCol::Rate:
    case SalCol::Amount:
    case SalCol::DiscRate:
    case SalCol::DiscVal:
    case SalCol::STaxRate:
    case SalCol::STaxVal:
        return [this, col](SalesLine& l, const QString& text) { return CommitCell(col, l, text, w_.opt_); };
    case SalCol::PrdCode:
        return [this](SalesLine& l, const QString& text) {
            // PrdByCode works on grid rows while the rule is handed a line, so the line is first
            // turned back into its row.
            if (PrdByCode(Binding().GridRow(Binding().IndexOf(l)), text))
                return lib::Result<>();
            return lib::Result<>(lib::Refusal{});   // its boxes are shown
        };
    default:
        return nullptr;
    }
}

lib::Result<> OldSalesGrid::UnitChosen(SalesLine& l, const QString& text)
{
    // The units are read afresh for the line's product, and errors from that read are shown before
    // the choice is judged. The entries:: below is needed because this member hides the free
    // function of the same name.
    LineErrors errors;
    const std::vector<UnitItem> units = ProductUnits(l.prdId, errors);
    docwin::StepBoxes(QStringLiteral("Populating "), errors);
    return entries::UnitChosen(l, text, units, w_.opt_);
}

// Sets the line's godown, takes the rate for it and, for a batch product, runs the batch picker.
// Both refusals come before the line is touched, so a mistyped name leaves the old godown in
// place.
lib::Result<> OldSalesGrid::GodownChosen(SalesLine& line, const QString& text)
{
    lib::AppState& s = App::state();
    const QString name = text.trimmed();
    if (name.isEmpty())
        return lib::Result<>(lib::Refuse(QStringLiteral("Please Select Godown"), QString(), ui::vbInformation));
    const std::int32_t gdnId = settings::GodownIdByName(s.cnMaster, s.intNewId, name, s.intLocId);
    if (gdnId <= 0)
        return lib::Result<>(
            lib::Refuse(QStringLiteral("Godwn not found in the master."), QStringLiteral("Message"), ui::vbInformation));
    // The rate below depends on the document date and the party, which may so far exist only in
    // the window's boxes.
    ReadBoxes();
    const SalesHeader& h = Bill().header;
    line.gdnName = name;
    line.gdnId = gdnId;
    line.rate = R2(lib::GetPrdRate(s.cnMaster, h.docDate, line.prdId, int(line.unitId), h.partyId, int(gdnId),
                                   lib::kSalRate, s.intNewId, 0));
    LineFromQty(line, w_.opt_);
    if (!line.BatchControlled())
        return {};
    // Taken before the picker opens: the picker works on the bill's lines, and the reference
    // "line" may no longer be valid afterwards. From there on the line is reached only through
    // this index.
    const size_t index = Binding().IndexOf(line);
    SalesBatchLines lines(Bill(), index);
    frmPhrmQtyDG picker(&w_);
    picker.intDocId = kDocWholesale;
    picker.Lines = &lines;
    picker.showPhrmQty(line.prdId, s.dtYrToDt, w_.lngTrnId, s.intNewId, s.intOldId, std::int16_t(gdnId), s.intLocId, 0);
    ui::ExecModal(picker);
    std::vector<SalesLine>& all = Bill().lines;
    // A balance of 0 or less is read as no batch picked; the index is tested first because the
    // line itself may be gone.
    if (index >= all.size() || all[index].batchBal <= 0) {
        // No batch: the line goes, and the godown typed with it.
        if (index < all.size())
            all.erase(all.begin() + std::ptrdiff_t(index));
        // The open editor belongs to the erased row, so it is cancelled before the totals are
        // worked out again.
        Grid()->CancelEdit();
        Recalc();
        return LineGone();
    }
    // The rate looked up for the godown is replaced by the batch's MRP. batchRate is set with it
    // because UnitChosen converts the rate from batchRate, so a later change of unit also starts
    // from the MRP.
    SalesLine& l = all[index];
    // The batch at its MRP, in the product's first unit.
    l.rate = l.batchRate = l.mrp;
    LineFromQty(l, w_.opt_);
    return {};
}

// Fills the column's list with the godowns of the open company and location, then opens the editor
// with the key typed. GodownChosen resolves the name by the same company and location, so listed
// names are ones it looks for.
void OldSalesGrid::OpenGodownList(int gridCol, int keyAscii)
{
    lib::AppState& s = App::state();
    QStringList names;
    docwin::Step(QStringLiteral("Populating "), [&] {
        for (auto rs = s.cnMaster.OpenRecordset(
                 QStringLiteral("Select GdnName from GdnMst where NewId = ? And LocId = ? Order by GdnName"),
                 {s.intNewId, s.intLocId});
             !rs.EOF_(); rs.MoveNext())
            names << rs[0].toString();
    });
    Grid()->SetColList(gridCol, names, false);
    Grid()->OpenEditor(keyAscii);
}

// --- products ------------------------------------------------------------------------------------

void OldSalesGrid::FillLine(SalesLine& l, const ProductChoice& product, const EntryEnv& env, EntryBy by, LineErrors& e)
{
    lib::AppState& s = App::state();
    const OldSalesOpts& o = w_.opt_;
    // The line is built anew, so that batch, balance and rates of a former product can't linger
    // under the new one; what is to survive is copied over explicitly.
    SalesLine fresh;
    fresh.prdCode = by == EntryBy::Code ? l.prdCode : product.code;
    if (o.GodownPerLine()) {
        // Another product empties the line from its godown on; the same keeps it.
        if (l.prdId == product.id)
            fresh = l;
    } else {
        // The discount and tax typed on the line take part.
        fresh.discRate = l.discRate;
        fresh.sTaxRate = l.sTaxRate;
        fresh.taxType = l.taxType;
        fresh.taxCode = l.taxCode;
    }
    l = std::move(fresh);
    l.prdId = product.id;
    l.prdName = product.name;
    l.unitId = product.unit1;
    // The product carries only the id of its first unit; the name comes from its unit list.
    for (const UnitItem& u : ProductUnits(product.id, e))
        if (u.unitId == product.unit1)
            l.unit = u.name;
    l.noCtrl = product.noCtrl;
    // A batch product starts at 0 because its quantity is settled with the batch, while others
    // start at 1. In the godown-per-line form a quantity already on the line is kept, which
    // happens when the same product is entered again.
    if (!(o.GodownPerLine() && l.qty > 0))
        l.qty = l.BatchControlled() ? 0 : 1;
    if (o.GodownPerLine()) {
        // The line's godown may still be 0 here; GodownChosen asks for the rate again once it is
        // known.
        l.rate = R2(lib::GetPrdRate(s.cnMaster, env.billDate, l.prdId, int(l.unitId), env.partyId, int(l.gdnId),
                                    lib::kSalRate, s.intNewId, 0));
    } else {
        // One lookup serves two values: it is called with 1 for the rate and with 2 for the MRP,
        // both for the product's first unit and the bill's party, godown and date.
        const auto lastRate = [&](int which) {
            return lib::GetLastPrdRate(s.cnSystem, s.cnMaster, s.cnYear, s.intNewId, s.intOldId, env.billDate, l.prdId,
                                       QStringLiteral("92"), env.partyId, env.gdnId, env.locId, std::int16_t(l.unitId),
                                       which);
        };
        LineStep(e, [&] { l.rate = R2(lastRate(1)); });
        l.purRate = R2(lib::PrdCurRateNo(s.cnYear, s.intNewId, s.intOldId, env.billDate, l.prdId,
                                         QStringLiteral("92,94,96,99,101,117,119"), QStringLiteral("Tns"),
                                         QStringLiteral("Pur"), env.gdnId, env.locId, 0));
        LineStep(e, [&] { l.mrp = R2(lastRate(2)); });
    }
    // This must come last, since amount, tax and profit are worked out from the quantity and rates
    // set above.
    LineFromQty(l, o);
}

// Returns whether the line has what it needs. False means the picker closed without leaving a
// batch balance on the line.
bool OldSalesGrid::RunChooser(size_t index, const EntryEnv& env, EntryBy)
{
    // The godown-per-line window picks the batch once the line's godown is chosen.
    if (w_.opt_.GodownPerLine())
        return true;
    lib::AppState& s = App::state();
    std::vector<SalesLine>& lines = Bill().lines;
    // Declared before the picker, which keeps a pointer to it, so that it is destroyed after the
    // picker.
    LinePickerGrid grid(Bill(), index);
    frmPhrmQtyNew picker(&w_);
    picker.intDocId = kDocWholesale;
    picker.Grid = &grid;
    picker.showPhrmQty(lines[index].prdId, s.dtYrToDt, env.spId, s.intNewId, s.intOldId, env.gdnId, env.locId, 0,
                       env.partyId);
    ui::ExecModal(picker);
    if (index >= lines.size() || lines[index].batchBal <= 0)
        return false;
    // The picker wrote quantity and rates straight into the line through SetCell, so its amounts
    // are still the old ones until this runs.
    LineFromQty(lines[index], w_.opt_);
    return true;
}

void OldSalesGrid::SetPrdByName(int keyAscii)
{
    // The chosen product arrives through the callback, and TakeByName does the rest.
    masters::PickProductTyped(&w_, Grid(), keyAscii, Grid()->Text(),
                              [this](const masters::PickedName& picked) { TakeByName(picked); });
}

void OldSalesGrid::TakeByName(const masters::PickedName& picked)
{
    ui::FlexGrid* fg = Grid();
    // Nothing was picked, so the line stays untouched.
    if (picked.name.isEmpty() || picked.id <= 0)
        return;
    LineErrors errors;
    const ProductChoice product = ReadProductChoice(picked.id, errors);
    ShowEntryErrors(errors, EntryBy::Name);
    const int row = fg->Row();
    const bool kept = EnterProduct(row, product, EntryBy::Name);
    // The totals are worked out whether or not the product stayed on the line; only a product that
    // stayed goes on to AfterProduct.
    Recalc();
    if (kept)
        AfterProduct(row);
    fg->setFocus();
}

// --- leaving a line --------------------------------------------------------------------------------

bool OldSalesGrid::RowMayBeLeft(int row)
{
    // A row with no line or no product passes, so an empty row can be left freely.
    const lib::Result<> r = ChkGridRow(Line(row), w_.opt_);
    if (!r)
        Refused(r);
    return r.ok();
}

// Sends the user back to a row that fails its check. Going from row 2, whose total is 0, to row 4
// shows the refusal and sets the row to 2 again.
void OldSalesGrid::EnterCell()
{
    if (checking_)
        return;
    const int row = w_.FG->Row();
    if (row == lngPrevRow || RowMayBeLeft(lngPrevRow))
        return;
    // Setting the row raises EnterCell once more; the flag makes that nested call return at once
    // instead of checking again.
    checking_ = true;
    w_.FG->SetRow(lngPrevRow);
    checking_ = false;
    w_.FG->setFocus();
}

bool OldSalesGrid::LeavingGrid()
{
    QWidget* focus = QApplication::focusWidget();
    // The cell editor is a child of the grid, so focus moving into it does not count as leaving.
    if (focus && (focus == w_.FG || w_.FG->isAncestorOf(focus)))
        return true;
    // Cancel and Close leave a line as it is.
    if (focus == w_.CmdCancel || focus == w_.cmdClose)
        return true;
    // Leaving the control is not a move between cells, so the current row is noted here and then
    // checked like any other.
    lngPrevRow = w_.FG->Row();
    return RowMayBeLeft(lngPrevRow);
}

} // namespace entries
