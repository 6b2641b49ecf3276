#pragma once
// The batch checks of a document that takes stock out (sales invoices, challans, purchase
// returns, godown transfers, counter sales), on (batch, issue, what the document already
// held of it), and the over-issue log.
//
// A line that issues more than it held when loaded is tested against its batch's balance at
// the year end, where the over-issue question is asked (before any transaction: the answer is
// gathered, and an accepted over-issue is logged by the save, in its transaction), and on the
// document's date, where a shortage refuses. When the date moved before the loaded date,
// every line is tested on the date. Both tests are read again inside the save, so a batch
// another computer took meanwhile refuses the save: at the year's end only the over-issue the
// user accepted, against the balance the question showed, is let through.

#include "lib/Result.h"
#include "platform/db/Connection.h"

#include <QDate>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace entries {

// An over-issue the user accepted.
struct OverIssue {
    QString product;
    double balance = 0;       // the batch's balance at the end of the year (first unit)
    double quantity = 0;      // the quantity issued (first unit, free quantity included)
    std::int32_t prdEntId = 0;   // the batch and godown it was accepted on
    std::int32_t gdnId = 0;
};

// Asks the over-issue question (Yes and No); true for Yes.
using OverIssueQuestion = std::function<bool(const QString& text, const QString& title)>;

// The document's side of the checks.
struct OutwardDoc {
    int docId = 0;
    std::int32_t spId = 0;          // the document as saved (0 new): its own movements count back
    std::int32_t gdnId = 0;
    QDate docDate;
    QDate loadedDate;               // the date as loaded (invalid for a new document)
    bool movesStock = true;         // false: "Don't Update Stock", no test
    QString issueCaption = QStringLiteral("Invoice Qty");   // the box's word for the issue
    // The document's own box for a batch short of a line's issue, shown in place of the sale's
    // texts (a document whose window has one box for both tests); unset: the sale's.
    std::optional<lib::Refusal> shortBox;
};

// One batch line: its batch, what it issues now and what it issued when loaded, both in the
// product's first unit (quantity plus free quantity).
struct OutwardLine {
    std::int32_t prdEntId = 0;
    QString prdName;
    QString batch;
    double issue = 0;
    double held = 0;
    bool Raised() const { return issue > held; }
};

// The result of one line's checks before the save.
struct OutwardLineCheck {
    std::optional<lib::Refusal> refusal;   // an empty text: the over-issue question declined
    std::optional<OverIssue> overIssue;    // accepted
};

// The checks of one line before the save: the year-end over-issue question, then the date
// test. Throws db::DbError.
OutwardLineCheck CheckOutwardLine(const OutwardDoc& doc, const OutwardLine& line, const OverIssueQuestion& ask);

// The date test of one line alone, as read again inside the save. Throws db::DbError.
std::optional<lib::Refusal> OutwardDateTest(const OutwardDoc& doc, const OutwardLine& line);

// The year-end test of one line, read again inside the save: a line issuing more than it held
// whose batch's balance at the year's end is below its issue refuses ("Product Quantity is
// more than balance quantity. ..."), unless the user accepted that over-issue of the batch in
// that godown and the batch still has the balance the question showed. So a batch another
// computer took meanwhile never makes an over-issue nobody accepted, or a larger one than was
// accepted. Throws db::DbError.
std::optional<lib::Refusal> OutwardYearEndTest(const OutwardDoc& doc, const OutwardLine& line,
                                               const std::vector<OverIssue>& accepted);

// One batch line of an outward document as its save tests it again: the document as the line
// sees it (its godown may be the line's own) and the line.
struct OutwardIssue {
    OutwardDoc doc;
    OutwardLine line;
};

// The guard every save that takes stock out runs inside its write transaction, before its rows
// are written: each line's date test, then its year-end test (OutwardDateTest,
// OutwardYearEndTest), read through the save's connection (cnYear), so a batch another
// computer took between the checks and the save refuses the save with the boxes of the checks
// (or the document's own, OutwardDoc::shortBox).
// `at` receives the index of the refused issue. Throws db::DbError.
std::optional<lib::Refusal> OutwardGuard(const std::vector<OutwardIssue>& issues, const std::vector<OverIssue>& accepted,
                                         int* at = nullptr);

// The batch's balance in a godown at the end of a day with what one document (spId of type
// docId) took from it up to ownUpTo added back, in the first unit, two decimals: the balance a
// document sees beside its own issue. Reads cnYear. Throws.
double BatchBalanceBeside(std::int32_t prdEntId, std::int32_t gdnId, const QDate& date, int docId, std::int32_t spId,
                          const QDate& ownUpTo);

// Writes one over-issue row into StockLog.mdb's StkLog through the save's connection, which has
// it attached as db::schema::StockLog (the save asks the runner for it): the next key, the
// company, its name, the document kind ("SALES" from the sales invoice, "DC" from the challan),
// prefix, number, date (dd-MM-yyyy), party, balance, quantity, today's date and time, and the
// user's name ("" for the built-in user). The product is not stored. Throws db::DbError.
void SaveStkLog(db::Connection& cn, const QString& docKind, const QString& prefix, std::int32_t docNo,
                const QDate& docDate, const QString& party, const QString& product, double balance, double quantity);

} // namespace entries
