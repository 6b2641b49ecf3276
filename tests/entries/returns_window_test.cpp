// The purchase return window as a user works it: opened by its registry name, a product code
// typed on the grid, the batch from the picker, a quantity over the batch's dated balance
// refused, then saved; the sales return window showing a saved return from a ledger line; the
// unit and tax-type lists of a purchase-return line.

#include "returns_window_fixture.h"
#include "lib/KeyConventions.h"
#include "masters/FrmPrdSelect.h"
#include "masters/RegisterForms.h"
#include "shell/frame/CallForms.h"
#include "support/Keyboard.h"
#include "support/KeyConventionsOn.h"

#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <gtest/gtest.h>

using namespace entries;

TEST_F(ReturnWindow, APurchaseReturnIsTypedWithThePickerAndSaved)
{
    FrmRetPhrm* w = Open(QStringLiteral("FrmPurRetPhrm"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Purchase Return"));
    ExpectNewQuestion(w);
    w->CmdNew->click();
    w->TxtDocPrefix->setText(QStringLiteral("PR"));
    w->TxtDocNo->setText(QStringLiteral("1"));
    w->DTPDate->setDate(QDate(2010, 6, 10));
    w->DTPDueDate->setDate(QDate(2010, 6, 10));
    ui::SetTag(w->TxtParty, QString::number(kSupplier));

    QStringList listed;
    dialogs.On<frmPhrmQtyNew>(QStringLiteral("frmPhrmQtyNew"), [&](frmPhrmQtyNew& p) {
        for (int i = 0; i < p.lvwClrQty->topLevelItemCount(); ++i) {
            listed << p.lvwClrQty->topLevelItem(i)->text(0) + QLatin1Char(' ') + p.lvwClrQty->topLevelItem(i)->text(2);
            if (p.lvwClrQty->topLevelItem(i)->text(0) == QLatin1String("B3"))
                p.lvwClrQty->setCurrentItem(p.lvwClrQty->topLevelItem(i));
        }
        p.cmdOk->click();
    });
    TypeCell(w, 1, 1, QStringLiteral("0101001"));
    EXPECT_TRUE(listed.contains(QStringLiteral("B3 50.00"))) << listed.join(QLatin1Char(',')).toStdString();
    ASSERT_EQ(w->Doc().bill.lines.size(), 1u);
    EXPECT_EQ(w->Fg->TextMatrix(1, 3), QStringLiteral("B3"));
    EXPECT_EQ(w->Fg->TextMatrix(1, 6), QStringLiteral("50"));

    boxes.Expect(QStringLiteral("This is more than balance quantity!"));
    TypeCell(w, 1, 6, QStringLiteral("60"));
    EXPECT_DOUBLE_EQ(w->Doc().bill.lines[0].qty, 50);
    TypeCell(w, 1, 6, QStringLiteral("20"));
    EXPECT_DOUBLE_EQ(w->Doc().bill.lines[0].qty, 20);
    EXPECT_EQ(w->LblNet->text(), QStringLiteral("120.00"));

    w->CmdSave_Click();
    EXPECT_TRUE(w->Saved());
    EXPECT_TRUE(w->Doc().bill.lines.empty());   // the window cleared for the next return
    EXPECT_EQ(Row(QStringLiteral("select DocId, ActId, ActEffect, DocAmt from File1")),
              (QStringList{"97", "41", "1", "120.00"}));
    EXPECT_EQ(Row(QStringLiteral("select DocId, BasQty, PrdEntId from PrdEntDet where DocId = 97")),
              (QStringList{"97", "20.00", QString::number(b3)}));
}

TEST_F(ReturnWindow, ALedgerLineOpensItsSalesReturn)
{
    SalesLine l = ProductLine(1, QStringLiteral("PARACETAMOL-TAB-500MG"), QStringLiteral("1"), 4, 5);
    l.batch = QStringLiteral("B9");
    l.expiry = QStringLiteral("31/Dec/2012");
    ReturnDoc d = Return(SalesReturnKind(), QDate(2010, 4, 10), kParty, {l});
    const lib::Result<ReturnKeys> k = SaveReturn(d, {}, options);
    ASSERT_TRUE(k);
    QWidget* shown = shell::CallForms(k.value().file1Id, year(), master(), forms);
    window_ = qobject_cast<FrmRetPhrm*>(shown);
    ASSERT_NE(window_, nullptr);
    EXPECT_EQ(window_->windowTitle(), QStringLiteral("Sales Return"));
    EXPECT_EQ(window_->lngTrnId, k.value().spId);
    EXPECT_EQ(window_->TxtDocPrefix->text(), QStringLiteral("SR"));
    EXPECT_EQ(window_->Fg->TextMatrix(1, 3), QStringLiteral("B9"));
    EXPECT_EQ(window_->LblRndNet->text(), QStringLiteral("20.00"));
}

// "Old Bill No :" on the sales return: the bill found, Yes to the copy, the expired line named
// and left out, the others on the grid with the near-expiry deduction; a blank inside the
// number finds nothing and asks nothing.
TEST_F(ReturnWindow, TheSalesReturnCopiesTheReturnedBill)
{
    master().Execute(QStringLiteral("insert into PrdMst (PrdId, NewId, PrdName, PrdCode, PrdUnit1Id, PrdNoCtrl) values "
                                    "(3, 1, 'SYRUP-A', '0101003', 1, '1'), (4, 1, 'SYRUP-B', '0101004', 1, '1')"));
    year().Execute(QStringLiteral("insert into SP (SPId, DocId, NewId, OldId, DocPref, DocNo, DocDate, CNTId, GdnId, "
                                  "CostId, UpStk) values (50, 93, 1, 1, 'A', 7, '2010-05-01', ?, 1, 1, '1')"),
                   {kParty});
    const char* expiries[] = {"15/Feb/2011", "15/Jul/2010", "15/Apr/2010"};
    for (int i = 0; i < 3; ++i)
        year().Execute(QStringLiteral("insert into SPDet (SPDetId, SPId, SrNo, PrdId, UnitId, Qty, Qty1, Rate, MRPRate, "
                                      "Disc1Rate, ExRate, PrdExt5, RgEntNo, RgPgNo) values (?, 50, ?, ?, 1, 10, 0, 5, 8, "
                                      "2, 5, '1', 'C1', ?)"),
                       {51 + i, i + 1, i == 0 ? 1 : i + 2, QString::fromLatin1(expiries[i])});
    FrmRetPhrm* w = Open(QStringLiteral("FrmSalRetPhrm"));
    ASSERT_NE(w, nullptr);
    ExpectNewQuestion(w);
    w->CmdNew->click();
    w->DTPDate->setDate(QDate(2010, 9, 15));

    w->TxtBillNo->setText(QStringLiteral("A 7"));
    EXPECT_TRUE(w->TxtBillNo_Validate());
    EXPECT_TRUE(w->Doc().bill.lines.empty());

    boxes.Expect(QStringLiteral("Do you want to copy the contents of the bill?"), ui::vbYes);
    boxes.Expect(QStringLiteral("Can't return. Following Medicine is expired before 3 months.\n'SYRUP-B'"));
    w->TxtBillNo->setText(QStringLiteral("a7"));
    EXPECT_TRUE(w->TxtBillNo_Validate());
    ASSERT_EQ(w->Doc().bill.lines.size(), 2u);
    EXPECT_EQ(w->Fg->TextMatrix(1, 11), QStringLiteral("2.00"));
    EXPECT_EQ(w->Fg->TextMatrix(2, 11), QStringLiteral("32.00"));
    EXPECT_EQ(w->Fg->TextMatrix(2, 2), QStringLiteral("SYRUP-A"));
    EXPECT_EQ(ui::Tag(w->TxtParty), QString::number(kParty));
    EXPECT_EQ(w->dtpBillDt->date(), QDate(2010, 5, 1));
}

// The unit list of a picked batch line: another unit gives the batch's whole balance and its
// rates in that unit; a name not in the list is refused and changes nothing. The tax-type list
// sets the line's type and code.
TEST_F(ReturnWindow, TheUnitAndTaxTypeListsOfAPurchaseReturnLine)
{
    FrmRetPhrm* w = PurchaseReturnOfB3();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->Doc().bill.lines.size(), 1u);
    const int unitCol = ReturnCol(w->Kind(), RetField::Unit);
    TypeCell(w, 1, unitCol, QStringLiteral("strip"));
    const SalesLine& l = w->Doc().bill.lines[0];
    EXPECT_EQ(l.unit, QStringLiteral("STRIP"));
    EXPECT_EQ(l.unitId, kStrip);
    EXPECT_DOUBLE_EQ(l.qty, 5);
    EXPECT_DOUBLE_EQ(l.rate, 60);
    EXPECT_EQ(w->Fg->TextMatrix(1, unitCol), QStringLiteral("STRIP"));
    EXPECT_EQ(w->LblNet->text(), QStringLiteral("300.00"));

    boxes.Expect(QStringLiteral("The following Unit not found in master.\nBOX"));
    TypeCell(w, 1, unitCol, QStringLiteral("BOX"));
    EXPECT_EQ(w->Doc().bill.lines[0].unit, QStringLiteral("STRIP"));
    EXPECT_DOUBLE_EQ(w->Doc().bill.lines[0].qty, 5);

    const int taxCol = ReturnCol(w->Kind(), RetField::TaxType);
    w->Fg->CancelEdit();
    TypeCell(w, 1, taxCol, QStringLiteral("VATI"));
    EXPECT_EQ(w->Doc().bill.lines[0].taxType, QStringLiteral("VATI"));
    EXPECT_EQ(w->Doc().bill.lines[0].taxCode, 6);
    EXPECT_EQ(w->Fg->TextMatrix(1, taxCol), QStringLiteral("VATI"));

    // The lists belong to a line: on the empty entry row they ask for the product.
    boxes.Expect(QStringLiteral("Please select the product first."));
    KeyOn(w, 2, unitCol, 'S');
    EXPECT_FALSE(w->Fg->EditorOpen());
}

// The sales return reads the company type for its rates: a company without one is told so as
// the window opens, the purchase return is not.
TEST_F(ReturnWindow, ASalesReturnOfACompanyWithoutItsTypeSaysSo)
{
    App::state().cnSystem.Execute(QStringLiteral("update NewMst set NewRes1 = '0005200000' where NewId = 1"));
    boxes.Expect(QStringLiteral("Company type is not defined."));
    ASSERT_TRUE(Open(QStringLiteral("FrmSalRetPhrm")));
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Message"));
    delete window_;
    window_ = nullptr;
    ASSERT_TRUE(Open(QStringLiteral("FrmPurRetPhrm")));
}

// A return without lines walked by the keyboard into its charges: Enter leaves the narration and
// every charge box takes the number typed into it, in both return windows (a key in a charge box
// once ended the program).
TEST_F(ReturnWindow, TheChargesOfAReturnWithoutLinesTakeTheKeysTypedIntoThem)
{
    for (const char* name : {"FrmSalRetPhrm", "FrmPurRetPhrm"}) {
        SCOPED_TRACE(name);
        delete window_;
        window_ = nullptr;
        FrmRetPhrm* w = OpenShown(QString::fromLatin1(name));
        ASSERT_NE(w, nullptr);
        ExpectNewQuestion(w);
        w->CmdNew->click();
        ASSERT_TRUE(w->Doc().bill.lines.empty());
        w->txtRmk->setFocus();
        Typed(QStringLiteral("Checked"));
        Press(Qt::Key_Return);
        Press(Qt::Key_Return);
        EXPECT_EQ(w->txtRmk->text(), QStringLiteral("Checked"));
        for (QLineEdit* box : {w->TxtDiscRate, w->TxtSTaxRate, w->TxtAORate, w->TxtLORate}) {
            SCOPED_TRACE(box->objectName().toStdString());
            if (!box->isVisible() || !box->isEnabled())
                continue;   // a return with the tax in its lines shows no tax boxes
            Active();
            box->setFocus();
            box->selectAll();
            Typed(QStringLiteral("5"));
            EXPECT_EQ(box->text(), QStringLiteral("5"));
            Press(Qt::Key_Return);
        }
        EXPECT_TRUE(w->isVisible());
    }
}

// A letter typed on the empty name cell of a return opens the product picker with it (the cell
// has no editor of its own: the key once went nowhere).
TEST_F(ReturnWindow, ALetterOnTheNameCellOfASalesReturnOpensThePicker)
{
    masters::RegisterForms(shell::FormRegistry::global());
    shell::FormRegistry::global().Unload(QStringLiteral("FrmPrdSelect"));
    FrmRetPhrm* w = OpenShown(QStringLiteral("FrmSalRetPhrm"));
    ASSERT_NE(w, nullptr);
    ExpectNewQuestion(w);
    w->CmdNew->click();
    ui::SetTag(w->TxtParty, QString::number(kParty));
    QStringList opened;   // what the picker's box held as it opened
    dialogs.On<masters::FrmPrdSelect>(QStringLiteral("FrmPrdSelect"), [&](masters::FrmPrdSelect& picker) {
        opened << picker.txtPrd->text();
        static_cast<QDialog&>(picker).reject();
    });
    Active();
    w->Fg->setFocus();
    w->Fg->SetRowCol(1, ReturnCol(w->Kind(), RetField::PrdName));
    Press('P');
    QTest::qWait(50);
    EXPECT_EQ(opened, QStringList{QStringLiteral("P")});
}

// A sales return line typed faster than the program runs: every key is queued before one of
// them is handled, and each reaches the window that has the focus when the program gets to it.
// The first letter of the name opens the picker, which takes the keys queued behind it; its
// Enter takes the product and the cursor goes on to the batch as Enter on the name cell would;
// the batch typed, Enter; the expiry as the batch gives it, Enter; Enter over the stock shown;
// the quantity; Enter over the free quantity and the unit; the rate. Every figure lands in its
// own cell of the first line.
TEST_F(ReturnWindow, ASalesReturnLineTypedAheadOfTheProgramLandsInItsCells)
{
    // The program's keyboard conventions, with the routing of keys typed while windows come
    // and go, for this test alone.
    const testsupport::KeyConventionsOn conventions;
    masters::RegisterForms(shell::FormRegistry::global());
    shell::FormRegistry::global().Unload(QStringLiteral("FrmPrdSelect"));
    FrmRetPhrm* w = OpenShown(QStringLiteral("FrmSalRetPhrm"));
    ASSERT_NE(w, nullptr);
    ExpectNewQuestion(w);
    w->CmdNew->click();
    w->DTPDate->setDate(QDate(2010, 9, 15));
    ui::SetTag(w->TxtParty, QString::number(kParty));
    boxes.Clear();
    Active();
    w->Fg->setFocus();
    w->Fg->SetRowCol(1, ReturnCol(w->Kind(), RetField::PrdName));
    testsupport::Settle();
    // A picker left waiting for keys that never come is closed, so that the test fails instead
    // of waiting for ever.
    bool pickerLeftOpen = false;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&] {
        if (auto* open = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            pickerLeftOpen = true;
            open->reject();
        }
    });
    guard.start(20000);
    const auto queue = [](const QString& text, int enters) {
        testsupport::Queue(text);
        for (int i = 0; i < enters; ++i)
            testsupport::QueueKey(Qt::Key_Return);
    };
    queue(QStringLiteral("P"), 1);    // the picker opens on the letter; its Enter takes the product
    queue(QStringLiteral("B3"), 3);   // the batch, its expiry as the batch gives it, the stock shown
    queue(QStringLiteral("2"), 3);    // the quantity, the free quantity, the unit
    queue(QStringLiteral("7"), 1);
    const int amountCol = ReturnCol(w->Kind(), RetField::Amount);
    ASSERT_TRUE(QTest::qWaitFor([&] { return pickerLeftOpen || w->Fg->Col() == amountCol; }, 20000));
    EXPECT_FALSE(pickerLeftOpen) << "a window was left open waiting for keys";
    EXPECT_EQ(dialogs.Shown(), QStringList{QStringLiteral("FrmPrdSelect")});
    EXPECT_TRUE(boxes.boxes().isEmpty()) << boxes.Texts().join('|').toStdString();
    ASSERT_EQ(w->Doc().bill.lines.size(), 1u);
    const SalesLine& l = w->Doc().bill.lines[0];
    EXPECT_EQ(l.prdId, 1);
    EXPECT_EQ(l.batch, QStringLiteral("B3"));
    EXPECT_EQ(l.qty, 2);
    EXPECT_EQ(l.rate, 7);
    EXPECT_EQ(Cell(w, 1, RetField::Batch), QStringLiteral("B3"));
    // A number the product has is that batch: its expiry is shown and kept with the line.
    EXPECT_EQ(Cell(w, 1, RetField::Expiry), QStringLiteral("31/Dec/2012"));
    EXPECT_EQ(l.expiry, QStringLiteral("31/Dec/2012"));
    EXPECT_EQ(l.prdEntId, b3);
    EXPECT_EQ(w->Fg->Row(), 1);
    EXPECT_EQ(w->Fg->Col(), amountCol);
}

// Escape is the return window's Close, and Escape then Enter by habit throws no work away: the
// exit question has No as its default while a line is typed, Yes while nothing is.
TEST_F(ReturnWindow, EscapeThenEnterClosesOnlyAReturnWithNothingTyped)
{
    struct Case {
        const char* name;
        const char* window;
        bool typeLine;
        int defaultButton;   // 1: No
        bool closes;
    } cases[] = {{"sales return, nothing typed", "FrmSalRetPhrm", false, 0, true},
                 {"sales return, a line typed", "FrmSalRetPhrm", true, 1, false},
                 {"purchase return, a line typed", "FrmPurRetPhrm", true, 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QPointer<FrmRetPhrm> w = OpenShown(QString::fromLatin1(c.window));
        ASSERT_TRUE(w);
        ExpectNewQuestion(w);
        w->CmdNew->click();
        ui::SetTag(w->TxtParty, QString::number(w->Kind().IsSales() ? kParty : kSupplier));
        if (c.typeLine) {
            w->DTPDate->setDate(QDate(2010, 6, 10));   // B3 holds stock from 1 June
            dialogs.On<frmPhrmQtyNew>(QStringLiteral("frmPhrmQtyNew"), [](frmPhrmQtyNew& p) {
                if (p.lvwClrQty->topLevelItemCount() == 0) {
                    ADD_FAILURE() << "no batch in the picker";
                    p.reject();
                    return;
                }
                p.lvwClrQty->setCurrentItem(p.lvwClrQty->topLevelItem(0));
                p.cmdOk->click();
            });
            TypeField(w, 1, RetField::PrdCode, QStringLiteral("0101001"));
            ASSERT_EQ(w->Doc().bill.lines.size(), 1u);
        }
        boxes.Expect(QStringLiteral("Are uou sure to exit?"));   // Enter: the default button
        w->Fg->setFocus();
        Press(Qt::Key_Escape);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(boxes.Last().defaultButton, c.defaultButton);
        EXPECT_EQ(!w || !w->isVisible(), c.closes);
        if (w && !c.closes) {
            EXPECT_EQ(w->Doc().bill.lines.size(), 1u);
        }
        delete w.data();
        window_ = nullptr;
    }
}
