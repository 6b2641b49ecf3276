/*
 * Pages a list by its scroll bar: a move or a new range leads to NearEnd, which asks the
 * subclass's Fetch for more until done_ is set.
 */
#include "platform/ui/ListFeed.h"

#include <QScrollBar>
#include <QTreeWidget>
#include <algorithm>

namespace ui {

ListFeed::ListFeed(QTreeWidget* list, int page) : QObject(list), list_(list), page_(std::max(page, 1))
{
    QScrollBar* bar = list->verticalScrollBar();
    connect(bar, &QScrollBar::valueChanged, this, [this] { NearEnd(); });
    connect(bar, &QScrollBar::rangeChanged, this, [this] { NearEnd(); });
}

void ListFeed::Begin(std::int64_t key)
{
    key_ = key;
    last_ = 0;
    read_ = 0;
    done_ = false;
    Fetch(page_);
}

void ListFeed::FetchMore()
{
    if (!done_)
        Fetch(page_);
}

void ListFeed::FetchAll()
{
    if (!done_)
        Fetch(-1);
}

void ListFeed::NearEnd()
{
    const QScrollBar* bar = list_->verticalScrollBar();
    // With a maximum of 100 and a page step of 20, reading starts at 80. Rows being added change
    // the range and come back here, hence fetching_.
    if (!done_ && !fetching_ && bar->value() >= bar->maximum() - bar->pageStep())
        FetchMore();
}

} // namespace ui
