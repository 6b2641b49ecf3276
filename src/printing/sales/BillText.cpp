/*
 * Reads a saved bill and carries it through a plain-text layout to the printer. RunBillText drives
 * the run: it loads margins, header and rows, opens the print file and hands everything to the
 * layout's write function, which sends its lines through the pager. The small helpers build
 * fixed-width columns, and WriteRows spreads long product names over several lines. Headers and
 * rows come from the year database, names from the master database, and line amounts are worked
 * out on reading.
 */
#include "printing/sales/BillText.h"

#include "lib/AppState.h"
#include "lib/DocIds.h"
#include "lib/LibErrors.h"
#include "lib/LibFun01.h"
#include "lib/LineAmount.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/MsgBox.h"
#include "printing/text/mdlTextPrint.h"

#include <cmath>

namespace printing::billtext {

// A negative count gives an empty string, so callers may pass the plain result of an indent sum.
QString B(int n)
{
    return QString(std::max(0, n), QLatin1Char(' '));
}
QString Rule(int n, char c)
{
    return QString(n, QLatin1Char(c));
}
QString L(int w, const QString& s)
{
    return QnSpcmnge(w, s, 0);
}
QString R(int w, const QString& s)
{
    return QnSpcmnge(w, s, 1);
}
QString C(int w, const QString& s)
{
    return QnSpcmnge(w, s, 2);
}
QString N(double x)
{
    return lib::FmtAmt(x, 2);
}
// An invalid date, such as one from an empty column, prints as nothing.
QString D(const QDate& d)
{
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

// Centres a name whose characters take 6/5 of a normal column. With a width of 78, a name of 20
// characters counts as 24 and gets 27 blanks; 21 characters count as 25, and 26.5 is rounded down
// to 26. A name too wide for the line starts at the left edge. The closing DC2 returns the next
// text to normal print.
QString WideName(const QString& name, int width)
{
    const int w = int(std::nearbyint(double(name.size()) * 6.0 / 5.0));
    const int indent = int(std::floor((width - w) / 2.0));
    return kDC2 + B(indent < 1 ? 0 : indent) + kSO + kSI + name + kDC2;
}

// Returns no value when the bill has no SP row, which callers have to tell apart from a bill of
// zeros.
std::optional<BillDoc> ReadBillDoc(db::Connection& cnYear, std::int32_t spId)
{
    auto rs = cnYear.OpenRecordset(
        QStringLiteral("Select DocId, DocPref, DocNo, SttsId, DocDate, Act1Id, CNTId, LinkId, Grp1Id, SManId, "
                       "Destination, DispThrough, DcNo, PONo, DocRmk, FreightType, DcDate, PODate, DiscVal, STaxVal, "
                       "AddOthVal, LessOthVal, TOTVal, SurVal, RoundUp, FreightVal, DueDays, STaxType, STaxRate from SP where SPId = ?"),
        {spId});
    if (rs.EOF_())
        return std::nullopt;
    BillDoc d;
    d.spId = spId;
    // Fields are taken by position in the Select list, so a column added in the middle shifts each
    // index after it.
    d.docId = int(rs[0].toInt());
    d.pref = rs[1].toString();
    d.no = rs[2].toString();
    // Trimmed, like the freight and tax types below, so that padding does not spoil a comparison
    // with a code.
    d.sttsId = rs[3].toString().trimmed();
    d.date = rs[4].toDate();
    d.act1Id = std::int32_t(rs[5].toInt());
    d.cntId = std::int32_t(rs[6].toInt());
    d.linkId = std::int32_t(rs[7].toInt());
    d.grp1Id = std::int32_t(rs[8].toInt());
    d.sManId = std::int32_t(rs[9].toInt());
    d.destination = rs[10].toString();
    d.dispThrough = rs[11].toString();
    d.dcNo = rs[12].toString();
    d.poNo = rs[13].toString();
    d.docRmk = rs[14].toString();
    d.freightType = rs[15].toString().trimmed();
    d.dcDate = rs[16].toDate();
    d.poDate = rs[17].toDate();
    d.discVal = rs[18].toDouble();
    d.sTaxVal = rs[19].toDouble();
    d.addOthVal = rs[20].toDouble();
    d.lessOthVal = rs[21].toDouble();
    d.totVal = rs[22].toDouble();
    d.surVal = rs[23].toDouble();
    d.roundUp = rs[24].toDouble();
    d.freightVal = rs[25].toDouble();
    d.dueDays = int(rs[26].toInt());
    d.sTaxType = rs[27].toString().trimmed();
    d.sTaxRate = rs[28].toDouble();
    return d;
}

// Gives the rows in SrNo order, with SPDetId settling equal numbers, so that repeated prints
// agree. Product and unit names live in the other database, hence two lookups for each row instead
// of a join.
std::vector<BillRow> ReadBillRows(db::Connection& cnYear, db::Connection& cnMaster, std::int32_t spId)
{
    std::vector<BillRow> rows;
    auto rs = cnYear.OpenRecordset(
        QStringLiteral("Select PrdId, UnitId, Qty, Rate, MRPRate, Disc1Rate, Disc1Val, Disc2Val, ExumRate, Qty2 from SPDet "
                       "where SPId = ? order by SrNo, SPDetId"),
        {spId});
    for (; !rs.EOF_(); rs.MoveNext()) {
        BillRow r;
        r.prdId = std::int32_t(rs[0].toInt());
        r.name = lib::GetScalarOrThrow(cnMaster, QStringLiteral("Select PrdName from PrdMst where PrdId = ?"), {rs[0]})
                     .toString();
        r.unit = lib::GetScalarOrThrow(cnMaster, QStringLiteral("Select UnitSName from UnitMst where UnitId = ?"), {rs[1]})
                     .toString();
        r.qty = rs[2].toDouble();
        r.rate = rs[3].toDouble();
        r.mrpRate = rs[4].toDouble();
        r.disc1Rate = rs[5].toDouble();
        r.disc1Val = rs[6].toDouble();
        r.disc2Val = rs[7].toDouble();
        r.exumRate = rs[8].toDouble();
        r.qty2 = rs[9].toDouble();
        // The amount is not stored in the row read here. It is computed by the standard sales rule
        // whatever the document's type, so the printed lines and SavedNet rest on the same figure.
        lib::LineValues v;
        v.qty = r.qty;
        v.rate = r.rate;
        v.disc1Val = r.disc1Val;
        v.disc2Val = r.disc2Val;
        r.amount = lib::LineAmount(lib::doc::kStdSales, v, false);
        rows.push_back(r);
    }
    return rows;
}

QString ActName(std::int32_t actId)
{
    return lib::GetScalarOrThrow(App::state().cnMaster, QStringLiteral("Select ActName from ActMst where ActId = ?"), {actId})
        .toString();
}

// Trimmed and in upper case, so that DocTitle can compare the result with CASH however the master
// table spells it.
QString GroupTypeOfAccount(std::int32_t actId)
{
    return lib::GetScalarOrThrow(App::state().cnMaster,
                                 QStringLiteral("Select ActGrpType from ActGrpMst, ActMst where ActId = ? "
                                                "And ActGrpMst.ActGrpId = ActMst.ActGrpId"),
                                 {actId})
        .toString()
        .trimmed()
        .toUpper();
}

QString GroupType(std::int32_t grpId)
{
    return lib::GetScalarOrThrow(App::state().cnMaster,
                                 QStringLiteral("Select ActGrpType from ActGrpMst where ActGrpId = ?"), {grpId})
        .toString()
        .trimmed()
        .toUpper();
}

// The charges are applied to the gross first and the stored round-off is added last, before the
// final rounding. If the charges leave 949.60 and the round-off is 0.40, the result is 950.00, or
// 949.60 without the round-off.
double BillNetOf(const BillDoc& doc, double gross, bool withTax, bool withRoundOff)
{
    lib::BillCharges c;
    c.discVal = doc.discVal;
    c.addOthVal = doc.addOthVal;
    c.lessOthVal = doc.lessOthVal;
    c.taxVal = withTax ? doc.sTaxVal : 0;   // a bill with its tax in the lines keeps no footer tax
    return lib::R2(lib::BillNet(gross, c) + (withRoundOff ? doc.roundUp : 0));
}

// Rebuilds the net from the saved rows and charges. A bill that no longer exists gives an empty
// string, which differs from the 0.00 of a bill worth nothing. The text has a decimal point and no
// grouping, whatever the locale.
QString SavedNet(db::Connection& cnYear, std::int32_t spId)
{
    const std::optional<BillDoc> doc = ReadBillDoc(cnYear, spId);
    if (!doc)
        return QString();
    double gross = 0;
    for (const BillRow& r : ReadBillRows(cnYear, App::state().cnMaster, spId))
        gross += r.amount;
    return QString::number(BillNetOf(*doc, gross), 'f', 2);
}

QString WordsOnly(double net)
{
    return QnToWords(net, 0) + QStringLiteral(" Only");
}

// Takes the first of two lines and adds an underscore when the text goes on. At a width of 40,
// words of 55 characters get the mark and words of exactly 40 do not. The mark comes on top of the
// line, so the field needs one more column than the width.
QString WordsPart1(const QString& words, int width)
{
    return WordLines(words, {width, width})[0] + (words.size() > width ? QStringLiteral("_") : QString());
}

// Has to be called with the same text and width as WordsPart1, because both break the text anew
// and take one line each.
QString WordsPart2(const QString& words, int width)
{
    return WordLines(words, {width, width})[1];
}

// Takes 77 printed columns: 5 for the serial, then 35, 6, 5, 10 and 12 with a blank between
// neighbours. Item lines need the same widths to stand under their titles.
QString ColumnHeading8X6(const QString& unitWord)
{
    return kDC2 + QStringLiteral("  Sr ") + L(35, QStringLiteral("PARTICULARS")) + QLatin1Char(' ') + R(6, QStringLiteral("QTY")) +
           QLatin1Char(' ') + L(5, unitWord) + QLatin1Char(' ') + R(10, QStringLiteral("RATE")) + QLatin1Char(' ') +
           R(12, QStringLiteral("AMOUNT"));
}

QStringList DocHeading8X6(const BillDoc& doc, const QString& title, const QString& party)
{
    const lib::AppState& s = App::state();
    // In double width a title of n characters covers 2n of 78 columns, so the indent is 39 - n:
    // CASH MEMO with 9 characters gets 30 blanks.
    return {B(39 - int(title.size())) + kSO + title + kDC2,
            WideName(s.strCompName, 78),
            kDC2 + C(78, s.strCompCity + QStringLiteral("  Ph : ") + s.strCompPhone + QStringLiteral(", ") + s.strCompPhone2),
            QStringLiteral("  No.            : ") + L(20, doc.BillNo()) + B(20) + QStringLiteral("Date: ") + D(doc.date),
            QStringLiteral("  Customer/Party : ") + party,
            Rule(),
            ColumnHeading8X6(QStringLiteral("Unit")),
            kDC2 + Rule()};
}

// Type 7 is the one case that queries the database, to tell a cash account from a credit one.
// Types not listed are titled as challans.
QString DocTitle(const BillDoc& doc)
{
    switch (doc.docId) {
    case 7: return GroupTypeOfAccount(doc.act1Id) == QLatin1String("CASH") ? QStringLiteral("CASH MEMO")
                                                                          : QStringLiteral("CREDIT MEMO");
    case 11: return QStringLiteral("SALES RETURN");
    case 77: return QStringLiteral("QUOTATION");
    case 9: return QStringLiteral("GRN");
    default: return QStringLiteral("DELIVERY CHALLAN");
    }
}

QString CreditText()
{
    return L(45, QStringLiteral("Subject to the terms of sale. E. & O.E."));
}

QString NotPrintedHere()
{
    return QStringLiteral("This text layout does not print this kind of document. Nothing was printed.");
}

// Returns true when the finished job reports success. Each early return leaves before the layout
// is called, and standard exceptions are shown in a box and turned into false, so callers need no
// handler for them.
bool RunBillText(int docId, std::int32_t spId, const QString& fileName, const std::function<void(BillPrint&)>& write,
                 bool paged)
{
    lib::AppState& s = App::state();
    const QString label = QStringLiteral("Printing ");
    try {
        // An unpaged layout gets default margins without a lookup, so the message about undefined
        // margins can appear for paged ones alone.
        const std::optional<Margins> margins = paged ? ReadMargins(s.cnFormat, docId) : std::optional<Margins>(Margins{});
        if (!margins) {
            ui::MsgBox(QStringLiteral("Printing format margin is not defined."), ui::vbInformation,
                       QStringLiteral("Validation Message"));
            return false;
        }
        // Header and rows are read before the file is opened, so a deleted bill or a failed query
        // leaves no print file behind.
        const std::optional<BillDoc> doc = ReadBillDoc(s.cnYear, spId);
        if (!doc) {
            ui::MsgBox(QStringLiteral("Bill is deleted by somebody."), ui::vbInformation, QStringLiteral("Message"));
            return false;
        }
        BillDoc bill = *doc;
        bill.docId = docId;   // the layout of the type the caller hands over
        const std::vector<BillRow> rows = ReadBillRows(s.cnYear, s.cnMaster, spId);
        TextPrintJob job;
        if (!job.OpenInPrintFolder(fileName))
            return false;
        TextPager pager(job, *margins);
        // Lives as long as this call, together with the job and pager, so the layout must not keep
        // a reference to it.
        BillPrint p{job, pager, bill, rows};
        try {
            write(p);
        } catch (...) {
            job.Finish(false);   // the partial file is closed and never sent
            // Passed on so that the outer handler shows the message. An exception not derived from
            // std::exception also closes the file here, but then leaves the function.
            throw;
        }
        return job.Finish();
    } catch (const std::exception& e) {
        lib::ShowNamedInfoBox(label, lib::LibError::From(e));
        return false;
    }
}

// The first piece is cut at a fixed character count and just the remainder is wrapped. With 35 and
// 30, a name of 50 characters gives its first 35, then the other 15. The list has at least one
// entry even for an empty name, so WriteRows can take the first without a test.
QStringList NamePieces(const QString& name, int first, int more)
{
    QStringList pieces{name.left(first)};
    if (name.size() > first)
        pieces << WrapText(name.mid(first), more);
    return pieces;
}

// Writes each row as a first line with the figures, then one line for each further piece of the
// name. The callbacks supply the layout and its totals, and this function keeps the order in which
// they run.
void WriteRows(TextPager& pager, const std::vector<BillRow>& rows, int width,
               const std::function<void(const BillRow&)>& counted,
               const std::function<QString(int, const BillRow&, const QString&)>& first,
               const std::function<QString(const QString&)>& more, int moreWidth)
{
    // Counts the rows printed and is not the stored SrNo, so gaps there do not show. Continuation
    // lines do not advance it.
    int serial = 1;
    for (const BillRow& r : rows) {
        // A moreWidth of zero or less means that the further pieces use the width of the first.
        QStringList pieces = NamePieces(r.name, width, moreWidth > 0 ? moreWidth : width);
        pager.Item(first(serial, r, pieces.takeFirst()));
        // Called after the first line has gone to the pager: while the pager handles that line,
        // the layout's totals still exclude this row, and from the continuation lines on they
        // include it.
        counted(r);
        for (const QString& piece : pieces)
            pager.Item(more(piece));
        ++serial;
    }
}

} // namespace printing::billtext
