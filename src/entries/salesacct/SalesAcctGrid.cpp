/*
 * Drives the line grid: it lays out the columns for the document type, checks each stored cell and
 * passes it to the line rules, then has the window recalculate the totals. The lines live in the
 * window's document and the grid only shows them: grid row r is lines[r - 1], and the row after
 * the last line is the empty entry row. Keys are filtered before an editor opens, and CellStored
 * decides when it closes. Product cells take their own path through EnterProduct, which can add,
 * replace or remove a line and ask for a batch.
 */
#include "entries/document/HeaderLookups.h"
#include "entries/salesacct/SalesAcctGrid.h"

#include "entries/document/EntryWindow.h"
#include "entries/document/LineRange.h"
#include "entries/document/WindowSteps.h"
#include "entries/salesacct/FrmSalPhrmAcct.h"
#include "entries/salesacct/SalesAcctEntry.h"
#include "lib/AppState.h"
#include "lib/LibErrors.h"
#include "lib/LibFun01.h"
#include "lib/UnitCnv.h"
#include "platform/db/Value.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ModalDialog.h"
#include "platform/ui/MsgBox.h"

#include <QDateEdit>
#include <vector>

namespace entries {

namespace {

using F = SaField;
using K = ui::ColKind;

// A column's place in its vector is its grid column number, so field, heading, editor kind and
// visibility stay together when columns are moved.
struct SaColumn {
    SaField field;
    const char* header;   // a leading ">" right-aligns the column
    K kind;
    bool hidden = false;
};

// "Batch No.     " and "Expiry Date   " with the blanks each grid adds.
const std::vector<SaColumn> kHeaderAccount = {
    {F::Sr, "Sr.", K::NoEntry},
    {F::PrdCode, "Prod.Code", K::Text},
    {F::PrdName, "Product Name                      ", K::List},
    {F::Batch, "Batch No.          ", K::Text},
    {F::Expiry, "Expiry Date                  ", K::Date},
    {F::Qty, ">Qty         ", K::Number},
    {F::Unit, "Unit           ", K::List},
    {F::Rate, ">Rate        ", K::Number},
    {F::Amount, ">Amount           ", K::Number},
    {F::DiscRate, ">Disc Rate", K::Number},
    {F::DiscVal, ">Disc value ", K::Number},
    {F::TotAmt, ">Tot Amount       ", K::NoEntry},
    {F::PrdId, "    ", K::NoEntry, true},
    {F::BatchBal, "   ", K::NoEntry, true},
    {F::UnitId, "   ", K::NoEntry, true},
    {F::NoCtrl, "   ", K::NoEntry, true},
};

// Sr must stay first: column 0 is the fixed one, and ShowLines writes the serial of the entry row
// there.
const std::vector<SaColumn> kLineAccount = {
    {F::Sr, "Sr.", K::NoEntry},
    {F::PrdCode, "Prod.Code", K::Text},
    {F::PrdName, "Product Name                      ", K::List},
    {F::Batch, "Batch No.          ", K::Text},
    {F::Expiry, "Expiry Date                  ", K::Date},
    {F::Qty, ">Qty       ", K::Number},
    {F::Unit, "Unit         ", K::List},
    {F::Rate, ">Rate        ", K::Number},
    {F::Amount, ">Amount           ", K::Number},
    {F::DiscRate, ">Disc Rate", K::Number},
    {F::DiscVal, ">Disc value ", K::Number},
    {F::TotAmt, ">Tot Amount       ", K::NoEntry},
    {F::ActCode, "Act.Code", K::Text},
    {F::ActName, "Account Name                      ", K::List},
    {F::PrdId, "    ", K::NoEntry, true},
    {F::BatchBal, "    ", K::NoEntry, true},
    {F::ActId, "    ", K::NoEntry, true},
    {F::Share, "          ", K::NoEntry, true},
    {F::UnitId, "    ", K::NoEntry, true},
    {F::NoCtrl, "   ", K::NoEntry, true},
};

// A document type other than kDocSalesAcctLine gets the narrower set.
const std::vector<SaColumn>& Columns(int docId)
{
    return docId == kDocSalesAcctLine ? kLineAccount : kHeaderAccount;
}

QString GridAmt(double v)
{
    return lib::FmtAmt(v, 2);
}

// An id of 0 means none is set, and the cell stays blank instead of showing 0.
QString GridId(std::int32_t id)
{
    return id > 0 ? QString::number(id) : QString();
}

} // namespace

// Use this instead of fixed numbers, because the two grids differ after Tot Amount: PrdId is
// column 12 in the narrower grid and 14 in the wider one. ActCode gives -1 in the narrower grid,
// so callers must check fields that only one grid has.
int SalesAcctCol(int docId, SaField field)
{
    const std::vector<SaColumn>& cols = Columns(docId);
    for (size_t c = 0; c < cols.size(); ++c)
        if (cols[c].field == field)
            return int(c);
    return -1;
}

QString SalesAcctCellText(SaField field, const SalesAcctLine& l, int row)
{
    switch (field) {
    case F::Sr: return QString::number(row);
    case F::PrdCode: return l.prdCode;
    case F::PrdName: return l.prdName;
    case F::Batch: return l.batch;
    case F::Expiry: return l.expiry;
    case F::Qty: return GridAmt(l.qty);
    case F::Unit: return l.unit;
    case F::Rate: return GridAmt(l.rate);
    case F::Amount: return GridAmt(l.amount);
    case F::DiscRate: return GridAmt(l.discRate);
    case F::DiscVal: return GridAmt(l.discVal);
    case F::TotAmt: return GridAmt(l.totAmt);
    case F::ActCode: return l.actCode;
    case F::ActName: return l.actName;
    case F::PrdId: return GridId(l.prdId);
    // Blank for a line without batch control, so that a balance of 0.00 appears only where a
    // balance has a meaning.
    case F::BatchBal: return l.BatchControlled() ? GridAmt(l.batchBal) : QString();
    case F::ActId: return GridId(l.actId);
    case F::Share: return GridAmt(l.share);
    case F::UnitId: return GridId(l.unitId);
    case F::NoCtrl: return l.noCtrl;
    }
    return QString();
}

// The key handlers take the key by reference and swallow it by setting it to 0. LeaveCell notes
// the row being left, and RowLeft later compares it with the current row.
SalesAcctGrid::SalesAcctGrid(FrmSalPhrmAcct* window) : QObject(window), w_(*window)
{
    w_.FG->SetValidator([this](int row, int col, QString& text) { return CellStored(row, col, text); });
    w_.FG->SetEnterMove(ui::EnterMove::RowStart);
    connect(w_.FG, &ui::FlexGrid::KeyPress, this, [this](int& k) { KeyPress(k); });
    connect(w_.FG, &ui::FlexGrid::KeyDown, this, [this](int& k, Qt::KeyboardModifiers) { KeyDown(k); });
    connect(w_.FG, &ui::FlexGrid::LeaveCell, this, [this] { leftRow_ = w_.FG->Row(); });
    connect(w_.FG, &ui::FlexGrid::RowColChange, this, [this] { RowLeft(); });
}

// Acts only when the cursor moved to another row while a bill is being entered. Moves within the
// row pass, and so does leaving the entry row: with 3 lines, row 4 is beyond the lines and is not
// checked.
void SalesAcctGrid::RowLeft()
{
    const int row = leftRow_;
    const std::vector<SalesAcctLine>& lines = w_.doc_.lines;
    if (returning_ || !w_.entry_->Entering() || row == w_.FG->Row() || row < 1 || row > int(lines.size()))
        return;
    const SalesAcctLine& l = lines[size_t(row - 1)];
    if (!l.HasProduct() || l.totAmt > 0)
        return;
    // A line whose total is 0 or less is not left for another line.
    returning_ = true;
    ui::MsgBox(QStringLiteral("Amount should not be less than or zero."), ui::vbInformation, lib::kValidationTitle);
    // The message box and this move can bring RowColChange up again; returning_ stays set around
    // both so that RowLeft does not answer itself.
    w_.FG->SetRow(row);
    returning_ = false;
}

// A column outside the grid is treated as Sr, a field for which CellStored changes nothing.
SaField SalesAcctGrid::FieldAt(int col) const
{
    const std::vector<SaColumn>& cols = Columns(w_.DocId());
    return col >= 0 && col < int(cols.size()) ? cols[size_t(col)].field : F::Sr;
}

// Uses the window's document type, so that must be known before the call. It leaves one heading
// row and one empty entry row; ShowLines sets the real row count later.
void SalesAcctGrid::SetupGrid()
{
    const std::vector<SaColumn>& cols = Columns(w_.DocId());
    ui::FlexGrid* g = w_.FG;
    g->SetCols(int(cols.size()));
    g->SetFixedCols(1);
    g->SetRows(2);
    g->SetFixedRows(1);
    g->SetDateFormat(QStringLiteral("dd/MMM/yyyy"));
    // The empty last row's product (or account) name: Enter goes on to the footer.
    const int product = SalesAcctCol(w_.DocId(), F::PrdName);
    g->SetLeaveColumn(product >= 0 ? product : SalesAcctCol(w_.DocId(), F::ActName));
    for (int c = 0; c < int(cols.size()); ++c) {
        QString header = QString::fromLatin1(cols[size_t(c)].header);
        // The mark is taken off before the heading is shown: ">Qty" becomes a right-aligned "Qty".
        if (header.startsWith(QLatin1Char('>'))) {
            header.remove(0, 1);
            g->SetColAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        }
        g->SetTextMatrix(0, c, header);
        g->SetColKind(c, cols[size_t(c)].kind);
        // A column is as wide as its heading with the blanks it carries.
        if (cols[size_t(c)].hidden)
            g->SetColWidth(c, 0);
        else
            g->SetColWidth(c, g->fontMetrics().horizontalAdvance(QString::fromLatin1(cols[size_t(c)].header)) + 12);
    }
    g->SetTextMatrix(1, 0, QStringLiteral("1"));
    docwin::Step(QStringLiteral("Populating "), [&] {
        lib::AppState& s = App::state();
        products_ = ProductNames(s.cnMaster, s.intNewId);
    });
    g->SetColList(SalesAcctCol(w_.DocId(), F::PrdName), products_, false);
}

// Without an account column there is nothing to fill, so the window may call this for either
// document type.
void SalesAcctGrid::SetAccountList(const QStringList& names)
{
    const int col = SalesAcctCol(w_.DocId(), F::ActName);
    if (col >= 0)
        w_.FG->SetColList(col, names, false);
}

// Rewrites the whole grid from the document. Three lines give 5 rows: the heading, rows 1 to 3,
// and row 4 with only its serial "4".
void SalesAcctGrid::ShowLines()
{
    const std::vector<SaColumn>& cols = Columns(w_.DocId());
    const std::vector<SalesAcctLine>& lines = w_.doc_.lines;
    ui::FlexGrid* g = w_.FG;
    g->SetRows(int(lines.size()) + 2);
    for (int r = 1; r < g->Rows(); ++r)
        for (int c = 0; c < int(cols.size()); ++c)
            g->SetTextMatrix(r, c,
                             r <= int(lines.size()) ? SalesAcctCellText(cols[size_t(c)].field, lines[size_t(r - 1)], r)
                                                    : (c == 0 ? QString::number(r) : QString()));
}

// Decides whether a typed key may open the cell's editor. The checks run from general to
// particular, and the later ones use the line, so the test for a missing line must come before
// them.
void SalesAcctGrid::KeyPress(int& keyAscii)
{
    if (keyAscii == 13 || keyAscii == 27)
        return;   // the grid's move and the window's Escape
    if (keyAscii == 39 || !w_.entry_->Entering()) {
        keyAscii = 0;   // an apostrophe never enters a cell; a shown bill changes only after Edit
        return;
    }
    const int row = w_.FG->Row();
    const SaField field = FieldAt(w_.FG->Col());
    const std::vector<SalesAcctLine>& lines = w_.doc_.lines;
    const SalesAcctLine* l = row >= 1 && row <= int(lines.size()) ? &lines[size_t(row - 1)] : nullptr;
    // These two cells take keys on the entry row as well, because a product is what begins a line.
    if (field == F::PrdCode || field == F::PrdName)
        return;
    if (!l) {
        keyAscii = 0;
        ui::MsgBox(QStringLiteral("Please select the product first."), ui::vbInformation, lib::kValidationTitle);
        return;
    }
    if ((field == F::Batch || field == F::Expiry) && l->BatchControlled()) {
        keyAscii = 0;   // the picker's
        return;
    }
    // The range follows the order of SaField and covers Unit, Rate, Amount, DiscRate and DiscVal.
    // A field inserted between Unit and DiscVal would fall under this check too.
    const bool lineCells = field >= F::Unit && field <= F::DiscVal;
    if (lineCells && l->qty == 0) {
        keyAscii = 0;
        ui::MsgBox(QStringLiteral("Quantity can not be zero."), ui::vbExclamation, QStringLiteral("Validation Message"));
        return;
    }
    // A discount is worked out against the amount, so it has to wait until there is one.
    if ((field == F::DiscRate || field == F::DiscVal) && l->amount == 0) {
        keyAscii = 0;
        ui::MsgBox(QStringLiteral("Amount can not be zero."), ui::vbExclamation, QStringLiteral("Validation Message"));
        return;
    }
    // The units belong to the line's product, so the column's list is filled again for the current
    // row as typing starts.
    if (field == F::Unit) {
        LineErrors errors;
        QStringList names;
        for (const UnitItem& u : ProductUnits(l->prdId, errors))
            names << u.name;
        docwin::StepBoxes(QStringLiteral("Populating "), errors);
        w_.FG->SetColList(w_.FG->Col(), names, false);
    }
}

void SalesAcctGrid::KeyDown(int& key)
{
    if (key != Qt::Key_Delete || !w_.entry_->Entering())
        return;
    const int row = w_.FG->Row();
    const SaField field = FieldAt(w_.FG->Col());
    std::vector<SalesAcctLine>& lines = w_.doc_.lines;
    if ((field != F::PrdCode && field != F::PrdName) || row < 1 || row > int(lines.size()))
        return;
    // Cleared before the question, so the grid does not act on Delete itself even when the answer
    // is No. No is also the default button.
    key = 0;
    if (ui::MsgBox(QStringLiteral("Are you sure to delete the product?"),
                   ui::vbYesNo | ui::vbQuestion | ui::vbDefaultButton2) == ui::vbYes) {
        lines.erase(lines.begin() + std::ptrdiff_t(row - 1));
        // The footer is marked as changed through the lines before the totals are worked out;
        // every path here that changes lines does the same.
        w_.doc_.footer.chgBox = kChgLines;
        w_.CalcTotals();
    }
    w_.FG->setFocus();
}

// Returns true to accept the text and false to keep the editor open. The new value is put on the
// line first, then the resulting figures are checked, and only an accepted value reaches the
// totals.
bool SalesAcctGrid::CellStored(int row, int col, QString& text)
{
    const SaField field = FieldAt(col);
    std::vector<SalesAcctLine>& lines = w_.doc_.lines;
    if (field == F::PrdCode || field == F::PrdName)
        return EnterProduct(row, text, field == F::PrdCode);
    if (row < 1 || row > int(lines.size()))
        return text.trimmed().isEmpty();   // nothing but a product begins a line
    SalesAcctLine& l = lines[size_t(row - 1)];
    // Kept so that a value the line rules accept can still be undone when a resulting figure is
    // out of range.
    const SalesAcctLine before = l;
    const double value = db::Val(text);
    std::optional<lib::Refusal> refused;
    // Turns false when a line rule rejects the value without giving a reason; refused holds a
    // reason to show. Either one stops the entry.
    bool taken = true;
    switch (field) {
    case F::Batch: l.batch = text.trimmed(); break;
    case F::Expiry: l.expiry = text.trimmed(); break;
    case F::Qty:
        // The balance is in the first unit; a line in another unit is compared after conversion.
        refused = QtyOverBalance(l, lib::GetCnvQty(std::int16_t(App::state().intNewId), l.prdId, int(l.unitId), 0, value));
        // An excess over the balance is found first, and then SetLineQty is not called, so the
        // line keeps its old quantity.
        taken = !refused && SetLineQty(l, value);
        break;
    case F::Rate: taken = SetLineRate(l, value); break;
    case F::Amount: taken = SetLineAmount(l, value); break;
    case F::DiscRate: SetLineDiscRate(l, value); break;
    case F::DiscVal: SetLineDiscVal(l, value); break;
    case F::Unit: {
        LineErrors errors;
        refused = SetLineUnitName(l, text, errors);
        docwin::StepBoxes(QStringLiteral("Validating "), errors);
        break;
    }
    case F::ActCode: docwin::Step(QStringLiteral("Validating "), [&] { refused = SetLineAccountByCode(l, text); }); break;
    case F::ActName: docwin::Step(QStringLiteral("Validating "), [&] { refused = SetLineAccountByName(l, text); }); break;
    default: break;
    }
    const QString caption = w_.FG->TextMatrix(0, col);
    // A quantity, rate or amount refused for its sign says so, naming the line and the column.
    if (!taken && !refused && (field == F::Qty || field == F::Rate || field == F::Amount) &&
        !text.trimmed().isEmpty() && value <= 0)
        refused = SignRefusal(row, caption, text);
    // Nor may the entry give the line, or the bill, a figure out of range.
    if (!refused && taken) {
        // The sum already includes the new figure, because l is an element of lines.
        double total = 0;
        for (const SalesAcctLine& each : lines)
            total += each.totAmt;
        refused = FiguresOutOfRange(row, caption, text,
                                    {{QStringLiteral("Amount"), l.amount}, {QStringLiteral("Tot Amount"), l.totAmt},
                                     {QStringLiteral("a bill total"), total}});
        // Puts back every field, since one entry can change several: a new rate also alters the
        // amount and the total.
        if (refused)
            l = before;
    }
    if (refused) {
        lib::ShowRefusal(*refused);
        return false;
    }
    if (!taken)
        return false;
    w_.doc_.footer.chgBox = kChgLines;
    w_.CalcTotals();
    // The editor takes the text the grid holds after CalcTotals, so what stays in the cell is the
    // formatted value and not the raw typing.
    text = w_.FG->TextMatrix(row, col);
    return true;
}

// Finds the product, refuses a duplicate, fills the line and then asks for a batch if the product
// needs one. Nothing is added to the document until the product is found and free, so a refusal up
// to that point leaves the lines untouched.
bool SalesAcctGrid::EnterProduct(int row, QString& text, bool byCode)
{
    std::vector<SalesAcctLine>& lines = w_.doc_.lines;
    const bool newLine = row > int(lines.size());
    if (text.trimmed().isEmpty()) {
        // An emptied product takes the line away, without a question.
        if (!newLine) {
            lines.erase(lines.begin() + std::ptrdiff_t(row - 1));
            w_.doc_.footer.chgBox = kChgLines;
            w_.CalcTotals();
            // The edited row no longer belongs to that line, so the edit is dropped and false
            // keeps the grid from storing its text.
            w_.FG->CancelEdit();
            return false;
        }
        // Emptying the entry row changes nothing and is accepted.
        return true;
    }
    LineErrors errors;
    const std::int32_t prdId = byCode ? FindPrdByCode(text, errors) : FindPrdByName(text, errors);
    docwin::StepBoxes(QStringLiteral("Validating "), errors);
    if (prdId <= 0) {
        if (byCode)
            ui::MsgBox(QStringLiteral("There is no product with this code!"), ui::vbInformation, lib::kValidationTitle);
        else
            ui::MsgBox(QStringLiteral("The following product not found in master.\r\n") + text, ui::vbInformation,
                       QStringLiteral("Informative message"));
        return false;
    }
    // With 3 lines, row 4 gives index 3, the place emplace_back will fill, while row 2 gives index
    // 1.
    const size_t index = newLine ? lines.size() : size_t(row - 1);
    if (const auto taken = ProductTaken(w_.doc_, index, prdId)) {
        lib::ShowRefusal(*taken);
        return false;
    }
    errors.clear();
    const ProductChoice product = ReadProductChoice(prdId, errors);
    docwin::StepBoxes(QStringLiteral("Validating "), errors);
    if (newLine)
        lines.emplace_back();
    // FillProduct prices the product by the date and party in doc_.header, so the document is read
    // from the window first.
    w_.ReadDoc();
    // Taken only after emplace_back, which may move the lines and would leave an earlier reference
    // dangling.
    SalesAcctLine& l = lines[index];
    docwin::Step(QStringLiteral("Validating "),
                 [&] { FillProduct(l, product, w_.doc_.header, byCode ? EntryBy::Code : EntryBy::Name, text); });
    w_.doc_.footer.chgBox = kChgLines;
    w_.CalcTotals();
    // A batch product cannot stay without a batch, so a closed picker removes the line, even if
    // the row held another product before. The erase ends the use of l, and the edit is cancelled
    // because its row has lost its line.
    if (l.BatchControlled() && !PickBatch(int(index) + 1)) {
        lines.erase(lines.begin() + std::ptrdiff_t(index));
        w_.CalcTotals();
        w_.FG->CancelEdit();
        return false;
    }
    // Needed a second time because TakeBatch changed the quantity after the first calculation.
    w_.CalcTotals();
    text = w_.FG->TextMatrix(row, SalesAcctCol(w_.DocId(), byCode ? F::PrdCode : F::PrdName));
    return true;
}

// The row counts from 1, as in the grid. The picker gets the product, the year's last date, the
// bill's own id and the places to look in. The line changes only when a batch was picked, and the
// caller must then calculate the totals.
bool SalesAcctGrid::PickBatch(int row)
{
    const lib::AppState& s = App::state();
    const SalesAcctLine& l = w_.doc_.lines[size_t(row - 1)];
    frmPhrmQty picker(&w_);
    picker.intDocId = w_.DocId();
    picker.showPhrmQty(l.prdId, s.dtYrToDt, w_.keys_.spId, std::int16_t(s.intNewId), std::int16_t(s.intOldId),
                       std::int16_t(w_.doc_.header.gdnId), std::int16_t(s.intLocId), 0);
    ui::ExecModal(picker);
    if (!picker.Picked())
        return false;
    TakeBatch(w_.doc_.lines[size_t(row - 1)], *picker.Picked());
    return true;
}

} // namespace entries
