// Unadjusted bill-wise items carried into the next year.

#include "yearend/YearEnd.h"
#include "yearend/CarrySteps.h"
#include "yearend/CarryBillsParts.h"

#include "accounts/billwise/BillWise.h"
#include "accounts/billwise/OpeningBalances.h"
#include "lib/AppState.h"
#include "lib/BatchMaker.h"
#include "lib/BatchQty.h"
#include "lib/BatchRates.h"
#include "lib/PrdDocVal.h"
#include "lib/RowBatch.h"
#include "lib/DocIds.h"
#include "lib/LibErrors.h"
#include "lib/LibFun01.h"
#include "lib/StkVal.h"
#include "lib/StockSums.h"
#include "lib/UnitCnv.h"
#include "platform/db/Transaction.h"
#include "platform/ui/MsgBox.h"
#include "schema/Schema.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QStringList>
#include <algorithm>
#include <tuple>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace yearend {

// ---------------------------------------------------------------------------------------
namespace {
using namespace billscarry;
} // namespace

lib::Result<> CarryUnadjBills(const NextYear& next, const Progress& progress)
{
    lib::AppState& s = S();
    const QString stage = QStringLiteral("Updating Account Adjustments ...");
    // What phase 1 needs of the open year: the opening rows and the accounts that keep items.
    // Its documents are read only when the next year holds an item of the open year's
    // documents: a carry into an empty year does not grow with the year's postings.
    QSet<std::int64_t> openingAccounts;
    QSet<std::int64_t> listed;   // accounts that keep bill-wise items
    try {
        for (db::Recordset rs = s.cnYear.OpenRecordset(
                 QStringLiteral("Select distinct ActId from OpBal where NewId = ? And OldId = ?"), {s.intNewId, s.intOldId});
             !rs.EOF_(); rs.MoveNext())
            openingAccounts.insert(rs[0].toInt());
        for (db::Recordset rs = s.cnMaster.OpenRecordset(
                 QStringLiteral("Select ActMst.ActId from ActMst inner join ActGrpMst on ActGrpMst.ActGrpId = "
                                "ActMst.ActGrpId where ActMst.NewId = ? And ifnull(ActGrpMst.ActGrpType, '') <> '' And "
                                "ActGrpMst.ActGrpType not in (") +
                     billwise::kNoBillWiseTypes + QStringLiteral(")"),
                 {s.intNewId});
             !rs.EOF_(); rs.MoveNext())
            listed.insert(rs[0].toInt());
    } catch (const std::exception& e) {
        return FailedRefusal(stage, e);
    }
    // Whether a document of the open year is still there: asked of its type-and-number indexes,
    // once per document, and only for the items the next year holds of the open year (none when
    // it is empty), so the check does not grow with the year's postings.
    KeyTable<DocRef, bool, DocRefHash> known;
    Texts texts;
    IdentityReader identities(texts);
    // The lookups run under one read of the open year's file: a statement left open keeps its
    // shared lock, so each lookup does not take the lock and check the file again.
    std::optional<db::Recordset> oneRead;
    std::unordered_map<std::int64_t, std::pair<bool, bool>> tablesOf;   // type: in SP, in File1
    const auto exists = [&](const char* table, const db::Params& params, bool blankPrefix) {
        // A blank prefix is stored empty or missing; each form has its own index entry.
        const QString sql = QStringLiteral("Select 1 from %1 where NewId = ? And OldId = ? And DocId = ? And ")
                                .arg(QLatin1String(table));
        const QString tail = QStringLiteral(" And DocNo = ? limit 1");
        if (!s.cnYear.OpenRecordset(sql + QStringLiteral("UPPER(TRIM(DocPref)) = ?") + tail, params).EOF_())
            return true;
        return blankPrefix
            && !s.cnYear.OpenRecordset(sql + QStringLiteral("DocPref is null") + tail,
                                       {params[0], params[1], params[2], params[4]})
                    .EOF_();
    };
    // The prefix comes as its number among the texts (of its PrefixKey).
    const auto inOpenYear = [&](std::int64_t docId, std::int64_t actId, int pref, std::int64_t docNo) {
        if (docId == -1)
            return openingAccounts.contains(actId);
        DocRef ref{docId, docNo, pref};
        if (const bool* k = known.Find(ref))
            return *k;
        if (!oneRead)
            oneRead.emplace(s.cnYear.OpenRecordset(QStringLiteral("Select 1 from sqlite_master")));
        const QString key = texts.TextOf(pref);
        const bool blank = key.isEmpty();
        // A type's documents are kept in one of the two tables: asked once per type which.
        auto where = tablesOf.find(docId);
        if (where == tablesOf.end()) {
            const auto holds = [&](const char* table, const db::Value& type) {
                return !s.cnYear
                            .OpenRecordset(QStringLiteral("Select 1 from %1 where NewId = ? And OldId = ? And DocId = ? "
                                                          "limit 1")
                                               .arg(QLatin1String(table)),
                                           {s.intNewId, s.intOldId, type})
                            .EOF_();
            };
            // File1 keeps its type as text.
            where = tablesOf.emplace(docId, std::pair{holds("SP", db::Value(docId)), holds("File1", db::Value(QString::number(docId)))}).first;
        }
        const bool found =
            (where->second.first && exists("SP", {s.intNewId, s.intOldId, docId, key, docNo}, blank))
            || (where->second.second
                && exists("File1", {s.intNewId, s.intOldId, QString::number(docId), key, docNo}, blank));
        known.Insert(ref) = found;
        return found;
    };

    // Phase 2 reads every item of the open year with its pending amount.
    const QString pendingSql =
        QStringLiteral("AgA1.DocAmt - ifnull((Select Sum(AdjAmt) from AgA2 where AgA2.AgA1Id = AgA1.AgA1Id And "
                       "AgA2.NewId = AgA1.NewId), 0) as Pending from AgA1 where NewId = ? order by AgA1Id");
    // When the next year holds items of the open year, the open year's items are read whole
    // at once, each with whether its document is still there: the engine looks each document
    // up on its index within the one read, where one lookup per document from here costs several times
    // as much. What the next year holds of other documents is looked up as above.
    std::vector<OpenItem> openItems;
    bool openItemsRead = false;
    const auto readOpenItems = [&] {
        const std::vector<std::int64_t> types = ItemTypes(s.cnYear, s.intNewId, s.intOldId);
        const auto holds = [&](const char* table, std::int64_t type) {
            // File1 keeps its type as text.
            const db::Value value = QLatin1String(table) == QLatin1String("File1") ? db::Value(QString::number(type))
                                                                                   : db::Value(type);
            return !s.cnYear
                        .OpenRecordset(QStringLiteral("Select 1 from %1 where NewId = ? And OldId = ? And DocId = ? limit 1")
                                           .arg(QLatin1String(table)),
                                       {s.intNewId, s.intOldId, value})
                        .EOF_();
        };
        QStringList inSp, inFile1;
        for (const std::int64_t t : types) {
            auto where = tablesOf.find(t);
            if (where == tablesOf.end())
                where = tablesOf.emplace(t, std::pair{holds("SP", t), holds("File1", t)}).first;
            if (where->second.first)
                inSp << QString::number(t);
            if (where->second.second)
                inFile1 << QString::number(t);
        }
        // The document of an item: its type's table, its number, its prefix trimmed and in upper
        // case (an empty one also stored missing).
        const auto lookup = [](const char* table, const QString& type, const QStringList& types) {
            if (types.isEmpty())
                return QString();
            const QString doc = QStringLiteral("exists (Select 1 from %1 d where d.NewId = ? And d.OldId = ? And "
                                               "d.DocId = %2 And %3 And d.DocNo = AgA1.DocNo)")
                                    .arg(QLatin1String(table), type);
            return QStringLiteral(" when AgA1.DocId in (%1) And ").arg(types.join(QLatin1Char(','))) +
                   doc.arg(QStringLiteral("UPPER(TRIM(d.DocPref)) = UPPER(TRIM(ifnull(AgA1.DocPref, '')))")) +
                   QStringLiteral(" then 1 when AgA1.DocId in (%1) And TRIM(ifnull(AgA1.DocPref, '')) = '' And ")
                       .arg(types.join(QLatin1Char(','))) +
                   doc.arg(QStringLiteral("d.DocPref is null")) + QStringLiteral(" then 1");
        };
        const QString sp = lookup("SP", QStringLiteral("AgA1.DocId"), inSp);
        const QString file1 = lookup("File1", QStringLiteral("cast(AgA1.DocId as text)"), inFile1);
        db::Params params{s.intOldId};
        for (int i = 0; i < (inSp.isEmpty() ? 0 : 2) + (inFile1.isEmpty() ? 0 : 2); ++i) {
            params.push_back(s.intNewId);
            params.push_back(s.intOldId);
        }
        params.push_back(s.intNewId);
        const QString found = sp.isEmpty() && file1.isEmpty()
                                  ? QStringLiteral("0")
                                  : QStringLiteral("case") + sp + file1 + QStringLiteral(" else 0 end");
        // What each item's adjustments of the year take off it (pendingSql's sum), the adjustments
        // read once as stored, each item's in the order its index keeps them: one search of the
        // index for each item costs more than the read. Sorted by item (each item's in the order
        // read) and summed, they are met in step with the items, which come in the same order.
        std::vector<std::pair<std::int64_t, double>> adjusted;
        for (db::Recordset rs =
                 s.cnYear.OpenRecordset(QStringLiteral("Select AgA1Id, AdjAmt from AgA2 where NewId = ?"), {s.intNewId});
             !rs.EOF_(); rs.MoveNext())
            if (!rs.FieldIsNull(0) && !rs.FieldIsNull(1))
                adjusted.emplace_back(rs.FieldInt(0), rs.FieldDouble(1));
        SortAndFold(adjusted, [](double& sum, double next) { sum += next; });
        std::size_t nextAdjusted = 0;   // the first item's sum not yet passed
        for (db::Recordset rs = s.cnYear.OpenRecordset(
                 QStringLiteral("Select OldId, LocId, DocId, DocPref, DocNo, ActId, ActEffect, case when "
                                "AgA1.OldId = ? And AgA1.DocId <> -1 then ") +
                     found + QStringLiteral(" end, DocAmt, AgA1Id from AgA1 where NewId = ? order by AgA1Id"),
                 params);
             !rs.EOF_(); rs.MoveNext()) {
            const Identity sided = identities.At(rs, 0, s.intNewId, true);
            if (!rs.FieldIsNull(7) && PlainPrefix(identities.Prefix()))
                known.Add(DocRef{sided.docId, sided.docNo, sided.pref}, rs.FieldInt(7) != 0);
            // A missing amount leaves nothing pending, as in pendingSql.
            double pending = 0;
            if (!rs.FieldIsNull(8)) {
                double adj = 0;
                if (!rs.FieldIsNull(9)) {
                    const std::int64_t item = rs.FieldInt(9);
                    while (nextAdjusted < adjusted.size() && adjusted[nextAdjusted].first < item)
                        ++nextAdjusted;
                    if (nextAdjusted < adjusted.size() && adjusted[nextAdjusted].first == item)
                        adj = adjusted[nextAdjusted].second;
                }
                pending = rs.FieldDouble(8) - adj;
            }
            openItems.push_back({sided, billwise::ToPaise(pending)});
        }
        known.Seal([](bool&, bool) {}, Order::Any);   // each of a document's rows gives the same
        openItemsRead = true;
    };

    return RunStep(stage, next, kCarryBills, [&](db::Connection& nx) {
        const std::int16_t newId = s.intNewId;
        // Whether a next-year row stands for a document of the open year that is gone from it.
        const auto goneFromOpenYear = [&](const Identity& id) {
            return id.oldId == s.intOldId && listed.contains(id.actId)
                && !inOpenYear(id.docId, id.actId, id.pref, id.docNo);
        };
        // Releases the items or adjustments of gone documents, read whole by their keys.
        const auto release = [&](const char* table, const std::vector<std::int64_t>& ids) {
            std::vector<billwise::DocKey> gone;
            for (const std::int64_t id : ids) {
                const db::Recordset rs = nx.OpenRecordset(
                    QStringLiteral("Select * from %1 where %1Id = ?").arg(QLatin1String(table)), {id});
                gone.push_back(KeyOf(rs, ItemColumns(rs), billwise::ToPaise(rs["DocAmt"].toDouble())));
            }
            for (const billwise::DocKey& k : gone)
                Require(billwise::ReleaseDocItems(nx, k));
        };

        // What the next year holds of each document: its items and what it adjusted there. The
        // same reads find phase 1's rows: items and adjustments of the open year whose document
        // is gone from it, released items first, then the adjustments left (read again).
        struct Held {
            billwise::Paise amount = 0;     // its items and its adjustments
            std::int64_t firstItem = 0;     // its first item (0: none)
        };
        KeyTable<Identity, Held, IdentityHash> held;
        KeyTable<Identity, bool, IdentityHash> present;   // identity without side: held still
        const auto readHeld = [&](bool phase1) {
            held.Clear();
            present.Clear();
            held.Reserve(openItems.size());
            present.Reserve(openItems.size());
            bool released = false;
            std::vector<std::int64_t> gone;
            for (db::Recordset rs = nx.OpenRecordset(
                     QStringLiteral("Select AgA1Id, OldId, LocId, DocId, DocPref, DocNo, ActId, ActEffect, DocAmt "
                                    "from AgA1 where NewId = ? order by AgA1Id"),
                     {newId});
                 !rs.EOF_(); rs.MoveNext()) {
                const Identity id = identities.At(rs, 1, newId, true);
                if (phase1 && goneFromOpenYear(id))
                    gone.push_back(rs.FieldInt(0));
                held.Add(id, Held{billwise::ToPaise(rs.FieldDouble(8)), rs.FieldInt(0)});
                present.Add(Whole(id), true);
            }
            if (!gone.empty()) {
                release("AgA1", gone);
                released = true;
                gone.clear();
            }
            for (db::Recordset rs = nx.OpenRecordset(
                     QStringLiteral("Select AgA2Id, OldId, LocId, DocId, DocPref, DocNo, ActId, ActEffect, AdjAmt "
                                    "from AgA2 where NewId = ? order by AgA2Id"),
                     {newId});
                 !rs.EOF_(); rs.MoveNext()) {
                const Identity id = identities.At(rs, 1, newId, true);
                if (phase1 && goneFromOpenYear(id))
                    gone.push_back(rs.FieldInt(0));
                held.Add(id, Held{billwise::ToPaise(rs.FieldDouble(8)), 0});
                present.Add(Whole(id), true);
            }
            // Each identity's amounts summed (in paise: the same in any order), its first item
            // the one of the lowest key, the first read.
            held.Seal(
                [](Held& first, const Held& next) {
                    first.amount += next.amount;
                    if (next.firstItem != 0 && (first.firstItem == 0 || next.firstItem < first.firstItem))
                        first.firstItem = next.firstItem;
                },
                Order::Any);
            present.Seal([](bool&, bool) {}, Order::Any);
            if (!gone.empty()) {
                release("AgA2", gone);
                released = true;
            }
            return released;
        };
        if (!nx.OpenRecordset(QStringLiteral("Select 1 from AgA1 where NewId = ? And OldId = ? union all Select 1 from "
                                             "AgA2 where NewId = ? And OldId = ? limit 1"),
                              {newId, s.intOldId, newId, s.intOldId})
                 .EOF_())
            readOpenItems();
        const bool released = readHeld(true);
        if (released)
            readHeld(false);

        // Phase 2: every item of the open year with its pending amount.
        const int maximum =
            openItemsRead ? int(openItems.size())
                          : int(lib::GetScalarOrThrow(s.cnYear, QStringLiteral("Select Count(*) from AgA1 where NewId = ?"),
                                                      {newId})
                                    .toInt());
        // Whether an item asks for a change: a settled one the next year still holds, or an open
        // one whose pending amount is not what the next year holds of it.
        const auto changes = [&](billwise::Paise pending, const Identity& sided) {
            if (pending == 0) {
                const bool* p = present.Find(Whole(sided));
                return p && *p;
            }
            if (pending < 0)
                return false;
            const Held* h = held.Find(sided);
            return (h ? h->amount : 0) != pending;
        };
        if (!released) {
            // A run over an unchanged next year writes nothing: one narrow pass finds that
            // before the item-by-item walk, which stops at the first item that changes.
            bool any = false;
            if (openItemsRead)
                any = std::any_of(openItems.begin(), openItems.end(),
                                  [&](const OpenItem& i) { return changes(i.pending, i.sided); });
            else
                for (db::Recordset rs = s.cnYear.OpenRecordset(
                         QStringLiteral("Select OldId, LocId, DocId, DocPref, DocNo, ActId, ActEffect, ") +
                             pendingSql,
                         {newId});
                     !any && !rs.EOF_(); rs.MoveNext())
                    any = changes(billwise::ToPaise(rs.FieldDouble(7)), identities.At(rs, 0, newId, true));
            if (!any) {
                Tell(progress, maximum, maximum);
                return;
            }
        }
        // GrpWhole: whether the item's group is a whole number, written on as one without
        // making the row's values.
        db::Recordset items = s.cnYear.OpenRecordset(
            QStringLiteral("Select AgA1.*, typeof(GrpId) = 'integer' as GrpWhole, ") + pendingSql, {newId});
        Tell(progress, 0, maximum);
        int done = 0;
        // Read again after each call of the bill-wise service, which makes items of its own;
        // counted on from there.
        std::int64_t lastItemId = 0;
        const auto newItemId = [&] {
            lastItemId = lastItemId > 0 ? lastItemId + 1
                                        : lib::GetNextIdOrThrow(nx, QStringLiteral("Select Max(AgA1Id) from AgA1"));
            return lastItemId;
        };
        // New items go in many at a time. Every other statement of the walk may read or change
        // an item just made (a later item of the same document, the bill-wise service), so the
        // items held are written before it. "Or Fail": a statement of many rows that fails
        // leaves its rows before the failure in place instead of taking them back, so the
        // engine keeps no copy of every page each statement changes; the failure rolls the
        // whole step back all the same.
        lib::RowBatch inserts(nx, QStringLiteral("Insert or Fail into AgA1 (AgA1Id, NewId, OldId, LocId, DocId, DocPref, DocNo, "
                                                 "DocDate, DueDate, File1Id, ActId, GrpId, ActEffect, DocAmt, DocRmk, "
                                                 "AgA1Ext) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        // The walk's columns by place, found by name once.
        const ItemColumns columns(items);
        const int pendingAt = ColumnAt(items, "Pending"), grpAt = ColumnAt(items, "GrpId"),
                  grpWholeAt = ColumnAt(items, "GrpWhole"), rmkAt = ColumnAt(items, "DocRmk"),
                  extAt = ColumnAt(items, "AgA1Ext");
        // The texts of the row read before: a row holding the same shares them.
        TextKey<billwise::PrefixKey> prefKey(texts);
        TextKey<Trimmed> sideKey(texts);
        QString docDate, dueDate, rmk, ext;
        for (; !items.EOF_(); items.MoveNext()) {
            const billwise::Paise pending = billwise::ToPaise(items.FieldDouble(pendingAt));
            const QString& pref = prefKey.Read(items, columns.docPref);
            const QString& effect = sideKey.Read(items, columns.actEffect);
            // The parts as the item's DocKey holds them (KeyOf).
            const auto whole32 = [&](int column) { return std::int64_t(std::int32_t(items.FieldInt(column))); };
            const Identity sided{whole32(columns.newId), whole32(columns.oldId), whole32(columns.locId),
                                 whole32(columns.docId),  items.FieldInt(columns.docNo), whole32(columns.actId),
                                 prefKey.Key(),           sideKey.Key()};
            const Identity whole = Whole(sided);
            // The whole key, for the rows that change what the next year holds.
            const auto docKey = [&] { return KeyOf(items, columns, pending); };
            Tell(progress, ++done, maximum);
            if (pending == 0) {
                if (bool* p = present.Find(whole); p && *p) {
                    inserts.Flush();
                    Require(billwise::ReleaseDocItems(nx, docKey()));
                    lastItemId = 0;
                    *p = false;
                    if (Held* h = held.Find(sided))
                        *h = Held{};
                }
                continue;
            }
            if (pending < 0)
                continue;
            const Held* h = held.Find(sided);
            billwise::Paise excess = (h ? h->amount : 0) - pending;
            const std::int64_t firstItem = h ? h->firstItem : 0;
            if (excess > 0) {
                inserts.Flush();
                const billwise::DocKey k = docKey();
                // Out of the document's own next-year adjustments first.
                const QString own = QStringLiteral(
                    "Select * from AgA2 where NewId = ? And OldId = ? And LocId = ? And DocId = ? And ") +
                                    billwise::PrefixCondition() +
                                    QStringLiteral(" And DocNo = ? And ActId = ? And ActEffect = ? order by AgA2Id");
                for (const billwise::StoredAdj& adj :
                     billwise::ReadAdjustments(nx, own, {k.newId, k.oldId, k.locId, k.docId,
                                                         billwise::PrefixKey(k.docPref), k.docNo, k.actId,
                                                         k.svActEff})) {
                    if (excess == 0)
                        break;
                    const billwise::Paise cut = std::min(excess, adj.adjAmt);
                    excess -= cut;
                    if (adj.adjAmt - cut == 0)
                        nx.Execute(QStringLiteral("Delete from AgA2 where AgA2Id = ?"), {adj.agA2Id});
                    else
                        nx.Execute(QStringLiteral("Update AgA2 set AdjAmt = ? where AgA2Id = ?"),
                                   {billwise::ToRupees(adj.adjAmt - cut), adj.agA2Id});
                }
                if (excess > 0 && firstItem != 0) {
                    // The item comes down to what is still held of it; what other documents
                    // adjusted beyond that goes back to them.
                    const billwise::Paise docAmt =
                        billwise::ToPaise(lib::GetScalarOrThrow(nx, QStringLiteral("Select DocAmt from AgA1 where AgA1Id = ?"),
                                                                {firstItem})
                                              .toDouble());
                    const billwise::Paise target = std::max<billwise::Paise>(docAmt - excess, 0);
                    billwise::Paise free = target;
                    for (const billwise::StoredAdj& adj : billwise::ReadAdjustments(
                             nx, QStringLiteral("Select * from AgA2 where AgA1Id = ? order by AgA2Id"), {firstItem})) {
                        if (adj.adjAmt <= free) {
                            free -= adj.adjAmt;
                            continue;
                        }
                        billwise::ReturnAmount(nx, adj, adj.adjAmt - free,
                                               billwise::ReturnTo{adj.newId, adj.oldId, adj.locId, true, adj.agA2Ext});
                        lastItemId = 0;
                        if (free == 0)
                            nx.Execute(QStringLiteral("Delete from AgA2 where AgA2Id = ?"), {adj.agA2Id});
                        else
                            nx.Execute(QStringLiteral("Update AgA2 set AdjAmt = ? where AgA2Id = ?"),
                                       {billwise::ToRupees(free), adj.agA2Id});
                        free = 0;
                    }
                    nx.Execute(QStringLiteral("Update AgA1 set DocAmt = ? where AgA1Id = ?"),
                               {billwise::ToRupees(target), firstItem});
                }
                continue;
            }
            const billwise::Paise missing = -excess;
            if (firstItem != 0) {
                inserts.Flush();
                const billwise::DocKey key = docKey();
                nx.Execute(QStringLiteral("Update AgA1 set DocAmt = DocAmt + ?, LocId = ?, DocId = ?, DocNo = ?, "
                                          "DocDate = ?, DueDate = ?, File1Id = ?, GrpId = ?, ActId = ?, DocPref = ?, "
                                          "ActEffect = ?, DocRmk = ?, AgA1Ext = ? where AgA1Id = ?"),
                           {billwise::ToRupees(missing), key.locId, key.docId, key.docNo, key.docDate, key.dueDate,
                            key.file1Id, items[grpAt], key.actId, items[columns.docPref].toString(),
                            items[columns.actEffect].toString(), items[rmkAt].toString(), items[extAt].toString(),
                            firstItem});
            } else {
                const std::int64_t id = newItemId();
                docDate = items.FieldText(columns.docDate, docDate);
                dueDate = items.FieldText(columns.dueDate, dueDate);
                rmk = items.FieldText(rmkAt, rmk);
                ext = items.FieldText(extAt, ext);
                inserts.AddBy([&](db::Params& row) {
                    row.emplace_back(id);
                    row.emplace_back(sided.newId);
                    row.emplace_back(sided.oldId);
                    row.emplace_back(sided.locId);
                    row.emplace_back(sided.docId);
                    row.emplace_back(pref);
                    row.emplace_back(sided.docNo);
                    row.push_back(DayAsWritten(items, columns.docDate, docDate));
                    row.push_back(DayAsWritten(items, columns.dueDate, dueDate));
                    row.emplace_back(items.FieldInt(columns.file1Id));
                    row.emplace_back(sided.actId);
                    row.push_back(items.FieldInt(grpWholeAt) != 0 ? db::Value(items.FieldInt(grpAt)) : items[grpAt]);
                    row.emplace_back(effect);
                    row.emplace_back(billwise::ToRupees(missing));
                    row.emplace_back(rmk);
                    row.emplace_back(ext);
                });
                held.Insert(sided).firstItem = id;
            }
        }
        inserts.Flush();
    });
}

} // namespace yearend
