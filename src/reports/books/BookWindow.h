#pragma once
// The criteria window of an account book (the ledger, the cash book and the bank book): an
// account, a period and a cost centre; Ok checks them, builds the run into ActLedg under a
// new key and hands it to the screen (the book's list window), the printer (the text page
// sent to the port, or drawn pages / the ledger's template) or a file (the text page).
// A failure while building shows its box and ends the run: nothing is written, shown or
// printed. Closing the window deletes its run; a list window still open keeps the run it shows
// and deletes it when done with it.
// On screen the list shows the run's first window while the rest is written behind it (a
// slice at a time between the clerk's keys), or as far as the list is scrolled; a failure
// behind it shows the build's box and ends the run there, without totals.

#include "reports/books/BookPages.h"
#include "lib/DestinationWindow.h"
#include "lib/LibErrors.h"

#include <QStringList>
#include <cstdint>
#include <memory>
#include <optional>

class QPrinter;
class QTimer;

namespace books {

class BookWindow : public lib::DestinationWindow {
    Q_OBJECT
    Q_PROPERTY(qint64 lngActLedgId READ RunKey)
public:
    // The run key of the window's rows in ActLedg (0 before the first run).
    std::int64_t& lngActLedgId = runKey_;
    qint64 RunKey() const { return runKey_; }

    // The criteria of a run from the window's boxes.
    BookCriteria RunCriteria() const;

    Q_INVOKABLE void Form_Load();

    ~BookWindow() override;

protected:
    BookWindow(Book book, lib::AccountSource accounts, QWidget* parent);

    std::optional<bool> PrintOtherwise() override;
    std::optional<report::Request> ReportRequest() override;

    // The run on screen.
    virtual void ShowOnScreen() = 0;
    // The text page of the run from the start page, and the page file's name.
    virtual QStringList TextLines(const std::vector<BookRow>& rows, int startPage) const = 0;
    virtual QString PageFileName() const = 0;
    // Window Mode: the drawn pages; false after a failure. The ledger previews its template
    // instead (nullopt).
    virtual std::optional<bool> DrawPages(QPrinter& printer, const std::vector<BookRow>& rows, int startPage)
    {
        return std::nullopt;
    }
    // The box of a failed build: named (label, number, description) or coded (the ledger's).
    virtual void ShowBuildFailure(const lib::LibError& err) const;

    Book book_;

private:
    // Builds the run: whole, or its first window with the rest written behind (Behind()).
    bool Build(bool whole);
    void Behind();
    static constexpr int kBehindSliceMs = 15;
    // Hands the run to a list showing it (with the fill while it writes the run); true when
    // one took it.
    bool KeepRunInList();
    std::unique_ptr<BookRunFill> fill_;
    std::vector<std::int64_t> earlierDeletes_;   // earlier runs to delete with the next run
    QTimer* behind_ = nullptr;
    bool PrintText(int startPage);
    bool WriteFile(const QString& path);
};

} // namespace books
