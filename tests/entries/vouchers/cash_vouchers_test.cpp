// The cash deposit in bank and the cash withdrawal from bank: a deposit typed through its window
// with its notes and coins, the withdrawal's cheque, both forms shown, edited and deleted, the
// banks they list, and their saves and deletes whole or not at all.

#include "entries/vouchers/FrmCashVoucher.h"
#include "entries/vouchers/RegisterForms.h"
#include "platform/sys/PasswordHash.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "shell/frame/FormRegistry.h"
#include "shell/frmEdtDelPass.h"
#include "support/Atomicity.h"
#include "support/Keyboard.h"
#include "support/ScriptedDialogs.h"
#include "vouchers_fixture.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace vouchers;
using namespace vchtest;
using testsupport::Press;
using testsupport::Settle;
using testsupport::Type;

namespace {

// A cash voucher of the form on the bank for the amount, prefix C, dated 10 May 2010.
Voucher Cash(VchType type, double amount, std::vector<NoteLine> notes = {}, const QString& chq = QStringLiteral("000123"))
{
    // The cheque number passed in reaches the voucher only for a withdrawal, so a deposit built
    // here keeps whatever chqNo a new Voucher starts with.
    Voucher v;
    v.type = type;
    v.h.docPref = QStringLiteral("C");
    v.h.docNo = 1;
    v.h.docDate = QDate(2010, 5, 10);
    v.h.actId = kBank;
    v.h.grpId = 22;
    v.h.costId = 1;
    v.h.amount = amount;
    if (type == VchType::CashWithdrawal)
        v.h.chqNo = chq;
    v.notes = std::move(notes);
    // Comes after the amount is set. A caller that changes h.amount later has to call it again, as
    // the edited save in CashVoucherReliability does.
    SetCashLine(v);
    return v;
}

// One row for each form the parameterised tests run on. The sides are the ActEffect values of the
// bank's row in File1 and of the cash row in File2, kept as text because Rows() returns text. A
// deposit and a withdrawal hold opposite pairs.
struct FormCase {
    const char* form;
    VchType type;
    const char* file1Side;
    const char* file2Side;
    // SaveOne passes the same three note lines for both types. The deposit keeps 500 x 3 and the
    // coins but drops 100 x 0, which gives 2; the withdrawal stores no notes, which gives 0.
    int file4Rows;          // File4 rows of the voucher saved by Cash() below
};

const FormCase kForms[] = {
    {"frmCashDep", VchType::CashDeposit, "1", "2", 2},
    {"frmCashWi", VchType::CashWithdrawal, "2", "1", 0},
};

} // namespace

class CashVoucherWindow : public VoucherWindowTest<FrmCashVoucher> {
protected:
    // A voucher begun under the prefix by the keys, dated in the year, the bank by its code.
    void Begin(FrmCashVoucher* w, const QString& pref)
    {
        // The base class starts the voucher and this adds the bank. The code is typed in lower
        // case on purpose: bk1 must find the account whose code is shown as BK1, City Bank.
        VoucherWindowTest::Begin(w, pref);
        w->txtBnkCode->setFocus();
        Type(QStringLiteral("bk1"));
        Leave(w->txtRmk);
    }

    static void TypeAmount(FrmCashVoucher* w, const QString& amount)
    {
        w->txtAmt->setFocus();
        // The selection makes the typed amount replace the old one. The deposit test needs this
        // when it corrects 1700 to 1712.50 in the same box.
        w->txtAmt->selectAll();
        Type(amount);
        Leave(w->txtRmk);
    }

    // A count typed into the grid line of that denomination.
    static void TypeNotes(FrmCashVoucher* w, const QString& note, const QString& count)
    {
        // Row 0 is the heading. Column 1 holds the denomination, column 2 the count and column 3
        // the line's value. The line is looked up by its text because its row changes: Coins is
        // last on a new deposit but row 2 on the edited one.
        for (int row = 1; row < w->FG->Rows(); ++row)
            if (w->FG->TextMatrix(row, 1) == note) {
                w->FG->setFocus();
                w->FG->SetRowCol(row, 2);
                Settle();
                Type(count);
                Press(Qt::Key_Return);
                Settle();
                return;
            }
        // Reached when the grid has no such line. The failure is recorded without ending the test,
        // so a mistyped denomination cannot pass as a count of nothing.
        ADD_FAILURE() << "no line " << note.toStdString();
    }

};

TEST_F(CashVoucherWindow, ADepositTypedWithItsNotesAndCoinsIsSavedOnlyWhenTheNotesMakeUpTheAmount)
{
    FrmCashVoucher* w = Open("frmCashDep");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Cash Deposit"));
    Begin(w, QStringLiteral("CD"));
    EXPECT_EQ(w->cmbBnkName->currentText(), QStringLiteral("City Bank"));
    EXPECT_EQ(w->lblBalance->text(), QStringLiteral("0.00 Dr"));
    EXPECT_EQ(w->FG->TextMatrix(w->FG->Rows() - 1, 1), QStringLiteral("Coins"));
    TypeNotes(w, QStringLiteral("500"), QStringLiteral("3"));
    TypeNotes(w, QStringLiteral("100"), QStringLiteral("2"));
    TypeNotes(w, QStringLiteral("Coins"), QStringLiteral("12.50"));
    // 500 x 3 is 1500, 100 x 2 is 200, and the coins line counts as its own value, 12.50, which
    // makes 1712.50.
    EXPECT_EQ(w->lblTotal->text(), QStringLiteral("1712.50"));
    EXPECT_EQ(w->FG->TextMatrix(w->FG->Rows() - 1, 3), QStringLiteral("12.50"));

    TypeAmount(w, QStringLiteral("1700"));
    // The expected box is named before the click because it opens while the click is being
    // handled. The amount 1700 misses the notes' total by the 12.50 in coins, so the save must
    // stop before it writes a row.
    boxes.Expect(QStringLiteral("Total Amount is not matching."));
    w->cmdVchr[6]->click();
    Settle();
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Validation Message"));
    EXPECT_EQ(Count(QStringLiteral("File1")), 0);

    TypeAmount(w, QStringLiteral("1712.50"));
    boxes.Expect(QStringLiteral("Voucher Saved."));
    w->cmdVchr[6]->click();
    Settle();
    // Rows() joins the columns of a row with bars. The empty place before the last 1 is ChqNo,
    // which a deposit leaves blank.
    EXPECT_EQ(Rows(QStringLiteral("select DocId, DocPref, DocNo, ActId, GrpId, ActEffect, DocAmt, ChqNo, CostId from File1")),
              QStringList{QStringLiteral("62|CD|1|33|22|1|1712.5||1")});
    EXPECT_EQ(Rows(QStringLiteral("select ActId, GrpId, ActEffect, Amt from File2")),
              QStringList{QStringLiteral("1|2|2|1712.5")});
    // Denominations without a count are not stored. Coins are stored under Note -1 with their
    // value in Nos, so 12.50 becomes -1|12.5.
    EXPECT_EQ(Rows(QStringLiteral("select Note, Nos from File4 order by File4Id")),
              (QStringList{QStringLiteral("500|3"), QStringLiteral("100|2"), QStringLiteral("-1|12.5")}));
    EXPECT_EQ(Count(QStringLiteral("File3")), 0);
    // After a save the window is ready for another voucher: the number can be typed again and the
    // notes' total is blank.
    EXPECT_TRUE(w->txtDocNo0->isEnabled());
    EXPECT_EQ(w->lblTotal->text(), QString());
}

TEST_F(CashVoucherWindow, ADepositWithoutNotesKeepsOneCoinsRowOfNothing)
{
    FrmCashVoucher* w = Open("frmCashDep");
    ASSERT_TRUE(w);
    Begin(w, QStringLiteral("CD"));
    TypeAmount(w, QStringLiteral("400"));
    boxes.Expect(QStringLiteral("Voucher Saved."));
    w->cmdVchr[6]->click();
    Settle();
    // The notes total nothing against an amount of 400, yet the save goes through: the two have to
    // match only once notes are entered. The single row written is the coins line with 0.
    EXPECT_EQ(Rows(QStringLiteral("select Note, Nos from File4")), QStringList{QStringLiteral("-1|0")});
}

TEST_F(CashVoucherWindow, AWithdrawalNeedsItsChequeNumber)
{
    FrmCashVoucher* w = Open("frmCashWi");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Cash Withdraw"));
    // The withdrawal form has no notes grid and its FG is null, so TypeNotes must not be called on
    // it and the shared tests test FG before using it.
    EXPECT_EQ(w->FG, nullptr);
    Begin(w, QStringLiteral("CW"));
    TypeAmount(w, QStringLiteral("250"));
    boxes.Expect(QStringLiteral("Enter Cheque No."));
    w->cmdVchr[6]->click();
    Settle();
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Validation Message"));
    EXPECT_EQ(Count(QStringLiteral("File1")), 0);
    w->txtChq->setText(QStringLiteral("445566"));
    boxes.Expect(QStringLiteral("Voucher Saved."));
    w->cmdVchr[6]->click();
    Settle();
    // The cheque date is never typed, and the comparison in the query yields 1 when it equals the
    // voucher's date. The sides are the reverse of a deposit's: 2 on the bank and 1 on cash.
    EXPECT_EQ(Rows(QStringLiteral("select DocId, ActId, ActEffect, DocAmt, ChqNo, ChqDate = DocDate from File1")),
              QStringList{QStringLiteral("63|33|2|250|445566|1")});
    EXPECT_EQ(Rows(QStringLiteral("select ActId, GrpId, ActEffect, Amt from File2")), QStringList{QStringLiteral("1|2|1|250")});
}

TEST_F(CashVoucherWindow, TheCheckRefusesNoBankAndNoAmountFirst)
{
    // Each case breaks one rule and leaves the rest of the voucher as Cash() builds it. The
    // withdrawals carry the default cheque number, so a missing cheque cannot be the reason for
    // the refusal. The focus is the name of the box to return to.
    struct Case {
        VchType type;
        std::int32_t bank;
        double amount;
        const char* text;
        const char* focus;
    } cases[] = {
        {VchType::CashDeposit, 0, 100, "Enter Account name.", "txtBnkCode"},
        {VchType::CashWithdrawal, 0, 100, "Enter Account name.", "txtBnkCode"},
        {VchType::CashDeposit, kBank, 0, "Amount can not be zero.", "txtAmt"},
        {VchType::CashWithdrawal, kBank, 0, "Amount can not be zero.", "txtAmt"},
    };
    for (const Case& c : cases) {
        Voucher v = Cash(c.type, c.amount);
        v.h.actId = c.bank;
        const lib::Result<> r = CheckVoucher(v);
        ASSERT_FALSE(r);
        EXPECT_EQ(r.refusal().text, QString::fromLatin1(c.text));
        EXPECT_EQ(r.refusal().focus, QString::fromLatin1(c.focus));
    }
}

// TEST_P needs a fixture that also carries a parameter, so the window fixture is combined with the
// parameter interface instead of being written again.
class CashVoucherForms : public CashVoucherWindow, public ::testing::WithParamInterface<FormCase> {
protected:
    // The voucher C/1 of the form saved: the deposit with 500 x 3 and coins 12.50.
    std::int32_t SaveOne()
    {
        const FormCase& c = GetParam();
        // The empty second argument is the state of a voucher that was not loaded, so this adds a
        // new one. The notes make up the amount: 1500 + 0 + 12.5 = 1512.5. EXPECT is used because
        // ASSERT cannot stand in a function that returns a value.
        auto saved = SaveVoucher(Cash(c.type, 1512.5, {{500, 3}, {100, 0}, {NoteLine::kCoins, 12.5}}), {});
        EXPECT_TRUE(saved);
        return saved ? saved->file1Id : 0;
    }
};

TEST_P(CashVoucherForms, AVoucherIsShownByItsNumberEditedAndSavedOverItself)
{
    const FormCase& c = GetParam();
    SaveOne();
    EXPECT_EQ(Rows(QStringLiteral("select ActEffect from File1")), QStringList{QString::fromLatin1(c.file1Side)});
    EXPECT_EQ(Rows(QStringLiteral("select ActEffect from File2")), QStringList{QString::fromLatin1(c.file2Side)});
    EXPECT_EQ(Count(QStringLiteral("File4")), c.file4Rows);
    FrmCashVoucher* w = Open(c.form);
    ASSERT_TRUE(w);
    ShowNo(w, QStringLiteral("C"), 1);
    EXPECT_EQ(w->txtBnkCode->text(), QStringLiteral("BK1"));
    EXPECT_EQ(w->cmbBnkName->currentText(), QStringLiteral("City Bank"));
    EXPECT_EQ(w->txtAmt->text(), QStringLiteral("1512.50"));
    // A voucher that is merely shown is locked: Edit is offered, but the amount takes no typing
    // until Edit has been accepted.
    EXPECT_TRUE(w->cmdVchr[1]->isEnabled());
    EXPECT_FALSE(w->txtAmt->isEnabled());
    if (w->FG) {
        // The stored denominations only, in their order.
        EXPECT_EQ(w->FG->Rows(), 3);
        EXPECT_EQ(w->lblTotal->text(), QStringLiteral("1512.50"));
    } else {
        EXPECT_EQ(w->txtChq->text(), QStringLiteral("000123"));
    }

    // The password is supplied ahead of the click that asks for it, just as an expected message
    // box is.
    Password(QStringLiteral("Lock 7"));
    w->cmdVchr[1]->click();
    Settle();
    Activate(w);
    ASSERT_TRUE(w->txtAmt->isEnabled());
    if (w->FG) {
        // Edit adds every denomination the voucher lacks, after its own.
        EXPECT_EQ(w->FG->Rows(), 11);
        // The 11 rows are the heading, the 2 stored lines and 8 added ones. The stored 500 and
        // Coins stay in rows 1 and 2, so the first added denomination stands in row 3.
        EXPECT_EQ(w->FG->TextMatrix(3, 1), QStringLiteral("1000"));
        TypeNotes(w, QStringLiteral("100"), QStringLiteral("1"));
        // One more 100 takes 1512.50 to 1612.50. The amount typed next has to be the same, or the
        // deposit is refused.
        EXPECT_EQ(w->lblTotal->text(), QStringLiteral("1612.50"));
    }
    TypeAmount(w, QStringLiteral("1612.50"));
    boxes.Expect(QStringLiteral("Voucher Saved."));
    w->cmdVchr[6]->click();
    Settle();
    // The same File1Id and a single row show that the edit replaced the voucher and did not add a
    // second one. File2 likewise holds one row with the new amount.
    EXPECT_EQ(Rows(QStringLiteral("select File1Id, DocPref, DocNo, DocAmt from File1")), QStringList{QStringLiteral("1|C|1|1612.5")});
    EXPECT_EQ(Rows(QStringLiteral("select Amt from File2")), QStringList{QStringLiteral("1612.5")});
    if (c.file4Rows > 0) {
        // The 100 comes after the coins because the rows are saved in the grid's order, where
        // added denominations follow the stored ones.
        EXPECT_EQ(Rows(QStringLiteral("select Note, Nos from File4 order by File4Id")),
                  (QStringList{QStringLiteral("500|3"), QStringLiteral("-1|12.5"), QStringLiteral("100|1")}));
    }
}

TEST_P(CashVoucherForms, AVoucherDeletedMeanwhileIsReportedAndNotWrittenAgain)
{
    const FormCase& c = GetParam();
    SaveOne();
    FrmCashVoucher* w = Open(c.form);
    ASSERT_TRUE(w);
    ShowNo(w, QStringLiteral("C"), 1);
    Password(QStringLiteral("Lock 7"));
    w->cmdVchr[1]->click();
    Settle();
    Activate(w);
    // The rows are removed behind the open window, which is already in edit and still holds the
    // voucher. Saving must notice this and not insert the voucher afresh.
    year().Execute(QStringLiteral("delete from File4"));
    year().Execute(QStringLiteral("delete from File2"));
    year().Execute(QStringLiteral("delete from File1"));
    boxes.Expect(QStringLiteral("This voucher has been deleted by another user. Nothing is saved."));
    w->cmdVchr[6]->click();
    Settle();
    // Counts cannot be negative, so a sum of 0 means that each of the three tables is empty.
    EXPECT_EQ(Count(QStringLiteral("File1")) + Count(QStringLiteral("File2")) + Count(QStringLiteral("File4")), 0);
}

TEST_P(CashVoucherForms, DeleteRemovesTheVoucherWithItsLineAndNotes)
{
    const FormCase& c = GetParam();
    SaveOne();
    FrmCashVoucher* w = Open(c.form);
    ASSERT_TRUE(w);
    ShowNo(w, QStringLiteral("C"), 1);
    Password(QStringLiteral("Lock 7"));
    // The first attempt is answered No and must leave the voucher in place. The password is then
    // given again, since each attempt to delete asks for it.
    boxes.Expect(QStringLiteral("Are you sure to delete this Voucher?"), ui::vbNo);
    w->cmdVchr[2]->click();
    Settle();
    EXPECT_EQ(Count(QStringLiteral("File1")), 1);
    Activate(w);
    Password(QStringLiteral("Lock 7"));
    boxes.Expect(QStringLiteral("Are you sure to delete this Voucher?"), ui::vbYes);
    // The boxes are listed in the order they appear: first the question, then the report.
    boxes.Expect(QStringLiteral("Voucher Deleted."));
    w->cmdVchr[2]->click();
    Settle();
    EXPECT_EQ(Count(QStringLiteral("File1")) + Count(QStringLiteral("File2")) + Count(QStringLiteral("File4")), 0);
    EXPECT_EQ(w->txtAmt->text(), QString());
}

TEST_P(CashVoucherForms, StepsAlongTheSeriesOfItsOwnType)
{
    const FormCase& c = GetParam();
    SaveOne();
    Voucher second = Cash(c.type, 90);
    second.h.docNo = 2;
    ASSERT_TRUE(SaveVoucher(second, {}));
    // A voucher of the other cash type under the same prefix is not in the series.
    Voucher other = Cash(c.type == VchType::CashDeposit ? VchType::CashWithdrawal : VchType::CashDeposit, 70);
    // Number 3 follows the series directly. If the two types shared one series, the second Page Up
    // would show this voucher and not the message about the last record.
    other.h.docNo = 3;
    ASSERT_TRUE(SaveVoucher(other, {}));
    FrmCashVoucher* w = Open(c.form);
    ASSERT_TRUE(w);
    ShowNo(w, QStringLiteral("C"), 1);
    Activate(w);
    w->txtDocNo0->setFocus();
    // Page Up moves to the next higher number, from 1 to 2. At the end of the series it reports so
    // and stays on 2.
    Press(Qt::Key_PageUp);
    Settle();
    EXPECT_EQ(w->txtDocNo1->text(), QStringLiteral("2"));
    EXPECT_EQ(w->txtAmt->text(), QStringLiteral("90.00"));
    boxes.Expect(QStringLiteral("Last record of the series"));
    Press(Qt::Key_PageUp);
    Settle();
    EXPECT_EQ(w->txtDocNo1->text(), QStringLiteral("2"));
}

TEST_P(CashVoucherForms, OnlyThisCompanysBanksAreListedAndTaken)
{
    const FormCase& c = GetParam();
    // The account is in group 22, as the test's own bank is, so the group alone would not keep it
    // off the list. It is inserted before the window opens so that the list had the chance to pick
    // it up.
    master().Execute(QStringLiteral("insert into ActMst (ActId, NewId, OldId, LocId, ActName, ActGrpId, ActUsrCode1) "
                                    "values (90, 2, 1, 1, 'Other Co Bank', 22, 'OB1')"));
    FrmCashVoucher* w = Open(c.form);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->cmbBnkName->findText(QStringLiteral("Other Co Bank")), -1);
    EXPECT_GE(w->cmbBnkName->findText(QStringLiteral("City Bank")), 0);
    // City Bank is chosen first so that the refused code has something to spoil: after OB1 is
    // rejected, the document must still hold kBank.
    Begin(w, QStringLiteral("X"));
    boxes.Expect(QStringLiteral("There is no Account with this code!"));
    w->txtBnkCode->setFocus();
    w->txtBnkCode->selectAll();
    Type(QStringLiteral("OB1"));
    Leave(w->txtRmk);
    EXPECT_EQ(w->Document().h.actId, kBank);
}

// The form's name becomes the end of each test's name. GoogleTest requires these to be unique and
// made of letters, digits or underscores, which holds for both forms.
INSTANTIATE_TEST_SUITE_P(BothForms, CashVoucherForms, ::testing::ValuesIn(kForms),
                         [](const ::testing::TestParamInfo<FormCase>& i) { return std::string(i.param.form); });

TEST_F(CashVoucherWindow, TheDepositWindowPicture)
{
    FrmCashVoucher* w = Open("frmCashDep");
    ASSERT_TRUE(w);
    Begin(w, QStringLiteral("CD"));
    TypeNotes(w, QStringLiteral("500"), QStringLiteral("3"));
    TypeNotes(w, QStringLiteral("Coins"), QStringLiteral("12.50"));
    TypeAmount(w, QStringLiteral("1512.50"));
    // The picture is written beside the test program for a person to look at. The test checks that
    // it was saved and compares it with nothing.
    const QString file = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("frmCashDep.png"));
    EXPECT_TRUE(w->grab().save(file));
}

// --- whole or nothing ---------------------------------------------------------------------------

class CashVoucherReliability : public VoucherTest {
protected:
    testsupport::AtomicSave Save(bool edit)
    {
        testsupport::AtomicSave save;
        const lib::AppState& s = App::state();
        save.files = {s.strYearPath, s.strMasterPath};
        save.titles = {QStringLiteral("Help message - Save bill after some time"), QStringLiteral("Informative message")};
        // Works in two steps: the outer function prepares the voucher, loading it for an edit, and
        // returns the inner one, which does nothing but save. The shared pointers keep the voucher
        // and its state alive after the outer function has returned.
        save.document = [edit] {
            auto v = std::make_shared<Voucher>(
                Cash(VchType::CashDeposit, 1712.5, {{500, 3}, {100, 2}, {NoteLine::kCoins, 12.5}}));
            auto st = std::make_shared<VoucherState>();
            if (edit) {
                auto loaded = LoadVoucher(VchType::CashDeposit, 1);
                EXPECT_TRUE(loaded);
                *v = loaded->voucher;
                *st = loaded->state;
                v->notes.push_back({1000, 1});
                v->h.amount = 2712.5;
                // The loaded cash line was made for the old amount, so it is set again once the
                // amount has changed.
                SetCashLine(*v);
            }
            return [v, st] {
                auto saved = SaveVoucher(*v, *st);
                return testsupport::SaveOutcome::Of(saved, saved ? saved->file1Id : 0);
            };
        };
        return save;
    }
};

TEST_F(CashVoucherReliability, ADepositFailingAtAnyStatementWritesNothing)
{
    testsupport::Atomicity atomic(Save(false));
    // The lower bound guards against a hollow pass, where hardly any statement of the save was
    // made to fail.
    EXPECT_GT(atomic.FailEachStatement(), 6);
}

TEST_F(CashVoucherReliability, AnEditedDepositFailingAtAnyStatementKeepsTheOldOne)
{
    // This is the old deposit that must survive, and the one that Save(true) loads and changes.
    ASSERT_TRUE(SaveVoucher(Cash(VchType::CashDeposit, 1500, {{500, 3}}), {}));
    testsupport::Atomicity atomic(Save(true));
    EXPECT_GT(atomic.FailEachStatement(), 8);
}

TEST_F(CashVoucherReliability, ADeleteFailingAtAnyStatementKeepsTheVoucher)
{
    ASSERT_TRUE(SaveVoucher(Cash(VchType::CashDeposit, 1500, {{500, 3}}), {}));
    testsupport::AtomicSave del;
    const lib::AppState& s = App::state();
    del.files = {s.strYearPath, s.strMasterPath};
    del.titles = {QStringLiteral("Help message - Save bill after some time"), QStringLiteral("Informative message")};
    del.document = [] {
        // Loading happens here, outside the returned function, so that the delete is the only work
        // tried under failure. The voucher and the state it was loaded with stay together in one
        // shared object.
        auto loaded = std::make_shared<LoadedVoucher>(*LoadVoucher(VchType::CashDeposit, 1));
        return [loaded] { return testsupport::SaveOutcome::Of(DeleteVoucher(loaded->voucher, loaded->state)); };
    };
    testsupport::Atomicity atomic(del);
    EXPECT_GT(atomic.FailEachStatement(), 2);
}
