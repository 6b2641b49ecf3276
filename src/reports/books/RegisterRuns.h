#pragma once
// The runs of the day books and of the registers that keep their rows in a work table of
// DataWork.mdb: JVTempReg (the day book, the journal, debit note and credit note registers,
// the expense and income summaries) and DayBook (the traditional day book of one day).
//
// A run's rows are computed from the year file (the report connection) with the account names
// looked up in the master file (those a batch of rows names, in one read), and written as they
// come, many rows a statement (RowBatch), in one transaction under a new run
// key (lib::ReplaceWorkRun), which also deletes the window's previous run: a year's day book
// is never held in memory whole. A key is taken for every run, also for one that writes
// nothing. The day book's and the voucher registers' runs are also written a window at a time
// (JVRunFill), so that a first screen shows before the whole period is read. Nothing here
// shows a box: a database error throws and leaves the work table as it was.

#include "lib/WorkRunFill.h"
#include "platform/db/Value.h"

#include <QDate>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace db {
class Connection;
}

namespace books {

// The vouchers of a period: company, year, row status and the days, both included.
struct VoucherPeriod {
    std::int16_t newId = 0, oldId = 0;
    QString sttsId;
    QDate from, to;
};

// One JVTempReg row; a Null value stays empty in the table.
struct JVRow {
    db::Value srNo, file1Id, docDate, docNo, docId, particuler, docRmk, drAmt, crAmt, opAmt;
};

// Takes the rows of a build one by one.
using JVSink = std::function<void(const JVRow&)>;

// What a build found: how many rows it gave and the vouchers that have no line (their header
// rows are given all the same).
struct JVRun {
    std::int64_t rows = 0;
    std::vector<std::int64_t> withoutLines;
    bool found = false;   // the summaries: an opening amount or a voucher was found
};

// The day book: every voucher of the period by date, prefix and number, its header row then
// its line rows, numbered by SrNo; with a prefix, only the vouchers whose prefix equals it
// trimmed and without regard to case. Throws db::DbError.
JVRun BuildDayBook(db::Connection& year, db::Connection& master, const VoucherPeriod& p,
                   const std::optional<QString>& prefix, const JVSink& sink);

// The journal, debit note and credit note registers: the vouchers of the two document
// types, each header row followed by its line rows on the opposite side. Throws db::DbError.
JVRun BuildVoucherRegister(db::Connection& year, db::Connection& master, const VoucherPeriod& p,
                           const QString& docId1, const QString& docId2, const JVSink& sink);

// The expense (EXPN) and income (INCO) summaries: one row per account of the group type that
// is on a selected voucher of the two types, with the account's own debits and credits in
// those vouchers (as header and as line, each on its own side) and its opening amount dated
// in the period. `found` is set when some account has an opening amount or a voucher. No
// account of the group type at all: nullopt. Throws db::DbError.
std::optional<JVRun> BuildAccountSummary(db::Connection& year, db::Connection& master, const VoucherPeriod& p,
                                         const QString& groupType, const QString& docId1, const QString& docId2,
                                         const JVSink& sink);

// Replaces the run oldKey by the rows that build hands its sink, under a new key; returns the
// key. Throws db::DbError (nothing changed).
std::int64_t WriteJVRun(db::Connection& dataWork, std::int64_t oldKey, const std::function<void(const JVSink&)>& build);

// The day book's or a voucher register's run written a window at a time (lib::WorkRunFill):
// the first window holds the period's first vouchers (about a screen of them), each next one
// the vouchers after the last one written, twice as many up to a limit, each with its lines,
// read from the year (the report connection) by one statement. The windows' rows, one after
// another, are the rows the whole build (BuildDayBook, BuildVoucherRegister) gives, the day
// book's SrNo counting on from window to window. The expense and income summaries have no
// fill: each of their rows sums an account over the whole period. Nothing here shows a box.
class JVRunFill : public lib::WorkRunFill {
public:
    // Vouchers in the first window: a voucher gives its header row and a row a line, so with
    // their lines as many give at least the rows a report reads for its first page; a first
    // screen's window ends at the voucher that gives them (lib::WorkRunFill::FirstRows), where
    // vouchers of many lines give them sooner.
    static constexpr int kFirstWindow = lib::WorkRunFill::kReportFirstRows / 2;
    static constexpr int kLargestWindow = 6144;

    // The day book; with a prefix, of its vouchers only. Nothing is read or written before
    // the first Step().
    JVRunFill(db::Connection& year, db::Connection& master, db::Connection& dataWork, const VoucherPeriod& p,
              const std::optional<QString>& prefix, std::vector<std::int64_t> oldKeys);
    // A voucher register of the two document types.
    JVRunFill(db::Connection& year, db::Connection& master, db::Connection& dataWork, const VoucherPeriod& p,
              const QString& docId1, const QString& docId2, std::vector<std::int64_t> oldKeys);
    ~JVRunFill() override;

    // What the windows written so far found: their rows and the vouchers without lines.
    const JVRun& Run() const;

protected:
    bool Window(int size) override;

private:
    JVRunFill(db::Connection& year, db::Connection& master, db::Connection& dataWork, const VoucherPeriod& p,
              bool dayBook, const std::optional<QString>& prefix, const QString& docId1, const QString& docId2,
              std::vector<std::int64_t> oldKeys);

    struct State;
    db::Connection& year_;
    std::unique_ptr<State> state_;
};

// One DayBook row of the traditional day book: a sales or purchase account's summary of the
// day (empty DocNo), a voucher's header or one of its lines.
struct DayBookRow {
    QString docNo, docType;
    std::int32_t actId = 0;
    double dbtAmt = 0, cdtAmt = 0;
};

struct DayBookRun {
    std::vector<DayBookRow> rows;
    double opBal = 0, clBal = 0;   // the cash account (1) before and at the end of the day
};

// The stages of the build as it goes (1 to 3) with the rows each handles; for the window's
// progress.
using StageProgress = std::function<void(int stage, int rows)>;

// The traditional day book of one day: the summary rows of the SALE and PURC accounts, then
// the day's headers and lines on other accounts, each on its own side; every voucher of the
// company and year counts, of any status or cost centre. Throws db::DbError.
DayBookRun BuildTraditionalDayBook(db::Connection& year, db::Connection& master, std::int16_t newId,
                                   std::int16_t oldId, const QDate& day, const StageProgress& progress = {});

// Replaces the run oldKey by the rows under a new key, each carrying the two balances;
// returns the key. Throws db::DbError (nothing changed).
std::int64_t WriteDayBookRun(db::Connection& dataWork, std::int64_t oldKey, const DayBookRun& run);

} // namespace books
