// The counter window driven as the counter staff use it: Start, F3, lines typed into the grid
// with the batch from the chooser, Finalise Bill, Save and Save & Print.

#include "counter_fixture.h"
#include "entries/counter/FrmPatInfo.h"
#include "entries/counter/FrmSalCounter.h"
#include "entries/counter/FrmScrollSet.h"
#include "entries/counter/frmSalCntBalQty.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/ui/FlexGrid.h"
#include "support/FileContents.h"
#include "support/ScriptedDialogs.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace entries::counter;

// Runs a real counter window over the test database and scripts the dialogs it opens, so each test
// works through keys, clicks and box texts and then checks both the screen and the stored rows. A
// ticket starts from F3 or from Customer(), gets its lines through the grid or through B1Line, and
// becomes a bill when its number is finalised and saved. The dialog answers share state with the
// tests: patient goes into the customer dialog, and offered brings back what the batch chooser
// showed.
class CounterWindow : public CounterDb {
protected:
    void SetUp() override
    {
        CounterDb::SetUp();
        // An ASSERT that fails in the base SetUp returns only from that function, so the failure
        // is checked again here before a window is built on a half-made database.
        ASSERT_FALSE(HasFailure());
        App::state().dtWorkDate = QDate(2010, 4, 10);
        App::state().strSttsId = QStringLiteral("1");
        // The answer reads patient when the dialog opens, not now, so a test can change the name
        // between two presses of F3.
        dialogs.On<FrmPatInfo>(QStringLiteral("FrmPatInfo"), [this](FrmPatInfo& d) {
            d.CboPatName->setEditText(patient);
            d.CboDrName->setEditText(QStringLiteral("Dr Rao"));
            d.CmdSave_Click();
        });
        // Notes the third column of the first batch listed, or an empty string when none is
        // listed, then accepts the choice with OK. Tests that need a cancelled choice register
        // their own answer under the same name.
        dialogs.On<frmSalCntBalQty>(QStringLiteral("frmSalCntBalQty"), [this](frmSalCntBalQty& d) {
            offered = d.lvwClrQty->topLevelItemCount() ? d.lvwClrQty->topLevelItem(0)->text(2) : QString();
            d.cmdOk_Click();
        });
        // Built only after the work date, station and dialog answers are set, so Form_Load already
        // runs with them in place.
        w = new FrmSalCounter;
        w->Form_Load();
        w->show();
    }
    void TearDown() override
    {
        // The window goes before the base teardown, while what the base set up still stands.
        // GoogleTest calls TearDown even when SetUp stopped early; w is then null and the delete
        // does nothing.
        delete w;
        CounterDb::TearDown();
    }

    // Types text into a cell of the grid and confirms it with Enter.
    void Type(int row, int col, const QString& text)
    {
        // The first character goes to the grid itself, which opens the cell's editor; the rest and
        // the Enter go to that editor. Each step asks again whether an editor is open, so a cell
        // that opens none gets just the first key. After an entry that is refused, the tests call
        // CancelEdit before they go on.
        w->Fg->setFocus();
        w->Fg->SetRowCol(row, col);
        QTest::keyClicks(w->Fg, text.left(1));
        if (w->Fg->EditorOpen() && text.size() > 1)
            QTest::keyClicks(w->Fg->Editor(), text.mid(1));
        if (w->Fg->EditorOpen())
            QTest::keyClick(w->Fg->Editor(), Qt::Key_Return);
    }
    QString Cell(int row, int col) const { return w->Fg->TextMatrix(row, col); }

    ScriptedDialogs dialogs;
    FrmSalCounter* w = nullptr;
    QString patient = QStringLiteral("Ravi");
    QString offered;
};

TEST_F(CounterWindow, AWalkInCustomerIsQueuedTypedFinalisedAndBilled)
{
    EXPECT_FALSE(w->Fg->isEnabled());
    w->CmdStart_Click();
    EXPECT_FALSE(w->CmdStart->isEnabled());
    QTest::keyClick(w, Qt::Key_F3);
    ASSERT_EQ(w->LVWCust->topLevelItemCount(), 1);
    EXPECT_EQ(w->LVWCust->topLevelItem(0)->text(1), QStringLiteral("1"));

    Type(1, kColCustNo, QStringLiteral("1"));
    Type(1, kColCode, QStringLiteral("0101001"));
    EXPECT_EQ(offered, QStringLiteral("50.00"));
    EXPECT_EQ(Cell(1, kColName), QStringLiteral("PARACETAMOL-TAB-500MG"));
    EXPECT_EQ(Cell(1, kColBatch), QStringLiteral("B1"));
    EXPECT_EQ(Cell(1, kColTaxType), QStringLiteral("VATE"));
    Type(1, kColQty, QStringLiteral("10"));
    Type(1, kColFree, QStringLiteral("2"));
    // 10 tablets at 30.00 make 300.00 and 5% tax adds 15.00; the 2 free ones add nothing to the
    // money.
    EXPECT_EQ(Cell(1, kColAmount), QStringLiteral("300.00"));
    EXPECT_EQ(Cell(1, kColTaxVal), QStringLiteral("15.00"));
    EXPECT_EQ(Cell(1, kColTotal), QStringLiteral("315.00"));
    // The customer list already carries the line's total, although the row has not been left and
    // stored yet.
    EXPECT_EQ(w->LVWCust->topLevelItem(0)->text(3), QStringLiteral("315.00"));
    // Leaving the row stores it.
    w->Fg->SetRowCol(2, kColCustNo);
    // The stored base quantity counts the free tablets too: 10 + 2 = 12. That is why the next
    // customer is offered 50 - 12 = 38.
    EXPECT_EQ(Wrk(QStringLiteral("select BasQty from SalCntDet")).toDouble(), 12);

    // Customer 2 is offered what customer 1 leaves; more is refused.
    patient = QStringLiteral("Asha");
    QTest::keyClick(w, Qt::Key_F3);
    Type(2, kColCustNo, QStringLiteral("2"));
    Type(2, kColCode, QStringLiteral("0101001"));
    EXPECT_EQ(offered, QStringLiteral("38.00"));
    boxes.Expect(QStringLiteral("This is more than balance quantity!"));
    // 45 would fit the full batch of 50 but not the 38 left, so the refusal shows that the other
    // open ticket's line is counted.
    Type(2, kColQty, QStringLiteral("45"));
    w->Fg->CancelEdit();
    Type(2, kColQty, QStringLiteral("1"));
    w->Fg->SetRowCol(3, kColCustNo);

    w->TxtCustNo->setText(QStringLiteral("1"));
    w->CmdFinBil_Click();
    EXPECT_EQ(w->LblPatName->text(), QStringLiteral("Ravi"));
    // The grid held a line of each customer; finalising ticket 1 leaves just its own line in view.
    EXPECT_EQ(w->Lines().size(), 1u);
    ASSERT_TRUE(w->CmdSave->isEnabled());
    w->CmdSave_Click();
    EXPECT_EQ(w->LblToDayAmt->text(), QStringLiteral("315"));
    // The bill row keeps the patient's name in TPTName and the doctor's in VehNo.
    EXPECT_EQ(Year(QStringLiteral("select DocId || '|' || TPTName || '|' || VehNo from SP where DocId = 93")).toString(),
              QStringLiteral("93|Ravi|Dr Rao"));
    // The queue again: customer 2's line, still open.
    ASSERT_EQ(w->Lines().size(), 1u);
    EXPECT_EQ(w->Lines()[0].custNo, 2);
    EXPECT_EQ(w->LVWCust->topLevelItemCount(), 1);
}

TEST_F(CounterWindow, SaveAndPrintWithoutAFormatCodeKeepsTheBillAndSaysSo)
{
    // The bill is saved before the print format is looked up, so the message about the format
    // comes with the bill already written. Its amount is 2 x 30.00 plus 5% tax, 63.
    const std::int32_t t = Customer();
    B1Line(t, 2);
    w->CmdStart_Click();
    w->TxtCustNo->setText(QStringLiteral("1"));
    w->CmdFinBil_Click();
    boxes.Expect(QStringLiteral("Either selected printing format is not valid OR format not selected."));
    w->CmdPrint_Click();
    EXPECT_EQ(Count(QStringLiteral("SP"), QStringLiteral("DocId = 93")), 1);
    EXPECT_EQ(w->LblToDayAmt->text(), QStringLiteral("63"));
}

TEST_F(CounterWindow, SaveAndPrintPrintsTheBillInTheCompanysLayoutOfTheWholesaleBill)
{
    // The company prints its wholesale bills in the counter layout "3" to a print folder whose
    // port LPT1 is a file.
    QTemporaryDir printFolder;
    ASSERT_TRUE(printFolder.isValid());
    lib::AppState& s = App::state();
    s.cnSetting.Execute(QStringLiteral("insert into PrintSet (PrintSetId, NewId, PrintName, LocFldr) values (1, 1, 'LPT1', ?)"),
                        {printFolder.path()});
    // The QSettings object is a temporary: its destructor at the end of the statement writes the
    // value out to the ini file before any printing starts.
    QSettings(sys::InProgramFolder(QStringLiteral("Tarvelo.ini")), QSettings::IniFormat)
        .setValue(QStringLiteral("Printing/LPT1"), printFolder.filePath(QStringLiteral("lpt1.out")));
    // The existing row for this document and OldId 2 is removed first, so that the row inserted
    // next is the one that sets the layout.
    s.cnSetting.Execute(QStringLiteral("delete from PrnFrmt where DocId = 93 and OldId = 2"));
    s.cnSetting.Execute(QStringLiteral("insert into PrnFrmt (PrnFrmtId, NewId, OldId, DocId, FrmtName) values "
                                       "((select coalesce(max(PrnFrmtId), 0) + 1 from PrnFrmt), 1, 2, 93, '3')"));
    const std::int32_t t = Customer();
    B1Line(t, 2);
    w->CmdStart_Click();
    w->TxtCustNo->setText(QStringLiteral("1"));
    w->CmdFinBil_Click();
    w->CmdPrint_Click();
    ASSERT_EQ(Count(QStringLiteral("SP"), QStringLiteral("DocId = 93")), 1);
    const QByteArray page = testsupport::FileBytes(printFolder.filePath(QStringLiteral("Cntr8X6.txt")));
    EXPECT_TRUE(page.contains("Patient Name: Ravi")) << page.toStdString();
    EXPECT_TRUE(page.contains("Dr Rao"));
    // The page is kept as a file in the print folder and the same bytes go to the port, here the
    // file lpt1.out.
    EXPECT_EQ(testsupport::FileBytes(printFolder.filePath(QStringLiteral("lpt1.out"))), page);
}

TEST_F(CounterWindow, FinaliseWithoutANumberOrWithoutLinesEnablesNothing)
{
    // Three cases in turn: an empty number brings the message, a ticket without lines shows its
    // patient but leaves Save disabled, and an unknown number clears the name shown before.
    Customer();
    w->CmdStart_Click();
    boxes.Expect(QStringLiteral("Enter Customer No."));
    w->CmdFinBil_Click();
    w->TxtCustNo->setText(QStringLiteral("1"));
    w->CmdFinBil_Click();
    EXPECT_FALSE(w->CmdSave->isEnabled());
    EXPECT_EQ(w->LblPatName->text(), QStringLiteral("Ravi"));
    w->TxtCustNo->setText(QStringLiteral("9"));
    w->CmdFinBil_Click();
    EXPECT_TRUE(w->LblPatName->text().isEmpty());
}

TEST_F(CounterWindow, TheTickerScrollsAndItsSettingsRebuildIt)
{
    EXPECT_EQ(w->lblExpiring->text(), ExpiringCaption(QDate::currentDate(), 3));
    EXPECT_EQ(w->Timer1->interval(), 125);
    // Cancelling the settings must leave both the months and the speed as they were; the answer
    // registered further down then takes this one's place.
    dialogs.On(QStringLiteral("FrmScrollSet"), [](QDialog& d) { d.reject(); });
    w->lblExpiring_Click();
    EXPECT_EQ(w->iExpMnth, 3);
    EXPECT_EQ(w->Timer1->interval(), 125);
    // An empty months box gives 0; Fast ticks every 75 ms.
    dialogs.On<FrmScrollSet>(QStringLiteral("FrmScrollSet"), [](FrmScrollSet& d) {
        // Medium is the choice that stands for the starting interval of 125 ms, so the dialog
        // opens on the speed in use.
        EXPECT_TRUE(d.optMedium->isChecked());
        d.optFast->setChecked(true);
        d.cmdOk_Click();
    });
    w->lblExpiring_Click();
    EXPECT_EQ(w->iExpMnth, 0);
    EXPECT_EQ(w->Timer1->interval(), 75);
    EXPECT_EQ(w->lblExpiring->text(), ExpiringCaption(QDate::currentDate(), 0));
}

TEST_F(CounterWindow, AnUnknownCustomerNumberLeavesTheRowAndDeleteRemovesAStoredLine)
{
    const std::int32_t t = Customer();
    B1Line(t, 2);
    B1Line(t, 3);
    w->CmdStart_Click();
    ASSERT_EQ(w->Lines().size(), 2u);
    boxes.Expect(QStringLiteral("Customer No. not found."));
    // Rows 1 and 2 hold the stored lines, so row 3 is the blank one where a new line begins.
    Type(3, kColCustNo, QStringLiteral("7"));
    w->Fg->CancelEdit();
    EXPECT_TRUE(Cell(3, kColCustNo).isEmpty());

    w->Fg->setFocus();
    w->Fg->SetRowCol(1, kColQty);
    boxes.Expect(QStringLiteral("Are you sure to delete the product?"), ui::vbYes);
    QTest::keyClick(w->Fg, Qt::Key_Delete);
    ASSERT_EQ(w->Lines().size(), 1u);
    // The remaining line moves up and is numbered 1 again. The ticket's total falls to its own 3 x
    // 31.50 = 94.50, and the work table holds that one row.
    EXPECT_EQ(Cell(1, kColSr), QStringLiteral("1"));
    EXPECT_EQ(Cell(1, kColQty), QStringLiteral("3"));
    EXPECT_EQ(Wrk(QStringLiteral("select group_concat(Qty) from SalCntDet")).toString(), QStringLiteral("3.0"));
    EXPECT_EQ(w->LVWCust->topLevelItem(0)->text(3), QStringLiteral("94.50"));
}

TEST_F(CounterWindow, TheFooterWorksValuesFromRatesUntilAValueIsTyped)
{
    const std::int32_t t = Customer();
    TicketLine cotton;
    cotton.salCntId = t;
    cotton.prdId = 2;
    cotton.unitId = kTab;
    cotton.qty = 10;
    cotton.rate = 20;
    cotton.noCtrl = QStringLiteral("0");
    // Stored straight on the ticket with no tax type or line tax, so the gross is a plain 10 x 20
    // = 200 and the footer's sums can be followed by hand.
    SaveTicketLine(Work(), cotton);
    w->CmdStart_Click();
    w->TxtCustNo->setText(QStringLiteral("1"));
    w->CmdFinBil_Click();
    EXPECT_EQ(w->LblGross->text(), QStringLiteral("200.00"));
    // QLineEdit does not emit editingFinished on setText, so the signal is sent by hand; without
    // it the footer would not recalculate.
    auto type = [](QLineEdit* box, const char* text) {
        box->setText(QString::fromLatin1(text));
        emit box->editingFinished();
    };
    type(w->TxtDiscRate, "10");
    EXPECT_EQ(w->TxtDiscVal->text(), QStringLiteral("20.00"));
    type(w->TxtSTaxRate, "5");
    // The tax is worked on the amount after discount: 5% of 200 - 20 = 180 is 9, and the net is
    // 189.
    EXPECT_EQ(w->TxtSTaxVal->text(), QStringLiteral("9.00"));
    EXPECT_EQ(w->LblNet->text(), QStringLiteral("189.00"));
    // A typed value works backwards to its rate, 30 of 200 being 15%. The tax keeps its 5% and
    // follows the new base: 5% of 170 = 8.50.
    type(w->TxtDiscVal, "30");
    EXPECT_EQ(w->TxtDiscRate->text(), QStringLiteral("15.00"));
    EXPECT_EQ(w->TxtSTaxVal->text(), QStringLiteral("8.50"));
    EXPECT_EQ(w->TxtSTaxRate->text(), QStringLiteral("5.00"));
    w->CmdSave_Click();
    // Only the first three parts are compared, but File1Id still matters: in SQL a NULL joined
    // with || makes the whole text NULL, so the check also fails when the bill has no File1Id.
    EXPECT_EQ(Year(QStringLiteral("select DiscRate || '|' || DiscVal || '|' || STaxVal || '|' || File1Id from SP where DocId = 93"))
                  .toString()
                  .section(QLatin1Char('|'), 0, 2),
              QStringLiteral("15.0|30.0|8.5"));
    // The amount posted is the net after the last change: 200 - 30 + 8.50 = 178.50.
    EXPECT_EQ(Year(QStringLiteral("select DocAmt from File1")).toDouble(), 178.5);
}

TEST_F(CounterWindow, AnotherUnitTakesTheFreeQuantityRateAndMRPConverted)
{
    Customer();
    w->CmdStart_Click();
    Type(1, kColCustNo, QStringLiteral("1"));
    Type(1, kColCode, QStringLiteral("0101001"));
    Type(1, kColUnit, QStringLiteral("STRIP"));
    EXPECT_EQ(Cell(1, kColUnit), QStringLiteral("STRIP"));
    // A strip is 10 tablets, so the 50 free become 5 strips and the rate of 30.00 becomes 300.00,
    // with no quantity typed.
    EXPECT_EQ(Cell(1, kColQty), QStringLiteral("5"));
    EXPECT_EQ(Cell(1, kColRate), QStringLiteral("300.00"));
    EXPECT_EQ(Cell(1, kColMRP), QStringLiteral("300.00"));
    // 6 strips are 60 tablets: more than the 50 free.
    boxes.Expect(QStringLiteral("This is more than balance quantity!"));
    Type(1, kColQty, QStringLiteral("6"));
    w->Fg->CancelEdit();
    w->Fg->SetRowCol(2, kColCustNo);
    // The refused 6 leaves the 5 strips in place; the row is stored as 50 in base units beside the
    // unit chosen.
    EXPECT_EQ(Wrk(QStringLiteral("select BasQty || '|' || UnitId from SalCntDet")).toString(), QStringLiteral("50.0|2"));
}

// Nothing typed at the counter is lost on the way: a batch choice cancelled keeps the line as
// it was (its customer, its product and batch), and a line typed but not left yet is stored
// on its ticket when Finalise Bill loads the ticket.
// A product typed on a new row whose batch choice is cancelled goes with its row: no row is
// left with a customer and no product.
TEST_F(CounterWindow, ACancelledBatchOfANewRowTakesTheRowAway)
{
    Customer();
    w->CmdStart_Click();
    dialogs.On<frmSalCntBalQty>(QStringLiteral("frmSalCntBalQty"), [](frmSalCntBalQty& d) { d.cmdCancel->click(); });
    Type(1, kColCustNo, QStringLiteral("1"));
    // The customer number alone already makes a line in memory, and this is the line the cancelled
    // choice has to take back.
    ASSERT_EQ(w->Lines().size(), 1u);
    Type(1, kColCode, QStringLiteral("0101001"));
    EXPECT_TRUE(w->Lines().empty());
    EXPECT_EQ(Cell(1, kColCustNo), QString());
    EXPECT_EQ(Cell(1, kColName), QString());
    // Row 1 is there again as the blank row for the next entry.
    EXPECT_EQ(w->Fg->Rows(), 2);
}

TEST_F(CounterWindow, ACancelledBatchAndFinaliseKeepTheLineTyped)
{
    Customer();
    w->CmdStart_Click();
    Type(1, kColCustNo, QStringLiteral("1"));
    Type(1, kColCode, QStringLiteral("0101001"));
    ASSERT_EQ(Cell(1, kColBatch), QStringLiteral("B1"));

    // The first code was accepted by the answer from SetUp; from here on the chooser cancels, so
    // typing the code again must change nothing on the line.
    dialogs.On<frmSalCntBalQty>(QStringLiteral("frmSalCntBalQty"), [](frmSalCntBalQty& d) { d.cmdCancel->click(); });
    Type(1, kColCode, QStringLiteral("0101001"));
    ASSERT_EQ(w->Lines().size(), 1u);
    EXPECT_EQ(w->Lines()[0].custNo, 1);
    EXPECT_EQ(Cell(1, kColName), QStringLiteral("PARACETAMOL-TAB-500MG"));
    EXPECT_EQ(Cell(1, kColBatch), QStringLiteral("B1"));

    Type(1, kColQty, QStringLiteral("3"));
    EXPECT_EQ(Wrk(QStringLiteral("select count(*) from SalCntDet")).toInt(), 0) << "the row is not left yet";
    w->TxtCustNo->setText(QStringLiteral("1"));
    // Finalise Bill has to store the row still being edited before it reads the ticket's lines; in
    // the other order the ticket would load empty and Save would stay disabled.
    w->CmdFinBil_Click();
    ASSERT_EQ(w->Lines().size(), 1u);
    EXPECT_EQ(w->Lines()[0].qty, 3);
    EXPECT_EQ(Wrk(QStringLiteral("select BasQty from SalCntDet")).toDouble(), 3);
    EXPECT_TRUE(w->CmdSave->isEnabled());
}
