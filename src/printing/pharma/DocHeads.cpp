/*
 * Builds the headings of invoices, challans and inward documents as lists of lines, reading the
 * bill it is given and the company settings in App::state() without changing either. Each of the
 * three public heading builders starts with Top, pairs the company and the party on the left with
 * references on the right through Row, Row42 and Left, and closes with the column labels between
 * two rules. The height depends on the title, the party's address and the length of the delivery
 * terms, so a caller that reserves room must count the returned lines.
 */
#include "printing/pharma/DocHeads.h"

#include "lib/AppState.h"
#include "printing/pharma/PharmaBill.h"

namespace printing::pharma {

namespace {

// The left block (two blanks, 38 columns, two blanks) and a right-hand label with its value.
QString Row(const QString& left, const char* label, const QString& value, const char* colon = ": ")
{
    // With a two-character colon the widths are 2 + 38 + 2 + 18 + 2 + 18 = 80, the length of the
    // rules around the heading.
    return B(2) + L(38, left) + B(2) + L(18, QString::fromLatin1(label)) + QString::fromLatin1(colon) + L(18, value);
}
// A right-hand entry with no left block.
QString Row42(const char* label, const QString& value, const char* colon = ": ")
{
    // The 42 blanks stand for the 2 + 38 + 2 of Row, so the labels stay in one column whether or
    // not there is text on the left.
    return B(42) + L(18, QString::fromLatin1(label)) + QString::fromLatin1(colon) + L(18, value);
}
// The left block alone.
QString Left(const QString& left)
{
    return B(2) + L(38, left);
}

// A date printed only beside the number it belongs to.
QString Dated(const PharmaBill& b, const char* no, const char* date)
{
    // The number is trimmed first, so one made up of blanks counts as missing and its date is left
    // out even if the bill has one.
    return b.SpText(no).trimmed().isEmpty() ? QString() : D(b.Sp(date));
}

QString CityPin(const QString& city, const QString& pin)
{
    return city + " - " + pin;
}

// The lines every heading opens with: an empty line, the title, the company's name and its
// first two address lines beside the document's number and date.
QStringList Top(const PharmaBill& b, const QString& title)
{
    const lib::AppState& s = App::state();
    // The list starts with one empty string, which is the empty line above the title. An empty
    // title adds no line at all, and the heading is then one line shorter.
    QStringList out{QString()};
    if (!title.isEmpty())
        out << title;
    out << Rule('-', 80) << SO + SI + B(2) + s.strCompName
        << DC2 + Row(s.strCompAdd1, "DocNo", b.SpText("DocPref") + " " + b.SpText("DocNo"))
        << Row(s.strCompAdd2, "Dated", D(b.Sp("DocDate")));
    return out;
}

QString DueDays(const PharmaBill& b)
{
    // A due-days value that is null or not a number converts to 0 and is printed as "0".
    return QString::number(b.Sp("DueDays").toInt());
}

QString Phone()
{
    const lib::AppState& s = App::state();
    return "Phone : " + s.strCompPhone + ", " + s.strCompPhone2;
}

QString CompanyCity()
{
    const lib::AppState& s = App::state();
    return CityPin(s.strCompCity, s.strCompPin);
}

// The terms of delivery: the first 18 characters beside the label, the rest on a line of its
// own after 50 blanks.
void Terms(const PharmaBill& b, const QString& left, QStringList& out)
{
    // The caller's left part must fill 42 columns for the label to line up with those of Row.
    // Terms of 25 characters put 18 beside the label and 7 on the second line; exactly 18 add no
    // second line. The rest is not wrapped, however long it is.
    const QString terms = b.SpText("TermsDelevary");
    out << left + L(18, QStringLiteral("Terms of Delivery")) + ": " + L(18, terms.left(18));
    if (terms.size() > 18)
        out << B(50) + terms.mid(18);
}

} // namespace

QString PlainColumns()
{
    return R(5, QStringLiteral(" Sr ")) + L(40, QStringLiteral("Particulars")) + R(7, QStringLiteral("Qty")) +
           R(12, QStringLiteral("Rate")) + R(13, QStringLiteral("Amount"));
}

QString CondensedColumns()
{
    // Widths and blanks add up to 119 columns. Item lines printed below must keep the same widths
    // to stand under their labels.
    return SI + L(4, QStringLiteral(" Sr ")) + L(40, QStringLiteral("Medicine Name")) + " " + L(4, QStringLiteral("Unit")) +
           " " + L(10, QStringLiteral("Batch No")) + " " + L(10, QStringLiteral("Exp. Date")) + " " +
           L(10, QStringLiteral("MRP Rate")) + " " + R(7, QStringLiteral("Qty")) + " " + R(6, QStringLiteral("Scm")) + " " +
           R(10, QStringLiteral("Rate")) + " " + R(10, QStringLiteral("Amount"));
}

QStringList InvoiceHead(const PharmaBill& b, const QString& title)
{
    const BillParty& party = b.Party();
    // The blanks and SO are joined on only when there is a title; otherwise the string would not
    // be empty and Top would print it as a line.
    QStringList out = Top(b, title.isEmpty() ? QString() : B(25) + SO + title);
    out << Row(CompanyCity(), "Delivery Note", b.SpText("DcNo") + " " + Dated(b, "DcNo", "DcDate"))
        << Row(Phone(), "Terms Of Payment", DueDays(b))
        << Rule('-', 40) + B(2) + L(18, QStringLiteral("Buyer's Order No")) + ":  " + L(18, b.SpText("PONo"))
        << Row(QStringLiteral("Consignee"), "Dated", Dated(b, "PONo", "PODate"))
        << Row(" M/s. " + party.name, "Dispatch Doc No", b.SpText("DispDocNo"));
    const QString dispDate = Dated(b, "DispDocNo", "DispDocDate");
    // Both branches add three lines with the same right-hand entries, so a missing address does
    // not change the height. With a title and short terms the heading has 18 lines, 19 when the
    // terms run over.
    if (party.hasDet) {
        out << Row(" " + party.add1, "Dated", dispDate) << Row(" " + party.add2, "Dispatch Through", b.SpText("DispThrough"))
            << Row(" " + CityPin(party.city, party.pin), "Destination", b.SpText("Destination"));
    } else {
        out << Row42("Dated", dispDate) << Row42("Dispatch Through", b.SpText("DispThrough"))
            << Row42("Destination", b.SpText("Destination"));
    }
    Terms(b, B(42), out);
    out << Rule('-', 80) << PlainColumns() << Rule('-', 80);
    return out;
}

QStringList ChallanHead(const PharmaBill& b, const QString& columns)
{
    const BillParty& party = b.Party();
    QStringList out = Top(b, B(25) + SO + QStringLiteral("DELIVERY CHALLAN"));
    out << Row(CompanyCity(), "Terms Of Payment", DueDays(b)) << Row(Phone(), "Buyer's Order No", b.SpText("PONo"))
        << Rule('-', 40) + B(2) + L(18, QStringLiteral("Dated")) + ": " + L(18, Dated(b, "PONo", "PODate"))
        << Row(QStringLiteral("Consignee"), "Dispatch Doc No", b.SpText("DispDocNo"))
        << Row(" M/s. " + party.name, "Dated", Dated(b, "DispDocNo", "DispDocDate"));
    // As in the invoice heading, both branches take equal room: two lines and then the terms. The
    // heading has 17 lines, or 18 with long terms.
    if (party.hasDet) {
        out << Row(" " + party.add1, "Dispatch Through", b.SpText("DispThrough"))
            << Row(" " + party.add2, "Destination", b.SpText("Destination"));
        // The city shares its line with the terms. Left gives 40 columns and the two blanks bring
        // it to the 42 that Terms needs.
        Terms(b, Left(" " + CityPin(party.city, party.pin)) + B(2), out);
    } else {
        out << Row42("Dispatch Through", b.SpText("DispThrough")) << Row42("Destination", b.SpText("Destination"), ":  ");
        Terms(b, B(42), out);
    }
    out << Rule('-', 80) << columns << Rule('-', 80);
    return out;
}

QStringList ReceiptHead(const PharmaBill& b, ReceiptKind kind, const QString& columns)
{
    // With an address row each kind comes to 17 lines. Without one a purchase has 15 and the other
    // two have 14, since here the address lines are dropped rather than replaced by blanks, except
    // where a purchase prints its bill date.
    const BillParty& party = b.Party();
    // A kind other than Purchase and Grn falls through to the sales return title.
    const QString title = kind == ReceiptKind::Purchase ? B(25) + SO + QStringLiteral("PURCHASE VOUCHER")
                          : kind == ReceiptKind::Grn    ? B(23) + SO + QStringLiteral("GOODS RECEIVED NOTE")
                                                        : B(25) + SO + QStringLiteral("SALES RETURN");
    QStringList out = Top(b, title);
    const QString name = " M/s. " + party.name;
    if (kind == ReceiptKind::Purchase) {
        out << Row(CompanyCity(), "GRN No & Date", b.SpText("DcNo") + " " + Dated(b, "DcNo", "DcDate"))
            << Row(Phone(), "Terms Of Payment", DueDays(b))
            << Rule('-', 40) + B(2) + L(18, QStringLiteral("Order No")) + ": " + L(18, b.SpText("PONo"))
            << Row(QStringLiteral("Consignee"), "Dated", Dated(b, "PONo", "PODate"))
            << Row(name, "Party Bill No", b.SpText("BillNo"));
        const QString billDate = Dated(b, "BillNo", "BillDate");
        // The party's bill date has to appear even when there is no address to put beside it,
        // hence the Row42 variant.
        out << (party.hasDet ? Row(" " + party.add1, "Dated", billDate) : Row42("Dated", billDate));
    } else {
        out << Row(CompanyCity(), "Terms Of Payment", DueDays(b));
        // The sales return has no order fields but writes the same two left-hand lines, phone and
        // short rule, so both kinds stay equally tall.
        if (kind == ReceiptKind::Grn)
            out << Row(Phone(), "Order No", b.SpText("PONo"))
                << Rule('-', 40) + B(2) + L(18, QStringLiteral("Dated")) + ": " + L(18, Dated(b, "PONo", "PODate"));
        else
            out << Left(Phone()) << Rule('-', 40);
        out << Left(QStringLiteral("Consignee")) << Left(name);
        // Only the first address line belongs in this branch, because a purchase has already
        // printed it beside the bill date. The remaining two are common to all kinds and follow
        // below.
        if (party.hasDet)
            out << Left(" " + party.add1);
    }
    if (party.hasDet)
        out << Left(" " + party.add2) << Left(" " + CityPin(party.city, party.pin));
    out << Rule('-', 80) << columns << Rule('-', 80);
    return out;
}

} // namespace printing::pharma
