/*
 * Turns what the clerk types into the return window's grid into changes on the document's lines,
 * then has the window work out the totals again. The grid holds text, while the lines in the
 * window's ReturnDoc are the real data: grid row r stands for line r - 1, and the row after the
 * last line is the entry row. A key passes KeyPress first, which refuses it, opens a list or
 * picker, or leaves it to the grid's editor; the stored text then comes to CellStored, which
 * applies it to the line. Most paths call ReadDoc before working on a line, so the header's party,
 * godown and date are current, and CalcTotals after it. The unit list read in KeyPress is kept in
 * units_ for the unit that CommitUnit matches later.
 */
#include "entries/returns/ReturnGrid.h"

#include "entries/document/GridRowCheck.h"
#include "entries/document/LineRange.h"
#include "entries/document/WindowSteps.h"
#include "entries/returns/FrmRetPhrm.h"
#include "entries/returns/ReturnChecks.h"
#include "entries/returns/ReturnColumns.h"
#include "entries/returns/ReturnCopy.h"
#include "entries/document/SalesLineEntry.h"
#include "entries/document/EntryWindow.h"
#include "lib/AppState.h"
#include "lib/BatchQty.h"
#include "lib/LibFun01.h"
#include "lib/MdlStock.h"
#include "lib/StockOnHand.h"
#include "lib/PrdRate.h"
#include "lib/UnitCnv.h"
#include "masters/FrmPrdSelect.h"
#include "platform/db/Value.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ModalDialog.h"
#include "platform/ui/MsgBox.h"
#include "shell/EntryBoxes.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <algorithm>

namespace entries {

// The window is the QObject parent and so deletes this object. The grid control and the return
// kind must already be set on the window, since both are used here.
ReturnGrid::ReturnGrid(FrmRetPhrm* window) : QObject(window), w_(*window)
{
    // The validator may rewrite the text through its reference, so the grid can end up with a
    // different text from the one typed.
    w_.Fg->SetValidator([this](int row, int col, QString& text) { return CellStored(row, col, text); });
    w_.Fg->SetEnterMove(ui::EnterMove::NextRow);
    w_.Fg->SetLeaveColumn(ReturnCol(w_.Kind(), RetField::PrdName));   // the empty last row: on to the footer
    connect(w_.Fg, &ui::FlexGrid::KeyPress, this, [this](int& k) { KeyPress(k); });
    connect(w_.Fg, &ui::FlexGrid::KeyDown, this, [this](int& k, Qt::KeyboardModifiers) { KeyDown(k); });
    new GridRowCheck(w_.Fg, [this](int row) { return RowLeavable(row); });
}

// Lets the cursor go freely while the return is only being viewed. On a row without a line, such
// as the entry row, the check gets a null line and decides for itself whether the row may be left.
bool ReturnGrid::RowLeavable(int row)
{
    if (!w_.entry_->Entering())
        return true;
    const std::vector<SalesLine>& lines = w_.doc_.bill.lines;
    const SalesLine* l = row >= 1 && row <= int(lines.size()) ? &lines[size_t(row - 1)] : nullptr;
    const std::optional<lib::Refusal> refused = ReturnRowRefusal(w_.Kind(), l);
    if (refused)
        lib::ShowRefusal(*refused);
    return !refused;
}

// A column outside the kind's table counts as the serial number, a field for which KeyPress has no
// case of its own, so callers need no range check.
RetField ReturnGrid::FieldAt(int col) const
{
    const std::vector<RetColumn>& cols = ReturnColumns(w_.Kind());
    return col >= 0 && col < int(cols.size()) ? cols[size_t(col)].field : RetField::SrNo;
}

// Asks for each line with quantity 0 in the given godown, as if the whole line were taken out of
// it. It stops at the first refusal, so at most one line's box is shown.
bool ReturnGrid::LinesMayLeave(std::int32_t gdnId) const
{
    for (const SalesLine& l : w_.doc_.bill.lines)
        if (!BatchFree(l, l.unitId, 0, gdnId))
            return false;
    return true;
}

// Lines of other kinds, and lines without a batch entry id, pass without a query. A newQty of 0
// asks whether the line's stock could go entirely, which is the question before a delete or a
// change of product.
bool ReturnGrid::BatchFree(const SalesLine& l, std::int32_t unitId, double newQty, std::int32_t gdnId) const
{
    if (!w_.Kind().IsSales() || l.prdEntId <= 0)
        return true;
    lib::AppState& s = App::state();
    // The date the batch took the return's stock: as saved for a saved return.
    const QDate docDate = w_.keys_.newBill || !w_.keys_.billDate.isValid() ? w_.DTPDate->date() : w_.keys_.billDate;
    // A negative gdnId, the default, means the header's godown, while 0 is passed on as given. A
    // new return goes in under the key 0, a saved one under its own key.
    return lib::AllowEditDel(s.cnYear, std::int16_t(s.intNewId), std::int16_t(s.intOldId), docDate,
                             std::int16_t(gdnId >= 0 ? gdnId : w_.doc_.bill.header.gdnId), std::int16_t(s.intLocId),
                             std::int16_t(unitId),
                             l.prdId, l.prdEntId, QString::number(w_.keys_.newBill ? 0 : w_.keys_.spId),
                             w_.Kind().docId, newQty);
}

// Static and fed with the line and header alone, so it gives the same text whichever window state
// is current. A line without a product gets an empty text and no stock query.
QString ReturnGrid::BalStkText(const SalesLine& l, const SalesHeader& h)
{
    if (l.prdId <= 0)
        return QString();
    lib::AppState& s = App::state();
    const double stock = lib::ProductOnHand(s.cnYear, std::int16_t(s.intNewId), std::int16_t(s.intOldId), l.prdId,
                                            h.docDate, {std::int16_t(h.gdnId), std::int16_t(s.intLocId)});
    return lib::FmtAmt(stock, 2) + QLatin1Char(' ') + lib::GetUnit(l.prdId, 1);
}

// The order of the checks matters: viewing mode, cells without typing, batches already in use, the
// kind's own key rules, and then the list or picker. Setting keyAscii to 0 swallows the key;
// leaving it as it is hands it to the grid.
void ReturnGrid::KeyPress(int& keyAscii)
{
    // Tested before the entry check, so Enter and Escape keep working on a saved return that is
    // only being viewed.
    if (keyAscii == 13 || keyAscii == 27)
        return;   // the grid's move and the window's Escape
    if (!w_.entry_->Entering()) {
        keyAscii = 0;   // a saved return is changed only after Edit
        return;
    }
    w_.ReadDoc();
    const int row = w_.Fg->Row();
    const int col = w_.Fg->Col();
    const RetField field = FieldAt(col);
    std::vector<SalesLine>& lines = w_.doc_.bill.lines;
    // Null on the entry row. Otherwise it points into the vector, so it must not be used after a
    // line is added or removed.
    SalesLine* l = row >= 1 && row <= int(lines.size()) ? &lines[size_t(row - 1)] : nullptr;
    // Kept apart because the cases below set keyAscii to 0 before they pass the typed key to the
    // list or picker.
    const int typed = keyAscii;
    const bool batchCells = field == RetField::Batch || field == RetField::Expiry;
    // The picker fills a purchase-return batch line's batch and expiry; a column without an
    // editor takes no key, but for the name, whose key opens the product picker.
    if ((w_.Kind().BatchFromPicker() && batchCells && l && l->BatchControlled()) ||
        (field != RetField::PrdName && col >= 0 && col < int(ReturnColumns(w_.Kind()).size()) &&
         ReturnColumns(w_.Kind())[size_t(col)].kind == ui::ColKind::NoEntry)) {
        keyAscii = 0;
        return;
    }
    const bool productCells = field == RetField::PrdCode || field == RetField::PrdName || batchCells;
    // Changing the product or the batch takes the present batch's stock away, hence the question
    // with quantity 0. On a kind other than the sales return BatchFree answers true and the key
    // goes on.
    if (l && productCells && !BatchFree(*l, l->unitId, 0)) {
        keyAscii = 0;
        ui::MsgBox(QStringLiteral("Can't Delete/Change. Some Transactions are using this entry."), ui::vbCritical);
        w_.Fg->setFocus();
        return;
    }
    // The refusal says where the clerk has to put things right: toGodown moves the focus to the
    // godown box, otherwise it stays in the grid.
    if (const std::optional<KeyRefusal> refused =
            ReturnKeyRefusal(w_.Kind(), l, col, w_.doc_.bill.header.gdnId, w_.DTPDate->date())) {
        keyAscii = 0;
        lib::ShowRefusal(refused->box);
        if (refused->toGodown)
            w_.CboGdn->setFocus();
        else
            w_.Fg->setFocus();
        return;
    }
    // Backspace in an already empty cell goes on to the grid unchanged, so it does not open a list
    // or the product picker.
    if (typed == 8 && w_.Fg->Text().isEmpty() && (field == RetField::PrdName || field == RetField::Unit ||
                                                  field == RetField::TaxType || field == RetField::Godown))
        return;
    switch (field) {
    case RetField::Godown:
        keyAscii = 0;
        OpenList(col, GodownNames(), typed);
        return;
    case RetField::PrdName:
        keyAscii = 0;
        // The choice comes back through TakeByName, which reads the cursor's row itself; nothing
        // of this key's line is carried over.
        masters::PickProductTyped(&w_, w_.Fg, typed, w_.Fg->Text(),
                                  [this](const masters::PickedName& picked) { TakeByName(picked); });
        return;
    case RetField::Unit:
    case RetField::TaxType: {
        keyAscii = 0;
        if (!l)
            return;
        QStringList names;
        if (field == RetField::Unit) {
            LineErrors errors;
            // Read afresh for this line's product each time the list opens, because CommitUnit
            // looks up the stored name in units_ and needs the units of the same product.
            units_ = ProductUnits(l->prdId, errors);
            docwin::StepBoxes(QStringLiteral("Populating "), errors);
            for (const UnitItem& u : units_)
                names << u.name;
        } else {
            // The tax type with code 9 is left out of the list offered to the clerk.
            for (const TaxTypeItem& t : kTaxTypes)
                if (t.code != 9)
                    names << QString::fromLatin1(t.name);
        }
        OpenList(col, names, typed);
        return;
    }
    default:
        return;
    }
}

// The list must be on the column before the editor opens, and the typed key goes along to the
// editor.
void ReturnGrid::OpenList(int col, const QStringList& items, int keyAscii)
{
    w_.Fg->SetColList(col, items, false);
    w_.Fg->OpenEditor(keyAscii);
}

// Other keys, and Delete on other cells or on a row without a product, keep their value and go on
// to the grid.
void ReturnGrid::KeyDown(int& key)
{
    if (key != Qt::Key_Delete || !w_.entry_->Entering())
        return;
    const int row = w_.Fg->Row();
    const RetField field = FieldAt(w_.Fg->Col());
    std::vector<SalesLine>& lines = w_.doc_.bill.lines;
    if ((field != RetField::PrdCode && field != RetField::PrdName) || row < 1 || row > int(lines.size()) ||
        !lines[size_t(row - 1)].HasProduct())
        return;
    key = 0;
    w_.ReadDoc();
    const SalesLine& l = lines[size_t(row - 1)];
    if (!BatchFree(l, l.unitId, 0)) {
        ui::MsgBox(QStringLiteral("Can't Delete. Some Transactions are using this entry."), ui::vbCritical);
    } else if (ui::MsgBox(QStringLiteral("Are you sure to delete the product?"),
                          ui::vbYesNo | ui::vbQuestion | ui::vbDefaultButton2) == ui::vbYes) {
        // Grid row 3 is lines[2], so the erase is at row - 1. It ends the life of the reference l
        // above, which is not used again.
        lines.erase(lines.begin() + std::ptrdiff_t(row - 1));
        w_.CalcTotals();
    }
    w_.Fg->setFocus();
}

void ReturnGrid::TakeByName(const masters::PickedName& picked)
{
    if (picked.name.isEmpty() || picked.id <= 0)
        return;
    LineErrors errors;
    ProductChoice product = ReadProductChoice(picked.id, errors);
    docwin::StepBoxes(QStringLiteral("Validating "), errors);
    // The code from the product's own record goes first; the picker's code fills in when that one
    // is empty.
    if (product.code.isEmpty())
        product.code = picked.code;
    const int row = w_.Fg->Row();
    const int col = w_.Fg->Col();
    // The picker's Enter is the clerk's Enter on the name cell: with the product on the line the
    // cursor goes on to the line's next cell, as it does in the bill and the purchase.
    if (PutProduct(row, product, EntryBy::Name) && w_.Fg->Row() == row && w_.Fg->Col() == col &&
        row <= int(w_.doc_.bill.lines.size()))
        w_.Fg->MoveNext();
    w_.Fg->setFocus();
}

// Two ways by kind. A kind other than the sales return leaves the conversion to SetLineUnit; the
// sales return looks up the unit here, checks the batch and takes a new rate. False leaves the
// cell's new text refused.
bool ReturnGrid::CommitUnit(SalesLine& l, const QString& text)
{
    LineErrors errors;
    const LineCtx ctx = MakeLineCtx(w_.doc_.bill, w_.opt_);
    if (!w_.Kind().IsSales()) {
        // The picker's balance and rates, per first unit, in the new unit (the purchase
        // return's own grid: the batch's basic rate; with a godown per line: its MRP).
        if (!w_.Kind().godownPerLine)
            l.batchRate = l.purRate;
        const lib::Result<> r = SetLineUnit(l, text, units_, ctx, errors);
        docwin::StepBoxes(QStringLiteral("Key Press "), errors);
        if (!r)
            lib::ShowRefusal(r.refusal());
        return bool(r);
    }
    const QString name = text.trimmed();
    // An emptied unit is accepted and clears the name and id, but leaves quantity and rate as they
    // were.
    if (name.isEmpty()) {
        l.unit.clear();
        l.unitId = 0;
        return true;
    }
    // Matched without regard to case or outer blanks against the list KeyPress last read, so a
    // name outside that list is refused.
    const auto it = std::find_if(units_.begin(), units_.end(), [&](const UnitItem& u) {
        return u.name.trimmed().compare(name, Qt::CaseInsensitive) == 0;
    });
    if (it == units_.end()) {
        ui::MsgBox(QStringLiteral("The following Unit not found in master.\n") + text, ui::vbInformation,
                   QStringLiteral("Informative message"));
        return false;
    }
    // The same number counts for a different stock in the new unit, so the batch is asked again:
    // 10 with 2 free is checked as 12 of the new unit. This comes before the line is touched, so a
    // refusal leaves the old unit.
    if (!BatchFree(l, it->unitId, l.qty + l.freeQty)) {
        ui::MsgBox(QStringLiteral("New Quantity results in negative stock."), ui::vbInformation, QStringLiteral("Message"));
        return false;
    }
    // The quantity stays; the master purchase rate of the new unit.
    l.unit = it->name;
    // The new id must be on the line before the rate is read, since the query takes its unit from
    // the line.
    l.unitId = it->unitId;
    const SalesHeader& h = w_.doc_.bill.header;
    lib::AppState& s = App::state();
    l.rate = l.actRate = R2(lib::GetPrdRate(s.cnMaster, h.docDate, l.prdId, int(l.unitId), h.partyId, int(h.gdnId), 1,
                                            std::int16_t(s.intNewId)));
    return true;
}

// Lays out an empty grid of one header row and one entry row. Lines already in the document appear
// again only through ShowLines.
void ReturnGrid::SetProperties()
{
    const std::vector<RetColumn>& cols = ReturnColumns(w_.Kind());
    ui::FlexGrid* g = w_.Fg;
    g->SetCols(int(cols.size()));
    g->SetFixedCols(1);
    g->SetRows(2);
    g->SetFixedRows(1);
    g->SetDateFormat(QStringLiteral("dd/MMM/yyyy"));
    for (int c = 0; c < int(cols.size()); ++c) {
        const RetColumn& col = cols[size_t(c)];
        g->SetTextMatrix(0, c, QString::fromLatin1(col.header));
        g->SetColKind(c, col.kind);
        if (col.right)
            g->SetColAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        // A column that does not apply gets width 0 and keeps its place, so column numbers still
        // agree with the kind's table. That covers the hidden columns, and the line tax columns
        // when the tax is worked out in the footer.
        if (col.hidden || (col.lineTax && w_.opt_.TaxInFooter()))
            g->SetColWidth(c, 0);
        else   // as wide as its caption, blanks included
            g->SetColWidth(c, g->fontMetrics().horizontalAdvance(QString::fromLatin1(col.header)) + 12);
    }
    g->SetTextMatrix(1, 0, QStringLiteral("1"));
}

// Redraws the grid from the lines and never reads it back. With 3 lines there are 5 rows: the
// header, rows 1 to 3 for the lines, and row 4 as the entry row, which shows just its number.
void ReturnGrid::ShowLines()
{
    const std::vector<RetColumn>& cols = ReturnColumns(w_.Kind());
    const std::vector<SalesLine>& lines = w_.doc_.bill.lines;
    ui::FlexGrid* g = w_.Fg;
    g->SetRows(int(lines.size()) + 2);
    for (int r = 1; r < g->Rows(); ++r)
        for (int c = 0; c < int(cols.size()); ++c)
            g->SetTextMatrix(r, c,
                             r <= int(lines.size()) ? ReturnCellText(cols[size_t(c)].field, lines[size_t(r - 1)], r)
                                                    : (c == 0 ? QString::number(r) : QString()));
    // Negative when the kind has no stock column, and the stock queries, one for each line with a
    // product, are then skipped. Otherwise this overwrites what the loop above put into that
    // column.
    const int stockCol = ReturnCol(w_.Kind(), RetField::BalStk);
    if (stockCol >= 0)
        for (int r = 1; r <= int(lines.size()); ++r)
            g->SetTextMatrix(r, stockCol, BalStkText(lines[size_t(r - 1)], w_.doc_.bill.header));
}

// Refusing with false may come after the line itself is gone, as when a picker closes without a
// batch. On most accepted changes text is replaced by what the cell holds after the totals ran,
// not by what was typed.
bool ReturnGrid::CellStored(int row, int col, QString& text)
{
    const std::vector<RetColumn>& cols = ReturnColumns(w_.Kind());
    if (col < 0 || col >= int(cols.size()))
        return true;
    const RetField field = cols[size_t(col)].field;
    std::vector<SalesLine>& lines = w_.doc_.bill.lines;
    // Comes before the row check, because a code on the entry row is what starts a new line.
    if (field == RetField::PrdCode)
        return EnterProduct(row, text);
    if (row < 1 || row > int(lines.size()))
        return text.trimmed().isEmpty();   // nothing but a product begins a line
    // Handled before l is bound below, since CommitGodown can remove the line and would leave such
    // a reference dangling.
    if (field == RetField::Godown) {
        if (!CommitGodown(row, text))
            return false;
        text = w_.Fg->TextMatrix(row, col);
        return true;
    }
    SalesLine& l = lines[size_t(row - 1)];
    if (field == RetField::Unit || field == RetField::TaxType) {
        w_.ReadDoc();
        if (field == RetField::Unit ? !CommitUnit(l, text)
                                    : !SetLineTaxType(l, text, MakeLineCtx(w_.doc_.bill, w_.opt_))) {
            return false;
        }
        // An emptied tax type also drops the tax code, so no code stays behind on a line without a
        // type.
        if (field == RetField::TaxType && text.trimmed().isEmpty())
            l.taxCode = 0;
        w_.doc_.bill.footer.chgBox = kChgLines;
        w_.CalcTotals();
        text = w_.Fg->TextMatrix(row, col);
        return true;
    }
    w_.ReadDoc();
    // Checked against the batch balance before anything is written, so a refusal leaves the line's
    // old quantity in place.
    if (field == RetField::Qty)
        if (const auto over = ReturnQtyRefusal(w_.doc_, l, db::Val(text))) {
            lib::ShowRefusal(*over);
            return false;
        }
    // Sales return: a lower quantity of a saved line must leave the batch's later issues covered.
    // (A quantity of 0 or less the line rules refuse, with the box of its sign.)
    if ((field == RetField::Qty && db::Val(text) > 0) || field == RetField::FreeQty) {
        // The batch took quantity and free quantity together, so the cell not being typed in keeps
        // its old value in the sum. With 10 and 2 free, typing 5 as quantity asks for 7, and
        // typing 1 as free quantity asks for 11.
        const double newQty = field == RetField::Qty ? db::Val(text) + l.freeQty : l.qty + db::Val(text);
        if (!BatchFree(l, l.unitId, newQty)) {
            ui::MsgBox(QStringLiteral("New Quantity results in  negative stock."), ui::vbInformation,
                       QStringLiteral("Message"));
            return false;
        }
    }
    LineErrors errors;
    const LineCtx ctx = MakeLineCtx(w_.doc_.bill, w_.opt_);
    // The copy must be taken before ApplyReturnCell writes to the line, as CheckedSalesEntry
    // compares the entry with the line's earlier state.
    const SalesLine before = l;
    const QString caption = w_.Fg->TextMatrix(0, col);
    lib::Result<> applied = ApplyReturnCell(w_.Kind(), field, l, text, ctx, errors);
    docwin::StepBoxes(QStringLiteral("Validating "), errors);
    applied = CheckedSalesEntry(std::move(applied), lines, l, before, row, caption, text);
    if (!applied) {
        // A refusal may carry no text; the value is then refused without a box.
        if (!applied.refusal().text.isEmpty())
            lib::ShowRefusal(applied.refusal());
        return false;
    }
    // The deduction depends on the expiry just stored and the return's date, and has to be on the
    // line before CalcTotals runs. The errors are cleared first so that those already shown do not
    // come up a second time.
    if (field == RetField::Expiry && w_.Kind().copiesBill) {
        errors.clear();
        ApplyExpiryDeduction(l, w_.DTPDate->date(), ctx, errors);
        docwin::StepBoxes(QStringLiteral("Populating "), errors);
    }
    w_.doc_.bill.footer.chgBox = kChgLines;
    w_.CalcTotals();
    text = w_.Fg->TextMatrix(row, col);
    return true;
}

// True lets the grid keep the code. False comes with a cancelled edit when the line was removed,
// since the row then belongs to another line or to the entry row; an unknown code leaves the edit
// open.
bool ReturnGrid::EnterProduct(int row, const QString& code)
{
    std::vector<SalesLine>& lines = w_.doc_.bill.lines;
    if (code.trimmed().isEmpty()) {
        // With a godown per line an emptied code removes its line, without a question.
        if (!w_.Kind().godownPerLine || row < 1 || row > int(lines.size()))
            return true;
        lines.erase(lines.begin() + std::ptrdiff_t(row - 1));
        w_.Fg->CancelEdit();
        w_.CalcTotals();
        w_.Fg->setFocus();
        return false;
    }
    LineErrors errors;
    const std::int32_t prdId = FindPrdByCode(code, errors);
    docwin::StepBoxes(QStringLiteral("Validating "), errors);
    if (prdId <= 0) {
        ui::MsgBox(QStringLiteral("There is no product with this code!"), ui::vbInformation, lib::kValidationTitle);
        return false;
    }
    errors.clear();
    ProductChoice product = ReadProductChoice(prdId, errors);
    docwin::StepBoxes(QStringLiteral("Validating "), errors);
    // The line keeps the code as typed, in place of the one read with the product.
    product.code = code;
    if (PutProduct(row, product, EntryBy::Code))
        return true;
    w_.Fg->CancelEdit();
    return false;
}

// The row must be 1 or more. With 3 lines, row 4 appends a line at index 3, while row 2 replaces
// the line at index 1.
bool ReturnGrid::PutProduct(int row, const ProductChoice& product, EntryBy by)
{
    std::vector<SalesLine>& lines = w_.doc_.bill.lines;
    const bool newLine = row > int(lines.size());
    if (newLine)
        lines.emplace_back();
    const size_t index = newLine ? lines.size() - 1 : size_t(row - 1);
    if (w_.Kind().godownPerLine && !newLine && lines[index].prdId == product.id) {
        // The same product again keeps its godown, batch and figures.
        lines[index].prdCode = product.code;
        w_.CalcTotals();
        return true;
    }
    // A different product starts from a blank line, so the former product's batch, rates, quantity
    // and ids cannot stay on it.
    if (!newLine)
        lines[index] = SalesLine();
    w_.ReadDoc();
    LineErrors errors;
    if (w_.Kind().godownPerLine)
        FillGodownLine(lines[index], product);
    else
        FillProductLine(lines[index], product,
                        MakeEntryEnv(w_.doc_.bill, w_.opt_, w_.keys_.newBill ? 0 : w_.keys_.spId), by, errors);
    docwin::StepBoxes(QStringLiteral("Validating "), errors);
    // The picker works on grid cells, so the row has to exist and show the new product before it
    // opens.
    ShowLines();
    // Without a batch the line is removed, even if it held another product before; that earlier
    // line is not brought back.
    if (w_.Kind().batchPicker && lines[index].BatchControlled() && !PickBatchFor(int(index) + 1)) {
        lines.erase(lines.begin() + std::ptrdiff_t(index));
        w_.CalcTotals();
        return false;
    }
    w_.CalcTotals();
    return true;
}

// The picker and the line meet in the grid: the picker writes its choice into the row's cells
// through SetCell, and the cells are then copied onto the line. Nothing may redraw the grid in
// between, or the choice would be lost.
bool ReturnGrid::PickBatchFor(int row)
{
    // The picker learns its row from CurrentRow, so the cursor must be on the line first.
    w_.Fg->SetRow(row);
    frmPhrmQtyNew picker(&w_);
    picker.intDocId = w_.Kind().docId;
    picker.Grid = this;
    const lib::AppState& s = App::state();
    const SalesLine& l = w_.doc_.bill.lines[size_t(row - 1)];
    picker.showPhrmQty(l.prdId, s.dtYrToDt, w_.keys_.newBill ? 0 : w_.keys_.spId, std::int16_t(s.intNewId),
                       std::int16_t(s.intOldId), std::int16_t(w_.doc_.bill.header.gdnId), std::int16_t(s.intLocId), 0,
                       w_.doc_.bill.header.partyId);
    ui::ExecModal(picker);
    // What the picker wrote into the row goes onto the line.
    SalesLine& line = w_.doc_.bill.lines[size_t(row - 1)];
    const auto cell = [&](RetField f) { return Cell(row, ReturnCol(w_.Kind(), f)); };
    // The balance tells whether a batch was chosen; at 0 or less the other fields are left alone
    // and the caller removes the line.
    line.batchBal = db::Val(cell(RetField::BatchBal));
    if (line.batchBal <= 0)
        return false;
    line.batch = cell(RetField::Batch);
    line.expiry = cell(RetField::Expiry);
    line.unit = cell(RetField::Unit);
    line.unitId = std::int32_t(db::Val(cell(RetField::UnitId)));
    line.qty = db::Val(cell(RetField::Qty));
    line.rate = line.actRate = db::Val(cell(RetField::Rate));
    // Both take the basic rate per first unit. CommitUnit sets batchRate from purRate again before
    // each conversion, so repeated unit changes do not build on an already converted rate.
    line.purRate = line.batchRate = db::Val(cell(RetField::BasRate));
    line.prdEntId = std::int32_t(db::Val(cell(RetField::PrdEntId)));
    line.mrp = db::Val(cell(RetField::MRP));
    line.mrpBase = db::Val(cell(RetField::MRPCopy));
    return true;
}

int ReturnGrid::CurrentRow() const
{
    return w_.Fg->Row();
}

int ReturnGrid::Rows() const
{
    return w_.Fg->Rows();
}

// A field that the kind's table lacks has a negative column and reads as an empty text, so the
// picker can ask for it without knowing the kind.
QString ReturnGrid::Cell(int row, int col) const
{
    return col < 0 ? QString() : w_.Fg->TextMatrix(row, col);
}

// The counterpart of Cell: a write to a column the kind does not have is dropped.
void ReturnGrid::SetCell(int row, int col, const QString& text)
{
    if (col >= 0)
        w_.Fg->SetTextMatrix(row, col, text);
}

// Taken from the date control itself, so it is current even when ReadDoc has not run since the
// clerk changed it.
QDate ReturnGrid::DocDate() const
{
    return w_.DTPDate->date();
}

} // namespace entries
