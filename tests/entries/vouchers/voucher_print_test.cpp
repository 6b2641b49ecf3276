// Printing a voucher: the print dialog's refusals and its report template to a file, the text
// pages of the 8x6 and 5x6 layouts (a two-page debit note against its golden lines, the page
// file sent to LPT1 byte for byte, a name that runs past the page), and the voucher search.

#include "lib/AppState.h"
#include "platform/report/ReportPreview.h"
#include "platform/sys/ProgramFolder.h"
#include "printing/RegisterForms.h"
#include "platform/report/ShippedTemplates.h"
#include "printing/voucher/RptVoucherWP.h"
#include "printing/voucher/VoucherText.h"
#include "printing/voucher/frmSearchVchrWP.h"
#include "shell/frame/FormRegistry.h"
#include "support/FileContents.h"
#include "support/Reports.h"
#include "vouchers_fixture.h"

#include <QApplication>
#include <QPointer>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

using printing::VoucherPitch;

// The three control characters the text pages carry. The expected lines spell them out because
// they are part of the file: each one takes a character in a comparison although it fills no
// column on paper.
const QString SO = QString(QChar(14));
const QString SI = QString(QChar(15));
const QString DC2 = QString(QChar(18));

QString Sp(int n)
{
    return QString(n, QLatin1Char(' '));
}
QString Dash(int n)
{
    return QString(n, QLatin1Char('-'));
}

// Every case starts with the same company heading, one print folder and a printer port that is
// really a file, so printed output can be read back. Vouchers go into the tables through
// Voucher(), dialogs come from Dialog(), and the fixture deletes those dialogs itself.
class VoucherPrint : public vchtest::VoucherTest {
protected:
    void SetUp() override
    {
        // The base goes first: it sets up the year and the accounts, and the statements below
        // already use the application state.
        VoucherTest::SetUp();
        ASSERT_TRUE(printDir.isValid());
        lib::AppState& s = App::state();
        s.strCompName = QStringLiteral("Sunrise Medicals");
        s.strCompAdd1 = QStringLiteral("12 Main Road");
        s.strCompAdd2 = QStringLiteral("Ward 4");
        // The third address line and the second phone stay empty, so the heading must close up
        // around them: the golden address reads "12 Main Road Ward 4", with no extra gap.
        s.strCompAdd3.clear();
        s.strCompCity = QStringLiteral("Pune");
        s.strCompPin = QStringLiteral("411001");
        s.strCompState = QStringLiteral("MH");
        s.strCompPhone = QStringLiteral("2550011");
        s.strCompPhone2.clear();
        // The old rows are deleted first, leaving one PrintSet row, whose LocFldr sends the text
        // pages to the temporary folder.
        s.cnSetting.Execute(QStringLiteral("delete from PrintSet"));
        s.cnSetting.Execute(QStringLiteral("insert into PrintSet (PrintSetId, NewId, PrintName, LocFldr) values (1, 1, 'LPT1', ?)"),
                            {printDir.path()});
        // The LPT1 entry under Printing names a plain file, so what would go to the port lands
        // beside the page file. The settings object is local, and its destructor writes the value
        // out before the case body runs.
        QSettings ini(sys::InProgramFolder(QStringLiteral("Tarvelo.ini")), QSettings::IniFormat);
        ini.setValue(QStringLiteral("Printing/LPT1"), port());
    }
    void TearDown() override
    {
        // The pointers are guarded: a dialog that has already been destroyed reads as null, and
        // deleting null does nothing.
        for (auto& d : dialogs_)
            delete d.data();
        // Previews are top-level windows that dialogs_ does not track, so they are found by type.
        // The list of widgets is a copy, so deleting during the walk does not disturb the loop.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<report::ReportPreview*>(w))
                delete w;
        VoucherTest::TearDown();
    }

    QString port() const { return printDir.filePath(QStringLiteral("lpt1.out")); }
    QStringList FileLines(const QString& path) const
    {
        // Latin-1 turns each byte into one character, which keeps the control codes and makes
        // string positions equal byte positions.
        QString text = QString::fromLatin1(testsupport::FileBytes(path));
        // The last line must end in CR LF too. That pair is cut off before the split, otherwise a
        // file of 36 lines would give 37 pieces, the last one empty. It is an EXPECT because the
        // fatal kind cannot be used in a function that returns a value.
        EXPECT_TRUE(text.endsWith(QStringLiteral("\r\n")));
        text.chop(2);
        return text.split(QStringLiteral("\r\n"));
    }

    // A voucher written straight into File1 and File2 (lines: account, amount, side).
    std::int32_t Voucher(int docId, const QString& pref, int no, std::int32_t actId, double amount,
                         const std::vector<std::tuple<std::int32_t, double, QString>>& lines,
                         const QString& narration = QString(), const QString& actEffect = QStringLiteral("1"))
    {
        // The row ids are handed out here because the rows bypass the save code; the caller gets
        // the id to print by.
        const std::int32_t id = nextId_++;
        // The amount is stored as given and is not summed from the lines, so a case can hold a
        // voucher whose lines do not add up to it. The date is fixed, hence the "10/05/2010" in
        // the expected pages, and the cheque number starts empty.
        year().Execute(QStringLiteral("insert into File1 (File1Id, DocId, DocPref, DocNo, NewId, OldId, SttsId, DocDate, "
                                      "ActId, ActEffect, DocAmt, DocRmk, ChqNo, DrawnBank) "
                                      "values (?, ?, ?, ?, 1, 1, ?, '2010-05-10', ?, ?, ?, ?, '', 0)"),
                       {id, QString::number(docId), pref, no, App::state().strSttsId, actId, actEffect, amount, narration});
        // Side "1" is a debit and "2" a credit, as the journal's carried sums show. An empty list
        // leaves a voucher with its header alone.
        for (const auto& [act, amt, side] : lines)
            year().Execute(QStringLiteral("insert into File2 (File1Id, ActId, Amt, ActEffect) values (?, ?, ?, ?)"),
                           {id, act, amt, side});
        return id;
    }

    // Builds the dialog as its caller would: kind, voucher and words are set first, then Form_Load
    // runs. It is not shown; cases set its controls and call cmdOk_Click directly. The pointer
    // stays owned by the fixture, so a case must not delete it by habit or keep it past TearDown.
    printing::RptVoucherWP* Dialog(int docId, std::int32_t file1Id, const QString& words = QString())
    {
        auto* w = new printing::RptVoucherWP;
        w->intDocId = docId;
        w->lngPrnTrnId = file1Id;
        w->strAmtInWords = words;
        w->Form_Load();
        dialogs_.emplace_back(w);
        return w;
    }
    void SetTextCode(int docId, const QString& code)
    {
        // Of a kind's PrnFrmt rows, OldId 2 holds the text format code and OldId 1 the report
        // template. This is an update, so it changes nothing if the kind has no such row.
        App::state().cnSetting.Execute(QStringLiteral("update PrnFrmt set FrmtName = ? where DocId = ? and OldId = 2"),
                                       {code, docId});
    }

    QTemporaryDir printDir;
    std::int32_t nextId_ = 500;
    std::vector<QPointer<printing::RptVoucherWP>> dialogs_;
};

// A debit note of nine one-line rows, margins 0: eight rows fill the first page, the ninth goes
// to the second under the B/F line.
TEST_F(VoucherPrint, DebitNoteOfNineRowsPrintsTwoPagesAsTheGoldenLinesAndTheSameBytesToLpt1)
{
    std::vector<std::tuple<std::int32_t, double, QString>> lines;
    for (int i = 1; i <= 9; ++i) {
        // Accounts 41 to 49 lie clear of the fixture's own 31 to 36. The amounts run from 10.50 to
        // 94.50 and add up to 10.5 x 45 = 472.50, the voucher's amount.
        addAccount(40 + i, QStringLiteral("Party %1").arg(i), QStringLiteral("P%1").arg(i), 9);
        lines.emplace_back(40 + i, 10.5 * i, QStringLiteral("2"));
    }
    const std::int32_t id = Voucher(70, QStringLiteral("DN"), 1, vchtest::kApex, 472.5, lines, QStringLiteral("Rate difference"));
    printing::RptVoucherWP* w = Dialog(70, id);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Debit Note Report"));
    // A fresh dialog stands on screen output with text mode already ticked, but the mode frame
    // only opens once the printer is chosen.
    EXPECT_TRUE(w->optScreen->isChecked());
    EXPECT_TRUE(w->optTextMode->isChecked());
    EXPECT_FALSE(w->frPrMode->isEnabled());
    w->optPrinter->setChecked(true);
    EXPECT_TRUE(w->frPrMode->isEnabled());
    EXPECT_TRUE(w->cmdOk_Click());
    const QString file = printDir.filePath(QStringLiteral("RptDrNtWP.txt"));
    EXPECT_EQ(w->LastTextFile(), file);

    // The indents show that a heading letter counts for more than one column: 80 less twice 30
    // leaves 20 columns for the 16 letters of the name, and 80 less twice 34 leaves 12 for the 10
    // letters of DEBIT NOTE.
    const QString name = DC2 + Sp(30) + SO + SI + QStringLiteral("Sunrise Medicals") + DC2;
    const QString title = DC2 + Sp(34) + SO + SI + QStringLiteral("DEBIT NOTE") + DC2;
    // Prefix and number together fill 15 columns: DN1 takes 3 and 12 spaces follow. The receipt's
    // R1 further down is followed by 13.
    const QString number = QStringLiteral("     No.:    DN1") + Sp(12) + Sp(33) + QStringLiteral(" Date: 10/05/2010");
    const QString rule72 = QStringLiteral("     ") + Dash(72);
    const QString head = Sp(10) + QStringLiteral("Sr Account Name") + Sp(35) + Sp(2) + QStringLiteral("Credit Amount");
    // A row is a 10-column indent, the serial number and two spaces, the name padded to 47 columns
    // (7 letters and 40 spaces here) and the amount right-aligned in 15. It ends at column 75, as
    // the column heading does.
    auto row = [](int n, const QString& amount) {
        return Sp(10) + QString::number(n) + Sp(2) + QStringLiteral("Party %1").arg(n) + Sp(40) + Sp(15 - amount.size()) + amount;
    };
    QStringList golden{name,
                       DC2 + Sp(30) + QStringLiteral("12 Main Road Ward 4") + Sp(30),
                       Sp(24) + QStringLiteral("Pune-411001, MH. Phone: 2550011") + Sp(24),   // no empty parts
                       QString(),
                       title,
                       DC2 + Dash(80),
                       number,
                       QStringLiteral("     To : Apex Chemists"),
                       QString(),
                       QStringLiteral("     Your Account has been debited as follows for the reason"),
                       QStringLiteral("     mentioned in narration"),
                       rule72,
                       head,
                       rule72};
    const char* amounts[] = {"10.50", "21.00", "31.50", "42.00", "52.50", "63.00", "73.50", "84.00", "94.50"};
    for (int i = 1; i <= 8; ++i)
        golden << row(i, QString::fromLatin1(amounts[i - 1]));
    // The carried sum covers the eight rows printed so far: 10.5 x 36 = 378.00. It ends at column
    // 75, under the amounts.
    golden << QString() << Sp(13) + Sp(42) + QStringLiteral("C/F  ") + Sp(9) + QStringLiteral("378.00") << Dash(80);
    // The blanks push the page number to the last line: 14 heading lines, 8 rows, 3 lines for the
    // carry, 10 blanks and the number make 36.
    for (int i = 0; i < 10; ++i)
        golden << QString();
    golden << Sp(65) + QStringLiteral("Page No 1");
    ASSERT_EQ(golden.size(), 36);
    golden << name << QString() << title << DC2 + Dash(80) << number << rule72 << head << rule72
           << Sp(13) + Sp(42) + QStringLiteral("B/F  ") + Sp(9) + QStringLiteral("378.00") << row(9, QStringLiteral("94.50"));
    // The second page has a shorter heading, without address or party. Its 8 heading lines, the
    // B/F line and one row make 10, and with 12 blanks and the 14 footer lines the page again has
    // 36.
    for (int i = 0; i < 12; ++i)
        golden << QString();
    golden << rule72 << Sp(62) + QStringLiteral("Total: 472.50") << Sp(55) + Dash(22) << DC2 + QStringLiteral("     Narration: ")
           << Sp(10) + QStringLiteral("Rate difference") << Sp(10) << QString()
           << QStringLiteral("     Please note of this & make appropriate entry into your")
           << QStringLiteral("     books of account.") << QString() << QString() << QString()
           << QStringLiteral("     For, Sunrise Medicals") << Dash(80);
    ASSERT_EQ(golden.size(), 72);

    const QStringList printed = FileLines(file);
    // A wrong length must stop the case here, since the loop indexes both lists up to 71.
    // Comparing line by line lets a failure name the line.
    ASSERT_EQ(printed.size(), 72);
    for (int i = 0; i < 72; ++i)
        EXPECT_EQ(printed[i], golden[i]) << "line " << i + 1;
    // Compared as raw bytes, so a control code or line ending altered on the way to the port would
    // show.
    EXPECT_EQ(testsupport::FileBytes(port()), testsupport::FileBytes(file));
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

TEST_F(VoucherPrint, WithoutTheMarginRowOfTheKindNothingIsPrinted)
{
    const std::int32_t id =
        Voucher(70, QStringLiteral("DN"), 1, vchtest::kApex, 10, {{vchtest::kBrio, 10.0, QStringLiteral("2")}});
    // The margins come from the kind's Frmt1 row in the format database. Without it the dialog
    // must refuse before it writes anything, so neither the page file nor the port file may exist
    // afterwards.
    App::state().cnFormat.Execute(QStringLiteral("delete from Frmt1 where DocId = 70"));
    printing::RptVoucherWP* w = Dialog(70, id);
    w->optPrinter->setChecked(true);
    // The box has to be expected before the click that raises it, because cmdOk_Click does not
    // return until the box is answered.
    boxes.Expect(QStringLiteral("Please define settings of Voucher printing."));
    EXPECT_FALSE(w->cmdOk_Click());
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Validation message."));
    EXPECT_FALSE(QFile::exists(printDir.filePath(QStringLiteral("RptDrNtWP.txt"))));
    EXPECT_FALSE(QFile::exists(port()));
}

// The rest of a name the page cannot hold goes on under the next page's B/F line, the last
// row's included (the page turns for it); a page only turns for a line still to print.
TEST_F(VoucherPrint, ANameEndingPastThePageGoesOnUnderTheBroughtForwardLine)
{
    // One page holds 14 heading lines, 8 rows and 14 footer lines. A name gets 47 columns a line,
    // so 60 letters take two lines (47 + 13) and 100 take three (47 + 47 + 6). Seven rows and a
    // 60-letter name need 9 lines, as do six rows and a 100-letter one, so both spill over by one.
    struct Case {
        const char* what;
        int rows;              // one-line rows before the last
        int lastNameLength;    // characters of the last row's name
        int pages;
    } cases[] = {
        {"eight short rows: one page", 7, 10, 1},
        {"the eighth row's name runs on: a second page", 7, 60, 2},
        {"a name of 100 over the page end", 6, 100, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        year().Execute(QStringLiteral("delete from File2"));
        std::vector<std::tuple<std::int32_t, double, QString>> lines;
        for (int i = 0; i < c.rows; ++i)
            lines.emplace_back(vchtest::kBrio, 1.0, QStringLiteral("2"));
        // The name ends in END so that its last piece can be found wherever it was printed.
        const QString longName = QStringLiteral("N").repeated(c.lastNameLength - 3) + QStringLiteral("END");
        // Account 60 is made anew in each round with another name, so the earlier one has to go
        // first.
        master().Execute(QStringLiteral("delete from ActMst where ActId = 60"));
        addAccount(60, longName, QStringLiteral("LN"), 9);
        lines.emplace_back(60, 2.0, QStringLiteral("2"));
        const std::int32_t id = Voucher(71, QStringLiteral("CN"), 1, vchtest::kApex, c.rows + 2.0, lines);
        const QString file = printing::PrintVoucherText(71, id, VoucherPitch::Wide8x6);
        ASSERT_FALSE(file.isEmpty());
        const QStringList printed = FileLines(file);
        EXPECT_EQ(printed.size(), 36 * c.pages);
        if (c.lastNameLength > 47) {
            // The name's last piece, after the B/F line of the page it went on to.
            const QString tail = printed.filter(QStringLiteral("END")).value(0);
            ASSERT_TRUE(tail.startsWith(Sp(13))) << tail.toStdString();
            const qsizetype at = printed.indexOf(tail);
            EXPECT_TRUE(printed[at - 1].contains(QStringLiteral("B/F  "))) << printed[at - 1].toStdString();
            // Indexes count from 0, so 36 is the first line of the second page.
            EXPECT_GE(at, 36);
            EXPECT_EQ(printed[35], Sp(65) + QStringLiteral("Page No 1"));
            EXPECT_TRUE(printed[70].startsWith(QStringLiteral("     For, Sunrise Medicals")));
            EXPECT_TRUE(printed[70].endsWith(QStringLiteral("Page No 2")));
        } else {
            EXPECT_TRUE(printed.filter(QStringLiteral("B/F")).isEmpty());
            // On a single page the place of the page number stays blank: the signature line has 26
            // characters, and 39 spaces bring it to column 65, where "Page No" would start.
            EXPECT_EQ(printed[34], QStringLiteral("     For, Sunrise Medicals") + Sp(39));
        }
    }
}

TEST_F(VoucherPrint, MarginsThatLeaveNoRowAreaTurnNoPage)
{
    // Of 36 lines the margins leave 27, while heading and footer need 28, so the room for rows is
    // -1. Turning the page could never make room, so the rows must print straight through.
    App::state().cnFormat.Execute(QStringLiteral("update Frmt1 set TopMargin = 5, BotMargin = 4 where DocId = 71"));
    const std::int32_t id = Voucher(71, QStringLiteral("CN"), 1, vchtest::kApex, 3,
                                    {{vchtest::kBrio, 1.0, QStringLiteral("1")}, {vchtest::kBrio, 1.0, QStringLiteral("1")},
                                     {vchtest::kBrio, 1.0, QStringLiteral("1")}});
    const QStringList printed = FileLines(printing::PrintVoucherText(71, id, VoucherPitch::Wide8x6));
    // 5 + 7 heading + 4 party + 3 head + 3 rows + 14 footer + 4: past the 36 lines, on one page.
    EXPECT_EQ(printed.size(), 40);
    EXPECT_TRUE(printed.filter(QStringLiteral("C/F")).isEmpty());
    // The margin lines come after the footer: 5 + 14 + 3 + 14 = 36 puts the closing rule at index
    // 35, and the 4 blank lines follow it.
    EXPECT_EQ(printed[35], Dash(80));
}

// The journal's own account is row 1; its page turn carries both sums, and the next page brings
// them forward only when the credit sum is above 0.
TEST_F(VoucherPrint, JournalCarriesDebitAndCreditSumsOverThePage)
{
    // The first page takes 15 rows: the header account's 15.00 and fourteen lines of 1.00.
    // Credited lines carry 15.00 and 14.00; debited lines carry 15 + 14 = 29.00 and 0.00, and with
    // no credit the B/F line is left out.
    struct Case {
        const char* side;     // of the fifteen lines under a debit header of 15.00
        const char* carried;  // the C/F line's sums
        bool broughtForward;
    } cases[] = {
        {"2", "15.00          14.00", true},
        {"1", "29.00           0.00", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.side);
        std::vector<std::tuple<std::int32_t, double, QString>> lines(15, {vchtest::kBrio, 1.0, QString::fromLatin1(c.side)});
        const std::int32_t id = Voucher(69, QStringLiteral("J"), 1, vchtest::kRent, 15, lines);
        const QStringList printed = FileLines(printing::PrintVoucherText(69, id, VoucherPitch::Wide8x6));
        ASSERT_EQ(printed.size(), 72);
        // Ten heading lines come before row 1. Its debit ends at column 60, and credits end at
        // column 75.
        EXPECT_EQ(printed[10], Sp(7) + QStringLiteral("1  Shop Rent") + Sp(26) + Sp(10) + QStringLiteral("15.00"));
        EXPECT_EQ(printed[26], Sp(10) + Sp(30) + QStringLiteral("C/F  ") + Sp(10) + QString::fromLatin1(c.carried));
        EXPECT_EQ(printed[35], Sp(65) + QStringLiteral("Page No 1"));
        // The sixteenth row opens the second page. As a credit it skips the 15 columns of the
        // debit amount; as a debit it has only its own padding.
        const QString row16 = Sp(7) + QStringLiteral("16 Brio Stores") + Sp(24) +
                              (c.broughtForward ? Sp(15) + Sp(11) : Sp(11)) + QStringLiteral("1.00");
        if (c.broughtForward) {
            EXPECT_EQ(printed[44], Sp(10) + Sp(30) + QStringLiteral("B/F  ") + Sp(10) + QString::fromLatin1(c.carried));
            EXPECT_EQ(printed[45], row16);
        } else {
            EXPECT_EQ(printed[44], row16);
        }
        // Both cases expect 15.00 in both columns, although debited lines add up to 30.00 against
        // no credit: the totals follow the voucher's amount and not the sum of its rows.
        EXPECT_EQ(printed[62], Sp(48) + QStringLiteral("Total: 15.00") + Sp(10) + QStringLiteral("15.00"));
    }
}

// The cash deposit lists its notes, highest first and the coins last, on one page without a turn;
// the withdrawal's page ends after its fourteen lines.
TEST_F(VoucherPrint, CashDepositListsItsNotesAndTheWithdrawalEndsAfterItsLines)
{
    const std::int32_t dep = Voucher(62, QStringLiteral("CD"), 1, vchtest::kBank, 1712.5, {});
    // The rows go in unsorted, so the printed order must come from the printing. Note -1 stands
    // for the coins, and its Nos is their value, not a count: 1500 + 200 + 12.50 = 1712.50, and
    // the 50 with no pieces still prints, as 0.00.
    for (const auto& [note, nos] : {std::pair{100.0, 2.0}, std::pair{-1.0, 12.5}, std::pair{500.0, 3.0}, std::pair{50.0, 0.0}})
        year().Execute(QStringLiteral("insert into File4 (File1Id, Note, Nos) values (?, ?, ?)"), {dep, note, nos});
    const QStringList printed = FileLines(printing::PrintVoucherText(62, dep, VoucherPitch::Wide8x6));
    ASSERT_EQ(printed.size(), 36);
    EXPECT_EQ(printed[4], DC2 + Sp(33) + SO + SI + QStringLiteral("CASH DEPOSIT") + DC2);
    EXPECT_EQ(printed[7], QStringLiteral("     Bank Name: City Bank"));
    // Note, count and amount are each right-aligned in 15 columns. A count of zero and the coins'
    // count print as blanks.
    auto note = [](const char* n, const char* count, const char* amount) {
        auto r = [](int w, const QString& t) { return Sp(w - int(t.size())) + t; };
        return Sp(20) + r(15, QString::fromLatin1(n)) + QStringLiteral("    X") + r(15, QString::fromLatin1(count)) +
               QStringLiteral("    =") + r(15, QString::fromLatin1(amount));
    };
    EXPECT_EQ(printed.mid(12, 4), (QStringList{note("500", "3", "1500.00"), note("100", "2", "200.00"),
                                               note("50", "", "0.00"), note("Coins", "", "12.50")}));
    EXPECT_EQ(printed[16], QString());
    EXPECT_EQ(printed[26], Sp(61) + QStringLiteral("Total: 1712.50"));
    // No words are passed in here, so the text page makes them from the amount. Only their
    // beginning is checked.
    EXPECT_TRUE(printed[28].startsWith(DC2 + QStringLiteral("     In Words: Rupees One Thousand")));
    EXPECT_EQ(printed[34], DC2 + Sp(50) + QStringLiteral("Signature"));

    const std::int32_t wd = Voucher(63, QStringLiteral("CW"), 1, vchtest::kBank, 250, {}, QStringLiteral("Petty cash"));
    // Voucher() stores an empty cheque number, so the cheque is filled in before printing.
    year().Execute(QStringLiteral("update File1 set ChqNo = '778899' where File1Id = ?"), {wd});
    const QStringList slip = FileLines(printing::PrintVoucherText(63, wd, VoucherPitch::Narrow5x6));
    // Seven heading lines and fourteen of its own make 21; unlike the other pages it is not filled
    // up to 36.
    ASSERT_EQ(slip.size(), 21);
    // Prints the slip a second time to learn the path returned; the lines checked below were read
    // from the first printing.
    EXPECT_TRUE(printDir.filePath(QStringLiteral("RptCW5.txt")) == printing::PrintVoucherText(63, wd, VoucherPitch::Narrow5x6));
    EXPECT_EQ(slip[7], SI + QStringLiteral("     Withdrawal from Bank: City Bank"));
    EXPECT_EQ(slip[8], SI + QStringLiteral("     By Cheque No.: 778899"));
    EXPECT_EQ(slip[15], SI + Sp(10) + QStringLiteral("Petty cash"));
    EXPECT_EQ(slip[16], SI + Sp(10));
    EXPECT_EQ(slip[18], QString());
    EXPECT_EQ(slip[19], SI + Sp(50) + QStringLiteral("Signature"));
    // The closing rule resets the pitch and is 80 wide even in the narrow layout, where the
    // receipt's is 50.
    EXPECT_EQ(slip[20], DC2 + Dash(80));
}

// The 5x6 pages: the heading on 50 columns, the body condensed and the pitch set back at the end.
TEST_F(VoucherPrint, TheFiveBySixPagesSetTheHeadingOnFiftyColumnsAndTheBodyCondensed)
{
    const std::int32_t id = Voucher(67, QStringLiteral("R"), 1, vchtest::kCash, 750.5,
                                    {{vchtest::kApex, 500.0, QStringLiteral("2")}, {vchtest::kBrio, 250.5, QStringLiteral("2")}});
    // Format code 9 leads the dialog to the 5x6 receipt page, which goes to a file of its own
    // name, RptRVWP5.txt.
    SetTextCode(67, QStringLiteral("9"));
    printing::RptVoucherWP* w = Dialog(67, id);
    w->optPrinter->setChecked(true);
    ASSERT_TRUE(w->cmdOk_Click());
    const QStringList printed = FileLines(printDir.filePath(QStringLiteral("RptRVWP5.txt")));
    ASSERT_EQ(printed.size(), 36);
    // The reckoning is that of the wide page on 50 columns: twice 15 leaves the same 20 columns
    // for the name's 16 letters.
    EXPECT_EQ(printed[0], DC2 + Sp(15) + SO + SI + QStringLiteral("Sunrise Medicals") + DC2);
    EXPECT_EQ(printed[4], DC2 + Sp(16) + SO + SI + QStringLiteral("RECEIPT VOUCHER") + DC2);
    EXPECT_EQ(printed[5], DC2 + Dash(50));
    EXPECT_EQ(printed[6], QStringLiteral("     No.:    R1") + Sp(13) + Sp(3) + QStringLiteral(" Date: 10/05/2010"));
    EXPECT_EQ(printed[7], SI + QStringLiteral("  Received By Account: Cash Account"));
    EXPECT_EQ(printed[9], SI + QStringLiteral("     ") + Dash(72));
    EXPECT_EQ(printed[12], SI + Sp(10) + QStringLiteral("1  Apex Chemists") + Sp(34) + Sp(9) + QStringLiteral("500.00"));
    EXPECT_EQ(printed[24], SI + Sp(62) + QStringLiteral("Total: 750.50"));
    EXPECT_TRUE(printed[26].startsWith(SI + QStringLiteral("     In Words: Rupees Seven Hundred")));
    EXPECT_EQ(printed[35], DC2 + Dash(50));
    for (int i = 13; i < 23; ++i)
        EXPECT_TRUE(i == 13 ? printed[i].startsWith(SI) : printed[i].isEmpty()) << i;
}

TEST_F(VoucherPrint, DialogRefusesWhatItCannotPrint)
{
    const std::int32_t id = Voucher(67, QStringLiteral("R"), 1, vchtest::kCash, 10, {{vchtest::kApex, 10.0, QStringLiteral("2")}});
    // The cases share one settings database and do not undo their changes, so their order counts:
    // the fourth renames the template row that the fifth then deletes.
    struct Case {
        const char* what;
        std::function<void(printing::RptVoucherWP*)> arrange;
        const char* box;       // "" for none
        const char* title;
    } cases[] = {
        {"text mode without a text format",
         [&](printing::RptVoucherWP* w) {
             // The code changes after Form_Load has run and still decides the outcome, so the
             // dialog reads it when OK is pressed.
             SetTextCode(67, QString());
             w->optPrinter->setChecked(true);
         },
         "Printing format is not defined.", "Validation Message"},
        {"a text format of no voucher layout prints nothing, silently",
         [&](printing::RptVoucherWP* w) {
             SetTextCode(67, QStringLiteral("3"));
             w->optPrinter->setChecked(true);
         },
         "", ""},
        {"a file without its name",
         [](printing::RptVoucherWP* w) { w->optFile->setChecked(true); }, "Please enter correct file name.",
         "Validation message"},
        // A format naming a file of the program folder that is no template: the template it
        // stands for is looked for, and missed, among the reports.
        {"a format whose template file is missing",
         [&](printing::RptVoucherWP*) {
             // Opening the file for writing is enough to create it, empty, in the program folder.
             QFile custom(path(QStringLiteral("Custom.rpt")));
             ASSERT_TRUE(custom.open(QIODevice::WriteOnly));
             App::state().cnSetting.Execute(
                 QStringLiteral("update PrnFrmt set FrmtName = 'Custom.rpt' where DocId = 67 and OldId = 1"));
         },
         "", "Information message"},
        {"screen without a template of the kind",
         [](printing::RptVoucherWP*) {
             App::state().cnSetting.Execute(QStringLiteral("delete from PrnFrmt where DocId = 67 and OldId = 1"));
         },
         "Report File not Selected.", "Validation Message"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        printing::RptVoucherWP* w = Dialog(67, id);
        c.arrange(w);
        // A title without a box text marks the missing template, whose message holds a path known
        // only at run time. With both empty no box is expected, and the refusal must be silent.
        const QString box = *c.box || !*c.title
                                ? QString::fromLatin1(c.box)
                                : QStringLiteral("Following file is missing.\n\n") + path(QStringLiteral("reports/Custom.rpt.json"));
        if (!box.isEmpty())
            boxes.Expect(box);
        EXPECT_FALSE(w->cmdOk_Click());
        if (!box.isEmpty()) {
            EXPECT_EQ(boxes.Last().title, QString::fromLatin1(c.title));
        }
        // A refusal must leave nothing behind, neither a text page nor a preview window.
        EXPECT_FALSE(QFile::exists(printDir.filePath(QStringLiteral("RptRVWP.txt"))));
        EXPECT_EQ(w->LastPreview(), nullptr);
    }
}

TEST_F(VoucherPrint, ReceiptToAPdfFileShowsTheCompanyNumberPartiesAmountAndWords)
{
    // This voucher goes through the real save, which also supplies the amount in words that is
    // handed to the dialog.
    const vouchers::SavedVoucher saved = SaveNew(
        Make(vouchers::VchType::Receipt, vchtest::kCash, {Line(vchtest::kApex, 500), Line(vchtest::kBrio, 250.5)}));
    ASSERT_GT(saved.file1Id, 0);
    printing::RptVoucherWP* w = Dialog(67, saved.file1Id, saved.amountInWords);
    w->optFile->setChecked(true);
    EXPECT_TRUE(w->txtFileName->isEnabled());
    w->txtFileName->setText(QStringLiteral("rv.pdf"));
    ASSERT_TRUE(w->cmdOk_Click()) << boxes.Texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("reports/RptRVWP.rpt.json"))));
    const QString text = testsupport::PdfText(path(QStringLiteral("reports/output/rv.pdf")));
    // Text read from a PDF carries the layout's line breaks and runs of spaces, so both sides are
    // reduced to single spaces before comparing.
    for (const QString& expected : {QStringLiteral("Sunrise Medicals"), QStringLiteral("R1"), QStringLiteral("Cash Account"),
                                    QStringLiteral("Apex Chemists"), QStringLiteral("Brio Stores"), QStringLiteral("750.50"),
                                    saved.amountInWords.simplified().left(30)})
        EXPECT_TRUE(text.simplified().contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
    // The voucher closes with its total and the lines under it, in this order.
    const QString flat = text.simplified();
    const qsizetype total = flat.indexOf(QStringLiteral("Total 750.50"));
    const qsizetype words = flat.indexOf(QStringLiteral("In Words: ") + saved.amountInWords.simplified().left(20));
    const qsizetype signatory = flat.indexOf(QStringLiteral("Authorised Signatory"));
    // A missing text gives -1, so the chain of comparisons fails for an absent line as well as for
    // one out of order.
    EXPECT_TRUE(total >= 0 && words > total && signatory > words) << flat.toStdString();
    // A cash receipt has no cheque: its cheque lines are left out; with a cheque they print.
    EXPECT_FALSE(text.contains(QStringLiteral("Cheque No.")));
    EXPECT_FALSE(text.contains(QStringLiteral("Subject to realisation")));
    // The cheque is written straight to the table and the same dialog prints again without
    // reloading, so the voucher must be read afresh at each OK. The second file name keeps the two
    // results apart.
    year().Execute(QStringLiteral("update File1 set ChqNo = '445566', ChqDate = '2010-05-12' where File1Id = ?"),
                   {saved.file1Id});
    w->txtFileName->setText(QStringLiteral("rv2.pdf"));
    ASSERT_TRUE(w->cmdOk_Click());
    const QString withCheque = testsupport::PdfText(path(QStringLiteral("reports/output/rv2.pdf"))).simplified();
    EXPECT_TRUE(withCheque.contains(QStringLiteral("Cheque No.: 445566 Dated: 12/05/2010")));
    EXPECT_TRUE(withCheque.contains(QStringLiteral("Subject to realisation of cheque")));
}

// Every voucher template the program ships reads back; those whose voucher closes with words,
// narration and signatures carry them as lines under the voucher's total.
TEST(VoucherTemplates, ShippedTemplatesReadAndCloseWithTheirFooterLines)
{
    const QString folder = QStringLiteral(":/printing/voucher");
    // The templates are read from the resources built into the program, so no company year is
    // needed. A template that cannot be read shows itself by an exception.
    for (const char* name : {"RptCD", "RptCW", "RptChqPrn"})
        EXPECT_NO_THROW(report::ShippedTemplate(folder, QString::fromLatin1(name))) << name;
    for (const char* name : {"RptRVWP", "RptPVWP", "RptJVWP", "RptDrNtWP", "RptCrNtWP"}) {
        const report::ReportTemplate t = report::ShippedTemplate(folder, QString::fromLatin1(name));
        ASSERT_EQ(t.groups.size(), 1) << name;
        EXPECT_EQ(t.groups[0].footer, QStringLiteral("Total")) << name;
        EXPECT_GE(t.groups[0].footerLines.size(), 3) << name;
        // The report's own totals must be off, or the voucher's total would print twice.
        EXPECT_FALSE(t.totals) << name << ": the voucher's total is its group's";
    }
}

TEST_F(VoucherPrint, SearchListsTheKindsVouchersAndHandsThePickBack)
{
    auto* list = new printing::frmSearchVchrWP;
    std::unique_ptr<printing::frmSearchVchrWP> keep(list);
    list->intDocId = 67;
    // With no voucher of the kind, FillList reports it and leaves only Cancel usable.
    boxes.Expect(QStringLiteral("There is no Receipt Voucher (WP)."));
    list->FillList();
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Search for Voucher"));
    EXPECT_FALSE(list->cmdOk->isEnabled());
    EXPECT_FALSE(list->lvwDoc->isEnabled());
    EXPECT_TRUE(list->cmdCancel->isEnabled());
    // The older kinds say it without "(WP)".
    for (const auto& [docId, text] : {std::pair{15, "There is no Receipt Voucher."}, std::pair{16, "There is no Payment Voucher."},
                                      std::pair{64, "There is no Journal Voucher."}, std::pair{65, "There is no Debit Note."},
                                      std::pair{66, "There is no Credit Note."}}) {
        list->intDocId = docId;
        boxes.Expect(QString::fromLatin1(text));
        list->FillList();
    }
    // Back to the receipt kind, since the loop above left the list on 66.
    list->intDocId = 67;

    const std::int32_t two = Voucher(67, QStringLiteral("R"), 2, vchtest::kCash, 1, {});
    const std::int32_t ten = Voucher(67, QStringLiteral("R"), 10, vchtest::kCash, 1, {});
    // Same prefix but another kind: it must not appear, which the count of 2 below confirms.
    Voucher(68, QStringLiteral("R"), 1, vchtest::kCash, 1, {});
    list->FillList();
    ASSERT_TRUE(list->cmdOk->isEnabled());
    ASSERT_EQ(list->lvwDoc->topLevelItemCount(), 2);
    EXPECT_EQ(list->lvwDoc->topLevelItem(0)->text(0), QStringLiteral("R  10"));   // sorted as text
    EXPECT_EQ(list->lvwDoc->topLevelItem(1)->text(0), QStringLiteral("R  2"));
    EXPECT_EQ(list->lvwDoc->topLevelItem(0)->text(1), QStringLiteral("10/May/2010"));
    // The preselected voucher is not the top line: "R  10" sorts before "R  2" because 1 comes
    // before 2 as a character, yet the pick starts on number 2.
    EXPECT_EQ(list->PickedId(), two);   // the lowest number read

    shell::FormRegistry& forms = shell::FormRegistry::global();
    // The global registry outlives this case, so the form is registered only if nothing has done
    // so. A bare widget will do, because the pick arrives as a property set by name.
    if (!forms.IsRegistered(QStringLiteral("frmRecVchrWP")))
        forms.Register(QStringLiteral("frmRecVchrWP"), [] { return new QWidget; });
    QWidget* form = forms.Load(QStringLiteral("frmRecVchrWP"));
    ASSERT_NE(form, nullptr);
    list->lvwDoc->setCurrentItem(list->lvwDoc->topLevelItem(0));
    list->cmdOk_Click();
    EXPECT_EQ(form->property("lngFile1Id").toInt(), ten);
    // Unloaded so that the form does not stay open for later cases; its registration remains.
    forms.Unload(QStringLiteral("frmRecVchrWP"));
}

} // namespace

namespace {

// What the voucher windows hand to the dialog and the search list, checked as the registry
// checks a request before it opens the window.
TEST_F(VoucherPrint, TheVoucherWindowsRequestsAreTakenByTheDialogAndTheList)
{
    // A registry of its own, apart from the global one. An empty answer means the request is
    // accepted: the window is known and takes each member by that name and type. No window opens,
    // so voucher 12 need not exist.
    shell::FormRegistry forms;
    printing::RegisterForms(forms);
    EXPECT_EQ(forms.CheckRequest(shell::OpenRequest(QStringLiteral("RptVoucherWP"), shell::OpenMode::Modal)
                                     .member("intDocId", 67)
                                     .member("lngPrnTrnId", std::int32_t(12))
                                     .member("strAmtInWords", QStringLiteral("Rupees Ten Only"))),
              QString());
    EXPECT_EQ(forms.CheckRequest(shell::OpenRequest(QStringLiteral("frmSearchVchrWP"), shell::OpenMode::Modal)
                                     .member("intDocId", 62)),
              QString());
}

} // namespace
