#include "yearend/YearEnd.h"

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

namespace {

lib::AppState& S() { return App::state(); }

lib::Refusal FailedRefusal(const QString& stage, const std::exception& e)
{
    const lib::LibError err = lib::LibError::From(e);
    lib::Refusal r = lib::Refuse(Refused::Failed, stage + QStringLiteral(" ") + QString::number(err.number) +
                                                      QStringLiteral(" ") + err.description,
                                 QStringLiteral("Information message"), ui::vbInformation);
    r.error = err;
    return r;
}

db::Connection* handedIn = nullptr;

// Runs a carry step on its own connection to the next year's file, in one transaction:
// committed when the step returns, rolled back when anything fails.
lib::Result<> RunStep(const QString& stage, const QString& file, const std::function<void(db::Connection&)>& step)
{
    try {
        db::Connection own;
        if (!handedIn)
            schema::OpenDataFile(own, file, QStringLiteral("QNDATF.MDB"));
        db::Connection& next = handedIn ? *handedIn : own;
        db::Transaction tr(next);
        step(next);
        tr.Commit();
        return {};
    } catch (const std::exception& e) {
        return FailedRefusal(stage, e);
    }
}

void Tell(const Progress& progress, int value, int maximum)
{
    if (progress)
        progress(value, maximum);
}

// Max(key) + 1 read once inside the step's transaction, then counted on.
class NextKey {
public:
    NextKey(db::Connection& cn, QString sql, db::Params params = {})
        : cn_(cn), sql_(std::move(sql)), params_(std::move(params))
    {
    }
    std::int64_t Take()
    {
        last_ = last_ > 0 ? last_ + 1 : lib::GetNextIdOrThrow(cn_, sql_, params_);
        return last_;
    }

private:
    db::Connection& cn_;
    QString sql_;
    db::Params params_;
    std::int64_t last_ = 0;
};

std::vector<std::int16_t> GodownsOfLocation()
{
    std::vector<std::int16_t> ids;
    for (db::Recordset rs = S().cnMaster.OpenRecordset(
             QStringLiteral("Select GdnId from GdnMst where NewId = ? And LocId = ? order by GdnName, GdnId"),
             {S().intNewId, S().intLocId});
         !rs.EOF_(); rs.MoveNext())
        ids.push_back(std::int16_t(rs[0].toInt()));
    return ids;
}

struct Product {
    std::int32_t prdId = 0;
    std::int16_t unitId = 0;
};

std::vector<Product> ProductsOf(bool batches)
{
    std::vector<Product> list;
    const QString control = batches ? QStringLiteral("PrdNoCtrl = '1'") : QStringLiteral("ifnull(PrdNoCtrl, '') <> '1'");
    for (db::Recordset rs = S().cnMaster.OpenRecordset(
             QStringLiteral("Select PrdId, PrdUnit1Id from PrdMst where NewId = ? And ifnull(PrdType, '') <> '4' And ") +
                 control + QStringLiteral(" order by PrdName, PrdId"),
             {S().intNewId});
         !rs.EOF_(); rs.MoveNext())
        list.push_back({std::int32_t(rs[0].toInt()), std::int16_t(rs[1].toInt())});
    return list;
}

// The rate of a product in a godown by the chosen option, read on the open year or masters.
double RateOf(RateBy by, std::int32_t prdId, std::int16_t gdnId)
{
    lib::AppState& s = S();
    const QDate& to = s.dtYrToDt;
    double rate = 0;
    bool fallBack = true;
    switch (by) {
    case RateBy::LastPurchase:
        rate = lib::PrdCurRateNo(s.cnYear, s.intNewId, s.intOldId, to, prdId, QString::fromLatin1(lib::doc::kPurDocIds),
                                 QStringLiteral("Tns"), QStringLiteral("Pur"), gdnId, s.intLocId, 0);
        break;
    case RateBy::LastSales:
        rate = lib::PrdCurRateNo(s.cnYear, s.intNewId, s.intOldId, to, prdId, QString::fromLatin1(kCarrySalDocIds),
                                 QStringLiteral("Tns"), QStringLiteral("Sal"), gdnId, s.intLocId, 0);
        fallBack = false;
        break;
    case RateBy::MasterPurchase:
        rate = lib::PrdCurRateNo(s.cnMaster, s.intNewId, s.intOldId, to, prdId, QString(), QStringLiteral("Mst"),
                                 QStringLiteral("Pur"), 0, s.intLocId, 0);
        break;
    case RateBy::MasterSales:
        rate = lib::PrdCurRateNo(s.cnMaster, s.intNewId, s.intOldId, to, prdId, QString(), QStringLiteral("Mst"),
                                 QStringLiteral("Sal"), gdnId, s.intLocId, 0);
        fallBack = false;
        break;
    case RateBy::LastRevisedPurchase:
        rate = GetRevPurRateOrThrow(to, prdId, QString::fromLatin1(lib::doc::kPurDocIds), gdnId, s.intLocId, 0);
        break;
    }
    if (rate == 0 && fallBack)
        rate = lib::GetOpStkRate(s.intNewId, s.intOldId, prdId, 0);
    return rate;
}

} // namespace

void SetNextYearConnection(db::Connection* cn) { handedIn = cn; }

// ---------------------------------------------------------------------------------------
lib::Result<NextYear> FindNextYear()
{
    lib::AppState& s = S();
    try {
        db::Recordset rs = s.cnSystem2.OpenRecordset(
            QStringLiteral("Select OldId, DbName, OldFrDt from OldMst where NewId = ? And OldFrDt = ? order by OldId"),
            {s.intNewId, s.dtYrToDt.addDays(1)});
        if (rs.EOF_())
            return lib::Refuse(Refused::NotGenerated,
                               QStringLiteral("You had not yet generated next year.\nGo to menu 'Main\\Generate Year' "
                                              "and generate next year & proceed"),
                               QStringLiteral("Validation Message"), ui::vbExclamation);
        const QString name = rs[1].toString();
        const QString file = QDir(s.strAppPath).filePath(name);
        if (name.trimmed().isEmpty() || !QFileInfo(file).isFile())
            return lib::Refuse(Refused::FileMissing,
                               QStringLiteral("File Name ") + name +
                                   QStringLiteral(" not found.\nFile has been deleted or renamed or removed by somebody."
                                                  "\nIf you have taken Backup then restore data from it. Or \nGoto Menu "
                                                  "'Main\\Generate Year' and generate next year once again"),
                               QStringLiteral("File search message"), ui::vbExclamation);
        NextYear next;
        next.file = file;
        next.oldId = std::int16_t(rs[0].toInt());
        next.from = rs[2].toDate();
        return next;
    } catch (const std::exception& e) {
        return FailedRefusal(QStringLiteral("FindNextYear"), e);
    }
}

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

    return RunStep(stage, next.file, [&](db::Connection& nx) {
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

// ---------------------------------------------------------------------------------------
double GetRevPurRateOrThrow(const QDate& date, std::int32_t prdId, const QString& docIds, std::int16_t gdnId,
                            std::int16_t locId, std::int16_t unitId)
{
    lib::AppState& s = S();
    db::Recordset rs = lib::stock::LatestDocLine(
        s.cnYear,
        QStringLiteral("SPDet.BasQty, SPDet.BasRate, SPDet.Qty, SPDet.Rate, SPDet.UnitId, SPDet.Disc1Rate, "
                       "SPDet.Disc3Rate, SPDet.ExRate, SP.DiscRate, SP.STaxRate, SP.AddOthRate, SP.LessOthRate"),
        prdId, s.intNewId, s.intOldId, date, docIds, gdnId, locId);
    if (rs.EOF_())
        return 0;
    double q = rs[0].toDouble();
    double r = rs[1].toDouble();
    if (unitId != 0) {
        const std::int16_t lineUnit = std::int16_t(rs[4].toInt());
        q = rs[2].toDouble();
        r = rs[3].toDouble();
        if (unitId != lineUnit) {
            const double amount = q * r;
            q = lib::GetCnvQtyOrThrow(s.intNewId, prdId, lineUnit, unitId, q);
            r = q != 0 ? amount / q : 0;
        }
    }
    if (q == 0)
        return 0;
    const double g = q * r;
    const double g1 = g - g * rs[5].toDouble() / 100;
    const double g2 = g1 - g1 * rs[6].toDouble() / 100;
    const double a = g2 + g2 * rs[7].toDouble() / 100;
    const double net = a - a * rs[8].toDouble() / 100 + a * rs[9].toDouble() / 100 + a * rs[10].toDouble() / 100 -
                       a * rs[11].toDouble() / 100;
    return net / q;
}

double GetRevPurRate(const QDate& date, std::int32_t prdId, const QString& docIds, std::int16_t gdnId,
                     std::int16_t locId, std::int16_t unitId)
{
    return lib::ReadPart(lib::OnFail::ShowBox, QStringLiteral("GetRevPurRate"), 0.0,
                         [&] { return GetRevPurRateOrThrow(date, prdId, docIds, gdnId, locId, unitId); });
}

// ---------------------------------------------------------------------------------------
lib::Result<> CarryPrdStk(const NextYear& next, RateBy by, const Progress& progress)
{
    lib::AppState& s = S();
    const QString stage = QStringLiteral("Updating Product Stock ...");
    // What the next year gets, read from the open year before the step's transaction begins
    // (a rate routine's box never waits with the next year's file locked).
    struct Row {
        std::int32_t prdId;
        std::int16_t unitId;
        std::int16_t gdnId;
        double qty;
        double rate;
    };
    std::vector<Row> rows;
    int products = 0;
    try {
        const std::vector<Product> list = ProductsOf(false);
        const std::vector<std::int16_t> godowns = GodownsOfLocation();
        std::vector<lib::stock::ProductNets> nets;
        for (const std::int16_t g : godowns)
            nets.push_back(lib::stock::PositionsOrThrow(s.dtYrToDt, s.cnYear, QStringLiteral("CL"), s.intNewId,
                                                        s.intOldId, g, s.intLocId, 0));
        products = int(list.size());
        for (const Product& p : list) {
            for (std::size_t gi = 0; gi < godowns.size(); ++gi) {
                const auto n = nets[gi].find(p.prdId);
                const double qty = n == nets[gi].end()
                                       ? 0.0
                                       : lib::stock::NetIn(lib::OnFail::Throw, n->second, 0, s.intNewId, p.prdId);
                rows.push_back({p.prdId, p.unitId, godowns[gi], qty, qty == 0 ? 0.0 : RateOf(by, p.prdId, godowns[gi])});
            }
        }
    } catch (const std::exception& e) {
        return FailedRefusal(stage, e);
    }
    return RunStep(stage, next.file, [&](db::Connection& nx) {
        const std::int16_t newId = s.intNewId;
        std::map<std::pair<std::int32_t, std::int16_t>, std::int64_t> first;
        for (db::Recordset rs = nx.OpenRecordset(QStringLiteral("Select OpStkId, PrdId, GdnId from OpStk where NewId = ? "
                                                                "And OldId = ? order by OpStkId"),
                                                 {newId, next.oldId});
             !rs.EOF_(); rs.MoveNext())
            first.emplace(std::make_pair(std::int32_t(rs[1].toInt()), std::int16_t(rs[2].toInt())), rs[0].toInt());
        NextKey ids(nx, QStringLiteral("Select max(OpStkId) from OpStk"));
        NextKey srNos(nx, QStringLiteral("Select max(SrNo) from OpStk where NewId = ? And OldId = ?"),
                      {newId, next.oldId});
        Tell(progress, 0, products);
        int done = 0;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const Row& r = rows[i];
            const auto found = first.find({r.prdId, r.gdnId});
            if (r.qty == 0) {
                if (found != first.end())
                    nx.Execute(QStringLiteral("Delete from OpStk where OpStkId = ?"), {found->second});
            } else {
                std::int64_t id = 0;
                if (found == first.end()) {
                    id = ids.Take();
                    nx.Execute(QStringLiteral("Insert into OpStk (OpStkId, NewId, OldId, SrNo, PrdId) values (?, ?, ?, ?, ?)"),
                               {id, newId, next.oldId, srNos.Take(), r.prdId});
                } else {
                    id = found->second;
                }
                nx.Execute(QStringLiteral("Update OpStk set DocId = 99, LocId = ?, GdnId = ?, UnitId = ?, Qty = ?, "
                                          "Rate = ?, BasQty = ?, BasRate = ?, RefId = '1', Rmk = '', PrdExt1 = '', "
                                          "PrdExt2 = '', PrdExt3 = '', PrdExt4 = '', PrdExt5 = '', UserId = ?, "
                                          "CostId = 0 where OpStkId = ?"),
                           {s.intLocId, r.gdnId, r.unitId, r.qty, r.rate, r.qty, r.rate, s.intUserId, id});
            }
            if (i + 1 == rows.size() || rows[i + 1].prdId != r.prdId)
                Tell(progress, ++done, products);
        }
    });
}

// ---------------------------------------------------------------------------------------
namespace {

// A document's bill-wise identity as text: company, year, location, type, prefix (trimmed,
// upper case), number and account; with the side where asked.
QString IdentityText(std::int64_t newId, std::int64_t oldId, std::int64_t locId, std::int64_t docId,
                     const QString& pref, std::int64_t docNo, std::int64_t actId, const QString& side = QString())
{
    return QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8")
        .arg(newId)
        .arg(oldId)
        .arg(locId)
        .arg(docId)
        .arg(billwise::PrefixKey(pref))
        .arg(docNo)
        .arg(actId)
        .arg(side.trimmed());
}

// A document of the open year by type, prefix and number (company and year understood).
QString DocText(std::int64_t docId, const QString& pref, std::int64_t docNo)
{
    return QStringLiteral("%1|%2|%3").arg(docId).arg(billwise::PrefixKey(pref)).arg(docNo);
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
    // What phase 1 needs of the open year: the documents, vouchers and opening rows there.
    QSet<QString> docs;
    QSet<std::int64_t> openingAccounts;
    QSet<std::int64_t> listed;   // accounts that keep bill-wise items
    try {
        for (db::Recordset rs = s.cnYear.OpenRecordset(
                 QStringLiteral("Select DocId, DocPref, DocNo from SP where NewId = ? And OldId = ? union all "
                                "Select DocId, DocPref, DocNo from File1 where NewId = ? And OldId = ?"),
                 {s.intNewId, s.intOldId, s.intNewId, s.intOldId});
             !rs.EOF_(); rs.MoveNext())
            docs.insert(DocText(rs[0].toInt(), rs[1].toString(), rs[2].toInt()));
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
    const auto inOpenYear = [&](const db::Recordset& rs) {
        const std::int64_t docId = rs["DocId"].toInt();
        if (docId == -1)
            return openingAccounts.contains(rs["ActId"].toInt());
        return docs.contains(DocText(docId, rs["DocPref"].toString(), rs["DocNo"].toInt()));
    };

    return RunStep(stage, next.file, [&](db::Connection& nx) {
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
        // Read at each new item: the bill-wise service makes items of its own meanwhile.
        const auto newItemId = [&] { return lib::GetNextIdOrThrow(nx, QStringLiteral("Select Max(AgA1Id) from AgA1")); };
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

// ---------------------------------------------------------------------------------------
namespace {

// The pharma documents whose lines carry batches.
constexpr const char* kBatchDocIds = "92,93,94,95,96,97,210";

QString BatchKey(std::int64_t prdId, std::int64_t gdnId, std::int64_t locId, const QString& number,
                 const QString& expiry)
{
    return QStringLiteral("%1|%2|%3|%4|%5")
        .arg(prdId)
        .arg(gdnId)
        .arg(locId)
        .arg(lib::BatchMatch::StoredNumber(number), expiry.trimmed().toUpper());
}

QString PairKey(std::int64_t a, std::int64_t b) { return QStringLiteral("%1|%2").arg(a).arg(b); }

} // namespace

lib::Result<> FillBatchRows(const Progress& progress)
{
    lib::AppState& s = S();
    try {
        db::Connection& cn = s.cnYear;
        db::Transaction tr(cn);
        const QString docIds = QString::fromLatin1(kBatchDocIds);
        QSet<QString> moved;
        for (db::Recordset rs = cn.OpenRecordset(QStringLiteral("Select SPId, SPDetId from PrdEntDet where DocId in (") +
                                                 docIds + QStringLiteral(")"));
             !rs.EOF_(); rs.MoveNext())
            moved.insert(PairKey(rs[0].toInt(), rs[1].toInt()));
        std::unordered_map<std::int64_t, std::int64_t> voucherOf;   // document -> its stock voucher
        for (db::Recordset rs = cn.OpenRecordset(QStringLiteral("Select MdlFrTrnId, EngnFrTrnId from MdlsDefM where "
                                                                "MdlId = 20 And EngnId = 2 order by MdlDefMId"));
             !rs.EOF_(); rs.MoveNext())
            voucherOf.emplace(rs[0].toInt(), rs[1].toInt());
        std::unordered_map<QString, std::int64_t> voucherLine;   // voucher|line|product -> SF2Id
        for (db::Recordset rs = cn.OpenRecordset(QStringLiteral("Select SF1Id, SrNo, PrdId, SF2Id from SF2 order by SF2Id"));
             !rs.EOF_(); rs.MoveNext())
            voucherLine.emplace(QStringLiteral("%1|%2|%3").arg(rs[0].toInt()).arg(rs[1].toInt()).arg(rs[2].toInt()),
                                rs[3].toInt());

        const int maximum = int(lib::GetScalarOrThrow(cn,
                                                      QStringLiteral("Select Count(*) from SP where NewId = ? And OldId = ? "
                                                                     "And DocId in (") +
                                                          docIds + QStringLiteral(")"),
                                                      {s.intNewId, s.intOldId})
                                    .toInt());
        Tell(progress, 0, maximum);
        lib::BatchBook book(cn, s.intNewId);
        NextKey ids(cn, QStringLiteral("Select max(PrdEntDetId) from PrdEntDet"));
        db::Recordset rs = cn.OpenRecordset(
            QStringLiteral("Select SP.SPId, SP.DocId, SP.DocDate, SP.DocPref, SP.DocNo, SP.CostId, SP.UserId, "
                           "SPDet.SPDetId, SPDet.SrNo, SPDet.PrdId, SPDet.Qty, SPDet.Qty1, SPDet.Rate, SPDet.UnitId, "
                           "SPDet.BasQty, SPDet.BasRate, SPDet.MRPRate, SPDet.PGdnId, SPDet.RgEntNo, SPDet.RgPgNo "
                           "from SP cross join SPDet on SPDet.SPId = SP.SPId where SP.NewId = ? And SP.OldId = ? And "
                           "SP.DocId in (") +
                docIds + QStringLiteral(") order by SP.SPId, SPDet.SPDetId"),
            {s.intNewId, s.intOldId});
        std::vector<std::vector<db::Value>> lines = rs.ReadAll();
        std::int64_t lastDoc = 0;
        int done = 0;
        for (const std::vector<db::Value>& l : lines) {
            const std::int64_t spId = l[0].toInt();
            if (spId != lastDoc) {
                if (lastDoc != 0)
                    Tell(progress, std::min(++done, maximum), maximum);
                lastDoc = spId;
            }
            const std::int32_t prdId = std::int32_t(l[9].toInt());
            lib::ReceiptBatch batch{prdId, l[18].toString(), l[19].toString(), true};
            const std::int32_t prdEntId = book.Make(batch).prdEntId;
            const std::int64_t spDetId = l[7].toInt();
            if (moved.contains(PairKey(spId, spDetId)))
                continue;
            const auto v = voucherOf.find(spId);
            const std::int64_t sf1 = v == voucherOf.end() ? 0 : v->second;
            const auto vl = voucherLine.find(QStringLiteral("%1|%2|%3").arg(sf1).arg(l[8].toInt()).arg(prdId));
            const std::int64_t sf2 = vl == voucherLine.end() ? 0 : vl->second;
            const QDate docDate = l[2].toDate();
            const std::int16_t gdnId = std::int16_t(l[17].toInt());
            const std::int16_t unitId = std::int16_t(l[13].toInt());
            const double rate1 = lib::RoundAmt(lib::GetBatchRateOrThrow(s.intNewId, s.intOldId, prdEntId, docDate, unitId,
                                                                        gdnId, s.intLocId, lib::kBatchRate1));
            const double rate2 = lib::RoundAmt(lib::GetBatchRateOrThrow(s.intNewId, s.intOldId, prdEntId, docDate, unitId,
                                                                        gdnId, s.intLocId, lib::kBatchRate2));
            cn.Execute(QStringLiteral("Insert into PrdEntDet (PrdEntDetId, PrdEntId, NewId, OldId, GdnId, LocId, DocId, "
                                      "SPId, SPDetId, SF1Id, SF2Id, DocDate, DocPref, DocNo, PrdQty, UnitId, PrdRate, "
                                      "BasQty, BasRate, Qty1, Qty2, Qty3, Rate1, Rate2, MRPRate, CostId, UserId, Ext) "
                                      "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 0, ?, ?, "
                                      "?, ?, ?, '')"),
                       {ids.Take(), prdEntId, s.intNewId, s.intOldId, gdnId, s.intLocId, l[1], spId, spDetId, sf1, sf2,
                        docDate, l[3].isNull() ? db::Value(QString()) : l[3], l[4],
                        l[10].toDouble() + l[11].toDouble(), unitId, l[12], l[14], l[15], rate1, rate2, l[16], l[5],
                        l[6]});
            moved.insert(PairKey(spId, spDetId));
        }
        if (lastDoc != 0)
            Tell(progress, std::min(++done, maximum), maximum);
        tr.Commit();
        return {};
    } catch (const std::exception& e) {
        return FailedRefusal(QStringLiteral("Updating Entries"), e);
    }
}

lib::Result<> CarryBatchStk(const NextYear& next, RateBy by, const Progress& progress)
{
    lib::AppState& s = S();
    const QString stage = QStringLiteral("Updating");
    const std::int16_t newId = s.intNewId;
    // Each batch and godown of the open year with its closing balance and what its line
    // carries, read before the step's transaction begins.
    struct Row {
        std::int32_t prdId;
        std::int16_t unitId;
        std::int16_t gdnId;
        QString number, expiry;
        double qty = 0;
        double rate = 0, rate1 = 0, rate2 = 0, mrp = 0;
        QString taxType;
        double taxRate = 0;
        bool lastOfProduct = false;
    };
    std::vector<Row> rows;
    int products = 0;
    try {
        const std::vector<Product> list = ProductsOf(true);
        const std::vector<std::int16_t> godowns = GodownsOfLocation();
        products = int(list.size());
        int read = 0;
        for (const Product& p : list) {
            struct Batch {
                std::int32_t prdEntId;
                QString number, expiry;
            };
            std::vector<Batch> batches;
            for (db::Recordset rs = s.cnYear.OpenRecordset(
                     QStringLiteral("Select PrdEntId, RgEntNo, RgPgNo from PrdEnt where PrdId = ? And NewId = ? "
                                    "order by PrdEntId"),
                     {p.prdId, newId});
                 !rs.EOF_(); rs.MoveNext())
                batches.push_back({std::int32_t(rs[0].toInt()), rs[1].toString(), rs[2].toString()});
            bool taxRead = false;
            QString taxType;
            double taxRate = 0;
            for (const std::int16_t g : godowns) {
                if (batches.empty())
                    break;
                const auto qtys = lib::GetProductBatchQtysOrThrow(s.cnYear, newId, s.intOldId, p.prdId, s.dtYrToDt, g,
                                                                  s.intLocId, QStringLiteral("CL"));
                bool rated = false;
                double rate = 0;
                for (const Batch& b : batches) {
                    Row r{p.prdId, p.unitId, g, b.number, b.expiry};
                    const auto q = qtys.find(b.prdEntId);
                    r.qty = q == qtys.end() ? 0.0 : q->second.balance();
                    if (r.qty != 0) {
                        if (!rated) {
                            rate = RateOf(by, p.prdId, g);
                            rated = true;
                        }
                        if (!taxRead) {
                            // The product's latest purchase line: its tax type and rate.
                            db::Recordset t = lib::stock::LatestDocLine(
                                s.cnYear, QStringLiteral("SPDet.PrdExt5, SPDet.ExRate"), p.prdId, newId, s.intOldId,
                                s.dtYrToDt, QString::number(lib::doc::kPurchase), 0, 0);
                            const int type = t.EOF_() ? 0 : int(db::Val(t[0].toString().left(1)));
                            taxType = QStringLiteral(" ") + QString::number(type);
                            taxRate = t.EOF_() ? 0 : t[1].toDouble();
                            taxRead = true;
                        }
                        r.rate = rate;
                        r.taxType = taxType;
                        r.taxRate = taxRate;
                        r.rate1 = lib::GetBatchInRate(s.cnYear, newId, s.intOldId, p.prdId, b.prdEntId, s.dtYrToDt, g,
                                                      s.intLocId, 2);
                        r.rate2 = lib::GetBatchInRate(s.cnYear, newId, s.intOldId, p.prdId, b.prdEntId, s.dtYrToDt, g,
                                                      s.intLocId, 3);
                        r.mrp = lib::GetBatchInRate(s.cnYear, newId, s.intOldId, p.prdId, b.prdEntId, s.dtYrToDt, g,
                                                    s.intLocId, 1);
                    }
                    rows.push_back(std::move(r));
                }
            }
            if (!rows.empty() && rows.back().prdId == p.prdId)
                rows.back().lastOfProduct = true;
            Tell(progress, ++read, products);
        }
    } catch (const std::exception& e) {
        return FailedRefusal(stage, e);
    }

    return RunStep(stage, next.file, [&](db::Connection& nx) {
        const std::int16_t nxtOld = next.oldId;
        std::unordered_map<QString, std::int64_t> lineOf;   // product|godown|location|number|expiry -> OpStkId
        for (db::Recordset rs = nx.OpenRecordset(
                 QStringLiteral("Select OpStkId, PrdId, GdnId, LocId, PrdExt1, PrdExt2 from OpStk where NewId = ? And "
                                "OldId = ? order by OpStkId"),
                 {newId, nxtOld});
             !rs.EOF_(); rs.MoveNext())
            lineOf.emplace(BatchKey(rs[1].toInt(), rs[2].toInt(), rs[3].toInt(), rs[4].toString(), rs[5].toString()),
                           rs[0].toInt());
        std::unordered_map<QString, std::int64_t> moveOf;   // batch|godown -> PrdEntDetId (location understood)
        for (db::Recordset rs = nx.OpenRecordset(
                 QStringLiteral("Select PrdEntDetId, PrdEntId, GdnId from PrdEntDet where NewId = ? And OldId = ? And "
                                "LocId = ? And DocId = 99 order by PrdEntDetId"),
                 {newId, nxtOld, s.intLocId});
             !rs.EOF_(); rs.MoveNext())
            moveOf.emplace(PairKey(rs[1].toInt(), rs[2].toInt()), rs[0].toInt());
        NextKey stkIds(nx, QStringLiteral("Select Max(OpStkId) from OpStk"));
        NextKey srNos(nx, QStringLiteral("Select max(SrNo) from OpStk where NewId = ? And OldId = ?"), {newId, nxtOld});
        NextKey moveIds(nx, QStringLiteral("Select max(PrdEntDetId) from PrdEntDet"));
        lib::BatchBook book(nx, newId);
        const QDate nxtFrom = next.from.isValid() ? next.from : s.dtYrToDt.addDays(1);

        Tell(progress, 0, products);
        int done = 0;
        for (const Row& r : rows) {
            const lib::ReceiptBatch line{r.prdId, r.number, r.expiry, true};
            const QString key = BatchKey(r.prdId, r.gdnId, s.intLocId, r.number, r.expiry);
            if (r.qty == 0) {
                if (const std::int32_t nextBatch = book.Find(line)) {
                    if (const auto m = moveOf.find(PairKey(nextBatch, r.gdnId)); m != moveOf.end()) {
                        nx.Execute(QStringLiteral("Delete from PrdEntDet where PrdEntDetId = ?"), {m->second});
                        moveOf.erase(m);
                    }
                }
                if (const auto l = lineOf.find(key); l != lineOf.end()) {
                    nx.Execute(QStringLiteral("Delete from OpStk where OpStkId = ?"), {l->second});
                    lineOf.erase(l);
                }
            } else {
                const std::int32_t nextBatch = book.Make(line).prdEntId;
                std::int64_t stkId = 0;
                if (const auto l = lineOf.find(key); l != lineOf.end()) {
                    stkId = l->second;
                } else {
                    stkId = stkIds.Take();
                    nx.Execute(QStringLiteral("Insert into OpStk (OpStkId, NewId, OldId, DocId, SrNo, PrdId) values "
                                              "(?, ?, ?, 99, ?, ?)"),
                               {stkId, newId, nxtOld, srNos.Take(), r.prdId});
                    lineOf.emplace(key, stkId);
                }
                nx.Execute(QStringLiteral("Update OpStk set LocId = ?, GdnId = ?, Qty = ?, UnitId = ?, Rate = ?, "
                                          "BasQty = ?, BasRate = ?, RefId = '1', Rmk = '', PrdExt1 = ?, PrdExt2 = ?, "
                                          "PrdExt3 = '', PrdExt4 = '', PrdExt5 = '', UserId = ?, CostId = 1, "
                                          "Rate1 = ?, Rate2 = ?, Rate3 = ?, Rate4 = 0, Rate5 = 0, TaxType = ?, "
                                          "TaxRate = ?, TaxVal = 0 where OpStkId = ?"),
                           {s.intLocId, r.gdnId, r.qty, r.unitId, r.rate, r.qty, r.rate, r.number, r.expiry,
                            s.intUserId, r.rate1, r.rate2, r.mrp, r.taxType, r.taxRate, stkId});
                // The movement is written whole at once: the running batch balance of the
                // file follows it by its triggers.
                const db::Params moveValues{stkId,  nxtFrom, r.qty,   r.unitId, r.rate, r.qty,
                                            r.rate, r.rate1, r.rate2, r.mrp,    s.intUserId};
                if (const auto m = moveOf.find(PairKey(nextBatch, r.gdnId)); m != moveOf.end()) {
                    db::Params params = moveValues;
                    params.emplace_back(m->second);
                    nx.Execute(QStringLiteral("Update PrdEntDet set SPId = ?, SPDetId = 0, SF1Id = 0, SF2Id = 0, "
                                              "DocDate = ?, DocPref = '', DocNo = 0, PrdQty = ?, UnitId = ?, "
                                              "PrdRate = ?, BasQty = ?, BasRate = ?, Qty1 = 0, Qty2 = 0, Qty3 = 0, "
                                              "Rate1 = ?, Rate2 = ?, MRPRate = ?, CostId = 1, UserId = ?, Ext = '' "
                                              "where PrdEntDetId = ?"),
                               params);
                } else {
                    const std::int64_t moveId = moveIds.Take();
                    db::Params params{moveId, nextBatch, newId, nxtOld, r.gdnId, s.intLocId};
                    params.insert(params.end(), moveValues.begin(), moveValues.end());
                    nx.Execute(QStringLiteral("Insert into PrdEntDet (PrdEntDetId, PrdEntId, NewId, OldId, DocId, GdnId, "
                                              "LocId, SPId, SPDetId, SF1Id, SF2Id, DocDate, DocPref, DocNo, PrdQty, "
                                              "UnitId, PrdRate, BasQty, BasRate, Qty1, Qty2, Qty3, Rate1, Rate2, "
                                              "MRPRate, CostId, UserId, Ext) values (?, ?, ?, ?, 99, ?, ?, ?, 0, 0, 0, "
                                              "?, '', 0, ?, ?, ?, ?, ?, 0, 0, 0, ?, ?, ?, 1, ?, '')"),
                               params);
                    moveOf.emplace(PairKey(nextBatch, r.gdnId), moveId);
                }
            }
            if (r.lastOfProduct)
                Tell(progress, ++done, products);
        }
    });
}

} // namespace yearend

// ---------------------------------------------------------------------------------------
#include "shell/CompanyCreation.h"

namespace yearend {

void NextPeriod(const QDate& yrToDt, const QDate& closeOn, QDate* from, QDate* to)
{
    *from = yrToDt.addDays(1);
    *to = closeOn.isValid() ? closeOn : yrToDt.addYears(1);
}

void PreviousPeriod(const QDate& yrFrDt, QDate* from, QDate* to)
{
    *from = yrFrDt.addYears(-1);
    *to = yrFrDt.addDays(-1);
}

lib::Result<std::int16_t> ChkGenYear(const QDate& from, const QDate& to, bool overwrite)
{
    if (to < from)
        return lib::Refuse(QStringLiteral("Next year Period becomes less than zero."),
                           QStringLiteral("Validation message"), ui::vbInformation);
    lib::AppState& s = S();
    try {
        std::int16_t same = 0;
        bool overlap = false;
        for (db::Recordset rs = s.cnSystem2.OpenRecordset(
                 QStringLiteral("Select OldId, OldFrDt, OldToDt from OldMst where NewId = ? And OldFrDt <= ? And "
                                "OldToDt >= ? order by OldId"),
                 {s.intNewId, to, from});
             !rs.EOF_(); rs.MoveNext()) {
            if (rs[1].toDate() == from && rs[2].toDate() == to && same == 0)
                same = std::int16_t(rs[0].toInt());
            else
                overlap = true;
        }
        if (overlap || (same != 0 && !overwrite))
            return lib::Refuse(QStringLiteral("Can't generate. Year already generated."),
                               QStringLiteral("Validation Message"), ui::vbCritical);
        return same;
    } catch (const std::exception& e) {
        return FailedRefusal(QStringLiteral("ChkGenYear"), e);
    }
}

QString LeftOverYearFile()
{
    lib::AppState& s = S();
    try {
        const std::int16_t next =
            std::int16_t(lib::GetNextIdOrThrow(s.cnSystem2, QStringLiteral("Select Max(OldId) from OldMst")));
        const QString name = shell::YearFileName(s.intNewId, next);
        if (!QFileInfo::exists(QDir(s.strAppPath).filePath(name)))
            return QString();
        if (lib::RecExistsOrThrow(s.cnSystem2, QStringLiteral("select DbName from OldMst where DbName = ?"), {name}))
            return QString();
        return name;
    } catch (const std::exception&) {
        return QString();
    }
}

lib::Result<std::int16_t> GenerateYear(const QDate& from, const QDate& to, std::int16_t overwriteOldId,
                                       std::optional<bool> keepFile)
{
    lib::AppState& s = S();
    shell::YearOptions options;
    options.oldRes1 = QStringLiteral("00");
    options.keepFile = keepFile;
    options.overwriteOldId = overwriteOldId;
    shell::CompanyCreation creation(s.cnSystem2, s.strAppPath);
    const lib::Result<shell::CreatedCompany> made = creation.AddYear(s.intNewId, from, to, options);
    if (!made)
        return made.refusal();
    return made->oldId;
}

} // namespace yearend
