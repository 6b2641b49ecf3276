#pragma once
// The writer of an entry document's rows in the year file: the header SP and its lines SPDet,
// the stock voucher SF1 with its lines SF2, the batch movements PrdEntDet, the accounting
// voucher File1 with any number of lines File2, and the posting links MdlsDefM (EngnId 1 to
// the accounting voucher, 2 to the stock voucher). Every entry document writes through it:
// its kind says which rows it has (a stock adjustment has no SP row, a challan or quotation
// posts nothing). Its caller fills the rows with the document's own values, the stamp with
// what every row of the save shares (company, year, location, user, godown, cost centre,
// type, date, prefix and number), and holds the transaction (lib::RunCompanySave): the
// writer runs inside it and throws db::DbError on any failure, so the caller's rollback
// leaves nothing written.
//
// Keys are Max(key) + 1 read inside the caller's transaction, whose write lock makes them
// safe: each table's at its first row of the save, the keys of its other rows counted on from
// it. A new document takes its keys; an edited one keeps them and writes its rows over the
// stored ones in place: its header, vouchers and links, its File2 rows, lines and stock lines
// in order (only the columns whose values changed; extra rows added or removed), and each
// line's batch movement while it keeps its batch and place (one that moves is written anew,
// one whose line is gone deleted). An edit keeps what other documents own
// of its header: the LinkId another document set when it took this one, and DCGRN unless the
// kind sets it itself.

#include "entries/document/LaterIssues.h"
#include "lib/Result.h"
#include "platform/db/Connection.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace entries {

// What every row of one save shares, filled once per save.
struct DocStamp {
    std::int32_t newId = 0, oldId = 0;   // company and year
    std::int32_t locId = 1;
    std::int32_t userId = 0;
    std::int32_t gdnId = 0;
    std::int32_t costId = 0;
    int docId = 0;                       // the document type
    QDate docDate;
    QString docPref;                     // as typed
    std::int32_t docNo = 0;

    // The open company, year, location and user, with the document's own values.
    static DocStamp Current(int docId, const QDate& docDate, const QString& docPref, std::int32_t docNo,
                            std::int32_t gdnId, std::int32_t costId);
};

// SP: the columns the writer does not fill from the stamp (SPId; File1Id follows the voucher;
// DocPref and DocNo are written when the document is created).
struct SPRow {
    QString sttsId = QStringLiteral("1");
    std::int32_t sManId = 0;
    std::int32_t grp1Id = 0, act1Id = 0, grp2Id = 0, act2Id = 0, cntId = 0;
    int dueDays = 0;
    QString dcNo;
    QDate dcDate;
    QString poNo;
    QDate poDate;
    QString dispThrough, dispDocNo;
    QDate dispDocDate;
    QString destination, termsDelevary, billNo;
    QDate billDate;
    double discRate = 0, discVal = 0, sTaxRate = 0, sTaxVal = 0, surRate = 0, surVal = 0, totRate = 0, totVal = 0,
           addOthRate = 0, addOthVal = 0, lessOthRate = 0, lessOthVal = 0, amtRct = 0;
    double roundUp = 0;
    std::optional<QString> sTaxType;   // the footer tax type's number as text; none: left as it is
    QDate issDate;
    QString issTime;
    QDate remvDate;
    QString remvTime;
    QString docRmk;
    QString vehNo, lrNo;
    QDate lrDate;
    std::optional<int> freightType;   // none: the column is left as it is
    double freightVal = 0;
    QString tptName;
    QString upStk = QStringLiteral("1");   // "2": "Don't Update Stock"
    std::int32_t dcgrn = 0;                // written when the kind sets it, or at creation
    QString spExt;
};

// SPDet: all but SPDetId and SPId.
struct SPDetRow {
    int srNo = 0;
    std::int32_t prdId = 0;
    double qty = 0;
    std::int32_t unitId = 0;
    double rate = 0, basQty = 0, basRate = 0, mrpRate = 0;
    QString retlCode;
    double disc1Rate = 0, disc1Val = 0, disc2Rate = 0, disc2Val = 0;
    std::optional<double> exRate, exPUnit;   // none: left empty
    QString rgEntNo, rgPgNo, prdExt3, prdExt4, prdExt5;
    double qty1 = 0, qty2 = 0, qty3 = 0, qty4 = 0;
    QString spDetExt;
    std::optional<std::int32_t> pGdnId;   // none: the stamp's godown
    double exumRate = 0, salRate = 0;
    QString lnkDocNo;
    std::int32_t lnkTrnId = 0;
    double addOnFG = 0, addOth = 0, lessOth = 0, disc3Rate = 0, disc3Val = 0;
};

// SF1: all but SF1Id and the stamp's columns (DocPrefix and DocNo are written when the voucher
// is created).
struct SF1Row {
    std::int32_t sManId = 0;
    std::int32_t partyId = 0, linkId = 0;
    QString sttsId = QStringLiteral("1");
    QString sf1Ext;
};

// SF2: all but SF2Id and SF1Id.
struct SF2Row {
    int srNo = 0;
    std::int32_t prdId = 0;
    double qty = 0;
    std::int32_t unitId = 0;
    double rate = 0;
    QString sf2Ext;
    double basQty = 0, basRate = 0;
    std::optional<std::int32_t> pGdnId;   // none: the stamp's godown
    double qty1 = 0;
};

// PrdEntDet: all but PrdEntDetId, SPId, SPDetId, SF1Id, SF2Id and the stamp's columns.
struct PrdEntDetRow {
    std::int32_t prdEntId = 0;
    std::optional<std::int32_t> gdnId;   // none: the stamp's godown
    double prdQty = 0;
    std::int32_t unitId = 0;
    double prdRate = 0, basQty = 0, basRate = 0, qty1 = 0, qty2 = 0, qty3 = 0, rate1 = 0, rate2 = 0, mrpRate = 0;
    QString ext;
};

// File1: all but File1Id and the stamp's columns (DocId as text; DocPref and DocNo are written
// when the voucher is created).
struct File1Row {
    QString sttsId = QStringLiteral("1");
    std::int32_t sManId = 0;
    QString docTime = QStringLiteral("00:00");
    std::int32_t grpId = 0, actId = 0;
    QString actEffect;            // "1" debit, "2" credit
    double docAmt = 0;
    QString docRmk, chqNo;
    QDate chqDate;
    std::int32_t drawnBank = 0, lnId = 0, linkId = 0;
    QString file1Ext;
};

// File2: all but File2Id and File1Id.
struct File2Row {
    std::int32_t grpId = 0, actId = 0;
    QString actEffect;
    double amt = 0;
    QString chqNo;
    QDate chqDate;
    std::int32_t drawnBank = 0;
    QString docRmk, file2Ext;
    std::optional<std::int32_t> aCostId;   // none: the stamp's cost centre (WriteVoucher: not written)
};

// File3: the personal account behind a voucher line posted to a control account; all but
// File3Id, File2Id and File1Id.
struct File3Row {
    std::int32_t persId = 0;
    QString actEffect;            // the side of the File2 row it splits
    double amt = 0;
    QString chqNo;
    QDate chqDate;
    std::int32_t drawnBank = 0;
    QString file3Ext;
};

// One line of a voucher written on its own: its File2 row and, for a line posted to a control
// account, the File3 row naming the personal account.
struct VoucherLineRows {
    File2Row file2;
    std::optional<File3Row> split;
};

// File4: one denomination of a cash deposit; all but File4Id and File1Id.
struct File4Row {
    double note = 0;              // -1: the coins
    double nos = 0;               // the count of notes; for the coins their rupee amount
};

// What rows a kind of document has.
struct TradeDocKind {
    int mdlId = 20;            // originating module of the links; also the links' key on loading
    // Whether the document has a header SP with lines SPDet. Without (the stock adjustments
    // with batches): the stock voucher is the document, and its batch rows carry SPId and
    // SPDetId 0.
    bool hasSP = true;
    // Whether an edit writes DCGRN (the document takes another by number itself).
    bool setsDcgrn = false;
    // The document type whose documents this one takes by their lines (SPDet.LnkTrnId): they
    // get this document's SPId in their LinkId, and a re-save first releases every one of
    // them it held. A line takes its document only while that one is free or already this
    // one's (LinkId 0 or this SPId, and no other document names it in DCGRN); one that another
    // document took meanwhile refuses the write with takenBox. 0: none.
    int takesDocId = 0;
    lib::Refusal takenBox;
    // Whether the document keeps a patient row (PatInfo, by SPId) that goes with it.
    bool patientRow = false;
    // Whether a document that posts nothing (no File1) keeps its stock link (EngnId 2, naming
    // its stock voucher) all the same: the goods received note and the delivery challan.
    bool stockLinkOnly = false;
    // Whether SP.File1Id names the accounting voucher. Without (the sales with sales
    // accounts) it stays 0 and the voucher is found through the accounts link.
    bool spNamesVoucher = true;
};

struct TradeDoc;

// A kind's totals rule: what the rows' lines, charges and discounts come to, the amount its
// voucher posts. The writer refuses a document whose voucher (File1.DocAmt) posts another
// amount, to the paisa, before anything is written, with a box in the window's words.
struct DocTotals {
    std::function<double(const TradeDoc&)> rule;
    QString document = QStringLiteral("bill");   // what the window calls the document
    QString title = QStringLiteral("Message");   // the window's message title
};

struct TradeDocLine {
    SPDetRow det;                        // written when the kind has SP
    SF2Row sf2;                          // written when the document moves stock
    std::optional<PrdEntDetRow> batch;   // a batch-controlled line's movement
};

struct TradeDoc {
    TradeDocKind kind;
    DocStamp stamp;
    SPRow sp;
    std::optional<SF1Row> sf1;           // none: the document moves no stock (UpStk "2")
    std::vector<TradeDocLine> lines;
    // The accounting voucher and its lines; none: the document posts nothing (no File1, File2
    // or links). A document that posts has both links, the stock link naming its stock voucher
    // (0 when it moves no stock).
    std::optional<File1Row> file1;
    std::vector<File2Row> file2;
    // The kind's totals rule over these rows. None: the kind posts no total of its lines (a
    // document carried as it was stored).
    std::optional<DocTotals> totals;
};

// The keys of a document's rows. 0 for a new document (keys taken by the writer).
struct TradeDocKeys {
    std::int32_t spId = 0;
    std::int32_t sf1Id = 0;
    std::int32_t file1Id = 0;
    std::int32_t acctLinkId = 0;
    std::int32_t stkLinkId = 0;
    // The stored document as it was loaded or last saved here (DocMark); an edit whose
    // document has changed since is refused. Empty: not compared.
    QByteArray mark;
};

// One table's rows in a mark: a statement with one parameter (the document's key) and the
// columns left out (keys rewritten at every save, columns other documents write).
struct MarkedRows {
    const char* sql;
    std::vector<const char*> skip;
};
// A digest of the rows the statements read for the key, in order; empty when the first
// statement (the header) finds no row. Throws db::DbError.
QByteArray RowsMark(db::Connection& cn, std::int32_t key, const std::vector<MarkedRows>& parts);
// The same over statements that take the given parameters (a set of rows named by more than
// one key).
QByteArray RowsMark(db::Connection& cn, const db::Params& params, const std::vector<MarkedRows>& parts);

// A mark of the stored document: a digest of its header and lines as stored (SP and SPDet,
// or SF1 and SF2 for a kind without SP), all but the columns other documents write (LinkId,
// DCGRN, and AmtRct of a receipt made from it). Empty when the document is not there. Throws db::DbError.
QByteArray DocMark(db::Connection& cn, const TradeDocKind& kind, const TradeDocKeys& keys);

// Why a write was refused.
// ValueOutOfRange: a value the document would store is not a finite number within
// lib::kMaxAmount (nothing is written; the box names the line and the column).
// TotalsDiffer: the posted amount is not what the rows' lines, charges and discounts come to.
enum class WriteRefused { DocumentDeleted = 1, DocumentTaken, DocumentChanged, ValueOutOfRange, TotalsDiffer };

// The box of an edit whose document another computer saved since it was loaded.
inline constexpr const char* kDocChangedText =
    "Can't save. Somebody else has changed this record since you opened it. Your changes are still on the "
    "screen: note them, open the record again and make them there.";

// The keys of the writer's tables for a run that writes many new documents in one transaction
// (a transfer; a single save makes one of its own). Each key is Max(key) + 1 (with the keys
// other rows name); within a run each table's Max is read once, at its first row, and the keys
// after it are counted on in memory. Rows of these tables written within the run outside the writer take
// their keys from Next as well. Forget() after a document's savepoint rolled back: the next
// row reads Max again, so the keys come out as single saves would take them.
class KeyRun {
public:
    // The next key of the table (its name and key column as string literals).
    std::int32_t Next(db::Connection& cn, const char* table, const char* keyCol);
    void Forget() { last_.clear(); }

private:
    // By the table's name as text: the same literal written in two files need not be one
    // pointer.
    std::unordered_map<std::string, std::int32_t> last_;
};

// Writes the document; keys (0 for a new document) receive the keys it keeps or takes as it
// goes. An edited document whose header row is gone meanwhile is refused with "Can't save.
// Somebody else has deleted this record.", one whose stored rows changed since keys.mark was
// taken with kDocChangedText, a document a line takes that another took
// meanwhile with the kind's takenBox, an edited inward document that leaves a batch short of
// its later issues with the LaterIssuesGuard's box (the caller rolls back what was written).
// With a run (new documents of a transfer), keys are taken from it and no mark is taken
// (keys.mark stays empty): nothing edits the document on from the keys. Throws db::DbError.
std::optional<lib::Refusal> WriteTradeDoc(db::Connection& cn, const TradeDoc& doc, TradeDocKeys& keys,
                                          KeyRun* run = nullptr);

// Deletes every row the writer wrote for the document (keys as loaded), releases the
// documents it took and, for a kind that keeps one, its patient row. Runs inside the
// caller's transaction; a refusal (the caller rolls back) when the stored document differs
// from keys.mark (kDocChangedText, WriteRefused::DocumentChanged; a document already gone
// deletes nothing) or an inward document's batch would no longer cover its later issues
// (LaterIssuesGuard). Throws db::DbError.
[[nodiscard]] std::optional<lib::Refusal> DeleteTradeDoc(db::Connection& cn, const TradeDocKind& kind, int docId,
                                                         const TradeDocKeys& keys);

// The keys of a saved document with an SP row: its links of the kind's module, the vouchers
// they name and the document's mark. Throws db::DbError.
TradeDocKeys ReadTradeDocKeys(db::Connection& cn, const TradeDocKind& kind, std::int32_t spId);

// A voucher that is a document of its own (receipt, payment, journal, debit and credit note):
// File1 with its File2 lines and their File3 splits, no SP and no links. A new voucher
// (file1Id 0) takes its keys and the stamp's type, prefix and number; an edited one keeps its
// File1 row's key, type, prefix and number, rewrites its other columns, and its lines and
// splits are deleted and written anew under new keys. Its File2 lines leave ACostId empty
// unless File2Row::aCostId is given (a voucher carried over from another year file): the
// cost centre is the File1 row's. file1Id receives the
// voucher's key. An edited voucher whose File1 row is gone meanwhile is refused with
// `deletedBox` (nothing written). A cash deposit hands its denominations (`notes`): its File4
// rows are deleted and written anew in their order. A new voucher of a run takes its keys from
// it. Runs inside the caller's transaction; throws db::DbError.
std::optional<lib::Refusal> WriteVoucher(db::Connection& cn, const DocStamp& stamp, const File1Row& head,
                                         const std::vector<VoucherLineRows>& lines, std::int32_t& file1Id,
                                         const lib::Refusal& deletedBox,
                                         const std::optional<std::vector<File4Row>>& notes = std::nullopt,
                                         KeyRun* run = nullptr);
// Deletes a voucher's File4, File3, File2 and File1 rows, in that order. Throws db::DbError.
void DeleteVoucherRows(db::Connection& cn, std::int32_t file1Id);

// The table a series of documents is numbered in: SP for the documents with a header, SF1 for
// the stock adjustments with batches, File1 for the vouchers.
struct DocSeriesTable {
    const char* table = "SP";
    const char* prefixCol = "DocPref";
    const char* keyCol = "SPId";
    static DocSeriesTable Of(const TradeDocKind& kind);
    // The vouchers that are documents of their own, numbered in File1.
    static DocSeriesTable File1() { return {"File1", "DocPref", "File1Id"}; }
    bool IsSP() const { return QLatin1String(table) == QLatin1String("SP"); }
};

// The number a new document takes in its series (company, year, type, prefix trimmed and in
// any case): the wanted number when no document holds it, else the series' Max + 1. Read
// inside the caller's transaction. Throws db::DbError.
std::int32_t FreeDocNo(db::Connection& cn, std::int32_t newId, std::int32_t oldId, int docId, const QString& prefix,
                       std::int32_t wanted, const DocSeriesTable& series = {});
// The next number of a series: Max(DocNo) + 1, 1 when it is empty. Throws db::DbError.
std::int32_t NextDocNo(db::Connection& cn, std::int32_t newId, std::int32_t oldId, int docId, const QString& prefix,
                       const DocSeriesTable& series = {});

} // namespace entries
