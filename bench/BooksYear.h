/*
 * Fills two SQLite files with accounts and postings that repeat from run to run with the same
 * standard library, because the random generator has a fixed seed. Masters writes the account rows
 * into one file; Year writes opening balances, voucher headers and their lines into the other.
 * Each opens and closes its own connection, so they share nothing but the id constants, which tie
 * the parties drawn in Year to the rows Masters inserts.
 */
#pragma once
// The books' benchmark year: the accounts (the cash, sales, 200 parties and two expenses) in
// the masters, and a year of postings dated over the year in order, as bench_books describes.

#include "RawSqlite.h"

#include <QDate>
#include <QString>
#include <random>
#include <sqlite3.h>
#include <string>

namespace booksbench {

using namespace bench;


// Parties fill ids 31 to 230 and the expenses follow at 231 and 232, so a larger kParties needs
// the expense ids moved too.
constexpr int kCash = 1, kSales = 2, kFirstParty = 31, kParties = 200, kExpense1 = 231, kExpense2 = 232;
constexpr int kBusy = 5;
const QDate kFrom(2010, 4, 1), kTo(2011, 3, 31);

// Runs a prepared statement to its end and resets it.
void Step(sqlite3_stmt* st)
{
    // A single step: a returned row also counts as success, and the reset discards whatever rows
    // would follow.
    const int rc = sqlite3_step(st);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW)
        Fail("step", sqlite3_db_handle(st));
    sqlite3_reset(st);
}

std::string Iso(const QDate& d)
{
    return d.toString(Qt::ISODate).toStdString();
}

void Masters(const QString& master)
{
    sqlite3* db = Open(master);
    Exec(db, "BEGIN");
    sqlite3_stmt* ins = Prepare(db, "insert into ActMst (ActId, NewId, OldId, LocId, ActName, ActGrpId, ActUsrCode1) "
                                    "values (?, 1, 1, 1, ?, ?, ?)");
    auto add = [&](int id, const std::string& name, int grp) {
        sqlite3_bind_int(ins, 1, id);
        sqlite3_bind_text(ins, 2, name.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(ins, 3, grp);
        // The code string is a temporary that dies with this statement, so SQLite must take its
        // own copy.
        sqlite3_bind_text(ins, 4, ("C" + std::to_string(id)).c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(ins) != SQLITE_DONE)
            Fail("ActMst", db);
        sqlite3_reset(ins);
    };
    for (int id = kFirstParty; id < kFirstParty + kParties; ++id)
        add(id, "PARTY " + std::to_string(id), 4);
    add(kExpense1, "RENT", 9);
    add(kExpense2, "WAGES", 9);
    sqlite3_finalize(ins);
    Exec(db, "COMMIT");
    sqlite3_close(db);
}

// The year's postings: `lines` voucher lines, dated over the year in order.
void Year(const QString& year, int lines)
{
    sqlite3* db = Open(year);
    // The journal mode cannot change inside a transaction, hence the order; with no journal, a
    // fill that fails midway cannot be rolled back.
    Exec(db, "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; BEGIN");
    const auto indexes = DropIndexes(db, "'File1', 'File2', 'OpBal'");
    sqlite3_stmt* op = Prepare(db, "insert into OpBal (NewId, OldId, LocId, CostId, ActId, OpAmt, SttsId) "
                                   "values (1, 1, 1, 1, ?, ?, '1')");
    // Starts one below the first party so that the extra turn, 30, stands for cash with 50000;
    // party 31 then opens with 1031.
    for (int act = kFirstParty - 1; act < kFirstParty + kParties; ++act) {
        sqlite3_bind_int(op, 1, act < kFirstParty ? kCash : act);
        sqlite3_bind_double(op, 2, act < kFirstParty ? 50000 : 1000 + act);
        StepDone(op);
    }
    sqlite3_finalize(op);
    sqlite3_stmt* f1 = Prepare(db, "insert into File1 (File1Id, DocPref, DocNo, NewId, OldId, SttsId, LocId, DocDate, DocId, "
                                   "GrpId, ActId, ActEffect, DocAmt, DocRmk, ChqNo, DrawnBank, CostId) "
                                   "values (?, ?, ?, 1, 1, '1', 1, ?, ?, ?, ?, ?, ?, ?, '', 0, 1)");
    sqlite3_stmt* f2 = Prepare(db, "insert into File2 (File2Id, File1Id, GrpId, ActId, ActEffect, Amt, DocRmk, ChqNo, "
                                   "DrawnBank, ACostId) values (?, ?, ?, ?, ?, ?, '', '', 0, 1)");
    std::mt19937 rnd(20100401);
    std::uniform_int_distribution<int> percent(0, 99), busy(0, kBusy - 1), other(kBusy, kParties - 1),
        amount(50, 5000);
    // About 36% of draws fall on parties 31 to 35, the rest on 36 to 230.
    const auto party = [&] { return kFirstParty + (percent(rnd) < 36 ? busy(rnd) : other(rnd)); };
    const int days = int(kFrom.daysTo(kTo)) + 1;
    long long doc = 0, line = 0;
    while (line < lines) {
        ++doc;
        const std::string date = Iso(kFrom.addDays(line * days / lines));
        const int kind = percent(rnd);
        const double amt = amount(rnd);
        auto header = [&](const char* pref, int docId, int grp, int act, const char* eff, double total) {
            sqlite3_bind_int64(f1, 1, doc);
            sqlite3_bind_text(f1, 2, pref, -1, SQLITE_STATIC);
            sqlite3_bind_int64(f1, 3, doc);
            sqlite3_bind_text(f1, 4, date.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(f1, 5, std::to_string(docId).c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(f1, 6, grp);
            sqlite3_bind_int(f1, 7, act);
            sqlite3_bind_text(f1, 8, eff, -1, SQLITE_STATIC);
            sqlite3_bind_double(f1, 9, total);
            sqlite3_bind_text(f1, 10, docId == 67 ? "Part payment" : "", -1, SQLITE_STATIC);
            StepDone(f1);
        };
        auto item = [&](int grp, int act, const char* eff, double a) {
            sqlite3_bind_int64(f2, 1, ++line);
            sqlite3_bind_int64(f2, 2, doc);
            sqlite3_bind_int(f2, 3, grp);
            sqlite3_bind_int(f2, 4, act);
            sqlite3_bind_text(f2, 5, eff, -1, SQLITE_STATIC);
            sqlite3_bind_double(f2, 6, a);
            StepDone(f2);
        };
        if (kind < 55) {
            header("A", 93, 2, kCash, "1", amt);
            item(6, kSales, "2", amt);
        } else if (kind < 80) {
            header("A", 93, 4, party(), "1", amt);
            item(6, kSales, "2", amt);
        } else if (kind < 92) {
            header("R", 67, 2, kCash, "1", amt);
            item(4, party(), "2", amt);
        } else {
            // The header carries the sum of its two items with the opposite effect, so the voucher
            // balances. Writing two lines can take the year one past `lines`.
            header("P", 68, 2, kCash, "2", amt + 100);
            item(9, kExpense1, "1", 100);
            item(4, party(), "1", amt);
        }
    }
    sqlite3_finalize(f1);
    sqlite3_finalize(f2);
    // Rebuilt once the rows are in, which is cheaper than updating them per insert, and before
    // ANALYZE so that it covers them.
    CreateIndexes(db, indexes);
    Exec(db, "COMMIT; ANALYZE");
    sqlite3_close(db);
}

} // namespace booksbench
