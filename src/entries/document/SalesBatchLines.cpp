/*
 * Writes chosen batches into a bill's lines and remembers which lines changed. Callers count rows
 * from 1, while current_, touched_ and added_ hold vector indexes from 0, so each access converts
 * row - 1 after a range check. Take and AddQty both mark a line as touched, but only AddQty marks
 * it as added, and RecomputeAdded later runs the line rule over the added ones. InsertRow keeps
 * the stored indexes in step with the vector.
 */
#include "entries/document/SalesBatchLines.h"

#include "lib/AppState.h"
#include "lib/UnitCnv.h"

#include <algorithm>

namespace entries {

std::int32_t SalesBatchLines::BatchIdAt(int row) const
{
    if (row < 1 || row > RowCount())
        return 0;
    return bill_.lines[size_t(row - 1)].prdEntId;
}

void SalesBatchLines::Take(int row, const BatchListing& listing, const BatchRow& batch, double qty)
{
    // A row outside the lines is ignored. Amount, discounts, free quantity and godown stay as they
    // were, as only the product, batch, unit, rate and quantity cells are filled here.
    if (row < 1 || row > RowCount())
        return;
    SalesLine& l = bill_.lines[size_t(row - 1)];
    l.prdName = listing.prdName;
    l.batch = batch.batch;
    l.expiry = batch.expiryText;
    l.unit = listing.unitName;
    l.unitId = listing.unitId;
    l.qty = qty;
    l.rate = batch.OfferedRate();
    l.batchRate = batch.OfferedRate();
    l.batchBal = batch.balance;
    l.prdEntId = batch.prdEntId;
    l.mrp = batch.mrp;
    l.mrpBase = batch.mrp;
    l.purRate = batch.purRateVal;
    l.retlRate = batch.retailRateVal;
    Touch(size_t(row - 1));
}

void SalesBatchLines::Touch(size_t index)
{
    if (std::find(touched_.begin(), touched_.end(), index) == touched_.end())
        touched_.push_back(index);
}

std::vector<size_t> SalesBatchLines::Touched() const
{
    std::vector<size_t> sorted = touched_;
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

void SalesBatchLines::InsertRow(int row)
{
    if (row < 1 || row > RowCount() + 1)
        return;
    const size_t at = size_t(row - 1);
    bill_.lines.insert(bill_.lines.begin() + std::ptrdiff_t(at), SalesLine());
    // Indexes at or after the insertion point move with their lines: inserting at row 2 (at = 1)
    // turns touched indexes 0, 1, 2 into 0, 2, 3.
    for (std::vector<size_t>* list : {&touched_, &added_})
        for (size_t& index : *list)
            if (index >= at)
                ++index;
    if (current_ >= at)
        ++current_;
}

double SalesBatchLines::TakenAt(int row, std::int16_t gdnId) const
{
    if (row < 1 || row > RowCount())
        return 0;
    const SalesLine& l = bill_.lines[size_t(row - 1)];
    if (gdnId > 0 && l.GodownOr(bill_.header.gdnId) != gdnId)
        return 0;   // taken from another godown
    return lib::GetCnvQty(App::state().intNewId, l.prdId, int(l.unitId), 0, l.qty + l.freeQty);
}

void SalesBatchLines::AddQty(int row, double qty)
{
    if (row < 1 || row > RowCount())
        return;
    const size_t index = size_t(row - 1);
    SalesLine& l = bill_.lines[index];
    // The unit arguments are the reverse of TakenAt's, so qty arrives in the unit TakenAt reports
    // and is added in the line's own unit.
    l.qty = R2(l.qty + lib::GetCnvQty(App::state().intNewId, l.prdId, 0, int(l.unitId), qty));
    Touch(index);
    if (std::find(added_.begin(), added_.end(), index) == added_.end())
        added_.push_back(index);
}

std::vector<size_t> SalesBatchLines::Added() const
{
    std::vector<size_t> sorted = added_;
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

void RecomputeAdded(SalesBill& bill, const SalesBatchLines& lines, const LineCtx& c, LineErrors& errors)
{
    // Added() returns indexes, not references, so one past the end of this bill is skipped.
    for (const size_t index : lines.Added())
        if (index < bill.lines.size())
            CalLine(bill.lines[index], c, errors);
}

void SalesBatchLines::Drop(bool)
{
    // The line holds no batch: its balance column says so, and the invoice drops it.
    bill_.lines[current_].batchBal = 0;
}

} // namespace entries
