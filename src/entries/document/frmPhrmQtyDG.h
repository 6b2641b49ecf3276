#pragma once
// "Quantity of Selected Product" of the windows with a godown per line: the batches of one
// product that hold stock in the line's godown and location at a date (the caller's own issue
// from each added back), in the order they were stored, with their balance and the MRP of their
// first receipt up to the date, both in the product's first unit, as the batch list of
// BatchChoice.h reads them. OK puts the selected batch on the caller's current line with
// its whole balance at its MRP, unless another line holds that batch; Cancel drops the line's
// batch (the caller removes the line). The window's close button leaves the line as it was.
//
//   frmPhrmQtyDG picker(this);
//   picker.intDocId = 97;               // the caller's document type
//   picker.Lines = &lines;              // the caller's lines (BatchLines)
//   picker.showPhrmQty(prdId, yearEnd, spId, newId, oldId, gdnId, locId, 0);
//   ui::ExecModal(picker);

#include "entries/document/QtyPickerForm.h"

namespace entries {

class frmPhrmQtyDG : public QtyPickerDialog {
    Q_OBJECT
public:
    explicit frmPhrmQtyDG(QWidget* parent = nullptr);

    int intDocId = 0;                // the caller's document type
    BatchLines* Lines = nullptr;     // the caller's lines

    // Fills the labels and the list (the first batch selected); does not show the window. A
    // product without a batch in stock leaves the list and OK disabled.
    void showPhrmQty(std::int32_t lngPrdId, const QDate& DTPDate, std::int32_t lngSpId, std::int16_t QN_NewId,
                     std::int16_t QN_OldId, std::int16_t QNGdnId, std::int16_t QNLocId, std::int16_t QNUnitId);

    void cmdOk_Click() override;
    void cmdCancel_Click() override;
};

} // namespace entries
