#pragma once
// The save, load and delete of a sales bill with sales accounts (120 and 118). One company
// save (lib::RunCompanySave) writes through the document writer the header SP (SP.File1Id 0,
// Act2Id the sales account 2), the stock voucher SF1 and its lines SF2 (unless "Don't Update
// Stock"), the lines SPDet (118: the line's account in PrdExt3), a batch movement PrdEntDet
// for each batch line (quantity and rate in the line's unit and in the first unit, the header
// godown, location, cost centre and user), the accounting voucher File1 (debit the party) with
// its File2 lines (120: one, the header sales account with the net; 118: one per line, its
// account with its share of the net), both posting links, and the party's bill-wise rows
// settled before the save. The commit keeps all of it or none; the keys the window holds
// change only on success.
//
// Inside the transaction, under its write lock: a new bill takes its SPId and, when another
// computer saved its number meanwhile, the next number of its series; each batch line's batch
// is found by number and expiry (one not found refuses) and the lines of each batch together
// are tested against what the batch may give on the bill's date and after (lib::
// BatchAvailableOrThrow, the bill's own saved rows left out): "Product Quantity is more than
// balance quantity".

#include "entries/document/BillWiseStep.h"
#include "entries/document/TradeDocWriter.h"
#include "entries/salesacct/SalesAcctDoc.h"
#include "lib/Result.h"

#include <optional>

namespace entries {

enum class SalesAcctRefused {
    Deleted = 1,     // the edited bill was deleted meanwhile
    BatchMissing,    // a batch line names no batch of its product
    Balance,         // a batch cannot give the quantity on the date or after
    Database,        // a database error ended the save or delete
    BillWise,        // the bill-wise rows could not be written
};

// The rows a bill has: both links, SP.File1Id left 0.
TradeDocKind SalesAcctKind();

// The bill's bill-wise identity under the party (the debit side), with its voucher and net.
billwise::DocKey SalesAcctBillWiseKey(const SalesAcctDoc& doc, std::int32_t actId, std::int32_t file1Id);

// The writer's rows of the bill, read inside the save on its connection: first units, the
// party's and the accounts' groups, each batch line's batch by number and expiry (written
// into the line's prdEntId). 118: the line shares are computed first. Throws db::DbError.
lib::Result<TradeDoc> SalesAcctRows(db::Connection& save, SalesAcctDoc& doc);

// The balance test of the batch lines (their batches found already): the lines of each batch
// together may not take more than the batch gives on the bill's date and after, the bill's
// own saved rows (spId) left out. None when the bill does not move stock. *line receives the
// line at fault (from 0). Throws db::DbError.
std::optional<lib::Refusal> SalesAcctBalanceRefusal(db::Connection& cn, const SalesAcctDoc& doc, std::int32_t spId,
                                                    int* line = nullptr);

// Saves the checked bill (CheckBill). keys: as loaded, all 0 for a new bill. On success the
// saved keys (the number taken is in doc.header.docNo); a refusal wrote nothing and its box
// has not been shown.
lib::Result<SalesAcctKeys> SaveSalesAcct(SalesAcctDoc& doc, const SalesAcctKeys& keys,
                                         const BillWiseRows* billWise = nullptr);

// Removes the saved bill's rows and releases the party's bill-wise items (keys.partyActId) in
// one transaction; a failure rolls everything back and comes back as the box "Deleting
// <number> <description>".
lib::Result<> DeleteSalesAcct(const SalesAcctDoc& doc, const SalesAcctKeys& keys);

// A saved bill read back as its save wrote it; none when the open company and year have no
// bill of that type with that SPId. Each batch line's balance (batchBal) is LineBatchBalance
// at the year's end. Throws db::DbError.
struct LoadedSalesAcct {
    SalesAcctDoc doc;
    SalesAcctKeys keys;
};
std::optional<LoadedSalesAcct> LoadSalesAcct(int docId, std::int32_t spId);

// The balance of a batch as a line of the bill sees it (GetQty): the batch's closing balance
// at the date in the godown and location, in the first unit, with what the bill (spId, docId)
// itself took of it added back.
double LineBatchBalance(std::int32_t prdEntId, const QDate& date, std::int32_t gdnId, std::int32_t spId, int docId);

} // namespace entries
