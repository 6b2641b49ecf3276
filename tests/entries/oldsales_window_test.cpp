// The older sales invoice windows as a clerk drives them: the lines by code and their cells,
// the batch pickers, the units, the header godown and the line godowns, the footer and the
// form's options (the company of oldsales_fixture.h).

#include "entries/document/QtyPickerForm.h"
#include "oldsales_fixture.h"
#include "support/KeyConventionsOn.h"
#include "support/Keyboard.h"
#include "support/ScriptedDialogs.h"

#include <QApplication>
#include <QPointer>
#include <QTreeWidget>
#include <optional>

using namespace entries;

namespace {

const QString kTaxMessage = QStringLiteral(
    "You had not defined where you want tax, in footer or in products.Please go the menu 'Utilities\\Entry Form "
    "Settings' and select 'Tax options'");

// The picker's list as it shows it: each item's batch and quantity.
QStringList Listed(QtyPickerDialog& picker)
{
    QStringList rows;
    for (int i = 0; i < picker.lvwClrQty->topLevelItemCount(); ++i)
        rows << picker.lvwClrQty->topLevelItem(i)->text(0) + QLatin1Char(' ') + picker.lvwClrQty->topLevelItem(i)->text(2);
    return rows;
}

} // namespace

class OldSalesWindowTest : public OldSalesDb {
protected:
    ScriptedBoxes boxes;
    ScriptedDialogs dialogs;
};

// A product by its code, then each cell as the clerk types it (tax in the products on the rate).
TEST_F(OldSalesWindowTest, ALineByCodeFollowsEveryCellTyped)
{
    OldSalesWindow* w = Open(QStringLiteral("FrmSalesPhrm"));
    ASSERT_TRUE(w);
    BeginBill(w, boxes);

    TypeCell(w, 1, SalCol::PrdCode, QStringLiteral("c100"));
    ASSERT_EQ(w->Bill().lines.size(), 1u);
    EXPECT_EQ(Cell(w, 1, SalCol::PrdName), QStringLiteral("COTTON 100G"));
    EXPECT_EQ(Cell(w, 1, SalCol::Unit), QStringLiteral("NOS"));
    EXPECT_EQ(Cell(w, 1, SalCol::Qty), QStringLiteral("1.00"));
    EXPECT_EQ(Cell(w, 1, SalCol::Rate), QStringLiteral("18.00"));
    EXPECT_EQ(Cell(w, 1, SalCol::MRP), QStringLiteral("18.00"));
    EXPECT_EQ(w->FG->Rows(), 3);   // the next line's empty row

    TypeCell(w, 1, SalCol::Qty, QStringLiteral("4"));
    EXPECT_EQ(Cell(w, 1, SalCol::Amount), QStringLiteral("72.00"));
    TypeCell(w, 1, SalCol::DiscRate, QStringLiteral("5"));
    EXPECT_EQ(Cell(w, 1, SalCol::DiscVal), QStringLiteral("3.60"));
    TypeCell(w, 1, SalCol::TaxType, QStringLiteral("VATE"));
    TypeCell(w, 1, SalCol::STaxRate, QStringLiteral("12.5"));
    EXPECT_EQ(Cell(w, 1, SalCol::STaxVal), QStringLiteral("8.55"));
    EXPECT_EQ(Cell(w, 1, SalCol::TotAmt), QStringLiteral("76.95"));
    EXPECT_EQ(w->LblGross->text(), QStringLiteral("76.95"));
    EXPECT_EQ(w->LblNet->text(), QStringLiteral("76.95"));
    EXPECT_EQ(w->LblRndNet->text(), QStringLiteral("77.00"));

    TypeCell(w, 1, SalCol::TaxType, QStringLiteral("VATI"));
    EXPECT_EQ(Cell(w, 1, SalCol::STaxVal), QStringLiteral("7.60"));
    EXPECT_EQ(Cell(w, 1, SalCol::TotAmt), QStringLiteral("76.00"));

    // An amount on 3 sets the rate.
    TypeCell(w, 1, SalCol::Qty, QStringLiteral("3"));
    TypeCell(w, 1, SalCol::Amount, QStringLiteral("50"));
    EXPECT_EQ(Cell(w, 1, SalCol::Rate), QStringLiteral("16.67"));

    // A discount as large as the amount: the tax cells take no key.
    TypeCell(w, 1, SalCol::DiscVal, QStringLiteral("50"));
    boxes.Expect(QStringLiteral("Amount and Discount can not be same."));
    KeyOn(w, 1, SalCol::STaxRate, '5');
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Validation Message"));
    EXPECT_FALSE(w->FG->EditorOpen());
}

// With the tax on the MRP the line's tax is a share of Qty x MRP.
TEST_F(OldSalesWindowTest, TaxOnTheMrpTakesTheMrpValue)
{
    SetFormOptions(QStringLiteral("000201"));
    OldSalesWindow* w = Open(QStringLiteral("FrmSalesPhrm"));
    ASSERT_TRUE(w);
    BeginBill(w, boxes);
    TypeCell(w, 1, SalCol::PrdCode, QStringLiteral("C100"));
    TypeCell(w, 1, SalCol::Qty, QStringLiteral("4"));
    TypeCell(w, 1, SalCol::DiscRate, QStringLiteral("5"));
    TypeCell(w, 1, SalCol::TaxType, QStringLiteral("vate"));
    TypeCell(w, 1, SalCol::STaxRate, QStringLiteral("12.5"));
    EXPECT_EQ(Cell(w, 1, SalCol::TaxType), QStringLiteral("VATE"));
    EXPECT_EQ(Cell(w, 1, SalCol::STaxVal), QStringLiteral("9.00"));
    EXPECT_EQ(Cell(w, 1, SalCol::TotAmt), QStringLiteral("77.40"));
}

// Tax in the footer: the footer pairs from their rates, the free goods at the rate, the net
// rounded to the rupee.
TEST_F(OldSalesWindowTest, TheFooterPairsFollowTheLinesAndTheNetIsRounded)
{
    SetFormOptions(QStringLiteral("000102"));
    OldSalesWindow* w = Open(QStringLiteral("FrmSalesPhrm"));
    ASSERT_TRUE(w);
    BeginBill(w, boxes);
    EXPECT_EQ(w->FG->ColWidth(Col(w, SalCol::STaxRate)), 0);
    TypeCell(w, 1, SalCol::PrdCode, QStringLiteral("C100"));
    TypeCell(w, 1, SalCol::Qty, QStringLiteral("10"));
    TypeCell(w, 1, SalCol::FreeQty, QStringLiteral("2"));
    TypeCell(w, 1, SalCol::Rate, QStringLiteral("25"));
    const std::pair<QLineEdit*, const char*> rates[] = {
        {w->TxtDiscRate, "4"}, {w->TxtSTaxRate, "5"}, {w->TxtAORate, "2"}, {w->TxtLORate, "1"}, {w->TxtFGRate, "10"}};
    for (const auto& [box, typed] : rates) {
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, QString::fromLatin1(typed));
    }
    w->txtRmk->setFocus();
    EXPECT_EQ(w->TxtDiscVal->text(), QStringLiteral("10.00"));
    EXPECT_EQ(w->TxtSTaxVal->text(), QStringLiteral("12.00"));
    EXPECT_EQ(w->TxtAOVal->text(), QStringLiteral("4.80"));
    EXPECT_EQ(w->TxtLOVal->text(), QStringLiteral("2.40"));
    EXPECT_EQ(w->TxtFGVal->text(), QStringLiteral("5.00"));
    EXPECT_EQ(w->LblTotFG->text(), QStringLiteral("50.00"));
    EXPECT_EQ(w->LblNet->text(), QStringLiteral("259.40"));
    EXPECT_EQ(w->LblRndNet->text(), QStringLiteral("259.00"));
    EXPECT_EQ(w->LblRound->text(), QStringLiteral("-0.40"));
}

// A batch product opens frmPhrmQtyNew: the batch taken whole, its unit changed, a free
// quantity beyond the balance refused; a cancelled pick takes the line away.
TEST_F(OldSalesWindowTest, ABatchProductTakesItsBatchFromThePicker)
{
    OldSalesWindow* w = Open(QStringLiteral("FrmSalesPhrm"));
    ASSERT_TRUE(w);
    BeginBill(w, boxes);
    QStringList listed;
    dialogs.On<QtyPickerDialog>(QStringLiteral("frmPhrmQtyNew"), [&](QtyPickerDialog& picker) {
        listed = Listed(picker);
        picker.cmdOk->click();
    });
    TypeCell(w, 1, SalCol::PrdCode, QStringLiteral("a250"));
    EXPECT_EQ(listed, QStringList{QStringLiteral("B7 30.00")});
    ASSERT_EQ(w->Bill().lines.size(), 1u);
    EXPECT_EQ(Cell(w, 1, SalCol::Batch), QStringLiteral("B7"));
    EXPECT_EQ(Cell(w, 1, SalCol::Unit), QStringLiteral("TAB"));
    EXPECT_EQ(w->Bill().lines[0].qty, 30);
    EXPECT_EQ(Cell(w, 1, SalCol::Rate), QStringLiteral("2.00"));
    EXPECT_EQ(Cell(w, 1, SalCol::Amount), QStringLiteral("60.00"));

    TypeCell(w, 1, SalCol::Unit, QStringLiteral("STRIP"));
    EXPECT_EQ(Cell(w, 1, SalCol::Unit), QStringLiteral("STRIP"));
    EXPECT_EQ(w->Bill().lines[0].qty, 3);
    EXPECT_EQ(Cell(w, 1, SalCol::Rate), QStringLiteral("20.00"));
    EXPECT_EQ(w->Bill().lines[0].freeQty, 0);

    boxes.Expect(QStringLiteral("This is more than balance quantity! 30"));
    TypeCell(w, 1, SalCol::FreeQty, QStringLiteral("1"));
    EXPECT_TRUE(w->FG->EditorOpen());   // the typed value kept for correction
    EXPECT_EQ(w->Bill().lines[0].freeQty, 0);

    // A pick cancelled on a new line takes the line away.
    w->FG->CancelEdit();
    dialogs.On<QtyPickerDialog>(QStringLiteral("frmPhrmQtyNew"), [](QtyPickerDialog& picker) { picker.cmdCancel->click(); });
    TypeCell(w, 2, SalCol::PrdCode, QStringLiteral("A250"));
    EXPECT_EQ(w->Bill().lines.size(), 1u);
    EXPECT_TRUE(Cell(w, 2, SalCol::PrdCode).isEmpty());
}

// The same batch product typed again on the older invoice: the picker lists what the lines
// leave of each batch, in the batch's first unit whatever the line's unit.
TEST_F(OldSalesWindowTest, TheSameProductTypedAgainListsWhatTheLinesLeave)
{
    OldSalesWindow* w = Open(QStringLiteral("FrmSalesPhrm"));
    ASSERT_TRUE(w);
    BeginBill(w, boxes);
    QStringList listed;
    dialogs.On<QtyPickerDialog>(QStringLiteral("frmPhrmQtyNew"), [&](QtyPickerDialog& picker) {
        listed = Listed(picker);
        picker.cmdOk->click();
    });
    TypeCell(w, 1, SalCol::PrdCode, QStringLiteral("a250"));
    EXPECT_EQ(listed, QStringList{QStringLiteral("B7 30.00")});
    TypeCell(w, 1, SalCol::Unit, QStringLiteral("STRIP"));
    TypeCell(w, 1, SalCol::Qty, QStringLiteral("2"));
    EXPECT_EQ(Cell(w, 1, SalCol::Amount), QStringLiteral("40.00"));
    // 2 strips of 10 taken: 10 tablets left, a batch the first line holds; the picker closed.
    dialogs.On<QtyPickerDialog>(QStringLiteral("frmPhrmQtyNew"), [&](QtyPickerDialog& picker) {
        listed = Listed(picker);
        picker.cmdCancel->click();
    });
    TypeCell(w, 2, SalCol::PrdCode, QStringLiteral("A250"));
    EXPECT_EQ(listed, QStringList{QStringLiteral("B7 10.00")});
    EXPECT_EQ(w->Bill().lines.size(), 1u);
}

// The header godown changed under lines asks first: Yes drops them, No keeps them.
TEST_F(OldSalesWindowTest, ChangingTheHeaderGodownUnderLinesAsksFirst)
{
    OldSalesWindow* w = Open(QStringLiteral("FrmSalesPhrm"));
    ASSERT_TRUE(w);
    BeginBill(w, boxes);
    TypeCell(w, 1, SalCol::PrdCode, QStringLiteral("C100"));
    ASSERT_EQ(w->Bill().lines.size(), 1u);
    const QString question =
        QStringLiteral("Changing godown will remove all selected products.Do You want to proceed?");
    EntryHeader* header = Header(w);
    ASSERT_TRUE(header);
    w->CboGdn->setEditText(QStringLiteral("G2"));
    boxes.Expect(question, ui::vbNo);
    EXPECT_FALSE(header->CboGdn_Validate());
    EXPECT_EQ(w->Bill().lines.size(), 1u);
    w->CboGdn->setEditText(QStringLiteral("G2"));
    boxes.Expect(question, ui::vbYes);
    EXPECT_TRUE(header->CboGdn_Validate());
    EXPECT_TRUE(w->Bill().lines.empty());
    EXPECT_EQ(w->FG->Rows(), 2);
    EXPECT_EQ(w->FG->TextMatrix(1, 0), QStringLiteral("1"));
    EXPECT_EQ(w->LblGross->text(), QStringLiteral("0.00"));
}

// The godown-per-line window: a godown not of the master is refused, MAIN opens frmPhrmQtyDG,
// and a line without a godown cannot be left.
TEST_F(OldSalesWindowTest, TheGodownPerLineWindowPicksTheBatchOnceTheGodownIsChosen)
{
    OldSalesWindow* w = Open(QStringLiteral("FrmSalesPhrmDG"));
    ASSERT_TRUE(w);
    BeginBill(w, boxes);
    TypeCell(w, 1, SalCol::PrdCode, QStringLiteral("A250"));
    ASSERT_EQ(w->Bill().lines.size(), 1u);
    EXPECT_EQ(w->Bill().lines[0].qty, 0);

    boxes.Expect(QStringLiteral("Godwn not found in the master."));
    TypeCell(w, 1, SalCol::Godown, QStringLiteral("G9"));
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Message"));
    EXPECT_EQ(w->Bill().lines[0].gdnId, 0);

    QStringList listed;
    dialogs.On<QtyPickerDialog>(QStringLiteral("frmPhrmQtyDG"), [&](QtyPickerDialog& picker) {
        listed = Listed(picker);
        picker.cmdOk->click();
    });
    w->FG->CancelEdit();
    TypeCell(w, 1, SalCol::Godown, QStringLiteral("MAIN"));
    EXPECT_EQ(listed, QStringList{QStringLiteral("B7 30.00")});
    const SalesLine& l = w->Bill().lines[0];
    EXPECT_EQ(l.gdnId, kMain);
    EXPECT_EQ(l.batch, QStringLiteral("B7"));
    EXPECT_EQ(l.qty, 30);
    EXPECT_EQ(Cell(w, 1, SalCol::Rate), QStringLiteral("2.50"));   // the batch's MRP
    EXPECT_EQ(Cell(w, 1, SalCol::TotAmt), QStringLiteral("75.00"));

    // C100 on the next line, left without a godown.
    TypeCell(w, 2, SalCol::PrdCode, QStringLiteral("C100"));
    ASSERT_EQ(w->Bill().lines.size(), 2u);
    EXPECT_EQ(Cell(w, 2, SalCol::Rate), QStringLiteral("18.00"));
    boxes.Expect(QStringLiteral("Enter Godown of the product."));
    w->FG->SetRowCol(1, 1);
    EXPECT_EQ(w->FG->Row(), 2);
}

// Without the form's option string the window says so at opening and keeps the tax in the
// footer: the net follows the lines.
TEST_F(OldSalesWindowTest, WithoutTheFormsOptionsTheNetFollowsTheLines)
{
    SetFormOptions(QString());
    boxes.Expect(kTaxMessage);
    OldSalesWindow* w = Open(QStringLiteral("FrmSalesPhrm"));
    ASSERT_TRUE(w);
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Informative message"));
    BeginBill(w, boxes);
    TypeCell(w, 1, SalCol::PrdCode, QStringLiteral("C100"));
    TypeCell(w, 1, SalCol::Qty, QStringLiteral("3"));
    EXPECT_EQ(w->LblNet->text(), QStringLiteral("54.00"));
    TypeCell(w, 1, SalCol::Qty, QStringLiteral("2"));
    EXPECT_EQ(w->LblNet->text(), QStringLiteral("36.00"));
}

// "No" to adding a party typed that is none keeps the focus on the party's name, the name
// kept as typed; the walk goes no further.
TEST_F(OldSalesWindowTest, NoToAddingAnUnknownPartyKeepsTheFocusOnTheParty)
{
    OldSalesWindow* w = Open(QStringLiteral("FrmSalesPhrm"));
    ASSERT_TRUE(w);
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    BeginBill(w, boxes);
    w->CmbParty->setFocus();
    testsupport::Settle();
    QTest::keyClicks(w->CmbParty, QStringLiteral("NOBODY"));
    boxes.Expect(QStringLiteral("There is no party with this name.\n Do you want to add new one?"), ui::vbNo);
    // Leaving the name for the next box (as the walk does) checks it.
    w->DTPDate->setFocus(Qt::TabFocusReason);
    testsupport::Settle();
    EXPECT_EQ(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(),
              w->CmbParty->objectName());
    EXPECT_TRUE(w->CmbParty->isAncestorOf(QApplication::focusWidget()) || w->CmbParty->hasFocus());
    EXPECT_EQ(w->CmbParty->currentText(), QStringLiteral("NOBODY"));
    EXPECT_TRUE(ui::Tag(w->TxtParty).isEmpty());
}

// A batch expiring in the bill's month is said once and taken; an expired one is said once
// and the line goes: with the code typed key by key and with the code and its Enter queued
// ahead of the program (a fast clerk), and with the program's keyboard conventions on (as it
// runs: Enter on the batch list also chooses the row as a double-click does) and off.
TEST_F(OldSalesWindowTest, AnExpiringOrExpiredBatchIsSaidOnce)
{
    std::optional<testsupport::KeyConventionsOn> conventions;
    struct Case {
        const char* expiry;
        const char* text;
        std::size_t lines;
    } cases[] = {
        {"30/Jun/2025", "This product is expiring this month", 1},
        {"31/May/2025", "This Product is expird.", 0},
    };
    for (const bool on : {false, true})
    for (const bool queued : {false, true})
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.expiry) + (queued ? " queued" : " typed") + (on ? ", conventions on" : ""));
        if (on && !conventions)
            conventions.emplace();
        year().Execute(QStringLiteral("update PrdEnt set RgPgNo = ? where PrdEntId = 1"), {QString::fromLatin1(c.expiry)});
        OldSalesWindow* w = Open(QStringLiteral("FrmSalesPhrm"));
        ASSERT_TRUE(w);
        BeginBill(w, boxes);
        dialogs.On<QtyPickerDialog>(QStringLiteral("frmPhrmQtyNew"), [](QtyPickerDialog& picker) {
            // Enter on the batch, as the clerk takes it.
            if (picker.cmdOk->isEnabled())
                QTest::keyClick(picker.lvwClrQty, Qt::Key_Return);
            if (picker.isVisible())
                picker.cmdCancel->click();
        });
        boxes.Clear();
        boxes.Expect(QString::fromLatin1(c.text));
        if (queued) {
            w->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(w));
            w->FG->SetRowCol(1, Col(w, SalCol::PrdCode));
            w->FG->setFocus();
            testsupport::Settle();
            testsupport::Queue(QStringLiteral("A250"));
            testsupport::QueueKey(Qt::Key_Return);
            testsupport::Settle();
        } else {
            TypeCell(w, 1, SalCol::PrdCode, QStringLiteral("A250"));
        }
        EXPECT_EQ(boxes.Texts(), QStringList{QString::fromLatin1(c.text)});
        EXPECT_EQ(w->Bill().lines.size(), c.lines);
        delete window_;
        window_ = nullptr;
    }
}

// A bill holding a line at rate 0.00, left by Escape as the clerk leaves it: the quit question
// comes first, with the window as it is; No keeps it, Yes closes it, and no check of the line
// ("Amount should not be less than or zero.") comes on the way out.
TEST_F(OldSalesWindowTest, EscapeOnABillWithALineOfNoAmountAsksAndClosesWithoutTheLinesCheck)
{
    testsupport::KeyConventionsOn conventions;
    QPointer<OldSalesWindow> w = Open(QStringLiteral("FrmSalesPhrm"));
    ASSERT_TRUE(w);
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    BeginBill(w, boxes);
    master().Execute(QStringLiteral("delete from PrtyWRate"));   // the cotton has no rate to sell at
    TypeCell(w, 1, SalCol::PrdCode, QStringLiteral("c100"));
    ASSERT_EQ(w->Bill().lines.size(), 1u);
    ASSERT_EQ(Cell(w, 1, SalCol::Rate), QStringLiteral("0.00"));
    ASSERT_EQ(Cell(w, 1, SalCol::TotAmt), QStringLiteral("0.00"));
    w->FG->setFocus();
    testsupport::Settle();
    boxes.Clear();
    QStringList seenWith;   // the bill's first product as each box came
    boxes.OnBox([&](const ui::BoxRequest&) { seenWith << (w ? Cell(w, 1, SalCol::PrdName) : QStringLiteral("(gone)")); });
    boxes.Expect(QStringLiteral("Are uou sure to exit?"), ui::vbNo);
    testsupport::Press(Qt::Key_Escape);
    testsupport::Settle();
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->Bill().lines.size(), 1u);
    boxes.Expect(QStringLiteral("Are uou sure to exit?"), ui::vbYes);
    testsupport::Press(Qt::Key_Escape);
    testsupport::Settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(!w || !w->isVisible());
    EXPECT_EQ(boxes.Texts(), (QStringList{QStringLiteral("Are uou sure to exit?"), QStringLiteral("Are uou sure to exit?")}));
    EXPECT_EQ(seenWith, (QStringList{QStringLiteral("COTTON 100G"), QStringLiteral("COTTON 100G")}));
    window_ = w;
}
