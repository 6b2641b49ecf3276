#pragma once
// The document routines of a transfer's document phase: each copies one kind of the source
// year's documents into the open year, inside the run's transaction, one savepoint per
// document. A merge and an import call the same routines; the run's variant says where
// they differ (the earlier edition's documents get fixed godowns and cost centres, their
// base quantities from the product's units, no batches, and links of module 2).
//
// Every document keeps its type, prefix, number and date and takes new keys; one whose type,
// prefix (trimmed, in any case) and number the open year already holds is left alone and
// stands for the source's document in the run's key map (TransferRun::spKeys ...). Masters
// are carried by name. A document whose party, account, product or unit has no namesake in
// the open company is not copied: the log names the document and the missing name. A
// document that fails to be written leaves nothing behind (its savepoint rolls back) and is
// named in the log with the reason; neither is counted.

#include "datatransfer/TransferRun.h"

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace datatransfer {

// Challans and goods received notes (DLCH, MRNS): header, lines, stock voucher, batches.
void MergeDcGrn(TransferRun& run);
// Sales, purchases and their returns (SALE, PURC, SLRT, PRRT): as MergeDcGrn, and the
// accounting voucher with its links and the party's open bill-wise item.
void MergeTradeDocs(TransferRun& run);
// Quotations (DocId 77): header, lines and terms.
void MergeQuotations(TransferRun& run);
// Stock excess and shortage (EXST, SHST): stock voucher with its lines, and for the types with
// batches their batch movements.
void MergeStkAdj(TransferRun& run);
// Opening balances and opening stock of a source year that begins inside the open year.
void MergeOpBal(TransferRun& run);
void MergeOpStk(TransferRun& run);
// Receipts, payments, journals, debit and credit notes; cash deposits and withdrawals.
void MergeVouchers(TransferRun& run);
void MergeCashDeposit(TransferRun& run);
void MergeCashWithdrawal(TransferRun& run);

// The program's own routine of that name; empty for another name.
DocumentRoutine BuiltInRoutine(const QString& name);

// The tables and columns of a source year file the document routines read.
const std::vector<std::pair<QString, QStringList>>& SourceYearColumns();

} // namespace datatransfer
