/*
 * Picks a whole batch for callers whose lines sit in a grid, each with its own column layout.
 * PickerCallerOf finds the layout by document type, and CallerLines uses it to present the grid as
 * BatchLines, so that the choosing functions shared with the other batch windows can work on it.
 * PickerListing, PickBatch and CancelPick need no window; frmPhrmQtyNew joins them to the list and
 * the buttons. Set intDocId and Grid before showPhrmQty, since without both of them OK does
 * nothing.
 */
#include "entries/document/frmPhrmQtyNew.h"

#include "lib/AppState.h"
#include "lib/BatchQty.h"
#include "lib/LibErrors.h"
#include "lib/LibFun01.h"
#include "lib/UnitCnv.h"
#include "platform/db/Value.h"

#include <QTreeWidget>
#include <optional>
#include <unordered_map>

namespace entries {

namespace {

// The values are matched to the fields of PickerCallerCols by position, so a field added in the
// middle of that struct shifts every entry. In the first entry the balance goes to column 17, the
// batch id to 21 and the quantity to 6; a purchase rate of 40 is written as 40.00 to columns 7 and
// 20. The two flags at the end are datedAvailability and expiryCheck.
const PickerCallerCols kCallers[] = {
    // The purchase return.
    {lib::doc::kPurchaseReturn, 17, 21, 3, 4, 5, 18, 6, {7, 20}, {15, 23}, {}, {}, {}, true, false},
    // The out side of the godown transfer.
    {191, 19, 23, 3, 4, 5, 20, 6, {}, {7, 15, 16, 22}, {}, {17, 25}, {}, true, false},
    // The older sales invoice.
    {lib::doc::kWholesale, 17, 21, 3, 4, 5, 18, 6, {26}, {}, {8, 20}, {22}, {24}, false, true},
};

QString PickAmt(double v)
{
    return lib::FmtAmt(v, 2);
}

// The caller's grid as the chooser's lines: its expiry tests and the batch written by the
// caller's columns.
class CallerLines : public BatchLines {
public:
    // Keeps references, so the column table and the grid must outlive this object. prdId is read
    // by TakenAt alone.
    CallerLines(const PickerCallerCols& c, PickerGrid& g, std::int32_t prdId = 0) : c_(c), g_(g), prdId_(prdId) {}
    QDate DocDate() const override { return g_.DocDate(); }
    int CurrentRow() const override { return g_.CurrentRow(); }
    int RowCount() const override { return g_.Rows() - 1; }
    std::int32_t BatchIdAt(int row) const override { return std::int32_t(db::Val(g_.Cell(row, c_.batchIdCol))); }
    // The row's quantity in its unit, in the product's first unit.
    double TakenAt(int row, std::int16_t) const override
    {
        return lib::GetCnvQty(std::int16_t(App::state().intNewId), prdId_, int(db::Val(g_.Cell(row, c_.unitIdCol))), 0,
                              db::Val(g_.Cell(row, c_.qtyCol)));
    }
    // The quantity argument is ignored: the batch's full balance goes into both the quantity and
    // the balance column. A rate whose column list is empty for this caller is not written.
    void Take(int row, const BatchListing& listing, const BatchRow& b, double) override
    {
        g_.SetCell(row, c_.batchCol, b.batch);
        g_.SetCell(row, c_.expiryCol, b.expiryText);
        g_.SetCell(row, c_.unitCol, listing.unitName);
        g_.SetCell(row, c_.unitIdCol, QString::number(listing.unitId));
        g_.SetCell(row, c_.qtyCol, PickAmt(b.balance));
        g_.SetCell(row, c_.balanceCol, PickAmt(b.balance));
        g_.SetCell(row, c_.batchIdCol, QString::number(b.prdEntId));
        for (int col : c_.purRateCols)
            g_.SetCell(row, col, PickAmt(b.purRateVal));
        for (int col : c_.offeredCols)
            g_.SetCell(row, col, PickAmt(b.partyRate));
        for (int col : c_.offeredOrMrpCols)
            g_.SetCell(row, col, PickAmt(b.OfferedRate()));
        for (int col : c_.mrpCols)
            g_.SetCell(row, col, PickAmt(b.mrp));
        for (int col : c_.mrpListedCols)
            g_.SetCell(row, col, PickAmt(b.mrp));
    }
    void InsertRow(int) override {}
    // The sum is made from the cell's text and written back with two decimals: 2.50 plus 1 gives
    // 3.50.
    void AddQty(int row, double qty) override { g_.SetCell(row, c_.qtyCol, PickAmt(db::Val(g_.Cell(row, c_.qtyCol)) + qty)); }
    // The row itself and its other cells stay; the zero balance is the signal to the caller.
    void Drop(bool) override { g_.SetCell(g_.CurrentRow(), c_.balanceCol, QStringLiteral("0")); }

private:
    const PickerCallerCols& c_;
    PickerGrid& g_;
    std::int32_t prdId_;   // the product listed
};

} // namespace

// The pointer leads into a constant table, so it stays valid for the whole run and must not be
// freed.
const PickerCallerCols* PickerCallerOf(int docId)
{
    for (const PickerCallerCols& c : kCallers)
        if (c.docId == docId)
            return &c;
    return nullptr;
}

// Callers without datedAvailability get the result of ListBatches unchanged. For the others each
// row's balance is worked out again for docDate, less what the caller's lines already take from
// that batch.
BatchListing PickerListing(const BatchQuery& q, const PickerCallerCols& caller, const QDate& docDate, LineErrors& errors,
                           const BatchLines* lines)
{
    BatchListing listing = ListBatches(q, errors, lines);
    if (!caller.datedAvailability)
        return listing;
    lib::AppState& s = App::state();
    const std::unordered_map<std::int32_t, double> taken = TakenByLines(lines, q.gdnId);
    std::vector<BatchRow> kept;
    for (BatchRow& row : listing.rows) {
        // Each row has its own Attempt, so one failed look-up is recorded in errors and the other
        // batches are still worked out. The failed row keeps the balance ListBatches gave it.
        if (const auto err = lib::Attempt([&] {
                const auto onLines = taken.find(row.prdEntId);
                // With 10 available and 4 of this batch on the lines, 6 is offered; with 10 on the
                // lines the result is 0 and the row is dropped below.
                row.balance = lib::R2(lib::BatchAvailableOrThrow(s.cnYear, q.newId, q.oldId, row.prdEntId, docDate, q.gdnId,
                                                            q.locId, q.spId, caller.docId) -
                                      (onLines == taken.end() ? 0 : onLines->second));
            }))
            errors.push_back(*err);
        if (row.balance > 0)
            kept.push_back(row);
    }
    listing.rows = std::move(kept);
    return listing;
}

ChoiceOutcome PickBatch(const BatchListing& listing, const BatchRow& batch, const PickerCallerCols& caller,
                        PickerGrid& grid)
{
    CallerLines lines(caller, grid);
    // The older sales invoice is the one entry with expiryCheck set; the other callers go straight
    // to TakeWholeBatch.
    if (caller.expiryCheck)
        return ChooseBatch(listing, batch, lines, caller.docId);
    return TakeWholeBatch(listing, batch, lines);
}

void CancelPick(const PickerCallerCols& caller, PickerGrid& grid)
{
    CallerLines(caller, grid).Drop(false);
}

frmPhrmQtyNew::frmPhrmQtyNew(QWidget* parent) : QtyPickerDialog(parent, QStringLiteral("frmPhrmQtyNew"))
{
    setGeometry(100, 166, 643, 314);
    ListTakesKeys();
    connect(lvwClrQty, &QTreeWidget::itemDoubleClicked, this, &frmPhrmQtyNew::cmdOk_Click);
}

void frmPhrmQtyNew::showPhrmQty(std::int32_t lngPrdId, const QDate& DTPDate, std::int32_t lngSpId,
                                std::int16_t QN_NewId, std::int16_t QN_OldId, std::int16_t QNGdnId,
                                std::int16_t QNLocId, std::int16_t QNUnitId, std::int32_t lActId)
{
    const PickerCallerCols* caller = PickerCallerOf(intDocId);
    // Without a grid there is no document date to ask for, so DTPDate stands in for it.
    BatchQuery q{lngPrdId, DTPDate, lngSpId, QN_NewId, QN_OldId, QNGdnId, QNLocId, QNUnitId, lActId,
                 Grid ? Grid->DocDate() : DTPDate};
    LineErrors errors;
    // Built only when both the table and the grid exist, as it holds references to them. It is
    // declared out here so that it lives through the PickerListing call.
    std::optional<CallerLines> lines;
    if (caller && Grid)
        lines.emplace(*caller, *Grid, lngPrdId);
    // A document type without a table still gets a plain list, though OK will not write from it.
    BatchListing listing = caller ? PickerListing(q, *caller, q.docDate, errors, lines ? &*lines : nullptr)
                                  : ListBatches(q, errors);
    TakeListing(std::move(listing), errors, ErrorText::Numbered);
    lvwClrQty->setHeaderLabels({QStringLiteral("Batch No"), QStringLiteral("Expiry Date"), QStringLiteral("Quantity"),
                                QStringLiteral("Pur. Rate"), QStringLiteral("PrdEntId"), listing_.partyRateCaption,
                                QStringLiteral("MRP")});
    // Hidden columns keep their place, so the positions used for the texts below stay the same
    // whether or not the party rate shows.
    lvwClrQty->setColumnHidden(4, true);
    lvwClrQty->setColumnHidden(5, !listing_.partyRateShown);
    for (size_t i = 0; i < listing_.rows.size(); ++i) {
        const BatchRow& b = listing_.rows[i];
        AddItem(i, {b.batch, b.expiryText, PickAmt(b.balance), PickAmt(b.purRateVal), QString::number(b.prdEntId),
                    PickAmt(b.partyRate), PickAmt(b.mrp)},
                2, 6);
    }
    ListFilled();
}

void frmPhrmQtyNew::cmdOk_Click()
{
    const PickerCallerCols* caller = PickerCallerOf(intDocId);
    const BatchRow* batch = Selected();
    if (!caller || !Grid || !batch)
        return;
    Finish(PickBatch(listing_, *batch, *caller, *Grid));
}

void frmPhrmQtyNew::cmdCancel_Click()
{
    // Closing does not depend on this: without a table or grid nothing is written, but the window
    // still goes.
    if (const PickerCallerCols* caller = PickerCallerOf(intDocId); caller && Grid)
        CancelPick(*caller, *Grid);
    reject();
}

} // namespace entries
