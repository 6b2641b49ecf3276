// The voucher windows through their keys: a receipt begun by its number, its header and lines
// typed, saved with the bill-wise window shown for each party; the vouchers shown by number and
// stepped; a delete behind the password and the question.

#include "accounts/billwise/BillWiseStep.h"
#include "accounts/billwise/FrmBilAdjDoc.h"
#include "entries/vouchers/FrmVoucher.h"
#include "entries/vouchers/RegisterForms.h"
#include "lib/DocType.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "shell/frame/FormRegistry.h"
#include "shell/frmEdtDelPass.h"
#include "support/Keyboard.h"
#include "support/ScriptedDialogs.h"
#include "support/Windows.h"
#include "platform/sys/PasswordHash.h"
#include "vouchers_fixture.h"

#include <QComboBox>
#include <QDateEdit>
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

const QString kWrongPassword = QStringLiteral("Sorry your passward for Edit / Delete is not correct!");

} // namespace

class VoucherWindow : public VoucherWindowTest<FrmVoucher> {
protected:
    void SetUp() override
    {
        VoucherWindowTest::SetUp();
        // Each party's window: the accounts in the order shown, allocations left as listed.
        dialogs.On<billwise::FrmBilAdjDoc>(QStringLiteral("FrmBilAdjDoc"), [this](billwise::FrmBilAdjDoc& d) {
            adjusted << d.lblAccount->text();
            d.CmdSaveClose->click();
        });
    }
    // A code and an amount typed into the grid's entry row.
    static void TypeLine(FrmVoucher* w, const QString& code, const QString& amount)
    {
        w->FG->setFocus();
        w->FG->SetRowCol(w->FG->Rows() - 1, 1);
        Settle();
        Type(code);
        Press(Qt::Key_Return);
        Settle();
        Type(amount);
        Press(Qt::Key_Return);
        Settle();
    }

    // A receipt begun under prefix R by the keys, dated in the year, its header the cash account.
    void BeginReceipt(FrmVoucher* w)
    {
        // The bill-wise window of a save before took the activation with it: Begin activates it.
        Begin(w, QStringLiteral("R"));
        w->cmbActName->setFocus();
        w->cmbActName->setEditText(QStringLiteral("Cash Account"));
        Leave(w->txtRmk);
    }

    // The header account by its code typed.
    static void HeaderCode(FrmVoucher* w, const QString& code)
    {
        w->txtActCode->setFocus();
        w->txtActCode->selectAll();
        Type(code);
        Leave(w->txtRmk);
    }

    // Edit with the right password.
    void EditShown(FrmVoucher* w)
    {
        Password(QStringLiteral("Lock 7"));
        w->cmdVchr[1]->click();
        Settle();
        Activate(w);
    }

    // The amount of a grid line retyped.
    static void RetypeAmount(FrmVoucher* w, int row, const QString& amount)
    {
        w->FG->setFocus();
        w->FG->SetRowCol(row, 4);
        Settle();
        Type(amount);
        Press(Qt::Key_Return);
        Settle();
    }

    void SaveReceipt(FrmVoucher* w, double second)
    {
        BeginReceipt(w);
        TypeLine(w, QStringLiteral("A01"), QStringLiteral("500"));
        TypeLine(w, QStringLiteral("B01"), QString::number(second));
        boxes.Expect(QStringLiteral("Voucher Saved."));
        Press(Qt::Key_F6);
        Settle();
    }

    QStringList adjusted;
};

TEST_F(VoucherWindow, AReceiptTypedThroughTheWindowIsSaved)
{
    FrmVoucher* w = Open("frmRecVchrWP");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Receipt Voucher (WP)"));
    w->txtDocNo0->setFocus();
    Type(QStringLiteral("R"));
    Press(Qt::Key_Tab);
    Settle();
    EXPECT_EQ(w->txtDocNo1->text(), QStringLiteral("1"));
    boxes.Expect(QStringLiteral("Do you want to add new voucher?"), ui::vbYes);
    Press(Qt::Key_Tab);
    Settle();
    EXPECT_EQ(boxes.Last().title, QStringLiteral("New Voucher"));
    EXPECT_FALSE(w->txtDocNo0->isEnabled());
    EXPECT_TRUE(w->cmdVchr[6]->isEnabled());
    w->DTPDate->setDate(QDate(2010, 5, 10));
    w->cmbActName->setFocus();
    w->cmbActName->setEditText(QStringLiteral("Cash Account"));
    Leave(w->txtRmk);
    EXPECT_EQ(w->lblBalance->text(), QStringLiteral("0.00 Dr"));
    EXPECT_FALSE(w->txtChqNo->isEnabled());   // a cash account takes no cheque
    TypeLine(w, QStringLiteral("A01"), QStringLiteral("500"));
    TypeLine(w, QStringLiteral("b01"), QStringLiteral("250.50"));
    EXPECT_EQ(w->FG->TextMatrix(2, 2), QStringLiteral("Brio Stores"));
    EXPECT_EQ(w->FG->TextMatrix(3, 0), QStringLiteral("3"));   // the next entry row
    EXPECT_EQ(w->lblTotal->text(), QStringLiteral("750.50"));

    // A window of the other size: a picture to look at.
    testsupport::ExpectPictureShows(w, QStringLiteral("receipt_voucher_two_lines"),
                                    {w->txtDocNo0, w->cmbActName, w->FG, w->cmdVchr[0], w->cmdVchr[8], w->lblTotal});

    boxes.Expect(QStringLiteral("Voucher Saved."));
    Press(Qt::Key_F6);
    Settle();
    EXPECT_EQ(adjusted, (QStringList{"Apex Chemists", "Brio Stores"}));
    EXPECT_EQ(Rows(QStringLiteral("select DocId, DocPref, DocNo, ActId, GrpId, ActEffect, DocAmt, DocTime, ChqNo, DrawnBank, "
                                  "File1Ext from File1")),
              QStringList{"67|R|1|1|2|1|750.5|00:00||0|"});
    EXPECT_EQ(Rows(QStringLiteral("select ActEffect, Amt from File2 order by File2Id")), (QStringList{"2|500", "2|250.5"}));
    EXPECT_EQ(Count(QStringLiteral("File3")), 0);
    EXPECT_EQ(w->strAmtInWords, QStringLiteral("Rupees Seven Hundred  Fifty- And Paise Fifty- Only"));
    EXPECT_TRUE(w->blnVchrSaved);
    // Back to browsing, empty, under the latest prefix.
    EXPECT_EQ(w->txtDocNo0->text(), QStringLiteral("R"));
    EXPECT_TRUE(w->txtDocNo0->isEnabled());
    EXPECT_FALSE(w->cmdVchr[6]->isEnabled());
    EXPECT_EQ(w->FG->TextMatrix(1, 2), QString());
}

// A typist ahead of the program: the codes and amounts of two lines queued at once. Each
// amount's Enter puts the cursor on the next line's code before the next key is taken, also on
// a payment, whose grid has the under account's columns after the amount.
TEST_F(VoucherWindow, LinesTypedAheadOfTheProgramGoIntoTheirOwnRows)
{
    for (const char* form : {"frmRecVchrWP", "frmPayVchrWP"}) {
        SCOPED_TRACE(form);
        FrmVoucher* w = Open(form);
        ASSERT_TRUE(w);
        Begin(w, QStringLiteral("T"));
        w->cmbActName->setFocus();
        w->cmbActName->setEditText(QStringLiteral("Cash Account"));
        Leave(w->txtRmk);
        w->FG->setFocus();
        w->FG->SetRowCol(w->FG->Rows() - 1, 1);
        Settle();
        const qsizetype shown = boxes.boxes().size();
        for (const char* typed : {"A01", "500", "B01", "250"}) {
            testsupport::Queue(QString::fromLatin1(typed));
            testsupport::QueueKey(Qt::Key_Return);
        }
        for (int i = 0; i < 10; ++i)
            Settle();
        EXPECT_EQ(boxes.boxes().size(), shown) << boxes.Texts().join('|').toStdString();
        EXPECT_EQ(w->FG->TextMatrix(1, 2), QStringLiteral("Apex Chemists"));
        EXPECT_EQ(w->FG->TextMatrix(2, 2), QStringLiteral("Brio Stores"));
        EXPECT_EQ(w->lblTotal->text(), QStringLiteral("750.00"));
        EXPECT_EQ(std::make_pair(w->FG->Row(), w->FG->Col()), std::make_pair(3, 1));
        delete window_;
    }
}

TEST_F(VoucherWindow, TheLinesRefuseWhatTheFormDoesNotTake)
{
    FrmVoucher* w = Open("frmRecVchrWP");
    ASSERT_TRUE(w);
    BeginReceipt(w);
    TypeLine(w, QStringLiteral("A01"), QStringLiteral("500"));
    // A party twice, then an unknown code: the editor stays open with the text.
    const struct {
        const char* code;
        const char* text;
    } cases[] = {{"A01", "This account is already selected."}, {"ZZ", "There is no Account with this code!"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        w->FG->setFocus();
        w->FG->SetRowCol(2, 1);
        Settle();
        Type(QString::fromLatin1(c.code));
        boxes.Expect(QString::fromLatin1(c.text));
        Press(Qt::Key_Return);
        Settle();
        EXPECT_TRUE(w->FG->EditorOpen());
        Press(Qt::Key_Escape);
        Settle();
    }
    EXPECT_EQ(w->Document().lines.size(), 1u);
    // A save without the header's account.
    w->cmbActName->setFocus();
    w->cmbActName->setEditText(QString());
    Leave(w->txtRmk);
    boxes.Expect(QStringLiteral("Enter Account name."));
    Press(Qt::Key_F6);
    Settle();
    EXPECT_EQ(Count(QStringLiteral("File1")), 0);
}

TEST_F(VoucherWindow, SavedReceiptsAreShownByNumberAndStepped)
{
    FrmVoucher* w = Open("frmRecVchrWP");
    ASSERT_TRUE(w);
    for (double second : {250.5, 300.0, 310.0})
        SaveReceipt(w, second);
    ASSERT_EQ(Count(QStringLiteral("File1")), 3);
    Activate(w);
    w->txtDocNo1->setFocus();
    w->txtDocNo1->setText(QStringLiteral("2"));
    Leave(w->txtRmk->isEnabled() ? static_cast<QWidget*>(w->txtRmk) : w->txtDocNo0);
    EXPECT_EQ(w->txtDocNo0->text(), QStringLiteral("R"));
    EXPECT_EQ(w->FG->TextMatrix(1, 4), QStringLiteral("500.00"));
    EXPECT_TRUE(w->FG->TextMatrix(1, 3).endsWith(QStringLiteral(" Cr")));
    EXPECT_EQ(w->FG->TextMatrix(2, 4), QStringLiteral("300.00"));
    EXPECT_EQ(w->FG->TextMatrix(3, 0), QStringLiteral("3"));
    EXPECT_EQ(w->FG->TextMatrix(3, 1), QString());
    EXPECT_EQ(w->lblTotal->text(), QStringLiteral("800.00"));
    EXPECT_TRUE(w->cmdVchr[1]->isEnabled());

    // With 1 typed, down shows R/1 and then reaches the first of the series.
    w->txtDocNo1->setText(QStringLiteral("1"));
    w->cmdDown->click();
    Settle();
    EXPECT_EQ(w->txtDocNo1->text(), QStringLiteral("1"));
    EXPECT_EQ(w->FG->TextMatrix(2, 4), QStringLiteral("250.50"));
    boxes.Expect(QStringLiteral("First record of the series"));
    w->cmdDown->click();
    Settle();
    EXPECT_EQ(w->txtDocNo1->text(), QStringLiteral("1"));

    // An id without a voucher: nothing to edit, delete or print.
    w->lngFile1Id = 99;
    EXPECT_FALSE(w->ShowVoucher());
    EXPECT_FALSE(w->cmdVchr[1]->isEnabled());
    EXPECT_FALSE(w->cmdVchr[2]->isEnabled());
    EXPECT_FALSE(w->cmdVchr[4]->isEnabled());
}

TEST_F(VoucherWindow, ADeleteTakesThePasswordAndTheQuestion)
{
    FrmVoucher* w = Open("frmRecVchrWP");
    ASSERT_TRUE(w);
    SaveReceipt(w, 250.5);
    SaveReceipt(w, 300);
    ASSERT_EQ(Count(QStringLiteral("AgA1")), 4);
    auto show2 = [&] {
        Activate(w);
        w->txtDocNo0->setText(QStringLiteral("R"));
        w->txtDocNo1->setFocus();
        w->txtDocNo1->setText(QStringLiteral("2"));
        Leave(w->txtDocNo0);
        ASSERT_TRUE(w->cmdVchr[2]->isEnabled());
    };
    show2();
    Password(QStringLiteral("wrong"));
    boxes.Expect(kWrongPassword);
    w->cmdVchr[2]->click();
    Settle();
    EXPECT_EQ(Count(QStringLiteral("File1")), 2);

    Password(QStringLiteral("Lock 7"));
    boxes.Expect(QStringLiteral("Are you sure to delete this Voucher?"), ui::vbNo);
    w->cmdVchr[2]->click();
    Settle();
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Confirmation Message"));
    EXPECT_EQ(Count(QStringLiteral("File1")), 2);

    boxes.Expect(QStringLiteral("Are you sure to delete this Voucher?"), ui::vbYes);
    boxes.Expect(QStringLiteral("Voucher Deleted."));
    w->cmdVchr[2]->click();
    Settle();
    EXPECT_EQ(Rows(QStringLiteral("select DocNo from File1")), QStringList{"1"});
    EXPECT_EQ(Count(QStringLiteral("File2")), 2);
    EXPECT_EQ(Rows(QStringLiteral("select DocNo from AgA1 order by AgA1Id")), (QStringList{"1", "1"}));
    EXPECT_EQ(w->txtDocNo0->text(), QStringLiteral("R"));
    EXPECT_EQ(w->txtDocNo1->text(), QString());
    EXPECT_EQ(w->FG->TextMatrix(1, 2), QString());
    EXPECT_FALSE(w->cmdVchr[2]->isEnabled());
}

TEST_F(VoucherWindow, EveryVoucherFormOpensUnderItsName)
{
    const struct {
        const char* form;
        const char* caption;
        int cols;
    } cases[] = {{"frmRecVchrWP", "Receipt Voucher (WP)", 9}, {"frmPayVchrWP", "Payment Voucher (WP)", 12},
                 {"frmJVWP", "Journal Voucher (WP)", 12},     {"frmJVDbtWP", "Debit Note (WP)", 12},
                 {"frmJVCdtWP", "Credit Note (WP)", 12}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        FrmVoucher* w = Open(c.form);
        ASSERT_TRUE(w);
        EXPECT_EQ(w->windowTitle(), QString::fromLatin1(c.caption));
        EXPECT_EQ(w->FG->Cols(), c.cols);
        delete window_;
    }
}

TEST_F(VoucherWindow, ALineIsCheckedWhenTheUserLeavesIt)
{
    FrmVoucher* w = Open("frmRecVchrWP");
    ASSERT_TRUE(w);
    BeginReceipt(w);
    w->FG->setFocus();
    w->FG->SetRowCol(1, 1);
    Settle();
    Type(QStringLiteral("A01"));
    Press(Qt::Key_Return);
    Settle();
    ASSERT_EQ(w->FG->Col(), 4);   // on to the amount of the line
    // Down to the entry row, then out of the grid: the line without its amount keeps the cursor.
    boxes.Expect(QStringLiteral("Enter the Credit Amount."));
    Press(Qt::Key_Down);
    Settle();
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Validation message"));
    EXPECT_EQ(w->FG->Row(), 1);
    boxes.Expect(QStringLiteral("Enter the Credit Amount."));
    Leave(w->txtRmk);
    EXPECT_EQ(w->FG->Row(), 1);
    EXPECT_TRUE(w->FG->hasFocus());
    // With its amount the line is left freely.
    w->FG->SetRowCol(1, 4);
    Type(QStringLiteral("500"));
    Press(Qt::Key_Return);
    Settle();
    Press(Qt::Key_Up);
    Press(Qt::Key_Down);
    Settle();
    EXPECT_EQ(w->FG->Row(), 2);
    Leave(w->txtRmk);
    EXPECT_TRUE(w->txtRmk->hasFocus());
    boxes.Expect(QStringLiteral("Voucher Saved."));
    Press(Qt::Key_F6);
    Settle();
    EXPECT_EQ(Rows(QStringLiteral("select ActId, Amt from File2")), QStringList{"31|500"});
}

TEST_F(VoucherWindow, APersonalLineTakesItsUnderAccountInTheGrid)
{
    // P/1: Ravi Kumar (personal) paid 200 under Shop Rent.
    SaveNew(Make(VchType::Payment, kCash, {Line(kPerson, 200, kRent)}, QStringLiteral("P")));
    FrmVoucher* w = Open("frmPayVchrWP");
    ASSERT_TRUE(w);
    w->txtDocNo0->setText(QStringLiteral("P"));
    w->txtDocNo1->setFocus();
    w->txtDocNo1->setText(QStringLiteral("1"));
    Leave(w->txtDocNo0);
    ASSERT_EQ(w->FG->TextMatrix(1, 2), QStringLiteral("Ravi Kumar"));
    EXPECT_GT(w->FG->ColWidth(5), 0);
    EXPECT_GT(w->FG->ColWidth(6), 0);
    EXPECT_EQ(w->FG->TextMatrix(1, 5), QStringLiteral("EX1"));
    EXPECT_EQ(w->FG->TextMatrix(1, 6), QStringLiteral("Shop Rent"));
    Password(QStringLiteral("Lock 7"));
    w->cmdVchr[1]->click();
    Settle();
    ASSERT_TRUE(w->cmdVchr[6]->isEnabled());
    Activate(w);

    // A bank is no under account; the under code blanked, the line may not be left.
    w->FG->setFocus();
    w->FG->SetRowCol(1, 5);
    Settle();
    Type(QStringLiteral("BK1"));
    EXPECT_TRUE(w->FG->findChild<QLineEdit*>(QStringLiteral("txtGrid"))->isVisible());
    boxes.Expect(QStringLiteral("There is no Account with this code!"));
    Press(Qt::Key_Return);
    Settle();
    Press(Qt::Key_Escape);
    Press(Qt::Key_Space);
    Press(Qt::Key_Backspace);
    Press(Qt::Key_Return);
    Settle();
    EXPECT_EQ(w->FG->TextMatrix(1, 6), QString());
    boxes.Expect(QStringLiteral("Enter Under Account name."));
    Press(Qt::Key_Down);
    Settle();
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Validation Message"));
    EXPECT_EQ(w->FG->Row(), 1);

    // By name in cmbUnderAct, typed in another case: the stored code comes beside it.
    w->FG->SetRowCol(1, 6);
    Settle();
    Type(QStringLiteral("shop rent"));
    auto* under = w->FG->findChild<QComboBox*>(QStringLiteral("cmbUnderAct"));
    ASSERT_TRUE(under);
    EXPECT_TRUE(under->isVisible());
    Press(Qt::Key_Return);
    Settle();
    EXPECT_EQ(w->FG->TextMatrix(1, 5), QStringLiteral("EX1"));
    EXPECT_EQ(w->Document().lines[0].underActId, kRent);

    // A party line by name in cmbAct; its under-account cells take no keys.
    w->FG->SetRowCol(2, 2);
    Settle();
    Type(QStringLiteral("Apex Chemists"));
    auto* act = w->FG->findChild<QComboBox*>(QStringLiteral("cmbAct"));
    ASSERT_TRUE(act);
    EXPECT_TRUE(act->isVisible());
    Press(Qt::Key_Return);
    Settle();
    Type(QStringLiteral("100"));
    Press(Qt::Key_Return);
    Settle();
    w->FG->SetRowCol(2, 5);
    Settle();
    boxes.Expect(QStringLiteral("Selected account is not Personal account."));
    Type(QStringLiteral("E"));
    Settle();
    EXPECT_FALSE(w->FG->EditorOpen());

    boxes.Expect(QStringLiteral("Voucher Saved."));
    Press(Qt::Key_F6);
    Settle();
    EXPECT_EQ(Rows(QStringLiteral("select ActId, ActEffect, Amt from File2 order by File2Id")),
              (QStringList{"34|1|200", "31|1|100"}));
    EXPECT_EQ(Rows(QStringLiteral("select PersId, Amt from File3")), QStringList{"35|200"});
}

TEST_F(VoucherWindow, F5InTheNarrationListsTheReceiptsNarrations)
{
    for (const char* rmk : {"Cash received", "Cheque cleared"}) {
        Voucher v = Make(VchType::Receipt, kCash, {Line(kApex, 100)}, QStringLiteral("R"), int(Count(QStringLiteral("File1"))) + 1);
        v.h.rmk = QString::fromLatin1(rmk);
        SaveNew(v);
    }
    // A payment's narration is not the receipt's.
    Voucher p = Make(VchType::Payment, kCash, {Line(kBrio, 50)}, QStringLiteral("P"));
    p.h.rmk = QStringLiteral("Paid out");
    SaveNew(p);
    FrmVoucher* w = Open("frmRecVchrWP");
    ASSERT_TRUE(w);
    ASSERT_TRUE(w->cmbRmk);
    EXPECT_FALSE(w->cmbRmk->isVisible());
    QStringList items;
    for (int i = 0; i < w->cmbRmk->count(); ++i)
        items << w->cmbRmk->itemText(i);
    EXPECT_EQ(items, (QStringList{"Cash received", "Cheque cleared"}));

    BeginReceipt(w);
    TypeLine(w, QStringLiteral("B01"), QStringLiteral("75"));
    w->txtRmk->setFocus();
    Settle();
    Press(Qt::Key_F5);
    Settle();
    ASSERT_TRUE(w->cmbRmk->isVisible());
    EXPECT_TRUE(w->cmbRmk->hasFocus());
    Type(QStringLiteral("Che"));
    Press(Qt::Key_Return);
    Settle();
    EXPECT_FALSE(w->cmbRmk->isVisible());
    EXPECT_EQ(w->txtRmk->text(), QStringLiteral("Cheque cleared"));
    EXPECT_TRUE(w->txtRmk->hasFocus());

    // Leaving the list takes its text as well.
    Press(Qt::Key_F5);
    Settle();
    ASSERT_TRUE(w->cmbRmk->isVisible());
    Press(Qt::Key_Escape);   // the list closed, the box open
    Settle();
    w->cmbRmk->setEditText(QStringLiteral("Part payment"));
    Leave(w->FG);
    EXPECT_FALSE(w->cmbRmk->isVisible());
    EXPECT_EQ(w->txtRmk->text(), QStringLiteral("Part payment"));

    boxes.Expect(QStringLiteral("Voucher Saved."));
    Press(Qt::Key_F6);
    Settle();
    EXPECT_EQ(Rows(QStringLiteral("select DocRmk from File1 where DocId = '67' and DocNo = 3")), QStringList{"Part payment"});
}

TEST_F(VoucherWindow, AnEditedReceiptIsSavedOverItself)
{
    FrmVoucher* w = Open("frmRecVchrWP");
    ASSERT_TRUE(w);
    SaveReceipt(w, 250.5);
    adjusted.clear();
    ShowNo(w, QStringLiteral("R"), 1);
    ASSERT_TRUE(w->cmdVchr[1]->isEnabled());
    // A wrong password opens nothing.
    Password(QStringLiteral("wrong"));
    boxes.Expect(kWrongPassword);
    w->cmdVchr[1]->click();
    Settle();
    EXPECT_FALSE(w->cmdVchr[6]->isEnabled());

    EditShown(w);
    ASSERT_TRUE(w->cmdVchr[6]->isEnabled());
    EXPECT_FALSE(w->txtDocNo1->isEnabled());
    RetypeAmount(w, 2, QStringLiteral("300"));
    EXPECT_EQ(w->lblTotal->text(), QStringLiteral("800.00"));
    boxes.Expect(QStringLiteral("Voucher Saved."));
    Press(Qt::Key_F6);
    Settle();
    EXPECT_EQ(adjusted, (QStringList{"Apex Chemists", "Brio Stores"}));
    EXPECT_EQ(Rows(QStringLiteral("select File1Id, DocPref, DocNo, DocAmt from File1")), QStringList{"1|R|1|800"});
    // The lines written anew, the old ones gone.
    EXPECT_EQ(Rows(QStringLiteral("select File1Id, ActId, Amt from File2 order by File2Id")),
              (QStringList{"1|31|500", "1|32|300"}));
    EXPECT_EQ(Rows(QStringLiteral("select ActId, DocAmt from AgA1 order by AgA1Id")), (QStringList{"31|500", "32|300"}));
    // Back to browsing: saving again is a new voucher's business.
    EXPECT_FALSE(w->cmdVchr[6]->isEnabled());
}

TEST_F(VoucherWindow, ABillSettledElsewhereBeforeTheSaveOpensTheBillWiseWindowAgainAndKeepsTheReceipt)
{
    // Apex's sales bill S7 of 500.00 is open.
    year().Execute(QStringLiteral("insert into AgA1 (AgA1Id, NewId, OldId, LocId, DocId, DocPref, DocNo, DocDate, ActId, "
                                  "GrpId, ActEffect, DocAmt) values (1, 1, 1, 1, 93, 'S', 7, '2010-04-02', ?, 4, '1', 500)"),
                   {kApex});
    FrmVoucher* w = Open("frmRecVchrWP");
    ASSERT_TRUE(w);
    QStringList unAdjusted;
    int shown = 0;
    dialogs.On<billwise::FrmBilAdjDoc>(QStringLiteral("FrmBilAdjDoc"), [&](billwise::FrmBilAdjDoc& d) {
        // S7's open amount, what is allocated to it, what is left of the receipt.
        unAdjusted << QStringList{d.FG->TextMatrix(1, 4), d.FG->TextMatrix(1, 6), d.lblUnAdjust->text()}.join(
            QLatin1Char('/'));
        d.CmdSaveClose->click();
        if (++shown == 1) {
            // Another computer's receipt settles 200.00 of S7 between the choice and the save.
            db::Connection other;
            other.Open(App::state().strYearPath);
            other.Execute(QStringLiteral("insert into AgA2 (AgA2Id, AgA1Id, NewId, OldId, LocId, DocId, DocPref, DocNo, "
                                         "ActId, ActEffect, DocAmt, AdjAmt) values (9, 1, 1, 1, 1, 67, 'X', 9, ?, '2', 200, "
                                         "200)"),
                          {kApex});
        }
    });
    BeginReceipt(w);
    TypeLine(w, QStringLiteral("A01"), QStringLiteral("500"));
    boxes.Expect(QStringLiteral("Bill S7 (%1) of 02/04/2010 of Apex Chemists was settled on another computer meanwhile: "
                                "300.00 of it is open now, and 500.00 was allocated to it.\r\n\r\nNothing is saved. The "
                                "bill-wise window opens again on the open items; the document stays as typed.")
                     .arg(lib::GetDocType(93)));
    boxes.OnBox([&](const ui::BoxRequest& box) {
        if (box.title == billwise::kSettledMeanwhileTitle) {
            // Nothing of the receipt is written, and the window holds it as typed.
            EXPECT_EQ(Count(QStringLiteral("File1")), 0);
            EXPECT_EQ(w->FG->TextMatrix(1, 2), QStringLiteral("Apex Chemists"));
            EXPECT_EQ(w->lblTotal->text(), QStringLiteral("500.00"));
        }
    });
    boxes.Expect(QStringLiteral("Voucher Saved."));
    Press(Qt::Key_F6);
    Settle();
    // The window was shown again on what is open now: 300.00 of S7 allocated, 200.00 left.
    EXPECT_EQ(unAdjusted, (QStringList{"500.00/500.00/0.00", "300.00/300.00/200.00"}));
    EXPECT_TRUE(w->blnVchrSaved);
    EXPECT_EQ(Rows(QStringLiteral("select DocPref, DocNo, DocAmt from File1")), QStringList{"R|1|500"});
    // S7 settled exactly once over: 200.00 elsewhere, 300.00 by this receipt, whose own item
    // keeps the 200.00 left.
    EXPECT_EQ(Rows(QStringLiteral("select DocPref || DocNo, AdjAmt from AgA2 where AgA1Id = 1 order by AgA2Id")),
              (QStringList{"X9|200", "R1|300"}));
    EXPECT_EQ(Rows(QStringLiteral("select DocPref || DocNo, ActEffect, DocAmt from AgA1 order by AgA1Id")),
              (QStringList{"S7|1|500", "R1|2|200"}));
}

TEST_F(VoucherWindow, VouchersMadeFromAnotherDocumentWarnBeforeAnEditOrADelete)
{
    struct Case {
        const char* form;
        VchType type;
        const char* link;        // the link row (MdlId, MdlFrTrnId)
        const char* deleteText;
        const char* editText;
        const char* linked;      // what the edited amount did to the document
        const char* linkedAfter;
    } cases[] = {
        {"frmRecVchrWP", VchType::Receipt, "20, 7",
         "This Voucher is entered from Sales Bill 'S 12' ; Deleting this will also change amount in Bill.\n Continue Process?",
         "This voucher is entered from Sales Bill 'S 12' ; Editing this amount, will also change amount in Bill.",
         "select AmtRct from SP", "450"},
        {"frmPayVchrWP", VchType::Payment, "17, 4",
         "This Voucher is entered from Commission of Date '08/05/2010' ; Deleting this will also delete commission entry.\n"
         " Continue Process?",
         "This Voucher is entered from Commission entry of date '08/05/2010' ; Editing this amount, will also change amount "
         "in Bill.",
         "select Commission from CommEnt", "450"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        year().Execute(QStringLiteral("delete from SP; delete from CommEnt; delete from File1; delete from File2; "
                                      "delete from MdlsDefM; delete from AgA1; delete from AgA2"));
        year().Execute(QStringLiteral("insert into SP (SPId, NewId, OldId, DocId, DocPref, DocNo, AmtRct) values "
                                      "(7, 1, 1, 93, 'S', 12, 500)"));
        year().Execute(QStringLiteral("insert into CommEnt (CommEntId, NewId, OldId, SpId, CommDate, ActId, Commission) "
                                      "values (4, 1, 1, 0, '2010-05-08', 31, 500)"));
        const SavedVoucher saved = SaveNew(Make(c.type, kCash, {Line(kApex, 500)}, QStringLiteral("L")));
        year().Execute(QStringLiteral("insert into MdlsDefM (MdlDefMId, MdlId, MdlFrTrnId, EngnId, EngnFrTrnId) values "
                                      "(9, %1, 1, ?)").arg(QString::fromLatin1(c.link)),
                       {saved.file1Id});
        FrmVoucher* w = Open(c.form);
        ASSERT_TRUE(w);
        ShowNo(w, QStringLiteral("L"), 1);
        ASSERT_TRUE(w->cmdVchr[2]->isEnabled());

        // Delete: the warning, answered No, keeps all.
        Password(QStringLiteral("Lock 7"));
        boxes.Expect(QString::fromLatin1(c.deleteText), ui::vbNo);
        w->cmdVchr[2]->click();
        Settle();
        EXPECT_EQ(boxes.Last().title, QStringLiteral("Warning"));
        EXPECT_EQ(Count(QStringLiteral("File1")), 1);
        EXPECT_EQ(Count(QStringLiteral("MdlsDefM")), 1);

        // Edit: the warning, then only the amounts take keys.
        boxes.Expect(QString::fromLatin1(c.editText));
        EditShown(w);
        EXPECT_EQ(boxes.Last().title, QStringLiteral("Warning"));
        EXPECT_FALSE(w->txtActCode->isEnabled());
        EXPECT_FALSE(w->txtRmk->isEnabled());
        w->FG->setFocus();
        w->FG->SetRowCol(1, 1);
        Settle();
        Type(QStringLiteral("B01"));
        EXPECT_FALSE(w->FG->EditorOpen());
        RetypeAmount(w, 1, QStringLiteral("450"));
        boxes.Expect(QStringLiteral("Voucher Saved."));
        Press(Qt::Key_F6);
        Settle();
        EXPECT_EQ(Rows(QStringLiteral("select ActId, Amt from File2")), QStringList{"31|450"});
        EXPECT_EQ(Rows(QString::fromLatin1(c.linked)), QStringList{QString::fromLatin1(c.linkedAfter)});
        delete window_;
    }
}

TEST_F(VoucherWindow, AJournalMadeByASalesBillCannotBeEdited)
{
    year().Execute(QStringLiteral("insert into SP (SPId, NewId, OldId, DocId, DocPref, DocNo, LinkId) values "
                                  "(7, 1, 1, 93, 'S', 12, 4)"));
    Voucher j = Make(VchType::Journal, kRent, {Line(kBank, 9)}, QStringLiteral("J"));
    j.h.linkId = 5;
    const SavedVoucher saved = SaveNew(j);
    year().Execute(QStringLiteral("insert into MdlsDefM (MdlDefMId, MdlId, MdlFrTrnId, EngnId, EngnFrTrnId) values "
                                  "(1, 20, 7, 1, ?)"),
                   {saved.file1Id});
    FrmVoucher* w = Open("frmJVWP");
    ASSERT_TRUE(w);
    ShowNo(w, QStringLiteral("J"), 1);
    ASSERT_EQ(w->FG->TextMatrix(1, 2), QStringLiteral("City Bank"));
    boxes.Expect(QStringLiteral("Can't Edit. This voucher is entered from Sales Bill 'S12'"));
    EditShown(w);
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Edit Message"));
    EXPECT_FALSE(w->cmdVchr[6]->isEnabled());
    EXPECT_TRUE(w->txtDocNo0->isEnabled());
}

TEST_F(VoucherWindow, AChequeAndItsDrawnOnBankAreStoredWithABankVoucher)
{
    addAccount(37, QStringLiteral("Metro Bank"), QStringLiteral("BK2"), 22);
    struct Case {
        const char* form;
        const char* pref;
        bool drawnBank;
        const char* file1;
    } cases[] = {{"frmRecVchrWP", "R", true, "67|33|004512|37"}, {"frmPayVchrWP", "P", false, "68|33|004512|0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        FrmVoucher* w = Open(c.form);
        ASSERT_TRUE(w);
        Begin(w, QString::fromLatin1(c.pref));
        EXPECT_FALSE(w->txtChqNo->isEnabled());
        HeaderCode(w, QStringLiteral("BK1"));
        ASSERT_TRUE(w->txtChqNo->isEnabled());   // a bank header takes the cheque
        TypeLine(w, QStringLiteral("A01"), QStringLiteral("500"));
        boxes.Expect(QStringLiteral("Enter Cheque No."));
        Press(Qt::Key_F6);
        Settle();
        w->txtChqNo->setFocus();
        Type(QStringLiteral("004512"));
        if (c.drawnBank) {
            boxes.Expect(QStringLiteral("Enter Bank Name."));
            Press(Qt::Key_F6);
            Settle();
            w->txtBnkCode->setFocus();
            Type(QStringLiteral("bk2"));
            Leave(w->txtRmk);
            EXPECT_EQ(w->cmbBnkName->currentText(), QStringLiteral("Metro Bank"));
        }
        boxes.Expect(QStringLiteral("Voucher Saved."));
        Press(Qt::Key_F6);
        Settle();
        EXPECT_EQ(Rows(QStringLiteral("select DocId, ActId, ChqNo, DrawnBank from File1 where DocPref = ?"),
                       {QString::fromLatin1(c.pref)}),
                  QStringList{QString::fromLatin1(c.file1)});
        delete window_;
    }
}

TEST_F(VoucherWindow, EachVoucherFormSavesAVoucherThroughItsWindow)
{
    struct Case {
        const char* form;
        const char* pref;
        const char* side;        // the journal's cmbCrDr; "" the form's own side
        const char* header;      // the header's code ("" Cash Account by name)
        const char* caption;     // of the amount column
        const char* saved;
        const char* file1;       // DocId, ActId, ActEffect, DocAmt
        const char* file2;       // ActId, ActEffect, Amt
    } cases[] = {
        {"frmPayVchrWP", "P", "", "", "Debit Amount", "Voucher Saved.", "68|1|2|500", "31|1|500"},
        {"frmJVWP", "J", "Credit", "EX1", "Debit Amount", "Voucher Saved.", "69|34|2|500", "31|1|500"},
        {"frmJVWP", "K", "Debit", "EX1", "Credit Amount", "Voucher Saved.", "69|34|1|500", "31|2|500"},
        {"frmJVDbtWP", "D", "", "EX1", "Credit Amount", "Debit Note Saved.", "70|34|1|500", "31|2|500"},
        {"frmJVCdtWP", "C", "", "EX1", "Debit Amount", "Credit Note Saved.", "71|34|2|500", "31|1|500"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.form) + " " + c.side);
        FrmVoucher* w = Open(c.form);
        ASSERT_TRUE(w);
        Begin(w, QString::fromLatin1(c.pref));
        if (*c.side) {
            ASSERT_TRUE(w->cmbCrDr);
            EXPECT_EQ(w->cmbCrDr->currentText(), QStringLiteral("Credit"));
            w->cmbCrDr->setFocus();
            if (QString::fromLatin1(c.side) == QLatin1String("Debit"))
                Press(Qt::Key_Down);
            Settle();
            EXPECT_EQ(w->cmbCrDr->currentText(), QString::fromLatin1(c.side));
        }
        if (*c.header) {
            HeaderCode(w, QString::fromLatin1(c.header));
        } else {
            w->cmbActName->setFocus();
            w->cmbActName->setEditText(QStringLiteral("Cash Account"));
            Leave(w->txtRmk);
        }
        EXPECT_EQ(w->FG->TextMatrix(0, 4), QString::fromLatin1(c.caption));
        if (w->txtAmt) {
            w->txtAmt->setFocus();
            Type(QStringLiteral("500"));
            Leave(w->txtRmk);
            EXPECT_EQ(w->txtAmt->text(), QStringLiteral("500.00"));
        }
        TypeLine(w, QStringLiteral("A01"), QStringLiteral("500"));
        boxes.Expect(QString::fromLatin1(c.saved));
        Press(Qt::Key_F6);
        Settle();
        EXPECT_EQ(Rows(QStringLiteral("select DocId, ActId, ActEffect, DocAmt from File1 where DocPref = ?"),
                       {QString::fromLatin1(c.pref)}),
                  QStringList{QString::fromLatin1(c.file1)});
        EXPECT_EQ(Rows(QStringLiteral("select File2.ActId, File2.ActEffect, Amt from File2 join File1 using (File1Id) "
                                      "where DocPref = ?"),
                       {QString::fromLatin1(c.pref)}),
                  QStringList{QString::fromLatin1(c.file2)});
        delete window_;
    }
}

// Escape presses Close: every voucher window with no voucher begun, or with its voucher saved,
// closes on Escape then Enter ("Are you sure to quit?", Yes the default); with a voucher typed
// and not saved the question defaults to No and the window keeps the voucher.
TEST_F(VoucherWindow, EscapeClosesAVoucherWindowUnlessAVoucherIsTyped)
{
    const auto escape = [this](FrmVoucher* w) {
        boxes.AnswerDefault();
        Activate(w);
        Press(Qt::Key_Escape);
        Settle();
        EXPECT_EQ(boxes.Last().text, QStringLiteral("Are you sure to quit?"));
        return ui::DefaultAnswer(boxes.Last());
    };
    for (const char* form : {"frmRecVchrWP", "frmPayVchrWP", "frmJVWP", "frmJVDbtWP", "frmJVCdtWP"}) {
        SCOPED_TRACE(form);
        FrmVoucher* w = Open(form);
        ASSERT_TRUE(w);
        EXPECT_EQ(escape(w), ui::vbYes);
        EXPECT_FALSE(w->isVisible());
        delete window_;
    }

    FrmVoucher* w = Open("frmRecVchrWP");
    ASSERT_TRUE(w);
    BeginReceipt(w);
    TypeLine(w, QStringLiteral("A01"), QStringLiteral("500"));
    EXPECT_EQ(escape(w), ui::vbNo);
    ASSERT_TRUE(window_);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->FG->TextMatrix(1, 1), QStringLiteral("A01"));

    boxes.Expect(QStringLiteral("Voucher Saved."));
    Press(Qt::Key_F6);
    Settle();
    EXPECT_EQ(escape(w), ui::vbYes);
    EXPECT_FALSE(window_ && window_->isVisible());
}

// The clerk's Enter over the empty last line leaves the grid from its account name; the next
// voucher's lines still begin on the account code, after a save as after Cancel: Enter over an
// empty code there would leave the grid and send the next keys to the narration and buttons.
TEST_F(VoucherWindow, EveryNewVoucherBeginsItsLinesOnTheAccountCode)
{
    FrmVoucher* w = Open("frmRecVchrWP");
    ASSERT_TRUE(w);
    for (const bool save : {true, false}) {
        SCOPED_TRACE(save ? "after a save" : "after Cancel");
        BeginReceipt(w);
        TypeLine(w, QStringLiteral("A01"), QStringLiteral("500"));
        Press(Qt::Key_Return);   // the empty line's code, then its name: on to the narration
        Press(Qt::Key_Return);
        Settle();
        ASSERT_FALSE(w->FG->hasFocus());
        if (save) {
            boxes.Expect(QStringLiteral("Voucher Saved."));
            Press(Qt::Key_F6);
        } else {
            Press(Qt::Key_F7);   // Cancel
        }
        Settle();
        BeginReceipt(w);
        EXPECT_EQ(std::make_pair(w->FG->Row(), w->FG->Col()), std::make_pair(1, 1));
        Press(Qt::Key_F7);
        Settle();
    }
}

// The cheque date a bank payment proposes is the voucher's date, typed after the window
// proposed its own (the year's end, today lying past the year); a cheque date typed stays when
// the voucher's date changes after it. Each new voucher proposes the first cost centre by name,
// whichever the last one took.
TEST_F(VoucherWindow, TheChequeDateFollowsTheVouchersDateUntilOneIsTyped)
{
    master().Execute(QStringLiteral("insert into CostMst (CostId, NewId, CostName, LocId) values (2, 1, 'ZONE WEST', 1), "
                                    "(3, 1, 'A ANNEX', 1)"));
    FrmVoucher* w = Open("frmPayVchrWP");
    ASSERT_TRUE(w);
    const auto payment = [&](const char* chequeDate, const char* date, int costIndex) {
        Begin(w, QStringLiteral("P"));
        EXPECT_EQ(w->CboCost->currentText(), QStringLiteral("A ANNEX"));
        HeaderCode(w, QStringLiteral("BK1"));
        w->txtChqNo->setFocus();
        Type(QStringLiteral("100200"));
        if (chequeDate) {
            w->dtpCheque->setFocus();
            Type(QString::fromLatin1(chequeDate));
            Leave(w->CboCost);
        }
        w->DTPDate->setFocus();
        Type(QString::fromLatin1(date));
        Leave(w->txtActCode);
        w->CboCost->setCurrentIndex(costIndex);
        TypeLine(w, QStringLiteral("EX1"), QStringLiteral("4000"));
        boxes.Expect(QStringLiteral("Voucher Saved."));
        Press(Qt::Key_F6);
        Settle();
    };
    payment(nullptr, "05092010", 2);
    payment("01102010", "12102010", 1);
    EXPECT_EQ(Rows(QStringLiteral("select DocNo, DocDate, ChqDate, CostId from File1 where DocPref = 'P' order by DocNo")),
              (QStringList{QStringLiteral("1|2010-09-05|2010-09-05|2"), QStringLiteral("2|2010-10-12|2010-10-01|1")}));
}
