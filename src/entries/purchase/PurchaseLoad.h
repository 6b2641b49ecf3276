#pragma once
// A saved purchase or goods received note read back into the document as its save wrote it:
// the header of SP, the lines of SPDet with their product and batch, the footer boxes and the
// net (File1.DocAmt for a purchase, else the lines' totals), and the keys of its vouchers and
// links. Only a document of the window's own type, company and year opens.

#include "entries/purchase/PurchaseDoc.h"

#include <optional>

namespace db {
class Connection;
}

namespace entries {

struct LoadedPurchase {
    PurchaseDoc doc;
    PurchaseKeys keys;
};

// What a load reads: all the window shows and keeps (the keys and the mark, the net posted),
// or the document's rows alone (no keys; the net the lines' totals).
enum class PurchaseLoad { Window, Rows };

// The document spId when it is of type docId in the open company and year; none for any
// other (a sales bill's SPId handed over, a deleted document). Throws db::DbError.
std::optional<LoadedPurchase> LoadPurchase(db::Connection& cn, std::int32_t spId, int docId,
                                           PurchaseLoad load = PurchaseLoad::Window);

// The SPId of the document of that type, prefix (trimmed, any case) and number in the open
// company and year; 0 when none. Throws db::DbError.
std::int32_t FindPurchase(db::Connection& cn, int docId, const QString& prefix, std::int32_t docNo);

} // namespace entries
