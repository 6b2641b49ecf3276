/*
 * Loads and stores the opening balances of a cost centre together with the bill-wise opening items
 * of its parties. OpBal holds signed amounts, credit below zero, and sums are compared as Paise so
 * that fractions of a double do not count. SettleOpeningItems works out each party's coming net
 * and gathers its rows; SaveOpeningBalances then replaces the stored rows in one transaction and
 * checks the nets against the settled ones. Both take their parties from RenewedParties, whose
 * fixed order lets them be matched by index. The form and the save share CalcOpTotals, so the
 * difference shown is the one stored.
 */
#include "accounts/billwise/OpeningBalances.h"

#include "lib/AppState.h"
#include "lib/LibErrors.h"
#include "lib/LibFun01.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"
#include "platform/ui/MsgBox.h"

#include <set>

namespace billwise {

namespace {

// Both sides are compared trimmed and in upper case, so " ab1 " finds AB1, and among duplicates
// the lowest ActId wins. Blank text would match an account whose column is empty, so callers rule
// it out first. The column name is spliced into the statement and must be a fixed one; the text is
// bound.
std::optional<AccountRef> Account(db::Connection& master, std::int32_t newId, const QString& column, const QString& text)
{
    db::Recordset rs = master.OpenRecordset(
        QStringLiteral("Select ActId, ActUsrCode1, ActName from ActMst where NewId = ? And UCASE(TRIM(IFNULL(%1, ''))) = ? "
                       "order by ActId")
            .arg(column),
        {newId, text.trimmed().toUpper()});
    if (rs.EOF_() || rs[0].toInt() <= 0)
        return std::nullopt;
    return AccountRef{std::int32_t(rs[0].toInt()), rs[1].toString(), rs[2].toString()};
}

// The box of a failed save, worded for the opening balances.
lib::Refusal OpBalErrorRefusal(const lib::LibError& e)
{
    lib::Refusal r = SaveErrorRefusal(e);
    if (e.number == db::ErrNo::Conversion || e.number == db::ErrNo::Busy)
        r.text = QStringLiteral("Either problem in connection to database OR ") + r.text;
    return r;
}

void AddRow(db::Connection& year, const OpBalSave& s, std::int32_t costId, std::int32_t actId, double amount,
            const QString& remark)
{
    // The id is worked out from the highest one stored at this moment, so each row must be
    // inserted before the next id is fetched, and the caller's transaction has to be open around
    // both.
    const std::int64_t id = lib::GetNextIdOrThrow(year, QStringLiteral("Select Max(OpBalId) from OpBal"));
    year.Execute(QStringLiteral("Insert into OpBal (OpBalId, NewId, OldId, LocId, CostId, UserId, SttsId, DocPref, "
                                "DocNo, DocDate, ActId, OpAmt, OpRmk) values (?, ?, ?, ?, ?, ?, ?, '', 0, ?, ?, ?, ?)"),
                 {id, s.newId, s.oldId, s.locId, costId, s.userId, s.sttsId, s.yearStart, actId, amount, remark});
}

// The party's opening identity with the side and amount of its net.
DocKey OpeningKey(const OpBalSave& s, std::int32_t actId, Paise net)
{
    DocKey k;
    k.newId = s.newId;
    k.oldId = s.oldId;
    k.actId = actId;
    k.locId = s.locId;
    // DocId -1 with DocNo 0 marks an opening item; OpeningItems looks for the stored one by the
    // same pair.
    k.docId = -1;
    k.docNo = 0;
    k.docDate = s.yearStart;
    k.dueDate = s.yearStart;
    k.file1Id = 0;
    // The amount is kept positive and the sign goes into the two sides, which are always opposite.
    // A net of -25000 paise gives credit in svActEff, debit in qnActEff and an amount of 25000. A
    // net of zero counts as debit.
    k.svActEff = net < 0 ? kCredit : kDebit;
    k.qnActEff = net < 0 ? kDebit : kCredit;
    k.amount = net < 0 ? -net : net;
    return k;
}

std::int32_t CostCentreOf(const OpBalSave& s)
{
    // Reading, deleting and inserting all go through this fallback to 1, so they address the same
    // rows.
    return s.costId > 0 ? s.costId : 1;
}

// The parties of the cost centre's stored rows.
std::set<std::int32_t> StoredParties(db::Connection& year, const OpBalSave& s)
{
    std::set<std::int32_t> parties;
    for (db::Recordset rs = year.OpenRecordset(QStringLiteral("Select ActId from OpBal where NewId = ? And OldId = ? And "
                                                              "CostId = ? And ActId <> 13 And ActId <> 14"),
                                               {s.newId, s.oldId, CostCentreOf(s)});
         !rs.EOF_(); rs.MoveNext())
        parties.insert(std::int32_t(rs[0].toInt()));
    return parties;
}

// Those parties with the parties of the lines: the parties whose opening items the save renews
// once those that keep no bill-wise items are left out, in account order.
std::vector<std::int32_t> RenewedParties(db::Connection& year, db::Connection& master, const OpBalSave& s)
{
    // A party taken off the sheet is found only in the stored rows, yet its net changes too, so
    // both sources are needed. For the same reason this must run before the cost centre's rows are
    // deleted. The set also folds a party with several lines into one.
    std::set<std::int32_t> parties = StoredParties(year, s);
    for (const OpBalLine& l : s.lines)
        if (l.actId > 0)
            parties.insert(l.actId);
    std::vector<std::int32_t> out;
    for (const std::int32_t actId : parties)
        if (KeepsBillWise(master, actId))
            out.push_back(actId);
    return out;
}

Paise SumOpAmt(db::Connection& year, const QString& where, const db::Params& params)
{
    // The condition becomes part of the statement, so callers pass fixed text and bind their
    // values through params.
    return ToPaise(lib::GetScalarOrThrow(year, QStringLiteral("Select Sum(OpAmt) from OpBal where ") + where, params).toDouble());
}

lib::Refusal ChangedRefusal()
{
    return lib::Refuse(kOpBalChangedText, QStringLiteral("Informative message"), ui::vbExclamation);
}

} // namespace

std::vector<OpeningItem> OpeningItems(db::Connection& year, db::Connection& master, const OpBalSave& s)
{
    std::vector<OpeningItem> items;
    for (const std::int32_t actId : RenewedParties(year, master, s)) {
        // The net once the save's lines replace the cost centre's rows.
        Paise net = SumOpAmt(year, QStringLiteral("ActId = ? And NewId = ? And OldId = ? And CostId <> ?"),
                             {actId, s.newId, s.oldId, CostCentreOf(s)});
        // A party may have several lines, so all of them are added. With 400.00 Dr in other cost
        // centres and one line of 1000.00 Cr the net is -600.00, and the key becomes a credit of
        // 600.00.
        for (const OpBalLine& l : s.lines)
            if (l.actId == actId)
                net += ToPaise(l.Signed());
        OpeningItem item;
        item.key = OpeningKey(s, actId, net);
        for (db::Recordset rs = year.OpenRecordset(
                 QStringLiteral("Select Distinct ActEffect from AgA1 where NewId = ? And OldId = ? And LocId = ? And "
                                "DocId = -1 And DocNo = 0 And ActId = ? And ") +
                     PrefixCondition(),
                 {s.newId, s.oldId, s.locId, actId, PrefixKey(QString())});
             !rs.EOF_(); rs.MoveNext()) {
            // Any stored row means the party already has an opening item. otherSide is set when
            // such a row sits on the side the net has left, for example a stored debit where the
            // net is now a credit.
            item.saved = true;
            const QString side = rs[0].toString();
            if (side != item.key.svActEff)
                item.otherSide = side;
        }
        items.push_back(std::move(item));
    }
    return items;
}

// Prepares one entry per party, in the order of OpeningItems. A failed read or an unfinished
// gathering gives up the whole set, because SaveOpeningBalances expects an entry for each party.
std::optional<std::vector<OpeningItemRows>> SettleOpeningItems(const OpBalSave& save)
{
    lib::AppState& st = App::state();
    const StepReadFailure box = [](const lib::LibError& e) { lib::ShowNamedInfoBox(QStringLiteral("Saving"), e); };
    std::vector<OpeningItem> items;
    if (const auto err = lib::Attempt([&] { items = OpeningItems(st.cnYear, st.cnMaster, save); })) {
        box(*err);
        return std::nullopt;
    }
    std::vector<OpeningItemRows> settled;
    for (const OpeningItem& item : items) {
        OpeningItemRows r{item, {}};
        // A party whose net is zero and who has no stored item still gets an entry, with empty
        // rows, so that the count and order match the parties read again by the save.
        if (item.key.amount == 0) {
            if (item.saved)
                r.rows.release = item.key;   // the party's item goes; nothing to settle
        } else {
            std::optional<BillWiseRows> rows =
                GatherBillWise(BillWiseSide{item.key, !item.saved, item.key.actId, item.otherSide}, box);
            if (!rows)
                return std::nullopt;
            r.rows = std::move(*rows);
        }
        settled.push_back(std::move(r));
    }
    return settled;
}

// The pointers lead into settled, which must outlive the result and must not be resized while it
// is in use.
std::vector<const BillWiseRows*> RowsOf(const std::vector<OpeningItemRows>& settled)
{
    std::vector<const BillWiseRows*> out;
    for (const OpeningItemRows& r : settled)
        out.push_back(&r.rows);
    return out;
}

// Counts each line given, with or without an account, so the caller filters them first. Adding up
// in Paise keeps rounding errors of doubles out of the totals.
OpTotals CalcOpTotals(const std::vector<OpBalLine>& lines, const QString& stockText)
{
    Paise dr = 0, cr = 0;
    for (const OpBalLine& l : lines)
        (l.IsCredit() ? cr : dr) += ToPaise(l.amount);
    OpTotals t;
    t.dr = ToRupees(dr);
    t.cr = ToRupees(cr);
    // The stock counts as a debit. With 1000.00 Dr, 200.00 of stock and 1500.00 Cr the result is
    // 300.00; stored as a positive row, that is a debit which brings the whole set to zero.
    t.diff = ToRupees(cr - (dr + ToPaise(db::Val(stockText))));
    return t;
}

std::optional<AccountRef> AccountByCode(db::Connection& master, std::int32_t newId, const QString& code)
{
    return Account(master, newId, QStringLiteral("ActUsrCode1"), code);
}

std::optional<AccountRef> AccountByName(db::Connection& master, std::int32_t newId, const QString& name)
{
    return Account(master, newId, QStringLiteral("ActName"), name);
}

void EnsureDiffAccount(db::Connection& master, std::int32_t newId, std::int32_t oldId, std::int32_t locId,
                       std::int32_t userId)
{
    // Checked for each NewId, and when the account is there the master is not written to at all.
    if (lib::RecExistsOrThrow(master, QStringLiteral("Select ActId from ActMst where ActId = ? And NewId = ?"),
                              {kDiffAccount, newId}))
        return;
    db::Transaction tr(master);
    master.Execute(QStringLiteral("Insert into ActMst (ActId, NewId, OldId, LocId, ActName, ActType, ActGrpId, "
                                  "ActUsrCode1, ActUsrCode2, Mstts, UserId) "
                                  "values (?, ?, ?, ?, 'OPENING BALANCE DIFFERENCE', '', 19, '', 0, 0, ?)"),
                   {kDiffAccount, newId, oldId, locId, userId});
    tr.Commit();
}

void EnsureOpAccounts(db::Connection& master, std::int32_t newId, std::int32_t oldId)
{
    // Here the id alone decides, so a stock account found under any NewId prevents the insert.
    if (lib::RecExistsOrThrow(master, QStringLiteral("Select ActId from ActMst where ActId = ?"), {kStockAccount}))
        return;
    db::Transaction tr(master);
    master.Execute(QStringLiteral("Insert into ActMst (ActId, NewId, OldId, ActName, ActType, ActGrpId, ActUsrCode1, "
                                  "ActUsrCode2, Mstts) values (?, ?, ?, 'Closing Stock Value', 'ASST', 19, 'CLSTK', 0, 0)"),
                   {kStockAccount, newId, oldId});
    tr.Commit();
}

std::int32_t CostIdByName(db::Connection& master, std::int32_t newId, std::int32_t locId, const QString& name)
{
    // The name is compared trimmed and in upper case. The caller takes a result of 0 as no match.
    return std::int32_t(lib::GetScalarOrThrow(master,
                                              QStringLiteral("Select CostId from CostMst where NewId = ? And LocId = ? "
                                                             "And UCASE(TRIM(CostName)) = ?"),
                                              {newId, locId, name.trimmed().toUpper()})
                            .toDouble());
}

OpBalSheet LoadOpBal(db::Connection& year, db::Connection& master, std::int32_t newId, std::int32_t oldId,
                     std::int32_t costId)
{
    OpBalSheet sheet;
    const db::Value stock =
        lib::GetScalarOrThrow(year,
                              QStringLiteral("Select Sum(OpAmt) from OpBal where ActId = ? and NewId = ? and OldId = ? "
                                             "and CostId = ?"),
                              {kStockAccount, newId, oldId, costId})
            .value();
    // A null sum means no stock row is stored, and it is shown as empty text rather than as a
    // zero.
    sheet.stockText = stock.isNull() ? QString() : lib::NumText(stock.toDouble());
    // Ordering by OpBalId brings the lines back as they were entered, since the save inserts them
    // in line order with rising ids.
    for (db::Recordset rs = year.OpenRecordset(QStringLiteral("Select ActId, OpAmt, OpRmk from OpBal where NewId = ? "
                                                              "And OldId = ? And ActId <> 13 And ActId <> 14 And "
                                                              "CostId = ? order by OpBalId"),
                                               {newId, oldId, costId});
         !rs.EOF_(); rs.MoveNext()) {
        OpBalLine l;
        l.actId = std::int32_t(rs[0].toInt());
        // The signed amount is split into a positive figure and a side: -1250.50 becomes 1250.50
        // Cr, and zero loads as Dr.
        const double amt = rs[1].toDouble();
        l.amount = ToRupees(ToPaise(amt < 0 ? -amt : amt));
        l.drCr = amt < 0 ? QStringLiteral("Cr") : QStringLiteral("Dr");
        l.remark = rs[2].toString();
        db::Recordset a = master.OpenRecordset(QStringLiteral("Select ActUsrCode1, ActName from ActMst where ActId = ?"),
                                               {l.actId});
        // When the master no longer has the account, the line stays with an empty code and name,
        // so its amount still counts in the totals.
        if (!a.EOF_()) {
            l.code = a[0].toString();
            l.name = a[1].toString();
        }
        sheet.lines.push_back(std::move(l));
    }
    return sheet;
}

QString OpStockValue(db::Connection& year, std::int32_t newId, std::int32_t oldId, std::int32_t costId)
{
    // Quantity times rate is summed over the cost centre's stock rows: 10 at 25 and 4 at 50 give
    // 450. Without rows the text is empty.
    const db::Value v = lib::GetScalarOrThrow(year,
                                              QStringLiteral("Select Sum(Qty * Rate) from OpStk where NewId = ? and "
                                                             "OldId = ? and CostId = ?"),
                                              {newId, oldId, costId})
                            .value();
    return v.isNull() ? QString() : lib::NumText(v.toDouble());
}

lib::Result<> SaveOpeningBalances(db::Connection& year, db::Connection& master, const OpBalSave& s,
                                  const std::vector<OpeningItemRows>& items)
{
    try {
        // Each return before Commit leaves the transaction uncommitted, so a refusal halfway
        // through does not make the delete and the inserts last.
        db::Transaction tr(year);
        const std::int32_t costId = CostCentreOf(s);

        // The parties whose opening items change, read under the write lock: the items settled
        // before must be theirs, with the nets the save makes.
        const std::vector<std::int32_t> parties = RenewedParties(year, master, s);
        // A different number of parties means the stored rows changed after the items were
        // settled, which is caught before anything is deleted.
        if (parties.size() != items.size())
            return ChangedRefusal();

        year.Execute(QStringLiteral("Delete from OpBal where NewId = ? And OldId = ? And CostId = ?"),
                     {s.newId, s.oldId, costId});
        for (const OpBalLine& l : s.lines) {
            if (l.actId <= 0)
                continue;
            // Rounded to whole paise, so the stored rows add up to exactly the totals worked out
            // below.
            AddRow(year, s, costId, l.actId, ToRupees(ToPaise(l.Signed())), l.remark);
        }
        const OpTotals t = CalcOpTotals(s.lines, s.stockText);
        // A zero difference or a zero stock value gets no row. The positive or negative sign of
        // diff goes in as it is and makes the row a debit or a credit.
        if (ToPaise(t.diff) != 0)
            AddRow(year, s, costId, kDiffAccount, t.diff, QString());
        const Paise stock = ToPaise(db::Val(s.stockText));
        if (stock != 0)
            AddRow(year, s, costId, kStockAccount, ToRupees(stock), QString());

        for (std::size_t i = 0; i < items.size(); ++i) {
            const OpeningItemRows& it = items[i];
            // Summed after the inserts and over all cost centres, so this is the net as it will
            // really stand. If a row of another cost centre changed since settling, it differs
            // from the settled amount and the save is refused.
            const DocKey now = OpeningKey(s, parties[i],
                                          SumOpAmt(year, QStringLiteral("ActId = ? And NewId = ? And OldId = ?"),
                                                   {parties[i], s.newId, s.oldId}));
            const DocKey& settled = it.item.key;
            // The side is compared only for a net other than zero, since nothing is owed either
            // way at zero.
            if (settled.actId != now.actId || settled.amount != now.amount ||
                (now.amount != 0 && settled.svActEff != now.svActEff))
                return ChangedRefusal();
            if (const std::optional<lib::Refusal> refused = SaveBillWise(year, it.rows, settled)) {
                // A refusal caused by an error is worded again for the opening balances; any other
                // goes back as it came.
                if (refused->error)
                    return OpBalErrorRefusal(*refused->error);
                return *refused;
            }
        }
        tr.Commit();
        return {};
    } catch (const db::DbError& e) {
        // Only database errors become refusals here; other exceptions go on to the caller.
        return OpBalErrorRefusal(lib::LibError::From(e));
    }
}

} // namespace billwise
