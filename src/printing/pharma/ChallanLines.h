#pragma once
// The retail invoice body of the TravikMed general, Pumbleth and Teskaro bills: the item lines in
// the order of the delivery challans they were taken from (a "DC No." line before each
// challan's lines), 132 condensed columns with the gross Qty x Rate, the running totals and the
// taxable value and tax of each VAT rate, a tax-by-rate table after the last line where the
// layout has one, and the page turn with its carried- and brought-forward lines.
//
//   GroupedInvoice inv(bill, RateTable::ZeroFourTwelveOther);
//   return inv.Print(headLines, 12, [&] { ...footer through bill.Out, reading inv.Totals()... });

#include "printing/pharma/PharmaBill.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <vector>

namespace printing::pharma {

// The totals of the item lines printed so far.
struct GroupedTotals {
    double qty = 0, free = 0;
    double gross = 0;   // Qty x Rate
    double disc = 0;    // Disc1Val + Disc3Val (Disc2Val is the batch's retail rate, no discount)
    double tax = 0;     // ExPUnit
};

// The taxable value (Qty x Rate - Disc1Val - Disc3Val) and the tax of one VAT rate.
struct RateSum {
    double base = 0, tax = 0;
    bool HasValue() const { return base > 0 || tax > 0; }
};
struct RateSums {
    RateSum zero, four, five, twelveHalf, other;
};

// Which tax-by-rate table follows the last item line.
enum class RateTable {
    None,                  // no table (the footer prints the 5 % and 12.5 % sums)
    ZeroFourTwelveOther,   // 0 %, 4 %, 12.5 % and the other rates together (5 % among them)
    ZeroFourFiveTwelveOther,
};

// The 132 condensed columns of the item lines: Sr No, Mfg, Product, Pack, Batch No, Exp.Date,
// MRP, Qty, Free, Rate, Tax, Amount.
QString GroupedColumns();
// "DueDate" of the bill: its date plus SP.DueDays days.
QDate BillDueDate(const PharmaBill& b);
// The party a heading names: the account SP.CNTId of a cash bill (SP.Act1Id in a CASH group)
// when it has one, else SP.Act1Id. Throws db::DbError.
BillParty HeadingParty(const PharmaBill& b);
// The closing balance of SP.Act1Id on the bill's date in its cost centre, as "250.00 Dr".
QString LedgerBalance(const PharmaBill& b);

class GroupedInvoice {
public:
    GroupedInvoice(PharmaBill& bill, RateTable table) : b_(bill), table_(table) {}

    // Prints the pages: the heading lines at the top of each, the body, empty lines to the end
    // of the last item area, the footer of `footLines` lines and the bottom margin; sends the
    // page file. Every page is the page length: the heading's and footer's lines are its fixed
    // lines. Throws db::DbError before the first line when a challan's date cannot be read.
    bool Print(const QStringList& head, int footLines, const std::function<void()>& foot);

    const GroupedTotals& Totals() const { return totals_; }
    const RateSums& Sums() const { return sums_; }

    // The item line of a bill line (serial number `serial`), then its name's continuation lines.
    static QStringList ItemLines(const BillLine& line, int serial);
    // The product name: PrdName1, then " " + PrdName2, PrdName3 and PrdName5 where not empty.
    static QString ProductName(const BillLine& line);

private:
    QString Carried(const char* label) const;
    void PageEnd();
    QStringList RateTableLines() const;

    PharmaBill& b_;
    RateTable table_;
    GroupedTotals totals_;
    RateSums sums_;
};

} // namespace printing::pharma
