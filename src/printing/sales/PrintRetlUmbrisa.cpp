/*
 * Places the values of a saved bill on a customer's stationery, so each one has to land on its own
 * line and column. Print first sums the whole bill, because the side panel and the page ends show
 * figures of all rows, while the running qty_ and amount_ serve the forward lines. The rows then
 * pass through WriteRows, page turns come back through PageEnd and the start callback, and the
 * leftover item lines are filled before Foot.
 */
#include "printing/sales/PrintRetlUmbrisa.h"

#include "lib/AppState.h"
#include "lib/LibFun01.h"
#include "printing/sales/BillText.h"

namespace printing {

namespace umbrisa {

using namespace billtext;

class Umbrisa {
public:
    explicit Umbrisa(BillPrint& p) : p_(p), pager_(p.pager), doc_(p.doc) {}

    void Print()
    {
        const Margins& m = pager_.margins();
        // 17 is the 9 lines of Head plus 8 for the close of a page; PageEnd and Foot both print 8,
        // so either can end it.
        pager_.SetFixedLines(m.top + m.bottom + 17);
        pager_.onPageEnd = [this] { PageEnd(); };
        pager_.onPageStart = [this] {
            Head();
            pager_.Item(ForwardLine(QStringLiteral("B/F ")));
        };
        customer_ = ActName(doc_.cntId);
        code_ = lib::GetScalarOrThrow(App::state().cnMaster, QStringLiteral("Select ActUsrCode1 from ActMst where ActId = ?"),
                                      {doc_.cntId})
                    .toString();
        double gross = 0;
        for (const BillRow& r : p_.rows) {
            gross += r.amount;
            billQty_ += r.qty;
        }
        // The whole bill's net stands at the foot of every page.
        net_ = BillNetOf(doc_, gross);
        MarginLines(m.top);
        Head();
        WriteRows(
            pager_, p_.rows, 50,
            [this](const BillRow& r) {
                qty_ += r.qty;
                amount_ += r.amount;
            },
            [this](int, const BillRow& r, const QString& name) {
                // The columns add up to 100 (5 + 10 + 2 + 50 + 1 + 13 + 1 + 18), where the side
                // panel starts. The text is built before the pager places it, so NextPlace has to
                // foresee a page turn.
                return kSI + B(5) + R(10, N(r.qty)) + QStringLiteral("  ") + L(50, name) + B(1) + R(13, N(r.rate)) + B(1) +
                       R(18, N(r.amount)) + Side(NextPlace());
            },
            [](const QString& piece) { return kSI + B(17) + L(50, piece); });
        // The fill keeps the side panel on its places.
        while (pager_.ItemArea() > 0 && !pager_.ItemAreaFull())
            pager_.Item(kSI + B(100) + Side(pager_.ItemLines()));
        Foot(gross);
        MarginLines(m.bottom);
    }

private:
    void MarginLines(int n)
    {
        for (int i = 0; i < n; ++i)
            pager_.Fixed(QString(kDC2));
    }

    void Head()
    {
        // A name of 40 characters gives pieces of 17, 17 and 6; past 51 characters the rest is
        // dropped. A short name still takes three lines, so the date below keeps its place.
        for (int i = 0; i < 3; ++i)
            pager_.Fixed(B(10) + L(17, customer_.mid(17 * i, 17)));
        pager_.Fixed(B(10) + doc_.date.toString(QStringLiteral("dd-MM-yyyy")));
        pager_.Fixed(B(10) + code_);
        pager_.Fixed(B(10) + doc_.BillNo());
        for (int i = 0; i < 3; ++i)
            pager_.Fixed();
    }

    // The item-area place the next line takes: after a page turn the B/F line holds place 0.
    int NextPlace() const
    {
        // A full area means the coming row opens a new page behind the B/F line and gets place 1,
        // the one with the bill number. Otherwise the number of lines already used is also the
        // zero-based place of the next.
        const bool turns = pager_.ItemArea() > 0 && pager_.ItemLines() > 0 && pager_.ItemAreaFull();
        return turns ? 1 : pager_.ItemLines();
    }

    QString Side(int place) const
    {
        const QString lead = QString(kSO) + kSI + B(8);
        switch (place) {
        case 1: return lead + doc_.BillNo();
        case 2: return lead + doc_.date.toString(QStringLiteral("dd-MM-yyyy"));
        case 8: return lead + N(billQty_);
        default: return QString();
        }
    }

    QString ForwardLine(const QString& label) const
    {
        return kSI + B(5) + R(10, label + N(qty_)) + QStringLiteral("  ") + B(50) + B(1) + R(13, label) + B(1) + R(18, N(amount_));
    }

    void PageEnd()
    {
        pager_.Fixed(ForwardLine(QStringLiteral("C/F ")));
        pager_.Fixed(kSI + B(100) + kSO + kSI + B(8) + N(net_));
        for (int i = 0; i < 5; ++i)
            pager_.Fixed();
        pager_.Fixed(kSI + R(98, QStringLiteral("Page No ") + QString::number(pager_.Page())));
    }

    void Foot(double gross)
    {
        const QString words = WordsOnly(net_);
        const QString bigNet = QString(kSO) + kSI + B(8) + N(net_);
        const QStringList lines = WordLines(words, {65, 77});
        pager_.Fixed(kSI + B(11) + L(65, lines[0]) + (words.size() > 65 ? QStringLiteral("_") : QStringLiteral(" ")) + B(5) +
                     R(18, N(gross)));
        // Both branches reach column 100 before the net: 5 + 62 + 15 + 18 with a discount, 5 + 77
        // + 18 without.
        if (doc_.discVal > 0)
            pager_.Fixed(kSI + B(5) + LeftFill(62, lines[1]) + R(15, QStringLiteral("Disc : ")) + R(18, N(doc_.discVal)) + bigNet);
        else
            pager_.Fixed(kSI + B(5) + LeftFill(77, lines[1]) + B(18) + bigNet);
        // A charge of zero gives empty text, but its line is still printed, so Foot stays at 8
        // lines.
        const auto charge = [](const char* caption, double value) {
            return value > 0 ? R(15, QString::fromLatin1(caption)) + R(18, N(value)) : QString();
        };
        pager_.Fixed(kSI + B(67) + charge("STax : ", doc_.sTaxVal));
        pager_.Fixed(B(67) + charge("Add Other : ", doc_.addOthVal));
        pager_.Fixed(B(67) + charge("Less Other : ", doc_.lessOthVal));
        pager_.Fixed();
        pager_.Fixed(B(82) + R(18, N(net_)));
        pager_.Fixed(kSI + R(98, pager_.Page() > 1 ? QStringLiteral("Page No ") + QString::number(pager_.Page()) : QString()));
    }

    BillPrint& p_;
    TextPager& pager_;
    const BillDoc& doc_;
    QString customer_, code_;
    double billQty_ = 0, qty_ = 0, amount_ = 0, net_ = 0;
};

} // namespace umbrisa

bool PrintRetlUmbrisa(int docId, std::int32_t spId)
{
    return billtext::RunBillText(docId, spId, QStringLiteral("RetlUmbrisa8X6.txt"),
                                 [](billtext::BillPrint& p) { umbrisa::Umbrisa(p).Print(); });
}

} // namespace printing
