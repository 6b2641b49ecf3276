#pragma once
// The runs of the account books (ledger, cash book, bank book): the rows of one account's
// movements in a period, with the balance brought forward, the contra account of each
// document (or "(As per following detail)" and its lines), narrations, cheques and the
// running balance, as the work table ActLedg of DataWork.mdb holds them under a run key.
// The three books are one build; they differ in which accounts they offer and in whether
// the rows carry a row number and a document prefix (the ledger's) or are read back in the
// order written (the cash and bank books').
//
// A run is written in one transaction as it is computed, a few rows at a time (a year's cash
// book is never held in memory): it takes a new key from the work file's one counter
// (lib::NewRunKey), deletes the window's previous run and any leftovers under the new key,
// writes the rows and commits. Nothing here shows a box.

#include "lib/WorkRunFill.h"
#include "platform/db/Value.h"

#include <QDate>
#include <QString>
#include <cstdint>
#include <functional>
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

// A book's run written a window at a time (lib::WorkRunFill), so that a book's first screen
// shows before the whole period is read: the first window holds the opening row and about a
// screen of the account's vouchers, the next ones twice as many each up to a limit, each read
// from the year (the report connection) and written into ActLedg; a run is written in the
// order of the whole run's rows, with the same rows. Nothing here shows a box.
class BookRunFill : public lib::WorkRunFill {
public:
    static constexpr int kFirstWindow = 48;     // the account's vouchers in the first window
    static constexpr int kLargestWindow = 6144;

    // Nothing is read or written before the first Step().
    BookRunFill(db::Connection& year, db::Connection& master, db::Connection& dataWork, const BookCriteria& c,
                bool numbered, std::vector<std::int64_t> oldKeys);
    ~BookRunFill() override;

    // The fill of the run of the key while it lives (nullptr for none).
    static BookRunFill* Of(std::int64_t key);

protected:
    void Open() override;
    bool Window(int size) override;

private:
    struct State;
    db::Connection& year_;
    std::unique_ptr<State> state_;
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
// A row's date as the lists and pages show it, dd/MM/yyyy ("" for none): the text
// QDate::toString gives for that format, made without parsing the format for every line.
QString RowDate(const QDate& date);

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
