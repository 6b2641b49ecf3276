/*
 * Shows a list of dates and writes the picked one into a date box of the owner window. A derived
 * class passes the captions to the constructor and then calls FillDates, which selects the
 * earliest date. Moving the selection keeps chosen_ up to date through the hidden column, and Ok
 * copies it to the target.
 */
#include "masters/SetDateSearch.h"

#include "platform/ui/Form.h"
#include "platform/ui/MsgBox.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace masters {

// The dialog becomes a child of the target's window and is destroyed with it. A null target is
// accepted: the dialog then has no parent and Ok writes nothing.
SetDateSearch::SetDateSearch(QDateEdit* target, const char* name, const char* title, const char* column)
    : QDialog(target ? target->window() : nullptr), target_(target)
{
    setObjectName(QString::fromLatin1(name));
    setWindowTitle(QString::fromLatin1(title));
    resize(ui::TwipsToPixels(4005), ui::TwipsToPixels(6060));
    lvwDoc = new QTreeWidget(this);
    lvwDoc->setObjectName(QStringLiteral("lvwDoc"));
    lvwDoc->setColumnCount(2);
    lvwDoc->setHeaderLabels({QString::fromLatin1(column), QStringLiteral("AscDate")});
    lvwDoc->setColumnWidth(0, ui::TwipsToPixels(3000));
    // The hidden text sorts as dates do: 05/04/2024 stands before 12/01/2024 as shown text, but
    // 20240405 comes after 20240112.
    lvwDoc->setColumnHidden(1, true);
    lvwDoc->setRootIsDecorated(false);
    lvwDoc->setAllColumnsShowFocus(true);
    lvwDoc->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvwDoc->setSelectionMode(QAbstractItemView::SingleSelection);
    lvwDoc->header()->setSectionsClickable(true);
    cmdDoc0 = ui::NamedButton(this, "cmdDoc0", "&Ok");
    cmdDoc1 = ui::NamedButton(this, "cmdDoc1", "&Cancel");
    ui::SetDefaultButton(this, cmdDoc0);
    ui::SetCancelButton(this, cmdDoc1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdDoc0);
    buttons->addWidget(cmdDoc1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lvwDoc, 1);
    layout->addLayout(buttons);

    connect(lvwDoc->header(), &QHeaderView::sectionClicked, this,
            [this] { lvwDoc->sortItems(1, Qt::AscendingOrder); });
    // A null item, as when the list is emptied, leaves chosen_ alone; FillDates therefore resets
    // it itself.
    connect(lvwDoc, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (item)
            chosen_ = QDate::fromString(item->text(1), QStringLiteral("yyyyMMdd"));
    });
    connect(cmdDoc0, &QPushButton::clicked, this, &SetDateSearch::cmdOk_Click);
    connect(cmdDoc1, &QPushButton::clicked, this, &QDialog::reject);
}

void SetDateSearch::FillDates(const std::vector<QDate>& dates, const QString& empty)
{
    lvwDoc->clear();
    chosen_ = QDate();
    if (dates.empty()) {
        ui::MsgBox(empty, ui::vbOKOnly, QStringLiteral("Search for Voucher"));
        lvwDoc->setEnabled(false);
        cmdDoc0->setEnabled(false);
        return;
    }
    // Undoes the disabling of an earlier fill that had no dates.
    lvwDoc->setEnabled(true);
    cmdDoc0->setEnabled(true);
    // An item built with the tree as its parent adds itself to the list and is owned by it.
    for (const QDate& d : dates)
        new QTreeWidgetItem(lvwDoc, {d.toString(QStringLiteral("dd/MM/yyyy")), d.toString(QStringLiteral("yyyyMMdd"))});
    lvwDoc->sortItems(1, Qt::AscendingOrder);
    // Has to follow the sort, so that row 0 is the earliest date; the change of current item also
    // sets chosen_.
    lvwDoc->setCurrentItem(lvwDoc->topLevelItem(0));
}

void SetDateSearch::cmdOk_Click()
{
    // Without a valid date the target keeps its own, and the dialog still closes as accepted.
    if (target_ && chosen_.isValid())
        target_->setDate(chosen_);
    accept();
}

} // namespace masters
