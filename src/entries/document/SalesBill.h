#pragma once
// The sales invoice as a document: its header, its lines (one typed field per column of the
// window's line grid, the columns named by SalCol) and its footer (the bill-level charge
// boxes and the totals), with the options the window read at load. No widgets: the window
// reads its controls into a SalesBill, the rules and totals (BillTotals.h), the checks
// (BillChecks.h) and the save (SalesSave.h) work on it.
//
// Numbers are kept as the window shows them: a value the rules write into a cell or box is
// rounded to two decimals (R2), as its text would be.

#include "entries/document/HeaderLookups.h"
#include "lib/DocIds.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <cstdint>
#include <vector>

namespace entries {

// Document types of the sales invoice.
inline constexpr int kDocWholesale = lib::doc::kWholesale;   // wholesale bill
inline constexpr int kDocRetail = lib::doc::kRetail;         // retail walk-in bill
inline constexpr int kDocChallan = lib::doc::kChallan;       // delivery challan a bill may take lines from

// Fixed accounts and groups of a sales posting.
// The cash account (kCashActId) is HeaderLookups.h's.
inline constexpr std::int32_t kCashGrpId = 2;     // its group
inline constexpr std::int32_t kSalesActId = 2;    // sales account
inline constexpr std::int32_t kSalesGrpId = 6;    // its group

// The 37 columns of the line grid FG, by number.
enum class SalCol : int {
    Sr = 0, PrdCode = 1, PrdName = 2, Batch = 3, Expiry = 4, Unit = 5, Qty = 6, FreeQty = 7,
    Rate = 8, ActRate = 9, Amount = 10, DiscRate = 11, DiscVal = 12, Disc2Rate = 13, Disc2Val = 14,
    TaxType = 15, STaxRate = 16, STaxVal = 17, AddOnFG = 18, AddOth = 19, LessOth = 20, TotAmt = 21,
    PrdId = 22, BatchBal = 23, UnitId = 24, NoCtrl = 25, BatchRate = 26, PrdEntId = 27, MRP = 28,
    TaxCode = 29, MRPBase = 30, Profit = 31, PurRate = 32, DcNo = 33, DcId = 34, SavedQty = 35,
    RetlRate = 36,
    // The godown of a line and its id, in the windows that take a godown per line.
    Godown = 37, GdnId = 38,
};
inline constexpr int kSalColCount = 39;   // one past the last field's column

// Tax type codes of the tax lists (item data of CboTax and cboTaxType).
inline constexpr int kTaxVATE = 1, kTaxCST = 2, kTaxLST = 3, kTaxRST = 4, kTaxVATI = 6, kTaxSTax = 9;
// The tax list: its entries in order, and the name of a code ("" for none).
struct TaxTypeItem {
    const char* name;
    int code;
};
inline constexpr TaxTypeItem kTaxTypes[] = {{"VATE", 1}, {"CST", 2}, {"LST", 3}, {"RST", 4}, {"VATI", 6}, {"S.Tax", 9}};
QString TaxTypeName(int code);

// A value as its cell or box shows it: rounded to two decimals, half away from zero (FmtAmt).
double R2(double value);

// One line: a field per grid column (column numbers after each).
struct SalesLine {
    QString prdCode;          // 1
    QString prdName;          // 2
    QString batch;            // 3 batch number
    QString expiry;           // 4 expiry as "dd/MMM/yyyy", "" when none
    QString unit;             // 5 unit short name
    double qty = 0;           // 6
    double freeQty = 0;       // 7
    double rate = 0;          // 8 rate as offered or typed
    double actRate = 0;       // 9 rate net of a tax included in it
    double amount = 0;        // 10 quantity x actual rate
    double discRate = 0;      // 11
    double discVal = 0;       // 12
    double disc2Rate = 0;     // 13
    double disc2Val = 0;      // 14
    QString taxType;          // 15 tax type name
    double sTaxRate = 0;      // 16 line tax %
    double sTaxVal = 0;       // 17 line tax value
    double addOnFG = 0;       // 18 add-on free goods (or add other, by option)
    double addOth = 0;        // 19
    double lessOth = 0;       // 20
    double totAmt = 0;        // 21 line total
    std::int32_t prdId = 0;   // 22 above 0: the row holds a product
    double batchBal = 0;      // 23 batch balance in the first unit
    std::int32_t unitId = 0;  // 24
    QString noCtrl;           // 25 "1": kept by batch and expiry
    double batchRate = 0;     // 26 batch rate per first unit
    std::int32_t prdEntId = 0;   // 27 batch id
    double mrp = 0;           // 28
    int taxCode = 0;          // 29 tax type code of the line
    double mrpBase = 0;       // 30 MRP per first unit
    double profit = 0;        // 31
    double purRate = 0;       // 32 purchase rate of the batch
    QString dcNo;             // 33 challan number
    std::int32_t dcId = 0;    // 34 challan SPId
    double savedQty = 0;      // 35 what the line issued when loaded: quantity plus free in the first unit
    double retlRate = 0;      // 36 retail rate of the batch
    std::int32_t gdnId = 0;   // the line's own godown (windows with a godown per line); 0 the header's
    QString gdnName;          // its name as the godown cell shows it

    bool HasProduct() const { return prdId > 0; }
    bool BatchControlled() const { return noCtrl == QLatin1String("1"); }
    // The godown the line moves stock in.
    std::int32_t GodownOr(std::int32_t headerGdnId) const { return gdnId > 0 ? gdnId : headerGdnId; }
};

// The header boxes of the bill.
struct SalesHeader {
    int docId = kDocWholesale;     // intLocalDocId
    QString docPref;               // TxtDocPrefix as typed
    std::int32_t docNo = 0;        // TxtDocNo
    bool docNoEmpty = false;       // TxtDocNo holds no text
    QDate docDate;                 // DTPDate
    QDate dueDate;                 // DTPDueDate
    bool dueDateShown = true;      // both date pickers shown (the due-date test needs them)
    int dueDays = 0;               // TxtDueDays
    bool cash = true;              // optCash (else optCredit)
    std::int32_t partyId = 0;      // tag of TxtParty
    QString partyName;             // text of CmbParty
    std::int32_t gdnId = 0;        // tag of CboGdn
    std::int32_t costId = 0;       // tag of CboCost
    std::int32_t sManId = 0;       // tag of TxtSalCode
    QString salCode;               // TxtSalCode
    std::int32_t areaId = 0;       // tag of CboArea
    bool dontUpdateStock = false;  // ChkUpStk
    QString dcNo;                  // TxtDcNo
    std::int32_t dcgrn = 0;        // tag of TxtDcNo: the challan copied by number
    QDate dcDate;
    QString orderNo;
    QDate orderDate;
    QString dispThrough;
    QString dispDocNo;
    QDate dispDocDate;
    QString destination;
    QString termsDelivery;
    QString remark;                // txtRmk
    std::int32_t doctorId = 0;     // tag of LblDrName: the doctor's account (the older forms' SP.IssTime)
    QString doctorName;            // stored in SP.VehNo
    QString patientName;           // stored in SP.TPTName
};

// Charge-box codes: the box being edited (intChgBox), -1 the lines or the footer tax type.
enum ChgBox : int {
    kChgLines = -1, kChgDiscRate = 0, kChgDiscVal = 1, kChgSTaxRate = 2, kChgSTaxVal = 3, kChgAORate = 4,
    kChgAOVal = 5, kChgLORate = 6, kChgLOVal = 7, kChgFGRate = 8, kChgFGVal = 9,
};
inline constexpr int kChgBoxCount = 10;

// The footer: the charge boxes (their numbers), the freight and the totals.
struct SalesFooter {
    double box[kChgBoxCount] = {};     // the number each charge box holds, by ChgBox
    double stored[kChgBoxCount] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};   // last taken (dblDiscRate ...)
    int chgBox = kChgLines;            // intChgBox
    int taxType = kTaxVATE;            // item data of CboTax; 0 when none is chosen
    int freightType = 1;               // 1 "To Pay", 2 "Paid", 0 none shown
    double freightVal = 0;

    double gross = 0;                  // dblGross, LblGross
    double grossExTax = 0;             // dblGrossExTax
    double totFG = 0;                  // LblTotFG
    double totMRP = 0;                 // LblTotMRP (an unformatted number)
    double netPrft = 0;                // LblNetPrft
    bool hasLines = false;             // LblNetPrft shows a number (empty without lines)
    double net = 0;                    // LblNet
    double rndNet = 0;                 // LblRndNet
    double round = 0;                  // LblRound

    double& Box(int code) { return box[code]; }
    double Box(int code) const { return box[code]; }
};

// Options of the window, read at load (ReadSalesOptions).
struct SalesOptions {
    int iTaxPos = 0;          // 1 tax in the footer, 2 tax in products, else not defined
    int iMRPRate = 0;         // 1 tax on MRP, 2 tax on rate
    int intAddOthOpt = 0;     // 0 no add-other column, 1 add other, 2 add-on free goods
    QString strRateSys;       // "0", "9", "A"
    int intGenRateUpd = 0;    // 1: record the line rate as the general rate
    int intPrtyRateUpd = 0;   // 1: record the line rate in the party-wise list
    int intPrnMode = 0;
    int pubSalCash = 0;       // 1: the walk-in bill
    bool footerTaxToo = false;   // with the tax in the products, a footer tax as well
    bool WalkIn() const { return pubSalCash == 1; }
    bool TaxInProducts() const { return iTaxPos == 2; }
    bool TaxInFooter() const { return iTaxPos == 1; }
    // The footer's tax boxes are stored (tax in the footer, or in both places).
    bool FooterTax() const { return !TaxInProducts() || footerTaxToo; }
};

// The options of the open company and year: FormDef.Ext1 of "FrmSalesPhrmI" (positions 4, 6
// and 20) and NewMst.NewRes1 (18, 23, 24 and 35). A read that fails shows its box and leaves
// its options 0.
SalesOptions ReadSalesOptions(int pubSalCash);

// The bill as it was loaded (or reset for a new bill): the keys its save keeps.
struct SalesBillKeys {
    bool newBill = true;              // blnNewBill
    std::int32_t spId = 0;            // lngTrnId
    std::int32_t file1Id = 0;         // lngBillFile1Id
    std::int32_t sf1Id = 0;           // lngBillSF1Id
    std::int32_t acctLinkId = 0;      // lngAcctLinkId
    std::int32_t stkLinkId = 0;       // lngStkLinkId
    std::int32_t billActId = 0;       // lngBillActId: Act1Id as loaded
    QDate billDate;                   // dtBillDate: the date as loaded, or of the reset
    QByteArray mark;                  // the stored bill as loaded or saved (DocMark)
};

// A delivery challan the bill's lines came from, as it stood when it was pulled.
struct PulledChallan {
    std::int32_t spId = 0;
    QString number;                   // prefix and number, as the boxes name it
    QByteArray mark;                  // the challan as pulled (DocMark)
};

struct SalesBill {
    SalesHeader header;
    std::vector<SalesLine> lines;     // the grid's rows but the empty entry row after them
    SalesFooter footer;
    // The challans pulled since the bill was begun or loaded; the save checks those the bill
    // still holds (header.dcgrn, a line's dcId) against the challans as they now stand.
    std::vector<PulledChallan> pulled;
};

} // namespace entries
