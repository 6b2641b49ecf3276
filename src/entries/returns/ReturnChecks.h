#pragma once
// The checks of a return before its save (ValidateDoc): the header (party, number, godown),
// that it has lines, each line's amount (sales return) and total and, on the purchase return,
// a batch held by two lines, then the gross, net and due date and the purchase return's dated
// batch balance (the save tests the balance again inside its transaction). And the checks a
// key typed on a line's cell goes through before its editor opens.

#include "entries/returns/ReturnDoc.h"
#include "lib/Result.h"

#include <QDate>

namespace entries {

// A key typed on a cell of a line, refused before any editor opens: what the refusal shows
// and whether the godown box (not the grid) takes the focus.
struct KeyRefusal {
    lib::Refusal box;
    bool toGodown = false;
};

// The line checks a key on column col of the kind's grid goes through, in this order: the
// purchase return needs a godown; from the batch column on the line needs a product; the
// sales return takes nothing beyond the expiry of a medicine expired more than three months
// before the return date; from column 7 on the quantity may not be zero; from the discount
// per cent on the amount may not be zero; on the purchase return from the tax type on the
// amount may not equal the discount. line is nullptr on the empty entry row.
std::optional<KeyRefusal> ReturnKeyRefusal(const ReturnKind& kind, const SalesLine* line, int col,
                                           std::int32_t gdnId, const QDate& docDate);

// The check of a line the cursor leaves (VldRowAmt): a line with a product and a total of 0 or
// less (on the sales return also an amount of 0 or less) keeps the cursor. nullptr (the empty
// entry row) always passes.
std::optional<lib::Refusal> ReturnRowRefusal(const ReturnKind& kind, const SalesLine* line);

// The first refusal, focusing the control it names; none when the return may be saved.
// Throws db::DbError.
std::optional<lib::Refusal> ValidateReturn(const ReturnDoc& doc, const ReturnKeys& keys, bool docNoEmpty);

} // namespace entries
