#pragma once
// The line rules of a stock adjustment: what an entry in each cell does to its line. Each takes
// the typed text onto the line or refuses it (the line as it was) with its box. Reads cnMaster;
// a failing read refuses with the library's box.

#include "entries/stockadj/StockAdjDoc.h"
#include "lib/Result.h"

namespace entries::stockadj {

// What the rules need of the header.
struct LineContext {
    const StockAdjType* type = nullptr;
    QDate docDate;
    std::int32_t gdnId = 0;        // the header godown, 0 while none is chosen
};

// A product by code (trimmed, any case): its name, quantity 1, its base unit and the rate of
// that unit at the document date (the sales rate in a shortage, the purchase rate in an
// excess; the header godown's rate in the plain windows). Unknown: "There is no product with
// this code!".
lib::Result<> LineByCode(StockAdjLine& line, const QString& text, const LineContext& cx);
// The same by the product's name: "The following product not found in master." and the name.
lib::Result<> LineByName(StockAdjLine& line, const QString& text, const LineContext& cx);
// A unit of the line's product by its short name; the plain windows then take the purchase
// rate of that unit. Not one of the product's: "The following Unit not found in master.".
lib::Result<> LineUnit(StockAdjLine& line, const QString& text, const LineContext& cx);
// The batch number typed: a number the product has shows its batch's expiry.
lib::Result<> LineBatch(StockAdjLine& line, const QString& text);
// An expiry: empty or a date (kept as dd/MMM/yyyy).
lib::Result<> LineExpiry(StockAdjLine& line, const QString& text);
// The amount typed: the rate becomes amount / quantity.
void LineAmount(StockAdjLine& line, double amount);
inline double Amount(const StockAdjLine& line)
{
    return line.qty * line.rate;
}
// What the document's lines come to: the sum of their amounts.
inline double LinesTotal(const StockAdjDoc& doc)
{
    double total = 0;
    for (const StockAdjLine& l : doc.lines)
        total += Amount(l);
    return total;
}

} // namespace entries::stockadj
