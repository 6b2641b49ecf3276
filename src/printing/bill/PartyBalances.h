#pragma once
// The account summary a bill prints under it: the party's closing balance at the bill's date,
// the balance before the bill, and the party's latest receipt on or before that date.

#include <QDate>
#include <QString>
#include <cstdint>

namespace printing {

struct PartyBalances {
    double balance = 0;       // closing balance at the date (positive: debit)
    double previous = 0;      // balance - the bill's net
    double lastPayAmt = 0;    // the party's line of its latest receipt voucher (0: none)
    QString lastPayDate;      // that voucher's date as "dd-MMM-yyyy" ("": none)
};

// The figures of account `actId` at `date` for a bill of `net`, in the current company and
// year. A failing balance query shows its box and counts 0.
PartyBalances ReadPartyBalances(std::int32_t actId, const QDate& date, double net);

} // namespace printing
