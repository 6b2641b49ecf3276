#pragma once
// Rates offered on an entry line from the date-effective rate lists of the masters:
// PrtyWRate (general rows RateType "1", party rows "2") and PrdGdnRate (godown rows), both in
// the company master file. A row is in force at a date when its RateDate is on or before that
// day; of the rows in force the latest is the one of the latest day, and of two rows of one
// day the one with the higher id (entered later).

#include "platform/db/Connection.h"

#include <QDate>
#include <cstdint>

namespace lib {

// Rate kinds of GetPrdRate.
inline constexpr std::int32_t kPurRate = 1;
inline constexpr std::int32_t kSalRate = 2;

// The rate offered for a line: the party's rate (party 1 or more), else the godown's (godown
// above 0), else the general rate; each the latest row in force at the date, taken in the
// unit asked for when such a row is in force, else in any unit and converted to a rate per the
// unit asked for (rate / GetCnvQty(row unit -> unit, 1)). A rate of 0 counts as none, so the
// next source is tried. kind kPurRate reads PurRate, kSalRate SalRate, any other kind gives 0.
// mode 1 answers GetLstSalRate on cnYear instead.
//
// actId comes back 0 when the party has no rate row of the product at all; unitId 0 (the base
// unit) may come back as the product's base unit, as GetCnvQty rewrites it.
// A failing step shows the named box "GetPrdRate" and counts 0 (so does a conversion that
// answers 0, which would divide by zero).
double GetPrdRate(db::Connection& cn, const QDate& date, std::int32_t prdId, std::int16_t& unitId, std::int32_t& actId,
                  std::int16_t gdnId, std::int32_t kind, std::int16_t newId, std::int16_t mode = 0);
// The same for callers that do not need the variables back.
double GetPrdRate(db::Connection& cn, const QDate& date, std::int32_t prdId, int unitId, std::int32_t actId, int gdnId,
                  std::int32_t kind, std::int16_t newId, std::int16_t mode = 0);

// The general rate alone, as GetPrdRate's last step reads it; a failure shows the named box
// `label` and gives 0.
double GetGenRate(db::Connection& cn, const QDate& date, std::int32_t prdId, std::int16_t unitId, std::int32_t kind,
                  std::int16_t newId, const QString& label);

// SalRate of the latest general row of the current company's product in force at the date,
// in whatever unit the row has; with toUnitId 0 or above (0: the first unit) converted from the
// row's unit to that unit (GetCnvRate). 0 when none. newId is not used (intNewId is).
// Failure: named box "GetGenSalRate", 0.
double GetGenSalRate(std::int32_t prdId, const QDate& date, std::int16_t newId, db::Connection& cn,
                     int toUnitId = -1);
// The same over the party's rows (RateType "2"). Failure: named box "GetPrtySalRate", 0.
double GetPrtySalRate(std::int32_t actId, std::int32_t prdId, const QDate& date, std::int16_t newId,
                      db::Connection& cn, int toUnitId = -1);

// Rate of the product's latest standard sales bill line (DocId 7) of the current company dated
// on or before the date, on the year connection; 0 when none. The party is not used.
// Failure: box "Getting sal rate: " (warning icon, "Informative message"), 0.
double GetLstSalRate(db::Connection& cnYear, const QDate& date, std::int32_t prdId, std::int32_t actId = 0);

} // namespace lib
