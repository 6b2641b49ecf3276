#pragma once
// Rates a batch carries (the inward line that created it keeps PrdRate, MRPRate, the
// stockist rate Rate1, the retail rate Rate2 and BasRate on its PrdEntDet row), the rate
// offered for a sales line from the product's last purchase by the buying party's trade
// level, and the trade levels themselves: the company's in position 10 of NewMst.NewRes1, a
// party's in the first character of ActDet.MWLL (1 Super Stockist, 2 Stockist, 3 Retail Shop,
// 4 End Customer, 0 not set).

#include "platform/db/Connection.h"

#include <QDate>
#include <QString>
#include <cstdint>
#include <map>
#include <memory_resource>
#include <unordered_map>

namespace lib {

// Which rate GetBatchRate reads.
enum BatchRateField : std::int32_t { kBatchPrdRate = 1, kBatchMRPRate = 2, kBatchRate1 = 3, kBatchRate2 = 4 };

// The asked rate of the batch's latest inward line (DocIds 92, 94, 96, 99, 101, 117, 119, 192)
// dated on or before the date (of one day: the highest Rate1, then Rate2) in the godown and
// location (each when above 0), per unitId (a rate above 0 is converted from the line's unit
// when it differs); 0 for another field. Where the batch has no such line there, its latest
// inward line on or before the date in any godown and location (a transfer in included), else
// its first inward line: a batch keeps its rates in every godown and at every date; 0 only
// for a batch without an inward line. The first argument is not used (cnYear serves).
// Failure: box "(Reading batch rate) ", 0.
double GetBatchRate(db::Connection& cn, std::int16_t newId, std::int16_t oldId, std::int32_t prdEntId,
                    const QDate& date, std::int16_t unitId, std::int16_t gdnId, std::int16_t locId, std::int32_t which);
// The same inside a save (on cnYear): no box, db::DbError.
double GetBatchRateOrThrow(std::int16_t newId, std::int16_t oldId, std::int32_t prdEntId, const QDate& date,
                           std::int16_t unitId, std::int16_t gdnId, std::int16_t locId, std::int32_t which);
// GetBatchRateOrThrow's Rate1 and Rate2 at once, read from the one row both come from.
struct LineBatchRates {
    double rate1 = 0, rate2 = 0;
};
LineBatchRates GetBatchLineRatesOrThrow(std::int16_t newId, std::int16_t oldId, std::int32_t prdEntId,
                                        const QDate& date, std::int16_t unitId, std::int16_t gdnId, std::int16_t locId);

// The asked rate (1 MRPRate, 2 Rate1, 3 Rate2) of the batch's first inward line (no transfer
// in) on or before the date in the godown and location, per base unit; where there is none,
// the batch's line GetBatchRate falls back to (any godown, a transfer in included); 0 for a
// batch without an inward line. Throws db::DbError.
double GetBatchInRate(db::Connection& cn, std::int16_t newId, std::int16_t oldId, std::int32_t prdId,
                      std::int32_t prdEntId, const QDate& date, std::int16_t gdnId, std::int16_t locId, int which);
// The three such rates at once, from the one line: GetBatchInRate's MRPRate, Rate1 and Rate2.
// Throws db::DbError.
struct BatchInRates {
    double mrp = 0, rate1 = 0, rate2 = 0;
};
BatchInRates GetBatchInRates(db::Connection& cn, std::int16_t newId, std::int16_t oldId, std::int32_t prdId,
                             std::int32_t prdEntId, const QDate& date, std::int16_t gdnId, std::int16_t locId);
// The size of a product's unit in base units (GetCnvQty of 1 to unit 0), each read once. A
// product whose base unit (PrdUnit1Id) the caller has read already and names here needs no read
// for that unit: its size is 1. The caller may name the batches' products it has read too.
class UnitSizes {
public:
    explicit UnitSizes(std::int16_t newId) : newId_(newId) {}
    void SetBaseUnit(std::int32_t prdId, std::int16_t unitId) { baseUnits_[prdId] = unitId; }
    void SetBatchProduct(std::int32_t prdEntId, std::int32_t prdId) { batchProducts_[prdEntId] = prdId; }
    double Of(std::int32_t prdId, std::int16_t unitId);
    // The product of a batch named by SetBatchProduct, else read on cn (0 for a batch without
    // its row). Throws db::DbError.
    std::int32_t ProductOfBatch(db::Connection& cn, std::int32_t prdEntId);
    // The batches named by SetBatchProduct.
    std::size_t BatchCount() const { return batchProducts_.size(); }

private:
    std::int16_t newId_;
    std::unordered_map<std::int32_t, std::int16_t> baseUnits_;          // product -> its base unit
    std::unordered_map<std::int32_t, std::int32_t> batchProducts_;      // batch -> its product
    std::map<std::pair<std::int32_t, std::int16_t>, double> sizes_;   // product and unit -> its size
};

// GetBatchInRates of every batch of the company and year in each godown of the location (every
// location when locId is 0) in one grouped read: BatchGodownKey (lib/BatchQty.h) -> its rates, a
// batch without such a line in a godown absent (its rates there are GetBatchInRates'). Units'
// sizes and the batches' products come from `sizes` when given. The table's entries take their
// room from `room` (a caller's arena for a table of thousands). Throws db::DbError.
std::pmr::unordered_map<std::int64_t, BatchInRates> GetBatchInRatesByGodownOrThrow(
    db::Connection& cn, std::int16_t newId, std::int16_t oldId, const QDate& date, std::int16_t locId,
    UnitSizes* sizes = nullptr, std::pmr::memory_resource* room = std::pmr::get_default_resource());
// GetBatchInRates of the batches GetBatchInRatesByGodownOrThrow leaves absent in a godown (no
// inward line of their own there): the rates a batch carries from any godown, which are the
// same in each such godown. The first batch asked for reads the inward lines of every batch at
// once (a carry asks for thousands), each product's unit size is read once (from `sizes` when
// given). Throws db::DbError.
class BatchInRatesElsewhere {
public:
    BatchInRatesElsewhere(db::Connection& cn, std::int16_t newId, std::int16_t oldId, const QDate& date,
                          UnitSizes* sizes = nullptr)
        : cn_(cn), newId_(newId), oldId_(oldId), date_(date), inwards_(&arena_), rates_(&arena_), own_(newId),
          sizes_(sizes ? *sizes : own_)
    {
    }
    BatchInRatesElsewhere(const BatchInRatesElsewhere&) = delete;
    BatchInRatesElsewhere& operator=(const BatchInRatesElsewhere&) = delete;
    BatchInRates Of(std::int32_t prdId, std::int32_t prdEntId);

    // A batch's inward line that its rates come from: its day ("yyyy-MM-dd"), rates, unit and key.
    struct Inward {
        QString day;
        double mrp = 0, rate1 = 0, rate2 = 0;
        std::int16_t unitId = 0;
        std::int64_t id = 0;
    };

private:
    void ReadInwards();

    db::Connection& cn_;
    std::int16_t newId_, oldId_;
    QDate date_;
    bool read_ = false;
    // A batch's latest inward line on or before the date, and its first.
    struct Lines {
        Inward latest, first;
        bool anyLatest = false;
        const Inward& OfRates() const { return anyLatest ? latest : first; }
    };
    // The tables' entries (thousands, kept to the end) take their room from one arena.
    std::pmr::monotonic_buffer_resource arena_;
    std::pmr::unordered_map<std::int32_t, Lines> inwards_;        // batch -> the lines of its rates
    std::pmr::unordered_map<std::int32_t, BatchInRates> rates_;   // batch -> its rates
    UnitSizes own_;
    UnitSizes& sizes_;
};
// BasRate of the batch's first outward line on or before the date; 0 when none. Throws.
double GetBatchSalRate(db::Connection& cn, std::int16_t newId, std::int16_t oldId, std::int32_t prdId,
                       std::int32_t prdEntId, const QDate& date, std::int16_t gdnId, std::int16_t locId);
// BasRate of the product's latest purchase-type line (92, 94, 96) on or before the date when
// prdEntId is 0 or less, else of the batch's first such line; 0 when none. Throws.
double GetBatchPurRate(db::Connection& cn, std::int16_t newId, std::int16_t oldId, std::int32_t prdId,
                       std::int32_t prdEntId, const QDate& date, std::int16_t gdnId, std::int16_t locId);

// The rate offered from the product's latest line of the document types docIds (a list of
// numbers) dated on or before the date, per unitId: which 2 its MRP; which 1 by trade level
// (party without a level: MRP; same level as the company: the line's rate; party a Stockist:
// the stockist rate Disc2Rate; a Retail Shop: the retail rate Disc2Val; else 0). With option 2
// in position 11 of the company string the master's sales rate (GetPrdRate) answers instead.
// 0 when the product has no such line. Throws db::DbError.
double GetLastPrdRate(db::Connection& cnSystem, db::Connection& cnMaster, db::Connection& cnYear, std::int16_t newId,
                      std::int16_t oldId, const QDate& date, std::int32_t prdId, const QString& docIds,
                      std::int32_t partyId, std::int16_t gdnId, std::int16_t locId, std::int16_t unitId, int which);

// The party's trade level; 0 when the account has no ActDet row. Failure: box "(Party Type) ", 0.
int GetPartyType(db::Connection& cnMaster, std::int32_t actId);
// The party type of a party's ActDet.MWLL text, as GetPartyType reads it.
int PartyTypeOf(const QString& mwll);
// The current company's trade level. Failure: box "(Party Type) ", 0.
int GetCompPartyType(db::Connection& cnSystem, int unused = 0);

// One line about the product's last wholesale sale (DocId 93) to the customer on or before the
// date: "Last sales of <name> Qty: <qty>, Rate: <rate>, Doc.No.<prefix><no>, Date:
// <dd-MMM-yyyy>", or "Not found last sales of this product to this party.".
QString ShowLstSal(std::int32_t prdId, std::int32_t customerId, db::Connection& cnYear, const QDate& date);

} // namespace lib
