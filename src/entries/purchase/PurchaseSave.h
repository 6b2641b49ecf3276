#pragma once
// The save and delete of a purchase (92) and a goods received note (94), for both purchase
// windows: one company save writes the header SP, the stock voucher SF1 (unless "Don't
// Update Stock"), a line SPDet, a stock line SF2 and a batch movement PrdEntDet per line (its
// batch found or made by lib::MakeBatch), and for a purchase the voucher File1 (credit the
// supplier) with File2 (debit the purchase account), both links and the bill-wise rows settled
// before the save. A goods received note posts nothing: its one link (EngnId 2) names its
// stock voucher. After an edit or delete, the batches of the old lines that no movement uses
// any more go too. All of it is committed together or not at all.

#include "entries/document/BillWiseStep.h"
#include "entries/document/TradeDocWriter.h"
#include "entries/purchase/PurchaseDoc.h"
#include "lib/Result.h"

namespace entries {

enum class PurchaseRefused {
    Validation = 1,   // a check before the save
    Deleted,          // the edited document was deleted meanwhile
    Database,         // a database error ended the save
    BillWise,         // the bill-wise rows could not be written
    Batches,          // a batch cannot lose the quantity
};

// The rows the document type has: 92 posts (both links), 94 keeps only its stock link.
TradeDocKind PurchaseKind(int docId);

// The writer's rows of the document, read inside the save on its connection: first units,
// the supplier's group, the batches found or made. Throws db::DbError.
TradeDoc PurchaseRows(db::Connection& save, const PurchaseDoc& doc);

// The checks before the save, in order; the first failure comes back as its box (not shown),
// the focus named. An edit that moves the date later asks lib::AllowDtChange for each line of
// a batch. Fits the date into the year first (lib::FitDtInYear tells the user). badRow
// receives the line at fault (-1 none).
std::optional<lib::Refusal> ValidatePurchase(PurchaseDoc& doc, const PurchaseKeys& keys, int* badRow = nullptr);

// The bill-wise side of the document under its supplier (the credit side): its key as the
// step gathers it. A goods received note has none.
billwise::DocKey PurchaseBillWiseKey(const PurchaseDoc& doc, std::int32_t file1Id);

// Saves the checked document. keys: as loaded (all 0 for a new document). billWise: the rows
// settled before the save (none for a cash supplier or a goods received note). On success the
// saved keys; the number taken is in doc.header.docNo. A refusal has written nothing.
lib::Result<PurchaseKeys> SavePurchase(PurchaseDoc& doc, const PurchaseKeys& keys,
                                       const BillWiseRows* billWise = nullptr);

// Whether the saved line `line` (its batch and the SPId of keys) may hold newQty (quantity
// plus free, in its unit): lib::AllowEditDel shows its box naming the batch, then the refusal
// "New Quantity results in  negative stock." comes back (not shown).
std::optional<lib::Refusal> CheckSavedLineQty(const PurchaseDoc& doc, const PurchaseKeys& keys,
                                              const PurchaseLine& line, double newQty);

// Whether every saved line's batch may lose its line: else "Can't Delete. Some Transactions
// are using this entry." (lib::AllowEditDel has shown its box).
std::optional<lib::Refusal> CheckBatchesForDelete(const PurchaseDoc& doc, const PurchaseKeys& keys);
inline std::optional<lib::Refusal> ChkBatchesForDelete(const PurchaseDoc& doc, const PurchaseKeys& keys)
{
    return CheckBatchesForDelete(doc, keys);
}

// Deletes the saved document (keys as loaded) with its bill-wise rows and the batches no
// movement uses any more, in one transaction. A failure: the box "Deleting <number>
// <description>" (title "Information Message").
lib::Result<> DeletePurchase(const PurchaseDoc& doc, const PurchaseKeys& keys);

} // namespace entries
