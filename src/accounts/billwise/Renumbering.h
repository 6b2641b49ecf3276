#pragma once
// Renumbering of the documents of one class and prefix of the company year from a start
// number, in date order, optionally under a new prefix. Trade documents (SP) carry the new
// prefix and number into their accounting voucher, stock voucher, batch movements and
// bill-wise rows; accounting vouchers (File1) into their bill-wise rows. Each renumbering is
// one transaction on the year file, and numbers pass through a temporary value of their own
// first, so the series index never sees a number twice.

#include "lib/Result.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>

namespace db {
class Connection;
}

namespace billwise {

// A class of documents: its name in the window's list, item data, the catalogue type codes
// it stands for, and whether its documents are vouchers (File1) or trade documents (SP).
struct RenumClass {
    const char* name;
    int itemData;
    const char* codes;
    bool vouchers;
};
extern const std::array<RenumClass, 13> kRenumClasses;

// The catalogue's document types of the codes ("'RCPT', 'RVWP'"), in DocId order. Throws db::DbError.
QList<int> ClassDocIds(db::Connection& datSet, const QString& codes);

// The prefixes in use among the documents of the types (distinct, "" for none). Throws db::DbError.
QStringList PrefixesInUse(db::Connection& year, const QList<int>& docIds, bool vouchers);

// "Enter Number To Start From." when the start number reads 0.
lib::Result<> ChkStartNo(const QString& startText);

struct RenumRequest {
    std::int32_t newId = 0, oldId = 0;
    QList<int> docIds;     // the class's types; each starts again from the start number
    QString prefix;        // the prefix chosen in the list
    QString newPrefix;     // as typed; stored as typed, matched trimmed in capitals
    std::int64_t start = 1;
};

// Progress of a renumbering: done of count for the type at hand.
using RenumProgress = std::function<void(int done, int count)>;

// Trade documents. Returns the number of documents renumbered. A database error rolls the
// whole renumbering back and comes back as a refusal naming the error.
lib::Result<int> ReNumSP(db::Connection& year, const RenumRequest& rq, const RenumProgress& progress = {});
// Accounting vouchers, the same.
lib::Result<int> ReNumFile1(db::Connection& year, const RenumRequest& rq, const RenumProgress& progress = {});

inline const QString kRenumberedText = QStringLiteral("Vouchers Renumbered.");

} // namespace billwise
