#pragma once
// A sales or purchase return as a document: its kind, the header, lines and footer as the
// sales invoice keeps them (SalesBill: the line rules and bill totals of the invoice run on
// it unchanged) and the returned bill of a sales return. No widgets: the window reads its
// controls into a ReturnDoc, the totals, checks, save and delete work on it.

#include "entries/returns/ReturnKind.h"
#include "entries/document/BillTotals.h"
#include "entries/document/SalesBill.h"

#include "lib/Result.h"

#include <QDate>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace entries {

// The return's grid columns on a SalesLine: product, batch, expiry, unit, quantity, free
// quantity (sales return), rate, amount, discount, tax type, tax, total, MRP, product, unit
// and batch ids, tax code and batch flag in their fields of the same name; the sales return's
// stockist rate in batchRate and retail rate in retlRate; the purchase return's batch balance
// (colBatchBal) in batchBal, its basic rate (colBasRate) in purRate and the MRP per first
// unit (colMRPCopy) in mrpBase.
struct ReturnDoc {
    const ReturnKind* kind = &SalesReturnKind();
    SalesBill bill;            // header.docId is the kind's; the party is always on credit
    QString oldBillNo;         // TxtBillNo: the returned bill (sales return)
    QDate oldBillDate;         // dtpBillDt
};

// The keys of a return on the window: lngTrnId, lngSF1Id, lngFile1Id, curMdlDefMId1 and 2,
// the party it was saved under (lngAct1Id). A save or delete hands back new keys only when it
// succeeded, so a retry after a failure starts from the keys the window had before it.
using ReturnKeys = SalesBillKeys;

// The options of the return window of the open company and year: FormDef.Ext1 of the kind's
// form (positions 4 tax position and 6 tax base). A read that fails counts 0.
SalesOptions ReadReturnOptions(const ReturnKind& kind);

// The totals of the return (CalBillTot) with the company's rounding of the net on the sales
// return and none on the purchase return (its posted net is the net itself).
std::vector<lib::LibError> ReturnTotals(ReturnDoc& doc, const SalesOptions& options);

// Every line worked out again from its quantity, rate and settings (the invoice's CalLine),
// then the totals: what a line edit, the expiry commit and the footer run. Returns the
// failures the window shows as "Validating " boxes.
std::vector<lib::LibError> CalcTotals(ReturnDoc& doc, const SalesOptions& options);

// A quantity typed on a purchase-return line of a batch (in the line's unit) beyond the batch
// balance the picker wrote (batchBal, first unit): "This is more than balance quantity!".
std::optional<lib::Refusal> ReturnQtyRefusal(const ReturnDoc& doc, const SalesLine& line, double typed);

// The amount the return posts: the rounded net of the sales return, the net of the purchase
// return.
double PostedNet(const ReturnDoc& doc);

} // namespace entries
