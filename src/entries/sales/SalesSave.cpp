/*
 * Turns a sales bill held in memory into database rows and stores them in one transaction.
 * SaveBill opens the transaction and hands the bill to SaveRun, which settles the document number,
 * tests the challan and the batch balances, has BillRows build the rows and passes them to
 * WriteTradeDoc. The over-issue log, rate list and bill-wise entries follow. A refusal leaves
 * before the commit; an exception ends as a refusal or, for a first duplicate key, in a second
 * run.
 */
#include "entries/sales/SalesSave.h"

#include "entries/sales/BillTotals.h"
#include "entries/sales/ChallanPull.h"
#include "lib/AppState.h"
#include "lib/BatchRates.h"
#include "lib/CompanySave.h"
#include "lib/LibFun01.h"
#include "lib/PrdDocVal.h"
#include "lib/QAUtil01.h"
#include "lib/UnitCnv.h"
#include "platform/ui/MsgBox.h"

namespace entries {

namespace {

constexpr std::int32_t kErrNoTransaction = std::int32_t(0x8004D00E);

// The box of a failed save: another user holding the file or rows, or any other error.
lib::Refusal SaveErrorRefusal(const lib::LibError& e, std::int32_t spId)
{
    lib::Refusal r;
    // These three numbers count as a clash with another user and get the box that asks to wait;
    // others show their raw text. The id shown is 0 when a new bill failed before WriteTradeDoc
    // chose its SPId.
    if (e.number == db::ErrNo::Busy || e.number == db::ErrNo::Conversion || e.number == kErrNoTransaction) {
        r = lib::Refuse(SaveRefused::Database,
                        QStringLiteral("Someone else on network is working on same bill OR same data. Please save this "
                                       "bill after some time. Id:\r\n") +
                            QString::number(spId),
                        QStringLiteral("Help message - Save bill after some time"), ui::vbInformation);
    } else {
        r = lib::Refuse(SaveRefused::Database,
                        QStringLiteral("(Saving): ") + e.description + QLatin1Char(' ') + QString::number(e.number) +
                            QLatin1Char(' ') + e.source + QStringLiteral("\r\rPlease save this bill after some time."),
                        QStringLiteral("Informative message"), ui::vbExclamation);
    }
    r.error = e;
    return r;
}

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
    // Salesman 7 and party 120 give {7, 120}; the cash account without a salesman gives {0}. The
    // list is never empty.
    accounts.push_back(h.partyId == kCashActId ? 0 : h.partyId);
    return accounts;
}

} // namespace

// Writes nothing itself, but queries the party's group, the units and the batches. The bill's
// number must be final by now, as it is copied to the header, both vouchers and the batch rows.
// The first line whose batch is not found ends the work with a refusal.
lib::Result<TradeDoc> BillRows(SalesBill& bill, const SalesBillKeys& keys, const SalesOptions& o)
{
    lib::AppState& s = App::state();
    db::Connection& cn = s.cnYear;
    SalesHeader& h = bill.header;
    const SalesFooter& f = bill.footer;
    const QDate today = QDate::currentDate();
    // UpStk and the presence of doc.sf1 both follow this flag and must agree, because the writer
    // goes by doc.sf1 alone.
    const bool stock = !h.dontUpdateStock;

    TradeDoc doc;
    doc.takesDocId = kDocChallan;
    doc.takenBox = ChallanTakenBox(ChallanRefused::HeldByLines);
    SPRow& sp = doc.sp;
    sp.docPref = h.docPref;
    sp.docNo = h.docNo;
    sp.newId = s.intNewId;
    sp.oldId = s.intOldId;
    sp.locId = s.intLocId;
    sp.gdnId = h.gdnId;
    sp.sManId = h.sManId;
    sp.docId = h.docId;
    sp.docDate = h.docDate;
    std::int32_t partyGrp = kCashGrpId;
    if (!h.cash)
        partyGrp = std::int32_t(lib::GetScalarOrThrow(cn, QStringLiteral("Select ActGrpId from Mst.ActMst where ActId = ?"),
                                                      {h.partyId})
                                    .toInt());
    sp.grp1Id = h.cash ? kCashGrpId : partyGrp;
    sp.act1Id = h.cash ? kCashActId : h.partyId;
    sp.grp2Id = kSalesGrpId;
    sp.act2Id = kSalesActId;
    sp.cntId = h.partyId;
    sp.dueDays = h.dueDays;
    sp.dcNo = h.dcNo;
    sp.dcDate = h.dcDate;
    sp.poNo = h.orderNo;
    sp.poDate = h.orderDate;
    sp.dispThrough = h.dispThrough;
    sp.dispDocNo = h.dispDocNo;
    sp.dispDocDate = h.dispDocDate;
    sp.destination = h.destination;
    sp.termsDelevary = h.termsDelivery;
    sp.billDate = today;
    sp.discRate = f.Box(kChgDiscRate);
    sp.discVal = f.Box(kChgDiscVal);
    // With the tax in the products the lines carry it in ExRate and ExPUnit, so the footer columns
    // stay 0 and the tax is not stored twice.
    sp.sTaxRate = o.TaxInProducts() ? 0 : f.Box(kChgSTaxRate);
    sp.sTaxVal = o.TaxInProducts() ? 0 : f.Box(kChgSTaxVal);
    sp.totRate = f.Box(kChgFGRate);
    sp.totVal = f.Box(kChgFGVal);
    sp.addOthRate = f.Box(kChgAORate);
    sp.addOthVal = f.Box(kChgAOVal);
    sp.lessOthRate = f.Box(kChgLORate);
    sp.lessOthVal = f.Box(kChgLOVal);
    sp.roundUp = f.round;
    sp.issDate = today;
    sp.issTime = QStringLiteral("0");
    sp.remvDate = today;
    // Some values travel in columns of another name: the area id in RemvTime as text, the doctor
    // in VehNo and the patient in TPTName. Code that reads SP has to map them the same way.
    sp.remvTime = QString::number(h.areaId);
    sp.docRmk = h.remark;
    sp.vehNo = h.doctorName;
    sp.lrDate = today;
    // Other freight types leave the optional empty, which makes SPFields drop the column.
    if (f.freightType == 1 || f.freightType == 2)
        sp.freightType = f.freightType;
    sp.freightVal = f.freightVal;
    sp.tptName = h.patientName;
    sp.upStk = stock ? QStringLiteral("1") : QStringLiteral("2");
    sp.dcgrn = h.dcgrn;
    sp.userId = s.intUserId;
    sp.costId = h.costId;

    if (stock) {
        SF1Row sf1;
        sf1.docPrefix = h.docPref;
        sf1.docNo = h.docNo;
        sf1.newId = s.intNewId;
        sf1.oldId = s.intOldId;
        sf1.locId = s.intLocId;
        sf1.userId = s.intUserId;
        sf1.gdnId = h.gdnId;
        sf1.costId = h.costId;
        sf1.docId = h.docId;
        sf1.docDate = h.docDate;
        sf1.partyId = h.partyId;
        doc.sf1 = sf1;
    }

    int srNo = 0;
    for (SalesLine& l : bill.lines) {
        // Called before the line is read, so that whatever it changes in the line reaches the
        // rows.
        ClrCashSalFlds(bill, o, &l);
        ++srNo;
        // Quantity and rate in the product's first unit.
        const std::int32_t firstUnit = std::int32_t(
            lib::GetScalarOrThrow(cn, QStringLiteral("Select PrdUnit1Id from Mst.PrdMst where PrdId = ?"), {l.prdId})
                .toInt());
        // Free goods leave the stock too: 10 sold and 2 free give SPDet.Qty 10 and Qty1 2, while
        // the stock line and the batch row move 12.
        const double moved = l.qty + l.freeQty;
        double basQty = moved;
        double basRate = l.rate;
        // A line with no unit counts as being in the first unit and keeps its figures. The rate
        // converted here is l.rate, whereas the rows' Rate columns take l.actRate.
        if (l.unitId != 0 && l.unitId != firstUnit) {
            basQty = lib::GetCnvQtyOrThrow(s.intNewId, l.prdId, int(l.unitId), int(firstUnit), moved);
            basRate = lib::GetCnvRateOrThrow(s.intNewId, l.prdId, int(l.unitId), int(firstUnit), 1, l.rate);
        }

        TradeDocLine line;
        SPDetRow& d = line.det;
        d.srNo = srNo;
        d.prdId = l.prdId;
        d.qty = l.qty;
        d.unitId = l.unitId;
        d.rate = l.actRate;
        d.basQty = R2(basQty);
        d.basRate = R2(basRate);
        d.mrpRate = l.mrp;
        d.disc1Rate = l.discRate;
        d.disc1Val = l.discVal;
        // Disc2Rate and Disc2Val carry purRate and retlRate here, so the line's second discount
        // goes to Disc3Rate and Disc3Val, for kDocRetail only.
        d.disc2Rate = l.purRate;
        d.disc2Val = l.retlRate;
        // Tax in the footer stores zeros, tax in the products stores the line's rate and value,
        // and otherwise ExRate and ExPUnit stay unset and are written as empty columns. The last
        // two cases also keep the tax code as text.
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
        d.pGdnId = h.gdnId;
        d.lnkDocNo = l.dcNo + QLatin1Char(' ');
        d.lnkTrnId = l.dcId;
        d.addOnFG = l.addOnFG;
        if (h.docId == kDocRetail) {
            d.disc3Rate = l.disc2Rate;
            d.disc3Val = l.disc2Val;
        }

        SF2Row& m = line.sf2;
        m.srNo = srNo;
        m.prdId = l.prdId;
        m.qty = moved;
        m.unitId = l.unitId;
        m.rate = l.actRate;
        m.basQty = d.basQty;
        m.basRate = d.basRate;
        m.pGdnId = h.gdnId;
        m.qty1 = l.freeQty;

        if (l.BatchControlled()) {
            const QString expiry = ExpiryText(l.expiry);
            // An empty expiry skips the lookup and gives 0, so it is refused in the same way as a
            // batch that is not found.
            const std::int32_t prdEntId =
                expiry.isEmpty() ? 0 : lib::GetPrdEntIdOrThrow(l.prdId, s.intNewId, l.batch, expiry, cn);
            if (prdEntId <= 0)
                return lib::Refuse(SaveRefused::BatchMissing,
                                   QStringLiteral("The batch \"%1\" %2 of %3 is not in the batch list. The bill is not saved.")
                                       .arg(l.batch.trimmed(), expiry, l.prdName),
                                   QStringLiteral("Informative message"), ui::vbExclamation)
                    .Focusing("FG");
            PrdEntDetRow b;
            b.prdEntId = prdEntId;
            b.newId = s.intNewId;
            b.oldId = s.intOldId;
            b.gdnId = h.gdnId;
            b.locId = s.intLocId;
            b.docId = h.docId;
            b.docDate = h.docDate;
            b.docPref = h.docPref;
            b.docNo = h.docNo;
            b.prdQty = moved;
            b.prdRate = l.actRate;
            b.unitId = l.unitId;
            // The batch row takes the converted figures as they are, while SPDet and SF2 take them
            // after R2; a comparison of the tables has to allow for that.
            b.basQty = basQty;
            b.basRate = basRate;
            b.rate1 = R2(lib::GetBatchRateOrThrow(s.intNewId, s.intOldId, prdEntId, h.docDate, std::int16_t(l.unitId),
                                                  std::int16_t(h.gdnId), s.intLocId, lib::kBatchRate1));
            b.rate2 = R2(lib::GetBatchRateOrThrow(s.intNewId, s.intOldId, prdEntId, h.docDate, std::int16_t(l.unitId),
                                                  std::int16_t(h.gdnId), s.intLocId, lib::kBatchRate2));
            b.mrpRate = l.mrp;
            b.costId = h.costId;
            b.userId = s.intUserId;
            line.batch = b;
        }
        doc.lines.push_back(line);
    }

    // The voucher's two sides take the same amount so that it balances: a rounded net of 1050
    // debits the party or cash account with 1050 in File1 and credits sales with 1050 in File2.
    File1Row& v = doc.file1;
    v.docId = QString::number(h.docId);
    v.docPref = h.docPref;
    v.docNo = h.docNo;
    v.newId = s.intNewId;
    v.oldId = s.intOldId;
    v.locId = s.intLocId;
    v.userId = s.intUserId;
    v.docDate = h.docDate;
    v.grpId = sp.grp1Id;
    v.actId = sp.act1Id;
    v.actEffect = QStringLiteral("1");
    v.docAmt = f.rndNet;
    v.chqDate = today;
    v.costId = h.costId;
    File2Row& w = doc.file2;
    w.grpId = kSalesGrpId;
    w.actId = kSalesActId;
    w.actEffect = QStringLiteral("2");
    w.amt = f.rndNet;
    w.chqDate = today;
    w.aCostId = h.costId;
    (void)keys;
    return doc;
}

namespace {

// One run of the save inside its transaction: the rows, the bill-date balances, the writer,
// the over-issue log and the rate list. keys receive what the writer takes as it goes.
std::optional<lib::Refusal> SaveRun(db::Connection& cn, SalesBill& bill, const SalesBillKeys& loaded,
                                    const SalesOptions& o, const BillCheck& check, const SalesBillWise* billWise,
                                    TradeDocKeys& keys)
{
    lib::AppState& s = App::state();
    SalesHeader& h = bill.header;
    // The number is tested inside the transaction and written back to the bill, so the rows and
    // the caller see the one really used. A second run starts from the number the first run chose.
    // An edited bill keeps its number.
    if (loaded.newBill)
        h.docNo = FreeDocNo(cn, s.intNewId, s.intOldId, h.docId, h.docPref, h.docNo);

    // A challan pulled by number that another bill took since the pull refuses the bill; one
    // taken by the lines is tested by the writer as it takes it.
    if (h.dcgrn > 0 && ChallanTaken(cn, h.dcgrn, loaded.spId)) {
        lib::Refusal taken = ChallanTakenBox(ChallanRefused::HeldByNumber);
        // The refusal comes with a reason from another enum. Here and wherever another module
        // refuses below, it is replaced with a SaveRefused value so that the caller reads one
        // enum; the box text stays.
        taken.reason = int(SaveRefused::ChallanTaken);
        return taken;
    }
    // A batch another computer took since the checks refuses the bill.
    if (auto refused = CheckBillDateBalances(bill, loaded)) {
        refused->reason = int(SaveRefused::Balance);
        return refused;
    }
    lib::Result<TradeDoc> rows = BillRows(bill, loaded, o);
    if (!rows)
        return rows.refusal();
    // The writer has two refusals, so one that is not DocumentTaken means the bill was deleted
    // meanwhile.
    if (auto refused = WriteTradeDoc(cn, rows.value(), keys)) {
        refused->reason = int(refused->is(WriteRefused::DocumentTaken) ? SaveRefused::ChallanTaken : SaveRefused::BillDeleted);
        return refused;
    }
    for (const OverIssue& over : check.overIssues)
        SaveStkLog(cn, QStringLiteral("SALES"), h.docPref, h.docNo, h.docDate, h.partyName, over.product,
                   over.balance, over.quantity);
    if (o.intPrtyRateUpd == 1) {
        for (const SalesLine& l : bill.lines) {
            // One call for each line and account: 3 lines with a salesman and a party make 6. A
            // product on two lines is recorded twice, the later line last.
            for (const std::int32_t account : RateAccounts(h)) {
                if (auto failed = lib::UpRatePrd(cn, l.prdId, h.docDate, account, 1, l.rate, s.intNewId, o.intGenRateUpd,
                                                 o.intPrtyRateUpd)) {
                    failed->reason = int(SaveRefused::RateList);
                    return failed;
                }
            }
        }
    }
    // A null billWise means there is nothing to store. The entries need the accounting voucher's
    // key, so this has to come after WriteTradeDoc.
    if (billWise)
        if (auto refused = SaveBillWise(cn, *billWise, h, keys.file1Id)) {
            refused->reason = int(SaveRefused::BillWise);
            return refused;
        }
    return std::nullopt;
}

} // namespace

lib::Result<SalesBillKeys> SaveBill(SalesBill& bill, const SalesBillKeys& loaded, const SalesOptions& o,
                                    const BillCheck& check, const SalesBillWise* billWise)
{
    lib::AppState& s = App::state();
    for (int run = 0;; ++run) {
        // A new bill takes all its keys again at each run; an edited one keeps its own.
        TradeDocKeys keys;
        // The order must match the fields of TradeDocKeys: they are all int32_t, so a swapped pair
        // would compile and point at the wrong rows.
        if (!loaded.newBill)
            keys = {loaded.spId, loaded.sf1Id, loaded.file1Id, loaded.acctLinkId, loaded.stkLinkId};
        try {
            std::optional<lib::Refusal> refused;
            {
                // When SaveRun throws, the transaction also ends before the handler runs, so the
                // message box there does not wait with the transaction open.
                db::CrossFileTransaction tr = lib::BeginCompanySave();
                refused = SaveRun(s.cnYear, bill, loaded, o, check, billWise, keys);
                if (!refused)
                    tr.Commit();
            }   // a refused run is rolled back here, before its box
            if (refused)
                return *refused;
        } catch (const std::exception& e) {
            const lib::LibError err = lib::LibError::From(e);
            // Another computer may have taken the same key first. The second run reads a new
            // bill's keys and number afresh; a second duplicate falls through to the general error
            // box.
            if (run == 0 && err.number == db::ErrNo::Duplicate) {
                ui::MsgBox(QStringLiteral("Primary key constraint"), ui::vbOKOnly, QString());
                continue;
            }
            return SaveErrorRefusal(err, keys.spId);
        }
        // Starting from loaded keeps the fields not set below. With newBill false and the keys
        // filled, the next save updates these rows instead of adding a bill.
        SalesBillKeys saved = loaded;
        saved.newBill = false;
        saved.spId = keys.spId;
        saved.sf1Id = keys.sf1Id;
        saved.file1Id = keys.file1Id;
        saved.acctLinkId = keys.acctLinkId;
        saved.stkLinkId = keys.stkLinkId;
        saved.billActId = bill.header.cash ? kCashActId : bill.header.partyId;
        saved.billDate = bill.header.docDate;
        return saved;
    }
}

} // namespace entries
