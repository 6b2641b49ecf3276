#pragma once
// The bills adjustment form's work on the bill-wise tables (BillWise.h), without its window:
// a party's unadjusted debit and credit items and its adjusted items, the adjustments of one
// item, settling a chosen item by items of the other side, and removing adjustments.
//
// Settling and removing are each one transaction on the year connection; a failure rolls
// back and comes back as a refusal with the bill-wise save's box. The amounts settled are
// read again under the write lock, so an item another computer has settled meanwhile is
// refused rather than settled below nothing.

#include "accounts/billwise/BillWise.h"

#include <QStringList>

namespace billwise {

// A line of one of the form's lists.
struct ListItem {
    std::int64_t id = 0;   // AgA1Id (for an adjustment, AgA2Id)
    QDate date;
    QString docNo;         // DocPref followed by DocNo; "" for an opening item
    QString type;          // GetDocType(DocId)
    Paise amount = 0;      // what the list shows (and the user may lower)
    Paise oriAmt = 0;      // the amount it may not exceed
};

struct PartyItems {
    std::vector<ListItem> debits;     // open items of side "1": pending in amount and oriAmt
    std::vector<ListItem> credits;    // open items of side "2"
    std::vector<ListItem> adjusted;   // items that carry adjustments: the adjusted sum, DocAmt
    Paise totDr = 0, totCr = 0;
    // Items adjusted beyond their amount: "Negative differnce found for <DocPref><DocNo>".
    QStringList negatives;
};

// The party's items of the company and year, oldest first. Throws db::DbError.
PartyItems LoadPartyItems(db::Connection& year, std::int32_t newId, std::int32_t oldId, std::int32_t actId);

// The adjustments made against an item, oldest first: the adjusting document and its AdjAmt.
// Throws db::DbError.
std::vector<ListItem> AdjustmentsOf(db::Connection& year, std::int32_t newId, std::int64_t agA1Id);

// The accounts that keep bill-wise items, by name: every account of the company whose group
// type is none of CASH, BANK, EXPN, PURC, SALE and INCO. Throws db::DbError.
struct PartyEntry {
    std::int32_t actId = 0;
    QString name;
};
std::vector<PartyEntry> BillWiseParties(db::Connection& master, std::int32_t newId);
// The party of a code or a name (trimmed, any case): its id, name and code; id 0 when the
// company has no such account, or when the account keeps no bill-wise items (then
// notBillWise). Throws db::DbError.
struct PartyMatch {
    std::int32_t actId = 0;
    QString name;
    QString code;
    bool notBillWise = false;
};
PartyMatch PartyByCode(db::Connection& master, std::int32_t newId, const QString& code);
PartyMatch PartyByName(db::Connection& master, std::int32_t newId, const QString& name);

// One item of the other side and how much of it settles the chosen item.
struct Settling {
    std::int64_t agA1Id = 0;
    Paise amount = 0;
};

// Settles the chosen item (of side chosenSide, showing chosenAmount) by the settling items:
// each settling document gets its adjustment of the chosen item (its stored one for that item
// grows), and its own item shrinks by the amount, going at 0.
lib::Result<> SettleItem(db::Connection& year, std::int32_t newId, std::int32_t locId, const QString& chosenSide,
                         std::int64_t chosen, Paise chosenAmount, const std::vector<Settling>& settling);

// Removes every adjustment made against the items, or the adjustments named, each amount
// going back to its adjusting document's own item.
lib::Result<> RemoveItemAdjustments(db::Connection& year, std::int32_t newId, std::int32_t locId,
                                    const std::vector<std::int64_t>& agA1Ids);
lib::Result<> RemoveAdjustments(db::Connection& year, std::int32_t newId, std::int32_t locId,
                                const std::vector<std::int64_t>& agA2Ids);

} // namespace billwise
