/*
 * Lays the rows of a profit and loss or balance sheet run out as printer text, two entries side by
 * side on a line. The print functions build a Statement, which holds the page writer and turns
 * entries, results and rules into lines of fixed columns. As the rows go through in their given
 * order, a SideTotals adds up both sides, and its state decides where a result stands. End must
 * come last, since it completes the page before the lines are taken.
 */
#include "reports/final/PLPages.h"

#include "reports/books/BookPages.h"
#include "reports/final/TBPages.h"
#include "lib/AppState.h"
#include "lib/ReportHeading.h"
#include "lib/BalText.h"
#include "lib/LibFun01.h"
#include "printing/text/mdlTextPrint.h"

#include <cmath>

namespace finals {

namespace {

const QString kWide = QStringLiteral("\x0E");
const QString kNarrow = QStringLiteral("\x0F");
const QString kPlain = QStringLiteral("\x12");

QString L(int w, const QString& t) { return printing::QnSpcmnge(w, t, 0); }
QString R(int w, const QString& t) { return printing::QnSpcmnge(w, t, 1); }
QString C(int w, const QString& t) { return printing::QnSpcmnge(w, t, 2); }
QString S(int n) { return lib::GetSpaces(n); }
QString D(int n) { return lib::RepeatStr(QStringLiteral("-"), n); }
QString Amt(double x) { return lib::FmtAmt(x, 2); }

// The name in double-width condensed print, centred on a line of 78.
QString NameLine()
{
    const QString name = App::state().strCompName;
    const int a = int(std::nearbyint(double(name.size()) * 6 / 5));   // halves to the even neighbour
    // A name of 20 letters counts as 24 columns, which gives (78 - 24) / 2 = 27 spaces. One of 70
    // letters would give -3, so the indent stops at 0.
    const int n = std::max(0, (78 - a) / 2);
    return kPlain + S(n) + kWide + kNarrow + name + kPlain;
}

// Writes a statement's pages: its title line and column heading on every page.
class Statement {
public:
    Statement(const PLPageSetup& setup, const QString& title, const QString& leftHead, const QString& rightHead)
        : w_(setup.pageLines, setup.startPage,
             {QString(), NameLine(), C(80, lib::CompanyStreetLine()), C(80, lib::CompanyPlaceLine()), QString(),
              kWide + kNarrow + title, kPlain + D(80), Heading(leftHead, rightHead), D(80)},
             {kPlain, NameLine(), QString(), kWide + kNarrow + title, kPlain + D(80), Heading(leftHead, rightHead),
              D(80)})
    {
    }

    // A line of two entries.
    void Row(const PLSide& l, const QString& leftAmt, const PLSide& r, const QString& rightAmt)
    {
        // A blank side gets 15 spaces in place of its amount, so that no zero is printed beside an
        // empty caption and the other side keeps its column.
        Line(Caption(l) + (l.Blank() ? S(15) : R(15, leftAmt)), Caption(r) + (r.Blank() ? S(15) : R(15, rightAmt)));
    }
    void Line(const QString& left, const QString& right = QString())
    {
        w_.Body(kNarrow + S(2) + left + (right.isEmpty() ? QString() : S(2) + right));
    }
    // A result under the left or the right amounts.
    void Result(bool left, const QString& caption, double amount)
    {
        // The three spaces stand where a row's amount has " Cr" or " Dr", so that the figures line
        // up under each other.
        const QString text = L(50, caption) + R(15, Amt(amount) + S(3));
        Line(left ? text : S(65), left ? QString() : text);
    }
    void RuleLine() { w_.Body(kNarrow + S(2) + S(50) + D(15) + S(52) + D(15)); }
    void Totals(double left, double right)
    {
        w_.Body(kNarrow + S(2) + S(50) + R(15, Amt(left) + S(3)) + S(52) + R(15, Amt(right) + S(3)));
    }
    void Blank() { w_.Body(S(2)); }
    // A result on the side where it closes the totals, then both totals between rules.
    void Closing(const QString& caption, const SideTotals& t)
    {
        Result(t.Result() >= 0, caption, std::fabs(t.Result()));
        RuleLine();
        Totals(t.Closing(), t.Closing());
        RuleLine();
    }
    QStringList End()
    {
        w_.FillAndFooter();
        return w_.Take();
    }

private:
    static QString Heading(const QString& left, const QString& right)
    {
        return S(2) + L(27, left) + R(10, QStringLiteral("Amount")) + S(2) + L(27, right) + R(10, QStringLiteral("Amount"));
    }
    // An account's caption starts three columns in from a group's; the indent counts towards the
    // 50, so the amounts stay in line.
    static QString Caption(const PLSide& s) { return L(50, (s.actId > 0 ? S(3) : QString()) + s.part); }

    PageWriter w_;
};

QString Date(const QDate& d)
{
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace

QString CrOrDr(double v)
{
    return v > 0 ? Amt(v) + QStringLiteral(" Cr") : Amt(std::fabs(v)) + QStringLiteral(" Dr");
}

QStringList PrintPNLText(const std::vector<PLRow>& rows, const PLPageSetup& setup)
{
    if (rows.empty())
        return {};
    Statement st(setup, QStringLiteral("  Profit & Loss Amount   From ") + Date(setup.from) + QStringLiteral("  To ") +
                            Date(setup.to),
                 QStringLiteral("Particulars"), QStringLiteral("Particulars"));
    SideTotals totals;
    int section = rows.front().sec;
    for (const PLRow& r : rows) {
        // Rows of one section must stand together, as each change of section closes the block
        // before it. With 800 left and 1000 right, a gross profit of 200 is printed left to close
        // both sides at 1000, then printed right to open the next block. CarryResult comes after
        // the prints, which still need the old totals.
        if (r.sec != section) {
            section = r.sec;
            const bool profit = totals.Result() >= 0;
            const QString caption = profit ? QStringLiteral("Gross Profit") : QStringLiteral("Gross Loss");
            st.Closing(caption, totals);
            st.Blank();
            st.Result(!profit, caption, std::fabs(totals.Result()));
            totals.CarryResult();
        }
        totals.Add(r);
        st.Row(r.left, lib::FmtDrCr(r.left.val), r.right, CrOrDr(r.right.val));
    }
    st.Closing(totals.Result() >= 0 ? QStringLiteral("Net Profit") : QStringLiteral("Net Loss"), totals);
    return st.End();
}

QStringList PrintBSText(const std::vector<PLRow>& rows, const PLPageSetup& setup)
{
    if (rows.empty())
        return {};
    Statement st(setup, QStringLiteral("  Balance Sheet As on Date :") + Date(setup.to), QStringLiteral("Liabilities"),
                 QStringLiteral("Assets     "));
    SideTotals totals;
    for (const PLRow& r : rows) {
        totals.Add(r);
        // The credit side is the left one here, so CrOrDr and FmtDrCr change places against the
        // profit and loss pages.
        st.Row(r.left, CrOrDr(r.left.val), r.right, lib::FmtDrCr(r.right.val));
    }
    // No result is worked in: sides that differ print as two different totals.
    st.RuleLine();
    st.Totals(totals.left, totals.right);
    st.RuleLine();
    return st.End();
}

} // namespace finals
