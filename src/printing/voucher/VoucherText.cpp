/*
 * Lays out one voucher as plain text pages in a print file and returns the file's path, or an
 * empty string when nothing was printed. PrintVoucherText reads the margins, the File1 header and
 * the voucher's lines first, then hands them to a VoucherPage. That object prints head, body and
 * footer through the TextPager, which calls back into PageEnd and PageStart when the rows overflow
 * a page. The running totals are the state shared by the row printing and those callbacks. Fixed
 * lines are announced to the pager by number, so each such count must match the lines really
 * printed.
 */
#include "printing/voucher/VoucherText.h"

#include "lib/AppState.h"
#include "lib/ReportHeading.h"
#include "lib/LibErrors.h"
#include "lib/LibFun01.h"
#include "platform/db/Recordset.h"
#include "platform/ui/MsgBox.h"
#include "printing/text/TextPage.h"
#include "printing/text/TextPrintJob.h"
#include "printing/text/mdlTextPrint.h"

#include <QDate>
#include <cmath>
#include <functional>
#include <vector>

namespace printing {

// The layouts' own helpers (named, for the unity build).
namespace vchtext {

// SI switches condensed print on and DC2 switches it off; SO widens the text in Wide. They are
// added after padding, since inside a padded field they would use up columns.
const QChar kSO(14);
const QChar kSI(15);
const QChar kDC2(18);

QString B(int n)
{
    return QString(std::max(0, n), QLatin1Char(' '));
}
QString Rule(int n)
{
    return QString(n, QLatin1Char('-'));
}
QString L(int w, const QString& s)
{
    return QnSpcmnge(w, s, 0);
}
QString R(int w, const QString& s)
{
    return QnSpcmnge(w, s, 1);
}
QString N(double x)
{
    return lib::FmtAmt(x, 2);
}

// footLines counts the lines from the end of the item area to the last rule, and the footer must
// print exactly that many. A receipt has 3 lines of total, 2 of words, 3 of narration, 1 on the
// cheque, 2 blank, the signatory and the rule, 13 in all. A withdrawal has no item rows and keeps
// 0.
struct Kind {
    int docId;
    const char* title;
    const char* file;       // 8x6 page file, without ".txt"
    int footLines;
    const char* accountCaption;   // column head; none for the cash kinds
    const char* amountCaption;
};

const Kind kKinds[] = {
    {62, "CASH DEPOSIT", "RptCD", 11, nullptr, nullptr},
    {63, "CASH WITHDRAWAL", "RptCW", 0, nullptr, nullptr},
    {67, "RECEIPT VOUCHER", "RptRVWP", 13, "Received From Account", "Credit Amount"},
    {68, "PAYMENT VOUCHER", "RptPVWP", 13, "Paid To", "Debit Amount"},
    {69, "JOURNAL VOUCHER", "RptJVWP", 11, "Account Name", "Debit Amount"},
    {70, "DEBIT NOTE", "RptDrNtWP", 14, "Account Name", "Credit Amount"},
    {71, "CREDIT NOTE", "RptCrNtWP", 14, "Account Name", "Debit Amount"},
};

// The pointer leads into the static table, so VoucherPage can hold the entry by reference; an
// unknown docId gives null, and the callers return before using it.
const Kind* KindOf(int docId)
{
    for (const Kind& k : kKinds)
        if (k.docId == docId)
            return &k;
    return nullptr;
}

struct Header {
    QString pref;
    QString no;
    QDate date;
    double amount = 0;
    QString narration;
    std::int32_t actId = 0;
    QString actEffect;
    QString chqNo;
    QDate chqDate;
    std::int32_t drawnBank = 0;
};

struct Row {
    std::int32_t actId = 0;
    double amount = 0;
    QString actEffect;
};

// A note of -1 marks the coins row, where nos holds the amount of money itself instead of a count.
struct Note {
    double note = 0;
    double nos = 0;
};

// Runs one query on the master database per call; an exception passes up to PrintVoucherText,
// which ends the print.
QString ActName(std::int32_t actId)
{
    return lib::GetScalarOrThrow(App::state().cnMaster, QStringLiteral("Select ActName from ActMst where ActId = ?"),
                                 {actId})
        .toString();
}

// One print: the module's page state over the shared pager.
class VoucherPage {
public:
    VoucherPage(const Kind& kind, VoucherPitch pitch, TextPrintJob& job, const Margins& m, Header h)
        : k_(kind), narrow_(pitch == VoucherPitch::Narrow5x6), job_(job), pager_(job, m), h_(std::move(h))
    {
        words_ = QnToWords(h_.amount, 0) + QStringLiteral(" Only");
        narration_ = QnRemSpc(h_.narration);
        // The callbacks capture this, so the object must not be copied or moved after
        // construction.
        pager_.onPageEnd = [this] { PageEnd(); };
        pager_.onPageStart = [this] { PageStart(); };
    }

    void Print(const std::vector<Row>& rows, const std::vector<Note>& notes)
    {
        HeadT();
        switch (k_.docId) {
        case 62: Deposit(notes); break;
        case 63: Withdrawal(); break;
        case 69: Journal(rows); break;
        default: Lines(rows); break;
        }
        pager_.BottomMargin();
    }

private:
    const Margins& M() const { return pager_.margins(); }
    // Head lines are centred over 50 columns in the 5x6 pitch because they are not condensed; body
    // lines keep their wider layout there and fit by being condensed.
    int Width() const { return narrow_ ? 50 : 80; }
    bool IsJournal() const { return k_.docId == 69; }

    // A line of the body: condensed in the 5x6 pitch (a line that turns condensed print off
    // keeps it on there); empty lines stay empty.
    QString Body(const QString& s) const
    {
        if (!narrow_ || s.isEmpty())
            return s;
        // The leading DC2 is replaced by SI: with SI merely put in front, the DC2 after it would
        // end condensed print at once.
        if (s.front() == kDC2)
            return kSI + s.mid(1);
        return kSI + s;
    }
    // A line of the column heads and of the page turn, condensed in the 5x6 pitch.
    QString Cond(const QString& s) const { return narrow_ ? kSI + s : s; }
    // The last line of a footer.
    QString EndRule() const { return narrow_ ? kDC2 + Rule(50) : Rule(80); }

    QString Wide(const QString& text) const
    {
        // The widened text is counted as 6/5 of its length: RECEIPT VOUCHER has 15 characters,
        // taken as 18 columns, so it is indented (80 - 18) / 2 = 31, or 16 in the 5x6 pitch. The
        // indent is printed at normal size, hence the DC2 in front of it. A name too long for the
        // width starts at the left edge.
        const int w = int(std::nearbyint(double(text.size()) * 6.0 / 5.0));
        const int indent = (Width() - w) / 2;
        return kDC2 + B(indent < 1 ? 0 : indent) + kSO + kSI + text + kDC2;
    }
    QString NameLine() const { return Wide(App::state().strCompName); }
    QString TitleLine() const { return Wide(QString::fromLatin1(k_.title)); }
    QString TitleRule() const { return kDC2 + Rule(Width()); }
    QString NumberLine() const
    {
        return QStringLiteral("     No.:    ") + L(15, h_.pref + h_.no) +
               R(narrow_ ? 20 : 50, QStringLiteral(" Date: ") + h_.date.toString(QStringLiteral("dd/MM/yyyy")));
    }

    void HeadT()
    {
        // The 7 are the head lines printed below, from company name to voucher number; ColumnHead
        // and the bodies add their own lines later.
        pager_.SetFixedLines(M().top + M().bottom + k_.footLines + 7);
        pager_.TopMargin();
        pager_.Fixed(NameLine());
        const QString address = lib::CompanyStreetLine();
        pager_.Fixed(kDC2 + QnSpcmnge(Width(), narrow_ ? address.left(50) : address, 2));
        pager_.Fixed(QnSpcmnge(Width(), lib::CompanyPlaceLine(), 2));
        pager_.Fixed();
        pager_.Fixed(TitleLine());
        pager_.Fixed(TitleRule());
        pager_.Fixed(NumberLine());
    }

    void ColumnHead()
    {
        const QString rule = Cond(QStringLiteral("     ") + Rule(72));
        pager_.Fixed(rule);
        if (IsJournal())
            pager_.Fixed(Cond(B(7) + QStringLiteral("Sr ") + L(35, QStringLiteral("Account Name")) +
                              R(15, QStringLiteral("Debit Amount")) + R(15, QStringLiteral("Credit Amount"))));
        else
            pager_.Fixed(Cond(B(10) + QStringLiteral("Sr ") + L(47, QString::fromLatin1(k_.accountCaption)) +
                              R(15, QString::fromLatin1(k_.amountCaption))));
        pager_.Fixed(rule);
        pager_.AddFixedLines(3);
    }
    QString Sums(const QString& label) const
    {
        // The widths repeat those of the rows, so the carried sums stand under their columns: 10 +
        // 35 + 15 + 15 and 13 + 47 + 15 both end at column 75.
        if (IsJournal())
            return B(10) + R(35, label) + R(15, N(drTotal_)) + R(15, N(crTotal_));
        return B(13) + R(47, label) + R(15, N(total_));
    }
    void BroughtForward()
    {
        // Goes out as an item because PageStart's count of fixed lines does not include it; it
        // takes a row of the new page's item area.
        if (IsJournal() ? crTotal_ > 0 : total_ > 0)
            pager_.Item(Cond(Sums(QStringLiteral("B/F  "))));
    }

    // The footer of a full page; the pager then writes the bottom and top margins.
    void PageEnd()
    {
        // Prints footLines lines: a blank, the sums, a rule, footLines - 4 blanks and the page
        // number. For a receipt that is 3 + 9 + 1 = 13, the same height as its final footer, so
        // the item area fits whichever footer ends the page.
        pager_.Fixed();
        pager_.Fixed(Cond(Sums(QStringLiteral("C/F  "))));
        pager_.Fixed(Rule(80));
        for (int i = 0; i < k_.footLines - 4; ++i)
            pager_.Fixed();
        pager_.Fixed(Cond(B(65) + QStringLiteral("Page No ") + QString::number(pager_.Page())));
    }
    void PageStart()
    {
        // A later page has a head of 5 lines, without the address, and none of the party lines of
        // page one, so the count is set afresh rather than added to.
        pager_.SetFixedLines(k_.footLines + M().bottom + M().top + 5);
        pager_.Fixed(NameLine());
        pager_.Fixed();
        pager_.Fixed(TitleLine());
        pager_.Fixed(TitleRule());
        pager_.Fixed(NumberLine());
        ColumnHead();
        BroughtForward();
    }

    QString PageNo() const
    {
        return pager_.Page() > 1 ? QStringLiteral("Page No ") + QString::number(pager_.Page()) : QString();
    }
    void Fixed(const QString& s) { pager_.Fixed(Body(s)); }
    void NarrationLines(bool narrationLead)
    {
        Fixed(kDC2 + QStringLiteral("     Narration: "));
        if (!narrationLead)
            return;
        // The narration is cut into two lines of 68 characters, and text past 136 is not printed.
        // The second line goes out even when empty, because the footer count includes it.
        Fixed(B(10) + narration_.left(68));
        Fixed(B(10) + narration_.mid(68, 68));
    }

    // A row and the rest of its name: the page may turn before any line but the first's
    // amount is in the running sums before the next line is tested.
    void PrintRow(const QString& first, const QStringList& rest, int restWidth, const std::function<void()>& add)
    {
        // With 500 in the sum and a row of 200, a turn before the first line carries 500.00
        // forward; a turn before a later piece of the name carries 700.00, as the amount already
        // stands on the page left behind.
        pager_.Item(Body(first));
        add();
        for (const QString& piece : rest)
            pager_.Item(Body(B(13) + L(restWidth, piece)));
    }

    void Lines(const std::vector<struct Row>& rows)
    {
        const int docId = k_.docId;
        if (docId == 67) {
            const QString d = h_.chqNo.isEmpty() ? QStringLiteral(" ") : h_.chqDate.toString(QStringLiteral("dd/MM/yyyy"));
            Fixed(QStringLiteral("  Received By Account: ") + ActName(h_.actId));
            Fixed(QStringLiteral("  Ch.No.: ") + L(13, h_.chqNo) + R(18, QStringLiteral("Dated: ") + d) +
                  QStringLiteral(" Drawn On Bank: ") + ActName(h_.drawnBank));
            pager_.AddFixedLines(2);
        } else if (docId == 68) {
            const QString d = h_.chqNo.isEmpty() ? QStringLiteral(" ") : h_.chqDate.toString(QStringLiteral("dd/MM/yyyy"));
            Fixed(QStringLiteral("     Paid By Account: ") + ActName(h_.actId));
            Fixed(QStringLiteral("     Ch.No.: ") + L(15, h_.chqNo) + R(50, QStringLiteral("Dated: ") + d));
            pager_.AddFixedLines(2);
        } else {
            Fixed(QStringLiteral("     To : ") + ActName(h_.actId));
            pager_.Fixed();
            Fixed(docId == 70 ? QStringLiteral("     Your Account has been debited as follows for the reason")
                              : QStringLiteral("     Your Account has been credited as follows for the reason"));
            Fixed(QStringLiteral("     mentioned in narration"));
            pager_.AddFixedLines(4);
        }
        ColumnHead();
        int n = 1;
        for (const struct Row& r : rows) {
            // takeFirst needs a non-empty list, so WrapText has to return at least one piece even
            // for an empty name.
            QStringList pieces = WrapText(ActName(r.actId), 47);
            const QString first = B(10) + L(3, QString::number(n)) + L(47, pieces.takeFirst()) + R(15, N(r.amount));
            PrintRow(first, pieces, 47, [&] { total_ += r.amount; });
            ++n;
        }
        pager_.FillItemArea();
        Fixed(QStringLiteral("     ") + Rule(72));
        // The total printed is the header's amount from File1; total_ serves only the carried
        // sums.
        Fixed(R(75, QStringLiteral("Total: ") + N(h_.amount)));
        Fixed(B(55) + Rule(22));
        if (docId == 67 || docId == 68) {
            const QStringList words = WordLines(words_, {60, 60});
            Fixed(kDC2 + QStringLiteral("     In Words: ") + words[0]);
            const QString more = B(15) + words[1];
            pager_.Fixed(docId == 68 ? more : Body(more));   // the payment's stays condensed unmarked
            Fixed(QStringLiteral("     Narration: "));
            Fixed(B(10) + narration_.left(68));
            Fixed(B(10) + narration_.mid(68, 68));
            // A line is printed with or without the cheque remark, which keeps the footer at 13
            // lines.
            pager_.Fixed(docId == 67 && !h_.chqNo.isEmpty() ? Body(QStringLiteral("     Subject to realisation of cheque"))
                                                             : QString());
            pager_.Fixed();
            pager_.Fixed();
            Fixed(docId == 67 ? QStringLiteral("     Authorised Signatory") + B(40) + PageNo()
                              : QStringLiteral("     Prepared By    Checked By    Authorised By    Received By") + B(5) +
                                    PageNo());
        } else {
            NarrationLines(true);
            pager_.Fixed();
            Fixed(QStringLiteral("     Please note of this & make appropriate entry into your"));
            Fixed(QStringLiteral("     books of account."));
            pager_.Fixed();
            pager_.Fixed();
            pager_.Fixed();
            const lib::AppState& s = App::state();
            Fixed(docId == 70 ? QStringLiteral("     For, ") + s.strCompName
                              : QStringLiteral("     For, ") + L(55, s.strCompName) + PageNo());
        }
        pager_.Fixed(EndRule());
    }

    void Journal(const std::vector<struct Row>& rows)
    {
        ColumnHead();
        {
            // The header's own account is row 1, which is why the lines from File2 are numbered
            // from 2.
            QStringList pieces = WrapText(ActName(h_.actId), 35);
            const bool debit = h_.actEffect == QLatin1String("1");
            // A debit ends at column 7 + 3 + 35 + 15 = 60; for a credit, 15 blanks push the amount
            // on to column 75.
            const QString first = B(7) + L(3, QStringLiteral("1")) + L(35, pieces.takeFirst()) + (debit ? QString() : B(15)) +
                                  R(15, N(h_.amount));
            PrintRow(first, pieces, 35, [&] { (debit ? drTotal_ : crTotal_) += h_.amount; });
        }
        int n = 2;
        for (const struct Row& r : rows) {
            QStringList pieces = WrapText(ActName(r.actId), 35);
            const bool credit = r.actEffect == QLatin1String("2");
            const QString first = B(7) + L(3, QString::number(n)) + L(35, pieces.takeFirst()) + (credit ? B(15) : QString()) +
                                  R(15, N(r.amount));
            PrintRow(first, pieces, 35, [&] { (credit ? crTotal_ : drTotal_) += r.amount; });
            ++n;
        }
        pager_.FillItemArea();
        Fixed(QStringLiteral("     ") + Rule(72));
        // Both sides show the header's amount, ending at columns 60 and 75 like the rows; drTotal_
        // and crTotal_ are used only for the carried sums.
        Fixed(R(60, QStringLiteral("Total: ") + N(h_.amount)) + R(15, N(h_.amount)));
        Fixed(B(38) + Rule(39));
        NarrationLines(true);
        pager_.Fixed();
        pager_.Fixed();
        pager_.Fixed();
        Fixed(QStringLiteral("     Prepared By          Checked By          Authorised By ") + B(5) + PageNo());
        pager_.Fixed(EndRule());
    }

    void Deposit(const std::vector<Note>& notes)
    {
        const lib::AppState& s = App::state();
        Fixed(QStringLiteral("     Bank Name: ") + ActName(h_.actId));
        Fixed(QStringLiteral("     Account Name: ") + L(45, s.strCompName) + QStringLiteral(" No."));
        Fixed(QStringLiteral("     ") + Rule(72));
        Fixed(B(20) + QStringLiteral("           Note    X           Nos.    =         Amount"));
        Fixed(QStringLiteral("     ") + Rule(72));
        pager_.AddFixedLines(5);
        int lines = 0;
        for (const Note& n : notes) {
            const bool coins = n.note == -1;
            const QString noteText = coins ? QStringLiteral("Coins") : QString::number(n.note, 'g', 15);
            const QString count = coins || n.nos == 0 ? QString() : QString::number(n.nos, 'g', 15);
            // Notes of 500 with a count of 3 give 1500.00; a coins row with 37 in nos gives 37.00
            // and shows no count.
            const double amount = coins ? n.nos : n.note * n.nos;
            // This body never turns the page: a long deposit runs past the page.
            pager_.Fixed(Body(B(20) + R(15, noteText) + QStringLiteral("    X") + R(15, count) + QStringLiteral("    =") +
                              R(15, N(amount))));
            ++lines;
        }
        // The rows went out through Fixed, not Item, so the padding is worked out from the local
        // count: an area of 20 with 6 rows gets 14 blanks.
        job_.Blank(pager_.ItemArea() - lines);
        Fixed(QStringLiteral("     ") + Rule(72));
        Fixed(R(75, QStringLiteral("Total: ") + N(h_.amount)));
        Fixed(B(55) + Rule(22));
        const QStringList words = WordLines(words_, {60, 60});
        Fixed(kDC2 + QStringLiteral("     In Words: ") + words[0]);
        Fixed(B(15) + words[1]);
        pager_.Fixed();
        Fixed(QStringLiteral("     Narration:"));
        Fixed(B(10) + narration_.left(68));
        // In the 8x6 pitch this line starts condensed print, which the DC2 on the signature line
        // ends; in the 5x6 pitch Body marks each line.
        Fixed(narrow_ ? B(10) + narration_.mid(68, 68) : kSI + B(10) + narration_.mid(68, 68));
        pager_.Fixed(narrow_ ? Body(B(55) + QStringLiteral("Signature")) : kDC2 + B(50) + QStringLiteral("Signature"));
        pager_.Fixed(EndRule());
    }

    // Has no rows, so it neither prints column heads nor fills the item area; its 14 lines simply
    // follow the head.
    void Withdrawal()
    {
        // Lines 1 to 10 and 13 condensed in the 5x6 pitch, the last one back to normal.
        Fixed(QStringLiteral("     Withdrawal from Bank: ") + ActName(h_.actId));
        Fixed(QStringLiteral("     By Cheque No.: ") + h_.chqNo);
        Fixed(QStringLiteral("     Sum of Rs.: "));
        Fixed(B(10) + QnToWords(h_.amount, 0));
        Fixed(B(55) + Rule(22));
        Fixed(R(75, QStringLiteral("Rs. ") + N(h_.amount)));
        Fixed(B(55) + Rule(22));
        Fixed(QStringLiteral("     Narration: "));
        Fixed(B(10) + narration_.left(68));
        Fixed(B(10) + narration_.mid(68, 68));
        pager_.Fixed();
        pager_.Fixed();
        Fixed(B(50) + QStringLiteral("Signature"));
        pager_.Fixed(narrow_ ? kDC2 + Rule(80) : Rule(80));
    }

    const Kind& k_;
    bool narrow_;
    TextPrintJob& job_;
    TextPager pager_;
    Header h_;
    QString words_;
    QString narration_;
    // Sums of the rows printed so far, grown only through the add step of PrintRow: total_ for the
    // kinds with one amount column, the other two for a journal.
    double total_ = 0;
    double drTotal_ = 0;
    double crTotal_ = 0;
};

} // namespace vchtext

using namespace vchtext;

// A receipt (67) gives RptRVWP.txt, or RptRVWP5.txt in the 5x6 pitch; an unknown docId gives an
// empty name.
QString VoucherTextFileName(int docId, VoucherPitch pitch)
{
    const Kind* k = KindOf(docId);
    if (!k)
        return QString();
    return QString::fromLatin1(k->file) + (pitch == VoucherPitch::Narrow5x6 ? QStringLiteral("5.txt") : QStringLiteral(".txt"));
}

QString PrintVoucherText(int docId, std::int32_t file1Id, VoucherPitch pitch)
{
    lib::AppState& s = App::state();
    // A read that throws leaves this empty, so its own box is followed by the settings message.
    std::optional<Margins> margins;
    try {
        margins = ReadMargins(s.cnFormat, docId);
    } catch (const std::exception& e) {
        lib::ShowNamedInfoBox(QStringLiteral("Print Voucher "), lib::LibError::From(e));
    }
    if (!margins) {
        ui::MsgBox(QStringLiteral("Please define settings of Voucher printing."), ui::vbInformation,
                   QStringLiteral("Validation message."));
        return QString();
    }
    const Kind* kind = KindOf(docId);
    if (!kind)
        return QString();
    try {
        db::Recordset rs = s.cnYear.OpenRecordset(
            QStringLiteral("Select DocPref, DocNo, DocDate, DocAmt, DocRmk, ActId, ActEffect, ChqNo, ChqDate, DrawnBank "
                           "from File1 where File1Id = ?"),
            {file1Id});
        if (rs.EOF_())
            return QString();
        Header h;
        // The columns are read by position, so these indexes must follow the order of the select
        // list.
        h.pref = rs[0].toString();
        h.no = rs[1].toString();
        h.date = rs[2].toDate();
        h.amount = rs[3].toDouble();
        h.narration = rs[4].toString();
        h.actId = std::int32_t(rs[5].toInt());
        h.actEffect = rs[6].toString().trimmed();
        h.chqNo = rs[7].toString();
        h.chqDate = rs[8].toDate();
        h.drawnBank = std::int32_t(rs[9].toInt());
        // Only a deposit fills notes, and a withdrawal fills neither list. A deposit without notes
        // prints nothing, while the other kinds print even when they have no lines.
        std::vector<Row> rows;
        std::vector<Note> notes;
        if (docId == 62) {
            // Highest note first, so the coins row (-1) comes last.
            for (auto n = s.cnYear.OpenRecordset(
                     QStringLiteral("Select Note, Nos from File4 where File1Id = ? order by Note desc, File4Id"), {file1Id});
                 !n.EOF_(); n.MoveNext())
                notes.push_back({n[0].toDouble(), n[1].toDouble()});
            if (notes.empty())
                return QString();
        } else if (docId != 63) {
            // The lines in the order they were saved.
            for (auto l = s.cnYear.OpenRecordset(
                     QStringLiteral("Select ActId, Amt, ActEffect from File2 where File1Id = ? order by File2Id"), {file1Id});
                 !l.EOF_(); l.MoveNext())
                rows.push_back({std::int32_t(l[0].toInt()), l[1].toDouble(), l[2].toString().trimmed()});
        }
        // The print file is opened only after the voucher has been read, so a missing voucher or
        // an empty deposit returns without touching it.
        TextPrintJob job;
        if (!job.OpenInPrintFolder(VoucherTextFileName(docId, pitch)))
            return QString();
        // The page object lives only for this statement, while job and margins outlast it as its
        // references need; h is moved in and must not be read afterwards.
        VoucherPage(*kind, pitch, job, *margins, std::move(h)).Print(rows, notes);
        // The path is given out only after Finish succeeds, because the dialog takes a non-empty
        // path for success.
        if (!job.Finish())
            return QString();
        return job.Path();
    } catch (const std::exception& e) {
        // A failure before the page is whole ends the print; nothing is sent.
        lib::ShowNamedInfoBox(QStringLiteral("Print Voucher "), lib::LibError::From(e));
        return QString();
    }
}

QString PrintVoucher8X6(int docId, std::int32_t file1Id)
{
    return PrintVoucherText(docId, file1Id, VoucherPitch::Wide8x6);
}

QString PrintVoucher5X6(int docId, std::int32_t file1Id)
{
    return PrintVoucherText(docId, file1Id, VoucherPitch::Narrow5x6);
}

} // namespace printing
