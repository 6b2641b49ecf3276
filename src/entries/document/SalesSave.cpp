#include "entries/document/SalesSave.h"

#include "entries/document/BillTotals.h"
#include "entries/document/ChallanPull.h"
#include "lib/AppState.h"
#include "lib/BatchRates.h"
#include "entries/document/DocLines.h"
#include "entries/document/Patient.h"
#include "entries/document/SalesDocSave.h"
#include "lib/CompanySave.h"
#include "lib/LibFun01.h"
#include "lib/PrdDocVal.h"
#include "lib/QAUtil01.h"
#include "platform/ui/MsgBox.h"

namespace entries {

namespace {

QString ExpiryText(const QString& expiry)
{
    return expiry.trimmed();
}

// The accounts the line rates are recorded for (in this order): the salesman's, then the
// party's, or account 0 (the general rate alone) for the cash account.
std::vector<std::int32_t> RateAccounts(const SalesHeader& h)
{
    std::vector<std::int32_t> accounts;
    if (h.sManId > 0)
        accounts.push_back(h.sManId);
    accounts.push_back(h.partyId == kCashActId ? 0 : h.partyId);
    return accounts;
}

} // namespace

TradeDocKind BillKind()
{
    TradeDocKind k;
    k.setsDcgrn = true;
    k.takesDocId = kDocChallan;
    k.takenBox = ChallanTakenBox(ChallanRefused::HeldByLines);
    k.patientRow = true;
    return k;
}

lib::Result<TradeDoc> BillRows(db::Connection& cn, SalesBill& bill, const SalesOptions& o, const BillSaveForm* form)
{
    lib::AppState& s = App::state();
    SalesHeader& h = bill.header;
    const SalesFooter& f = bill.footer;
    const bool stock = !h.dontUpdateStock;

    TradeDoc doc;
    doc.kind = BillKind();
    doc.stamp = DocStamp::Current(h.docId, h.docDate, h.docPref, h.docNo, h.gdnId, h.costId);
    const DocStamp& t = doc.stamp;
    SPRow& sp = doc.sp;
    sp.sManId = h.sManId;
    sp.grp1Id = h.cash ? kCashGrpId : AccountGroupInSave(cn, h.partyId);
    sp.act1Id = h.cash ? kCashActId : h.partyId;
    sp.grp2Id = kSalesGrpId;
    sp.act2Id = kSalesActId;
    sp.cntId = h.partyId;
    HeaderSPColumns(sp, h);
    FooterSPColumns(sp, f, {.salesTax = o.FooterTax()});
    sp.billDate = h.docDate;
    sp.roundUp = f.round;
    sp.issDate = h.docDate;
    sp.issTime = QStringLiteral("0");
    sp.remvDate = h.docDate;
    sp.remvTime = QString::number(h.areaId);
    sp.vehNo = h.doctorName;
    sp.lrDate = h.docDate;
    sp.tptName = h.patientName;
    sp.dcgrn = h.dcgrn;
    StockSide(doc, h.partyId, stock);

    int srNo = 0;
    for (SalesLine& l : bill.lines) {
        ClrCashSalFlds(bill, o, &l);
        ++srNo;
        const double moved = l.qty + l.freeQty;
        const FirstUnit first = ToFirstUnit(cn, std::int16_t(t.newId), l.prdId, l.unitId, moved, l.rate);

        auto [line, lineStamp] = StartSalesLine(t, h.gdnId, srNo, l, first);
        SPDetRow& d = line.det;
        d.disc2Rate = l.purRate;
        d.disc2Val = l.retlRate;
        if (o.TaxInFooter()) {
            d.exRate = 0;
            d.exPUnit = 0;
            d.prdExt5 = QStringLiteral("0");
        } else {
            if (o.TaxInProducts()) {
                d.exRate = l.sTaxRate;
                d.exPUnit = l.sTaxVal;
            }
            d.prdExt5 = l.taxCode > 0 ? QString::number(l.taxCode) : QString();
        }
        d.rgEntNo = l.batch;
        d.rgPgNo = ExpiryText(l.expiry);
        d.qty1 = l.freeQty;
        d.qty4 = l.rate;
        d.lnkDocNo = l.dcNo + QLatin1Char(' ');
        d.lnkTrnId = l.dcId;
        d.addOnFG = l.addOnFG;
        if (h.docId == kDocRetail) {
            d.disc3Rate = l.disc2Rate;
            d.disc3Val = l.disc2Val;
        }

        line.sf2 = LineSF2Row(d, moved);

        if (l.BatchControlled()) {
            const QString expiry = ExpiryText(l.expiry);
            const std::int32_t prdEntId = FindLineBatch(cn, s.intNewId, l.prdId, l.batch, expiry);
            if (prdEntId <= 0)
                return BatchNotListed(int(SaveRefused::BatchMissing), l.batch, expiry, l.prdName).Focusing("FG");
            line.batch = OutwardBatchMove(lineStamp, prdEntId, l.unitId, moved, l.actRate, first, l.mrp,
                                          !form || form->batchRates);
            if (l.gdnId > 0)
                line.batch->gdnId = l.gdnId;
        }
        doc.lines.push_back(line);
    }

    PostPair(doc, sp.grp1Id, sp.act1Id, QStringLiteral("1"), kSalesGrpId, kSalesActId, f.rndNet);
    doc.totals = BillRowsTotals(h.docId, o, QStringLiteral("Informative message"));
    if (form && form->rows)
        form->rows(cn, bill, doc);
    return doc;
}

namespace {

// One run of the save inside its transaction: the rows, the bill-date balances, the writer,
// the over-issue log, the rate list, the bill-wise rows and the patient row. keys receive
// what the writer takes as it goes.
std::optional<lib::Refusal> SaveRun(db::Connection& cn, SalesBill& bill, const SalesBillKeys& loaded,
                                    const SalesOptions& o, const BillCheck& check, const SalesBillWise* billWise,
                                    const PatientDetails* patient, const BillSaveForm* form, TradeDocKeys& keys)
{
    lib::AppState& s = App::state();
    SalesHeader& h = bill.header;
    keys = LoadedWriterKeys(loaded);
    if (loaded.newBill)
        h.docNo = FreeDocNo(cn, s.intNewId, s.intOldId, h.docId, h.docPref, h.docNo);

    // A challan pulled by number that another bill took since the pull refuses the bill; one
    // taken by the lines is tested by the writer as it takes it. A pulled challan deleted or
    // changed since the pull refuses it too: the bill would bill what the challan no longer is.
    if (h.dcgrn > 0 && ChallanTaken(cn, h.dcgrn, loaded.spId)) {
        lib::Refusal taken = ChallanTakenBox(ChallanRefused::HeldByNumber);
        taken.reason = int(SaveRefused::ChallanTaken);
        return taken;
    }
    if (auto refused = CheckPulledChallans(cn, bill)) {
        refused->reason = int(SaveRefused::ChallanTaken);
        return refused;
    }
    // A batch another computer took since the checks refuses the bill.
    if (auto refused = form && form->balances ? form->balances(bill, loaded)
                                                   : CheckBillBalances(bill, loaded, check.overIssues)) {
        refused->reason = int(SaveRefused::Balance);
        return refused;
    }
    lib::Result<TradeDoc> rows = BillRows(cn, bill, o, form);
    if (!rows)
        return rows.refusal();
    if (auto refused = WriteTradeDoc(cn, rows.value(), keys)) {
        refused->reason = int(refused->is(WriteRefused::DocumentTaken)   ? SaveRefused::ChallanTaken
                              : refused->is(WriteRefused::TotalsDiffer) ? SaveRefused::TotalsDiffer
                                                                        : SaveRefused::BillDeleted);
        return refused;
    }
    for (const OverIssue& over : check.overIssues)
        SaveStkLog(cn, QStringLiteral("SALES"), h.docPref, h.docNo, h.docDate, h.partyName, over.product,
                   over.balance, over.quantity);
    if (o.intPrtyRateUpd == 1) {
        for (const SalesLine& l : bill.lines) {
            for (const std::int32_t account : RateAccounts(h)) {
                if (auto failed = lib::UpRatePrd(cn, l.prdId, h.docDate, account, 1, l.rate, s.intNewId, o.intGenRateUpd,
                                                 o.intPrtyRateUpd)) {
                    failed->reason = int(SaveRefused::RateList);
                    return failed;
                }
            }
        }
    }
    if (billWise)
        if (auto refused = SaveBillWise(cn, *billWise, BillWiseKey(h, 0, keys.file1Id, 0))) {
            refused->reason = int(SaveRefused::BillWise);
            return refused;
        }
    if (patient)
        SavePatInfo(cn, keys.spId, h.docDate, *patient);
    return std::nullopt;
}

} // namespace

lib::Result<SalesBillKeys> SaveBill(SalesBill& bill, const SalesBillKeys& loaded, const SalesOptions& o,
                                    const BillCheck& check, const SalesBillWise* billWise, const PatientDetails* patient,
                                    const BillSaveForm* form)
{
    TradeDocKeys keys = LoadedWriterKeys(loaded);
    lib::CompanySaveRun run;
    // StockLog.mdb is written only by a bill that logs an over-issue.
    run.files.stockLog = !check.overIssues.empty();
    run.writes = [&](db::Connection& cn) { return SaveRun(cn, bill, loaded, o, check, billWise, patient, form, keys); };
    run.boxes = SalesDocErrorBoxes(int(SaveRefused::Database), true);
    run.busyId = [&] { return std::int64_t(keys.spId); };
    // A duplicate key: the box, then a new bill takes all its keys again; an edited one keeps its own.
    run.beforeRetry = [] { ui::MsgBox(QStringLiteral("Primary key constraint"), ui::vbOKOnly, QString()); };
    if (auto refused = lib::RunCompanySave(run))
        return *refused;
    return SavedBillKeys(loaded, keys, bill.header.cash ? kCashActId : bill.header.partyId, bill.header.docDate);
}

} // namespace entries
