#pragma once
// The document type numbers (SP.DocId, SF1.DocId, PrdEntDet.DocId; File1.DocId holds them as
// text) of the documents this program enters, and the lists of types that move a batch in and
// out. Every reader and writer of documents takes its numbers from here.

#include <algorithm>
#include <initializer_list>

namespace lib::doc {

// Standard trading documents (no batches).
inline constexpr int kStdSales = 7;            // sales invoice, standard
inline constexpr int kStdPurchase = 8;         // purchase, standard
inline constexpr int kStdGrn = 9;              // goods received note, standard
inline constexpr int kStdChallan = 10;         // delivery challan, standard
inline constexpr int kStdSalesReturn = 11;     // sales return, standard
inline constexpr int kStdPurchaseReturn = 12;  // purchase return, standard

// Vouchers.
inline constexpr int kCashDeposit = 62;
inline constexpr int kCashWithdrawal = 63;
inline constexpr int kReceipt = 67;
inline constexpr int kPayment = 68;
inline constexpr int kJournal = 69;
inline constexpr int kDebitNote = 70;
inline constexpr int kCreditNote = 71;

// Pharma trade documents.
inline constexpr int kQuotation = 77;
inline constexpr int kShortagePlain = 82;      // stock shortage without batches
inline constexpr int kExcessPlain = 83;        // stock excess without batches
inline constexpr int kPurchase = 92;
inline constexpr int kWholesale = 93;          // sales invoice, wholesale
inline constexpr int kGrn = 94;                // goods received note
inline constexpr int kChallan = 95;            // delivery challan
inline constexpr int kSalesReturn = 96;
inline constexpr int kPurchaseReturn = 97;
inline constexpr int kOpeningStock = 99;       // opening stock with batches
inline constexpr int kShortage = 100;          // stock shortage with batches
inline constexpr int kExcess = 101;            // stock excess with batches
inline constexpr int kSalesAcctLine = 118;     // sales with a sales account per line
inline constexpr int kSalesAcctHeader = 120;   // sales with a sales account in the header
inline constexpr int kCounterSale = 135;       // counter billing (cash, retail)
inline constexpr int kStockAtAllDates = 147;   // special stock type: counts at every date
inline constexpr int kTransferOut = 191;       // godown transfer, out
inline constexpr int kTransferIn = 192;        // godown transfer, in
inline constexpr int kRetail = 210;            // sales invoice, retail walk-in

// Every sales invoice type, the retail bill (210) among them, and every purchase type, as SQL
// lists ("DocId in (" + kSalDocIds + ")"): the classes the bill-wise reports and the rate and
// valuation look-ups select by.
inline constexpr const char* kSalDocIds = "2,5,7,14,87,93,108,110,112,114,116,118,120,122,124,135,141,146,148,186,210";
inline constexpr const char* kPurDocIds = "1,6,8,13,86,92,107,109,111,113,115,117,119,121,123,134,150,151,170";

// The tax registers' classes. The bill-wise sales register takes the sales invoices with 57 and
// without the retail bill (210), 87 and 186; the product-wise one's "Sales" takes 210 too, and
// its "Sales && Cash Memo" the cash memo (5) besides. Returns: sales and purchase returns.
inline constexpr const char* kTaxRegSalDocIds = "2,5,7,14,57,93,108,110,112,114,116,118,120,122,124,135,141,146,148";
inline constexpr const char* kTaxPrdSalDocIds = "2,7,14,57,93,108,110,112,114,116,118,120,122,124,135,141,146,148,210";
inline constexpr const char* kTaxPrdSalCashDocIds =
    "2,5,7,14,57,93,108,110,112,114,116,118,120,122,124,135,141,146,148,210";
inline constexpr const char* kTaxCashMemoDocIds = "5";
inline constexpr const char* kTaxSalRetDocIds = "11,80,90,96,142";
inline constexpr const char* kTaxPurRetDocIds = "12,81,91,97";

// Batch movements (PrdEntDet rows of documents that move stock, SP.UpStk "1"): the inward
// types with and without the opening stock, and the outward types.
inline constexpr const char* kBatchInDocIds = "92,94,96,101,117,119,192";
inline constexpr const char* kBatchInWithOpeningDocIds = "92,94,96,99,101,117,119,192";
inline constexpr const char* kBatchOutDocIds = "93,95,97,100,118,120,191,210";
// The inward lines whose rate is a purchase rate: the inward types with the opening stock but
// without the transfer in.
inline constexpr const char* kPurRateInDocIds = "92,94,96,99,101,117,119";
// The outward lines of a batch a document being edited takes back into the batch's balance.
inline constexpr const char* kOwnIssueDocIds = "93,95,97,118,120,191,210";
// The opening-stock rows whose rate the valuation reads: the program's own (99) and those of
// earlier editions (84, 85 imported, 98).
inline constexpr const char* kOpeningRateDocIds = "84,85,98,99";
// The special stock type, as a list.
inline constexpr const char* kStockAtAllDatesDocIds = "147";
// The latest outward and purchase-side rates of a batch.
inline constexpr const char* kBatchSalRateDocIds = "93,95,97,210";
inline constexpr const char* kBatchPurRateDocIds = "92,94,96";

inline bool In(int docId, std::initializer_list<int> ids)
{
    return std::find(ids.begin(), ids.end(), docId) != ids.end();
}
// Whether a document of the type brings a batch in (opening stock included).
inline bool IsBatchInward(int docId)
{
    return In(docId, {92, 94, 96, 99, 101, 117, 119, 192});
}
// Whether a document of the type takes a batch out.
inline bool IsBatchOutward(int docId)
{
    return In(docId, {93, 95, 97, 100, 118, 120, 191, 210});
}

} // namespace lib::doc
