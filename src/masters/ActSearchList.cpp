/*
 * Sets up and runs the search lists that hand a chosen row's id back to a master window. The
 * dialog lays out its list and buttons, then FillList adds the rows, whose last column holds the
 * id. Select copies that id into the owner's label, and Close empties the label and the given
 * boxes. The flag handled_ keeps the closing signals from clearing a second time.
 */
#include "masters/ActSearchList.h"

#include "lib/LibErrors.h"
#include "platform/db/DbError.h"
#include "platform/ui/Form.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace masters {

void SetUpSearchList(QTreeWidget* list, const std::vector<SearchColumn>& columns)
{
    QStringList captions;
    for (const SearchColumn& c : columns)
        captions << c.caption;
    list->setColumnCount(int(columns.size()));
    list->setHeaderLabels(captions);
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setAllColumnsShowFocus(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Rows stay in the order they were added; the header handler below sorts once per click
    // instead.
    list->setSortingEnabled(false);
    for (int i = 0; i < int(columns.size()); ++i) {
        // A hidden column still holds its text, which is how SearchRowId can read an id the user
        // never sees.
        if (columns[size_t(i)].twips == 0)
            list->setColumnHidden(i, true);
        else
            list->setColumnWidth(i, ui::TwipsToPixels(columns[size_t(i)].twips));
    }
    QHeaderView* header = list->header();
    header->setSectionsClickable(true);
    // The sort state is kept as properties on the list, so it lives exactly as long as the list
    // does.
    QObject::connect(header, &QHeaderView::sectionClicked, list, [list](int column) {
        // HeaderSorted matters for the first click on column 0: the unset SortColumn and SortOrder
        // both read as 0, which would pass for "column 0, already ascending" and sort it
        // descending.
        const bool same = list->property("SortColumn").toInt() == column && list->property("HeaderSorted").toBool();
        const Qt::SortOrder order = same && list->property("SortOrder").toInt() == Qt::AscendingOrder
                                        ? Qt::DescendingOrder
                                        : Qt::AscendingOrder;
        // The cells are text and compare as text, so "10" comes before "9".
        list->sortItems(column, order);
        list->header()->setSortIndicatorShown(true);
        list->header()->setSortIndicator(column, order);
        list->setProperty("SortColumn", column);
        list->setProperty("SortOrder", int(order));
        list->setProperty("HeaderSorted", true);
    });
}

void AddSearchRow(QTreeWidget* list, const QStringList& texts)
{
    auto* item = new QTreeWidgetItem(list, texts);
    // The first row becomes current, so Select has a row to take before the user has clicked one.
    if (list->topLevelItemCount() == 1)
        list->setCurrentItem(item);
}

QString SearchRowId(const QTreeWidget* list)
{
    const QTreeWidgetItem* item = list->currentItem();
    // The id is found by position, so the id column must stay last in the columns given to
    // SetUpSearchList.
    return item ? item->text(list->columnCount() - 1) : QString();
}

void LaySearchDialog(QDialog* dialog, QTreeWidget*& list, QPushButton*& select, QPushButton*& close)
{
    list = new QTreeWidget(dialog);
    list->setObjectName(QStringLiteral("lvS"));
    select = ui::NamedButton(dialog, "cmdSelect", "&Select");
    close = ui::NamedButton(dialog, "cmdClose", "&Close");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(select);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(list);
    layout->addLayout(buttons);
    ui::SetCancelButton(dialog, close);
}

// ---------------------------------------------------------------------------------------

SearchListDialog::SearchListDialog(QWidget* owner, const QString& name, const QString& title, int topTwips,
                                   const std::vector<SearchColumn>& columns, QLabel* idLabel,
                                   std::vector<QLineEdit*> clearOnClose)
    : QDialog(owner), idLabel_(idLabel), clearOnClose_(std::move(clearOnClose))
{
    setObjectName(name);
    setWindowTitle(title);
    // This creates the list and the buttons, so it must come before the connections below.
    LaySearchDialog(this, lvS, cmdSelect, cmdClose);
    connect(cmdSelect, &QPushButton::clicked, this, &SearchListDialog::cmdSelect_Click);
    connect(cmdClose, &QPushButton::clicked, this, &SearchListDialog::cmdClose_Click);
    connect(lvS, &QTreeWidget::itemDoubleClicked, this, [this] { cmdSelect_Click(); });
    // Closing by the title bar is Close.
    connect(this, &QDialog::rejected, this, [this] {
        // cmdClose_Click sets the flag and calls reject() itself, which can raise this signal
        // again; the nested call then finds handled_ true and stops.
        if (!handled_)
            cmdClose_Click();
    });

    resize(ui::TwipsToPixels(6300), ui::TwipsToPixels(5000));
    move(ui::TwipsToPixels(2500), ui::TwipsToPixels(topTwips));
    SetUpSearchList(lvS, columns);
}

void SearchListDialog::FillList(const std::function<std::vector<QStringList>()>& readRows)
{
    try {
        // readRows returns its whole result before the first row is added, so a read that throws
        // adds none.
        for (const QStringList& row : readRows())
            AddSearchRow(lvS, row);
    } catch (const std::exception& e) {
        const QString label = QStringLiteral("Populating");
        if (auto* dbe = dynamic_cast<const db::DbError*>(&e))
            lib::ShowNamedInfoBox(label, lib::LibError::From(*dbe));
        else
            lib::ShowNamedInfoBox(label, lib::LibError::From(e));
    }
    // Reached after a failed read as well as an empty one, so both leave only Close usable.
    if (lvS->topLevelItemCount() == 0) {
        cmdSelect->setEnabled(false);
        lvS->setEnabled(false);
    }
}

void SearchListDialog::cmdSelect_Click()
{
    const QString id = SearchRowId(lvS);
    // Without an id the dialog stays open and the owner's label keeps its value.
    if (id.isEmpty())
        return;
    handled_ = true;
    idLabel_->setText(id);
    accept();
}

void SearchListDialog::cmdClose_Click()
{
    idLabel_->clear();
    for (QLineEdit* box : clearOnClose_)
        box->clear();
    handled_ = true;   // handled: the rejected signal must not clear again
    reject();
}

} // namespace masters
