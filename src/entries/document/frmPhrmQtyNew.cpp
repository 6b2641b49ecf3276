#include "entries/document/frmPhrmQtyNew.h"

#include "entries/document/QtyPickerForm.h"
#include "lib/AppState.h"
#include "lib/BatchQty.h"
#include "lib/LibErrors.h"
#include "lib/LibFun01.h"
#include "platform/db/Value.h"
#include "platform/ui/MsgBox.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

namespace entries {

namespace {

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
    CallerLines(const PickerCallerCols& c, PickerGrid& g) : c_(c), g_(g) {}
    QDate DocDate() const override { return g_.DocDate(); }
    int CurrentRow() const override { return g_.CurrentRow(); }
    int RowCount() const override { return g_.Rows() - 1; }
    std::int32_t BatchIdAt(int row) const override { return std::int32_t(db::Val(g_.Cell(row, c_.batchIdCol))); }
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
    void SetQty(int row, double qty) override { g_.SetCell(row, c_.qtyCol, PickAmt(qty)); }
    void Drop(bool) override { g_.SetCell(g_.CurrentRow(), c_.balanceCol, QStringLiteral("0")); }

private:
    const PickerCallerCols& c_;
    PickerGrid& g_;
};

} // namespace

const PickerCallerCols* PickerCallerOf(int docId)
{
    for (const PickerCallerCols& c : kCallers)
        if (c.docId == docId)
            return &c;
    return nullptr;
}

BatchListing PickerListing(const BatchQuery& q, const PickerCallerCols& caller, const QDate& docDate, LineErrors& errors)
{
    BatchListing listing = ListBatches(q, errors);
    if (!caller.datedAvailability)
        return listing;
    lib::AppState& s = App::state();
    std::vector<BatchRow> kept;
    for (BatchRow& row : listing.rows) {
        if (const auto err = lib::Attempt([&] {
                row.balance = lib::R2(lib::BatchAvailableOrThrow(s.cnYear, q.newId, q.oldId, row.prdEntId, docDate, q.gdnId,
                                                            q.locId, q.spId, caller.docId));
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
    if (caller.expiryCheck)
        return ChooseBatch(listing, batch, lines, caller.docId);
    ChoiceOutcome out;
    for (int r = 1; r < grid.Rows(); ++r)
        if (r != grid.CurrentRow() && lines.BatchIdAt(r) == batch.prdEntId) {
            out.boxes.push_back(lib::Refuse(QStringLiteral("Product with same Batch No & expiry date already selected."),
                                            QStringLiteral("Message"), ui::vbInformation));
            out.close = false;
            return out;
        }
    lines.Take(grid.CurrentRow(), listing, batch, batch.balance);
    return out;
}

void CancelPick(const PickerCallerCols& caller, PickerGrid& grid)
{
    CallerLines(caller, grid).Drop(false);
}

frmPhrmQtyNew::frmPhrmQtyNew(QWidget* parent) : QDialog(parent)
{
    setGeometry(100, 166, 643, 314);
    const QtyPickerForm f = MakeQtyPickerForm(this, QStringLiteral("frmPhrmQtyNew"));
    lblPrdName = f.prdName;
    LblUnit = f.unit;
    lvwClrQty = f.list;
    cmdOk = f.ok;
    cmdCancel = f.cancel;
    lvwClrQty->installEventFilter(this);
    connect(cmdOk, &QPushButton::clicked, this, &frmPhrmQtyNew::cmdOk_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmPhrmQtyNew::cmdCancel_Click);
    connect(lvwClrQty, &QTreeWidget::itemDoubleClicked, this, &frmPhrmQtyNew::cmdOk_Click);
}

void frmPhrmQtyNew::showPhrmQty(std::int32_t lngPrdId, const QDate& DTPDate, std::int32_t lngSpId,
                                std::int16_t QN_NewId, std::int16_t QN_OldId, std::int16_t QNGdnId,
                                std::int16_t QNLocId, std::int16_t QNUnitId, std::int32_t lActId)
{
    const PickerCallerCols* caller = PickerCallerOf(intDocId);
    BatchQuery q{lngPrdId, DTPDate, lngSpId, QN_NewId, QN_OldId, QNGdnId, QNLocId, QNUnitId, lActId,
                 Grid ? Grid->DocDate() : DTPDate};
    LineErrors errors;
    listing_ = caller ? PickerListing(q, *caller, q.docDate, errors) : ListBatches(q, errors);
    for (const lib::LibError& e : errors)
        ui::MsgBox(QStringLiteral("(Showing Qty) ") + QString::number(e.number) + QLatin1Char(' ') + e.description,
                   ui::vbInformation, QString());
    lblPrdName->setText(listing_.prdName);
    LblUnit->setText(listing_.unitName);
    lvwClrQty->clear();
    lvwClrQty->setHeaderLabels({QStringLiteral("Batch No"), QStringLiteral("Expiry Date"), QStringLiteral("Quantity"),
                                QStringLiteral("Pur. Rate"), QStringLiteral("PrdEntId"), listing_.partyRateCaption,
                                QStringLiteral("MRP")});
    lvwClrQty->setColumnHidden(4, true);
    lvwClrQty->setColumnHidden(5, !listing_.partyRateShown);
    for (const BatchRow& b : listing_.rows) {
        auto* item = new QTreeWidgetItem(lvwClrQty, {b.batch, b.expiryText, PickAmt(b.balance), PickAmt(b.purRateVal),
                                                     QString::number(b.prdEntId), PickAmt(b.partyRate), PickAmt(b.mrp)});
        for (int c = 2; c <= 6; ++c)
            item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    }
    const bool any = !listing_.rows.empty();
    lvwClrQty->setEnabled(any);
    cmdOk->setEnabled(any);
    if (any)
        lvwClrQty->setCurrentItem(lvwClrQty->topLevelItem(0));
}

void frmPhrmQtyNew::cmdOk_Click()
{
    const PickerCallerCols* caller = PickerCallerOf(intDocId);
    const int row = lvwClrQty->currentItem() ? lvwClrQty->indexOfTopLevelItem(lvwClrQty->currentItem()) : -1;
    if (!caller || !Grid || row < 0 || row >= int(listing_.rows.size()))
        return;
    const ChoiceOutcome outcome = PickBatch(listing_, listing_.rows[size_t(row)], *caller, *Grid);
    for (const lib::Refusal& box : outcome.boxes)
        ui::MsgBox(box.text, box.icon, box.title);
    if (outcome.close)
        accept();
}

void frmPhrmQtyNew::cmdCancel_Click()
{
    if (const PickerCallerCols* caller = PickerCallerOf(intDocId); caller && Grid)
        CancelPick(*caller, *Grid);
    reject();
}

bool frmPhrmQtyNew::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == lvwClrQty && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && cmdOk->isEnabled()) {
            cmdOk_Click();
            return true;
        }
        if (key == Qt::Key_Escape) {
            cmdCancel_Click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

} // namespace entries
