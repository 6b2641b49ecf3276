#pragma once
// What the text layouts of a saved bill share: its SP row and SPDet rows as the layouts read
// them (product and unit names, the line amount by the standard bill's line rule), the bill's
// net by the one net rule, the line pieces (fixed-width columns, control bytes, rules), and
// the run of one print: the document type's margins, the page file, the layout writing it on
// a TextPager, and the send. Each layout is a module of its own built on these pieces.

#include "printing/text/TextPage.h"

#include <QDate>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace db {
class Connection;
}

namespace printing::billtext {

inline const QChar kSO(14);    // double width to the end of the line
inline const QChar kSI(15);    // condensed print on
inline const QChar kDC2(18);   // condensed print off

QString B(int n);                          // n blanks (none below 1)
QString Rule(int n = 80, char c = '-');    // n copies of the character
QString L(int w, const QString& s);        // left in w, cut to w
QString R(int w, const QString& s);        // right in w, cut to w
QString C(int w, const QString& s);        // centred in w
QString N(double x);                       // 2 decimals, no separators
QString D(const QDate& d);                 // dd/MM/yyyy

// The company name in double-width condensed print, centred in `width` normal columns:
// [DC2] + indent + [SO] + [SI] + name + [DC2].
QString WideName(const QString& name, int width);

// The bill's SP row.
struct BillDoc {
    std::int32_t spId = 0;
    int docId = 0;
    QString pref, no, sttsId;
    QDate date;
    std::int32_t act1Id = 0, cntId = 0, linkId = 0, grp1Id = 0, sManId = 0;
    QString destination, dispThrough, dcNo, poNo, docRmk, freightType;
    QDate dcDate, poDate;
    double discVal = 0, sTaxVal = 0, addOthVal = 0, lessOthVal = 0, totVal = 0, surVal = 0, roundUp = 0;
    double freightVal = 0;
    int dueDays = 0;
    QString sTaxType;
    double sTaxRate = 0;

    QString BillNo() const { return pref + no; }
};

// One SPDet row with its product and unit names ("" when missing).
struct BillRow {
    std::int32_t prdId = 0;
    QString name, unit;
    double qty = 0, rate = 0, mrpRate = 0, disc1Rate = 0, disc1Val = 0, disc2Val = 0, exumRate = 0, qty2 = 0;
    double amount = 0;   // lib::LineAmount of the standard bill
};

// The SP row of spId on the year file; none when it is gone. Throws db::DbError.
std::optional<BillDoc> ReadBillDoc(db::Connection& cnYear, std::int32_t spId);
// The bill's lines in their saved order. Throws db::DbError.
std::vector<BillRow> ReadBillRows(db::Connection& cnYear, db::Connection& cnMaster, std::int32_t spId);

// ActMst.ActName of an account; "" for none.
QString ActName(std::int32_t actId);
// The group type (ActGrpType) of the account's group, trimmed and in capitals; "" for none.
QString GroupTypeOfAccount(std::int32_t actId);
// The group type of a group id, trimmed and in capitals.
QString GroupType(std::int32_t grpId);

// The bill's net by the one net rule (lib::BillNet of the lines' gross and the footer
// charges, plus the round-off). Without the tax and round-off where a footer prints them apart.
double BillNetOf(const BillDoc& doc, double gross, bool withTax = true, bool withRoundOff = true);
// The net of the saved bill spId as text with 2 decimals; "" when the bill is gone.
QString SavedNet(db::Connection& cnYear, std::int32_t spId);

// The amount in words of a net, followed by " Only".
QString WordsOnly(double net);
// The words in two printed parts of `width` characters broken between words (WordLines); the
// first ends in "_" when the words run on, the second holds all the rest.
QString WordsPart1(const QString& words, int width);
QString WordsPart2(const QString& words, int width);

// The 8-line first-page heading of a sales return, quotation or goods received note in 80
// columns: the title in double width, the company, the number and date, the party, the
// column heading (unit word "Unit").
QStringList DocHeading8X6(const BillDoc& doc, const QString& title, const QString& party);
// The column heading of the 80-column bills.
QString ColumnHeading8X6(const QString& unitWord);

// The title the 6x6 and 8x6 bills print over a document: "CASH MEMO" or "CREDIT MEMO" for a
// bill (by its party's group), "SALES RETURN", "QUOTATION", "GRN", else "DELIVERY CHALLAN".
QString DocTitle(const BillDoc& doc);

// The line each layout's footer ends with before the page number.
QString CreditText();

// Text of the box shown when a layout is handed a document type it does not print.
QString NotPrintedHere();

// One print of a bill in a text layout: the Frmt1 margins of docId ("Printing format margin is
// not defined." without them), the bill's rows (the box "Bill is deleted by somebody." when
// it is gone), the page file `fileName` in the company's print folder, `write` laying out the
// pages, and the send. A failure while reading or writing ends the print with one box and
// nothing is sent. True when the page file was sent.
struct BillPrint {
    TextPrintJob& job;
    TextPager& pager;
    const BillDoc& doc;
    const std::vector<BillRow>& rows;
};
// A strip without pages (`paged` false) reads no margins.
bool RunBillText(int docId, std::int32_t spId, const QString& fileName, const std::function<void(BillPrint&)>& write,
                 bool paged = true);

// The running sums of a bill's lines over its pages.
struct Totals {
    double qty = 0;
    double amount = 0;   // the line amounts
    double disc = 0;     // SP.DiscVal plus the line discounts
    void Add(const BillRow& r)
    {
        qty += r.qty;
        amount += r.amount;
        disc += r.disc1Val;
    }
};

// The pieces a name prints in: its first `first` characters, then pieces of `more`.
QStringList NamePieces(const QString& name, int first, int more);

// Writes the rows into the item area: per row its first line (`first` of the serial number
// and the row's first name piece), `counted` of the row (its sums), then the name's further
// pieces (`more` of each), each through the pager, which turns full pages. The name prints
// `width` characters on the first line and `moreWidth` (0: the same) on the next ones.
void WriteRows(TextPager& pager, const std::vector<BillRow>& rows, int width,
               const std::function<void(const BillRow&)>& counted,
               const std::function<QString(int, const BillRow&, const QString&)>& first,
               const std::function<QString(const QString&)>& more, int moreWidth = 0);

} // namespace printing::billtext
