// A year whose every document was saved by the program's own saves, as their windows call
// them: Update Database then finds nothing to change but the completion of the batch rows of
// products without batch control, and Reprocess Data and Recalculate Data of the whole year
// rebuild every document to the rows its save wrote.

#include "reprocess_fixture.h"

#include "entries/challan/ChallanSave.h"
#include "entries/counter/CounterBill.h"
#include "entries/counter/CounterChooser.h"
#include "entries/counter/CounterQueue.h"
#include "entries/document/BatchChoice.h"
#include "entries/document/BillChecks.h"
#include "entries/oldsales/OldSalesSave.h"
#include "entries/openstock/OpeningStock.h"
#include "entries/quotation/Quotation.h"
#include "entries/returns/ReturnDoc.h"
#include "entries/returns/ReturnSave.h"
#include "entries/stdsales/StdBill.h"
#include "entries/stdsales/StdSave.h"
#include "entries/stockadj/StockAdjSave.h"
#include "entries/transfer/TransferSave.h"
#include "entries/vouchers/VoucherSave.h"
#include "lib/AppState.h"
#include "lib/DocIds.h"
#include "maintenance/UpdateDatabase.h"
#include "maintenance/recalc/Recalc.h"
#include "maintenance/reprocess/BatchStock.h"
#include "schema/Schema.h"
#include "support/VoucherOpenItems.h"

#include <gtest/gtest.h>
#include <map>

namespace {

using namespace entries;

// Fixture for the tests of this suite. Its Save...Of helpers each build one document in memory,
// run the checks and totals that go with it, and hand it to a save function. Documents() then
// turns the year's tables into text that ExpectSame compares before and after a maintenance run.
// The helpers report a failed save without stopping the test, so each test asks HasFailure()
// before it trusts the data.
class UpdateAfterSaves : public ReprocessTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first, since the lines below work on the databases and application
        // state of the test.
        ReprocessTest::SetUp();
        lib::AppState& s = App::state();
        s.strInDocIds = QString::fromLatin1(lib::doc::kBatchInDocIds);
        s.strOutDocIds = QString::fromLatin1(lib::doc::kBatchOutDocIds);
        // Cost centre 2 is what SaveTransferOf names on its receiving side. "or ignore" leaves a
        // row already there as it is.
        master().Execute(QStringLiteral("insert or ignore into CostMst (CostId, NewId, CostName) values (2, 1, 'SIDE')"));
        // The two accounts that SaveTransferOf puts on its sending and receiving sides.
        costA = AddAccount(QStringLiteral("COST A"), 14);
        costB = AddAccount(QStringLiteral("COST B"), 14);
        bank = AddAccount(QStringLiteral("CITY BANK"), 22);
        // The standard bill's window and its recalculation both take the tax on the lines.
        SetFormTax("frmSalBilNew", 2);
        expense = AddAccount(QStringLiteral("SHOP RENT"), 9);
    }

    // A purchase or goods received note of ZEN PHARMA: `qty` of a product (AZIT by batch B7).
    void SavePurchaseOf(int docId, std::int32_t prdId, double qty, int no, std::int32_t gdnId = kMain)
    {
        // SaveStock calls this for real purchases and the GoodsReceived kind calls it with
        // document id 94. Only AZIT gets a batch number and expiry, and any other product is saved
        // as one without batch control.
        PurchaseDoc d;
        d.header.docId = docId;
        d.header.docPref = QStringLiteral("P");
        d.header.docNo = no;
        // 10 May comes before the dates of the sales, returns, transfers and adjustments below, so
        // the stock is there by date as well as by order of saving.
        d.header.docDate = d.header.dueDate = d.header.billDate = QDate(2025, 5, 10);
        // The running number keeps the purchases of SaveStock apart, both as document numbers and
        // as bill numbers: Z/1, Z/2 and Z/3.
        d.header.billNo = QStringLiteral("Z/%1").arg(no);
        d.header.partyId = zen;
        d.header.partyName = QStringLiteral("ZEN PHARMA");
        d.header.gdnId = gdnId;
        d.header.costId = 1;
        PurchaseLine l;
        l.prdId = prdId;
        const bool batch = prdId == azit;
        l.noCtrl = batch ? QStringLiteral("1") : QStringLiteral("0");
        l.batch = batch ? QStringLiteral("B7") : QString();
        l.expiry = batch ? QStringLiteral("31/Mar/2027") : QString();
        l.unitId = 1;
        l.qty = qty;
        l.rate = l.typedRate = 10;
        // No discount or tax is set on the line, so 100 tablets at 10 give 1000 as amount, line
        // total, gross and net.
        l.amount = l.total = 10 * qty;
        // These three rates become the rates of batch B7. The test of the excess without MRP
        // expects exactly 15, 11 and 12 back from the stock movement.
        l.mrp = 15;
        l.stockistRate = 11;
        l.retailRate = 12;
        d.lines = {l};
        d.footer.gross = d.footer.net = l.total;
        BillWiseRows rows;
        // The open items are listed before the save, as they stand without this document. They are
        // passed on only for a purchase; a goods received note is saved with a null pointer
        // instead.
        rows.doc = billwise::ListOpenItems(year(), master(), PurchaseBillWiseKey(d, 0));
        const lib::Result<PurchaseKeys> saved = SavePurchase(d, {}, docId == kDocPurchase ? &rows : nullptr);
        EXPECT_TRUE(saved.ok()) << (saved.ok() ? std::string() : saved.refusal().text.toStdString());
    }

    // A sales line of AZIT from batch B7. The batch's id is looked up in the database at the time
    // of the call, so SaveStock must have run before.
    SalesLine B7(double qty)
    {
        // CottonLine serves as the template although the product is AZIT. The fields that tell the
        // two products apart, the name, batch control, batch and expiry, are overwritten below.
        SalesLine l = CottonLine(azit, qty, 0, 20, 0, 0);
        l.prdName = QStringLiteral("AZIT");
        l.noCtrl = QStringLiteral("1");
        l.batch = QStringLiteral("B7");
        l.expiry = QStringLiteral("31/Mar/2027");
        l.prdEntId = std::int32_t(BatchOf(azit, QStringLiteral("B7")));
        l.purRate = 10;
        // A fixed figure, equal to what SaveStock buys into MAIN. It does not go down as earlier
        // documents issue from the batch.
        l.batchBal = 100;
        return l;
    }

    // A document of CITY HOSPITAL on credit in MAIN, its totals computed and checked as the
    // window checks it.
    SalesBill CityDoc(int docId, const QString& pref, const QDate& date, std::vector<SalesLine> lines)
    {
        // The document number is 1 for every caller, so documents are told apart by their id and
        // prefix. Two callers that share an id, as the wholesale bill and the older invoices do,
        // must pass different prefixes.
        SalesBill b;
        b.header.docId = docId;
        b.header.docPref = pref;
        b.header.docNo = 1;
        b.header.docDate = b.header.dueDate = date;
        b.header.cash = false;
        b.header.partyId = city;
        b.header.partyName = QStringLiteral("CITY HOSPITAL");
        b.header.gdnId = kMain;
        b.header.costId = 1;
        b.lines = std::move(lines);
        // The lines must be in place before the totals. The rounding function returns its argument
        // unchanged, so the net keeps its paise, and the rounded net set next is the same figure.
        CalBillTot(b, SalesOpts(), [](double net) { return net; });
        b.footer.rndNet = b.footer.net;
        return b;
    }
    // Checks the bill and passes the result of the check to the save, which the caller gives as
    // any callable that takes a BillCheck and returns the saved keys. This lets bills and challans
    // share one path.
    template <class Save>
    void CheckAndSave(SalesBill& b, Save&& save)
    {
        // The callback returns false to whatever the check asks through it, so the check has to
        // pass without any consent from a user.
        const lib::Result<BillCheck> check = BillValid(b, {}, [](const QString&, const QString&) { return false; });
        // check.value() may be read only when the check passed. A failed ASSERT leaves this helper
        // alone and not the test, which is why the tests ask HasFailure() after saving.
        ASSERT_TRUE(check.ok()) << check.refusal().text.toStdString();
        const lib::Result<SalesBillKeys> saved = save(check.value());
        EXPECT_TRUE(saved.ok()) << (saved.ok() ? std::string() : saved.refusal().text.toStdString());
    }

    // A credit bill, taking the party's open advance.
    void SaveBillOf(std::vector<SalesLine> lines)
    {
        // Dated five days after the purchases it issues from.
        SalesBill b = CityDoc(kDocWholesale, QStringLiteral("A"), QDate(2025, 5, 15), std::move(lines));
        BillWiseRows rows;
        // The key carries the rounded net, so the totals must be final before the open items are
        // listed; CityDoc has seen to that. The listing also has to come before the save that
        // consumes it.
        rows.doc = billwise::ListOpenItems(year(), master(), BillWiseKey(b.header, city, 0, b.footer.rndNet));
        CheckAndSave(b, [&](const BillCheck& c) { return SaveBill(b, {}, SalesOpts(), c, &rows); });
    }

    void SaveChallanOf(double qty)
    {
        // Follows the path of SaveBillOf but lists no open items, because the challan's save takes
        // no bill-wise rows.
        SalesBill dc = CityDoc(kDocChallan, QStringLiteral("DC"), QDate(2025, 6, 5), {B7(qty)});
        CheckAndSave(dc, [&](const BillCheck& c) { return SaveChallan(dc, {}, SalesOpts(), c); });
    }

    void SaveReturnOf(const ReturnKind& kind, std::int32_t party, SalesLine line)
    {
        // Serves both sales and purchase returns. The kind decides the document id, the prefix and
        // the options, while the caller supplies the matching party: the hospital for a sales
        // return, the supplier for a purchase return.
        ReturnDoc d;
        // The document keeps a pointer to the kind, which therefore has to outlive it. The
        // caller's argument does, since it lives until this function returns.
        d.kind = &kind;
        SalesHeader& h = d.bill.header;
        h.docId = kind.docId;
        h.docPref = kind.IsSales() ? QStringLiteral("SR") : QStringLiteral("PR");
        h.docNo = 1;
        h.docDate = h.dueDate = QDate(2025, 6, 10);
        h.partyId = party;
        h.gdnId = kMain;
        h.costId = 1;
        d.bill.lines = {line};
        // One set of options is used for the totals and for the save, so both work the amounts out
        // by the same rules. The totals come before the open items are listed and the document is
        // saved.
        const SalesOptions options = ReadReturnOptions(kind);
        CalcTotals(d, options);
        BillWiseRows rows;
        rows.doc = billwise::ListOpenItems(year(), master(), ReturnBillWiseKey(d, party, 0));
        const lib::Result<ReturnKeys> saved = SaveReturn(d, {}, options, &rows);
        EXPECT_TRUE(saved.ok()) << (saved.ok() ? std::string() : saved.refusal().text.toStdString());
    }

    void SaveTransferOf(double qty)
    {
        TransferDoc d;
        d.docPref = QStringLiteral("T");
        d.docNo = 1;
        d.docDate = QDate(2025, 6, 12);
        // Each side names its godown, cost centre and cost account. The two sides differ in all
        // three, so a rebuild that mixed them up would show in the compared rows.
        d.from = {kMain, 1, costA};
        d.to = {kStore, 2, costB};
        TransferLine l;
        l.prdId = azit;
        l.prdName = QStringLiteral("AZIT");
        l.batch = QStringLiteral("B7");
        l.expiry = QStringLiteral("31/Mar/2027");
        l.qty = qty;
        l.unitId = 1;
        l.rate = 10;
        // The transfer is valued at the purchase rate: 6 tablets at 10 give 60.
        l.total = 10 * qty;
        l.stockistRate = 11;
        l.retailRate = 12;
        l.mrp = 15;
        l.batchControlled = true;
        // The batch is found by product and batch number alone, without a godown.
        l.prdEntId = std::int32_t(BatchOf(azit, QStringLiteral("B7")));
        d.lines = {l};
        const lib::Result<TransferKeys> saved = SaveTransfer(d);
        EXPECT_TRUE(saved.ok()) << (saved.ok() ? std::string() : saved.refusal().text.toStdString());
    }

    void SaveStockAdjOf(int docId, std::int32_t prdId, double qty)
    {
        // Serves shortages and excesses, with batches and without: the document id chooses which.
        // Kinds() passes 100 and 101 for AZIT, 82 and 83 for COTTON.
        stockadj::StockAdjDoc d;
        d.docId = docId;
        d.header.docNo = 1;
        d.header.docDate = QDate(2025, 6, 15);
        d.header.gdnId = kMain;
        d.header.costId = 1;
        stockadj::StockAdjLine l;
        l.prdId = prdId;
        l.qty = qty;
        l.unitId = 1;
        l.unitName = QStringLiteral("TAB");
        // Only the rate is given; no MRP, stockist or retail rate is set on the line.
        // ExcessWithoutMrpLeavesTheBatchsRatesAsTheyWere depends on this, so filling them in here
        // would empty that test of its meaning.
        l.rate = 10;
        // COTTON has no batch control, so its line leaves the batch and expiry blank.
        if (prdId == azit) {
            l.batchNo = QStringLiteral("B7");
            l.expiry = QStringLiteral("31/Mar/2027");
        }
        d.lines = {l};
        const auto saved = stockadj::SaveStockAdj(d);
        EXPECT_TRUE(saved.ok()) << (saved.ok() ? std::string() : saved.refusal().text.toStdString());
    }

    // A counter ticket of one line of B7, finalised into its bill.
    void SaveCounterOf(double qty)
    {
        using namespace entries::counter;
        // Runs the whole counter path: add a customer, put a line on the ticket, read the ticket
        // back and save it as a bill.
        const CounterDay day{1, 1, QDate(2025, 6, 20)};
        const lib::Result<AddedCustomer> added =
            AddCustomer(day, {QStringLiteral("ASHA"), QStringLiteral("DR MEHTA"), {}, {}, {}, {}});
        // The ticket line needs the id of the customer just added, so nothing below makes sense
        // when adding failed.
        ASSERT_TRUE(added.ok()) << added.refusal().text.toStdString();
        TicketLine l;
        l.salCntId = added.value().salCntId;
        l.prdId = azit;
        l.batchNo = QStringLiteral("B7");
        l.expDate = QStringLiteral("31/Mar/2027");
        l.unitId = 1;
        l.qty = qty;
        // The rate is the MRP, and tax at 5 percent comes on top. Three tablets make 45 plus 2.25,
        // the 47.25 that RecalculateGivesACounterBillNoRoundOff expects.
        l.rate = l.mrpRate = l.basMRP = 15;
        l.taxType = 1;
        l.taxRate = 5;
        l.prdEntId = std::int32_t(BatchOf(azit, QStringLiteral("B7")));
        l.noCtrl = QStringLiteral("1");
        // Must follow the quantity, rate and tax fields, since it works out the line from them,
        // and come before the line is stored.
        RecalcLine(l, 1);
        const Queue work = Queue::Work();
        SaveTicketLine(work, l);
        CounterBill bill;
        bill.day = day;
        bill.salCntId = l.salCntId;
        // The bill takes its lines from the queue and not from the local variable, so it is made
        // of what the ticket save stored.
        bill.lines = OpenLines(work, day, l.salCntId);
        // Receives the row the validation objects to. The helper needs only the refusal's text and
        // does not look at it.
        int row = -1;
        const std::optional<lib::Refusal> refused = ValidateCounterBill(bill, row);
        ASSERT_FALSE(refused) << refused->text.toStdString();
        const auto saved = SaveCounterBill(bill);
        EXPECT_TRUE(saved.ok()) << (saved.ok() ? std::string() : saved.refusal().text.toStdString());
    }

    // The opening stock of MAIN: a batch of AZIT of its own.
    void SaveOpeningStock()
    {
        // Batch OB1 is separate from B7, and its rate is 9 where B7 was bought at 10, so the
        // opening stock leaves the figures of B7 alone.
        OpStkLine l;
        l.prdId = azit;
        l.prdName = QStringLiteral("AZIT");
        l.batch = QStringLiteral("OB1");
        l.expiry = QStringLiteral("31/Mar/2027");
        l.qty = 5;
        l.unit = QStringLiteral("TAB");
        l.unitId = 1;
        l.rate = 9;
        l.rate1 = 11;
        l.rate2 = 12;
        l.mrp = 15;
        OpStkSaveInput in;
        in.gdnId = kMain;
        in.costId = 1;
        in.lines = {l};
        const auto saved = SaveOpStk(in);
        EXPECT_TRUE(saved.ok()) << (saved.ok() ? std::string() : saved.refusal().text.toStdString());
    }

    // Reads an account's group from the master database. The account must exist, because the first
    // row is read without a test for an empty result.
    std::int32_t GroupOfAccount(std::int32_t actId)
    {
        return std::int32_t(
            master().OpenRecordset(QStringLiteral("select ActGrpId from ActMst where ActId = ?"), {actId})[0].toInt());
    }

    // A voucher of the type on the header account with one line, with the bill-wise rows of its
    // parties as the window gathers them (every open item left open).
    void SaveVoucherOf(vouchers::VchType type, std::int32_t header, std::int32_t lineAct)
    {
        // One helper for all voucher types. Every voucher has number 1 and prefix V, so within a
        // run the type must tell them apart, or the header account as with the two payments.
        vouchers::Voucher v;
        v.type = type;
        v.h.docPref = QStringLiteral("V");
        v.h.docNo = 1;
        v.h.docDate = QDate(2025, 7, 1);
        v.h.actId = header;
        v.h.grpId = GroupOfAccount(header);
        v.h.costId = 1;
        // Deposits and withdrawals get their line from SetCashLine, so lineAct is not used for
        // them.
        const bool cash = type == vouchers::VchType::CashDeposit || type == vouchers::VchType::CashWithdrawal;
        if (cash) {
            v.h.amount = 25;
            if (type == vouchers::VchType::CashWithdrawal)
                v.h.chqNo = QStringLiteral("000123");
            // The header's amount, and the cheque number of a withdrawal, are set before the line
            // is made.
            vouchers::SetCashLine(v);
        } else {
            vouchers::VoucherLine l;
            l.actId = lineAct;
            l.amount = 25;
            v.lines = {l};
            // The total is taken after the line is in place, so header and line agree at 25.
            v.h.amount = v.Total();
        }
        // Cheque details belong to the receipt and payment on the bank account. The cash payment,
        // journal and notes have other header accounts and skip this, and a withdrawal already has
        // its own cheque number.
        if (header == bank && !cash) {
            v.h.chqNo = QStringLiteral("445566");
            v.h.chqDate = QDate(2025, 7, 3);
            // The drawn-on bank is filled in only where the form of this voucher type has that
            // field.
            v.h.drawnBank = v.Form().drawnBank ? bank : 0;
        }
        const lib::Result<> checked = vouchers::CheckVoucher(v);
        ASSERT_TRUE(checked.ok()) << checked.refusal().text.toStdString();
        // A default state stands for a voucher not saved before. The same object goes to the
        // listing of open items and to the save, so both treat the voucher as new.
        const vouchers::VoucherState st;
        const std::vector<billwise::BillWiseRows> rows = testsupport::NewVoucherOpenItems(year(), master(), v, st);
        const auto saved = vouchers::SaveVoucher(v, st, rows);
        EXPECT_TRUE(saved.ok()) << (saved.ok() ? std::string() : saved.refusal().text.toStdString());
    }

    // A credit bill of the older invoice forms: one line of COTTON from MAIN and one of B7,
    // from MAIN or, with the godowns on the lines, from the godown given.
    void SaveOldSalesOf(oldsales::OldForm form, std::int32_t b7Godown = kMain)
    {
        // With the godown in the header, the lines carry godown 0 and b7Godown has no effect. With
        // godowns on the lines, each line names its own.
        const bool header = form == oldsales::OldForm::HeaderGodown;
        std::vector<SalesLine> lines{CottonLine(cotton, 3, 0, 12, 0, 0), B7(1)};
        for (SalesLine& l : lines) {
            // Each line's amount is rounded to two decimals here, before CityDoc adds the lines up
            // into totals.
            l.amount = R2(l.qty * l.actRate);
            l.gdnId = header ? 0 : kMain;
        }
        // Relies on B7 being the last of the two lines; COTTON stays in MAIN.
        if (!header)
            lines.back().gdnId = b7Godown;
        // Both older forms save under the same document id and number, and under the id of the
        // credit bill too. The prefixes OH and OL keep them apart from each other and from the A
        // of that bill.
        SalesBill b = CityDoc(kDocWholesale, header ? QStringLiteral("OH") : QStringLiteral("OL"), QDate(2025, 7, 5),
                              std::move(lines));
        b.header.doctorName = QStringLiteral("DR MEHTA");
        b.header.patientName = QStringLiteral("ASHA");
        lib::Result<BillCheck> check = oldsales::ValidateBill(b, {}, form);
        ASSERT_TRUE(check.ok()) << check.refusal().text.toStdString();
        // The older form supplies its own bill-wise key, so the open items are listed by that key
        // and not by the one SaveBillOf builds.
        const BillWiseSide side = oldsales::BillWiseSideOf(b, {}, form);
        SalesBillWise rows;
        rows.doc = billwise::ListOpenItems(year(), master(), side.key);
        const auto saved = oldsales::SaveBill(b, {}, form, SalesOpts(), &rows);
        EXPECT_TRUE(saved.ok()) << (saved.ok() ? std::string() : saved.refusal().text.toStdString());
    }

    // The standard bill (on credit, tax on its line) and challan, of COTTON.
    void SaveStdOf(StdForm form)
    {
        // Builds the bill or the challan from one COTTON line. Only the bill gets tax and
        // bill-wise rows, and each form has its own check and its own save.
        StdOptions o;
        o.form = form;
        // Matches the tax setting SetUp stores for this form, so that the save and a later
        // recalculation work the tax out in the same place.
        o.taxPlace = kTaxOnLines;
        SalesLine l;
        l.prdId = cotton;
        l.prdName = QStringLiteral("COTTON");
        l.unitId = 1;
        l.unit = QStringLiteral("TAB");
        l.rate = l.actRate = 12;
        // The quantity goes in through the cell function, which derives the line's other figures
        // as it would for a typed entry. The rate is set beforehand so that the amount can follow
        // from it, here 2 at 12.
        EXPECT_TRUE(StdApplyCell(l, StdCell::Qty, 2, o));
        if (form == StdForm::Bill) {
            // The tax code and type are set before the rate is entered, so the entry is worked out
            // on a line that already carries them.
            l.taxCode = 1;
            l.taxType = QStringLiteral("VAT");
            EXPECT_TRUE(StdApplyCell(l, StdCell::TaxRate, 5, o));
        }
        SalesBill b = CityDoc(StdDocId(form), form == StdForm::Bill ? QStringLiteral("SB") : QStringLiteral("SC"),
                              QDate(2025, 7, 8), {l});
        // CityDoc has totalled the bill by the rules of the other sales form. This second pass,
        // with the standard form's options and the company's rounding, must come after it so that
        // its totals are the ones saved.
        StdCalcTotals(b, o, CompanyRounding());
        if (form == StdForm::Bill) {
            const std::optional<lib::Refusal> refused = ValidateSalesBill(b, 0);
            ASSERT_FALSE(refused) << refused->text.toStdString();
            BillWiseRows rows;
            rows.doc = billwise::ListOpenItems(year(), master(), StdBillWiseKey(b, city, 0));
            const auto saved = SaveSalesBill(b, {}, o, &rows);
            EXPECT_TRUE(saved.ok()) << (saved.ok() ? std::string() : saved.refusal().text.toStdString());
        } else {
            const std::optional<lib::Refusal> refused = CheckChallan(b);
            ASSERT_FALSE(refused) << refused->text.toStdString();
            const auto saved = SaveChallan(b, SalesBillKeys{}, o);
            EXPECT_TRUE(saved.ok()) << (saved.ok() ? std::string() : saved.refusal().text.toStdString());
        }
    }

    void SaveQuotationOf()
    {
        Quotation q;
        q.docPref = QStringLiteral("Q");
        q.docNo = 1;
        q.docDate = QDate(2025, 7, 10);
        q.partyId = city;
        q.partyName = QStringLiteral("CITY HOSPITAL");
        QuotLine l;
        // The proposal depends on the product, date and party, so the date and party are set
        // first. The quantity and rate that follow replace what was proposed.
        ProposeQuotLine(master(), cotton, q.docDate, q.partyId, l);
        SetQuotQty(l, 3);
        SetQuotRate(l, 12);
        q.lines = {l};
        const lib::Result<QuotCheckRefusal> checked = QuotationValid(q);
        ASSERT_TRUE(checked.ok()) << checked.refusal().text.toStdString();
        const auto saved = SaveQuotation(q, 0);
        EXPECT_TRUE(saved.ok()) << (saved.ok() ? std::string() : saved.refusal().text.toStdString());
    }

    // The stock the documents take from: the party's advance, AZIT by batch B7 in MAIN (100)
    // and STORE (30), COTTON in MAIN (40).
    void SaveStock()
    {
        // The advance comes first, so that it is open when a bill of the party is saved. The
        // amounts leave room for every kind in one run: together they ask for 21 AZIT of the 100
        // in MAIN and 21 COTTON of 40, so no save runs short and the order does not matter for
        // stock.
        Advance(50);
        SavePurchaseOf(kDocPurchase, azit, 100, 1);
        SavePurchaseOf(kDocPurchase, azit, 30, 2, kStore);
        SavePurchaseOf(kDocPurchase, cotton, 40, 3);
    }

public:
    // Every kind of document a window saves, each through the save its window calls.
    struct Kind {
        // Shown in failure messages and used as the suffix of a test name, so it has to be unique
        // and made of letters, digits or underscores.
        const char* name;
        // A plain function pointer, so the lambdas cannot capture anything and receive the fixture
        // as an argument.
        void (*save)(UpdateAfterSaves&);
    };
    // Static and public because the instantiation at the end of the file asks for the size and the
    // names while the tests are being registered, when no fixture object exists yet.
    static const std::vector<Kind>& Kinds()
    {
        using vouchers::VchType;
        // SaveEveryKind runs the list from top to bottom, and UpdateAfterEachSave makes one test
        // of each entry by its position. A new entry must therefore work both straight after
        // SaveStock and after all the entries above it, with an id, prefix and number that clash
        // with none of them.
        static const std::vector<Kind> kinds = {
            {"GoodsReceived", [](UpdateAfterSaves& t) { t.SavePurchaseOf(94, t.azit, 10, 1); }},
            {"Bill", [](UpdateAfterSaves& t) { t.SaveBillOf({CottonLine(t.cotton, 10, 0, 12, 0, 0), t.B7(2)}); }},
            {"StoreSale", [](UpdateAfterSaves& t) { t.SaveB7Sale(5); }},
            {"Challan", [](UpdateAfterSaves& t) { t.SaveChallanOf(4); }},
            {"SalesReturn",
             [](UpdateAfterSaves& t) { t.SaveReturnOf(SalesReturnKind(), t.city, CottonLine(t.cotton, 2, 0, 12, 0, 0)); }},
            {"PurchaseReturn", [](UpdateAfterSaves& t) { t.SaveReturnOf(PurchaseReturnKind(), t.zen, t.B7(3)); }},
            {"Transfer", [](UpdateAfterSaves& t) { t.SaveTransferOf(6); }},
            {"BatchShortage", [](UpdateAfterSaves& t) { t.SaveStockAdjOf(100, t.azit, 2); }},
            {"BatchExcess", [](UpdateAfterSaves& t) { t.SaveStockAdjOf(101, t.azit, 1); }},
            {"Shortage", [](UpdateAfterSaves& t) { t.SaveStockAdjOf(82, t.cotton, 1); }},
            {"Excess", [](UpdateAfterSaves& t) { t.SaveStockAdjOf(83, t.cotton, 1); }},
            {"Counter", [](UpdateAfterSaves& t) { t.SaveCounterOf(2); }},
            {"OpeningStock", [](UpdateAfterSaves& t) { t.SaveOpeningStock(); }},
            {"Receipt", [](UpdateAfterSaves& t) { t.SaveVoucherOf(VchType::Receipt, t.bank, t.city); }},
            {"Payment", [](UpdateAfterSaves& t) { t.SaveVoucherOf(VchType::Payment, t.bank, t.zen); }},
            {"CashPayment", [](UpdateAfterSaves& t) { t.SaveVoucherOf(VchType::Payment, 1, t.expense); }},
            {"Journal", [](UpdateAfterSaves& t) { t.SaveVoucherOf(VchType::Journal, t.city, t.zen); }},
            {"DebitNote", [](UpdateAfterSaves& t) { t.SaveVoucherOf(VchType::DebitNote, t.city, t.expense); }},
            {"CreditNote", [](UpdateAfterSaves& t) { t.SaveVoucherOf(VchType::CreditNote, t.zen, t.expense); }},
            {"CashDeposit", [](UpdateAfterSaves& t) { t.SaveVoucherOf(VchType::CashDeposit, t.bank, 1); }},
            {"CashWithdrawal", [](UpdateAfterSaves& t) { t.SaveVoucherOf(VchType::CashWithdrawal, t.bank, 1); }},
            {"OlderInvoice", [](UpdateAfterSaves& t) { t.SaveOldSalesOf(oldsales::OldForm::HeaderGodown); }},
            {"OlderInvoiceLineGodowns", [](UpdateAfterSaves& t) { t.SaveOldSalesOf(oldsales::OldForm::LineGodown); }},
            {"StandardBill", [](UpdateAfterSaves& t) { t.SaveStdOf(StdForm::Bill); }},
            {"StandardChallan", [](UpdateAfterSaves& t) { t.SaveStdOf(StdForm::Challan); }},
            {"Quotation", [](UpdateAfterSaves& t) { t.SaveQuotationOf(); }},
        };
        return kinds;
    }

protected:
    void SaveEveryKind()
    {
        // The stock comes first because most kinds issue from it, and the lookups of batch B7 need
        // its purchase.
        SaveStock();
        for (const Kind& k : Kinds()) {
            // Adds the kind's name to any failure reported while it is being saved. The loop goes
            // on after a failure, so one run shows every kind that fails.
            SCOPED_TRACE(k.name);
            k.save(*this);
        }
    }

    // The rows of every document, its vouchers, links and bill-wise rows, the movements (of the
    // products kept by batch only, or of every product with the running batch balances) by table.
    // A rebuilt document writes its lines, stock lines and movements anew: their own keys, and
    // the keys of the lines they name, are left out.
    using Snapshot = std::map<QString, QStringList>;
    // Returns the rows of each table as sorted lines of "column=value". With everyMovement false,
    // the movements of products without batch control and the running balances are left out, so a
    // comparison can ignore what the completion of the batch rows adds.
    Snapshot Documents(bool everyMovement = true)
    {
        Snapshot out;
        const auto read = [&](const QString& table, const QString& sql, const QStringList& newKeys) {
            QStringList rows;
            for (db::Recordset rs = year().OpenRecordset(sql); !rs.EOF_(); rs.MoveNext()) {
                QStringList row;
                const QStringList& names = rs.FieldNames();
                // Columns are matched by name whatever their case. Leaving a key out here means a
                // rebuild may change it unnoticed, so only keys that are truly written anew belong
                // in newKeys.
                for (int i = 0; i < rs.FieldCount(); ++i)
                    if (!newKeys.contains(names[i], Qt::CaseInsensitive))
                        row << names[i] + QLatin1Char('=') + rs[i].toString();
                rows << row.join(QLatin1Char(','));
            }
            // Rows written anew may come back in another order; sorting keeps the lists
            // independent of it.
            rows.sort();
            out[table] = rows;
        };
        // These tables are compared with all their columns, keys included, so a rebuild has to
        // keep the keys of the document and voucher headers. A table this year does not have is
        // passed over and gets no entry.
        for (const char* table : {"SP", "SF1", "File1", "File3", "File4", "MdlsDefM", "AgA1", "AgA2", "OpStk", "SPTerm",
                                  "PatInfo"})
            if (year().TableExists(QString::fromLatin1(table)))
                read(QString::fromLatin1(table), QStringLiteral("select * from %1").arg(QLatin1String(table)), {});
        // The recalculation writes a voucher's lines anew under new keys.
        read(QStringLiteral("File2"), QStringLiteral("select * from File2"), {QStringLiteral("File2Id")});
        read(QStringLiteral("SPDet"), QStringLiteral("select * from SPDet"), {QStringLiteral("SPDetId")});
        read(QStringLiteral("SF2"), QStringLiteral("select * from SF2"), {QStringLiteral("SF2Id")});
        // The joins serve to reach the product's batch control flag in the master database. The
        // batch row's key, PrdEntId, stays in the comparison, so a rebuilt movement has to return
        // to the same batch. The keys of the movement and of the lines it points to are dropped.
        read(QStringLiteral("PrdEntDet"),
             QStringLiteral("select d.* from PrdEntDet d, PrdEnt e, Mst.PrdMst p where e.PrdEntId = d.PrdEntId and "
                            "p.PrdId = e.PrdId") +
                 (everyMovement ? QString() : QStringLiteral(" and p.PrdNoCtrl = '1'")),
             {QStringLiteral("PrdEntDetId"), QStringLiteral("SPDetId"), QStringLiteral("SF2Id")});
        // Rows that hold nothing but zeros are skipped, so a balance row left at zero and a
        // missing row count as the same.
        if (everyMovement)
            read(QStringLiteral("BatchBal"),
                 QStringLiteral("select * from BatchBal where OpQty <> 0 or InQty <> 0 or OutQty <> 0 or Qty <> 0"), {});
        return out;
    }

    // The amounts the documents, vouchers and bill-wise rows hold that have more than two
    // decimals, as "table.column=value".
    QStringList AmountsBeyondPaise()
    {
        // Lists the offending values instead of a mere yes or no, so a failing test shows which
        // column went wrong and by how much. An empty list means every amount is whole paise.
        QStringList out;
        const struct {
            const char* table;
            std::vector<const char*> columns;
        } amounts[] = {
            {"SP", {"DiscVal", "STaxVal", "SurVal", "TOTVal", "AddOthVal", "LessOthVal", "RoundUp", "AmtRct"}},
            {"SPDet", {"Disc1Val", "Disc2Val", "Disc3Val", "ExPUnit", "AddOnFG", "AddOth", "LessOth"}},
            {"File1", {"DocAmt"}},
            {"File2", {"Amt"}},
            {"AgA1", {"DocAmt"}},
            {"AgA2", {"DocAmt", "AdjAmt"}},
            {"PatInfo", {"BillAmt"}},
        };
        // A value is listed when it differs from itself rounded to two decimals: 47.25 passes,
        // while a sum stored as 0.30000000000000004 does not. It is printed with 17 digits because
        // fewer would show it as 0.3. Null amounts are never listed, as the comparison is not true
        // for them.
        for (const auto& t : amounts)
            for (const char* c : t.columns)
                for (db::Recordset rs = year().OpenRecordset(QStringLiteral("select %1 from %2 where %1 <> round(%1, 2)")
                                                                 .arg(QLatin1String(c), QLatin1String(t.table)));
                     !rs.EOF_(); rs.MoveNext())
                    out << QStringLiteral("%1.%2=%3").arg(QLatin1String(t.table), QLatin1String(c)).arg(rs[0].toDouble(), 0, 'g', 17);
        return out;
    }
    // Each table's rows that differ, one side against the other.
    static void ExpectSame(const Snapshot& now, const Snapshot& was, const char* after)
    {
        // Rows are compared as whole texts, so a row with one changed column appears twice in the
        // message, once under "was" and once under "is".
        for (const auto& [table, rows] : was) {
            // A table that was there before and is missing now makes at() throw, which fails the
            // test.
            const QStringList& is = now.at(table);
            QStringList gone, come;
            for (const QString& r : rows)
                if (!is.contains(r))
                    gone << r;
            for (const QString& r : is)
                if (!rows.contains(r))
                    come << r;
            // EXPECT and not ASSERT, so that the differences of all tables are reported in one
            // run.
            EXPECT_TRUE(gone.isEmpty() && come.isEmpty())
                << after << ": " << table.toStdString() << "\n  was " << gone.join(QStringLiteral("\n      ")).toStdString()
                << "\n  is  " << come.join(QStringLiteral("\n      ")).toStdString();
        }
    }

    std::int32_t costA = 0, costB = 0, bank = 0, expense = 0;
};

// Works in two steps. First the completion of the batch rows alone is run and must leave the
// reduced snapshot unchanged; then the full update must change nothing in the complete one.
TEST_F(UpdateAfterSaves, UpdateDatabaseChangesNothingButTheBatchRowsOfProductsWithoutBatches)
{
    SaveEveryKind();
    ASSERT_FALSE(HasFailure());
    // A save that showed a message box would mean it met something unexpected, and the later check
    // of the box texts would fail as well.
    ASSERT_TRUE(boxes.boxes().isEmpty()) << boxes.Texts().join(QLatin1Char('|')).toStdString();

    // The completion of the batch rows adds the movements of COTTON's lines and nothing else.
    const Snapshot before = Documents(false);
    // The count must be above zero: the saves leave the movements of COTTON out, so there is work
    // to do.
    EXPECT_GT(maintenance::UpdatePrdEntEntry(), 0);
    // Only the two products the documents use may have movements. The query sorts by product id,
    // so the smaller id is expected first whichever product was added first.
    EXPECT_EQ(Rows(year(), QStringLiteral("select distinct e.PrdId from PrdEntDet d, PrdEnt e where "
                                          "e.PrdEntId = d.PrdEntId order by 1")),
              QStringLiteral("%1;%2").arg(std::min(azit, cotton)).arg(std::max(azit, cotton)));
    ExpectSame(Documents(false), before, "the batch rows");

    // Taken anew with every movement included, now that those of COTTON exist.
    const Snapshot completed = Documents();
    // The box has to be announced before the run that shows it.
    boxes.Expect(maintenance::kRemLastYrAdjText);
    // Zero is the count of changes, the figure this test is about.
    EXPECT_EQ(maintenance::RunUpdate(), 0);
    EXPECT_EQ(boxes.Texts(), QStringList{maintenance::kRemLastYrAdjText});
    ExpectSame(Documents(), completed, "Update Database");
}

TEST_F(UpdateAfterSaves, ReprocessAndRecalculateRebuildEveryDocumentToItsSavedRows)
{
    // The steps below build on each other: each works on what the one before left, yet all are
    // compared with the snapshot taken straight after the saves.
    SaveEveryKind();
    ASSERT_FALSE(HasFailure());
    // Before Update Database has completed the movements of products without batch control,
    // which the rebuilt documents' lines get.
    const auto Documents = [this] { return UpdateAfterSaves::Documents(false); };
    // Documents here is the lambda above, which hides the member function of the same name, so
    // every call in this test compares the reduced snapshot.
    const Snapshot saved = Documents();

    ASSERT_OK(maintenance::ReprocDocuments(Period(true, true)));
    ExpectSame(Documents(), saved, "Reprocess Data");
    ASSERT_OK(maintenance::ReprocBatchStock());
    ExpectSame(Documents(), saved, "Reprocess Batch Wise Stock");

    const maintenance::RecalcOptions options = maintenance::LoadRecalcOptions();
    // Sales, sales returns, purchases and purchase returns are all recalculated before the
    // comparison, with the options loaded once.
    for (const maintenance::RecalcClass& c : {maintenance::kRecalcSales, maintenance::kRecalcSalRet,
                                              maintenance::kRecalcPur, maintenance::kRecalcPurRet})
        ASSERT_OK(maintenance::RecalcDocClass(c, options));
    ExpectSame(Documents(), saved, "Recalculate Data");
    EXPECT_TRUE(boxes.boxes().isEmpty()) << boxes.Texts().join(QLatin1Char('|')).toStdString();
}

// An older invoice with the godowns on its lines, one issuing B7 from STORE: Reprocess Data
// writes its stock line and movement from that godown, with the rates its save gave it (none).
TEST_F(UpdateAfterSaves, ReprocessDataKeepsTheGodownsOfTheLines)
{
    // Only the stock and this one invoice are saved, so the query below finds a single line of
    // AZIT.
    SaveStock();
    SaveOldSalesOf(oldsales::OldForm::LineGodown, kStore);
    ASSERT_FALSE(HasFailure());
    const Snapshot saved = Documents(false);
    // Follows the line to its movement and on to the stock line. All three must name STORE, and
    // the movement's Rate1 must be 0. This is checked before the rebuild, so the comparison
    // afterwards proves the rebuild keeps these values and not merely that it is consistent.
    EXPECT_EQ(Rows(year(), QStringLiteral("select d.PGdnId, m.PGdnId, e.GdnId, e.Rate1 from SPDet d, SF2 m, PrdEntDet e "
                                          "where d.PrdId = %1 and e.SPDetId = d.SPDetId and m.SF2Id = e.SF2Id and e.DocId = 93")
                               .arg(azit)),
              QStringLiteral("%1,%1,%1,0").arg(kStore));

    ASSERT_OK(maintenance::ReprocDocuments(Period(true, false)));
    ExpectSame(Documents(false), saved, "Reprocess Data");
    EXPECT_TRUE(boxes.boxes().isEmpty()) << boxes.Texts().join(QLatin1Char('|')).toStdString();
}

// The rebuilds in every order after Update Database has completed the year: each changes no
// document, voucher, link, bill-wise row, movement (of products with batch control or
// without) or running batch balance, a second run of each changes nothing, and every amount
// keeps two decimals.
class RebuildsInAnyOrder : public UpdateAfterSaves, public ::testing::WithParamInterface<std::string> {};

// The parameter is a string of letters, each naming a rebuild. "PRB" runs Reprocess Data twice,
// Recalculate Data twice, the batch stock twice, and then Update Database twice.
TEST_P(RebuildsInAnyOrder, KeepEverySavedRow)
{
    SaveEveryKind();
    ASSERT_FALSE(HasFailure());
    // This first update completes the batch rows, so its count is not checked. The snapshot that
    // everything is measured against is taken after it.
    boxes.Expect(maintenance::kRemLastYrAdjText);
    maintenance::RunUpdate();
    // The amounts must have two decimals before any rebuild, or a later failure could not be
    // blamed on the rebuild.
    ASSERT_TRUE(AmountsBeyondPaise().isEmpty()) << AmountsBeyondPaise().join(QLatin1Char(' ')).toStdString();
    const Snapshot completed = Documents();

    // Maps each letter to the name shown in messages and the action to run. A failed ASSERT_OK
    // inside an action leaves only that action, so the comparisons after it still run and report.
    const std::map<char, std::pair<const char*, std::function<void()>>> steps = {
        {'U', {"Update Database", [this] {
                   // Every run of the update shows the box again, so each one needs its own
                   // announcement.
                   boxes.Expect(maintenance::kRemLastYrAdjText);
                   EXPECT_EQ(maintenance::RunUpdate(), 0);
               }}},
        {'P', {"Reprocess Data", [this] { ASSERT_OK(maintenance::ReprocDocuments(Period(true, true))); }}},
        {'B', {"Reprocess Batch Wise Stock", [] { ASSERT_OK(maintenance::ReprocBatchStock()); }}},
        {'R', {"Recalculate Data", [] {
                   const maintenance::RecalcOptions options = maintenance::LoadRecalcOptions();
                   for (const maintenance::RecalcClass& c : {maintenance::kRecalcSales, maintenance::kRecalcSalRet,
                                                             maintenance::kRecalcPur, maintenance::kRecalcPurRet})
                       ASSERT_OK(maintenance::RecalcDocClass(c, options));
               }}},
    };
    // Update Database is added to the end of every order, to show that it finds nothing to repair
    // after the rebuilds.
    for (const char step : GetParam() + "U") {
        // A letter missing from the map makes at() throw, so a mistyped order fails instead of
        // being skipped.
        const auto& [name, run] = steps.at(step);
        // The second run catches a rebuild that gets the rows right once but is thrown off by its
        // own output.
        for (int time = 1; time <= 2; ++time) {
            const std::string after = std::string(name) + (time == 1 ? " (first run)" : " (second run)");
            run();
            // Compared with the state before all rebuilds and not with the previous step, so small
            // changes cannot add up unseen.
            ExpectSame(Documents(), completed, after.c_str());
            EXPECT_TRUE(AmountsBeyondPaise().isEmpty()) << after << ": " << AmountsBeyondPaise().join(QLatin1Char(' ')).toStdString();
            EXPECT_TRUE(schema::CompareKeptTables(year(), QStringLiteral("QNDATF.MDB")).empty()) << after;
        }
    }
}

// All six orders of the three rebuilds.
INSTANTIATE_TEST_SUITE_P(Orders, RebuildsInAnyOrder, ::testing::Values("PRB", "PBR", "RPB", "RBP", "BPR", "BRP"));

// With the company rounding to the rupee upward, a counter bill of 47.25 recalculated stays
// 47.25 in its voucher, its bill-wise-free cash posting and its patient row: the counter bill
// posts no round-off.
TEST_F(UpdateAfterSaves, RecalculateGivesACounterBillNoRoundOff)
{
    // Three tablets at 15 make 45, and 5 percent tax brings the bill to 47.25, an amount that
    // rounding to the rupee would alter.
    SaveStock();
    SaveCounterOf(3);
    ASSERT_FALSE(HasFailure());
    // The rounding is switched on only after the bill is saved and before LoadRecalcOptions reads
    // the settings, so the recalculation alone sees it.
    App::state().cnSystem.Execute(QStringLiteral("update NewMst set NewRes1 = '00061' where NewId = 1"));
    const Snapshot saved = Documents(false);
    // The two tables are not joined by a key. The single expected row also shows that there is
    // just one such voucher and one patient row.
    ASSERT_EQ(Rows(year(), QStringLiteral("select f.DocAmt, p.BillAmt from File1 f, PatInfo p where f.DocId = '93'")),
              "47.25,47.25");
    ASSERT_OK(maintenance::RecalcDocClass(maintenance::kRecalcSales, maintenance::LoadRecalcOptions()));
    ExpectSame(Documents(false), saved, "Recalculate Data");
    // Rounded upward, 47.25 would become 48 with a round-off of 0.75; here it must stay 0.
    EXPECT_EQ(Rows(year(), QStringLiteral("select RoundUp from SP where DocId = 93")), "0");
}

// Documents whose header was deleted by hand, of every kind that keeps one (and a stock
// adjustment whose stock voucher was): Update Database leaves no line, movement, voucher,
// link or patient row of theirs, the running balances follow the movements, and a second
// run changes nothing.
TEST_F(UpdateAfterSaves, UpdateDatabaseRemovesEveryRowOfADocumentWhoseHeaderWent)
{
    // Starts from a full and completed year, so that whatever the removal finds comes from the
    // headers deleted below.
    SaveEveryKind();
    ASSERT_FALSE(HasFailure());
    boxes.Expect(maintenance::kRemLastYrAdjText);
    maintenance::RunUpdate();
    // The ids that must survive are noted before anything is deleted, and compared again after the
    // clean-up.
    const QString kept = Rows(year(), QStringLiteral("select SPId from SP where DocId not in (92, 93, 95, 96, 97) "
                                                     "order by SPId"));
    const QString gone = QStringLiteral("(select SPId from SP where DocId in (92, 93, 95, 96, 97))");
    // Strips the brackets from the subquery, runs it and turns its rows into a list such as 4,7,9.
    // This must happen before the delete, because afterwards the subquery would find nothing and
    // the checks for leftovers would have no ids to look for.
    const QString goneList = Rows(year(), gone.mid(1, gone.size() - 2)).replace(QLatin1Char(';'), QLatin1Char(','));
    ASSERT_FALSE(goneList.isEmpty());
    // Read before the delete as well, to show later that there was an adjustment to remove.
    const QString goneAdj = Rows(year(), QStringLiteral("select SF1Id from SF1 where DocId = 101"));
    year().Execute(QStringLiteral("delete from SP where SPId in ") + gone);
    year().Execute(QStringLiteral("delete from SF1 where DocId = 101"));

    EXPECT_GT(maintenance::DelHeaderlessDocs(), 0);
    EXPECT_TRUE(schema::CompareKeptTables(year(), QStringLiteral("QNDATF.MDB")).empty());
    const struct {
        const char* what;
        QString sql;
    } leftovers[] = {
        {"lines", QStringLiteral("select count(*) from SPDet where SPId in (%1)")},
        {"movements", QStringLiteral("select count(*) from PrdEntDet where SPId in (%1) and DocId not in (84, 85, 98, 99)")},
        {"links", QStringLiteral("select count(*) from MdlsDefM where MdlFrTrnId in (%1) and MdlId in (20, 2, 3)")},
        {"patient rows", QStringLiteral("select count(*) from PatInfo where SPId in (%1)")},
        {"vouchers", QStringLiteral("select count(*) from File1 where DocId in ('92', '93', '95', '96', '97')")},
        {"stock vouchers", QStringLiteral("select count(*) from SF1 where DocId in (92, 93, 95, 96, 97)")},
        {"stock lines", QStringLiteral("select count(*) from SF2 where not exists (select 1 from SF1 where SF1.SF1Id = "
                                       "SF2.SF1Id)")},
        {"adjustment movements", QStringLiteral("select count(*) from PrdEntDet where DocId = 101")},
    };
    // Each query counts rows that should be gone. Only those with a place marker get the list of
    // deleted ids; the others find their rows by document id or by a missing stock voucher.
    for (const auto& l : leftovers) {
        SCOPED_TRACE(l.what);
        EXPECT_EQ(Rows(year(), l.sql.contains(QLatin1String("%1")) ? l.sql.arg(goneList) : l.sql), "0");
    }
    // Without an adjustment in the data, the zero count of its movements would prove nothing.
    EXPECT_FALSE(goneAdj.isEmpty());
    EXPECT_EQ(Rows(year(), QStringLiteral("select SPId from SP order by SPId")), kept);

    // The first update after the removal may still have work to do, so its result is not checked.
    // The snapshot is taken after it, and the second update must then report zero changes.
    boxes.Expect(maintenance::kRemLastYrAdjText);
    maintenance::RunUpdate();
    const Snapshot updated = Documents();
    boxes.Expect(maintenance::kRemLastYrAdjText);
    EXPECT_EQ(maintenance::RunUpdate(), 0);
    ExpectSame(Documents(), updated, "a second Update Database");
    EXPECT_EQ(maintenance::DelHeaderlessDocs(), 0);
}

// An excess of B7 entered with its quantity and rate only (the window has no MRP column):
// the batch keeps its MRP, stockist and retail rates, and a retail bill's chooser offers B7
// at its MRP before the excess and after it.
TEST_F(UpdateAfterSaves, ExcessWithoutMrpLeavesTheBatchsRatesAsTheyWere)
{
    SaveStock();
    // Lists the batches of AZIT offered in MAIN on a date, each as batch, MRP, party rate and
    // retail rate, joined into one text so that two listings compare with a single check.
    const auto offered = [&](const QDate& date) {
        entries::BatchQuery q;
        q.prdId = azit;
        q.date = q.docDate = date;
        q.newId = 1;
        q.oldId = 1;
        q.gdnId = kMain;
        q.locId = 1;
        q.actId = 1;
        LineErrors errors;
        const BatchListing l = ListBatches(q, errors);
        QStringList out;
        for (const BatchRow& r : l.rows)
            out << r.batch + QLatin1Char(',') + lib::FmtAmt(r.mrp, 2) + QLatin1Char(',') + lib::FmtAmt(r.partyRate, 2) +
                       QLatin1Char(',') + r.RetailRate();
        return out.join(QLatin1Char(';'));
    };
    // The adjustment is dated 15 June, so the two dates lie on either side of it.
    const QString before = offered(QDate(2025, 6, 14)), after = offered(QDate(2025, 6, 20));
    ASSERT_EQ(before, "B7,15.00,15.00,12.00");
    // Before the excess is saved the two dates must give the same listing, so that a difference
    // found later can only come from the excess.
    ASSERT_EQ(after, before);

    SaveStockAdjOf(101, azit, 1);
    ASSERT_FALSE(HasFailure());
    // The line gave no MRP, stockist or retail rate, so 15, 11 and 12 are those of the purchase of
    // B7.
    EXPECT_EQ(Rows(year(), QStringLiteral("select MRPRate, Rate1, Rate2 from PrdEntDet where DocId = 101")), "15,11,12");
    EXPECT_EQ(offered(QDate(2025, 6, 14)), before);
    EXPECT_EQ(offered(QDate(2025, 6, 20)), before);
}

// Each kind alone on the stock it takes from: the update right after its save changes nothing
// but the completion of the batch rows of products without batch control.
class UpdateAfterEachSave : public UpdateAfterSaves, public ::testing::WithParamInterface<std::size_t> {};

// The parameter is a position in Kinds(). Running each kind alone shows which save leaves
// something for the update to change, which the test of all kinds together cannot tell.
TEST_P(UpdateAfterEachSave, UpdateDatabaseRightAfterTheSaveChangesNothing)
{
    SaveStock();
    Kinds()[GetParam()].save(*this);
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(boxes.boxes().isEmpty()) << boxes.Texts().join(QLatin1Char('|')).toStdString();
    // Run ahead of the snapshot, because the purchase of COTTON in SaveStock leaves movements to
    // complete. Without it the update below would count them as its own changes.
    maintenance::UpdatePrdEntEntry();

    const Snapshot before = Documents();
    boxes.Expect(maintenance::kRemLastYrAdjText);
    EXPECT_EQ(maintenance::RunUpdate(), 0);
    EXPECT_EQ(boxes.Texts(), QStringList{maintenance::kRemLastYrAdjText});
    ExpectSame(Documents(), before, "Update Database");
}

// The range stops before its upper end, so it covers the list exactly and grows with it when a
// kind is added.
INSTANTIATE_TEST_SUITE_P(Kinds, UpdateAfterEachSave, ::testing::Range<std::size_t>(0, UpdateAfterSaves::Kinds().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                             // Names the test after its kind instead of its position.
                             return std::string(UpdateAfterSaves::Kinds()[info.param].name);
                         });

} // namespace
