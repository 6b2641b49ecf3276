#pragma once
// Values of a product's lines in the trade documents of the year file (SP + SPDet), batch
// records (PrdEnt) and the account-posting hook.

#include "platform/db/Connection.h"

#include <QDate>
#include <QString>
#include <cstdint>

namespace lib {

// Fields of GetPrdDocVal.
enum PrdDocField : int {
    kFldQty = 1, kFldRate = 2, kFldUnitId = 3, kFldDisc1Rate = 4, kFldDisc1Val = 5, kFldDisc2Rate = 6,
    kFldDisc2Val = 7, kFldMRPRate = 8, kFldQty3 = 9, kFldExumRate = 10, kFldTaxType = 11, kFldTaxRate = 18,
    kFldExPUnit = 19, kFldOrderRate = 20,
};

// One value of a product's line in documents of one type, company and year:
//  mode 1 the latest document (by DocDate, then the latest line), fields 1-11, 18-20;
//  mode 2 the earliest document, fields 1-10; mode 3 the documents of `date`, fields 1-11.
// Field 11 is the tax type (first character of PrdExt5; for type 99 OpStk.TaxType), 18 the
// tax rate (ExRate; for type 99 OpStk.TaxRate), 20 the rate of the latest order (SpOrd).
// No row, another field or another mode give 0. A failing step, or a Null where a number is
// read (other than the two opening-stock columns, where Null reads 0), shows the coded box
// "(Fun 01/18) " and gives 0.
double GetPrdDocVal(db::Connection& cn, std::int32_t prdId, int docId, std::int16_t newId, std::int16_t oldId, int mode,
                    int field, const QDate& date = QDate());

// The values of a line and its document's footer that its net rate is made of.
struct DocNetRateLine {
    double qty = 0, rate = 0;
    double disc1Val = 0, disc3Val = 0;   // the line's two discounts (Disc2Val holds a rate, not a discount)
    double discRate = 0, sTaxRate = 0, addOthRate = 0, lessOthRate = 0;   // the footer's percentages
};
// Net rate per unit: B = Qty x Rate - Disc1Val - Disc3Val (the line's discounts, as
// LineAmount reads a line), less the footer discount %, plus the footer tax % and add-other
// %, less the less-other % (all of B), divided by Qty (by 1 when Qty is 0 or less).
double DocNetRate(const DocNetRateLine& line);
// The net rate of the product's first line (by SPDetId) in the document spId of the open
// company and year. 0 when there is no such line. Failures show the coded box "(01/16) ".
double GetDocNetRate(std::int32_t spId, std::int32_t prdId, db::Connection& cn);

// The rule by which a stored batch (PrdEnt.RgEntNo, RgPgNo) is the batch a line names: the
// same number, blank-trimmed and in any case, and the same expiry day, or neither has an
// expiry. GetPrdEntId and lib::BatchBook both find batches by it.
class BatchMatch {
public:
    // The line's batch number and expiry (text holding a date: ISO, dd/MM/yyyy or
    // dd/MMM/yyyy; empty for none). Throws db::DbError (Type mismatch) for an expiry that is
    // neither empty nor a date.
    BatchMatch(const QString& batchNo, const QString& expiry);
    // Older data: an expiry that holds no date is kept as its text, trimmed and in upper
    // case, and matches a stored expiry of the same text (a stored date never matches it).
    struct KeepText {};
    BatchMatch(const QString& batchNo, const QString& expiry, KeepText);
    // The line's number as stored numbers are compared: trimmed, in upper case.
    const QString& Number() const { return number_; }
    // A stored number as it is compared with Number(): in upper case, leading and trailing
    // spaces off (as SQL Trim(Ucase(RgEntNo))).
    static QString StoredNumber(const QString& rgEntNo);
    bool SameExpiry(const QString& rgPgNo) const;

private:
    QString number_;
    QDate day_;         // invalid for a line without an expiry
    QString text_;      // an expiry that holds no date (KeepText), trimmed and in upper case
};

// The batch of a product by batch number (blank-trimmed, case-blind) and expiry day
// (text holding a date: ISO, dd/MM/yyyy or dd/MMM/yyyy); an empty (blank) expiry matches a
// batch without one. 0 when none. A failure, or an expiry that is neither empty nor a date,
// shows the named box "GetPrdEntId" and gives 0.
std::int32_t GetPrdEntId(std::int32_t prdId, std::int16_t newId, const QString& batchNo, const QString& expiry,
                         db::Connection& cn);
// The same inside a save: no box, db::DbError (an expiry without a date too).
std::int32_t GetPrdEntIdOrThrow(std::int32_t prdId, std::int16_t newId, const QString& batchNo,
                                const QString& expiry, db::Connection& cn);

// Deletes the batch when no batch movement (PrdEntDet) refers to it any more. Returns true
// when the row went. Runs on the caller's connection (inside its transaction when one is
// open); a failure shows the named box "DelPrdEntRec" and leaves the batch.
bool DelPrdEntRec(std::int32_t prdEntId, db::Connection& cn);
// The same inside a save: a failure throws db::DbError, so the save rolls back.
bool DelPrdEntRecOrThrow(std::int32_t prdEntId, db::Connection& cn);

// Account-balance hook every save that writes an accounting voucher calls. Balances are not
// stored, so it has no effect.
void UpdActBal(std::int32_t actId, std::int32_t docNo, std::int32_t secondNo, const QDate& docDate, std::int16_t newId,
               std::int16_t oldId, std::int16_t costId, std::int16_t gdnId, std::int16_t locId, const QString& kind,
               db::Connection& cn, double amount, const QString& effect);

// The first product (by PrdId) whose extra field 6 holds a number <= value and whose extra
// field 7 a number >= value; 0 when none. FindPrdByFldRange shows the coded box "(01/19) "
// on a failure and gives 0; the OrThrow variant throws db::DbError.
std::int32_t FindPrdByFldRange(std::int64_t value, db::Connection& cn);
std::int32_t FindPrdByFldRangeOrThrow(std::int64_t value, db::Connection& cn);

// Stock direction and kind of document types by their fixed numbers.
bool IsInwardDoc(int docId);
bool IsOutwardDoc(int docId);
bool IsDCGRNDoc(int docId);   // challans and goods received notes

inline int RetZero() { return 0; }

} // namespace lib
