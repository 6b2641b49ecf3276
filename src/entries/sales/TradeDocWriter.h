#pragma once
// The writer of a trade document's rows in the year file: the header SP and its lines SPDet,
// the stock voucher SF1 with its lines SF2, the batch movements PrdEntDet, the accounting
// voucher File1 with its line File2, and the two posting links MdlsDefM (EngnId 1 to the
// accounting voucher, 2 to the stock voucher). Every trade document that the sales invoice's
// rows describe (sales, returns, challans, counter bills, transfers, purchases) writes through
// it. Its caller fills the rows with the document's values and holds the transaction
// (lib::BeginCompanySave): the writer runs inside it and throws db::DbError on any failure,
// so the caller's rollback leaves nothing written.
//
// Keys are Max(key) + 1 read inside the caller's transaction, whose write lock makes them
// safe. A new document takes its SPId, stock voucher, accounting voucher and link rows; an
// edited one (keys.spId above 0) keeps them, rewrites its header, vouchers and links in place
// and writes its lines, stock lines and batch rows anew.

#include "lib/Result.h"
#include "platform/db/Connection.h"

#include <QDate>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace entries {

// SP: the columns the writer does not fill (SPId; File1Id follows the voucher).
struct SPRow {
    QString docPref;              // as typed
    std::int32_t docNo = 0;
    std::int32_t newId = 0, oldId = 0;
    QString sttsId = QStringLiteral("1");
    std::int32_t locId = 1;
    std::int32_t gdnId = 0;
    std::int32_t sManId = 0;
    int docId = 0;
    QDate docDate;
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
    std::int32_t linkId = 0;
    double roundUp = 0;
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
    std::int32_t dcgrn = 0;
    std::int32_t userId = 0;
    std::int32_t costId = 0;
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
    std::int32_t pGdnId = 0;
    double exumRate = 0, salRate = 0;
    QString lnkDocNo;
    std::int32_t lnkTrnId = 0;
    double addOnFG = 0, addOth = 0, lessOth = 0, disc3Rate = 0, disc3Val = 0;
};

// SF1: all but SF1Id; DocPrefix and DocNo are written when the voucher is created.
struct SF1Row {
    QString docPrefix;
    std::int32_t docNo = 0;
    std::int32_t newId = 0, oldId = 0, sManId = 0, locId = 1, userId = 0, gdnId = 0, costId = 0;
    int docId = 0;
    QDate docDate;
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
    std::int32_t pGdnId = 0;
    double qty1 = 0;
};

// PrdEntDet: all but PrdEntDetId, SPId, SPDetId, SF1Id and SF2Id.
struct PrdEntDetRow {
    std::int32_t prdEntId = 0;
    std::int32_t newId = 0, oldId = 0, gdnId = 0, locId = 1;
    int docId = 0;
    QDate docDate;
    QString docPref;
    std::int32_t docNo = 0;
    double prdQty = 0;
    std::int32_t unitId = 0;
    double prdRate = 0, basQty = 0, basRate = 0, qty1 = 0, qty2 = 0, qty3 = 0, rate1 = 0, rate2 = 0, mrpRate = 0;
    std::int32_t costId = 0, userId = 0;
    QString ext;
};

// File1: all but File1Id; DocPref and DocNo are written when the voucher is created.
struct File1Row {
    QString docId;                // the document type as text
    QString docPref;
    std::int32_t docNo = 0;
    std::int32_t newId = 0, oldId = 0;
    QString sttsId = QStringLiteral("1");
    std::int32_t sManId = 0, locId = 1;
    QDate docDate;
    QString docTime = QStringLiteral("00:00");
    std::int32_t grpId = 0, actId = 0;
    QString actEffect;            // "1" debit, "2" credit
    double docAmt = 0;
    QString docRmk, chqNo;
    QDate chqDate;
    std::int32_t drawnBank = 0, lnId = 0, linkId = 0, userId = 0, costId = 0;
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
    std::int32_t aCostId = 0;
};

struct TradeDocLine {
    SPDetRow det;
    SF2Row sf2;                          // written when the document moves stock
    std::optional<PrdEntDetRow> batch;   // a batch-controlled line's movement
};

struct TradeDoc {
    int mdlId = 20;                      // originating module of the links
    SPRow sp;
    std::optional<SF1Row> sf1;           // none: the document moves no stock (UpStk "2")
    std::vector<TradeDocLine> lines;
    File1Row file1;
    File2Row file2;
    // The document type whose documents this one takes by their lines (SPDet.LnkTrnId): they
    // get this document's SPId in their LinkId, and a re-save first releases every one of
    // them it held. A line takes its document only while that one is free or already this
    // one's (LinkId 0 or this SPId, and no other document names it in DCGRN); one that another
    // document took meanwhile refuses the write with takenBox. 0: none.
    int takesDocId = 0;
    lib::Refusal takenBox;
};

// The keys of a document's rows. 0 for a new document (keys taken by the writer).
struct TradeDocKeys {
    std::int32_t spId = 0;
    std::int32_t sf1Id = 0;
    std::int32_t file1Id = 0;
    std::int32_t acctLinkId = 0;
    std::int32_t stkLinkId = 0;
};

// Why a write was refused.
enum class WriteRefused { DocumentDeleted = 1, DocumentTaken };

// Writes the document; keys (0 for a new document) receive the keys it keeps or takes as it
// goes. An edited document whose SP row is gone meanwhile is refused with "Can't save.
// Somebody else has deleted this record.", a document a line takes that another took
// meanwhile with the document's takenBox (nothing written: the caller rolls back).
// Throws db::DbError.
std::optional<lib::Refusal> WriteTradeDoc(db::Connection& cn, const TradeDoc& doc, TradeDocKeys& keys);

// The number a new document takes in its series (company, year, type, prefix trimmed and in
// any case): the wanted number when no document holds it, else the series' Max + 1. Read
// inside the caller's transaction. Throws db::DbError.
std::int32_t FreeDocNo(db::Connection& cn, std::int32_t newId, std::int32_t oldId, int docId, const QString& prefix,
                       std::int32_t wanted);
// The next number of a series: Max(DocNo) + 1, 1 when it is empty. Throws db::DbError.
std::int32_t NextDocNo(db::Connection& cn, std::int32_t newId, std::int32_t oldId, int docId, const QString& prefix);

} // namespace entries
