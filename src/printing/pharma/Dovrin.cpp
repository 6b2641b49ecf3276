// The Dovrin retail bills: 8x6 (code "5", Dovrin8X6.txt, 80 normal or 132 condensed columns) and
// 5x6 (code "6", Dovrin5X6.txt, 50 normal or 81 condensed columns). Both carry the patient and
// the doctor in the heading, the payment term beside the bill number, manufacturer and expiry
// columns, and a 9-line footer; 11 heading and 9 footer lines on every page.

#include "printing/pharma/Dovrin.h"

#include "lib/AppState.h"
#include "lib/LibFun01.h"
#include "printing/pharma/PhBill8X6.h"
#include "printing/pharma/PharmaBill.h"

namespace printing::pharma {

namespace {

// What the two sizes share: the doctor, the payment term, the full name of a product.
class Dovrin {
public:
    explicit Dovrin(const BillToPrint& bill) : b_(bill) {}
    virtual ~Dovrin() = default;

    // Runs the whole bill for either size; the derived class supplies the heading, the item lines,
    // the footer and the rule width through the virtual methods. The doctor and the payment term
    // are read once, after Open has succeeded and before PrintInvoice, because InvHead prints both
    // on each page.
    bool Print(const char* fileName)
    {
        if (!b_.Open(QString::fromLatin1(fileName), {93, 210}))
            return false;
        b_.pager().bottomMarginLine = DC2;
        drName_ = DoctorName();
        memoType_ = b_.Party().cash ? QStringLiteral("CASH") : QStringLiteral("CREDIT");
        // The 20 is 11 heading lines and 9 footer lines. Both derived classes must keep to these
        // counts, and PageEnd writes 9 lines too, so that a turned page and the last page have the
        // same length.
        return b_.PrintInvoice({20, [this] { InvHead(); }, [this](const BillLine& l) { return ItemLines(l); },
                                [this] { PageEnd(); }, [this] { return BroughtForward(); }, [this] { InvFoot(); }});
    }

protected:
    virtual void InvHead() = 0;
    virtual QStringList ItemLines(const BillLine& l) const = 0;
    virtual void InvFoot() = 0;
    virtual int RuleWidth() const = 0;

    // The doctor's account named by SP.IssTime, else the name typed (SP.VehNo).
    QString DoctorName() const
    {
        // Text that is empty or not a number converts to 0 and leads to the typed name below. With
        // "17" in the field the name is looked up as account 17 instead, and VehNo is not read.
        const auto drId = std::int32_t(b_.SpText("IssTime").toInt());
        if (drId != 0)
            return lib::GetScalarOrThrow(App::state().cnMaster, QStringLiteral("Select ActName from ActMst where ActId = ?"), {drId})
                .value()
                .toString();
        return b_.SpText("VehNo");
    }
    // Both sizes take the first line and the continuation from this one string, so the cut between
    // them cannot drop or repeat a character.
    static QString FullName(const BillLine& l) { return PartsName(l, true); }
    // Trimmed and given back a single blank, so the colon the footers add stands one blank after
    // the label whatever padding it came with.
    QString TaxLabelDovrin() const { return TaxLabel(b_.SpText("STaxType")).trimmed() + " "; }

    // Closes a page that is followed by another: the carried-forward line between two rules, five
    // empty lines and the page number, 3 + 5 + 1 = 9, as many as InvFoot. Only the rules follow
    // the paper size.
    void PageEnd()
    {
        const RunningTotals& t = b_.Totals();
        b_.Out(DC2 + Rule('-', RuleWidth()));
        // The quantity begins after 100 columns and the amount after 100 + 8 + 12 = 120, which is
        // where the 8x6 item line puts them.
        b_.Out(SI + R(100, QStringLiteral(" C/F   ")) + R(8, N(t.qty)) + B(12) + R(12, N(t.amount)));
        b_.Out(DC2 + Rule('-', RuleWidth()));
        for (int i = 0; i < 5; ++i)
            b_.Out();
        b_.Out(SI + B(45) + R(57, "Page No " + QString::number(b_.pager().Page())) + DC2);
    }
    // Hands its line back for PrintInvoice to place, while PageEnd writes its own lines directly.
    // Its totals are read at the moment of the call, so they cover what has been counted up to
    // then.
    QString BroughtForward() const
    {
        const RunningTotals& t = b_.Totals();
        return Carried134(" B/F ", t.qty, t.free, t.amount);
    }

    PharmaBill b_;
    // Both strings stay empty until Print fills them, so InvHead must not run before that.
    QString drName_;
    QString memoType_;
};

// The wide form: headings in 80 normal columns, item lines in 132 condensed ones. Lines change
// between the two with SI and DC2, so a line moved elsewhere may need its own code in front.
class Dovrin8X6 : public Dovrin {
public:
    using Dovrin::Dovrin;

private:
    int RuleWidth() const override { return 80; }

    void InvHead() override
    {
        const lib::AppState& s = App::state();
        b_.Out(Rule('-', 80));
        b_.Out(SO + SI + " " + s.strCompName);
        b_.Out(DC2 + " " + L(32, s.strCompAdd1) + B(2) + L(17, "Inv. No:" + b_.DocNoText()) + " " +
               L(15, "Date:" + D(b_.Sp("DocDate"))) + " " + L(11, "TERM:" + memoType_));
        // The 45 columns span the three fields of the line above, 17 + 1 + 15 + 1 + 11, so both
        // lines end at column 80.
        b_.Out(" " + L(32, s.strCompAdd2) + B(2) + L(45, "Pat Name: " + b_.SpText("TPTName")));
        b_.Out(" " + L(32, s.strCompCity + " - " + s.strCompPin) + B(2) + L(45, "Dr. Name: " + drName_));
        b_.Out(" " + L(32, "Phone : " + s.strCompPhone + ", " + s.strCompPhone2));
        b_.Out(" " + SI + L(58, s.strCompSSTNo + " " + s.strCompCSTNo));
        b_.Out(DC2 + " " + SI + L(58, "DL No.: " + s.strCompExRegNo) + " " + B(30) + L(30, "DEL/TRP.: " + b_.SpText("DispThrough")));
        b_.Out(DC2 + Rule('-', 80));
        b_.Out(SI + B(2) + L(5, QStringLiteral("Sr No")) + " " + L(7, QStringLiteral("MFR BY")) + " " +
               L(50, QStringLiteral("Medicine Name")) + " " + L(6, QStringLiteral("Unit")) + " " + L(14, QStringLiteral("Batch No")) +
               " " + L(10, QStringLiteral("Exp.Date")) + " " + R(8, QStringLiteral("Qty")) + " " + R(10, QStringLiteral("Rate")) + " " +
               R(12, QStringLiteral("Amount")));
        b_.Out(DC2 + Rule('-', 80));
    }

    QStringList ItemLines(const BillLine& l) const override
    {
        // The name is kept whole because its first 50 characters go into the column and the rest
        // is taken from position 50 below.
        const QString name = FullName(l);
        // The unit is cut to 6 characters for a line with a product and to 5 without one, and the
        // batch to 10 inside a column of 14. The columns keep their width, so the figures to the
        // right do not move.
        QStringList lines{SI + B(2) + R(5, QString::number(l.srNo) + " ") + " " + L(7, Maker(l, 7)) + " " + L(50, name) + " " +
                          L(6, l.unitSName.left(l.hasProduct ? 6 : 5)) + " " + L(14, l.batch.left(10)) + " " +
                          L(10, ExpiryAs(l.expiry, QStringLiteral("MM/yyyy"))) + " " + R(8, N(l.qty)) + " " + R(10, N(l.rate)) +
                          " " + R(12, N(l.amount))};
        // The name column covers 16 to 66, and a continuation of 18 blanks and 48 characters ends
        // at the same 66. A name of 120 characters leaves 70 to wrap; one of 50 or fewer adds no
        // line.
        const QString rest = name.mid(50);
        if (!rest.isEmpty())
            for (const QString& piece : WrapText(rest, 48))
                lines << B(18) + L(48, piece);
        return lines;
    }

    // Must write exactly nine lines. The round-off takes the place of a rule instead of adding a
    // line, and the three lines of words are printed even when the amount is short. Its 25 leading
    // blanks match the 1 + 12 + 10 + 2 columns before "Less Other".
    void InvFoot() override
    {
        const lib::AppState& s = App::state();
        const RunningTotals& t = b_.Totals();
        // The first piece is shorter because it shares its line with the "In Words" label. The
        // code below reads entries 0 to 2, so the list of widths must keep three values.
        const QStringList words = WordLines(b_.NetWords(), {45, 76, 76});
        b_.Out(DC2 + Rule('-', 80));
        b_.Out(DC2 + " " + L(10, QStringLiteral("Discount")) + ": " + R(10, N(b_.SpNum("DiscVal"))) + B(2) + L(10, TaxLabelDovrin()) +
               ": " + R(10, N(b_.SpNum("STaxVal"))) + B(2) + SI + R(15, QStringLiteral("  Total:  ")) + R(9, N(t.qty)) + B(12) +
               R(12, N(t.amount)));
        b_.Out(DC2 + " " + L(12, QStringLiteral("Add Other: ")) + R(10, N(b_.SpNum("AddOthVal"))) + B(2) +
               L(12, QStringLiteral("Less Other: ")) + R(10, N(b_.SpNum("LessOthVal"))) + B(2) + L(12, QStringLiteral("Net Amount: ")) +
               R(16, N(b_.Net())));
        // The round-off under "Less Other", in place of the rule.
        b_.Out(b_.RoundOffOr(DC2 + B(25), L(12, QStringLiteral("Round Off: ")), 10, DC2 + Rule('-', 80)));
        b_.Out("  Amount Chargable (In Words) : " + L(47, words[0]));
        b_.Out(B(2) + L(76, words[1]));
        b_.Out(B(2) + LeftFill(76, words[2]));
        b_.Out(B(2) + SI + L(45, "Subject to " + s.strCompCity + " Jurisdiction") + B(2) + DC2 + R(50, s.strCompName + B(2)));
        b_.Out(DC2 + Rule('-', 80));
    }
};

// The narrow form: rules of 50 normal columns over text in 81 condensed ones. It has the same 11
// heading and 9 footer lines as the wide form, which is why the shared Print can use one count for
// both.
class Dovrin5X6 : public Dovrin {
public:
    using Dovrin::Dovrin;

private:
    static constexpr int kIndent = 2;
    int RuleWidth() const override { return 50; }
    // Starts a condensed line with the common indent. The rules are written after DC2, so the
    // condensed lines that follow have to ask for SI again.
    static QString In() { return SI + B(kIndent); }

    void InvHead() override
    {
        const lib::AppState& s = App::state();
        b_.Out(Rule('-', 50));
        b_.Out(SO + SI + " " + s.strCompName);
        b_.Out(In() + L(32, s.strCompAdd1) + B(2) + L(17, "Inv. No:" + b_.DocNoText()) + " " + L(15, "Date:" + D(b_.Sp("DocDate"))) +
               " " + L(11, "TERM:" + memoType_));
        // Here too 45 covers the number, date and term above it, and with the indent both lines
        // are 81 columns wide.
        b_.Out(In() + L(32, s.strCompAdd2) + B(2) + L(45, "Pat Name: " + b_.SpText("TPTName")));
        b_.Out(In() + L(32, s.strCompCity + " - " + s.strCompPin) + B(2) + L(45, "Dr. Name: " + drName_));
        b_.Out(In() + L(32, "Phone : " + s.strCompPhone + ", " + s.strCompPhone2));
        b_.Out(In() + L(78, s.strCompSSTNo + " " + s.strCompCSTNo));
        b_.Out(In() + L(40, "DL No.: " + s.strCompExRegNo) + " " + B(8) + L(30, "DEL/TRP.: " + b_.SpText("DispThrough")));
        b_.Out(DC2 + Rule('-', 50));
        b_.Out(In() + L(4, QStringLiteral("SrNo")) + " " + L(6, QStringLiteral("MFR BY")) + " " + L(20, QStringLiteral("Medicine Name")) +
               " " + L(4, QStringLiteral("Unit")) + " " + L(8, QStringLiteral("Batch No")) + " " + L(7, QStringLiteral("Exp.Dt")) + " " +
               R(5, QStringLiteral("Qty")) + " " + R(8, QStringLiteral("Rate")) + " " + R(9, QStringLiteral("Amount")));
        b_.Out(DC2 + Rule('-', 50));
    }

    QStringList ItemLines(const BillLine& l) const override
    {
        // Columns and blanks add up to 81 with the two-blank indent. The cuts are tighter than on
        // the wide form: 20 characters of the name, 4 of the unit and 8 of the batch.
        const QString name = FullName(l);
        QStringList lines{In() + R(4, QString::number(l.srNo) + " ") + " " + L(6, Maker(l, 6)) + " " + L(20, name) + " " +
                          L(4, l.unitSName.left(4)) + " " + L(8, l.batch.left(8)) + " " +
                          L(7, ExpiryAs(l.expiry, QStringLiteral("MM/yyyy"))) + " " + R(5, N(l.qty)) + " " + R(8, N(l.rate)) + " " +
                          R(9, N(l.amount))};
        // The name column ends at 14 + 20 = 34, and so does a continuation: indent 2, blanks 14,
        // text 18. A name of 45 characters leaves 25 for wrapping.
        const QString rest = name.mid(20);
        if (!rest.isEmpty())
            for (const QString& piece : WrapText(rest, 18))
                lines << In() + B(14) + L(18, piece);
        return lines;
    }

    // Nine lines again, with the round-off replacing a rule. Its indent of 2 + 23 equals the 2 +
    // 12 + 10 + 1 columns before "Less Other", so a change to the widths of that line must be
    // carried over.
    void InvFoot() override
    {
        const lib::AppState& s = App::state();
        const RunningTotals& t = b_.Totals();
        const QStringList words = WordLines(b_.NetWords(), {45, 76, 76});
        b_.Out(DC2 + Rule('-', 50));
        b_.Out(In() + L(12, QStringLiteral("Discount: ")) + R(10, N(b_.SpNum("DiscVal"))) + " " + L(12, TaxLabelDovrin() + ": ") +
               R(10, N(b_.SpNum("STaxVal"))) + " " + R(8, QStringLiteral(" Total: ")) + R(5, N(t.qty)) + B(10) + R(9, N(t.amount)));
        // DC2 comes just before the net amount, so that this figure alone on the line is in normal
        // pitch.
        b_.Out(In() + L(12, QStringLiteral("Add Other: ")) + R(10, N(b_.SpNum("AddOthVal"))) + " " + L(12, QStringLiteral("Less Other: ")) +
               R(10, N(b_.SpNum("LessOthVal"))) + " " + L(12, QStringLiteral(" Net Amount: ")) + B(2) + DC2 + R(10, N(b_.Net())));
        // The round-off under "Less Other", in place of the rule.
        b_.Out(b_.RoundOffOr(In() + B(23), L(12, QStringLiteral("Round Off: ")), 10, DC2 + Rule('-', 50)));
        b_.Out(In() + " Amount Chargable (In Words) : " + L(47, words[0]));
        b_.Out(In() + " " + L(76, words[1]));
        b_.Out(In() + " " + LeftFill(76, words[2]));
        b_.Out(In() + " " + L(35, "Subject to " + s.strCompCity + " Jurisdiction") + B(2) + R(40, s.strCompName + B(2)));
        b_.Out(DC2 + Rule('-', 50));
    }
};

} // namespace

bool PrintDovrin8X6(const BillToPrint& bill)
{
    // The temporary object lives until Print returns, which keeps the callbacks that capture it
    // valid for the whole run.
    return Dovrin8X6(bill).Print("Dovrin8X6.txt");
}

bool PrintDovrin5X6(const BillToPrint& bill)
{
    return Dovrin5X6(bill).Print("Dovrin5X6.txt");
}

} // namespace printing::pharma
