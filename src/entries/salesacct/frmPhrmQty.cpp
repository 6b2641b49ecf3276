#include "entries/salesacct/frmPhrmQty.h"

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
    setObjectName(QStringLiteral("frmPhrmQty"));
    setWindowTitle(QStringLiteral("Quantity of Selected Product"));
    setGeometry(166, 100, 468, 312);
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Product Name :  "), this), 0, 0);
    lblPrdName = new QLabel(this);
    lblPrdName->setObjectName(QStringLiteral("lblPrdName"));
    grid->addWidget(lblPrdName, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Unit :  "), this), 0, 2);
    LblUnit = new QLabel(this);
    LblUnit->setObjectName(QStringLiteral("LblUnit"));
    grid->addWidget(LblUnit, 0, 3);
    lvwClrQty = new QTreeWidget(this);
    lvwClrQty->setObjectName(QStringLiteral("lvwClrQty"));
    lvwClrQty->setRootIsDecorated(false);
    lvwClrQty->setAllColumnsShowFocus(true);
    lvwClrQty->setHeaderLabels({QStringLiteral("Batch No"), QStringLiteral("Expiry Date"), QStringLiteral("Quantity"),
                                QStringLiteral("Rate"), QStringLiteral("PrdEntId")});
    lvwClrQty->setColumnHidden(4, true);
    lvwClrQty->installEventFilter(this);
    grid->addWidget(lvwClrQty, 1, 0, 1, 4);
    auto* buttons = new QHBoxLayout;
    cmdOk = new QPushButton(QStringLiteral("&Ok"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    buttons->addStretch();
    buttons->addWidget(cmdOk);
    buttons->addWidget(cmdCancel);
    grid->addLayout(buttons, 2, 0, 1, 4);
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
