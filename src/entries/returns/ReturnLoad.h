#pragma once
// A saved return read back as its save wrote it (the sales invoice's LoadBill: header, lines,
// keys, the stored boxes and posted net), with the returned bill of a sales return and, on a
// purchase return, each batch line's balance: what the batch may give on the return's date
// with the return's own rows left out.

#include "entries/returns/ReturnDoc.h"

#include <optional>

namespace entries {

struct LoadedReturn {
    ReturnDoc doc;
    ReturnKeys keys;
};

// The return of that SPId and kind of the open company and year; none when there is none.
// Throws db::DbError.
std::optional<LoadedReturn> LoadReturn(std::int32_t spId, const ReturnKind& kind, const SalesOptions& options);

// Sales return saved with lines in more than one godown: every line kept in a godown other
// than the first line's is put to AllowEditDel at the saved date (which shows "Stock of batch
// No. ... will go negative." for a refused one); false when any was refused, and the return
// may then be neither edited nor deleted. True for a purchase return. Throws db::DbError.
bool ReturnEditableAcrossGodowns(const LoadedReturn& loaded);

} // namespace entries
