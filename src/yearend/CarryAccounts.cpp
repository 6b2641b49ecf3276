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
#include "lib/RowBatch.h"
#include "lib/DocIds.h"
#include "lib/LibErrors.h"
#include "lib/LibFun01.h"
#include "lib/StkVal.h"
#include "lib/StockSums.h"
#include "lib/UnitCnv.h"
#include "platform/db/EngineRows.h"
#include "platform/db/Transaction.h"
#include "platform/ui/MsgBox.h"
#include "schema/Schema.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <algorithm>
#include <climits>
#include <map>
#include <unordered_map>
#include <vector>

namespace yearend {

// ---------------------------------------------------------------------------------------
namespace {

// An account and cost centre as one key.
std::uint64_t AccountCentre(std::int32_t actId, std::int16_t costId)
{
    return (std::uint64_t(std::uint32_t(actId)) << 16) | std::uint16_t(costId);
}

// An entry for each account and cost centre, kept in memory: in a table by account and cost
// centre while both are small (a hash look-up per row costs about as much as the row's read),
// as many centres a row as there are up to the largest carried, so the table stays in the
// cache; others by a hash map. An entry not yet made reads as T{}.
template <class T>
class ByAccountCentre {
public:
    // centres: the largest cost centre carried + 1.
    explicit ByAccountCentre(int centres) : centres_(std::clamp(centres, 1, int(kMostCentres))) {}
    // The entry, made when it is not held.
    T& operator()(std::int32_t actId, std::int16_t costId)
    {
        if (InTable(actId, costId)) {
            const std::size_t at = Slot(actId, costId);
            if (at >= table_.size())
                table_.resize(std::max(at + 1, table_.size() * 2), T{});
            return table_[at];
        }
        return others_[AccountCentre(actId, costId)];
    }
    // The entry, or T{} when it is not held.
    T At(std::int32_t actId, std::int16_t costId) const
    {
        if (InTable(actId, costId)) {
            const std::size_t at = Slot(actId, costId);
            return at < table_.size() ? table_[at] : T{};
        }
        const auto found = others_.find(AccountCentre(actId, costId));
        return found == others_.end() ? T{} : found->second;
    }

private:
    static constexpr std::int32_t kAccounts = 1 << 17;
    static constexpr std::int16_t kMostCentres = 16;
    bool InTable(std::int32_t actId, std::int16_t costId) const
    {
        return actId >= 0 && actId < kAccounts && costId >= 0 && costId < centres_;
    }
    std::size_t Slot(std::int32_t actId, std::int16_t costId) const
    {
        return std::size_t(actId) * std::size_t(centres_) + std::size_t(costId);
    }
    int centres_;
    std::vector<T> table_;
    std::unordered_map<std::uint64_t, T> others_;
};

// The cost centre of each voucher of the year by its key: a table indexed by key for the keys
// that come dense enough (as a year's keys do, one after another), a hash map for the others.
class VoucherCentres {
public:
    void Set(std::int64_t id, std::int16_t costId)
    {
        ++count_;
        // The table grows to a key only while it stays within a few slots a voucher.
        if (costId != kNone && id >= 0 && id < std::int64_t(count_) * 4 + 65536) {
            if (std::uint64_t(id) >= dense_.size())
                dense_.resize(std::max(std::size_t(id) + 1, dense_.size() * 2), kNone);
            dense_[std::size_t(id)] = costId;
            return;
        }
        sparse_[id] = costId;
    }
    // The voucher's cost centre, or false when the key is no voucher of the year.
    bool Find(std::int64_t id, std::int16_t& costId) const
    {
        if (id >= 0 && std::uint64_t(id) < dense_.size() && dense_[std::size_t(id)] != kNone) {
            costId = dense_[std::size_t(id)];
            return true;
        }
        if (sparse_.empty())
            return false;
        const auto found = sparse_.find(id);
        if (found == sparse_.end())
            return false;
        costId = found->second;
        return true;
    }

private:
    // An empty slot of the table; a voucher of this cost centre is kept in the hash map.
    static constexpr std::int16_t kNone = INT16_MIN;
    std::size_t count_ = 0;
    std::vector<std::int16_t> dense_;
    std::unordered_map<std::int64_t, std::int16_t> sparse_;
};

// Closing balance of every account and cost centre of the open year, as the sum of the
// opening rows, the vouchers' own postings dated before the day after the year's end and
// their lines under the voucher's cost centre; each row read once, summed in memory by
// key (a row whose side is neither debit nor credit adds nothing, a line whose voucher is
// not of the year adds nothing). centreCount: the largest cost centre carried + 1.
ByAccountCentre<double> ClosingBalances(int centreCount)
{
    lib::AppState& s = S();
    const db::Value dayAfter = lib::stock::DayAfter(s.dtYrToDt);
    ByAccountCentre<double> sums(centreCount);
    // Each row read straight from the engine: the lines are the year's million postings. A
    // posting's side is told here, not by the statement (its column compares without case):
    // '1' adds the amount, '2' takes it off, any other side adds nothing (a Null amount adds
    // nothing either way). A cost centre read as a whole number is 0 when Null, as ifnull
    // would give it.
    const auto sided = [](const db::EngineRows& rows, int side, int amount, double& value) {
        const char* text = rows.CText(side);
        if (!text || (text[0] != '1' && text[0] != '2') || text[1] != 0)
            return false;
        value = text[0] == '1' ? rows.Real(amount) : -rows.Real(amount);
        return true;
    };
    for (db::EngineRows rows(s.cnYear,
                             QStringLiteral("Select ActId, CostId, OpAmt from OpBal where NewId = ? And "
                                            "OldId = ?"),
                             {s.intNewId, s.intOldId});
         rows.Next();)
        sums(std::int32_t(rows.Int(0)), std::int16_t(rows.Int(1))) += rows.Real(2);
    VoucherCentres centres;
    double amount = 0;
    for (db::EngineRows rows(s.cnYear,
                             QStringLiteral("Select File1Id, ActId, CostId, ActEffect, DocAmt from File1 where "
                                            "NewId = ? And OldId = ? And DocDate < ?"),
                             {s.intNewId, s.intOldId, dayAfter});
         rows.Next();) {
        const std::int16_t cost = std::int16_t(rows.Int(2));
        centres.Set(rows.Int(0), cost);
        if (sided(rows, 3, 4, amount))
            sums(std::int32_t(rows.Int(1)), cost) += amount;
    }
    // A line names its voucher by a whole number: one stored otherwise names none.
    std::int64_t voucher = 0;
    for (db::EngineRows rows(s.cnYear, QStringLiteral("Select File1Id, ActId, ActEffect, Amt from File2")); rows.Next();) {
        std::int16_t cost = 0;
        if (!rows.WholeNumber(0, voucher) || !centres.Find(voucher, cost) || !sided(rows, 2, 3, amount))
            continue;
        sums(std::int32_t(rows.Int(1)), cost) += amount;
    }
    return sums;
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
    ByAccountCentre<double> balances(1);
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
        balances = ClosingBalances(centres.back() + 1);
    } catch (const std::exception& e) {
        return FailedRefusal(stage, e);
    }

    return RunStep(stage, next, kCarryAccounts, [&](db::Connection& nx) {
        const std::int16_t newId = s.intNewId;
        const std::int16_t nxtOld = next.oldId;
        // A year closed on a date still starts the next on the day after its end.
        // Its text made once for every row that takes it.
        const db::Value docDate = next.from.isValid() ? next.from : s.dtYrToDt.addDays(1);
        // The first row of every account and cost centre (and all rows of account 13), with
        // whether it holds what a carry writes but for OpAmt: such a row keeps its amount
        // unwritten when the amount is the same, so a run over an unchanged year writes nothing.
        struct Found {
            bool held = false;
            bool same = false;
            std::int64_t id = 0;
            double amount = 0;
        };
        ByAccountCentre<Found> first(centres.back() + 1);
        std::map<std::int16_t, std::vector<std::int64_t>> diffRows;
        for (db::EngineRows rows(nx,
                                 QStringLiteral("Select OpBalId, ActId, ifnull(CostId, 0), LocId = ? And DocDate = ? And "
                                                "OpRmk = '' And UserId = ? And OpExt = '' And typeof(OpAmt) in ('real', "
                                                "'integer'), OpAmt, CostId from OpBal where NewId = ? And OldId = ? "
                                                "order by OpBalId"),
                                 {s.intLocId, docDate, s.intUserId, newId, nxtOld});
             rows.Next();) {
            const std::int32_t act = std::int32_t(rows.Int(1));
            const std::int16_t cost = std::int16_t(rows.Int(2));
            // Its account and cost centre stored as the whole numbers they are read as.
            const bool same = rows.Int(3) != 0 && rows.IsInteger(1) && rows.Int(1) == act && rows.IsInteger(5) &&
                              rows.Int(5) == cost;
            Found& f = first(act, cost);
            if (!f.held)
                f = {true, same, rows.Int(0), rows.Real(4)};
            if (act == billwise::kDiffAccount)
                diffRows[cost].push_back(rows.Int(0));
        }
        NextKey ids(nx, QStringLiteral("Select max(OpBalId) from OpBal"));
        NextKey docNos(nx, QStringLiteral("Select Max(DocNo) from OpBal where NewId = ? And OldId = ? And "
                                          "Trim(Ucase(DocPref)) = 'AUTO'"),
                       {newId, nxtOld});
        // New rows go in many at a time; each balancing sum reads them all written. "Or Fail":
        // a statement of many rows that fails leaves its rows before the failure in place
        // instead of taking them back, so the engine keeps no copy of the pages each statement
        // changes; the failure rolls the whole step back all the same.
        lib::RowBatch inserts(nx, QStringLiteral("Insert or Fail into OpBal (OpBalId, NewId, OldId, SttsId, DocPref, DocNo, "
                                                 "LocId, DocDate, ActId, OpRmk, OpAmt, UserId, CostId, OpExt) values "
                                                 "(?, ?, ?, ?, 'Auto', ?, ?, ?, ?, '', ?, ?, ?, '')"));
        const db::Value stts = s.strSttsId.isEmpty() ? QStringLiteral("1") : s.strSttsId;
        const auto write = [&](std::int32_t act, std::int16_t cost, double amount) {
            const Found found = first.At(act, cost);
            if (!found.held) {
                inserts.Add({ids.Take(), newId, nxtOld, stts, docNos.Take(), s.intLocId, docDate, act, amount,
                             s.intUserId, cost});
            } else if (!found.same || found.amount != amount) {
                nx.Execute(QStringLiteral("Update OpBal set LocId = ?, DocDate = ?, ActId = ?, OpRmk = '', OpAmt = ?, "
                                          "UserId = ?, CostId = ?, OpExt = '' where OpBalId = ?"),
                           {s.intLocId, docDate, act, amount, s.intUserId, cost, found.id});
            }
        };
        const auto remove = [&](std::int32_t act, std::int16_t cost) {
            const Found found = first.At(act, cost);
            if (found.held)
                nx.Execute(QStringLiteral("Delete from OpBal where OpBalId = ?"), {found.id});
        };

        const int maximum = int(accounts.size());
        Tell(progress, 0, maximum);
        int done = 0;
        for (const Account& a : accounts) {
            for (const std::int16_t cost : centres) {
                double amount = lib::RoundAmt(balances.At(a.actId, cost));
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
            inserts.Flush();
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
        inserts.Flush();
    });
}

} // namespace yearend
