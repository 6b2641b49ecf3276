/*
 * Prints one bill line by line through a TextPager and hands back its net in words. Print sets the
 * page size and the page-turn callbacks first, then writes head, rows, optional return and footer
 * in that order, because the totals it prints build up in amount_, gross_ and disc_ as Rows runs.
 * Later pages get their head and forward lines from the callbacks, which the pager calls when an
 * item no longer fits. Run wraps this in RunBillText and passes the words on once the text is
 * sent.
 */
#include "printing/sales/PrintWemsly.h"

#include "lib/AppState.h"
#include "lib/LibFun01.h"
#include "printing/sales/BillText.h"
#include "printing/text/mdlTextPrint.h"

namespace printing {

namespace wemsly {

using namespace billtext;

// The short name of the product's base unit.
QString BaseUnit(std::int32_t prdId)
{
    db::Connection& cn = App::state().cnMaster;
    const auto unitId = lib::GetScalarOrThrow(cn, QStringLiteral("Select PrdUnit1Id from PrdMst where PrdId = ?"), {prdId});
    // The unit id passes through text and double before the cast, so a value that does not read as
    // a number looks up UnitId 0.
    return lib::GetScalarOrThrow(cn, QStringLiteral("Select UnitSName from UnitMst where UnitId = ?"),
                                 {std::int64_t(unitId.toString().toDouble())})
        .toString();
}

QString ForwardLine(const QString& label, double amount)
{
    // The widths 55 + 15 + 15 make 85, the same as a full item row, so the carried amount ends
    // under the amount column.
    return kSI + B(55) + L(15, label) + R(15, N(amount));
}

class Wemsly {
public:
    Wemsly(BillPrint& p, bool withReturn) : p_(p), pager_(p.pager), doc_(p.doc), withReturn_(withReturn) {}

    QString Print()
    {
        const Margins& m = pager_.margins();
        // Head writes 9 lines and PageEnd or the footer 3, or 4 with the return: 9 + 3 = 12 and 9
        // + 4 = 13. A line added to one of them must be counted here too, or the page length
        // drifts.
        pager_.SetFixedLines(m.top + m.bottom + (withReturn_ ? 13 : 12));
        pager_.onPageEnd = [this] { PageEnd(); };
        // B/F goes through Item and takes a line of the item area, so a continued page holds one
        // row line fewer.
        pager_.onPageStart = [this] { Head(); pager_.Item(ForwardLine(QStringLiteral("B/F"), amount_)); };
        party_ = ActName(doc_.cntId);
        if (withReturn_ && doc_.sManId > 0)
            salesman_ = ActName(doc_.sManId);
        disc_ = doc_.discVal;
        pager_.TopMargin();
        // The first page's head is written by hand, since onPageStart would add a B/F line to it.
        Head();
        Rows(p_.rows, +1);
        // gross_ and disc_ are complete only after the bill's rows have run. The return must
        // follow before FillItemArea, as its rows still need the item area.
        double net = BillNetOf(doc_, gross_);
        if (withReturn_)
            net -= Return();
        pager_.FillItemArea();
        // Rounding comes before the words are made, so words and printed figure start from the
        // same net.
        net = lib::R2(net);
        const QString words = QnToWords(net, 0);
        Fixed(kSI + R(70, QStringLiteral("Discount : ")) + R(15, N(disc_)));
        const QStringList lines = WordLines(words, {45, 45});
        Fixed(kSI + B(10) + L(45, lines[0]) + B(15) + R(15, N(net)));
        Fixed(kSI + B(10) + LeftFill(45, lines[1]));
        if (withReturn_)
            Fixed(kSI + B(60) + L(20, salesman_.left(20)));
        for (int i = 0; i < m.bottom; ++i)
            Fixed(QString(kDC2));
        return words;
    }

private:
    void Fixed(const QString& line) { pager_.Fixed(line); }

    void Head()
    {
        Fixed(kDC2 + B(43) + doc_.BillNo());
        Fixed(kDC2 + B(39) + doc_.date.toString(QStringLiteral("dd-MM-yyyy")));
        Fixed(QString());
        Fixed(QString());
        Fixed(kDC2 + B(22) + party_);
        for (int i = 0; i < 4; ++i)
            Fixed(QString());
    }

    // With the salesman's line the footer is one line longer: so is the page end, so every page
    // is 36 lines.
    void PageEnd()
    {
        Fixed(QString());
        Fixed(ForwardLine(QStringLiteral("C/F"), amount_));
        Fixed(QString());
        if (withReturn_)
            Fixed(QString());
    }

    // The rows of the bill (sign +1) or of its return (-1): the return's amounts come off the
    // running amount and leave the discount alone.
    void Rows(const std::vector<BillRow>& rows, int sign)
    {
        WriteRows(
            pager_, rows, 30,
            [&](const BillRow& r) {
                // With bill rows of 100 and 50 and a return row of 30, amount_ ends at 120 while
                // gross_ stays 150.
                amount_ += sign * r.amount;
                if (sign > 0) {
                    gross_ += r.amount;
                    disc_ += r.disc1Val;
                }
            },
            [this](int sr, const BillRow& r, const QString& name) {
                // The base unit is looked up only in the return variant; the plain bill leaves an
                // empty unit blank.
                const QString unit = withReturn_ && r.unit.isEmpty() ? BaseUnit(r.prdId) : r.unit;
                return kSI + B(3) + L(3, QString::number(sr)) + B(1) + L(32, name) + B(1) +
                       R(15, N(r.qty) + QLatin1Char(' ') + unit) + B(1) + R(14, N(r.rate)) + B(1) + R(14, N(r.amount));
            },
            [](const QString& piece) { return kSI + B(7) + L(32, piece); }, 32);
    }

    // The linked return: its divider and rows; gives its net (0 without a return).
    double Return()
    {
        // A link id of 0 or a linked document that is not found gives 0, and no divider is
        // printed.
        lib::AppState& s = App::state();
        if (doc_.linkId == 0)
            return 0;
        const std::optional<BillDoc> ret = ReadBillDoc(s.cnYear, doc_.linkId);
        if (!ret)
            return 0;
        const std::vector<BillRow> rows = ReadBillRows(s.cnYear, s.cnMaster, ret->spId);
        // Fewer than three lines left: the divider opens the next page.
        if (pager_.ItemArea() > 0 && pager_.ItemArea() - pager_.ItemLines() <= 2)
            pager_.FillItemArea();
        // With an item area of 20 and 18 lines used, 2 are left, so the area was filled and this
        // line turns the page. The limit keeps room for the two divider lines and one row line.
        pager_.Item(kDC2 + C(50, QStringLiteral("--------------------")));
        pager_.Item(C(50, QStringLiteral("    Sales Return    ")));
        Rows(rows, -1);
        double retGross = 0;
        for (const BillRow& r : rows)
            retGross += r.amount;
        return BillNetOf(*ret, retGross);
    }

    BillPrint& p_;
    TextPager& pager_;
    const BillDoc& doc_;
    bool withReturn_;
    QString party_, salesman_;
    double amount_ = 0;   // the running line amounts the C/F and B/F lines carry
    double gross_ = 0;    // the bill's own line amounts
    double disc_ = 0;
};

bool Run(int docId, std::int32_t spId, bool withReturn, QString* words)
{
    QString printed;
    const bool sent = RunBillText(docId, spId, QStringLiteral("WemslyBill.txt"),
                                  [&](BillPrint& p) { printed = Wemsly(p, withReturn).Print(); });
    // When sending fails the caller's string keeps its old value.
    if (sent && words)
        *words = printed;
    return sent;
}

} // namespace wemsly

bool PrintBillWemsly(int docId, std::int32_t spId, QString* words)
{
    return wemsly::Run(docId, spId, false, words);
}

bool PrintBillWemslySNR(int docId, std::int32_t spId, QString* words)
{
    return wemsly::Run(docId, spId, true, words);
}

} // namespace printing
