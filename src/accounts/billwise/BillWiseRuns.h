#pragma once
// The runs of the bill-wise reports: the fills that turn a party's (or a group's) items into
// rows of the work table TmpBW (DataWork.mdb), the run key those rows go under, and the checks
// the report windows make before a run. No function here shows a box; the windows show the
// refusals and the "nothing found" boxes.
//
// A window's run replaces its previous rows: WriteWorkRun takes a new key from the work
// file's one counter (lib::NewRunKey), which never hands a key out twice, then deletes the
// previous rows and writes the new ones in one transaction; a window's close deletes only
// the rows of its own key.

#include "accounts/billwise/BillWise.h"
#include "lib/Result.h"
#include "platform/db/Value.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <cstdint>
#include <utility>
#include <vector>

namespace db {
class Connection;
}

namespace billwise {

// One TmpBW row; a field a fill does not name stays Null.
struct WorkRow {
    db::Value agId, account;
    QString docType, docPref;
    std::int64_t docNo = 0;
    QDate docDate, dueDate;
    double docAmt = 0;
    db::Value docTypeA, docPrefA, docNoA, docDateA, adjAmt;
    double balAmt = 0;
    db::Value curDate, interest;
};

// What a fill found: whether any item matched (else the window shows its box) and the rows.
struct WorkFill {
    bool found = false;
    std::vector<WorkRow> rows;
};

// The catalogue's type codes by document type (DocIdDef.DocType on cnDatSet). Throws db::DbError.
QHash<int, QString> CatalogueDocTypes(db::Connection& datSet);

enum class BillClass { All, Sales, Purchase };

// The party run of "Bill Wise Outstanding".
struct PartyCriteria {
    std::int32_t newId = 0, oldId = 0, locId = 1;
    std::int32_t actId = 0;
    BillClass bills = BillClass::All;
    QDate asOn;
    double rate = 0;    // yearly interest in percent
    QDate today;        // DocDateA of the pending rows
};

// Pending bills: every item of the party dated up to the as-on date whose balance is not 0;
// amounts below zero for credit items, the larger of the item's amount and what the document
// carries as an adjusting document as DocAmt, and the interest. Throws db::DbError.
WorkFill PendingBills(db::Connection& year, db::Connection& datSet, const PartyCriteria& c);
// Adjusted bills: one row per item and adjustment, both dated up to the as-on date. Throws.
WorkFill AdjustedBills(db::Connection& year, db::Connection& datSet, const PartyCriteria& c);
// The party's address on the letter of pending bills: the template's formulas ActAdd1, ActAdd2,
// ActAdd3, ActCity and ActPhone with the party's ActDet texts ("" for none). Throws db::DbError.
std::vector<std::pair<QString, QString>> LetterAddress(db::Connection& master, std::int32_t actId);

// Interest on a balance from its due date to the as-on date (negative before the due date),
// kept for a sales bill, negated for a purchase bill, 0 for any other type; two decimals.
double BillInterest(double balAmt, double rate, const QDate& dueDate, const QDate& asOn, std::int32_t docId);

enum class Sides { Receivable, Payable, Both };

// The group run of "Bill Wise Outstanding Group".
struct GroupCriteria {
    std::int32_t newId = 0, oldId = 0, locId = 1;
    std::int32_t grpId = 0;
    Sides sides = Sides::Both;
    bool salesPurchaseOnly = false;   // the sales class for receivables, the purchase class for
                                      // payables, both classes for both sides
    QDate asOn;
};

// Puts every account's present group into its items and adjustments of the year file, so an
// account moved to another group reports under it. The rows are read first: only the
// accounts whose rows carry another group are written, in one transaction on the year file;
// with none, nothing is written and no transaction is begun. Throws db::DbError.
void UpdAgGrpId(db::Connection& year, db::Connection& master, std::int32_t newId);
// The group's items by due date with their party's name. Throws db::DbError.
WorkFill GroupBills(db::Connection& year, db::Connection& master, db::Connection& datSet, const GroupCriteria& c);

// The ageing run of "Bill Wise Aging Analysis": the party's items of one side, amounts as
// stored. Throws db::DbError.
WorkFill AgeingBills(db::Connection& year, db::Connection& datSet, const PartyCriteria& c, const QString& side);

// Replaces the run oldKey by the rows under a new key (lib::NewRunKey), in one transaction on
// DataWork.mdb; returns the new key. Throws db::DbError (no row changed; a key taken is not
// handed out again).
std::int64_t WriteWorkRun(db::Connection& dataWork, std::int64_t oldKey, const std::vector<WorkRow>& rows);
// Deletes a run's rows (nothing for key 0). Throws db::DbError.
void DeleteWorkRun(db::Connection& dataWork, std::int64_t key);

// The window checks.
// "Calculate interest by rate" ticked without a rate above 0.
lib::Result<> ChkIntRate(bool interestTicked, const QString& rateText);
// The three ageing limits, as typed: none empty-all, each above the one before.
lib::Result<> AgeingDaysValid(const QString& days1, const QString& days2, const QString& days3);
// A limit as the ageing template receives it: " 30".
QString AgeingDaysText(const QString& typed);
// The detail report's dates: the from date not after the as-on date.
lib::Result<> DetailDatesValid(const QDate& from, const QDate& asOn);

} // namespace billwise
