#pragma once
// Rebuilding what saved trade documents posted, from the documents themselves: the stock
// voucher, the accounting voucher, the posting links and the party's bill-wise rows of the
// pharma sales invoices (93) and purchases (92) of a period, and the batch movements of the
// whole open year. The window frmReproc reads its controls into a ReprocRequest and calls
// these; none of them shows a box or a window.
//
// A document is rebuilt by its own save's code: the stored bill read back (entries::LoadBill
// or entries::LoadPurchase), turned into the rows its save writes (BillRows, PurchaseRows) and
// written through the document writer over its old vouchers and links, in one transaction per
// document with every key read inside it. Its SP and SPDet keep their values; the amount its
// voucher posts is the sum of its line amounts (entries::CalTotAmt with its own form's tax
// options) with the header's charges and round-off, never the amount the old voucher held.

#include "lib/Result.h"

#include <QDate>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

namespace db {
class Connection;
}

namespace billwise {
struct DocKey;
}

namespace maintenance {

// The window's choice.
struct ReprocRequest {
    QDate from, to;
    bool salPhrm = false;    // "Sales invoice Pharma" (93)
    bool purPhrm = false;    // "Purchase Bill Pharma" (92)
    bool repBatch = false;   // "Reprocess Batch Wise Stock"

    bool AnyDocument() const { return salPhrm || purPhrm; }
    // The document types ticked, in the window's fixed order.
    std::vector<int> DocIds() const;
};

// Progress of a run: the value and the maximum of the window's bar.
using ReprocProgress = std::function<void(int value, int maximum)>;
// The name of the step a run has reached (the window's lblInfo).
using ReprocStep = std::function<void(const QString& text)>;

inline const QString kReprocTitle = QStringLiteral("Information message");

// "&Reset Data": removes the accounting vouchers (File1, File2) and stock vouchers (SF1, SF2)
// of the ticked types dated in the period, in one transaction. The documents, their links,
// batch movements and bill-wise rows stay. A failure rolls back and comes back as its box.
lib::Result<> ResetData(const ReprocRequest& request);

// The sum of the document's line amounts (before its header's charges): sales lines through
// entries::CalTotAmt, purchase lines the same without the add-on free goods, with the tax
// position and base given. Throws db::DbError.
double RebuildStkLines(db::Connection& cn, std::int32_t spId, int docId, int taxPos, int mrpRate);

// The net the document posts: its line total less the header discount, plus its tax,
// surcharge, free goods, add other, less its less other, plus its round-off, to two decimals.
// Throws db::DbError.
double DocNetAmount(db::Connection& cn, std::int32_t spId, int docId, int taxPos, int mrpRate);

// Removes the surplus posting links of a document (every link of the pharma module beyond the
// first of each engine) with the vouchers they alone name, so that the rebuild leaves one
// stock link and one accounting link. Throws db::DbError.
void RebuildStkLink(db::Connection& cn, std::int32_t spId);

// The party's bill-wise rows of a document whose voucher was rebuilt, as for an edited
// document: its own allocations as stored, then the party's other open items; a document
// that now covers less than others applied to it is shrunk, else its amount is spread oldest
// first; a shrunk document is then spread the same way in the same run, so a second run
// changes nothing. Nothing for a party that keeps no bill-wise items. Runs inside the caller's
// transaction (the saves as savepoints of it); a refusal: nothing of it is to be kept. With
// `keeps`, whether an account keeps bill-wise items is looked up there first and kept there
// once read, for a run over many documents of the same parties. Throws db::DbError.
std::optional<lib::Refusal> RebuildBillWise(db::Connection& cn, const billwise::DocKey& key,
                                            std::unordered_map<std::int32_t, bool>* keeps = nullptr);

// One document rebuilt inside the caller's transaction on the year connection: its surplus
// links dropped (RebuildStkLink), its stock voucher and lines (RebuildStkVchr) and its
// accounting voucher (RebuildActVchr) written by the writer over the old ones, the movements
// of its lines without a batch of their own written again as Update Database completes them
// (each with the rates its earlier movement had), then the party's bill-wise rows listed as
// for an edited document and saved. A refusal: nothing of it is to
// be kept. Throws db::DbError.
std::optional<lib::Refusal> RebuildDocument(db::Connection& cn, std::int32_t spId, int docId);

// "Re&process" of the documents: every document of the ticked types dated in the period
// (with at least one line), in SPId order, each rebuilt in a transaction of its own. The
// progress counts lines. Returns the number of documents rebuilt. Refused with "Not found any
// transaction from your selected options." when there is none; a failure rolls back that
// document, stops the run and comes back as a box naming the document (the documents before
// it stay rebuilt, and a second run finishes the rest).
lib::Result<int> ReprocDocuments(const ReprocRequest& request, const ReprocProgress& progress = {});

// The box texts of the window.
inline const QString kReprocAskText = QStringLiteral(
    "This will start reprocessing of transactions as you selected. This may take some time depending on the volume "
    "of data. You shold take back up before proceding.\r\rAre you sure you want to start process?");
inline const QString kReprocDoneText = QStringLiteral("Reprocess of data completed.");
inline const QString kNotFoundText = QStringLiteral("Not found any transaction from your selected options.");
inline const QString kResetDoneText = QStringLiteral("Data has been reset successfully.");

} // namespace maintenance
