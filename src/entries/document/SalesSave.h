#pragma once
// The save of a sales bill (wholesale 93 and retail walk-in 210 alike), after BillValid has
// checked it and gathered the user's answers. One company save (lib::RunCompanySave: the year
// file with the master file attached, and StockLog.mdb when the bill logs an over-issue)
// writes the bill's header, stock voucher, lines, stock lines, batch movements, accounting
// voucher, posting links, the over-issues the user accepted (StkLog), the line rates in the
// product's rate list (PrtyWRate, by the company's preferences), its bill-wise rows and a
// walk-in bill's patient row; the commit keeps all of it or none.
//
// Inside the transaction, under its write lock: a challan pulled by number that another bill
// holds meanwhile (or took by its lines) refuses with "Sales Invoice is already prepared from
// this DC.", and each challan of a line is taken only while it is free or already this bill's,
// else "Invoice is already prepared from this DC."; a new bill takes its SPId and, when another
// computer has saved its number meanwhile, the next free number of its series without a word;
// the balance of each batch on the bill date is tested again. A duplicate key (another writer
// between Max + 1 and the insert) rolls back, shows "Primary key constraint" and runs the save
// once more with new keys. Every other failure rolls back before its box is shown.

#include "entries/document/BillChecks.h"
#include "entries/document/SalesBillWise.h"
#include "entries/document/SalesBill.h"
#include "entries/document/Patient.h"
#include "entries/document/TradeDocWriter.h"
#include "lib/Result.h"

#include <functional>
#include <optional>

namespace entries {

// Why a save was refused, beyond the database errors.
enum class SaveRefused {
    BillDeleted = 1,      // the edited bill was deleted meanwhile
    BatchMissing,         // a batch-controlled line names no batch of its product
    Balance,              // a batch no longer holds the quantity on the bill date
    RateList,             // the rate list could not be recorded
    Database,             // a database error ended the save
    BillWise,             // the bill-wise rows settled before the save could not be written
    ChallanTaken,         // a challan of the bill was taken by another bill meanwhile
    TotalsDiffer,         // the bill's total is not what its lines come to
};

// A form of the bill that saves its own way (the older forms of the invoice): its changes to
// the rows BillRows makes, and the batch test read again inside the transaction in place of
// the bill-date test. Both run inside the save's transaction and throw db::DbError.
struct BillSaveForm {
    std::function<void(db::Connection& save, const SalesBill& bill, TradeDoc& rows)> rows;
    std::function<std::optional<lib::Refusal>(const SalesBill& bill, const SalesBillKeys& keys)> balances;
    // Whether a batch line's movement carries the batch's stockist and retail rates.
    bool batchRates = true;
};

// The rows a bill has (its kind of document for the writer).
TradeDocKind BillKind();

// The document rows of the bill (the writer's input), read inside the save's transaction on
// its connection: first units, conversions, batch ids and rates, the party's group. Applies
// the walk-in reset to each line first, and the form's changes (form) last. A batch that
// cannot be found refuses. Throws db::DbError.
lib::Result<TradeDoc> BillRows(db::Connection& save, SalesBill& bill, const SalesOptions& options,
                               const BillSaveForm* form = nullptr);

// Saves the bill. On success the keys are the bill's (the number the bill took is in
// bill.header.docNo). A refusal has written nothing; its box has not been shown, except the
// "Primary key constraint" box of the repeated run. An edited bill deleted meanwhile: the
// box "Can't save. Somebody else has deleted this record.". The bill-wise rows settled before
// (billWise) are written in the same transaction, under the number and voucher the bill takes,
// and so is the walk-in bill's patient row (patient). A form that saves its own way hands its
// changes (form).
lib::Result<SalesBillKeys> SaveBill(SalesBill& bill, const SalesBillKeys& keys, const SalesOptions& options,
                                    const BillCheck& check, const SalesBillWise* billWise = nullptr,
                                    const PatientDetails* patient = nullptr, const BillSaveForm* form = nullptr);

} // namespace entries
