#pragma once
// The later-issues guard of an inward document (purchase, goods received note, opening stock,
// excess, sales return, transfer in) that is edited or deleted. Taken inside the save's or
// delete's transaction before the document's rows are rewritten or deleted, it reads what the
// document's batch movements counted (batch, godown, day, base quantity; a movement of a
// document with "Don't Update Stock" counts nothing; a product without batch control has no
// balance that covers its issues and is left out); checked after the writes, it asks of
// every batch whose counted stock in a godown the document lowered, moved to a later day or
// stopped counting whether the batch still covers every issue from the earliest day either
// version stood on and at the year's end (lib::BatchCoversIssuesOrThrow), the documents
// counted as they stand.
// A sale saved meanwhile by another computer is then counted: the transaction's check is the
// one that holds, whatever the window checked before.
//
//   LaterIssuesGuard guard(cn, LaterIssuesGuard::BySP, docId, spId);   // before the writes
//   ... writes ...
//   if (auto refused = guard.Check(cn, LaterIssuesGuard::Edit)) return refused;   // rolls back
//
// Outward documents take no guard (their own outward checks hold); a new document has
// nothing stored to lower.

#include "lib/Result.h"
#include "platform/db/Connection.h"

#include <QDate>
#include <cstdint>
#include <map>
#include <utility>

namespace entries {

// Why the guard refused, in the refusal's reason.
enum class LaterIssuesRefused { BatchShort = 40 };

class LaterIssuesGuard {
public:
    // How the document's movements are found: by its header (PrdEntDet.SPId) or, for the
    // stock adjustments without one, by its stock voucher (PrdEntDet.SF1Id); the opening stock,
    // one document of the whole year, by its type (every movement of the type in the open
    // company and year; the key is not read).
    enum Key { BySP, BySF1, AllOfType };
    enum Action { Edit, Delete };

    // Reads the document's stored movements (none when docId is not an inward type, or key is
    // not above 0 where it is read). Throws db::DbError.
    LaterIssuesGuard(db::Connection& cn, Key by, int docId, std::int64_t key);

    // After the writes: the refusal when a batch the document lowered no longer covers its
    // issues: the edit's "New Quantity results in  negative stock." or the delete's "Can't
    // Delete. Some Transactions are using this entry.", led by the box naming the batch
    // ("Stock of batch No. <batch> <expiry> will go negative."). newKey: the key the document
    // has after the writes (an edit keeps it; 0 after a delete). Throws db::DbError.
    std::optional<lib::Refusal> Check(db::Connection& cn, Action action, std::int64_t newKey = -1) const;

    // Whether the document type is one the guard watches.
    static bool Watches(int docId);

private:
    struct Counted {
        double qty = 0;
        QDate first;
    };
    using Moves = std::map<std::pair<std::int32_t, std::int32_t>, Counted>;   // (batch, godown)
    static Moves Read(db::Connection& cn, Key by, int docId, std::int64_t key);

    Key by_;
    int docId_;
    std::int64_t key_;
    Moves before_;
};

} // namespace entries
