#pragma once
// The correction of one batch's number and expiry wherever the year file keeps them as text:
// the batch row (PrdEnt), the trade-document lines (SPDet) and the opening stock rows
// (OpStk). Movements (PrdEntDet) point to the batch by its id and follow by themselves.

#include "lib/Result.h"

#include <QDate>
#include <QString>
#include <cstdint>
#include <vector>

namespace entries {

// One batch of the list: a batch of the company that has at least one movement.
struct BatchItem {
    int srNo = 0;              // the running number in the order the batches were read
    QString prdName;
    QString batch;             // PrdEnt.RgEntNo
    QString expiryText;        // "MMM/yyyy" ("" for a batch without an expiry)
    QDate expiry;              // the stored day
    std::int32_t prdId = 0;
    std::int32_t prdEntId = 0;
};

// The batches of the open company that have movements, sorted by product name.
std::vector<BatchItem> LoadBatchList();

enum class BatchFixRefused { None, Duplicate, NoBatch, NoExpiry, Database };

// Gives the batch the new number (trimmed) and expiry ("dd/MMM/yyyy"): its PrdEnt row, and
// the SPDet and OpStk lines of the same product whose batch equals the old one (trimmed,
// case-blind) and whose expiry is the old day. Refused, writing nothing: another batch of the
// product with the new number and an expiry in the same month ("Product with this Batch No &
// Expiry Date already exist."), an empty number, no expiry, or a failure of the database (one
// transaction, rolled back whole). On success `item` carries the new values.
lib::Result<> ModifyBatch(BatchItem& item, const QString& newBatch, const QDate& newExpiry);

} // namespace entries
