#pragma once
// A pharma sales bill that credits sales accounts of the user's choice, as a document: one
// account in the header for the whole bill (type 120) or one on every line (type 118), each
// line's share of the net posted to its account. The header is the sales invoice's
// (SalesHeader), the footer its charge boxes (SalesFooter: discount, sales tax, add other and
// less other, by the codes of ChgBox, chgBox naming the box typed in last); the lines are
// this document's own. No widgets: the window reads its controls into the document, the line
// rules, totals and checks below and the save (SalesAcctSave.h) work on it.

#include "entries/document/SalesBill.h"
#include "lib/DocIds.h"
#include "lib/Result.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace entries {

inline constexpr int kDocSalesAcctHeader = lib::doc::kSalesAcctHeader;   // FrmSalPhrmN
inline constexpr int kDocSalesAcctLine = lib::doc::kSalesAcctLine;       // FrmSalPhrmAct

// One line of the grid.
struct SalesAcctLine {
    QString prdCode;
    QString prdName;
    QString batch;             // batch number (typed freely on a line without batch control)
    QString expiry;            // "dd/MMM/yyyy", "" when none
    QString unit;              // short name of the line's unit
    double qty = 0;
    double rate = 0;
    double amount = 0;         // quantity x rate
    double discRate = 0;
    double discVal = 0;
    double totAmt = 0;         // amount - discount
    std::int32_t prdId = 0;    // above 0: the row holds a product
    double batchBal = 0;       // the batch's balance for this line (first unit), from the picker
    std::int32_t unitId = 0;
    QString noCtrl;            // "1": kept by batch and expiry
    std::int32_t prdEntId = 0; // the batch picked (0: none yet, found by number and expiry)
    // Type 118: the line's sales account and its share of the net (computed by the save).
    std::int32_t actId = 0;
    QString actCode;
    QString actName;
    double share = 0;

    bool HasProduct() const { return prdId > 0; }
    bool BatchControlled() const { return noCtrl == QLatin1String("1"); }
};

struct SalesAcctDoc {
    int docId = kDocSalesAcctHeader;   // 120 or 118
    SalesHeader header;                // header.docId follows docId
    std::vector<SalesAcctLine> lines;  // the grid's rows but the empty entry row
    SalesFooter footer;                // boxes kChgDiscRate .. kChgLOVal, gross, net
    // Type 120: the header sales account.
    std::int32_t salesActId = 0;
    QString salesActCode;
    QString salesActName;

    bool PerLineAccounts() const { return docId == kDocSalesAcctLine; }
};

// The keys of a saved bill on the window (lngTrnId, lngDocSF1Id, lngDocFile1Id, the two link
// ids), the party it was shown with (lngPartyActId) and, for 120, the sales account it was
// saved under. All 0 for a new bill.
struct SalesAcctKeys {
    std::int32_t spId = 0;
    std::int32_t sf1Id = 0;
    std::int32_t file1Id = 0;
    std::int32_t acctLinkId = 0;
    std::int32_t stkLinkId = 0;
    std::int32_t partyActId = 0;
    QDate docDate;
    QByteArray mark;   // the stored document as loaded or saved (DocMark)
    bool IsNew() const { return spId <= 0; }
};

// Line arithmetic after a committed cell, every value written with two decimals. Each returns
// false when the value is refused without a box (0 or less for quantity, rate and amount).
bool SetLineQty(SalesAcctLine& l, double qty);
bool SetLineRate(SalesAcctLine& l, double rate);
bool SetLineAmount(SalesAcctLine& l, double amount);
void SetLineDiscRate(SalesAcctLine& l, double rate);
void SetLineDiscVal(SalesAcctLine& l, double value);
// Amount, discount value and total from quantity, rate and discount per cent.
void RecalcLine(SalesAcctLine& l);

// A quantity typed on a batch line (in the first unit) beyond the balance the picker gave
// (batchBal): "This is more than balance quantity!".
std::optional<lib::Refusal> QtyOverBalance(const SalesAcctLine& l, double firstUnitQty);

// The totals: the gross (the lines' totals), the footer boxes by the box typed in last
// (footer.chgBox: -1 or a discount box derive every charge from its per cent; a charge box
// derives its own pair), then the net = gross - discount + tax + add other - less other. A per
// cent derived over a base of 0 keeps its value.
void CalcTotal(SalesAcctDoc& doc);

// Type 118: each line's share of the net from its total and the footer per cents, the last
// line taking what the rounding left so that the shares add up to the net.
void LineShares(SalesAcctDoc& doc);

// The checks before a save, in order: the date fitted into the year (the box of
// lib::FitDtInYear is shown there) and the due days, the party, the header sales account
// (120), the number, the lines, the gross, the net and the due date. The first failure comes
// back as its box with the focus named; badLine receives the line at fault (-1 none).
std::optional<lib::Refusal> CheckBill(SalesAcctDoc& doc, int* badLine = nullptr);

} // namespace entries
