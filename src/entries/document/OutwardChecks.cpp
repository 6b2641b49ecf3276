#include "entries/document/OutwardChecks.h"

#include "lib/AppState.h"
#include "lib/BatchQty.h"
#include "lib/StockOnHand.h"
#include "lib/StockSums.h"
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

double BatchBalanceBeside(std::int32_t prdEntId, std::int32_t gdnId, const QDate& date, int docId, std::int32_t spId,
                          const QDate& ownUpTo)
{
    lib::AppState& s = App::state();
    const double stock =
        lib::BatchOnHandOrThrow(s.cnYear, s.intNewId, s.intOldId, prdEntId, date, {std::int16_t(gdnId), s.intLocId});
    // The document's own stored movements of the batch count back, when they were counted out
    // (a document saved with "Don't Update Stock" took nothing).
    const double own =
        lib::GetScalarOrThrow(s.cnYear,
                              QStringLiteral("Select sum(d.BasQty) from PrdEntDet d, SP where d.SPId = SP.SPId And "
                                             "SP.UpStk = '1' And d.DocId = ? And d.PrdEntId = ? And d.GdnId = ? And "
                                             "d.LocId = ? And d.DocDate < ? And d.SPId = ?"),
                              {docId, prdEntId, gdnId, s.intLocId, ownUpTo.addDays(1), spId})
            .toDouble();
    return lib::R2(stock + own);
}

namespace {

bool DateTested(const OutwardDoc& doc, const OutwardLine& l)
{
    const bool earlier = doc.loadedDate.isValid() && doc.docDate < doc.loadedDate;
    return doc.movesStock && (l.Raised() || earlier);
}

bool YearEndTested(const OutwardDoc& doc, const OutwardLine& l)
{
    return doc.movesStock && l.Raised();
}

double DayBalance(const OutwardDoc& doc, const OutwardLine& l)
{
    return BatchBalanceBeside(l.prdEntId, doc.gdnId, doc.docDate, doc.docId, doc.spId, doc.docDate);
}

double YearEndBalance(const OutwardDoc& doc, const OutwardLine& l)
{
    return BatchBalanceBeside(l.prdEntId, doc.gdnId, App::state().dtYrToDt, doc.docId, doc.spId, doc.docDate);
}

// The year-end balance of a line whose balance on the document's day was read: the same
// figure when nothing is dated after the day, else read.
double YearEndBalance(const OutwardDoc& doc, const OutwardLine& l, double dayBalance, bool later)
{
    return later ? YearEndBalance(doc, l) : dayBalance;
}

bool LaterOf(const OutwardDoc& doc)
{
    return doc.laterMoves ? *doc.laterMoves : MovesAfterDay(doc.docDate);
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

std::optional<lib::Refusal> YearEndRefusal(const OutwardDoc& doc, const OutwardLine& l,
                                           const std::vector<OverIssue>& accepted, double balance)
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

bool MovesAfterDay(const QDate& day)
{
    const lib::AppState& s = App::state();
    if (!day.isValid() || !s.dtYrToDt.isValid() || day > s.dtYrToDt)
        return true;
    static const QString kSql = QStringLiteral("Select ") + lib::MovesFromSql();
    return lib::GetScalarOrThrow(App::state().cnYear, kSql, {lib::stock::DayAfter(day)}).toInt() != 0;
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
    return YearEndRefusal(doc, l, accepted, YearEndBalance(doc, l));
}

std::optional<lib::Refusal> OutwardGuard(const std::vector<OutwardIssue>& issues, const std::vector<OverIssue>& accepted,
                                         int* at)
{
    // Whether anything is dated after a document day, asked once a day (the lines of a save
    // share theirs).
    std::optional<std::pair<QDate, bool>> later;
    const auto laterOn = [&later](const OutwardDoc& doc) {
        if (!later || later->first != doc.docDate)
            later = std::pair{doc.docDate, LaterOf(doc)};
        return later->second;
    };
    for (size_t i = 0; i < issues.size(); ++i) {
        const OutwardIssue& is = issues[i];
        std::optional<lib::Refusal> refused;
        std::optional<double> day;
        if (DateTested(is.doc, is.line)) {
            day = DayBalance(is.doc, is.line);
            refused = DateRefusal(is.doc, is.line, *day);
        }
        if (!refused && YearEndTested(is.doc, is.line)) {
            const double yearEnd = day ? YearEndBalance(is.doc, is.line, *day, laterOn(is.doc))
                                       : YearEndBalance(is.doc, is.line);
            refused = YearEndRefusal(is.doc, is.line, accepted, yearEnd);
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
    std::optional<double> yearEnd;
    if (YearEndTested(doc, l)) {
        const double balance = YearEndBalance(doc, l);
        yearEnd = balance;
        if (balance < l.issue) {
            const QString question = QStringLiteral("Issuing quantity is more than balance quantity\r") +
                                     QStringLiteral("Product Name : ") + l.prdName + QLatin1Char('\r') +
                                     QStringLiteral("Balance quantity : ") + Num(balance) + QLatin1Char('\r') +
                                     QStringLiteral("Issuing quantity : ") + Num(l.issue) + QLatin1Char('\r') +
                                     QStringLiteral("Do you want to continue");
            if (!ask(question, kMessage)) {
                out.refusal = lib::Refuse(QString(), QString()).Focusing("FG");
                return out;
            }
            out.overIssue = OverIssue{l.prdName, balance, l.issue, l.prdEntId, doc.gdnId};
        }
    }
    if (DateTested(doc, l))
        // With nothing dated after the day, the day's balance is the year end's just read.
        out.refusal = DateRefusal(doc, l, yearEnd && !LaterOf(doc) ? *yearEnd : DayBalance(doc, l));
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
