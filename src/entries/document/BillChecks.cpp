#include "entries/document/BillChecks.h"

#include <algorithm>

#include "lib/AppState.h"
#include "lib/BatchQty.h"
#include "lib/LibDates.h"
#include "lib/LibFun01.h"
#include "lib/UnitCnv.h"
#include "platform/ui/MsgBox.h"

namespace entries {

namespace {

const QString kValidation = QStringLiteral("Validation message");
const QString kValidationCap = QStringLiteral("Validation Message");
const QString kBoxTitle = QStringLiteral("Message");

lib::Result<BillCheck> RefuseAt(int line, lib::Refusal r)
{
    BillCheck c;
    c.line = line;
    return lib::Result<BillCheck>(c, std::move(r));
}

// The quantity a line issues: quantity plus free quantity in the product's first unit.
double IssueQty(const SalesLine& l)
{
    return lib::GetCnvQtyOrThrow(App::state().intNewId, l.prdId, int(l.unitId), 0, l.qty + l.freeQty);
}

// The document's side of the batch checks.
// The document as one line's checks see it: in the line's own godown, else the header's.
OutwardDoc Outward(const SalesBill& bill, const SalesBillKeys& keys, const SalesLine& line)
{
    const SalesHeader& h = bill.header;
    OutwardDoc d;
    d.docId = h.docId;
    d.spId = keys.spId;
    d.gdnId = line.GodownOr(h.gdnId);
    d.docDate = h.docDate;
    d.loadedDate = keys.billDate;
    d.movesStock = !h.dontUpdateStock;
    if (h.docId == kDocChallan)
        d.issueCaption = QStringLiteral("Challan Qty");
    return d;
}

// What the stored document issued of the batch in the godown: nothing for one saved with
// "Don't Update Stock". Throws db::DbError.
double StoredIssue(const OutwardDoc& doc, std::int32_t prdEntId)
{
    lib::AppState& s = App::state();
    return lib::GetScalarOrThrow(s.cnYear,
                                 QStringLiteral("Select sum(d.BasQty) from PrdEntDet d, SP where d.SPId = SP.SPId And "
                                                "SP.UpStk = '1' And d.SPId = ? And d.DocId = ? And d.PrdEntId = ? And "
                                                "d.GdnId = ? And d.LocId = ?"),
                                 {doc.spId, doc.docId, prdEntId, doc.gdnId, s.intLocId})
        .toDouble();
}

OutwardLine OutLine(const OutwardDoc& doc, const SalesLine& l)
{
    // Quantity and free quantity in the first unit against what the line issued when loaded,
    // so a line of free goods alone is tested too. A line held only what the stored document
    // issued of its batch in its godown: one whose batch or godown changed, or whose document
    // did not update stock, issues all it issues now.
    const double held =
        l.savedQty > 0 && doc.spId > 0 ? std::min(l.savedQty, R2(StoredIssue(doc, l.prdEntId))) : l.savedQty;
    return {l.prdEntId, l.prdName, l.batch, R2(IssueQty(l)), held};
}

} // namespace

double BillBatchBalance(const SalesBill& bill, const SalesBillKeys& keys, std::int32_t prdEntId, const QDate& date)
{
    const SalesHeader& h = bill.header;
    return BatchBalanceBeside(prdEntId, h.gdnId, date, h.docId, keys.spId, h.docDate);
}

lib::Result<BillCheck> BillValid(SalesBill& bill, const SalesBillKeys& keys, const OverIssueQuestion& ask)
{
    lib::AppState& s = App::state();
    SalesHeader& h = bill.header;
    BillCheck check;
    // The due date is the bill's date and its due days, also when the date is pulled into the year.
    h.dueDays = h.dueDate.isValid() ? int(h.docDate.daysTo(h.dueDate)) : 0;
    h.docDate = lib::FitDtInYear(s.dtYrFrDt, s.dtYrToDt, h.docDate);
    if (h.dueDate.isValid())
        h.dueDate = h.docDate.addDays(h.dueDays);

    if (h.partyId == 0)
        return RefuseAt(-1, lib::Refuse(QStringLiteral("Please select the party."), kValidation).Focusing("TxtParty"));
    if (h.docNoEmpty)
        return RefuseAt(-1, lib::Refuse(QStringLiteral("Please enter the document number."), kValidation).Focusing("TxtDocNo"));
    if (h.gdnId == 0)
        return RefuseAt(-1, lib::Refuse(QStringLiteral("Please select Godown."), kBoxTitle).Focusing("CboGdn"));
    if (bill.lines.empty())
        return RefuseAt(-1, lib::Refuse(QStringLiteral("Please select at least one product."), kValidation).Focusing("FG"));

    // A challan (goods sent before they are billed) may go at no price; two of its lines may
    // not issue the same batch.
    const bool challan = h.docId == kDocChallan;
    for (int i = 0; i < int(bill.lines.size()); ++i) {
        const SalesLine& l = bill.lines[size_t(i)];
        if (l.qty == 0 && l.freeQty == 0)
            return RefuseAt(i, lib::Refuse(QStringLiteral("Qty and Free Qty can not be zero."), kValidationCap).Focusing("FG"));
        if (!challan && l.qty > 0 && l.totAmt <= 0)
            return RefuseAt(i, lib::Refuse(QStringLiteral("Total Amount can not be zero."), kValidationCap).Focusing("FG"));
        if (!l.BatchControlled())
            continue;
        if (challan && std::count_if(bill.lines.begin(), bill.lines.end(),
                                     [&l](const SalesLine& o) { return o.prdEntId == l.prdEntId; }) > 1)
            return RefuseAt(i, lib::Refuse(QStringLiteral("Product with same Batch no & Expiry date."), kValidationCap)
                                   .Focusing("FG"));
        try {
            const OutwardDoc doc = Outward(bill, keys, l);
            const OutwardLineCheck c = CheckOutwardLine(doc, OutLine(doc, l), ask);
            if (c.overIssue)
                check.overIssues.push_back(*c.overIssue);
            if (c.refusal)
                return RefuseAt(i, *c.refusal);
        } catch (const std::exception& e) {
            const lib::LibError err = lib::LibError::From(e);
            return RefuseAt(i, lib::Refuse(QStringLiteral("Validating %1 %2").arg(err.number).arg(err.description),
                                           QStringLiteral("Inforamtion Message")));
        }
    }

    if (!challan && bill.footer.net <= 0)
        return RefuseAt(-1, lib::Refuse(QStringLiteral("The net value is zero."), kValidation).Focusing("FG"));
    if (h.dueDateShown && h.dueDate.isValid() && h.dueDate < h.docDate)
        return RefuseAt(-1, lib::Refuse(QStringLiteral("The due date should be greather than or equal to document date"),
                                        kValidation)
                                .Focusing("DTPDueDate"));
    return check;
}

std::optional<lib::Refusal> CheckBillBalances(const SalesBill& bill, const SalesBillKeys& keys,
                                              const std::vector<OverIssue>& accepted, int* line)
{
    std::vector<OutwardIssue> issues;
    std::vector<int> lineOf;
    for (int i = 0; i < int(bill.lines.size()); ++i) {
        const SalesLine& l = bill.lines[size_t(i)];
        if (!l.BatchControlled())
            continue;
        OutwardIssue is{Outward(bill, keys, l), {}};
        is.line = OutLine(is.doc, l);
        issues.push_back(std::move(is));
        lineOf.push_back(i);
    }
    int at = -1;
    std::optional<lib::Refusal> refused = OutwardGuard(issues, accepted, &at);
    if (refused && line)
        *line = lineOf[size_t(at)];
    return refused;
}

} // namespace entries
