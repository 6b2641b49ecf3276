/*
 * Settles a party's documents against each other: AgA1 holds each document's open item and AgA2
 * the amounts applied to such items. The listing functions build an AdjDoc from both tables, the
 * allocation functions change its rows in memory, and the save functions write it back inside
 * RunBillWiseSave, which turns a database error into a refusal. What is pending on an item is not
 * stored but worked out as its DocAmt less the sum of its AgA2 rows, so deleting an adjustment
 * reopens the item. Amounts are compared and added in whole paise and become rupees for the tables
 * and for display.
 */
#include "accounts/billwise/BillWise.h"

#include "lib/DocType.h"
#include "lib/AccountLookup.h"
#include "lib/LibFun01.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"
#include "platform/ui/MsgBox.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace billwise {

namespace {

// The literal is too large for a signed 32-bit integer, so the cast yields the negative number
// that SaveErrorRefusal compares with the error's number.
constexpr std::int32_t kErrNoTransaction = std::int32_t(0x8004D00E);

// A document's rows by its bill-wise identity: company, year, location, type, prefix, number
// and party, and the side when given; alias names the table ("g.").
QString IdentityWhere(bool withSide, const QString& alias = QString())
{
    // One arg call replaces each %1 in its string, and an empty alias leaves bare column names.
    // The order of the question marks is a contract with IdentityParams.
    QString where = QStringLiteral("%1NewId = ? And %1OldId = ? And %1LocId = ? And %1DocId = ? And ").arg(alias) +
                    PrefixCondition(alias) + QStringLiteral(" And %1DocNo = ? And %1ActId = ?").arg(alias);
    if (withSide)
        where += QStringLiteral(" And %1ActEffect = ?").arg(alias);
    return where;
}

// Values for IdentityWhere in the order of its placeholders; both calls must get the same
// withSide, or the count no longer matches. The prefix goes through PrefixKey because the
// condition compares a trimmed, upper-case column.
db::Params IdentityParams(const DocKey& k, bool withSide)
{
    db::Params p{k.newId, k.oldId, k.locId, k.docId, PrefixKey(k.docPref), k.docNo, k.actId};
    if (withSide)
        p.push_back(k.svActEff);
    return p;
}

// The item columns both listings read, in this order, followed by the adjusted sum "Adj".
// `alias` names the item table ("a.").
QString ItemColumns(const QString& alias = QString())
{
    return QStringLiteral("%1AgA1Id, %1DocDate, %1DocPref, %1DocNo, %1DocId, %1ActEffect, %1DocAmt").arg(alias);
}

// An item of the grid from a row whose item columns (ItemColumns, then "Adj") start at
// `first`. Read by position: a party may have hundreds of open items.
AdjRow ItemRow(const db::Recordset& rs, int first = 0)
{
    AdjRow row;
    row.agA1Id = rs[first].toInt();
    row.date = rs[first + 1].toDate();
    const std::int32_t docId = std::int32_t(rs[first + 4].toInt());
    row.docNo = DocNoText(docId, rs[first + 2].toString(), rs[first + 3].toInt());
    row.type = lib::GetDocType(docId);
    row.drCr = rs[first + 5].toString() == kDebit ? QStringLiteral("Dr") : QStringLiteral("Cr");
    // Each figure is rounded to paise before the subtraction, so no fraction survives: 500.00 with
    // 120.50 adjusted gives 50000 - 12050 = 37950.
    row.amount = ToPaise(rs[first + 6].toDouble()) - ToPaise(rs[first + 7].toDouble());
    return row;
}

// The party's items of the side to settle, oldest first, with their adjusted sums of the
// company and year. The document's own items (its identity, any side: an item its save
// releases when its side turned) are not among them: a document never settles itself. They
// are found once, by the document's number, not tested on every item of the party. The items
// are read through the party's items of that side alone (the ActId, ActEffect, DocDate index):
// a supplier's thousands of own items on account are never walked by each of its documents.
db::Recordset OpenItems(db::Connection& year, const DocKey& k)
{
    // Values bind in the order of the SQL text: company and year for the sum in the select list,
    // then the four of the outer where, then the identity of the excluded items.
    db::Params p{k.newId, k.oldId, k.actId, k.qnActEff, k.newId, k.oldId};
    const db::Params own = IdentityParams(k, false);
    p.insert(p.end(), own.begin(), own.end());
    return year.OpenRecordset(
        QStringLiteral("Select ") + ItemColumns() +
            QStringLiteral(", (Select Sum(AdjAmt) from AgA2 where AgA2.NewId = ? And AgA2.OldId = ? "
                           "And AgA2.AgA1Id = AgA1.AgA1Id) as Adj "
                           "from AgA1 where ActId = ? And ActEffect = ? And NewId = ? And OldId = ? And AgA1Id not in "
                           "(Select AgA1Id from AgA1 where ") +
            IdentityWhere(false) + QStringLiteral(") order by DocDate, AgA1Id"),
        p);
}

using lib::AccountName;

std::int32_t GroupOf(db::Connection& master, std::int32_t actId)
{
    return std::int32_t(
        lib::GetScalarOrThrow(master, QStringLiteral("Select ActGrpId from ActMst where ActId = ?"), {actId}).toInt());
}

// The document's own item of its own side (0 when it has none).
std::int64_t OwnItem(db::Connection& year, const DocKey& k)
{
    // The ordering makes the choice repeatable: if several rows match, the lowest AgA1Id is the
    // one that counts as the own item.
    return lib::GetScalarOrThrow(year,
                                 QStringLiteral("Select AgA1Id from AgA1 where ") + IdentityWhere(true) +
                                     QStringLiteral(" order by AgA1Id"),
                                 IdentityParams(k, true))
        .toInt();
}

Paise SumOf(db::Connection& year, const QString& sql, const db::Params& params)
{
    return ToPaise(lib::GetScalarOrThrow(year, sql, params).toDouble());
}

// What others applied to an item.
Paise AdjustedAgainst(db::Connection& year, std::int64_t agA1Id)
{
    // An id of 0, which OwnItem gives for no item, is answered without a query. The sum is not
    // limited to one company or year, unlike the one in OpenItems.
    return agA1Id > 0 ? SumOf(year, QStringLiteral("Select Sum(AdjAmt) from AgA2 where AgA1Id = ?"), {agA1Id}) : 0;
}

// Adds a new item with the document's identity, dates and voucher.
void AddOwnItem(db::Connection& year, const DocKey& k, std::int32_t grpId, Paise docAmt)
{
    // The id comes from the current maximum, so this read and the insert must stay inside the one
    // transaction the callers open through RunBillWiseSave. The item is stored on the side
    // svActEff, whereas OpenItems searches the side qnActEff.
    const std::int64_t id = lib::GetNextIdOrThrow(year, QStringLiteral("Select Max(AgA1Id) from AgA1"));
    year.Execute(QStringLiteral("Insert into AgA1 (AgA1Id, NewId, OldId, LocId, DocId, DocPref, DocNo, DocDate, "
                                "DueDate, File1Id, ActId, GrpId, ActEffect, DocAmt, DocRmk, AgA1Ext) "
                                "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '', '')"),
                 {id, k.newId, k.oldId, k.locId, k.docId, k.docPref, k.docNo, k.docDate, k.dueDate, k.file1Id,
                  k.actId, grpId, k.svActEff, ToRupees(docAmt)});
}

// Sets the own item's amount, deleting it at 0.
void SetItemAmount(db::Connection& year, std::int64_t agA1Id, Paise docAmt)
{
    // Amounts are integers here, so the test for 0 is exact and no item stays behind with a
    // rounding remainder.
    if (docAmt == 0)
        year.Execute(QStringLiteral("Delete from AgA1 where AgA1Id = ?"), {agA1Id});
    else
        year.Execute(QStringLiteral("Update AgA1 set DocAmt = ? where AgA1Id = ?"), {ToRupees(docAmt), agA1Id});
}

Paise ItemAmount(db::Connection& year, std::int64_t agA1Id)
{
    return SumOf(year, QStringLiteral("Select DocAmt from AgA1 where AgA1Id = ?"), {agA1Id});
}

// The row only decides whether the grid gets the focus; its number is not kept in the refusal, so
// ChkAdjust returns the index separately.
lib::Refusal Refusal(const char* text, int row = -1)
{
    lib::Refusal r = lib::Refuse(QString::fromLatin1(text), kAdjValidationTitle, ui::vbInformation);
    if (row >= 0)
        r = r.Focusing("FG");
    return r;
}

} // namespace

namespace {

// The accounts whose group keeps bill-wise items, as a FROM and WHERE of ActMst and ActGrpMst.
QString BillWiseAccountsWhere()
{
    // The text ends inside the where clause so that callers can append further conditions. A Null
    // or blank group type fails the comparison and leaves the account out. kNoBillWiseTypes is
    // spliced in as SQL text and matched with an upper-case value, so its entries must be quoted
    // and in capitals.
    return QStringLiteral("from ActMst, ActGrpMst where ActMst.ActGrpId = ActGrpMst.ActGrpId and "
                          "Trim(ActGrpType) <> '' and UCASE(Trim(ActGrpType)) not in (") +
           kNoBillWiseTypes + QStringLiteral(")");
}

} // namespace

bool KeepsBillWise(db::Connection& master, std::int32_t actId)
{
    return lib::RecExistsOrThrow(master,
                                 QStringLiteral("Select ActGrpMst.ActGrpId ") + BillWiseAccountsWhere() +
                                     QStringLiteral(" and ActId = ?"),
                                 {actId});
}

// Gathers in one query what KeepsBillWise asks for a single account, for callers that test many
// accounts.
std::unordered_set<std::int32_t> BillWiseAccounts(db::Connection& master)
{
    std::unordered_set<std::int32_t> accounts;
    // An id that is not stored as an integer is skipped instead of being converted to some other
    // account number.
    for (auto rs = master.OpenRecordset(QStringLiteral("Select ActMst.ActId ") + BillWiseAccountsWhere()); !rs.EOF_();
         rs.MoveNext())
        if (rs[0].type() == db::Value::Type::Integer)
            accounts.insert(std::int32_t(rs[0].toInt()));
    return accounts;
}

// Rounding to two places and then to the nearest integer absorbs binary error: 19.99 * 100.0 comes
// out just below 1999, and a plain cast would cut it to 1998.
Paise ToPaise(double rupees)
{
    return std::llround(lib::RoundAmt(rupees, 2) * 100.0);
}

double ToRupees(Paise paise)
{
    return double(paise) / 100.0;
}

QString AmtText(Paise paise)
{
    return lib::FmtAmt(ToRupees(paise), 2);
}

Paise AdjDoc::Adjusted() const
{
    Paise sum = 0;
    for (const AdjRow& r : rows)
        sum += r.adjusted;
    return sum;
}

// What is left for the document's own item. With a total of 1000.00, 200.00 applied by others and
// 500.00 adjusted here, 300.00 remains; a negative result means too much was allocated, which
// ChkAdjust refuses.
Paise AdjDoc::UnAdjusted() const
{
    return total - AdjBy() - Adjusted();
}

// Builds the proposal for a new document: items with nothing left open are dropped, and AutoAdjust
// spreads the total over the others in the order OpenItems read them, oldest first.
AdjDoc ListOpenItems(db::Connection& year, db::Connection& master, const DocKey& key)
{
    AdjDoc doc;
    doc.key = key;
    doc.account = AccountName(master, key.actId);
    doc.grpId = GroupOf(master, key.actId);
    doc.preAmt = key.amount;
    for (db::Recordset rs = OpenItems(year, key); !rs.EOF_(); rs.MoveNext()) {
        AdjRow row = ItemRow(rs);
        if (row.amount > 0)
            doc.rows.push_back(std::move(row));
    }
    doc.total = key.amount;
    AutoAdjust(doc);
    return doc;
}

// Needs no year connection because it lists no rows. With nothing adjusted, a later save puts the
// whole unadjusted total into the document's own item.
AdjDoc OnAccountItems(db::Connection& master, const DocKey& key)
{
    AdjDoc doc;
    doc.key = key;
    doc.account = AccountName(master, key.actId);
    doc.grpId = GroupOf(master, key.actId);
    doc.preAmt = key.amount;
    doc.total = key.amount;
    SetOnAccount(doc, true);
    return doc;
}

AdjDoc ListEditItems(db::Connection& year, db::Connection& master, const DocKey& key)
{
    return ListEditItems(year, Party{AccountName(master, key.actId), GroupOf(master, key.actId)}, key);
}

// Reads the party over the year connection, so the master database must be attached to it under
// the name Mst. An unknown account gives an empty Party, not an error.
Party AttachedParty(db::Connection& year, std::int32_t actId)
{
    db::Recordset rs = year.OpenRecordset(QStringLiteral("Select ActName, ActGrpId from Mst.ActMst where ActId = ?"),
                                          {actId});
    if (rs.EOF_())
        return {};
    // Read as the master's own reads take them (a Null name empty, the group by its number).
    return {lib::ScalarValue(rs.Field(0)).toString(), std::int32_t(lib::ScalarValue(rs.Field(1)).toInt())};
}

// Lists what the document already settled first, then the other open items, and keeps the stored
// allocation instead of running AutoAdjust. preAmt is rebuilt as the amount before the edit: an
// own item of 300.00 and adjustments of 500.00 and 200.00 give 1000.00, while total takes the
// amount now entered in the key.
AdjDoc ListEditItems(db::Connection& year, const Party& party, const DocKey& key)
{
    AdjDoc doc;
    doc.key = key;
    doc.editing = true;
    doc.account = party.account;
    doc.grpId = party.grpId;
    const std::int64_t own = OwnItem(year, key);
    doc.preAmt = own > 0 ? ItemAmount(year, own) : 0;

    // Its own adjustments, each offering what it took plus what is still open of the item.
    std::set<std::int64_t> listed;
    // The left join keeps an adjustment whose item has been deleted. Three own columns come before
    // the item columns, hence the offset of 3 passed to ItemRow below.
    db::Recordset rs = year.OpenRecordset(
        QStringLiteral("Select g.AgA2Id as OwnAgA2Id, g.AgA1Id as OwnAgA1Id, g.AdjAmt as OwnAdjAmt, ") +
            ItemColumns(QStringLiteral("a.")) +
            QStringLiteral(", (Select Sum(AdjAmt) from AgA2 s where s.NewId = ? And s.OldId = ? And s.AgA1Id = a.AgA1Id) as Adj "
                       "from AgA2 g left join AgA1 a on a.AgA1Id = g.AgA1Id where ") +
            IdentityWhere(true, QStringLiteral("g.")) +
            QStringLiteral(" order by g.AgA2Id"),
        [&] {
            db::Params p{key.newId, key.oldId};
            const db::Params id = IdentityParams(key, true);
            p.insert(p.end(), id.begin(), id.end());
            return p;
        }());
    for (; !rs.EOF_(); rs.MoveNext()) {
        const Paise adjAmt = ToPaise(rs["OwnAdjAmt"].toDouble());
        AdjRow row;
        if (rs["AgA1Id"].isNull()) {
            row.agA1Id = rs["OwnAgA1Id"].toInt();   // an item no longer there offers only what it took
        } else {
            row = ItemRow(rs, 3);
        }
        // The item's adjusted sum already contains this adjustment, so it is added back to get the
        // row's ceiling. For an item of 1000.00 with 300.00 taken by others and 200.00 by this
        // document, 500.00 is open and the row offers 700.00.
        row.amount += adjAmt;
        row.adjusted = adjAmt;
        row.agA2Id = rs["OwnAgA2Id"].toInt();
        row.stored = adjAmt;
        doc.preAmt += adjAmt;
        listed.insert(row.agA1Id);
        doc.rows.push_back(std::move(row));
    }
    rs.Close();

    // An item this document settled only in part is still open and comes back from OpenItems, so
    // the listed set keeps it from appearing twice.
    for (db::Recordset items = OpenItems(year, key); !items.EOF_(); items.MoveNext()) {
        AdjRow row = ItemRow(items);
        if (row.amount > 0 && !listed.count(row.agA1Id))
            doc.rows.push_back(std::move(row));
    }
    doc.adjBy = AdjustedAgainst(year, own);
    doc.total = key.amount;
    return doc;
}

// Replaces every earlier allocation, walking the rows in list order until the amount is used up:
// 700.00 over items of 500.00 and 400.00 gives 500.00 and 200.00, and later rows get 0.
void AutoAdjust(AdjDoc& doc)
{
    Paise remaining = doc.total - doc.AdjBy();
    for (AdjRow& row : doc.rows) {
        // The inner max keeps the upper bound from falling below 0, since std::clamp is undefined
        // when its bounds cross. A negative remainder gives 0.
        const Paise take = std::clamp<Paise>(remaining, 0, std::max<Paise>(row.amount, 0));
        row.adjusted = take;
        remaining -= take;
    }
}

// Switching on clears the allocation; switching off changes only the flag and does not bring the
// former amounts back.
void SetOnAccount(AdjDoc& doc, bool onAccount)
{
    doc.onAccount = onAccount;
    if (onAccount)
        for (AdjRow& row : doc.rows)
            row.adjusted = 0;
}

// When editing, rows return to what was stored, and rows without a stored amount go to 0. For a
// new document all rows go to 0, not to the AutoAdjust proposal.
void ResetToListed(AdjDoc& doc)
{
    for (AdjRow& row : doc.rows)
        row.adjusted = doc.editing ? row.stored.value_or(0) : 0;
}

// Tests a value before it is put into a row, leaving the document unchanged. A row index past the
// end is accepted, as there is nothing to check.
lib::Result<> CheckAllocation(const AdjDoc& doc, std::size_t row, Paise value)
{
    if (row >= doc.rows.size())
        return {};
    if (doc.rows[row].amount < value)
        return Refusal("Adjusted amount can not be more than Doc Amount.");
    if (doc.total < value)
        return Refusal("Adjusted amount can not be more than Total Amount.");
    // The row's present amount is taken out because the new value replaces it. With a total of
    // 1000.00, 100.00 applied by others and 700.00 adjusted, 200.00 of it in this row, the others
    // make 500.00 and the row may take up to 400.00.
    const Paise others = doc.Adjusted() - doc.rows[row].adjusted;
    if (others + value > doc.total - doc.AdjBy())
        return Refusal("Total Adjusted amount can not be more than Total Amount.");
    return {};
}

// The number is the offending row, or -1 when the fault lies in the document as a whole. Success
// carries -1 too, so callers must test the result itself and not the number.
lib::Result<int> ChkAdjust(const AdjDoc& doc)
{
    if (doc.UnAdjusted() < 0)
        return lib::Result<int>(-1, Refusal("Amount is not adjusted properly"));
    for (std::size_t i = 0; i < doc.rows.size(); ++i)
        if (doc.rows[i].amount < doc.rows[i].adjusted)
            return lib::Result<int>(int(i), Refusal("Amount is greater than Doc Amount.", int(i)));
    // Unadjusted, adjusted and what others applied add up to the total by their definition:
    // in paise the exact-sum test always holds.
    return -1;
}

// The first check works on the listed figures and needs no transaction. The checks inside the save
// repeat it against the tables, and a refusal there undoes the whole save.
lib::Result<> SaveAdjustments(db::Connection& year, const AdjDoc& doc)
{
    if (const lib::Result<int> chk = ChkAdjust(doc); !chk)
        return chk.refusal();
    const DocKey& k = doc.key;
    return RunBillWiseSave(year, [&]() -> lib::Result<> {
        const std::int32_t grpId = doc.grpId;

        // What is allocated must still be open: read again under the write lock.
        for (std::size_t i = 0; i < doc.rows.size(); ++i) {
            const AdjRow& row = doc.rows[i];
            if (row.adjusted > 0 && row.adjusted > OpenFor(year, k, row))
                return Refusal("Amount is greater than Doc Amount.", int(i));
        }
        const std::int64_t own = OwnItem(year, k);
        // Others may have settled more of this document's item since it was listed, so their sum
        // is read afresh. With a total of 1000.00, 300.00 adjusted here and 800.00 now applied by
        // others, the result is -100.00 and the save is refused.
        if (doc.editing && doc.total - AdjustedAgainst(year, own) - doc.Adjusted() < 0)
            return Refusal("Amount is not adjusted properly");

        // A row now at 0 that has a stored adjustment loses its record, which reopens that part of
        // the item.
        for (const AdjRow& row : doc.rows)
            if (row.adjusted == 0 && row.agA2Id > 0)
                year.Execute(QStringLiteral("Delete from AgA2 where AgA2Id = ?"), {row.agA2Id});
        for (const AdjRow& row : doc.rows) {
            if (row.adjusted <= 0)
                continue;
            // These fourteen values follow the column order shared by the update and the insert
            // below. The update appends the AgA2Id for its where clause, and the insert puts
            // AgA2Id and AgA1Id in front, so a new column must be placed alike in all three.
            const db::Params values{k.newId,   k.oldId, k.locId, k.docId,    k.docPref,           k.docNo,
                                    k.docDate, k.dueDate, k.file1Id, grpId, k.actId, k.svActEff,
                                    ToRupees(doc.total), ToRupees(row.adjusted)};
            // The adjustment may have been deleted since it was listed. An update would then match
            // no row and lose the amount, so the row is inserted anew.
            const bool stored =
                row.agA2Id > 0 &&
                lib::RecExistsOrThrow(year, QStringLiteral("Select AgA2Id from AgA2 where AgA2Id = ?"), {row.agA2Id});
            if (stored) {
                db::Params p = values;
                p.push_back(row.agA2Id);
                year.Execute(QStringLiteral("Update AgA2 set NewId = ?, OldId = ?, LocId = ?, DocId = ?, DocPref = ?, "
                                            "DocNo = ?, DocDate = ?, DueDate = ?, File1Id = ?, GrpId = ?, ActId = ?, "
                                            "ActEffect = ?, DocAmt = ?, AdjAmt = ?, AgA2Ext = '' where AgA2Id = ?"),
                             p);
            } else {
                // The maximum is read again for each insert, so it includes the rows this loop has
                // just added.
                db::Params p{lib::GetNextIdOrThrow(year, QStringLiteral("Select Max(AgA2Id) from AgA2")), row.agA1Id};
                p.insert(p.end(), values.begin(), values.end());
                year.Execute(QStringLiteral("Insert into AgA2 (AgA2Id, AgA1Id, NewId, OldId, LocId, DocId, DocPref, "
                                            "DocNo, DocDate, DueDate, File1Id, GrpId, ActId, ActEffect, DocAmt, AdjAmt, "
                                            "AgA2Ext) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '')"),
                             p);
            }
        }

        // The rest is the document's own item.
        const Paise unAdjusted = doc.UnAdjusted();
        // For a new document the remainder is the item's whole amount. An item that already has
        // this identity is overwritten, not doubled, and a remainder of 0 writes nothing.
        if (!doc.editing) {
            if (unAdjusted > 0) {
                if (own > 0)
                    year.Execute(QStringLiteral("Update AgA1 set DocAmt = ?, DocDate = ?, DueDate = ?, File1Id = ?, "
                                                "GrpId = ?, DocPref = ? where AgA1Id = ?"),
                                 {ToRupees(unAdjusted), k.docDate, k.dueDate, k.file1Id, grpId, k.docPref, own});
                else
                    AddOwnItem(year, k, grpId, unAdjusted);
            }
        } else {
            // The change of the document's amount and of its own adjustments comes off its item.
            Paise change = doc.preAmt - doc.total;
            // Say the document was 1000.00, with 600.00 adjusted and an item of 400.00, and
            // becomes 900.00 with 700.00 adjusted. The change is 100.00 + 100.00, so the item
            // drops to 200.00, which is 900.00 - 700.00; at 0 SetItemAmount deletes it.
            for (const AdjRow& row : doc.rows)
                change += row.adjusted - row.stored.value_or(0);
            if (own > 0)
                SetItemAmount(year, own, ItemAmount(year, own) - change);
            else if (unAdjusted > 0)
                AddOwnItem(year, k, grpId, unAdjusted);
        }
        return {};
    });
}

// Removes a document from the bill-wise tables in two directions: its own adjustments are deleted,
// which reopens the items they settled, and what others applied to its items goes back to those
// documents.
lib::Result<> ReleaseDocItems(db::Connection& year, const DocKey& k)
{
    return RunBillWiseSave(year, [&]() -> lib::Result<> {
        // Any side: the document's rows of both sides go.
        year.Execute(QStringLiteral("Delete from AgA2 where ") + IdentityWhere(false), IdentityParams(k, false));
        // The ids are collected before the loop starts, because the loop adds and deletes rows in
        // the table being read.
        std::vector<std::int64_t> items;
        for (db::Recordset rs = year.OpenRecordset(QStringLiteral("Select AgA1Id from AgA1 where ") +
                                                       IdentityWhere(false) + QStringLiteral(" order by AgA1Id"),
                                                   IdentityParams(k, false));
             !rs.EOF_(); rs.MoveNext())
            items.push_back(rs[0].toInt());
        for (const std::int64_t item : items) {
            for (const StoredAdj& adj :
                 ReadAdjustments(year, QStringLiteral("Select * from AgA2 where AgA1Id = ? order by AgA2Id"), {item})) {
                // The amount returns under the company, year and location of the adjustment's own
                // document, not those of the document being released.
                ReturnAmount(year, adj, adj.adjAmt, ReturnTo{adj.newId, adj.oldId, adj.locId, true, adj.agA2Ext});
                year.Execute(QStringLiteral("Delete from AgA2 where AgA2Id = ?"), {adj.agA2Id});
            }
            year.Execute(QStringLiteral("Delete from AgA1 where AgA1Id = ?"), {item});
        }
        return {};
    });
}

// Fits what others applied to the document's item into doc.total, keeping adjustments in AgA2Id
// order and returning the excess. With a total of 500.00 and adjustments of 300.00, 400.00 and
// 100.00, the first stays, the second is cut to 200.00 with 200.00 returned, and the third is
// returned in full.
lib::Result<> SaveNegative(db::Connection& year, const AdjDoc& doc)
{
    const DocKey& k = doc.key;
    return RunBillWiseSave(year, [&]() -> lib::Result<> {
        const std::int64_t own = OwnItem(year, k);
        if (own > 0) {
            Paise free = doc.total;
            for (const StoredAdj& adj :
                 ReadAdjustments(year, QStringLiteral("Select * from AgA2 where AgA1Id = ? order by AgA2Id"), {own})) {
                if (adj.adjAmt < free) {
                    free -= adj.adjAmt;
                    continue;
                }
                // An adjustment that exactly uses up the free amount returns nothing. Once free is
                // 0, each later one passes here with its full amount.
                if (adj.adjAmt > free)
                    ReturnAmount(year, adj, adj.adjAmt - free, ReturnTo{k.newId, k.oldId, k.locId, true, QString()});
                year.Execute(QStringLiteral("Update AgA2 set AdjAmt = ? where AgA2Id = ?"), {ToRupees(free), adj.agA2Id});
                free = 0;
            }
            // Removes the adjustments that the loop reduced to nothing.
            year.Execute(QStringLiteral("Delete from AgA2 where AgA1Id = ? And AdjAmt = 0"), {own});
            year.Execute(QStringLiteral("Update AgA1 set DocAmt = ? where AgA1Id = ?"), {ToRupees(doc.total), own});
        } else if (doc.total > 0) {
            // Its own adjustments carried the whole amount: the new amount becomes its item.
            AddOwnItem(year, k, doc.grpId, doc.total);
        }
        // Runs in both cases: the document keeps no adjustments of its own on this side, so the
        // items it had settled are open again.
        year.Execute(QStringLiteral("Delete from AgA2 where ") + IdentityWhere(true), IdentityParams(k, true));
        return {};
    });
}

lib::Refusal SaveErrorRefusal(const lib::LibError& e)
{
    const QString networkTitle = QStringLiteral("Help message - Save bill after some time");
    lib::Refusal r;
    if (e.number == db::ErrNo::Conversion || e.number == db::ErrNo::Busy)
        r = lib::Refuse(QStringLiteral("Someone else on network is working on same bill OR same data. Please save "
                                       "this bill after some time. "),
                        networkTitle, 0);
    else if (e.number == kErrNoTransaction)
        r = lib::Refuse(QStringLiteral("\r\nData not saved, try saving later on"), networkTitle, 0);
    else
        r = lib::Refuse(QStringLiteral("(Saving): ") + e.description + QLatin1Char(' ') + QString::number(e.number) +
                            QLatin1Char(' ') + e.source + QStringLiteral("\r\rPlease save this bill after some time."),
                        QStringLiteral("Informative message"), ui::vbExclamation);
    r.error = e;
    return r;
}

// Runs the whole save in one transaction and commits only if it returns without a refusal. On a
// DbError the guard is destroyed before the handler runs, so the rollback comes before the refusal
// is built; exceptions of other types pass on to the caller.
lib::Result<> RunBillWiseSave(db::Connection& year, const std::function<lib::Result<>()>& save)
{
    try {
        db::Transaction tr(year);
        lib::Result<> r = save();
        if (!r)
            return r;   // the guard rolls back
        tr.Commit();
        return {};
    } catch (const db::DbError& e) {
        return SaveErrorRefusal(lib::LibError::From(e));
    }
}

// Holds one placeholder, to be bound to a PrefixKey value. A Null prefix counts as empty, and case
// and outer spaces are ignored, so a stored " ab" matches the key "AB".
QString PrefixCondition(const QString& alias)
{
    return QStringLiteral("UCASE(TRIM(IFNULL(%1DocPref, ''))) = ?").arg(alias);
}

QString PrefixKey(const QString& prefix)
{
    return prefix.trimmed().toUpper();
}

// The prefix and number are joined without a separator, so "A" and 12 give "A12"; a docId of -1
// gives an empty text whatever the number.
QString DocNoText(std::int32_t docId, const QString& prefix, std::int64_t docNo)
{
    return docId == -1 ? QString() : prefix + QString::number(docNo);
}

// Columns are read by name, so the SQL must supply every one used here, as the callers' "Select *"
// does. The rows are copied out in full, which lets callers change AgA2 while they walk the
// result.
std::vector<StoredAdj> ReadAdjustments(db::Connection& year, const QString& sql, const db::Params& params)
{
    std::vector<StoredAdj> out;
    for (db::Recordset rs = year.OpenRecordset(sql, params); !rs.EOF_(); rs.MoveNext()) {
        StoredAdj a;
        a.agA2Id = rs["AgA2Id"].toInt();
        a.agA1Id = rs["AgA1Id"].toInt();
        a.newId = std::int32_t(rs["NewId"].toInt());
        a.oldId = std::int32_t(rs["OldId"].toInt());
        a.locId = std::int32_t(rs["LocId"].toInt());
        a.docId = std::int32_t(rs["DocId"].toInt());
        a.docPref = rs["DocPref"].toString();
        a.docNo = rs["DocNo"].toInt();
        a.docDate = rs["DocDate"].toDate();
        a.dueDate = rs["DueDate"].toDate();
        a.file1Id = rs["File1Id"].toInt();
        a.actId = std::int32_t(rs["ActId"].toInt());
        a.grpId = std::int32_t(rs["GrpId"].toInt());
        a.actEffect = rs["ActEffect"].toString();
        a.docAmt = ToPaise(rs["DocAmt"].toDouble());
        a.adjAmt = ToPaise(rs["AdjAmt"].toDouble());
        a.agA2Ext = rs["AgA2Ext"].toString();
        out.push_back(std::move(a));
    }
    return out;
}

// Gives an amount back to the document that had applied it, by raising that document's item or
// creating one from the details stored in the adjustment.
void ReturnAmount(db::Connection& year, const StoredAdj& adj, Paise amount, const ReturnTo& to)
{
    db::Params params{to.newId, to.oldId, to.locId, adj.docId, PrefixKey(adj.docPref), adj.docNo};
    // The party is bound between the number and the side, matching the longer of the two
    // conditions below; with anyParty neither its placeholder nor its value is present.
    if (!to.anyParty)
        params.push_back(adj.actId);
    params.push_back(adj.actEffect);
    const db::Value found = lib::GetScalarOrThrow(
                                year,
                                QStringLiteral("Select AgA1Id from AgA1 where NewId = ? And OldId = ? And LocId = ? "
                                               "And DocId = ? And ") +
                                    PrefixCondition() +
                                    (to.anyParty ? QStringLiteral(" And DocNo = ? And ActEffect = ? order by AgA1Id")
                                                 : QStringLiteral(" And DocNo = ? And ActId = ? And ActEffect = ? order "
                                                                  "by AgA1Id")),
                                params)
                                .value();
    // Null means that no item was found. An existing item only grows, from 300.00 to 500.00 for a
    // return of 200.00, and keeps its dates and other fields.
    if (!found.isNull()) {
        const std::int64_t id = found.toInt();
        year.Execute(QStringLiteral("Update AgA1 set DocAmt = ? where AgA1Id = ?"),
                     {ToRupees(ItemAmount(year, id) + amount), id});
        return;
    }
    const std::int64_t id = lib::GetNextIdOrThrow(year, QStringLiteral("Select Max(AgA1Id) from AgA1"));
    year.Execute(QStringLiteral("Insert into AgA1 (AgA1Id, NewId, OldId, LocId, DocId, DocPref, DocNo, DocDate, "
                                "DueDate, File1Id, ActId, GrpId, ActEffect, DocAmt, DocRmk, AgA1Ext) "
                                "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '', ?)"),
                 {id, to.newId, to.oldId, to.locId, adj.docId, adj.docPref, adj.docNo, adj.docDate,
                  to.keepDueDate ? db::Value(adj.dueDate) : db::Value(), adj.file1Id, adj.actId, adj.grpId,
                  adj.actEffect, ToRupees(amount), to.agA1Ext});
}

// The most a row may take on saving. The document's own stored adjustment is already deducted in
// PendingOf, so it is added back, read from the table and not from row.stored, so that a change
// made since the listing counts.
Paise OpenFor(db::Connection& year, const DocKey& key, const AdjRow& row)
{
    Paise open = PendingOf(year, row.agA1Id, key.newId, key.oldId);
    if (row.agA2Id > 0)
        open += SumOf(year, QStringLiteral("Select AdjAmt from AgA2 where AgA2Id = ? And AgA1Id = ?"), {row.agA2Id, row.agA1Id});
    return open;
}

// A missing item has nothing pending. With oldId the adjustments of that company and year are
// deducted; without it, those of the company under every OldId. The result can be negative if more
// was applied than the item holds.
Paise PendingOf(db::Connection& year, std::int64_t agA1Id, std::int32_t newId, std::optional<std::int32_t> oldId)
{
    db::Recordset rs = year.OpenRecordset(QStringLiteral("Select DocAmt from AgA1 where AgA1Id = ?"), {agA1Id});
    if (rs.EOF_())
        return 0;
    const Paise docAmt = ToPaise(rs[0].toDouble());
    rs.Close();
    const Paise adjusted =
        oldId ? SumOf(year, QStringLiteral("Select Sum(AdjAmt) from AgA2 where NewId = ? And OldId = ? And AgA1Id = ?"),
                      {newId, *oldId, agA1Id})
              : SumOf(year, QStringLiteral("Select Sum(AdjAmt) from AgA2 where NewId = ? And AgA1Id = ?"), {newId, agA1Id});
    return docAmt - adjusted;
}

} // namespace billwise
