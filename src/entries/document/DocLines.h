#pragma once
// What every document's save computes the same way for a line: its quantity and rate in the
// product's first unit, and the batch movement row of a batch-controlled line. Read inside
// the company save, through its connection (the master file attached as "Mst.").

#include "entries/document/TradeDocWriter.h"
#include "lib/BatchMaker.h"
#include "lib/Result.h"

#include <cstdint>

namespace entries {

// The group of an account. Throws db::DbError.
std::int32_t AccountGroupInSave(db::Connection& save, std::int32_t actId);

struct FirstUnit {
    std::int32_t unitId = 0;   // the product's first unit
    double qty = 0;            // the line's quantity in it
    double rate = 0;           // the line's rate per one of it
};

// The line's quantity and rate (in unitId, 0 the first unit) in the product's first unit.
// Throws db::DbError.
FirstUnit ToFirstUnit(db::Connection& save, std::int16_t newId, std::int32_t prdId, std::int32_t unitId, double qty,
                      double rate);

// A line's SPDet row as every document starts it: its number, product, quantity, unit and
// rate, its quantity and rate in the first unit (to 2 decimals), the MRP and the first
// discount; the document adds what its type gives the other columns.
SPDetRow LineDetRow(int srNo, std::int32_t prdId, double qty, std::int32_t unitId, double rate, const FirstUnit& first,
                    double mrp, double disc1Rate, double disc1Val);

// A line's SF2 row from its SPDet row: number, product, unit, rate, quantity and rate in the
// first unit, the free quantity and the line's own godown; `moved` is what the stock moves by
// (quantity and free).
SF2Row LineSF2Row(const SPDetRow& d, double moved);

// The batch of an outward line by product, number and expiry; 0 when there is none (no expiry
// is no batch). Throws db::DbError.
std::int32_t FindLineBatch(db::Connection& save, std::int16_t newId, std::int32_t prdId, const QString& batch,
                           const QString& expiry);
// The refusal of a line whose batch is not in the batch list (reason: the document's own).
lib::Refusal BatchNotListed(int reason, const QString& batch, const QString& expiry, const QString& prdName);

// The document's voucher of two lines for one amount: the party's File1 line on partyEffect
// ("1" debit, "2" credit) and the other account's File2 line on the other side. No cheque,
// so no cheque date.
void PostPair(TradeDoc& doc, std::int32_t partyGrpId, std::int32_t partyActId, const QString& partyEffect,
              std::int32_t otherGrpId, std::int32_t otherActId, double amount);

// The batch movement of an outward line: quantity and rate as entered and in the first unit,
// the MRP, and (withRates) the batch's own stockist and retail rates (Rate1, Rate2) on the
// document's date in its godown, else 0. Throws db::DbError.
PrdEntDetRow OutwardBatchMove(const DocStamp& stamp, std::int32_t prdEntId, std::int32_t unitId, double qty,
                              double rate, const FirstUnit& first, double mrp, bool withRates = true);
// The batch's own stockist and retail rates of an outward movement (its batch and unit) on the
// document's date in the stamp's godown, as OutwardBatchMove gives them. Throws db::DbError.
void SetOutwardBatchRates(const DocStamp& stamp, PrdEntDetRow& move);

// The rates a receipt line gives its batch: the batch's readers (lib::GetBatchRate and the
// batch chooser) take them from the inward movement.
struct ReceiptRates {
    double mrp = 0;
    double rate1 = 0;   // stockist rate
    double rate2 = 0;   // retail rate
};

// The batch movement of an inward line (purchase, goods received, sales return, opening
// stock): its batch found or created (lib::MakeBatch, inside the save's transaction on
// `save`), quantity and rate as entered and in the first unit, and the rates the batch
// carries from this line on (a rate left at 0 for a batch already there: the batch's own); `batchExpiry`, when given, receives the batch's expiry as it keeps
// it (a line typed without one takes the batch of its number, lib::MakeBatch). Throws
// db::DbError.
PrdEntDetRow InwardBatchMove(db::Connection& save, const DocStamp& stamp, const lib::ReceiptBatch& batch,
                             std::int32_t unitId, double qty, double rate, const FirstUnit& first,
                             const ReceiptRates& rates, QString* batchExpiry = nullptr);

// The totals rule of a bill over its rows: each SPDet line's amount by lib::LineAmount of the
// document's type (taxOnMrp: type 6's tax lies inside the MRP), the SP footer by lib::BillNet
// (the footer tax and free goods counted as told) and the round-off, what the window's totals
// (BillTotals and the like) make of the lines it holds.
DocTotals BillRowsTotals(int docId, bool taxOnMrp, bool footerTaxCounted, const QString& title);

} // namespace entries
