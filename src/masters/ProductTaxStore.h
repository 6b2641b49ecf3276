#pragma once
// The taxes of a product by date (PrdTax of the company master file) against the tax list
// TaxMst of the catalogue: a set is the rows of one product and day, at most one per tax, each
// with a rate or a fixed value above 0. Reads and writes throw db::DbError; a save is one
// transaction.

#include "lib/Result.h"

#include <QDate>
#include <QString>
#include <cstdint>
#include <vector>

namespace db {
class Connection;
}

namespace masters {

struct TaxLine {
    std::int32_t taxId = 0;
    QString name;
    double rate = 0;
    double value = 0;
    bool stored = false;   // the product has a row of this tax on the day
};

// One line per tax of the tax list (cnDatSet) in its order, with the rate and value of the
// product's first row of that tax on the day (0 and 0 when none).
std::vector<TaxLine> LoadTaxSet(db::Connection& cnMaster, db::Connection& cnDatSet, std::int16_t newId,
                                std::int32_t prdId, const QDate& date);

// Whether the product has tax rows on the day.
bool TaxSetExists(db::Connection& cn, std::int16_t newId, std::int32_t prdId, const QDate& date);

// The days that hold tax rows of the product, ascending.
std::vector<QDate> TaxDates(db::Connection& cn, std::int16_t newId, std::int32_t prdId);

// Replaces the product's rows of the day by one row per line whose rate or value is above 0,
// in one transaction. A day outside yearFrom..yearTo is refused ("Out of financial year") and
// nothing is written.
lib::Result<> SaveTaxSet(db::Connection& cn, std::int16_t newId, std::int16_t locId, std::int32_t prdId,
                         const QDate& date, const std::vector<TaxLine>& lines, const QDate& yearFrom,
                         const QDate& yearTo);

// Deletes the product's rows of the day, in one transaction.
void DeleteTaxSet(db::Connection& cn, std::int16_t newId, std::int32_t prdId, const QDate& date);

} // namespace masters
