#pragma once
// The save of a sales or purchase return. One company save (lib::RunCompanySave) writes the
// header SP, the stock voucher SF1, the lines SPDet and SF2, the batch movements PrdEntDet of
// the batch lines (a sales return's new batch added to PrdEnt), the accounting voucher File1
// with its File2 line and the two posting links, through the document writer; and the
// party's bill-wise rows settled before it. The commit keeps all of it or none: any failure
// rolls back, and the keys the window holds change only on success.
//
// Inside the transaction: a new return takes its SPId and, when another computer saved its
// number meanwhile, the next number of its series; the purchase return's batches are tested
// again against what they may give on the return's date and after (ReturnBalanceRefusal).

#include "entries/document/BillWiseStep.h"
#include "entries/document/TradeDocWriter.h"
#include "entries/returns/ReturnDoc.h"
#include "lib/Result.h"

#include <optional>

namespace entries {

enum class ReturnRefused {
    Deleted = 1,       // the edited return was deleted meanwhile
    BatchMissing,      // a purchase-return line names no batch of its product
    Balance,           // a batch cannot give the quantity on the date or after
    Database,          // a database error ended the save
    BillWise,          // the bill-wise rows could not be written
    NoTaxPosition,     // the tax position of the entry-form options is not defined
};

TradeDocKind ReturnDocKind();

// The return's bill-wise identity under the party: its own side the party's side of the
// voucher, settling the other side's items with the posted net.
billwise::DocKey ReturnBillWiseKey(const ReturnDoc& doc, std::int32_t actId, std::int32_t file1Id);

// The rows of the return (the writer's input), read inside the save's transaction on its
// connection. Throws db::DbError.
lib::Result<TradeDoc> ReturnRows(db::Connection& cn, const ReturnDoc& doc, const SalesOptions& options);

// What a purchase-return line may take of its batch on the return's date in the godown
// (lib::BatchAvailableOrThrow, the return's own saved rows left out), in the first unit; gdnId
// 0: the header's godown.
double ReturnBatchAvailable(db::Connection& cn, const ReturnDoc& doc, std::int32_t spId, std::int32_t prdEntId,
                            std::int32_t gdnId = 0);

// The purchase return's balance test: the lines of each batch and godown (a line's own godown,
// else the header's) together may not take more than
// the batch gives (ReturnBatchAvailable); the refusal "Product Quantity is more than balance
// quantity" names the line (*line, from 0). None for a sales return. Throws db::DbError.
std::optional<lib::Refusal> ReturnBalanceRefusal(db::Connection& cn, const ReturnDoc& doc, std::int32_t spId,
                                                 int* line = nullptr);

// Saves the return. On success the keys of the saved return (the number it took is in
// doc.bill.header.docNo); a refusal wrote nothing and its box has not been shown. With the tax
// position undefined the save is refused before anything is written.
lib::Result<ReturnKeys> SaveReturn(ReturnDoc& doc, const ReturnKeys& keys, const SalesOptions& options,
                                   const BillWiseRows* billWise = nullptr);
// The purchase return's save by its own name (the window with a godown on every line saves
// through it as every return does).
inline lib::Result<ReturnKeys> SavePurReturn(ReturnDoc& doc, const ReturnKeys& keys, const SalesOptions& options,
                                             const BillWiseRows* billWise = nullptr)
{
    return SaveReturn(doc, keys, options, billWise);
}

} // namespace entries
