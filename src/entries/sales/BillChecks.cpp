/*
 * Decides whether a sales bill may be saved, and writes stock log entries. BillValid fits the
 * date, checks the header, then each line, then the footer, and stops at the first refusal. A
 * batch line can face two stock tests, both resting on BatchBalanceBeside: a shortage at the
 * year's end only asks the user, one on the bill date refuses. CheckBillDateBalances repeats the
 * date test alone, without questions. The tests compare with savedQty, what the line issued when
 * loaded, so it must be set before they run.
 */
#include "entries/sales/BillChecks.h"

#include "lib/AppState.h"
#include "lib/BatchQty.h"
#include "lib/LibDates.h"
#include "lib/LibFun01.h"
#include "lib/UnitCnv.h"
#include "platform/db/CrossFileTransaction.h"
#include "platform/ui/MsgBox.h"

#include <QDateTime>

namespace entries {

namespace {

const QString kValidation = QStringLiteral("Validation message");
const QString kValidationCap = QStringLiteral("Validation Message");
const QString kMessage = QStringLiteral("Message");

// The result carries the line index beside the refusal; -1 marks a refusal that belongs to the
// bill as a whole and not to one line.
lib::Result<BillCheck> RefuseAt(int line, lib::Refusal r)
{
    BillCheck c;
    c.line = line;
    return lib::Result<BillCheck>(c, std::move(r));
}

// The quantity a line issues: quantity plus free quantity in the product's first unit.
double IssueQty(const SalesLine& l)
{
    // Free goods leave the stock too. A failed conversion throws: BillValid turns that into a
    // refusal, CheckBillDateBalances lets it through.
    return lib::GetCnvQtyOrThrow(App::state().intNewId, l.prdId, int(l.unitId), 0, l.qty + l.freeQty);
}

QString Num(double v)
{
    return lib::NumText(v);
}

// The bill-date tests of one line (7.4.3 when it issues more than it did, 7.5 when the date
// moved earlier): the refusal, or none.
std::optional<lib::Refusal> BillDateTest(const SalesBill& bill, const SalesBillKeys& keys, const SalesLine& l,
                                         double issue, bool raised)
{
    const SalesHeader& h = bill.header;
    if (h.dontUpdateStock)
        return std::nullopt;
    // Keys without a valid date cannot count as moved earlier. A bill of 10 April moved to 5 April
    // with its quantities unchanged is still tested, against the balance of 5 April.
    const bool earlier = keys.billDate.isValid() && h.docDate < keys.billDate;
    if (!raised && !earlier)
        return std::nullopt;
    const double balance = BillBatchBalance(bill, keys, l.prdEntId, h.docDate);
    if (balance >= issue)
        return std::nullopt;
    if (raised)
        return lib::Refuse(QStringLiteral("Product Quantity on Date ") + h.docDate.toString(QStringLiteral("dd-MMM-yyyy")) +
                               QStringLiteral(" is more than balance quantity. Batch No: ") + l.batch +
                               QStringLiteral(" Product: ") + l.prdName + QStringLiteral(" Balance Qty: ") + Num(balance) +
                               QStringLiteral(" Invoice Qty: ") + Num(issue),
                           kMessage, ui::vbCritical)
            .Focusing("FG");
    return lib::Refuse(QStringLiteral("Product Quantity is more than balance quantity. Product: ") + l.prdName +
                           QStringLiteral(" Balance Qty: ") + Num(balance) + QStringLiteral(" Invoice Qty: ") + Num(issue),
                       kMessage, ui::vbCritical)
        .Focusing("FG");
}

} // namespace

// Adds the document's own stored movements to the stock, so an edited bill is not measured against
// its own earlier issue: stock 4 with own movements of 6 gives 10. Own rows count when dated up to
// ownUpTo, that day included; a document with no stored rows adds 0.
double BatchBalanceBeside(std::int32_t prdEntId, std::int32_t gdnId, const QDate& date, int docId, std::int32_t spId,
                          const QDate& ownUpTo)
{
    lib::AppState& s = App::state();
    const double stock =
        lib::GetBatchQtysOrThrow(s.cnYear, s.intNewId, s.intOldId, prdEntId, date, std::int16_t(gdnId), s.intLocId,
                                 QStringLiteral("CL"))
            .balance();
    // The document's own stored movements of the batch count back, when they were counted out
    // (a document saved with "Don't Update Stock" took nothing).
    const double own =
        lib::GetScalarOrThrow(s.cnYear,
                              QStringLiteral("Select sum(d.BasQty) from PrdEntDet d, SP where d.SPId = SP.SPId And "
                                             "SP.UpStk = '1' And d.DocId = ? And d.PrdEntId = ? And d.GdnId = ? And "
                                             "d.LocId = ? And d.DocDate < ? And d.SPId = ?"),
                              {docId, prdEntId, gdnId, s.intLocId, ownUpTo.addDays(1), spId})
            .toDouble();
    return R2(stock + own);
}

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
    // Written back to the bill before anything else, since the due days, the balances and the due
    // date test all use the fitted date.
    h.docDate = lib::FitDtInYear(s.dtYrFrDt, s.dtYrToDt, h.docDate);
    // From 1 April to 16 April gives 15; without a valid due date 0 is stored.
    h.dueDays = h.dueDate.isValid() ? int(h.docDate.daysTo(h.dueDate)) : 0;

    if (h.partyId == 0)
        return RefuseAt(-1, lib::Refuse(QStringLiteral("Please select the party."), kValidation).Focusing("TxtParty"));
    if (h.docNoEmpty)
        return RefuseAt(-1, lib::Refuse(QStringLiteral("Please enter the document number."), kValidation).Focusing("TxtDocNo"));
    if (h.gdnId == 0)
        return RefuseAt(-1, lib::Refuse(QStringLiteral("Please select Godown."), kMessage).Focusing("CboGdn"));
    if (bill.lines.empty())
        return RefuseAt(-1, lib::Refuse(QStringLiteral("Please select at least one product."), kValidation).Focusing("FG"));

    for (int i = 0; i < int(bill.lines.size()); ++i) {
        const SalesLine& l = bill.lines[size_t(i)];
        if (l.qty == 0 && l.freeQty == 0)
            return RefuseAt(i, lib::Refuse(QStringLiteral("Qty and Free Qty can not be zero."), kValidationCap).Focusing("FG"));
        // A line of free goods alone, say quantity 0 and free 5, passes without an amount.
        if (l.qty > 0 && l.totAmt <= 0)
            return RefuseAt(i, lib::Refuse(QStringLiteral("Total Amount can not be zero."), kValidationCap).Focusing("FG"));
        if (!l.BatchControlled())
            continue;
        // A database or conversion error while a line is tested becomes a refusal at that line, so
        // the caller gets a result and not an exception.
        try {
            // Quantity and free quantity in the first unit against what the line issued when
            // loaded, so a line of free goods alone is tested too.
            const double issue = R2(IssueQty(l));
            // Only an increase is questioned: a line loaded at 12 and now at 12 or less skips this
            // test, though the date test below still applies when the bill moved earlier.
            const bool raised = issue > l.savedQty && !h.dontUpdateStock;
            if (raised) {
                // Asked for the last day of the year, so issues already entered after the bill
                // date count too.
                const double balance = BillBatchBalance(bill, keys, l.prdEntId, s.dtYrToDt);
                if (balance < issue) {
                    const QString question = QStringLiteral("Issuing quantity is more than balance quantity\r") +
                                             QStringLiteral("Product Name : ") + l.prdName + QLatin1Char('\r') +
                                             QStringLiteral("Balance quantity : ") + Num(balance) + QLatin1Char('\r') +
                                             QStringLiteral("Issuing quantity : ") + Num(issue) + QLatin1Char('\r') +
                                             QStringLiteral("Do you want to continue");
                    // No ends the check at this line. Yes records the figures, for example balance
                    // 8 against issue 10, and goes on to the date test, which can still refuse.
                    if (!ask(question, kMessage))
                        return RefuseAt(i, lib::Refuse(QString(), QString()).Focusing("FG"));
                    check.overIssues.push_back({l.prdName, balance, issue});
                }
            }
            if (auto refused = BillDateTest(bill, keys, l, issue, raised))
                return RefuseAt(i, *refused);
        } catch (const std::exception& e) {
            const lib::LibError err = lib::LibError::From(e);
            return RefuseAt(i, lib::Refuse(QStringLiteral("Validating %1 %2").arg(err.number).arg(err.description),
                                           QStringLiteral("Inforamtion Message")));
        }
    }

    // Comes after the lines, so a bad line is named before the total it spoils.
    if (bill.footer.net <= 0)
        return RefuseAt(-1, lib::Refuse(QStringLiteral("The net value is zero."), kValidation).Focusing("FG"));
    // A due date is tested only while it is shown; one equal to the bill date passes.
    if (h.dueDateShown && h.dueDate.isValid() && h.dueDate < h.docDate)
        return RefuseAt(-1, lib::Refuse(QStringLiteral("The due date should be greather than or equal to document date"),
                                        kValidation)
                                .Focusing("DTPDueDate"));
    return check;
}

std::optional<lib::Refusal> CheckBillDateBalances(const SalesBill& bill, const SalesBillKeys& keys, int* line)
{
    for (int i = 0; i < int(bill.lines.size()); ++i) {
        const SalesLine& l = bill.lines[size_t(i)];
        if (!l.BatchControlled())
            continue;
        const double issue = R2(IssueQty(l));
        // "Don't Update Stock" needs no check of its own here, because BillDateTest returns none
        // for such a bill. *line is written only with a refusal.
        if (auto refused = BillDateTest(bill, keys, l, issue, issue > l.savedQty)) {
            if (line)
                *line = i;
            return refused;
        }
    }
    return std::nullopt;
}

void SaveStkLog(db::Connection& cn, const QString& docKind, const QString& prefix, std::int32_t docNo,
                const QDate& docDate, const QString& party, const QString& /*product*/, double balance, double quantity)
{
    lib::AppState& s = App::state();
    const QString table = db::Qualified(db::schema::StockLog, "StkLog");
    // The id and the row go through the caller's connection, so the entry shares whatever
    // transaction is open there.
    const std::int64_t id = lib::GetNextIdOrThrow(cn, QStringLiteral("Select Max(StkLogId) from ") + table);
    // Without an open security database the entry is still written, with an empty user name.
    const QString user =
        s.cnSecurity.IsOpen()
            ? lib::GetScalarOrThrow(s.cnSecurity, QStringLiteral("Select UserName from UserMst where UserId = ?"),
                                    {s.intUserId})
                  .toString()
            : QString();
    // Read once, so the date and time of an entry cannot fall on either side of midnight.
    const QDateTime now = QDateTime::currentDateTime();
    // Dates are stored as day-first text, so sorting these columns as text does not give date
    // order.
    cn.Execute(QStringLiteral("Insert Into ") + table +
                   QStringLiteral(" (StkLogId, NewId, CompName, DocType, DocPref, DocNo, DocDate, Party, BalQty, IssQty, "
                                  "EntryDate, EntryTime, UserName) values (?,?,?,?,?,?,?,?,?,?,?,?,?)"),
               {id, s.intNewId, s.strCompName, docKind, prefix, docNo, docDate.toString(QStringLiteral("dd-MM-yyyy")),
                party, balance, quantity, now.date().toString(QStringLiteral("dd-MM-yyyy")),
                now.time().toString(QStringLiteral("HH:mm")), user});
}

} // namespace entries
