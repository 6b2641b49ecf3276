#pragma once
// A saved transfer read back by its out document: the header and lines of the out document,
// the to side from its in twin (same prefix and number), the keys of both documents, and per
// batch line what the batch may give on the transfer's date in the from godown with the
// transfer's own out rows left out, so an unchanged edit can take its whole quantity again.

#include "entries/transfer/TransferDoc.h"

#include <optional>

namespace entries {

// The names the window shows for one side.
struct TransferSideNames {
    QString actName, actCode, costName, gdnName;
};

struct LoadedTransfer {
    TransferDoc doc;
    TransferKeys keys;
    TransferSideNames from, to;
    bool inFound = false;   // the in twin exists
};

// The transfer whose out document has that SPId; none when it is not an out document of the
// open company and year. Throws db::DbError.
std::optional<LoadedTransfer> LoadTransfer(std::int32_t outSpId);

// The SPId of the out document of a prefix and number (0 for none). Throws db::DbError.
std::int32_t TransferOfNumber(const QString& prefix, std::int32_t docNo);

} // namespace entries
