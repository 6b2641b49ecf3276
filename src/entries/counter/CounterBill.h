#pragma once
// The bill of a finalised counter ticket: a wholesale bill (document type 93) with an empty
// prefix, posted from the cash account to the sales account, godown 1 and cost centre 1.
//
// One company save (lib::RunCompanySave with DataWork attached) writes the bill through the
// document writer (SP, SF1, SPDet, SF2, PrdEntDet for the batch lines, File1, File2 and the two
// links), gives the ticket's patient row the bill's id and amount and marks the ticket billed;
// the commit keeps all of it or none, so a failed save leaves the ticket open with its lines.
// The ticket is marked only while it is still open: one billed on another computer meanwhile
// refuses the bill (nothing written). Its batch lines are tested again inside the transaction
// by the guard of every outward save (OutwardGuard: the balance on the bill date and at the
// year's end), so a batch another computer took since the checks refuses the bill with the
// sale's boxes (reason Balance). Only the finalised ticket's lines are billed. The cash
// account keeps no bill-wise items, so the bill has no bill-wise step.

#include "entries/counter/CounterQueue.h"
#include "entries/document/TradeDocWriter.h"
#include "lib/Result.h"

#include <vector>

namespace entries::counter {

// The footer pairs as the window shows them (rates and values).
struct CounterFooter {
    double discRate = 0, discVal = 0;
    double sTaxRate = 0, sTaxVal = 0;
    double aoRate = 0, aoVal = 0;
    double loRate = 0, loVal = 0;
};

// A line's total: amount - discount, plus the tax unless the tax type holds it (6).
double LineTotal(const TicketLine& l);
// The sum of the line totals.
double Gross(const std::vector<TicketLine>& lines);
// gross - discount + tax + add other - less other, two decimals.
double Net(double gross, const CounterFooter& f);

struct CounterBill {
    CounterDay day;
    std::int32_t salCntId = 0;          // the finalised ticket
    std::vector<TicketLine> lines;      // the grid's lines; only the ticket's are billed
    CounterFooter footer;
    QString remark;
};

// Why a bill was refused.
enum class CounterRefused {
    NoLine = 1,
    ZeroTotal,
    SameBatch,
    Balance,
    ZeroGross,
    ZeroNet,
    BatchMissing,     // a batch line names no batch of its product (number and expiry)
    TicketTaken,      // the ticket was billed (or removed) meanwhile
    Database,
};

// The checks before the save, in order; the first failure's box. `row` receives the index of
// the line it names (-1 for none). Throws db::DbError.
std::optional<lib::Refusal> ValidateCounterBill(const CounterBill& bill, int& row);

struct CounterBillSaved {
    TradeDocKeys keys;
    std::int32_t docNo = 0;
    double net = 0;
};

// Saves the bill (after ValidateCounterBill). A refusal has written nothing; its box is not
// shown.
lib::Result<CounterBillSaved> SaveCounterBill(const CounterBill& bill);

} // namespace entries::counter
