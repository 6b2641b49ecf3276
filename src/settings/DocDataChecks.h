#pragma once
// The two consistency passes over a year file: stock vouchers (SF1 with their SF2 lines) and
// accounting vouchers (File1 with their File2 lines) of trade documents that are gone. A
// trade document reaches them through its MdlsDefM link rows (MdlFrTrnId the SPId,
// EngnFrTrnId the header's key, EngnId 2 stock, 1 voucher). A header of the listed document
// types is purged when it has no link row of its engine, or when its first link row names a
// document no longer in SP; then that link row goes too. Headers of other types (stock
// adjustments, transfers ...) are never looked at. No window of the program runs the passes.
//
// Each pass is one transaction: a failure rolls the whole pass back, so no header is left
// without its lines.
//
//   settings::PurgeVoucherOrphans([&](int value, int maximum) { bar->setMaximum(maximum); bar->setValue(value); },
//                                 App::state().cnYear);

#include "schema/Schema.h"

#include <QStringList>
#include <cstdint>
#include <functional>
#include <vector>

namespace db {
class Connection;
}

namespace settings {

// Progress of a pass: value of maximum headers looked at. Called only when there are
// headers: first with 0, last with the maximum.
using PurgeProgress = std::function<void(int value, int maximum)>;

// The stock documents the stock pass reads under a model code (the pharma trade documents
// under model 57; none known for another model).
std::vector<int> StockCheckDocIds(int modelCode);
// The trade documents that own a voucher (File1.DocId is text).
QStringList VoucherCheckDocIds();

enum class PurgeEngine { Stock = 2, Voucher = 1 };

// One pass of the company and year in one transaction on the year connection; returns the
// number of headers purged. Throws db::DbError after rolling the pass back.
int PurgeOrphans(PurgeEngine engine, db::Connection& cnYear, std::int32_t newId, std::int32_t oldId,
                 const std::vector<QString>& docIds, const PurgeProgress& progress = {});

// The passes for the current company and year (intNewId, intOldId, intModelCode). A failure
// shows "(Checking stock entries) " or "(Checking accounts entries) " with the error's
// description, number and source (title "Information message") and leaves the year file as
// it was.
void PurgeStockOrphans(const PurgeProgress& progress, db::Connection& cn);
void PurgeVoucherOrphans(const PurgeProgress& progress, db::Connection& cn);

// The running batch balances of the year file (BatchBal) against a fresh sum of its
// movements: returns every difference found, then sums the balances afresh, all in one
// transaction (a failure leaves them as they were). Throws db::DbError.
std::vector<schema::KeptDifference> CheckBatchBalances(db::Connection& cnYear, const PurgeProgress& progress = {});

} // namespace settings
