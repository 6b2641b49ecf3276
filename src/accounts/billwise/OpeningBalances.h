#pragma once
// The opening balances of a company year (OpBal, year file), one cost centre at a time: the
// accounts' debit and credit amounts with remarks, the cost centre's opening stock value
// (account 14, "Closing Stock Value") and the difference booked to account 13, "Opening
// Balance Difference", so the rows of a cost centre add up to 0. A party's opening balance is
// its opening bill-wise item (DocId -1, no prefix, number 0), carrying the net of its rows of
// every cost centre.
//
// A save of a cost centre renews the opening items of the parties it had and has. Each one is
// settled first in the bill-wise window (the shared bill-wise step, BillWiseStep.h), one party
// after another, while no transaction is open: a new item lists the party's open items of the
// other side allocated oldest first, an item saved before its own allocations as stored. Then
// one transaction on the year file replaces the cost centre's rows and writes every party's
// rows as settled:
//
//   std::optional<std::vector<OpeningItemRows>> items = SettleOpeningItems(save);
//   if (!items) return;                                        // its box was shown
//   lib::Result<> r = SaveOpeningBalances(year, master, save, *items);

#include "accounts/billwise/BillWise.h"
#include "accounts/billwise/BillWiseStep.h"
#include "lib/Result.h"

#include <QDate>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace db {
class Connection;
}

namespace billwise {

inline constexpr std::int32_t kDiffAccount = 13;    // "Opening Balance Difference"
inline constexpr std::int32_t kStockAccount = 14;   // "Closing Stock Value"

// One row of the window's grid.
struct OpBalLine {
    QString code;                      // ActUsrCode1
    QString name;                      // ActName
    double amount = 0;                 // always positive
    QString drCr = QStringLiteral("Dr");   // anything but "Cr" is a debit
    QString remark;
    std::int32_t actId = 0;

    bool IsCredit() const { return drCr == QLatin1String("Cr"); }
    // The signed amount as stored: debit positive, credit negative.
    double Signed() const { return IsCredit() ? -amount : amount; }
};

struct OpTotals {
    double dr = 0;
    double cr = 0;
    double diff = 0;   // credits less (debits + stock): what account 13 takes
};

// The totals of the lines (the window's labels) and the difference with the stock value.
OpTotals CalcOpTotals(const std::vector<OpBalLine>& lines, const QString& stockText);

// An account of the company found by code or by name (trimmed, any case).
struct AccountRef {
    std::int32_t actId = 0;
    QString code;
    QString name;
};
// Throw db::DbError.
std::optional<AccountRef> AccountByCode(db::Connection& master, std::int32_t newId, const QString& code);
std::optional<AccountRef> AccountByName(db::Connection& master, std::int32_t newId, const QString& name);

// Adds account 13 to the company's master when missing ("OPENING BALANCE DIFFERENCE", group
// 19). Throws db::DbError.
void EnsureDiffAccount(db::Connection& master, std::int32_t newId, std::int32_t oldId, std::int32_t locId,
                       std::int32_t userId);
// Adds account 14 when missing ("Closing Stock Value", code CLSTK, group 19), in a
// transaction of its own. Throws db::DbError.
void EnsureOpAccounts(db::Connection& master, std::int32_t newId, std::int32_t oldId);

// The cost centre of the company by name (0 when none). Throws db::DbError.
std::int32_t CostIdByName(db::Connection& master, std::int32_t newId, std::int32_t locId, const QString& name);

// What a shown cost centre holds: its rows but accounts 13 and 14 in stored order, and the
// stock value booked to account 14 ("" when none). Throws db::DbError.
struct OpBalSheet {
    std::vector<OpBalLine> lines;
    QString stockText;
};
OpBalSheet LoadOpBal(db::Connection& year, db::Connection& master, std::int32_t newId, std::int32_t oldId,
                     std::int32_t costId);

// The value of the cost centre's opening stock (OpStk: sum of Qty * Rate) as plain text, ""
// when it has none. Throws db::DbError.
QString OpStockValue(db::Connection& year, std::int32_t newId, std::int32_t oldId, std::int32_t costId);

struct OpBalSave {
    std::int32_t newId = 0, oldId = 0, locId = 1;
    std::int32_t costId = 0;
    std::int32_t userId = 0;
    QString sttsId = QStringLiteral("1");
    QDate yearStart;   // DocDate of the rows, DocDate and DueDate of the opening items
    std::vector<OpBalLine> lines;   // the grid's rows with an account
    QString stockText;
};

// Titles of the save's boxes.
inline const QString kOpBalSavedText = QStringLiteral("Records Saved.");
// The refusal of a save whose parties' balances another computer changed after they were
// settled.
inline const QString kOpBalChangedText =
    QStringLiteral("The opening balances of these parties were changed on another computer meanwhile. "
                   "Please show the cost centre again and save it.");

// The opening item of a party that keeps bill-wise items, as the save of a cost centre makes it.
struct OpeningItem {
    // The party's opening identity (DocId -1, no prefix, number 0, the year's first day, due
    // the same day) with the side and amount of the net of its rows of every cost centre once the
    // cost centre's rows are the save's; amount 0: the party has no opening item then.
    DocKey key;
    // It has an opening item now (of either side).
    bool saved = false;
    // The side of the item it has now when that is not the key's side (the item is released
    // and made anew); "" when it has none or only the key's side.
    QString otherSide;
};

// The parties whose opening items a save renews: each party of the cost centre's stored rows
// and of the save's lines that keeps bill-wise items, in account order. Read before the save,
// with no transaction open. Throws db::DbError.
std::vector<OpeningItem> OpeningItems(db::Connection& year, db::Connection& master, const OpBalSave& save);

// A party's opening item with its bill-wise rows as settled.
struct OpeningItemRows {
    OpeningItem item;
    BillWiseRows rows;
};

// Before the save, with no transaction open: OpeningItems, each with a net settled in the
// bill-wise window (modal, one party after another; an item saved before and now 0 is released
// without it). Nothing when a read failed or a listing was refused (the box is shown).
std::optional<std::vector<OpeningItemRows>> SettleOpeningItems(const OpBalSave& save);
// The rows of the settled items, for SaveWithBillWise.
std::vector<const BillWiseRows*> RowsOf(const std::vector<OpeningItemRows>& settled);

// Replaces the cost centre's rows by the lines, the row of account 13 (when the difference is
// not 0) and of account 14 (when the stock value is above 0), and writes the settled opening
// items. One transaction: a failure leaves the previous rows and comes back as the save's
// refusal. The parties and their nets are read again inside it: items that no longer match
// (another computer changed the balances since they were settled) are refused with
// kOpBalChangedText and nothing is written.
lib::Result<> SaveOpeningBalances(db::Connection& year, db::Connection& master, const OpBalSave& save,
                                  const std::vector<OpeningItemRows>& items);

} // namespace billwise
