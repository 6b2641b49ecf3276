#pragma once
// What the year-end carries share: the open company's state, a step run in one transaction
// on the next year's file, progress, keys counted on inside a step, the godowns and products
// carried and a product's carry rate.

#include "yearend/YearEnd.h"

#include "lib/AppState.h"
#include "lib/LibFun01.h"
#include "lib/Result.h"
#include "platform/db/Connection.h"

#include <QString>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <unordered_map>
#include <vector>

namespace yearend {

lib::AppState& S();

// The box of a step that failed: its stage and the engine's number and text.
lib::Refusal FailedRefusal(const QString& stage, const std::exception& e);

// Runs a carry step on its own connection to the next year's file, in one transaction:
// committed when the step returns, rolled back when anything fails. The step is marked done
// in the run next.runId names, in the same transaction.
lib::Result<> RunStep(const QString& stage, const NextYear& next, char letter,
                      const std::function<void(db::Connection&)>& step);

void Tell(const Progress& progress, int value, int maximum);

// Max(key) + 1 read once inside the step's transaction, then counted on.
class NextKey {
public:
    NextKey(db::Connection& cn, QString sql, db::Params params = {})
        : cn_(cn), sql_(std::move(sql)), params_(std::move(params))
    {
    }
    std::int64_t Take()
    {
        last_ = last_ > 0 ? last_ + 1 : lib::GetNextIdOrThrow(cn_, sql_, params_);
        return last_;
    }

private:
    db::Connection& cn_;
    QString sql_;
    db::Params params_;
    std::int64_t last_ = 0;
};

// The godowns of the open location, by name.
std::vector<std::int16_t> GodownsOfLocation();

struct Product {
    std::int32_t prdId = 0;
    std::int16_t unitId = 0;
};
// The products carried, with or without batches, by name.
std::vector<Product> ProductsOf(bool batches);

// The place of each product carried in each godown: the products in their order, the godowns
// within each (a product listed twice has the place of its first). Found by tables over the
// ids while the product ids are dense (a hash look-up per row costs as much as the row's read),
// else by a map.
class CarriedPlaces {
public:
    CarriedPlaces(const std::vector<Product>& products, const std::vector<std::int16_t>& godowns);
    // products x godowns.
    std::size_t size() const { return size_; }
    // The place of a product in a godown; -1 when either is not carried.
    std::ptrdiff_t Of(std::int64_t gdnId, std::int64_t prdId) const
    {
        if (gdnId < 0 || std::uint64_t(gdnId) >= godownAt_.size() || godownAt_[std::size_t(gdnId)] < 0)
            return -1;
        const std::int32_t product = ProductOf(prdId);
        return product < 0 ? -1 : std::ptrdiff_t(product) * std::ptrdiff_t(godowns_) + godownAt_[std::size_t(gdnId)];
    }
    // The place of a product among the products; -1 when it is not carried.
    std::int32_t ProductOf(std::int64_t prdId) const
    {
        if (prdId >= 0 && std::uint64_t(prdId) < productAt_.size())
            return productAt_[std::size_t(prdId)];
        if (far_.empty())
            return -1;
        const auto at = far_.find(prdId);
        return at == far_.end() ? -1 : at->second;
    }

private:
    std::size_t godowns_ = 0, size_ = 0;
    std::vector<std::int32_t> godownAt_;   // by GdnId: its place among the godowns, -1
    std::vector<std::int32_t> productAt_;  // by PrdId while dense: its place among the products, -1
    std::unordered_map<std::int64_t, std::int32_t> far_;   // the others
};

// The rate of a product in a godown by the chosen option, read on the open year or masters.
double RateOf(RateBy by, std::int32_t prdId, std::int16_t gdnId);

// RateOf of many products and godowns: the options read from the year's lines ("Last Purchase
// Rate", "Last Sales Rate") are read for every product and godown at once when made, the
// others product by product as asked. Throws db::DbError.
class CarryRates {
public:
    explicit CarryRates(RateBy by);
    double Of(std::int32_t prdId, std::int16_t gdnId) const;

private:
    RateBy by_;
    bool atOnce_ = false;
    std::unordered_map<std::int64_t, double> lines_;        // godown and product -> rate
    std::unordered_map<std::int32_t, double> openings_;    // product -> its opening rate
};

} // namespace yearend
