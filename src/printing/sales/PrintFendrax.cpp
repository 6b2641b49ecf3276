/*
 * Puts a document's rows on pages headed by just its number and date, with running sums at each
 * page turn. Print sets the line budget and the page-turn callbacks, prints the first heading and
 * lets WriteRows run through the rows. Each row adds to qty_ and amount_, which ForwardLine reads
 * for the carried and the brought-forward line alike.
 */
#include "printing/sales/PrintFendrax.h"

#include "printing/sales/BillText.h"
#include "printing/text/mdlTextPrint.h"

namespace printing {

namespace fendrax {

using namespace billtext;

class Fendrax {
public:
    explicit Fendrax(BillPrint& p) : pager_(p.pager), doc_(p.doc), rows_(p.rows) {}

    void Print()
    {
        const Margins& m = pager_.margins();
        // 6 is the 3 lines of Head and the 3 of the page end below; the footer takes at most 3.
        pager_.SetFixedLines(m.top + m.bottom + 6);
        pager_.onPageEnd = [this] {
            pager_.Fixed(ForwardLine(QStringLiteral(" C/F ")));
            pager_.Fixed();
            pager_.Fixed(kDC2 + R(47, QStringLiteral("Page No ") + QString::number(pager_.Page())));
        };
        pager_.onPageStart = [this] {
            Head();
            // This line comes out of the item area, as the budget counts only Head's 3 lines.
            pager_.Item(ForwardLine(QStringLiteral(" B/F ")));
        };
        pager_.TopMargin();
        Head();
        WriteRows(
            pager_, rows_, 27,
            [this](const BillRow& r) {
                qty_ += r.qty;
                amount_ += r.amount;
            },
            [](int, const BillRow& r, const QString& name) {
                // The row number goes unused, and quantity and unit share one cell of 13.
                return kSI + B(6) + L(27, name) + B(1) + R(13, N(r.qty) + QLatin1Char(' ') + r.unit) + B(1) + R(14, N(r.rate)) +
                       B(1) + R(20, N(r.amount));
            },
            [](const QString& piece) { return kSI + B(6) + L(27, piece); });
        pager_.FillItemArea();
        pager_.Fixed(kSI + B(5) + QStringLiteral("  Narration : ") + QnRemSpc(doc_.docRmk));
        if (doc_.discVal > 0)
            pager_.Fixed(kDC2 + B(28) + QStringLiteral("Discount: ") + R(10, N(doc_.discVal)));
        // 25 + 7 + 6 + 10 = 48, the last column of the discount line and of ForwardLine too.
        pager_.Fixed(kDC2 + B(25) + L(7, N(qty_)) + B(6) + R(10, N(BillNetOf(doc_, amount_))));
        pager_.BottomMargin();
    }

private:
    void Head()
    {
        pager_.Fixed(B(10) + L(20, doc_.BillNo()) + B(7) + L(10, doc_.date.toString(QStringLiteral("dd MM yyyy"))));
        pager_.Fixed();
        pager_.Fixed();
    }
    QString ForwardLine(const QString& label) const { return kDC2 + R(20, label) + R(7, N(qty_)) + R(21, N(amount_)); }

    TextPager& pager_;
    const BillDoc& doc_;
    const std::vector<BillRow>& rows_;
    double qty_ = 0;
    double amount_ = 0;
};

} // namespace fendrax

bool PrintBillFendrax(int docId, std::int32_t spId)
{
    return billtext::RunBillText(docId, spId, QStringLiteral("FendraxBill6X6.txt"),
                                 [](billtext::BillPrint& p) { fendrax::Fendrax(p).Print(); });
}

} // namespace printing
