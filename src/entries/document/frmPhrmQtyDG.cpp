#include "entries/document/frmPhrmQtyDG.h"

#include "entries/document/QtyPickerForm.h"
#include "lib/LibFun01.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Tag.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace entries {

namespace {

enum DGCol { kDGBatch, kDGExpiry, kDGQty, kDGRate, kDGPrdEntId };

} // namespace

frmPhrmQtyDG::frmPhrmQtyDG(QWidget* parent) : QDialog(parent)
{
    const QtyPickerForm f = MakeQtyPickerForm(this, QStringLiteral("frmPhrmQtyDG"),
                                              {QStringLiteral("Batch No"), QStringLiteral("Expiry Date"),
                                               QStringLiteral("Quantity"), QStringLiteral("Rate"),
                                               QStringLiteral("PrdEntId")},
                                              kDGPrdEntId);
    lblPrdName = f.prdName;
    LblUnit = f.unit;
    lvwClrQty = f.list;
    cmdOk = f.ok;
    cmdCancel = f.cancel;
    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(lvwClrQty, &QTreeWidget::itemActivated, this, [this] { cmdOk_Click(); });
}

void frmPhrmQtyDG::showPhrmQty(std::int32_t lngPrdId, const QDate& DTPDate, std::int32_t lngSpId,
                               std::int16_t QN_NewId, std::int16_t QN_OldId, std::int16_t QNGdnId,
                               std::int16_t QNLocId, std::int16_t QNUnitId)
{
    BatchQuery q;
    q.prdId = lngPrdId;
    q.date = DTPDate;
    q.spId = lngSpId;
    q.newId = QN_NewId;
    q.oldId = QN_OldId;
    q.gdnId = QNGdnId;
    q.locId = QNLocId;
    q.unitId = QNUnitId;
    LineErrors errors;
    listing_ = ListBatches(q, errors);
    for (const lib::LibError& e : errors)
        ui::MsgBox(QStringLiteral("(Showing Qty) ") + e.description + QLatin1Char(' ') + QString::number(e.number) +
                       QLatin1Char(' ') + e.source,
                   ui::vbInformation, QStringLiteral("Information message"));
    lblPrdName->setText(listing_.prdName);
    LblUnit->setText(listing_.unitName);
    ui::SetTag(LblUnit, QString::number(listing_.unitId));
    lvwClrQty->clear();
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    for (const BatchRow& r : listing_.rows) {
        // A balance that shows as 0.00 is no stock.
        if (lib::FmtAmt(r.balance, 2) == QLatin1String("0.00"))
            continue;
        auto* item = new QTreeWidgetItem(lvwClrQty);
        item->setText(kDGBatch, r.batch);
        item->setText(kDGExpiry, r.expiryText);
        item->setText(kDGQty, lib::FmtAmt(r.balance, 2));
        item->setText(kDGRate, lib::FmtAmt(r.mrp, 2));
        item->setText(kDGPrdEntId, QString::number(r.prdEntId));
        item->setTextAlignment(kDGQty, right);
        item->setTextAlignment(kDGRate, right);
    }
    const bool any = lvwClrQty->topLevelItemCount() > 0;
    lvwClrQty->setEnabled(any);
    cmdOk->setEnabled(any);
    if (any)
        lvwClrQty->setCurrentItem(lvwClrQty->topLevelItem(0));
}

void frmPhrmQtyDG::cmdOk_Click()
{
    QTreeWidgetItem* item = lvwClrQty->currentItem();
    if (!item || !Lines || !cmdOk->isEnabled())
        return;
    const std::int32_t prdEntId = item->text(kDGPrdEntId).toInt();
    const auto batch = std::find_if(listing_.rows.begin(), listing_.rows.end(),
                                    [&](const BatchRow& r) { return r.prdEntId == prdEntId; });
    if (batch == listing_.rows.end())
        return;
    const int current = Lines->CurrentRow();
    for (int row = 1; row <= Lines->RowCount(); ++row)
        if (row != current && Lines->BatchIdAt(row) == prdEntId) {
            ui::MsgBox(QStringLiteral("Product with same Batch No & expiry date already selected."), ui::vbInformation,
                       QStringLiteral("Message"));
            return;
        }
    // The whole balance of the batch, in the first unit, at its MRP.
    Lines->Take(current, listing_, *batch, lib::R2(batch->balance));
    accept();
}

void frmPhrmQtyDG::cmdCancel_Click()
{
    if (Lines)
        Lines->Drop(false);
    reject();
}

} // namespace entries
