#include "lib/WorkRunFill.h"

#include "lib/LibErrors.h"
#include "lib/RunKeys.h"
#include "platform/db/Connection.h"
#include "lib/WorkTransaction.h"

#include <algorithm>
#include <exception>
#include <utility>

namespace lib {

namespace {

// The fills of runs not yet deleted.
std::vector<WorkRunFill*>& LiveFills()
{
    static std::vector<WorkRunFill*> fills;
    return fills;
}

} // namespace

WorkRunFill::WorkRunFill(db::Connection& dataWork, QString table, QString keyColumn, std::vector<std::int64_t> oldKeys,
                         int firstWindow, int largestWindow)
    : dataWork_(dataWork), table_(std::move(table)), column_(std::move(keyColumn)), deletes_(std::move(oldKeys)),
      window_(firstWindow), largest_(largestWindow)
{
    std::erase(deletes_, 0);
    LiveFills().push_back(this);
}

WorkRunFill::~WorkRunFill()
{
    std::erase(LiveFills(), this);
    // The previous runs go now if they have not gone behind.
    for (std::int64_t key : deletes_)
        Attempt([&] { DeleteWorkRun(dataWork_, table_, column_, key); });
}

WorkRunFill* WorkRunFill::Of(const QString& table, std::int64_t key)
{
    for (WorkRunFill* f : LiveFills())
        if (f->key_ == key && key != 0 && f->table_ == table)
            return f;
    return nullptr;
}

void WorkRunFill::Start(bool whole, std::int64_t firstRows)
{
    try {
        if (whole)
            FillAll();
        else
            step(firstRows);
    } catch (...) {
        deletes_.clear();
        Attempt([&] { DeleteWorkRun(dataWork_, table_, column_, key_); });
        throw;
    }
}

void WorkRunFill::step(std::int64_t firstRows)
{
    if (whole_ || failed_)
        return;
    bool whole = false;
    const std::int64_t writtenBefore = written_;
    firstRows_ = firstRows;
    try {
        WorkTransaction tr(dataWork_);
        if (!opened_) {
            // The run's key is taken in the first window's transaction. Leftovers under it go
            // first; a previous run of a few rows goes with them, a longer one behind the
            // first screen.
            key_ = NewRunKey(dataWork_, table_);
            const QString deleteRun = QStringLiteral("Delete from %1 where %2 = ?").arg(table_, column_);
            dataWork_.Execute(deleteRun, {key_});
            std::vector<std::int64_t> later;
            for (std::int64_t old : deletes_) {
                if (dataWork_.OpenRecordset(QStringLiteral("Select count(*) from (Select 1 from %1 where %2 = ? limit ?)")
                                                .arg(table_, column_),
                                            {old, kSmallRun})[0]
                        .toInt() < kSmallRun)
                    dataWork_.Execute(deleteRun, {old});
                else
                    later.push_back(old);
            }
            Open();
            deletes_ = std::move(later);
        }
        whole = Window(window_);
        // A first window short of the screen's first page (an account on few of the year's
        // vouchers) goes on in the same transaction: one commit before the first screen.
        while (!opened_ && !whole && written_ < firstRows) {
            window_ = std::min(window_ * 2, largest_);
            whole = Window(window_);
        }
        tr.Commit();
    } catch (...) {
        failed_ = true;
        written_ = writtenBefore;   // the windows' rows rolled back
        if (!opened_)
            key_ = 0;   // given back with the first window's rollback
        throw;
    }
    opened_ = true;
    whole_ = whole;
    window_ = std::min(window_ * 2, largest_);
}

void WorkRunFill::StepWhile(const std::function<bool()>& more)
{
    if (whole_ || failed_ || !more())
        return;
    const std::int64_t writtenBefore = written_;
    const bool openedBefore = opened_;
    std::exception_ptr windowFailure;
    try {
        // Each window a savepoint inside the one transaction: a run written whole commits
        // once, not once a window.
        WorkTransaction tr(dataWork_);
        try {
            do
                Step();
            while (!whole_ && more());
        } catch (...) {
            windowFailure = std::current_exception();
        }
        tr.Commit();
    } catch (...) {
        failed_ = true;
        written_ = writtenBefore;
        if (!openedBefore) {
            opened_ = false;
            key_ = 0;   // given back with the rollback
        }
        throw;
    }
    if (windowFailure)
        std::rethrow_exception(windowFailure);
}

void WorkRunFill::FillTo(std::int64_t rows)
{
    StepWhile([&] { return written_ < rows; });
}

bool WorkRunFill::DeleteStep()
{
    while (!deletes_.empty()) {
        WorkTransaction tr(dataWork_);
        const int gone = dataWork_.Execute(
            QStringLiteral("Delete from %1 where rowid in (Select rowid from %1 where %2 = ? limit ?)").arg(table_, column_),
            {deletes_.front(), kDeletePart});
        tr.Commit();
        if (gone > 0)
            return true;
        deletes_.erase(deletes_.begin());
    }
    return false;
}

std::vector<std::int64_t> WorkRunFill::TakeDeletes()
{
    return std::exchange(deletes_, {});
}

void WorkRunFill::AddDeletes(const std::vector<std::int64_t>& keys)
{
    for (std::int64_t key : keys)
        if (key != 0)
            deletes_.push_back(key);
}

} // namespace lib
