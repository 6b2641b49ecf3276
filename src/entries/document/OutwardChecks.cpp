/*
 * Decides whether a batch holds enough stock for a document line, before the save and again inside
 * it, and logs over-issues. Balances are read with the document's own saved issue added back, so a
 * line's whole new quantity is compared and not just its increase. CheckOutwardLine may ask the
 * user and hands back the accepted over-issue; the save passes those to OutwardGuard, which never
 * asks and lets through only what was accepted. The connections, company, location and year end
 * come from the shared application state.
 */
#include "entries/document/OutwardChecks.h"

#include "lib/AppState.h"
#include "lib/BatchQty.h"
#include "lib/StockOnHand.h"
#include "lib/LibFun01.h"
#include "platform/db/CrossFileTransaction.h"
#include "platform/sys/Clock.h"
#include "platform/ui/MsgBox.h"

#include <QDateTime>

namespace entries {

namespace {

const QString kMessage = QStringLiteral("Message");

QString Num(double v)
{
    return lib::NumText(v);
}

} // namespace

namespace {

// What one document (spId of type docId) took from the batch up to ownUpTo, counted back beside
// its own issue when it was counted out (a document saved with "Don't Update Stock" took
// nothing).
double OwnIssue(std::int32_t prdEntId, std::int32_t gdnId, int docId, std::int32_t spId, const QDate& ownUpTo)
{
    if (spId <= 0)
        return 0;   // a new document has taken nothing yet
    lib::AppState& s = App::state();
    // The upper bound is the day after ownUpTo with a strict less-than, so a row dated on that day
    // still counts if its date carries a time: for 31 March the test is before 1 April.
    return lib::GetScalarOrThrow(s.cnYear,
                                 QStringLiteral("Select sum(d.BasQty) from PrdEntDet d, SP where d.SPId = SP.SPId And "
                                                "SP.UpStk = '1' And d.DocId = ? And d.PrdEntId = ? And d.GdnId = ? And "
                                                "d.LocId = ? And d.DocDate < ? And d.SPId = ?"),
                                 {docId, prdEntId, gdnId, s.intLocId, ownUpTo.addDays(1), spId})
        .toDouble();
}

// Moving a document to an earlier date can put it before the stock arrived, so even an unchanged
// line is tested then. A line that held 10 and still issues 10 is skipped on its loaded date of 10
// May, but tested once the date becomes 5 May. A new document has no valid loaded date and so
// never counts as moved.
bool DateTested(const OutwardDoc& doc, const OutwardLine& l)
{
    const bool earlier = doc.loadedDate.isValid() && doc.docDate < doc.loadedDate;
    return doc.movesStock && (l.Raised() || earlier);
}

// A line tested at the year's end is tested on the date too.
bool YearEndTested(const OutwardDoc& doc, const OutwardLine& l)
{
    return doc.movesStock && l.Raised();
}

// The own issue is counted only up to the date being tested. If the saved rows are dated 10 May
// and the document now says 5 May, the balance of 5 May never had them taken off, and adding them
// back would invent stock.
double DayBalance(const OutwardDoc& doc, const OutwardLine& l)
{
    return BatchBalanceBeside(l.prdEntId, doc.gdnId, doc.docDate, doc.docId, doc.spId, doc.docDate);
}

// The line's batch beside the document on its date and at the year's end, in one read.
struct DayAndYearEnd {
    double day = 0, yearEnd = 0;
};
DayAndYearEnd BothBalances(const OutwardDoc& doc, const OutwardLine& l)
{
    lib::AppState& s = App::state();
    const auto [day, yearEnd] = lib::GetBatchQtysAtTwoOrThrow(s.cnYear, s.intNewId, s.intOldId, l.prdEntId,
                                                              doc.docDate, s.dtYrToDt, std::int16_t(doc.gdnId),
                                                              s.intLocId);
    const double own = OwnIssue(l.prdEntId, doc.gdnId, doc.docId, doc.spId, doc.docDate);
    // Rounding comes after the addition, so binary residue such as 0.1 + 0.2 giving slightly more
    // than 0.3 does not upset the comparison with the issue.
    return {lib::R2(day.balance() + own), lib::R2(yearEnd.balance() + own)};
}

// The balance passed in must already contain the document's own issue. If the document took 6 and
// 4 are left, the balance is 10: raising the line to 10 passes and 11 is refused.
std::optional<lib::Refusal> DateRefusal(const OutwardDoc& doc, const OutwardLine& l, double balance)
{
    if (balance >= l.issue)
        return std::nullopt;
    const QString tail = QStringLiteral(" Balance Qty: ") + Num(balance) + QLatin1Char(' ') + doc.issueCaption +
                         QStringLiteral(": ") + Num(l.issue);
    // A raised line gets the text with date and batch. The shorter text is for a line tested only
    // because the document moved to an earlier date.
    if (l.Raised())
        return lib::Refuse(QStringLiteral("Product Quantity on Date ") + doc.docDate.toString(QStringLiteral("dd-MMM-yyyy")) +
                               QStringLiteral(" is more than balance quantity. Batch No: ") + l.batch +
                               QStringLiteral(" Product: ") + l.prdName + tail,
                           kMessage, ui::vbCritical)
            .Focusing("FG");
    return lib::Refuse(QStringLiteral("Product Quantity is more than balance quantity. Product: ") + l.prdName + tail,
                       kMessage, ui::vbCritical)
        .Focusing("FG");
}

std::optional<lib::Refusal> YearEndRefusal(const OutwardDoc& doc, const OutwardLine& l,
                                           const std::vector<OverIssue>& accepted, double balance)
{
    if (balance >= l.issue)
        return std::nullopt;
    // An acceptance covers this line only for the same batch and godown, for no more than the
    // accepted quantity, and while the balance has not dropped below the one shown. With 12
    // accepted against a balance of 10, an issue of 12 passes at 10; it is refused if the balance
    // is now 9, and so is an issue of 13.
    for (const OverIssue& over : accepted)
        if (over.prdEntId == l.prdEntId && over.gdnId == doc.gdnId && lib::R2(over.quantity) >= l.issue &&
            balance >= lib::R2(over.balance))
            return std::nullopt;
    return lib::Refuse(QStringLiteral("Product Quantity is more than balance quantity. Product: ") + l.prdName +
                           QStringLiteral(" Balance Qty: ") + Num(balance) + QLatin1Char(' ') + doc.issueCaption +
                           QStringLiteral(": ") + Num(l.issue),
                       kMessage, ui::vbCritical)
        .Focusing("FG");
}

} // namespace

double BatchBalanceBeside(std::int32_t prdEntId, std::int32_t gdnId, const QDate& date, int docId, std::int32_t spId,
                          const QDate& ownUpTo)
{
    lib::AppState& s = App::state();
    const double stock =
        lib::BatchOnHandOrThrow(s.cnYear, s.intNewId, s.intOldId, prdEntId, date, {std::int16_t(gdnId), s.intLocId});
    return lib::R2(stock + OwnIssue(prdEntId, gdnId, docId, spId, ownUpTo));
}

std::optional<lib::Refusal> OutwardDateTest(const OutwardDoc& doc, const OutwardLine& l)
{
    if (!DateTested(doc, l))
        return std::nullopt;
    return DateRefusal(doc, l, DayBalance(doc, l));
}

std::optional<lib::Refusal> OutwardYearEndTest(const OutwardDoc& doc, const OutwardLine& l,
                                               const std::vector<OverIssue>& accepted)
{
    if (!YearEndTested(doc, l))
        return std::nullopt;
    // The stock is read at the year's end, while the own issue is counted up to the document's
    // date.
    return YearEndRefusal(
        doc, l, accepted,
        BatchBalanceBeside(l.prdEntId, doc.gdnId, App::state().dtYrToDt, doc.docId, doc.spId, doc.docDate));
}

std::optional<lib::Refusal> OutwardGuard(const std::vector<OutwardIssue>& issues, const std::vector<OverIssue>& accepted,
                                         int* at)
{
    for (size_t i = 0; i < issues.size(); ++i) {
        const OutwardIssue& is = issues[i];
        std::optional<lib::Refusal> refused;
        // A raised line needs both tests, so its two balances are fetched together. The date test
        // comes first and its refusal is the one reported when both fail.
        if (YearEndTested(is.doc, is.line)) {
            const DayAndYearEnd b = BothBalances(is.doc, is.line);
            refused = DateRefusal(is.doc, is.line, b.day);
            if (!refused)
                refused = YearEndRefusal(is.doc, is.line, accepted, b.yearEnd);
        } else if (DateTested(is.doc, is.line)) {
            refused = DateRefusal(is.doc, is.line, DayBalance(is.doc, is.line));
        }
        if (refused) {
            // The index lets the caller find the refused line. It is left untouched when nothing
            // is refused, so it means something only together with a refusal.
            if (at)
                *at = int(i);
            return is.doc.shortBox ? is.doc.shortBox : refused;
        }
    }
    return std::nullopt;
}

OutwardLineCheck CheckOutwardLine(const OutwardDoc& doc, const OutwardLine& l, const OverIssueQuestion& ask)
{
    OutwardLineCheck out;
    // Without a raise there is no question to ask, but the line may still need the date test
    // because the document moved earlier.
    if (!YearEndTested(doc, l)) {
        out.refusal = OutwardDateTest(doc, l);
        return out;
    }
    const DayAndYearEnd b = BothBalances(doc, l);
    if (b.yearEnd < l.issue) {
        const QString question = QStringLiteral("Issuing quantity is more than balance quantity\r") +
                                 QStringLiteral("Product Name : ") + l.prdName + QLatin1Char('\r') +
                                 QStringLiteral("Balance quantity : ") + Num(b.yearEnd) + QLatin1Char('\r') +
                                 QStringLiteral("Issuing quantity : ") + Num(l.issue) + QLatin1Char('\r') +
                                 QStringLiteral("Do you want to continue");
        if (!ask(question, kMessage)) {
            // Declining is still a refusal and has to stop the entry; its text is empty because
            // the user has just answered a box.
            out.refusal = lib::Refuse(QString(), QString()).Focusing("FG");
            return out;
        }
        // The balance kept is the one the question showed, which the save later compares with a
        // fresh reading.
        out.overIssue = OverIssue{l.prdName, b.yearEnd, l.issue, l.prdEntId, doc.gdnId};
    }
    // A Yes covers the year's end only. With 5 on the date, 10 at the year's end and an issue of
    // 12, the user accepts 12 against 10 and is then refused on the date. Both fields are set in
    // that case, so the refusal must be looked at before the over-issue is used.
    out.refusal = DateRefusal(doc, l, b.day);
    return out;
}

void SaveStkLog(db::Connection& cn, const QString& docKind, const QString& prefix, std::int32_t docNo,
                const QDate& docDate, const QString& party, const QString& /*product*/, double balance, double quantity)
{
    lib::AppState& s = App::state();
    const QString table = db::Qualified(db::schema::StockLog, "StkLog");
    // The key is read through the same connection that inserts the row, so rows this save has
    // already logged are counted and several over-issues get different keys.
    const std::int64_t id = lib::GetNextIdOrThrow(cn, QStringLiteral("Select Max(StkLogId) from ") + table);
    const QString user =
        s.cnSecurity.IsOpen()
            ? lib::GetScalarOrThrow(s.cnSecurity, QStringLiteral("Select UserName from UserMst where UserId = ?"),
                                    {s.intUserId})
                  .toString()
            : QString();
    // The clock is read once, so the entry date and time belong to the same moment even around
    // midnight.
    const QDateTime now = sys::Now();
    cn.Execute(QStringLiteral("Insert Into ") + table +
                   QStringLiteral(" (StkLogId, NewId, CompName, DocType, DocPref, DocNo, DocDate, Party, BalQty, IssQty, "
                                  "EntryDate, EntryTime, UserName) values (?,?,?,?,?,?,?,?,?,?,?,?,?)"),
               {id, s.intNewId, s.strCompName, docKind, prefix, docNo, docDate.toString(QStringLiteral("dd-MM-yyyy")),
                party, balance, quantity, now.date().toString(QStringLiteral("dd-MM-yyyy")),
                now.time().toString(QStringLiteral("HH:mm")), user});
}

} // namespace entries
