#pragma once
// A run of a work table of DataWork.mdb written a window at a time, so that a report's first
// screen shows before the whole period is read: the first window at once, the next ones,
// each twice the size of the one before up to a limit, as the report needs them or behind
// its first screen. Each window is read from the year (one statement, nothing left open
// between windows) and written in a transaction of its own; the windows, one after another,
// write the rows of the whole run in its order. The run's key is taken with the first
// window (NewRunKey), in its transaction; the previous runs of the window are deleted behind
// it (a short one with the first window), and whatever of them is left goes when the fill
// does. Nothing here shows a box.
//
// A kind of run derives from it and tells how a window is read and written (Window) and,
// where it has one, what the run writes before its first window (Open).

#include <QString>
#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

namespace db {
class Connection;
}

namespace lib {

class WorkRunFill {
public:
    static constexpr int kDeletePart = 20000;   // rows of a previous run deleted at a time
    static constexpr int kSmallRun = 500;       // a previous run deleted with the first window
    // The rows a report reads at once for its first page (report::Report): a first window of
    // a run on the screen that holds them lets the page be laid out without a second window.
    static constexpr int kReportFirstRows = 80;

    virtual ~WorkRunFill();
    WorkRunFill(const WorkRunFill&) = delete;
    WorkRunFill& operator=(const WorkRunFill&) = delete;

    // The run's key, taken with the first window; 0 before it.
    std::int64_t Key() const { return key_; }
    // Every row of the run is written.
    bool Whole() const { return whole_; }
    // A window failed: the rows before it stay, no more are written.
    bool Failed() const { return failed_; }
    std::int64_t Written() const { return written_; }

    // A new run's start: its first window, or (whole) the whole run. A first window of fewer
    // than `firstRows` rows (a screen's first page asks that many) is followed by the next ones
    // in its transaction until they are written; a kind of run whose windows end at a unit of
    // its own (a voucher) may end its first window at the first such end past them
    // (FirstRows()). Throws db::DbError: nothing of the new run stays and its previous runs
    // are kept (no longer deleted).
    void Start(bool whole, std::int64_t firstRows = 0);
    // Writes the next window (the first with what Open writes). Throws db::DbError: the
    // window's rows are rolled back and the fill ends (Failed()).
    void Step() { step(0); }
    // Windows while `more` holds (asked after each; at least one when it holds at first), or
    // until the run is whole, in one transaction: a window that throws is rolled back and
    // the ones before it stay (as with Step()); a commit that fails takes this call's windows
    // with it. Throws db::DbError, the fill then ends (Failed()).
    void StepWhile(const std::function<bool()>& more);
    // Windows until at least `rows` rows are written, or the run is whole.
    void FillTo(std::int64_t rows);
    void FillAll() { FillTo(std::numeric_limits<std::int64_t>::max()); }
    // A part of the previous runs' deletion; false once they are gone. Throws db::DbError.
    bool DeleteStep();
    // The previous runs not yet deleted, left to the caller.
    std::vector<std::int64_t> TakeDeletes();
    // More runs to delete behind this one.
    void AddDeletes(const std::vector<std::int64_t>& keys);

    // The live fill of the run of the key in the table (nullptr for none).
    static WorkRunFill* Of(const QString& table, std::int64_t key);

protected:
    // table, keyColumn: the work table and its run key column; oldKeys: the window's previous
    // runs (0s ignored); windows from firstWindow up to largestWindow, in what Window counts.
    WorkRunFill(db::Connection& dataWork, QString table, QString keyColumn, std::vector<std::int64_t> oldKeys,
                int firstWindow, int largestWindow);

    // What the run writes before its first window, under Key() (inside the first window's
    // transaction). Throws db::DbError.
    virtual void Open() {}
    // Writes the run's next window of about `size` (the first when called the first time)
    // under Key(), counting each row it writes through Wrote(); true once the run is whole.
    // Throws db::DbError.
    virtual bool Window(int size) = 0;
    void Wrote() { ++written_; }
    // While the first window of a start that asked for `firstRows` is written, those rows; 0
    // otherwise. The window may end once the run holds them, at the end of a unit of its own.
    std::int64_t FirstRows() const { return opened_ ? 0 : firstRows_; }

    db::Connection& dataWork_;

private:
    // Step(), the first window followed by more until `firstRows` rows are written.
    void step(std::int64_t firstRows);

    QString table_, column_;
    std::vector<std::int64_t> deletes_;
    std::int64_t key_ = 0;
    std::int64_t written_ = 0;
    std::int64_t firstRows_ = 0;
    int window_, largest_;
    bool opened_ = false, whole_ = false, failed_ = false;
};

} // namespace lib
