#pragma once
// The line rules of a transfer: what an entry in each cell of the transfer grid does to its
// line. Each takes the typed text onto the line or refuses it (the line as it was); a refusal
// with an empty text shows no box. No widgets: the window binds its grid columns to these.
//
// Amounts: Amount = Qty x Rate (two decimals), the discount of Disc Rate on it, the tax by the
// tax base (on Qty x MRP, or on the amount less the discount), and the line's total: the
// amount less the discount, plus the tax when the tax is in the products and the tax type
// does not already hold it inside the amount (type 6, VATI).

#include "entries/transfer/TransferDoc.h"
#include "lib/Result.h"

#include <QStringList>
#include <vector>

namespace entries {

// What the rules need of the window.
struct TransferLineEnv {
    QDate docDate;
    std::int32_t fromGdnId = 0;
    int taxPos = 0;    // 1 tax in the footer, 2 in the products (FormDef of the purchase window)
    int taxBase = 0;   // 1 on the MRP, 2 on the rate
};

// The tax types a line offers, by caption: "VATE", "CST", "LST", "RST", "VATI".
QStringList TransferTaxNames();
// The caption of a code; "" for a code the list does not offer.
QString TransferTaxName(int code);
int TaxCodeOf(const TransferLine& l);

double LineAmountOf(const TransferLine& l);
// Disc value, STax value and the total from quantity, rate and the rates of the line.
void ComputeLine(TransferLine& l, const TransferLineEnv& env);

// A product by code or name (trimmed, any case): its code, name, first unit, batch flag,
// quantity (0 for a batch product: the batch brings it, else 1) and the sales rate at the date
// (the from godown's rate by code, the general rate by name). By name the tax type and rate
// come from the product's latest transfer, else its latest purchase, else its opening stock.
// Unknown: "There is no product with this code!" / "The following product not found in master."
lib::Result<> LineByCode(TransferLine& l, const QString& text, const TransferLineEnv& env);
lib::Result<> LineByName(TransferLine& l, const QString& text, const TransferLineEnv& env);

// The batch the picker wrote (batch, expiry, balance, rates) taken onto the line, computed.
void LineBatchTaken(TransferLine& l, const TransferLineEnv& env);

// Qty: above 0 and, for a batch line, no more than the batch may give ("This is more than
// balance quantity!").
lib::Result<> LineQty(TransferLine& l, const QString& text, const TransferLineEnv& env);
// Rate (not below 0) and Amount (not below 0: the rate becomes amount / qty to two decimals).
lib::Result<> LineRate(TransferLine& l, const QString& text, const TransferLineEnv& env);
lib::Result<> LineAmountTyped(TransferLine& l, const QString& text, const TransferLineEnv& env);
// STax Rate and STax value: the other follows through CalcTax.
lib::Result<> LineTaxRate(TransferLine& l, const QString& text, const TransferLineEnv& env);
lib::Result<> LineTaxValue(TransferLine& l, const QString& text, const TransferLineEnv& env);
// A tax type by its caption; empty clears it.
lib::Result<> LineTaxType(TransferLine& l, const QString& text, const TransferLineEnv& env);
// A unit of the line's product by its short name: the batch's quantity and the batch rate and
// MRP converted to it. Not one of the product's: "The following Unit not found in master.".
lib::Result<> LineUnit(TransferLine& l, const QString& text, const TransferLineEnv& env);
// The short names of the product's units, first unit first.
QStringList TransferUnitNames(std::int32_t prdId);

// The stockist and retail rates of the line's batch from its latest purchase on or before the
// date, in the line's unit (0 without one).
void StockistRates(TransferLine& l, const QDate& date);

} // namespace entries
