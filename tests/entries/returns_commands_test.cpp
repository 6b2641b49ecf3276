// The return windows driven by the keyboard: a sales return typed cell by cell and saved (F6),
// a save that fails keeping what was typed, Edit (F2) and Delete (F3) behind the edit/delete
// password, Print (F5) handing the return to the print dialog, a new party from the name box,
// the refusals of keys typed on a line, a godown changed under the lines, and the series
// stepped (Up, Down) and searched (F9).

#include "entries/frmSrchPhrmDoc.h"
#include "masters/frmActMst.h"
#include "printing/PrintHandOver.h"
#include "printing/bill/RptPhrmBill.h"
#include "printing/text/mdlTextPrint.h"
#include "returns_window_fixture.h"
#include "shell/frame/CallForms.h"

#include <QLabel>
#include <gtest/gtest.h>

using namespace entries;

class ReturnCommands : public ReturnWindow {
protected:
    void TearDown() override
    {
        shell::FormRegistry::global().Unload(QStringLiteral("frmActMst"));
        ReturnWindow::TearDown();
    }

    // SR/1 of the party on 10 April typed as the user types it: new batch B7 expiring on 10
    // October, 5 STRIP and 1 free at 40.10, 10 % discount, VATE 5 %.
    FrmRetPhrm* TypeSalesReturnSR1()
    {
        FrmRetPhrm* w = OpenShown(QStringLiteral("FrmSalRetPhrm"));
        if (!w)
            return nullptr;
        TypeInto(w->TxtDocPrefix, QStringLiteral("SR"));
        ExpectNewQuestion(w);
        Press(Qt::Key_F8);
        TypeInto(w->TxtParty, QStringLiteral("ds01"));
        TypeField(w, 1, RetField::PrdCode, QStringLiteral("0101001"));
        TypeField(w, 1, RetField::Batch, QStringLiteral("B7"));
        w->Fg->SetRowCol(1, ReturnCol(w->Kind(), RetField::Expiry));
        QTest::keyClick(w->Fg, Qt::Key_Space);
        if (w->Fg->Editor() != w->Fg->DateEditor())
            return nullptr;
        w->Fg->DateEditor()->setDate(QDate(2010, 10, 10));
        QTest::keyClick(w->Fg->DateEditor(), Qt::Key_Return);
        TypeField(w, 1, RetField::Qty, QStringLiteral("5"));
        TypeField(w, 1, RetField::FreeQty, QStringLiteral("1"));
        TypeField(w, 1, RetField::Unit, QStringLiteral("STRIP"));
        TypeField(w, 1, RetField::Rate, QStringLiteral("40.10"));
        TypeField(w, 1, RetField::DiscRate, QStringLiteral("10"));
        TypeField(w, 1, RetField::TaxType, QStringLiteral("VATE"));
        TypeField(w, 1, RetField::STaxRate, QStringLiteral("5"));
        return w;
    }

    // A sales return of 10 tablets into the new batch B2 on 10 April, saved; B2's id in b2.
    std::int32_t SaveReturnOfTenIntoB2()
    {
        SalesLine l = ProductLine(1, QStringLiteral("PARACETAMOL-TAB-500MG"), QStringLiteral("1"), 10, 4);
        l.batch = QStringLiteral("B2");
        l.expiry = QStringLiteral("31/Dec/2012");
        ReturnDoc d = Return(SalesReturnKind(), QDate(2010, 4, 10), kParty, {l});
        const lib::Result<ReturnKeys> k = SaveReturn(d, {}, options);
        EXPECT_TRUE(k);
        b2 = std::int32_t(year().OpenRecordset(QStringLiteral("select PrdEntId from PrdEnt where RgEntNo = 'B2'"))[0].toInt());
        return k ? k.value().file1Id : 0;
    }

    // The return of a ledger line shown in its window.
    FrmRetPhrm* ShowFromLedger(std::int32_t file1Id)
    {
        window_ = qobject_cast<FrmRetPhrm*>(shell::CallForms(file1Id, year(), master(), forms));
        if (window_) {
            window_->show();
            window_->activateWindow();
            if (!QTest::qWaitForWindowActive(window_))
                return nullptr;
        }
        return window_;
    }

    std::int32_t b2 = 0;
};

TEST_F(ReturnCommands, ASalesReturnIsTypedAndSavedWithTheKeyboard)
{
    FrmRetPhrm* w = TypeSalesReturnSR1();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->TxtDocNo->text(), QStringLiteral("1"));
    EXPECT_EQ(w->CmbParty->currentText(), QStringLiteral("D'Souza Traders"));
    ASSERT_EQ(w->Doc().bill.lines.size(), 1u);
    EXPECT_EQ(Cell(w, 1, RetField::Expiry), QStringLiteral("10/Oct/2010"));
    EXPECT_EQ(Cell(w, 1, RetField::Amount), QStringLiteral("200.50"));
    EXPECT_EQ(Cell(w, 1, RetField::DiscVal), QStringLiteral("20.05"));
    EXPECT_EQ(Cell(w, 1, RetField::STaxVal), QStringLiteral("9.02"));
    EXPECT_EQ(Cell(w, 1, RetField::TotAmt), QStringLiteral("189.47"));
    EXPECT_EQ(w->LblNet->text(), QStringLiteral("189.47"));
    EXPECT_EQ(w->LblRndNet->text(), QStringLiteral("189.50"));
    EXPECT_EQ(w->LblRound->text(), QStringLiteral("0.03"));

    Press(Qt::Key_F6);
    ASSERT_TRUE(w->Saved());
    EXPECT_TRUE(w->Doc().bill.lines.empty());
    EXPECT_TRUE(w->CmdNew->isEnabled());
    const QString sp = Row(QStringLiteral("select SPId from SP where DocId = 96"))[0];
    EXPECT_EQ(Row(QStringLiteral("select DocId, DocPref, DocNo, Act1Id, Grp2Id, Act2Id, RoundUp from SP where SPId = ?"),
                  {sp}),
              (QStringList{"96", "SR", "1", "31", "6", "2", "0.03"}));
    EXPECT_EQ(Row(QStringLiteral("select Qty, Qty1, BasQty, BasRate from SPDet")),
              (QStringList{"5.00", "1.00", "60.00", "4.01"}));
    EXPECT_EQ(Row(QStringLiteral("select Qty from SF2")), QStringList{"6.00"});
    const QStringList b7 = Row(QStringLiteral("select PrdEntId, RgPgNo from PrdEnt where RgEntNo = 'B7'"));
    ASSERT_EQ(b7.size(), 2);
    EXPECT_EQ(b7[1], QStringLiteral("10/Oct/2010"));
    EXPECT_EQ(Row(QStringLiteral("select DocId, BasQty, PrdEntId from PrdEntDet where SPId = ?"), {sp}),
              (QStringList{"96", "60.00", b7[0]}));
    EXPECT_EQ(Row(QStringLiteral("select DocId, ActId, ActEffect, DocAmt from File1")),
              (QStringList{"96", "31", "2", "189.50"}));
    EXPECT_EQ(Row(QStringLiteral("select GrpId, ActId, ActEffect, Amt from File2")),
              (QStringList{"6", "2", "1", "189.50"}));
    EXPECT_EQ(Count(QStringLiteral("MdlsDefM"), QStringLiteral("MdlFrTrnId = %1").arg(sp)), 2);
}

// A File2 insert failing (a trigger reading a dropped table): the save's box, no row of the
// return, the lines still on the window; with the trigger gone one Save stores it once.
TEST_F(ReturnCommands, ASaveThatFailsKeepsTheLinesAndTheRetryStoresTheReturnOnce)
{
    FrmRetPhrm* w = TypeSalesReturnSR1();
    ASSERT_TRUE(w);
    year().Execute(QStringLiteral("create table Gone (x)"));
    year().Execute(QStringLiteral("create trigger File2Check after insert on File2 begin select x from Gone; end"));
    year().Execute(QStringLiteral("drop table Gone"));
    boxes.AnswerDefault();
    Press(Qt::Key_F6);
    EXPECT_TRUE(boxes.Last().text.startsWith(QStringLiteral("(Saving): "))) << boxes.Last().text.toStdString();
    EXPECT_FALSE(w->Saved());
    EXPECT_EQ(Count(QStringLiteral("SP"), QStringLiteral("DocId = 96")), 0);
    for (const char* table : {"SPDet", "SF1", "File1", "File2", "MdlsDefM"})
        EXPECT_EQ(Count(QString::fromLatin1(table)), 0) << table;
    EXPECT_EQ(w->lngTrnId, 0);
    ASSERT_EQ(w->Doc().bill.lines.size(), 1u);
    EXPECT_EQ(Cell(w, 1, RetField::Batch), QStringLiteral("B7"));
    EXPECT_EQ(w->LblRndNet->text(), QStringLiteral("189.50"));
    EXPECT_EQ(w->TxtDocNo->text(), QStringLiteral("1"));

    year().Execute(QStringLiteral("drop trigger File2Check"));
    Press(Qt::Key_F6);
    ASSERT_TRUE(w->Saved());
    EXPECT_EQ(Count(QStringLiteral("SP"), QStringLiteral("DocId = 96")), 1);
    EXPECT_EQ(Count(QStringLiteral("File1")), 1);
    EXPECT_EQ(Count(QStringLiteral("PrdEnt"), QStringLiteral("RgEntNo = 'B7'")), 1);
}

// A purchase return found by its number, opened for editing with the password, its quantity
// changed and saved over itself; then deleted after the password and the question.
TEST_F(ReturnCommands, APurchaseReturnIsEditedAndDeletedBehindThePassword)
{
    FrmRetPhrm* w = PurchaseReturnOfB3();
    ASSERT_TRUE(w);
    TypeField(w, 1, RetField::Qty, QStringLiteral("20"));
    w->CmdSave_Click();
    ASSERT_TRUE(w->Saved());
    const QString sp = Row(QStringLiteral("select SPId from SP where DocId = 97"))[0];
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));

    // Shown by its number: the keys on its grid change nothing until Edit.
    TypeInto(w->TxtDocPrefix, QStringLiteral("PR"));
    TypeInto(w->TxtDocNo, QStringLiteral("1"));
    ASSERT_EQ(w->lngTrnId, sp.toInt());
    EXPECT_TRUE(w->CmdEdit->isEnabled());
    TypeField(w, 1, RetField::Qty, QStringLiteral("30"));
    EXPECT_DOUBLE_EQ(w->Doc().bill.lines[0].qty, 20);

    Password(QStringLiteral("lock 7"));
    boxes.Expect(QStringLiteral("Sorry your passward for Edit / Delete is not correct!"));
    Press(Qt::Key_F2);
    EXPECT_FALSE(w->CmdSave->isEnabled());

    Password(QStringLiteral("Lock 7"));
    Press(Qt::Key_F2);
    ASSERT_TRUE(w->CmdSave->isEnabled());
    for (QWidget* off : std::initializer_list<QWidget*>{w->CmdNew, w->CmdEdit, w->CmdDelete, w->TxtDocNo, w->TxtDocPrefix})
        EXPECT_FALSE(off->isEnabled()) << off->objectName().toStdString();
    TypeField(w, 1, RetField::Qty, QStringLiteral("30"));
    EXPECT_EQ(w->LblNet->text(), QStringLiteral("180.00"));
    Press(Qt::Key_F6);
    ASSERT_TRUE(w->Saved());
    EXPECT_EQ(Row(QStringLiteral("select SPId, DocNo from SP where DocId = 97")), (QStringList{sp, "1"}));
    EXPECT_EQ(Count(QStringLiteral("SP"), QStringLiteral("DocId = 97")), 1);
    EXPECT_EQ(Row(QStringLiteral("select DocAmt from File1")), QStringList{"180.00"});
    EXPECT_EQ(Row(QStringLiteral("select BasQty from PrdEntDet where DocId = 97")), QStringList{"30.00"});

    TypeInto(w->TxtDocPrefix, QStringLiteral("PR"));
    TypeInto(w->TxtDocNo, QStringLiteral("1"));
    ASSERT_TRUE(w->CmdDelete->isEnabled());
    boxes.Expect(QStringLiteral("Are you sure to delete the bill?"), ui::vbNo);
    Press(Qt::Key_F3);
    EXPECT_EQ(Count(QStringLiteral("SP"), QStringLiteral("DocId = 97")), 1);
    boxes.Expect(QStringLiteral("Are you sure to delete the bill?"), ui::vbYes);
    Press(Qt::Key_F3);
    EXPECT_EQ(Count(QStringLiteral("SP"), QStringLiteral("DocId = 97")), 0);
    for (const char* table : {"SPDet", "SF1", "SF2", "File1", "File2", "MdlsDefM"})
        EXPECT_EQ(Count(QString::fromLatin1(table)), 0) << table;
    EXPECT_EQ(Count(QStringLiteral("PrdEntDet"), QStringLiteral("DocId = 97")), 0);
    EXPECT_TRUE(w->CmdNew->isEnabled());
    EXPECT_FALSE(w->CmdDelete->isEnabled());
}

// A sales return of 10 into B2 followed by a sale of 8: Delete names the batch and refuses
// before asking anything; Edit takes a quantity of 8 but not 7.
TEST_F(ReturnCommands, ASalesReturnWhoseGoodsWereSoldAgainIsKept)
{
    const std::int32_t file1Id = SaveReturnOfTenIntoB2();
    Move(b2, 93, QDate(2010, 4, 20), 8);
    FrmRetPhrm* w = ShowFromLedger(file1Id);
    ASSERT_TRUE(w);
    Password(QStringLiteral("Lock 7"));
    boxes.Expect(QStringLiteral("Stock of batch No. B2 31/Dec/2012 will go negative."));
    boxes.Expect(QStringLiteral("Can't Delete. Some Transactions are using this entry."));
    Press(Qt::Key_F3);
    EXPECT_EQ(boxes.Last().icon, int(ui::vbCritical));
    EXPECT_EQ(Count(QStringLiteral("SP"), QStringLiteral("DocId = 96")), 1);
    EXPECT_EQ(Count(QStringLiteral("PrdEntDet"), QStringLiteral("DocId = 96")), 1);

    Press(Qt::Key_F2);
    ASSERT_TRUE(w->CmdSave->isEnabled());
    boxes.Expect(QStringLiteral("Stock of batch No. B2 31/Dec/2012 will go negative."));
    boxes.Expect(QStringLiteral("New Quantity results in  negative stock."));
    TypeField(w, 1, RetField::Qty, QStringLiteral("7"));
    w->Fg->CancelEdit();
    EXPECT_DOUBLE_EQ(w->Doc().bill.lines[0].qty, 10);
    TypeField(w, 1, RetField::Qty, QStringLiteral("8"));
    EXPECT_DOUBLE_EQ(w->Doc().bill.lines[0].qty, 8);
}

// Print (F5) of a shown return and Save and Print hand the return to the print dialog with its
// type, caption and the posted net in words, and give the program's type back afterwards.
TEST_F(ReturnCommands, PrintHandsTheReturnToThePrintDialog)
{
    entries::RegisterForms(shell::FormRegistry::global());
    printing::PrintHandOver& hand = printing::PrintHandOver::Get();
    hand.intDocId = 77;
    struct Shown {
        QString caption;
        int docId = 0;
        std::int32_t spId = 0;
        QString words;
    };
    QList<Shown> shown;
    dialogs.On<printing::RptPhrmBill>(QStringLiteral("RptPhrmBill"), [&](printing::RptPhrmBill& d) {
        shown << Shown{d.windowTitle(), hand.intDocId, hand.lngPrnTrnId, hand.strAmtInWords};
        d.cmdClose->click();
    });

    FrmRetPhrm* w = TypeSalesReturnSR1();
    ASSERT_TRUE(w);
    Press(Qt::Key_F12);
    ASSERT_TRUE(w->Saved());
    const std::int32_t sp = std::int32_t(Row(QStringLiteral("select SPId from SP where DocId = 96"))[0].toInt());
    ASSERT_EQ(shown.size(), 1);
    TypeInto(w->TxtDocPrefix, QStringLiteral("SR"));
    TypeInto(w->TxtDocNo, QStringLiteral("1"));
    ASSERT_EQ(w->lngTrnId, sp);
    Press(Qt::Key_F5);
    ASSERT_EQ(shown.size(), 2);
    for (const Shown& s : shown) {
        EXPECT_EQ(s.caption, QStringLiteral("Sales Return Report"));
        EXPECT_EQ(s.docId, 96);
        EXPECT_EQ(s.spId, sp);
        EXPECT_EQ(s.words, printing::QnToWords(189.50, 0));   // the rounded net posted
    }
    EXPECT_EQ(hand.intDocId, 77);

    // A return its checks refuse is neither saved nor printed.
    ExpectNewQuestion(w);
    Press(Qt::Key_F8);
    boxes.Expect(QStringLiteral("Please select the party."));
    Press(Qt::Key_F12);
    EXPECT_EQ(shown.size(), 2);
    EXPECT_EQ(Count(QStringLiteral("SP"), QStringLiteral("DocId = 96")), 1);
}

// A name not in the masters: Yes opens the account window with the name in capitals, in the
// debtors' group from the sales return and the creditors' from the purchase return.
TEST_F(ReturnCommands, ANewPartyFromTheNameBoxGoesToTheReturnsGroup)
{
    struct Case {
        const char* form;
        const char* group;
    };
    for (const Case& c : {Case{"FrmSalRetPhrm", "Sundry Debtors"}, Case{"FrmPurRetPhrm", "Sundry Creditors"}}) {
        SCOPED_TRACE(c.form);
        delete window_;
        window_ = nullptr;
        FrmRetPhrm* w = OpenShown(QString::fromLatin1(c.form));
        ASSERT_TRUE(w);
        ExpectNewQuestion(w);
        Press(Qt::Key_F8);
        boxes.Expect(QStringLiteral("There is no party with this name.\n Do you want to add new one?"), ui::vbYes);
        TypeInto(w->CmbParty, QStringLiteral("Dr. Mehta Clinic"));
        auto* account = qobject_cast<masters::frmActMst*>(shell::FormRegistry::global().Instance(QStringLiteral("frmActMst")));
        ASSERT_TRUE(account);
        EXPECT_EQ(account->txtActName->text(), QStringLiteral("DR. MEHTA CLINIC"));
        EXPECT_EQ(account->cmbGrp->currentText(), QString::fromLatin1(c.group));
        shell::FormRegistry::global().Unload(QStringLiteral("frmActMst"));
    }
}

// Keys on a line: the purchase return without a godown sends the focus to the godown list;
// the sales return takes nothing beyond the expiry of a medicine expired long ago, and nothing
// beyond the quantity until there is one.
TEST_F(ReturnCommands, KeysOnALineAreRefusedUntilItIsReady)
{
    delete window_;
    window_ = nullptr;
    FrmRetPhrm* p = PurchaseReturnOfB3();
    ASSERT_TRUE(p);
    p->show();
    p->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(p));
    p->CboGdn->setCurrentIndex(-1);
    ui::SetTag(p->CboGdn, QString());
    p->Fg->setFocus();
    boxes.Expect(QStringLiteral("Please select Godown."));
    KeyOn(p, 1, ReturnCol(p->Kind(), RetField::Qty), '3');
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Message"));
    EXPECT_FALSE(p->Fg->EditorOpen());
    QWidget* focus = QApplication::focusWidget();
    EXPECT_TRUE(focus && (focus == p->CboGdn || p->CboGdn->isAncestorOf(focus)));
    delete window_;
    window_ = nullptr;

    FrmRetPhrm* w = OpenShown(QStringLiteral("FrmSalRetPhrm"));
    ASSERT_TRUE(w);
    ExpectNewQuestion(w);
    Press(Qt::Key_F8);
    TypeField(w, 1, RetField::PrdCode, QStringLiteral("0101001"));
    ASSERT_EQ(w->Doc().bill.lines.size(), 1u);
    boxes.Expect(QStringLiteral("Quantity can not be zero."));
    KeyOn(w, 1, ReturnCol(w->Kind(), RetField::Rate), '4');
    EXPECT_FALSE(w->Fg->EditorOpen());

    // Expired five months before the return: nothing is credited, and nothing more is typed.
    w->Fg->SetRowCol(1, ReturnCol(w->Kind(), RetField::Expiry));
    QTest::keyClick(w->Fg, Qt::Key_Space);
    ASSERT_EQ(w->Fg->Editor(), w->Fg->DateEditor());
    w->Fg->DateEditor()->setDate(QDate(2009, 11, 30));
    QTest::keyClick(w->Fg->DateEditor(), Qt::Key_Return);
    EXPECT_EQ(Cell(w, 1, RetField::DiscRate), QStringLiteral("100.00"));
    EXPECT_EQ(Cell(w, 1, RetField::Amount), QStringLiteral("0.00"));
    boxes.Expect(QStringLiteral("Can't return. Medicine is expired before 3 month"));
    KeyOn(w, 1, ReturnCol(w->Kind(), RetField::Qty), '5');
    EXPECT_FALSE(w->Fg->EditorOpen());
}

// A godown changed under the lines: the sales return keeps them when their stock may leave the
// godown it came into (the stock column then shows the new godown's), and refuses when a later
// sale took it; the purchase return asks and drops them.
TEST_F(ReturnCommands, AGodownChangedUnderTheLines)
{
    master().Execute(QStringLiteral("insert into GdnMst (GdnId, NewId, GdnName) values (2, 1, 'Shop Store')"));
    const std::int32_t file1Id = SaveReturnOfTenIntoB2();
    FrmRetPhrm* w = ShowFromLedger(file1Id);
    ASSERT_TRUE(w);
    Password(QStringLiteral("Lock 7"));
    Press(Qt::Key_F2);
    ASSERT_TRUE(w->CmdSave->isEnabled());
    const auto chooseGodown = [&](const QString& name) {
        Active();
        w->CboGdn->setFocus();
        w->CboGdn->setCurrentIndex(w->CboGdn->findText(name));
        Press(Qt::Key_Tab);
    };
    // The stock column counts the product's batches in the godown: B1's opening 10 and the 10
    // returned into B2.
    EXPECT_EQ(Cell(w, 1, RetField::BalStk), QStringLiteral("20.00 TAB"));
    chooseGodown(QStringLiteral("Shop Store"));
    EXPECT_EQ(ui::Tag(w->CboGdn), QStringLiteral("2"));
    ASSERT_EQ(w->Doc().bill.lines.size(), 1u);
    EXPECT_EQ(Cell(w, 1, RetField::BalStk), QStringLiteral("0.00 TAB"));
    Press(Qt::Key_F7);
    boxes.Clear();

    // Sold again from the main godown: the goods may no longer leave it.
    Move(b2, 93, QDate(2010, 4, 20), 8);
    TypeInto(w->TxtDocPrefix, QStringLiteral("SR"));
    TypeInto(w->TxtDocNo, QStringLiteral("1"));
    Press(Qt::Key_F2);
    ASSERT_TRUE(w->CmdSave->isEnabled());
    boxes.Expect(QStringLiteral("Stock of batch No. B2 31/Dec/2012 will go negative."));
    boxes.Expect(QStringLiteral("Can't Change. Some Transactions are using this entry."));
    chooseGodown(QStringLiteral("Shop Store"));
    EXPECT_EQ(ui::Tag(w->CboGdn), QStringLiteral("1"));
    EXPECT_EQ(w->CboGdn->currentText(), w->CboGdn->itemText(w->CboGdn->findData(1)));
    EXPECT_EQ(w->Doc().bill.lines.size(), 1u);

    delete window_;
    window_ = nullptr;
    FrmRetPhrm* p = PurchaseReturnOfB3();
    ASSERT_TRUE(p);
    w = p;
    p->show();
    boxes.Expect(QStringLiteral("Changing godown will remove all selected products.Do You want to proceed?"), ui::vbYes);
    chooseGodown(QStringLiteral("Shop Store"));
    EXPECT_TRUE(p->Doc().bill.lines.empty());
}

// Up and Down step through the returns of the prefix typed, each kind naming the end of its
// series in its own words; F9 finds a return through the search list.
TEST_F(ReturnCommands, TheSeriesIsSteppedAndSearched)
{
    struct Case {
        const ReturnKind* kind;
        const char* prefix;
        const char* last;
        const char* first;
    };
    const Case cases[] = {
        {&SalesReturnKind(), "SR", "Last document of the series", "First document of the series"},
        {&PurchaseReturnKind(), "PR", "Last Bill of the series", "First Bill of the series"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind->caption);
        for (int no : {1, 2}) {
            ReturnDoc d = Return(*c.kind, QDate(2010, 4, 10), kParty,
                                 {ProductLine(2, QStringLiteral("COTTON ROLL"), QStringLiteral("0"), no, 10)});
            d.bill.header.docPref = QString::fromLatin1(c.prefix);
            d.bill.header.docNo = no;
            ASSERT_TRUE(SaveReturn(d, {}, options));
        }
        delete window_;
        window_ = nullptr;
        FrmRetPhrm* w = OpenShown(QString::fromLatin1(c.kind->formName));
        ASSERT_TRUE(w);
        TypeInto(w->TxtDocPrefix, QString::fromLatin1(c.prefix));
        const auto shownNo = [&] { return w->lngTrnId > 0 ? w->TxtDocNo->text() : QString(); };
        w->cmdUp->click();
        EXPECT_EQ(shownNo(), QStringLiteral("1"));
        EXPECT_EQ(w->Doc().bill.lines.size(), 1u);
        w->cmdUp->click();
        EXPECT_EQ(shownNo(), QStringLiteral("2"));
        EXPECT_EQ(w->LblNet->text(), QStringLiteral("20.00"));
        boxes.Expect(QString::fromLatin1(c.last));
        w->cmdUp->click();
        EXPECT_EQ(shownNo(), QStringLiteral("2"));
        w->cmdDown->click();
        EXPECT_EQ(shownNo(), QStringLiteral("1"));
        boxes.Expect(QString::fromLatin1(c.first));
        w->cmdDown->click();
        EXPECT_EQ(shownNo(), QStringLiteral("1"));
        EXPECT_TRUE(w->CmdEdit->isEnabled());
        EXPECT_FALSE(w->CmdSave->isEnabled());

        // F9: the second return picked from the list.
        const QString second = QString::fromLatin1(c.prefix) + QLatin1Char('2');
        dialogs.On<frmSrchPhrmDoc>(QStringLiteral("frmSrchPhrmDoc"), [second](frmSrchPhrmDoc& list) {
            for (int i = 0; i < list.lvwDoc->topLevelItemCount(); ++i)
                if (list.lvwDoc->topLevelItem(i)->text(0) == second)
                    list.lvwDoc->setCurrentItem(list.lvwDoc->topLevelItem(i));
            list.lvwDoc->setFocus();
            QTest::keyClick(list.lvwDoc, Qt::Key_Return);
        });
        Press(Qt::Key_F9);
        EXPECT_EQ(shownNo(), QStringLiteral("2"));
        EXPECT_EQ(w->LblNet->text(), QStringLiteral("20.00"));
    }
}
