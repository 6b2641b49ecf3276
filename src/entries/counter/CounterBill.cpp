/*
 * Checks a finalised counter ticket and bills it as a cash sale. ValidateCounterBill tests the
 * lines and totals beforehand; SaveCounterBill then does its work in one callback run by
 * lib::RunCompanySave: it reads the ticket again, guards the batches, takes a number, builds and
 * writes the rows, and marks the ticket billed. BilledLines decides throughout which lines count,
 * and its order ties the converted quantities to their lines. The net is worked out once and goes
 * alike into the posting, the patient record and the ticket.
 */
#include "entries/counter/CounterBill.h"

#include "entries/document/DocLines.h"
#include "entries/document/HeaderLookups.h"
#include "entries/document/OutwardChecks.h"
#include "entries/document/SalesBill.h"
#include "lib/AppState.h"
#include "lib/StockOnHand.h"
#include "lib/CompanySave.h"
#include "lib/DocIds.h"
#include "lib/LibFun01.h"
#include "lib/PrdDocVal.h"
#include "lib/TaxCalc.h"
#include "platform/ui/MsgBox.h"

#include <set>

namespace entries::counter {

namespace {

constexpr std::int32_t kCostCentre = 1;

QString BusyText()
{
    return QStringLiteral("Someone else on network is working on same bill OR same data. Please save this bill after "
                          "some time.");
}

lib::SaveErrorBoxes CounterErrorBoxes()
{
    // Starts from the shared bill boxes and replaces only the busy text, so the other messages
    // stay those of BillSaveBoxes.
    lib::SaveErrorBoxes b = lib::BillSaveBoxes(int(CounterRefused::Database));
    b.busyText = BusyText() + QStringLiteral(" Id:\r\n");
    return b;
}

// The lines the bill takes: those of the finalised ticket.
std::vector<const TicketLine*> BilledLines(const CounterBill& bill)
{
    // The pointers lead into bill.lines, so the bill must outlive the result and its lines must
    // not change meanwhile. Order is kept: FirstUnits and CounterRows call this separately and
    // rely on position i being the same line in both.
    std::vector<const TicketLine*> out;
    for (const TicketLine& l : bill.lines)
        if (l.prdId > 0 && l.salCntId == bill.salCntId)
            out.push_back(&l);
    return out;
}

std::vector<TicketLine> Copies(const std::vector<const TicketLine*>& lines)
{
    std::vector<TicketLine> out;
    for (const TicketLine* l : lines)
        out.push_back(*l);
    return out;
}

lib::Refusal Validation(CounterRefused reason, const QString& text, const QString& title, int icon = ui::vbInformation)
{
    return lib::Refuse(reason, text, title, icon).Focusing("Fg");
}

} // namespace

// An inclusive rate already holds the tax, so taxVal is added only for the other tax types. With
// quantity 2, rate 50, discount 10 and tax 4.50 the total is 94.50, or 90 when the rate is
// inclusive.
double LineTotal(const TicketLine& l)
{
    const double amount = lib::R2(l.qty * l.rate);
    if (l.taxType == lib::kTaxTypeInclusive)
        return lib::R2(amount - l.disc1Val);
    return lib::R2(amount - l.disc1Val + l.taxVal);
}

// Sums totals that LineTotal has already rounded, so the gross agrees with the line amounts; lines
// without a product are passed over.
double Gross(const std::vector<TicketLine>& lines)
{
    double gross = 0;
    for (const TicketLine& l : lines)
        if (l.prdId > 0)
            gross += LineTotal(l);
    return lib::R2(gross);
}

// Discount and less-others come off, tax and add-others go on: gross 500 with discount 20, tax 24,
// add-others 10 and less-others 4 gives 510.
double Net(double gross, const CounterFooter& f)
{
    return lib::R2(gross - f.discVal + f.sTaxVal + f.aoVal - f.loVal);
}

// Returns the first refusal found, or nullopt when the bill may be saved. On a refusal row is the
// position among the billed lines, not in bill.lines, or -1 when no single line is at fault.
// Nothing is reserved here, which is why SaveCounterBill guards the batches again.
std::optional<lib::Refusal> ValidateCounterBill(const CounterBill& bill, int& row)
{
    lib::AppState& s = App::state();
    row = -1;
    const std::vector<const TicketLine*> lines = BilledLines(bill);
    if (lines.empty())
        return Validation(CounterRefused::NoLine, QStringLiteral("Please select at least one product."),
                          QStringLiteral("Validation message"));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const TicketLine& l = *lines[i];
        row = int(i);
        if (LineTotal(l) <= 0)
            return Validation(CounterRefused::ZeroTotal, QStringLiteral("Total Amount can not be zero."),
                              QStringLiteral("Validation Message"));
        // Only lines with noCtrl "1" are tied to a batch; the others skip both the duplicate and
        // the balance test.
        if (l.noCtrl != QLatin1String("1"))
            continue;
        // The balance below is tested line by line, so a batch may stand on one line only: two
        // lines of 6 would each pass against a balance of 10 and together take 12.
        for (std::size_t j = 0; j < lines.size(); ++j)
            if (j != i && lines[j]->noCtrl == QLatin1String("1") && lines[j]->prdEntId == l.prdEntId)
                return Validation(CounterRefused::SameBatch, QStringLiteral("Product with same Batch no & Expiry date."),
                                  QStringLiteral("Validation Message"));
        // Quantity and free quantity both leave the batch.
        const FirstUnit first = ToFirstUnit(s.cnYear, std::int16_t(s.intNewId), l.prdId, l.unitId, l.qty + l.qty1, l.rate);
        const double balance = lib::BatchOnHandOrThrow(s.cnYear, std::int16_t(bill.day.newId), std::int16_t(bill.day.oldId),
                                                       l.prdEntId, s.dtYrToDt, {kCounterGodown, std::int16_t(s.intLocId)});
        // Both sides are in the first unit and go through R2, so a tiny floating-point remainder
        // does not refuse a line that takes exactly what is left.
        if (lib::R2(balance) < lib::R2(first.qty))
            return Validation(CounterRefused::Balance, QStringLiteral("Product Quantity is more than balance quantity"),
                              QStringLiteral("Message"), ui::vbCritical);
    }
    // The loop leaves row on the last line; the refusals from here on concern the whole bill, so
    // it goes back to -1.
    row = -1;
    const double gross = Gross(Copies(lines));
    if (gross <= 0)
        return Validation(CounterRefused::ZeroGross, QStringLiteral("The gross value of voucher is zero."),
                          QStringLiteral("Validation message"));
    // Tested apart from the gross because the footer alone can use it up: a gross of 100 with a
    // discount of 100 passes the test above and stops here.
    if (Net(gross, bill.footer) <= 0)
        return Validation(CounterRefused::ZeroNet, QStringLiteral("The net value is zero."),
                          QStringLiteral("Validation message"));
    return std::nullopt;
}

namespace {

// The bill's rows, read inside the save's transaction. A batch line whose batch (by number and
// expiry) is not found refuses.
lib::Result<TradeDoc> CounterRows(db::Connection& cn, const CounterBill& bill, const Ticket& ticket, std::int32_t docNo,
                                  double net, const std::vector<FirstUnit>& firsts)
{
    TradeDoc doc;
    doc.stamp = DocStamp::Current(lib::doc::kWholesale, bill.day.date, QString(), docNo, kCounterGodown, kCostCentre);
    SPRow& sp = doc.sp;
    sp.sttsId = App::state().strSttsId;
    sp.grp1Id = kCashGrpId;
    sp.act1Id = kCashActId;
    sp.grp2Id = kSalesGrpId;
    sp.act2Id = kSalesActId;
    sp.cntId = kCashActId;
    sp.dcDate = sp.poDate = sp.dispDocDate = sp.billDate = sp.issDate = sp.remvDate = sp.lrDate = bill.day.date;
    sp.discRate = bill.footer.discRate;
    sp.discVal = bill.footer.discVal;
    sp.sTaxRate = bill.footer.sTaxRate;
    sp.sTaxVal = bill.footer.sTaxVal;
    sp.addOthRate = bill.footer.aoRate;
    sp.addOthVal = bill.footer.aoVal;
    sp.lessOthRate = bill.footer.loRate;
    sp.lessOthVal = bill.footer.loVal;
    // The sale row has its fields put to other use here: issTime carries the ticket's drActId as
    // text, vehNo the first 20 characters of drName and tptName the first 50 of patName. Code
    // reading these columns for a counter bill must expect that.
    sp.issTime = QString::number(ticket.drActId);
    sp.remvTime = QStringLiteral("00:00");
    sp.docRmk = bill.remark;
    sp.vehNo = ticket.drName.left(20);
    sp.tptName = ticket.patName.left(50);

    SF1Row sf1;
    sf1.partyId = kCashActId;
    doc.sf1 = sf1;

    const std::int16_t newId = std::int16_t(doc.stamp.newId);
    int srNo = 0;
    for (const TicketLine* lp : BilledLines(bill)) {
        const TicketLine& l = *lp;
        // srNo is still the zero-based position here and becomes the one-based line number just
        // after. firsts must therefore come from FirstUnits on the same bill, with one entry for
        // each billed line.
        const FirstUnit& first = firsts[size_t(srNo)];
        ++srNo;
        // Free goods leave the stock too. For 10 sold and 2 free, the detail row holds 10 with
        // qty1 2, while the stock and batch rows hold 12.
        const double moved = l.qty + l.qty1;
        TradeDocLine line;
        line.det = LineDetRow(srNo, l.prdId, l.qty, l.unitId, l.rate, first, l.mrpRate, l.disc1Rate, l.disc1Val);
        SPDetRow& d = line.det;
        d.exRate = l.taxRate;
        d.exPUnit = l.taxVal;
        d.rgEntNo = l.batchNo;
        const QDate expiry = db::Value(l.expDate).toDate();
        // This text is stored and also serves as the expiry in the batch lookup below, so a change
        // of format affects both. A missing or invalid date gives an empty string.
        d.rgPgNo = expiry.isValid() ? expiry.toString(QStringLiteral("dd/MMM/yyyy")) : QString();
        d.prdExt5 = l.taxType > 0 ? QString::number(l.taxType) : QString();
        d.qty1 = l.qty1;
        d.pGdnId = kCounterGodown;

        SF2Row& m = line.sf2;
        m.srNo = srNo;
        m.prdId = l.prdId;
        m.qty = moved;
        m.unitId = l.unitId;
        m.rate = l.rate;
        m.basQty = d.basQty;
        m.basRate = d.basRate;
        m.pGdnId = kCounterGodown;

        if (l.noCtrl == QLatin1String("1")) {
            // The batch id written comes from this lookup in the save's connection, not from the
            // ticket line's prdEntId. A refusal here comes before WriteTradeDoc, so no row of the
            // bill has been written.
            const std::int32_t prdEntId = FindLineBatch(cn, newId, l.prdId, l.batchNo, d.rgPgNo);
            if (prdEntId <= 0)
                return BatchNotListed(int(CounterRefused::BatchMissing), l.batchNo, d.rgPgNo, QString()).Focusing("Fg");
            PrdEntDetRow b;
            b.prdEntId = prdEntId;
            b.prdQty = moved;
            b.prdRate = l.rate;
            b.unitId = l.unitId;
            b.basQty = first.qty;
            b.basRate = first.rate;
            b.mrpRate = l.mrpRate;
            line.batch = b;
        }
        doc.lines.push_back(line);
    }

    // Posts the net between cash and sales. It must come before the two lines below, which reach
    // into the file1 and file2 entries it makes.
    PostPair(doc, kCashGrpId, kCashActId, QStringLiteral("1"), kSalesGrpId, kSalesActId, net);
    doc.file1->sttsId = App::state().strSttsId;
    doc.file2.back().aCostId = kCostCentre;
    return doc;
}

// Each billed line's quantity (quantity and free quantity) and rate in its product's first unit.
// Throws db::DbError.
std::vector<FirstUnit> FirstUnits(db::Connection& cn, const CounterBill& bill)
{
    std::vector<FirstUnit> out;
    for (const TicketLine* l : BilledLines(bill))
        out.push_back(ToFirstUnit(cn, std::int16_t(App::state().intNewId), l->prdId, l->unitId, l->qty + l->qty1, l->rate));
    return out;
}

// The bill's batch lines as the outward guard tests them: new issues of the counter godown on
// the bill date, quantity and free quantity in the first unit (firsts: FirstUnits), and the
// ticket line of each. The product's name is left for the box of a refused line (ProductName).
struct CounterIssueLines {
    std::vector<OutwardIssue> issues;
    std::vector<const TicketLine*> lines;
};
CounterIssueLines CounterIssues(const CounterBill& bill, const std::vector<FirstUnit>& firsts)
{
    OutwardDoc doc;
    doc.docId = lib::doc::kWholesale;
    doc.gdnId = kCounterGodown;
    doc.docDate = bill.day.date;
    CounterIssueLines out;
    const std::vector<const TicketLine*> billed = BilledLines(bill);
    for (size_t i = 0; i < billed.size(); ++i) {
        const TicketLine* l = billed[i];
        if (l->noCtrl != QLatin1String("1"))
            continue;
        out.issues.push_back({doc, OutwardLine{l->prdEntId, QString(), l->batchNo, lib::R2(firsts[i].qty), 0}});
        // Both lists grow together, so one index serves both. It is not the billed position: if
        // the first billed line has no batch, the second is entry 0 here.
        out.lines.push_back(l);
    }
    return out;
}

QString ProductName(std::int32_t prdId)
{
    return lib::GetScalarOrThrow(App::state().cnMaster, QStringLiteral("Select PrdName from PrdMst where PrdId = ?"),
                                 {prdId})
        .toString();
}

// The outward guard over the bill's batch lines; the box of a refused line names its product.
// Throws db::DbError.
std::optional<lib::Refusal> CounterGuard(const CounterBill& bill, const std::vector<FirstUnit>& firsts)
{
    CounterIssueLines c = CounterIssues(bill, firsts);
    int at = -1;
    std::optional<lib::Refusal> refused = OutwardGuard(c.issues, {}, &at);
    // Without a line index there is no product to name, so the refusal goes back as it came.
    if (!refused || at < 0)
        return refused;
    // The refused line tested again with its product's name, for the box's text.
    OutwardIssue named = c.issues[size_t(at)];
    named.line.prdName = ProductName(c.lines[size_t(at)]->prdId);
    // Should the second test pass, because stock changed in between, the first refusal stands with
    // its unnamed text.
    if (auto again = OutwardGuard({named}, {}))
        refused = again;
    return refused;
}

// The ticket was billed, or taken off the list, on another computer since it was finalised
// here: saving again cannot help, so the box says what became of it.
lib::Refusal TicketTaken(bool removed)
{
    return lib::Refuse(CounterRefused::TicketTaken,
                       removed ? QStringLiteral("This ticket is no longer in the counter list: another computer removed "
                                                "it meanwhile. Nothing is billed.")
                               : QStringLiteral("This ticket has already been billed on another computer. It is not "
                                                "billed again."),
                       kCounterStepTitle, ui::vbInformation);
}

} // namespace

lib::Result<CounterBillSaved> SaveCounterBill(const CounterBill& bill)
{
    // Lives outside the callback because writes fills it, busyId reads it and the caller gets it
    // at the end.
    CounterBillSaved saved;
    saved.net = Net(Gross(Copies(BilledLines(bill))), bill.footer);
    lib::CompanySaveRun run;
    run.files.dataWork = true;
    run.writes = [&](db::Connection& cn) -> std::optional<lib::Refusal> {
        const Queue q = Queue::Attached(cn);
        // The callback may run again after a failed attempt (see beforeRetry), so keys left from
        // that attempt are cleared before anything else can use them.
        saved.keys = TradeDocKeys{};
        const std::optional<Ticket> ticket = ReadTicket(q, bill.salCntId);
        // No ticket at all means it was removed; one that is found but no longer open counts as
        // billed. The argument picks the matching text.
        if (!ticket || !ticket->open)
            return TicketTaken(!ticket);
        const std::vector<FirstUnit> firsts = FirstUnits(cn, bill);
        // A batch another computer took since the checks refuses the bill, as it refuses a sale.
        if (auto refused = CounterGuard(bill, firsts)) {
            // Gives the guard's refusal the same reason code as the balance test in
            // ValidateCounterBill, so the caller handles both alike.
            refused->reason = int(CounterRefused::Balance);
            return refused->Focusing("Fg");
        }
        // Taken only after the ticket and batch tests, and inside the callback, so a retry asks
        // for a fresh number.
        saved.docNo = NextDocNo(cn, bill.day.newId, bill.day.oldId, lib::doc::kWholesale, QString());
        lib::Result<TradeDoc> rows = CounterRows(cn, bill, *ticket, saved.docNo, saved.net, firsts);
        if (!rows)
            return rows.refusal();
        // Must run before the updates below: it fills saved.keys, and the patient record needs the
        // new spId.
        if (auto refused = WriteTradeDoc(cn, rows.value(), saved.keys))
            return refused;
        if (ticket->patInfoId > 0)
            cn.Execute(QStringLiteral("Update PatInfo set SPId = ?, BillAmt = ? where PatInfoId = ?"),
                       {saved.keys.spId, saved.net, ticket->patInfoId});
        // Marked only while still open: a ticket billed on another computer since it was read
        // changes no row, and the whole bill goes back.
        const int marked = cn.Execute(QStringLiteral("Update %1 set BillAmt = ?, Billed = '1' where SalCntId = ? and "
                                                     "Billed = '2' and NewId = ? and OldId = ?")
                                          .arg(q.SalCnt()),
                                      {saved.net, bill.salCntId, bill.day.newId, bill.day.oldId});
        if (marked == 0)
            return TicketTaken(false);
        return std::nullopt;
    };
    run.boxes = CounterErrorBoxes();
    // Reads the id when called, not now, since the keys are still empty while the run is being set
    // up.
    run.busyId = [&] { return std::int64_t(saved.keys.spId); };
    run.beforeRetry = [] { ui::MsgBox(QStringLiteral("Primary key constraint"), ui::vbOKOnly, QString()); };
    if (auto refused = lib::RunCompanySave(run))
        return *refused;
    return saved;
}

} // namespace entries::counter
