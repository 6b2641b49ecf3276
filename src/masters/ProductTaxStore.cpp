/*
 * Keeps a product's taxes as one set per day, found through a half-open day range so that a time
 * part in the stored date does not matter. The condition kTaxDay and the parameters from TaxDay
 * belong together and are shared by the load, the existence test, the save and the delete.
 * LoadTaxSet merges the stored rows into the full tax list read over a second connection;
 * SaveTaxSet takes such lines back and replaces the day's set as a whole.
 */
#include "masters/ProductTaxStore.h"

#include "lib/LibFun01.h"
#include "masters/ProductRateStore.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"

#include <map>

namespace masters {

namespace {

// The product's rows of one day, whatever time they carry.
const QString kTaxDay = QStringLiteral("PrdId = ? And NewId = ? And PrdTaxDate >= ? And PrdTaxDate < ?");

// The values follow the placeholders of kTaxDay, product before company, although the arguments
// come the other way round. For 1 April the range runs from 1 April up to but not including 2
// April.
db::Params TaxDay(std::int16_t newId, std::int32_t prdId, const QDate& date)
{
    return {prdId, newId, date, date.addDays(1)};
}

} // namespace

std::vector<TaxLine> LoadTaxSet(db::Connection& cnMaster, db::Connection& cnDatSet, std::int16_t newId,
                                std::int32_t prdId, const QDate& date)
{
    std::map<std::int32_t, std::pair<double, double>> figures;
    {
        // The lowest PrdTaxId wins when a tax has two rows on the day: emplace leaves an existing
        // key untouched.
        auto rs = cnMaster.OpenRecordset(QStringLiteral("Select TaxId, PrdTaxRate, PrdTaxVal from PrdTax where ") + kTaxDay +
                                             QStringLiteral(" order by PrdTaxId"),
                                         TaxDay(newId, prdId, date));
        for (; !rs.EOF_(); rs.MoveNext())
            figures.emplace(std::int32_t(rs[0].toInt()), std::make_pair(rs[1].toDouble(), rs[2].toDouble()));
    }
    std::vector<TaxLine> lines;
    // The tax list decides which lines there are: a stored row whose tax is not in TaxMst gives
    // none.
    auto rs = cnDatSet.OpenRecordset(QStringLiteral("Select TaxId, TaxName from TaxMst order by TaxId"));
    for (; !rs.EOF_(); rs.MoveNext()) {
        TaxLine line{std::int32_t(rs[0].toInt()), rs[1].toString(), 0, 0, false};
        if (const auto it = figures.find(line.taxId); it != figures.end()) {
            line.rate = it->second.first;
            line.value = it->second.second;
            line.stored = true;
        }
        lines.push_back(line);
    }
    return lines;
}

bool TaxSetExists(db::Connection& cn, std::int16_t newId, std::int32_t prdId, const QDate& date)
{
    return lib::RecExistsOrThrow(cn, QStringLiteral("Select PrdTaxId from PrdTax where ") + kTaxDay,
                                 TaxDay(newId, prdId, date));
}

std::vector<QDate> TaxDates(db::Connection& cn, std::int16_t newId, std::int32_t prdId)
{
    std::vector<QDate> dates;
    // The first ten characters leave out the time, so rows of one day at different times count as
    // one date.
    auto rs = cn.OpenRecordset(QStringLiteral("Select Distinct substr(PrdTaxDate, 1, 10) as Day from PrdTax where "
                                              "NewId = ? And PrdId = ? order by Day"),
                               {newId, prdId});
    for (; !rs.EOF_(); rs.MoveNext())
        dates.push_back(rs[0].toDate());
    return dates;
}

lib::Result<> SaveTaxSet(db::Connection& cn, std::int16_t newId, std::int16_t locId, std::int32_t prdId,
                         const QDate& date, const std::vector<TaxLine>& lines, const QDate& yearFrom,
                         const QDate& yearTo)
{
    // Both ends of the year are allowed. The test comes before the transaction, so a refusal
    // touches no row.
    if (!date.isValid() || date < yearFrom || date > yearTo)
        return OutOfYearRefusal();
    db::Transaction tr(cn);
    // The old rows go first, in the same transaction as the inserts, so a failed insert does not
    // lose them.
    cn.Execute(QStringLiteral("Delete from PrdTax where ") + kTaxDay, TaxDay(newId, prdId, date));
    for (const TaxLine& line : lines) {
        // Rate 0 with value 5 is written, 0 with 0 is not; if no line qualifies, the day ends up
        // without a set.
        if (line.rate <= 0 && line.value <= 0)
            continue;
        // Asked for again for each row because it comes from the largest id in the table, which
        // the previous insert has raised.
        const std::int64_t id = lib::GetNextIdOrThrow(cn, QStringLiteral("Select max(PrdTaxId) from PrdTax"));
        cn.Execute(QStringLiteral("insert into PrdTax (PrdTaxId, NewId, LocId, PrdId, PrdTaxDate, TaxId, PrdTaxRate, "
                                  "PrdTaxVal, PrdTaxExt) values (?, ?, ?, ?, ?, ?, ?, ?, '')"),
                   {id, newId, locId, prdId, date, line.taxId, line.rate, line.value});
    }
    tr.Commit();
    return {};
}

void DeleteTaxSet(db::Connection& cn, std::int16_t newId, std::int32_t prdId, const QDate& date)
{
    db::Transaction tr(cn);
    cn.Execute(QStringLiteral("Delete from PrdTax where ") + kTaxDay, TaxDay(newId, prdId, date));
    tr.Commit();
}

} // namespace masters
