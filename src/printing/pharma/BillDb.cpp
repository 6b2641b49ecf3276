// The plain text bill (code "1", page file pur.txt): 80 columns in normal pitch, no margins and
// no page turn; the heading, an item area of at least 25 lines and the footer follow each other
// once however long the bill is. Invoices, purchases, goods received notes, challans and returns,
// standard and pharma, each with its own heading; the notes and challans with the short footer.

#include "printing/pharma/BillDb.h"

#include "lib/AppState.h"
#include "lib/DocIds.h"
#include "printing/pharma/DocHeads.h"
#include "printing/pharma/PharmaBill.h"

#include <functional>
#include <optional>

namespace printing::pharma {

namespace {

// The least number of lines between heading and footer; a longer bill takes more and is not cut.
constexpr int kItemArea = 25;

// Prints one bill in a fixed order: Open, heading, item lines, footer, Send. DocLines has to run
// before either footer, because it adds up the quantity that both of them print.
class BillDb {
public:
    explicit BillDb(const BillToPrint& bill) : b_(bill) {}

    bool Print()
    {
        const std::optional<Sections> sections = SectionsOf(b_.DocId());
        // A type without sections is refused by Open with its box.
        const QString file = QStringLiteral("pur.txt");
        // The types are passed to Open as the list it accepts; a type without sections passes an
        // empty list. The sections are read right after this without another check, so the code
        // below relies on Open returning false for the empty list.
        if (!(sections ? b_.Open(file, {b_.DocId()}, kTextPageLines, false) : b_.Open(file, {}, kTextPageLines, false)))
            return false;
        for (const QString& line : sections->head(b_))
            b_.Out(line);
        DocLines();
        if (sections->foot == Foot::Invoice)
            InvFoot();
        else
            ChallanFoot();
        return b_.Send();
    }

private:
    enum class Foot { Invoice, Challan };
    struct Sections {
        // Returns the heading's lines instead of writing them; Print sends them out one by one.
        std::function<QStringList(const PharmaBill&)> head;
        // Entries that name no footer get the invoice one; only the goods received notes and
        // challans name theirs.
        Foot foot = Foot::Invoice;
    };

    // The sections of each type the layout prints: the standard documents and the pharma
    // documents of the same kind alike.
    static std::optional<Sections> SectionsOf(int docId)
    {
        using lib::doc::kChallan, lib::doc::kGrn, lib::doc::kPurchase, lib::doc::kPurchaseReturn, lib::doc::kSalesReturn;
        // The title is copied into the returned lambda, which is called after SectionsOf has
        // returned and this helper is gone.
        const auto invoice = [](const char* title) {
            return [t = QString::fromLatin1(title)](const PharmaBill& b) { return InvoiceHead(b, t); };
        };
        // The kind is captured by value for the same reason: a reference to the parameter would
        // dangle by the time Print calls the heading.
        const auto receipt = [](ReceiptKind kind) {
            return [kind](const PharmaBill& b) { return ReceiptHead(b, kind, PlainColumns()); };
        };
        switch (docId) {
        case lib::doc::kStdSales:
            return Sections{invoice("SALES INVOICE")};
        case lib::doc::kStdPurchaseReturn:
        case kPurchaseReturn:
            return Sections{invoice("PURCHASE RETURN")};
        case lib::doc::kWholesale:
        case lib::doc::kRetail:
            return Sections{invoice("")};
        case lib::doc::kStdPurchase:
        case kPurchase:
            return Sections{receipt(ReceiptKind::Purchase)};
        case lib::doc::kStdGrn:
        case kGrn:
            return Sections{receipt(ReceiptKind::Grn), Foot::Challan};
        case lib::doc::kStdSalesReturn:
        case kSalesReturn:
            return Sections{receipt(ReceiptKind::SalesReturn)};
        case lib::doc::kStdChallan:
        case kChallan:
            return Sections{[](const PharmaBill& b) { return ChallanHead(b, PlainColumns()); }, Foot::Challan};
        default:
            return std::nullopt;
        }
    }

    void DocLines()
    {
        // Counts printed lines, not items, so wrapped names use up the item area too.
        int lines = 0;
        for (const BillLine& l : b_.Lines()) {
            // The number and name fill the first 45 columns (2 + 2 + 1 + 40), then come quantity
            // 7, rate 12 and amount 13, 77 in all. The total line of both footers repeats these
            // widths to stand under the same columns.
            b_.Out(B(2) + L(2, QString::number(l.srNo)) + " " + L(40, l.prdName.left(40)) + R(7, N(l.qty)) + R(12, N(l.rate)) +
                   R(13, N(l.amount)));
            ++lines;
            // A name of 60 characters prints 40 on the item's line and the other 20 below it.
            // Further lines start at column 6, one past the name's own start, and end at 44, still
            // inside the name column.
            const QString rest = l.prdName.mid(40);
            if (!rest.isEmpty())
                for (const QString& piece : WrapText(rest, 38)) {
                    b_.Out(B(6) + L(38, piece));
                    ++lines;
                }
            totQty_ += l.qty;
        }
        // Fills up with blank lines: 21 printed lines get 4 more, while 25 or more get none and
        // the footer simply moves down.
        for (int i = lines; i < kItemArea; ++i)
            b_.Out();
        b_.Out(Rule('-', 80));
    }

    void InvFoot()
    {
        const lib::AppState& s = App::state();
        // The widths leave room for the indents below: 2 + 43 and 3 + 42 both make the 45 columns
        // of the left half. Three entries are read, however short the amount in words is.
        const QStringList words = WordLines(b_.NetWords(), {43, 42, 42});
        b_.Out(R(45, QStringLiteral("Total : ")) + R(7, N(totQty_)) + R(12, QStringLiteral("Gross : ")) + R(13, N(b_.Gross())));
        b_.Out(Rule('-', 80));
        // One line of the charges: text on the left in 45 columns, then label 18 and value 14,
        // which ends at column 77 like the amounts above.
        const auto charge = [](const QString& left, const char* label, double value) {
            return L(45, left) + L(18, QString::fromLatin1(label)) + R(14, N(value));
        };
        b_.Out(charge(QStringLiteral("  Amount Chargable (In Words)"), "  Discount Value", b_.SpNum("DiscVal")));
        b_.Out(charge("  " + words[0], "  Sales Tax Value", b_.SpNum("STaxVal")));
        b_.Out(charge("   " + words[1], "  Add Other Value", b_.SpNum("AddOthVal")));
        b_.Out(charge("   " + words[2], "  Less Other Val", b_.SpNum("LessOthVal")));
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
        Signature(s);
    }

    // The goods received note's and the challan's footer: the lines' total, the net in words.
    void ChallanFoot()
    {
        const lib::AppState& s = App::state();
        // With indents of 2 and 3 the words take at most 68 of the 70 columns they are set in.
        const QStringList words = WordLines(b_.NetWords(), {65, 65, 65});
        b_.Out(R(45, QStringLiteral("Total : ")) + R(7, N(totQty_)) + R(12, QStringLiteral("Net Amount : ")) + R(13, N(b_.Gross())));
        b_.Out(Rule('-', 80));
        b_.Out(L(70, QStringLiteral("  Amount Chargable (In Words)")));
        b_.Out(L(70, "  " + words[0]));
        b_.Out(L(70, "   " + words[1]));
        b_.Out(LeftFill(70, "   " + words[2]));
        b_.Out(L(70, QStringLiteral("  Received in good condition")));
        b_.Out(Rule('-', 80));
        for (int i = 0; i < 4; ++i)
            b_.Out();
        Signature(s);
    }

    void Signature(const lib::AppState& s)
    {
        // DC2 returns to normal pitch, since the invoice footer's last lines before this one are
        // set condensed with SI.
        b_.Out(DC2 + B(2) + L(45, "Subject to " + s.strCompCity + " Jurisdiction") + R(35, QStringLiteral("Authorised Signatory  ")));
        b_.Out(DC2 + B(2) + R(80, s.strCompName + B(2)));
        b_.Out(Rule('-', 80));
    }

    PharmaBill b_;
    // Sum of the item quantities, complete only after DocLines; it is not reset, so one object
    // prints one bill.
    double totQty_ = 0;
};

} // namespace

// A fresh object for each call starts the quantity total at zero. False when Open refuses the bill
// or Send fails.
bool PrintBillDb(const BillToPrint& bill)
{
    return BillDb(bill).Print();
}

} // namespace printing::pharma
