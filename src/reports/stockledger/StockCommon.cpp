/*
 * Supplies the stock ledgers with products, names and rates from the master and year files, and
 * carries their finished rows into the work tables StkLdgr and TempStkRate. A run takes its scope
 * from the application state, names its lines through RunNames and writes inside the callback of
 * ReplaceStkLdgrRun, which hands it a LedgerWriter. Add returns the TempId that AddLots needs, so
 * a row goes in before its lots. RunNames fills its account names late, even through const
 * methods, so sharing one between threads needs a lock.
 */
#include "reports/stockledger/StockCommon.h"

#include "lib/AppState.h"
#include "lib/RunKeys.h"
#include "lib/UnitCnv.h"
#include "lib/WorkTransaction.h"

#include <QStringList>

namespace stockledger {

namespace {

// The ledger builds compare directions with "IN" and "OUT" exactly, so a stored " in" has to
// become "IN" here.
QString Upper(const db::Value& v)
{
    return v.toString().trimmed().toUpper();
}

// The products' columns the builds read.
const char* const kProductColumns =
    "Select PrdId, PrdName, PrdCode, PrdGrpId, PrdUnit1Id, PrdUnit1Id2, PrdUnit1Id3 from PrdMst";

// Reads by position: the indexes follow the order of kProductColumns, and a column put in the
// middle there shifts them.
Product ProductOf(const db::Recordset& rs)
{
    Product p;
    p.id = std::int32_t(rs[0].toInt());
    p.name = rs[1].toString();
    p.code = rs[2].toString();
    p.grpId = std::int32_t(rs[3].toInt());
    p.unit1 = std::int16_t(rs[4].toInt());
    p.unit2 = std::int16_t(rs[5].toInt());
    p.unit3 = std::int16_t(rs[6].toInt());
    return p;
}

// No row gives an empty text, whose toInt() is 0; that is how the id look-ups below answer 0 for a
// name that is not found.
QString FirstText(const QString& sql, const db::Params& params)
{
    auto rs = App::state().cnMaster.OpenRecordset(sql, params);
    return rs.EOF_() ? QString() : rs[0].toString();
}

} // namespace

StockScope ScopeOf(const QDate& from, const QDate& to, std::int16_t gdnId, int unitChoice)
{
    const lib::AppState& s = App::state();
    StockScope scope;
    scope.newId = s.intNewId;
    scope.oldId = s.intOldId;
    scope.locId = s.intLocId;
    scope.gdnId = gdnId;
    scope.from = from;
    scope.to = to;
    scope.unitChoice = unitChoice;
    return scope;
}

std::optional<Product> ReadProduct(db::Connection& master, std::int32_t prdId)
{
    auto rs = master.OpenRecordset(QString::fromLatin1(kProductColumns) + QStringLiteral(" where PrdId = ?"), {prdId});
    if (rs.EOF_())
        return std::nullopt;
    return ProductOf(rs);
}

std::vector<Product> ProductsOfGroups(db::Connection& master, std::int16_t newId, const std::vector<std::int32_t>& grpIds)
{
    std::vector<Product> out;
    if (grpIds.empty())
        return out;
    QString marks;
    // newId goes in first because its mark stands first in the statement; the group ids follow,
    // one mark each, so three ids give "?, ?, ?".
    db::Params params{newId};
    for (std::int32_t id : grpIds) {
        marks += marks.isEmpty() ? QStringLiteral("?") : QStringLiteral(", ?");
        params.push_back(id);
    }
    auto rs = master.OpenRecordset(QString::fromLatin1(kProductColumns) +
                                       QStringLiteral(" where NewId = ? And PrdGrpId in (%1) order by PrdId").arg(marks),
                                   params);
    for (; !rs.EOF_(); rs.MoveNext())
        out.push_back(ProductOf(rs));
    return out;
}

std::int16_t ChosenUnit(const Product& p, int unitChoice)
{
    switch (unitChoice) {
    case 1: return p.unit2;
    case 2: return p.unit3;
    default: return 0;
    }
}

RunNames RunNames::Read(db::Connection& datSet, db::Connection& master, std::int16_t newId)
{
    RunNames n;
    for (auto rs = datSet.OpenRecordset(QStringLiteral("Select DocId, DocStkType from DocIdDef")); !rs.EOF_(); rs.MoveNext())
        n.directions_[int(rs[0].toInt())] = Upper(rs[1]);
    // Only the address is kept, and account names are read through it later, so the connection has
    // to outlive this object.
    n.master_ = &master;
    n.newId_ = newId;
    for (auto rs = master.OpenRecordset(QStringLiteral("Select UnitId, UnitSName from UnitMst")); !rs.EOF_(); rs.MoveNext())
        n.units_[std::int32_t(rs[0].toInt())] = rs[1].toString().trimmed();
    // The left join keeps a sub group without a main group; an inner join would lose its own name
    // as well.
    for (auto rs = master.OpenRecordset(QStringLiteral("Select g.PrdGrpId, g.PrdGrpName, m.PrdGrpMnName from PrdGrpMst g "
                                                       "left join PrdGrpMn m on m.PrdGrpMnId = g.PrdGrpMnId"));
         !rs.EOF_(); rs.MoveNext()) {
        const std::int32_t id = std::int32_t(rs[0].toInt());
        n.subGroups_[id] = Upper(rs[1]);
        n.mainGroups_[id] = Upper(rs[2]);
    }
    return n;
}

namespace {

template <class Map, class Key>
QString Found(const Map& map, Key key)
{
    // find() leaves the map as it is; operator[] would add an entry for an unknown key and cannot
    // be called on a const map.
    const auto it = map.find(key);
    return it == map.end() ? QString() : it->second;
}

} // namespace

QString RunNames::Direction(int docId) const
{
    return Found(directions_, docId);
}

QString RunNames::Account(std::int32_t actId) const
{
    // A hit costs no read, even an empty one: an account looked for in vain has an entry too, so
    // it is not queried again.
    if (const auto it = accounts_.find(actId); it != accounts_.end())
        return it->second;
    ReadAccounts({actId});
    return Found(accounts_, actId);
}

void RunNames::ReadAccounts(const std::vector<std::int32_t>& actIds) const
{
    // Each new account stands at "" until its name is read: one the company does not have
    // stays so.
    std::vector<std::int32_t> added;
    QString ids;
    for (std::int32_t id : actIds) {
        if (!accounts_.emplace(id, QString()).second)
            continue;   // read before, or twice in the list
        added.push_back(id);
        // Builds a JSON array that is closed when it is bound: ids 12 and 7 give "[12,7" and then
        // "[12,7]". The whole list is thus one bound value, however long it is.
        ids += (ids.isEmpty() ? QStringLiteral("[") : QStringLiteral(",")) + QString::number(id);
    }
    if (ids.isEmpty() || !master_)
        return;
    try {
        for (auto rs = master_->OpenRecordset(QStringLiteral("Select ActId, ActName from ActMst where NewId = ? And ActId "
                                                             "In (Select value from json_each(?))"),
                                              {newId_, ids + QLatin1Char(']')});
             !rs.EOF_(); rs.MoveNext())
            accounts_[std::int32_t(rs[0].toInt())] = rs[1].toString();
    } catch (...) {
        // Takes back this call's entries, including names already read, so that a later call tries
        // again; left in place, an unread "" would pass for an account the company does not have.
        for (std::int32_t id : added)
            accounts_.erase(id);
        throw;
    }
}

QString RunNames::LineParty(const QString& docType, std::int32_t actId) const
{
    if (docType == QLatin1String("EXSTK"))
        return QStringLiteral("Excess of Stock");
    if (docType == QLatin1String("SHSTK"))
        return QStringLiteral("Shortage of Stock");
    return Account(actId);
}

QString RunNames::UnitShort(std::int32_t unitId) const
{
    return Found(units_, unitId);
}

QString RunNames::SubGroup(std::int32_t grpId) const
{
    return Found(subGroups_, grpId);
}

QString RunNames::MainGroup(std::int32_t grpId) const
{
    return Found(mainGroups_, grpId);
}

std::int64_t LedgerWriter::Add(const LedgerRow& r)
{
    // Raised before the insert, so the first row gets 1 and Rows() equals the last TempId given.
    const std::int64_t tempId = ++lastTempId_;
    const db::Value none;
    // An unset value leaves the column empty, which keeps a line that moves nothing apart from one
    // that moved 0. OpQty is written either way.
    const db::Value rct = r.moves ? db::Value(r.rctQty) : none;
    const db::Value isu = r.moves ? db::Value(r.isuQty) : none;
    const db::Value cl = r.moves ? db::Value(r.clStk) : none;
    if (r.full) {
        // Twenty columns take nineteen bound values, as MdlId is the literal 0 in the statement; a
        // change to the columns has to keep the marks and the list in step.
        cn_.Execute(QStringLiteral("Insert into StkLdgr (SLId, TempId, PrdId, PrdName, PrdSubGrp, PrdMnGrp, DocDate, DocNo, "
                                   "DocType, PartyName, OpQty, RctQty, IsuQty, ClStk, Rate, TrnId, DocId, MdlId, DocUnitId, "
                                   "Unit) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?)"),
                    {key_, tempId, r.prdId, r.prdName, r.prdSubGrp, r.prdMnGrp, r.docDate, r.docNo, r.docType,
                     r.partyName, r.opQty, rct, isu, cl, r.rate, r.trnId, r.docId, r.docUnitId, r.unit});
    } else {
        cn_.Execute(QStringLiteral("Insert into StkLdgr (SLId, TempId, PrdId, PrdName, DocDate, DocNo, DocType, PartyName, "
                                   "OpQty, RctQty, IsuQty, ClStk, Rate) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    {key_, tempId, r.prdId, r.prdName, r.docDate, r.docNo, r.docType, r.partyName, r.opQty, rct, isu,
                     cl, r.rate});
    }
    return tempId;
}

void LedgerWriter::AddLots(std::int64_t tempId, const std::vector<Lot>& lots)
{
    // SeqNo restarts at 1 for each row and records the order of the vector, in which issues use
    // the lots up: IssueFromLots starts at the front.
    int seq = 0;
    for (const Lot& lot : lots)
        cn_.Execute(QStringLiteral("Insert into TempStkRate (SLId, TempId, SeqNo, BalQty, Rate) values (?, ?, ?, ?, ?)"),
                    {key_, tempId, ++seq, lot.balQty, lot.rate});
}

namespace {

// Opens no transaction, so both callers hold one around it; otherwise a failure between the
// statements could delete a run's rows and leave its lots. With a single run to delete, both keys
// are the same.
void DeleteRuns(db::Connection& dataWork, std::int64_t a, std::int64_t b)
{
    dataWork.Execute(QStringLiteral("Delete from StkLdgr where SLId in (?, ?)"), {a, b});
    dataWork.Execute(QStringLiteral("Delete from TempStkRate where SLId in (?, ?)"), {a, b});
}

} // namespace

std::int64_t ReplaceStkLdgrRun(db::Connection& dataWork, std::int64_t oldKey,
                              const std::function<void(LedgerWriter&)>& write)
{
    const std::int64_t key = lib::NewRunKey(dataWork, QStringLiteral("StkLdgr"));
    lib::WorkTransaction tr(dataWork);
    DeleteRuns(dataWork, oldKey, key);
    LedgerWriter writer(dataWork, key);
    // If write throws, Commit is not reached, so the deletion of the old run is undone along with
    // the new rows and the caller's old key still finds its run.
    write(writer);
    tr.Commit();
    return key;
}

void DeleteStkLdgrRun(db::Connection& dataWork, std::int64_t key)
{
    if (key == 0)
        return;
    lib::WorkTransaction tr(dataWork);
    DeleteRuns(dataWork, key, key);
    tr.Commit();
}

QString DateValuesText(const QDate& from, const QDate& to, std::int16_t gdnId, const QString& gdnName,
                       const QString& fromWord)
{
    const QString f = QStringLiteral("dd/MM/yyyy");
    QString text = fromWord + from.toString(f) + QStringLiteral("    To Date : ") + to.toString(f);
    text += gdnId > 0 ? QStringLiteral("  For Godown : ") + gdnName : QStringLiteral("  For All Godowns");
    return text;
}

// Both sides are trimmed and put in upper case, so " ab1 " finds "AB1". No order is set: should
// two products share a code, the first row returned decides.
std::int32_t ProductIdByCode(const QString& code)
{
    const lib::AppState& s = App::state();
    return std::int32_t(FirstText(QStringLiteral("Select PrdId from PrdMst where NewId = ? And UPPER(TRIM(PrdCode)) = ?"),
                                  {s.intNewId, code.trimmed().toUpper()})
                            .toInt());
}

std::int32_t ProductIdByName(const QString& name)
{
    const lib::AppState& s = App::state();
    return std::int32_t(FirstText(QStringLiteral("Select PrdId from PrdMst where NewId = ? And UPPER(TRIM(PrdName)) = ?"),
                                  {s.intNewId, name.trimmed().toUpper()})
                            .toInt());
}

QString ProductCode(std::int32_t prdId)
{
    return FirstText(QStringLiteral("Select PrdCode from PrdMst where PrdId = ?"), {prdId});
}

QString ProductName(std::int32_t prdId)
{
    return FirstText(QStringLiteral("Select PrdName from PrdMst where PrdId = ?"), {prdId});
}

std::int16_t GodownIdByName(const QString& name)
{
    const lib::AppState& s = App::state();
    return std::int16_t(FirstText(QStringLiteral("Select GdnId from GdnMst where NewId = ? And UPPER(TRIM(GdnName)) = ?"),
                                  {s.intNewId, name.trimmed().toUpper()})
                            .toInt());
}

QStringList GodownNames()
{
    const lib::AppState& s = App::state();
    QStringList names;
    for (auto rs = App::state().cnMaster.OpenRecordset(
             QStringLiteral("Select GdnName from GdnMst where NewId = ? And LocId = ? order by GdnName"),
             {s.intNewId, s.intLocId});
         !rs.EOF_(); rs.MoveNext())
        names << rs[0].toString();
    return names;
}

QStringList ProductNames()
{
    QStringList names;
    for (auto rs = App::state().cnMaster.OpenRecordset(
             QStringLiteral("Select PrdName from PrdMst where NewId = ? Order By PrdName"), {App::state().intNewId});
         !rs.EOF_(); rs.MoveNext())
        names << rs[0].toString();
    return names;
}

double OpeningRate(db::Connection& year, std::int16_t newId, std::int16_t oldId, std::int32_t prdId, std::int16_t unit,
                   int* docId, int* unitId)
{
    // Only the first row counts, not an average of several, and neither godown nor location
    // narrows it, though OpeningQty passes both on for the quantity.
    auto rs = year.OpenRecordset(QStringLiteral("Select DocId, UnitId, Rate, BasRate from OpStk where DocId In (84, 85, 98, 99) "
                                                "And NewId = ? And OldId = ? And PrdId = ? order by OpStkId limit 1"),
                                 {newId, oldId, prdId});
    if (docId)
        *docId = rs.EOF_() ? 0 : int(rs[0].toInt());
    if (unitId)
        *unitId = rs.EOF_() ? 0 : int(rs[1].toInt());
    if (rs.EOF_())
        return 0;
    // BasRate is taken as stored for the base unit; for another unit the row's Rate is converted
    // from the row's own UnitId.
    if (unit == 0)
        return rs[3].toDouble();
    return lib::GetCnvRateOrThrow(newId, prdId, int(rs[1].toInt()), unit, 1, rs[2].toDouble());
}

} // namespace stockledger
