/*
 * Fills the batch list from one ListBatches query and turns the chosen row into the pick the
 * caller reads after the dialog closes. showPhrmQty has to run before the window is shown, because
 * it fills the rows from which OK takes its selection.
 */
#include "entries/salesacct/frmPhrmQty.h"

#include "lib/LibFun01.h"

#include <QPushButton>
#include <QTreeWidget>

namespace entries {

frmPhrmQty::frmPhrmQty(QWidget* parent)
    : QtyPickerDialog(parent, QStringLiteral("frmPhrmQty"),
                      {QStringLiteral("Batch No"), QStringLiteral("Expiry Date"), QStringLiteral("Quantity"),
                       QStringLiteral("Rate"), QStringLiteral("PrdEntId")},
                      4)
{
    setGeometry(166, 100, 468, 312);
    ListTakesKeys();
    connect(lvwClrQty, &QTreeWidget::itemDoubleClicked, this, &frmPhrmQty::cmdOk_Click);
}

void frmPhrmQty::showPhrmQty(std::int32_t lngPrdId, const QDate& dtpDate, std::int32_t lngSpId, std::int16_t QN_NewId,
                             std::int16_t QN_OldId, std::int16_t QNGdnId, std::int16_t QNLocId, std::int16_t QNUnitId)
{
    // A window used twice would otherwise still hand back the batch chosen for the earlier line.
    picked_.reset();
    const BatchQuery q{lngPrdId, dtpDate, lngSpId, QN_NewId, QN_OldId, QNGdnId, QNLocId, QNUnitId, 0, dtpDate};
    LineErrors errors;
    BatchListing listing = ListBatches(q, errors);
    TakeListing(std::move(listing), errors, ErrorText::Numbered);
    for (size_t i = 0; i < listing_.rows.size(); ++i) {
        const BatchRow& b = listing_.rows[i];
        AddItem(i, {b.batch, b.expiryText, lib::FmtAmt(b.balance, 2), lib::FmtAmt(b.mrp, 2), QString::number(b.prdEntId)},
                2, 3);
    }
    ListFilled();
}

void frmPhrmQty::cmdOk_Click()
{
    // A double click on the list arrives here without passing the button, so the button's state is
    // tested as well as the selection.
    const BatchRow* b = Selected();
    if (!cmdOk->isEnabled() || !b)
        return;
    picked_ = SalesAcctBatchPick{b->batch, b->expiryText, b->balance, b->prdEntId};
    accept();
}

void frmPhrmQty::cmdCancel_Click()
{
    picked_.reset();
    reject();
}

} // namespace entries
