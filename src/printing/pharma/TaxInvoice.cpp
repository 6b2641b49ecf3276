// The 72-line tax invoices (codes "13" and "14"): a page is the top margin ([DC2] lines), 13
// heading lines, the body (item lines, the tax summary, empty lines to its end), the footer and
// the bottom margin ([DC2] lines). The body's last line turns the page at once: a footer with
// the totals so far (no net, no words, no account summary) and the next page's heading. The two
// layouts differ only in what TaxInvStyle holds.

#include "printing/pharma/TaxInvoice.h"

#include "lib/AppState.h"
#include "lib/ReportHeading.h"
#include "lib/LibFun01.h"
#include "platform/db/Recordset.h"
#include "platform/ui/MsgBox.h"
#include "printing/bill/PartyBalances.h"
#include "printing/pharma/PhBill8X6.h"
#include "printing/pharma/PharmaBill.h"
#include "printing/text/mdlTextPrint.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace printing::pharma {

namespace {

inline constexpr int kTaxPageLines = 72;
inline constexpr int kTaxHeadLines = 13;

struct TaxInvStyle {
    const char* file;
    int footLines;            // the footer's lines without the bottom margin
    bool accountSummary;      // the footer opens with the party's account summary
    bool vat5;                // a "VAT 5%" class in the tax summary
    int summaryIndent;        // blanks before each tax-summary line
    bool add3BeforeCity;      // the party's third address line leads its place line
    const char* freight;      // the caption of the add-other line
};

const TaxInvStyle kTaxInv{"TaxInv.txt", 32, true, false, 90, false, "Frieght"};
const TaxInvStyle kTaxInvNew{"TaxInvNew.txt", 27, false, true, 89, true, "Frieght/Octroi"};

// The document types the dispatcher hands over; each prints as a tax invoice.
constexpr std::initializer_list<int> kTaxInvTypes{7, 8, 9, 10, 11, 12, 92, 93, 94, 95, 96, 97, 191, 192, 210};

// A stored date as "dd-MM-yyyy" ("" for none).
QString DashDate(const db::Value& value)
{
    if (value.isNull() || value.toString().trimmed().isEmpty())
        return QString();
    const QDate d = value.toDate();
    return d.isValid() ? d.toString(QStringLiteral("dd-MM-yyyy")) : value.toString();
}

// A tax class of the summary: lines of the tax type (first character of PrdExt5) and, when
// given, the rate; `other` takes the taxed lines no class above it took.
struct TaxClass {
    const char* label;
    QChar type;
    std::optional<double> rate;
    bool other = false;
    double basic = 0, tax = 0;
};

// The party the invoice is made out to: SP.CNTId when set, else Act1Id (returns carry CNTId 0).
struct TaxParty {
    QString name, add1, add2, place;
};

// The signature's firm as the footer prints it.
const char* const kCreditLine = "Printed by Tarvelo Pharma Retail";

class TaxInvoice {
public:
    TaxInvoice(const BillToPrint& bill, const TaxInvStyle& style) : b_(bill), st_(style) {}

    bool Print()
    {
        lib::AppState& s = App::state();
        Margins m;
        if (const std::optional<Margins> read = ReadMargins(s.cnFormat, b_.DocId()))
            m = Margins{std::max(read->top, 0), std::max(read->bottom, 0)};
        else
            ui::MsgBox(QStringLiteral("You have not define Print format for this document."), ui::vbInformation,
                       QStringLiteral("Validation Mesasge"));
        // A document without lines prints nothing, as a deleted one.
        auto rows = s.cnYear.OpenRecordset(QStringLiteral("Select count(*) from SPDet where SPId = ?"), {b_.SpId()});
        if (rows[0].toInt() == 0) {
            ui::MsgBox(QStringLiteral("Bill is deleted by somebody."), ui::vbExclamation, QStringLiteral("Message"));
            return false;
        }
        rows.Close();
        if (!b_.Open(QString::fromLatin1(st_.file), kTaxInvTypes, kTaxPageLines, false))
            return false;
        margins_ = m;
        bodyLines_ = kTaxPageLines - (m.top + kTaxHeadLines) - (m.bottom + st_.footLines);
        ReadParty();
        classes_ = {{"VAT 0%", QLatin1Char('1'), 0.0}, {"VAT 4%", QLatin1Char('1'), 4.0}};
        if (st_.vat5)
            classes_.push_back({"VAT 5%", QLatin1Char('1'), 5.0});
        classes_.push_back({"VAT 12.5%", QLatin1Char('1'), 12.5});
        classes_.push_back({"CST", QLatin1Char('2'), std::nullopt});
        classes_.push_back({"S.Tax", QLatin1Char('9'), std::nullopt});
        classes_.push_back({"Oth. Tax", QChar(), std::nullopt, true});
        Head();
        Lines();
        Foot(true);
        return b_.Send();
    }

private:
    void ReadParty()
    {
        lib::AppState& s = App::state();
        const std::int32_t cntId = std::int32_t(b_.Sp("CNTId").toInt());
        const std::int32_t actId = cntId > 0 ? cntId : std::int32_t(b_.Sp("Act1Id").toInt());
        auto rs = s.cnMaster.OpenRecordset(
            QStringLiteral("Select m.ActName, d.ActId, d.MAdd1, d.MAdd2, d.MAdd3, d.MCity, d.MPin from ActMst m "
                           "left join ActDet d on d.ActId = m.ActId where m.ActId = ?"),
            {actId});
        if (rs.EOF_())
            return;
        party_.name = rs[0].toString();
        if (rs[1].isNull())
            return;
        party_.add1 = rs[2].toString();
        party_.add2 = rs[3].toString();
        const QString cityPin = rs[5].toString() + " - " + rs[6].toString();
        party_.place = st_.add3BeforeCity ? rs[4].toString() + " " + cityPin : cityPin;
    }

    void Head()
    {
        const lib::AppState& s = App::state();
        for (int i = 0; i < margins_.top; ++i)
            b_.Out(DC2);
        // Centred for double width over 40 columns: half the spare width, halves to the even.
        const double spare = std::nearbyint((40 - double(s.strCompName.size())) / 2);
        b_.Out(SO + B(spare < 0 ? 0 : int(spare)) + s.strCompName);
        b_.Out(DC2 + C(80, lib::CompanyStreetLine()));
        b_.Out(DC2 + C(80, lib::CompanyPlaceLine(QStringLiteral(" Pin - "))));
        b_.Out(SI + SO + C(75, QStringLiteral("TAX INVOICE")));
        b_.Out(DC2 + Rule('-', 80));
        const auto pair = [](const QString& left, const char* label1, const QString& value1, const char* label2,
                             const QString& value2) {
            return SI + L(70, left) + " " + L(11, QString::fromLatin1(label1)) + " : " + L(24, value1) + " " +
                   L(11, QString::fromLatin1(label2)) + " : " + L(24, value2);
        };
        const QDate date = b_.Sp("DocDate").toDate();
        const QString due = date.isValid() ? date.addDays(b_.Sp("DueDays").toInt()).toString(QStringLiteral("dd-MM-yyyy")) : QString();
        b_.Out(pair(QStringLiteral("To,"), "Inv. No.", b_.DocNoText(), "Date", DashDate(b_.Sp("DocDate"))));
        b_.Out(pair("M/s " + party_.name, "Transport", b_.SpText("DispThrough"), "Due Date", due));
        b_.Out(pair(party_.add1, "L.R No.", b_.SpText("LRNo"), "Date", DashDate(b_.Sp("LRDate"))));
        b_.Out(pair(party_.add2, "Your Ref ", b_.SpText("PONo"), "Ref Date", DashDate(b_.Sp("PODate"))));
        b_.Out(SI + L(70, party_.place) + " " + L(20, QStringLiteral("Terms of Dilivery")) + " : " + L(50, b_.SpText("TermsDelevary")));
        b_.Out(DC2 + Rule('-', 80));
        b_.Out(SI + L(5, QStringLiteral("SrNo.")) + " " + L(20, QStringLiteral("Description")) + " " + L(13, QStringLiteral("MFG. CO.")) +
               " " + L(13, QStringLiteral("PackSize")) + " " + L(10, QStringLiteral("Batch No")) + " " + R(10, QStringLiteral("Exp. Dt")) +
               " " + R(7, QStringLiteral("Qty")) + " " + L(5, QStringLiteral("Unit")) + " " + R(8, QStringLiteral("Free Qty")) + " " +
               R(10, QStringLiteral("Rate")) + " " + R(6, QStringLiteral("Disc %")) + " " + R(5, QStringLiteral("Tax %")) + " " +
               R(12, QStringLiteral("Amount")));
        b_.Out(DC2 + Rule('-', 80));
    }

    // A body line; the body's last line turns the page.
    void Body(const QString& line)
    {
        b_.Out(line);
        if (++lineCnt_ < bodyLines_)
            return;
        Foot(false);
        lineCnt_ = 0;
        Head();
    }

    TaxClass* ClassOf(const BillLine& l)
    {
        const QChar type = l.prdExt5.isEmpty() ? QChar() : l.prdExt5.at(0);
        for (TaxClass& c : classes_) {
            if (c.other)
                return l.exPUnit > 0 ? &c : nullptr;
            if (type == c.type && (!c.rate || std::fabs(l.exRate - *c.rate) < 1e-9))
                return &c;
        }
        return nullptr;
    }

    void Lines()
    {
        for (const BillLine& l : b_.Lines()) {
            // The line's amount is the invoice's (lib::LineAmount); its value before tax goes to
            // the summary's basic column.
            gross_ += l.amount;
            ++items_;
            qtyTotal_ += l.qty + l.qty1;
            Body(SI + L(5, QString::number(items_)) + " " + L(20, l.parts[0]) + " " + L(13, l.parts[3]) + " " + L(13, l.parts[1]) +
                 " " + L(10, l.batch) + " " + R(10, DashDate(db::Value(l.expiry))) + " " + R(7, StoredNumber(l.qty)) + " " +
                 L(5, l.unitName) + " " + R(8, StoredNumber(l.qty1)) + " " + R(10, N(l.rate)) + " " + R(6, N(l.disc1Rate)) + " " +
                 R(5, N(l.exRate)) + " " + R(12, N(l.amount)));
            if (TaxClass* c = ClassOf(l)) {
                c->basic += l.amount - l.exPUnit;
                c->tax += l.exPUnit;
            }
        }
        bool taxed = false;
        for (const TaxClass& c : classes_)
            taxed = taxed || c.tax > 0;
        if (taxed) {
            const QString in = SI + B(st_.summaryIndent);
            Body(in + Rule('-', 47));
            Body(in + L(15, QStringLiteral("Tax")) + " " + R(15, QStringLiteral("Basic")) + " " + R(15, QStringLiteral("Tax Amt")));
            Body(in + Rule('-', 47));
            for (const TaxClass& c : classes_)
                if (QLatin1String(c.label) == QLatin1String("VAT 0%") ? c.basic > 0 : c.tax > 0)
                    Body(in + L(15, QString::fromLatin1(c.label)) + " " + R(15, N(c.basic)) + " " + R(15, N(c.tax)));
        }
        for (; lineCnt_ < bodyLines_; ++lineCnt_)
            b_.Out();
    }

    // The footer; `last` on the last page only: the net, its words and the account summary.
    void Foot(bool last);

    PharmaBill b_;
    const TaxInvStyle& st_;
    Margins margins_;
    int bodyLines_ = 0;
    int lineCnt_ = 0;
    int items_ = 0;
    double qtyTotal_ = 0, gross_ = 0;
    std::vector<TaxClass> classes_;
    TaxParty party_;
};

// "Super User" for the built-in user or an unreadable one; else the user's name.
QString Preparer(const db::Value& userId)
{
    if (userId.isNull() || userId.toString().trimmed().isEmpty() || userId.toInt() == -1)
        return QStringLiteral("Super User");
    return lib::GetScalar(App::state().cnSecurity, QStringLiteral("select UserName from UserMst where UserId = ?"),
                          {userId.toInt()})
        .value()
        .toString();
}

void TaxInvoice::Foot(bool last)
{
    const lib::AppState& s = App::state();
    const double net = b_.Net();
    if (st_.accountSummary) {
        if (last) {
            const PartyBalances p =
                ReadPartyBalances(std::int32_t(b_.Sp("Act1Id").toInt()), b_.Sp("DocDate").toDate(), net);
            b_.Out(SI + C(70, QStringLiteral("Account Summery")));
            b_.Out(SI + Rule('-', 70));
            b_.Out(SI + L(20, QStringLiteral("Previous Balance: ")) + R(15, N(p.previous) + "  ") +
                   L(20, QStringLiteral("Last Payment Amt: ")) + R(15, N(p.lastPayAmt)));
            b_.Out(SI + L(20, QStringLiteral("Total Balance: ")) + R(15, N(p.balance) + "  ") +
                   L(20, QStringLiteral("Last Payment Date: ")) + R(15, p.lastPayDate));
        } else {
            for (int i = 0; i < 4; ++i)
                b_.Out(SI);
        }
        b_.Out(SI);
    }
    b_.Out(SI + L(10, QStringLiteral("Narration")) + " : " + L(125, QnRemSpc(b_.SpText("DocRmk")).replace(QLatin1Char('\n'), QLatin1Char(' '))));
    b_.Out(DC2 + Rule('-', 80));
    b_.Out(SI + L(20, QStringLiteral("No. of Ceses.")) + " " + L(20, b_.SpText("Destination")));
    b_.Out(SI + L(20, QStringLiteral("Total No. of Products.")) + " " + L(20, N(items_)) + " " +
           L(30, QStringLiteral("Total Qty + Free Qty :")) + " " + L(26, N(qtyTotal_)) + " " + R(37, N(gross_)));
    b_.Out(DC2 + Rule('-', 80));
    const QStringList words = WordLines(last ? QnToWords(net, 0) + " Only" : QString(), {100, 99});
    b_.Out(SI + L(100, words[0]) + " " + L(15, QStringLiteral("Discount")) + " " + R(20, N(b_.SpNum("DiscVal"))));
    b_.Out(SI + (words[1].isEmpty() ? B(101) : LeftFill(100, words[1]) + " ") + L(15, QString::fromLatin1(st_.freight)) + " " +
           R(20, N(b_.SpNum("AddOthVal"))));
    // The net takes off the other charges less and holds the round-off: the last page shows
    // each it has beside the net, in the rule's room, so the figures add up.
    QString charges;
    if (last)
        for (const auto& [label, value] : {std::pair{"Less Other", b_.SpNum("LessOthVal")}, std::pair{"Round Off", b_.RoundOff()}})
            if (value != 0)
                charges += " " + L(15, QString::fromLatin1(label)) + " " + R(20, N(value));
    b_.Out(SI + Rule('-', 100 - int(charges.size())) + charges +
           (last ? " " + L(15, QStringLiteral("Net Amount")) + " " + R(20, N(net)) : QString()));
    b_.Out(SI + L(100, QStringLiteral("I/We herby certify that my/our registration certificte under the Maharashtra Value Added Tax Act ")));
    b_.Out(SI + L(100, QStringLiteral("2005 is in force on the date on which the sale of goods specified in this Tax Invoice made by me/us")));
    b_.Out(SI + L(100, QStringLiteral("and that the transaction of sale covered by this tax invoice has beed effected by me/us and it ")) + DC2);
    b_.Out(SI + L(100, QStringLiteral("shall be accounted for in the turnover of sales while filling of return and the due tax. If any,")));
    b_.Out(SI + L(100, QStringLiteral("payable on the sale has been paid or shall be paid.")));
    b_.Out(SI + Rule('-', 137));
    b_.Out(DC2 + L(10, QStringLiteral("VAT TIN ")) + " : " + L(14, s.strCompSSTNo) + " " + L(8, QStringLiteral("CST TIN ")) + " : " +
           L(14, s.strCompCSTNo) + " : " + L(30, "For " + s.strCompName));
    b_.Out(DC2 + L(50, "FDA LIC NO : " + s.strCompEccNo) + (s.strCompName.size() >= 51 ? " " + L(30, s.strCompName.mid(30)) : QString()));
    b_.Out(DC2 + L(27, s.strCompROAdd1) + " " + L(25, s.strCompROAdd2));
    b_.Out(SI + Rule('-', 100));
    b_.Out(SI + L(75, QStringLiteral("Goods Once Sold will not be taken back of exchanged. Our responsibility")));
    b_.Out(SI + L(75, QStringLiteral("ceases, after goods have left our premises. Any claim arising out of this")));
    b_.Out(SI + L(75, "bill is to be adjested in " + s.strCompCity + ". Interest @24% per annum charged on"));
    b_.Out(SI + L(75, QStringLiteral("all accounts unpaid 30 days after delivery. Breakage if any must be")) + " " + B(25) + " " +
           C(30, QStringLiteral("Authorised Signatory")));
    b_.Out(SI + L(75, QStringLiteral("intimated to us within 8 days time in respect of goods if insured by us.")) + " ");
    b_.Out(SI);
    b_.Out(SI + B(100) + L(20, QStringLiteral("Checked by: ")) + " " + L(20, "Prep by: " + Preparer(b_.Sp("UserId"))));
    b_.Out(SI + Rule('-', 137));
    b_.Out(SI + L(50, QString::fromLatin1(kCreditLine)));
    for (int i = 0; i < margins_.bottom; ++i)
        b_.Out(DC2);
}

} // namespace

bool PrintTaxInv(const BillToPrint& bill)
{
    return TaxInvoice(bill, kTaxInv).Print();
}

bool PrintTaxInvNew(const BillToPrint& bill)
{
    return TaxInvoice(bill, kTaxInvNew).Print();
}

} // namespace printing::pharma
