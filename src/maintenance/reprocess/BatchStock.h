#pragma once
// "Reprocess Batch Wise Stock": the open year's batch movements (PrdEntDet) written again from
// the opening stock and the lines of the trade documents, each line's batch found or made by
// the one batch rule (lib::BatchBook), in one transaction; then the running batch balances
// the triggers keep are compared with a rebuild from the movements. Shows no box.

#include "lib/Result.h"

#include <QString>
#include <functional>

namespace maintenance {

struct BatchStockRun {
    int movements = 0;   // movements written
    int differing = 0;   // running balances that differed from the movements (rebuilt)
};

// Removes the year's movements of the opening stock (99, 85) and of the trade documents
// (92 to 97, 210) and writes them again: the opening stock first, then the classes in the
// order purchase, goods received note, sales return, sales, delivery challan, purchase return,
// so that an outward line's batch rates are read from inward movements already rebuilt; a line
// that had a movement keeps that movement's stockist and retail rates.
// Shortage, excess and transfer movements stay as they are. `step` gets the name of each
// class as it starts, `progress` its rows. A failure rolls the whole run back and comes back as
// "(Reprocess Batch Wise Stock) " with the error.
lib::Result<BatchStockRun> ReprocBatchStock(const std::function<void(int, int)>& progress = {},
                                            const std::function<void(const QString&)>& step = {});

inline const QString kBatchStockDoneText = QStringLiteral("Batch wise stock reporcess completed successfully");
inline const QString kBatchBalDifferText =
    QStringLiteral("The running batch balances of %1 batches differed from the batch movements and were rebuilt.");

} // namespace maintenance
