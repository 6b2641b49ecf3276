#include "entries/sales/FrmSalesPhrmI_Grid.h"

#include "entries/sales/FrmSalesPhrmI.h"
#include "entries/document/WindowSteps.h"
#include "entries/document/frmPhrmQtyI.h"
#include "entries/document/SalesBatchLines.h"
#include "lib/AppState.h"
#include "lib/BatchRates.h"
#include "masters/FrmPrdSelect.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ModalDialog.h"
#include "platform/ui/MsgBox.h"
#include "shell/EntryBoxes.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace entries {

namespace {

// Runtime number of an arithmetic overflow, which the product entry by name passes over.
constexpr std::int32_t kGridErrOverflow = 6;

void GridBox(const lib::Refusal& box)
{
    if (!box.text.isEmpty())
        ui::MsgBox(box.text, box.icon, box.title);
}

} // namespace

SalesGrid::SalesGrid(FrmSalesPhrmI& window) : w_(window)
{
    ui::FlexGrid* fg = w_.FG;
    connect(fg, &ui::FlexGrid::KeyDown, this, [this](int& key, Qt::KeyboardModifiers) { KeyDown(key); });
    connect(fg, &ui::FlexGrid::KeyPress, this, [this](int& key) { KeyPress(key); });
    connect(fg, &ui::FlexGrid::EditorKeyPress, this, [this](int& key) { EditorKey(key); });
    connect(fg, &ui::FlexGrid::LeaveCell, this, [this] { lngPrevRow = w_.FG->Row(); });
    connect(fg, &ui::FlexGrid::EnterCell, this, [this] { EnterCell(); });
    fg->SetValidator([this](int row, int col, QString& text) { return Validate(row, col, text); });
    shell::ValidateOnLeave(fg, [this] { return LeavingGrid(); });
    fg->installEventFilter(this);
}

// --- the document behind the grid ---------------------------------------------------------------

SalCol SalesGrid::Column(int gridCol) const
{
    return w_.binding_ ? w_.binding_->ColAt(gridCol).value_or(SalCol::Sr) : SalCol::Sr;
}

int SalesGrid::GridCol(SalCol col) const
{
    return w_.binding_ ? w_.binding_->GridCol(col) : -1;
}

SalesLine* SalesGrid::Line(int row)
{
    if (!w_.binding_)
        return nullptr;
    const std::optional<size_t> index = w_.binding_->LineAt(row);
    return index ? &w_.bill_.lines[*index] : nullptr;
}

LineCtx SalesGrid::Ctx()
{
    w_.readHeader();
    w_.readCharges();
    return MakeLineCtx(w_.bill_, w_.opt_);
}

void SalesGrid::Recalc()
{
    w_.bill_.footer.chgBox = kChgLines;
    w_.CalBillTot();
}

bool SalesGrid::Displaying() const
{
    return w_.CmdEdit->isEnabled() && w_.entry_->Mode() != EntryMode::New;
}

std::vector<bool> SalesGrid::Shown() const
{
    std::vector<bool> shown(size_t(w_.FG->Cols()), false);
    for (int c = w_.FG->FixedCols(); c < w_.FG->Cols(); ++c)
        shown[size_t(c)] = w_.FG->ColWidth(c) > 0;
    return shown;
}

void SalesGrid::MoveRight()
{
    const std::vector<bool> shown = Shown();
    for (int c = w_.FG->Col() + 1; c < int(shown.size()); ++c)
        if (shown[size_t(c)]) {
            w_.FG->SetCol(c);
            return;
        }
}

void SalesGrid::MoveDownToName(int row)
{
    w_.FG->SetRowCol(std::min(row + 1, w_.FG->Rows() - 1), GridCol(SalCol::PrdName));
}

void SalesGrid::FocusNextControl()
{
    QWidget* next = w_.FG->nextInFocusChain();
    while (next && next != w_.FG &&
           (w_.FG->isAncestorOf(next) || !next->isVisible() || !next->isEnabled() || !(next->focusPolicy() & Qt::TabFocus)))
        next = next->nextInFocusChain();
    if (next && next != w_.FG)
        next->setFocus(Qt::TabFocusReason);
}

// --- keys on the grid -------------------------------------------------------------------------------

void SalesGrid::KeyDown(int& key)
{
    if (key != Qt::Key_Delete)
        return;
    if (Displaying()) {
        key = 0;
        return;
    }
    const int row = w_.FG->Row();
    const SalCol col = Column(w_.FG->Col());
    const SalesLine* l = Line(row);
    if ((col != SalCol::PrdCode && col != SalCol::PrdName) || !l || !l->HasProduct())
        return;
    key = 0;
    w_.readHeader();
    if (l->dcId > 0) {
        GridBox(ChallanLineRefusal(l->dcNo));
    } else if (w_.bill_.header.dcgrn > 0) {
        GridBox(ChallanLineRefusal(w_.TxtDcNo->text()));
    } else if (ui::MsgBox(QStringLiteral("Are you sure to delete the product?"),
                          ui::vbYesNo | ui::vbQuestion | ui::vbDefaultButton2) == ui::vbYes) {
        DelGridRow(row);
    }
    w_.FG->setFocus();
}

void SalesGrid::KeyPress(int& keyAscii)
{
    if (keyAscii == 27)
        return;   // Escape is the window's
    const int typed = keyAscii;
    keyAscii = 0;
    if (Displaying())
        return;
    if (typed == 13) {
        EnterOnCell();
        return;
    }
    const int row = w_.FG->Row();
    const LineCtx ctx = Ctx();
    const KeyVerdict verdict = CheckCellKey(Line(row), Column(w_.FG->Col()), typed, ctx, w_.bill_.header);
    switch (verdict.action) {
    case KeyVerdict::Ignore:
        return;
    case KeyVerdict::Refuse:
        GridBox(verdict.box);
        if (verdict.focusGodown && w_.CboGdn->isEnabled() && w_.CboGdn->isVisible())
            w_.CboGdn->setFocus();
        else
            w_.FG->setFocus();
        return;
    default:
        break;
    }
    w_.bill_.footer.chgBox = kChgLines;
    if (verdict.action == KeyVerdict::OpenList)
        ShowCellList(typed);
    else
        w_.FG->OpenEditor(typed);
}

void SalesGrid::EnterOnCell()
{
    const int row = w_.FG->Row();
    const SalesLine* l = Line(row);
    const CellMove m = EnterOnGrid(w_.intLocalDocId, row, w_.FG->Col(), w_.FG->Rows(), l && l->HasProduct(),
                                   l && l->rate == 0, Shown());
    w_.FG->SetRowCol(m.row, m.col);
    if (m.leaveGrid)
        FocusNextControl();
}

void SalesGrid::ShowCellList(int keyAscii)
{
    ui::FlexGrid* fg = w_.FG;
    const int col = fg->Col();
    if (fg->ColWidth(col) == 0)
        return;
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
            names << QString::fromLatin1(t.name);
        fg->SetColList(col, names, false);
        fg->OpenEditor(keyAscii);
        return;
    }
    default:
        return;
    }
}

// --- the cell editors -----------------------------------------------------------------------------

void SalesGrid::EditorKey(int& keyAscii)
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

void SalesGrid::CommitByEnter()
{
    ui::FlexGrid* fg = w_.FG;
    const SalCol col = Column(fg->Col());
    // Stored without the grid's own move; an empty text editor and a refusal end here.
    if (!fg->CommitOpenEdit() || fg->EditorOpen())
        return;
    switch (col) {
    case SalCol::Unit:
    case SalCol::TaxType:
        if (!fg->Text().isEmpty())
            MoveRight();
        return;
    case SalCol::Expiry:
        MoveRight();
        return;
    default:
        break;
    }
    if (w_.intLocalDocId == kDocRetail && col == SalCol::Qty) {
        EnterOnCell();   // the next line's name, or the rate still missing
        return;
    }
    if (Column(fg->Col()) == SalCol::Rate)
        MoveDownToName(fg->Row());
}

bool SalesGrid::Validate(int row, int col, QString& text)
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
    if (!list)
        w_.bill_.footer.chgBox = kChgLines;
    return w_.binding_->Edit(row, col, text);
}

SalesColumn::Rule SalesGrid::RuleOf(SalCol col)
{
    switch (col) {
    case SalCol::PrdCode:
        return [this](SalesLine& l, const QString& text) {
            if (SetPrdByCode(w_.binding_->GridRow(w_.binding_->IndexOf(l)), text))
                return lib::Result<>();
            return lib::Result<>(lib::Refusal{});   // its boxes are shown
        };
    case SalCol::Unit:
        return [this](SalesLine& l, const QString& text) { return CommitUnit(l, text); };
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
    case SalCol::AddOnFG:
        // The number cells' handlers (SalesLineRules.h).
        return [this, col](SalesLine& l, const QString& text) {
            LineErrors errors;
            const LineCtx ctx = Ctx();
            const lib::Result<> r = entries::DispatchCell(col, l, text, ctx, errors);
            docwin::StepBoxes(QStringLiteral("Validating "), errors);
            return r;
        };
    default:
        return nullptr;
    }
}

void SalesGrid::Refused(const lib::Result<>& r)
{
    GridBox(r.refusal());
}

lib::Result<> SalesGrid::CommitUnit(SalesLine& l, const QString& text)
{
    LineErrors errors;
    const LineCtx ctx = Ctx();
    const lib::Result<> r = SetLineUnit(l, text, units_, ctx, errors);
    docwin::StepBoxes(QStringLiteral("Key Press "), errors);
    return r;
}

// --- products ----------------------------------------------------------------------------------------

void SalesGrid::ShowEntryErrors(const LineErrors& errors, EntryBy by)
{
    for (const lib::LibError& e : errors) {
        if (by == EntryBy::Code)
            ui::MsgBox(QStringLiteral("(Product code) ") + e.description + QLatin1Char(' ') + QString::number(e.number) +
                           QLatin1Char(' ') + e.source,
                       ui::vbInformation, QStringLiteral("Information message"));
        else if (e.number != kGridErrOverflow)
            ui::MsgBox(QStringLiteral("Show Product ") + QString::number(e.number) + QLatin1Char(' ') + e.description,
                       ui::vbInformation, docwin::kInfoTitle);
    }
}

bool SalesGrid::SetPrdByCode(int row, const QString& text)
{
    if (text.isEmpty()) {
        if (Line(row))
            w_.bill_.lines.erase(w_.bill_.lines.begin() + std::ptrdiff_t(*w_.binding_->LineAt(row)));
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
    size_t index = 0;
    if (!EnterProduct(row, product, EntryBy::Code, index)) {
        // The chooser took no batch: the line went, and the typed code with it.
        w_.FG->CancelEdit();
        Recalc();
        return false;
    }
    return true;
}

bool SalesGrid::EnterProduct(int row, const ProductChoice& product, EntryBy by, size_t& index)
{
    std::vector<SalesLine>& lines = w_.bill_.lines;
    const std::optional<size_t> at = w_.binding_->LineAt(row);
    if (at) {
        index = *at;
    } else {
        lines.emplace_back();
        index = lines.size() - 1;
    }
    Ctx();   // the header and footer as the window shows them
    const EntryEnv env = MakeEntryEnv(w_.bill_, w_.opt_, w_.lngTrnId);
    LineErrors errors;
    SalesLine& l = lines[index];
    if (by == EntryBy::Code)
        l.prdCode = product.code;
    FillProductLine(l, product, env, by, errors);
    ShowEntryErrors(errors, by);
    if (!lines[index].BatchControlled())
        return true;
    if (RunChooser(index, env, by))
        return true;
    lines.erase(lines.begin() + std::ptrdiff_t(index));
    return false;
}

bool SalesGrid::RunChooser(size_t index, const EntryEnv& env, EntryBy by)
{
    lib::AppState& s = App::state();
    const SalesLine& l = w_.bill_.lines[index];
    SalesBatchLines lines(w_.bill_, index);
    frmPhrmQtyI chooser(&w_);
    chooser.intDocId = w_.intLocalDocId;
    chooser.ParentFrm = &w_;
    chooser.Lines = &lines;
    chooser.Form_Load();
    chooser.showPhrmQty(l.prdId, s.dtYrToDt, env.spId, s.intNewId, s.intOldId, env.gdnId, env.locId, 0, env.partyId);
    ui::ExecModal(chooser);
    if (w_.bill_.lines[index].batchBal <= 0)
        return false;
    LineErrors errors;
    CompleteBatchLines(w_.bill_, index, lines.Touched(), env, by, errors);
    ShowEntryErrors(errors, by);
    return true;
}

void SalesGrid::SetPrdByName(int keyAscii)
{
    ui::FlexGrid* fg = w_.FG;
    if (Line(fg->Row())) {
        // Another product on a line entered: every line goes and the product comes on the first.
        const int answer = ui::MsgBox(QStringLiteral("If you want to change the existing selected product then \r"
                                                     " You will have to reselect all products, do you want to continue?"),
                                      ui::vbQuestion | ui::vbYesNo, QString());
        if (answer != ui::vbYes)
            return;
        w_.bill_.lines.clear();
        w_.ShowLines();
        fg->SetRowCol(1, GridCol(SalCol::PrdName));
    }
    // The picker opens once the keys typed after this one are in: they go to its search box.
    masters::PickProductTyped(&w_, fg, keyAscii, fg->Text(), [this](const masters::PickedName& picked) { TakeByName(picked); });
}

void SalesGrid::TakeByName(const masters::PickedName& picked)
{
    ui::FlexGrid* fg = w_.FG;
    if (picked.name.isEmpty() || picked.id <= 0)
        return;
    LineErrors errors;
    const ProductChoice product = ReadProductChoice(picked.id, errors);
    ShowEntryErrors(errors, EntryBy::Name);
    size_t index = 0;
    EnterProduct(fg->Row(), product, EntryBy::Name, index);
    lib::AppState& s = App::state();
    w_.picMsg->setText(lib::ShowLstSal(picked.id, w_.bill_.header.partyId, s.cnYear, w_.bill_.header.docDate));
    Recalc();
    if (w_.intLocalDocId == kDocRetail) {
        const SalesLine* l = Line(fg->Row());
        if (l && l->HasProduct())
            fg->SetCol(GridCol(SalCol::Qty));
    }
    // Back on the line for the next key, whatever the closed windows left focused.
    fg->setFocus();
}

void SalesGrid::DelGridRow(int row)
{
    const std::optional<size_t> index = w_.binding_->LineAt(row);
    if (!index)
        return;
    w_.bill_.lines.erase(w_.bill_.lines.begin() + std::ptrdiff_t(*index));
    Recalc();
}

// --- leaving a line ---------------------------------------------------------------------------------

bool SalesGrid::IsRowValid(int row)
{
    const lib::Result<> r = entries::IsRowValid(Line(row));
    if (!r)
        GridBox(r.refusal());
    return r.ok();
}

void SalesGrid::EnterCell()
{
    if (checking_)
        return;
    const int row = w_.FG->Row();
    if (row == lngPrevRow || IsRowValid(lngPrevRow))
        return;
    checking_ = true;
    w_.FG->SetRow(lngPrevRow);
    checking_ = false;
    w_.FG->setFocus();
}

bool SalesGrid::LeavingGrid()
{
    QWidget* focus = QApplication::focusWidget();
    if (focus && (focus == w_.FG || w_.FG->isAncestorOf(focus)))
        return true;
    lngPrevRow = w_.FG->Row();
    return IsRowValid(lngPrevRow);
}

bool SalesGrid::eventFilter(QObject* watched, QEvent* event)
{
    // The grid taking the focus on a hidden column (the code column of the walk-in bill) moves on.
    if (watched == w_.FG && event->type() == QEvent::FocusIn && w_.FG->ColWidth(w_.FG->Col()) == 0)
        MoveRight();
    return QObject::eventFilter(watched, event);
}

} // namespace entries
