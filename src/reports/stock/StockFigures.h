#pragma once
// The figures of the stock summaries, read for all the products of a run at once: one read
// over the year's lines for the parts a run asks (opening, receipts, issues, closing, sales),
// by the rules of lib::GetPos, lib::P_ReclssQty and lib::P_ReclssType, and the valuation rates
// by the rules of lib::PrdCurRateNo, lib::GetLandingRate and lib::GetOpStkRate, each product's
// latest line taken by the date index read backwards until every product has its line.
// Nothing here shows a box: a database error throws db::DbError.

#include "platform/db/Connection.h"

#include <QDate>
#include <QString>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace stocksum {

// A product of a run, with the names its rows carry.
struct Item {
    std::int32_t id = 0;
    QString name;
    std::int32_t grpId = 0;
    QString subGroup, mainGroup;   // trimmed
    std::int16_t unit2 = 0, unit3 = 0;
    QString unitNames[3];          // short names of the first, second and third unit
};

// The company's products, by name: all (grpId 0) or those of one product group.
std::vector<Item> ProductsByName(db::Connection& master, std::int16_t newId, std::int32_t grpId);
// The company's products of the sub groups, in the master's order (by PrdId); with a source
// (actId above 0) only the products that account supplies.
std::vector<Item> ProductsOfSubGroups(db::Connection& master, std::int16_t newId,
                                      const std::vector<std::int32_t>& subGroups, std::int32_t sourceActId);

// The unit of a run: 0 for "Base Unit" (unitChoice 0), else the product's second (1) or third
// (2) unit, 0 when it has none.
std::int16_t UnitOf(const Item& p, int unitChoice);

// Where a run looks: company, year, godown and location (0: all).
struct Scope {
    std::int16_t newId = 0, oldId = 0, gdnId = 0, locId = 0;
};

// The valuation options in the order of their buttons.
enum RateOption { kLastPurchase = 0, kLastSales = 1, kMasterPurchase = 2, kMasterSales = 3, kLastRevisedPurchase = 4 };

// How a report falls back when its first source gives 0: the purchase options take the
// opening-stock rate, and with `special` then the latest line of type 147. salesIds: the
// sales types of "Last Sales Rate".
// landing: how "Last Revised Purchase Rate" reads the latest purchase line: the rate less
// its discount and the footer's percentages each on the amount before (Standard); the bank
// statement's line amount less its discounts (Disc1, Disc3), then the footer's percentages
// on that amount, per line quantity (Bank); the profit's revised rate, as Bank but per base
// quantity and a line without quantity divided by 1 (Revised).
enum class Landing { Standard, Bank, Revised };
struct RateRule {
    bool special = false;
    QString salesIds;
    Landing landing = Landing::Standard;
};

// The rate of each product (in the unit of unitChoice) at the date by the option.
std::unordered_map<std::int32_t, double> RatesOrThrow(db::Connection& year, db::Connection& master,
                                                      const Scope& scope, const QDate& date, int option,
                                                      const RateRule& rule, const std::vector<Item>& products,
                                                      int unitChoice);
// The rate of "Last Sales Rate" of the types given, without any fallback.
std::unordered_map<std::int32_t, double> LastLineRatesOrThrow(db::Connection& year, const Scope& scope,
                                                              const QDate& date, const QString& docIds,
                                                              const std::vector<Item>& products, int unitChoice);

// Quantities by product in the unit of unitChoice.
using Quantities = std::unordered_map<std::int32_t, double>;
// GetPos of each product: "OP" before `date`, "CL" up to it.
Quantities PositionsOrThrow(db::Connection& year, const Scope& scope, const QDate& date, const QString& posCode,
                            const std::vector<Item>& products, int unitChoice);
// P_ReclssType of each product for each of the type lists ("IN", "OUT" or quoted codes; an
// empty list counts nothing) over the period.
std::vector<Quantities> MovementsOrThrow(db::Connection& year, const Scope& scope, const QDate& from, const QDate& to,
                                         const QStringList& typeLists, const std::vector<Item>& products,
                                         int unitChoice);

// The same of every godown at once, by godown.
using GodownQuantities = std::unordered_map<std::int16_t, Quantities>;
GodownQuantities PositionsByGodownOrThrow(db::Connection& year, const Scope& scope, const QDate& date,
                                          const QString& posCode, const std::vector<Item>& products, int unitChoice);
std::vector<GodownQuantities> MovementsByGodownOrThrow(db::Connection& year, const Scope& scope, const QDate& from,
                                                       const QDate& to, const QStringList& typeLists,
                                                       const std::vector<Item>& products, int unitChoice);

// The figures of a run over a period in one pass over the year's lines: PositionsOrThrow
// "CL" at `to` and, with withOpening, "OP" at `from`; MovementsOrThrow of the type lists.
struct PeriodFigures {
    Quantities op, cl;
    std::vector<Quantities> moved;
};
PeriodFigures PeriodFiguresOrThrow(db::Connection& year, const Scope& scope, const QDate& from, const QDate& to,
                                   const QStringList& typeLists, bool withOpening, const std::vector<Item>& products,
                                   int unitChoice);
// The same of every godown at once, by godown.
struct GodownPeriodFigures {
    GodownQuantities op, cl;
    std::vector<GodownQuantities> moved;
};
GodownPeriodFigures PeriodFiguresByGodownOrThrow(db::Connection& year, const Scope& scope, const QDate& from,
                                                 const QDate& to, const QStringList& typeLists, bool withOpening,
                                                 const std::vector<Item>& products, int unitChoice);

inline double QtyOf(const Quantities& q, std::int32_t prdId)
{
    const auto it = q.find(prdId);
    return it == q.end() ? 0.0 : it->second;
}

} // namespace stocksum
