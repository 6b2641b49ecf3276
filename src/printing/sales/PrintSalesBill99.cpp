/*
 * Writes a cash strip straight into the print job in one pass, from heading to foot, without using
 * the pager. The totals are gathered while the rows are printed, so the foot can only be written
 * after the loop.
 */
#include "printing/sales/PrintSalesBill99.h"

#include "lib/AppState.h"
#include "printing/sales/BillText.h"

namespace printing {

namespace salesbill99 {

using namespace billtext;

void Strip(BillPrint& p)
{
    const lib::AppState& s = App::state();
    TextPrintJob& job = p.job;
    const QString rule = kSI + Rule(75);
    // A double-width character takes two of the 40 columns, so centring needs (40 - 2n) / 2 = 20 -
    // n blanks: a name of 12 characters gets 8.
    job.Line(B(20 - int(s.strCompName.size())) + kSO + s.strCompName);
    job.Line(C(40, s.strCompAdd1));
    job.Line(C(40, s.strCompAdd2));
    job.Line(C(40, s.strCompCity + QStringLiteral(" - ") + s.strCompPin));
    job.Line(rule);
    job.Line(QStringLiteral("  Bill No.:") + p.doc.pref + QLatin1Char(' ') + p.doc.no + B(20) + QStringLiteral("Date: ") + D(p.doc.date));
    job.Line(QStringLiteral("  CASH"));
    job.Line(rule);
    job.Line(kSI + QStringLiteral(" Sr ") + L(30, QStringLiteral("ITEM")) + R(10, QStringLiteral("QTY")) + R(10, QStringLiteral("RATE")) +
             R(10, QStringLiteral("MRP")) + R(10, QStringLiteral("AMOUNT")));
    job.Line(rule);
    double qty = 0;
    double gross = 0;
    int row = 0;
    for (const BillRow& r : p.rows) {
        ++row;
        // takeFirst needs a list that is not empty, so NamePieces must give at least one piece
        // even for an empty name. The remaining pieces print below it, after 3 + 1 columns.
        QStringList pieces = NamePieces(r.name, 30, 30);
        job.Line(kSI + L(3, QStringLiteral(" ") + QString::number(row)) + B(1) + L(30, pieces.takeFirst()) + R(10, N(r.qty)) +
                 R(10, N(r.rate)) + B(10) + R(10, N(r.amount)));
        for (const QString& piece : pieces)
            job.Line(kSI + B(4) + L(30, piece));
        qty += r.qty;
        gross += r.amount;
    }
    // The gross serves only to work out the net, which is printed both as Total Amt and as Amount
    // Received.
    const double net = BillNetOf(p.doc, gross);
    job.Line(rule);
    job.Line(kSI + R(74, QStringLiteral("  ITEMS: ") + QString::number(row) + QStringLiteral("   Total Qty: ") + N(qty) +
                             QStringLiteral("   Total Amt: ") + N(net)));
    job.Line(rule);
    job.Line(kSI + R(74, QStringLiteral("Amount Received: ") + N(net)));
    job.Line(kDC2 + QStringLiteral("  Thank You Visit Again"));
    job.Line(kDC2 + QStringLiteral("  Open 9:00 AM to 9:00 PM"));
    job.Line(kDC2 + QStringLiteral("  Have A Nice Day"));
    job.Blank(3);
}

} // namespace salesbill99

bool PrintSalesBill99(int docId, std::int32_t spId)
{
    return billtext::RunBillText(docId, spId, QStringLiteral("SalesBill99.txt"), salesbill99::Strip, false);
}

} // namespace printing
