#pragma once
// "Quantity of Selected Product" for the documents that take a batch as a whole: the purchase
// return (97), the out side of the godown transfer (191) and the older sales invoice (93).
// It lists the product's batches that have stock (ListBatches of BatchChoice.h, the queries
// of frmPhrmQtyI) and writes the chosen one, with its balance and rates, into the caller's
// current grid row by the caller's table of columns (PickerCallerOf). Cancel writes "0" into
// the caller's balance column, so the caller drops the line.
//
// For the purchase return and the transfer "Quantity" is what the batch may give on the
// caller's date: the smallest closing balance of the batch at that date and at every later
// day it goes out, the caller's own saved rows left out (lib::BatchAvailableOrThrow), so a
// receipt after the date never lets a line take stock the batch did not yet have.
//
//   frmPhrmQtyNew picker(this);
//   picker.intDocId = 97;
//   picker.Grid = &grid;                 // the caller's grid (PickerGrid)
//   picker.showPhrmQty(prdId, yearEnd, spId, newId, oldId, gdnId, locId, 0, partyId);
//   ui::ExecModal(picker);

#include "entries/document/QtyPickerForm.h"

#include <vector>

namespace entries {

// Where a caller's grid takes what the picker writes (columns of its current row).
struct PickerCallerCols {
    int docId = 0;
    int balanceCol = 0;                  // read by the caller afterwards; Cancel writes "0"
    int batchIdCol = 0;                  // also the column of the duplicate test
    int batchCol = 0, expiryCol = 0, unitCol = 0, unitIdCol = 0, qtyCol = 0;
    std::vector<int> purRateCols;        // the batch's purchase rate
    std::vector<int> offeredCols;        // the rate offered for the party
    std::vector<int> offeredOrMrpCols;   // the offered rate, or the MRP when it is 0
    std::vector<int> mrpCols;            // the MRP (two decimals)
    std::vector<int> mrpListedCols;      // the MRP as the list shows it
    bool datedAvailability = false;      // "Quantity" is what the batch may give on the caller's date
    bool expiryCheck = false;            // refuse an expired batch, warn within three months
};
// The table of a caller; nullptr for a type that does not use the picker.
const PickerCallerCols* PickerCallerOf(int docId);

// The caller's grid, rows from 1.
class PickerGrid {
public:
    virtual ~PickerGrid() = default;
    virtual int CurrentRow() const = 0;
    virtual int Rows() const = 0;                            // rows 1 .. Rows() - 1 are compared
    virtual QString Cell(int row, int col) const = 0;
    virtual void SetCell(int row, int col, const QString& text) = 0;
    virtual QDate DocDate() const = 0;                       // the caller's document date
};

// The batches the picker lists for a caller: ListBatches, with the dated availability as the
// balance for the callers that use it (rows that give nothing dropped). docDate is the
// caller's document date, q.spId its document.
BatchListing PickerListing(const BatchQuery& q, const PickerCallerCols& caller, const QDate& docDate,
                           LineErrors& errors, const BatchLines* lines = nullptr);

// OK on a batch: the expiry tests (caller 93), the duplicate test, then the batch into the
// current row.
ChoiceOutcome PickBatch(const BatchListing& listing, const BatchRow& batch, const PickerCallerCols& caller,
                        PickerGrid& grid);
// Cancel: "0" into the balance column of the current row.
void CancelPick(const PickerCallerCols& caller, PickerGrid& grid);

class frmPhrmQtyNew : public QtyPickerDialog {
    Q_OBJECT
public:
    explicit frmPhrmQtyNew(QWidget* parent = nullptr);

    int intDocId = 0;                 // the caller: 97, 191 or 93
    PickerGrid* Grid = nullptr;

    void showPhrmQty(std::int32_t lngPrdId, const QDate& DTPDate, std::int32_t lngSpId, std::int16_t QN_NewId,
                     std::int16_t QN_OldId, std::int16_t QNGdnId, std::int16_t QNLocId, std::int16_t QNUnitId,
                     std::int32_t lActId);
    void cmdOk_Click() override;
    void cmdCancel_Click() override;
};

} // namespace entries
