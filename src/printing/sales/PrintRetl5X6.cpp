/*
 * Prints a saved retail document as a narrow memo on pages of fixed length. PrintRetl5X6 hands
 * RunBillText a callback that builds a Retl5X6 and runs Print, which looks up the title and names,
 * writes the heading, feeds the rows through WriteRows and closes with the foot. Page turns come
 * back through two pager callbacks, which print from the same running totals that the row counter
 * fills.
 */
#include "printing/sales/PrintRetl5X6.h"

#include "lib/AppState.h"
#include "lib/LibFun01.h"
#include "printing/sales/BillText.h"

namespace printing {

namespace retl5x6 {

using namespace billtext;

// The label takes 27 columns, the quantity 7 and the amount 15, so the B/F, C/F and total lines
// stand in the same 49 columns.
QString SumLine(const QString& label, double qty, double amount)
{
    return R(27, label) + R(7, N(qty)) + R(15, N(amount));
}

class Retl5X6 {
public:
    Retl5X6(BillPrint& p, int docId) : p_(p), pager_(p.pager), doc_(p.doc), docId_(docId) {}

    void Print()
    {
        lib::AppState& s = App::state();
        const Margins& m = pager_.margins();
        // 23 is the 8 lines of Head plus the 15 of Foot. PageEnd is also 15 lines (4 printed, 11
        // blank), so a page that turns is as long as the last one; a line added to one of them
        // needs its match here.
        pager_.SetFixedLines(m.top + m.bottom + 23);
        // Both callbacks capture this, and the object lives only until Print returns, so the pager
        // must not turn a page after that. The B/F line goes through Item, not Fixed, because it
        // uses up a line of the item area.
        pager_.onPageEnd = [this] { PageEnd(); };
        pager_.onPageStart = [this] {
            Head(false);
            pager_.Item(SumLine(QStringLiteral(" B/F "), totals_.qty, totals_.amount));
        };
        // The group is the one stored on the bill; whatever is neither CASH nor BANK, an empty
        // type included, becomes a credit memo.
        const QString type = GroupType(doc_.grp1Id);
        title_ = type == QLatin1String("CASH")   ? QStringLiteral("CASH MEMO")
                 : type == QLatin1String("BANK") ? QStringLiteral("CARD MEMO")
                                                 : QStringLiteral("CREDIT MEMO");
        customer_ = ActName(doc_.cntId);
        salesman_ = doc_.sManId > 0 ? ActName(doc_.sManId) : QString();
        message_ = lib::GetScalarOrThrow(s.cnMaster,
                                         QStringLiteral("Select Msg from MsgMst where DocId = ? And NewId = ? order by rowid"),
                                         {docId_, s.intNewId})
                       .toString();
        totals_.disc = doc_.discVal;
        pager_.TopMargin();
        Head(true);
        // The name starts after 2 + 3 + 1 = 6 columns, which is why the further pieces of a long
        // name are indented by 6.
        WriteRows(
            pager_, p_.rows, 43, [this](const BillRow& r) { totals_.Add(r); },
            [](int sr, const BillRow& r, const QString& name) {
                return kSI + B(2) + R(3, QStringLiteral(" ") + QString::number(sr)) + B(1) + L(43, name) + B(1) + R(8, N(r.qty)) +
                       B(1) + R(11, N(r.rate)) + B(1) + R(12, N(r.amount));
            },
            [](const QString& piece) { return kSI + B(6) + L(43, piece); });
        pager_.FillItemArea();
        Foot();
        pager_.BottomMargin();
    }

private:
    void Fixed(const QString& line) { pager_.Fixed(line); }

    void Head(bool first)
    {
        const lib::AppState& s = App::state();
        const QString lead = first ? QStringLiteral(" ") : QStringLiteral("  ");
        Fixed(WideName(s.strCompName, 48));
        Fixed(kDC2 + C(48, s.strCompAdd1 + QStringLiteral(", ") + s.strCompAdd2));
        Fixed(kDC2 + C(48, s.strCompCity + QStringLiteral(" - ") + s.strCompPin + QStringLiteral("  Ph: ") + s.strCompPhone +
                               QStringLiteral(", ") + s.strCompPhone2));
        Fixed(lead + QStringLiteral("Bill No.:") + L(10, doc_.BillNo()) + C(11, title_) + QStringLiteral(" Date: ") + D(doc_.date));
        Fixed(lead + QStringLiteral("Customer : ") + customer_);
        Fixed(Rule(50));
        Fixed(kDC2 + QStringLiteral(" Sr ") + L(25, QStringLiteral("PARTICULARS")) + B(1) + R(4, QStringLiteral("QTY")) + B(1) +
              R(6, QStringLiteral("RATE")) + B(1) + R(7, QStringLiteral("AMOUNT")));
        Fixed(kDC2 + Rule(50));
    }

    void PageEnd()
    {
        Fixed(kDC2 + Rule(50));
        Fixed(SumLine(QStringLiteral(" C/F "), totals_.qty, totals_.amount));
        Fixed(Rule(50));
        Fixed(R(48, QStringLiteral("Page No ") + QString::number(pager_.Page())));
        p_.job.Blank(11);
    }

    void Foot()
    {
        const lib::AppState& s = App::state();
        const double net = BillNetOf(doc_, totals_.amount);
        const QString words = WordsOnly(net);
        Fixed(kDC2 + Rule(50));
        // The words around the discount take 19 of the label's 27 columns, leaving 8 for its
        // value. The figure beside Total is the net, not the sum of the rows.
        Fixed(SumLine((totals_.disc > 0 ? QStringLiteral("Discount: ") + N(totals_.disc) + QLatin1Char(' ') : QString()) +
                          QStringLiteral(" Total: "),
                      totals_.qty, net));
        Fixed(Rule(50));
        Fixed(QStringLiteral("  ") + kSI + WordsPart1(words, 80));
        Fixed(QStringLiteral("  ") + kSI + WordsPart2(words, 80));
        // Without a message an empty line is still printed, so the foot stays at 15 lines; a
        // longer message is cut at 80 characters.
        Fixed(message_.isEmpty() ? QString() : QStringLiteral("  ") + kSI + message_.left(80));
        Fixed(kSI + QStringLiteral(". Goods once sold will not be taken back."));
        Fixed(kSI + QStringLiteral(". No Complaint will be satlled without bill."));
        Fixed(kSI + QStringLiteral(". No Guarantee of cloth/ Dry clean is recommended."));
        Fixed(kSI + QStringLiteral(". Subject to ") + s.strCompCity + QStringLiteral(" Jurisdiction."));
        Fixed(kSI + QStringLiteral(". E & O.E."));
        Fixed(kSI + QStringLiteral("  ") + L(25, s.strCompSSTNo) + B(1) + L(25, s.strCompCSTNo) + B(5) +
              QStringLiteral("Authorised Signature"));
        Fixed(kDC2 + QStringLiteral("  Salesman Name : ") + salesman_);
        Fixed(kDC2 + Rule(50));
        Fixed(kSI + CreditText() +
              (pager_.Page() > 1 ? R(27, QStringLiteral("Page No ") + QString::number(pager_.Page())) : QString()) + kDC2);
    }

    BillPrint& p_;
    TextPager& pager_;
    const BillDoc& doc_;
    int docId_;
    Totals totals_;
    QString title_, customer_, salesman_, message_;
};

} // namespace retl5x6

bool PrintRetl5X6(int docId, std::int32_t spId)
{
    return billtext::RunBillText(docId, spId, QStringLiteral("Retl5X6.txt"),
                                 [docId](billtext::BillPrint& p) { retl5x6::Retl5X6(p, docId).Print(); });
}

} // namespace printing
