/*
 * Checks, saves and deletes inward stock documents in the company year file. A save expects
 * ValidatePurchase to have passed, then builds the rows with PurchaseRows inside its own write
 * step and hands them to WriteTradeDoc, whose keys feed the bill-wise step and go back to the
 * caller. Save and delete both read the batches of the stored rows before those rows go, and offer
 * them for removal only afterwards. The stock checks for one changed line and for a whole delete
 * write nothing themselves; they turn the library's answer into a refusal.
 */
#include "entries/purchase/PurchaseSave.h"

#include "accounts/billwise/BillWise.h"
#include "entries/document/DocLines.h"
#include "lib/AppState.h"
#include "lib/BatchQty.h"
#include "lib/CompanySave.h"
#include "lib/LibDates.h"
#include "lib/LibErrors.h"
#include "lib/LibFun01.h"
#include "lib/PrdDocVal.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"
#include "platform/ui/MsgBox.h"

#include <set>

namespace entries {

namespace {

lib::SaveErrorBoxes PurchaseErrorBoxes()
{
    // The busy text ends in "Id:" because SavePurchase supplies the SPId through busyId.
    lib::SaveErrorBoxes b = lib::BillSaveBoxes(int(PurchaseRefused::Database));
    b.busyText = QStringLiteral("Someone else on network is working on same bill OR same data. Please save this bill "
                                "after some time. Id:\r\n");
    return b;
}

// The godown of a line: its own, else the header's.
std::int32_t PurLineGodown(const PurchaseDoc& doc, const PurchaseLine& l)
{
    // With a godown per line a missing godown stays 0 and does not fall back to the header's, so
    // ValidatePurchase can refuse the line.
    if (doc.godownPerLine)
        return l.gdnId;
    return l.gdnId > 0 ? l.gdnId : doc.header.gdnId;
}

// The godown the header keeps: the first line's with a godown per line.
std::int32_t PurHeaderGodown(const PurchaseDoc& doc)
{
    // The test for lines comes first because front() on an empty vector is undefined.
    if (doc.godownPerLine && !doc.lines.empty())
        return PurLineGodown(doc, doc.lines.front());
    return doc.header.gdnId;
}

// The batches the saved document's movements use, read before its rows go.
std::set<std::int32_t> PurSavedBatches(db::Connection& cn, int docId, std::int32_t spId)
{
    std::set<std::int32_t> ids;
    // A new document has no stored movements, so its set is empty and nothing is dropped after the
    // save.
    if (spId <= 0)
        return ids;
    for (auto rs = cn.OpenRecordset(QStringLiteral("Select distinct PrdEntId from PrdEntDet where SPId = ? and DocId = ?"),
                                    {spId, docId});
         !rs.EOF_(); rs.MoveNext())
        ids.insert(std::int32_t(rs[0].toInt()));
    return ids;
}

// Call this only after the old rows are gone and any new ones are written: a batch the edited
// document still uses must be found in use. The test for use is left to the library call, and a
// throw from it ends the surrounding save or delete.
void PurDropUnusedBatches(db::Connection& cn, const std::set<std::int32_t>& ids)
{
    for (const std::int32_t id : ids)
        lib::DelPrdEntRecOrThrow(id, cn);
}

lib::Refusal PurInvalid(const char* text, const char* focus, const char* title = "Validation message")
{
    return lib::Refuse(PurchaseRefused::Validation, QString::fromUtf8(text), QString::fromUtf8(title), ui::vbInformation)
        .Focusing(QString::fromLatin1(focus));
}

} // namespace

TradeDocKind PurchaseKind(int docId)
{
    TradeDocKind k;
    // Save and delete both take the kind from here, so a delete looks for the same links that the
    // save wrote.
    k.stockLinkOnly = docId == kDocGrn;
    return k;
}

// Not a pure read: InwardBatchMove may make a batch, so this must run inside the save, where a
// later failure undoes it. The document number must already be final, because it goes into the
// stamp.
TradeDoc PurchaseRows(db::Connection& cn, const PurchaseDoc& doc)
{
    const PurchaseHeader& h = doc.header;
    const PurchaseFooter& f = doc.footer;
    const bool stock = !h.dontUpdateStock;

    TradeDoc out;
    out.kind = PurchaseKind(h.docId);
    out.stamp = DocStamp::Current(h.docId, h.docDate, h.docPref, h.docNo, PurHeaderGodown(doc), h.costId);
    const DocStamp& t = out.stamp;
    const auto partyGrp = std::int32_t(
        lib::GetScalarOrThrow(cn, QStringLiteral("Select ActGrpId from Mst.ActMst where ActId = ?"), {h.partyId}).toInt());

    SPRow& sp = out.sp;
    sp.grp1Id = partyGrp;
    sp.act1Id = h.partyId;
    sp.grp2Id = kPurchaseGrpId;
    sp.act2Id = kPurchaseActId;
    // Counted in days from the document date: 1 April to 16 April gives 15. An invalid due date
    // gives 0, which agrees with PurchaseBillWiseKey, where the document date then stands in.
    sp.dueDays = int(h.docDate.daysTo(h.dueDate));
    sp.dcNo = h.grnNo;
    sp.dcDate = h.grnDate;
    sp.poNo = h.orderNo;
    sp.poDate = h.orderDate;
    sp.billNo = h.billNo;
    sp.billDate = h.billDate;
    sp.dispDocDate = h.docDate;
    sp.discRate = f.discRate;
    sp.discVal = f.discVal;
    sp.sTaxRate = f.taxRate;
    sp.sTaxVal = f.taxVal;
    sp.addOthRate = f.addOthRate;
    sp.addOthVal = f.addOthVal;
    sp.lessOthRate = f.lessOthRate;
    sp.lessOthVal = f.lessOthVal;
    sp.issDate = sp.remvDate = sp.lrDate = h.docDate;
    sp.issTime = sp.remvTime = QStringLiteral("00:00");
    sp.docRmk = h.remark;
    sp.upStk = stock ? QStringLiteral("1") : QStringLiteral("2");
    // The stock voucher header exists only when stock is updated; otherwise out.sf1 stays empty.
    if (stock) {
        SF1Row sf1;
        sf1.partyId = h.partyId;
        out.sf1 = sf1;
    }

    int srNo = 0;
    for (const PurchaseLine& l : doc.lines) {
        ++srNo;
        // Free goods enter stock but not the billed quantity: 10 billed and 2 free move 12, while
        // the SPDet row keeps 10 in its quantity and 2 in qty1.
        const double moved = l.qty + l.freeQty;
        const std::int32_t gdnId = PurLineGodown(doc, l);
        const FirstUnit first = ToFirstUnit(cn, std::int16_t(t.newId), l.prdId, l.unitId, moved, l.rate);
        TradeDocLine line;
        line.det = LineDetRow(srNo, l.prdId, l.qty, l.unitId, l.rate, first, l.mrp, l.discRate, l.discVal);
        SPDetRow& d = line.det;
        // The columns do not match their names here: the disc2 pair holds the stockist and retail
        // rates, the line's second discount sits in the disc3 pair, and the tax in exRate and
        // exPUnit. Whatever reads these rows back has to use the same mapping.
        d.disc2Rate = l.stockistRate;
        d.disc2Val = l.retailRate;
        d.disc3Rate = l.disc2Rate;
        d.disc3Val = l.disc2Val;
        d.exRate = l.taxRate;
        d.exPUnit = l.taxVal;
        // No tax code is stored as empty text, not as "0".
        d.prdExt5 = l.taxCode > 0 ? QString::number(l.taxCode) : QString();
        d.rgEntNo = l.batch;
        d.rgPgNo = l.BatchControlled() ? lib::BatchExpiryText(l.expiry) : QString();
        d.qty1 = l.freeQty;
        d.qty4 = l.typedRate;
        d.pGdnId = gdnId;

        // The stock row is derived from the SPDet row but carries the moved quantity, free goods
        // included.
        line.sf2 = LineSF2Row(d, moved);
        line.sf2.pGdnId = gdnId;

        if (l.BatchControlled()) {
            QString batchExpiry;
            line.batch = InwardBatchMove(cn, t, {l.prdId, l.batch, l.expiry}, l.unitId, moved, l.rate, first,
                                         {l.mrp, l.stockistRate, l.retailRate}, &batchExpiry);
            // A line entered without an expiry takes the one InwardBatchMove reports for the
            // batch; an expiry already on the line is kept.
            if (d.rgPgNo.isEmpty())
                d.rgPgNo = batchExpiry;   // the line names the batch it went to
            line.batch->gdnId = gdnId;
        }
        out.lines.push_back(line);
    }

    // Only a purchase gets a posting and a totals check; for a goods received note both stay at
    // their defaults. The posting uses the footer's net, not a sum of the lines.
    if (h.docId == kDocPurchase) {
        PostPair(out, partyGrp, h.partyId, QStringLiteral("2"), kPurchaseGrpId, kPurchaseActId, f.net);
        // Every line's tax is in its total, whatever its type.
        out.totals = BillRowsTotals(h.docId, false, true, lib::kValidationTitle);
    }
    return out;
}

std::optional<lib::Refusal> ValidatePurchase(PurchaseDoc& doc, const PurchaseKeys& keys, int* badRow)
{
    lib::AppState& s = App::state();
    PurchaseHeader& h = doc.header;
    if (badRow)
        *badRow = -1;
    // This changes the caller's document and must come first, since the later-date test and the
    // due-date check both compare against the fitted date.
    h.docDate = lib::FitDtInYear(s.dtYrFrDt, s.dtYrToDt, h.docDate);
    if (h.partyId <= 0)
        return PurInvalid("Please select the party.", "TxtParty");
    if (h.docNo <= 0)
        return PurInvalid("Please enter the document number.", "TxtDocNo");
    if (doc.lines.empty())
        return PurInvalid("Please select at least one product.", "FG");
    if (badRow)
        *badRow = -1;
    // Only a move to a later date can leave goods issued before they were received. Received on 5
    // April and issued on 8 April, a batch would go short if the purchase moved to 12 April. A new
    // document, or one with no valid earlier date, is not asked.
    const bool laterDate = !keys.IsNew() && keys.docDateShown.isValid() && h.docDate > keys.docDateShown;
    for (std::size_t r = 0; r < doc.lines.size(); ++r) {
        const PurchaseLine& l = doc.lines[r];
        // Set before the line's checks so that a refusal below names its row, counted from 0: a
        // fault in the third line gives 2.
        if (badRow)
            *badRow = int(r);
        if (PurLineGodown(doc, l) <= 0)
            return PurInvalid("Select Godown of the product.", "FG", "Validation Message");
        if (l.total <= 0)
            return PurInvalid("Total Amount can not be zero.", "FG", "Validation Message");
        // A line without a saved batch entry is skipped, as no earlier movement depends on it.
        if (laterDate && l.prdEntId > 0 &&
            !lib::AllowDtChange(s.cnYear, s.intNewId, s.intOldId, keys.docDateShown, h.docDate,
                                std::int16_t(PurLineGodown(doc, l)), s.intLocId, std::int16_t(l.unitId), l.prdId,
                                l.prdEntId, QString::number(keys.spId), h.docId))
            return lib::Refuse(PurchaseRefused::Batches,
                               QStringLiteral("Date can not be changed. Balance quantity is becoming 'Negative'"),
                               QStringLiteral("Message"), ui::vbCritical)
                .Focusing(QStringLiteral("FG"));
    }
    if (badRow)
        *badRow = -1;
    if (doc.footer.gross <= 0)
        return PurInvalid("The gross value of voucher is zero.", "FG");
    if (doc.footer.net <= 0)
        return PurInvalid("The net value is zero.", "FG");
    // An empty due date is accepted, and so is one equal to the document date.
    if (h.dueDate.isValid() && h.dueDate < h.docDate)
        return PurInvalid("The due date should be greather than or equal to document date", "DTPDueDate");
    return std::nullopt;
}

billwise::DocKey PurchaseBillWiseKey(const PurchaseDoc& doc, std::int32_t file1Id)
{
    const lib::AppState& s = App::state();
    const PurchaseHeader& h = doc.header;
    billwise::DocKey k;
    k.newId = s.intNewId;
    k.oldId = s.intOldId;
    k.actId = h.partyId;
    // The supplier is credited when the document is saved, and the opposite side is the debit.
    k.svActEff = billwise::kCredit;
    k.qnActEff = billwise::kDebit;
    k.locId = s.intLocId;
    k.docId = h.docId;
    k.docPref = h.docPref;
    k.docNo = h.docNo;
    k.docDate = h.docDate;
    k.dueDate = h.dueDate.isValid() ? h.dueDate : h.docDate;
    k.file1Id = file1Id;
    k.amount = billwise::ToPaise(doc.footer.net);
    return k;
}

// The write step may run more than once, so whatever an attempt changes has to be set again at its
// start. The bill-wise rows are only read, so a retry can use them as they are.
lib::Result<PurchaseKeys> SavePurchase(PurchaseDoc& doc, const PurchaseKeys& loaded, const BillWiseRows* billWise)
{
    lib::AppState& s = App::state();
    TradeDocKeys keys;
    const auto startKeys = [&] {
        keys = loaded.IsNew() ? TradeDocKeys{}
                              : TradeDocKeys{loaded.spId, loaded.sf1Id, loaded.file1Id, loaded.acctLinkId,
                                             loaded.stkLinkId, loaded.mark};
    };
    startKeys();
    lib::CompanySaveRun run;
    run.writes = [&](db::Connection& cn) -> std::optional<lib::Refusal> {
        // An attempt that failed may have left ids in the keys for rows that were rolled back.
        // Without this reset, a retry of a new document would pass for an edit of a saved one.
        startKeys();
        PurchaseHeader& h = doc.header;
        // An edited document keeps its number. For a new one the number found is written into the
        // caller's header before PurchaseRows copies it into the stamp.
        if (loaded.IsNew())
            h.docNo = FreeDocNo(cn, s.intNewId, s.intOldId, h.docId, h.docPref, h.docNo);
        // This has to be read before WriteTradeDoc replaces the rows, or the old batches could no
        // longer be found.
        const std::set<std::int32_t> old = PurSavedBatches(cn, h.docId, loaded.spId);
        const TradeDoc rows = PurchaseRows(cn, doc);
        if (auto refused = WriteTradeDoc(cn, rows, keys)) {
            // The writer's own reasons are translated for the purchase windows: a short batch
            // becomes Batches, and every other refusal becomes Deleted.
            refused->reason = int(refused->is(LaterIssuesRefused::BatchShort) ? PurchaseRefused::Batches
                                                                               : PurchaseRefused::Deleted);
            return refused;
        }
        PurDropUnusedBatches(cn, old);
        // This follows WriteTradeDoc because the key needs the File1 id, which a new document gets
        // only there. Rows handed in for a goods received note are ignored.
        if (billWise && h.docId == kDocPurchase)
            if (auto refused = SaveBillWise(cn, *billWise, PurchaseBillWiseKey(doc, keys.file1Id))) {
                refused->reason = int(PurchaseRefused::BillWise);
                return refused;
            }
        return std::nullopt;
    };
    run.boxes = PurchaseErrorBoxes();
    // Captured by reference, so the box names the id as it stands when the box is needed, not as
    // it was when the run was set up.
    run.busyId = [&] { return std::int64_t(keys.spId); };
    run.beforeRetry = [] { ui::MsgBox(QStringLiteral("Primary key constraint"), ui::vbOKOnly, QString()); };
    if (auto refused = lib::RunCompanySave(run))
        return *refused;
    PurchaseKeys saved;
    saved.spId = keys.spId;
    saved.sf1Id = keys.sf1Id;
    saved.file1Id = keys.file1Id;
    saved.acctLinkId = keys.acctLinkId;
    saved.stkLinkId = keys.stkLinkId;
    saved.mark = keys.mark;
    // The party and date just saved become the base for the next action: ValidatePurchase compares
    // a new date with docDateShown, and DeletePurchase releases the bill-wise items under
    // partyActId.
    saved.partyActId = doc.header.partyId;
    saved.docDateShown = doc.header.docDate;
    return saved;
}

std::optional<lib::Refusal> CheckSavedLineQty(const PurchaseDoc& doc, const PurchaseKeys& keys,
                                              const PurchaseLine& l, double newQty)
{
    lib::AppState& s = App::state();
    // An unsaved document, or a line with no saved batch, has put nothing into stock that could be
    // missed.
    if (keys.IsNew() || l.prdEntId <= 0)
        return std::nullopt;
    if (lib::AllowEditDel(s.cnYear, s.intNewId, s.intOldId, doc.header.docDate, std::int16_t(PurLineGodown(doc, l)),
                          s.intLocId, std::int16_t(l.unitId), l.prdId, l.prdEntId, QString::number(keys.spId),
                          doc.header.docId, newQty))
        return std::nullopt;
    return lib::Refuse(PurchaseRefused::Batches, QStringLiteral("New Quantity results in  negative stock."),
                       QStringLiteral("Message"), ui::vbInformation);
}

std::optional<lib::Refusal> CheckBatchesForDelete(const PurchaseDoc& doc, const PurchaseKeys& keys)
{
    lib::AppState& s = App::state();
    // Each saved line is asked with a new quantity of 0, as if it were removed. The first one that
    // cannot go ends the check, so later lines are not asked.
    for (const PurchaseLine& l : doc.lines)
        if (l.prdEntId > 0 &&
            !lib::AllowEditDel(s.cnYear, s.intNewId, s.intOldId, doc.header.docDate, std::int16_t(PurLineGodown(doc, l)),
                               s.intLocId, std::int16_t(l.unitId), l.prdId, l.prdEntId, QString::number(keys.spId),
                               doc.header.docId, 0))
            return lib::Refuse(PurchaseRefused::Batches,
                               QStringLiteral("Can't Delete. Some Transactions are using this entry."), QString(),
                               ui::vbCritical);
    return std::nullopt;
}

lib::Result<> DeletePurchase(const PurchaseDoc& doc, const PurchaseKeys& keys)
{
    lib::AppState& s = App::state();
    db::Connection& cn = s.cnYear;
    const PurchaseHeader& h = doc.header;
    try {
        // Read before the write lock is taken: the master file is another connection's.
        const bool billWise =
            h.docId == kDocPurchase && billwise::KeepsBillWise(s.cnMaster, keys.partyActId);
        // Only the Commit at the end keeps the work; a return or a throw before it leaves the
        // document as it was.
        db::Transaction tr(cn);
        if (billWise) {
            billwise::DocKey k = PurchaseBillWiseKey(doc, keys.file1Id);
            // The items were recorded under the supplier as saved, while the header may by now
            // show another one chosen in the window.
            k.actId = keys.partyActId;
            const lib::Result<> released = billwise::ReleaseDocItems(cn, k);
            // Thrown rather than returned, so that a failed release ends in the same "Deleting"
            // box as a database error. The original error is passed on when there is one, else
            // number 0 with the refusal's text.
            if (!released)
                throw released.refusal().error ? released.refusal().error->ToDbError()
                                               : db::DbError(0, released.refusal().text);
        }
        const std::set<std::int32_t> batches = PurSavedBatches(cn, h.docId, keys.spId);
        if (auto refused = DeleteTradeDoc(cn, PurchaseKind(h.docId), h.docId,
                                          {keys.spId, keys.sf1Id, keys.file1Id, keys.acctLinkId, keys.stkLinkId,
                                           keys.mark})) {
            // Here the fallback is the reverse of the save's: only a changed document becomes
            // Deleted, and any other refusal becomes Batches.
            refused->reason = int(refused->is(WriteRefused::DocumentChanged) ? PurchaseRefused::Deleted
                                                                             : PurchaseRefused::Batches);
            return *refused;
        }
        PurDropUnusedBatches(cn, batches);
        tr.Commit();
    } catch (const std::exception& e) {
        // Exceptions from the steps above become a refusal, with the original error kept in it for
        // the caller.
        const lib::LibError err = lib::LibError::From(e);
        lib::Refusal r = lib::Refuse(QStringLiteral("Deleting ") + QString::number(err.number) + QLatin1Char(' ') +
                                         err.description,
                                     QStringLiteral("Information Message"), ui::vbInformation);
        r.error = err;
        return r;
    }
    return {};
}

} // namespace entries
