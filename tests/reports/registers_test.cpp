// The day books and the voucher registers over the small year of the account books plus
// journal JV12 of 10 April (Salary debited 700.00, line APEX CHEMISTS): the rows each run
// writes, the refusals of the criteria, what reaches the output, the run keys, a build that
// fails, and Enter walking each window to Ok.

#include "reports/books/RegisterRuns.h"
#include "reports/books/VoucherRegisters.h"
#include "reports/books/WorkRegisters.h"
#include "reports/books/frmDayBookRpt.h"
#include "reports/books/rptDayBook.h"
#include "lib/KeyConventions.h"
#include "lib/RunKeys.h"
#include "platform/db/Transaction.h"
#include "platform/sys/Clock.h"
#include "platform/sys/ProgramFolder.h"
#include "support/Reports.h"
#include "books_fixture.h"
#include "support/KeyConventionsOn.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace {

// TearDown unloads these names after each test and the Enter walk opens them one by one, so a
// register window added to the tests needs its form name here too. Otherwise it stays loaded into
// the next test and its focus order goes unchecked.
const char* const kRegisterForms[] = {"frmDayBookRpt",   "rptDayBook",  "frmRcptRegRpt",       "frmPayRegRpt",
                                      "frmCshDepRegRpt", "frmCshWthRegRpt", "frmJVRegRpt",      "frmDebitNoteRegRpt",
                                      "frmCreditNoteRegRpt", "frmExpeRpt", "frmIncoRpt",        "frmExpeSummRpt",
                                      "frmIncoSummRpt"};

// Adds one journal and a pinned clock to the account books, and reads runs back through the
// program's own work connection. Tests drive a window through its widgets and cmdOk_Click, then
// compare the rows stored under its RunKey.
class Registers : public Books {
protected:
    // The base opens the books first, because SaveNew needs them. Today is pinned to 30 April 2010
    // before the voucher is made, so nothing that reads the program's clock depends on the day the
    // tests run.
    void SetUp() override
    {
        Books::SetUp();
        sys::SetToday(QDate(2010, 4, 30));
        // Salary is the header account and APEX CHEMISTS the single line. With the header on the
        // debit side the voucher gives two rows, Salary 700 debit and APEX CHEMISTS 700 credit.
        // Jv12 finds it again by the number 12.
        Voucher jv = Make(VchType::Journal, kSalaryAct, {Line(kApexAct, 700)}, QStringLiteral("JV"), 12);
        jv.h.docDate = QDate(2010, 4, 10);
        jv.h.grpId = 9;
        jv.h.side = vouchers::kDebit;
        jv.h.rmk = QStringLiteral("April wages");
        SaveNew(jv);
    }
    // The windows go first, while the work connection is still open, because destroying a register
    // window deletes its run's rows. The clock and the books are put back only once nothing on the
    // screen can use them.
    void TearDown() override
    {
        for (const char* name : kRegisterForms)
            shell::FormRegistry::global().Unload(QString::fromLatin1(name));
        // Unloading may leave events waiting; they are run here, before the databases behind the
        // windows are taken down by the base.
        testsupport::Settle();
        sys::ResetToday();
        Books::TearDown();
    }

    // W may be the window's own class or a base of it: the note registers are opened as
    // VoucherRegisterWindow and the Enter walk uses RegisterWindow. Callers assert that the result
    // is not null before they touch its widgets.
    template <class W>
    W* Open(const char* name)
    {
        return OpenBook<W>(name);
    }

    // dtpto may be null, in which case only the from date is set. An order of dates is not checked
    // here, so a test can enter a reversed period and see Ok refuse it.
    static void Period(books::RegisterWindow* w, QDate from, QDate to)
    {
        w->dtpfrom->setDate(from);
        if (w->dtpto)
            w->dtpto->setDate(to);
    }

    // The run's rows as "SrNo|DocNo|Particuler|DrAmt|CrAmt|DocRmk", in the order written.
    QStringList JVRows(std::int64_t key)
    {
        // Ordering by rowid gives the rows as the build inserted them, so the expected lists check
        // the writing order as well as the contents.
        return RunColumns(key, QStringLiteral("SrNo, DocNo, Particuler, DrAmt, CrAmt, DocRmk"), QStringLiteral("rowid"));
    }
    // The run's rows as their columns joined by '|', in the order given.
    static QStringList RunColumns(std::int64_t key, const QString& columns, const QString& order)
    {
        QStringList out;
        // Column and order text are spliced into the statement, so callers pass literals; the key
        // is bound. The read must go through cnDataWork, since a scratch run in JVTempReg is held
        // by that connection and another one would find no rows.
        for (db::Recordset rs = App::state().cnDataWork.OpenRecordset(
                 QStringLiteral("select %1 from JVTempReg where TempId = ? order by %2").arg(columns, order), {key});
             !rs.EOF_(); rs.MoveNext()) {
            QStringList fields;
            // A Null and an empty string both come out as nothing between the bars. A caller that
            // must tell them apart asks for typeof of the column, as AllColumns does.
            for (int i = 0; i < rs.FieldCount(); ++i)
                fields << rs[i].toString();
            out << fields.join(QLatin1Char('|'));
        }
        return out;
    }
    int Rows(const char* table, const char* column, std::int64_t key)
    {
        // A count without grouping returns one row even when nothing matches, so taking row 0 is
        // sound and a deleted run reads as 0.
        return int(App::state()
                       .cnDataWork
                       .OpenRecordset(QStringLiteral("select count(*) from %1 where %2 = ?")
                                          .arg(QLatin1String(table), QLatin1String(column)),
                                      {key})[0]
                       .toInt());
    }

    // The window's report written as text pages to a file of the reports output folder.
    static QString ToFile(books::RegisterWindow* w, const QString& name)
    {
        // Picks the file output, names the file and runs Ok as a user would. When Ok is refused
        // the result is a null string, in which no text is found; otherwise the file is read
        // straight after Ok returns, so it must be complete by then.
        w->optFile->click();
        w->txtFileName->setText(name);
        if (!w->cmdOk_Click())
            return QString();
        return ReadFile(sys::InProgramFolder(QStringLiteral("reports/output/") + name));
    }

    std::int64_t Jv12() const
    {
        // The number alone identifies the voucher, whatever its type, which matters where a test
        // changes its DocId. It holds as long as no other voucher of the year is numbered 12.
        return App::state().cnYear.OpenRecordset(QStringLiteral("select File1Id from File1 where DocNo = 12"))[0].toInt();
    }
};

} // namespace

// Runs one window three times, with a period, then a prefix, then an empty period, to show that
// every new Ok removes the rows of the run before it, even when the new one finds nothing.
TEST_F(Registers, DayBookListsEveryVoucherOfThePeriodWithItsLinesAndPrefixFilter)
{
    auto* w = Open<books::frmDayBookRpt>("frmDayBookRpt");
    ASSERT_NE(w, nullptr);
    Period(w, QDate(2010, 4, 1), QDate(2010, 4, 30));
    EXPECT_TRUE(w->cmdOk_Click());
    // The serial number counts vouchers, not rows, and a voucher's header account comes before its
    // lines. P1 credits Cash 1500 against Rent 1000 and Salary 500; over the period both columns
    // add up to 5000.
    const QStringList april{
        "1|R1|Cash Account|800|0|Part payment",
        "1|R1|APEX CHEMISTS|0|800|Part payment",
        "2|D1|Bank Account|2000|0|",
        "2|D1|Cash Account|0|2000|",
        "3|P1|Cash Account|0|1500|",
        "3|P1|Rent|1000|0|",
        "3|P1|Salary|500|0|",
        "4|JV12|Salary|700|0|April wages",
        "4|JV12|APEX CHEMISTS|0|700|April wages",
    };
    EXPECT_EQ(JVRows(w->RunKey()), april);

    // The prefix compares trimmed and without regard to case; the first run's rows are gone.
    const std::int64_t first = w->RunKey();
    w->ChkPref->setChecked(true);
    w->TxtPref->setText(QStringLiteral(" p "));
    EXPECT_TRUE(w->cmdOk_Click());
    // The serial numbers restart with the vouchers selected: P1 was the third of April and is now
    // the first.
    EXPECT_EQ(JVRows(w->RunKey()), (QStringList{"1|P1|Cash Account|0|1500|", "1|P1|Rent|1000|0|", "1|P1|Salary|500|0|"}));
    EXPECT_EQ(Rows("JVTempReg", "TempId", first), 0);

    // A period without vouchers: nothing listed, the earlier run gone, no report.
    const std::int64_t second = w->RunKey();
    // Clearing the check box must also empty the prefix box, or the old " p " would seem to be
    // still in force for the next run.
    w->ChkPref->setChecked(false);
    EXPECT_TRUE(w->TxtPref->text().isEmpty());
    Period(w, QDate(2010, 6, 1), QDate(2010, 6, 30));
    boxes.Expect(QStringLiteral("No record found"));
    EXPECT_FALSE(w->cmdOk_Click());
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Information"));
    // The refused run still clears its predecessor, and the key falls back to 0, the value for a
    // window that holds no run.
    EXPECT_EQ(Rows("JVTempReg", "TempId", second), 0);
    EXPECT_EQ(w->RunKey(), 0);
}

TEST_F(Registers, DayBookToAFileCarriesTheTitleAndAVoucherWithoutLinesKeepsItsHeader)
{
    // The header is inserted directly, because the point is a voucher with no File2 rows at all.
    // Its effect '1' puts the 50 in the debit column, and its date of 20 April places it after
    // JV12, as serial number 5.
    App::state().cnYear.Execute(QStringLiteral(
        "insert into File1 (DocId, DocPref, DocNo, NewId, OldId, SttsId, DocDate, ActId, ActEffect, DocAmt) "
        "values ('69', 'JV', 13, 1, 1, '1', '2010-04-20', 33, '1', 50)"));
    auto* w = Open<books::frmDayBookRpt>("frmDayBookRpt");
    ASSERT_NE(w, nullptr);
    Period(w, QDate(2010, 4, 1), QDate(2010, 4, 30));
    // The box about the voucher without lines needs an answer before the build can go on. Its text
    // ends with the voucher's File1Id, so the check below compares the beginning.
    boxes.AnswerDefault();
    const QString text = ToFile(w, QStringLiteral("days.txt"));
    EXPECT_TRUE(text.contains(QStringLiteral("Day Book  From  01/04/2010 to 30/04/2010"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("April wages")));
    ASSERT_FALSE(boxes.boxes().isEmpty());
    EXPECT_TRUE(boxes.Last().text.startsWith(QStringLiteral("Missing records in File2 of ")));
    // The header row survives by itself: a voucher without lines is reported in a box but keeps
    // its place and number in the book.
    EXPECT_EQ(JVRows(w->RunKey()).last(), QStringLiteral("5|JV13|Salary|50|0|"));

    // A name ending in .pdf gets a PDF.
    boxes.AnswerDefault();
    w->optFile->click();
    w->txtFileName->setText(QStringLiteral("days.pdf"));
    EXPECT_TRUE(w->cmdOk_Click());
    EXPECT_TRUE(testsupport::PdfText(sys::InProgramFolder(QStringLiteral("reports/output/days.pdf")))
                    .contains(QStringLiteral("APEX CHEMISTS")));
}

TEST_F(Registers, TraditionalDayBookSumsTheDayAndCarriesTheCashBalances)
{
    // The build is called directly first, to check its balances apart from the window. The day
    // opens with 5800 of cash; P1 pays out 1500 and D1 takes 2000 to the bank, which leaves 5800 -
    // 1500 - 2000 = 2300.
    const books::DayBookRun run = books::BuildTraditionalDayBook(lib::ReportYear(), master(), 1, 1, QDate(2010, 4, 3));
    EXPECT_DOUBLE_EQ(run.opBal, 5800);
    EXPECT_DOUBLE_EQ(run.clBal, 2300);

    auto* w = Open<books::rptDayBook>("rptDayBook");
    ASSERT_NE(w, nullptr);
    w->dtpDate->setDate(QDate(2010, 4, 3));
    EXPECT_TRUE(w->cmdOk_Click());
    QStringList rows;
    for (db::Recordset rs = App::state().cnDataWork.OpenRecordset(
             QStringLiteral("select DocNo, DocType, ActId, DbtAmt, CdtAmt, OpBal, ClBal from DayBook where DBId = ? "
                            "order by rowid"),
             {w->RunKey()});
         !rs.EOF_(); rs.MoveNext()) {
        QStringList fields;
        for (int i = 0; i < 7; ++i)
            fields << rs[i].toString();
        rows << fields.join(QLatin1Char('|'));
    }
    // The headers of both vouchers come first, then their lines. Every row repeats the day's
    // opening and closing balance, and the two amount columns each add up to 3500.
    const QStringList expected{
        "P 1|PMNT|1|0|1500|5800|2300",      "D 1|CSDP|15|2000|0|5800|2300",
        "P 1|PMNT|32|1000|0|5800|2300",     "P 1|PMNT|33|500|0|5800|2300",
        "D 1|CSDP|1|0|2000|5800|2300",
    };
    EXPECT_EQ(rows, expected);
    EXPECT_FALSE(w->PrgBar1->isVisible());

    // A sales account's day is one summary row, its postings not listed.
    master().Execute(QStringLiteral("update ActMst set ActGrpId = (select ActGrpId from ActGrpMst where "
                                    "ActGrpType = 'SALE' limit 1) where ActId = ?"),
                     {kRentAct});
    // Rent has just been moved to a group of type SALE, so the same day is built again. Its 1000
    // now leads the rows as a summary without a document number, and the count below makes sure
    // that the posting of P1 is not listed a second time.
    const books::DayBookRun sales = books::BuildTraditionalDayBook(lib::ReportYear(), master(), 1, 1, QDate(2010, 4, 3));
    // Stops the test on an empty result, since front() on an empty vector is undefined.
    ASSERT_FALSE(sales.rows.empty());
    EXPECT_TRUE(sales.rows.front().docNo.isEmpty());
    EXPECT_EQ(sales.rows.front().actId, kRentAct);
    EXPECT_DOUBLE_EQ(sales.rows.front().dbtAmt, 1000);
    EXPECT_EQ(std::count_if(sales.rows.begin(), sales.rows.end(),
                            [](const books::DayBookRow& r) { return r.actId == kRentAct; }),
              1);
}

TEST_F(Registers, JournalRegisterListsItsVouchersAndGoesOnPastOneWithoutLines)
{
    auto* w = Open<books::frmJVRegRpt>("frmJVRegRpt");
    ASSERT_NE(w, nullptr);
    Period(w, QDate(2010, 4, 1), QDate(2010, 4, 30));
    const QString text = ToFile(w, QStringLiteral("jv.txt"));
    EXPECT_TRUE(text.contains(QStringLiteral("J  V  Register  From  01/04/2010 to 30/04/2010"))) << text.toStdString();
    // A register writes its rows differently from the day book: no serial number, the document
    // number on the header row alone, and the side that has no amount left empty instead of 0.
    EXPECT_EQ(JVRows(w->RunKey()), (QStringList{"|JV12|Salary|700||April wages", "||APEX CHEMISTS||700|April wages"}));

    // The voucher keeps its header and loses its lines. The next Ok must tell so in a box and
    // still return true with the header's row, not stop at this voucher.
    App::state().cnYear.Execute(QStringLiteral("delete from File2 where File1Id = ?"), {Jv12()});
    boxes.Expect(QStringLiteral("Missing records in File2"));
    w->optScreen->click();
    EXPECT_TRUE(w->cmdOk_Click());
    EXPECT_EQ(JVRows(w->RunKey()), QStringList{"|JV12|Salary|700||April wages"});
}

TEST_F(Registers, DebitAndCreditNoteRegistersTakeOnlyTheirOwnTypes)
{
    struct Case {
        const char* form;
        const char* docId;
    };
    // JV12 is of type 69, which neither window takes, so the first Ok of each case finds nothing.
    // Changing only its DocId to 70 or 71 then brings in its two rows, the header and the line,
    // which shows that the type alone decides.
    const Case cases[] = {{"frmDebitNoteRegRpt", "70"}, {"frmCreditNoteRegRpt", "71"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        auto* w = Open<books::VoucherRegisterWindow>(c.form);
        ASSERT_NE(w, nullptr);
        Period(w, QDate(2010, 4, 1), QDate(2010, 4, 30));
        boxes.Expect(QStringLiteral("No record found"));
        EXPECT_FALSE(w->cmdOk_Click());
        App::state().cnYear.Execute(QStringLiteral("update File1 set DocId = ? where File1Id = ?"),
                                    {QString::fromLatin1(c.docId), Jv12()});
        EXPECT_TRUE(w->cmdOk_Click());
        EXPECT_EQ(JVRows(w->RunKey()).size(), 2);
        // Turns the voucher back into a journal, so that the next case also begins with no note in
        // the period.
        App::state().cnYear.Execute(QStringLiteral("update File1 set DocId = '69' where File1Id = ?"), {Jv12()});
    }
}

// Covers the account and party frames that the two windows share: refusals of a code, lookup by
// code and by name, and the effect of each choice on the printed register.
TEST_F(Registers, ReceiptAndPaymentRegistersSelectByCashBankAndParty)
{
    auto* r = Open<books::frmRcptRegRpt>("frmRcptRegRpt");
    ASSERT_NE(r, nullptr);
    Period(r, QDate(2010, 4, 1), QDate(2010, 4, 30));
    const QString all = ToFile(r, QStringLiteral("rcpt.txt"));
    EXPECT_TRUE(all.contains(QStringLiteral("Receipt Register for  All  From  01/04/2010 to 30/04/2010")))
        << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("R1")));
    EXPECT_FALSE(all.contains(QStringLiteral("P1")));
    EXPECT_FALSE(all.contains(QStringLiteral("JV12")));

    // Refusals of the cash or bank account.
    r->optselected->click();
    // "Selected" without a code passes the click and is refused at Ok.
    boxes.Expect(QStringLiteral("Invalid selection"));
    EXPECT_FALSE(r->cmdOk_Click());
    struct Refusal {
        const char* code;
        const char* text;
        const char* title;
    };
    // The text that is no number gets its own message and title. A number that cannot be used is
    // named in the box, so a change to one path should not alter the other.
    const Refusal refusals[] = {
        {"x1", "Please enter the numeric code.", "Validation message"},
        {"999", "Could not find name corresponding to 999", "Information"},
        {"31", "Could not find name corresponding to 31", "Information"},
    };
    for (const Refusal& c : refusals) {
        SCOPED_TRACE(c.code);
        r->account->code->setText(QString::fromLatin1(c.code));
        boxes.Expect(QString::fromLatin1(c.text));
        // The check is called directly, as it would run on leaving the box, and must return false
        // so that the wrong code is not accepted.
        EXPECT_FALSE(r->account->code_Validate());
        EXPECT_EQ(boxes.Last().title, QString::fromLatin1(c.title));
    }
    r->account->code->setText(QString::number(kCashAct));
    EXPECT_TRUE(r->account->code_Validate());
    EXPECT_EQ(r->account->Name(), QStringLiteral("Cash Account"));
    // A name finds its account whatever its case.
    r->account->name->setEditText(QStringLiteral("bank account"));
    // Looking up by name fills in the code box too; the two boxes of the pair describe one account
    // whichever of them was typed into.
    EXPECT_TRUE(r->account->name_Validate());
    EXPECT_EQ(r->account->code->text(), QString::number(kBankAct));

    auto* p = Open<books::frmPayRegRpt>("frmPayRegRpt");
    ASSERT_NE(p, nullptr);
    Period(p, QDate(2010, 5, 1), QDate(2010, 5, 31));
    p->optselected->click();
    p->account->code->setText(QString::number(kBankAct));
    EXPECT_TRUE(p->account->code_Validate());
    const QString may = ToFile(p, QStringLiteral("pay.txt"));
    EXPECT_TRUE(may.contains(QStringLiteral("P2")));
    EXPECT_TRUE(may.contains(QStringLiteral("KORVEX SUPPLY"))) << may.toStdString();
    EXPECT_TRUE(may.contains(QStringLiteral("Payment Register for  Bank Account  From  01/05/2010 to 31/05/2010")));

    // One party: only its lines.
    Period(p, QDate(2010, 4, 1), QDate(2010, 5, 31));
    // The cash or bank choice goes back to "All", so that the party is the one remaining filter.
    // P1 pays both Rent and Salary: of its two lines only Salary may be printed, and KORVEX
    // SUPPLY's payment P2 of May drops out.
    p->optall->click();
    p->optPartySelected->click();
    p->party->code->setText(QString::number(kSalaryAct));
    EXPECT_TRUE(p->party->code_Validate());
    const QString salary = ToFile(p, QStringLiteral("pay2.txt"));
    EXPECT_TRUE(salary.contains(QStringLiteral("Salary")));
    EXPECT_FALSE(salary.contains(QStringLiteral("Rent")));
    EXPECT_FALSE(salary.contains(QStringLiteral("KORVEX")));
}

TEST_F(Registers, ChequeDepositListsSelectByTheListOfTheReceipt)
{
    // Puts the receipts on list 2, with a leading space in the stored value, so the comparison
    // must hold despite the blank.
    App::state().cnYear.Execute(QStringLiteral("update File1 set File1Ext = ' 2' where DocId = '67'"));
    auto* r = Open<books::frmRcptRegRpt>("frmRcptRegRpt");
    ASSERT_NE(r, nullptr);
    Period(r, QDate(2010, 4, 1), QDate(2010, 4, 30));
    struct Case {
        int index;
        bool listed;
    };
    // The index counts from 0 and the list number from 1: index 0 prints list 1, where the receipt
    // must not appear, and index 1 prints list 2, where it must. The empty list still prints its
    // heading, unlike the day book, which refuses an empty period.
    for (const Case c : {Case{0, false}, Case{1, true}}) {
        SCOPED_TRACE(c.index);
        r->cmbList->setCurrentIndex(c.index);
        const QString text = ToFile(r, QStringLiteral("chq.txt"));
        EXPECT_TRUE(text.contains(QStringLiteral("Cheque deposit list - %1  All  From  01-Apr-2010 to 30-Apr-2010")
                                      .arg(c.index + 1)))
            << text.toStdString();
        EXPECT_EQ(text.contains(QStringLiteral("APEX CHEMISTS")), c.listed) << text.toStdString();
    }
}

TEST_F(Registers, ReceiptRegisterListsItsReceiptsInTheSortChosenForTheAccountAndPartyChosen)
{
    // Beside the fixture's R1 (cash, APEX CHEMISTS, 2 April): R3 in cash from KORVEX SUPPLY on
    // 5 April, R2 into the bank from APEX CHEMISTS on 8 April by a cheque drawn on the bank.
    Voucher r3 = Make(VchType::Receipt, kCashAct, {Line(kKorvexAct, 250)}, QStringLiteral("R"), 3);
    // Number 3 is dated before number 2, so the two sorts give different results: R1 R3 R2 by date
    // and R1 R2 R3 by number. Were the dates in the order of the numbers, a sort button that did
    // nothing would pass.
    r3.h.docDate = QDate(2010, 4, 5);
    SaveNew(r3);
    Voucher r2 = Make(VchType::Receipt, kBankAct, {Line(kApexAct, 400)}, QStringLiteral("R"), 2);
    r2.h.docDate = QDate(2010, 4, 8);
    r2.h.chqNo = QStringLiteral("778899");
    r2.h.drawnBank = kBankAct;
    SaveNew(r2);

    auto* r = Open<books::frmRcptRegRpt>("frmRcptRegRpt");
    ASSERT_NE(r, nullptr);
    Period(r, QDate(2010, 4, 1), QDate(2010, 4, 30));
    struct Case {
        const char* what;
        bool byNumber;
        bool cashOnly;
        bool apexOnly;
        QStringList receipts;   // the receipts listed, in their order
    };
    // The last case leaves out R3, which is from KORVEX SUPPLY, and the third leaves out R2, which
    // went into the bank. One window serves the four cases, so each of them sets all three choices
    // anew.
    const Case cases[] = {
        {"every receipt by date", false, false, false, {"R1", "R3", "R2"}},
        {"every receipt by number", true, false, false, {"R1", "R2", "R3"}},
        {"the cash account's by date", false, true, false, {"R1", "R3"}},
        {"APEX CHEMISTS' by number", true, false, true, {"R1", "R2"}},
    };
    // "All", or "Selected" with the account's code typed into the frame's box.
    const auto choose = [](QRadioButton* all, QRadioButton* selected, books::AccountIdPair* pair, int actId) {
        // An actId of 0 stands for "All", so it cannot be used for an account. The result of the
        // code's check is passed on, and the caller's ASSERT stops the case if the account was not
        // taken.
        if (actId == 0) {
            all->click();
            return true;
        }
        selected->click();
        pair->code->setText(QString::number(actId));
        return pair->code_Validate();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        (c.byNumber ? r->optSortNo : r->optSortDt)->click();
        ASSERT_TRUE(choose(r->optall, r->optselected, r->account, c.cashOnly ? kCashAct : 0));
        ASSERT_TRUE(choose(r->optPartyAll, r->optPartySelected, r->party, c.apexOnly ? kApexAct : 0));
        const QString text = ToFile(r, QStringLiteral("rcpt-sort.txt"));
        QStringList listed;
        QString chequeLine;
        for (const QString& line : text.split(QLatin1Char('\n'))) {
            const QStringList words = line.simplified().split(QLatin1Char(' '));
            // A receipt is recognised as a word of two characters, R and a digit, so this reading
            // works for numbers 0 to 9 only; a receipt R10 would be passed over. The order of the
            // words found is the order of the printed lines.
            for (const QString& w : words)
                if (w.size() == 2 && w.startsWith(QLatin1Char('R')) && w[1].isDigit()) {
                    listed << w;
                    if (w == QLatin1String("R2"))
                        chequeLine = line;
                }
        }
        EXPECT_EQ(listed.join(QLatin1Char(' ')).toStdString(), c.receipts.join(QLatin1Char(' ')).toStdString())
            << text.toStdString();
        if (c.receipts.contains(QStringLiteral("R2"))) {
            // Cheque number, drawing bank and amount are looked for on R2's own line, not anywhere
            // in the page, so details printed beside another receipt do not count.
            EXPECT_TRUE(chequeLine.contains(QStringLiteral("778899"))) << chequeLine.toStdString();
            EXPECT_TRUE(chequeLine.contains(QStringLiteral("Bank Account"))) << chequeLine.toStdString();
            EXPECT_TRUE(chequeLine.contains(QStringLiteral("400.00"))) << chequeLine.toStdString();
        }
    }
}

TEST_F(Registers, CashDepositRegisterTakesOneBankAndAnOrderedPeriod)
{
    auto* w = Open<books::frmCshDepRegRpt>("frmCshDepRegRpt");
    ASSERT_NE(w, nullptr);
    Period(w, QDate(2010, 4, 1), QDate(2010, 4, 30));
    // This register needs a bank account before it runs: with none chosen, Ok is refused although
    // the period is in order.
    boxes.Expect(QStringLiteral("Invalid selection"));
    EXPECT_FALSE(w->cmdOk_Click());
    // The cash account is no bank.
    w->account->code->setText(QString::number(kCashAct));
    boxes.Expect(QStringLiteral("Could not find name corresponding to 1"));
    EXPECT_FALSE(w->account->code_Validate());
    w->account->code->setText(QString::number(kBankAct));
    EXPECT_TRUE(w->account->code_Validate());
    const QString text = ToFile(w, QStringLiteral("dep.txt"));
    EXPECT_TRUE(text.contains(QStringLiteral("D1")));
    EXPECT_TRUE(text.contains(QStringLiteral("Cash Deposit Register for  Bank Account  From  01/04/2010")));

    // The bank account chosen above is still valid, so the reversed period is the one reason left
    // for Ok to refuse.
    Period(w, QDate(2010, 5, 1), QDate(2010, 4, 30));
    boxes.Expect(QStringLiteral("ToDate Should be Greater than From Date"));
    EXPECT_FALSE(w->cmdOk_Click());

    auto* wd = Open<books::frmCshWthRegRpt>("frmCshWthRegRpt");
    ASSERT_NE(wd, nullptr);
    Period(wd, QDate(2010, 4, 1), QDate(2010, 4, 30));
    wd->account->code->setText(QString::number(kBankAct));
    EXPECT_TRUE(wd->account->code_Validate());
    // D1 carries cash into the bank, which makes it a deposit; the withdrawal register of the same
    // bank and month must leave it out.
    EXPECT_FALSE(ToFile(wd, QStringLiteral("wd.txt")).contains(QStringLiteral("D1")));
}

// The fixture holds two debits to Salary in April, 500 in the payment P1 and 700 in the journal
// JV12. Register and summary both work from payments, so the journal must affect neither.
TEST_F(Registers, ExpenseRegisterAndSummaryTakeThePaymentsOnExpenseAccounts)
{
    auto* reg = Open<books::frmExpeRpt>("frmExpeRpt");
    ASSERT_NE(reg, nullptr);
    Period(reg, QDate(2010, 4, 1), QDate(2010, 4, 30));
    const QString text = ToFile(reg, QStringLiteral("expe.txt"));
    EXPECT_TRUE(text.contains(QStringLiteral("Expences Report for  All  From  01/04/2010 to 30/04/2010")));
    EXPECT_TRUE(text.contains(QStringLiteral("P1")));
    EXPECT_TRUE(text.contains(QStringLiteral("Rent")));
    EXPECT_TRUE(text.contains(QStringLiteral("Salary")));
    EXPECT_FALSE(text.contains(QStringLiteral("JV12")));

    auto* sum = Open<books::frmExpeSummRpt>("frmExpeSummRpt");
    ASSERT_NE(sum, nullptr);
    Period(sum, QDate(2010, 4, 1), QDate(2010, 4, 30));
    const QString summary = ToFile(sum, QStringLiteral("summ.txt"));
    EXPECT_TRUE(summary.contains(QStringLiteral("Expences Summary  From  01/04/2010 to 30/04/2010")));
    // The summary has one row per account, without serial or document number. Salary stands at
    // 500; a total of 1200 would mean that JV12's 700 had been counted in.
    EXPECT_EQ(JVRows(sum->RunKey()), (QStringList{"||Rent|1000|0|", "||Salary|500|0|"}));
    // The window prints once.
    EXPECT_FALSE(sum->cmdOk->isEnabled());

    // Income: no receipt on an income account.
    auto* inco = Open<books::frmIncoSummRpt>("frmIncoSummRpt");
    ASSERT_NE(inco, nullptr);
    Period(inco, QDate(2010, 4, 1), QDate(2010, 4, 30));
    boxes.Expect(QStringLiteral("No records found"));
    EXPECT_FALSE(inco->cmdOk_Click());
    // Only a run that succeeded disables Ok. After "No records found" the button stays usable, so
    // another period can be tried.
    EXPECT_TRUE(inco->cmdOk->isEnabled());
}

TEST_F(Registers, TwoDayBookWindowsKeepTheirOwnRuns)
{
    // The windows are created directly, so the test owns them, calls Form_Load itself and decides
    // when each is destroyed.
    auto* a = new books::frmDayBookRpt;
    auto* b = new books::frmDayBookRpt;
    for (books::frmDayBookRpt* w : {a, b}) {
        w->Form_Load();
        Period(w, QDate(2010, 4, 1), QDate(2010, 4, 30));
        // A run for the printer is written whole before it prints, so the counts below can expect
        // the full nine rows.
        w->optPrinter->click();
    }
    PdfPrinter printer(sys::InProgramFolder(QStringLiteral("print.pdf")));
    EXPECT_TRUE(a->cmdOk_Click());
    EXPECT_TRUE(b->cmdOk_Click());
    // The keys are copied out while both windows exist, because the checks after each delete still
    // need them.
    const std::int64_t keyA = a->RunKey(), keyB = b->RunKey();
    EXPECT_NE(keyA, keyB);
    EXPECT_EQ(Rows("JVTempReg", "TempId", keyA), 9);
    // Destroying a window removes its own rows. Window b's nine rows must outlast it, so the
    // deletion has to go by run key and not clear the table.
    delete a;
    EXPECT_EQ(Rows("JVTempReg", "TempId", keyA), 0);
    EXPECT_EQ(Rows("JVTempReg", "TempId", keyB), 9);
    delete b;
    EXPECT_EQ(Rows("JVTempReg", "TempId", keyB), 0);
}

// The runs that only the program's own connection to the work file reads (the books, the
// registers and day book, the stock ledgers) are held by that connection: the window lists
// them and they never reach the shared file, nor take its counter. The others (read through
// connections of their own, or kept for other computers) are written into the file as before.
TEST_F(Registers, ScratchRunsStayWithTheWorkConnectionAndSharedRunsReachTheFile)
{
    db::Connection& work = App::state().cnDataWork;
    db::Connection file;
    // A second connection to the same path sees what has reached the shared file and nothing that
    // the work connection holds for itself. Comparing the two tells where a run was written.
    file.Open(work.Path());
    const auto count = [](db::Connection& cn, const QString& table, const QString& column, std::int64_t key) {
        return int(cn.OpenRecordset(QStringLiteral("select count(*) from %1 where %2 = ?").arg(table, column), {key})[0]
                       .toInt());
    };
    // The coalesce makes an empty key table read as 0, so a difference of two readings is defined
    // from the first case on.
    const auto counter = [&] {
        return file.OpenRecordset(QStringLiteral("select coalesce(max(LastKey), 0) from WorkRunKey"))[0].toInt();
    };
    const struct {
        const char* table;
        const char* key;
        bool shared;
    } cases[] = {
        {"JVTempReg", "TempId", false}, {"ActLedg", "ActLedgId", false}, {"StkLdgr", "SLId", false},
        {"TempStkRate", "SLId", false}, {"DayBook", "DBId", true},       {"TmpBW", "TmpBWId", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        const QString table = QString::fromLatin1(c.table), column = QString::fromLatin1(c.key);
        const std::int64_t before = counter();
        // The writer receives the key that its rows must carry; the 0 says that there is no
        // earlier run to replace.
        const std::int64_t key = lib::ReplaceWorkRun(work, table, column, 0, [&](std::int64_t k) {
            work.Execute(QStringLiteral("insert into %1 (%2) values (?)").arg(table, column), {k});
        });
        EXPECT_EQ(count(work, table, column, key), 1);
        EXPECT_EQ(count(file, table, column, key), c.shared ? 1 : 0);
        // A shared run advances the file's counter by exactly one, while a scratch run takes its
        // key without touching it.
        EXPECT_EQ(counter() - before, c.shared ? 1 : 0);
        lib::DeleteWorkRun(work, table, column, key);
        EXPECT_EQ(count(work, table, column, key), 0);
    }

    const std::int64_t before = counter();
    auto* w = Open<books::frmDayBookRpt>("frmDayBookRpt");
    ASSERT_NE(w, nullptr);
    Period(w, QDate(2010, 4, 1), QDate(2010, 4, 30));
    EXPECT_TRUE(w->cmdOk_Click());
    EXPECT_EQ(Rows("JVTempReg", "TempId", w->RunKey()), 9);
    // Counts the table without a key, so that any row of JVTempReg in the shared file would show,
    // whatever run it came from.
    EXPECT_EQ(file.OpenRecordset(QStringLiteral("select count(*) from JVTempReg"))[0].toInt(), 0);
    EXPECT_EQ(counter(), before);
}

TEST_F(Registers, AFailedWriteShowsTheBuildsBoxAndKeepsNoRun)
{
    // The first Salary row of April is the seventh row of the run, after the two rows of R1, the
    // two of D1, and P1's Cash and Rent. The rows before it would have been accepted, so finding
    // none afterwards shows that the failed run is undone as a whole.
    App::state().cnDataWork.Execute(QStringLiteral(
        "create trigger FailSalary before insert on JVTempReg when new.Particuler = 'Salary' "
        "begin select raise(abort, 'forced failure'); end"));
    auto* w = Open<books::frmDayBookRpt>("frmDayBookRpt");
    ASSERT_NE(w, nullptr);
    Period(w, QDate(2010, 4, 1), QDate(2010, 4, 30));
    boxes.AnswerDefault();
    EXPECT_FALSE(w->cmdOk_Click());
    ASSERT_FALSE(boxes.boxes().isEmpty());
    EXPECT_TRUE(boxes.Last().text.startsWith(QStringLiteral("(Into Temp)"))) << boxes.Last().text.toStdString();
    EXPECT_EQ(w->RunKey(), 0);
    EXPECT_EQ(int(App::state().cnDataWork.OpenRecordset(QStringLiteral("select count(*) from JVTempReg"))[0].toInt()), 0);
}

TEST_F(Registers, EnterWalksEachRegisterFromItsFirstBoxToOk)
{
    // The guard is named so that it lasts to the end of the test; an unnamed temporary would be
    // destroyed at the end of this statement.
    const testsupport::KeyConventionsOn off;
    for (const char* name : kRegisterForms) {
        SCOPED_TRACE(name);
        auto* w = Open<books::RegisterWindow>(name);
        ASSERT_NE(w, nullptr);
        // Focus can only be followed in the active window, so the walk waits for activation before
        // it sets the first box.
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        w->dtpfrom->setFocus();
        testsupport::Settle();
        QStringList walked;
        // Twenty presses are the limit, so a focus order that circles without reaching Ok ends in
        // a failure and not in an endless loop. The names passed on the way are printed with it.
        for (int i = 0; i < 20 && QApplication::focusWidget() != w->cmdOk; ++i) {
            testsupport::Press(Qt::Key_Return);
            testsupport::Settle();
            walked << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString());
        }
        EXPECT_EQ(QApplication::focusWidget(), w->cmdOk) << walked.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(boxes.boxes().isEmpty());
        // Closes this window before the next one opens, so that it cannot keep the focus or the
        // active state.
        shell::FormRegistry::global().Unload(QString::fromLatin1(name));
        testsupport::Settle();
    }
}

namespace {

// A year of 180 vouchers over twelve days of May, fifteen a day: headers on Cash, APEX
// CHEMISTS or Rent, one to three lines each; prefixes Null, "", "A", " a", "b" and numbers
// that repeat within a day and a prefix (and one Null), so that the order within a day rests
// on prefix, number and key alike, and keys that run against the order; every seventeenth
// voucher without lines, every thirteenth of another status, the journal, debit note and
// credit note types taking turns with receipts.
class BusyDays : public Registers {
protected:
    void SetUp() override
    {
        Registers::SetUp();
        const lib::AppState& s = App::state();
        // One transaction covers the inserts, and the vouchers become part of the year at the
        // Commit below; an exception on the way leaves no half-filled year.
        db::Transaction tr(year());
        // Prefix and type both follow from i % 5, so they go together: type 67 has Null, 69 " a",
        // 70 the empty string, 71 "b" and 64 "A". The prefix filter " A " therefore selects the
        // types 69 and 64. Changing the length of either array breaks this pairing.
        const db::Value prefixes[] = {db::Value(), QString(), QStringLiteral("A"), QStringLiteral(" a"), QStringLiteral("b")};
        const char* const docIds[] = {"67", "69", "70", "71", "64"};
        const std::int32_t heads[] = {kCashAct, kApexAct, kRentAct};
        const std::int32_t lines[] = {kSalaryAct, kKorvexAct, kApexAct, kRentAct};
        std::int64_t f2 = 900000;
        for (int i = 0; i < 180; ++i) {
            // The factors are applied from left to right, as ((i * 37) % 180) * 11. Since 37 and
            // 180 have no common factor, the 180 keys are distinct but scattered: i = 0 gives
            // 800000, i = 1 gives 799593 and i = 5 gives 799945. An order taken from the key by
            // mistake would show at once.
            const std::int64_t f1 = 800000 - i * 37 % 180 * 11;
            // Integer division puts 15 vouchers on a day: i = 0 to 14 fall on 1 May and i = 165 to
            // 179 on 12 May.
            const QDate day = QDate(2010, 5, 1).addDays(i / 15);
            const db::Value docNo = i == 44 ? db::Value() : db::Value((i * 7) % 6);
            year().Execute(QStringLiteral("insert into File1 (File1Id, DocId, DocPref, DocNo, NewId, OldId, SttsId, "
                                          "DocDate, ActId, ActEffect, DocAmt, DocRmk, ChqNo, DrawnBank, CostId) "
                                          "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '', 0, 1)"),
                           {f1, QString::fromLatin1(docIds[i % 5]), prefixes[(i * 3) % 5], docNo, s.intNewId,
                            s.intOldId, i % 13 == 12 ? QStringLiteral("2") : s.strSttsId, day, heads[i % 3],
                            i % 2 ? QStringLiteral("1") : QStringLiteral("2"), 100.0 + i,
                            i % 4 ? db::Value(QStringLiteral("note %1").arg(i)) : db::Value()});
            // Ten vouchers get no lines, i = 16, 33, 50 and so on to 169. None of them falls on a
            // voucher of the other status, so the day book has to report all ten.
            if (i % 17 == 16)
                continue;
            // The line keys stay distinct because i * 3 + l is at most 539, below the prime 541.
            // Within a voucher they mostly fall as l rises: i = 2 gets 899970, 899965 and 899960.
            // Listing by File2Id thus differs from the order of insertion.
            for (int l = 0; l <= i % 3; ++l)
                year().Execute(QStringLiteral("insert into File2 (File2Id, File1Id, GrpId, ActId, ActEffect, Amt, "
                                              "DocRmk, ChqNo, DrawnBank, ACostId) values (?, ?, 0, ?, ?, ?, '', '', 0, 1)"),
                               {f2 - (i * 3 + l) * 5 % 541, f1, lines[(i + l) % 4], i % 2 ? QStringLiteral("2") : QStringLiteral("1"),
                                10.0 + l});
        }
        tr.Commit();
    }

    // Every column of a run's rows in the template's order: by SrNo then as written for the
    // day book, as written for a register.
    QStringList AllColumns(std::int64_t key, bool dayBook)
    {
        // The typeof columns tell a Null number or remark from an empty one, which the joined text
        // cannot show. Two runs that compare equal here therefore agree in that as well.
        return RunColumns(key,
                          QStringLiteral("SrNo, File1Id, DocDate, DocNo, DocId, Particuler, DocRmk, DrAmt, CrAmt, OpAmt, "
                                         "typeof(DocNo), typeof(DocRmk)"),
                          dayBook ? QStringLiteral("SrNo, rowid") : QStringLiteral("rowid"));
    }
};

} // namespace

// The day book and the registers written a window at a time have, after the first window, the
// first rows of the run written at once and, once whole, all its rows and the same vouchers
// without lines: over the busy days, with a prefix (trimmed, without regard to case; "" takes
// the vouchers without one), over one day, over days without vouchers.
TEST_F(BusyDays, AJVRunWrittenAWindowAtATimeHasTheWholeRunsRows)
{
    struct Case {
        const char* what;
        bool dayBook;
        std::optional<QString> prefix;
        const char *docId1, *docId2;
        QDate from, to;
        bool longerThanAWindow;
    };
    const QDate may1(2010, 5, 1), may31(2010, 5, 31);
    // nullopt sets no prefix filter, while "" selects the vouchers without a prefix. The last
    // field follows from the data: the 33 debit notes of the right status fit into the first
    // window, the 68 vouchers with prefix A do not. Changing the busy days or the window size can
    // call for new values.
    const Case cases[] = {
        {"day book", true, std::nullopt, "", "", QDate(2010, 4, 1), may31, true},
        {"prefix a", true, QStringLiteral(" A "), "", "", may1, may31, true},
        {"no prefix", true, QStringLiteral(""), "", "", may1, may31, true},
        {"one day", true, std::nullopt, "", "", QDate(2010, 5, 4), QDate(2010, 5, 4), false},
        {"no vouchers", true, std::nullopt, "", "", QDate(2010, 6, 1), QDate(2010, 6, 30), false},
        {"journal", false, std::nullopt, "64", "69", QDate(2010, 4, 1), may31, true},
        {"debit notes", false, std::nullopt, "65", "70", may1, may31, false},
        {"credit notes", false, std::nullopt, "66", "71", may1, QDate(2010, 5, 6), false},
    };
    const lib::AppState& s = App::state();
    db::Connection& work = App::state().cnDataWork;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const books::VoucherPeriod period{s.intNewId, s.intOldId, s.strSttsId, k.from, k.to};
        const QString docId1 = QString::fromLatin1(k.docId1), docId2 = QString::fromLatin1(k.docId2);
        books::JVRun whole;
        const std::int64_t wholeKey = books::WriteJVRun(work, 0, [&](const books::JVSink& sink) {
            whole = k.dayBook ? books::BuildDayBook(lib::ReportYear(), master(), period, k.prefix, sink)
                              : books::BuildVoucherRegister(lib::ReportYear(), master(), period, docId1, docId2, sink);
        });
        const QStringList want = AllColumns(wholeKey, k.dayBook);
        // Ties the count that the build reports to the rows stored, before the run serves as the
        // measure for the windowed one.
        ASSERT_EQ(want.size(), whole.rows);

        // The whole run is handed over as the previous one, which the fill deletes with its first
        // window. Its rows must therefore be in want before the fill takes a step.
        std::unique_ptr<books::JVRunFill> fill =
            k.dayBook ? std::make_unique<books::JVRunFill>(lib::ReportYear(), master(), work, period, k.prefix,
                                                           std::vector<std::int64_t>{wholeKey})
                      : std::make_unique<books::JVRunFill>(lib::ReportYear(), master(), work, period, docId1, docId2,
                                                           std::vector<std::int64_t>{wholeKey});
        fill->Step();
        EXPECT_EQ(fill->Whole(), !k.longerThanAWindow);
        const QStringList first = AllColumns(fill->Key(), k.dayBook);
        EXPECT_EQ(first.size(), fill->Written());
        if (k.longerThanAWindow)
            EXPECT_LT(first.size(), want.size());
        // Compares against the same number of rows from the beginning of the whole run, so the
        // first window must be an exact beginning, without gaps or a different order.
        EXPECT_EQ(first, want.mid(0, first.size()));
        fill->FillAll();
        EXPECT_TRUE(fill->Whole());
        // Equality with the full list also covers the seams between windows, where a voucher could
        // be written twice or skipped.
        EXPECT_EQ(AllColumns(fill->Key(), k.dayBook), want);
        EXPECT_EQ(fill->Run().rows, whole.rows);
        EXPECT_EQ(fill->Run().withoutLines, whole.withoutLines);
        // The whole run's rows were a short previous run: gone with the first window.
        EXPECT_EQ(Rows("JVTempReg", "TempId", wholeKey), 0);
        // The key is copied before the fill is destroyed, since it can no longer be asked for
        // afterwards.
        const std::int64_t key = fill->Key();
        fill.reset();
        lib::DeleteWorkRun(work, QStringLiteral("JVTempReg"), QStringLiteral("TempId"), key);
    }
}

// A first screen's window (Start for the screen, the report's first rows asked) ends at the end
// of the voucher that gives those rows, going on past a first window of vouchers that gives
// fewer, in one transaction: its rows are the whole run's first, whole vouchers; a run of
// fewer rows is whole at once. Over the busy days for the day book and the journal register,
// and one day of the day book.
TEST_F(BusyDays, AFirstScreensWindowEndsAtTheVoucherThatGivesTheReportsFirstRows)
{
    struct Case {
        const char* what;
        bool dayBook;
        QDate from, to;
    };
    const Case cases[] = {
        {"day book", true, QDate(2010, 4, 1), QDate(2010, 5, 31)},
        {"journal", false, QDate(2010, 4, 1), QDate(2010, 5, 31)},
        {"one day", true, QDate(2010, 5, 4), QDate(2010, 5, 4)},
    };
    const lib::AppState& s = App::state();
    db::Connection& work = App::state().cnDataWork;
    const std::int64_t firstRows = lib::WorkRunFill::kReportFirstRows;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const books::VoucherPeriod period{s.intNewId, s.intOldId, s.strSttsId, k.from, k.to};
        const std::int64_t wholeKey = books::WriteJVRun(work, 0, [&](const books::JVSink& sink) {
            if (k.dayBook)
                books::BuildDayBook(lib::ReportYear(), master(), period, std::nullopt, sink);
            else
                books::BuildVoucherRegister(lib::ReportYear(), master(), period, QStringLiteral("64"),
                                            QStringLiteral("69"), sink);
        });
        const QStringList want = AllColumns(wholeKey, k.dayBook);
        const std::unique_ptr<books::JVRunFill> fill =
            k.dayBook ? std::make_unique<books::JVRunFill>(lib::ReportYear(), master(), work, period, std::nullopt,
                                                           std::vector<std::int64_t>{wholeKey})
                      : std::make_unique<books::JVRunFill>(lib::ReportYear(), master(), work, period,
                                                           QStringLiteral("64"), QStringLiteral("69"),
                                                           std::vector<std::int64_t>{wholeKey});
        fill->Start(false, firstRows);
        const QStringList first = AllColumns(fill->Key(), k.dayBook);
        EXPECT_EQ(first, want.mid(0, first.size()));
        // Takes the second column of AllColumns, File1Id, which tells where one voucher's rows end
        // and the next one's begin.
        const auto voucher = [](const QString& row) { return row.section(QLatin1Char('|'), 1, 1); };
        // A run with no more rows than were asked for has to be finished by Start itself; the
        // other branch checks where a longer one was cut.
        if (want.size() <= firstRows) {
            EXPECT_TRUE(fill->Whole());
            EXPECT_EQ(first.size(), want.size());
        } else {
            ASSERT_GE(first.size(), firstRows);
            // Has to stop the test here, because want[first.size()] below is read as the first row
            // after the window.
            ASSERT_LT(first.size(), want.size());
            EXPECT_FALSE(fill->Whole());
            // Whole vouchers, the last of them the one that gives the rows asked.
            EXPECT_NE(voucher(want[first.size()]), voucher(first.back()));
            const QString last = voucher(first.back());
            // Steps back to the first row of the last voucher written. That index must be below
            // firstRows: with 10 rows asked, a last voucher at indexes 9 to 11 is right, but one
            // starting at index 10 would be superfluous, as the ten rows before it were already
            // enough.
            qsizetype lastStarts = first.size() - 1;
            while (lastStarts > 0 && voucher(first[lastStarts - 1]) == last)
                --lastStarts;
            EXPECT_LT(lastStarts, firstRows);
            // Past the first window of vouchers where those give fewer rows.
            const auto vouchersIn = [&](qsizetype rows) {
                // Counts a voucher wherever the key differs from the row above, which relies on
                // the rows of one voucher standing together in the run.
                qsizetype n = 0;
                for (qsizetype i = 0; i < rows; ++i)
                    n += i == 0 || voucher(want[i]) != voucher(want[i - 1]);
                return n;
            };
            qsizetype windowRows = 0;
            while (windowRows < want.size() && vouchersIn(windowRows + 1) <= books::JVRunFill::kFirstWindow)
                ++windowRows;
            // Both sides must agree. The fill goes beyond kFirstWindow vouchers exactly when the
            // rows of those vouchers, windowRows, are fewer than the rows asked; otherwise it
            // stays within them.
            EXPECT_EQ(vouchersIn(first.size()) > books::JVRunFill::kFirstWindow, windowRows < firstRows);
        }
        fill->FillAll();
        EXPECT_EQ(AllColumns(fill->Key(), k.dayBook), want);
        const std::int64_t key = fill->Key();
        lib::DeleteWorkRun(work, QStringLiteral("JVTempReg"), QStringLiteral("TempId"), key);
    }
}

// Each row of a run is named by its account in the master: a voucher's header row by the
// voucher's account, each line row by the line's, an account the master does not have by
// "". Over the busy days, in one walk longer than the rows whose names are read at once (the
// whole build) and a window at a time, for the day book and a register.
TEST_F(BusyDays, EveryRowOfARunIsNamedByItsAccount)
{
    const lib::AppState& s = App::state();
    // Picks a voucher of type 64 that has lines and the listed status, so that the line added to
    // it turns up both in the day book and in the journal register.
    const std::int64_t lost =
        App::state()
            .cnYear.OpenRecordset(QStringLiteral("select min(f2.File1Id) from File2 f2 join File1 f1 on f1.File1Id = "
                                                 "f2.File1Id where f1.DocId = '64' and f1.SttsId = ?"),
                                  {s.strSttsId})[0]
            .toInt();
    // Account 9999 is not in the master, and key 999999 lies above the other line keys, so the row
    // without a name comes last in its voucher.
    year().Execute(QStringLiteral("insert into File2 (File2Id, File1Id, GrpId, ActId, ActEffect, Amt, DocRmk, ChqNo, "
                                  "DrawnBank, ACostId) values (999999, ?, 0, 9999, '1', 5, '', '', 0, 1)"),
                   {lost});
    QHash<std::int64_t, QString> names;
    for (db::Recordset rs = master().OpenRecordset(QStringLiteral("select ActId, ActName from ActMst")); !rs.EOF_();
         rs.MoveNext())
        names.insert(rs[0].toInt(), rs[1].toString());
    // The names a run's rows carry, voucher by voucher: the header's, then its lines' by key.
    const auto expected = [&](const QList<std::int64_t>& vouchers) {
        QStringList out;
        for (std::int64_t f1 : vouchers) {
            db::Connection& y = App::state().cnYear;
            // A hash gives an empty string for a key it does not hold, which is just what the run
            // must show for an account unknown to the master.
            out << names.value(y.OpenRecordset(QStringLiteral("select ActId from File1 where File1Id = ?"), {f1})[0].toInt());
            for (db::Recordset rs = y.OpenRecordset(
                     QStringLiteral("select ActId from File2 where File1Id = ? order by File2Id"), {f1});
                 !rs.EOF_(); rs.MoveNext())
                out << names.value(rs[0].toInt());
        }
        return out;
    };
    const books::VoucherPeriod period{s.intNewId, s.intOldId, s.strSttsId, QDate(2010, 4, 1), QDate(2010, 5, 31)};
    db::Connection& work = App::state().cnDataWork;
    for (const bool dayBook : {true, false}) {
        SCOPED_TRACE(dayBook ? "day book" : "journal");
        const auto build = [&](const books::JVSink& sink) {
            if (dayBook)
                books::BuildDayBook(lib::ReportYear(), master(), period, std::nullopt, sink);
            else
                books::BuildVoucherRegister(lib::ReportYear(), master(), period, QStringLiteral("64"),
                                            QStringLiteral("69"), sink);
        };
        const std::int64_t wholeKey = books::WriteJVRun(work, 0, build);
        // The list of previous runs is empty here, because both runs have to exist side by side
        // when they are compared below.
        const std::unique_ptr<books::JVRunFill> fill =
            dayBook ? std::make_unique<books::JVRunFill>(lib::ReportYear(), master(), work, period, std::nullopt,
                                                         std::vector<std::int64_t>{})
                    : std::make_unique<books::JVRunFill>(lib::ReportYear(), master(), work, period, QStringLiteral("64"),
                                                         QStringLiteral("69"), std::vector<std::int64_t>{});
        fill->FillAll();
        for (const std::int64_t key : {wholeKey, fill->Key()}) {
            // The sequence of vouchers is taken from the run itself, so this test judges the names
            // alone; which vouchers are listed, and in what order, is left to the tests above.
            QList<std::int64_t> vouchers;
            QStringList got;
            for (const QString& row : RunColumns(key, QStringLiteral("File1Id, Particuler"), QStringLiteral("rowid"))) {
                const std::int64_t f1 = row.section(QLatin1Char('|'), 0, 0).toLongLong();
                if (vouchers.isEmpty() || vouchers.back() != f1)
                    vouchers << f1;
                got << row.section(QLatin1Char('|'), 1);
            }
            // Makes sure that the day book is long enough to go past one batch of names. With a
            // smaller year the test would still pass but no longer cover the change from one batch
            // to the next.
            if (dayBook)
                EXPECT_GT(got.size(), 256);
            EXPECT_EQ(got, expected(vouchers));
            // An empty name must really occur. Without this check the comparison could succeed on
            // a run that the added line had not reached.
            EXPECT_TRUE(got.contains(QString()));
        }
        lib::DeleteWorkRun(work, QStringLiteral("JVTempReg"), QStringLiteral("TempId"), wholeKey);
        lib::DeleteWorkRun(work, QStringLiteral("JVTempReg"), QStringLiteral("TempId"), fill->Key());
    }
}

// Ok to the screen writes the day book's first window before the report shows; the report
// reads the rest on (the run then holds the whole build's rows) and a voucher without lines
// is told as its window is written, each once, in the run's order. A print writes the whole
// run before it prints.
TEST_F(BusyDays, TheDayBookOnTheScreenStartsWithAWindowAndTheReportReadsOnToTheWholeRun)
{
    lib::AppState& s = App::state();
    db::Connection& work = s.cnDataWork;
    const books::VoucherPeriod period{s.intNewId, s.intOldId, s.strSttsId, QDate(2010, 4, 1), QDate(2010, 5, 31)};
    books::JVRun whole;
    // Builds the reference first, rows and vouchers without lines, and then deletes it, leaving
    // the window's own run in the table.
    const std::int64_t wholeKey = books::WriteJVRun(work, 0, [&](const books::JVSink& sink) {
        whole = books::BuildDayBook(lib::ReportYear(), master(), period, std::nullopt, sink);
    });
    const QStringList want = AllColumns(wholeKey, true);
    lib::DeleteWorkRun(work, QStringLiteral("JVTempReg"), QStringLiteral("TempId"), wholeKey);
    QStringList told;
    for (std::int64_t id : whole.withoutLines)
        told << QStringLiteral("Missing records in File2 of ") + QString::number(id);
    // Requires several such vouchers, so that some can be reported with the first window and
    // others only as the report reads on.
    ASSERT_GE(told.size(), 3);

    auto* w = Open<books::frmDayBookRpt>("frmDayBookRpt");
    ASSERT_NE(w, nullptr);
    Period(w, period.from, period.to);
    ASSERT_TRUE(w->optScreen->isChecked());
    boxes.AnswerDefault(int(told.size()));
    ASSERT_TRUE(w->FillDayBook());
    EXPECT_LT(Rows("JVTempReg", "TempId", w->RunKey()), int(want.size()));
    // What has been told so far must be the beginning of the full list and not all of it: a box
    // belongs to the window that wrote its voucher.
    const int toldFirst = int(boxes.Texts().size());
    EXPECT_LT(toldFirst, told.size());
    EXPECT_EQ(boxes.Texts(), told.mid(0, toldFirst));

    // Ok writes a new run the same way.
    boxes.AnswerDefault(toldFirst);
    // The first filling used up toldFirst of the prepared answers, and the line above adds as many
    // again. Clearing the recorded boxes lets the next comparison begin with an empty list.
    boxes.Clear();
    EXPECT_TRUE(w->cmdOk_Click());
    // The report reads further windows as events are processed, so the loop turns the event loop
    // until the run is complete, with a limit of 200 turns in case it stops short.
    for (int i = 0; i < 200 && AllColumns(w->RunKey(), true).size() < want.size(); ++i)
        testsupport::Settle();
    testsupport::Settle();
    EXPECT_EQ(AllColumns(w->RunKey(), true), want);
    EXPECT_EQ(boxes.Texts(), told);

    // To the printer the whole run comes before the print.
    boxes.AnswerDefault(int(told.size()));
    w->optPrinter->click();
    PdfPrinter printer(sys::InProgramFolder(QStringLiteral("print.pdf")));
    EXPECT_TRUE(w->cmdOk_Click());
    // No events are processed between Ok and this check: the printed run must be whole at the
    // moment Ok returns.
    EXPECT_EQ(AllColumns(w->RunKey(), true), want);
}

// A window that fails as the report reads on leaves the rows before it and the report ends
// there; its box shows once the report has stopped reading, with the build's label.
TEST_F(BusyDays, AWindowThatFailsAsTheReportReadsOnKeepsTheRowsBeforeIt)
{
    // Dates are stored as year-month-day text, so the comparison follows the calendar. The
    // vouchers up to 10 May go in, and the failure comes in a later window, after Ok has already
    // shown the report.
    App::state().cnDataWork.Execute(QStringLiteral(
        "create trigger FailLate before insert on JVTempReg when new.DocDate >= '2010-05-11' "
        "begin select raise(abort, 'forced failure'); end"));
    auto* w = Open<books::VoucherRegisterWindow>("frmJVRegRpt");
    ASSERT_NE(w, nullptr);
    Period(w, QDate(2010, 4, 1), QDate(2010, 5, 31));
    // Two boxes are foreseen, the one about lines and then the failure. Three journals before 11
    // May have no lines (i = 16, 84 and 101), yet this register tells it once, unlike the day book
    // with its box for each voucher.
    boxes.Expect(QStringLiteral("Missing records in File2"));
    boxes.AnswerDefault();
    // Ok still succeeds, because the first window was written before the trigger could fire.
    EXPECT_TRUE(w->cmdOk_Click());
    for (int i = 0; i < 50 && boxes.boxes().size() < 2; ++i)
        testsupport::Settle();
    ASSERT_EQ(boxes.boxes().size(), 2);
    EXPECT_TRUE(boxes.Last().text.startsWith(QStringLiteral("(Info Temp)"))) << boxes.Last().text.toStdString();
    const int kept = Rows("JVTempReg", "TempId", w->RunKey());
    EXPECT_GT(kept, 0);
    // The rows kept must all date from before the failure. Rows with a Null date are counted as
    // well, so that the total can match.
    EXPECT_EQ(int(App::state()
                      .cnDataWork.OpenRecordset(QStringLiteral("select count(*) from JVTempReg where TempId = ? and "
                                                               "(DocDate < '2010-05-11' or DocDate is null)"),
                                                {w->RunKey()})[0]
                      .toInt()),
              kept);
    // The next run starts anew.
    App::state().cnDataWork.Execute(QStringLiteral("drop trigger FailLate"));
    boxes.Expect(QStringLiteral("Missing records in File2"));
    w->optPrinter->click();
    PdfPrinter printer(sys::InProgramFolder(QStringLiteral("print.pdf")));
    EXPECT_TRUE(w->cmdOk_Click());
    // With the trigger gone the new run reaches 11 and 12 May too, and so has more rows than the
    // part kept from the failed one.
    EXPECT_GT(Rows("JVTempReg", "TempId", w->RunKey()), kept);
}
