/*
 * Writes a sales bill as one running page, line by line into the print job, without a pager or
 * page-turn callbacks. Write first gathers the party's address, the gross, the net and its words,
 * then prints the heading, the rows, blanks up to a fixed item area, and the footer. RunBillText
 * supplies the document and calls Write.
 */
#include "printing/sales/PrintGastrel.h"

#include "lib/AppState.h"
#include "lib/ReportHeading.h"
#include "lib/LibFun01.h"
#include "printing/sales/BillText.h"
#include "printing/text/mdlTextPrint.h"

#include <cfenv>
#include <cmath>

namespace printing {

namespace gastrel {

using namespace billtext;

constexpr int kWidth = 75;
// With 14 lines above the items and 19 below, a bill of up to 33 printed rows takes 14 + 33 + 19 =
// 66 lines. A line added to the heading or footer has to be taken off here to keep that length.
constexpr int kItemArea = 33;
constexpr int kStdBill = 7;

// The blanks before the company's name: (75 - half its length) / 2, halves to the even number.
int NameIndent(const QString& name)
{
    // nearbyint follows the current rounding mode, so the mode is set for this one call and then
    // put back for the rest of the thread. A name of 20 characters gives (75 - 10) / 2 = 32.5,
    // hence 32; one of 16 gives 33.5, hence 34.
    const int saved = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double indent = std::nearbyint((kWidth - name.size() / 2.0) / 2.0);
    std::fesetround(saved);
    return int(indent);
}

// A quantity as its cell shows it: the plain number.
QString Qty(double qty)
{
    // Up to 12 significant digits without trailing zeros: 3 stays "3" and 2.50 becomes "2.5".
    return QString::number(qty, 'g', 12);
}

void Write(BillPrint& p)
{
    lib::AppState& s = App::state();
    TextPrintJob& job = p.job;
    const BillDoc& doc = p.doc;
    const QString c = kSI;
    const QString rule = c + Rule(kWidth);

    // The customer of the bill (a cash bill keeps it beside the cash account).
    const std::int32_t party = doc.cntId > 0 ? doc.cntId : doc.act1Id;
    QString add1, add2, city, pin;
    // The cells are read by position, so their order must follow the select list. When no row is
    // found the four texts stay empty, but their lines still print and the page keeps its length.
    auto rs = s.cnMaster.OpenRecordset(QStringLiteral("Select MAdd1, MAdd2, MCity, MPin from ActDet where ActId = ?"), {party});
    if (!rs.EOF_()) {
        add1 = rs[0].toString();
        add2 = rs[1].toString();
        city = rs[2].toString();
        pin = rs[3].toString();
    }
    const QString name = ActName(party);

    double gross = 0;
    for (const BillRow& r : p.rows)
        gross += r.amount;
    const double net = BillNetOf(doc, gross);
    const QString words = QnToWords(net, 0);

    job.Line();
    job.Line(c + B(NameIndent(s.strCompName)) + s.strCompName);
    job.Line(c + C(kWidth, lib::CompanyStreetLine()));
    job.Line(c + C(kWidth, lib::CompanyPlaceLine()));
    job.Line(B(5) + c + QStringLiteral("Dealers in Surgical Dressings, Gauze, Bandages and Hospital Supplies"));
    job.Line(B(20) + c + QStringLiteral("INVOICE CUM DELIVERY CHALLAN"));
    job.Line(rule);
    job.Line(c + L(50, QStringLiteral(" M/s. ") + name) + QStringLiteral("   Bill No. :") + doc.pref + QLatin1Char(' ') + doc.no);
    job.Line(c + L(50, B(6) + add1));
    job.Line(c + L(50, B(6) + add2) + QStringLiteral("   Date     :") + D(doc.date));
    job.Line(c + L(50, B(6) + city + QLatin1Char(' ') + pin));
    job.Line(rule);
    job.Line(c + R(3, QStringLiteral("Sr")) + L(37, QStringLiteral(" Particulars")) + R(4, QStringLiteral("Qty")) +
             R(9, QStringLiteral("Rate")) + R(9, QStringLiteral("Discount")) + R(12, QStringLiteral("Amount")));
    job.Line(rule);

    // The lines numbered as the grid numbers them; the columns hold what their headings say.
    int printed = 0;
    int row = 0;
    for (const BillRow& r : p.rows) {
        // The number counts nameless rows as well, though they are not printed: with the second of
        // three rows nameless, the serials are 1 and 3, while printed is 2 and 31 blank lines
        // follow.
        ++row;
        if (r.name.isEmpty())
            continue;
        ++printed;
        // The amount is worked out from quantity and rate; r.amount goes into the gross instead.
        // The name has a single cell of 36 and no continuation lines.
        job.Line(c + B(1) + R(2, QString::number(row)) + B(1) + L(36, r.name) + R(4, Qty(r.qty)) + R(9, N(r.rate)) +
                 R(9, N(r.disc1Val)) + R(12, N(lib::R2(r.qty * r.rate))));
    }
    job.Blank(kItemArea - printed);

    job.Line(rule);
    job.Line(c + L(50, QStringLiteral(" C.S.T.No.") + s.strCompCSTNo) + QStringLiteral(" Gross     :") + R(12, N(gross)));
    job.Line(c + L(50, QStringLiteral(" B.S.T.No.") + s.strCompSSTNo) + QStringLiteral(" Discount  :") +
             R(12, QLatin1Char('-') + N(doc.discVal)));
    // The words are cut after 45 characters, wherever that falls, because the " Rs. " before them
    // uses 5 of the cell's 50. The next line takes the rest behind 5 blanks, so both parts start
    // in the same column.
    job.Line(c + L(50, QStringLiteral(" Rs. ") + words.left(45)) + QStringLiteral(" Transport :") + R(12, N(doc.addOthVal)));
    job.Line(c + L(50, B(5) + words.mid(45)) + QStringLiteral(" Round Off :") + R(12, N(doc.roundUp)));
    job.Line(rule);
    job.Line(c + R(kWidth, QStringLiteral("  Net Amt :   ") + N(net) + QLatin1Char(' ')));
    job.Line(c + L(20, QStringLiteral(" Order No  :") + doc.poNo) + L(20, QStringLiteral("  Dated :") + D(doc.poDate)) +
             QStringLiteral(" Dispatch To : ") + doc.destination);
    job.Line(c + L(20, QStringLiteral(" Challan No:") + doc.dcNo) + L(20, QStringLiteral("  Dated :") + D(doc.dcDate)) +
             QStringLiteral(" Throught    : ") + doc.dispThrough);
    job.Line(rule);
    // The terms are fixed text: the 8 days do not come from doc.dueDays.
    job.Line(c + QStringLiteral(" Payment must be made within 8 days,           ") + QStringLiteral(" M/s. ARDELM ENTERPRISERS"));
    job.Line(c + QStringLiteral(" afterwords int. will be charged at 24%"));
    job.Line(c + QStringLiteral(" I/We hereby certify that my/our registration "));
    job.Line(c + QStringLiteral(" certificate under the Bombay Sales Tax Act 1959 is in "));
    job.Line(c + QStringLiteral(" force on the date on which the sale of the goods "));
    job.Line(c + QStringLiteral(" specified in this Bills/Cash Memo is made by me/us."));
    job.Line(c + QStringLiteral(" Subject to Mumbai Jurisdiction only.") + QStringLiteral("                     Signature"));
    job.Line(rule);
    job.Line();
}

} // namespace gastrel

bool PrintBillGastrel(std::int32_t spId)
{
    return billtext::RunBillText(gastrel::kStdBill, spId, QStringLiteral("SalesBillGastrel.txt"), gastrel::Write, false);
}

} // namespace printing
