#include "reports/stockledger/StockLedgerBuild.h"

#include "lib/DocType.h"
#include "lib/MdlStock.h"
#include "lib/UnitCnv.h"

#include <cmath>

namespace stockledger {

namespace {

// " And <column> = ?" with its value when the id is above 0.
void NarrowBy(QString& sql, db::Params& params, const char* column, std::int64_t id)
{
    if (id <= 0)
        return;
    sql += QStringLiteral(" And %1 = ?").arg(QLatin1String(column));
    params.push_back(id);
}

QString DocNoOf(const QString& prefix, const QString& no, const QString& between)
{
    return prefix + between + no;
}

// The unit of the runs that convert every line: the unit chosen, the product's base unit for
// "Base Unit" and for a product without the unit chosen.
std::int16_t ConvertingUnit(const Product& p, int unitChoice)
{
    const std::int16_t u = ChosenUnit(p, unitChoice);
    return u != 0 ? u : p.unit1;
}

LedgerRow OpeningRow(const Product& p, const StockScope& scope, double opQty, double rate, const QString& party)
{
    LedgerRow r;
    r.prdId = p.id;
    r.prdName = p.name;
    r.docDate = scope.from;
    r.docType = QStringLiteral("OPST");
    r.partyName = party;
    r.opQty = opQty;
    r.clStk = opQty;
    r.rate = rate;
    return r;
}

// A line's row without its quantities; the caller moves the balance by the direction.
LedgerRow LineRow(const Product& p, const StockLine& l, double opQty, const QString& party)
{
    LedgerRow r;
    r.prdId = p.id;
    r.prdName = p.name;
    r.docDate = l.docDate;
    r.docNo = DocNoOf(l.docPrefix, l.docNo, QStringLiteral(" "));
    r.docType = lib::GetDocType(l.docId);
    r.partyName = party;
    r.opQty = opQty;
    return r;
}

// Moves the balance by the line's direction and writes the quantities; false for a line that
// is neither a receipt nor an issue (its quantities stay empty).
bool Move(LedgerRow& r, const QString& direction, double q, double& balance)
{
    if (direction == QLatin1String("IN")) {
        balance += q;
        r.rctQty = q;
    } else if (direction == QLatin1String("OUT")) {
        balance -= q;
        r.isuQty = q;
    } else {
        r.moves = false;
        return false;
    }
    r.clStk = balance;
    return true;
}

std::int64_t Cents(double rate)
{
    return std::llround(rate * 100);
}

} // namespace

std::vector<StockLine> ReadStockLines(db::Connection& year, const StockScope& scope, std::int32_t prdId,
                                      std::int32_t partyId)
{
    QString sql = QStringLiteral("Select SF1.SF1Id, SF1.DocDate, SF1.DocPrefix, SF1.DocNo, SF1.PartyId, SF2.Qty, SF1.DocId, "
                                 "SF2.Rate, SF2.UnitId, SF2.BasQty, SF2.BasRate from SF2 join SF1 on SF1.SF1Id = SF2.SF1Id "
                                 "where SF2.PrdId = ? And SF1.NewId = ? And SF1.OldId = ? And SF1.DocDate >= ? "
                                 "And SF1.DocDate < ?");
    db::Params params{prdId, scope.newId, scope.oldId, scope.from, scope.to.addDays(1)};
    NarrowBy(sql, params, "SF1.PartyId", partyId);
    NarrowBy(sql, params, "SF1.LocId", scope.locId);
    NarrowBy(sql, params, "SF2.PGdnId", scope.gdnId);
    sql += QStringLiteral(" order by SF1.DocDate, SF1.SF1Id, SF2.SF2Id");
    std::vector<StockLine> lines;
    for (auto rs = year.OpenRecordset(sql, params); !rs.EOF_(); rs.MoveNext()) {
        StockLine l;
        l.sf1Id = rs[0].toInt();
        l.docDate = rs[1].toDate();
        l.docPrefix = rs[2].toString();
        l.docNo = rs[3].toString();
        l.partyId = std::int32_t(rs[4].toInt());
        l.qty = rs[5].toDouble();
        l.docId = int(rs[6].toInt());
        l.rate = rs[7].toDouble();
        l.unitId = int(rs[8].toInt());
        l.basQty = rs[9].toDouble();
        l.basRate = rs[10].toDouble();
        lines.push_back(std::move(l));
    }
    return lines;
}

double OpeningQty(db::Connection& year, const StockScope& scope, std::int32_t prdId, std::int16_t unit)
{
    return lib::GetPosOrThrow(scope.from, scope.to, prdId, year, QStringLiteral("OP"), scope.newId, scope.oldId,
                              scope.gdnId, scope.locId, unit, 0);
}

std::vector<LedgerRow> ProductLedger(db::Connection& year, const StockScope& scope, const Product& p,
                                     const RunNames& names, bool full)
{
    const std::int16_t unit = ChosenUnit(p, scope.unitChoice);
    const double opening = OpeningQty(year, scope, p.id, unit);
    const std::vector<StockLine> lines = ReadStockLines(year, scope, p.id);
    std::vector<LedgerRow> rows;
    rows.reserve(lines.size() + 1);
    const QString unitName = names.UnitShort(unit != 0 ? unit : p.unit1);
    const auto fill = [&](LedgerRow& r) {
        if (!full)
            return;
        r.full = true;
        r.prdName = p.name.trimmed().toUpper();
        r.prdSubGrp = names.SubGroup(p.grpId);
        r.prdMnGrp = names.MainGroup(p.grpId);
        r.unit = unitName;
    };
    if (opening != 0) {
        int docId = 0, docUnitId = 0;
        LedgerRow r = OpeningRow(p, scope, opening,
                                 OpeningRate(year, scope.newId, scope.oldId, p.id, unit, &docId, &docUnitId),
                                 QStringLiteral("Opening Stock"));
        fill(r);
        r.trnId = -1;
        r.docId = docId;
        r.docUnitId = docUnitId;
        rows.push_back(std::move(r));
    }
    double balance = opening;
    for (const StockLine& l : lines) {
        const QString type = lib::GetDocType(l.docId);
        LedgerRow r = LineRow(p, l, opening, names.LineParty(type, l.partyId));
        const double q = unit == 0 ? l.basQty : lib::GetCnvQtyOrThrow(scope.newId, p.id, l.unitId, unit, l.qty);
        Move(r, names.Direction(l.docId), q, balance);
        r.rate = unit == 0 ? l.basRate : lib::GetCnvRateOrThrow(scope.newId, p.id, l.unitId, unit, 1, l.rate);
        fill(r);
        r.trnId = l.sf1Id;
        r.docId = l.docId;
        r.docUnitId = l.unitId;
        rows.push_back(std::move(r));
    }
    return rows;
}

void ReceiveIntoLots(std::vector<Lot>& lots, double q, double r)
{
    for (Lot& lot : lots) {
        if (Cents(lot.rate) == Cents(r)) {
            lot.balQty += q;
            lot.rate = r;
            std::erase_if(lots, [](const Lot& l) { return l.balQty == 0; });
            return;
        }
    }
    if (q != 0)
        lots.push_back({q, r});
}

void IssueFromLots(std::vector<Lot>& lots, double q, double r)
{
    double remaining = q;
    for (Lot& lot : lots) {
        if (remaining <= 0)
            break;
        if (remaining > lot.balQty) {
            remaining -= lot.balQty;
            lot.balQty = 0;
        } else {
            lot.balQty -= remaining;
            remaining = 0;
        }
    }
    std::erase_if(lots, [](const Lot& l) { return l.balQty == 0; });
    if (remaining > 0)
        lots.push_back({-remaining, r});
}

std::vector<FifoRow> FifoLedger(db::Connection& year, const StockScope& scope, const Product& p, const RunNames& names)
{
    const std::int16_t unit = ConvertingUnit(p, scope.unitChoice);
    const double opening = OpeningQty(year, scope, p.id, unit);
    const std::vector<StockLine> lines = ReadStockLines(year, scope, p.id);
    std::vector<FifoRow> rows;
    rows.reserve(lines.size() + 1);
    std::vector<Lot> lots;
    if (opening != 0) {
        const double rate = OpeningRate(year, scope.newId, scope.oldId, p.id, unit);
        lots.push_back({opening, rate});
        rows.push_back({OpeningRow(p, scope, opening, rate, QStringLiteral("Opening Stock")), lots});
    }
    double balance = opening;
    for (const StockLine& l : lines) {
        const QString type = lib::GetDocType(l.docId);
        LedgerRow r = LineRow(p, l, opening, names.LineParty(type, l.partyId));
        r.rate = lib::GetCnvRateOrThrow(scope.newId, p.id, l.unitId, unit, 1, l.rate);
        const double q = lib::GetCnvQtyOrThrow(scope.newId, p.id, l.unitId, unit, l.qty);
        const QString direction = names.Direction(l.docId);
        if (Move(r, direction, q, balance)) {
            if (direction == QLatin1String("IN"))
                ReceiveIntoLots(lots, q, r.rate);
            else
                IssueFromLots(lots, q, r.rate);
        }
        rows.push_back({std::move(r), lots});
    }
    return rows;
}

double PartyOpening(db::Connection& year, const StockScope& scope, std::int32_t partyId, std::int32_t prdId,
                    std::int16_t unit, const RunNames& names)
{
    QString sql = QStringLiteral("Select SF1.DocId, SF2.UnitId, Sum(SF2.Qty), Sum(SF2.BasQty) from SF2 join SF1 on "
                                 "SF1.SF1Id = SF2.SF1Id where SF2.PrdId = ? And SF1.NewId = ? And SF1.OldId = ? "
                                 "And SF1.PartyId = ? And SF1.DocDate < ?");
    db::Params params{prdId, scope.newId, scope.oldId, partyId, scope.from};
    NarrowBy(sql, params, "SF2.PGdnId", scope.gdnId);
    NarrowBy(sql, params, "SF1.LocId", scope.locId);
    sql += QStringLiteral(" group by SF1.DocId, SF2.UnitId");
    double total = 0;
    for (auto rs = year.OpenRecordset(sql, params); !rs.EOF_(); rs.MoveNext()) {
        const QString direction = names.Direction(int(rs[0].toInt()));
        const int sign = direction == QLatin1String("IN") ? 1 : direction == QLatin1String("OUT") ? -1 : 0;
        if (sign == 0)
            continue;
        const int lineUnit = int(rs[1].toInt());
        const double q = unit == 0 ? rs[3].toDouble()
                         : lineUnit == unit ? rs[2].toDouble()
                                            : lib::GetCnvQtyOrThrow(scope.newId, prdId, lineUnit, unit, rs[2].toDouble());
        total += sign * q;
    }
    return total;
}

std::vector<std::int32_t> PartyProducts(db::Connection& year, const StockScope& scope, std::int32_t partyId)
{
    QString sql = QStringLiteral("Select distinct SF2.PrdId from SF2 join SF1 on SF1.SF1Id = SF2.SF1Id where SF1.NewId = ? "
                                 "And SF1.OldId = ? And SF1.PartyId = ?");
    db::Params params{scope.newId, scope.oldId, partyId};
    NarrowBy(sql, params, "SF2.PGdnId", scope.gdnId);
    NarrowBy(sql, params, "SF1.LocId", scope.locId);
    sql += QStringLiteral(" order by SF2.PrdId");
    std::vector<std::int32_t> ids;
    for (auto rs = year.OpenRecordset(sql, params); !rs.EOF_(); rs.MoveNext())
        if (rs[0].toInt() > 0)
            ids.push_back(std::int32_t(rs[0].toInt()));
    return ids;
}

std::vector<LedgerRow> PartyLedger(db::Connection& year, const StockScope& scope, const Product& p,
                                   std::int32_t partyId, const QString& partyName, const RunNames& names)
{
    const std::int16_t unit = ConvertingUnit(p, scope.unitChoice);
    const double opening = PartyOpening(year, scope, partyId, p.id, unit, names);
    std::vector<LedgerRow> rows;
    if (opening != 0)
        rows.push_back(OpeningRow(p, scope, opening, OpeningRate(year, scope.newId, scope.oldId, p.id, unit), partyName));
    double balance = opening;
    for (const StockLine& l : ReadStockLines(year, scope, p.id, partyId)) {
        LedgerRow r = LineRow(p, l, opening, partyName);
        Move(r, names.Direction(l.docId), lib::GetCnvQtyOrThrow(scope.newId, p.id, l.unitId, unit, l.qty), balance);
        r.rate = lib::GetCnvRateOrThrow(scope.newId, p.id, l.unitId, unit, 1, l.rate);
        rows.push_back(std::move(r));
    }
    return rows;
}

std::vector<LedgerRow> FreeQtyLedger(db::Connection& year, const StockScope& scope, const Product& p,
                                     const RunNames& names)
{
    const std::int16_t unit = ChosenUnit(p, scope.unitChoice);
    QString sql = QStringLiteral("Select SP.DocDate, SP.DocPref, SP.DocNo, SP.Act1Id, SPDet.Qty1, SP.DocId, SPDet.Rate, "
                                 "SPDet.UnitId, SP.SPId from SPDet join SP on SP.SPId = SPDet.SPId where SPDet.PrdId = ? "
                                 "And SP.NewId = ? And SP.OldId = ? And SP.DocDate >= ? And SP.DocDate < ? "
                                 "And SPDet.Qty1 > 0");
    db::Params params{p.id, scope.newId, scope.oldId, scope.from, scope.to.addDays(1)};
    NarrowBy(sql, params, "SP.LocId", scope.locId);
    NarrowBy(sql, params, "SPDet.PGdnId", scope.gdnId);
    sql += QStringLiteral(" order by SP.DocDate, SP.SPId, SPDet.SPDetId");
    std::vector<LedgerRow> rows;
    const QString unitName = names.UnitShort(unit != 0 ? unit : p.unit1);
    double balance = 0;
    for (auto rs = year.OpenRecordset(sql, params); !rs.EOF_(); rs.MoveNext()) {
        const int docId = int(rs[5].toInt());
        const int lineUnit = int(rs[7].toInt());
        LedgerRow r;
        r.prdId = p.id;
        r.full = true;
        r.prdName = p.name.trimmed().toUpper();
        r.prdSubGrp = names.SubGroup(p.grpId);
        r.prdMnGrp = names.MainGroup(p.grpId);
        r.docDate = rs[0].toDate();
        r.docNo = DocNoOf(rs[1].toString(), rs[2].toString(), QString());
        r.docType = lib::GetDocType(docId);
        r.partyName = names.Account(std::int32_t(rs[3].toInt()));
        Move(r, names.Direction(docId), lib::GetCnvQtyOrThrow(scope.newId, p.id, lineUnit, unit, rs[4].toDouble()),
             balance);
        r.rate = lib::GetCnvRateOrThrow(scope.newId, p.id, lineUnit, unit, 1, rs[6].toDouble());
        r.trnId = rs[8].toInt();
        r.docId = docId;
        r.docUnitId = lineUnit;
        r.unit = unitName;
        rows.push_back(std::move(r));
    }
    return rows;
}

} // namespace stockledger
