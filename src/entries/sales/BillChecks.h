#pragma once
// The checks of a sales bill before it is saved (BillValid), the batch balance tests they
// make, and the over-issue log (SaveStkLog).
//
// The over-issue question is asked while the bill is checked, before the save begins its
// transaction; an over-issue the user accepts is logged with the save (one StkLog row in
// StockLog.mdb, in the save's transaction), so a save that fails or is refused logs nothing.

#include "entries/sales/SalesBill.h"
#include "lib/Result.h"
#include "platform/db/Connection.h"

#include <QDate>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace entries {

// An over-issue the user accepted.
struct OverIssue {
    QString product;
    double balance = 0;       // the batch's balance at the end of the year (first unit)
    double quantity = 0;      // the quantity issued (first unit, free quantity included)
};

// What the checks hand to the save.
struct BillCheck {
    std::vector<OverIssue> overIssues;
    int line = -1;            // a refusal about a line: its index (the grid's current row)
};

// Asks the over-issue question (Yes and No); true for Yes.
using OverIssueQuestion = std::function<bool(const QString& text, const QString& title)>;

// The checks, in the order of the bill: the date fitted into the year (FitDtInYear shows its
// box) and the due days, the party, the number, the godown, the lines (quantities, totals, and
// for each batch-controlled line that issues more than it did when loaded the batch's balance
// at the year end, where the question is asked, and on the bill date), the net and the due
// date. The first refusal comes back with its box; a refusal whose text is empty is an
// over-issue the user declined (the question was its box). A failing read refuses with the
// box "Validating <number> <description>".
lib::Result<BillCheck> BillValid(SalesBill& bill, const SalesBillKeys& keys, const OverIssueQuestion& ask);

// The bill-date balance tests alone (a line issuing more than when loaded, and every line
// when the date moved before the loaded date), read again inside the save's transaction: a
// batch taken meanwhile by another computer refuses the save. Throws db::DbError.
std::optional<lib::Refusal> CheckBillDateBalances(const SalesBill& bill, const SalesBillKeys& keys, int* line = nullptr);

// The batch's balance in the bill's godown on a date (end of the day), the bill's own stored
// movements of it added back, in the first unit, two decimals. Reads cnYear. Throws.
double BillBatchBalance(const SalesBill& bill, const SalesBillKeys& keys, std::int32_t prdEntId, const QDate& date);
// The batch's balance in a godown at the end of a day with what one document (spId of type
// docId) took from it up to ownUpTo added back, in the first unit, two decimals: the balance a
// document sees beside its own issue. Reads cnYear. Throws.
double BatchBalanceBeside(std::int32_t prdEntId, std::int32_t gdnId, const QDate& date, int docId, std::int32_t spId,
                          const QDate& ownUpTo);

// Writes one over-issue row into StockLog.mdb's StkLog through the save's connection, which has
// it attached as db::schema::StockLog: the next key, the company, its name, the document kind
// ("SALES" from the sales invoice, "DC" from the challan), prefix, number, date (dd-MM-yyyy),
// party, balance, quantity, today's date and time, and the user's name ("" for the built-in
// user). The product is not stored. Throws db::DbError.
void SaveStkLog(db::Connection& cn, const QString& docKind, const QString& prefix, std::int32_t docNo,
                const QDate& docDate, const QString& party, const QString& product, double balance, double quantity);

} // namespace entries
