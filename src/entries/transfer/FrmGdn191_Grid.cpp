// The transfer window's lines: the columns of FG bound to the document's lines, each entry
// through its line rule (TransferLines.h), the keys refused before an editor opens, Delete on a
// line, and the batch of a product from the picker (caller 191), which writes into the grid's
// columns by their numbers.

#include "entries/transfer/FrmGdn191.h"

#include "entries/document/EntryWindow.h"
#include "entries/document/LineRange.h"
#include "entries/document/SalesBill.h"
#include "entries/document/WindowSteps.h"
#include "lib/AppState.h"
#include "lib/LibFun01.h"
#include "platform/db/Value.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ModalDialog.h"
#include "platform/ui/MsgBox.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>

namespace entries {

namespace {

using TrfColumn = ui::GridColumn<TransferLine, TrfCol, lib::Result<>>;
constexpr Qt::Alignment kTrfRight = Qt::AlignRight | Qt::AlignVCenter;

// Money and rate cells share this one format, so the text the picker reads or writes in them has
// two decimals.
QString TrfAmt(double v)
{
    return lib::FmtAmt(v, 2);
}

// An id of zero or below means none is set and shows as an empty cell, so 0 gives "" and 57 gives
// "57".
QString TrfId(std::int32_t id)
{
    return id > 0 ? QString::number(id) : QString();
}

// A number shown with two decimals on a line with a product.
TrfColumn TrfAmtColumn(TrfCol id, const char* caption, int width, double TransferLine::*field)
{
    // The same member pointer serves both directions: reading formats the field, writing parses
    // the typed text and rounds it with R2. A line without a product reads as blank rather than
    // 0.00. Callers that need more than a plain store add a rule to the returned column.
    TrfColumn c{id, QString::fromLatin1(caption), width, ui::ColKind::Number,
             [field](const TransferLine& l) { return l.prdId > 0 ? TrfAmt(l.*field) : QString(); },
             [field](TransferLine& l, const QString& t) { l.*field = R2(db::Val(t)); }, kTrfRight};
    return c;
}

// A column of width 0 that takes no entry and has no write function. It still has its place in the
// grid, so the picker and PickBatchFor can exchange values through its cells by column number.
TrfColumn TrfHidden(TrfCol id, std::function<QString(const TransferLine&)> read)
{
    return TrfColumn{id, QString(), 0, ui::ColKind::NoEntry, std::move(read), nullptr};
}

} // namespace

// Columns must be pushed in the order of TrfCol: the key checks, the unit list and the picker use
// the enum value directly as the grid column, for example Qty as column 6. A new column therefore
// needs the same place in both lists. The binding is built from the finished list, and the
// handlers that use it are attached after that.
void FrmGdn191::MakeGrid()
{
    FG->setProperty("Tag", QStringLiteral("NOENTER"));
    FG->SetRows(2);
    FG->SetFixedRows(1);
    FG->SetFixedCols(1);
    FG->SetTextMatrix(0, 0, QStringLiteral("Sr."));
    FG->SetEnterMove(ui::EnterMove::NextRow);
    FG->SetDateFormat(QStringLiteral("dd/MMM/yyyy"));
    // Env() is called at each entry, not once here, so a rule works with the window's state at
    // that moment. The rules copy this lambda, which holds only the window pointer and so outlives
    // MakeGrid.
    auto env = [this] { return Env(); };
    std::vector<TrfColumn> cols;
    TrfColumn code{TrfCol::PrdCode, QStringLiteral("Prod.Code"), 70, ui::ColKind::Text,
                [](const TransferLine& l) { return l.prdCode; }, nullptr};
    // The lookup runs first and its result goes to ProductEntered, which may open the picker and
    // may remove the line. After an erase, l no longer refers to this line, so the rule returns at
    // once and leaves the redraw to reshow_.
    code.rule = [this, env](TransferLine& l, const QString& t) -> lib::Result<> {
        if (t.trimmed().isEmpty()) {
            // An emptied code removes its line.
            doc_.lines.erase(doc_.lines.begin() + std::ptrdiff_t(binding_->IndexOf(l)));
            reshow_ = true;
            return {};
        }
        return ProductEntered(l, LineByCode(l, t, env()));
    };
    cols.push_back(code);
    TrfColumn name{TrfCol::PrdName, QStringLiteral("Product Name"), 280, ui::ColKind::List,
                [](const TransferLine& l) { return l.prdName; }, nullptr};
    // Text outside the list must be able to reach the rule, which does the product lookup itself
    // and treats an emptied name as removal of the line.
    name.limitToList = false;
    name.rule = [this, env](TransferLine& l, const QString& t) -> lib::Result<> {
        if (t.trimmed().isEmpty()) {
            doc_.lines.erase(doc_.lines.begin() + std::ptrdiff_t(binding_->IndexOf(l)));
            reshow_ = true;
            return {};
        }
        return ProductEntered(l, LineByName(l, t, env()));
    };
    cols.push_back(name);
    cols.push_back(ui::TextColumn<TransferLine, TrfCol, lib::Result<>>(TrfCol::Batch, QStringLiteral("Batch No."), 110,
                                                                       &TransferLine::batch));
    TrfColumn expiry{TrfCol::Expiry, QStringLiteral("Expiry Date"), 100, ui::ColKind::Date,
                  [](const TransferLine& l) { return l.expiry; },
                  [](TransferLine& l, const QString& t) { l.expiry = t; }};
    cols.push_back(expiry);
    TrfColumn unit{TrfCol::Unit, QStringLiteral("Unit"), 60, ui::ColKind::List,
                [](const TransferLine& l) { return l.unitName; }, nullptr};
    unit.limitToList = false;
    unit.rule = [env](TransferLine& l, const QString& t) { return LineUnit(l, t, env()); };
    cols.push_back(unit);
    TrfColumn qty{TrfCol::Qty, QStringLiteral("Qty"), 70, ui::ColKind::Number,
               [](const TransferLine& l) { return l.prdId > 0 ? QString::number(l.qty) : QString(); }, nullptr, kTrfRight};
    qty.rule = [env](TransferLine& l, const QString& t) { return LineQty(l, t, env()); };
    cols.push_back(qty);
    TrfColumn rate = TrfAmtColumn(TrfCol::Rate, "Rate", 80, &TransferLine::rate);
    rate.rule = [env](TransferLine& l, const QString& t) { return LineRate(l, t, env()); };
    cols.push_back(rate);
    // The amount is worked out by LineAmountOf whenever the cell is read. A typed amount goes
    // through LineAmountTyped, which settles it into the line.
    TrfColumn amount{TrfCol::Amount, QStringLiteral("Amount"), 90, ui::ColKind::Number,
                  [](const TransferLine& l) { return l.prdId > 0 ? TrfAmt(LineAmountOf(l)) : QString(); }, nullptr, kTrfRight};
    amount.rule = [env](TransferLine& l, const QString& t) { return LineAmountTyped(l, t, env()); };
    cols.push_back(amount);
    cols.push_back(TrfHidden(TrfCol::DiscRate, [](const TransferLine& l) { return l.prdId > 0 ? TrfAmt(l.discRate) : QString(); }));
    cols.push_back(TrfHidden(TrfCol::DiscVal, [](const TransferLine& l) { return l.prdId > 0 ? TrfAmt(l.discVal) : QString(); }));
    // The cell shows the name of the tax type that TaxCodeOf finds for the line, while the hidden
    // TaxCode column carries the line's own taxCode text.
    TrfColumn taxType{TrfCol::TaxType, QStringLiteral("Tax Type"), 70, ui::ColKind::List,
                   [](const TransferLine& l) { return TransferTaxName(TaxCodeOf(l)); }, nullptr};
    taxType.items = TransferTaxNames();
    taxType.rule = [env](TransferLine& l, const QString& t) { return LineTaxType(l, t, env()); };
    cols.push_back(taxType);
    TrfColumn taxRate = TrfAmtColumn(TrfCol::TaxRate, "STax Rate", 60, &TransferLine::sTaxRate);
    taxRate.rule = [env](TransferLine& l, const QString& t) { return LineTaxRate(l, t, env()); };
    cols.push_back(taxRate);
    TrfColumn taxVal = TrfAmtColumn(TrfCol::TaxVal, "STax value", 70, &TransferLine::sTaxVal);
    taxVal.rule = [env](TransferLine& l, const QString& t) { return LineTaxValue(l, t, env()); };
    cols.push_back(taxVal);
    cols.push_back(TrfColumn{TrfCol::Total, QStringLiteral("Tot Amount"), 90, ui::ColKind::NoEntry,
                          [](const TransferLine& l) { return l.prdId > 0 ? TrfAmt(l.total) : QString(); }, nullptr, kTrfRight});
    cols.push_back(TrfAmtColumn(TrfCol::StockistRate, "Stockist Rate", 80, &TransferLine::stockistRate));
    cols.push_back(TrfAmtColumn(TrfCol::RetailRate, "Retail Rate", 80, &TransferLine::retailRate));
    cols.push_back(TrfAmtColumn(TrfCol::Mrp, "MRP", 70, &TransferLine::mrp));
    cols.push_back(TrfHidden(TrfCol::PrdId, [](const TransferLine& l) { return TrfId(l.prdId); }));
    cols.push_back(TrfHidden(TrfCol::Balance, [](const TransferLine& l) { return l.prdId > 0 ? TrfAmt(l.balance) : QString(); }));
    cols.push_back(TrfHidden(TrfCol::UnitId, [](const TransferLine& l) { return TrfId(l.unitId); }));
    cols.push_back(TrfHidden(TrfCol::NoCtrl, [](const TransferLine& l) {
        return l.prdId > 0 ? (l.batchControlled ? QStringLiteral("1") : QStringLiteral("0")) : QString();
    }));
    cols.push_back(TrfHidden(TrfCol::BatchRate, [](const TransferLine& l) { return l.prdId > 0 ? TrfAmt(l.batchRate) : QString(); }));
    cols.push_back(TrfHidden(TrfCol::PrdEntId, [](const TransferLine& l) { return TrfId(l.prdEntId); }));
    cols.push_back(TrfHidden(TrfCol::TaxCode, [](const TransferLine& l) { return l.taxCode; }));
    cols.push_back(TrfHidden(TrfCol::MrpBase, [](const TransferLine& l) { return l.prdId > 0 ? TrfAmt(l.mrpBase) : QString(); }));
    // The binding works on doc_.lines itself: after an erase from that list, Show() is enough to
    // bring the grid in step. cols is moved from here and must not be used below.
    binding_ = std::make_unique<TrfBinding>(FG, doc_.lines, std::move(cols));
    binding_->Layout();
    FG->SetLeaveColumn(binding_->GridCol(TrfCol::PrdName));   // the empty last row: on to the narration
    ShowCellRefusals(*binding_, this, FG);
    // One typed cell can push other figures out of range, so the line's derived figures and the
    // net of the whole transfer are checked along with the typed text. The caption in row 0 names
    // the edited column in the check.
    binding_->SetLineCheck([this](const TransferLine& l, int line, int col, const QString& text) {
        return FiguresInRange(line, FG->TextMatrix(0, col), text,
                              {{QStringLiteral("Amount"), LineAmountOf(l)},
                               {QStringLiteral("Disc value"), l.discVal},
                               {QStringLiteral("STax value"), l.sTaxVal},
                               {QStringLiteral("Total"), l.total},
                               {QStringLiteral("a transfer total"), doc_.Net()}});
    });
    FG->SetValidator([this](int row, int col, QString& text) { return binding_->Edit(row, col, text); });
    // The net depends on all the lines, so it is refreshed after an edit in whichever column.
    binding_->OnEdited([this](std::size_t, TrfCol) { ShowNet(); });
    // After the binding stored the cell: a rule that removed a line has the grid shown again.
    connect(FG, &ui::FlexGrid::CellEdited, this, [this] {
        if (!reshow_)
            return;
        // Cleared before the redraw, so a CellEdited raised during ShowLines would not start a
        // second one.
        reshow_ = false;
        ShowLines();
    });
    connect(FG, &ui::FlexGrid::KeyPress, this, [this](int& key) { GridKeyPress(key); });
    connect(FG, &ui::FlexGrid::KeyDown, this, [this](int& key, Qt::KeyboardModifiers) { GridKeyDown(key); });
    // The unit list offers the current line's product's own units.
    connect(FG, &ui::FlexGrid::EnterCell, this, [this] {
        if (FG->Col() != int(TrfCol::Unit))
            return;
        // On a row without a line the list stays empty, which also clears the units offered for
        // the product of the row visited before.
        QStringList units;
        if (const auto line = binding_->LineAt(FG->Row()))
            docwin::Step(QStringLiteral("(Populating) "), [&] { units = TransferUnitNames(doc_.lines[*line].prdId); });
        FG->SetColList(int(TrfCol::Unit), units, false);
    });
}

void FrmGdn191::ShowLines()
{
    binding_->Show();
    ShowNet();
}

void FrmGdn191::ShowNet()
{
    // With no lines the label is blank; lines that add up to nothing show 0.00.
    LblNet->setText(doc_.lines.empty() ? QString() : TrfAmt(doc_.Net()));
}

// Decides whether a key may start an edit; setting key to 0 refuses it. The checks run from
// general to particular, and those on figures apply from a given column rightwards, so later
// columns must pass more of them. With quantity 10, amount 50 and discount 50, Rate and Amount
// accept typing, but Tax Type is refused because nothing is left to tax.
void FrmGdn191::GridKeyPress(int& key)
{
    // A shown transfer takes no typing until Edit.
    if (!entry_->Entering()) {
        key = 0;
        return;
    }
    // Enter and Escape pass before the checks below, so moving on or cancelling never brings up a
    // message.
    if (key == 13 || key == 27)
        return;
    const int col = FG->Col();
    const auto index = binding_->LineAt(FG->Row());
    const TransferLine* l = index ? &doc_.lines[*index] : nullptr;
    // The batch and expiry of a batch-controlled product come from the picker through
    // PickBatchFor, so typing over them is refused without a message.
    if ((col == int(TrfCol::Batch) || col == int(TrfCol::Expiry)) && l && l->batchControlled) {
        key = 0;
        return;
    }
    if (FG->ColumnKind(col) == ui::ColKind::NoEntry) {
        key = 0;
        return;
    }
    const auto refuse = [&](const char* text, int icon, const char* title) {
        key = 0;
        ui::MsgBox(QString::fromLatin1(text), icon, QString::fromLatin1(title));
    };
    // ReadDoc takes the header from the controls now, so a godown chosen just before this key
    // counts.
    if (ReadDoc().from.gdnId <= 0) {
        refuse("Please select Godown.", ui::vbInformation, "Message");
        CboFrGdn->setFocus();
        return;
    }
    // Only the code and name columns can start a line; from Batch on there must already be one.
    if (col >= int(TrfCol::Batch) && !l)
        return refuse("Please select the product first.", ui::vbInformation, "Validation message");
    if (!l)
        return;
    // The amount check starts two columns later, at DiscRate, so a line with a quantity but no
    // amount yet can still be given its rate or its amount.
    if (col >= int(TrfCol::Rate) && l->qty == 0)
        return refuse("Quantity can not be zero.", ui::vbExclamation, "Validation Message");
    if (col >= int(TrfCol::DiscRate) && LineAmountOf(*l) == 0)
        return refuse("Amount can not be zero.", ui::vbExclamation, "Validation Message");
    if (col >= int(TrfCol::TaxType) && LineAmountOf(*l) - l->discVal == 0)
        return refuse("Amount and Discount can not be same.", ui::vbExclamation, "Validation Message");
}

// Delete removes a line only from its code or name cell. In other columns, on a row without a line
// or outside entry, the key is left as it was.
void FrmGdn191::GridKeyDown(int& key)
{
    if (key != Qt::Key_Delete || !entry_->Entering())
        return;
    const int col = FG->Col();
    const auto index = binding_->LineAt(FG->Row());
    if ((col != int(TrfCol::PrdCode) && col != int(TrfCol::PrdName)) || !index)
        return;
    // The key is used up whatever the answer, so the grid does not also act on it when the user
    // says No.
    key = 0;
    if (ui::MsgBox(QStringLiteral("Are you sure to delete the product?"),
                   ui::vbYesNo | ui::vbQuestion | ui::vbDefaultButton2, QString()) == ui::vbYes) {
        // No cell edit is being stored here, so the grid is redrawn directly, without going
        // through reshow_.
        doc_.lines.erase(doc_.lines.begin() + std::ptrdiff_t(*index));
        ShowLines();
    }
    FG->setFocus();
}

// Finishes a product entry by code or name. A failed lookup is handed back unchanged. A
// batch-controlled product must get a batch from the picker or lose its line, and that still
// returns success because the entry was dealt with, not refused. The stockist rates come last, for
// the transfer's date, after the batch has set the line's figures.
lib::Result<> FrmGdn191::ProductEntered(TransferLine& l, const lib::Result<>& found)
{
    if (!found)
        return found;
    if (l.batchControlled && !PickBatchFor(l)) {
        // No batch taken: the line goes.
        doc_.lines.erase(doc_.lines.begin() + std::ptrdiff_t(binding_->IndexOf(l)));
        // The binding is still storing the cell, so the redraw waits for CellEdited; only the net
        // is brought up to date at once.
        reshow_ = true;
        ShowNet();
        return {};
    }
    StockistRates(l, DTPDate->date());
    return {};
}

// The picker answers through the grid: it writes the chosen batch into the row's cells, and this
// method copies them into the line. A positive balance is the sign that a batch was taken. On
// false the line's own fields are untouched, and ProductEntered then removes the line.
bool FrmGdn191::PickBatchFor(TransferLine& l)
{
    const int row = binding_->GridRow(binding_->IndexOf(l));
    // The picker learns its row from CurrentRow(), which is the grid's current row, so that must
    // be this line's row before it opens.
    if (FG->Row() != row)
        FG->SetRow(row);
    // Emptied so that values from an earlier choice cannot pass for a new one: a leftover balance
    // of 25 would look like a batch taken even if the picker was closed without choosing.
    SetCell(row, int(TrfCol::Balance), QStringLiteral("0"));
    SetCell(row, int(TrfCol::PrdEntId), QString());
    const lib::AppState& s = App::state();
    frmPhrmQtyNew picker(this);
    picker.intDocId = kTransferOutDoc;
    picker.Grid = this;
    // A new document has no saved entry yet, so 0 is passed; an existing one passes the id of its
    // out document.
    picker.showPhrmQty(l.prdId, s.dtYrToDt, keys_.newDoc ? 0 : keys_.out.spId, std::int16_t(s.intNewId),
                       std::int16_t(s.intOldId), std::int16_t(Env().fromGdnId), std::int16_t(s.intLocId), 0, 0);
    // The picker lives on the stack and runs modally, so the cells are read only after it has
    // closed.
    ui::ExecModal(picker);
    const auto cell = [&](TrfCol c) { return Cell(row, int(c)); };
    const double balance = db::Val(cell(TrfCol::Balance));
    if (balance <= 0)
        return false;
    l.balance = balance;
    l.batch = cell(TrfCol::Batch);
    l.expiry = cell(TrfCol::Expiry);
    l.unitName = cell(TrfCol::Unit);
    l.unitId = std::int32_t(db::Val(cell(TrfCol::UnitId)));
    l.qty = db::Val(cell(TrfCol::Qty));
    l.rate = db::Val(cell(TrfCol::Rate));
    l.batchRate = db::Val(cell(TrfCol::BatchRate));
    l.mrp = db::Val(cell(TrfCol::Mrp));
    l.mrpBase = db::Val(cell(TrfCol::MrpBase));
    l.prdEntId = std::int32_t(db::Val(cell(TrfCol::PrdEntId)));
    // Runs once the whole batch has been copied, since it works on the line as filled above.
    LineBatchTaken(l, Env());
    return true;
}

int FrmGdn191::CurrentRow() const
{
    return FG->Row();
}

int FrmGdn191::Rows() const
{
    return FG->Rows();
}

QString FrmGdn191::Cell(int row, int col) const
{
    return FG->TextMatrix(row, col);
}

// Writes only the grid's text. The document's line does not change until PickBatchFor copies the
// cells back.
void FrmGdn191::SetCell(int row, int col, const QString& text)
{
    FG->SetTextMatrix(row, col, text);
}

QDate FrmGdn191::DocDate() const
{
    return DTPDate->date();
}

} // namespace entries
