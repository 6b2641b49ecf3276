#include "entries/document/OutwardChecks.h"

#include "lib/AppState.h"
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

// What the document (spId, of type docId) took of the batch in the godown up to ownUpTo, when
// it was counted out (a document saved with "Don't Update Stock" took nothing); a new document
// has taken nothing.
double OwnIssue(std::int32_t prdEntId, std::int32_t gdnId, int docId, std::int32_t spId, const QDate& ownUpTo)
{
    if (spId <= 0)
        return 0;
    lib::AppState& s = App::state();
    return lib::GetScalarOrThrow(s.cnYear,
                                 QStringLiteral("Select sum(d.BasQty) from PrdEntDet d, SP where d.SPId = SP.SPId And "
                                                "SP.UpStk = '1' And d.DocId = ? And d.PrdEntId = ? And d.GdnId = ? And "
                                                "d.LocId = ? And d.DocDate < ? And d.SPId = ?"),
                                 {docId, prdEntId, gdnId, s.intLocId, ownUpTo.addDays(1), spId})
        .toDouble();
}

// The line's balances beside the document on its date and at the year's end, in one read.
struct LineBalances {
    double onDate = 0;
    double atYearEnd = 0;
};

LineBalances BalancesBeside(const OutwardDoc& doc, std::int32_t prdEntId)
{
    lib::AppState& s = App::state();
    const std::array<double, 2> stock = lib::BatchOnHandOrThrow(s.cnYear, s.intNewId, s.intOldId, prdEntId,
                                                                {doc.docDate, s.dtYrToDt},
                                                                {std::int16_t(doc.gdnId), s.intLocId});
    const double own = OwnIssue(prdEntId, doc.gdnId, doc.docId, doc.spId, doc.docDate);
    return {lib::R2(stock[0] + own), lib::R2(stock[1] + own)};
}

// The date test applies to a line issuing more than it held, and to every line of a document
// dated before its loaded date; the year-end test to a line issuing more than it held.
bool TestsDate(const OutwardDoc& doc, const OutwardLine& l)
{
    return doc.movesStock && (l.Raised() || (doc.loadedDate.isValid() && doc.docDate < doc.loadedDate));
}

bool TestsYearEnd(const OutwardDoc& doc, const OutwardLine& l)
{
    return doc.movesStock && l.Raised();
}

std::optional<lib::Refusal> DateRefusal(const OutwardDoc& doc, const OutwardLine& l, double balance)
{
    if (balance >= l.issue)
        return std::nullopt;
    const QString tail = QStringLiteral(" Balance Qty: ") + Num(balance) + QLatin1Char(' ') + doc.issueCaption +
                         QStringLiteral(": ") + Num(l.issue);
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

std::optional<lib::Refusal> YearEndRefusal(const OutwardDoc& doc, const OutwardLine& l, double balance,
                                           const std::vector<OverIssue>& accepted)
{
    if (balance >= l.issue)
        return std::nullopt;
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
    // The document's own stored movements of the batch count back.
    return lib::R2(stock + OwnIssue(prdEntId, gdnId, docId, spId, ownUpTo));
}

std::optional<lib::Refusal> OutwardDateTest(const OutwardDoc& doc, const OutwardLine& l)
{
    if (!TestsDate(doc, l))
        return std::nullopt;
    return DateRefusal(doc, l, BatchBalanceBeside(l.prdEntId, doc.gdnId, doc.docDate, doc.docId, doc.spId, doc.docDate));
}

std::optional<lib::Refusal> OutwardYearEndTest(const OutwardDoc& doc, const OutwardLine& l,
                                               const std::vector<OverIssue>& accepted)
{
    if (!TestsYearEnd(doc, l))
        return std::nullopt;
    return YearEndRefusal(
        doc, l, BatchBalanceBeside(l.prdEntId, doc.gdnId, App::state().dtYrToDt, doc.docId, doc.spId, doc.docDate),
        accepted);
}

std::optional<lib::Refusal> OutwardGuard(const std::vector<OutwardIssue>& issues, const std::vector<OverIssue>& accepted,
                                         int* at)
{
    for (size_t i = 0; i < issues.size(); ++i) {
        const OutwardIssue& is = issues[i];
        std::optional<lib::Refusal> refused;
        if (TestsYearEnd(is.doc, is.line)) {
            // Both tests apply (a line the year-end test takes is tested on the date too).
            const LineBalances b = BalancesBeside(is.doc, is.line.prdEntId);
            refused = DateRefusal(is.doc, is.line, b.onDate);
            if (!refused)
                refused = YearEndRefusal(is.doc, is.line, b.atYearEnd, accepted);
        } else {
            refused = OutwardDateTest(is.doc, is.line);
        }
        if (refused) {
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
    if (!TestsYearEnd(doc, l)) {
        out.refusal = OutwardDateTest(doc, l);
        return out;
    }
    const LineBalances b = BalancesBeside(doc, l.prdEntId);
    if (b.atYearEnd < l.issue) {
        const QString question = QStringLiteral("Issuing quantity is more than balance quantity\r") +
                                 QStringLiteral("Product Name : ") + l.prdName + QLatin1Char('\r') +
                                 QStringLiteral("Balance quantity : ") + Num(b.atYearEnd) + QLatin1Char('\r') +
                                 QStringLiteral("Issuing quantity : ") + Num(l.issue) + QLatin1Char('\r') +
                                 QStringLiteral("Do you want to continue");
        if (!ask(question, kMessage)) {
            out.refusal = lib::Refuse(QString(), QString()).Focusing("FG");
            return out;
        }
        out.overIssue = OverIssue{l.prdName, b.atYearEnd, l.issue, l.prdEntId, doc.gdnId};
    }
    out.refusal = DateRefusal(doc, l, b.onDate);
    return out;
}

void SaveStkLog(db::Connection& cn, const QString& docKind, const QString& prefix, std::int32_t docNo,
                const QDate& docDate, const QString& party, const QString& /*product*/, double balance, double quantity)
{
    lib::AppState& s = App::state();
    const QString table = db::Qualified(db::schema::StockLog, "StkLog");
    const std::int64_t id = lib::GetNextIdOrThrow(cn, QStringLiteral("Select Max(StkLogId) from ") + table);
    const QString user =
        s.cnSecurity.IsOpen()
            ? lib::GetScalarOrThrow(s.cnSecurity, QStringLiteral("Select UserName from UserMst where UserId = ?"),
                                    {s.intUserId})
                  .toString()
            : QString();
    const QDateTime now = sys::Now();
    cn.Execute(QStringLiteral("Insert Into ") + table +
                   QStringLiteral(" (StkLogId, NewId, CompName, DocType, DocPref, DocNo, DocDate, Party, BalQty, IssQty, "
                                  "EntryDate, EntryTime, UserName) values (?,?,?,?,?,?,?,?,?,?,?,?,?)"),
               {id, s.intNewId, s.strCompName, docKind, prefix, docNo, docDate.toString(QStringLiteral("dd-MM-yyyy")),
                party, balance, quantity, now.date().toString(QStringLiteral("dd-MM-yyyy")),
                now.time().toString(QStringLiteral("HH:mm")), user});
}

} // namespace entries
