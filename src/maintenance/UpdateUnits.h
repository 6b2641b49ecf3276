#pragma once
// The units of work of "Update Database": each runs in a transaction of its own, committed
// whole or rolled back with its box shown, and the update goes on.

#include "platform/db/Connection.h"

#include <QString>
#include <cstdint>
#include <exception>
#include <functional>

namespace maintenance::units {

// The box of a unit that failed: its lead, then the error's description, number and source,
// titled "Information message".
void FailedBox(const QString& lead, const std::exception& e);

// A failure shown as the bill-wise checks show it: the error's description, a line break, its
// source and number, with the given title and icon.
void FailedBox(const std::exception& e, const QString& title, int icon);

// Runs one unit of work in a transaction of its own on cn: committed whole, or rolled back
// with `failed`'s box shown. Answers what the unit counted as changed (0 when it failed).
int Unit(db::Connection& cn, const std::function<void(const std::exception&)>& failed,
         const std::function<int(db::Connection&)>& work);
int Unit(db::Connection& cn, const QString& lead, const std::function<int(db::Connection&)>& work);

// Every adjustment made against the item goes back to its adjusting document's own item (its
// amount added, or a new item made from the adjustment) and is deleted; the item stays. With
// anyParty the adjusting document's item is found whatever its party. A new item's AgA1Ext is
// the item's first 8 characters trimmed and filled to 8, followed by the adjustment's AgA2Ext.
void ReleaseAdjustments(db::Connection& cn, std::int64_t agA1Id, bool anyParty = false);

// The item's adjustments released, then the item deleted. Answers 1.
int RemoveItem(db::Connection& cn, std::int64_t agA1Id);

} // namespace maintenance::units
