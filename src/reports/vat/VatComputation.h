#pragma once
// The VAT computation of a period, without widgets: the lines of one class of trade documents
// read in one query in date and document order, each document's taxable values and taxes
// bucketed by tax type and rate (the standard computation) or summed for one tax type and
// rate (the custom computation), with its party and the run's totals. The list windows and
// the workbooks draw from these, so both show the same figures.
//
// A line's basis is Qty x Rate - Disc1Val - Disc3Val. Its tax type is the first character of
// PrdExt5 ("1" VAT, "2" CST, anything else untaxed), its rate ExRate and its tax ExPUnit;
// the standard sales bill (7) keeps its line's tax rate and value in Disc2Rate and Disc2Val
// instead. Disc2Val is never a discount: pharma lines keep other rates in it. A Null amount
// counts 0 and a Null tax type is untaxed.

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace db {
class Connection;
}

namespace vat {

// The document classes of the criteria form, by option type.
enum OptType : int {
    kSalesAll = 1,
    kPurchaseAll = 2,
    kSalesReturn = 3,
    kPurchaseReturn = 4,
    kCashMemo = 5,
    kPurchaseMnuf = 6,
    kSalesMnuf = 7,
};

// The DocIds of the option type as an SQL list; empty outside 1 to 7.
const char* ClassDocIds(int optType);
// "Sales", "Purchase", "Sales Return", ... (empty outside 1 to 7).
QString ClassWord(int optType);
// Purchases and purchase manufacturing show the supplier's bill number and date.
bool ShowsBillColumns(int optType);

struct Criteria {
    int optType = kSalesAll;
    QDate from, to;
    double taxPer = -1;   // 0 or more keeps the lines of that rate (line or footer); below 0 every rate
};

struct Line {
    QString taxType;      // "1" VAT, "2" CST, anything else untaxed
    double basis = 0;
    double taxRate = 0;
    double taxValue = 0;
};

struct Document {
    std::int64_t spId = 0;
    int docId = 0;
    QDate docDate;
    QString docPref, docNo, billNo;
    QDate billDate;
    std::int32_t act1Id = 0, act2Id = 0;
    double totVal = 0, addOthVal = 0, discVal = 0, lessOthVal = 0, roundUp = 0;
    std::vector<Line> lines;

    // The purchase of type 1 names its party in Act2Id, every other document in Act1Id.
    std::int32_t PartyId() const;
    QString DocNoText() const;        // DocPref followed by DocNo, trimmed
    double Additions() const { return totVal + addOthVal; }
    double Deductions() const { return discVal + lessOthVal; }
};

// Progress of a walk: lines done of the lines selected.
using Progress = std::function<void(int done, int total)>;

// Walks the selected documents in order of date and SPId, one call per document. Throws
// db::DbError when the selection cannot be read; with a progress, the lines are counted first.
void WalkDocuments(db::Connection& year, const Criteria& criteria, const std::function<void(const Document&)>& fn,
                   const Progress& progress = {});

struct Party {
    QString name, lstNo, cstNo;
};
// The party's name (ActMst) and LST and CST numbers (ActDet) from the company file; empty
// texts for an account without the row.
Party LookUpParty(db::Connection& master, std::int32_t actId);

// ---- the column choice (TaxDetails, one row of flags in the year file)

inline constexpr int kTaxDetailsColumns = 30;
// The columns in the table's order.
extern const std::array<const char*, kTaxDetailsColumns> kTaxDetailsNames;

struct TaxFlags {
    std::array<int, kTaxDetailsColumns> v{};
    int Get(const char* column) const;        // 0 for a name not in the table
    void Set(const char* column, int value);
    bool On(const char* column) const { return Get(column) == 1; }
};
// The first row of TaxDetails; none when the table has no row. Throws db::DbError.
std::optional<TaxFlags> ReadTaxDetails(db::Connection& year);
// Replaces the row with the flags in one transaction: a failure leaves the old row. Throws.
void SaveTaxDetails(db::Connection& year, const TaxFlags& flags);

// ---- the standard computation

enum StdAmount : int {
    kExciseDBas, kExciseDPer, kExciseDVal, kServiceBas, kServicePer, kServiceVal, kEcessVal, kHseVal,
    kVat0Bas, kVat4Bas, kVat4Val, kVat5Bas, kVat5Val, kVat12Bas, kVat12Val, kVatOthBas, kVatOthVal,
    kCstBas, kCst0Bas, kCstVal, kAddAmt, kLessAmt, kRoundAmt, kNetAmt,
    kStdAmounts
};

// A document's buckets, or the run's totals.
struct StdSums {
    std::array<double, kStdAmounts> a{};
    double operator[](StdAmount k) const { return a[size_t(k)]; }
    double& operator[](StdAmount k) { return a[size_t(k)]; }
};

// The line rule: one line into its document's buckets.
void AddStdLine(StdSums& doc, const Document& d, const Line& line);
// The document's buckets: its lines, its header amounts once, and the net.
StdSums StdDocSums(const Document& d);

// A column of the standard outputs: its TaxDetails flag, window heading and sub-heading,
// width and alignment, workbook headings (rows 8 and 9) and the amount it shows (none for
// the text columns).
struct StdColumn {
    const char* flag;
    const char* heading;
    const char* sub;
    int twips;
    int align;             // 0 left, 1 right, 2 centre
    const char* sheet8;
    const char* sheet9;
    int amount;            // a StdAmount, or -1 for a text column
    bool purchaseOnly;
};
// The columns the flags switch on for the option type, in the outputs' order.
std::vector<const StdColumn*> StdColumns(const TaxFlags& flags, int optType);

struct StdResult {
    std::vector<const StdColumn*> columns;
    std::vector<QStringList> rows;     // the shown columns' cells of each document
    StdSums totals;
    int docCount = 0;
    QString TotalCell(const StdColumn& c) const;   // the amount total; empty for a text column
};
// The standard computation. Throws db::DbError.
StdResult RunStd(db::Connection& year, db::Connection& master, const Criteria& criteria, const TaxFlags& flags,
                 const Progress& progress = {});

// ---- the custom computation

struct CustSums {
    double taxable = 0, taxAmt = 0, othAmt = 0, lessAmt = 0, roundUp = 0, billAmt = 0;
    double exBasic = 0, exAmt = 0, eCess = 0, heCess = 0;
};

// The tax-type codes of the criteria form's tax types ("All Tax" "All Tax", "VAT" "1", "CST"
// "2", "LST" "3", "RST" "4", "URD" "11", "S.T." "10", "Excise" "Excise").
QString TaxCodeOf(const QString& taxTypeText);
// "VAT" for "1", "CST" for "2", else empty.
QString TaxTypeName(const QString& code);
// A rate as the shortest decimal text ("12.5", "5").
QString RateText(double rate);

// One line into its document's sums; true when it passes the tax-type code.
bool AddCustLine(CustSums& doc, const Line& line, const QString& taxCode);

struct CustResult {
    bool excise = false;
    // Date, Doc No, Bill No, Bill Date, Party, LST No, CST No, then Tax Type, Tax %, Tax Value
    // and Bill Amount, or the excise values and Bill Amount.
    std::vector<QStringList> rows;
    CustSums totals;     // of the listed rows
    QStringList TotalCells() const;   // the amounts of the totals row, in the row's order
};
// The custom computation for a tax-type code ("Excise": every document, the excise columns).
// A document is listed when any of its lines passes the code, with the type and rate of its
// last passing line; the totals add the listed documents. Throws db::DbError.
CustResult RunCust(db::Connection& year, db::Connection& master, const Criteria& criteria, const QString& taxCode,
                   const Progress& progress = {});

} // namespace vat
