#pragma once
// The lists of the book windows: columns by caption, width in twips (0: hidden) and alignment.

#include "platform/ui/ListFeed.h"

#include <QObject>
#include <QString>
#include <QtCore/qnamespace.h>
#include <cstdint>
#include <functional>
#include <initializer_list>

class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace lib {
struct LibError;
}

namespace books {

struct BookRow;

struct ListColumn {
    const char* caption;
    int twips;
    Qt::Alignment align;
};

// Report view, one row selected at a time, the selection kept in view; the columns widen to
// their captions and cells whenever rows come in (ui::KeepListColumnsFitted).
void SetUpBookList(QTreeWidget* list, std::initializer_list<ListColumn> columns);
// "&Print" of a list window: the list as a text page ("Text Mode") or on the printer
// ("Graphics Mode"); with neither chosen, the box that asks for one. True when printed.
bool PrintListInMode(QTreeWidget* list, const QRadioButton* text, const QRadioButton* graphics);
// The cells in bold.
void BoldCells(QTreeWidgetItem* item, std::initializer_list<int> cols);

// A run put into a book's list as the clerk looks through it: the first rows at once, the next
// ones whenever the list's scroll bar comes near its end, and all that are left when the whole
// list is needed (a print). A run still being written (BookRunFill) is written on as far as
// the list reads; the totals come after its last row. Each row read goes to `row`, which adds its lines; after the run's
// last row `end` adds the closing lines. A read that fails goes to `failed` and ends the feed.
class BookFeed : public ui::ListFeed {
public:
    static constexpr int kPage = 200;   // rows read at a time: more than a screen

    BookFeed(QTreeWidget* list, std::function<void(const BookRow&)> row, std::function<void()> end,
             std::function<void(const lib::LibError&)> failed);

    ~BookFeed() override;

    // The run of the key from its first row (the list cleared by the caller).
    void Start(std::int64_t key) { Begin(key); }
    // The run of the key is about to be replaced or deleted (its criteria window runs again or
    // closes): every list still filling from it takes the rest now, so it keeps what it lists.
    static void RunEnding(std::int64_t key);

private:
    void Fetch(std::int64_t limit) override;

    std::function<void(const BookRow&)> row_;
    std::function<void()> end_;
    std::function<void(const lib::LibError&)> failed_;
};

} // namespace books
