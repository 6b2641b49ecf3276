#pragma once
// A standard sales bill made from one standard delivery challan, typed by its prefix and
// number into the bill's "DC No" box: the challan's header details and all its lines come into
// the bill, the bill holds the challan (header.dcgrn, written into SP.DCGRN) and moves no stock
// of its own ("Don't Update Stock"), the challan having moved it. Emptying the box again takes
// the pulled lines out with the link, so the challan's stock does not leave twice.

#include "entries/stdsales/StdBill.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

namespace entries {

// The challan of the open company and year whose prefix and number joined (trimmed, any case)
// equal the text typed; 0 when there is none. Throws db::DbError.
std::int32_t FindStdChallan(const QString& typed);

enum class PullOutcome {
    Emptied,     // the box holds no challan: the link and the pulled lines went
    NotFound,    // the text names no challan: kept as typed, no link
    Refused,     // billed already, or another party's and the user said No: nothing changed
    NoLines,     // a challan without lines: no link
    Pulled,      // the challan is in the bill
};

struct PullResult {
    PullOutcome outcome = PullOutcome::NotFound;
    std::optional<lib::Refusal> box;   // the box of a refusal, to show
};

// The question asked when the challan is another party's; true to copy it all the same.
using AskOtherParty = std::function<bool(const QString& question)>;

// The box left with the text of header.dcNo: the pull (TxtDcNo_Validate). billSpId: the bill on
// the window (0 for a new one). The footer follows the copied lines (StdCalcTotals with
// rounding). Throws db::DbError.
PullResult PullStdChallan(SalesBill& bill, const StdOptions& o, std::int32_t billSpId, const AskOtherParty& ask,
                          const StdRounding& rounding);

} // namespace entries
