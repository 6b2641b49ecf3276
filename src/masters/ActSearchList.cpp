#include "masters/ActSearchList.h"

#include "platform/ui/Form.h"

#include <QHeaderView>
#include <QTreeWidget>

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
    list->setSortingEnabled(false);
    for (int i = 0; i < int(columns.size()); ++i) {
        if (columns[size_t(i)].twips == 0)
            list->setColumnHidden(i, true);
        else
            list->setColumnWidth(i, ui::TwipsToPixels(columns[size_t(i)].twips));
    }
    QHeaderView* header = list->header();
    header->setSectionsClickable(true);
    QObject::connect(header, &QHeaderView::sectionClicked, list, [list](int column) {
        const bool same = list->property("SortColumn").toInt() == column && list->property("HeaderSorted").toBool();
        const Qt::SortOrder order = same && list->property("SortOrder").toInt() == Qt::AscendingOrder
                                        ? Qt::DescendingOrder
                                        : Qt::AscendingOrder;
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
    if (list->topLevelItemCount() == 1)
        list->setCurrentItem(item);
}

QString SearchRowId(const QTreeWidget* list)
{
    const QTreeWidgetItem* item = list->currentItem();
    return item ? item->text(list->columnCount() - 1) : QString();
}

} // namespace masters
