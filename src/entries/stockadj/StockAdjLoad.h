#pragma once
// A stored stock adjustment read back for the window, and its place in its series. Only an
// SF1 row of the type asked, of the open company and year, counts: a document of another type
// is never shown, so it is never saved again under the wrong type.

#include "entries/stockadj/StockAdjDoc.h"

#include <optional>

namespace entries::stockadj {

// The document of that type and SF1Id with its lines in SrNo order (names of the product,
// unit, godown and cost centre from cnMaster; batch number, expiry and batch id from its
// movements); nullopt when there is none. Throws db::DbError.
std::optional<StockAdjDoc> LoadStockAdj(int docId, std::int32_t sf1Id);

// The SF1Id of the document numbered docNo under the prefix (trimmed, any case); 0 for none.
// Throws db::DbError.
std::int32_t FindStockAdj(int docId, const QString& prefix, std::int32_t docNo);

// The number a new document of the prefix is offered: the largest stored number plus 1.
// Throws db::DbError.
std::int32_t NextStockAdjNo(int docId, const QString& prefix);

} // namespace entries::stockadj
