#pragma once
// The counter-sales queue: the walk-in customers of a day as tickets (SalCnt, in DataWork.mdb)
// with their lines (SalCntDet). The queue belongs to one company and year: every ticket carries
// NewId and OldId, and every query here (the customer numbers, the open lines, the quantities
// held, the day total) is limited to them.
//
// A ticket is open while Billed is "2" and billed once "1". The lines of open tickets hold
// their base quantity (BasQty) against their batch, whatever their date, until billed.
//
// The functions take the connection the tables are reached on: cnDataWork itself, or the year
// connection of a company save with DataWork attached (Queue::Attached), whose table names
// carry the attachment's name.

#include "lib/Result.h"
#include "platform/db/Connection.h"

#include <QDate>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace entries::counter {

// The counter's godown: its stock, its bills.
inline constexpr std::int16_t kCounterGodown = 1;
// The title of the counter windows' boxes of a failed step.
inline const QString kCounterStepTitle = QStringLiteral("Information Message");

// The queue of one company and year on one counter date.
struct CounterDay {
    std::int32_t newId = 0, oldId = 0;
    QDate date;
    // The open company and year on that date.
    static CounterDay Current(const QDate& date);
};

// Where the queue tables are reached.
struct Queue {
    db::Connection& cn;
    QString prefix;   // "" on cnDataWork, "Wrk." on a company save's connection
    QString SalCnt() const { return prefix + QStringLiteral("SalCnt"); }
    QString SalCntDet() const { return prefix + QStringLiteral("SalCntDet"); }
    static Queue Work();                          // cnDataWork
    static Queue Attached(db::Connection& cn);    // a company save with DataWork attached
};

// Brings an older DataWork.mdb to the program's definition (the queue's company and year
// columns). Throws db::DbError when the file cannot be written.
void PrepareQueue();

// The smallest positive number no open ticket of the day holds. Throws db::DbError.
int NextCustNo(const Queue& q, const CounterDay& day);

// The open ticket of the day with that customer number: its SalCntId, or 0.
std::int32_t FindOpenTicket(const Queue& q, const CounterDay& day, int custNo);

// A ticket as Finalise Bill shows it.
struct Ticket {
    std::int32_t salCntId = 0;
    int custNo = 0;
    QString patName, drName;
    std::int32_t drActId = 0;
    std::int32_t patInfoId = 0;
    bool open = false;
    double billAmt = 0;
};
std::optional<Ticket> ReadTicket(const Queue& q, std::int32_t salCntId);

// One line of a ticket (SalCntDet), as the grid holds it.
struct TicketLine {
    std::int32_t salCntDetId = 0;   // 0: not stored yet
    std::int32_t salCntId = 0;
    int custNo = 0;                  // the ticket's customer number (read only)
    int srNo = 0;
    std::int32_t prdId = 0;
    QString batchNo, expDate;        // expiry as dd/MMM/yyyy
    double qty = 0;
    std::int32_t unitId = 0;
    double rate = 0, mrpRate = 0, qty1 = 0;
    double disc1Rate = 0, disc1Val = 0;
    int taxType = 0;
    double taxRate = 0, taxVal = 0;
    double totQty = 0;               // the balance available to the line when stored
    std::int32_t prdEntId = 0;
    QString noCtrl;                  // "1": the product is kept by batch
    double basMRP = 0, basQty = 0, basRate = 0;

    double Amount() const { return qty * rate; }
};

// The lines of the day's open tickets (salCntId 0), or of that one open ticket, by customer
// number and line. Throws db::DbError.
std::vector<TicketLine> OpenLines(const Queue& q, const CounterDay& day, std::int32_t salCntId = 0);

// Stores the line in its own transaction: a new line (salCntDetId 0) takes its key and its
// number in the ticket; the line receives them. Throws db::DbError.
void SaveTicketLine(const Queue& q, TicketLine& line);
// Deletes a stored line. Throws db::DbError.
void DeleteTicketLine(const Queue& q, std::int32_t salCntDetId);

// The base quantity the lines of this company's and year's open tickets hold on the batch,
// the line exceptDetId left out. Throws db::DbError.
double HeldQty(const Queue& q, std::int32_t newId, std::int32_t oldId, std::int32_t prdEntId,
               std::int32_t exceptDetId = 0);

// An entry of the pending list: an open ticket of the day with the sum of its lines' totals.
struct PendingCustomer {
    int custNo = 0;
    QString patName;
    double amount = 0;
    std::int32_t salCntId = 0;
};
std::vector<PendingCustomer> PendingList(const Queue& q, const CounterDay& day);

// The sum of the bill amounts of the day's billed tickets. Throws db::DbError.
double DayTotal(const Queue& q, const CounterDay& day);

// A new customer of the day, as the patient dialog gives it.
struct NewCustomer {
    QString patient, doctor;
    QString add1, add2, add3, city;
};
struct AddedCustomer {
    int custNo = 0;
    std::int32_t salCntId = 0;
    std::int32_t patInfoId = 0;
};

// Adds a customer in one company save (year file and DataWork together): deletes the billed
// tickets of earlier dates of this company and year with their lines, writes the patient row
// (PatInfo, SPId 0, the customer number) and the open ticket with the day's next free number.
// A failure writes nothing and comes back as the save's box (not shown).
lib::Result<AddedCustomer> AddCustomer(const CounterDay& day, const NewCustomer& c);

// The box that refuses a customer without a patient or doctor name, or none.
std::optional<lib::Refusal> CheckCustomer(const NewCustomer& c);

} // namespace entries::counter
