#pragma once
// The checks of a sales bill before it is saved (BillValid), with the batch tests of an
// outward document (entries/document/OutwardChecks.h).
//
// The over-issue question is asked while the bill is checked, before the save begins its
// transaction; an over-issue the user accepts is logged with the save (one StkLog row in
// StockLog.mdb, in the save's transaction), so a save that fails or is refused logs nothing.

#include "entries/document/OutwardChecks.h"
#include "entries/document/SalesBill.h"
#include "lib/Result.h"
#include "platform/db/Connection.h"

#include <QDate>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace entries {

// What the checks hand to the save.
struct BillCheck {
    std::vector<OverIssue> overIssues;
    int line = -1;            // a refusal about a line: its index (the grid's current row)
};

// The checks, in the order of the bill: the date fitted into the year (FitDtInYear shows its
// box) and the due days, the party, the number, the godown, the lines (quantities, totals, and
// for each batch-controlled line that issues more than it did when loaded the batch's balance
// at the year end, where the question is asked, and on the bill date), the net and the due
// date. The first refusal comes back with its box; a refusal whose text is empty is an
// over-issue the user declined (the question was its box). A failing read refuses with the
// box "Validating <number> <description>". A delivery challan (docId 95) is checked on the
// same frame without the amount and net tests, and two of its lines issuing one batch refuse.
lib::Result<BillCheck> BillValid(SalesBill& bill, const SalesBillKeys& keys, const OverIssueQuestion& ask);

// The balance tests of the lines, read again inside the save's transaction: on the bill date
// (a line issuing more than when loaded, and every line when the date moved before the loaded
// date) and at the year's end (a line issuing more than when loaded, unless the user accepted
// that over-issue, among `accepted`, against a balance the batch still has). A batch another
// computer took meanwhile refuses the save. Throws db::DbError.
std::optional<lib::Refusal> CheckBillBalances(const SalesBill& bill, const SalesBillKeys& keys,
                                              const std::vector<OverIssue>& accepted, int* line = nullptr);

// The batch's balance in the bill's godown on a date (end of the day), the bill's own stored
// movements of it added back, in the first unit, two decimals. Reads cnYear. Throws.
double BillBatchBalance(const SalesBill& bill, const SalesBillKeys& keys, std::int32_t prdEntId, const QDate& date);
} // namespace entries
