// The sales invoice window's commands: function keys that act only while their buttons are
// enabled, Cancel and Close, and Edit and Delete of a saved bill behind the edit/delete
// password, with the bill-wise rows an edit reworks.

#include "accounts/billwise/BillWise.h"
#include "entries/document/SalesSave.h"
#include "platform/sys/PasswordHash.h"
#include "sales_window_fixture.h"
#include "shell/frmEdtDelPass.h"
#include "entries/counter/FrmPatInfo.h"
#include "support/ScriptedDialogs.h"

#include <QCheckBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

using namespace saleswin;

namespace salescmd {

// The wrong-password test expects the box by this exact text, so it has to stay letter for letter
// what the window shows.
const QString kWrongPassword = QStringLiteral("Sorry your passward for Edit / Delete is not correct!");

} // namespace salescmd

using namespace salescmd;

// A test that needs a saved bill makes it with SaveCredit, hands the same bill and its keys to
// ShowBill, and answers the password gate through Password.
class SalesCommands : public SalesWindow {
protected:
    void SetUp() override
    {
        // The base set-up comes first, because the lines after it work on the fixture and the
        // database it prepares.
        SalesWindow::SetUp();
        SetFormOptions(QStringLiteral("000102000000000000000"));
        SetThisComputer();
        // The password is stored as a hash, so the gate has to check what is typed against that.
        // An update adds no row, so company row 1 must already exist here.
        App::state().cnSystem.Execute(QStringLiteral("update NewMst set EdtDelPass = ? where NewId = 1"),
                                      {sys::HashPassword(QStringLiteral("Lock 7"))});
    }

    // The edit/delete password typed for the next gates.
    void Password(const QString& typed)
    {
        // The handler runs later, when the dialog shows, so it holds its own copy of the typed
        // text. It serves more than one gate: the delete test sets "Lock 7" once and then presses
        // F3 twice.
        dialogs.On<shell::frmEdtDelPass>(QStringLiteral("frmEdtDelPass"), [typed](shell::frmEdtDelPass& box) {
            box.txtPassword->setText(typed);
            box.cmdOK->click();
        });
    }

    static void Key(FrmSalesPhrmI* w, Qt::Key key) { QTest::keyClick(w, key); }

    // A credit bill of the party saved as the window saves it, its bill-wise rows on account.
    SalesBillKeys SaveCredit(SalesBill& bill)
    {
        // The callback answers true to whatever BillValid asks, so no question can stop the save.
        lib::Result<BillCheck> check = BillValid(bill, {}, [](const QString&, const QString&) { return true; });
        EXPECT_TRUE(check);
        SalesBillWise billWise;
        // The bill-wise document is listed for the rounded net, the amount the party owes. It must
        // exist before SetOnAccount, and both must come before SaveBill, which takes the result.
        billWise.doc = billwise::ListOpenItems(year(), master(), BillWiseKey(bill.header, kParty, 0, bill.footer.rndNet));
        billwise::SetOnAccount(*billWise.doc, true);
        const lib::Result<SalesBillKeys> saved = SaveBill(bill, {}, salesfx::Wholesale(), check.value(), &billWise);
        // EXPECT is used because ASSERT returns without a value and would not compile in a
        // function that returns the keys.
        EXPECT_TRUE(saved) << (saved ? "" : saved.refusal().text.toStdString());
        return saved.value();
    }

    // Each row reads as kind, document, account and amount: "adj R1 31 600" is 600 of receipt R1
    // set against an item of account 31. Descending order on the first column puts items before
    // adjustments, then documents sort by name, so the lists can be compared whole.
    QStringList BillWiseRows()
    {
        QStringList out;
        for (auto rs = year().OpenRecordset(QStringLiteral("select 'item', DocPref || DocNo, ActId, DocAmt from AgA1 union all "
                                                           "select 'adj', DocPref || DocNo, ActId, AdjAmt from AgA2 "
                                                           "order by 1 desc, 2"));
             !rs.EOF_(); rs.MoveNext())
            out << QStringLiteral("%1 %2 %3 %4").arg(rs[0].toString(), rs[1].toString(), rs[2].toString(), rs[3].toString());
        return out;
    }

    ScriptedDialogs dialogs;
};

// F2, F3, F6, F7 and F8 stand for Edit, Delete, Save, Cancel and New. The test takes the window
// from browsing to entry and back, and checks at each stage which keys do something.
TEST_F(SalesCommands, FunctionKeysActOnlyWhileTheirButtonsAreEnabled)
{
    FrmSalesPhrmI* w = Open(kDocWholesale, 0);
    ASSERT_TRUE(w);
    // Browse: neither Edit, Delete nor Save.
    for (Qt::Key key : {Qt::Key_F2, Qt::Key_F3, Qt::Key_F6})
        Key(w, key);
    // Not even the password dialog may show: a disabled button stops the key before the gate.
    EXPECT_TRUE(dialogs.Shown().isEmpty());
    EXPECT_EQ(Count(QStringLiteral("SP")), 0);

    Key(w, Qt::Key_F8);
    EXPECT_EQ(w->TxtDocNo->text(), QStringLiteral("1"));
    EXPECT_TRUE(w->cmdSave->isEnabled());
    EXPECT_FALSE(w->CmdNew->isEnabled());
    EXPECT_FALSE(w->TxtDocPrefix->isEnabled());
    // While a bill is entered New does nothing.
    PutLines(w, {Cotton(2, 50)});
    Key(w, Qt::Key_F8);
    // Had F8 started another bill, the entered line would be gone.
    EXPECT_EQ(w->Bill().lines.size(), 1u);

    // The answer is queued before the key press, because the question is asked and answered while
    // the key is handled.
    boxes.Expect(saleswin::kCancelBill, ui::vbYes);
    Key(w, Qt::Key_F7);
    EXPECT_TRUE(w->Bill().lines.empty());
    EXPECT_TRUE(w->CmdNew->isEnabled());
    EXPECT_TRUE(w->TxtDocPrefix->isEnabled());
    EXPECT_FALSE(w->cmdSave->isEnabled());
    // Edit stays off after Cancel, since no saved bill is on show.
    EXPECT_FALSE(w->CmdEdit->isEnabled());
}

TEST_F(SalesCommands, CancelOnTheWalkInFormStartsOverWithTheWalkInPatient)
{
    FrmSalesPhrmI* w = Open(kDocRetail, 1);
    ASSERT_TRUE(w);
    PutLines(w, {Tablets(2, 10)});
    boxes.Expect(saleswin::kCancelBill, ui::vbYes);
    w->CmdCancel->click();
    EXPECT_EQ(w->Caption(), QStringLiteral("Sales Bill/ Invoice - Walk In"));
    EXPECT_EQ(w->CboPatName->currentText(), QStringLiteral("Walk In"));
    EXPECT_TRUE(w->Bill().lines.empty());
    // The grid is checked as well as the bill, because clearing one does not prove the other was
    // cleared.
    EXPECT_EQ(w->FG->TextMatrix(1, 0), QString());
    EXPECT_TRUE(w->CmdSearch->isEnabled());
    // The next New starts a bill of the cash account.
    Key(w, Qt::Key_F8);
    EXPECT_EQ(w->CmbParty->currentText(), QStringLiteral("Cash Account"));
    // The party box carries the account id in its tag, here 1 for the cash account, apart from the
    // name shown in the combo.
    EXPECT_EQ(ui::Tag(w->TxtParty), QStringLiteral("1"));
    EXPECT_TRUE(w->cmdSave->isEnabled());
}

TEST_F(SalesCommands, CloseAsksAndNoKeepsEverything)
{
    // A QPointer turns null when the window is destroyed, so it can still be tested after Close.
    QPointer<FrmSalesPhrmI> w = Open(kDocWholesale, 0);
    ASSERT_TRUE(w);
    // A widget that was never shown is not visible either, so without this the last check would
    // pass even if Close did nothing.
    w->show();
    w->CmdNew->click();
    PutLines(w, {Cotton(2, 50)});
    boxes.Expect(QStringLiteral("Are uou sure to exit?"), ui::vbNo);
    w->cmdClose->click();
    EXPECT_EQ(boxes.Last().buttons, int(ui::vbYesNo));
    EXPECT_EQ(boxes.Last().icon, int(ui::vbQuestion));
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->Bill().lines.size(), 1u);
    EXPECT_EQ(w->LblGross->text(), QStringLiteral("100.00"));
    boxes.Expect(QStringLiteral("Are uou sure to exit?"), ui::vbYes);
    w->cmdClose->click();
    // Deferred deletes normally wait for the event loop, which is not running here, so they are
    // sent by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(!w || !w->isVisible());
    // The fixture gets the pointer as it now stands, null if the window is gone, so it does not
    // keep the address of a deleted window.
    window_ = w;
}

TEST_F(SalesCommands, DeleteAsksThePasswordAndTheQuestionThenRemovesTheBill)
{
    SalesBill bill = Bill({Cotton(10, 100)});
    const SalesBillKeys keys = SaveCredit(bill);
    FrmSalesPhrmI* w = Open(kDocWholesale, 0);
    ASSERT_TRUE(w);
    w->ShowBill(bill, keys);
    EXPECT_TRUE(w->CmdDelete->isEnabled());
    EXPECT_TRUE(w->CmdEdit->isEnabled());
    EXPECT_EQ(w->CmbParty->currentText(), QStringLiteral("D'Souza Traders"));

    // Only the case of the first letter differs from the stored "Lock 7", which proves the check
    // is case-sensitive.
    Password(QStringLiteral("lock 7"));
    boxes.Expect(kWrongPassword);
    Key(w, Qt::Key_F3);
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Pass ward not correct."));
    EXPECT_EQ(Count(QStringLiteral("SP")), 1);
    EXPECT_TRUE(w->CmdDelete->isEnabled());

    Password(QStringLiteral("Lock 7"));
    // With the right password, No at the question must still leave the bill in place.
    boxes.Expect(QStringLiteral("Are you sure to delete the bill?"), ui::vbNo);
    Key(w, Qt::Key_F3);
    EXPECT_EQ(Count(QStringLiteral("SP")), 1);

    // No new Password call is needed, as the earlier handler still answers the gate.
    boxes.Expect(QStringLiteral("Are you sure to delete the bill?"), ui::vbYes);
    Key(w, Qt::Key_F3);
    EXPECT_EQ(Count(QStringLiteral("SP")), 0);
    EXPECT_EQ(Count(QStringLiteral("File1")), 0);
    EXPECT_EQ(Count(QStringLiteral("AgA1")), 0);
    EXPECT_FALSE(w->CmdDelete->isEnabled());
    EXPECT_TRUE(w->CmdNew->isEnabled());
    EXPECT_EQ(w->CmbParty->currentText(), QString());
}

TEST_F(SalesCommands, EditOpensTheSavedBillAndAShrunkBillIsReworkedWithoutTheWindow)
{
    // A bill of 1000.00 on account, settled by receipts of 600.00 and 300.00.
    SalesBill bill = Bill({Cotton(10, 100)});
    const SalesBillKeys keys = SaveCredit(bill);
    // The receipts must follow the saved bill, since Receipt settles items already open: 600 and
    // 300 leave 100 of the 1000 unsettled.
    Receipt(1, 600);
    Receipt(2, 300);
    FrmSalesPhrmI* w = Open(kDocWholesale, 0);
    ASSERT_TRUE(w);
    w->ShowBill(bill, keys);

    Password(QStringLiteral("Lock 7"));
    Key(w, Qt::Key_F2);
    EXPECT_TRUE(w->cmdSave->isEnabled());
    // Prefix and number are locked in edit, so the bill cannot be moved to another number.
    for (QWidget* off : std::initializer_list<QWidget*>{w->CmdNew, w->CmdEdit, w->CmdDelete, w->TxtDocNo, w->TxtDocPrefix})
        EXPECT_FALSE(off->isEnabled()) << off->objectName().toStdString();
    EXPECT_TRUE(w->ChkUpStk->isEnabled());
    EXPECT_EQ(w->TxtDocNo->text(), QStringLiteral("1"));
    EXPECT_EQ(w->TxtDocPrefix->text(), QStringLiteral("A"));

    // Saved again at 700.00: the bill-wise window does not show.
    dialogs.On(QStringLiteral("FrmBilAdjDoc"), [](QDialog& shown) {
        // Showing the window is the failure; the reject only lets the save return so that the test
        // can finish.
        ADD_FAILURE() << "the bill-wise window showed";
        shown.reject();
    });
    PutLines(w, {Cotton(7, 100)});
    w->cmdSave->click();
    EXPECT_TRUE(w->SaveOk());
    // Receipts of 900 no longer fit a bill of 700. R1 keeps its 600, R2 keeps 100, and the other
    // 200 of R2 becomes an open item again. The bill's own item stays at 700 although it is fully
    // settled, because the adjustments are held in rows of their own.
    EXPECT_EQ(BillWiseRows(), (QStringList{"item A1 31 700", "item R2 31 200", "adj R1 31 600", "adj R2 31 100"}));
}

TEST_F(SalesCommands, AnEditedQuantitySavedAgainKeepsTheBillsNumberAndPostsItsNewNet)
{
    SalesBill bill = Bill({Tablets(4, 12.5), Cotton(3, 20)});
    const SalesBillKeys keys = SaveCredit(bill);
    auto ids = [this](const QString& sql) {
        QStringList out;
        for (auto rs = year().OpenRecordset(sql); !rs.EOF_(); rs.MoveNext())
            out << rs[0].toString();
        return out;
    };
    FrmSalesPhrmI* w = Open(kDocWholesale, 0);
    ASSERT_TRUE(w);
    w->TxtDocPrefix->setText(QStringLiteral("A"));
    w->TxtDocNo->setText(QStringLiteral("1"));
    // The bill is loaded here by typing its prefix and number, not through ShowBill, so the lookup
    // by number is covered too.
    ASSERT_TRUE(w->TxtDocNo_Validate());
    Password(QStringLiteral("Lock 7"));
    Key(w, Qt::Key_F2);
    ASSERT_TRUE(w->cmdSave->isEnabled());
    TypeCell(w, 2, SalCol::Qty, QStringLiteral("5"));
    // Row 2 is the cotton line: 4 x 12.50 + 5 x 20.00 = 150.00, where the saved bill had 110.00.
    EXPECT_EQ(w->LblGross->text(), QStringLiteral("150.00"));
    // The net is read before F6, while the label still shows this bill, and is compared with the
    // posted voucher below.
    const double net = db::Val(w->LblRndNet->text());
    dialogs.On(QStringLiteral("FrmBilAdjDoc"), [](QDialog& shown) { shown.reject(); });
    Key(w, Qt::Key_F6);
    ASSERT_TRUE(w->SaveOk());

    auto rs = year().OpenRecordset(QStringLiteral("select SPId, DocPref, DocNo from SP"));
    // The same SPId, with no second row after it, shows that the edit replaced the bill and did
    // not add one.
    EXPECT_EQ(rs[0].toInt(), keys.spId);
    EXPECT_EQ(rs[1].toString(), QStringLiteral("A"));
    EXPECT_EQ(rs[2].toInt(), 1);
    rs.MoveNext();
    EXPECT_TRUE(rs.EOF_());
    // Lines, stock lines and batch rows written again with the new quantity.
    EXPECT_EQ(ids(QStringLiteral("select Qty from SPDet order by SrNo")), (QStringList{"4", "5"}));
    EXPECT_EQ(ids(QStringLiteral("select Qty from SF2 order by SrNo")), (QStringList{"4", "5"}));
    // Cotton has no batch, so only the 4 tablets have a batch row, while the stock lines above
    // hold both products.
    EXPECT_EQ(ids(QStringLiteral("select BasQty from PrdEntDet where DocId = 93")), (QStringList{"4"}));
    // The same voucher carries the new rounded net.
    EXPECT_EQ(ids(QStringLiteral("select File1Id from File1")), (QStringList{QString::number(keys.file1Id)}));
    EXPECT_DOUBLE_EQ(year().OpenRecordset(QStringLiteral("select DocAmt from File1"))[0].toDouble(), net);
    EXPECT_DOUBLE_EQ(year().OpenRecordset(QStringLiteral("select Amt from File2"))[0].toDouble(), net);
    EXPECT_EQ(Count(QStringLiteral("File2")), 1);
}

// A bill can refer to a challan through a line's dcId or through the header's dcgrn and dcNo.
// Either way ChkUpStk must stay disabled in edit, unlike for the bill without a challan in the
// earlier edit test.
TEST_F(SalesCommands, ABillMadeFromChallansKeepsDontUpdateStockLockedInEdit)
{
    // Lines taken from a picked challan, or the whole bill from a challan typed by number.
    for (const bool byNumber : {false, true}) {
        SCOPED_TRACE(byNumber ? "by number" : "by lines");
        SalesLine line = Cotton(1, 100);
        DcHead head;
        head.no = byNumber ? 2 : 1;
        const std::int32_t dc = WriteChallan(head, {DcLine{}});
        SalesBill bill = Bill({line});
        if (byNumber) {
            bill.header.dcgrn = dc;
            bill.header.dcNo = QStringLiteral("DC2");
        } else {
            bill.lines[0].dcId = dc;
        }
        const SalesBillKeys keys = SaveCredit(bill);
        FrmSalesPhrmI* w = Open(kDocWholesale, 0);
        ASSERT_TRUE(w);
        w->ShowBill(bill, keys);
        Password(QStringLiteral("Lock 7"));
        w->CmdEdit->click();
        EXPECT_TRUE(w->cmdSave->isEnabled());
        EXPECT_FALSE(w->ChkUpStk->isEnabled());
        // Each round ends by cancelling the edit, so the next one does not start on a bill still
        // being edited.
        boxes.Expect(saleswin::kCancelBill, ui::vbYes);
        w->CmdCancel->click();
    }
}

TEST_F(SalesCommands, AnEditedBillOfAnotherPartyReleasesTheFirstPartysRows)
{
    // The second party is added before the window opens, so that its name can be found in the
    // combo.
    master().Execute(QStringLiteral("insert into ActMst (ActId, NewId, ActName, ActGrpId, ActUsrCode1) values "
                                    "(32, 1, 'Alpha Agencies', 4, 'AA01')"));
    SalesBill bill = Bill({Cotton(10, 100)});
    const SalesBillKeys keys = SaveCredit(bill);
    // The 400 is wholly taken by the bill of 1000, so the receipt has no open item of its own
    // until the bill changes party.
    Receipt(1, 400);
    FrmSalesPhrmI* w = Open(kDocWholesale, 0);
    ASSERT_TRUE(w);
    w->ShowBill(bill, keys);
    Password(QStringLiteral("Lock 7"));
    w->CmdEdit->click();
    w->optCredit->click();
    w->CmbParty->setCurrentIndex(w->CmbParty->findText(QStringLiteral("Alpha Agencies")));
    dialogs.On(QStringLiteral("FrmBilAdjDoc"), [](QDialog& shown) {
        shown.findChild<QPushButton*>(QStringLiteral("CmdSaveClose"))->click();
    });
    w->cmdSave->click();
    EXPECT_TRUE(w->SaveOk());
    // The password comes first, then the bill-wise window, which the shrunk bill of the same party
    // did not need.
    EXPECT_EQ(dialogs.Shown(), (QStringList{"frmEdtDelPass", "FrmBilAdjDoc"}));
    // The receipt's 400 went back to it; the bill is Alpha's item now.
    EXPECT_EQ(BillWiseRows(), (QStringList{"item A1 32 1000", "item R1 31 400"}));
}

TEST_F(SalesCommands, TheDoctorLabelOfABillInEditRecordsItsPatientThroughThePatientDialog)
{
    SalesBill bill = Bill({Cotton(1, 100)});
    const SalesBillKeys keys = SaveCredit(bill);
    FrmSalesPhrmI* w = Open(kDocWholesale, 0);
    ASSERT_TRUE(w);
    w->ShowBill(bill, keys);
    Password(QStringLiteral("Lock 7"));
    Key(w, Qt::Key_F2);
    ASSERT_TRUE(w->cmdSave->isEnabled());
    // It starts at 0 and is set only inside the handler, so the check for more than 0 also fails
    // if the dialog never opened or saved nothing.
    std::int32_t recorded = 0;
    entries::RegisterForms(shell::FormRegistry::global());
    dialogs.On<counter::FrmPatInfo>(QStringLiteral("FrmPatInfo"), [&](counter::FrmPatInfo& d) {
        EXPECT_EQ(d.intDecide, 2);
        EXPECT_EQ(d.PatSPId, keys.spId);
        EXPECT_EQ(d.MedDate, w->DTPDate->date());
        d.CboPatName->setEditText(QStringLiteral("Asha"));
        d.CboDrName->setEditText(QStringLiteral("Dr Sen"));
        d.CmdSave_Click();
        // The id is read after the save has run and before Cancel closes the dialog.
        recorded = d.lngSalPatId;
        d.CmdCancel_Click();
    });
    QTest::mouseClick(w->lblDoctor, Qt::LeftButton);
    EXPECT_EQ(dialogs.Shown().count(QStringLiteral("FrmPatInfo")), 1);
    EXPECT_GT(recorded, 0);
    // Both names are stored with a trailing space, "Asha" as "Asha ", and the bar between them
    // makes that visible in the comparison.
    EXPECT_EQ(year()
                  .OpenRecordset(QStringLiteral("select PatName || '|' || DrName from PatInfo where SPId = ?"), {keys.spId})[0]
                  .toString(),
              QStringLiteral("Asha |Dr Sen "));
}
