/*
 * Prints sales bills and sales returns as tax invoices in three variants that share one class and
 * one page file. Run sends other document types to the plain 8x6 layout and gives the rest to
 * Holvane with a Variant, whose two flags choose columns, extra lines and footer. Print reads the
 * party, sets the page budget and callbacks, and writes the rows one at a time. The sums gathered
 * on the way serve both the page turns and the footer, so the footer has to come last.
 */
#include "printing/sales/PrintHolvane8X6.h"

#include "lib/AppState.h"
#include "lib/ReportHeading.h"
#include "lib/LibFun01.h"
#include "lib/PrintCaptions.h"
#include "printing/sales/BillText.h"
#include "printing/sales/Print8X6.h"

namespace printing {

namespace holvane {

using namespace billtext;

const QString kFile = QStringLiteral("Holvane8X6.txt");
// Foot cuts this text by position, at character 77, to fit two footer lines. A new wording needs
// the cut points there checked again.
const QString kCertificate = QStringLiteral(
    "I/ We here by Certify that my/our Registration Certificate under the Maharashtra Value Added Tax Act. 2005 is "
    "in force on the date of Issue of this bill. ");

// 40 + 7 + 18 + 12 = 77 columns: quantity and amount end where those of a row with a 35-character
// name do, in columns 47 and 77.
QString SumLine(const QString& label, double qty, double amount)
{
    return R(40, label) + R(7, N(qty)) + B(18) + R(12, N(amount));
}

// Only type "1" shows its rate, with no trailing zeros: a rate of 12.5 gives "VAT 12.5 %". An
// unlisted or empty type falls through to the plain "Tax". The footers put the label in cells of
// 11 and 14, so a longer one has to be checked against both.
QString TaxLabel(const BillDoc& doc)
{
    if (doc.sTaxType == QLatin1String("1"))
        return QStringLiteral("VAT ") + QString::number(doc.sTaxRate, 'g', 15) + QStringLiteral(" %");
    if (doc.sTaxType == QLatin1String("2"))
        return QStringLiteral("CST");
    if (doc.sTaxType == QLatin1String("3"))
        return QStringLiteral("LST");
    if (doc.sTaxType == QLatin1String("4"))
        return QStringLiteral("RST");
    return QStringLiteral("Tax");
}

// KorvelFoot prints this in six slices of 80 characters, so up to 480 fit. The literals join
// without a break of their own: a blank between two of them has to stand inside the quotes.
const QString kKorvelCertificate = QStringLiteral(
    "I /We hereby certify that my/our registration  certificate under"
    "the Maharashtra Value Added  Tax Act 2005 is in force on the date "
    "on which the sale of goods specified in this Tax Invoice made by me/us"
    "and that the transaction of sale covered by this tax invoice has beed "
    "effected by me/us and it shall be accounted for in the turnover of sales "
    "while filling of return and the due tax. If any, payable on the sale has "
    "been paid or shall be paid.");

// What tells the three tax invoices apart.
struct Variant {
    bool exemptLines;   // an "Exempt rate" line under a line that has one (Holvane)
    bool korvel;        // the litre column, the gross amounts and the 15-line footer
};

// Prints one document in the given variant. The sums, the serial and the party's details build up
// during Print, so an object is good for one run.
class Holvane {
public:
    Holvane(BillPrint& p, const Variant& v) : p_(p), pager_(p.pager), doc_(p.doc), v_(v) {}

    void Print()
    {
        const Margins& m = pager_.margins();
        const bool bill = doc_.docId == 7;
        // A return's first page has its 8-line heading; every other page the 12-line one. The
        // page end is as long as the footer.
        const int end = v_.korvel ? 15 : 13;
        pager_.SetFixedLines(m.top + m.bottom + end + (bill ? 12 : 8));
        pager_.onPageEnd = [this] { PageEnd(); };
        pager_.onPageStart = [this, m, end] {
            // Set again at every turn because a return's first page was counted with 8 heading
            // lines, while this page opens with the 12 of InvHead. For a bill the figure stays the
            // same.
            pager_.SetFixedLines(m.top + m.bottom + end + 12);
            InvHead();
            // An item and not a fixed line, since the budget covers only the 12 heading lines.
            pager_.Item(SumLine(QStringLiteral(" B/F "), totals_.qty, totals_.amount));
        };
        ReadParty();
        totals_.disc = doc_.discVal;
        pager_.TopMargin();
        if (bill) {
            InvHead();
        } else {
            for (const QString& line : DocHeading8X6(doc_, QStringLiteral("SALES RETURN"), ActName(doc_.act1Id)))
                Fixed(line);
        }
        // Each row goes to WriteRows in a vector of its own, so that the exempt line can follow
        // its row before the next one starts. The serial is therefore kept in serial_ across the
        // calls, and the number WriteRows passes is ignored.
        for (const BillRow& r : p_.rows) {
            std::vector<BillRow> one{r};
            WriteRows(
                pager_, one, v_.korvel ? 30 : 35,
                [this](const BillRow& row) {
                    totals_.Add(row);
                    // Both sums are gathered in every variant, but only KorvelFoot prints them.
                    // gross_ is quantity times rate, the same figure the korvel rows show as their
                    // amount.
                    gross_ += row.qty * row.rate;
                    litres_ += row.qty2;
                },
                [this](int, const BillRow& row, const QString& name) {
                    if (v_.korvel)
                        return B(1) + R(3, QString::number(serial_)) + B(1) + L(30, name) + B(1) + R(6, N(row.qty)) + B(1) +
                               L(4, row.unit) + B(1) + R(7, N(row.qty2)) + B(1) + R(8, N(row.rate)) + B(1) +
                               R(12, N(row.qty * row.rate));
                    return B(1) + R(3, QString::number(serial_)) + B(1) + L(35, name) + B(1) + R(6, N(row.qty)) + B(1) +
                           L(5, row.unit) + B(1) + R(10, N(row.rate)) + B(1) + R(12, N(row.amount));
                },
                [this](const QString& piece) { return v_.korvel ? B(5) + L(30, piece) : B(5) + L(35, piece); });
            // This line is an item of its own and can itself fall on the next page.
            if (v_.exemptLines && r.exumRate > 0)
                pager_.Item(QStringLiteral("     Exempt rate: ") + N(r.exumRate));
            ++serial_;
        }
        pager_.FillItemArea();
        Foot();
        pager_.BottomMargin();
    }

private:
    void Fixed(const QString& line) { pager_.Fixed(line); }
    QString H(const QDate& d) const { return d.isValid() ? d.toString(QStringLiteral("dd-MM-yyyy")) : QString(); }

    // Reads the details InvHead prints on each page, once and before the first heading. Without an
    // account row hasDetail_ stays false, and InvHead prints blanks in place of the address.
    void ReadParty()
    {
        db::Connection& cn = App::state().cnMaster;
        party_ = ActName(doc_.cntId);
        auto rs = cn.OpenRecordset(QStringLiteral("Select MAdd1, MCity, CSTNo, BSTNo from ActDet where ActId = ?"), {doc_.cntId});
        hasDetail_ = !rs.EOF_();
        if (hasDetail_) {
            add1_ = rs[0].toString();
            city_ = rs[1].toString();
            cst_ = rs[2].toString();
            bst_ = rs[3].toString();
        }
    }

    void InvHead()
    {
        const lib::AppState& s = App::state();
        // kSO prints the name in double width, so n characters take 2n of the 80 columns and (80 -
        // 2n) / 2 = 40 - n blanks centre it. A name of 20 gets 20 blanks and fills 40 columns. The
        // title below is centred in 40 for the same reason.
        Fixed(B(40 - int(s.strCompName.size())) + kSO + s.strCompName);
        Fixed(kDC2 + C(80, lib::CompanyStreetLine()));
        Fixed(C(80, lib::CompanyPlaceLine()));
        Fixed(Rule());
        Fixed(kSO + C(40, QStringLiteral("TAX INVOICE")));
        Fixed(B(2) + L(32, QStringLiteral("M/s. ") + party_) + QStringLiteral(" Bill No : ") + L(10, doc_.BillNo()) + B(3) +
              QStringLiteral(" D.C. No.: ") + doc_.dcNo);
        // Both forms are 34 columns wide, so the labels to the right start in column 35 with or
        // without an address.
        const auto lead = [this](const QString& text) { return hasDetail_ ? B(2) + L(32, text) : B(34); };
        Fixed(lead(add1_) + QStringLiteral(" Date    : ") + H(doc_.date) + B(3) + QStringLiteral(" D.C.Date: ") +
              (doc_.dcNo.isEmpty() ? QString() : H(doc_.dcDate)));
        // The due date is the bill's date plus dueDays: 15-01 with 30 days gives 14-02, and 0 days
        // gives the bill's own date.
        Fixed(lead(city_) + QStringLiteral(" Due Date: ") + H(doc_.date.addDays(doc_.dueDays)) + B(3) +
              QStringLiteral(" Truck No: ") + L(10, doc_.dispThrough));
        Fixed(hasDetail_ ? B(2) + L(32, QStringLiteral("CST:") + cst_ + QStringLiteral(" BST:") + bst_) + B(24) +
                               QStringLiteral(" Destination: ") + L(10, doc_.destination)
                         : B(58) + QStringLiteral(" Destinatn: ") + L(10, doc_.destination));
        Fixed(Rule());
        Fixed(v_.korvel ? kDC2 + QStringLiteral("  Sr ") + L(30, QStringLiteral("PARTICULARS")) + B(1) + R(6, QStringLiteral("QTY")) +
                              B(1) + L(4, QStringLiteral("UNIT")) + B(1) + R(7, QStringLiteral("LTR")) + B(1) +
                              R(8, QStringLiteral("RATE")) + B(1) + R(12, QStringLiteral("AMOUNT"))
                        : ColumnHeading8X6(QStringLiteral("UNIT")));
        Fixed(kDC2 + Rule());
    }

    void PageEnd()
    {
        Fixed(kDC2 + Rule());
        Fixed(SumLine(QStringLiteral(" C/F "), totals_.qty, totals_.amount));
        Fixed(Rule());
        // 3 lines above, these blanks and the page number make 13 lines, or 15 with korvel, the
        // length of the footer that ends the last page.
        p_.job.Blank(v_.korvel ? 11 : 9);
        Fixed(kSI + B(45) + R(57, QStringLiteral("Page No ") + QString::number(pager_.Page())) + kDC2);
    }

    void Foot()
    {
        if (v_.korvel)
            return KorvelFoot();
        lib::AppState& s = App::state();
        // The net starts from the sum of the row amounts, and BillNetOf applies the document's own
        // figures to it.
        const double net = BillNetOf(doc_, totals_.amount);
        const QString words = WordsOnly(net);
        const QString taxLabel = TaxLabel(doc_);
        // The captions are read for type 7 even when a return prints. An empty caption gets a
        // default, so the amount never stands without a label.
        QString addLabel = lib::ReadFooterCaptions(s.cnSetting, s.intNewId, 7)[1];
        if (addLabel.isEmpty())
            addLabel = QStringLiteral("Add Other");
        const QString line1 = lib::ReadRptHead(s.cnSetting, s.intNewId, 7)[0];
        Fixed(kDC2 + Rule());
        // The certificate is in condensed print on the left, and kDC2 goes back to normal width
        // for the amounts. The next two lines are built the same way, each with 79 condensed
        // characters after kSI, which keeps the three amounts in line.
        Fixed(kDC2 + B(2) + kSI + L(77, kCertificate.left(77)) + B(2) + kDC2 + QStringLiteral(" Total      : ") +
              R(15, N(totals_.amount)));
        Fixed(kDC2 + B(2) + kSI + L(76, kCertificate.mid(77, 75)) + B(3) + kDC2 + QLatin1Char(' ') + L(11, taxLabel) +
              QStringLiteral(": ") + R(15, N(doc_.sTaxVal)));
        Fixed(kDC2 + B(2) + kSI + L(37, s.strCompCSTNo) + B(3) + L(37, s.strCompSSTNo) + B(2) + kDC2 + QLatin1Char(' ') +
              L(11, addLabel) + QStringLiteral(": ") + R(15, N(doc_.addOthVal)));
        Fixed(kDC2 + B(49) + QStringLiteral("Grand Total: ") + R(15, N(net)));
        Fixed(kDC2 + Rule());
        // One line holds the words: all of them, however long.
        Fixed(kDC2 + QStringLiteral("  Rs. In Words : ") + kSI + words);
        Fixed(kDC2 + R(75, QStringLiteral("For ") + s.strCompName));
        Fixed(QString());
        Fixed(kDC2 + B(27) + L(25, line1));
        Fixed(kDC2 + QStringLiteral("  Customer's Sign") + B(10) + QStringLiteral("E. & O.E") + B(25) +
              QStringLiteral("Authorised Signatory"));
        Fixed(kDC2 + Rule());
        Fixed(kSI + (pager_.Page() > 1 ? R(57, QStringLiteral("Page No ") + QString::number(pager_.Page())) : QString()) + kDC2);
    }

    // The 15-line footer of the korvel variant. It opens with gross_, the total of the amounts its
    // rows show, and then lists discount, tax, the added amount and the net. The net still comes
    // from totals_.amount and not from gross_.
    void KorvelFoot()
    {
        lib::AppState& s = App::state();
        const double net = BillNetOf(doc_, totals_.amount);
        const QString taxLabel = TaxLabel(doc_);
        QString addLabel = lib::ReadFooterCaptions(s.cnSetting, s.intNewId, 7)[1];
        if (addLabel.isEmpty())
            addLabel = QStringLiteral("Add Other");
        const lib::Headings head = lib::ReadRptHead(s.cnSetting, s.intNewId, 7);
        // Piece 0 holds characters 0 to 79, piece 1 holds 80 to 159, and so on. A short or empty
        // last piece is harmless to the layout, as its cell stays 80 wide.
        const auto cert = [](int piece) { return kDC2 + B(2) + kSI + L(80, kKorvelCertificate.mid(80 * piece, 80)) + B(2) + kDC2; };
        Fixed(kDC2 + Rule());
        Fixed(cert(0) + QStringLiteral(" Total        :") + R(12, N(gross_)));
        Fixed(cert(1) + QLatin1Char(' ') + L(14, QStringLiteral("Discount     :")) + R(12, N(totals_.disc)));
        Fixed(cert(2) + QLatin1Char(' ') + L(14, taxLabel) + R(12, N(doc_.sTaxVal)));
        Fixed(cert(3) + QLatin1Char(' ') + L(14, addLabel) + R(12, N(doc_.addOthVal)));
        Fixed(cert(4) + QLatin1Char(' ') + L(14, QStringLiteral("Net Amount   :")) + R(12, N(net)));
        // The sixth slice of the certificate has no amount beside it, but its line is one of the
        // 15 and has to stay.
        Fixed(cert(5));
        Fixed(kDC2 + Rule());
        Fixed(kDC2 + B(2) + kSI + L(37, s.strCompCSTNo) + B(3) + L(37, s.strCompSSTNo) + B(2));
        Fixed(kDC2 + QStringLiteral("  Total:Qty=") + L(6, QString::number(totals_.qty, 'g', 15)) + QStringLiteral(",Ltr=") +
              L(7, QString::number(litres_, 'g', 15)) + R(45, QStringLiteral("For ") + s.strCompName));
        Fixed(QString());
        Fixed(kDC2 + B(19) + L(33, head[0]));
        Fixed(kDC2 + B(2) + QStringLiteral("Customer's Sign: ") + L(33, head[1]) + QStringLiteral("     Authorised Signatory"));
        Fixed(kDC2 + Rule());
        // The line prints on a one-page bill too, then without the number, so the count of 15
        // holds.
        Fixed(kSI + R(42, QStringLiteral("E. & O.E.")) +
              (pager_.Page() > 1 ? R(57, QStringLiteral("Page No ") + QString::number(pager_.Page())) : QString()) + kDC2);
    }

    BillPrint& p_;
    TextPager& pager_;
    const BillDoc& doc_;
    Variant v_;
    Totals totals_;
    double gross_ = 0, litres_ = 0;
    int serial_ = 1;
    bool hasDetail_ = false;
    QString party_, add1_, city_, cst_, bst_;
};

} // namespace holvane

namespace holvane {

// Common entry of the three layouts; all of them write to kFile. The lambda holds v by reference,
// so it has to be called before Run returns.
bool Run(int docId, std::int32_t spId, const Variant& v)
{
    // Only bills and returns are laid out by Holvane. Other types take the plain 8x6 pages in this
    // layout's file, and the variant has no effect on them.
    if (docId != 7 && docId != 11)
        return PrintBill8X6As(docId, spId, kFile);
    return RunBillText(docId, spId, kFile, [&v](BillPrint& p) { Holvane(p, v).Print(); });
}

} // namespace holvane

bool PrintBillHolvane8X6(int docId, std::int32_t spId)
{
    // The flags go by position: exemptLines, then korvel. This layout adds the exempt line under a
    // row whose exumRate is above zero.
    return holvane::Run(docId, spId, {true, false});
}

bool PrintBillCaldro8X6(int docId, std::int32_t spId)
{
    // Both flags off: the 35-character rows and the 13-line footer, without exempt lines.
    return holvane::Run(docId, spId, {false, false});
}

bool PrintBillKorvel8X6(int docId, std::int32_t spId)
{
    // With korvel on, rows, column heading, page end and footer all change together, since they
    // share the line count and the columns.
    return holvane::Run(docId, spId, {false, true});
}

} // namespace printing
