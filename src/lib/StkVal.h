#pragma once
// Rates by which stock is valued and the value of the stock. Rates come from the trade
// documents of the year file (SP + SPDet), from the opening stock (OpStk) or from the general
// rows of the master's rate list (PrtyWRate); quantities from GetPos.

#include "lib/DocIdLists.h"
#include "lib/DocIds.h"
#include "platform/db/Connection.h"

#include <QDate>
#include <QString>
#include <cstdint>
#include <unordered_map>
#include <vector>

class QProgressBar;

namespace lib {

// Document-type lists of the valuation: the purchases (kPurDocIds), the sales that give a last
// sales rate (kValSalDocIds) and the special stock type (doc::kStockAtAllDates).
inline constexpr const char* kValSpecialDocIds = doc::kStockAtAllDatesDocIds;

// The current rate of a product at a date. Source "Tns" (trimmed, any case): the latest line
// (by DocDate, SPId, line) of the document types docIds on or before the date, on cn (the year
// file; location SP.LocId and godown SPDet.PGdnId filtered when above 0): its Rate in the unit
// asked for, converted from the line's unit by GetCnvRate, or its BasRate for unit 0. Source
// "Mst": the general rate on cn (the master file) as GetPrdRate's general step reads it, kind
// "Pur" PurRate or "Sal" SalRate (another kind 0). Another source: box "Enter parameters
// properly." and 0. Failures: named box "PrdCurRateNo", 0.
double PrdCurRateNo(db::Connection& cn, std::int16_t newId, std::int16_t oldId, const QDate& date, std::int32_t prdId,
                    const QString& docIds, const QString& source, const QString& kind, std::int16_t gdnId,
                    std::int16_t locId, std::int16_t unitId);

// PrdCurRateNo's "Tns" rates of every product in every godown at once, in the base unit (unit
// 0): one pass over the lines of docIds on or before the date (location SP.LocId filtered when
// above 0), as stored; godown and product -> the BasRate of its latest line there (or its
// Rate when the line's unit is 0), a product and godown without a line absent. Throws
// db::DbError.
std::unordered_map<std::int64_t, double> TnsBaseRatesByGodownOrThrow(db::Connection& cn, std::int16_t newId,
                                                                    std::int16_t oldId, const QDate& date,
                                                                    const QString& docIds, std::int16_t locId);
inline std::int64_t GodownProductKey(std::int16_t gdnId, std::int32_t prdId)
{
    return (std::int64_t(gdnId) << 32) | std::uint32_t(prdId);
}
// GetOpStkRate(newId, oldId, prdId, 0) of every product at once: product -> its first opening
// row's BasRate, a product without one absent. Throws db::DbError.
std::unordered_map<std::int32_t, double> OpeningBaseRatesOrThrow(db::Connection& cn, std::int16_t newId,
                                                                 std::int16_t oldId);

// Net rate of the product's latest line of docIds on or before the date (cnYear, current
// company and year): the line's value less its discounts (Disc1 and Disc3; Disc2 of a
// pharma purchase holds the retail rate), then the document's footer discount,
// tax and other percentages each applied to that value, divided by the line's quantity. 0 when
// none. Failures: named box "LstRvsRate" (a quantity of 0: the line's rate unadjusted).
double LstRvsRate(const QDate& date, std::int32_t prdId, const QString& docIds, std::int16_t gdnId,
                  std::int16_t locId, std::int16_t unitId);

// Rate of the product's first opening-stock row (DocIds 84, 85, 98, 99) on cnYear: BasRate for
// unit 0, else its Rate converted from the row's unit (GetCnvRate). 0 when none. Failure:
// named box "GetOpStkRate", 0.
double GetOpStkRate(std::int16_t newId, std::int16_t oldId, std::int32_t prdId, std::int16_t unitId);

// Landing rate of the product's latest purchase line (docIds) on or before the date (cnYear,
// current company and year; godown SPDet.PGdnId and location SP.LocId when above 0): the
// line's rate per the unit asked for (its Rate in that unit, BasRate for unit 0, else Rate
// converted by GetCnvRate), less its line discount %, then less the footer discount %, plus
// the footer tax %, plus the add-other %, less the less-other %, each on the result before.
// 0 when there is no such line. Failure: box "(Calculating landing rate) ", 0.
double GetLandingRate(const QDate& date, std::int32_t prdId, const QString& docIds, std::int16_t gdnId,
                      std::int16_t locId, std::int16_t unitId);

// Value of the stock at the date, of all products (grpId 0) or of one sub group, by method:
//  1 latest purchase rate, else opening-stock rate, else latest type-147 rate;
//  2 latest sales rate;  3 master purchase rate, then as 1;  4 master sales rate;
//  5 LstRvsRate over purchases, then as 1;  another method 0.
// Quantity: GetPos(posCode) in the base unit (unitChoice 0) or the product's second (1) or
// third (2) unit; a product whose quantity is not above 0 adds nothing. "OP" on the year's
// first day for all products is the opening stock's value, Sum(Qty x Rate) of OpStk (godown
// and cost centre filtered when not 0). The progress bar, when given, counts the products.
// Failures: named box "GetStkVal"; a product whose read failed adds nothing.
// For "OP" and "CL" the quantities of all products come from one pass over the year's stock
// lines, the document rates of methods 1 and 2 and the fallbacks from one read each, so the
// cost is one read of the year whatever the number of products: a whole-year read, which
// callers run on lib::ReportYear() as cnYear.
// One product's part of a stock value: its quantity at the date and its rate, both in the unit
// the unit choice gives it; a quantity not above 0 adds nothing (its rate is then not read).
struct PrdStkVal {
    std::int32_t prdId = 0;
    double qty = 0;
    double rate = 0;

    double Value() const { return qty > 0 ? qty * rate : 0; }
};

// The parts GetStkVal adds up (its arguments; "OP" on the year's first day included, where the
// parts are the products' positions, not the opening rows), in the products' name order. For
// "OP" and "CL" the quantities and rates of every product come from the grouped reads below;
// another code, or a grouped read that failed, reads product by product.
std::vector<PrdStkVal> GetStkVals(db::Connection& cnMaster, db::Connection& cnYear, const QDate& date, int method,
                                  std::int32_t grpId, std::int16_t gdnId, std::int16_t locId, int unitChoice,
                                  std::int16_t costId, const QString& posCode, QProgressBar* progress = nullptr);
// One product's part read for that product alone: GetPos, then its method's rate and the
// fallbacks, each by its own query. The grouped reads give every product this figure.
PrdStkVal GetPrdStkVal(db::Connection& cnMaster, db::Connection& cnYear, const QDate& date, int method,
                       std::int32_t prdId, std::int16_t gdnId, std::int16_t locId, int unitChoice, std::int16_t costId,
                       const QString& posCode);

double GetStkVal(db::Connection& cnMaster, db::Connection& cnYear, const QDate& date, int method, std::int32_t grpId,
                 std::int16_t gdnId, std::int16_t locId, int unitChoice, std::int16_t costId, const QString& posCode,
                 QProgressBar* progress = nullptr);

} // namespace lib
