#pragma once
// The older forms of the sales invoice (document type 93): FrmSalesPhrm keeps the godown in
// the header, FrmSalesPhrmDG one on every line. They write the same tables as the invoice, so
// their save is the invoice's (entries::SaveBill on BillRows) with their differences handed in
// as a BillSaveForm:
//
//   - FrmSalesPhrm writes the footer tax type (SP.STaxType), the doctor (account id in
//     SP.IssTime, name in SP.VehNo), the area (SP.RemvTime), the patient (SP.TPTName), the
//     round-off, the challan pulled by number (SP.DCGRN), and posts the rounded net;
//   - FrmSalesPhrmDG has no salesman, free goods, round-off, challan, tax type or MRP; SP.GdnId
//     and SF1.GdnId are the godown of its first line, SP.TPTName repeats the dispatch text, and
//     it posts the net;
//   - neither keeps a purchase or retail rate, typed rate, second discount or challan of a
//     line (SPDet.Disc2Rate, Disc2Val, Qty4, LnkTrnId stay 0), nor the batch's rates on its
//     movement, nor a patient row or a rate list.
//
// A batch line is tested against its batch's balance at the last day of the year, in its
// godown, with what this bill took of it at its last save counted back; the quantity tested is
// the quantity and the free quantity in the first unit, as both are issued. A bill that does
// not update stock is not tested (it issues nothing). The test is read again inside the save's
// transaction, so a batch another computer took meanwhile refuses the save, and so is the
// challan the bill was made from: another bill holding it meanwhile refuses it.
//
// Display, deletion, series and the challan pull are the invoice's as well (SalesLoad.h,
// SalesDelete.h, Series.h, ChallanPull.h), limited here to bills of type 93 and given the
// older forms' own columns and questions.

#include "entries/document/BillChecks.h"
#include "entries/document/ChallanPull.h"
#include "entries/document/SalesBillWise.h"
#include "entries/document/SalesLoad.h"
#include "entries/document/SalesSave.h"
#include "entries/oldsales/OldSalesRules.h"
#include "lib/Result.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

namespace entries::oldsales {

// HeaderGodown: FrmSalesPhrm; LineGodown: FrmSalesPhrmDG, a godown on every line.
using OldForm = entries::OldForm;

// The document type of the older forms' bills.
inline constexpr int kDocOldSales = kDocWholesale;

// The amount a bill posts (File1.DocAmt, File2.Amt, its bill-wise amount and its amount in
// words): FrmSalesPhrm the rounded net, FrmSalesPhrmDG the net.
double PostedAmount(const SalesBill& bill, OldForm form);

// The form's differences for the invoice's save.
BillSaveForm SaveForm(OldForm form);

// The batch tests at the year's end, as the bill is checked: each batch line's quantity and
// free quantity (first unit) against its batch's balance in its godown at the last day of the
// year, this bill's own stored movements of it (as last saved, dated up to the bill date)
// counted back (OutwardYearEndTest, every line a new issue). None when the bill does not update
// stock. The first line short refuses with "Product Quantity is more than balance quantity"
// (title "Message"); line receives its index. Inside the save the bill's lines are tested
// again by the guard of every outward save (OutwardGuard: the bill date and the year's end),
// with the same box. Reads cnYear; throws.
std::optional<lib::Refusal> CheckYearEndBalances(const SalesBill& bill, const SalesBillKeys& keys, OldForm form,
                                                 int* line = nullptr);

// Whether the bill may be saved, in the form's order: the date pulled into the year (the box of
// FitDtInYear) and the due days counted from it, the party, the number, the header godown
// (FrmSalesPhrm), at least one line, each line's total, its batch (found by number and expiry,
// else the box naming product and batch), a batch on two lines, the batch's balance at the
// year's end, the gross, the net and the due date. The first refusal comes back with its box
// and the line (BillCheck::line) the grid goes to. A failing read refuses with
// "Validating <number> <description>".
lib::Result<BillCheck> ValidateBill(SalesBill& bill, const SalesBillKeys& keys, OldForm form);

// The bill-wise side of the bill: the party it posts to (the cash account on a cash bill) with
// the amount it posts, and the party it was saved under.
BillWiseSide BillWiseSideOf(const SalesBill& bill, const SalesBillKeys& keys, OldForm form);

// Saves the bill after ValidateBill (the invoice's save with the form's differences); the keys
// it keeps, or the refusal with its box not shown. billWise: the party's rows settled before
// (none for a cash bill).
lib::Result<SalesBillKeys> SaveBill(SalesBill& bill, const SalesBillKeys& keys, OldForm form,
                                    const SalesOptions& options, const SalesBillWise* billWise = nullptr);

// Deletes the bill as it was shown (keys and lines): every row its save wrote, its bill-wise
// adjustments released, in one transaction.
lib::Result<> DeleteBill(const SalesBill& bill, const SalesBillKeys& keys);

// The bill of type 93 with that SPId in the open company and year, as the form shows it (a
// document of another type, or one without lines, is none): the invoice's load with the older
// forms' header (doctor, patient) and lines (ShowBillLines). Throws db::DbError.
std::optional<LoadedBill> ShowBill(std::int32_t spId, OldForm form, const SalesOptions& options);

// The older forms' reading of a loaded bill's lines: FrmSalesPhrmDG's lines carry their own
// godown (SPDet.PGdnId) and their batch balance in it. Throws db::DbError.
void ShowBillLines(LoadedBill& loaded, OldForm form);

// The bill of type 93 numbered docNo in the prefix's series (trimmed, any case), 0 none; and
// the series browsed by the Up and Down buttons. Throws db::DbError.
std::int32_t FindBill(const QString& prefix, std::int32_t docNo);

// The pull of a delivery challan (type 95) by the number typed in TxtDcNo (its prefix and
// number joined), when the box is left. Yes/No questions go through ask (text, title).
using YesNo = std::function<bool(const QString& text, const QString& title)>;
enum class DcNoPull {
    Unchanged,    // the text is the one pulled or shown before: nothing runs
    Cleared,      // emptied: no challan, and the lines a challan brought went with it
    NoChallan,    // no challan of that number dated on or before the bill: a plain text
    Declined,     // No to a question: the bill stays as it was, its number back in the box
    Taken,        // another bill holds the challan: its box, the focus stays in the box
    Copied,       // the challan's header and lines are the bill's, "Don't Update Stock" locked
};
struct DcNoOutcome {
    DcNoPull pull = DcNoPull::Unchanged;
    QString text;                        // what the box shows afterwards
    std::optional<lib::Refusal> box;     // Taken: "Sales Invoice is already prepared from this DC."
    LineErrors errors;                   // look-ups of the copied lines that failed
};
// shown: the text the box held when the bill was shown, begun or last pulled. Throws db::DbError.
DcNoOutcome PullDcNo(SalesBill& bill, const SalesBillKeys& keys, const SalesOptions& options, const QString& shown,
                     const QString& typed, const YesNo& ask);

} // namespace entries::oldsales
