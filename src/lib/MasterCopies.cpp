/*
 * Copies account and product data from the master database, reached as Mst, into the year
 * database. The flag is tested first without a transaction, then again inside one that spans both
 * files. A pass of four bulk statements is tried next; if the database refuses one, a row-by-row
 * pass copies what it can and collects the errors. The flag is cleared in the same transaction as
 * the copies.
 */
#include "lib/MasterCopies.h"

#include "lib/AppState.h"
#include "lib/LibErrors.h"
#include "lib/LibFun01.h"
#include "platform/db/CrossFileTransaction.h"
#include "platform/ui/MsgBox.h"

#include <vector>

namespace lib {

namespace {

// One list fills both the target columns and the select through %1, so the two stay in the same
// order in both product inserts.
const QString kProductColumns = QStringLiteral(
    "PrdName, PrdSpec, PrdCode, PrdType, PrdGrpId, PrdUnit1Id, PrdUnit1Id2, PrdUnit1Id3, PrdMinLevel, PrdMaxLevel, "
    "PrdReOrd, PrdTerifCls, PrdIdMark, PrdChaptHead, PrdNoCtrl, PrdExt1, PrdExt2, PrdId1, PrdId2, PrdId3, PrdId4, "
    "PrdId5");

// Runs one row's copy in a savepoint; a failure undoes that row only and is kept.
template <class F>
void copyRow(db::Connection& cn, std::vector<LibError>& failures, F&& copy)
{
    try {
        db::Transaction row(cn);
        copy();
        row.Commit();
    } catch (const std::exception& e) {
        // The exception ends here, so the caller's loop goes on to the next row.
        failures.push_back(LibError::From(e));
    }
}

// Every copy brought up to date in a few statements, leaving what the row-by-row copy below
// leaves (a name written again unchanged changes nothing); false, with nothing changed, when a
// statement fails: the row-by-row copy then finds the rows that cannot be copied and keeps
// the others.
bool copyAll(db::Connection& cn, const AppState& s)
{
    try {
        db::Transaction all(cn);
        // Unlike <>, "is not" also sees a difference when one name is Null, and the binary
        // collation catches a change of case alone, such as Abc to ABC.
        cn.Execute(QStringLiteral("update ActMst set ActName = (select m.ActName from Mst.ActMst m where m.ActId = "
                                  "ActMst.ActId) where ActId in (select ActId from Mst.ActMst where NewId = ?) and ActName "
                                  "is not (select m.ActName from Mst.ActMst m where m.ActId = ActMst.ActId) collate binary"),
                   {s.intNewId});
        // Values bind from left to right, so intNewId comes twice: first as the stored column,
        // last as the filter on the master rows.
        cn.Execute(QStringLiteral("insert into ActMst (ActId, NewId, OldId, LocId, ActName, ActType, ActGrpId, ActUsrCode1, "
                                  "ActUsrCode2, Mstts, UserId) select ActId, ?, ?, ?, ActName, ActType, ActGrpId, "
                                  "ActUsrCode1, NZ(ActUsrCode2, 0), NZ(Mstts, 0), ? from Mst.ActMst m where m.NewId = ? and "
                                  "not exists (select 1 from ActMst y where y.ActId = m.ActId) order by m.ActId"),
                   {s.intNewId, s.intOldId, s.intLocId, s.intUserId, s.intNewId});
        cn.Execute(QStringLiteral("update PrdMst set PrdName = (select m.PrdName from Mst.PrdMst m where m.PrdId = "
                                  "PrdMst.PrdId) where PrdId in (select PrdId from Mst.PrdMst where NewId = ?) and PrdName "
                                  "is not (select m.PrdName from Mst.PrdMst m where m.PrdId = PrdMst.PrdId) collate binary"),
                   {s.intNewId});
        // UserId comes from the master row here, with 0 for Null, where the account insert binds
        // intUserId.
        cn.Execute(QStringLiteral("insert into PrdMst (PrdId, NewId, LocId, %1, UserId) select PrdId, ?, ?, %1, NZ(UserId, 0) "
                                  "from Mst.PrdMst m where m.NewId = ? and not exists (select 1 from PrdMst y where y.PrdId = "
                                  "m.PrdId) order by m.PrdId")
                       .arg(kProductColumns),
                   {s.intNewId, s.intLocId, s.intNewId});
        all.Commit();
        return true;
    } catch (const db::DbError&) {
        // Only a db::DbError leads to the row-by-row pass; another exception passes on to the
        // caller.
        return false;
    }
}

} // namespace

void UpdMstInTrn(const std::function<void(int, int)>& progress)
{
    AppState& s = App::state();
    // A missing row, a Null flag or a failed read converts to 0 as well, so nothing is copied
    // then.
    if (GetScalar(s.cnMaster, QStringLiteral("select PrdUpd1 from PrdUpd")).toInt() == 0)
        return;
    std::vector<LibError> failures;
    try {
        db::Connection& cn = s.cnYear;
        // The transactions in copyAll and copyRow nest inside this one, so what they commit
        // becomes final only with tr.Commit.
        db::CrossFileTransaction tr(cn, {{db::schema::Master, s.cnMaster.Path()}});
        // Read again under the lock: another computer may have copied meanwhile.
        if (GetScalarOrThrow(cn, QStringLiteral("select PrdUpd1 from Mst.PrdUpd")).toInt() == 0)
            return;

        // Both lists are read in full before any write: they drive the row-by-row pass and give
        // the totals for progress.
        const auto accounts =
            cn.OpenRecordset(QStringLiteral("select ActId, ActName from Mst.ActMst where NewId = ? order by ActId"),
                             {s.intNewId})
                .ReadAll();
        const auto products =
            cn.OpenRecordset(QStringLiteral("select PrdId, PrdName from Mst.PrdMst where NewId = ? order by PrdId"),
                             {s.intNewId})
                .ReadAll();
        if (copyAll(cn, s)) {
            // The bulk pass has no steps to report, so the counts are played through afterwards: 3
            // accounts and 2 products give 1/3, 2/3, 3/3, 1/2, 2/2.
            for (const auto* list : {&accounts, &products})
                for (int done = 1; progress && done <= int(list->size()); ++done)
                    progress(done, int(list->size()));
            cn.Execute(QStringLiteral("update Mst.PrdUpd set PrdUpd1 = 0"));
            tr.Commit();
            return;
        }
        int done = 0;
        for (const auto& a : accounts) {
            copyRow(cn, failures, [&] {
                // The throwing variant hands a failed lookup to copyRow; read as "not found", it
                // would lead to an insert instead.
                if (RecExistsOrThrow(cn, QStringLiteral("select ActId from ActMst where ActId = ?"), {a[0]}))
                    cn.Execute(QStringLiteral("update ActMst set ActName = ? where ActId = ?"), {a[1], a[0]});
                else
                    cn.Execute(QStringLiteral("insert into ActMst (ActId, NewId, OldId, LocId, ActName, ActType, ActGrpId, "
                                              "ActUsrCode1, ActUsrCode2, Mstts, UserId) select ActId, ?, ?, ?, ActName, "
                                              "ActType, ActGrpId, ActUsrCode1, NZ(ActUsrCode2, 0), NZ(Mstts, 0), ? from "
                                              "Mst.ActMst where ActId = ?"),
                               {s.intNewId, s.intOldId, s.intLocId, s.intUserId, a[0]});
            });
            // Runs after a failed row too, so the count still reaches the total.
            if (progress)
                progress(++done, int(accounts.size()));
        }

        done = 0;
        for (const auto& p : products) {
            copyRow(cn, failures, [&] {
                if (RecExistsOrThrow(cn, QStringLiteral("select PrdId from PrdMst where PrdId = ?"), {p[0]}))
                    cn.Execute(QStringLiteral("update PrdMst set PrdName = ? where PrdId = ?"), {p[1], p[0]});
                else
                    cn.Execute(QStringLiteral("insert into PrdMst (PrdId, NewId, LocId, %1, UserId) select PrdId, ?, ?, "
                                              "%1, NZ(UserId, 0) from Mst.PrdMst where PrdId = ?")
                                   .arg(kProductColumns),
                               {s.intNewId, s.intLocId, p[0]});
            });
            if (progress)
                progress(++done, int(products.size()));
        }
        // Rows copied in this run are found by their id in the next, so a repeat updates them and
        // inserts no duplicates.
        if (failures.empty())
            cn.Execute(QStringLiteral("update Mst.PrdUpd set PrdUpd1 = 0"));
        tr.Commit();
    } catch (const std::exception& e) {
        // An error outside the single rows, from the commit for example, joins the row failures
        // gathered so far.
        failures.push_back(LibError::From(e));
    }
    // A box waits for the user; tr has gone out of scope by now, so the files are not kept locked
    // meanwhile.
    for (const LibError& err : failures)
        ui::MsgBox(QStringLiteral("(Updating master in Trn) ") + err.description + QLatin1Char(' ')
                       + QString::number(err.number) + QLatin1Char(' ') + err.source,
                   ui::vbInformation, QStringLiteral("Information message"));
}

} // namespace lib
