#pragma once
// A saved sales bill read back into the document, as its save wrote it: the header of SP, the
// lines of SPDet (with what the window shows beside them: batch balance with the bill's own
// issue counted back, purchase rate, profit, MRP per first unit), the two posting links of
// MdlsDefM and the doctor and patient of PatInfo. The footer shows the stored charge boxes and
// net (File1.DocAmt); recomputation starts with the first edit. Also the look-ups that find a
// bill: by its number in a series, and the series' bills in creation order for browsing.

#include "entries/sales/SalesBill.h"
#include "platform/db/Value.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace entries {

struct LoadedBill {
    SalesBill bill;
    SalesBillKeys keys;
    // The bill was saved with tax per line while the form keeps the tax in the footer: its
    // line taxes show 0 and the window warns once.
    bool otherSettings = false;
    QString doctor;      // PatInfo.DrName, trimmed ("" without a patient row)
    QString patient;     // PatInfo.PatName, trimmed
    bool hasPatInfo = false;
};

// A stored expiry (SPDet.RgPgNo) as a line shows it: "dd/MMM/yyyy" when it reads as a date,
// else its text trimmed.
QString StoredExpiry(const db::Value& stored);

// The purchase rate a line shows beside its rate, per first unit: of a batch-controlled line
// the rate of its batch's first inward row dated on or before the date (0 without a batch id),
// else the product's latest inward rate in the godown. Throws db::DbError.
double LinePurRate(const SalesLine& l, const QDate& date, std::int32_t gdnId);

// The bill with SPId spId of the open company and year; none when there is no such bill or it
// has no line. Throws db::DbError.
std::optional<LoadedBill> LoadBill(std::int32_t spId, const SalesOptions& options);

// The SPId of the bill numbered docNo in the series of docId and prefix (trimmed, any case) of
// the open company and year that has at least one line; 0 when none. Throws db::DbError.
std::int32_t FindBillId(int docId, const QString& prefix, std::int32_t docNo);

// The bills of a series in creation order (SPId): every prefix when prefix is blank.
struct SeriesBill {
    std::int32_t spId = 0;
    std::int32_t docNo = 0;
};
std::vector<SeriesBill> SeriesBills(int docId, const QString& prefix);

// The browse list of the window (kept open between moves).
class BillBrowse {
public:
    enum class Move { Shown, Last, First, Empty };
    bool IsOpen() const { return open_; }
    void Close() { open_ = false; bills_.clear(); pos_ = 0; }
    // One move: up (next bill) or down (previous). A closed list opens on the series first and
    // starts at the bill numbered docNo (0: none typed), stepping one on from it without a box.
    // Shown: the current bill is Current(); Last/First: stays and shows its box; Empty: the
    // series holds no bill, the list stays closed.
    Move Step(bool up, int docId, const QString& prefix, std::int32_t docNo);
    std::int32_t Current() const { return open_ && !bills_.empty() ? bills_[pos_].spId : 0; }
    // After a delete: the list read again; closed when it became empty.
    void Reread(int docId, const QString& prefix);

private:
    bool open_ = false;
    std::vector<SeriesBill> bills_;
    std::size_t pos_ = 0;
};

} // namespace entries
