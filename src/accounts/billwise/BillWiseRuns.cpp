/*
 * Turns a party's or a group's open items into work rows and stores them in TmpBW under a run key.
 * The pending, group and ageing fills share one path: an ItemFilter goes to ReadOutstandingItems,
 * then BalanceRows drops the settled items and a lambda adds that fill's amounts. The adjusted
 * fill runs its own join of AgA1 and AgA2, so it also shows items whose balance is zero. Sums are
 * taken in Paise and become rupees only on the way into a row. UpdAgGrpId has to run before
 * GroupBills if a changed account group is to count.
 */
#include "accounts/billwise/BillWiseRuns.h"

#include "accounts/billwise/OutstandingItems.h"
#include "lib/DocIdLists.h"
#include "lib/LibFun01.h"
#include "lib/RunKeys.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "platform/ui/MsgBox.h"

#include <QHash>
#include <algorithm>
#include <cmath>

namespace billwise {

namespace {

const QString kValidation = QStringLiteral("Validation message");

// The row every fill starts from: the item's identity, dates and type.
WorkRow ItemWorkRow(const OutstandingItem& it, const QHash<int, QString>& types)
{
    WorkRow r;
    r.docType = types.value(it.docId);
    r.docPref = it.docPref;
    r.docNo = it.docNo;
    r.docDate = it.docDate;
    r.dueDate = it.dueDate;
    return r;
}

// Both AdjustingTotals and the lookup in PendingBills build their keys here, so spelling
// differences in the prefix do not part a document from its amount: type 5, prefix " ab", number
// 12 gives "5|AB|12".
QString IdentityKey(std::int32_t docId, const QString& pref, std::int64_t docNo)
{
    return QStringLiteral("%1|%2|%3").arg(docId).arg(pref.trimmed().toUpper()).arg(docNo);
}

// What each document of the party carries as an adjusting document (AgA2.DocAmt), by its
// identity (type, trimmed prefix in capitals, number).
QHash<QString, Paise> AdjustingTotals(db::Connection& year, const PartyCriteria& c)
{
    QHash<QString, Paise> totals;
    for (db::Recordset rs = year.OpenRecordset(
             QStringLiteral("Select DocId, DocPref, DocNo, DocAmt from AgA2 where NewId = ? And OldId = ? And ActId = ? "
                            "order by AgA2Id"),
             {c.newId, c.oldId, c.actId});
         !rs.EOF_(); rs.MoveNext()) {
        const QString key = IdentityKey(std::int32_t(rs[0].toInt()), rs[1].toString(), rs[2].toInt());
        // A document can have several AgA2 rows. The first by AgA2Id supplies the amount and later
        // ones are passed over, not added: two rows of 500 give 500, not 1000.
        if (!totals.contains(key))
            totals.insert(key, ToPaise(rs[3].toDouble()));
    }
    return totals;
}

const char* ClassList(BillClass bills)
{
    switch (bills) {
    case BillClass::Sales: return lib::kSalDocIds;
    case BillClass::Purchase: return lib::kPurDocIds;
    case BillClass::All: break;
    }
    // All yields null instead of a list, since that run takes every document type.
    return nullptr;
}

// The party's items as on the run's date.
ItemFilter PartyFilter(const PartyCriteria& c)
{
    ItemFilter f;
    f.newId = c.newId;
    f.oldId = c.oldId;
    f.locId = c.locId;
    f.actId = c.actId;
    f.asOn = c.asOn;
    return f;
}

// The work rows of the items that carry a balance: each starts from ItemWorkRow and `finish`
// adds the fill's own amounts. found says whether any item matched at all.
template <class Finish>
WorkFill BalanceRows(const std::vector<OutstandingItem>& items, db::Connection& datSet, Finish finish)
{
    WorkFill fill;
    // Set before settled items are dropped, so a party whose three items all have balance 0
    // returns found with no rows, which differs from a party without items.
    fill.found = !items.empty();
    if (items.empty())
        return fill;
    fill.rows.reserve(items.size());
    // Read once for the whole fill, and only after the empty check, so a run without items costs
    // no catalogue query.
    const QHash<int, QString> types = CatalogueDocTypes(datSet);
    for (const OutstandingItem& it : items) {
        if (it.balance == 0)
            continue;
        WorkRow r = ItemWorkRow(it, types);
        finish(it, r);
        fill.rows.push_back(std::move(r));
    }
    return fill;
}

} // namespace

QHash<int, QString> CatalogueDocTypes(db::Connection& datSet)
{
    QHash<int, QString> types;
    for (db::Recordset rs = datSet.OpenRecordset(QStringLiteral("Select DocId, DocType from DocIdDef")); !rs.EOF_();
         rs.MoveNext())
        types.insert(int(rs[0].toInt()), rs[1].toString());
    return types;
}

double BillInterest(double balAmt, double rate, const QDate& dueDate, const QDate& asOn, std::int32_t docId)
{
    // An item without a due date, or a run without an as-on date, counts zero days and so bears no
    // interest.
    const qint64 days = dueDate.isValid() && asOn.isValid() ? dueDate.daysTo(asOn) : 0;
    // Simple interest on a 365-day year: 10000 at 18 percent, 30 days overdue, is 10000 * 18 / 100
    // / 365 * 30 = 147.95 after rounding.
    double interest = balAmt * rate / 100.0 / 365.0 * double(days);
    // PendingBills passes credit balances below zero, so a purchase bill of -10000 comes out at
    // -147.95 above and is turned into 147.95 here.
    if (lib::InDocIdList(lib::kPurDocIds, docId))
        interest = -interest;
    else if (!lib::InDocIdList(lib::kSalDocIds, docId))
        interest = 0;
    return lib::RoundAmt(interest, 2);
}

WorkFill PendingBills(db::Connection& year, db::Connection& datSet, const PartyCriteria& c)
{
    ItemFilter f = PartyFilter(c);
    f.docClass = ClassList(c.bills);
    const std::vector<OutstandingItem> items = ReadOutstandingItems(year, f);
    if (items.empty())
        return {};
    // Read after the empty check and once for all items; the lambda below then needs only a hash
    // lookup for each item.
    const QHash<QString, Paise> adjusting = AdjustingTotals(year, c);
    return BalanceRows(items, datSet, [&](const OutstandingItem& it, WorkRow& r) {
        const double sign = it.actEffect == kCredit ? -1.0 : 1.0;
        // The default 0 stands for a document with no AgA2 row and lets the item's own amount win
        // the comparison. With 800 on the item and 1000 in AgA2, DocAmt is 1000, or -1000 for a
        // credit item.
        const Paise asAdjusting = adjusting.value(IdentityKey(it.docId, it.docPref, it.docNo), 0);
        r.docAmt = sign * ToRupees(std::max(it.docAmt, asAdjusting));
        r.balAmt = sign * ToRupees(it.balance);
        r.account = QString();
        r.curDate = c.asOn;
        // Uses the signed balance, not the stored one; BillInterest relies on that sign for
        // purchase bills.
        r.interest = BillInterest(r.balAmt, c.rate, it.dueDate, c.asOn, it.docId);
        // A pending row has no adjusting document, so these columns get empty text, zeros and the
        // criteria's today rather than being left unset.
        r.docTypeA = QString();
        r.docPrefA = QString();
        r.docNoA = 0;
        r.docDateA = c.today;
        r.adjAmt = 0.0;
    });
}

WorkFill AdjustedBills(db::Connection& year, db::Connection& datSet, const PartyCriteria& c)
{
    WorkFill fill;
    // The inner Select sums the item's adjustments up to the as-on date, so the total is the same
    // on each of its rows. Its placeholder comes first in the text, which is why asOn leads the
    // parameter list; the other two asOn values limit the item and the adjustment dates.
    db::Recordset rs = year.OpenRecordset(
        QStringLiteral("Select a.AgA1Id, a.DocId, a.DocPref, a.DocNo, a.DocDate, a.DueDate, a.DocAmt, "
                       "g.DocId, g.DocPref, g.DocNo, g.DocDate, g.AdjAmt, "
                       "(Select Sum(s.AdjAmt) from AgA2 s where s.AgA1Id = a.AgA1Id And s.DocDate <= ?) "
                       "from AgA1 a, AgA2 g where a.ActId = ? And a.NewId = ? And a.OldId = ? And a.LocId = ? "
                       "And a.AgA1Id = g.AgA1Id And a.DocDate <= ? And g.DocDate <= ? order by a.AgA1Id, g.AgA2Id"),
        {c.asOn, c.actId, c.newId, c.oldId, c.locId, c.asOn, c.asOn});
    if (rs.EOF_())
        return fill;
    fill.found = true;
    const QHash<int, QString> types = CatalogueDocTypes(datSet);
    for (; !rs.EOF_(); rs.MoveNext()) {
        WorkRow r;
        // Carries the item's AgA1Id, because one item yields as many rows as it has adjustments
        // and its other columns repeat on them.
        r.agId = rs[0].toInt();
        r.docType = types.value(std::int32_t(rs[1].toInt()));
        r.docPref = rs[2].toString();
        r.docNo = rs[3].toInt();
        r.docDate = rs[4].toDate();
        r.dueDate = rs[5].toDate();
        const Paise docAmt = ToPaise(rs[6].toDouble());
        r.docAmt = ToRupees(docAmt);
        r.docTypeA = types.value(std::int32_t(rs[7].toInt()));
        r.docPrefA = rs[8].toString();
        r.docNoA = rs[9].toInt();
        r.docDateA = rs[10].toDate();
        r.adjAmt = ToRupees(ToPaise(rs[11].toDouble()));
        // The balance after all counted adjustments, not a running one: an item of 1000 adjusted
        // by 300 and 200 shows 500 on both rows.
        r.balAmt = ToRupees(docAmt - ToPaise(rs[12].toDouble()));
        fill.rows.push_back(std::move(r));
    }
    return fill;
}

std::vector<std::pair<QString, QString>> LetterAddress(db::Connection& master, std::int32_t actId)
{
    // Pairs each template formula with its ActDet column. The column names go into the SQL text,
    // as a name cannot be a bound parameter, so they must stay fixed literals like these; only the
    // account id is bound.
    const std::pair<const char*, const char*> fields[] = {
        {"ActAdd1", "MAdd1"}, {"ActAdd2", "MAdd2"}, {"ActAdd3", "MAdd3"}, {"ActCity", "MCity"}, {"ActPhone", "MPhoneO"}};
    std::vector<std::pair<QString, QString>> address;
    for (const auto& [formula, column] : fields)
        address.emplace_back(QString::fromLatin1(formula),
                             lib::GetScalarOrThrow(master,
                                                   QStringLiteral("Select %1 from ActDet where ActId = ?").arg(QLatin1String(column)),
                                                   {actId})
                                 .value()
                                 .toString());
    return address;
}

void UpdAgGrpId(db::Connection& year, db::Connection& master, std::int32_t newId)
{
    // Present group by account, limited to the accounts of newId. An account missing from this map
    // is left as it is in the year file.
    QHash<std::int64_t, std::int64_t> groups;
    for (db::Recordset rs = master.OpenRecordset(QStringLiteral("Select ActId, ActGrpId from ActMst where NewId = ?"),
                                                 {newId});
         !rs.EOF_(); rs.MoveNext())
        groups.insert(rs[0].toInt(), rs[1].toInt());

    // The accounts whose items or adjustments carry another group than their present one, read
    // without the write lock: a run with nothing to move writes nothing and takes no lock, so
    // it neither waits for another computer's save nor holds one up.
    std::vector<std::int64_t> moved;
    for (const char* sql : {"Select distinct ActId, GrpId from AgA1", "Select distinct ActId, GrpId from AgA2"})
        for (db::Recordset rs = year.OpenRecordset(QString::fromLatin1(sql)); !rs.EOF_(); rs.MoveNext()) {
            const auto group = groups.constFind(rs[0].toInt());
            // A Null group counts as a different one, so rows that never received a group are
            // picked up too.
            if (group != groups.cend() && (rs[1].isNull() || rs[1].toInt() != *group))
                moved.push_back(group.key());
        }
    if (moved.empty())
        return;
    // An account can be listed more than once, from both tables or from several old groups in one
    // table; sorting first lets unique drop the repeats, so each account is updated once.
    std::sort(moved.begin(), moved.end());
    moved.erase(std::unique(moved.begin(), moved.end()), moved.end());
    db::Transaction tr(year);
    for (const std::int64_t actId : moved) {
        const std::int64_t grpId = groups.value(actId);
        // "is not" treats Null as a comparable value, so rows with a Null GrpId are updated as
        // well; "<>" would pass over them. Rows already in the right group stay untouched.
        year.Execute(QStringLiteral("Update AgA1 set GrpId = ? where ActId = ? And GrpId is not ?"), {grpId, actId, grpId});
        year.Execute(QStringLiteral("Update AgA2 set GrpId = ? where ActId = ? And GrpId is not ?"), {grpId, actId, grpId});
    }
    tr.Commit();
}

WorkFill GroupBills(db::Connection& year, db::Connection& master, db::Connection& datSet, const GroupCriteria& c)
{
    ItemFilter f;
    f.newId = c.newId;
    f.oldId = c.oldId;
    f.locId = c.locId;
    f.grpId = c.grpId;
    f.asOn = c.asOn;
    f.byDueDate = true;
    // With both sides wanted, the filter's side stays unset. Otherwise it also applies to the
    // class reads below, so sales-only receivables must be sales documents and debit items.
    if (c.sides == Sides::Receivable)
        f.side = kDebit;
    else if (c.sides == Sides::Payable)
        f.side = kCredit;

    std::vector<OutstandingItem> items;
    if (!c.salesPurchaseOnly) {
        items = ReadOutstandingItems(year, f);
    } else {
        // Receivables are the sales bills, payables the purchase bills, both sides both classes.
        if (c.sides != Sides::Payable) {
            f.docClass = lib::kSalDocIds;
            items = ReadOutstandingItems(year, f);
        }
        if (c.sides != Sides::Receivable) {
            // The filter is reused and its class overwritten, so this second read brings only the
            // purchase documents, kept apart until the insert.
            f.docClass = lib::kPurDocIds;
            std::vector<OutstandingItem> more = ReadOutstandingItems(year, f);
            items.insert(items.end(), more.begin(), more.end());
            // Each read is ordered by itself, but the appended list is not, so the due-date order
            // is restored here. Equal due dates fall back to the item id: ids 9 and 4 due the same
            // day come out as 4, 9. An item with no due date sorts first, as an invalid QDate is
            // less than a valid one.
            std::stable_sort(items.begin(), items.end(), [](const OutstandingItem& a, const OutstandingItem& b) {
                return a.dueDate != b.dueDate ? a.dueDate < b.dueDate : a.agA1Id < b.agA1Id;
            });
        }
    }
    if (items.empty())
        return {};
    QHash<std::int32_t, QString> names;
    // Names come from the master's present groups, while the items were chosen by the group stored
    // in the year file; an account found only in the latter gets an empty name.
    for (db::Recordset rs = master.OpenRecordset(QStringLiteral("Select ActId, ActName from ActMst where ActGrpId = ?"),
                                                 {c.grpId});
         !rs.EOF_(); rs.MoveNext())
        names.insert(std::int32_t(rs[0].toInt()), rs[1].toString());
    return BalanceRows(items, datSet, [&](const OutstandingItem& it, WorkRow& r) {
        // Credit items go below zero so that receivables and payables can stand in one list and
        // net against each other. Unlike PendingBills, DocAmt is the item's own amount, and no
        // interest is set.
        const double sign = it.actEffect == kCredit ? -1.0 : 1.0;
        r.docAmt = sign * ToRupees(it.docAmt);
        r.balAmt = sign * ToRupees(it.balance);
        r.curDate = c.asOn;
        r.account = names.value(it.actId);
    });
}

WorkFill AgeingBills(db::Connection& year, db::Connection& datSet, const PartyCriteria& c, const QString& side)
{
    ItemFilter f = PartyFilter(c);
    // One side only, so the amounts need no sign to tell debit from credit.
    f.side = side;
    return BalanceRows(ReadOutstandingItems(year, f), datSet, [&](const OutstandingItem& it, WorkRow& r) {
        r.docAmt = ToRupees(it.docAmt);
        r.balAmt = ToRupees(it.balance);
        r.curDate = c.asOn;
    });
}

std::int64_t WriteWorkRun(db::Connection& dataWork, std::int64_t oldKey, const std::vector<WorkRow>& rows)
{
    // Seventeen placeholders for eighteen columns, as Ext is always written as empty text. The
    // value list below must keep the order of the columns.
    const QString insert = QStringLiteral(
        "Insert into TmpBW (TmpBWId, AgId, Account, DocType, DocPref, DocNo, DocDate, DueDate, DocAmt, DocTypeA, "
        "DocPrefA, DocNoA, DocDateA, AdjAmt, BalAmt, CurDate, Interest, Ext) "
        "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '')");
    return lib::ReplaceWorkRun(dataWork, QStringLiteral("TmpBW"), QStringLiteral("TmpBWId"), oldKey,
                               [&](std::int64_t key) {
                                   // Rows go under the key handed in, never under oldKey. The
                                   // item's two dates are plain QDate fields, so an invalid one is
                                   // turned into Null here; the optional fields are db::Value
                                   // already.
                                   for (const WorkRow& r : rows)
                                       dataWork.Execute(
                                           insert, {key, r.agId, r.account, r.docType, r.docPref, r.docNo,
                                                    r.docDate.isValid() ? db::Value(r.docDate) : db::Value(),
                                                    r.dueDate.isValid() ? db::Value(r.dueDate) : db::Value(), r.docAmt,
                                                    r.docTypeA, r.docPrefA, r.docNoA, r.docDateA, r.adjAmt, r.balAmt,
                                                    r.curDate, r.interest});
                               });
}

void DeleteWorkRun(db::Connection& dataWork, std::int64_t key)
{
    lib::DeleteWorkRun(dataWork, QStringLiteral("TmpBW"), QStringLiteral("TmpBWId"), key);
}

lib::Result<> ChkIntRate(bool interestTicked, const QString& rateText)
{
    // Zero is refused along with negative rates, but the rate is looked at only when interest is
    // asked for.
    if (interestTicked && db::Val(rateText) <= 0)
        return lib::Refuse(QStringLiteral("You have asked to calculate interest but you have not given rate interest."),
                           QStringLiteral("Help message"), ui::vbInformation);
    return {};
}

lib::Result<> AgeingDaysValid(const QString& days1, const QString& days2, const QString& days3)
{
    if (days1.trimmed().isEmpty() && days2.trimmed().isEmpty() && days3.trimmed().isEmpty())
        return lib::Refuse(QStringLiteral("Please enter the ageing days."), kValidation, ui::vbInformation);
    const double a1 = db::Val(days1), a2 = db::Val(days2), a3 = db::Val(days3);
    if (a1 < 0 || a2 < 0 || a3 < 0)
        return lib::Refuse(QStringLiteral("Ageing days should not be less than zero"), QString(), 0);
    // A limit above 0 obliges the next one to be larger: 30, 60, 90 passes, 30, 30, 90 stops here,
    // and 30, 60, 0 stops at the third. A limit of 0 sets no demand on the next.
    if (a1 > 0 && a1 >= a2)
        return lib::Refuse(QStringLiteral("Second ageing days sould be more than first."), kValidation,
                           ui::vbInformation);
    if (a2 > 0 && a2 >= a3)
        return lib::Refuse(QStringLiteral("Third ageing days sould be more than second."), kValidation,
                           ui::vbInformation);
    return {};
}

QString AgeingDaysText(const QString& typed)
{
    const double v = db::Val(typed);
    const QString n = lib::NumText(v);
    // The leading space holds the place of the sign, as in Visual Basic's Str: 45 becomes " 45",
    // while -5 keeps its minus and gets no space.
    return v >= 0 ? QStringLiteral(" ") + n : n;
}

lib::Result<> DetailDatesValid(const QDate& from, const QDate& asOn)
{
    // Equal dates pass, giving a one-day report.
    if (from > asOn)
        return lib::Refuse(QStringLiteral("ToDate can not be smaller than From Date"), QString(), 0);
    return {};
}

} // namespace billwise
