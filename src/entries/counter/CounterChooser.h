#pragma once
// The counter's batch chooser (frmSalCntBalQty) without its widgets: the product's batches with
// what is still free for the counter (the balance in godown 1 at the year's end, as the pharma
// chooser lists it, less what the lines of this company's and year's open tickets hold, the
// calling line's own left out), with the tax type and rate of each batch's latest inward line;
// and what a choice writes on the counter line: the batch, the whole free quantity in the
// product's first unit, the MRP as rate, and the batch's tax.
//
// As the other choosers, an expired batch is refused ("This Product is expird.") and one
// expiring within three months is warned of; a batch another line of the same ticket holds
// is refused.

#include "entries/counter/CounterQueue.h"
#include "entries/document/BatchChoice.h"

#include <vector>

namespace entries::counter {

struct CounterBatch {
    BatchRow row;             // balance: the free quantity
    int taxType = 0;          // 0: no inward line
    double taxRate = 0;
    QString taxName;          // "VATE", ... ("" without an inward line)
};

struct CounterListing {
    BatchListing listing;     // the product and its first unit
    std::vector<CounterBatch> batches;
};

// exceptDetId: the calling line's own stored line (0 when never stored).
CounterListing ListCounterBatches(const CounterDay& day, std::int32_t prdId, std::int32_t exceptDetId,
                                  LineErrors& errors);

// The choice of a batch for lines[current]; the boxes to show and whether the chooser closes.
// An expired batch drops the line's batch (its available quantity becomes 0). taxBase as
// ReadTaxBase: the line's figures are worked out again.
ChoiceOutcome ChooseCounterBatch(const CounterListing& listing, const CounterBatch& batch, std::vector<TicketLine>& lines,
                                 int current, const QDate& counterDate, int taxBase);

// Works out a line's amount figures from its quantity, rate, MRP, discount % and tax.
void RecalcLine(TicketLine& line, int taxBase);

} // namespace entries::counter
