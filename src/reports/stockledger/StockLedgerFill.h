#pragma once
// A stock ledger's run written a part at a time (lib::WorkRunFill), so that its first screen
// shows before the whole period is read: the first part (the opening and about a screen of
// lines) at once, the next ones as the report reads on. Each part is computed by the run's
// cursor (the running balance and the lots carried from part to part) and written into
// StkLdgr, with its lots into TempStkRate; the rows, their keys (TempId, counting from 1) and
// their order are those of the whole run written at once. Nothing here shows a box.

#include "lib/WorkRunFill.h"
#include "reports/stockledger/StockLedgerBuild.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace stockledger {

class StkLdgrFill : public lib::WorkRunFill {
public:
    static constexpr int kFirstPart = 48;        // rows of the first part: a list's first page
    // A report's: the rows a report reads at once for its first page, so that the page is
    // laid out without a second part written before it.
    static constexpr int kFirstReportPart = lib::WorkRunFill::kReportFirstRows;
    static constexpr int kLargestPart = 6144;

    using MakeCursor = std::function<std::unique_ptr<LedgerCursor>(const RunNames&)>;

    // The cursor is made over the fill's own names; nothing is read or written before the
    // first Step(). oldKey: the window's previous run. firstPart: the rows of the first part.
    StkLdgrFill(db::Connection& dataWork, RunNames names, const MakeCursor& cursor, std::int64_t oldKey,
                int firstPart = kFirstPart);
    ~StkLdgrFill() override;

    // lib::WorkRunFill's, with the rest of a whole run in one part (one statement on the
    // year, not parts of growing size).
    void Start(bool whole);
    void FillAll();

protected:
    void Open() override;
    bool Window(int size) override;

private:
    const RunNames names_;
    std::unique_ptr<LedgerCursor> cursor_;
    std::unique_ptr<LedgerWriter> writer_;
    std::int64_t oldKey_;
    bool rest_ = false;
};

} // namespace stockledger
