/*
 * Fits the two older sales windows onto the invoice's shared save, load, delete and challan pull,
 * passing in only what differs as row changes and balance tests. ValidateBill has to run before
 * SaveBill, because it pulls the date into the year and finds the batch ids that the stock tests
 * rely on. Issues turns a bill into stock issues for both the check beforehand and the test inside
 * the save. PostedAmount feeds the posting rows and the bill-wise side, so both carry one figure.
 * ShowBill reverses the column uses that FormRows writes.
 */
#include "entries/oldsales/OldSalesSave.h"

#include "entries/document/DocLines.h"
#include "entries/document/OutwardChecks.h"
#include "entries/document/SalesDelete.h"
#include "entries/document/Series.h"
#include "lib/AccountLookup.h"
#include "lib/AppState.h"
#include "lib/LibDates.h"
#include "lib/LibFun01.h"
#include "lib/PrdDocVal.h"
#include "lib/UnitCnv.h"
#include "platform/ui/MsgBox.h"

namespace entries::oldsales {

namespace {

const QString kValidation = QStringLiteral("Validation message");
const QString kValidationCap = QStringLiteral("Validation Message");
const QString kMessage = QStringLiteral("Message");

enum class Refused { BatchMissing = 1, Balance, Reading };

// The result carries the refusal and its place together: line is a zero-based index into
// bill.lines, or -1 when the trouble lies in the header or footer and no grid line is to blame.
lib::Result<BillCheck> RefuseAt(int line, lib::Refusal r)
{
    BillCheck c;
    c.line = line;
    return lib::Result<BillCheck>(c, std::move(r));
}

// The godown a line issues from: its own (FrmSalesPhrmDG), else the header's.
std::int32_t LineGodown(const SalesBill& bill, const SalesLine& l, OldForm form)
{
    return form == OldForm::LineGodown ? l.gdnId : bill.header.gdnId;
}

// What a line issues, in the product's first unit: quantity and free quantity.
double IssueQty(const SalesLine& l)
{
    // Both quantities are in the line's unit, so they are added first and converted once. With a
    // unit of 10 first units, 2 sold and 1 free give 30.
    return lib::GetCnvQtyOrThrow(App::state().intNewId, l.prdId, int(l.unitId), 0, l.qty + l.freeQty);
}

// The bill's batch lines as the outward checks test them: each in its godown, every line a new
// issue (its own stored movements count back), short of its batch with the form's one box.
// lines receives the index in the bill of each. Throws db::DbError.
std::vector<OutwardIssue> Issues(const SalesBill& bill, const SalesBillKeys& keys, OldForm form, std::vector<int>& lines)
{
    const SalesHeader& h = bill.header;
    std::vector<OutwardIssue> out;
    for (int i = 0; i < int(bill.lines.size()); ++i) {
        const SalesLine& l = bill.lines[size_t(i)];
        if (!l.BatchControlled() || l.prdEntId <= 0)
            continue;
        OutwardDoc d;
        d.docId = kDocOldSales;
        d.spId = keys.spId;
        d.gdnId = LineGodown(bill, l, form);
        d.docDate = h.docDate;
        d.movesStock = !h.dontUpdateStock;
        d.shortBox = lib::Refuse(Refused::Balance, QStringLiteral("Product Quantity is more than balance quantity"),
                                 kMessage, ui::vbCritical)
                         .Focusing("FG");
        out.push_back({d, OutwardLine{l.prdEntId, l.prdName, l.batch, R2(IssueQty(l)), 0}});
        lines.push_back(i);
    }
    return out;
}

// The form's changes to the invoice's rows.
void FormRows(OldForm form, const SalesBill& bill, TradeDoc& doc)
{
    const SalesHeader& h = bill.header;
    const SalesFooter& f = bill.footer;
    SPRow& sp = doc.sp;
    const bool dg = form == OldForm::LineGodown;
    // Columns this window has no cell for are overwritten here, since the shared save has already
    // filled the rows from the bill. IssTime gets a plain time and TPTName the dispatch text, so
    // neither may be read back as a doctor or a patient for this form.
    if (dg) {
        // The header's godown is the first line's.
        doc.stamp.gdnId = bill.lines.empty() ? 0 : bill.lines.front().gdnId;
        sp.sManId = 0;
        sp.sTaxRate = f.Box(kChgSTaxRate);
        sp.sTaxVal = f.Box(kChgSTaxVal);
        sp.sTaxType = QString();
        sp.totRate = 0;
        sp.totVal = 0;
        sp.roundUp = 0;
        sp.issTime = QStringLiteral("00:00");
        sp.remvTime = QStringLiteral("00:00");
        sp.vehNo.clear();
        sp.tptName = h.dispThrough;
        sp.dcgrn = 0;
    } else {
        // A tax type of 0 or less is stored as empty text, not as "0". The doctor's account id
        // goes into issTime as text, and ShowBill turns it back into a number.
        sp.sTaxType = f.taxType > 0 ? QString::number(f.taxType) : QString();
        sp.issTime = QString::number(h.doctorId);
    }
    // Rows and bill lines are paired by position alone, so doc.lines must hold one row per bill
    // line in the same order.
    int i = 0;
    for (TradeDocLine& line : doc.lines) {
        const SalesLine& l = bill.lines[size_t(i++)];
        SPDetRow& d = line.det;
        d.disc2Rate = 0;
        d.disc2Val = 0;
        d.qty4 = 0;
        d.lnkDocNo.clear();
        d.lnkTrnId = 0;
        d.addOnFG = 0;
        if (dg) {
            // The line's tax has no column of its own here: exRate holds its rate and exPUnit its
            // value.
            d.exRate = l.sTaxRate;
            d.exPUnit = l.sTaxVal;
            d.prdExt5.clear();
            d.mrpRate = 0;
            d.qty1 = 0;
        }
        if (line.batch && dg)
            line.batch->mrpRate = 0;
    }
    // Worked out once, so the File1 row and every File2 row carry the same amount.
    const double amount = PostedAmount(bill, form);
    if (doc.file1)
        doc.file1->docAmt = amount;
    for (File2Row& f2 : doc.file2)
        f2.amt = amount;
}

} // namespace

double PostedAmount(const SalesBill& bill, OldForm form)
{
    return form == OldForm::LineGodown ? bill.footer.net : bill.footer.rndNet;
}

BillSaveForm SaveForm(OldForm form)
{
    BillSaveForm s;
    // Both callbacks capture form by value, so they stay valid after this function returns.
    s.rows = [form](db::Connection&, const SalesBill& bill, TradeDoc& doc) { FormRows(form, bill, doc); };
    // The issues are built afresh from the bill handed over at save time, not kept from
    // validation. The line indexes are filled only because Issues requires them.
    s.balances = [form](const SalesBill& bill, const SalesBillKeys& keys) {
        std::vector<int> lines;
        return OutwardGuard(Issues(bill, keys, form, lines), {});
    };
    s.batchRates = false;
    return s;
}

std::optional<lib::Refusal> CheckYearEndBalances(const SalesBill& bill, const SalesBillKeys& keys, OldForm form,
                                                 int* line)
{
    std::vector<int> lines;
    const std::vector<OutwardIssue> issues = Issues(bill, keys, form, lines);
    // Stops at the first short line. The index goes through lines because issue i is not always
    // bill line i, and the box returned is the form's own, not the test's.
    for (size_t i = 0; i < issues.size(); ++i)
        if (OutwardYearEndTest(issues[i].doc, issues[i].line, {})) {
            if (line)
                *line = lines[i];
            return issues[i].doc.shortBox;
        }
    return std::nullopt;
}

lib::Result<BillCheck> ValidateBill(SalesBill& bill, const SalesBillKeys& keys, OldForm form)
{
    lib::AppState& s = App::state();
    SalesHeader& h = bill.header;
    // The date is corrected in the bill itself and before anything else, since the due days and
    // the due date test below count from it. A bill of 10 April due on 25 April gets 15 due days;
    // without a valid due date it gets 0.
    h.docDate = lib::FitDtInYear(s.dtYrFrDt, s.dtYrToDt, h.docDate);
    h.dueDays = h.dueDate.isValid() ? int(h.docDate.daysTo(h.dueDate)) : 0;

    if (h.partyId == 0)
        return RefuseAt(-1, lib::Refuse(QStringLiteral("Please select the party."), kValidation).Focusing("TxtParty"));
    if (h.docNoEmpty)
        return RefuseAt(-1,
                        lib::Refuse(QStringLiteral("Please enter the document number."), kValidation).Focusing("TxtDocNo"));
    if (form == OldForm::HeaderGodown && h.gdnId == 0)
        return RefuseAt(-1, lib::Refuse(QStringLiteral("Please select Godown."), kMessage).Focusing("CboGdn"));
    if (bill.lines.empty())
        return RefuseAt(-1,
                        lib::Refuse(QStringLiteral("Please select at least one product."), kValidation).Focusing("FG"));

    // Declared outside the try so that the catch can tell which line was being read when a look-up
    // failed.
    int i = 0;
    try {
        // Each batch line names its batch by number and expiry, as the save will find it.
        for (i = 0; i < int(bill.lines.size()); ++i) {
            SalesLine& l = bill.lines[size_t(i)];
            if (l.totAmt <= 0)
                return RefuseAt(i, lib::Refuse(QStringLiteral("Total Amount can not be zero."), kValidationCap)
                                       .Focusing("FG"));
            if (!l.BatchControlled())
                continue;
            const QString expiry = l.expiry.trimmed();
            // The id is looked up again on each validation, replacing whatever the line held. An
            // empty expiry gives 0 without a look-up and is refused just below like an unknown
            // batch.
            l.prdEntId =
                expiry.isEmpty() ? 0 : lib::GetPrdEntIdOrThrow(l.prdId, s.intNewId, l.batch, expiry, s.cnYear);
            if (l.prdEntId <= 0)
                return RefuseAt(i, BatchNotListed(int(Refused::BatchMissing), l.batch, expiry, l.prdName).Focusing("FG"));
        }
        for (i = 0; i < int(bill.lines.size()); ++i) {
            const SalesLine& l = bill.lines[size_t(i)];
            if (!l.BatchControlled())
                continue;
            for (int j = 0; j < int(bill.lines.size()); ++j)
                if (j != i && bill.lines[size_t(j)].prdEntId == l.prdEntId)
                    return RefuseAt(i, lib::Refuse(QStringLiteral("Product with same Batch no & Expiry date."),
                                                   kValidationCap)
                                           .Focusing("FG"));
        }
        // Must follow the loop that sets the ids, as Issues passes over batch lines without one.
        int shortLine = -1;
        if (auto refused = CheckYearEndBalances(bill, keys, form, &shortLine))
            return RefuseAt(shortLine, *refused);
    } catch (const std::exception& e) {
        const lib::LibError err = lib::LibError::From(e);
        lib::Refusal r = lib::Refuse(Refused::Reading, QStringLiteral("Validating %1 %2").arg(err.number).arg(err.description),
                                     QStringLiteral("Inforamtion Message"));
        r.error = err;
        // After a finished loop i equals the line count, so a failure in the balance check reports
        // -1 and no particular line.
        return RefuseAt(i < int(bill.lines.size()) ? i : -1, r);
    }

    // The footer is tested as it stands; nothing here works the totals out, so they must be up to
    // date before the call.
    if (bill.footer.gross <= 0)
        return RefuseAt(-1, lib::Refuse(QStringLiteral("The gross value of voucher is zero."), kValidation).Focusing("FG"));
    if (bill.footer.net <= 0)
        return RefuseAt(-1, lib::Refuse(QStringLiteral("The net value is zero."), kValidation).Focusing("FG"));
    if (h.dueDate.isValid() && h.dueDate < h.docDate)
        return RefuseAt(-1, lib::Refuse(QStringLiteral("The due date should be greather than or equal to document date"),
                                        kValidation)
                                .Focusing("DTPDueDate"));
    return BillCheck{};
}

BillWiseSide BillWiseSideOf(const SalesBill& bill, const SalesBillKeys& keys, OldForm form)
{
    const SalesHeader& h = bill.header;
    // A cash bill is keyed to the cash account even when a party is chosen in its header.
    return BillWiseSide{BillWiseKey(h, h.cash ? kCashActId : h.partyId, keys.file1Id, PostedAmount(bill, form)),
                        keys.newBill, keys.billActId};
}

lib::Result<SalesBillKeys> SaveBill(SalesBill& bill, const SalesBillKeys& keys, OldForm form,
                                    const SalesOptions& options, const SalesBillWise* billWise)
{
    // The caller's bill is changed here: its document type and each line's actRate. The options
    // are changed only in a copy.
    bill.header.docId = kDocOldSales;
    // The rate stored is the rate on the line: these forms keep no rate net of the tax.
    for (SalesLine& l : bill.lines)
        l.actRate = l.rate;
    // No rate list, no walk-in reset: the older forms keep neither.
    SalesOptions o = options;
    o.pubSalCash = 0;
    o.intPrtyRateUpd = 0;
    o.intGenRateUpd = 0;
    const BillSaveForm saveForm = SaveForm(form);
    // An empty BillCheck is passed, so the outcome of ValidateBill does not reach the save; the
    // caller has to stop on a refusal itself.
    return entries::SaveBill(bill, keys, o, BillCheck{}, billWise, nullptr, &saveForm);
}

lib::Result<> DeleteBill(const SalesBill& bill, const SalesBillKeys& keys)
{
    return entries::DeleteBill(bill, keys);
}

void ShowBillLines(LoadedBill& loaded, OldForm form)
{
    if (form != OldForm::LineGodown)
        return;
    lib::AppState& s = App::state();
    SalesBill& bill = loaded.bill;
    // Rows are matched to the loaded lines by position, so this order must agree with the order in
    // which the lines were loaded. If rows run out, the remaining lines keep what they had.
    auto rs = s.cnYear.OpenRecordset(QStringLiteral("Select PGdnId from SPDet where SPId = ? order by SrNo, SPDetId"),
                                     {loaded.keys.spId});
    for (SalesLine& l : bill.lines) {
        if (rs.EOF_())
            break;
        l.gdnId = std::int32_t(rs[0].toDouble());
        rs.MoveNext();
        l.gdnName = lib::GetScalarOrThrow(s.cnMaster, QStringLiteral("Select GdnName from GdnMst where GdnId = ?"),
                                          {l.gdnId})
                        .toString();
        // Needs the godown set above, as the balance is asked for in that godown. A line without a
        // batch shows 0.
        l.batchBal = l.BatchControlled() && l.prdEntId > 0
                         ? BatchBalanceBeside(l.prdEntId, l.gdnId, s.dtYrToDt, kDocOldSales, loaded.keys.spId,
                                              bill.header.docDate)
                         : 0;
    }
}

std::optional<LoadedBill> ShowBill(std::int32_t spId, OldForm form, const SalesOptions& options)
{
    lib::AppState& s = App::state();
    // The type is tested before loading, so a bill of another document type comes back as none.
    if (spId <= 0 ||
        lib::GetScalarOrThrow(s.cnYear, QStringLiteral("Select DocId from SP where SPId = ?"), {spId}).toInt() !=
            kDocOldSales)
        return std::nullopt;
    std::optional<LoadedBill> loaded = LoadBill(spId, options);
    if (!loaded)
        return loaded;
    // The doctor (by account, else by the name saved) and the patient live in the bill's header.
    SalesHeader& h = loaded->bill.header;
    auto rs = s.cnYear.OpenRecordset(QStringLiteral("Select IssTime, VehNo, TPTName from SP where SPId = ?"), {spId});
    if (form == OldForm::HeaderGodown) {
        // IssTime "57" gives doctor 57, whose name is read from the accounts. When the number is
        // 0, the name saved in VehNo is shown instead.
        h.doctorId = std::int32_t(db::Val(rs[0].toString()));
        h.doctorName = h.doctorId != 0 ? lib::AccountName(s.cnMaster, h.doctorId) : rs[1].toString();
        h.patientName = rs[2].toString();
    } else {
        h.sManId = 0;
        h.salCode.clear();
        h.areaId = 0;
        h.doctorId = 0;
        h.doctorName.clear();
        h.patientName.clear();
    }
    ShowBillLines(*loaded, form);
    return loaded;
}

std::int32_t FindBill(const QString& prefix, std::int32_t docNo)
{
    return FindBillId(kDocOldSales, prefix, docNo);
}

DcNoOutcome PullDcNo(SalesBill& bill, const SalesBillKeys& keys, const SalesOptions& options, const QString& shown,
                     const QString& typed, const YesNo& ask)
{
    SalesHeader& h = bill.header;
    DcNoOutcome out;
    out.text = typed;
    const QString wanted = typed.trimmed().toUpper();
    // Spaces at the ends and letter case do not count: "dc12 " against "DC12" leaves the bill
    // untouched and the outcome Unchanged.
    if (wanted == shown.trimmed().toUpper())
        return out;
    // The challan the bill holds goes, and the lines it brought with it.
    auto dropPulled = [&] {
        // Lines go only when a challan is held; lines typed by hand without one survive. Stock
        // updating is switched back on with them, and chgBox marks the lines as the last change
        // for the next totals.
        if (h.dcgrn > 0) {
            bill.lines.clear();
            bill.footer.chgBox = kChgLines;
            h.dontUpdateStock = false;
        }
        h.dcgrn = 0;
        bill.pulled.clear();
        h.dcNo = typed;
    };
    if (wanted.isEmpty()) {
        dropPulled();
        out.pull = DcNoPull::Cleared;
        return out;
    }
    const ChallanByNo found = FindChallanByNo(wanted, h.docDate);
    if (found.spId <= 0) {
        dropPulled();
        out.pull = DcNoPull::NoChallan;
        return out;
    }
    // Both questions come before the first change to the bill, so declining only has to put the
    // old text back.
    auto declined = [&] {
        out.pull = DcNoPull::Declined;
        out.text = shown;
        return out;
    };
    if (!ask(QStringLiteral("Do you want to copy contents of DC."), kMessage))
        return declined();
    if (ChallanTaken(App::state().cnYear, found.spId, keys.spId)) {
        out.pull = DcNoPull::Taken;
        out.box = ChallanTakenBox(ChallanRefused::HeldByNumber);
        return out;
    }
    const Challan dc = ReadChallan(found.spId);
    // Asked only when there are lines to copy and the bill already names a different party.
    if (!dc.lines.empty() && h.partyId > 0 && dc.partyId != h.partyId &&
        !ask(QStringLiteral("This DC no. is not of selected party. Do you want to copy and change the party name."),
             QString()))
        return declined();
    // A challan without lines is only linked: the bill keeps its own lines and stops updating
    // stock.
    if (dc.lines.empty()) {
        h.dcgrn = dc.spId;
        h.dontUpdateStock = true;
        bill.pulled = {{dc.spId, dc.Number(), dc.mark}};
    } else {
        PullChallanByNo(bill, options, dc, out.errors);
    }
    h.dcNo = typed;
    out.pull = DcNoPull::Copied;
    return out;
}

} // namespace entries::oldsales
