#pragma once
// The bill-wise service: a party's open items (AgA1) and the adjustments that settle them
// (AgA2). Every form that posts an amount to a party hands the party's amount of a saved
// document to it; the part that the document applies against the party's open items of the
// other side becomes adjustment rows, the rest the document's own open item.
//
// The document's bill-wise state is a plain value (AdjDoc): listed from the files, changed by
// the allocation rules, checked and saved. No function here shows a box or a window; the
// window FrmBilAdjDoc shows an AdjDoc and calls these, and callers that need no window
// (vouchers, re-posting, tests) call them directly.
//
// Saves. SaveAdjustments, ReleaseDocItems and SaveNegative each run in one db::Transaction on
// the year connection: on their own, or, inside a transaction the caller already holds, as a
// savepoint of it, so a bill's save or deletion can take its bill-wise rows into its own
// transaction. A failure rolls back what the call wrote and comes back as a refusal carrying
// the save's box; the caller shows it (after ending its own transaction). Nothing here waits
// for the user, so a caller gathers the user's allocation first (the window's deferred save)
// and saves inside its transaction.
//
//   billwise::DocKey key = ...;                                // the bill, its party and amount
//   billwise::AdjDoc doc = billwise::ListOpenItems(year, master, key);   // oldest first, allocated
//   ... the user changes doc.rows[i].adjusted through the window ...
//   if (auto r = billwise::SaveAdjustments(year, doc); !r) lib::ShowRefusal(r.refusal());
//
// Amounts are kept in paise, so totals and checks compare exactly; the files hold rupees with
// two decimals, as FmtAmt writes them.

#include "lib/Result.h"
#include "platform/db/Value.h"

#include <QDate>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <unordered_set>
#include <vector>

namespace db {
class Connection;
class DbError;
}

namespace billwise {

using Paise = std::int64_t;

// An amount in rupees as paise, rounded as FmtAmt rounds it to two decimals.
Paise ToPaise(double rupees);
// Paise as rupees, for the files.
double ToRupees(Paise paise);
// FmtAmt of the amount: "1000.00".
QString AmtText(Paise paise);

// Sides of an item or document ("ActEffect").
inline const QString kDebit = QStringLiteral("1");
inline const QString kCredit = QStringLiteral("2");
// The group types of accounts that keep no bill-wise items, as lib::IsActGrpType takes them.
inline const QString kNoBillWiseTypes = QStringLiteral("'CASH', 'BANK', 'INCO', 'EXPN', 'SALE', 'PURC'");

// Whether the account keeps bill-wise items: its group has a type, and not one of
// kNoBillWiseTypes. Read on the master connection; throws db::DbError, so a failed read stops
// the caller rather than passing for an account without items.
bool KeepsBillWise(db::Connection& master, std::int32_t actId);
// The accounts that keep bill-wise items (KeepsBillWise of each), read in one pass.
std::unordered_set<std::int32_t> BillWiseAccounts(db::Connection& master);

// The arguments a caller hands over (PopGrid's): the document's bill-wise identity, its own
// side, the side it settles, its voucher header and its party amount.
struct DocKey {
    std::int32_t newId = 0;       // company
    std::int32_t oldId = 0;       // year
    std::int32_t actId = 0;       // party
    QString svActEff = kDebit;    // the document's own side
    std::int32_t locId = 1;
    std::int32_t docId = 0;       // document type; -1 for an opening balance
    QString docPref;              // as typed; compared trimmed and in any case
    std::int64_t docNo = 0;
    QDate docDate;
    QDate dueDate;
    QString qnActEff = kCredit;   // the side whose items it settles
    std::int64_t file1Id = 0;     // its accounting voucher header (0: none)
    Paise amount = 0;             // the party amount, positive
};

// One open item offered to the document (a row of the window's grid).
struct AdjRow {
    QDate date;               // the item's DocDate
    QString docNo;            // DocPref followed by DocNo; "" for an opening item
    QString type;             // GetDocType of its DocId
    Paise amount = 0;         // open for this document: the item's pending amount, plus for an
                              // adjustment this document already made, that adjustment
    QString drCr;             // "Dr" for an item of side "1", else "Cr"
    Paise adjusted = 0;       // what this document applies to it; the one amount the user edits
    std::int64_t agA1Id = 0;  // the item
    std::int64_t agA2Id = 0;  // this document's stored adjustment of the item (0: none)
    std::optional<Paise> stored;   // that adjustment as stored before the edit (edited documents)
};

// The document's bill-wise state between the listing and the save.
struct AdjDoc {
    DocKey key;
    bool editing = false;       // an edited saved document (status "2"), else a new one
    QString account;            // the party's name
    Paise preAmt = 0;           // new: the amount; edited: the previous bill-wise amount
    Paise total = 0;            // the document's amount
    std::optional<Paise> adjBy; // edited: what other documents applied to its own item
    std::vector<AdjRow> rows;
    bool onAccount = false;     // "Accept Total Amount On Account": every allocation 0, no typing
    std::int32_t grpId = 0;     // the party's account group, read with the listing, written with the rows

    // Sum of the allocations ("Adjusted Against Other Document").
    Paise Adjusted() const;
    // Total less what others applied less the allocations ("Avialable for Adjustment").
    Paise UnAdjusted() const;
    Paise AdjBy() const { return adjBy.value_or(0); }
    // True when others (and its own stored adjustments) applied more than the document's
    // amount: the caller shrinks the rows with SaveNegative instead of showing the window.
    bool NeedsShrink() const { return UnAdjusted() < 0; }
};

// The listings read the party's name and group on the master connection; the saves need no
// connection but the year's, so they run inside a save that holds the master file too.

// Status "1": a new document. The party's items of the side to settle with a pending amount
// above 0, oldest DocDate first, allocated at once (AutoAdjust). Throws db::DbError.
AdjDoc ListOpenItems(db::Connection& year, db::Connection& master, const DocKey& key);

// Status "1" accepted whole on account without the window: what ListOpenItems followed by
// SetOnAccount(doc, true) gives the save (the party's name and group, the amount, every
// allocation 0), without reading the party's open items, which would all stay unallocated.
// Throws db::DbError.
AdjDoc OnAccountItems(db::Connection& master, const DocKey& key);

// Status "2": an edited saved document. Its own adjustments first (as stored), then the
// party's other open items of the side to settle, oldest first, with nothing allocated; what
// others applied to its own item in adjBy. Allocates nothing. Throws db::DbError.
AdjDoc ListEditItems(db::Connection& year, db::Connection& master, const DocKey& key);

// The party's name and group as the listings take them.
struct Party {
    QString account;
    std::int32_t grpId = 0;
};
// The party read through the year's connection, to which the master is attached (inside a
// save or a rebuild on the year: the master's own connection would check its file again).
// Throws db::DbError.
Party AttachedParty(db::Connection& year, std::int32_t actId);
// ListEditItems of a party read already.
AdjDoc ListEditItems(db::Connection& year, const Party& party, const DocKey& key);

// Status "3": removes the document's bill-wise rows. Its own adjustments are deleted (the
// items they settled are open again); every adjustment other documents made against its own
// items goes back to those documents' own items; its own items are deleted.
lib::Result<> ReleaseDocItems(db::Connection& year, const DocKey& key);

// "&Auto Adjust": total less adjBy spread over the rows in order, each row filled up to its
// amount.
void AutoAdjust(AdjDoc& doc);
// "Accept Total Amount On Account" checked: every allocation 0. Unchecking keeps the zeros.
void SetOnAccount(AdjDoc& doc, bool onAccount);
// What the window stores when it is closed without "&Save && Close": a new document all on
// account; an edited one its allocations as listed (the stored ones kept, the rest on
// account).
void ResetToListed(AdjDoc& doc);

// Titles of the window's refusals.
inline const QString kAdjValidationTitle = QStringLiteral("Validation Message");

// The typed allocation of a row, before it is stored: above the row's amount, above the
// document's total, or pushing the allocations above total less adjBy is refused.
lib::Result<> CheckAllocation(const AdjDoc& doc, std::size_t row, Paise value);

// The check before the save ("ChkAdjust"). A refusal names the row it stopped at in the
// result's value (-1 when it concerns no row).
lib::Result<int> ChkAdjust(const AdjDoc& doc);

// "&Save && Close": ChkAdjust, then in one transaction the allocations into AgA2 and the rest
// into the document's own AgA1 item. The pending amount of every item allocated to is read
// again under the write lock: an item settled meanwhile by another computer below what is
// allocated is refused ("Amount is greater than Doc Amount.") and nothing is written.
lib::Result<> SaveAdjustments(db::Connection& year, const AdjDoc& doc);

// An edited document whose amount fell below what others applied to it: the adjustments
// against its own item are kept in store order while they fit into the new amount, the one
// that does not is cut to what is left and its excess goes back to its document, later ones
// go back whole; its own item becomes the new amount; its own adjustments are deleted. A
// document whose own adjustments carried its whole amount (no own item) gets its new amount
// as its own item.
lib::Result<> SaveNegative(db::Connection& year, const AdjDoc& doc);

// The refusal of a failed bill-wise save: the box for another user holding the data, or
// the box naming the error.
lib::Refusal SaveErrorRefusal(const lib::LibError& error);

// Runs a bill-wise save in one transaction on the year connection (a savepoint inside the
// caller's): committed when it returns ok, rolled back when it refuses or a database error
// leaves it (that error then becomes its SaveErrorRefusal).
lib::Result<> RunBillWiseSave(db::Connection& year, const std::function<lib::Result<>()>& save);

// The condition that compares DocPref trimmed and in capitals (Null as "") with a bound
// value, of the table named by alias ("g."), and the value to bind for a prefix.
QString PrefixCondition(const QString& alias = QString());
QString PrefixKey(const QString& prefix);

// "Doc No" of a list: the prefix followed by the number; "" for an opening item (DocId -1).
QString DocNoText(std::int32_t docId, const QString& prefix, std::int64_t docNo);

// An adjustment row as stored.
struct StoredAdj {
    std::int64_t agA2Id = 0;
    std::int64_t agA1Id = 0;
    std::int32_t newId = 0, oldId = 0, locId = 0, docId = 0;
    QString docPref;
    std::int64_t docNo = 0;
    QDate docDate, dueDate;
    std::int64_t file1Id = 0;
    std::int32_t actId = 0, grpId = 0;
    QString actEffect;
    Paise docAmt = 0;
    Paise adjAmt = 0;
    QString agA2Ext;
};

// Where an amount taken back from an adjustment goes: the adjusting document's own item,
// found by the adjustment's identity and side under these company, year and location, or a
// new item made from the adjustment when it has none.
struct ReturnTo {
    std::int32_t newId = 0;
    std::int32_t oldId = 0;
    std::int32_t locId = 0;
    bool keepDueDate = true;   // the new item takes the adjustment's due date (else none)
    QString agA1Ext;           // AgA1Ext of a new item
    bool anyParty = false;     // the own item is looked up whatever its party (a new one takes
                               // the adjustment's)
};

// The adjustment rows of a query whose first columns are AgA2's ("select * from AgA2 ...").
std::vector<StoredAdj> ReadAdjustments(db::Connection& year, const QString& sql, const db::Params& params);
// Adds the amount to the adjusting document's own item, or makes that item. Throws db::DbError.
void ReturnAmount(db::Connection& year, const StoredAdj& adj, Paise amount, const ReturnTo& to);
// What a row of the document may take of its item now: the item's pending amount in the
// document's company and year, plus the document's own stored adjustment of it. An allocation
// above it is refused by SaveAdjustments. Throws db::DbError.
Paise OpenFor(db::Connection& year, const DocKey& key, const AdjRow& row);
// The pending amount of an item: DocAmt less its adjustments (of the same company, and year
// when given). Throws db::DbError; 0 when the item is gone.
Paise PendingOf(db::Connection& year, std::int64_t agA1Id, std::int32_t newId, std::optional<std::int32_t> oldId);

} // namespace billwise
