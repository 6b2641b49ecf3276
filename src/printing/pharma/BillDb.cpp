// The plain text bill (code "1", page file pur.txt): 80 columns in normal pitch, no margins and
// no page turn; the heading, an item area of at least 25 lines and the 20-line footer follow
// each other once however long the bill is.

#include "printing/pharma/BillDb.h"

#include "lib/AppState.h"
#include "printing/pharma/PharmaBill.h"

namespace printing::pharma {

namespace {

constexpr int kItemArea = 25;

class BillDb {
public:
    explicit BillDb(const BillToPrint& bill) : b_(bill) {}

    bool Print()
    {
        if (!b_.Open(QStringLiteral("pur.txt"), {7, 93, 210}, kTextPageLines, false))
            return false;
        InvHead();
        DocLines();
        InvFoot();
        return b_.Send();
    }

private:
    // The two-column block: the left text in 38 columns between blanks, a label and its value.
    static QString Row(const QString& left, const char* label, const QString& value, const char* colon = ": ")
    {
        return B(2) + L(38, left) + B(2) + L(18, QString::fromLatin1(label)) + QString::fromLatin1(colon) + L(18, value);
    }
    static QString Row42(const char* label, const QString& value)
    {
        return B(42) + L(18, QString::fromLatin1(label)) + ": " + L(18, value);
    }
    QString Dated(const char* no, const char* date) const
    {
        return b_.SpText(no).trimmed().isEmpty() ? QString() : D(b_.Sp(date));
    }

    void InvHead()
    {
        const lib::AppState& s = App::state();
        const BillParty& party = b_.Party();
        b_.Out();
        if (b_.DocId() == 7)
            b_.Out(B(25) + SO + QStringLiteral("SALES INVOICE"));
        b_.Out(Rule('-', 80));
        b_.Out(SO + SI + B(2) + s.strCompName);
        b_.Out(DC2 + Row(s.strCompAdd1, "DocNo", b_.SpText("DocPref") + " " + b_.SpText("DocNo")));
        b_.Out(Row(s.strCompAdd2, "Dated", D(b_.Sp("DocDate"))));
        b_.Out(Row(s.strCompCity + " - " + s.strCompPin, "Delivery Note", b_.SpText("DcNo") + " " + Dated("DcNo", "DcDate")));
        b_.Out(Row("Phone : " + s.strCompPhone + ", " + s.strCompPhone2, "Terms Of Payment", QString::number(b_.Sp("DueDays").toInt())));
        b_.Out(Rule('-', 40) + B(2) + L(18, QStringLiteral("Buyer's Order No")) + ":  " + L(18, b_.SpText("PONo")));
        b_.Out(Row(QStringLiteral("Consignee"), "Dated", Dated("PONo", "PODate")));
        b_.Out(Row(" M/s. " + party.name, "Dispatch Doc No", b_.SpText("DispDocNo")));
        const QString dispDate = Dated("DispDocNo", "DispDocDate");
        if (party.hasDet) {
            b_.Out(Row(" " + party.add1, "Dated", dispDate));
            b_.Out(Row(" " + party.add2, "Dispatch Through", b_.SpText("DispThrough")));
            b_.Out(Row(" " + party.city + " - " + party.pin, "Destination", b_.SpText("Destination")));
        } else {
            b_.Out(Row42("Dated", dispDate));
            b_.Out(Row42("Dispatch Through", b_.SpText("DispThrough")));
            b_.Out(Row42("Destination", b_.SpText("Destination")));
        }
        const QString terms = b_.SpText("TermsDelevary");
        b_.Out(Row42("Terms of Delivery", terms.left(18)));
        if (terms.size() > 18)
            b_.Out(B(50) + terms.mid(18));
        b_.Out(Rule('-', 80));
        b_.Out(R(5, QStringLiteral(" Sr ")) + L(40, QStringLiteral("Particulars")) + R(7, QStringLiteral("Qty")) +
               R(12, QStringLiteral("Rate")) + R(13, QStringLiteral("Amount")));
        b_.Out(Rule('-', 80));
    }

    void DocLines()
    {
        int lines = 0;
        for (const BillLine& l : b_.Lines()) {
            b_.Out(B(2) + L(2, QString::number(l.srNo)) + " " + L(40, l.prdName.left(40)) + R(7, N(l.qty)) + R(12, N(l.rate)) +
                   R(13, N(l.amount)));
            ++lines;
            const QString rest = l.prdName.mid(40);
            if (!rest.isEmpty())
                for (const QString& piece : WrapText(rest, 38)) {
                    b_.Out(B(6) + L(38, piece));
                    ++lines;
                }
            totQty_ += l.qty;
        }
        for (int i = lines; i < kItemArea; ++i)
            b_.Out();
        b_.Out(Rule('-', 80));
    }

    void InvFoot()
    {
        const lib::AppState& s = App::state();
        const QString words = b_.NetWords();
        b_.Out(R(45, QStringLiteral("Total : ")) + R(7, N(totQty_)) + R(12, QStringLiteral("Gross : ")) + R(13, N(b_.Gross())));
        b_.Out(Rule('-', 80));
        const auto charge = [](const QString& left, const char* label, double value) {
            return L(45, left) + L(18, QString::fromLatin1(label)) + R(14, N(value));
        };
        b_.Out(charge(QStringLiteral("  Amount Chargable (In Words)"), "  Discount Value", b_.SpNum("DiscVal")));
        b_.Out(charge("  " + words.left(43), "  Sales Tax Value", b_.SpNum("STaxVal")));
        b_.Out(charge("   " + words.mid(43, 42), "  Add Other Value", b_.SpNum("AddOthVal")));
        b_.Out(charge("   " + words.mid(85), "  Less Other Val", b_.SpNum("LessOthVal")));
        b_.Out(L(45, QStringLiteral("  Received in good condition")) + Rule('-', 33));
        b_.Out(B(45) + L(18, QStringLiteral("  Net Amount")) + R(14, N(b_.Net())));
        b_.Out(Rule('-', 80));
        for (const char* text : {"  Once sold will not be taken back. 24% interest p.a. after",
                                 "  30 days of due date. Warranty void if cheque bounces ",
                                 "  or signature removed from our product. "})
            b_.Out(SI + QString::fromLatin1(text));
        b_.Out(SI + "  Local Sales tax No. : " + s.strCompSSTNo);
        b_.Out(SI + "  Inter State Sales tax No. : " + s.strCompCSTNo);
        for (const char* text : {"  Declaration : ", "  We declare that this invoice shows the actual price of",
                                 "  the goods described and that all particulars are true and correct"})
            b_.Out(SI + QString::fromLatin1(text));
        b_.Out(DC2 + B(2) + L(45, "Subject to " + s.strCompCity + " Jurisdiction") + R(35, QStringLiteral("Authorised Signatory  ")));
        b_.Out(DC2 + B(2) + R(80, s.strCompName + B(2)));
        b_.Out(Rule('-', 80));
    }

    PharmaBill b_;
    double totQty_ = 0;
};

} // namespace

bool PrintBillDb(const BillToPrint& bill)
{
    return BillDb(bill).Print();
}

} // namespace printing::pharma
