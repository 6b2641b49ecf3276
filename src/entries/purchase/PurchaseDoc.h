#pragma once
// The purchase (92) and the goods received note (94) as a document, for the purchase window
// (FrmPurPhrmI, the godown of the header on every line) and the purchase with a godown per
// line (FrmPurPhrmDG): the header, the lines (one typed field per grid column) and the footer,
// with the line rule and the totals. No widgets: the windows read their controls into a
// PurchaseDoc, the save (PurchaseSave.h) works on it.
//
// Numbers are kept as the window shows them: a value the rules compute is rounded to two
// decimals (lib::R2), as its cell would show it.

#include "entries/document/FooterDriver.h"
#include "lib/DocIds.h"

#include <QByteArray>
#include <QDate>
#include <array>
#include <QString>
#include <cstdint>
#include <vector>

namespace entries {

inline constexpr int kDocPurchase = lib::doc::kPurchase;
inline constexpr int kDocGrn = lib::doc::kGrn;

// The purchase account a purchase is posted to, and its group.
inline constexpr std::int32_t kPurchaseActId = 3;
inline constexpr std::int32_t kPurchaseGrpId = 7;

// Where the window's option row puts the tax: FormDef.Ext1 of "FrmPurPhrmI", positions 4
// (1 footer, 2 products) and 6 (1 on MRP, 2 on rate).
struct PurchaseOptions {
    int iTaxPos = 0;
    int iMRPRate = 0;
    bool TaxInProducts() const { return iTaxPos == 2; }
    bool TaxInFooter() const { return iTaxPos == 1; }
    bool TaxOnMrp() const { return iMRPRate == 1; }
};
PurchaseOptions ReadPurchaseOptions();

// One line of the grid.
struct PurchaseLine {
    std::int32_t prdId = 0;
    QString prdCode, prdName;
    QString noCtrl;              // "1": kept by batch and expiry
    QString batch;               // as typed
    QString expiry;              // "dd/MMM/yyyy" (or another date text), "" none
    std::int32_t unitId = 0;
    QString unit;
    double qty = 0;
    double freeQty = 0;
    double rate = 0;             // SPDet.Rate; the rate as typed goes to Qty4
    double typedRate = 0;
    double amount = 0;           // qty x rate
    double discRate = 0, discVal = 0;     // first discount (Disc1)
    double disc2Rate = 0, disc2Val = 0;   // second discount (SPDet.Disc3Rate / Disc3Val)
    int taxCode = 0;             // tax type (PrdExt5)
    double taxRate = 0, taxVal = 0;       // ExRate, ExPUnit
    double total = 0;
    double mrp = 0;
    double stockistRate = 0;     // SPDet.Disc2Rate, PrdEntDet.Rate1
    double retailRate = 0;       // SPDet.Disc2Val, PrdEntDet.Rate2
    std::int32_t gdnId = 0;      // the line's godown (the header's in FrmPurPhrmI)
    QString gdnText;             // the godown as its cell shows it ("" its name)
    QString stockText;           // the product's closing stock as its cell shows it
    std::int32_t prdEntId = 0;   // the batch as loaded (0 for a new line)

    bool HasProduct() const { return prdId > 0; }
    bool BatchControlled() const { return noCtrl == QLatin1String("1"); }
};

struct PurchaseHeader {
    int docId = kDocPurchase;
    QString docPref;
    std::int32_t docNo = 0;
    QDate docDate, dueDate;
    std::int32_t partyId = 0;
    QString partyName;
    std::int32_t gdnId = 0;
    std::int32_t costId = 0;
    QString billNo;              // the supplier's bill
    QDate billDate;
    QString grnNo;               // SP.DcNo
    QDate grnDate;
    QString orderNo;
    QDate orderDate;
    bool dontUpdateStock = false;
    QString remark;
};

// The footer boxes and totals.
struct PurchaseFooter {
    double discRate = 0, discVal = 0;
    double taxRate = 0, taxVal = 0;       // the footer tax (tax in the footer only)
    double addOthRate = 0, addOthVal = 0;
    double lessOthRate = 0, lessOthVal = 0;
    double gross = 0;
    double net = 0;
    // The purchase with a godown per line: the box typed in last, which drives the footer
    // (DriveFooter; -1 after a change of the lines), and each box's number as the totals last
    // saw it (-1 none yet), by box code (discount per cent and value, tax, add other, less other).
    int driver = -1;
    double remembered[kFooterPairBoxes] = {-1, -1, -1, -1, -1, -1, -1, -1};
    // The eight numbers by box code.
    std::array<double*, kFooterPairBoxes> Figures();
};

struct PurchaseDoc {
    PurchaseHeader header;
    std::vector<PurchaseLine> lines;
    PurchaseFooter footer;
    // FrmPurPhrmDG: each line names its godown (the header's is the first line's).
    bool godownPerLine = false;
};

// The keys of a loaded document (all 0 for a new one), its party and date as loaded.
struct PurchaseKeys {
    std::int32_t spId = 0, sf1Id = 0, file1Id = 0, acctLinkId = 0, stkLinkId = 0;
    std::int32_t partyActId = 0;
    QDate docDateShown;
    QByteArray mark;   // the stored document as loaded or saved (DocMark)
    bool IsNew() const { return spId <= 0; }
};

// The line rule: a typed amount (amountTyped) sets the rate to amount / quantity rounded to
// two decimals first; then amount = quantity x rate, the discounts (a rate gives the value,
// the second discount on what the first leaves), the tax in the products on the rate (the
// amount less the discounts) or on the MRP (quantity x MRP), and the total. A typed tax value
// (taxValTyped) stands as typed and its rate over the tax's base is shown beside it.
void ApplyLineRule(PurchaseLine& line, const PurchaseOptions& options, bool amountTyped = false,
                   bool taxValTyped = false);

// The totals: gross (the lines' totals), the footer's per cent boxes over the gross (a box
// with a rate recomputes its value; a rate over a gross of 0 leaves the value as it is), the
// footer tax only with the tax in the footer, and the net. With a godown per line the footer
// follows the box that drives it (footer.driver, DriveFooter), its tax included.
void PurchaseTotals(PurchaseDoc& doc, const PurchaseOptions& options);

} // namespace entries
