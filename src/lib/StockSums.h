#pragma once
// Helpers the stock sums share (internal to the library).

#include "lib/LibErrors.h"
#include "platform/db/Connection.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <initializer_list>
#include <functional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace lib::stock {

// The first day after `date` as the text a DocDate is compared with ("yyyy-MM-dd"), so
// "DocDate < ?" takes in the whole day, times of day included.
db::Value DayAfter(const QDate& date);
db::Value DayOf(const QDate& date);

// Sum of a part. `fromWhere` is the query from its FROM on; qtyCol, basCol and unitCol name
// the columns of the rows summed. unitId 0 sums basCol in the database; any other unit sums
// qtyCol per row unit and converts each unit's total with GetCnvQty (its box or its throw as
// the mode says). Null counts 0. Throws db::DbError.
double SumPart(OnFail mode, db::Connection& cn, const QString& fromWhere, const db::Params& params,
               const QString& qtyCol, const QString& basCol, const QString& unitCol, std::int16_t unitId,
               std::int16_t newId, std::int32_t prdId);

// GetCnvQty (ShowBox) or GetCnvQtyOrThrow (Throw).
double ConvertedQty(OnFail mode, std::int16_t newId, std::int32_t prdId, std::int16_t fromUnit, std::int16_t toUnit,
                    double qty);

// The net stock of a product in one line unit (opening rows and stock-voucher lines of that
// unit): in base units (BasQty) and in the unit itself (Qty).
struct UnitNet {
    std::int16_t unitId = 0;
    double bas = 0;
    double qty = 0;
};
using ProductNets = std::unordered_map<std::int32_t, std::vector<UnitNet>>;

// GetPos of every product of the company and year at once (opening rows + type-147 lines +
// in-lines - out-lines, "OP" before the date, "CL" up to it; godown, location and cost centre
// as GetPos filters them), by product and unit. Throws db::DbError, also for another code.
// Without inUnits only the base quantities are read: the lines of a product are one unit 0,
// enough for positions asked in the base unit.
ProductNets PositionsOrThrow(const QDate& date, db::Connection& cn, const QString& posCode, std::int16_t newId,
                             std::int16_t oldId, std::int16_t gdnId, std::int16_t locId, std::int16_t costId,
                             bool inUnits = true);
// The document types of a list of P_ReclssType: "IN" or "OUT" (exactly) the stock lists,
// else the catalogue types of the quoted codes ("'DLCH','SALE'"), bound as values; "" when no
// catalogue row carries them. Throws db::DbError.
QString TypeIdsOrThrow(const QString& typeList);
// P_ReclssType of every product of the company and year at once, for each list of document
// types (digits and commas, as TypeIdsOrThrow gives them; an empty list sums nothing): the
// stock-voucher lines dated from `from` to `to`, both days included, godown and location
// filtered when above 0, read in one pass and summed by product and unit. Throws db::DbError.
std::vector<ProductNets> PeriodSumsOrThrow(const QDate& from, const QDate& to, db::Connection& cn, std::int16_t newId,
                                           std::int16_t oldId, std::int16_t gdnId, std::int16_t locId,
                                           const std::vector<QString>& idLists, bool inUnits = true);
// The same two of every godown at once, kept apart by godown (the opening rows' GdnId, the
// lines' SF2.PGdnId), in one pass each over the year's lines.
using GodownNets = std::unordered_map<std::int16_t, ProductNets>;
GodownNets PositionsByGodownOrThrow(const QDate& date, db::Connection& cn, const QString& posCode,
                                    std::int16_t newId, std::int16_t oldId, std::int16_t locId, bool inUnits = true);
// The same position in the base unit alone, every unit of a product added: GodownProductKey
// (lib/StkVal.h) -> its quantity, a product and godown without opening rows or lines absent.
std::unordered_map<std::int64_t, double> BasePositionsByGodownOrThrow(const QDate& date, db::Connection& cn,
                                                                      const QString& posCode, std::int16_t newId,
                                                                      std::int16_t oldId, std::int16_t locId);
// The same handed to `add` as it is read, for the caller's own table: each opening row's base
// quantity in stored order, then each godown and product's sum of lines once, so that a key's
// figures are added in the order BasePositionsByGodownOrThrow adds them.
void AddBasePositionsByGodownOrThrow(const QDate& date, db::Connection& cn, const QString& posCode,
                                     std::int16_t newId, std::int16_t oldId, std::int16_t locId,
                                     const std::function<void(std::int16_t gdnId, std::int32_t prdId, double qty)>& add);
std::vector<GodownNets> PeriodSumsByGodownOrThrow(const QDate& from, const QDate& to, db::Connection& cn,
                                                  std::int16_t newId, std::int16_t oldId, std::int16_t locId,
                                                  const std::vector<QString>& idLists, bool inUnits = true);
// A run's figures over a period in one pass over the year's lines: the closing position at
// `to` ("CL"), with withOpening the opening position at `from` ("OP"), as PositionsOrThrow
// gives them (godown, location filtered when above 0, no cost centre), and the sums of each
// type list from `from` to `to`, as PeriodSumsOrThrow gives them.
struct PeriodNets {
    ProductNets op, cl;
    std::vector<ProductNets> moved;
};
PeriodNets PeriodNetsOrThrow(const QDate& from, const QDate& to, db::Connection& cn, std::int16_t newId,
                             std::int16_t oldId, std::int16_t gdnId, std::int16_t locId,
                             const std::vector<QString>& idLists, bool withOpening, bool inUnits = true);
// The same kept apart by godown.
struct GodownPeriodNets {
    GodownNets op, cl;
    std::vector<GodownNets> moved;
};
GodownPeriodNets PeriodNetsByGodownOrThrow(const QDate& from, const QDate& to, db::Connection& cn, std::int16_t newId,
                                           std::int16_t oldId, std::int16_t locId, const std::vector<QString>& idLists,
                                           bool withOpening, bool inUnits = true);
// A product's position from its nets in the unit asked for (0: base unit), converted as GetPos
// converts.
double NetIn(OnFail mode, const std::vector<UnitNet>& nets, std::int16_t unitId, std::int16_t newId,
             std::int32_t prdId);

// Appends " And <column> = ?" with the id when the id is above 0 (a godown, location or cost
// centre that narrows a sum).
void AddIdFilter(QString& sql, db::Params& params, const char* column, std::int64_t id);
// The values of such filters without the text: each id above 0 is added, and bit i of the
// result tells that ids[i] was. A statement that a save runs many times keeps one text per
// combination of its filters, made once, and picks it by these bits: its text is neither
// built again at each call nor looked up in the statement cache under a new copy.
unsigned AddIdParams(db::Params& params, std::initializer_list<std::int64_t> ids);
// " And <column> = ?" for each column whose bit is set in `filters`, in order.
QString IdFilterText(unsigned filters, std::initializer_list<const char*> columns);

// Godown, location and cost-centre conditions (each when above 0) of stock-voucher lines
// (SF2 cross join SF1) and of opening rows (OpStk).
void AddLineFilters(QString& sql, db::Params& params, std::int16_t gdnId, std::int16_t locId, std::int16_t costId);
void AddOpeningFilters(QString& sql, db::Params& params, std::int16_t gdnId, std::int16_t locId, std::int16_t costId);
// The error of a position code or movement class the sums do not know.
db::DbError NoTypeCondition(const QString& what);
// DocIds of the catalogue rows whose trimmed, upper-cased DocType is one of the codes.
QString CatalogueIds(const QStringList& codes);
// The types of a list ("92,94,99", known to be one) as a set indexed by type.
std::vector<bool> TypeSet(const QString& ids);

// " where ..." over trade-document lines (SPDet cross join SP) of the company and year dated
// on or before the date whose type is one of docIds (a list of numbers: db::DbError when it is
// not), of the location SP.LocId and the godown SPDet.PGdnId when above 0.
QString DocLinesWhere(db::Params& params, std::int16_t newId, std::int16_t oldId, const QDate& date,
                      const QString& docIds, std::int16_t gdnId, std::int16_t locId);
// The order that puts a product's latest line first: latest day, latest document, last line.
inline constexpr const char* kLatestLineFirst = "SP.DocDate desc, SP.SPId desc, SPDet.SPDetId desc";
// The product's latest such line with the columns asked (no row when it has none). Throws.
db::Recordset LatestDocLine(db::Connection& cn, const QString& columns, std::int32_t prdId, std::int16_t newId,
                            std::int16_t oldId, const QDate& date, const QString& docIds, std::int16_t gdnId,
                            std::int16_t locId);
// LatestDocLine of each product of `wanted` at once: product -> the columns asked of its latest
// line, a product without one absent. The lines are read latest first (the date index read
// backwards, no sort) and the read stops once every product wanted has its line. Throws.
std::unordered_map<std::int32_t, std::vector<db::Value>> LatestDocLines(db::Connection& cn, const QString& columns,
                                                                         const std::unordered_set<std::int32_t>& wanted,
                                                                         std::int16_t newId, std::int16_t oldId,
                                                                         const QDate& date, const QString& docIds,
                                                                         std::int16_t gdnId, std::int16_t locId);

} // namespace lib::stock
