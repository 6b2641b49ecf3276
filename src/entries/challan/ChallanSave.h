#pragma once
// The delivery challan (document type 95) on the sales invoice's document: the challan is a
// SalesBill with header.docId kDocChallan, checked by BillValid (which knows the challan's
// differences), totalled by the bill's rules and written through the document writer. It
// moves stock out of its godown batch by batch (SP, SPDet, SF1, SF2, PrdEntDet) and posts
// nothing: no File1, no bill-wise rows, one stock link (MdlsDefM with EngnId 2).
//
// A save is whole or nothing (lib::RunCompanySave): the over-issues the user accepted are
// logged (StkLog "DC") in its transaction, a batch no longer found refuses, a number taken
// meanwhile becomes the next free one, and the billed lock is tested again inside the
// transaction, so a challan an invoice took after Edit was pressed is refused and left as
// the invoice set it. An edit keeps the LinkId and DCGRN that invoices wrote.

#include "entries/document/TradeDocWriter.h"
#include "entries/document/BillChecks.h"
#include "entries/document/SalesBill.h"
#include "lib/Result.h"
#include "platform/db/Connection.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace entries {

enum class ChallanSaveRefused {
    Deleted = 1,     // the edited challan was deleted meanwhile
    BatchMissing,    // a batch line names no batch of its product
    Billed,          // an invoice holds the challan
    Balance,         // a batch no longer holds the quantity on the challan's date
    Database,        // a database error ended the save or the delete
};

// The rows a challan has.
TradeDocKind ChallanKind();

// The challan form's options: FormDef.Ext1 of "FrmDCPhrm" (tax position, tax on MRP or rate,
// add-other column). A challan records no rates in the rate lists.
SalesOptions ReadChallanOptions();

// The challan's rows for the writer, read on cn (year file with the master attached): the
// bill's rows with the challan's header values and without a voucher. Throws db::DbError.
lib::Result<TradeDoc> ChallanRows(db::Connection& cn, SalesBill& dc, const SalesOptions& options);

// Which command meets the billed lock.
enum class ChallanCommand { Edit, Delete };

// The invoice holding the challan: one that took it by number (DCGRN), else the one its
// LinkId names; 0 when it is open. Throws db::DbError.
std::int32_t ChallanBillId(db::Connection& cn, std::int32_t challanId);

// The billed lock: nullopt when the challan is open, else the box of the command (Edit:
// "Can't Edit/Update. Sales bill '<prefix><number> Dated <dd-MM-yyyy>' is prepared using
// this challan."; Delete: "Can't delete. Sales has been made from this DC." when a wholesale
// bill holds it by number, else "Can't Delete. Sales bill '...' is prepared using this
// challan."). Throws db::DbError.
std::optional<lib::Refusal> ChallanBilled(db::Connection& cn, std::int32_t challanId, ChallanCommand command);

// The balance test read inside the save's transaction: a refusal stops the save.
using ChallanBalanceTest = std::function<std::optional<lib::Refusal>(db::Connection& cn)>;

// Saves the challan after BillValid (check). keys: as loaded (newBill for a new challan).
// The keys the challan keeps, or the refusal (nothing written; its box not shown). Inside the
// transaction its lines are tested on the challan's date and at the year's end with the
// over-issues the user accepted (CheckBillBalances), or by
// balanceTest when one is given (the challan with a godown per line, where an over-issue is
// refused outright).
lib::Result<SalesBillKeys> SaveChallan(SalesBill& dc, const SalesBillKeys& keys, const SalesOptions& options,
                                       const BillCheck& check, const ChallanBalanceTest& balanceTest = {});

// Deletes the challan's rows (SPDet, SP, PrdEntDet, SF2, SF1, MdlsDefM) in one transaction,
// after testing the billed lock inside it. Nothing is deleted on a refusal.
lib::Result<> DeleteChallan(const SalesBillKeys& keys);

} // namespace entries
