// The sales invoice window: its opening by kind of bill, totals and charge boxes typed on
// it, its checks and its save, offscreen.

#include "platform/sys/Clock.h"
#include "sales_window_fixture.h"
#include "printing/PrintHandOver.h"
#include "support/MachineDay.h"
#include "support/Windows.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

using namespace entries;
using namespace saleswin;

// Drives the sales window offscreen through its own widgets and compares the labels, grid columns
// and table rows that result. Form options or the computer's settings are put in place before the
// window opens by document kind, since the opening lays out the columns and proposes the bill by
// them. Lines then go in through the fixture, charges are typed into their boxes, and a click on
// save is followed by counts in the year's tables. Message boxes are queued in order before the
// action that raises them, with the answer to give where one is needed.
TEST_F(SalesWindow, RetailWindowOpensAWalkInBillWithItsLayoutAndBoxes)
{
    SetFormOptions(QString());
    boxes.Expect(kTaxMessage).Expect(kCostGdn1).Expect(kCostGdn2);
    // Set before the window opens, because the bill date is proposed during the opening.
    sys::SetToday(QDate(2026, 12, 15));
    FrmSalesPhrmI* w = Open(kDocRetail, 1);
    ASSERT_TRUE(w);
    EXPECT_EQ(boxes.Titles(), (QStringList{QStringLiteral("Informative message"), QStringLiteral("Information message"),
                                           QStringLiteral("Information message")}));
    EXPECT_EQ(w->Caption(), QStringLiteral("Sales Bill\\Invoice Walk In"));
    EXPECT_FALSE(w->fremDoctor->isHidden());
    // A width of 0 is how the grid hides a column; the number streamed out names the column that
    // failed.
    for (SalCol c : {SalCol::PrdCode, SalCol::FreeQty, SalCol::ActRate, SalCol::Amount, SalCol::AddOnFG, SalCol::MRP,
                     SalCol::Profit, SalCol::DcNo})
        EXPECT_EQ(w->FG->ColWidth(int(c)), 0) << int(c);
    for (SalCol c : {SalCol::PrdName, SalCol::Batch, SalCol::Expiry, SalCol::Unit, SalCol::Qty, SalCol::Rate,
                     SalCol::DiscRate, SalCol::TotAmt})
        EXPECT_GT(w->FG->ColWidth(int(c)), 0) << int(c);
    const QList<QWidget*> hiddenOnes = {w->TxtDueDays, w->CboGdn,     w->CboCost,  w->ChkUpStk,
                                        w->CboTax,     w->TxtSTaxRate, w->TxtFGVal, w->LblNetPrft};
    for (QWidget* hidden : hiddenOnes)
        EXPECT_TRUE(hidden->isHidden()) << hidden->objectName().toStdString();
    // A new bill of the cash account, on the year's last day (today is after the year), in the
    // first godown.
    EXPECT_EQ(w->CashActId(), 1);
    // The tag holds the id of the chosen record and the text shows its name, so the two are
    // checked separately.
    EXPECT_EQ(ui::Tag(w->TxtParty), QStringLiteral("1"));
    EXPECT_EQ(w->CmbParty->currentText(), QStringLiteral("Cash Account"));
    EXPECT_EQ(w->DTPDate->date(), App::state().dtYrToDt);
    EXPECT_EQ(ui::Tag(w->CboGdn), QStringLiteral("1"));
    EXPECT_EQ(w->TxtDocNo->text(), QStringLiteral("1"));
    // Opened with 1, the window is already in entry: save is ready and New is off without a click
    // on it.
    EXPECT_TRUE(w->cmdSave->isEnabled());
    EXPECT_FALSE(w->CmdNew->isEnabled());
    testsupport::SavePicture(w, QStringLiteral("FrmSalesPhrmI_retail"));

    // Saved: the bill's rows, the rounded net in words for printing, and the reset to the next
    // walk-in bill, which shows the computer's boxes again.
    App::state().cnSystem.Execute(QStringLiteral("update NewMst set NewRes1 = '000610' where NewId = 1"));
    w->DTPDate->setDate(QDate(2010, 4, 10));
    PutLines(w, {Tablets(2, 10.40)});
    // 2 at 10.40 make 20.80, which the rounding option just written takes up to the whole rupee,
    // 21.00.
    EXPECT_EQ(w->LblRndNet->text(), QStringLiteral("21.00"));
    EXPECT_EQ(w->TxtSTaxRate->text(), QStringLiteral("0"));
    // The tax message is not queued again: it belongs to the opening, not to the reset after a
    // save.
    boxes.Expect(kCostGdn1).Expect(kCostGdn2);
    w->cmdSave->click();
    EXPECT_EQ(Count(QStringLiteral("SP"), QStringLiteral("DocId = 210 and Act1Id = 1 and CNTId = 1")), 1);
    // The account row carries the rounded 21, not the 20.80 of the lines.
    EXPECT_EQ(Count(QStringLiteral("File1"), QStringLiteral("DocId = '210' and DocAmt = 21")), 1);
    // The save itself fills the hand-over; nothing on the window was clicked to print.
    EXPECT_EQ(printing::PrintHandOver::Get().lngPrnTrnId, 1);
    EXPECT_EQ(printing::PrintHandOver::Get().strAmtInWords, QStringLiteral("Rupees Twenty- One"));
    EXPECT_EQ(App::state().dtWorkDate, QDate(2010, 4, 10));
    // The caption after the reset is not the one of the opening: the slash and the dash differ,
    // and both texts are matched exactly.
    EXPECT_EQ(w->Caption(), QStringLiteral("Sales Bill/ Invoice - Walk In"));
    EXPECT_EQ(w->TxtDocNo->text(), QStringLiteral("2"));
    EXPECT_TRUE(w->Bill().lines.empty());
    // With no lines the grid still has two rows, the heading and one blank row for entry.
    EXPECT_EQ(w->FG->Rows(), 2);
}

TEST_F(SalesWindow, WholesaleTotalsFollowTheChargeBoxesTyped)
{
    SetFormOptions(QStringLiteral("000102000000000000000"));
    SetThisComputer();
    FrmSalesPhrmI* w = Open(kDocWholesale, 0);
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->fremDoctor->isHidden());
    EXPECT_FALSE(w->CboGdn->isHidden());
    EXPECT_GT(w->FG->ColWidth(int(SalCol::FreeQty)), 0);
    EXPECT_EQ(w->FG->ColWidth(int(SalCol::STaxRate)), 0);
    w->CmdNew->click();

    // The steps run on one window and each starts from what the earlier ones left in the boxes, so
    // their order is part of the expected numbers.
    struct Step {
        const char* what;
        std::function<void()> act;
        std::vector<std::pair<QWidget*, const char*>> shows;
    };
    // Qt emits activated only for a choice by the user, not for setCurrentIndex, so it is emitted
    // by hand to run the window's handler.
    auto setTax = [w](const char* name) {
        w->CboTax->setCurrentIndex(w->CboTax->findText(QString::fromLatin1(name)));
        emit w->CboTax->activated(w->CboTax->currentIndex());
    };
    SalesLine vati = Cotton(2, 112.50);
    vati.mrp = 125;
    // Row 0 is the heading, so row 1 is the first line of the bill.
    const auto actRate = [w] { return w->FG->TextMatrix(1, int(SalCol::ActRate)); };
    const auto amount = [w] { return w->FG->TextMatrix(1, int(SalCol::Amount)); };
    // Each charge works on what the one before leaves: 1000 less 10 % is 900, plus 5 % (45.00) is
    // 945, less 2 % (18.90) is 926.10. The full rupee then goes up to 927.00, a difference of
    // 0.90, and the half goes to the nearest, 926.00, a difference of -0.10. CalBillTot reads the
    // rounding option afresh, so the window need not be reopened.
    const Step steps[] = {
        {"VATI 12.5 % on the rate", [&] { PutLines(w, {vati}); setTax("VATI"); Type(w->TxtSTaxRate, QStringLiteral("12.5")); }, {}},
        {"CST", [&] { setTax("CST"); }, {}},
        {"gross 1000, discount 10 %", [&] { setTax("VATE"); Type(w->TxtSTaxRate, QStringLiteral("0"));
                                              PutLines(w, {Cotton(10, 100)}); Type(w->TxtDiscRate, QStringLiteral("10")); },
         {{w->LblGross, "1000.00"}, {w->TxtDiscVal, "100.00"}}},
        {"add other 5 %", [&] { Type(w->TxtAORate, QStringLiteral("5")); }, {{w->TxtAOVal, "45.00"}}},
        {"less other 2 %", [&] { Type(w->TxtLORate, QStringLiteral("2")); },
         {{w->TxtLOVal, "18.90"}, {w->LblNet, "926.10"}, {w->LblRndNet, "926.10"}, {w->LblRound, "0.00"}}},
        {"1 Rupee, full", [&] { App::state().cnSystem.Execute(QStringLiteral("update NewMst set NewRes1 = '000610'")); w->CalBillTot(); },
         {{w->LblRndNet, "927.00"}, {w->LblRound, "0.90"}}},
        {"1 Rupee, half", [&] { App::state().cnSystem.Execute(QStringLiteral("update NewMst set NewRes1 = '000620'")); w->CalBillTot(); },
         {{w->LblRndNet, "926.00"}, {w->LblRound, "-0.10"}}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.act();
        for (const auto& [control, text] : s.shows) {
            // QLabel and QLineEdit share no base class with a text(), hence the two casts; a
            // control listed in a step must be one of these two.
            const QString shown = qobject_cast<QLabel*>(control) ? qobject_cast<QLabel*>(control)->text()
                                                                  : qobject_cast<QLineEdit*>(control)->text();
            EXPECT_EQ(shown, QString::fromLatin1(text)) << control->objectName().toStdString();
        }
        // The first two steps list no controls, as their results are in grid cells.
        if (QByteArray(s.what).startsWith("VATI")) {
            // VATI means the tax is inside the rate: 112.50 / 1.125 = 100.00, and 2 of them make
            // 200.00.
            EXPECT_EQ(actRate(), QStringLiteral("100.00"));
            EXPECT_EQ(amount(), QStringLiteral("200.00"));
        }
        if (QByteArray(s.what) == "CST") {
            // Under CST nothing is taken out of the rate, so the same line goes back to 112.50.
            EXPECT_EQ(actRate(), QStringLiteral("112.50"));
        }
    }

    // With the footer VATE at 5 % a line entered raises the tax value.
    setTax("VATE");
    SalesLine first = Cotton(1, 100);
    first.mrp = 110;   // a typed tax rate counts while the MRP total is not 0
    PutLines(w, {first});
    // Takes out the 10 % typed in the steps above, so that the tax is 5 % of the full 100.
    Type(w->TxtDiscRate, QStringLiteral("0"));
    Type(w->TxtSTaxRate, QStringLiteral("5"));
    EXPECT_EQ(w->TxtSTaxVal->text(), QStringLiteral("5.00"));
    SalesLine more = first;
    // The quantity starts at 0 and is typed in the grid below, so that the totals change through
    // the cell's commit and not through the fixture.
    more.qty = 0;
    w->Bill().lines.push_back(more);
    w->ShowLines();
    w->FG->SetRowCol(2, int(SalCol::Qty));
    ASSERT_TRUE(w->FG->OpenEditor('1'));
    ASSERT_TRUE(w->FG->CommitEdit());
    EXPECT_EQ(w->LblGross->text(), QStringLiteral("200.00"));
    EXPECT_EQ(w->TxtSTaxVal->text(), QStringLiteral("10.00"));
    testsupport::SavePicture(w, QStringLiteral("FrmSalesPhrmI_wholesale"));
}

TEST_F(SalesWindow, SaveRefusesWithTheChecksAndAsksAboutAnOverIssue)
{
    SetFormOptions(QStringLiteral("000102000000000000000"));
    SetThisComputer();
    FrmSalesPhrmI* w = Open(kDocWholesale, 0);
    ASSERT_TRUE(w);
    w->CmdNew->click();
    // This is the day the on-date refusal further down names.
    w->DTPDate->setDate(QDate(2010, 4, 10));
    w->DTPDueDate->setDate(QDate(2010, 4, 10));
    // 12 is more than the batch holds, but the party and godown checks come first, so the stock
    // question is not expected until both are chosen.
    PutLines(w, {Tablets(12, 10)});

    boxes.Expect(QStringLiteral("Please select the party."));
    w->cmdSave->click();
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Validation message"));

    w->CmbParty->setCurrentIndex(w->CmbParty->findText(QStringLiteral("D'Souza Traders")));
    w->optCredit->setChecked(true);
    w->CboGdn->setCurrentIndex(-1);
    // The tag keeps the godown's id apart from the list's index, so both are cleared to leave none
    // chosen.
    ui::SetTag(w->CboGdn, QString());
    boxes.Expect(QStringLiteral("Please select Godown."));
    w->cmdSave->click();
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Message"));

    // Batch B1 holds 10: the question, No writes nothing; Yes asks again and saves with the log.
    w->CboGdn->setCurrentIndex(0);
    const QString question = QStringLiteral(
        "Issuing quantity is more than balance quantity\rProduct Name : PARACETAMOL-TAB-500MG\rBalance quantity : 10\r"
        "Issuing quantity : 12\rDo you want to continue");
    boxes.Expect(question, ui::vbNo);
    w->cmdSave->click();
    EXPECT_EQ(boxes.Last().buttons, int(ui::vbYesNo));
    EXPECT_EQ(Count(QStringLiteral("SP")), 0);
    // On the bill's day the batch holds 10 too: refused after Yes, nothing logged.
    boxes.Expect(question, ui::vbYes)
        .Expect(QStringLiteral("Product Quantity on Date 10-Apr-2010 is more than balance quantity. Batch No: B1 Product: "
                               "PARACETAMOL-TAB-500MG Balance Qty: 10 Invoice Qty: 12"));
    w->cmdSave->click();
    // The last box is the refusal, not the question answered just before it.
    EXPECT_EQ(boxes.Last().icon, int(ui::vbCritical));
    EXPECT_EQ(Count(QStringLiteral("SP")), 0);
    EXPECT_FALSE(w->SaveOk());

    // Within the batch the bill saves, under the party's group, with its bill-wise item: the
    // party's bill-wise window shows before the save.
    w->Bill().lines[0].qty = 4;
    // The quantity was written straight into the bill, past the grid's editor, so the grid and the
    // totals are brought up to date by hand.
    w->ShowLines();
    w->CalBillTot();
    // Set up before the click, because the click does not return until the modal window is closed.
    testsupport::WhenModalShows([](QDialog* adj) {
        ASSERT_TRUE(adj);
        EXPECT_EQ(adj->objectName(), QStringLiteral("FrmBilAdjDoc"));
        adj->findChild<QPushButton*>(QStringLiteral("CmdSaveClose"))->click();
    });
    w->cmdSave->click();
    EXPECT_TRUE(w->SaveOk());
    // 4 at 10 make the 40 posted against the party.
    EXPECT_EQ(Count(QStringLiteral("AgA1"), QStringLiteral("DocId = 93 and ActId = 31 and DocAmt = 40")), 1);
    EXPECT_EQ(Count(QStringLiteral("SP"), QStringLiteral("DocId = 93 and Act1Id = 31 and Grp1Id = 4 and CNTId = 31")), 1);
    EXPECT_EQ(Count(QStringLiteral("SPDet"), QStringLiteral("Qty = 4")), 1);
}

TEST_F(SalesWindow, EscapeOnAnOpenListClosesTheListNotTheBill)
{
    SetThisComputer();
    FrmSalesPhrmI* w = Open(kDocRetail, 1);
    ASSERT_TRUE(w);
    w->show();
    w->activateWindow();
    w->CboPatName->addItem(QStringLiteral("ASHA RAO"));   // a patient of an earlier bill
    w->CboPatName->setFocus();
    // A combo box with an empty list shows no popup, so the item added above is needed.
    w->CboPatName->showPopup();
    QWidget* popup = QApplication::activePopupWidget();
    ASSERT_NE(popup, nullptr);
    // The key goes to the widget with the focus, as from a keyboard; offscreen there may be none,
    // and then the popup gets it.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : popup, Qt::Key_Escape);
    // No "Are uou sure to exit?" (an unexpected box fails the test): the list is closed, the
    // bill stays open for entry.
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->cmdSave->isEnabled());
}

// The machine's date after the open year: the bill proposes the year's last day, and the date
// the clerk types stays through the window's activation (as when the product picker closes),
// the lines and the save, which asks nothing about the year.
TEST_F(SalesWindow, ATypedBillDateIsKeptThroughLinesAndSave)
{
    sys::SetToday(testsupport::kMachineDay);
    SetFormOptions(QString());
    boxes.Expect(kTaxMessage).Expect(kCostGdn1).Expect(kCostGdn2);
    FrmSalesPhrmI* w = Open(kDocRetail, 1);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->DTPDate->date(), QDate(2011, 3, 31));
    // Typing starts in the day section, so the eight digits fill day, month and year in turn.
    w->DTPDate->setSelectedSection(QDateTimeEdit::DaySection);
    QTest::keyClicks(w->DTPDate, QStringLiteral("22062010"));
    EXPECT_EQ(w->DTPDate->date(), QDate(2010, 6, 22));
    EXPECT_TRUE(w->DTPDate_Validate());
    QEvent activate(QEvent::WindowActivate);
    // Sent once before the lines and once after, since either activation could put the proposed
    // date back.
    QCoreApplication::sendEvent(w, &activate);
    PutLines(w, {Tablets(2, 10.40)});
    QCoreApplication::sendEvent(w, &activate);
    EXPECT_EQ(w->DTPDate->date(), QDate(2010, 6, 22));
    // Only the boxes of the reset are queued, so a question about the year would fail the test.
    boxes.Expect(kCostGdn1).Expect(kCostGdn2);
    w->cmdSave->click();
    EXPECT_EQ(Count(QStringLiteral("SP"), QStringLiteral("DocId = 210 and DocDate = '2010-06-22' and LRDate = DocDate")), 1);
    // Looks through the year's file for columns holding the machine's day; a failure lists them.
    EXPECT_EQ(testsupport::ColumnsOnDay(year(), testsupport::kMachineDay), QStringList());
}
