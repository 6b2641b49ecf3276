#pragma once
// What a committed cell of the sales-with-sales-account grid does to its line, without
// widgets: the product chosen by code or by name (its first unit, quantity 1, the sales rate
// of the rate lists for the party, the batch flag), the batch the picker gave, the unit, and
// the line's sales account by code or by name (accounts of group type SALE). Each refusal
// carries its box; the window shows it and keeps the editor open.

#include "entries/document/SalesLineEntry.h"
#include "entries/salesacct/SalesAcctDoc.h"
#include "entries/salesacct/frmPhrmQty.h"

namespace entries {

// The company's product of that name (trimmed, any case); 0 when none.
std::int32_t FindPrdByName(const QString& name, LineErrors& errors);

// A product another line (not `index`) holds: "This product is already selected!".
std::optional<lib::Refusal> ProductTaken(const SalesAcctDoc& doc, size_t index, std::int32_t prdId);

// The product onto the line: code and name (the one typed as typed, the other from the
// master), its first unit, quantity 1.00, the sales rate for the party on the bill's date,
// its batch flag; a discount per cent standing in the line stays. The batch fields are
// cleared.
void FillProduct(SalesAcctLine& l, const ProductChoice& product, const SalesHeader& h, EntryBy by, const QString& typed);

// The batch the picker gave: number, expiry, balance, and the whole balance as the quantity.
void TakeBatch(SalesAcctLine& l, const SalesAcctBatchPick& pick);

// The unit typed (one of the product's units, trimmed, any case): "The following Unit not
// found in master." + line break + the text. Quantity and rate stay.
std::optional<lib::Refusal> SetLineUnitName(SalesAcctLine& l, const QString& typed, LineErrors& errors);

// The line's sales account by its code or by its name. An empty text clears it.
std::optional<lib::Refusal> SetLineAccountByCode(SalesAcctLine& l, const QString& code);
std::optional<lib::Refusal> SetLineAccountByName(SalesAcctLine& l, const QString& name);

// The header sales account by code or name (type 120): the same look-ups, with the header's
// boxes ("There is no party with this code." / "There is no account with this name." +
// line break + " Do you want to add new one?" is the window's question).
std::int32_t SalesAccountByCode(const QString& code);
std::int32_t SalesAccountByName(const QString& name);

} // namespace entries
