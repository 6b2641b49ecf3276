/*
 * Prints a pharma invoice whose items are grouped under the challans they were taken from, and
 * supplies the due date, party and ledger balance for its heading. Print sorts the lines, hooks
 * its page end and page start into the pager, and writes each item while adding to the running
 * totals and the sums per tax rate. The page hooks read those totals whenever a page turns, so the
 * order of writing and adding decides what is carried over. The rate table, the caller's footer
 * and the sending come last.
 */
#include "printing/pharma/ChallanLines.h"

#include "lib/ActBal.h"
#include "lib/AppState.h"
#include "lib/BalText.h"
#include "platform/db/Recordset.h"
#include "printing/pharma/PhBill8X6.h"

#include <algorithm>
#include <cmath>

namespace printing::pharma {

namespace {

// Compares with a small tolerance because the rates are doubles: 12.5 with a rounding error in its
// last digits still counts as 12.5, while 12.51 does not.
bool IsRate(double rate, double value)
{
    return std::fabs(rate - value) < 1e-9;
}

// A quantity without decimals when it is whole; a part of a unit keeps its digits (2.5).
QString Whole(double qty)
{
    return qty == std::floor(qty) ? QString::number(qty, 'f', 0) : StoredNumber(qty);
}

// The dates of the challans the bill's lines were taken from, each read once.
std::map<std::int32_t, QString> ChallanDates(const std::vector<BillLine>& lines)
{
    std::map<std::int32_t, QString> dates;
    db::Connection& cn = App::state().cnYear;
    for (const BillLine& l : lines) {
        // Lines with a blank challan number get no entry; Print looks up dates only for lines that
        // have a number.
        if (l.lnkDocNo.trimmed().isEmpty() || dates.count(l.lnkTrnId))
            continue;
        auto rs = cn.OpenRecordset(QStringLiteral("Select DocDate from SP where SPId = ?"), {l.lnkTrnId});
        const QDate d = rs.EOF_() ? QDate() : rs[0].toDate();
        // A challan that is gone or has no valid date is stored with an empty text. The entry must
        // exist all the same: it saves a second query, and Print's lookup with at() would throw
        // without it.
        dates[l.lnkTrnId] = d.isValid() ? d.toString(QStringLiteral("dd-MM-yyyy")) : QString();
    }
    return dates;
}

} // namespace

// Column widths match those of ItemLines, 132 in all without the SI code; change both together.
QString GroupedColumns()
{
    return SI + " " + L(5, QStringLiteral("Sr No")) + " " + L(6, QStringLiteral("Mfg")) + " " + L(40, QStringLiteral("Product")) +
           " " + L(5, QStringLiteral("Pack")) + " " + L(12, QStringLiteral("Batch No")) + " " + L(8, QStringLiteral("Exp.Date")) +
           " " + R(8, QStringLiteral("MRP")) + " " + R(6, QStringLiteral("Qty")) + " " + R(6, QStringLiteral("Free")) + " " +
           R(8, QStringLiteral("Rate")) + " " + R(6, QStringLiteral("   Tax")) + " " + R(10, QStringLiteral("Amount"));
}

QDate BillDueDate(const PharmaBill& b)
{
    return b.Sp("DocDate").toDate().addDays(b.Sp("DueDays").toInt());
}

// A cash bill that names a customer (CNTId above 0) is headed by that customer's details, read
// anew; otherwise the bill's own party stands.
BillParty HeadingParty(const PharmaBill& b)
{
    const auto cntId = std::int32_t(b.Sp("CNTId").toInt());
    if (b.Party().cash && cntId > 0)
        return ReadBillParty(cntId);
    return b.Party();
}

// Taken at the bill's date and for its own cost id, so later postings do not count.
QString LedgerBalance(const PharmaBill& b)
{
    lib::AppState& s = App::state();
    const double balance = lib::QAActBal(std::int32_t(b.Sp("Act1Id").toInt()), b.Sp("DocDate").toDate(), QStringLiteral("CL"),
                                         s.cnYear, s.cnMaster, s.intNewId, s.intOldId, QStringLiteral("1"),
                                         std::int16_t(b.Sp("CostId").toInt()));
    return lib::FmtDrCr(balance);
}

// Joins parts 0, 1, 2 and 4 and leaves out part 3. Empty parts are skipped so that no double blank
// appears: "A", "", "C", "X", "E" gives "A C E".
QString GroupedInvoice::ProductName(const BillLine& l)
{
    QString name = l.parts[0];
    for (int i : {1, 2, 4})
        if (!l.parts[i].isEmpty())
            name += QLatin1Char(' ') + l.parts[i];
    return name;
}

// The serial comes from the caller, not from the line's srNo, because sorting by challan can
// change the order.
QStringList GroupedInvoice::ItemLines(const BillLine& l, int serial)
{
    const QString name = l.hasProduct ? ProductName(l) : QString();
    // Without its product row the line has no maker or name, and the batch stands one column
    // further left in a field one wider.
    const QString middle = l.hasProduct ? L(6, Maker(l, 6)) + " " + L(40, name.left(40)) + " " + L(5, l.unitSName.left(5)) +
                                              B(2) + L(11, l.batch.left(10))
                                        : B(6) + " " + B(40) + " " + L(5, l.unitSName.left(5)) + " " + L(12, l.batch.left(10));
    // Both forms of the middle part are 66 columns wide, so expiry and the amounts stand in the
    // same place with or without a product.
    QStringList lines{SI + " " + R(5, QString::number(serial) + " ") + " " + middle + " " +
                      L(8, ExpiryAs(l.expiry, QStringLiteral("MM/yyyy"))) + R(9, N(l.mrpRate)) + " " + R(6, Whole(l.qty)) + " " +
                      R(6, Whole(l.qty1)) + " " + R(8, N(l.rate)) + " " + R(6, QString::number(l.exRate) + "%") + " " +
                      R(10, N(l.qty * l.rate))};
    const QString rest = name.mid(40);
    if (!rest.isEmpty())
        for (const QString& piece : WrapText(rest, 38))
            lines << B(16) + L(38, piece);
    return lines;
}

QString GroupedInvoice::Carried(const char* label) const
{
    return Carried134(label, totals_.qty, totals_.free, totals_.gross);
}

// Writes 12 lines: two rules, the carried totals, 8 blanks and the page number.
void GroupedInvoice::PageEnd()
{
    b_.Out(DC2 + Rule('-', 80));
    b_.Out(Carried(" C/F "));
    b_.Out(DC2 + Rule('-', 80));
    for (int i = 0; i < 8; ++i)
        b_.Out();
    b_.Out(SI + B(45) + R(57, "Page No " + QString::number(b_.pager().Page())) + DC2);
}

QStringList GroupedInvoice::RateTableLines() const
{
    struct Row {
        const char* label;
        const RateSum& sum;
        bool shown;
    };
    // Print has to agree with this choice: where the table has no 5% row, it adds such lines to
    // the other rates.
    const bool withFive = table_ == RateTable::ZeroFourFiveTwelveOther;
    const Row rows[] = {{"   0%", sums_.zero, true},
                        {"   4%", sums_.four, true},
                        {"   5%", sums_.five, withFive},
                        {"12.5%", sums_.twelveHalf, true},
                        {" Oth%", sums_.other, true}};
    QStringList lines;
    for (const Row& r : rows)
        if (r.shown && r.sum.HasValue())
            lines << B(5) + QString::fromLatin1(r.label) + " " + R(15, N(r.sum.base)) + " " + R(15, N(r.sum.tax));
    // No rate with a value means no table at all, not even its heading.
    if (lines.isEmpty())
        return lines;
    lines.prepend(B(5) + QStringLiteral("  Tax") + " " + R(15, QStringLiteral("Basic Value")) + " " + R(15, QStringLiteral("Tax Amt")));
    // Prepended after the column titles, so the rule ends up above them; 37 is the table's width
    // (5 + 1 + 15 + 1 + 15).
    lines.prepend(B(5) + Rule('-', 37));
    return lines;
}

bool GroupedInvoice::Print(const QStringList& head, int footLines, const std::function<void()>& foot)
{
    // Lines not taken from a challan first, then each challan's lines, each run in SrNo order.
    std::vector<BillLine> lines = b_.Lines();
    std::stable_sort(lines.begin(), lines.end(),
                     [](const BillLine& a, const BillLine& b) { return a.lnkTrnId < b.lnkTrnId; });
    const std::map<std::int32_t, QString> challanDates = ChallanDates(lines);

    TextPager& p = b_.pager();
    p.bottomMarginLine = DC2;
    // The heading is counted from its lines, but footLines rests on the caller and has to match
    // what foot writes.
    p.AddFixedLines(int(head.size()) + footLines);
    const auto writeHead = [&] {
        for (const QString& line : head)
            b_.Out(line);
    };
    p.onPageEnd = [this] { PageEnd(); };
    // Later pages repeat the heading and open with the totals brought forward. The first page is
    // written by hand below and so has no such line.
    p.onPageStart = [&] {
        writeHead();
        p.Item(Carried(" B/F "));
    };

    // Cleared before any output, since a page turn would otherwise carry figures from an earlier
    // print.
    totals_ = GroupedTotals{};
    sums_ = RateSums{};
    p.TopMargin();
    writeHead();
    std::int32_t lastChallan = -1;
    int serial = 0;
    for (const BillLine& l : lines) {
        // A challan's heading comes once, at its first line: ids 0, 0, 7, 7, 9 give headings
        // before the third and fifth lines if only the last three carry a number.
        if (l.lnkTrnId != lastChallan && !l.lnkDocNo.trimmed().isEmpty()) {
            p.Item(SI + " " + "DC No. : " + l.lnkDocNo + " , DC Date : " + challanDates.at(l.lnkTrnId));
            lastChallan = l.lnkTrnId;
        }
        // A page that turns before the item line carries the totals without it.
        const QStringList itemLines = ItemLines(l, ++serial);
        p.Item(itemLines.front());
        // Added before the rest of a wrapped name is written, so a page turning inside the name
        // already carries this item.
        totals_.qty += l.qty;
        totals_.free += l.qty1;
        totals_.gross += l.qty * l.rate;
        totals_.disc += l.disc1Val + l.disc3Val;
        totals_.tax += l.exPUnit;
        RateSum& sum = IsRate(l.exRate, 0)      ? sums_.zero
                       : IsRate(l.exRate, 4)    ? sums_.four
                       : IsRate(l.exRate, 12.5) ? sums_.twelveHalf
                       : IsRate(l.exRate, 5) && table_ != RateTable::ZeroFourTwelveOther ? sums_.five
                                                                                         : sums_.other;
        // The base is net of both discounts, unlike the gross: 10 at 20 with discounts of 15 and 5
        // adds 180 here and 200 to the gross.
        sum.base += l.qty * l.rate - l.disc1Val - l.disc3Val;
        sum.tax += l.exPUnit;
        for (qsizetype i = 1; i < itemLines.size(); ++i)
            p.Item(itemLines[i]);
    }
    // The table belongs to the item area, so it must be written before the area is filled up to
    // the footer.
    if (table_ != RateTable::None)
        p.Items(RateTableLines());
    p.FillItemArea();
    foot();
    p.BottomMargin();
    // The hooks refer to this call's locals and must not outlive it.
    p.onPageEnd = nullptr;
    p.onPageStart = nullptr;
    return b_.Send();
}

} // namespace printing::pharma
