#pragma once
// A bill's lines (the sales invoice's, a challan's) as the batch chooser's BatchLines.

#include "entries/document/BatchChoice.h"
#include "entries/document/SalesBill.h"
#include "entries/document/SalesLineRules.h"

#include <vector>

namespace entries {

// The bill's lines as BatchLines: the chosen batches onto its document, from the
// line the product was entered on; further batches on new lines right after it.
class SalesBatchLines : public BatchLines {
public:
    SalesBatchLines(SalesBill& bill, size_t current) : bill_(bill), current_(current) {}
    QDate DocDate() const override { return bill_.header.docDate; }
    int CurrentRow() const override { return int(current_) + 1; }
    int RowCount() const override { return int(bill_.lines.size()); }
    std::int32_t BatchIdAt(int row) const override;
    double TakenAt(int row, std::int16_t gdnId) const override;
    void Take(int row, const BatchListing& listing, const BatchRow& batch, double qty) override;
    void InsertRow(int row) override;
    void AddQty(int row, double qty) override;
    void Drop(bool expired) override;

    // The lines the choice wrote a batch or a quantity into, in line order.
    std::vector<size_t> Touched() const;
    // The lines that held their batch already and took more of it, in line order: their
    // amounts follow their new quantities (RecomputeAdded).
    std::vector<size_t> Added() const;

private:
    void Touch(size_t index);

    SalesBill& bill_;
    size_t current_;
    std::vector<size_t> touched_;
    std::vector<size_t> added_;
};

// The lines that took more of their batch, computed again by the line rule of a typed quantity.
void RecomputeAdded(SalesBill& bill, const SalesBatchLines& lines, const LineCtx& c, LineErrors& errors);

} // namespace entries
