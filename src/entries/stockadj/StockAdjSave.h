#pragma once
// The checks, save and delete of a stock adjustment, bare of any window.
//
// The save is one company save (lib::RunCompanySave) through the entry documents' writer: the
// SF1 header, one SF2 line per line with its quantity and rate in the product's base unit and
// the header godown, and for the types with batches one PrdEntDet movement per line (SPId 0)
// on the batch the batch maker finds or makes, with the godown, cost centre, user and base
// quantities the batch balances sum. Inside the transaction, under its write lock: a new
// document whose number another computer took meanwhile takes the next free number without a
// word; a shortage with batches refuses when a batch holds less in the header godown at the
// document date than its lines take, the document's own stored rows counted back; an excess
// with batches refuses when the batch would no longer cover its later issues. A refusal or a
// failure has written nothing.

#include "entries/stockadj/StockAdjDoc.h"
#include "lib/Result.h"

namespace entries::stockadj {

enum class StockAdjRefused {
    NoLines = 1,
    ZeroQty,
    NoGodown,
    NoCost,
    UnitNotProducts,
    Balance,              // a shortage takes more than its batch holds
    NegativeStock,        // an excess lowered below the batch's later issues
    InUse,                // an excess deleted while its batch's later issues need it
    Deleted,              // the edited document was deleted or changed by another computer meanwhile
    Database,
};

// The checks before a save, in order: a line at all, every quantity above 0 (badLine receives
// the index of the first that is not), a godown, a cost centre, every line's unit one of its
// product's own. Reads cnMaster. Throws db::DbError.
lib::Result<> CheckStockAdj(const StockAdjDoc& doc, int* badLine = nullptr);

struct SavedStockAdj {
    std::int32_t sf1Id = 0;
    std::int32_t docNo = 0;       // the number it was stored under
};

// Saves the document (new when doc.sf1Id is 0, else rewrites that one). Runs the checks first.
// The document itself is left as handed.
lib::Result<SavedStockAdj> SaveStockAdj(const StockAdjDoc& doc);

// Deletes the document of that type (SF1, SF2 and PrdEntDet; the batches stay). With the mark
// of the document as shown, one another computer changed since is refused (kDocChangedText).
lib::Result<> DeleteStockAdj(int docId, std::int32_t sf1Id, const QByteArray& mark = {});

} // namespace entries::stockadj
