// Account balances carried into the next year per cost centre.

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

// Closing balance of every account and cost centre of the open year in one pass, rounded
// once as QAActBal rounds it.
std::map<std::pair<std::int32_t, std::int16_t>, double> ClosingBalances()
{
    lib::AppState& s = S();
    const db::Value dayAfter = lib::stock::DayAfter(s.dtYrToDt);
    std::map<std::pair<std::int32_t, std::int16_t>, double> out;
    for (db::Recordset rs = s.cnYear.OpenRecordset(
             QStringLiteral(
                 "Select ActId, CostId, Sum(a) from ("
                 "Select ActId, ifnull(CostId, 0) as CostId, OpAmt as a from OpBal where NewId = ? And OldId = ? "
                 "union all Select ActId, ifnull(CostId, 0), case when ActEffect = '1' then DocAmt when ActEffect = '2' "
                 "then -DocAmt end from File1 where NewId = ? And OldId = ? And DocDate < ? "
                 "union all Select File2.ActId, ifnull(File1.CostId, 0), case when File2.ActEffect = '1' then File2.Amt "
                 "when File2.ActEffect = '2' then -File2.Amt end from File2 cross join File1 on File1.File1Id = "
                 "File2.File1Id where File1.NewId = ? And File1.OldId = ? And File1.DocDate < ?) "
                 "group by ActId, CostId"),
             {s.intNewId, s.intOldId, s.intNewId, s.intOldId, dayAfter, s.intNewId, s.intOldId, dayAfter});
         !rs.EOF_(); rs.MoveNext())
        out[{std::int32_t(rs[0].toInt()), std::int16_t(rs[1].toInt())}] = rs[2].toDouble();
    return out;
}

} // namespace

lib::Result<> CarryActBal(const NextYear& next, const Progress& progress)
{
    lib::AppState& s = S();
    struct Account {
        std::int32_t actId;
        bool capital;
    };
    std::vector<Account> accounts;
    std::vector<std::int16_t> centres;
    double profit = 0;
    std::map<std::pair<std::int32_t, std::int16_t>, double> shares;
    std::map<std::pair<std::int32_t, std::int16_t>, double> balances;
    const QString stage = QStringLiteral("Updating Account Balances ...");
    try {
        for (db::Recordset rs = s.cnMaster.OpenRecordset(
                 QStringLiteral("Select ActMst.ActId, ActMst.ActGrpId from ActMst inner join ActGrpMst on "
                                "ActGrpMst.ActGrpId = ActMst.ActGrpId where ActMst.NewId = ? And "
                                "ifnull(ActGrpMst.ActGrpType, '') not in ('INCO', 'EXPN', 'SALE', 'PURC') And "
                                "ActMst.ActId <> 13 And ActMst.ActId <> 14 order by ActMst.ActId"),
                 {s.intNewId});
             !rs.EOF_(); rs.MoveNext())
            accounts.push_back({std::int32_t(rs[0].toInt()), rs[1].toInt() == 1});
        for (db::Recordset rs = s.cnMaster.OpenRecordset(
                 QStringLiteral("Select CostId from CostMst where NewId = ? And LocId = ? order by CostId"),
                 {s.intNewId, s.intLocId});
             !rs.EOF_(); rs.MoveNext())
            centres.push_back(std::int16_t(rs[0].toInt()));
        if (centres.empty())
            return lib::Refuse(Refused::NoCostCentre, kNoCostCentreText, kNoCostCentreTitle, ui::vbInformation);
        if (s.cnSetting.IsOpen())
            profit = lib::GetScalarOrThrow(s.cnSetting,
                                           QStringLiteral("Select Prof from StkSet where NewId = ? And OldId = ?"),
                                           {s.intNewId, s.intOldId})
                         .toDouble();
        for (db::Recordset rs = s.cnMaster.OpenRecordset(
                 QStringLiteral("Select ActId, CostId, Sum(CapShare) from ActExt group by ActId, CostId"));
             !rs.EOF_(); rs.MoveNext())
            shares[{std::int32_t(rs[0].toInt()), std::int16_t(rs[1].toInt())}] = rs[2].toDouble();
        balances = ClosingBalances();
    } catch (const std::exception& e) {
        return FailedRefusal(stage, e);
    }

    return RunStep(stage, next, kCarryAccounts, [&](db::Connection& nx) {
        const std::int16_t newId = s.intNewId;
        const std::int16_t nxtOld = next.oldId;
        // The first row of every account and cost centre (and all rows of account 13).
        std::map<std::pair<std::int32_t, std::int16_t>, std::int64_t> first;
        std::map<std::int16_t, std::vector<std::int64_t>> diffRows;
        for (db::Recordset rs = nx.OpenRecordset(QStringLiteral("Select OpBalId, ActId, ifnull(CostId, 0) from OpBal "
                                                                "where NewId = ? And OldId = ? order by OpBalId"),
                                                 {newId, nxtOld});
             !rs.EOF_(); rs.MoveNext()) {
            const std::int32_t act = std::int32_t(rs[1].toInt());
            const std::int16_t cost = std::int16_t(rs[2].toInt());
            first.emplace(std::make_pair(act, cost), rs[0].toInt());
            if (act == billwise::kDiffAccount)
                diffRows[cost].push_back(rs[0].toInt());
        }
        NextKey ids(nx, QStringLiteral("Select max(OpBalId) from OpBal"));
        NextKey docNos(nx, QStringLiteral("Select Max(DocNo) from OpBal where NewId = ? And OldId = ? And "
                                          "Trim(Ucase(DocPref)) = 'AUTO'"),
                       {newId, nxtOld});
        // A year closed on a date still starts the next on the day after its end.
        const QDate docDate = next.from.isValid() ? next.from : s.dtYrToDt.addDays(1);
        const auto write = [&](std::int32_t act, std::int16_t cost, double amount) {
            const auto found = first.find({act, cost});
            if (found == first.end()) {
                nx.Execute(QStringLiteral("Insert into OpBal (OpBalId, NewId, OldId, SttsId, DocPref, DocNo, LocId, "
                                          "DocDate, ActId, OpRmk, OpAmt, UserId, CostId, OpExt) values (?, ?, ?, ?, "
                                          "'Auto', ?, ?, ?, ?, '', ?, ?, ?, '')"),
                           {ids.Take(), newId, nxtOld, s.strSttsId.isEmpty() ? QStringLiteral("1") : s.strSttsId,
                            docNos.Take(), s.intLocId, docDate, act, amount, s.intUserId, cost});
            } else {
                nx.Execute(QStringLiteral("Update OpBal set LocId = ?, DocDate = ?, ActId = ?, OpRmk = '', OpAmt = ?, "
                                          "UserId = ?, CostId = ?, OpExt = '' where OpBalId = ?"),
                           {s.intLocId, docDate, act, amount, s.intUserId, cost, found->second});
            }
        };
        const auto remove = [&](std::int32_t act, std::int16_t cost) {
            const auto found = first.find({act, cost});
            if (found != first.end())
                nx.Execute(QStringLiteral("Delete from OpBal where OpBalId = ?"), {found->second});
        };

        const int maximum = int(accounts.size());
        Tell(progress, 0, maximum);
        int done = 0;
        for (const Account& a : accounts) {
            for (const std::int16_t cost : centres) {
                const auto b = balances.find({a.actId, cost});
                double amount = b == balances.end() ? 0.0 : lib::RoundAmt(b->second);
                if (a.capital) {
                    const auto share = shares.find({a.actId, cost});
                    if (share != shares.end())
                        amount = lib::RoundAmt(amount - profit * share->second / 100);
                }
                if (billwise::ToPaise(amount) != 0)
                    write(a.actId, cost, amount);
                else
                    remove(a.actId, cost);
            }
            Tell(progress, ++done, maximum);
        }

        // The balancing row of each cost centre.
        for (const std::int16_t cost : centres) {
            const double sum =
                lib::GetScalarOrThrow(nx,
                                      QStringLiteral("Select Sum(OpAmt) from OpBal where NewId = ? And OldId = ? And "
                                                     "ifnull(CostId, 0) = ? And ActId <> 13"),
                                      {newId, nxtOld, cost})
                    .toDouble();
            const billwise::Paise diff = -billwise::ToPaise(sum);
            std::vector<std::int64_t>& rows = diffRows[cost];
            for (std::size_t i = diff != 0 ? 1 : 0; i < rows.size(); ++i)
                nx.Execute(QStringLiteral("Delete from OpBal where OpBalId = ?"), {rows[i]});
            if (diff != 0)
                write(billwise::kDiffAccount, cost, billwise::ToRupees(diff));
        }
    });
}

} // namespace yearend
