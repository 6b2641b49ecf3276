#include "entries/salesacct/frmPhrmQty.h"

#include "entries/document/QtyPickerForm.h"
#include "lib/LibFun01.h"
#include "platform/ui/MsgBox.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

namespace entries {

frmPhrmQty::frmPhrmQty(QWidget* parent) : QDialog(parent)
{
    setGeometry(166, 100, 468, 312);
    const QtyPickerForm f = MakeQtyPickerForm(this, QStringLiteral("frmPhrmQty"),
                                              {QStringLiteral("Batch No"), QStringLiteral("Expiry Date"),
                                               QStringLiteral("Quantity"), QStringLiteral("Rate"),
                                               QStringLiteral("PrdEntId")},
                                              4);
    lblPrdName = f.prdName;
    LblUnit = f.unit;
    lvwClrQty = f.list;
    cmdOk = f.ok;
    cmdCancel = f.cancel;
    lvwClrQty->installEventFilter(this);
    connect(cmdOk, &QPushButton::clicked, this, &frmPhrmQty::cmdOk_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmPhrmQty::cmdCancel_Click);
    connect(lvwClrQty, &QTreeWidget::itemDoubleClicked, this, &frmPhrmQty::cmdOk_Click);
}

void frmPhrmQty::showPhrmQty(std::int32_t lngPrdId, const QDate& dtpDate, std::int32_t lngSpId, std::int16_t QN_NewId,
                             std::int16_t QN_OldId, std::int16_t QNGdnId, std::int16_t QNLocId, std::int16_t QNUnitId)
{
    picked_.reset();
    const BatchQuery q{lngPrdId, dtpDate, lngSpId, QN_NewId, QN_OldId, QNGdnId, QNLocId, QNUnitId, 0, dtpDate};
    LineErrors errors;
    listing_ = ListBatches(q, errors);
    for (const lib::LibError& e : errors)
        ui::MsgBox(QStringLiteral("(Showing Qty) ") + QString::number(e.number) + QLatin1Char(' ') + e.description,
                   ui::vbInformation, QString());
    lblPrdName->setText(listing_.prdName);
    LblUnit->setText(listing_.unitName);
    lvwClrQty->clear();
    for (const BatchRow& b : listing_.rows) {
        auto* item = new QTreeWidgetItem(lvwClrQty, {b.batch, b.expiryText, lib::FmtAmt(b.balance, 2),
                                                     lib::FmtAmt(b.mrp, 2), QString::number(b.prdEntId)});
        item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
        item->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
    }
    const bool any = !listing_.rows.empty();
    lvwClrQty->setEnabled(any);
    cmdOk->setEnabled(any);
    if (any)
        lvwClrQty->setCurrentItem(lvwClrQty->topLevelItem(0));
}

void frmPhrmQty::cmdOk_Click()
{
    const int row = lvwClrQty->currentItem() ? lvwClrQty->indexOfTopLevelItem(lvwClrQty->currentItem()) : -1;
    if (!cmdOk->isEnabled() || row < 0 || row >= int(listing_.rows.size()))
        return;
    const BatchRow& b = listing_.rows[size_t(row)];
    picked_ = SalesAcctBatchPick{b.batch, b.expiryText, b.balance, b.prdEntId};
    accept();
}

void frmPhrmQty::cmdCancel_Click()
{
    picked_.reset();
    reject();
}

bool frmPhrmQty::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == lvwClrQty && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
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
