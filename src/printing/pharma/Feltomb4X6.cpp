// The Feltomb hospital memo (code "15", page file FeltombHospital.txt in the program folder):
// pages of 24 lines in 85 condensed columns, each with the 9-line heading and a 5-line footer.
// It prints any document type alike. A footer at a page turn shows the gross so far; the net
// stands only in the last page's footer.

#include "printing/pharma/SmallMemos.h"

#include "lib/AppState.h"
#include "lib/ReportHeading.h"
#include "platform/sys/Clock.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/ui/MsgBox.h"
#include "printing/pharma/PharmaBill.h"

#include <QTime>
#include <cmath>

namespace printing::pharma {

namespace {

// Without margins 24 - 9 - 5 = 10 lines of a page are left for items; margins of 2 and 1 leave 7.
constexpr int kPageLines = 24;

// Drives the pager itself instead of using PrintInvoice: Print opens the file, reads the patient,
// then feeds item lines while the two page handlers write footer and heading at each turn. The
// gross is summed here too.
class Feltomb4X6 {
public:
    explicit Feltomb4X6(const BillToPrint& bill) : b_(bill) {}

    bool Print()
    {
        // The memo prints with the type's margins, or none without its Frmt1 row.
        margins_ = ReadMargins(App::state().cnFormat, b_.DocId()).value_or(Margins{});
        // A negative margin would lower the fixed line count below while the margin loops wrote
        // nothing for it. With -2 the pager would reckon with 12 lines although 14 are printed.
        margins_.top = std::max(margins_.top, 0);
        margins_.bottom = std::max(margins_.bottom, 0);
        // The folder has to be set before Open creates the page file.
        b_.UseFolder(sys::ProgramFolder());
        if (!b_.Open(QStringLiteral("FeltombHospital.txt"), {92, 93, 94, 95, 96, 97, 191, 210}, kPageLines, false))
            return false;
        if (b_.Lines().empty()) {
            // A bill without lines is taken for one deleted meanwhile; its empty page is not sent.
            b_.job().Finish(false);
            ui::MsgBox(QStringLiteral("Bill is deleted by somebody."), ui::vbExclamation, QStringLiteral("Message"));
            return false;
        }
        // Must come before the first InvHead, which prints the patient and doctor found here.
        ReadPatient();
        TextPager& p = b_.pager();
        // The 9 and 5 are the lines InvHead and InvFoot write besides the margins; adding a line
        // to either means changing its number here.
        p.SetFixedLines(margins_.top + 9 + 5 + margins_.bottom);
        p.onPageEnd = [this] { InvFoot(false); };
        p.onPageStart = [this] { InvHead(); };
        // The handlers serve page turns, so the first page gets its heading by a direct call.
        InvHead();
        int serial = 0;
        for (const BillLine& l : b_.Lines()) {
            const QString name = l.parts[0] + l.parts[1] + l.parts[2];
            const QStringList lines{SI + L(3, QString::number(++serial)) + " " + L(45, name + " ") + L(7, Maker(l, 7)) + " " + L(8, l.batch) +
                              " " + L(5, ExpiryAs(l.expiry, QStringLiteral("dd/MM"))) + " " + R(3, QString::number(l.qty)) + " " +
                              R(8, N(l.amount))};
            // The amount is added after this call, so a footer printed by a page turn inside it
            // shows the gross of the earlier lines: after 100 and 50, a turn at a third line of 30
            // shows 150.
            p.Item(lines.front());
            gross_ += l.amount;
            // A long name gets one further line, not wrapped: 60 characters leave 15 for it. If
            // that line turns the page, the footer already includes this item's amount.
            if (name.size() > 45)
                p.Item(SI + B(11) + L(45, name.mid(45)) + " ");
        }
        // The last page is filled up while the handlers are still set. They are then cleared so
        // that the closing footer cannot start another footer and heading.
        p.FillItemArea();
        p.onPageEnd = nullptr;
        p.onPageStart = nullptr;
        InvFoot(true);
        return b_.Send();
    }

private:
    void ReadPatient()
    {
        lib::AppState& s = App::state();
        // The join needs a row in both tables, so an account without an ActDet row yields neither
        // name nor address.
        auto party = s.cnMaster.OpenRecordset(
            QStringLiteral("Select ActName, MAdd1, MAdd2, MCity, MPin from ActMst, ActDet where ActMst.ActId = ActDet.ActId and "
                           "ActMst.ActId = ?"),
            {std::int32_t(b_.Sp("CNTId").toInt())});
        QString name, add1, add2, city;
        if (!party.EOF_()) {
            name = party[0].toString();
            add1 = party[1].toString();
            add2 = party[2].toString();
            city = party[3].toString() + " - " + party[4].toString();
        }
        party.Close();
        auto pat = s.cnYear.OpenRecordset(QStringLiteral("Select PatName, DrName from PatInfo where SPId = ?"), {b_.SpId()});
        // A PatInfo row replaces the account's name but keeps its address, and it is the only
        // source of the doctor. Without it the doctor line shows just its label.
        if (!pat.EOF_()) {
            name = pat[0].toString();
            drName_ = pat[1].toString();
        }
        patient_ = name + add1 + add2 + city;
    }

    void InvHead()
    {
        const lib::AppState& s = App::state();
        for (int i = 0; i < margins_.top; ++i)
            b_.Out(DC2);
        // Account 1 makes it a cash memo. A null account converts to 0 and gives a credit memo.
        const bool cash = b_.Sp("Act1Id").toInt() == 1;
        const QString memo = cash ? QStringLiteral("Cash Memo ") : QStringLiteral("Cr Memo ");
        // Centres the name in 40 columns. Halves go to the even number in the default rounding
        // mode: a name of 25 characters gives 7.5 and 8 blanks, one of 27 gives 6.5 and 6.
        const int k = int(std::nearbyint((40 - s.strCompName.size()) / 2.0));
        b_.Out(SO + SI + B(k) + s.strCompName);
        b_.Out(SI + C(85, lib::CompanyStreetLine()));
        b_.Out(SI + C(85, lib::CompanyPlaceLine(QStringLiteral(" Pin - "))));
        // The patient text is split at 48 characters over this line and the next: 60 characters
        // and the added blank leave 13 for the second. The time is the clock's at the moment the
        // heading is written, so pages can differ.
        b_.Out(SI + L(10, QStringLiteral("Patient : ")) + L(48, patient_ + " ") + L(16, QStringLiteral("Sale Bill ")) +
               L(11, "Time : " + sys::Now().time().toString(QStringLiteral("hh:mm"))));
        b_.Out(SI + B(10) + L(48, (patient_ + " ").mid(48)) + L(27, memo + "No. " + b_.DocNoText() + " "));
        b_.Out(SI + L(10, QStringLiteral("Doctor  : ")) + L(48, drName_ + " ") +
               L(27, memo + "Dt. " + b_.Sp("DocDate").toDate().toString(QStringLiteral("dd/MM")) + " "));
        b_.Out(SI + Rule('-', 85));
        b_.Out(SI + L(3, QStringLiteral("Sr. ")) + " " + L(45, QStringLiteral("Name of Product")) + L(7, QStringLiteral("MFG. ")) + " " +
               L(8, QStringLiteral("Batch No ")) + " " + R(5, QStringLiteral("Exp. ")) + " " + R(3, QStringLiteral("Qty ")) + " " +
               R(8, QStringLiteral("Amount")));
        b_.Out(SI + Rule('-', 85));
    }

    // The footer of a page; the net only on the last.
    void InvFoot(bool last)
    {
        b_.Out(SI + Rule('-', 85));
        // At a page turn the net is left out, since the gross beside it covers only part of the
        // bill.
        b_.Out(SI + L(65, "Gross : " + N(gross_)) + (last ? R(20, "Net : " + N(b_.Net())) : QString()));
        b_.Out(SI + "OVERCHARGE IF  ANY IS REFUNDABLE, E. & O.E SCHL.H.L.");
        b_.Out(SI + "Remark : " + b_.SpText("DocRmk"));
        b_.Out(SI + L(65, "Subject to " + App::state().strCompCity + " Juristriction ") + R(20, QStringLiteral("PHARMACIST")));
        // The bottom margin is part of the fixed lines given to the pager, so it is written on
        // each page and not only on the last.
        for (int i = 0; i < margins_.bottom; ++i)
            b_.Out(DC2);
    }

    PharmaBill b_;
    Margins margins_;
    QString patient_, drName_;
    double gross_ = 0;
};

} // namespace

bool PrintFeltomb4X6(const BillToPrint& bill)
{
    return Feltomb4X6(bill).Print();
}

} // namespace printing::pharma
