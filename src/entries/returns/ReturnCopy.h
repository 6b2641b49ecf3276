#pragma once
// The sales return's copy of the wholesale bill whose goods come back ("Old Bill No :"): the
// bill found by its prefix and number written together, its party, godown, cost centre, date,
// footer boxes and lines; a line whose medicine expired more than three months before the
// return is left out and named, the others get the near-expiry deduction on their discount.

#include "entries/document/SalesLineRules.h"
#include "entries/returns/ReturnDoc.h"

#include <QStringList>
#include <optional>

namespace entries {

// The discount per cent added to a returned line by its expiry: 30 when the expiry lies within
// three calendar months either side of the return date, or the line has none; else 0.
double ExpiryDiscRate(const QDate& expiry, const QDate& returnDate);

// The expiry typed on a sales-return line sets its discount per cent by the months from the
// return date to the expiry: more than three after, 0; within three either side, 30; more than
// three before, 100 with rate and amount 0 (nothing of it is credited). The discount value,
// tax and total follow by the line rules. A line without a valid expiry is left as it is.
void ApplyExpiryDeduction(SalesLine& l, const QDate& returnDate, const LineCtx& ctx, LineErrors& errors);

// The wholesale bill (93) of the open company and year whose upper-cased trimmed prefix
// followed by its number is the trimmed upper-cased text typed ("a7" finds A/7, "A 7" nothing);
// 0 when none. Throws db::DbError.
std::int32_t FindReturnedBill(const QString& typed);

struct CopiedBill {
    std::int32_t spId = 0;
    std::int32_t partyId = 0;
    std::int32_t gdnId = 0;
    std::int32_t costId = 0;
    QDate billDate;
    double box[kChgBoxCount] = {};      // the footer boxes copied (discount, tax, add and less other)
    std::vector<SalesLine> lines;       // in the bill's line order, the expired ones left out
    QStringList expired;                // the names of the products left out, in order
};

// The bill's header and lines as a return of it on returnDate takes them. Throws db::DbError.
CopiedBill ReadReturnedBill(std::int32_t spId, const QDate& returnDate);

// The box of a product left out: "Can't return. Following Medicine is expired before 3
// months." and the name between apostrophes.
lib::Refusal ExpiredRefusal(const QString& product);

// The copy onto the return: header, footer boxes and lines (replacing the lines there), then
// the totals.
void ApplyCopy(ReturnDoc& doc, const CopiedBill& bill, const SalesOptions& options);

} // namespace entries
