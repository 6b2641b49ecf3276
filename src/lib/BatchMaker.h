#pragma once
// The batch (PrdEnt row) of a receipt line: a purchase, goods received note, sales return or
// opening stock line of a batch-controlled product names its batch by number and expiry, and
// the save finds that batch of the product in the company or creates it. The rates a batch
// carries are not kept on PrdEnt but on the inward movement (PrdEntDet) that the document
// writes for the line (entries::InwardBatchMove).

#include "platform/db/Connection.h"

#include <QHash>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace lib {

class RowBatch;

struct ReceiptBatch {
    std::int32_t prdId = 0;
    QString batchNo;   // as typed; compared trimmed and in any case
    QString expiry;    // a date (ISO, dd/MM/yyyy or dd/MMM/yyyy), or empty for a batch without one
    // Older data: an expiry that holds no date is matched by its text (trimmed, in any case)
    // and a batch made for it keeps that text, where it is otherwise refused.
    bool textExpiry = false;
};

struct MadeBatch {
    std::int32_t prdEntId = 0;
    bool created = false;   // false: the batch was there already
    QString expiry;         // the batch's expiry as it keeps it (RgPgNo)
};

// A product keeps one batch per batch number: a line typed with a number the product already
// has and no expiry takes that batch, whatever its expiry (a line typed with another expiry
// names another batch): of the batches of the number (trimmed, in any case) the first made
// without an expiry, else the first made; prdEntId 0 when the product has no batch of that
// number. `expiry` is the batch's as it keeps it.
struct NumberedBatch {
    std::int32_t prdEntId = 0;
    QString expiry;
};
// Throws db::DbError.
NumberedBatch BatchOfNumberOrThrow(db::Connection& cn, std::int16_t newId, std::int32_t prdId, const QString& batchNo);
// For a window's batch cell (on cnYear), which shows the batch's expiry: a failure shows the
// named box "GetPrdEntId" and gives none.
NumberedBatch BatchOfNumber(std::int32_t prdId, const QString& batchNo);
// The rule of a window's batch cell: when the product has a batch of the typed number, its
// expiry as the expiry cell shows it ("dd/MMM/yyyy"; "" for a batch without one), else none
// (the expiry cell keeps what it holds).
std::optional<QString> ShownExpiryOfNumber(std::int32_t prdId, const QString& batchNo);

// Finds the product's batch of that number and expiry in the company (GetPrdEntIdOrThrow; an
// empty expiry: BatchOfNumberOrThrow), else creates it with PrdEntId Max + 1 read
// inside the caller's transaction, RgEntNo the batch number trimmed, RgPgNo the expiry as
// "dd/MMM/yyyy" ("" for none) and empty PrdExt3 to PrdExt5. A batch found is left as it is:
// other documents hold it. Runs on the save's connection (the year file as its own, `main`)
// and only inside its transaction, so a later failure of the save takes the new batch back.
// Throws db::DbError: outside a transaction, for an expiry that holds no date, and on any
// failure of the database.
MadeBatch MakeBatch(db::Connection& save, std::int16_t newId, const ReceiptBatch& line);

// The batch maker of a save of many lines: each product's batches are read once (one read of
// PrdEnt through its PrdId index) and kept, with the batches the save makes, for the rest of
// the save, so a line's batch is found without reading its product's batches again. It finds
// the batch MakeBatch finds (the lowest PrdEntId by the same BatchMatch rule, a line without
// expiry the batch BatchOfNumberOrThrow gives) and
// makes a missing one as MakeBatch does, with PrdEntId Max + 1 read once. It lives within one
// save's transaction, in which it is the only writer of PrdEnt. Throws as MakeBatch.
class BatchBook {
public:
    BatchBook(db::Connection& save, std::int16_t newId);
    ~BatchBook();
    MadeBatch Make(const ReceiptBatch& line);
    // The texts a batch copied from another year file keeps as that file holds them.
    struct StoredTexts {
        QString rgEntNo, rgPgNo, prdExt3, prdExt4, prdExt5;
    };
    // Make for a batch carried over from another file: found by the same rule, a missing one
    // made with the number, expiry and extra texts exactly as given (not trimmed).
    MadeBatch Make(const ReceiptBatch& line, const StoredTexts& stored);
    // The batch Make would find, without making one: 0 when there is none.
    std::int32_t Find(const ReceiptBatch& line);
    // Reads the batches of every product of the company at once, for a caller that goes
    // through most products (one read in place of one per product). Throws db::DbError.
    void KeepAll();
    // From here on the batches Make(line) makes are held and written many at a time (RowBatch),
    // for a caller that makes thousands and reads PrdEnt only through the book until it calls
    // Flush(): they are in the file once Flush() returns. Throws db::DbError.
    void HoldNewBatches();
    void Flush();

private:
    struct Kept {
        std::int32_t prdEntId = 0;
        QString number;   // BatchMatch::StoredNumber of RgEntNo
        QString expiry;   // RgPgNo as stored
    };
    std::vector<Kept>& Product(std::int32_t prdId);
    // The kept batch the line names (none: to be made).
    const Kept* Found(const ReceiptBatch& line);
    // BatchExpiryText of the line's expiry, each text converted once for the book.
    QString ExpiryText(const ReceiptBatch& line);
    std::int32_t NextId();

    db::Connection& save_;
    std::int16_t newId_;
    std::unordered_map<std::int32_t, std::vector<Kept>> products_;   // in PrdEntId order
    std::int64_t lastId_ = 0;                                          // 0: not read yet
    bool all_ = false;                                                 // every product read
    std::unique_ptr<RowBatch> held_;                                   // new batches not yet written
    std::array<QHash<QString, QString>, 2> expiries_;                  // by the line's textExpiry
};

// The expiry as a batch keeps it: "dd/MMM/yyyy" for a date, "" for none. Throws db::DbError
// (Type mismatch) for text that holds no date, unless keepText: then the text, trimmed.
QString BatchExpiryText(const QString& expiry, bool keepText = false);

} // namespace lib
