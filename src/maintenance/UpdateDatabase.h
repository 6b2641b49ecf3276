#pragma once
// "Update Database" without its window: the open company's three files brought to the
// program's schema with their first values and seed rows, and the repairs of the open year's
// rows, each under its own name, run in order by frmUpDatPhrm and by tests bare.
//
// Each unit of work (a file's group of the schema, one empty document, one statement of a
// repair, one missing account, the batch rebuild) is one transaction: a failure rolls back
// that unit only, shows its box and the update goes on. Values are bound. Each function
// answers how many rows or units it changed (0 on a second run).

#include <QString>
#include <functional>

namespace maintenance {

// Progress of a running step: value of maximum.
using Progress = std::function<void(int value, int maximum)>;

// The master, year and settings files brought to the program's schema
// (schema::UpdateDataFile), SPDet.DiscRate dropped where an older year has it, the master
// rows given the open company's id, the first values of the columns an older file lacked
// (rows already holding them are not written), and the PrdUpd and TaxDetails rows from the
// template's seed rows where missing. A file that cannot be brought up shows a box naming it
// and the error, and its group ends; the other files go on.
int UpdateSchemaList();

// Batches that no batch movement names are deleted.
int DelOrphanPrdEnt();

// Every line of the open year's pharma documents and every opening-stock row gets its batch
// and batch movement where missing (year-end's FillBatchRows, one transaction).
int UpdatePrdEntEntry(const Progress& progress = {});

// A trade document without lines loses, in one transaction each, its accounting and stock
// vouchers (named by its own links: MdlId 20, 2 or 3), its batch movements, those links and
// its header. Links of other modules naming the same id stay, with their vouchers.
int DelEmptyDocs();

// The rows of documents whose header is gone, one document a transaction: the lines, batch
// movements (the running balances follow), own posting links with the vouchers they name,
// patient rows and terms that name an SPId no longer in SP; then, in one transaction, the
// movements of a stock adjustment whose stock voucher (SF1) is gone and the lines of stock
// and accounting vouchers whose header is gone. Opening movements name opening-stock rows and
// stay.
int DelHeaderlessDocs();

// File1.DocId " 92" becomes "92"; a document, voucher or stock voucher without a type (0)
// becomes a wholesale invoice (93).
int SetDocTypes();

// One opening movement stays per opening-stock row (the first); the others go.
int DelDupOpStkBatch();

// Postings that lost their trade document: a stock voucher of a pharma document (92 to 97,
// 210) or an accounting voucher of a trade document whose link names a document no longer in
// SP goes with its lines and that link, one finding a transaction. A voucher without a link
// stays; a failed look-up is never read as gone.
int ChkStockEntries(const Progress& progress = {});
int ChkAccountEntries(const Progress& progress = {});

// A posting link that repeats an earlier one (the same module, document and kind) goes with
// the voucher it names, or alone when it names the kept link's voucher.
int ChkDuplicateLinks(const Progress& progress = {});

// The open year's bill-wise items and adjustments checked in twelve steps, `status` told
// "Checking step N of 12..." at each: adjustments of trade documents that are gone or belong
// to another party, items of trade documents that moved to another party, items and
// adjustments of vouchers that no longer name their party or name it on the other side, items
// that with what their document applied elsewhere pass its total, trade items settled by
// another party's document (released, kept), opening items and adjustments of parties without
// an opening balance, then the party lines of sales returns (ChkExcessAdj, ChkShortAdj,
// ChkMissingAdj). An item that goes gives what other documents adjusted against it back to
// those documents' own items first. Each repair is one transaction. Answers the rows repaired.
int ChkBillWiseAdj(const Progress& progress = {}, const std::function<void(const QString&)>& status = {});

// The party lines (accounts that keep bill-wise items) of the open year's vouchers of one
// type against their parties' rows for that document, in whole paise, one correction a
// transaction:
// - more applied than the line's amount: the adjustments kept in order while they fit, the
//   one that crosses the amount and every later one deleted;
// - items and adjustments above 0 but below the line's amount: the shortfall added to the
//   party's item, or a new item of it;
// - neither item nor adjustment: a new item of the line's own amount.
// A new item is dated as the voucher, due when the document it posts falls due.
int ChkExcessAdj(const QString& docType, const Progress& progress = {});
int ChkShortAdj(int docType, const Progress& progress = {});
int ChkMissingAdj(const QString& docType, const Progress& progress = {});

// The open year's own bill-wise items of trade documents dated outside the year go, one a
// transaction: what other documents adjusted against an item goes back to those documents'
// own items first. Items carried from the year before (its OldId) stay. Ends with its box
// ("Removing of last year bill wise adjustments are removed.").
int RemLastYrAdj(const Progress& progress = {});

// Account groups 23 and 24 and accounts 24 to 30 of the master template, added with the open
// company's, year's, location's and user's ids where no row of the id is there; a row there
// is never changed.
int AddDefaultAccounts();

// Godown and cost-centre ids below 1 of the open year's rows become 1.
int SetDefaultGdnCost();

// A line with a line tax rate (ExRate > 0) and no tax type (PrdExt5 '') gets type '1'.
int SetLineTaxType();

// The running batch balances compared with a rebuild from the movements; where they differ
// they are rebuilt (one transaction) and a box says how many differed. Answers that number.
int ChkBatchBal();

// "&Update": the steps above in order, each going on after a failure of the one before (the
// schema, rows of documents whose header is gone, empty documents, orphan batches, batch rows,
// document types, duplicate opening movements, default accounts, postings of deleted
// documents, repeated links, the bill-wise checks, godowns and cost centres, line tax types,
// the running batch balances, last year's items). `status` gets the text of each step as it starts ("Updating step 1 of 16...") and the
// bill-wise check's own texts. Answers the rows and units changed (0 on a second run).
int RunUpdate(const Progress& progress = {}, const std::function<void(const QString&)>& status = {});

// Box texts.
inline const QString kRemLastYrAdjText = QStringLiteral("Removing of last year bill wise adjustments are removed.");
inline const QString kUpdateTitle = QStringLiteral("Information message");
inline const QString kBatchBalRebuiltText =
    QStringLiteral("The running batch balances of %1 batches differed from the batch movements and were rebuilt.");

} // namespace maintenance
