// The line entry of the return window's kinds with a godown per line (the purchase return and
// the delivery challan): a product starts its line in its first unit, priced at the sales rate
// of the rate lists; the godown chosen on the line reprices it there and, for a batch product,
// takes the batch from that godown's stock through frmPhrmQtyDG (its whole balance at its MRP).
// A picker closed without a batch removes a new line and leaves a line that had one as it was.

#include "entries/document/SalesBatchLines.h"
#include "entries/document/WindowSteps.h"
#include "entries/document/frmPhrmQtyDG.h"
#include "entries/returns/FrmRetPhrm.h"
#include "entries/returns/ReturnGrid.h"
#include "lib/AppState.h"
#include "lib/LibFun01.h"
#include "lib/PrdRate.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ModalDialog.h"
#include "platform/ui/MsgBox.h"
#include "settings/LocalCostSet.h"

#include <QComboBox>

namespace entries {

using docwin::Step;

void ReturnGrid::PriceGodownLine(SalesLine& l)
{
    lib::AppState& s = App::state();
    const SalesHeader& h = w_.doc_.bill.header;
    // The sales rate of the party, else of the godown, else the general one (a failing read
    // shows its own box and counts 0).
    l.rate = l.actRate = R2(lib::GetPrdRate(s.cnMaster, h.docDate, l.prdId, int(l.unitId), h.partyId, int(l.gdnId),
                                            lib::kSalRate, std::int16_t(s.intNewId)));
}

void ReturnGrid::FillGodownLine(SalesLine& l, const ProductChoice& product)
{
    l.prdId = product.id;
    l.prdName = product.name;
    l.prdCode = product.code;
    l.noCtrl = product.noCtrl;
    l.unitId = product.unit1;
    Step(QStringLiteral("Validating "), [&] {
        l.unit = lib::GetScalarOrThrow(App::state().cnMaster,
                                       QStringLiteral("Select UnitSName from UnitMst where UnitId = ?"), {l.unitId})
                     .toString();
    });
    l.qty = l.BatchControlled() ? 0 : 1;
    PriceGodownLine(l);
}

QStringList ReturnGrid::GodownNames() const
{
    QStringList names;
    for (int i = 0; i < w_.CboGdn->count(); ++i)
        names << w_.CboGdn->itemText(i);
    return names;
}

bool ReturnGrid::CommitGodown(int row, const QString& text)
{
    std::vector<SalesLine>& lines = w_.doc_.bill.lines;
    if (row < 1 || row > int(lines.size()))
        return false;
    const QString name = text.trimmed();
    if (name.isEmpty()) {
        ui::MsgBox(QStringLiteral("Please Select Godown"), ui::vbInformation);
        return false;
    }
    lib::AppState& s = App::state();
    std::int32_t gdnId = 0;
    Step(QStringLiteral("Validating "),
         [&] { gdnId = settings::GodownIdByName(s.cnMaster, s.intNewId, name, s.intLocId); });
    if (gdnId <= 0) {
        ui::MsgBox(QStringLiteral("Godwn not found in the master."), ui::vbInformation, QStringLiteral("Message"));
        return false;
    }
    w_.ReadDoc();
    const SalesLine before = lines[size_t(row - 1)];
    SalesLine& l = lines[size_t(row - 1)];
    l.gdnId = gdnId;
    l.gdnName = name;
    for (int i = 0; i < w_.CboGdn->count(); ++i)
        if (w_.CboGdn->itemText(i).trimmed().compare(name, Qt::CaseInsensitive) == 0)
            l.gdnName = w_.CboGdn->itemText(i);
    PriceGodownLine(l);
    if (l.BatchControlled() && !PickGodownBatch(row, before))
        return false;
    w_.doc_.bill.footer.chgBox = kChgLines;
    w_.CalcTotals();
    return true;
}

// The batch of the row's line from its godown's stock. False when the line was removed (no
// batch) or put back as it was (the picker closed on a line that had its batch).
bool ReturnGrid::PickGodownBatch(int row, const SalesLine& before)
{
    std::vector<SalesLine>& lines = w_.doc_.bill.lines;
    const size_t index = size_t(row - 1);
    const lib::AppState& s = App::state();
    SalesBatchLines batchLines(w_.doc_.bill, index);
    {
        frmPhrmQtyDG picker(&w_);
        picker.intDocId = w_.Kind().docId;
        picker.Lines = &batchLines;
        const SalesLine& l = lines[index];
        picker.showPhrmQty(l.prdId, s.dtYrToDt, w_.keys_.newBill ? 0 : w_.keys_.spId, std::int16_t(s.intNewId),
                           std::int16_t(s.intOldId), std::int16_t(l.gdnId), std::int16_t(s.intLocId), 0);
        ui::ExecModal(picker);
    }
    SalesLine& l = lines[index];
    if (l.batchBal <= 0) {
        lines.erase(lines.begin() + std::ptrdiff_t(index));
    } else if (batchLines.Touched().empty()) {
        l = before;   // closed without a choice: the batch stays with the godown it came from
    } else {
        l.actRate = l.rate;
        l.batchRate = l.mrpBase;
        l.freeQty = 0;
        return true;
    }
    w_.Fg->CancelEdit();
    w_.CalcTotals();
    w_.Fg->setFocus();
    return false;
}

} // namespace entries
