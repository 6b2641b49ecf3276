#pragma once
// The runs of the account books (ledger, cash book, bank book): the rows of one account's
// movements in a period, with the balance brought forward, the contra account of each
// document (or "(As per following detail)" and its lines), narrations, cheques and the
// running balance, as the work table ActLedg of DataWork.mdb holds them under a run key.
// The three books are one build; they differ in which accounts they offer and in whether
// the rows carry a row number and a document prefix (the ledger's) or are read back in the
// order written (the cash and bank books').
//
// A run is written in one transaction as it is computed, row by row (a year's cash book is
// never held in memory): it takes a new key from the work file's one counter
// (lib::NewRunKey), deletes the window's previous run and any leftovers under the new key,
// writes the rows and commits. Nothing here shows a box.

#include "platform/db/Value.h"

#include <QDate>
#include <QString>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

namespace db {
class Connection;
}

namespace books {

enum class Book { Ledger, Cash, Bank };

struct BookCriteria {
    Book book = Book::Ledger;
    std::int16_t newId = 0, oldId = 0;
    QString sttsId;
    std::int32_t actId = 0;
    QDate from, to;
    std::int16_t costId = 0;   // 0: every cost centre
};

// One ActLedg row; docPref and docNoRpt stay Null where the row has none.
struct BookRow {
    QDate docDate;             // invalid (Null) on detail rows
    QString docNo, docType, docInd, particulars, narration, chNo, chBank;
    db::Value docPref, docNoRpt;
    double innerCol = 0, drAmt = 0, crAmt = 0, balAmt = 0;
    std::int64_t trnId = 0;
    int docId = 0, mdlId = 0;
    std::int64_t rowId = 0;    // the row's place in ActLedg, as read back (0 before it is written)

    bool IsOpening() const { return docInd.trimmed() == QLatin1String("0"); }
};

using BookSink = std::function<void(const BookRow&)>;

// The rows of the run, each handed to `sink` in order: the opening row, then every voucher
// line of the company and year dated in the period (of the cost centre when one is given)
// that touches the account, by date and voucher. year: the year file (the report
// connection); master: the account names. Returns the number of rows. Throws db::DbError.
std::int64_t BuildBook(db::Connection& year, db::Connection& master, const BookCriteria& c, const BookSink& sink);
// The same rows in a list.
std::vector<BookRow> BuildBook(db::Connection& year, db::Connection& master, const BookCriteria& c);

// Replaces the run oldKey by the rows under a new key, in one transaction on DataWork.mdb;
// returns the new key. numbered: RowNo counts the rows within the run (the ledger); else
// RowNo is Null. Throws db::DbError (no row changed; the key taken is not handed out again).
std::int64_t WriteBookRun(db::Connection& dataWork, std::int64_t oldKey, const std::vector<BookRow>& rows,
                          bool numbered);
// The same with the rows that `build` hands its sink, each written as it comes (build runs
// inside the transaction; what it throws rolls the run back and is thrown on).
std::int64_t WriteBookRun(db::Connection& dataWork, std::int64_t oldKey, bool numbered,
                          const std::function<void(const BookSink&)>& build);

// A run written a window at a time, so that a book's first screen shows before the whole
// period is read: the first window (the opening row and about a screen of the account's
// vouchers) at once, the next ones, each twice the size of the one before up to a limit, as
// the list needs them or behind the first screen. Each window is read from the year (one
// statement, nothing left open between windows) and written into ActLedg in a transaction of
// its own; a run is written in the order of the whole run's rows, with the same rows. The
// previous runs of the window are deleted behind it as well (a short one with the first
// window); whatever of them is left goes when the fill does. year: the report connection.
// Nothing here shows a box.
class BookRunFill {
public:
    static constexpr int kFirstWindow = 48;     // the account's vouchers in the first window
    static constexpr int kLargestWindow = 6144;
    static constexpr int kDeletePart = 20000;   // rows of a previous run deleted at a time
    static constexpr int kSmallRun = 500;       // a previous run deleted with the first window

    // Nothing is read or written before the first Step().
    BookRunFill(db::Connection& year, db::Connection& master, db::Connection& dataWork, const BookCriteria& c,
                bool numbered, std::vector<std::int64_t> oldKeys);
    ~BookRunFill();
    BookRunFill(const BookRunFill&) = delete;
    BookRunFill& operator=(const BookRunFill&) = delete;

    // The run's key, taken (lib::NewRunKey) with the first window; 0 before it.
    std::int64_t Key() const { return key_; }
    // Every row of the run is written.
    bool Whole() const { return whole_; }
    // A window failed: the rows before it stay, no more are written.
    bool Failed() const { return failed_; }
    std::int64_t Written() const { return written_; }

    // Writes the next window (the first with the opening row). Throws db::DbError: the
    // window's rows are rolled back and the fill ends (Failed()).
    void Step();
    // Windows while `more` holds (asked after each; at least one when it holds at first), or
    // until the run is whole, in one transaction: a window that throws is rolled back and
    // the ones before it stay (as with Step()); a commit that fails takes this call's windows
    // with it. Throws db::DbError, the fill then ends (Failed()).
    void StepWhile(const std::function<bool()>& more);
    // Windows until at least `rows` rows are written, or the run is whole.
    void FillTo(std::int64_t rows);
    void FillAll() { FillTo(std::numeric_limits<std::int64_t>::max()); }
    // A part of the previous runs' deletion; false once they are gone. Throws db::DbError.
    bool DeleteStep();
    // The previous runs not yet deleted, left to the caller.
    std::vector<std::int64_t> TakeDeletes();
    // More runs to delete behind this one.
    void AddDeletes(const std::vector<std::int64_t>& keys);

    // The fill of the run of the key while it lives (nullptr for none).
    static BookRunFill* Of(std::int64_t key);

private:
    struct State;
    db::Connection& year_;
    db::Connection& dataWork_;
    std::unique_ptr<State> state_;
    std::vector<std::int64_t> deletes_;
    std::int64_t key_ = 0;
    std::int64_t written_ = 0;
    int window_ = kFirstWindow;
    bool opened_ = false, whole_ = false, failed_ = false;
};

// The rows of a run in the order written, the first `limit` of them (all when below 0); with
// `after` the rowId of a row read before, the rows written after it (a run is written in one
// transaction, so its rows follow each other in the table). Throws db::DbError.
std::vector<BookRow> ReadBookRun(db::Connection& dataWork, std::int64_t key, int limit = -1, std::int64_t after = 0);

// The texts of a row's amounts as the lists and text pages show them.
// The detail amount: "" for 0, else its magnitude (FmtAmt when fixed) and "Cr" when the
// line is a debit (negative), "Dr" when a credit.
QString InnerColText(double innerCol, bool fixed);
// A plain number: the value's ordinary decimal text, no fixed decimals.
QString Plain(double value);

// The daily and monthly balances of the cash book: a break before a dated row that is
// neither the opening row nor the first voucher row and whose day (month) differs from the
// previous dated row's. The carried balance is the last dated row's BalAmt.
class PeriodBreaks {
public:
    explicit PeriodBreaks(bool daily) : daily_(daily) {}
    // Whether a break stands before this row; call for every row in order, then Took().
    bool BreakBefore(const BookRow& row) const;
    // The row has been shown: its balance is carried and its key becomes the current one.
    void Took(const BookRow& row);
    double Carried() const { return carried_; }

private:
    QString Key(const QDate& d) const;
    bool daily_;
    int dated_ = 0;
    QString key_;
    double carried_ = 0;
};

} // namespace books
