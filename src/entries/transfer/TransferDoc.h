#pragma once
// An inter-godown transfer as a document: its prefix, number and date, the side goods leave
// (godown, cost centre and that cost centre's account) and the side they reach, and its lines.
// It is stored as two trade documents of one prefix and number: the out document (type 191)
// on the from side and the in document (type 192) on the to side, each with its stock voucher,
// batch rows, accounting voucher and links. No widgets: the window reads its controls into a
// TransferDoc, and the checks, save and delete work on it.

#include "entries/document/TradeDocWriter.h"

#include <QDate>
#include <QString>
#include <cstdint>
#include <vector>

namespace entries {

// One side of the transfer.
struct TransferSide {
    std::int32_t gdnId = 0;
    std::int32_t costId = 0;
    std::int32_t actId = 0;   // the cost centre's account
};

// A line as the grid holds it.
struct TransferLine {
    std::int32_t prdId = 0;
    QString prdName;
    QString batch;
    QString expiry;            // "dd/MMM/yyyy" as the batch keeps it; "" for a product without batches
    double qty = 0;            // in unitId
    std::int32_t unitId = 0;
    double rate = 0;
    double discRate = 0, discVal = 0;
    double sTaxRate = 0, sTaxVal = 0;
    double total = 0;          // the line's net
    double stockistRate = 0, retailRate = 0, mrp = 0;
    bool batchControlled = false;
    std::int32_t prdEntId = 0; // the batch the picker chose
    QString taxCode;           // one character
    // What the window shows and keeps with the line besides.
    QString prdCode;
    QString unitName;          // short name of unitId
    double balance = 0;        // what the batch may give, in the first unit (0 without a batch)
    double batchRate = 0;      // the rate the picker offered, per first unit
    double mrpBase = 0;        // the MRP per first unit
};

struct TransferDoc {
    QString docPref;
    std::int32_t docNo = 0;
    QDate docDate;
    TransferSide from, to;
    std::vector<TransferLine> lines;

    // The net of both vouchers: the sum of the lines' totals, to the paisa.
    double Net() const;
};

// The keys of a transfer on the window. A save or delete hands back new keys only when it
// succeeded, so a retry after a failure starts from the keys the window had before it.
struct TransferKeys {
    bool newDoc = true;
    TradeDocKeys out, in;
    // As loaded: the accounts the two documents were saved under, for the bill-wise release.
    std::int32_t savedFromActId = 0, savedToActId = 0;
};

inline constexpr int kTransferOutDoc = 191;
inline constexpr int kTransferInDoc = 192;

} // namespace entries
