#pragma once
// The rows of the stock ledgers, read from the year file without writing anything: the
// ledger of a product (the stock ledger and the tree), its FIFO lots, one party's ledger and
// the free quantity. A window writes the rows afterwards (StockCommon.h). Quantities and
// rates are in the unit of the run; nothing is rounded but what the unit conversion rounds.
// Throws db::DbError.

#include "reports/stockledger/StockCommon.h"

#include <functional>
#include <memory>
#include <vector>

namespace stockledger {

// The rows of a run handed on in order, each with the FIFO lots that stand after it (empty
// for the runs without lots).
using RowSink = std::function<void(const LedgerRow& row, const std::vector<Lot>& lots)>;

// A run's rows computed a part at a time, so that its first rows can be written before the
// rest of the period is read: each part reads the run's next lines in one statement, on from
// the last line read (nothing is left open between parts), and carries the running balance,
// and the lots, on to the next. Read in parts of any size, a run hands on the rows of the
// whole run in the same order. Holds the year connection and the run's names by reference.
class LedgerCursor {
public:
    virtual ~LedgerCursor() = default;
    // Hands on at most `rows` further rows (an opening row counts as one); the number handed.
    // Throws db::DbError.
    virtual std::int64_t Next(std::int64_t rows, const RowSink& sink) = 0;
    // Every row of the run has been handed on.
    virtual bool Done() const = 0;
    // The rest of the run.
    void ToEnd(const RowSink& sink);
};

// The runs in parts.
// The ledger of a product: its opening line when the opening quantity is not 0, then a row
// per line with the running balance. full: the tree's columns too (the name in upper case,
// the groups, the source of each line and the unit's short name).
std::unique_ptr<LedgerCursor> ProductLedgerCursor(db::Connection& year, const StockScope& scope, const Product& p,
                                                  const RunNames& names, bool full);
// The FIFO ledger of a product: the stock ledger's rows in the unit chosen (the product's own
// base unit for "Base Unit"), each with the lots that stand after it, oldest first.
std::unique_ptr<LedgerCursor> FifoLedgerCursor(db::Connection& year, const StockScope& scope, const Product& p,
                                               const RunNames& names);
// One party's ledger of the product: its opening row (the party's name, when the opening is
// not 0) and its lines, in the product's unit chosen (its base unit for "Base Unit").
std::unique_ptr<LedgerCursor> PartyLedgerCursor(db::Connection& year, const StockScope& scope, const Product& p,
                                                std::int32_t partyId, const QString& partyName, const RunNames& names);
// The free quantity of the product's trade-document lines of the period (SPDet.Qty1 above
// 0, every document type): a row per line with the running free balance from 0, the tree's
// columns filled.
std::unique_ptr<LedgerCursor> FreeQtyLedgerCursor(db::Connection& year, const StockScope& scope, const Product& p,
                                                  const RunNames& names);
// The runs of `count` parts one after the other (the products of a tree or of a party's
// ledger), part i's cursor made by part(i) when the one before is done (nullptr: no rows).
std::unique_ptr<LedgerCursor> PartsCursor(std::size_t count,
                                          std::function<std::unique_ptr<LedgerCursor>(std::size_t)> part);

// The products in the order the tree's list shows their runs: by main group, sub group and
// name as a run writes them (trimmed, upper case), each compared as the work file compares
// text (byte by byte); products of the same names keep their order among themselves.
std::vector<Product> InListOrder(std::vector<Product> products, const RunNames& names);
// The run of the tree (a product's ledger with the tree's columns) or of the free quantity,
// over the products in InListOrder: the rows' keys then increase in the list's order, so the
// list and the report read the run on by its keys while it is written.
std::unique_ptr<LedgerCursor> TreeLedgerCursor(db::Connection& year, const StockScope& scope,
                                               std::vector<Product> products, const RunNames& names);
std::unique_ptr<LedgerCursor> FreeQtyTreeCursor(db::Connection& year, const StockScope& scope,
                                                std::vector<Product> products, const RunNames& names);

// One stock-voucher line (SF1 with SF2) of a product.
struct StockLine {
    std::int64_t sf1Id = 0, sf2Id = 0;
    QDate docDate;
    QString docPrefix, docNo;
    std::int32_t partyId = 0;
    double qty = 0;
    int docId = 0;
    double rate = 0;
    int unitId = 0;
    double basQty = 0, basRate = 0;
};

// The product's lines of the period, of the godown of the line and the location when above
// 0, by date, then stock voucher, then the voucher's own order; with partyId above 0 only the
// vouchers of that party.
std::vector<StockLine> ReadStockLines(db::Connection& year, const StockScope& scope, std::int32_t prdId,
                                      std::int32_t partyId = 0);

// The product's stock before the start date in the unit (0: base quantities), for the
// scope's godown and location.
double OpeningQty(db::Connection& year, const StockScope& scope, std::int32_t prdId, std::int16_t unit);

// Lot moves. A receipt of q at rate r joins the lot whose rate is r to two decimals (taking
// r as its rate), or opens a lot at the end. An issue of q takes from the oldest lots first:
// a lot at or below what is left to take is used up (a negative lot adds its shortfall to
// what is left), else gives what is left; what no lot covers becomes a negative lot at the
// issue's rate r. Lots at 0 are dropped.
void ReceiveIntoLots(std::vector<Lot>& lots, double q, double r);
void IssueFromLots(std::vector<Lot>& lots, double q, double r);

// The party's stock of the product before the start date: its vouchers' in-lines less its
// out-lines, of the line's godown and the location when above 0, in the unit (0: base).
double PartyOpening(db::Connection& year, const StockScope& scope, std::int32_t partyId, std::int32_t prdId,
                    std::int16_t unit, const RunNames& names);
// The products of the party's vouchers in the year (any date), of the line's godown and the
// location when above 0.
std::vector<std::int32_t> PartyProducts(db::Connection& year, const StockScope& scope, std::int32_t partyId);

} // namespace stockledger
