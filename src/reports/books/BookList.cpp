#include "reports/books/BookList.h"
#include "platform/ui/ListColumns.h"

#include "reports/books/BookRuns.h"
#include "lib/AppState.h"
#include "lib/LibErrors.h"
#include "platform/ui/Form.h"
#include "platform/ui/MsgBox.h"
#include "printing/text/mdlQNWLvwPrnt.h"

#include <QFont>
#include <QRadioButton>
#include <QScrollBar>
#include <QStringList>
#include <QTreeWidget>
#include <vector>

namespace books {

void SetUpBookList(QTreeWidget* list, std::initializer_list<ListColumn> columns)
{
    QStringList captions;
    for (const ListColumn& c : columns)
        captions << QString::fromLatin1(c.caption);
    list->setHeaderLabels(captions);
    list->setRootIsDecorated(false);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setAllColumnsShowFocus(true);
    list->setUniformRowHeights(true);
    int i = 0;
    for (const ListColumn& c : columns) {
        list->headerItem()->setTextAlignment(i, c.align | Qt::AlignVCenter);
        if (c.twips == 0)
            list->setColumnHidden(i, true);
        else
            list->setColumnWidth(i, ui::TwipsToPixels(c.twips));
        ++i;
    }
    ui::KeepListColumnsFitted(list);
}

bool PrintListInMode(QTreeWidget* list, const QRadioButton* text, const QRadioButton* graphics)
{
    if (text && text->isChecked())
        return printing::PrintLvw(list, printing::kLvwText, 0);
    if (graphics && graphics->isChecked())
        return printing::PrintLvw(list, printing::kLvwGraphics, 0);
    ui::MsgBox(QStringLiteral("Please select 'Text mode' for dot matrix printer, and, 'Graphics mode' for Lasor, "
                              "Inkjet & other printers."),
               ui::vbInformation, QStringLiteral("Information message"));
    return false;
}

void BoldCells(QTreeWidgetItem* item, std::initializer_list<int> cols)
{
    for (int c : cols) {
        QFont f = item->font(c);
        f.setBold(true);
        item->setFont(c, f);
    }
}

namespace {

// The feeds of the list windows open now.
std::vector<BookFeed*>& LiveFeeds()
{
    static std::vector<BookFeed*> feeds;
    return feeds;
}

} // namespace

BookFeed::BookFeed(QTreeWidget* list, std::function<void(const BookRow&)> row, std::function<void()> end,
                   std::function<void(const lib::LibError&)> failed)
    : ui::ListFeed(list, kPage), row_(std::move(row)), end_(std::move(end)), failed_(std::move(failed))
{
    LiveFeeds().push_back(this);
}

BookFeed::~BookFeed()
{
    std::erase(LiveFeeds(), this);
}

void BookFeed::RunEnding(std::int64_t key)
{
    if (key == 0)
        return;
    const std::vector<BookFeed*> feeds = LiveFeeds();
    for (BookFeed* f : feeds)
        if (f->key_ == key)
            f->FetchAll();
}

void BookFeed::Fetch(std::int64_t limit)
{
    fetching_ = true;
    std::vector<BookRow> rows;
    bool whole = true, failed = false;
    if (auto err = lib::Attempt([&] {
            // A run still being written: the rows the list asks for are written first (about a
            // screen more than read so far; all for a print).
            if (BookRunFill* fill = BookRunFill::Of(key_)) {
                if (limit < 0)
                    fill->FillAll();
                else
                    fill->FillTo(read_ + BookRunFill::kFirstWindow);
                whole = fill->Whole();
                failed = fill->Failed();
            }
            rows = ReadBookRun(App::state().cnDataWork, key_, int(limit), last_);
        })) {
        done_ = true;
        fetching_ = false;
        failed_(*err);
        return;
    }
    for (const BookRow& r : rows)
        row_(r);
    read_ += std::int64_t(rows.size());
    ui::FitListColumns(list_);
    ui::WidenToColumns(ui::ListForm(list_), list_);
    if (!rows.empty())
        last_ = rows.back().rowId;
    if (failed) {
        // The run ended short (its box shown as it failed): no totals.
        done_ = true;
    } else if (whole && (limit < 0 || std::int64_t(rows.size()) < limit)) {
        done_ = true;
        end_();
    }
    fetching_ = false;
}

} // namespace books
