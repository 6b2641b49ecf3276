#pragma once
// The series of an entry document (SP rows of one type and prefix in the open company and
// year): a document found by its number, and the series in creation order for browsing it up
// and down. Only documents with at least one line count. Any SP type: the sales invoice, the
// challan, the returns, the purchases and the rest; and the vouchers, whose series are their
// File1 rows (DocSeriesTable::File1()), every voucher counting. Reads cnYear; throws
// db::DbError.

#include "entries/document/TradeDocWriter.h"

#include <QString>
#include <cstdint>
#include <vector>

namespace entries {

// The SPId of the document numbered docNo in the series of docId and prefix (trimmed, any case) of
// the open company and year that has at least one line; 0 when none. Throws db::DbError.
std::int32_t FindBillId(int docId, const QString& prefix, std::int32_t docNo, const DocSeriesTable& series = {});

// The documents of a series in number order (prefix, number, then key): every prefix when
// prefix is blank.
struct SeriesBill {
    std::int32_t spId = 0;
    std::int32_t docNo = 0;
};
std::vector<SeriesBill> SeriesBills(int docId, const QString& prefix, const DocSeriesTable& series = {});

// The browse list of the window (kept open between moves).
class BillBrowse {
public:
    enum class Move { Shown, Last, First, Empty };
    // The table the series is read from (SP unless set).
    void SetTable(const DocSeriesTable& series) { series_ = series; }
    // A list opened on the last document of the series steps up onto its first (wraps), unless
    // the series stops at its ends: then it stays on the last, as down on the first stays.
    void StopAtEnds(bool stop) { stopAtEnds_ = stop; }
    bool IsOpen() const { return open_; }
    void Close() { open_ = false; bills_.clear(); pos_ = 0; }
    // One move: up (next bill) or down (previous). A closed list opens on the series first and
    // starts at the bill numbered docNo (0: none typed), stepping one on from it (round from the
    // last to the first, unless it stops at its ends). When that bill is the one shown
    // (shownId), down from the first, or up from the last of a series that stops there, is at
    // once First or Last on it; a bill not yet shown is shown first.
    // Shown: the current bill is Current(); Last/First: stays and shows its box; Empty: the
    // series holds no bill, the list stays closed.
    Move Step(bool up, int docId, const QString& prefix, std::int32_t docNo, std::int32_t shownId = 0);
    std::int32_t Current() const { return open_ && !bills_.empty() ? bills_[pos_].spId : 0; }
    // After a delete: the list read again, standing where it stood (on its first document when
    // toFirst); closed when it became empty.
    void Reread(int docId, const QString& prefix, bool toFirst = false);

private:
    DocSeriesTable series_;
    bool stopAtEnds_ = false;
    bool open_ = false;
    std::vector<SeriesBill> bills_;
    std::size_t pos_ = 0;
};

} // namespace entries
