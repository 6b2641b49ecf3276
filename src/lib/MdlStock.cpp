#include "lib/MdlStock.h"

#include "lib/AppState.h"
#include "lib/DocIds.h"
#include "lib/LibErrors.h"
#include "lib/SqlLists.h"
#include "lib/StkVal.h"
#include "lib/StockSums.h"
#include "lib/UnitCnv.h"
#include "platform/ui/MsgBox.h"

#include <algorithm>
#include <map>
#include <stdexcept>
#include <unordered_map>

namespace lib {

namespace stock {

db::Value DayAfter(const QDate& date)
{
    return date.isValid() ? db::Value(date.addDays(1)) : db::Value();
}

db::Value DayOf(const QDate& date)
{
    return date.isValid() ? db::Value(date) : db::Value();
}

double SumPart(OnFail mode, db::Connection& cn, const QString& fromWhere, const db::Params& params,
               const QString& qtyCol, const QString& basCol, const QString& unitCol, std::int16_t unitId,
               std::int16_t newId, std::int32_t prdId)
{
    if (unitId == 0) {
        auto rs = cn.OpenRecordset(QStringLiteral("Select Sum(") + basCol + QStringLiteral(") ") + fromWhere, params);
        return rs.EOF_() ? 0.0 : rs[0].toDouble();
    }
    // Conversion is proportional, so each unit's total converts as its rows would one by one.
    auto rs = cn.OpenRecordset(QStringLiteral("Select ") + unitCol + QStringLiteral(", Sum(") + qtyCol +
                                   QStringLiteral(") ") + fromWhere + QStringLiteral(" Group By ") + unitCol,
                               params);
    const auto rows = rs.ReadAll();
    rs.Close();
    double total = 0;
    for (const auto& row : rows) {
        const std::int16_t rowUnit = std::int16_t(row[0].toInt());
        const double qty = row[1].toDouble();
        total += rowUnit == unitId ? qty : ConvertedQty(mode, newId, prdId, rowUnit, unitId, qty);
    }
    return total;
}

void AddIdFilter(QString& sql, db::Params& params, const char* column, std::int64_t id)
{
    if (id > 0) {
        sql += QStringLiteral(" And ") + QString::fromLatin1(column) + QStringLiteral(" = ?");
        params.emplace_back(id);
    }
}

unsigned AddIdParams(db::Params& params, std::initializer_list<std::int64_t> ids)
{
    unsigned filters = 0, bit = 1;
    for (const std::int64_t id : ids) {
        if (id > 0) {
            params.emplace_back(id);
            filters |= bit;
        }
        bit <<= 1;
    }
    return filters;
}

QString IdFilterText(unsigned filters, std::initializer_list<const char*> columns)
{
    QString sql;
    unsigned bit = 1;
    for (const char* column : columns) {
        if (filters & bit)
            sql += QStringLiteral(" And ") + QString::fromLatin1(column) + QStringLiteral(" = ?");
        bit <<= 1;
    }
    return sql;
}

double ConvertedQty(OnFail mode, std::int16_t newId, std::int32_t prdId, std::int16_t fromUnit, std::int16_t toUnit,
                    double qty)
{
    return mode == OnFail::Throw ? GetCnvQtyOrThrow(newId, prdId, fromUnit, toUnit, qty)
                                 : GetCnvQty(newId, prdId, int(fromUnit), int(toUnit), qty);
}

// Godown, location and cost-centre conditions of stock-voucher lines.
void AddLineFilters(QString& sql, db::Params& params, std::int16_t gdnId, std::int16_t locId, std::int16_t costId)
{
    AddIdFilter(sql, params, "SF2.PGdnId", gdnId);
    AddIdFilter(sql, params, "SF1.LocId", locId);
    AddIdFilter(sql, params, "SF1.CostId", costId);
}

// Godown, location and cost-centre conditions of opening rows.
void AddOpeningFilters(QString& sql, db::Params& params, std::int16_t gdnId, std::int16_t locId, std::int16_t costId)
{
    AddIdFilter(sql, params, "GdnId", gdnId);
    AddIdFilter(sql, params, "LocId", locId);
    AddIdFilter(sql, params, "CostId", costId);
}

// The error of a position code or movement class the sums do not know.
db::DbError NoTypeCondition(const QString& what)
{
    return db::DbError(db::ErrNo::Command, what, 0, QString::fromUtf8(kLibErrSource));
}

// DocIds of the catalogue rows whose trimmed, upper-cased DocType is one of the codes.
QString CatalogueIds(const QStringList& codes)
{
    if (codes.isEmpty())
        return QString();
    auto rs = App::state().cnDatSet.OpenRecordset(
        QStringLiteral("Select DocId from DocIdDef where Trim(Ucase(DocType)) IN (") + Placeholders(codes.size()) +
            QStringLiteral(") order by DocId"),
        CodeParams(codes));
    std::vector<std::int64_t> ids;
    for (; !rs.EOF_(); rs.MoveNext())
        ids.push_back(rs[0].toInt());
    return JoinIds(ids);
}

} // namespace stock

namespace {

// The product's lines lead (a cross join keeps that order): they are a few hundred in a year
// however large the year, where the vouchers of the year grow with it.
const QString kLineFrom = QStringLiteral(
    "from SF2 cross join SF1 on SF1.SF1Id = SF2.SF1Id where SF2.PrdId = ? And SF1.NewId = ? And SF1.OldId = ?");

double LineSum(OnFail mode, db::Connection& cn, const QString& sql, const db::Params& params, std::int16_t unitId,
               std::int16_t newId, std::int32_t prdId)
{
    return stock::SumPart(mode, cn, sql, params, QStringLiteral("SF2.Qty"), QStringLiteral("SF2.BasQty"),
                          QStringLiteral("SF2.UnitId"), unitId, newId, prdId);
}

// Lines of a period over a list of document types (digits and commas).
double PeriodSum(OnFail mode, db::Connection& cn, const QDate& from, const QDate& to, std::int32_t prdId, std::int16_t newId,
                 std::int16_t oldId, const QString& idList, std::int16_t gdnId, std::int16_t locId,
                 std::int16_t unitId)
{
    QString sql = kLineFrom + QStringLiteral(" And SF1.DocDate >= ? And SF1.DocDate < ? And SF1.DocId IN (") +
                  idList + QStringLiteral(")");
    db::Params params{prdId, newId, oldId, stock::DayOf(from), stock::DayAfter(to)};
    stock::AddLineFilters(sql, params, gdnId, locId, 0);
    return LineSum(mode, cn, sql, params, unitId, newId, prdId);
}

// The set of the document types of one of the state's lists (digits and commas), made again
// only when the list's text changes: a save asks the position of each of its lines, a run of
// each of its products.
struct TypeList {
    bool made = false;
    QString text;   // the list the set was made from
    std::vector<bool> set;
};

const TypeList& Types(TypeList& kept, const QString& list, const QString& what)
{
    if (!kept.made || kept.text != list) {
        TypeList fresh;
        fresh.set = stock::TypeSet(IdListForSql(list, what));   // a list refused throws, nothing kept
        fresh.text = list;
        fresh.made = true;
        kept = std::move(fresh);
    }
    return kept;
}

double Position(OnFail mode, const QDate& opDate, const QDate& clDate, std::int32_t prdId, db::Connection& cn,
                const QString& posCode, std::int16_t newId, std::int16_t oldId, std::int16_t gdnId, std::int16_t locId,
                std::int16_t unitId, std::int16_t costId)
{
    const QString label = QStringLiteral("GetPos");
    const AppState& s = App::state();

    const double opening = ReadPart(mode, label, 0.0, [&] {
        QString sql = QStringLiteral("from OpStk where PrdId = ? And NewId = ? And OldId = ?");
        db::Params params{prdId, newId, oldId};
        stock::AddOpeningFilters(sql, params, gdnId, locId, costId);
        return stock::SumPart(mode, cn, sql, params, QStringLiteral("Qty"), QStringLiteral("BasQty"),
                              QStringLiteral("UnitId"), unitId, newId, prdId);
    });

    // The in and out parts need a date condition and their lists; a part that has neither is
    // reported and left out, as a query that cannot run would be.
    const QString code = posCode.toUpper();
    db::Value before;
    if (code == QLatin1String("OP"))
        before = stock::DayOf(opDate);
    else if (code == QLatin1String("CL"))
        before = stock::DayAfter(clDate);
    thread_local TypeList keptIn, keptOut;
    static const std::vector<bool> kNoTypes;
    auto listOf = [&](TypeList& kept, const QString& list, const QString& what) -> const std::vector<bool>& {
        const TypeList* types = ReadPart(mode, label, static_cast<const TypeList*>(nullptr), [&] {
            if (code != QLatin1String("OP") && code != QLatin1String("CL"))
                throw stock::NoTypeCondition(QStringLiteral("Position code '") + posCode +
                                      QStringLiteral("' is neither OP nor CL."));
            return &Types(kept, list, what);
        });
        return types ? types->set : kNoTypes;
    };

    // The undated type-147 lines and the dated in- and out-lines, summed in one pass over the
    // product's lines: each line read with its type and whether it is dated before `before`,
    // and put into its parts here by the types' sets (testing each line's type against the
    // long lists in the statement costs more than reading the lines).
    const std::vector<bool> in = listOf(keptIn, s.strInDocIds, QStringLiteral("stock received"));
    const std::vector<bool> out = listOf(keptOut, s.strOutDocIds, QStringLiteral("stock issued"));
    const auto of = [](const std::vector<bool>& set, std::int64_t type) {
        return type >= 0 && std::size_t(type) < set.size() && set[std::size_t(type)];
    };
    const QString qty = unitId == 0 ? QStringLiteral("SF2.BasQty") : QStringLiteral("SF2.Qty");
    db::Params params{before};
    QString sql = QStringLiteral("Select SF1.DocId, SF1.DocDate < ?, ") + qty +
                  (unitId == 0 ? QString() : QStringLiteral(", SF2.UnitId")) + QLatin1Char(' ') + kLineFrom;
    params.insert(params.end(), {prdId, newId, oldId});
    stock::AddLineFilters(sql, params, gdnId, locId, costId);
    if (!before.isNull()) {
        // A line dated from `before` on counts only as an undated type: the others are passed
        // over before they are read (a busy product's opening early in the year skips most).
        sql += QStringLiteral(" And (SF1.DocId = ") + QString::number(doc::kStockAtAllDates) +
               QStringLiteral(" Or SF1.DocDate < ?)");
        params.push_back(before);
    }

    const double lines = ReadPart(mode, label, 0.0, [&] {
        // The three parts of the base quantities, or of each unit the lines are in (in the
        // units' order); each part summed in the lines' order. The cells are read by their
        // types, no row of values made: a busy product's opening reads thousands of lines.
        struct Parts {
            double undated = 0, in = 0, out = 0;
            double Net() const { return undated + in - out; }
        };
        Parts base;                            // the lines' base quantities, when asked in it
        std::map<std::int16_t, Parts> byUnit;  // the lines' own quantities by their units
        for (db::Recordset rs = cn.OpenRecordset(sql, params); !rs.EOF_(); rs.MoveNext()) {
            if (rs.FieldIsNull(2))
                continue;
            const std::int64_t type = rs.FieldInt(0);
            const bool dated = rs.FieldInt(1) != 0;
            Parts& p = unitId == 0 ? base : byUnit[std::int16_t(rs.FieldInt(3))];
            const double v = rs.FieldDouble(2);
            if (type == doc::kStockAtAllDates)
                p.undated += v;
            if (dated && of(in, type))
                p.in += v;
            if (dated && of(out, type))
                p.out += v;
        }
        if (unitId == 0)
            return base.Net();
        double total = 0;
        for (const auto& [rowUnit, p] : byUnit)
            total += rowUnit == unitId ? p.Net() : stock::ConvertedQty(mode, newId, prdId, rowUnit, unitId, p.Net());
        return total;
    });
    return opening + lines;
}

double ReclssQty(OnFail mode, const QDate& from, const QDate& to, std::int32_t prdId, db::Connection& cn,
                 const QString& cls, std::int16_t newId, std::int16_t oldId, std::int16_t gdnId, std::int16_t locId,
                 std::int16_t unitId)
{
    return ReadPart(mode, QStringLiteral("P_ReclssQty"), 0.0, [&] {
        const AppState& s = App::state();
        const QString c = cls.trimmed().toUpper();
        QString list;
        if (c == QLatin1String("REC") || c == QLatin1String("STKIN"))
            list = s.strInDocIds;
        else if (c == QLatin1String("ISS") || c == QLatin1String("STKOUT"))
            list = s.strOutDocIds;
        else {
            static const std::pair<const char*, const char*> kClasses[] = {
                {"PUR", "PURC"}, {"GRN", "MRNS"}, {"SRET", "SLRT"}, {"SAL", "SALE"}, {"DC", "DLCH"}, {"PRET", "PRRT"}};
            bool known = false;
            for (const auto& [name, type] : kClasses) {
                if (c == QLatin1String(name)) {
                    list = stock::CatalogueIds({QString::fromLatin1(type)});
                    known = true;
                }
            }
            if (!known)
                throw stock::NoTypeCondition(QStringLiteral("Unknown movement class '") + cls + QStringLiteral("'."));
        }
        const QString ids = IdListForSql(list, QStringLiteral("the movement class ") + c);
        return PeriodSum(mode, cn, from, to, prdId, newId, oldId, ids, gdnId, locId, unitId);
    });
}

double ReclssType(OnFail mode, const QDate& from, const QDate& to, std::int32_t prdId, db::Connection& cn,
                  std::int16_t newId, std::int16_t oldId, const QString& typeList, std::int16_t gdnId,
                  std::int16_t locId, std::int16_t unitId)
{
    return ReadPart(mode, QStringLiteral("P_ReclssType"), 0.0, [&] {
        const AppState& s = App::state();
        QString ids;
        if (typeList == QLatin1String("IN"))
            ids = IdListForSql(s.strInDocIds, QStringLiteral("stock received"));
        else if (typeList == QLatin1String("OUT"))
            ids = IdListForSql(s.strOutDocIds, QStringLiteral("stock issued"));
        else {
            ids = stock::CatalogueIds(QuotedCodes(typeList));
            if (ids.isEmpty())
                return 0.0;   // no catalogue row carries these codes
        }
        return PeriodSum(mode, cn, from, to, prdId, newId, oldId, ids, gdnId, locId, unitId);
    });
}

} // namespace

double GetPos(const QDate& opDate, const QDate& clDate, std::int32_t prdId, db::Connection& cn, const QString& posCode,
              std::int16_t newId, std::int16_t oldId, std::int16_t gdnId, std::int16_t locId, std::int16_t unitId,
              std::int16_t costId, std::int16_t)
{
    return Position(OnFail::ShowBox, opDate, clDate, prdId, cn, posCode, newId, oldId, gdnId, locId, unitId, costId);
}

double GetPosOrThrow(const QDate& opDate, const QDate& clDate, std::int32_t prdId, db::Connection& cn,
                     const QString& posCode, std::int16_t newId, std::int16_t oldId, std::int16_t gdnId,
                     std::int16_t locId, std::int16_t unitId, std::int16_t costId)
{
    return Position(OnFail::Throw, opDate, clDate, prdId, cn, posCode, newId, oldId, gdnId, locId, unitId, costId);
}

double P_ReclssQty(const QDate& from, const QDate& to, std::int32_t prdId, db::Connection& cn, const QString& cls,
                   std::int16_t newId, std::int16_t oldId, std::int16_t gdnId, std::int16_t locId,
                   std::int16_t unitId)
{
    return ReclssQty(OnFail::ShowBox, from, to, prdId, cn, cls, newId, oldId, gdnId, locId, unitId);
}

double P_ReclssQtyOrThrow(const QDate& from, const QDate& to, std::int32_t prdId, db::Connection& cn,
                          const QString& cls, std::int16_t newId, std::int16_t oldId, std::int16_t gdnId,
                          std::int16_t locId, std::int16_t unitId)
{
    return ReclssQty(OnFail::Throw, from, to, prdId, cn, cls, newId, oldId, gdnId, locId, unitId);
}

double P_ReclssType(const QDate& from, const QDate& to, std::int32_t prdId, db::Connection& cn, std::int16_t newId,
                    std::int16_t oldId, const QString& typeList, std::int16_t gdnId, std::int16_t locId,
                    std::int16_t unitId)
{
    return ReclssType(OnFail::ShowBox, from, to, prdId, cn, newId, oldId, typeList, gdnId, locId, unitId);
}

double P_ReclssTypeOrThrow(const QDate& from, const QDate& to, std::int32_t prdId, db::Connection& cn,
                           std::int16_t newId, std::int16_t oldId, const QString& typeList, std::int16_t gdnId,
                           std::int16_t locId, std::int16_t unitId)
{
    return ReclssType(OnFail::Throw, from, to, prdId, cn, newId, oldId, typeList, gdnId, locId, unitId);
}

void UpdStkBal(std::int32_t, const QDate&, std::int16_t, std::int16_t, std::int16_t, std::int16_t, std::int16_t,
               const QString&, db::Connection&, double, const QString&)
{
}

bool AllowNegStk(db::Connection& cnSystem, std::int16_t newId, double stock, double qtyIn, double qtyOut)
{
    QString option;
    try {
        auto rs = cnSystem.OpenRecordset(QStringLiteral("Select NewRes1 from NewMst where NewId = ?"), {newId});
        if (!rs.EOF_())
            option = rs[0].toString().mid(7, 1);
    } catch (const std::exception& e) {
        ShowNamedInfoBox(QStringLiteral("Allow Negative PrdStock"), LibError::From(e));
    }
    if (stock + qtyIn - qtyOut >= 0)
        return true;
    if (option == QLatin1String("1") || option == QLatin1String("0")) {
        ui::MsgBox(QStringLiteral("Product Stock is going negative."), ui::vbExclamation, QStringLiteral("Message"));
        return option == QLatin1String("0");
    }
    return false;
}


} // namespace lib
