/*
 * Saves and deletes delivery challans by turning them into the rows of a sales bill and handing
 * these to the shared document writer. SaveChallan and DeleteChallan each describe their work as a
 * CompanySaveRun, whose writes step returns a refusal to stop or nullopt to go through. Inside a
 * save the order is number or billed lock, balances, rows, writing, then the stock log.
 * ChallanRows strips what a bill has and a challan has not, and ChallanBilled supplies the lock
 * that the window also tests beforehand.
 */
#include "entries/challan/ChallanSave.h"

#include "entries/document/SalesSave.h"
#include "lib/AppState.h"
#include "lib/CompanySave.h"
#include "lib/DocIds.h"
#include "lib/LibFun01.h"
#include "platform/ui/MsgBox.h"
#include "settings/FormOpt.h"

namespace entries {

namespace {

// The boxes of a failed challan save or delete.
lib::SaveErrorBoxes ChallanErrorBoxes()
{
    lib::SaveErrorBoxes b = lib::BillSaveBoxes(int(ChallanSaveRefused::Database));
    b.busyText = QStringLiteral("Someone else on network is working on same bill OR same data. Please save this bill "
                                "after some time. ");
    // The busy text above has no place for a document id.
    b.busyNamesId = false;
    b.endedText = QStringLiteral("Data not saved, try saving later on\r\n");
    return b;
}

TradeDocKeys WriterKeys(const SalesBillKeys& k)
{
    // A new challan starts from empty keys whatever ids the loaded keys still carry.
    return k.newBill ? TradeDocKeys{} : TradeDocKeys{k.spId, k.sf1Id, 0, 0, k.stkLinkId, k.mark};
}

// "<prefix><number> Dated <dd-MM-yyyy>" of a bill.
QString BillText(db::Connection& cn, std::int32_t billId)
{
    // Prefix "A/", number 12 and 5 April 2024 give "A/12 Dated 05-04-2024". When the bill's row is
    // gone the text is empty, and the box then shows a pair of quotes with nothing between them.
    auto rs = cn.OpenRecordset(QStringLiteral("Select DocPref, DocNo, DocDate from SP where SPId = ?"), {billId});
    if (rs.EOF_())
        return QString();
    return rs[0].toString() + rs[1].toString() + QStringLiteral(" Dated ") +
           rs[2].toDate().toString(QStringLiteral("dd-MM-yyyy"));
}

} // namespace

TradeDocKind ChallanKind()
{
    // Saving and deleting both take the kind from here, so the rows removed match the rows
    // written.
    TradeDocKind k;
    k.stockLinkOnly = true;
    return k;
}

SalesOptions ReadChallanOptions()
{
    SalesOptions o;
    const settings::FormOpts form = settings::ReadFormOpts(QStringLiteral("FrmDCPhrm"));
    o.iTaxPos = form.Digit(settings::formopt::kTaxPos);
    o.iMRPRate = form.Digit(settings::formopt::kTaxWhat);
    o.intAddOthOpt = form.Digit(settings::formopt::kAddOth);
    return o;
}

lib::Result<TradeDoc> ChallanRows(db::Connection& cn, SalesBill& dc, const SalesOptions& o)
{
    SalesHeader& h = dc.header;
    // Changes the caller's document, not a copy, and does so before BillRows reads the header.
    h.docId = kDocChallan;
    h.cash = false;                 // a challan always goes to a party
    h.dontUpdateStock = false;
    h.dcgrn = 0;
    lib::Result<TradeDoc> rows = BillRows(cn, dc, o);
    if (!rows)
        return rows;
    TradeDoc& doc = rows.value();
    doc.kind = ChallanKind();
    SPRow& sp = doc.sp;
    sp.dcNo = QStringLiteral("0");
    sp.dcDate = h.docDate;
    sp.issTime = QStringLiteral("0");
    sp.remvTime = QStringLiteral("00:00");
    sp.tptName.clear();
    sp.dcgrn = 0;
    for (TradeDocLine& l : doc.lines) {
        // The bill's purchase and retail rates and challan links are no challan's.
        l.det.disc2Rate = l.det.disc2Val = 0;
        l.det.lnkDocNo.clear();
        l.det.lnkTrnId = 0;
        l.det.addOnFG = 0;
    }
    // Drops the voucher rows that BillRows prepared, since a challan posts nothing to the
    // accounts.
    doc.file1.reset();
    doc.file2.clear();
    return rows;
}

std::int32_t ChallanBillId(db::Connection& cn, std::int32_t challanId)
{
    // When bills 310 and 325 both carry this challan in DCGRN, the order by SPId makes 310 the one
    // reported. The challan's own row is left out of the search.
    const std::int32_t byNumber = std::int32_t(
        lib::GetScalarOrThrow(cn, QStringLiteral("Select SPId from SP where DCGRN = ? And SPId <> ? order by SPId"),
                              {challanId, challanId})
            .toInt());
    if (byNumber > 0)
        return byNumber;
    return std::int32_t(
        lib::GetScalarOrThrow(cn, QStringLiteral("Select LinkId from SP where SPId = ?"), {challanId}).toInt());
}

std::optional<lib::Refusal> ChallanBilled(db::Connection& cn, std::int32_t challanId, ChallanCommand command)
{
    const std::int32_t billId = ChallanBillId(cn, challanId);
    if (billId <= 0)
        return std::nullopt;
    // Looks for wholesale bills by number alone. A holder of another type, or one known just
    // through LinkId, falls through to the box that names the bill.
    if (command == ChallanCommand::Delete &&
        lib::RecExistsOrThrow(cn, QStringLiteral("Select SPId from SP where DocId = ? And DCGRN = ?"),
                              {lib::doc::kWholesale, challanId}))
        return lib::Refuse(ChallanSaveRefused::Billed, QStringLiteral("Can't delete. Sales has been made from this DC."),
                           QStringLiteral("Message"), ui::vbCritical);
    const QString head = command == ChallanCommand::Edit ? QStringLiteral("Can't Edit/Update. Sales bill '")
                                                         : QStringLiteral("Can't Delete. Sales bill '");
    return lib::Refuse(ChallanSaveRefused::Billed,
                       head + BillText(cn, billId) + QStringLiteral("' is prepared using this challan."), QString(),
                       ui::vbCritical);
}

lib::Result<SalesBillKeys> SaveChallan(SalesBill& dc, const SalesBillKeys& loaded, const SalesOptions& o,
                                       const BillCheck& check, const ChallanBalanceTest& balanceTest)
{
    lib::AppState& s = App::state();
    SalesHeader& h = dc.header;
    // Declared outside the writes step because busyId and the returned keys read it after the
    // writer has filled it in.
    TradeDocKeys keys = WriterKeys(loaded);
    lib::CompanySaveRun run;
    run.files.stockLog = !check.overIssues.empty();
    run.boxes = ChallanErrorBoxes();
    run.busyId = [&] { return std::int64_t(keys.spId); };
    run.writes = [&](db::Connection& cn) -> std::optional<lib::Refusal> {
        // The step can run again after beforeRetry, so ids left by a failed attempt are put back
        // to the loaded ones first.
        keys = WriterKeys(loaded);
        if (loaded.newBill) {
            // Stores the free number in the header before ChallanRows builds rows from it. An
            // edited challan keeps its number.
            h.docNo = FreeDocNo(cn, s.intNewId, s.intOldId, kDocChallan, h.docPref, h.docNo);
        } else if (auto billed = ChallanBilled(cn, loaded.spId, ChallanCommand::Edit)) {
            return billed;   // taken by an invoice since Edit was pressed
        }
        h.docId = kDocChallan;
        // A given balanceTest replaces the usual check entirely; it does not run in addition to
        // it.
        if (auto refused = balanceTest ? balanceTest(cn) : CheckBillBalances(dc, loaded, check.overIssues)) {
            refused->reason = int(ChallanSaveRefused::Balance);
            return refused;
        }
        lib::Result<TradeDoc> rows = ChallanRows(cn, dc, o);
        if (!rows) {
            lib::Refusal r = rows.refusal();
            // BillRows words its refusal for a bill, so the sentence is exchanged. If that wording
            // changes there, this replacement finds nothing and the box speaks of a bill.
            r.text.replace(QStringLiteral("The bill is not saved."), QStringLiteral("The challan is not saved."));
            r.reason = int(ChallanSaveRefused::BatchMissing);
            return r;
        }
        if (auto refused = WriteTradeDoc(cn, rows.value(), keys)) {
            refused->reason = int(ChallanSaveRefused::Deleted);
            return refused;
        }
        // Logged after the rows are written and in the same transaction, so a failed save leaves
        // no log entry behind.
        for (const OverIssue& over : check.overIssues)
            SaveStkLog(cn, QStringLiteral("DC"), h.docPref, h.docNo, h.docDate, h.partyName, over.product, over.balance,
                       over.quantity);
        return std::nullopt;
    };
    run.beforeRetry = [] { ui::MsgBox(QStringLiteral("Primary key constraint"), ui::vbOKOnly, QString()); };
    if (auto refused = lib::RunCompanySave(run))
        return *refused;
    // Reached after a successful run alone. The party and date now on the challan become the
    // loaded state that the next edit starts from.
    SalesBillKeys saved = loaded;
    saved.newBill = false;
    saved.spId = keys.spId;
    saved.sf1Id = keys.sf1Id;
    saved.file1Id = 0;
    saved.acctLinkId = 0;
    saved.stkLinkId = keys.stkLinkId;
    saved.mark = keys.mark;
    saved.billActId = h.partyId;
    saved.billDate = h.docDate;
    return saved;
}

lib::Result<> DeleteChallan(const SalesBillKeys& keys)
{
    lib::CompanySaveRun run;
    run.boxes = ChallanErrorBoxes();
    run.busyId = [&] { return std::int64_t(keys.spId); };
    run.writes = [&](db::Connection& cn) -> std::optional<lib::Refusal> {
        // The window asked before the question was put to the user, but an invoice may have taken
        // the challan since then.
        if (auto billed = ChallanBilled(cn, keys.spId, ChallanCommand::Delete))
            return billed;
        return DeleteTradeDoc(cn, ChallanKind(), kDocChallan, WriterKeys(keys));
    };
    if (auto refused = lib::RunCompanySave(run))
        return *refused;
    return {};
}

} // namespace entries
