#pragma once
// Batch balance and the batch guards of changed inward documents. A batch (PrdEnt) is stocked
// by its movement rows (PrdEntDet) in the year file; its stock is never stored but summed on
// demand in the product's base unit (BasQty):
//   component 1  opening    DocId 99, at every date
//   component 2  inward     DocIds 92, 94, 96, 101, 117, 119, 192
//   component 3  outward    DocIds 93, 95, 97, 100, 118, 120, 191, 210
// balance = opening + inward - outward, all three asked with the same date and mode.
// An inward or outward row counts when its document moves stock (SP.UpStk "1"); the shortage
// (100) and excess (101) entries have no SP row (their SPId is 0) and always count.
// Mode "OP" counts movements dated before the date (the balance at the start of that day),
// "CL" those on or before it (at its end); the mode is compared trimmed and in any case.
// A godown or location above 0 restricts every component to it.

#include "platform/db/Connection.h"

#include <unordered_map>
#include <vector>
#include <QDate>
#include <utility>
#include "lib/DocIds.h"

#include <QString>
#include <cstdint>

namespace lib {

using doc::kBatchInDocIds;
using doc::kBatchOutDocIds;

// One component (1, 2 or 3) of the batch's stock; 0 for another component or mode. unitId
// above 0 converts the base-unit sum into that unit of the batch's product (GetCnvQty).
// A failing query shows the library's critical box (as GetScalar) and counts 0.
double GetBatchQty(db::Connection& cn, int component, std::int16_t newId, std::int16_t oldId, std::int32_t prdEntId,
                   const QDate& date, std::int16_t gdnId, std::int16_t locId, std::int16_t unitId, const QString& mode);
// The same inside a save: no box, db::DbError.
double GetBatchQtyOrThrow(db::Connection& cn, int component, std::int16_t newId, std::int16_t oldId,
                          std::int32_t prdEntId, const QDate& date, std::int16_t gdnId, std::int16_t locId,
                          std::int16_t unitId, const QString& mode);

// The three components read by one grouped query (base units), and the balance they give.
struct BatchQtys {
    double opening = 0;
    double inward = 0;
    double outward = 0;
    double balance() const { return opening + inward - outward; }
};
// Throws db::DbError; an unknown mode gives zeros.
BatchQtys GetBatchQtysOrThrow(db::Connection& cn, std::int16_t newId, std::int16_t oldId, std::int32_t prdEntId,
                              const QDate& date, std::int16_t gdnId, std::int16_t locId, const QString& mode);

// GetBatchQtysOrThrow's closing quantities ("CL") of the batch at two dates, in one read: the
// movements after the earlier date are read once for both. Throws db::DbError.
std::pair<BatchQtys, BatchQtys> GetBatchQtysAtTwoOrThrow(db::Connection& cn, std::int16_t newId, std::int16_t oldId,
                                                         std::int32_t prdEntId, const QDate& first,
                                                         const QDate& second, std::int16_t gdnId, std::int16_t locId);

// Whether the year file keeps its batches' running balances (BatchBal, kept by its triggers); a
// year opened where it could not be brought up to date has none.
bool KeepsBatchBal(db::Connection& cn);
// An SQL truth: whether the file holds a movement the running balances count dated on or after
// the limit (one parameter: stock::DayAfter of the last day counted). Without one the stored
// balances are those at the limit.
const QString& MovesFromSql();

// Whether the year file keeps each batch's first and latest inward line of each place
// (BatchInward, kept by its triggers); a year opened where it could not be brought up to date
// has none.
bool KeepsBatchInward(db::Connection& cn);

// The same for every batch of a product in one grouped read: batch id -> its quantities (a
// batch without rows is absent: zeros). Throws db::DbError; an unknown mode gives none.
std::unordered_map<std::int32_t, BatchQtys> GetProductBatchQtysOrThrow(db::Connection& cn, std::int16_t newId,
                                                                       std::int16_t oldId, std::int32_t prdId,
                                                                       const QDate& date, std::int16_t gdnId,
                                                                       std::int16_t locId, const QString& mode);
// The same for the batches listed (none: an empty map).
std::unordered_map<std::int32_t, BatchQtys> GetListedBatchQtysOrThrow(db::Connection& cn, std::int16_t newId,
                                                                      std::int16_t oldId,
                                                                      const std::vector<std::int32_t>& prdEntIds,
                                                                      const QDate& date, std::int16_t gdnId,
                                                                      std::int16_t locId, const QString& mode);

// The same for every batch of the company and year in each godown of the location (every
// location when locId is 0), in one grouped read: BatchGodownKey -> its quantities (a batch and
// godown without rows is absent: zeros). Throws db::DbError; an unknown mode gives none.
inline std::int64_t BatchGodownKey(std::int32_t prdEntId, std::int16_t gdnId)
{
    return (std::int64_t(prdEntId) << 16) | std::uint16_t(gdnId);
}
std::unordered_map<std::int64_t, BatchQtys> GetBatchQtysByGodownOrThrow(db::Connection& cn, std::int16_t newId,
                                                                       std::int16_t oldId, const QDate& date,
                                                                       std::int16_t locId, const QString& mode);

// Quantities of a batch over a period: kind 1 received from `from` to `to` (both days
// included), 2 issued in it, 3 the opening of the period (the opening rows, and when `from` is
// not the first day of the year the movements dated before it); another kind gives 0.
// prdId is not used. Failure: box "(Receive/Issue Qty) " (coded information box), 0.
double GetBatchRecIss(db::Connection& cn, std::int16_t newId, std::int16_t oldId, std::int32_t gdnId,
                      std::int32_t locId, std::int32_t prdId, const QDate& from, const QDate& to,
                      std::int32_t prdEntId, int kind, std::int16_t unitId);

// An SQL truth over the year connection with the master file attached: whether the batch
// named by the expression (a PrdEntId) belongs to a product kept by batch (PrdNoCtrl "1"). The
// movements of a product without batch control are completed by the maintenance runs and the
// year-end carry, not written by its documents, so its batch balances are never read as
// covering its issues. Empty when the master file is not attached (every batch counts).
QString BatchControlledSql(db::Connection& cn, const QString& prdEntId);

// Whether a line of an inward document (its SP ids in spIds, a list of numbers; DocId 99 for
// opening stock, where spIds may name the line's own opening movement by its PrdEntDetId,
// else the batch's first opening movement counts) may take newQty in unitId (0 = the line is
// deleted): false when at any
// outward movement of the batch from docDate on, or (for a line that takes less than it had)
// at the year's end, the balance less the line's old quantity plus the new one would go below
// 0, after the box "Stock of batch No. <batch> <expiry> will go
// negative.". A failing read answers false after the box "(AllowEditDel) ".
bool AllowEditDel(db::Connection& cn, std::int16_t newId, std::int16_t oldId, const QDate& docDate,
                  std::int16_t gdnId, std::int16_t locId, std::int16_t unitId, std::int32_t prdId,
                  std::int32_t prdEntId, const QString& spIds, int docId, double newQty);

// Whether the batch covers every outward movement from `from` on: its closing balance at each
// day that has one and at the year's end is not below 0, the documents counted as they stand (inside a save, its own
// rows already written). Throws db::DbError.
bool BatchCoversIssuesOrThrow(db::Connection& cn, std::int16_t newId, std::int16_t oldId, std::int32_t prdEntId,
                              const QDate& from, std::int16_t gdnId, std::int16_t locId);

// Whether the inward document (spIds) may move from oldDate to newDate: an earlier date always
// may; a later one may when at every outward movement dated from oldDate to the day before
// newDate the batch covers its issues without the document's quantity. Shows no box of its own
// for a refusal; a failing read shows the named box "AllowDtChange" and answers false.
// unitId, prdId and docId are not used.
bool AllowDtChange(db::Connection& cn, std::int16_t newId, std::int16_t oldId, const QDate& oldDate,
                   const QDate& newDate, std::int16_t gdnId, std::int16_t locId, std::int16_t unitId,
                   std::int32_t prdId, std::int32_t prdEntId, const QString& spIds, int docId);

// What an outward line dated `date` may take from the batch: the smallest closing balance of
// the batch at `date` and at each later date on which it goes out, in base units. The rows of
// the document being saved (its SPId and type; ownSpId 0 for a new one) are left out, so an
// edited document sees what it took itself. One query: the running sum of the batch's
// movements by day, read at the date and at every later day with an issue. Throws db::DbError.
double BatchAvailableOrThrow(db::Connection& cn, std::int16_t newId, std::int16_t oldId, std::int32_t prdEntId,
                             const QDate& date, std::int16_t gdnId, std::int16_t locId, std::int32_t ownSpId,
                             int ownDocId);

} // namespace lib
