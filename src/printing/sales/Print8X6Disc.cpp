/*
 * Lays out a sales bill or a delivery challan as text pages; both share the heading and the
 * paging, while columns and footer differ. PrintBill8X6Disc turns other types away, then
 * RunBillText hands over the document with its rows, and Print sets the page budget and the
 * page-turn callbacks before the first line goes out. The rows feed totals_ as they are written,
 * so the callbacks can carry the sums at a turn and the footer can work out the net. The line
 * counts given to the pager have to match what the heading, the page end and the footer print.
 */
#include "printing/sales/Print8X6Disc.h"

#include "lib/AppState.h"
#include "lib/PrintCaptions.h"
#include "platform/ui/MsgBox.h"
#include "printing/sales/BillText.h"

namespace printing {

namespace print8x6disc {

using namespace billtext;

// With amountWidth 12 the widths come to 78: 5 + 30 + 1 + 6 + 1 + 5 + 1 + 10 + 1 + 5 + 1 + 12.
// With 11 the heading ends in column 77, as the rows of PrnWsLines do. A width changed here has to
// change in the row as well, or the heading no longer stands over its column.
QString Heading(const QString& unitWord, int amountWidth)
{
    return kDC2 + QStringLiteral("  Sr ") + L(30, QStringLiteral("PARTICULARS")) + QLatin1Char(' ') + R(6, QStringLiteral("QTY")) +
           QLatin1Char(' ') + L(5, unitWord) + QLatin1Char(' ') + R(10, QStringLiteral("RATE")) + QLatin1Char(' ') +
           R(5, QStringLiteral("Disc%")) + QLatin1Char(' ') + R(amountWidth, QStringLiteral("AMOUNT"));
}

// The quantity ends in column 35 + 7 = 42, under the rows' quantity (5 + 30 + 1 + 6). The 24
// blanks pass over unit, rate and discount, and the amount fills columns 67 to 78.
QString SumLine(const QString& label, double qty, double amount)
{
    return R(35, label) + R(7, N(qty)) + B(24) + R(12, N(amount));
}

// Prints one document. It keeps references to the BillPrint, its pager and its document, so it
// must not outlive them. The constructor takes any type but 7 for a challan, which holds because
// the entry point lets only 7, 10 and 171 through.
class BillDisc {
public:
    explicit BillDisc(BillPrint& p) : p_(p), pager_(p.pager), doc_(p.doc), challan_(p.doc.docId != 7) {}

    void Print()
    {
        lib::AppState& s = App::state();
        const Margins& m = pager_.margins();
        // 18 and 21 are the 8 heading lines plus a page end of 10 or 13 lines. The footer is as
        // long as the page end, so one budget serves turned pages and the last page alike. A line
        // added to any of these blocks has to be counted here.
        pager_.SetFixedLines(m.top + m.bottom + (challan_ ? 18 : 21));
        // The callbacks capture this and read totals_ at the moment of the turn, so they may run
        // only while this object lives.
        pager_.onPageEnd = [this] { PageEnd(); };
        pager_.onPageStart = [this] { PageStart(); };
        nameLine_ = WideName(s.strCompName, 78);
        cityLine_ = kDC2 + C(78, s.strCompCity + QStringLiteral("  Ph : ") + s.strCompPhone + QStringLiteral(", ") +
                                     s.strCompPhone2);
        // A challan has its party in act1Id. On a bill the customer is cntId, and the group of
        // act1Id decides between cash and credit memo below.
        party_ = ActName(challan_ ? doc_.act1Id : doc_.cntId);
        title_ = challan_ ? QStringLiteral("DELIVERY CHALLAN")
                 : GroupTypeOfAccount(doc_.act1Id) == QLatin1String("CASH") ? QStringLiteral("CASH MEMO")
                                                                           : QStringLiteral("CREDIT MEMO");
        caption_ = lib::ReadFooterCaptions(s.cnSetting, s.intNewId, 7)[0];
        totals_.disc = doc_.discVal;

        PrnWsInvHead();
        if (challan_) {
            // ChallanRows fills the item area and prints its own footer and bottom margin, so the
            // bill's steps below must not follow it.
            ChallanRows();
            return;
        }
        PrnWsLines();
        pager_.FillItemArea();
        Foot();
        pager_.BottomMargin();
    }

private:
    // The first page's head: title, company, bill and customer lines, the column heading.
    void PrnWsInvHead()
    {
        pager_.TopMargin();
        Fixed(C(78, title_));
        Fixed(nameLine_);
        Fixed(cityLine_);
        Fixed(BillLine());
        Fixed(CustomerLine());
        Fixed(Rule());
        Fixed(challan_ ? ColumnHeading8X6(QStringLiteral("UNIT")) : Heading(QStringLiteral("UNIT"), 12));
        Fixed(kDC2 + Rule());
    }

    // The bill's item lines, the name 30 characters a line.
    void PrnWsLines()
    {
        // The first callback adds the row to totals_, the second builds the numbered line, and the
        // third sets a further piece of a long name 5 blanks in, under the start of the name.
        WriteRows(
            pager_, p_.rows, 30, [this](const BillRow& r) { totals_.Add(r); },
            [](int sr, const BillRow& r, const QString& name) {
                return B(1) + R(3, QString::number(sr)) + B(1) + L(30, name) + B(1) + R(6, N(r.qty)) + B(1) + L(5, r.unit) +
                       B(1) + R(10, N(r.rate)) + B(1) + R(5, N(r.disc1Rate)) + B(1) + R(11, N(r.amount));
            },
            [](const QString& piece) { return B(5) + L(30, piece); });
    }

    void Fixed(const QString& line) { pager_.Fixed(line); }

    // A challan: the 8x6 bill's lines, its total line with the discounts, and a receiver's
    // signature.
    void ChallanRows()
    {
        // Without a discount column the name gets 5 characters more than on the bill. The quantity
        // then ends in column 47 and the amount in column 77, and ChallanSum is measured to match
        // (40 + 7 + 18 + 12).
        WriteRows(
            pager_, p_.rows, 35, [this](const BillRow& r) { totals_.Add(r); },
            [](int sr, const BillRow& r, const QString& name) {
                return B(1) + R(3, QString::number(sr)) + B(1) + L(35, name) + B(1) + R(6, N(r.qty)) + B(1) + L(5, r.unit) +
                       B(1) + R(10, N(r.rate)) + B(1) + R(12, N(r.amount));
            },
            [](const QString& piece) { return B(5) + L(35, piece); });
        pager_.FillItemArea();
        const lib::AppState& s = App::state();
        // totals_ is complete only once the rows are written, so the net and its words cannot be
        // worked out any earlier.
        const double net = BillNetOf(doc_, totals_.amount);
        const QString words = WordsOnly(net);
        Fixed(kDC2 + Rule());
        // The discount joins the label only when it is above zero. The amount beside it is the
        // net, while the carried sums of a challan show the plain total of the rows.
        Fixed(ChallanSum((totals_.disc > 0 ? QStringLiteral("Discount: ") + N(totals_.disc) + QLatin1Char(' ') : QString()) +
                             QStringLiteral(" Total: "),
                         net));
        Fixed(Rule());
        Fixed(QStringLiteral("  ") + kSI + WordsPart1(words, 100));
        Fixed(QStringLiteral("  ") + kSI + WordsPart2(words, 100));
        Fixed(QStringLiteral("  ") + kSI + L(40, QStringLiteral("Destination : ") + doc_.destination) + QStringLiteral("  ") +
              L(40, QStringLiteral("Dispatch Through : ") + doc_.dispThrough) + kDC2 + QStringLiteral("  Receivers Signature"));
        Fixed(kSI + QStringLiteral("  ") + L(40, s.strCompSSTNo));
        Fixed(kSI + QStringLiteral("  ") + L(40, s.strCompCSTNo) + kDC2 + QLatin1Char(' ') +
              R(50, QStringLiteral("For ") + s.strCompName));
        Fixed(kDC2 + Rule());
        // The number shows only when the document ran past page 1, but the line prints either way
        // and so keeps the footer at its counted length.
        Fixed(kSI + CreditText() + (pager_.Page() > 1 ? R(57, PageNo()) : QString()) + kDC2);
        pager_.BottomMargin();
    }
    QString ChallanSum(const QString& label, double amount) const
    {
        return R(40, label) + R(7, N(totals_.qty)) + B(18) + R(12, N(amount));
    }

    QString BillLine() const
    {
        if (challan_)
            return QStringLiteral(" DC No.: ") + L(15, doc_.BillNo()) + QStringLiteral(" Date: ") + D(doc_.date);
        // An empty dcNo leaves its date blank too, so no date stands beside a missing number.
        // CustomerLine treats the order number the same way.
        return QStringLiteral(" Bill No.: ") + L(15, doc_.BillNo()) + QStringLiteral(" Date: ") + D(doc_.date) + B(3) + kSI +
               QStringLiteral("DC No   : ") + L(15, doc_.dcNo) + QStringLiteral(" Date: ") +
               (doc_.dcNo.isEmpty() ? QString() : D(doc_.dcDate));
    }
    QString CustomerLine() const
    {
        return kDC2 + QStringLiteral(" Customer: ") + L(35, party_.left(35)) + kSI + QStringLiteral("Order No: ") +
               L(15, doc_.poNo) + QStringLiteral(" Date: ") + (doc_.poNo.isEmpty() ? QString() : D(doc_.poDate)) + kDC2;
    }
    QString PageNo() const { return QStringLiteral("Page No ") + QString::number(pager_.Page()); }

    // 13 lines (a challan's 10), as the footer.
    void PageEnd()
    {
        Fixed(kDC2 + Rule());
        Fixed(challan_ ? ChallanSum(QStringLiteral(" C/F "), totals_.amount)
                       : SumLine(QStringLiteral(" C/F "), totals_.qty, totals_.amount));
        Fixed(Rule());
        // The blanks bring the page end to the footer's length: 3 lines above, 9 here and the page
        // number make 13, and with 6 they make a challan's 10.
        p_.job.Blank(challan_ ? 6 : 9);
        Fixed(kSI + B(45) + R(57, PageNo()) + kDC2);
    }

    void PageStart()
    {
        Fixed(challan_ ? C(78, title_) : kDC2 + C(78, title_));
        Fixed(nameLine_);
        Fixed(cityLine_);
        Fixed(BillLine());
        Fixed(CustomerLine());
        Fixed(Rule());
        Fixed(challan_ ? ColumnHeading8X6(QStringLiteral("UNIT")) : Heading(QStringLiteral("Unit"), 11));
        Fixed(kDC2 + Rule());
        // Sent as an item and not as a fixed line: the budget holds only the 8 heading lines, so
        // this line takes its place from the new page's item area.
        pager_.Item(challan_ ? ChallanSum(QStringLiteral(" B/F "), totals_.amount)
                             : SumLine(QStringLiteral(" B/F "), totals_.qty, totals_.amount));
    }

    void Foot()
    {
        const lib::AppState& s = App::state();
        // The lines' total before the tax and round-off the footer prints apart.
        const double beforeTax = BillNetOf(doc_, totals_.amount, false, false);
        const double net = BillNetOf(doc_, totals_.amount);
        const QString words = WordsOnly(net);
        Fixed(kDC2 + Rule());
        Fixed(SumLine(QStringLiteral(" Total: "), totals_.qty, beforeTax));
        // Tax, round-off and net are all laid out as 66 + 12 = 78 columns, so their amounts end
        // under the one in the total line.
        Fixed(R(66, caption_ + QStringLiteral(" : ")) + R(12, N(doc_.sTaxVal)));
        Fixed(R(66, QStringLiteral("Round Off : ")) + R(12, N(doc_.roundUp)));
        Fixed(R(66, QStringLiteral("Net Amount : ")) + R(12, N(net)));
        Fixed(Rule());
        Fixed(QStringLiteral("  ") + kSI + WordsPart1(words, 100));
        Fixed(QStringLiteral("  ") + kSI + WordsPart2(words, 100));
        Fixed(QStringLiteral("  ") + kSI + L(40, QStringLiteral("Destination : ") + doc_.destination) + QStringLiteral("  ") +
              L(40, QStringLiteral("Dispatch Through : ") + doc_.dispThrough) + QStringLiteral("  Payment Terms: ") +
              QString::number(doc_.dueDays) + QStringLiteral(" Days"));
        Fixed(kSI + QStringLiteral("  ") + L(40, s.strCompSSTNo));
        Fixed(kSI + QStringLiteral("  ") + L(40, s.strCompCSTNo) + kDC2 + QLatin1Char(' ') +
              R(50, QStringLiteral("For ") + s.strCompName));
        Fixed(kDC2 + Rule());
        Fixed(kSI + CreditText() + (pager_.Page() > 1 ? R(57, PageNo()) : QString()) + kDC2);
    }

    BillPrint& p_;
    TextPager& pager_;
    const BillDoc& doc_;
    bool challan_;
    Totals totals_;
    QString nameLine_, cityLine_, title_, party_, caption_;
};

} // namespace print8x6disc

bool PrintBill8X6Disc(int docId, std::int32_t spId)
{
    // A return or quotation has no page here.
    if (docId != 7 && docId != 10 && docId != 171) {
        ui::MsgBox(billtext::NotPrintedHere(), ui::vbInformation, QStringLiteral("Message"));
        return false;
    }
    return billtext::RunBillText(docId, spId, QStringLiteral("BillDisc8X6.txt"), [](billtext::BillPrint& p) {
        print8x6disc::BillDisc(p).Print();
    });
}

} // namespace printing
