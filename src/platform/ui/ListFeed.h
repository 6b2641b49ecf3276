#pragma once
// A list filled a page at a time from a run of rows kept under a key: the first page when it
// starts, the next whenever the clerk scrolls within a screen of the end, the rest at once when
// something needs the whole list (a print). A feed reads on after the last row it read; once a
// read comes back short of its page and the run is whole, the feed is done.

#include <QObject>
#include <cstdint>

class QTreeWidget;

namespace ui {

class ListFeed : public QObject {
public:
    bool CanFetchMore() const { return !done_; }
    void FetchMore();
    void FetchAll();

protected:
    // page: the rows read at a time, a screen and more.
    ListFeed(QTreeWidget* list, int page);

    // Reads the run of the key from its first row.
    void Begin(std::int64_t key);
    // Reads the next `limit` rows after last_ (all that are left when it is negative), adds
    // them to the list, and sets done_ when nothing is left to read.
    virtual void Fetch(std::int64_t limit) = 0;

    QTreeWidget* list_;
    int page_;
    std::int64_t key_ = 0;
    std::int64_t last_ = 0;   // the key of the row read last
    std::int64_t read_ = 0;   // rows read
    bool done_ = true;
    bool fetching_ = false;

private:
    void NearEnd();
};

} // namespace ui
