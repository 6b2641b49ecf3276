/*
 * Prints six document types on a 50-column page with one class that branches on the type for its
 * heading and footer. The entry function refuses unknown types, then RunBillText supplies the
 * pager and the rows. Print fixes the line budget, installs the page hooks, sets the name, title
 * and party that the headings share, writes the rows while summing them, and closes with the net
 * and its words. Each heading, footer and page-end block must keep the length that the budget
 * counts on, or the pages lose their step.
 */
#include "printing/sales/Print6X6.h"

#include "lib/AppState.h"
#include "platform/ui/MsgBox.h"
#include "printing/sales/BillText.h"

namespace printing {

namespace print6x6 {

using namespace billtext;

// Heading plus footer lines without the margins. Type 7 has 8 in SalesHead and 11 in SalesFoot,
// which makes 19; type 10 has 6 in ChallanHead and 9 in DocFoot, which makes 15. A line added to
// or dropped from those methods must be counted here as well. The -1 marks a type without a
// layout, and PrintBill6X6 tests for it.
int FixedCount(int docId)
{
    switch (docId) {
    case 7:
    case 11: return 19;
    case 77:
    case 9: return 16;
    case 10:
    case 171: return 15;
    default: return -1;
    }
}

QString Heading()
{
    return kDC2 + QStringLiteral(" Sr ") + L(25, QStringLiteral("PARTICULARS")) + B(1) + R(4, QStringLiteral("QTY")) + B(1) +
           R(6, QStringLiteral("RATE")) + B(1) + R(7, QStringLiteral("AMOUNT"));
}

QString SumLine(const QString& label, double qty, double amount)
{
    return R(27, label) + R(7, N(qty)) + R(15, N(amount));
}

class Bill6X6 {
public:
    explicit Bill6X6(BillPrint& p) : p_(p), pager_(p.pager), doc_(p.doc), docId_(p.doc.docId) {}

    void Print()
    {
        const lib::AppState& s = App::state();
        const Margins& m = pager_.margins();
        pager_.SetFixedLines(m.top + m.bottom + FixedCount(docId_));
        // Taken while the fixed count is still the real one. For 171 the next call declares the
        // whole page fixed, yet the blanks after the rows are worked out from this area.
        const int itemArea = pager_.ItemArea();
        const bool neverTurns = docId_ == 171;
        if (neverTurns)
            pager_.SetFixedLines(pager_.PageLength());
        pager_.onPageEnd = [this] { PageEnd(); };
        pager_.onPageStart = [this] { PageStart(); };
        nameLine_ = WideName(s.strCompName, 48);
        // The bill's own discount starts the sum and each row adds its disc1Val: 50 on the bill
        // with rows of 10 and 5 prints as 65.00.
        totals_.disc = doc_.discVal;
        party_ = ActName(docId_ == 7 ? doc_.cntId : doc_.act1Id);
        title_ = DocTitle(doc_);
        pager_.TopMargin();
        if (docId_ == 7)
            SalesHead();
        else if (docId_ == 10 || docId_ == 171)
            ChallanHead();
        else
            DocHead();
        WriteRows(
            pager_, p_.rows, 43, [this](const BillRow& r) { totals_.Add(r); },
            [](int sr, const BillRow& r, const QString& name) {
                return kSI + B(2) + R(3, QString::number(sr)) + B(1) + L(43, name) + B(1) + R(8, N(r.qty)) + B(1) +
                       R(11, N(r.rate)) + B(1) + R(12, N(r.amount));
            },
            [](const QString& piece) { return kSI + B(6) + L(43, piece); });
        if (neverTurns)
            p_.job.Blank(itemArea - pager_.ItemLines());
        else
            pager_.FillItemArea();
        // Must follow WriteRows, since the gross is complete only then, and must precede the
        // footers, which print net_ and words_.
        net_ = BillNetOf(doc_, totals_.amount);
        words_ = WordsOnly(net_);
        if (docId_ == 7 || docId_ == 11)
            SalesFoot();
        else
            DocFoot();
        pager_.BottomMargin();
    }

private:
    void Fixed(const QString& line) { pager_.Fixed(line); }
    QString Date() const { return D(doc_.date); }
    void Rules()
    {
        Fixed(Rule(50));
        Fixed(Heading());
        Fixed(kDC2 + Rule(50));
    }

    void SalesHead()
    {
        const lib::AppState& s = App::state();
        Fixed(C(48, title_));
        Fixed(nameLine_);
        Fixed(kDC2 + C(48, s.strCompCity + QStringLiteral(". Ph. ") + s.strCompPhone + QStringLiteral(", ") + s.strCompPhone2));
        Fixed(QStringLiteral("  Bill No.:") + doc_.BillNo() + QStringLiteral("          Date: ") + Date());
        Fixed(QStringLiteral("  Customer : ") + party_);
        Rules();
    }

    // A sales return, quotation or goods received note.
    void DocHead()
    {
        // A double-width character takes two columns, so a title of n characters is centred in 48
        // by 24 - n blanks: QUOTATION has 9, giving 15 blanks, 18 columns of title and 15 left
        // over.
        Fixed(B(24 - int(title_.size())) + kSO + title_ + kDC2);
        Fixed(nameLine_);
        Fixed(kDC2 + C(48, App::state().strCompCity));
        Fixed(QStringLiteral("  No.:") + doc_.BillNo() + QStringLiteral("          Date: ") + Date());
        Fixed(QStringLiteral("  Customer/Party : ") + party_);
        Rules();
    }

    void ChallanHead()
    {
        Fixed(QStringLiteral("  Bill No.:") + doc_.BillNo() + QStringLiteral("          Date: ") + Date());
        Fixed(QStringLiteral("  Customer/Party : ") + party_);
        Fixed(B(9) + kSO + title_ + kDC2);
        Rules();
    }

    void PageEnd()
    {
        Fixed(kDC2 + Rule(50));
        Fixed(SumLine(QStringLiteral(" C/F "), totals_.qty, totals_.amount));
        Fixed(Rule(50));
        Fixed(R(48, QStringLiteral("Page No ") + QString::number(pager_.Page())));
        // Brings the 4 lines above up to the length of the footer they stand for: 11 lines for
        // types 7 and 11, 9 for type 10, and 8 for the rest.
        p_.job.Blank(docId_ == 7 || docId_ == 11 ? 7 : docId_ == 10 ? 5 : 4);
    }

    void PageStart()
    {
        const QString docLine = QStringLiteral("  Doc No.:") + doc_.BillNo() + QStringLiteral("          Date: ") + Date();
        if (docId_ == 10) {
            Fixed(docLine);
            Fixed(QStringLiteral("  Customer/Party : ") + party_);
            Fixed(B(12) + kSO + title_ + kDC2);
        } else {
            const QString city = C(48, App::state().strCompCity);
            Fixed(kDC2 + C(48, title_));
            Fixed(nameLine_);
            Fixed(docId_ == 7 || docId_ == 11 ? kDC2 + city : city);
            Fixed(docLine);
            Fixed(QStringLiteral("  Customer : ") + party_);
        }
        Rules();
        pager_.Item(SumLine(QStringLiteral(" B/F "), totals_.qty, totals_.amount));
    }

    QString TotalLine() const
    {
        // The amount column holds the net here, not the sum of the lines as on the C/F and B/F
        // lines. The label has 27 columns, which a discount of 12345.50 fills exactly.
        const QString label = (totals_.disc > 0 ? QStringLiteral("Discount: ") + N(totals_.disc) + QLatin1Char(' ') : QString()) +
                              QStringLiteral(" Total: ");
        return SumLine(label, totals_.qty, net_);
    }
    QString WordsHead() const
    {
        return QStringLiteral("  Amount In Words : ") +
               (pager_.Page() > 1 ? R(27, QStringLiteral("Page No ") + QString::number(pager_.Page())) : QString());
    }
    QString DispatchLine() const
    {
        return L(38, QStringLiteral("Dest : ") + doc_.destination) + QStringLiteral("  ") +
               L(38, QStringLiteral("Disp Thru :  ") + doc_.dispThrough);
    }

    void SalesFoot()
    {
        const lib::AppState& s = App::state();
        const bool bill = docId_ == 7;
        const QString cond = kDC2 + QStringLiteral("  ") + kSI;
        Fixed(kDC2 + Rule(50));
        Fixed(TotalLine());
        Fixed(Rule(50));
        Fixed(WordsHead());
        Fixed(cond + WordsPart1(words_, 80));
        Fixed(cond + WordsPart2(words_, 80));
        // A sales return gets empty lines for dispatch and freight, and so does a bill without
        // freight to show; leaving them out would make the footer shorter than the 11 lines
        // counted for it.
        Fixed(bill ? cond + DispatchLine() : QString());
        Fixed(bill && doc_.freightVal > 0 && doc_.freightType == QLatin1String("1")
                  ? cond + QStringLiteral("Freight : ") + R(10, N(doc_.freightVal))
                  : QString());
        Fixed(cond + L(30, s.strCompSSTNo));
        Fixed(cond + L(30, s.strCompCSTNo) + kDC2 + QLatin1Char(' ') + R(30, QStringLiteral("For ") + s.strCompName));
        Fixed(kDC2 + Rule(50));
    }

    // The footer of a quotation, goods received note or challan.
    void DocFoot()
    {
        const QString cond = QStringLiteral("  ") + kSI;
        Fixed(kDC2 + Rule(50));
        Fixed(TotalLine());
        Fixed(Rule(50));
        Fixed(WordsHead());
        Fixed(cond + WordsPart1(words_, 80));
        Fixed(cond + WordsPart2(words_, 80));
        // This extra line is why type 10 has a footer of 9 lines and one more blank in PageEnd
        // than types 77 and 9.
        if (docId_ == 10)
            Fixed(cond + DispatchLine());
        Fixed(kDC2 + Rule(50));
        Fixed(kSI + CreditText() + kDC2);
    }

    BillPrint& p_;
    TextPager& pager_;
    const BillDoc& doc_;
    int docId_;
    Totals totals_;
    QString nameLine_, title_, party_, words_;
    double net_ = 0;
};

} // namespace print6x6

bool PrintBill6X6(int docId, std::int32_t spId)
{
    // The docId given here decides the refusal and the margins, but the layout branches on the
    // type in the SP row. The caller must pass the saved document's own type for the two to agree.
    if (print6x6::FixedCount(docId) < 0) {
        ui::MsgBox(billtext::NotPrintedHere(), ui::vbInformation, QStringLiteral("Message"));
        return false;
    }
    return billtext::RunBillText(docId, spId, QStringLiteral("Bill6X6.txt"), [](billtext::BillPrint& p) {
        print6x6::Bill6X6(p).Print();
    });
}

} // namespace printing
