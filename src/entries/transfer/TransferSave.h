#pragma once
// The checks and the save of a transfer. One company save (lib::RunCompanySave) writes both
// documents through the document writer, the out document first, with each side's bill-wise
// rows (settled in the bill-wise window before the save, while no transaction is open): the
// commit keeps the pair whole or none of it, an edit whose in document was deleted meanwhile
// included.
//
// Inside the transaction: a new transfer takes its SPIds and, when another computer saved its
// number meanwhile, the next number of the out series for both documents; the lines are checked
// again (ValidateTransfer) against the stock as the transaction sees it.

#include "entries/document/BillWiseStep.h"
#include "entries/transfer/TransferDoc.h"
#include "lib/Result.h"

#include <optional>

namespace entries {

enum class TransferRefused {
    Invalid = 1,   // a check of ValidateTransfer
    BatchMissing,  // a batch line names no batch of its product
    Deleted,       // an edited document was deleted meanwhile
    BillWise,      // the bill-wise rows could not be written
    Database,      // a database error ended the save
    InUse,         // the in document's goods have since left the to godown
};

TradeDocKind TransferDocKind();

// The bill-wise identity of one side's document under its account: the out document on the
// debit side of the from account, the in document on the credit side of the to account.
billwise::DocKey TransferBillWiseKey(const TransferDoc& doc, bool out, std::int32_t actId, std::int32_t file1Id);

// The rows of the out (out true) or in document, read on the save's connection. A batch line
// whose batch (number and expiry) is not in the product's batch list is refused. Throws
// db::DbError.
lib::Result<TradeDoc> TransferRows(db::Connection& cn, const TransferDoc& doc, bool out);

// The transfer's checks, in order: number, both sides filled and different (godown, cost
// centre, account), at least one line, then per product the minimum level of the from godown
// (all the product's lines together, the transfer's own saved out quantity added back on an
// edit), per batch line the same batch twice and the dated availability in the from godown
// (lib::BatchAvailableOrThrow, the saved out document left out). The refusal names the line
// (*line, from 0) where it has one. A failing read refuses with "(Validating) " and the error:
// no check is passed over.
lib::Result<> ValidateTransfer(db::Connection& cn, const TransferDoc& doc, const TransferKeys& keys,
                               int* line = nullptr);

// The in document of a saved transfer may not leave the to godown short: every batch its saved
// rows brought in that the edited transfer brings in less of, or not into that godown (all of
// them when `edited` is null: a delete), is asked through lib::AllowEditDel, which shows its own
// box "Stock of batch No. ... will go negative.". Refuses with TransferRefused::InUse: on a
// delete with "Can't Delete. Some Transactions are using this entry.", on an edit with no text
// (the box has been shown). An edit that brings a batch in as before but on a later date is
// refused with "Date can not be changed. Balance quantity is becoming 'Negative'" when the to
// godown's issues in between needed it (lib::AllowDtChange).
lib::Result<> ChkInDocUse(const TransferKeys& keys, const TransferDoc* edited);

// Saves the transfer: the header's checks, then in one transaction the lines' checks, both
// documents and both sides' bill-wise rows. On success the keys of the pair (the number taken is in doc.docNo); a refusal
// wrote nothing and its box has not been shown.
lib::Result<TransferKeys> SaveTransfer(TransferDoc& doc, const TransferKeys& keys = {},
                                       const BillWiseRows* fromBillWise = nullptr,
                                       const BillWiseRows* toBillWise = nullptr);

// Deletes the saved transfer (as loaded) in one transaction: both sides' bill-wise rows
// released, both documents' rows removed. Refused first when the in document's goods have
// since left the to godown (ChkInDocUse). Any failure rolls it all back ("Deleting " box).
lib::Result<> DeleteTransfer(const TransferDoc& doc, const TransferKeys& keys);

} // namespace entries
