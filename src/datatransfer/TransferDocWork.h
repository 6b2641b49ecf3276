#pragma once
// What the document routines of a transfer share: the source rows by column name, the masters
// carried by name, the open company's facts about them, the batch book, one savepoint per
// document with its log line, and the bill-wise item of a copied document. Private to the
// transfer's routines.

#include "accounts/billwise/BillWise.h"
#include "datatransfer/TransferRun.h"
#include "entries/document/TradeDocWriter.h"
#include "lib/AppState.h"
#include "lib/BatchMaker.h"

#include <QDate>
#include <QHash>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace datatransfer {

// A document that is not copied, and why (thrown inside its savepoint, or before it).
struct DocRefused {
    QString why;
};

// The rows of a source query, read by column name (in any case; a column the query lacks
// reads as Null).
class SourceRows {
public:
    SourceRows(db::Connection& cn, const QString& sql, const db::Params& params);
    // The same query again with other values, from its first row: a routine runs one per
    // document, and the columns found for the last run serve the next.
    void Rerun(const db::Params& params);
    bool Next();   // to the first row, then on; false at the end
    const db::Value& operator[](const char* column) const;
    // A cell as the Value of operator[] converts it, read from the engine's cell (no Value made).
    QString Text(const char* column) const;            // Null: ""
    double Num(const char* column) const;
    std::int64_t Int(const char* column) const;
    QDate Date(const char* column) const { return (*this)[column].toDate(); }
    // The current row, and where it has a column asked for (-1: nowhere).
    const db::Recordset& Row() const { return rs_; }
    int Place(const char* column) const { return indexOf(column); }

private:
    // A column asked for, by the caller's text, and where the query has it (-1: nowhere).
    struct Found {
        const char* asked;
        int index;
        char name[20];   // its letters
    };
    int indexOf(const char* column) const;
    int searchNames(const char* column) const;
    db::Connection& cn_;
    QString sql_;
    db::Recordset rs_;
    // The columns asked for, in slots by the place of the caller's text (the next slot when one
    // is taken): a column asked again is found at once, row after row.
    static constexpr std::size_t kFoundSlots = 128;
    mutable std::array<Found, kFoundSlots> found_{};
    bool started_ = false;
    db::Value null_;
};

// The document phase's share of a routine.
class DocWork {
public:
    explicit DocWork(TransferRun& run);
    ~DocWork();
    DocWork(const DocWork&) = delete;
    DocWork& operator=(const DocWork&) = delete;

    TransferRun& run;
    db::Connection& cn;    // the open year, the master file attached
    db::Connection& src;   // the source year
    const lib::AppState& s;
    const bool merge;      // a merge; else the import of the earlier edition

    // The module of the links a copied document gets.
    int MdlId() const { return merge ? 20 : 2; }
    // The modules of the source's links of a document to its accounting voucher, as SQL.
    QString SourceModules() const { return merge ? QStringLiteral("(20)") : QStringLiteral("(2, 6)"); }

    // " And <column> >= ? And <column> < ?" and its two values: the days of the open year (a
    // stored time of day does not drop the last day).
    static QString InYear(const char* column = "DocDate");
    db::Params YearDays() const;
    // The DocIds of the run's kind (strDocIds, numbers or quoted numbers) as "?, ?" and values.
    QString DocIdMarks() const;
    db::Params DocIdValues(bool asText) const;

    // A master of the source by its key, carried by name into the open company: 0 for a key
    // that names no row (or an empty name). A name the open company lacks gives 0 and joins
    // `missing` ("account \"Ghost Traders\"").
    std::int32_t Need(const QString& table, const db::Value& srcKey, QStringList& missing);
    // The same where a missing name gives 0 and the document is copied all the same
    // (godowns, cost centres, terms, the bank a cheque is drawn on).
    std::int32_t Find(const QString& table, const db::Value& srcKey);

    // The open company's facts, read once a routine: each kind for all its accounts or
    // products at its first use.
    std::int32_t GroupOf(std::int32_t actId);
    bool BatchControlled(std::int32_t prdId);
    std::int32_t FirstUnit(std::int32_t prdId);
    bool KeepsBillWise(std::int32_t actId);
    // A quantity and rate in the product's first unit (the import's BasQty and BasRate).
    std::pair<double, double> InFirstUnit(std::int32_t prdId, std::int32_t unitId, double qty, double rate);

    // The batches of the open year within the run (made again after a document rolled back).
    lib::BatchBook& Book();
    // The batch of a source movement: found by number and expiry, or made with its texts.
    std::int32_t BatchOf(std::int32_t prdId, const QString& number, const QString& expiry, const QString& ext3 = {},
                         const QString& ext4 = {}, const QString& ext5 = {});

    // The keys of the documents the routine writes (entries::KeyRun): rows of the writer's
    // tables written by the routine outside the writer take theirs from it too.
    entries::KeyRun& Keys() { return keys_; }

    // Writes one document in a savepoint: false when it was refused or failed (rolled back,
    // named in the log with the reason, counted as refused). The name may be given as the call
    // that makes it, made only when the document is refused.
    bool Document(const QString& what, const std::function<void()>& write);
    bool Document(const std::function<QString()>& what, const std::function<void()>& write);
    // A document not copied: its log line and count.
    void Refuse(const QString& what, const QString& why);
    // Refuses when masters are missing (true: refused).
    bool RefuseMissing(const QString& what, const QStringList& missing);

    // The party's own open item for the whole amount, nothing adjusted against it (the
    // bill-wise service with "Accept Total Amount On Account"); nothing for an account that
    // keeps no bills or an amount of 0 or less. A refusal of the service throws DocRefused.
    void OpenItem(const billwise::DocKey& key);
    billwise::DocKey ItemKey(std::int32_t actId, const QString& ownSide, int docId, const QString& pref,
                             std::int64_t docNo, const QDate& date, const QDate& due, std::int64_t file1Id,
                             double amount) const;

    void Progress(int done, int total);
    // The caption of the run's kind ("Sales", "Receipt Voucher" ...), for the log.
    QString KindName() const;

private:
    // A source master's key carried by name, kept for the routine (the masters do not change
    // while documents are copied): the open company's key, 0 for none, and the source's name.
    struct Carried {
        std::int32_t key = 0;
        QString name;
        bool named = false;   // the source's key names a row of a name that is not empty
    };
    const Carried& carried(const QString& table, const db::Value& srcKey);
    QHash<QString, std::unordered_map<std::int64_t, Carried>> carried_;
    Carried uncached_;
    void readAccounts();
    void readProducts();
    std::unordered_map<std::int32_t, std::int32_t> groups_, firstUnits_;
    std::unordered_set<std::int32_t> batchCtl_, billWise_;
    bool accountsRead_ = false, productsRead_ = false, billWiseRead_ = false;
    std::unique_ptr<lib::BatchBook> book_;
    entries::KeyRun keys_;
};

// The rows of `sql` with `params`, in `rows`: its query run again, or opened the first time.
SourceRows& RowsOf(std::optional<SourceRows>& rows, db::Connection& cn, const QString& sql, const db::Params& params);

// The documents of the open year by their identity (type, number, and prefix trimmed and
// upper-cased as UPPER(TRIM()) makes it), read once a routine, so that a source document is
// looked up in memory rather than by a query of its own; the routine adds what it writes. A
// document of the same identity found twice counts by its lowest key.
class PresentDocs {
public:
    // table: SP, SF1 or File1 of the open year, of the open company and year; textIds: its
    // DocId is text (File1) and compared as the column's NOCASE collation compares it.
    // docIdMarks and docIds: the routine's types ("?, ?" and their values), the only ones read
    // when given (a document of another type is never looked up).
    PresentDocs(DocWork& w, const char* table, const char* key, const char* prefix, bool textIds = false,
                const QString& docIdMarks = QString(), const db::Params& docIds = {});
    // The key of the open year's document of that type, number and prefix key (the prefix as
    // UPPER(TRIM()) gives it); 0 when none.
    std::int64_t Find(const db::Value& docId, std::int64_t docNo, const QString& prefixKey) const;
    // The same of a source row's cells: its type (trimmed when textIds), number and prefix key
    // at those places, read as Value would read them.
    std::int64_t FindRow(const db::Recordset& rs, int docId, int docNo, int prefixKey) const;
    // A document the routine wrote.
    void Add(const db::Value& docId, std::int64_t docNo, const QString& prefixKey, std::int64_t key);

private:
    // A document's identity as compared: its type as a number, or as text in capitals (textIds);
    // the texts in UTF-8.
    struct Identity {
        std::int64_t id = 0;
        std::int64_t docNo = 0;
        std::string textId;
        std::string prefixKey;
        bool operator==(const Identity& o) const = default;
    };
    struct IdentityHash {
        std::size_t operator()(const Identity& k) const noexcept;
    };
    // Sets `k` to the identity of those values (of those cells, the type trimmed when `trim`).
    void Key(const db::Value& docId, std::int64_t docNo, const QString& prefixKey, Identity& k) const;
    void KeyOfRow(const db::Recordset& rs, int docId, int docNo, int prefixKey, bool trim, Identity& k) const;
    void Keep(Identity& k, std::int64_t key);
    bool textIds_;
    std::unordered_map<Identity, std::int64_t, IdentityHash> keys_;
    mutable Identity probe_;   // the identity looked up, its texts' room kept between lookups
};

// The first pass over the source's documents of a table (DocKeysSql of `where` and `params`):
// each the open year holds (`present`) mapped to its key there in `keys`; the keys of the
// others returned, to be read whole. A text DocId (`present`'s textIds, File1) is trimmed.
// `skip` leaves a source key out of both (a voucher of a trade document). `step` is called for
// each row not returned.
std::unordered_set<std::int64_t> MapPresent(DocWork& w, const PresentDocs& present,
                                            std::map<std::int64_t, std::int64_t>& keys, const char* table,
                                            const char* key, const char* prefix, const QString& where,
                                            const db::Params& params, const std::function<void()>& step,
                                            const std::function<bool(std::int64_t)>& skip = {});

// The SQL of a source prefix's key as PresentDocs compares it ("UPPER(TRIM(...))" of its
// text, Null as "").
QString PrefixKeySql(const char* prefix);

// The source's documents of a table by their identity: key, DocId, DocNo and PrefKey (the
// prefix as PrefixKeySql gives it), and the columns `more` when given, of the source company
// and year where `where` holds (with the year's days), in key order (or, not inKeyOrder, as
// the engine finds them).
QString DocKeysSql(const char* table, const char* key, const char* prefix, const QString& where,
                   const QString& more = QString(), bool inKeyOrder = true);

// The columns of a source year table that the routines read (SourceYearColumns: the check of
// the source made sure it has them), as a select list.
QString SourceColumnList(const QString& table);

// "R/7 of 06/05/2025".
QString DocName(const QString& pref, std::int64_t docNo, const QDate& date);

} // namespace datatransfer
