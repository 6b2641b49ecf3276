/*
 * Moves amounts between the two bill-wise tables of the year file: AgA1 holds a document's own
 * open item, AgA2 the adjustments made against such an item. Settling takes an amount off the
 * settling document's AgA1 row and records it in AgA2 against the chosen item; removing hands it
 * back through ReturnAmount and then deletes the AgA2 row. The lists are plain reads, so what they
 * show can be stale by the time of a save, which is why SettleItem asks PendingOf again before its
 * first write. The party look-ups go to the master file instead.
 */
#include "accounts/billwise/BillsAdjust.h"

#include "lib/DocType.h"
#include "lib/LibFun01.h"
#include "platform/db/Connection.h"
#include "platform/ui/MsgBox.h"
#include "printing/text/mdlTextPrint.h"

namespace billwise {

namespace {

const QString kNotBillWise = QStringLiteral("ActGrpType NOT in (") + kNoBillWiseTypes + QStringLiteral(")");

// Needs the recordset on a row with AgA1Id, DocDate, DocId, DocPref and DocNo. The amounts come
// from the caller because their meaning differs by list: pending twice for an open item, the
// adjusted sum and DocAmt for an adjusted one.
ListItem ItemOf(const db::Recordset& rs, Paise amount, Paise oriAmt)
{
    ListItem item;
    item.id = rs["AgA1Id"].toInt();
    item.date = rs["DocDate"].toDate();
    const std::int32_t docId = std::int32_t(rs["DocId"].toInt());
    item.docNo = DocNoText(docId, rs["DocPref"].toString(), rs["DocNo"].toInt());
    item.type = lib::GetDocType(docId);
    item.amount = amount;
    item.oriAmt = oriAmt;
    return item;
}

// The column name goes into the SQL as text, so it must be a fixed name from the code, as both
// callers pass; the user's text is bound. Both sides are trimmed and put in upper case, so " ab1 "
// finds "Ab1". The query has no order, so which of two accounts with the same text is taken is not
// fixed.
PartyMatch PartyBy(db::Connection& master, std::int32_t newId, const char* column, const QString& text)
{
    PartyMatch match;
    const std::int32_t id = std::int32_t(
        lib::GetScalarOrThrow(master,
                              QStringLiteral("Select ActId from ActMst where NewId = ? And UCASE(TRIM(%1)) = ?")
                                  .arg(QString::fromLatin1(column)),
                              {newId, text.trimmed().toUpper()})
            .toInt());
    if (id <= 0)
        return match;
    // actId stays 0 here, so a caller that tests only the id sees the account as not found;
    // notBillWise tells the two cases apart.
    if (!KeepsBillWise(master, id)) {
        match.notBillWise = true;
        return match;
    }
    db::Recordset rs = master.OpenRecordset(QStringLiteral("Select ActName, ActUsrCode1 from ActMst where ActId = ?"), {id});
    match.actId = id;
    match.name = rs.EOF_() ? QString() : rs[0].toString();
    match.code = rs.EOF_() ? QString() : rs[1].toString();
    return match;
}

lib::Refusal Refusal(const QString& text)
{
    return lib::Refuse(text, kAdjValidationTitle, ui::vbInformation);
}

// Returns an adjustment to its adjusting document, as the form does it.
void ReleaseAdjustment(db::Connection& year, std::int32_t newId, std::int32_t locId, const StoredAdj& adj)
{
    // A new item's AgA1Ext: eight characters of what the table gives a new row (nothing),
    // then the adjustment's own extension.
    ReturnAmount(year, adj, adj.adjAmt,
                 ReturnTo{newId, adj.oldId, locId, false, printing::QnSpcmnge(8, QString(), 0) + adj.agA2Ext});
}

} // namespace

// The adjusted sum comes from a subquery per item. Sum over no AgA2 rows is null, and the code
// counts on that reading as 0.
PartyItems LoadPartyItems(db::Connection& year, std::int32_t newId, std::int32_t oldId, std::int32_t actId)
{
    PartyItems out;
    db::Recordset rs = year.OpenRecordset(
        QStringLiteral("Select AgA1Id, DocDate, DocPref, DocNo, DocId, ActEffect, DocAmt, "
                       "(Select Sum(AdjAmt) from AgA2 where AgA2.NewId = AgA1.NewId And AgA2.AgA1Id = AgA1.AgA1Id) as Adj "
                       "from AgA1 where NewId = ? and OldId = ? And ActId = ? order by DocDate, AgA1Id"),
        {newId, oldId, actId});
    for (; !rs.EOF_(); rs.MoveNext()) {
        const Paise docAmt = ToPaise(rs["DocAmt"].toDouble());
        const Paise adjusted = ToPaise(rs["Adj"].toDouble());
        const Paise pending = docAmt - adjusted;
        // An item can land in two lists. With DocAmt 1000 and 400 adjusted, 600 is pending: it
        // shows as an open item of 600 and again among the adjusted ones as 400 of 1000. With all
        // 1000 adjusted it is only in the adjusted list, with nothing adjusted only in the open
        // one. With 1200 adjusted it is in no list and gets just the message.
        if (pending > 0) {
            const bool debit = rs["ActEffect"].toString() == kDebit;
            if (debit || rs["ActEffect"].toString() == kCredit) {
                (debit ? out.debits : out.credits).push_back(ItemOf(rs, pending, pending));
                (debit ? out.totDr : out.totCr) += pending;
            }
        } else if (pending < 0) {
            out.negatives << QStringLiteral("Negative differnce found for ") + rs["DocPref"].toString() +
                                 rs["DocNo"].toString();
        }
        if (pending >= 0 && docAmt != pending)
            out.adjusted.push_back(ItemOf(rs, adjusted, docAmt));
    }
    return out;
}

std::vector<ListItem> AdjustmentsOf(db::Connection& year, std::int32_t newId, std::int64_t agA1Id)
{
    std::vector<ListItem> out;
    for (const StoredAdj& adj : ReadAdjustments(
             year, QStringLiteral("Select * from AgA2 where NewId = ? And AgA1Id = ? order by DocDate, AgA2Id"),
             {newId, agA1Id})) {
        ListItem item;
        item.id = adj.agA2Id;
        item.date = adj.docDate;
        item.docNo = DocNoText(adj.docId, adj.docPref, adj.docNo);
        item.type = lib::GetDocType(adj.docId);
        item.amount = item.oriAmt = adj.adjAmt;
        out.push_back(item);
    }
    return out;
}

std::vector<PartyEntry> BillWiseParties(db::Connection& master, std::int32_t newId)
{
    std::vector<PartyEntry> out;
    for (db::Recordset rs = master.OpenRecordset(
             QStringLiteral("Select ActId, ActName from ActMst, ActGrpMst where ActMst.NewId = ? And "
                            "ActMst.ActGrpId = ActGrpMst.ActGrpId and ") +
                 kNotBillWise + QStringLiteral(" order by ActName"),
             {newId});
         !rs.EOF_(); rs.MoveNext())
        out.push_back({std::int32_t(rs[0].toInt()), rs[1].toString()});
    return out;
}

PartyMatch PartyByCode(db::Connection& master, std::int32_t newId, const QString& code)
{
    return PartyBy(master, newId, "ActUsrCode1", code);
}

PartyMatch PartyByName(db::Connection& master, std::int32_t newId, const QString& name)
{
    return PartyBy(master, newId, "ActName", name);
}

// Works in two passes inside one save: the first only checks, the second writes, so a refusal
// returns before anything has changed. Any chosenSide other than kDebit is taken as credit.
// chosenAmount is not checked here; it is only stored, as DocAmt of a new adjustment.
lib::Result<> SettleItem(db::Connection& year, std::int32_t newId, std::int32_t locId, const QString& chosenSide,
                         std::int64_t chosen, Paise chosenAmount, const std::vector<Settling>& settling)
{
    const bool debitChosen = chosenSide == kDebit;
    const QString side = debitChosen ? kCredit : kDebit;   // the side the settling items are of
    return RunBillWiseSave(year, [&]() -> lib::Result<> {
        // What is settled must still be open: read again under the write lock.
        Paise total = 0;
        for (const Settling& s : settling) {
            if (s.amount > PendingOf(year, s.agA1Id, newId, std::nullopt))
                return Refusal(QStringLiteral("Amount can not be more than original amount."));
            total += s.amount;
        }
        // The settling amounts together must fit in what the chosen item has open: against 1000
        // pending, 600 and 400 pass, 600 and 500 are refused.
        if (total > PendingOf(year, chosen, newId, std::nullopt))
            return Refusal(debitChosen ? QStringLiteral("Total of Cr amount is more than Adjusted Dr Amount.")
                                       : QStringLiteral("Total of Dr amount is more than Adjusted Cr Amount."));

        for (const Settling& s : settling) {
            db::Recordset rs = year.OpenRecordset(QStringLiteral("Select * from AgA1 where AgA1Id = ?"), {s.agA1Id});
            if (rs.EOF_())
                continue;
            const std::int32_t oldId = std::int32_t(rs["OldId"].toInt());
            const std::int32_t docId = std::int32_t(rs["DocId"].toInt());
            const QString docPref = rs["DocPref"].toString();
            const std::int64_t docNo = rs["DocNo"].toInt();
            // These ten values stand in the order of the columns LocId to ActEffect, which the
            // insert and the update below both follow; a change of order has to be made in all
            // three places. They describe the settling document, so the side is that of the
            // settling item.
            const db::Params from{locId,         docId,          docPref,         docNo,
                                  rs["DocDate"], rs["DueDate"],  rs["File1Id"],   rs["GrpId"],
                                  rs["ActId"],   side};
            const Paise docAmt = ToPaise(rs["DocAmt"].toDouble());
            rs.Close();

            // A document adjusts an item through one AgA2 row, so a second settling by the same
            // document has to find the first row. The document is known by DocId, prefix and
            // DocNo.
            const db::Value stored =
                lib::GetScalarOrThrow(year,
                                      QStringLiteral("Select AgA2Id from AgA2 where NewId = ? And OldId = ? And AgA1Id = ? "
                                                     "And DocId = ? And DocNo = ? And ") +
                                          PrefixCondition() + QStringLiteral(" And ActEffect = ? order by AgA2Id"),
                                      {newId, oldId, chosen, docId, docNo, PrefixKey(docPref), side})
                    .value();
            db::Params p = from;
            if (stored.isNull()) {
                const std::int64_t id = lib::GetNextIdOrThrow(year, QStringLiteral("Select max(AgA2Id) from AgA2"));
                p.insert(p.begin(), {id, chosen, newId, oldId, ToRupees(chosenAmount), ToRupees(s.amount)});
                year.Execute(QStringLiteral("Insert into AgA2 (AgA2Id, AgA1Id, NewId, OldId, DocAmt, AdjAmt, LocId, "
                                            "DocId, DocPref, DocNo, DocDate, DueDate, File1Id, GrpId, ActId, ActEffect, "
                                            "AgA2Ext) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '')"),
                             p);
            } else {
                const std::int64_t id = stored.toInt();
                // The stored amount grows by this one: 300 adjusted before and 200 settled now
                // give 500. The row's DocAmt stays as first written.
                const Paise adjAmt = ToPaise(
                    lib::GetScalarOrThrow(year, QStringLiteral("Select AdjAmt from AgA2 where AgA2Id = ?"), {id}).toDouble());
                p.insert(p.begin(), {chosen, ToRupees(adjAmt + s.amount)});
                p.push_back(id);
                year.Execute(QStringLiteral("Update AgA2 set AgA1Id = ?, AdjAmt = ?, LocId = ?, DocId = ?, DocPref = ?, "
                                            "DocNo = ?, DocDate = ?, DueDate = ?, File1Id = ?, GrpId = ?, ActId = ?, "
                                            "ActEffect = ?, AgA2Ext = '' where AgA2Id = ?"),
                             p);
            }
            // The settling document's own item gives the amount up.
            const Paise left = docAmt - s.amount;
            // What is left counts from DocAmt, not from the pending amount. An item of 500 that
            // gives 500 is deleted; one that gives 200 stays at 300. If 100 of the 500 is itself
            // adjusted, at most 400 can be given, and a row of 100 remains to carry that
            // adjustment.
            if (left == 0)
                year.Execute(QStringLiteral("Delete from AgA1 where AgA1Id = ?"), {s.agA1Id});
            else
                year.Execute(QStringLiteral("Update AgA1 set DocAmt = ? where AgA1Id = ?"), {ToRupees(left), s.agA1Id});
        }
        return {};
    });
}

namespace {

// Each id's adjustments (read by `rows`) go back to their documents, then `remove` deletes them.
lib::Result<> ReleaseEach(db::Connection& year, std::int32_t newId, std::int32_t locId,
                          const std::vector<std::int64_t>& ids, const char* rows, const char* remove)
{
    // `rows` and `remove` each take the id as their one parameter and must cover the same AgA2
    // rows, or an amount would go back while its row stayed. All ids share one save, so a failure
    // on the third also undoes the first two.
    return RunBillWiseSave(year, [&]() -> lib::Result<> {
        for (const std::int64_t id : ids) {
            // The amounts go back before the delete because they are read from the very rows it
            // removes. An id without rows releases nothing.
            for (const StoredAdj& adj : ReadAdjustments(year, QString::fromLatin1(rows), {id}))
                ReleaseAdjustment(year, newId, locId, adj);
            year.Execute(QString::fromLatin1(remove), {id});
        }
        return {};
    });
}

} // namespace

lib::Result<> RemoveItemAdjustments(db::Connection& year, std::int32_t newId, std::int32_t locId,
                                    const std::vector<std::int64_t>& agA1Ids)
{
    return ReleaseEach(year, newId, locId, agA1Ids, "Select * from AgA2 where AgA1Id = ? order by AgA2Id",
                       "Delete from AgA2 where AgA1Id = ?");
}

lib::Result<> RemoveAdjustments(db::Connection& year, std::int32_t newId, std::int32_t locId,
                                const std::vector<std::int64_t>& agA2Ids)
{
    return ReleaseEach(year, newId, locId, agA2Ids, "Select * from AgA2 where AgA2Id = ?",
                       "Delete from AgA2 where AgA2Id = ?");
}

} // namespace billwise
