#pragma once
// "Quantity of Selected Product" of the sales with sales accounts: the batches of a product
// that still have stock, each with its expiry, its balance in the first unit (what the bill
// being edited took of it counted back) and its MRP per first unit, listed by ListBatches
// (entries/document/BatchChoice.h) at the date the caller gives (the year's last day) in the
// bill's godown. OK hands the chosen batch back to the caller, which puts it on its line with
// the whole balance as the proposed quantity; Cancel (or Escape, or the close box) hands
// nothing back and the caller drops the line. A product without a batch in stock gives a
// disabled list and OK.
//
//   frmPhrmQty picker(this);
//   picker.intDocId = 120;
//   picker.showPhrmQty(prdId, yearEnd, spId, newId, oldId, gdnId, locId, 0);
//   ui::ExecModal(picker);
//   if (const auto pick = picker.Picked()) ...

#include "entries/document/QtyPickerForm.h"

#include <optional>

namespace entries {

// The batch chosen.
struct SalesAcctBatchPick {
    QString batch;
    QString expiry;            // "dd/MMM/yyyy", or the stored text
    double balance = 0;        // first unit
    std::int32_t prdEntId = 0;
};

class frmPhrmQty : public QtyPickerDialog {
    Q_OBJECT
public:
    explicit frmPhrmQty(QWidget* parent = nullptr);

    int intDocId = 0;   // the caller: 120 or 118

    // Fills the labels and the list; does not show the window.
    void showPhrmQty(std::int32_t lngPrdId, const QDate& dtpDate, std::int32_t lngSpId, std::int16_t QN_NewId,
                     std::int16_t QN_OldId, std::int16_t QNGdnId, std::int16_t QNLocId, std::int16_t QNUnitId);
    void cmdOk_Click() override;
    void cmdCancel_Click() override;

    const std::optional<SalesAcctBatchPick>& Picked() const { return picked_; }

private:
    std::optional<SalesAcctBatchPick> picked_;
};

} // namespace entries
