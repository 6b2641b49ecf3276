/*
 * Prints a sales bill or return either with a full heading and ruled foot or as bare values placed
 * for a ready-made form. PrintSal8X6Tovasco chooses by document type and variant, then RunBillText
 * calls Print on a short-lived Tovasco object. Print prepares the texts, writes the first heading,
 * passes the rows to WriteRows, works out the net and picks the foot. Both formats share the
 * page-turn callbacks and the running totals that the row counter feeds.
 */
#include "printing/sales/PrintTovasco.h"

#include "lib/AppState.h"
#include "lib/LibFun01.h"
#include "lib/PrintCaptions.h"
#include "platform/ui/MsgBox.h"
#include "printing/sales/BillText.h"
#include "printing/sales/Print8X6Disc.h"
#include "printing/text/mdlTextPrint.h"

namespace printing {

namespace tovasco {

using namespace billtext;

QString Heading()
{
    return kDC2 + QStringLiteral("Sr ") + L(29, QStringLiteral("PARTICULARS")) + B(1) + R(6, QStringLiteral("QTY")) +
           QStringLiteral("  ") + L(5, QStringLiteral("UNIT")) + B(1) + R(6, QStringLiteral("RATE")) + R(7, QStringLiteral("Disc%")) +
           B(1) + R(7, QStringLiteral("Disc")) + R(11, QStringLiteral("AMOUNT"));
}

QString SumLine(const QString& label, double qty, double amount)
{
    return R(35, label) + R(7, N(qty)) + B(24) + R(12, N(amount));
}

class Tovasco {
public:
    // bill_ comes from the type stored in the document, not from the docId passed to the entry
    // function; a type other than 7 prints as a return.
    Tovasco(BillPrint& p, bool form) : p_(p), pager_(p.pager), doc_(p.doc), form_(form), bill_(p.doc.docId == 7) {}

    void Print()
    {
        lib::AppState& s = App::state();
        const Margins& m = pager_.margins();
        // 21 is the 8 heading lines plus the 13 of Foot. PageStart also prints 8 and PageEnd 13 (3
        // printed, 9 blank, 1 printed), so the pages of the standard format come out equal; a line
        // added to one needs its match in the others and here.
        pager_.SetFixedLines(m.top + m.bottom + 21);
        pager_.onPageEnd = [this] { PageEnd(); };
        pager_.onPageStart = [this] { PageStart(); };
        party_ = ActName(bill_ ? doc_.cntId : doc_.act1Id);
        address_ = lib::GetScalarOrThrow(s.cnMaster, QStringLiteral("Select MAdd1 from ActDet where ActId = ?"),
                                         {doc_.cntId > 0 ? doc_.cntId : doc_.act1Id})
                       .toString();
        // Only a bill looks up the group of act1Id; a type other than CASH, an empty one included,
        // gives a credit memo.
        title_ = !bill_ ? QStringLiteral("Sales Return")
                 : GroupTypeOfAccount(doc_.act1Id) == QLatin1String("CASH") ? QStringLiteral("CASH MEMO")
                                                                           : QStringLiteral("CREDIT MEMO");
        const lib::FooterCaptions caps = lib::ReadFooterCaptions(s.cnSetting, s.intNewId, 7);
        addCaption_ = caps[1];
        lessCaption_ = caps[2];
        nameLine_ = WideName(s.strCompName, 78);
        cityLine_ = kDC2 + C(78, s.strCompCity +
                                     (s.strCompPhone.isEmpty() ? QString() : QStringLiteral("  Ph : ") + s.strCompPhone) +
                                     QStringLiteral(", ") + s.strCompPhone2);
        pager_.TopMargin();
        if (form_) {
            Fixed(B(8) + L(34, party_.left(35)) + B(35) + L(15, doc_.BillNo()));
            Fixed(B(8) + L(34, address_) + B(35) + D(doc_.date));
            Fixed(QString());
            Fixed(QString());
        } else {
            Fixed(C(78, title_));
            Fixed(nameLine_);
            Fixed(cityLine_);
            Fixed(QStringLiteral(" Customer: ") + L(34, party_.left(35)) + B(8) + QStringLiteral(" Bill No.: ") + L(15, doc_.BillNo()));
            Fixed(B(11) + L(40, address_) + B(7) + QStringLiteral(" Date: ") + D(doc_.date));
            Fixed(Rule());
            Fixed(Heading());
            Fixed(kDC2 + Rule());
        }
        const auto counted = [this](const BillRow& r) { totals_.Add(r); };
        if (form_) {
            // The first line of a name holds 35 characters, in a field of 40, and the further ones
            // 30. Serial to amount fill 85 columns, and the amounts of FormFoot end on that same
            // column.
            WriteRows(
                pager_, p_.rows, 35, counted,
                [](int sr, const BillRow& r, const QString& name) {
                    return R(3, QString::number(sr)) + B(1) + L(40, name) + B(1) + R(6, N(r.qty)) + B(1) + R(7, N(r.rate)) + B(1) +
                           R(6, N(r.disc1Rate)) + B(1) + R(7, N(r.disc1Val)) + B(1) + R(10, N(r.amount));
                },
                [](const QString& piece) { return B(5) + L(30, piece); }, 30);
            // The form's foot begins after 15 item lines, so 6 used lines are followed by 9 blank
            // ones.
            p_.job.Blank(15 - pager_.ItemLines());
        } else {
            WriteRows(
                pager_, p_.rows, 30, counted,
                [](int sr, const BillRow& r, const QString& name) {
                    return R(3, QString::number(sr)) + B(1) + L(30, name) + B(1) + R(6, N(r.qty)) + B(1) + L(4, r.unit) + B(1) +
                           R(8, N(r.rate)) + B(1) + R(5, N(r.disc1Rate)) + B(1) + R(7, N(r.disc1Val)) + B(1) + R(10, N(r.amount));
                },
                [](const QString& piece) { return B(5) + L(30, piece); });
            pager_.FillItemArea();
        }
        // The round-off is in the net, the tax is not.
        net_ = BillNetOf(doc_, totals_.amount, false, true);
        if (form_)
            FormFoot();
        else
            Foot();
        pager_.BottomMargin();
    }

private:
    void Fixed(const QString& line) { pager_.Fixed(line); }
    QString PageNo() const
    {
        // Empty on a print of one page. With 45 columns before it the number ends at column 102,
        // as it does in PageEnd.
        return pager_.Page() > 1 ? R(57, QStringLiteral("Page No ") + QString::number(pager_.Page())) : QString();
    }

    void PageEnd()
    {
        Fixed(kDC2 + Rule());
        Fixed(SumLine(QStringLiteral(" C/F "), totals_.qty, totals_.amount));
        Fixed(Rule());
        p_.job.Blank(9);
        Fixed(kSI + B(45) + R(57, QStringLiteral("Page No ") + QString::number(pager_.Page())) + kDC2);
    }

    // Both formats go on under the standard format's heading.
    void PageStart()
    {
        Fixed(C(78, title_));
        Fixed(nameLine_);
        Fixed(cityLine_);
        // Each branch prints two lines, so the heading stays at 8 lines for bills and returns
        // alike.
        if (bill_) {
            Fixed(QStringLiteral(" Customer: ") + L(35, party_.left(35)) + B(7) + QStringLiteral(" Bill No.: ") + L(15, doc_.BillNo()));
            Fixed(B(11) + L(40, address_) + B(8) + QStringLiteral(" Date: ") + D(doc_.date));
        } else {
            Fixed(QStringLiteral("  Bill No. : ") + L(20, doc_.BillNo()) + B(20) + QStringLiteral("Date: ") + D(doc_.date));
            Fixed(QStringLiteral("  Customer : ") + party_);
        }
        Fixed(Rule());
        Fixed(Heading());
        Fixed(kDC2 + Rule());
        // Sent as an item, so the B/F line takes up a place in the new page's item area and not
        // one of the reserved lines.
        pager_.Item(SumLine(QStringLiteral(" B/F "), totals_.qty, totals_.amount));
    }

    void Foot()
    {
        const lib::AppState& s = App::state();
        const QString words = WordsOnly(net_);
        Fixed(kDC2 + Rule());
        // The figures at the right of this block end at column 78: 35 + 7 + 23 + 13 here, 66 + 12
        // in the lines below.
        Fixed(R(35, QStringLiteral(" Total: ")) + R(7, N(totals_.qty)) + R(23, QStringLiteral("Amount: ")) + R(13, N(totals_.amount)));
        Fixed(R(66, addCaption_ + QStringLiteral(":  ")) + R(12, N(doc_.addOthVal)));
        Fixed(R(66, lessCaption_ + QStringLiteral(":  ")) + R(12, N(doc_.lessOthVal)));
        Fixed(R(66, QStringLiteral("Net Amount:  ")) + R(12, N(net_)));
        Fixed(Rule());
        Fixed(QStringLiteral("  ") + kSI + WordsPart1(words, 100));
        Fixed(QStringLiteral("  ") + kSI + WordsPart2(words, 100));
        // A return prints an empty line here, which keeps the foot at 13 lines.
        Fixed(bill_ ? QStringLiteral("  ") + kSI + L(80, QStringLiteral("Dispatch Through : ") + doc_.dispThrough) : QString());
        Fixed(kSI + QStringLiteral("  ") + L(40, s.strCompSSTNo));
        Fixed(kSI + QStringLiteral("  ") + L(40, s.strCompCSTNo) + kDC2 + QLatin1Char(' ') + R(50, QStringLiteral("For ") + s.strCompName));
        Fixed(kDC2 + Rule());
        Fixed(kSI + CreditText() + PageNo() + kDC2);
    }

    // The pre-printed form's footer: values at their places; only a leading "Rupees " leaves the
    // words.
    void FormFoot()
    {
        QString words = WordsOnly(net_);
        // The word and its space are 7 characters, so "Rupees Five Hundred" becomes "Five Hundred"
        // before it is broken into lines of 51.
        if (words.startsWith(QLatin1String("Rupees ")))
            words = words.mid(7);
        Fixed(R(44, QStringLiteral(" Total: ")) + R(8, N(totals_.qty)) + B(12) + R(12, QStringLiteral("Amount ")) +
              R(9, N(totals_.amount)));
        const QStringList lines = WordLines(words, {51, 51});
        Fixed(B(13) + L(51, lines[0]) + R(12, QLatin1Char(' ') + addCaption_) + R(9, N(doc_.addOthVal)));
        Fixed(B(13) + LeftFill(51, lines[1]) + R(12, QLatin1Char(' ') + lessCaption_) + R(9, N(doc_.lessOthVal)));
        for (int i = 0; i < 4; ++i)
            Fixed(QString());
        Fixed(B(73) + R(12, N(net_)));
        // A return gets one empty line more, so this foot is 12 lines long for a return and 11 for
        // a bill.
        if (!bill_)
            Fixed(QString());
        Fixed(QString());
        Fixed(QString());
        Fixed(kSI + L(45, QStringLiteral("Goods once sold will not be taken back.")) + PageNo() + kDC2);
    }

    BillPrint& p_;
    TextPager& pager_;
    const BillDoc& doc_;
    bool form_;
    bool bill_;
    Totals totals_;
    double net_ = 0;
    QString party_, address_, title_, addCaption_, lessCaption_, nameLine_, cityLine_;
};

} // namespace tovasco

bool PrintSal8X6Tovasco(int docId, std::int32_t spId, const QString& variant)
{
    // The challans are passed on before the type check below, which would otherwise refuse them;
    // the variant plays no part for them.
    if (docId == 10 || docId == 171)
        return PrintBill8X6Disc(docId, spId);
    if (docId != 7 && docId != 11) {
        ui::MsgBox(billtext::NotPrintedHere(), ui::vbInformation, QStringLiteral("Message"));
        return false;
    }
    // Blanks around the code are ignored; any other value, an empty one too, gives the standard
    // format.
    const bool form = variant.trimmed() == QLatin1String("48");
    return billtext::RunBillText(docId, spId, QStringLiteral("BillDisc8X6.txt"),
                                 [form](billtext::BillPrint& p) { tovasco::Tovasco(p, form).Print(); });
}

} // namespace printing
