#pragma once
// The stock a window shows, in one place per scope, so that every window counts the same rows
// the same way. Stock on hand is counted by where the goods lie: a godown and a location (0:
// every one). It is never split by cost centre: a sale takes a batch from any cost centre's
// purchase, so a figure per cost centre is no stock a clerk could issue.
//
//  - BatchOnHand: one batch, its running balance (BatchBal, lib/BatchQty.h) at the end of the
//    day: the batch chooser and Quick Stock list it, the counter and the stock adjustments
//    hold issues to it.
//  - BatchesOnHand: the same for every batch of a product in one read.
//  - ProductOnHand: a product, the "Bal. Stk." of the entry grids and the godown lists: a product
//    kept by batch is the sum of its batches' balances (so it is what the chooser lists), any
//    other product its stock rows (opening rows and stock-voucher lines, lib::GetPos).
// All in base units, closing at the end of `date`. The *OrThrow forms throw db::DbError; the
// others show the library's box ("GetPos") and count 0.

#include "platform/db/Connection.h"

#include <QDate>
#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace lib {

// Where stock lies: a godown and a location, 0 for every one.
struct StockPlace {
    std::int16_t gdnId = 0;
    std::int16_t locId = 0;
};

double BatchOnHandOrThrow(db::Connection& cn, std::int16_t newId, std::int16_t oldId, std::int32_t prdEntId,
                          const QDate& date, StockPlace place);
// The same at the end of two days, in one read.
std::array<double, 2> BatchOnHandOrThrow(db::Connection& cn, std::int16_t newId, std::int16_t oldId,
                                         std::int32_t prdEntId, const std::array<QDate, 2>& days, StockPlace place);

// Batch id -> balance; a batch without rows is absent (0).
std::unordered_map<std::int32_t, double> BatchesOnHandOrThrow(db::Connection& cn, std::int16_t newId,
                                                              std::int16_t oldId, std::int32_t prdId,
                                                              const QDate& date, StockPlace place);
// The same for the batches listed, in one read.
std::unordered_map<std::int32_t, double> BatchesOnHandOrThrow(db::Connection& cn, std::int16_t newId,
                                                              std::int16_t oldId,
                                                              const std::vector<std::int32_t>& prdEntIds,
                                                              const QDate& date, StockPlace place);

// Whether the product is kept by batch (PrdMst.PrdNoCtrl "1", master connection).
bool KeptByBatchOrThrow(std::int32_t prdId);

double ProductOnHandOrThrow(db::Connection& cn, std::int16_t newId, std::int16_t oldId, std::int32_t prdId,
                            const QDate& date, StockPlace place);
double ProductOnHand(db::Connection& cn, std::int16_t newId, std::int16_t oldId, std::int32_t prdId,
                     const QDate& date, StockPlace place);

} // namespace lib
