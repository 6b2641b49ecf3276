// Unadjusted bill-wise items carried into the next year.

#include "yearend/YearEnd.h"
#include "yearend/CarrySteps.h"

#include "accounts/billwise/BillWise.h"
#include "accounts/billwise/OpeningBalances.h"
#include "lib/AppState.h"
#include "lib/BatchMaker.h"
#include "lib/BatchQty.h"
#include "lib/BatchRates.h"
#include "lib/PrdDocVal.h"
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
#include <QSet>
#include <map>
#include <unordered_map>
#include <vector>

namespace yearend {

// ---------------------------------------------------------------------------------------
namespace {

// A document's bill-wise identity as text: company, year, location, type, prefix (trimmed,
// upper case), number and account; with the side where asked.
QString IdentityText(std::int64_t newId, std::int64_t oldId, std::int64_t locId, std::int64_t docId,
                     const QString& pref, std::int64_t docNo, std::int64_t actId, const QString& side = QString())
{
    // One pass over the pattern: the walks make two of these for every item.
    return QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8")
        .arg(QString::number(newId), QString::number(oldId), QString::number(locId), QString::number(docId),
             billwise::PrefixKey(pref), QString::number(docNo), QString::number(actId), side.trimmed());
}

// A document of the open year by type, prefix and number (company and year understood).
QString DocText(std::int64_t docId, const QString& pref, std::int64_t docNo)
{
    return QStringLiteral("%1|%2|%3").arg(QString::number(docId), billwise::PrefixKey(pref), QString::number(docNo));
}

billwise::DocKey KeyOf(const db::Recordset& rs, billwise::Paise amount)
{
    billwise::DocKey k;
    k.newId = std::int32_t(rs["NewId"].toInt());
    k.oldId = std::int32_t(rs["OldId"].toInt());
    k.actId = std::int32_t(rs["ActId"].toInt());
    k.svActEff = rs["ActEffect"].toString().trimmed();
    k.qnActEff = k.svActEff == billwise::kDebit ? billwise::kCredit : billwise::kDebit;
    k.locId = std::int32_t(rs["LocId"].toInt());
    k.docId = std::int32_t(rs["DocId"].toInt());
    k.docPref = rs["DocPref"].toString();
    k.docNo = rs["DocNo"].toInt();
    k.docDate = rs["DocDate"].toDate();
    k.dueDate = rs["DueDate"].toDate();
    k.file1Id = rs["File1Id"].toInt();
    k.amount = amount;
    return k;
}

void Require(const lib::Result<>& r)
{
    if (!r) {
        if (r.refusal().error)
            throw r.refusal().error->ToDbError();
        throw db::DbError(0, r.refusal().text);
    }
}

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
    // The open year's documents, read once at the first item that needs them.
    QSet<QString> docs;
    bool docsRead = false;
    const auto inOpenYear = [&](const db::Recordset& rs) {
        const std::int64_t docId = rs["DocId"].toInt();
        if (docId == -1)
            return openingAccounts.contains(rs["ActId"].toInt());
        if (!docsRead) {
            for (db::Recordset d = s.cnYear.OpenRecordset(
                     QStringLiteral("Select DocId, DocPref, DocNo from SP where NewId = ? And OldId = ? union all "
                                    "Select DocId, DocPref, DocNo from File1 where NewId = ? And OldId = ?"),
                     {s.intNewId, s.intOldId, s.intNewId, s.intOldId});
                 !d.EOF_(); d.MoveNext())
                docs.insert(DocText(d[0].toInt(), d[1].toString(), d[2].toInt()));
            docsRead = true;
        }
        return docs.contains(DocText(docId, rs["DocPref"].toString(), rs["DocNo"].toInt()));
    };

    return RunStep(stage, next, kCarryBills, [&](db::Connection& nx) {
        const std::int16_t newId = s.intNewId;
        // Phase 1: items and adjustments of the open year whose document is gone from it.
        for (const char* table : {"AgA1", "AgA2"}) {
            std::vector<billwise::DocKey> gone;
            for (db::Recordset rs = nx.OpenRecordset(QStringLiteral("Select * from %1 where NewId = ? And OldId = ? "
                                                                    "order by %1Id")
                                                         .arg(QLatin1String(table)),
                                                     {newId, s.intOldId});
                 !rs.EOF_(); rs.MoveNext()) {
                if (!listed.contains(rs["ActId"].toInt()) || inOpenYear(rs))
                    continue;
                gone.push_back(KeyOf(rs, billwise::ToPaise(rs["DocAmt"].toDouble())));
            }
            for (const billwise::DocKey& k : gone)
                Require(billwise::ReleaseDocItems(nx, k));
        }

        // What the next year holds of each document: its items and what it adjusted there.
        std::unordered_map<QString, billwise::Paise> held;
        std::unordered_map<QString, std::int64_t> firstItem;
        QSet<QString> present;   // identity without side
        for (db::Recordset rs = nx.OpenRecordset(QStringLiteral(
                 "Select AgA1Id, NewId, OldId, LocId, DocId, DocPref, DocNo, ActId, ActEffect, DocAmt from AgA1 "
                 "where NewId = ? order by AgA1Id"),
                                                 {newId});
             !rs.EOF_(); rs.MoveNext()) {
            const QString id = IdentityText(rs[1].toInt(), rs[2].toInt(), rs[3].toInt(), rs[4].toInt(),
                                            rs[5].toString(), rs[6].toInt(), rs[7].toInt(), rs[8].toString());
            held[id] += billwise::ToPaise(rs[9].toDouble());
            firstItem.emplace(id, rs[0].toInt());
            present.insert(IdentityText(rs[1].toInt(), rs[2].toInt(), rs[3].toInt(), rs[4].toInt(), rs[5].toString(),
                                        rs[6].toInt(), rs[7].toInt()));
        }
        for (db::Recordset rs = nx.OpenRecordset(
                 QStringLiteral("Select NewId, OldId, LocId, DocId, DocPref, DocNo, ActId, ActEffect, AdjAmt from AgA2 "
                                "where NewId = ?"),
                 {newId});
             !rs.EOF_(); rs.MoveNext()) {
            held[IdentityText(rs[0].toInt(), rs[1].toInt(), rs[2].toInt(), rs[3].toInt(), rs[4].toString(),
                              rs[5].toInt(), rs[6].toInt(), rs[7].toString())] += billwise::ToPaise(rs[8].toDouble());
            present.insert(IdentityText(rs[0].toInt(), rs[1].toInt(), rs[2].toInt(), rs[3].toInt(), rs[4].toString(),
                                        rs[5].toInt(), rs[6].toInt()));
        }

        // Phase 2: every item of the open year with its pending amount.
        db::Recordset items = s.cnYear.OpenRecordset(
            QStringLiteral("Select AgA1.*, AgA1.DocAmt - ifnull((Select Sum(AdjAmt) from AgA2 where AgA2.AgA1Id = "
                           "AgA1.AgA1Id And AgA2.NewId = AgA1.NewId), 0) as Pending from AgA1 where NewId = ? "
                           "order by AgA1Id"),
            {newId});
        const int maximum = int(lib::GetScalarOrThrow(s.cnYear, QStringLiteral("Select Count(*) from AgA1 where NewId = ?"),
                                                      {newId})
                                    .toInt());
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
        for (; !items.EOF_(); items.MoveNext()) {
            const billwise::Paise pending = billwise::ToPaise(items["Pending"].toDouble());
            const billwise::DocKey key = KeyOf(items, pending);
            const QString whole = IdentityText(key.newId, key.oldId, key.locId, key.docId, key.docPref, key.docNo,
                                               key.actId);
            const QString sided = IdentityText(key.newId, key.oldId, key.locId, key.docId, key.docPref, key.docNo,
                                               key.actId, key.svActEff);
            Tell(progress, ++done, maximum);
            if (pending == 0) {
                if (present.contains(whole)) {
                    Require(billwise::ReleaseDocItems(nx, key));
                    lastItemId = 0;
                    present.remove(whole);
                    held.erase(sided);
                    firstItem.erase(sided);
                }
                continue;
            }
            if (pending < 0)
                continue;
            const auto h = held.find(sided);
            billwise::Paise excess = (h == held.end() ? 0 : h->second) - pending;
            if (excess > 0) {
                // Out of the document's own next-year adjustments first.
                const QString own = QStringLiteral(
                    "Select * from AgA2 where NewId = ? And OldId = ? And LocId = ? And DocId = ? And ") +
                                    billwise::PrefixCondition() +
                                    QStringLiteral(" And DocNo = ? And ActId = ? And ActEffect = ? order by AgA2Id");
                for (const billwise::StoredAdj& adj :
                     billwise::ReadAdjustments(nx, own, {key.newId, key.oldId, key.locId, key.docId,
                                                         billwise::PrefixKey(key.docPref), key.docNo, key.actId,
                                                         key.svActEff})) {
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
                const auto item = firstItem.find(sided);
                if (excess > 0 && item != firstItem.end()) {
                    // The item comes down to what is still held of it; what other documents
                    // adjusted beyond that goes back to them.
                    const billwise::Paise docAmt =
                        billwise::ToPaise(lib::GetScalarOrThrow(nx, QStringLiteral("Select DocAmt from AgA1 where AgA1Id = ?"),
                                                                {item->second})
                                              .toDouble());
                    const billwise::Paise target = std::max<billwise::Paise>(docAmt - excess, 0);
                    billwise::Paise free = target;
                    for (const billwise::StoredAdj& adj : billwise::ReadAdjustments(
                             nx, QStringLiteral("Select * from AgA2 where AgA1Id = ? order by AgA2Id"), {item->second})) {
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
                               {billwise::ToRupees(target), item->second});
                }
                continue;
            }
            const billwise::Paise missing = -excess;
            const auto item = firstItem.find(sided);
            if (item != firstItem.end()) {
                nx.Execute(QStringLiteral("Update AgA1 set DocAmt = DocAmt + ?, LocId = ?, DocId = ?, DocNo = ?, "
                                          "DocDate = ?, DueDate = ?, File1Id = ?, GrpId = ?, ActId = ?, DocPref = ?, "
                                          "ActEffect = ?, DocRmk = ?, AgA1Ext = ? where AgA1Id = ?"),
                           {billwise::ToRupees(missing), key.locId, key.docId, key.docNo, key.docDate, key.dueDate,
                            key.file1Id, items["GrpId"], key.actId, items["DocPref"].toString(),
                            items["ActEffect"].toString(), items["DocRmk"].toString(), items["AgA1Ext"].toString(),
                            item->second});
            } else {
                const std::int64_t id = newItemId();
                nx.Execute(QStringLiteral("Insert into AgA1 (AgA1Id, NewId, OldId, LocId, DocId, DocPref, DocNo, "
                                          "DocDate, DueDate, File1Id, ActId, GrpId, ActEffect, DocAmt, DocRmk, AgA1Ext) "
                                          "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                           {id, key.newId, key.oldId, key.locId, key.docId, items["DocPref"].toString(), key.docNo,
                            key.docDate, key.dueDate, key.file1Id, key.actId, items["GrpId"],
                            items["ActEffect"].toString(), billwise::ToRupees(missing), items["DocRmk"].toString(),
                            items["AgA1Ext"].toString()});
                firstItem.emplace(sided, id);
            }
        }
    });
}

} // namespace yearend
