/*
 * Shows the batches of a product in a list and lets the user pick one with the buttons or, once
 * ListTakesKeys has been called, from the keyboard. A listing is loaded in order: TakeListing
 * stores the rows and empties the list, AddItem adds an item for a row, and ListFilled enables the
 * controls and selects the first item. Each item carries the index of its row, through which
 * Selected finds the batch again. Finish shows the outcome's boxes and closes the dialog if the
 * outcome says so.
 */
#include "entries/document/QtyPickerForm.h"

#include "lib/LibErrors.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Tag.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

namespace entries {

QtyPickerDialog::QtyPickerDialog(QWidget* parent, const QString& objectName, const QStringList& headers, int hiddenCol)
    : QDialog(parent)
{
    setObjectName(objectName);
    setWindowTitle(QStringLiteral("Quantity of Selected Product"));
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Product Name :  "), this), 0, 0);
    lblPrdName = new QLabel(this);
    lblPrdName->setObjectName(QStringLiteral("lblPrdName"));
    grid->addWidget(lblPrdName, 0, 1);
    grid->setColumnStretch(1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Unit :  "), this), 0, 2);
    LblUnit = new QLabel(this);
    LblUnit->setObjectName(QStringLiteral("LblUnit"));
    grid->addWidget(LblUnit, 0, 3);
    lvwClrQty = new QTreeWidget(this);
    lvwClrQty->setObjectName(QStringLiteral("lvwClrQty"));
    lvwClrQty->setRootIsDecorated(false);
    lvwClrQty->setAllColumnsShowFocus(true);
    if (!headers.isEmpty())
        lvwClrQty->setHeaderLabels(headers);
    // The labels are set first because they create the columns; a negative hiddenCol hides none.
    if (hiddenCol >= 0)
        lvwClrQty->setColumnHidden(hiddenCol, true);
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
    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
}

void QtyPickerDialog::TakeListing(BatchListing listing, const LineErrors& errors, ErrorText text)
{
    listing_ = std::move(listing);
    for (const lib::LibError& e : errors)
        if (text == ErrorText::Described)
            lib::ShowCodedInfoBox(QStringLiteral("(Showing Qty) "), e);
        else
            ui::MsgBox(QStringLiteral("(Showing Qty) ") + QString::number(e.number) + QLatin1Char(' ') + e.description,
                       ui::vbInformation, QString());
    lblPrdName->setText(listing_.prdName);
    LblUnit->setText(listing_.unitName);
    // The old items hold indexes into the previous listing and would point at the wrong rows if
    // they stayed.
    lvwClrQty->clear();
}

QTreeWidgetItem* QtyPickerDialog::AddItem(size_t index, const QStringList& texts, int firstRight, int lastRight)
{
    auto* item = new QTreeWidgetItem(lvwClrQty, texts);
    // The row's index travels with the item, so an item's position in the list need not equal its
    // row's position in the listing.
    item->setData(0, Qt::UserRole, qulonglong(index));
    // Both ends are included: 3 and 5 right-align columns 3, 4 and 5, while a first column above
    // the last aligns none.
    for (int c = firstRight; c <= lastRight; ++c)
        item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

// Call this after the last AddItem. An empty list disables itself and Ok, leaving Cancel as the
// button to use.
void QtyPickerDialog::ListFilled()
{
    const bool any = lvwClrQty->topLevelItemCount() > 0;
    lvwClrQty->setEnabled(any);
    cmdOk->setEnabled(any);
    if (any)
        lvwClrQty->setCurrentItem(lvwClrQty->topLevelItem(0));
}

// The pointer leads into the stored listing, so it holds only until the next TakeListing. It is
// null when no item is current or the index lies outside the rows.
const BatchRow* QtyPickerDialog::Selected() const
{
    const QTreeWidgetItem* item = lvwClrQty->currentItem();
    if (!item)
        return nullptr;
    const auto index = size_t(item->data(0, Qt::UserRole).toULongLong());
    return index < listing_.rows.size() ? &listing_.rows[index] : nullptr;
}

void QtyPickerDialog::Finish(const ChoiceOutcome& outcome)
{
    for (const lib::Refusal& box : outcome.boxes)
        ui::MsgBox(box.text, box.icon, box.title);
    // Without close the dialog stays open after the boxes, so the user can choose again.
    if (outcome.close)
        accept();
}

void QtyPickerDialog::ListTakesKeys()
{
    ui::SetTag(lvwClrQty, QLatin1String(ui::kNoEnter));
    // The key handling in eventFilter works only after this call, since the list's events do not
    // reach it otherwise.
    lvwClrQty->installEventFilter(this);
}

bool QtyPickerDialog::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == lvwClrQty && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && cmdOk->isEnabled()) {
            cmdOk_Click();
            // Reporting the key as handled keeps it from travelling on to the dialog, whose own
            // Enter and Escape handling could act a second time.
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
