#pragma once
// The lists of the book windows: columns by caption, width in twips (0: hidden) and alignment.

#include <QAbstractTableModel>
#include <QStringList>

#include <QObject>
#include <QRgb>
#include <QString>
#include <QtCore/qnamespace.h>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;
class QTreeView;

namespace db {
class Connection;
}

namespace lib {
struct LibError;
}

namespace books {

struct BookRow;
class BookRunFill;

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

// One line of a list read from a run: its cells, and which of them show bold or in the line's
// colour (a bit a column; red unless the line says otherwise).
struct ListLine {
    QStringList text;
    std::uint32_t bold = 0, coloured = 0;
    QRgb colour = qRgb(255, 0, 0);

    explicit ListLine(int columns);
    ListLine& Set(int col, const QString& t)
    {
        text[col] = t;
        return *this;
    }
};

// How a list reads a run kept in a work table and turns its rows into list lines: the rows a
// page at a time in the list's order, each row its lines, and the closing lines after the
// last. It carries what the lines after a row need of the rows before it (running totals, the
// headings due), so that a copy taken before a page makes that page's lines again. With `out`
// null only the count of lines is told, no text is made.
class RunLines {
public:
    virtual ~RunLines() = default;
    virtual std::unique_ptr<RunLines> CopyLines() const = 0;
    // The work table of the run: a run still being written there (lib::WorkRunFill) is
    // written on as far as the list reads, `ahead` rows past them (pageRows: the list's page).
    virtual QString Table() const = 0;
    virtual int WriteAhead(int pageRows) const { return pageRows; }
    // At most `limit` rows of the run of the key after the row `after` (0: from its first
    // one), their lines made; `after` becomes the last row read and `lines` grows by the lines
    // made. Returns the rows read. Throws db::DbError.
    virtual int Read(db::Connection& work, std::int64_t key, int limit, std::int64_t& after, int& lines,
                     std::vector<ListLine>* out) = 0;
    virtual int End(std::vector<ListLine>* out) = 0;
    // A part of the run that failed to be written as the list read on (the rows before it are
    // listed): true when it showed its own box, else the list's failure takes it.
    virtual bool WriteFailed(const lib::LibError&) { return false; }
};

// A book's lines (ActLedg): each row its lines (a voucher's line, its narration and cheque,
// the balances of a day or month before it), and the closing lines after the last.
class BookLines : public RunLines {
public:
    virtual std::unique_ptr<BookLines> Clone() const = 0;
    virtual int Row(const BookRow& r, std::vector<ListLine>* out) = 0;

    std::unique_ptr<RunLines> CopyLines() const final { return Clone(); }
    QString Table() const final;
    int WriteAhead(int pageRows) const final;
    int Read(db::Connection& work, std::int64_t key, int limit, std::int64_t& after, int& lines,
             std::vector<ListLine>* out) final;
};

// A run shown in a list (a book's, the stock ledger's) as the clerk looks through it. The list knows of the run the
// lines before the farthest point it was scrolled to (a count and, every page of rows, where
// the page starts and what its lines carry over); it holds the texts of only a few pages, the
// ones around the rows in view, read again from the run when scrolled back to. The next pages
// are read as the list comes near its end, all of them when something needs every line (a
// print). A run still being written (lib::WorkRunFill) is written on as far as the list reads; the
// closing lines come after its last row. A read that fails goes to `failed` and ends the list.
//
// A list may keep the run it shows: its criteria window closing or running again hands the
// run (and its fill, while it writes) to the list reading it, and the run is deleted behind
// once the list shows another or closes. Nothing here reads a row the view does not ask for.
class BookListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kPageRows = 100;   // rows of a page: more than a screen
    static constexpr int kKeptPages = 4;    // pages whose lines are held at a time

    BookListModel(std::initializer_list<ListColumn> columns, std::function<void(const lib::LibError&)> failed,
                  QObject* parent);
    ~BookListModel() override;

    // The run of the key from its first row, its lines made by `lines`; a run kept before is
    // deleted behind.
    void Start(std::int64_t key, std::unique_ptr<RunLines> lines);
    // The rows of a page from the next Start on (kPageRows unless set).
    void SetPageRows(int rows) { pageRows_ = std::max(rows, 1); }
    int PageRows() const { return pageRows_; }
    std::int64_t Key() const { return key_; }
    const std::vector<ListColumn>& Columns() const { return columns_; }
    // The next pages, more at a time the further the list has been read (the view asks as its
    // scroll bar comes within a screen of its end).
    void More();
    // Every line of the run known (the whole run read once, page by page).
    void FetchAll();
    bool Done() const { return done_; }
    // The text of a line's cell ("" outside the lines known).
    QString Text(int line, int col) const;
    // A line known, its texts made if the list does not hold them (nullptr outside the lines
    // known or where the run is gone); valid until the next line asked for.
    const ListLine* LineAt(int line) const;
    // Each line whose texts the list holds now.
    void ForHeld(const std::function<void(const ListLine&)>& visit) const;
    // Lines whose texts were made since the program began (what a view's reads cost), and the
    // rows of runs read for them and for counting the lines.
    static std::int64_t LinesMade();
    static std::int64_t RowsRead();

    // The run of the key is about to be replaced or deleted by its criteria window: a list
    // showing it keeps it (and its fill, which is taken from `fill`). False when no list shows
    // it; the caller then deletes it.
    static bool KeepRun(std::int64_t key, std::unique_ptr<BookRunFill>& fill);
    // A run deleted behind the clerk's keys, a part at a time.
    static void DeleteBehind(std::int64_t key);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    struct Page;
    struct Held;
    // Reads on from the farthest row known, `pages` pages (all that are left when negative).
    void Discover(int pages);
    const std::vector<ListLine>& Lines(int page) const;
    int PageOf(int line) const;
    void DropKept();

    std::vector<ListColumn> columns_;
    std::function<void(const lib::LibError&)> failed_;
    std::int64_t key_ = 0;
    bool kept_ = false;                              // the list deletes the run when done with it
    std::unique_ptr<BookRunFill> fill_;              // the kept run's fill, while it writes
    std::vector<Page> pages_;
    std::unique_ptr<RunLines> tail_;                 // what the lines after the last row read carry
    int pageRows_ = kPageRows;
    bool books_ = false;                             // a book's run (ActLedg), which a list may keep
    std::int64_t last_ = 0;                          // the rowid of the row read last
    std::int64_t rowsRead_ = 0;
    int lines_ = 0;
    bool done_ = true;
    mutable std::vector<Held> held_;                 // the pages' texts held, the latest used last
};

// A book's list: the view over its model, set up as SetUpBookList sets up a list widget.
void SetUpBookView(QTreeView* view, BookListModel* model);
// Fits the view's shown columns to their captions and the lines in view (never narrower).
void FitBookView(QTreeView* view);
// "&Print" of a book's list: every line of the run (read whole) printed as PrintListInMode
// prints a list.
bool PrintBookInMode(QTreeView* view, BookListModel* model, const QRadioButton* text, const QRadioButton* graphics);

} // namespace books
