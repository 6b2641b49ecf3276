#include "entries/returns/ReturnGrid.h"

#include "entries/document/WindowSteps.h"
#include "entries/returns/ReturnColumns.h"
#include "entries/returns/FrmRetPhrm.h"
#include "entries/sales/SalesLineEntry.h"
#include "lib/AppState.h"
#include "lib/LibFun01.h"
#include "platform/db/Value.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ModalDialog.h"
#include "platform/ui/MsgBox.h"

#include <QDateEdit>

namespace entries {

ReturnGrid::ReturnGrid(FrmRetPhrm* window) : QObject(window), w_(*window)
{
    w_.Fg->SetValidator([this](int row, int col, QString& text) { return CellStored(row, col, text); });
    w_.Fg->SetEnterMove(ui::EnterMove::NextRow);
}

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
        if (col.hidden || (col.lineTax && w_.opt_.TaxInFooter()))
            g->SetColWidth(c, 0);
    }
    g->SetTextMatrix(1, 0, QStringLiteral("1"));
}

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
}

bool ReturnGrid::CellStored(int row, int col, QString& text)
{
    const std::vector<RetColumn>& cols = ReturnColumns(w_.Kind());
    if (col < 0 || col >= int(cols.size()))
        return true;
    const RetField field = cols[size_t(col)].field;
    std::vector<SalesLine>& lines = w_.doc_.bill.lines;
    if (field == RetField::PrdCode)
        return EnterProduct(row, text);
    if (row < 1 || row > int(lines.size()))
        return text.trimmed().isEmpty();   // nothing but a product begins a line
    SalesLine& l = lines[size_t(row - 1)];
    if (field == RetField::Qty)
        if (const auto over = ReturnQtyRefusal(w_.doc_, l, db::Val(text))) {
            lib::ShowRefusal(*over);
            return false;
        }
    w_.ReadDoc();
    LineErrors errors;
    const lib::Result<> applied = ApplyReturnCell(field, l, text, MakeLineCtx(w_.doc_.bill, w_.opt_), errors);
    docwin::StepBoxes(QStringLiteral("Validating "), errors);
    if (!applied) {
        if (!applied.refusal().text.isEmpty())
            lib::ShowRefusal(applied.refusal());
        return false;
    }
    w_.doc_.bill.footer.chgBox = kChgLines;
    w_.CalcTotals();
    text = w_.Fg->TextMatrix(row, col);
    return true;
}

bool ReturnGrid::EnterProduct(int row, const QString& code)
{
    std::vector<SalesLine>& lines = w_.doc_.bill.lines;
    if (code.trimmed().isEmpty())
        return true;
    LineErrors errors;
    const std::int32_t prdId = FindPrdByCode(code, errors);
    docwin::StepBoxes(QStringLiteral("Validating "), errors);
    if (prdId <= 0) {
        ui::MsgBox(QStringLiteral("There is no product with this code!"), ui::vbInformation, lib::kValidationTitle);
        return false;
    }
    errors.clear();
    ProductChoice product = ReadProductChoice(prdId, errors);
    product.code = code;
    const bool newLine = row > int(lines.size());
    if (newLine)
        lines.emplace_back();
    const size_t index = newLine ? lines.size() - 1 : size_t(row - 1);
    w_.ReadDoc();
    FillProductLine(lines[index], product, MakeEntryEnv(w_.doc_.bill, w_.opt_, w_.keys_.newBill ? 0 : w_.keys_.spId),
                    EntryBy::Code, errors);
    docwin::StepBoxes(QStringLiteral("Validating "), errors);
    ShowLines();
    if (w_.Kind().batchPicker && lines[index].BatchControlled() && !PickBatchFor(int(index) + 1)) {
        lines.erase(lines.begin() + std::ptrdiff_t(index));
        w_.CalcTotals();
        w_.Fg->CancelEdit();
        return false;
    }
    w_.CalcTotals();
    return true;
}

bool ReturnGrid::PickBatchFor(int row)
{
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
    line.batchBal = db::Val(cell(RetField::BatchBal));
    if (line.batchBal <= 0)
        return false;
    line.batch = cell(RetField::Batch);
    line.expiry = cell(RetField::Expiry);
    line.unit = cell(RetField::Unit);
    line.unitId = std::int32_t(db::Val(cell(RetField::UnitId)));
    line.qty = db::Val(cell(RetField::Qty));
    line.rate = line.actRate = db::Val(cell(RetField::Rate));
    line.purRate = db::Val(cell(RetField::BasRate));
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

QString ReturnGrid::Cell(int row, int col) const
{
    return col < 0 ? QString() : w_.Fg->TextMatrix(row, col);
}

void ReturnGrid::SetCell(int row, int col, const QString& text)
{
    if (col >= 0)
        w_.Fg->SetTextMatrix(row, col, text);
}

QDate ReturnGrid::DocDate() const
{
    return w_.DTPDate->date();
}

} // namespace entries
