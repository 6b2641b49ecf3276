#pragma once
// The date-effective rates of a product (PrtyWRate and PrdGdnRate of the company master file)
// as the rate window keeps them: a set is the rows of one product, unit and day, made of one
// general row (RateType "1", account 0), any number of party rows ("2") and of godown rows.
// A set is known by its PrtyWRate rows; godown rows alone make no set. Every read and write
// here throws db::DbError; a save is one transaction.

#include "lib/Result.h"

#include <QDate>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace db {
class Connection;
}

namespace masters {

// One party or godown line of a set.
struct RateLine {
    std::int32_t id = 0;   // ActId or GdnId
    QString code;          // ActUsrCode1 or GdnCode
    QString name;          // ActName or GdnName
    double purRate = 0;
    double salRate = 0;
};

struct RateSet {
    QDate date;
    std::int16_t unitId = 0;
    bool hasGeneral = false;   // a general row was read
    double purRate = 0;        // of the general row
    double salRate = 0;
    std::vector<RateLine> parties;
    std::vector<RateLine> godowns;
};

// The set the window opens on: the latest day of the product's rate rows, and the unit of that
// day's first general row (of its first row when it has no general row; Null reads 0).
// nullopt when the product has no rate row.
struct SetKey {
    QDate date;
    std::int16_t unitId = 0;
};
std::optional<SetKey> LatestRateSet(db::Connection& cn, std::int16_t newId, std::int32_t prdId);

// Whether PrtyWRate holds a row of the product, unit and day.
bool RateSetExists(db::Connection& cn, std::int16_t newId, std::int32_t prdId, std::int16_t unitId, const QDate& date);

// The set of the product, unit and day: its first general row, its party rows and its godown
// rows (of every unit when unitId is 0), each in the order written, with the party's or
// godown's code and name.
RateSet LoadRateSet(db::Connection& cn, std::int16_t newId, std::int32_t prdId, std::int16_t unitId, const QDate& date);

// The days that hold a set of the product and unit, ascending.
std::vector<QDate> RateDates(db::Connection& cn, std::int16_t newId, std::int32_t prdId, std::int16_t unitId);

// The refusal of a set dated outside the open financial year.
lib::Refusal OutOfYearRefusal();

// Replaces the set of the product, set.unitId and set.date by the given one, in one
// transaction: the old PrtyWRate and PrdGdnRate rows go, one general row, a row per party line
// and a row per godown line come (keys Max + 1). Refuses, writing nothing, a day outside
// yearFrom..yearTo ("Out of financial year") and the empty unit entry (unit 0).
lib::Result<> SaveRateSet(db::Connection& cn, std::int16_t newId, std::int16_t userId, std::int16_t locId,
                          std::int32_t prdId, const RateSet& set, const QDate& yearFrom, const QDate& yearTo);

// Deletes every PrtyWRate and PrdGdnRate row of the product, unit and day, in one transaction.
void DeleteRateSet(db::Connection& cn, std::int16_t newId, std::int32_t prdId, std::int16_t unitId, const QDate& date);

// A party or godown found by its code or name (trimmed, any case); nullopt when none. Godowns
// by name are those of the location locId.
std::optional<RateLine> FindPartyByCode(db::Connection& cn, std::int16_t newId, const QString& code);
std::optional<RateLine> FindPartyByName(db::Connection& cn, std::int16_t newId, const QString& name);
std::optional<RateLine> FindGodownByCode(db::Connection& cn, std::int16_t newId, const QString& code);
std::optional<RateLine> FindGodownByName(db::Connection& cn, std::int16_t newId, std::int16_t locId,
                                         const QString& name);

} // namespace masters
