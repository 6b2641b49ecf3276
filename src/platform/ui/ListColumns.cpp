/*
 * Sizes the columns of a tree list to their texts, then the window around the list to its columns.
 * KeepListColumnsFitted ties both steps to the list's model: a change of rows or texts queues one
 * pass, which runs FitListColumns first and WidenToColumns second, because the second reads the
 * header length the first has set. Column widths only grow, so a width the user has dragged wider
 * stays.
 */
#include "platform/ui/ListColumns.h"

#include "platform/ui/WindowFit.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QLayout>
#include <QMdiSubWindow>
#include <QStyle>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>
#include <memory>
#include <vector>

namespace ui {

namespace {

// Walks the item and its children depth first, raising `widths` in place. `left` is one count
// shared by the whole walk, so the cap covers rows of every level together. Column 0 also pays for
// its indentation: with an indent of 20, an item at depth 3 adds 60 to its text.
void Widest(const QTreeWidgetItem* item, std::vector<int>& widths, int& left, int indent, int depth)
{
    if (left-- <= 0)
        return;
    for (int c = 0; c < int(widths.size()); ++c) {
        const QString text = item->text(c);
        if (text.isEmpty())
            continue;
        const QFontMetrics fm(item->font(c));
        widths[size_t(c)] = std::max(widths[size_t(c)], fm.horizontalAdvance(text) + (c == 0 ? indent * depth : 0));
    }
    for (int i = 0; i < item->childCount() && left > 0; ++i)
        Widest(item->child(i), widths, left, indent, depth + 1);
}

} // namespace

void FitListColumns(QTreeWidget* list, int sampleRows)
{
    if (!list)
        return;
    const int columns = list->columnCount();
    std::vector<int> widths(size_t(columns), 0);
    const QTreeWidgetItem* header = list->headerItem();
    const QFontMetrics headerFm(list->header()->font());
    for (int c = 0; c < columns; ++c)
        widths[size_t(c)] = headerFm.horizontalAdvance(header->text(c)) + 2 * headerFm.averageCharWidth();
    int left = sampleRows;
    const int indent = list->rootIsDecorated() ? list->indentation() : 0;
    for (int r = 0; r < list->topLevelItemCount() && left > 0; ++r)
        Widest(list->topLevelItem(r), widths, left, indent, list->rootIsDecorated() ? 1 : 0);
    const int margin = 2 * list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 8;
    for (int c = 0; c < columns; ++c) {
        // A column closed to zero width is passed over like a hidden one; widening it would bring
        // it back into view.
        if (list->isColumnHidden(c) || list->columnWidth(c) <= 0)
            continue;
        const int need = widths[size_t(c)] + margin;
        if (list->columnWidth(c) < need)
            list->setColumnWidth(c, need);
    }
}

void KeepListColumnsFitted(QTreeWidget* list, int sampleRows)
{
    if (!list)
        return;
    // The flag is shared by both connections and the queued pass, which outlive this call. A fill
    // of 500 rows finds it set after the first and queues one pass.
    auto pending = std::make_shared<bool>(false);
    const auto fitSoon = [list, pending, sampleRows] {
        if (*pending)
            return;
        *pending = true;
        // The flag is cleared before the fit, so a change made during it queues another pass. With
        // the list as context, the pass is dropped if the list is destroyed first.
        QTimer::singleShot(0, list, [list, pending, sampleRows] {
            *pending = false;
            FitListColumns(list, sampleRows);
            WidenToColumns(ListForm(list), list);
        });
    };
    QObject::connect(list->model(), &QAbstractItemModel::rowsInserted, list, fitSoon);
    QObject::connect(list->model(), &QAbstractItemModel::dataChanged, list, fitSoon);
}

QWidget* ListForm(QWidget* list)
{
    QWidget* form = list;
    while (form && form->parentWidget() && !form->isWindow() && !qobject_cast<QMdiSubWindow*>(form->parentWidget()))
        form = form->parentWidget();
    return form;
}

void WidenToColumns(QWidget* form, QTreeView* list)
{
    if (!form || !list)
        return;
    // A pending layout is applied first, or list->width() below would be out of date.
    if (form->layout())
        form->layout()->activate();
    const int needed = list->header()->length() + 2 * list->frameWidth() +
                       list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list);
    const int grow = needed - list->width();
    if (grow <= 0)
        return;
    auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget());
    QWidget* window = sub ? static_cast<QWidget*>(sub) : form;
    // A top-level window's frame lies outside its size; a sub-window's size is its frame.
    const int frame = sub ? 0 : window->frameGeometry().width() - window->width();
    const QRect room = WindowRoom(window);
    // With a window of 600, a growth of 300, a room of 800 and a frame of 16, the width becomes
    // 784.
    const int width = room.isEmpty() ? window->width() + grow
                                     : std::min(window->width() + grow, room.width() - frame);
    if (width > window->width())
        window->resize(width, window->height());
    FitWindow(window);
}

} // namespace ui
