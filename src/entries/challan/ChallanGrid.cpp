#include "entries/challan/ChallanGrid.h"

#include "entries/challan/FrmDCPhrm.h"
#include "entries/document/WindowSteps.h"
#include "entries/document/frmPhrmQtyI.h"
#include "entries/document/SalesBatchLines.h"
#include "lib/AppState.h"
#include "masters/FrmPrdSelect.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ModalDialog.h"
#include "platform/ui/MsgBox.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPointer>

namespace entries {

namespace {

void DcGridBox(const lib::Refusal& box)
{
    if (!box.text.isEmpty())
        ui::MsgBox(box.text, box.icon, box.title);
}

KeyVerdict DcRefuse(const QString& text, const QString& title, int icon, bool godown = false)
{
    KeyVerdict v;
    v.action = KeyVerdict::Refuse;
    v.box = lib::Refuse(text, title, icon);
    v.focusGodown = godown;
    return v;
}

// How a challan cell is entered: 0 text, 1 number, 2 list, 3 not at all, 4 date.
int ChallanKind(SalCol col, const SalesLine* line)
{
    switch (col) {
    case SalCol::PrdCode:
        return 0;
    case SalCol::Batch:
        return line && line->BatchControlled() ? 3 : 0;
    case SalCol::Expiry:
        return line && line->BatchControlled() ? 3 : 4;
    case SalCol::PrdName:
    case SalCol::Unit:
    case SalCol::TaxType:
        return 2;
    case SalCol::Qty:
    case SalCol::FreeQty:
    case SalCol::Rate:
    case SalCol::Amount:
    case SalCol::DiscRate:
    case SalCol::DiscVal:
    case SalCol::STaxRate:
    case SalCol::STaxVal:
        return 1;
    default:
        return 3;
    }
}

} // namespace

int ChallanColNo(SalCol col)
{
    for (size_t i = 0; i < kChallanCols.size(); ++i)
        if (kChallanCols[i] == col)
            return int(i) + 1;
    return 0;
}

KeyVerdict ChallanCellKey(const SalesLine* line, SalCol col, int keyAscii, const LineCtx& c, std::int32_t gdnId)
{
    const int n = ChallanColNo(col);
    const bool product = line && line->HasProduct();
    if (line && line->BatchControlled() && (col == SalCol::Batch || col == SalCol::Expiry))
        return {};
    const int kind = ChallanKind(col, line);
    if (kind == 3)
        return {};
    if (gdnId <= 0)
        return DcRefuse(QStringLiteral("Please select Godown."), QStringLiteral("Message"), ui::vbInformation, true);
    if (n > ChallanColNo(SalCol::PrdName) && !product)
        return DcRefuse(QStringLiteral("Please select the product first."), lib::kValidationTitle, ui::vbInformation);
    if (n >= ChallanColNo(SalCol::FreeQty) && line->qty == 0)
        return DcRefuse(QStringLiteral("Quantity can not be zero."), QStringLiteral("Validation Message"),
                      ui::vbExclamation);
    if (n >= ChallanColNo(SalCol::STaxRate) && line->taxType.isEmpty())
        return DcRefuse(QStringLiteral("Please Select Tax Type."), QStringLiteral("Validation Message"), ui::vbExclamation);
    if (n > ChallanColNo(SalCol::DiscVal) && line->amount > 0 && line->amount - line->discVal <= 0)
        return DcRefuse(QStringLiteral("Discount can not be greater or same as Amount."),
                      QStringLiteral("Validation Message"), ui::vbExclamation);
    if (product && c.TaxIncluded(*line)) {
        if (col == SalCol::Amount && c.TaxOnRate())
            return {};
        if (col == SalCol::DiscRate || col == SalCol::DiscVal)
            return {};
    }
    KeyVerdict v;
    switch (kind) {
    case 2: v.action = KeyVerdict::OpenList; break;
    case 4: v.action = KeyVerdict::OpenDate; break;
    default: v.action = KeyVerdict::OpenText; break;
    }
    (void)keyAscii;   // an apostrophe opens the editor without it (the editor drops it)
    return v;
}

lib::Result<> ChallanCellRule(SalCol col, SalesLine& l, const QString& text, const LineCtx& c, LineErrors& e)
{
    if (col == SalCol::Qty && db::Val(text) <= 0)
        return lib::Result<>(lib::Refusal{});
    return DispatchCell(col, l, text, c, e);
}

void FillChallanLine(SalesLine& l, const ProductChoice& product, const EntryEnv& env, EntryBy by, LineErrors& errors)
{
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
    CalLine(l, env.ctx, errors);
}

// --- the grid ------------------------------------------------------------------------------------

ChallanGrid::ChallanGrid(FrmDCPhrm& window) : w_(window)
{
    ui::FlexGrid* fg = w_.FG;
    connect(fg, &ui::FlexGrid::KeyDown, this, [this](int& key, Qt::KeyboardModifiers) { KeyDown(key); });
    connect(fg, &ui::FlexGrid::KeyPress, this, [this](int& key) { KeyPress(key); });
    connect(fg, &ui::FlexGrid::EditorKeyPress, this, [this](int& key) { EditorKey(key); });
    fg->SetValidator([this](int row, int col, QString& text) { return Validate(row, col, text); });
}

SalesLine* ChallanGrid::Line(int row)
{
    if (!w_.binding_)
        return nullptr;
    const std::optional<size_t> index = w_.binding_->LineAt(row);
    return index ? &w_.dc_.lines[*index] : nullptr;
}

SalCol ChallanGrid::Column(int gridCol) const
{
    return w_.binding_ ? w_.binding_->ColAt(gridCol).value_or(SalCol::Sr) : SalCol::Sr;
}

LineCtx ChallanGrid::Ctx()
{
    w_.ReadBoxes();
    return MakeLineCtx(w_.dc_, w_.opt_);
}

void ChallanGrid::Recalc()
{
    w_.dc_.footer.chgBox = kChgLines;
    w_.CalBillTot();
}

std::vector<bool> ChallanGrid::Shown() const
{
    std::vector<bool> shown(size_t(w_.FG->Cols()), false);
    for (int c = w_.FG->FixedCols(); c < w_.FG->Cols(); ++c)
        shown[size_t(c)] = w_.FG->ColWidth(c) > 0;
    return shown;
}

void ChallanGrid::MoveRight()
{
    const std::vector<bool> shown = Shown();
    for (int c = w_.FG->Col() + 1; c < int(shown.size()); ++c)
        if (shown[size_t(c)]) {
            w_.FG->SetCol(c);
            return;
        }
}

// --- keys ------------------------------------------------------------------------------------------

void ChallanGrid::KeyDown(int& key)
{
    if (key != Qt::Key_Delete)
        return;
    key = 0;
    if (!w_.entry_->Entering())
        return;
    const int row = w_.FG->Row();
    const SalCol col = Column(w_.FG->Col());
    const SalesLine* l = Line(row);
    if ((col != SalCol::PrdCode && col != SalCol::PrdName) || !l || !l->HasProduct())
        return;
    if (ui::MsgBox(QStringLiteral("Are you sure to delete the product?"),
                   ui::vbYesNo | ui::vbQuestion | ui::vbDefaultButton2) == ui::vbYes)
        RemoveLine(row);
    w_.FG->setFocus();
}

void ChallanGrid::KeyPress(int& keyAscii)
{
    if (keyAscii == 27)
        return;   // Escape is the window's
    const int typed = keyAscii;
    keyAscii = 0;
    // A challan shown but not opened for editing takes no key.
    if (!w_.entry_->Entering())
        return;
    if (typed == 13) {
        EnterOnCell();
        return;
    }
    const int row = w_.FG->Row();
    const LineCtx ctx = Ctx();
    const KeyVerdict verdict = ChallanCellKey(Line(row), Column(w_.FG->Col()), typed, ctx, w_.dc_.header.gdnId);
    switch (verdict.action) {
    case KeyVerdict::Ignore:
        return;
    case KeyVerdict::Refuse:
        DcGridBox(verdict.box);
        if (verdict.focusGodown)
            w_.CboGdn->setFocus();
        else
            w_.FG->setFocus();
        return;
    default:
        break;
    }
    if (w_.FG->ColWidth(w_.FG->Col()) == 0)
        return;
    w_.dc_.footer.chgBox = kChgLines;
    const int key = typed == 39 ? 0 : typed;
    if (verdict.action == KeyVerdict::OpenList)
        OpenList(key);
    else
        w_.FG->OpenEditor(key);
}

void ChallanGrid::EnterOnCell()
{
    const int row = w_.FG->Row();
    const SalesLine* l = Line(row);
    const bool product = l && l->HasProduct();
    const SalCol from = Column(w_.FG->Col());
    const CellMove m = EnterOnGrid(kDocChallan, row, w_.FG->Col(), w_.FG->Rows(), product, false, Shown());
    w_.FG->SetRowCol(m.row, m.col);
    // On a name without product (the entry row's) Enter goes on to the window's next control.
    if (m.leaveGrid || (from == SalCol::PrdName && !product))
        w_.focusNextChild();
}

void ChallanGrid::OpenList(int keyAscii)
{
    ui::FlexGrid* fg = w_.FG;
    const int col = fg->Col();
    if (keyAscii == 8 && fg->Text().isEmpty())
        return;
    switch (Column(col)) {
    case SalCol::PrdName:
        SetPrdByName(keyAscii);
        return;
    case SalCol::Unit: {
        const SalesLine* l = Line(fg->Row());
        LineErrors errors;
        units_ = ProductUnits(l ? l->prdId : 0, errors);
        docwin::StepBoxes(QStringLiteral("Populating "), errors);
        QStringList names;
        for (const UnitItem& u : units_)
            names << u.name;
        fg->SetColList(col, names, false);
        fg->OpenEditor(keyAscii);
        return;
    }
    case SalCol::TaxType: {
        QStringList names;
        for (const TaxTypeItem& t : kTaxTypes)
            if (t.code != kTaxSTax)
                names << QString::fromLatin1(t.name);
        fg->SetColList(col, names, false);
        fg->OpenEditor(keyAscii);
        return;
    }
    default:
        return;
    }
}

// --- the cell editors --------------------------------------------------------------------------

void ChallanGrid::EditorKey(int& keyAscii)
{
    if (keyAscii == 39) {
        keyAscii = 0;
        return;
    }
    if (keyAscii == 13) {
        keyAscii = 0;
        CommitByEnter();
        return;
    }
    const bool number = w_.FG->ColumnKind(w_.FG->Col()) == ui::ColKind::Number;
    if (number && keyAscii != 8 && (keyAscii < 46 || keyAscii > 57))
        keyAscii = 0;
}

void ChallanGrid::CommitByEnter()
{
    ui::FlexGrid* fg = w_.FG;
    const int row = fg->Row();
    const SalCol col = Column(fg->Col());
    // Stored without the grid's own move; an empty entry and a refusal end here.
    if (!fg->CommitOpenEdit() || fg->EditorOpen())
        return;
    // The product by code went with the line when no batch was taken.
    if (col == SalCol::PrdCode && !Line(row))
        return;
    if ((col == SalCol::Unit || col == SalCol::TaxType) && fg->Text().isEmpty())
        return;
    MoveRight();
}

bool ChallanGrid::Validate(int row, int col, QString& text)
{
    const SalCol c = Column(col);
    const bool list = c == SalCol::Unit || c == SalCol::TaxType || c == SalCol::Expiry;
    if (text.isEmpty() && !list) {
        // The rule runs on the empty entry; the cell keeps what the rule left in it.
        w_.binding_->Edit(row, col, text);
        w_.FG->CancelEdit();
        Recalc();
        return false;
    }
    return w_.binding_->Edit(row, col, text);
}

ChallanGrid::ColumnSpec::Rule ChallanGrid::RuleOf(SalCol col)
{
    switch (col) {
    case SalCol::PrdCode:
        return [this](SalesLine& l, const QString& text) {
            if (SetPrdByCode(w_.binding_->GridRow(w_.binding_->IndexOf(l)), text))
                return lib::Result<>();
            return lib::Result<>(lib::Refusal{});   // its boxes are shown
        };
    case SalCol::Unit:
        return [this](SalesLine& l, const QString& text) {
            LineErrors errors;
            const lib::Result<> r = SetLineUnit(l, text, units_, Ctx(), errors);
            docwin::StepBoxes(QStringLiteral("Key Press "), errors);
            return r;
        };
    case SalCol::TaxType:
        return [this](SalesLine& l, const QString& text) { return SetLineTaxType(l, text, Ctx()); };
    case SalCol::Qty:
    case SalCol::FreeQty:
    case SalCol::Rate:
    case SalCol::Amount:
    case SalCol::DiscRate:
    case SalCol::DiscVal:
    case SalCol::STaxRate:
    case SalCol::STaxVal:
        return [this, col](SalesLine& l, const QString& text) {
            LineErrors errors;
            const lib::Result<> r = ChallanCellRule(col, l, text, Ctx(), errors);
            docwin::StepBoxes(QStringLiteral("Validating "), errors);
            return r;
        };
    default:
        return nullptr;
    }
}

void ChallanGrid::Refused(const lib::Result<>& r)
{
    DcGridBox(r.refusal());
}

// --- products ------------------------------------------------------------------------------------

void ChallanGrid::ShowEntryErrors(const LineErrors& errors, EntryBy by)
{
    const QString label = by == EntryBy::Code ? QStringLiteral("(Product code) ") : QStringLiteral("Show Product ");
    docwin::StepBoxes(label, errors);
}

bool ChallanGrid::SetPrdByCode(int row, const QString& text)
{
    if (text.isEmpty()) {
        if (const std::optional<size_t> at = w_.binding_->LineAt(row))
            w_.dc_.lines.erase(w_.dc_.lines.begin() + std::ptrdiff_t(*at));
        return true;
    }
    LineErrors errors;
    const std::int32_t prdId = FindPrdByCode(text, errors);
    ShowEntryErrors(errors, EntryBy::Code);
    if (prdId <= 0) {
        ui::MsgBox(QStringLiteral("There is no product with this code!"), ui::vbInformation, lib::kValidationTitle);
        return false;
    }
    errors.clear();
    ProductChoice product = ReadProductChoice(prdId, errors);
    ShowEntryErrors(errors, EntryBy::Code);
    product.code = text;
    if (!EnterProduct(row, product, EntryBy::Code)) {
        // No batch taken: the line went, and the typed code with it.
        w_.FG->CancelEdit();
        Recalc();
        return false;
    }
    return true;
}

bool ChallanGrid::EnterProduct(int row, const ProductChoice& product, EntryBy by)
{
    std::vector<SalesLine>& lines = w_.dc_.lines;
    size_t index = 0;
    if (const std::optional<size_t> at = w_.binding_->LineAt(row)) {
        index = *at;
    } else {
        lines.emplace_back();
        index = lines.size() - 1;
    }
    Ctx();
    const EntryEnv env = MakeEntryEnv(w_.dc_, w_.opt_, w_.keys_.newBill ? 0 : w_.keys_.spId);
    LineErrors errors;
    SalesLine& l = lines[index];
    if (by == EntryBy::Code)
        l.prdCode = product.code;
    FillChallanLine(l, product, env, by, errors);
    ShowEntryErrors(errors, by);
    if (!lines[index].BatchControlled())
        return true;
    if (RunChooser(index, env, by))
        return true;
    lines.erase(lines.begin() + std::ptrdiff_t(index));
    return false;
}

bool ChallanGrid::RunChooser(size_t index, const EntryEnv& env, EntryBy by)
{
    lib::AppState& s = App::state();
    const std::int32_t prdId = w_.dc_.lines[index].prdId;
    SalesBatchLines lines(w_.dc_, index);
    frmPhrmQtyI chooser(&w_);
    chooser.intDocId = kDocChallan;
    chooser.ParentFrm = &w_;
    chooser.Lines = &lines;
    chooser.Form_Load();
    // The balances at the year's end, with what the edited challan takes counted back.
    chooser.showPhrmQty(prdId, s.dtYrToDt, env.spId, s.intNewId, s.intOldId, env.gdnId, env.locId, 0, env.partyId);
    ui::ExecModal(chooser);
    if (index >= w_.dc_.lines.size() || w_.dc_.lines[index].batchBal <= 0)
        return false;
    LineErrors errors;
    CompleteBatchLines(w_.dc_, index, lines.Touched(), env, by, errors);
    ShowEntryErrors(errors, by);
    return true;
}

void ChallanGrid::SetPrdByName(int keyAscii)
{
    ui::FlexGrid* fg = w_.FG;
    const int row = fg->Row();
    QPointer<FrmDCPhrm> window(&w_);
    masters::PickProductTyped(&w_, fg, keyAscii, fg->Text(), [this, window, row](const masters::PickedName& picked) {
        if (window)
            TakeByName(row, picked);
    });
}

void ChallanGrid::TakeByName(int row, const masters::PickedName& picked)
{
    ui::FlexGrid* fg = w_.FG;
    if (picked.name.isEmpty()) {
        // Nothing chosen: the line goes (the entry row stays empty).
        if (w_.binding_->LineAt(row))
            RemoveLine(row);
        fg->setFocus();
        return;
    }
    if (picked.id <= 0)
        return;
    LineErrors errors;
    const ProductChoice product = ReadProductChoice(picked.id, errors);
    ShowEntryErrors(errors, EntryBy::Name);
    EnterProduct(row, product, EntryBy::Name);
    Recalc();
    fg->SetRow(std::min(row, fg->Rows() - 1));
    fg->setFocus();
}

void ChallanGrid::RemoveLine(int row)
{
    const std::optional<size_t> index = w_.binding_->LineAt(row);
    if (!index)
        return;
    w_.FG->CancelEdit();
    w_.dc_.lines.erase(w_.dc_.lines.begin() + std::ptrdiff_t(*index));
    Recalc();
}

} // namespace entries
