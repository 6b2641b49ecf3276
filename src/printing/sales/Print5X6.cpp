/*
 * Lays out a saved bill as a 50-column text slip. Control starts at the bottom, where the SP row
 * is looked up once and RunBillText then hands its pager and rows to a layout object that lives
 * for that one print. The layout sets the count of lines outside the item area and hooks in its
 * page end and page start before it writes heading, rows and footer. One set of running sums feeds
 * the carried lines and the footer, so the footer can come only after the last row.
 */
#include "printing/sales/Print5X6.h"

#include "lib/AppState.h"
#include "lib/LibErrors.h"
#include "lib/LibFun01.h"
#include "platform/ui/MsgBox.h"
#include "printing/sales/BillText.h"

namespace printing {

namespace print5x6 {

using namespace billtext;

class Bill5X6 {
public:
    Bill5X6(BillPrint& p, int docId) : p_(p), pager_(p.pager), doc_(p.doc), docId_(docId) {}

    void Print()
    {
        lib::AppState& s = App::state();
        const Margins& m = pager_.margins();
        // The heading's 9 lines and the footer's 6 (the page end as long).
        pager_.SetFixedLines(m.top + m.bottom + 15);
        // Both hooks hold this object, so the pager must not turn a page after Print has returned.
        pager_.onPageEnd = [this] { PageEnd(); };
        // The B/F line goes through Item because the 15 fixed lines do not include it; it uses up
        // an item line of the new page.
        pager_.onPageStart = [this] {
            Head(false);
            pager_.Item(ForwardLine(QStringLiteral(" B/F ")));
        };
        payLabel_ = doc_.grp1Id == 2 ? QStringLiteral("CASH") : doc_.grp1Id == 3 ? QStringLiteral("CARD") : ActName(doc_.act1Id);
        // Read before the first line is written: a failing query throws, and RunBillText then ends
        // the print with nothing sent.
        message_ = lib::GetScalarOrThrow(s.cnMaster,
                                         QStringLiteral("Select Msg from MsgMst where DocId = ? And NewId = ? order by rowid"),
                                         {docId_, s.intNewId})
                       .toString();
        totals_.disc = doc_.discVal;
        pager_.TopMargin();
        Head(true);
        // A row is counted after its first line. A row moved to the next page is therefore not yet
        // in the C/F sums, while one whose name runs over the page break already is.
        WriteRows(
            pager_, p_.rows, 35, [this](const BillRow& r) { totals_.Add(r); },
            [](int sr, const BillRow& r, const QString& name) {
                // Condensed print stays on at the end of the line, so whatever follows the rows
                // must start with DC2 to get back to normal width.
                return kDC2 + B(1) + kSI + L(3, QString::number(sr)) + L(35, name) + B(1) +
                       R(10, N(r.qty) + QLatin1Char(' ') + r.unit) + B(1) + R(10, N(r.mrpRate)) + B(1) + R(10, N(r.rate)) + B(1) +
                       R(10, N(r.amount));
            },
            [](const QString& piece) { return kDC2 + B(1) + kSI + B(3) + L(35, piece); });
        pager_.FillItemArea();
        Foot();
        pager_.BottomMargin();
    }

private:
    void Fixed(const QString& line) { pager_.Fixed(line); }

    // The first page and the next ones differ in where the empty line and the rules' byte go.
    void Head(bool first)
    {
        const lib::AppState& s = App::state();
        Fixed(WideName(s.strCompName, 48));
        Fixed(C(48, s.strCompAdd1 + QStringLiteral(", ") + s.strCompAdd2 + QStringLiteral(" , ") + s.strCompCity +
                        QStringLiteral(" - ") + s.strCompPin));
        Fixed(C(48, QStringLiteral("Ph.No.:") + s.strCompPhone + QStringLiteral(", ") + s.strCompPhone2));
        if (first)
            Fixed(QString());
        Fixed(B(24) + L(10, QStringLiteral("Bill No.: ")) + L(15, doc_.BillNo()));
        Fixed(QStringLiteral(" ") + L(23, payLabel_) + L(10, QStringLiteral("Date:")) +
              L(15, doc_.date.toString(QStringLiteral("dd-MM-yyyy"))));
        if (!first)
            Fixed(QString());
        const QString rule = first ? kDC2 + Rule(50) : Rule(50);
        Fixed(rule);
        Fixed(kDC2 + B(1) + kSI + L(3, QStringLiteral("Sr ")) + L(35, QStringLiteral("Item Name")) + B(1) +
              R(10, QStringLiteral("Qty")) + B(1) + R(10, QStringLiteral("Actual Rt")) + B(1) + R(10, QStringLiteral("Rate")) + B(1) +
              R(10, QStringLiteral("Amount")));
        Fixed(rule);
    }

    QString ForwardLine(const QString& label) const
    {
        return kDC2 + R(20, label) + R(7, N(totals_.qty)) + R(21, N(totals_.amount));
    }

    // Three lines and three blanks match the 6 lines of Foot. A line added to one must also go
    // into the other and into the 15 set in Print.
    void PageEnd()
    {
        Fixed(ForwardLine(QStringLiteral(" C/F ")));
        Fixed(QString());
        Fixed(kDC2 + R(47, QStringLiteral("Page No ") + QString::number(pager_.Page())));
        p_.job.Blank(3);   // two, and one for the footer's sixth line
    }

    void Foot()
    {
        const double net = BillNetOf(doc_, totals_.amount);
        const QString words = WordsOnly(net);
        Fixed(kDC2 + Rule(50));
        Fixed(R(25, N(totals_.qty)) + (totals_.disc > 0 ? R(25, QStringLiteral("Discount: ") + N(totals_.disc)) : QString()));
        Fixed(L(15, QStringLiteral("Amount In Words")) + QStringLiteral("  ") + R(33, QStringLiteral("Net Amount: ") + N(net)));
        // One line holds the words: all of them, however long.
        Fixed(QStringLiteral(" ") + kSI + words);
        // Without a message an empty line still goes out, which keeps the footer at 6 lines.
        Fixed(message_.isEmpty() ? QString() : QStringLiteral("  ") + kSI + message_.left(80));
        Fixed(kDC2 + B(30) + QStringLiteral("Thanks! Visit Again"));
    }

    BillPrint& p_;
    TextPager& pager_;
    const BillDoc& doc_;
    int docId_;
    Totals totals_;
    QString payLabel_, message_;
};

} // namespace print5x6

bool PrintBill5X6(int docId, std::int32_t spId)
{
    try {
        // The row is read here only to see that it exists. RunBillText reads the bill again and
        // shows its own boxes, so its call stands outside this try.
        if (!billtext::ReadBillDoc(App::state().cnYear, spId)) {
            ui::MsgBox(QStringLiteral("Bill not found."), ui::vbCritical, QStringLiteral("Message"));
            return false;
        }
    } catch (const std::exception& e) {
        lib::ShowNamedInfoBox(QStringLiteral("Printing "), lib::LibError::From(e));
        return false;
    }
    return billtext::RunBillText(docId, spId, QStringLiteral("BillZelmoor.txt"),
                                 [docId](billtext::BillPrint& p) { print5x6::Bill5X6(p, docId).Print(); });
}

} // namespace printing
