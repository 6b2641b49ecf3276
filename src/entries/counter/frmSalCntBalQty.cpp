/*
 * Lists a product's batches and writes the chosen one into a line of the caller's vector.
 * showPhrmQty must run before the dialog is shown, as it fills both the list and listing_, whose
 * batches stand in the same order as the rows. Ok uses the selected row's position to find the
 * batch and hands it to ChooseCounterBatch. Afterwards the caller reads chosen, and the result
 * itself is in the line.
 */
#include "entries/counter/frmSalCntBalQty.h"

#include "entries/document/WindowSteps.h"
#include "lib/AppState.h"
#include "lib/LibFun01.h"
#include "platform/ui/Form.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace entries::counter {

// Keeps a reference to the vector, which must outlive the dialog, and a zero-based index that must
// stay valid throughout.
frmSalCntBalQty::frmSalCntBalQty(std::vector<TicketLine>& lines, int current, const QDate& counterDate, int taxBase,
                                 QWidget* parent)
    : QDialog(parent), lines_(lines), current_(current), date_(counterDate), taxBase_(taxBase)
{
    setObjectName(QStringLiteral("frmSalCntBalQty"));
    setWindowTitle(QStringLiteral("Quantity of Selected Product"));
    lblPrdName = new QLabel(this);
    LblUnit = new QLabel(this);
    lvwClrQty = new QTreeWidget(this);
    lvwClrQty->setObjectName(QStringLiteral("lvwClrQty"));
    lvwClrQty->setRootIsDecorated(false);
    lvwClrQty->setHeaderLabels({QStringLiteral("Batch No"), QStringLiteral("Expiry Date"), QStringLiteral("Quantity"),
                                QStringLiteral("Pur. Rate"), QStringLiteral("PrdEntId"), QStringLiteral("Pur Rate"),
                                QStringLiteral("MRP"), QStringLiteral("Tax"), QStringLiteral("Tax Rate"),
                                QStringLiteral("TaxId")});
    // Widths in twips, one for each heading above. A width of 0 hides the column.
    const int widths[] = {1600, 1600, 1400, 1400, 0, 0, 1400, 700, 1200, 0};
    for (int c = 0; c < 10; ++c) {
        lvwClrQty->setColumnWidth(c, ui::TwipsToPixels(widths[c]));
        lvwClrQty->setColumnHidden(c, widths[c] == 0);
    }
    cmdOk = ui::NamedButton(this, "cmdOk", "&Ok");
    cmdCancel = ui::NamedButton(this, "cmdCancel", "&Cancel");
    auto* head = new QHBoxLayout;
    head->addWidget(new QLabel(QStringLiteral("Product Name :  "), this));
    head->addWidget(lblPrdName, 1);
    head->addWidget(new QLabel(QStringLiteral("Unit :  "), this));
    head->addWidget(LblUnit);
    auto* all = new QVBoxLayout(this);
    all->addLayout(head);
    all->addWidget(lvwClrQty, 1);
    all->addLayout(ui::ButtonRow({cmdOk, cmdCancel}));
    resize(ui::TwipsToPixels(10140), ui::TwipsToPixels(4710));
    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(lvwClrQty, &QTreeWidget::itemActivated, this, [this] { cmdOk_Click(); });
}

void frmSalCntBalQty::showPhrmQty(std::int32_t prdId, std::int32_t exceptDetId)
{
    LineErrors errors;
    listing_ = ListCounterBatches(CounterDay::Current(date_), prdId, exceptDetId, errors);
    docwin::StepBoxes(QStringLiteral("(Showing Qty) "), errors);
    lblPrdName->setText(listing_.listing.prdName);
    LblUnit->setText(listing_.listing.unitName);
    lvwClrQty->clear();
    // Rows are added in the order of listing_.batches and must not be sorted, because cmdOk_Click
    // uses the row number as the index.
    for (const CounterBatch& b : listing_.batches) {
        auto* item = new QTreeWidgetItem(lvwClrQty);
        item->setText(0, b.row.batch);
        item->setText(1, b.row.expiryText);
        item->setText(2, lib::FmtAmt(b.row.balance));
        // The purchase rate is asked for only when the batch's line was found. Otherwise the
        // column shows zero.
        item->setText(3, b.row.line == entries::BatchRow::Line::Found ? b.row.PurRate() : QStringLiteral("0.00"));
        item->setText(4, QString::number(b.row.prdEntId));
        item->setText(5, lib::FmtAmt(b.row.mrp));
        item->setText(6, lib::FmtAmt(b.row.mrp));
        item->setText(7, b.taxName);
        item->setText(8, b.taxType > 0 ? lib::FmtAmt(b.taxRate) : QString());
        item->setText(9, b.taxType > 0 ? QString::number(b.taxType) : QString());
    }
    const bool any = !listing_.batches.empty();
    lvwClrQty->setEnabled(any);
    // With no batch to choose, only Cancel is left.
    cmdOk->setEnabled(any);
    if (any)
        lvwClrQty->setCurrentItem(lvwClrQty->topLevelItem(0));
}

void frmSalCntBalQty::cmdOk_Click()
{
    // No selected row gives -1, and the test below then leaves the dialog open.
    const int i = lvwClrQty->currentItem() ? lvwClrQty->indexOfTopLevelItem(lvwClrQty->currentItem()) : -1;
    if (i < 0 || i >= int(listing_.batches.size()))
        return;
    const ChoiceOutcome out = ChooseCounterBatch(listing_, listing_.batches[std::size_t(i)], lines_, current_, date_, taxBase_);
    for (const lib::Refusal& box : out.boxes)
        lib::ShowRefusal(box);
    // The boxes are shown whether or not the choice closes the dialog. If it does not, another
    // batch can be picked.
    if (!out.close)
        return;
    // Closing is not enough to count as chosen: the line must also have come out with a free
    // quantity above zero.
    chosen = lines_[std::size_t(current_)].totQty > 0;
    QDialog::accept();
}

void frmSalCntBalQty::cmdCancel_Click()
{
    // Marks the line as having no batch quantity. The grid puts back its own copy of the line
    // afterwards.
    lines_[std::size_t(current_)].totQty = 0;
    chosen = false;
    // Named with its class because reject() below leads here, and a plain call would go round
    // without end.
    QDialog::reject();
}

// Escape arrives here and not at the button, so it is sent the same way and clears the line too.
void frmSalCntBalQty::reject()
{
    cmdCancel_Click();
}

} // namespace entries::counter
