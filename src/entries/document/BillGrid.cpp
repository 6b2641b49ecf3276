/*
 * Turns keys on a bill's line grid into cell moves, open editors, product entries and removed
 * lines. KeyDown and KeyPress act on the grid's cells; in an open editor EditorKey filters the
 * keys and Enter commits, Validate having the binding run the rule RuleOf gave for the column.
 * Rules and product entry change bill_.lines directly, and Recalc has the window recompute. The
 * binding is made after this object, so Column, GridCol and Line cope without it, while steps that
 * use Binding() need it. RunChooser leaves the last line of a batch spread in spreadLast_ for
 * AfterProduct.
 */
#include "entries/document/BillGrid.h"

#include "entries/document/LineRange.h"
#include "entries/document/SalesBatchLines.h"
#include "entries/document/WindowSteps.h"
#include "entries/document/frmPhrmQtyI.h"
#include "lib/AppState.h"
#include "masters/FrmPrdSelect.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ModalDialog.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/TypedWork.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <utility>

namespace entries {

namespace {

// A refusal without text stays silent, which is how a rule refuses after it has shown its own box.
void GridBox(const lib::Refusal& box)
{
    if (!box.text.isEmpty())
        ui::MsgBox(box.text, box.icon, box.title);
}

} // namespace

// The bill, options and grid must be set, as they are used here at once; godown may be null, and
// the holder that binding points to may still be empty.
BillGrid::BillGrid(const BillGridParts& parts)
    : window_(parts.window),
      fg_(parts.grid),
      godown_(parts.godown),
      bill_(*parts.bill),
      opt_(*parts.options),
      binding_(parts.binding)
{
    connect(fg_, &ui::FlexGrid::KeyDown, this, [this](int& key, Qt::KeyboardModifiers) { KeyDown(key); });
    connect(fg_, &ui::FlexGrid::KeyPress, this, [this](int& key) { KeyPress(key); });
    connect(fg_, &ui::FlexGrid::EditorKeyPress, this, [this](int& key) { EditorKey(key); });
    // Unlike the connections above, this callback isn't tied to the driver's life, so the driver
    // has to last as long as the grid can validate.
    fg_->SetValidator([this](int row, int col, QString& text) { return Validate(row, col, text); });
}

ui::FlexGrid* BillGrid::MakeGridBox(QWidget* window)
{
    auto* fg = new ui::FlexGrid(window);
    fg->setObjectName(QStringLiteral("FG"));
    fg->SetDateFormat(QStringLiteral("dd/MMM/yyyy"));
    return fg;
}

// --- the document behind the grid ---------------------------------------------------------------

SalCol BillGrid::Column(int gridCol) const
{
    return *binding_ ? (*binding_)->ColAt(gridCol).value_or(SalCol::Sr) : SalCol::Sr;
}

int BillGrid::GridCol(SalCol col) const
{
    return *binding_ ? (*binding_)->GridCol(col) : -1;
}

SalesLine* BillGrid::Line(int row)
{
    if (!*binding_)
        return nullptr;
    // The entry row has no line and gives nullptr. The pointer goes into bill_.lines, so adding or
    // erasing a line can make it stale.
    const std::optional<size_t> index = (*binding_)->LineAt(row);
    return index ? &bill_.lines[*index] : nullptr;
}

LineCtx BillGrid::Ctx()
{
    ReadBoxes();
    return MakeLineCtx(bill_, opt_);
}

void BillGrid::Recalc()
{
    bill_.footer.chgBox = kChgLines;
    CalBillTot();
}

std::vector<bool> BillGrid::Shown() const
{
    std::vector<bool> shown(size_t(fg_->Cols()), false);
    for (int c = fg_->FixedCols(); c < fg_->Cols(); ++c)
        shown[size_t(c)] = fg_->ColWidth(c) > 0;
    return shown;
}

void BillGrid::MoveRight()
{
    const std::vector<bool> shown = Shown();
    // With column 3 current, 4 hidden and 5 shown, the cursor goes to 5; with nothing shown
    // further right it stays.
    for (int c = fg_->Col() + 1; c < int(shown.size()); ++c)
        if (shown[size_t(c)]) {
            fg_->SetCol(c);
            return;
        }
}

void BillGrid::FocusNextControl()
{
    fg_->FocusNextControl();
}

// --- keys on the grid -------------------------------------------------------------------------------

void BillGrid::KeyDown(int& key)
{
    if (key != Qt::Key_Delete)
        return;
    key = 0;   // the grid has no Delete of its own
    if (!TakesKeys())
        return;
    const int row = fg_->Row();
    const SalCol col = Column(fg_->Col());
    const SalesLine* l = Line(row);
    // Delete works only from the code or name cell of a line with a product; elsewhere the key is
    // swallowed and nothing happens.
    if ((col != SalCol::PrdCode && col != SalCol::PrdName) || !l || !l->HasProduct())
        return;
    if (const std::optional<lib::Refusal> refusal = DeleteRefused(*l))
        GridBox(*refusal);
    else if (AskRemove())
        RemoveLine(row);
    fg_->setFocus();
}

bool BillGrid::AskRemove()
{
    return ui::AskDiscard(QStringLiteral("Are you sure to delete the product?"));
}

void BillGrid::KeyPress(int& keyAscii)
{
    if (keyAscii == 27)
        return;   // Escape is the window's
    const int typed = keyAscii;
    // Zeroed before the returns below, so the grid doesn't act on the key itself; from here on
    // typed is used.
    keyAscii = 0;
    if (!TakesKeys())
        return;
    if (typed == 13) {
        EnterOnCell();
        return;
    }
    // The verdict sees the row's line, null on the entry row. Ignore and Refuse end in the switch;
    // any other action goes on to open a list or an editor.
    const KeyVerdict verdict = CellKey(Line(fg_->Row()), Column(fg_->Col()), typed, Ctx());
    switch (verdict.action) {
    case KeyVerdict::Ignore:
        return;
    case KeyVerdict::Refuse:
        GridBox(verdict.box);
        if (verdict.focusGodown && godown_ && godown_->isEnabled() && godown_->isVisible())
            godown_->setFocus();
        else
            fg_->setFocus();
        return;
    default:
        break;
    }
    // A hidden cell takes no key.
    if (fg_->ColWidth(fg_->Col()) == 0)
        return;
    bill_.footer.chgBox = kChgLines;
    // An apostrophe opens the editor without it (the editor drops it) but in a cell that takes it.
    const int key = typed == 39 && !CellTakesApostrophe(Column(fg_->Col())) ? 0 : typed;
    if (verdict.action == KeyVerdict::OpenList)
        OpenList(key);
    else
        fg_->OpenEditor(key);
}

void BillGrid::EnterOnCell()
{
    const int row = fg_->Row();
    const SalesLine* l = Line(row);
    const bool product = l && l->HasProduct();
    const CellMove m = EnterOnGrid(DocId(), row, fg_->Col(), fg_->Rows(), product, l && l->rate == 0, Shown());
    fg_->SetRowCol(m.row, m.col);
    if (m.leaveGrid)
        FocusNextControl();
}

void BillGrid::OpenList(int keyAscii)
{
    const int col = fg_->Col();
    if (keyAscii == 8 && fg_->Text().isEmpty())
        return;
    switch (Column(col)) {
    case SalCol::PrdName:
        SetPrdByName(keyAscii);
        return;
    case SalCol::Unit: {
        const SalesLine* l = Line(fg_->Row());
        LineErrors errors;
        // The units are read again at each opening and kept in units_, because the Unit rule gets
        // only the typed text and has to pass this list on to SetLineUnit.
        units_ = ProductUnits(l ? l->prdId : 0, errors);
        docwin::StepBoxes(QStringLiteral("Populating "), errors);
        QStringList names;
        for (const UnitItem& u : units_)
            names << u.name;
        fg_->SetColList(col, names, false);
        fg_->OpenEditor(keyAscii);
        return;
    }
    case SalCol::TaxType:
        fg_->SetColList(col, TaxTypeNames(), false);
        fg_->OpenEditor(keyAscii);
        return;
    case SalCol::Godown:
        OpenGodownList(col, keyAscii);
        return;
    default:
        return;
    }
}

// --- the cell editors -----------------------------------------------------------------------------

void BillGrid::EditorKey(int& keyAscii)
{
    if (keyAscii == 39 && !CellTakesApostrophe(Column(fg_->Col()))) {
        keyAscii = 0;
        return;
    }
    if (keyAscii == 13) {
        keyAscii = 0;
        CommitByEnter();
        return;
    }
    const bool number = fg_->ColumnKind(fg_->Col()) == ui::ColKind::Number;
    // Backspace and codes 46 to 57 pass; a minus sign, code 45, is dropped, so a negative number
    // can't be typed.
    if (number && keyAscii != 8 && (keyAscii < 46 || keyAscii > 57))
        keyAscii = 0;
}

void BillGrid::CommitByEnter()
{
    const int row = fg_->Row();
    const SalCol col = Column(fg_->Col());
    // Read before the commit, which can close the editor and take its text away. Only the plain
    // text editor can count as empty here, not a list.
    const QLineEdit* typed = fg_->EditorOpen() ? fg_->TextEditor() : nullptr;
    const bool empty = typed && fg_->Editor() == typed && typed->text().isEmpty();
    // Stored without the grid's own move; a refusal keeps the editor open.
    const bool stored = fg_->CommitOpenEdit();
    if (fg_->EditorOpen())
        return;
    if (col == SalCol::PrdCode) {
        // A product taken: on to what the clerk types next; no code: on to the name.
        const SalesLine* l = Line(row);
        if (stored && l && l->HasProduct())
            AfterProduct(row);
        else if (empty)
            MoveRight();
        return;
    }
    // An emptied cell keeps the cursor.
    if (stored)
        MoveAfterCommit(col, row);
}

void BillGrid::AfterProduct(int row)
{
    if (const std::optional<size_t> last = std::exchange(spreadLast_, std::nullopt);
        last && *last < bill_.lines.size() && Binding().LineAt(row) && *last > *Binding().LineAt(row))
        row = Binding().GridRow(*last);
    const SalesLine* l = Line(row);
    if (!l || !l->HasProduct())
        return;
    // GridCol can give -1 for a column that isn't there, which the col > 0 test catches before
    // ColWidth is asked.
    auto shown = [this](int col) { return col > 0 && fg_->ColWidth(col) > 0; };
    const int godown = GridCol(SalCol::Godown);
    const int qty = GridCol(SalCol::Qty);
    if (shown(godown) && l->gdnId <= 0)
        fg_->SetRowCol(row, godown);
    else if (shown(qty))
        fg_->SetRowCol(row, qty);
    else
        MoveRight();
}

bool BillGrid::Validate(int row, int col, QString& text)
{
    const SalCol c = Column(col);
    const bool list = c == SalCol::Unit || c == SalCol::TaxType || c == SalCol::Expiry || c == SalCol::Godown;
    if (text.isEmpty() && !list) {
        // The rule runs on the empty entry; the cell keeps what the rule left in it.
        Binding().Edit(row, col, text);
        // Closed by hand, because the false returned below counts as a refusal, and a refusal
        // keeps the editor open.
        fg_->CancelEdit();
        Recalc();
        return false;
    }
    if (!list)
        bill_.footer.chgBox = kChgLines;
    return Binding().Edit(row, col, text);
}

// The rules hold this and run long after the call, so the driver must outlive their use by the
// binding. The nine number columns share one rule; a column without a case has none.
BillColumn::Rule BillGrid::RuleOf(SalCol col)
{
    switch (col) {
    case SalCol::PrdCode:
        return [this](SalesLine& l, const QString& text) {
            // l is turned into a row first and not touched afterwards, since SetPrdByCode can
            // erase that line or grow the vector.
            if (SetPrdByCode(Binding().GridRow(Binding().IndexOf(l)), text))
                return lib::Result<>();
            return lib::Result<>(lib::Refusal{});   // its boxes are shown
        };
    case SalCol::Unit:
        return [this](SalesLine& l, const QString& text) {
            LineErrors errors;
            const LineCtx ctx = Ctx();
            const lib::Result<> r = SetLineUnit(l, text, units_, ctx, errors);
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
    case SalCol::AddOnFG:
        return [this, col](SalesLine& l, const QString& text) {
            LineErrors errors;
            const LineCtx ctx = Ctx();
            // A copy from before the rule, so InRange can have the line put back when the new
            // figures go beyond the range.
            const SalesLine before = l;
            lib::Result<> r = NumberRule(col, l, text, ctx, errors);
            docwin::StepBoxes(QStringLiteral("Validating "), errors);
            return InRange(col, l, before, text, std::move(r));
        };
    default:
        return nullptr;
    }
}

lib::Result<> BillGrid::InRange(SalCol col, SalesLine& l, const SalesLine& before, const QString& text,
                                lib::Result<> r)
{
    const int gridCol = GridCol(col);
    const QString caption = gridCol >= 0 ? fg_->TextMatrix(0, gridCol) : QString();
    return CheckedSalesEntry(std::move(r), bill_.lines, l, before, int(Binding().IndexOf(l)) + 1, caption, text);
}

QStringList BillGrid::TaxTypeNames() const
{
    QStringList names;
    for (const TaxTypeItem& t : kTaxTypes)
        if (ListsTaxType(t))
            names << QString::fromLatin1(t.name);
    return names;
}

lib::Result<> BillGrid::NumberRule(SalCol col, SalesLine& l, const QString& text, const LineCtx& c, LineErrors& e)
{
    return DispatchCell(col, l, text, c, e);
}

void BillGrid::Refused(const lib::Result<>& r)
{
    GridBox(r.refusal());
}

// --- products ----------------------------------------------------------------------------------------

void BillGrid::FillLine(SalesLine& l, const ProductChoice& product, const EntryEnv& env, EntryBy by, LineErrors& e)
{
    FillProductLine(l, product, env, by, e);
}

bool BillGrid::SetPrdByCode(int row, const QString& text)
{
    if (text.isEmpty()) {
        // An emptied code removes its line, as Delete does: after the question.
        const std::optional<size_t> at = Binding().LineAt(row);
        // Answering No returns true, not a refusal: the line stays with its product and nothing
        // more needs to be said. A line without a product goes without the question.
        if (at && bill_.lines[*at].HasProduct() && !AskRemove())
            return true;
        if (at)
            bill_.lines.erase(bill_.lines.begin() + std::ptrdiff_t(*at));
        return true;
    }
    LineErrors errors;
    EntryBy by = EntryBy::Code;
    const std::int32_t prdId = FindPrdByCodeOrName(text, errors, by);
    ShowEntryErrors(errors, EntryBy::Code);
    if (prdId <= 0) {
        ui::MsgBox(QStringLiteral("There is no product with this code!"), ui::vbInformation, lib::kValidationTitle);
        return false;
    }
    errors.clear();
    ProductChoice product = ReadProductChoice(prdId, errors);
    ShowEntryErrors(errors, by);
    // FindPrdByCodeOrName can change by when the text matched a name; only a code match keeps the
    // typed text as the code.
    if (by == EntryBy::Code)
        product.code = text;   // as typed
    if (!EnterProduct(row, product, EntryBy::Code)) {
        // The chooser took no batch: the line went, and the typed code with it.
        fg_->CancelEdit();
        Recalc();
        return false;
    }
    return true;
}

bool BillGrid::EnterProduct(int row, const ProductChoice& product, EntryBy by)
{
    std::vector<SalesLine>& lines = bill_.lines;
    spreadLast_.reset();
    size_t index = 0;
    if (const std::optional<size_t> at = Binding().LineAt(row)) {
        index = *at;
    } else {
        lines.emplace_back();
        index = lines.size() - 1;
    }
    Ctx();   // the header and footer as the window shows them
    const EntryEnv env = MakeEntryEnv(bill_, opt_, EditedId());
    LineErrors errors;
    // This reference is good only until the chooser runs, as that can change the vector; after
    // FillLine the line is reached by index again.
    SalesLine& l = lines[index];
    if (by == EntryBy::Code)
        l.prdCode = product.code;
    FillLine(l, product, env, by, errors);
    ShowEntryErrors(errors, by);
    if (!lines[index].BatchControlled())
        return true;
    if (RunChooser(index, env, by))
        return true;
    // The whole line goes, even one that was there before and was only getting another product.
    lines.erase(lines.begin() + std::ptrdiff_t(index));
    return false;
}

void BillGrid::PickByName(int keyAscii)
{
    const int row = fg_->Row();
    // The picker can answer after the window is gone; the guard then ends the callback before it
    // touches the grid or the bill. The row is captured too, as the cursor may have moved by then.
    QPointer<QWidget> window(window_);
    masters::PickProductTyped(window_, fg_, keyAscii, fg_->Text(), [this, window, row](const masters::PickedName& picked) {
        if (!window)
            return;
        // Nothing chosen (Escape, Close): the line stays as it was.
        if (picked.name.isEmpty() || picked.id <= 0) {
            fg_->setFocus();
            return;
        }
        LineErrors errors;
        const ProductChoice product = ReadProductChoice(picked.id, errors);
        ShowEntryErrors(errors, EntryBy::Name);
        const bool kept = EnterProduct(row, product, EntryBy::Name);
        // The product came in without a cell edit, so the recompute has to be run here.
        Recalc();
        // When the line went there may be a row less: with row 5 and 5 rows left, the cursor goes
        // to row 4.
        if (kept)
            AfterProduct(row);
        else
            fg_->SetRow(std::min(row, fg_->Rows() - 1));
        fg_->setFocus();
    });
}

bool BillGrid::RunChooser(size_t index, const EntryEnv& env, EntryBy by)
{
    lib::AppState& s = App::state();
    const std::int32_t prdId = bill_.lines[index].prdId;
    SalesBatchLines lines(bill_, index);
    frmPhrmQtyI chooser(window_);
    chooser.intDocId = DocId();
    chooser.ParentFrm = window_;
    // lines is a local the chooser only points to; that holds because ExecModal returns once the
    // chooser has closed.
    chooser.Lines = &lines;
    chooser.Form_Load();
    // The balances at the year's end, with what the edited document takes counted back.
    chooser.showPhrmQty(prdId, s.dtYrToDt, env.spId, s.intNewId, s.intOldId, env.gdnId, env.locId, 0, env.partyId);
    ui::ExecModal(chooser);
    LineErrors errors;
    // Lines that took more of the batch they hold follow their new quantities, whether or not
    // the current line took a batch.
    RecomputeAdded(bill_, lines, env.ctx, errors);
    // A batch balance of 0 or less counts as no batch taken, and EnterProduct then erases the
    // line.
    if (index >= bill_.lines.size() || bill_.lines[index].batchBal <= 0) {
        ShowEntryErrors(errors, by);
        return false;
    }
    const std::vector<size_t> touched = lines.Touched();
    CompleteBatchLines(bill_, index, touched, env, by, errors);
    ShowEntryErrors(errors, by);
    // A quantity spread over batches: the lines from the current one on that took a share.
    size_t last = index;
    // Counts only an unbroken run from the current line: with index 2 and touched 3, 4, 7, last
    // ends at 4.
    for (const size_t t : touched)
        if (t == last + 1)
            last = t;
    if (last > index)
        spreadLast_ = last;
    return true;
}

void BillGrid::RemoveLine(int row)
{
    const std::optional<size_t> index = Binding().LineAt(row);
    if (!index)
        return;
    // Closed before the erase, or an open editor could commit its text to the line that moves up
    // into this row.
    fg_->CancelEdit();
    bill_.lines.erase(bill_.lines.begin() + std::ptrdiff_t(*index));
    Recalc();
}

} // namespace entries
