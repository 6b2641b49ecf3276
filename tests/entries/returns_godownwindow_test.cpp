// The purchase return and the delivery challan with a godown per line, typed through their
// windows: the godown chosen on a line opens the godown's batch list, the line takes the
// batch's whole balance at its MRP, the save posts (return) or only moves stock (challan), and
// a batch another window took meanwhile refuses the save.

#include "entries/challan/ChallanSave.h"
#include "entries/document/frmPhrmQtyDG.h"
#include "returns_window_fixture.h"
#include "shell/frame/DrillDownHandOver.h"
#include "support/Windows.h"

using entries::frmPhrmQtyDG;

namespace {

class GodownLineWindow : public ReturnWindow {
protected:
    void SetUp() override
    {
        ReturnWindow::SetUp();
        master().Execute(QStringLiteral("update GdnMst set GdnName = 'MAIN', NewId = 1, LocId = 1 where GdnId = 1"));
        master().Execute(QStringLiteral("insert into GdnMst (GdnId, NewId, GdnName, LocId) values (2, 1, 'G2', 1)"));
        year().Execute(QStringLiteral("update PrdEntDet set MRPRate = 12 where PrdEntId = ?"), {b3});
    }

    // A new document of the window dated 10-Jun for the supplier.
    FrmRetPhrm* Begin(const char* form, const char* prefix)
    {
        FrmRetPhrm* w = Open(QString::fromLatin1(form));
        if (!w)
            return nullptr;
        ExpectNewQuestion(w);
        w->CmdNew->click();
        w->TxtDocPrefix->setText(QString::fromLatin1(prefix));
        w->TxtDocNo->setText(QStringLiteral("1"));
        w->DTPDate->setDate(QDate(2010, 6, 10));
        w->DTPDueDate->setDate(QDate(2010, 6, 10));
        ui::SetTag(w->TxtParty, QString::number(kSupplier));
        return w;
    }

    // The picker takes batch B3 (listed rows noted as "batch qty rate"); or cancels.
    void PickB3(QStringList* listed = nullptr, bool cancel = false)
    {
        dialogs.On<frmPhrmQtyDG>(QStringLiteral("frmPhrmQtyDG"), [listed, cancel](frmPhrmQtyDG& p) {
            for (int i = 0; i < p.lvwClrQty->topLevelItemCount(); ++i) {
                QTreeWidgetItem* item = p.lvwClrQty->topLevelItem(i);
                if (listed)
                    *listed << item->text(0) + QLatin1Char(' ') + item->text(2) + QLatin1Char(' ') + item->text(3);
                if (item->text(0) == QLatin1String("B3"))
                    p.lvwClrQty->setCurrentItem(item);
            }
            (cancel ? p.cmdCancel : p.cmdOk)->click();
        });
    }

    // Product 1 on row `row` by its code, then godown MAIN with B3 from the picker.
    void LineOfB3(FrmRetPhrm* w, int row, QStringList* listed = nullptr)
    {
        TypeCell(w, row, 1, QStringLiteral("0101001"));
        PickB3(listed);
        TypeCell(w, row, 3, QStringLiteral("MAIN"));
    }

    int Col(FrmRetPhrm* w, RetField f) const { return ReturnCol(w->Kind(), f); }
};

TEST_F(GodownLineWindow, APurchaseReturnTakesItsBatchFromTheLinesGodownAndPosts)
{
    FrmRetPhrm* w = Begin("FrmPurRetPhrmDG", "PR");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Purchase Return"));
    EXPECT_EQ(w->Fg->Cols(), 22);
    EXPECT_EQ(w->Fg->TextMatrix(0, 3), QStringLiteral("Godown             "));
    EXPECT_TRUE(w->CboGdn->isHidden());

    QStringList listed;
    LineOfB3(w, 1, &listed);
    EXPECT_EQ(listed, (QStringList{"B1 10.00 0.00", "B3 90.00 12.00"}));   // the year-end stock of MAIN
    ASSERT_EQ(w->Doc().bill.lines.size(), 1u);
    EXPECT_EQ(w->Fg->TextMatrix(1, 3), QStringLiteral("MAIN"));
    EXPECT_EQ(w->Fg->TextMatrix(1, 4), QStringLiteral("B3"));
    EXPECT_EQ(w->Fg->TextMatrix(1, Col(w, RetField::Qty)), QStringLiteral("90"));
    EXPECT_EQ(w->Fg->TextMatrix(1, Col(w, RetField::Rate)), QStringLiteral("12.00"));
    EXPECT_EQ(w->Fg->TextMatrix(1, Col(w, RetField::GdnId)), QStringLiteral("1"));

    boxes.Expect(QStringLiteral("This is more than balance quantity!"));
    TypeCell(w, 1, Col(w, RetField::Qty), QStringLiteral("91"));
    EXPECT_DOUBLE_EQ(w->Doc().bill.lines[0].qty, 90);
    TypeCell(w, 1, Col(w, RetField::Qty), QStringLiteral("10"));
    TypeCell(w, 1, Col(w, RetField::DiscVal), QStringLiteral("12"));   // 10 % of 120
    TypeCell(w, 1, Col(w, RetField::STaxRate), QStringLiteral("5"));   // on 108
    EXPECT_EQ(w->Fg->TextMatrix(1, Col(w, RetField::DiscRate)), QStringLiteral("10.00"));
    EXPECT_EQ(w->Fg->TextMatrix(1, Col(w, RetField::TotAmt)), QStringLiteral("113.40"));
    EXPECT_EQ(w->LblNet->text(), QStringLiteral("113.40"));
    testsupport::SavePicture(w, QStringLiteral("FrmPurRetPhrmDG"));

    // The same batch again on a second line: the picker refuses it, Cancel drops the line.
    TypeCell(w, 2, 1, QStringLiteral("0101001"));
    dialogs.On<frmPhrmQtyDG>(QStringLiteral("frmPhrmQtyDG"), [this](frmPhrmQtyDG& p) {
        boxes.Expect(QStringLiteral("Product with same Batch No & expiry date already selected."));
        p.lvwClrQty->setCurrentItem(p.lvwClrQty->findItems(QStringLiteral("B3"), Qt::MatchExactly).value(0));
        p.cmdOk->click();
        p.cmdCancel->click();
    });
    TypeCell(w, 2, 3, QStringLiteral("MAIN"));
    EXPECT_EQ(w->Doc().bill.lines.size(), 1u);

    w->CmdSave_Click();
    ASSERT_TRUE(w->Saved());
    EXPECT_EQ(Row(QStringLiteral("select DocId, GdnId from SP where DocId = 97")), (QStringList{"97", "1"}));
    EXPECT_EQ(Row(QStringLiteral("select ActId, ActEffect, DocAmt from File1")), (QStringList{"41", "1", "113.40"}));
    EXPECT_EQ(Row(QStringLiteral("select ActId, ActEffect, Amt from File2")), (QStringList{"3", "2", "113.40"}));
    EXPECT_EQ(Row(QStringLiteral("select PGdnId, ExRate, ExPUnit from SPDet")), (QStringList{"1", "5.00", "5.40"}));
    EXPECT_EQ(Row(QStringLiteral("select BasQty, GdnId, PrdEntId from PrdEntDet where DocId = 97")),
              (QStringList{"10.00", "1", QString::number(b3)}));
}

TEST_F(GodownLineWindow, ALineNeedsItsGodownAndACancelledPickerRemovesIt)
{
    FrmRetPhrm* w = Begin("FrmPurRetPhrmDG", "PR");
    ASSERT_NE(w, nullptr);
    // A batch product whose picker is cancelled goes.
    TypeCell(w, 1, 1, QStringLiteral("0101001"));
    PickB3(nullptr, true);
    TypeCell(w, 1, 3, QStringLiteral("MAIN"));
    EXPECT_TRUE(w->Doc().bill.lines.empty());
    // The cotton roll (no batch) without a godown: no quantity is typed.
    TypeCell(w, 1, 1, QStringLiteral("0101002"));
    ASSERT_EQ(w->Doc().bill.lines.size(), 1u);
    EXPECT_EQ(w->Fg->TextMatrix(1, Col(w, RetField::Qty)), QStringLiteral("1"));
    boxes.Expect(QStringLiteral("Enter godown of the product."));
    KeyOn(w, 1, Col(w, RetField::Qty), Qt::Key_5);
    // A godown not in the master is refused; MAIN is taken.
    boxes.Expect(QStringLiteral("Godwn not found in the master."));
    TypeCell(w, 1, 3, QStringLiteral("NOWHERE"));
    w->Fg->CancelEdit();
    EXPECT_EQ(w->Doc().bill.lines[0].gdnId, 0);
    TypeCell(w, 1, 3, QStringLiteral("main"));
    EXPECT_EQ(w->Doc().bill.lines[0].gdnId, 1);
    EXPECT_EQ(w->Fg->TextMatrix(1, 3), QStringLiteral("MAIN"));
    // Its code emptied: the line goes without a question.
    w->Fg->SetRowCol(1, 1);
    QTest::keyClick(w->Fg, Qt::Key_Space);
    QTest::keyClick(w->Fg->Editor(), Qt::Key_Backspace);
    QTest::keyClick(w->Fg->Editor(), Qt::Key_Return);
    EXPECT_TRUE(w->Doc().bill.lines.empty());
    EXPECT_EQ(w->Fg->Rows(), 2);
}

TEST_F(GodownLineWindow, AUnitChangeRestatesTheBatchBalanceAndRate)
{
    FrmRetPhrm* w = Begin("FrmPurRetPhrmDG", "PR");
    ASSERT_NE(w, nullptr);
    LineOfB3(w, 1);
    TypeCell(w, 1, Col(w, RetField::Unit), QStringLiteral("STRIP"));
    ASSERT_EQ(w->Doc().bill.lines.size(), 1u);
    EXPECT_DOUBLE_EQ(w->Doc().bill.lines[0].qty, 9);
    EXPECT_EQ(w->Fg->TextMatrix(1, Col(w, RetField::Rate)), QStringLiteral("120.00"));
    boxes.Expect(QStringLiteral("This is more than balance quantity!"));
    TypeCell(w, 1, Col(w, RetField::Qty), QStringLiteral("10"));
    EXPECT_DOUBLE_EQ(w->Doc().bill.lines[0].qty, 9);
}

TEST_F(GodownLineWindow, AChallanRefusesABatchAnotherWindowTookAndThenLocksOnceBilled)
{
    FrmRetPhrm* w = Begin("FrmDCPhrmDG", "DC");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Delivery Challan"));
    LineOfB3(w, 1);
    TypeCell(w, 1, Col(w, RetField::Qty), QStringLiteral("40"));

    // Meanwhile another computer sends 15 of B3 from MAIN on a challan of its own: of the 50
    // MAIN holds on 10-Jun, 35 are left.
    entries::ReturnDoc other = Return(entries::ChallanDGKind(), QDate(2010, 6, 10), kSupplier, {});
    entries::SalesLine l = w->Doc().bill.lines[0];
    l.qty = 15;
    other.bill.lines = {l};
    other.bill.header.docNo = 7;
    entries::CalcTotals(other, options);
    const auto saved = entries::SaveChallan(other.bill, {}, options, {});
    ASSERT_TRUE(saved) << saved.refusal().text.toStdString();

    boxes.Expect(QStringLiteral("Product Quantity is more than balance quantity"));
    w->CmdSave_Click();
    EXPECT_FALSE(w->Saved());
    EXPECT_EQ(Count(QStringLiteral("SP"), QStringLiteral("DocId = 95")), 1);

    TypeCell(w, 1, Col(w, RetField::Qty), QStringLiteral("35"));
    w->TxtDestination->setText(QStringLiteral("PUNE ROAD"));
    w->CmbFrieghtType->setCurrentIndex(1);
    w->TxtFrieghtValue->setText(QStringLiteral("25"));
    w->CmdSave_Click();
    ASSERT_TRUE(w->Saved());
    const std::int32_t spId = w->lngTemp;
    EXPECT_EQ(Count(QStringLiteral("File1")), 0);
    EXPECT_EQ(Row(QStringLiteral("select count(*), min(EngnId) from MdlsDefM where MdlFrTrnId = ?"), {spId}),
              (QStringList{"1", "2"}));
    EXPECT_EQ(Row(QStringLiteral("select BasQty, GdnId from PrdEntDet where SPId = ?"), {spId}),
              (QStringList{"35.00", "1"}));

    // Shown again: the line's godown and its balance with the challan's own 35 counted back.
    delete window_;
    shell::DrillDownHandOver::Get().lngCallTrnId = spId;
    w = Open(QStringLiteral("FrmDCPhrmDG"));
    shell::DrillDownHandOver::Get().lngCallTrnId = 0;
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->lngTrnId, spId);
    EXPECT_EQ(w->Fg->TextMatrix(1, 3), QStringLiteral("MAIN"));
    EXPECT_DOUBLE_EQ(w->Doc().bill.lines[0].batchBal, 35);
    EXPECT_EQ(Row(QStringLiteral("select Destination, FreightType, FreightVal from SP where SPId = ?"), {spId}),
              (QStringList{"PUNE ROAD", "2", "25.00"}));
    EXPECT_EQ(w->TxtDestination->text(), QStringLiteral("PUNE ROAD"));
    EXPECT_EQ(w->CmbFrieghtType->currentText(), QStringLiteral("Paid"));

    // An invoice takes it: Edit and Delete are refused.
    year().Execute(QStringLiteral("insert into SP (SPId, DocPref, DocNo, NewId, OldId, DocId, DocDate) values "
                                  "(900, 'S', 12, 1, 1, 1, '2010-06-11')"));
    year().Execute(QStringLiteral("update SP set LinkId = 900 where SPId = ?"), {spId});
    Password(QStringLiteral("Lock 7"));
    boxes.Expect(QStringLiteral("Can't Edit/Update. Sales bill 'S12 Dated 11-06-2010' is prepared using this challan."));
    w->CmdEdit->click();
    Password(QStringLiteral("Lock 7"));
    boxes.Expect(QStringLiteral("Can't Delete. Sales bill 'S12 Dated 11-06-2010' is prepared using this challan."));
    w->CmdDelete->click();
    EXPECT_EQ(Count(QStringLiteral("SP"), QStringLiteral("DocId = 95")), 2);
}


// The challan typed by keys alone: the prefix and F8 begin it, the party by its code, the
// product by its code, the godown by name with Enter on the batch list, the quantity, F6.
TEST_F(GodownLineWindow, AChallanIsTypedWithTheKeyboard)
{
    FrmRetPhrm* w = OpenShown(QStringLiteral("FrmDCPhrmDG"));
    ASSERT_NE(w, nullptr);
    TypeInto(w->TxtDocPrefix, QStringLiteral("DC"));
    ExpectNewQuestion(w);
    Press(Qt::Key_F8);
    TypeInto(w->DTPDate, QStringLiteral("10062010"));
    EXPECT_EQ(w->DTPDate->date(), QDate(2010, 6, 10));
    TypeInto(w->TxtParty, QStringLiteral("ds01"));
    EXPECT_EQ(w->CmbParty->currentText(), QStringLiteral("D'Souza Traders"));
    TypeInto(w->TxtDueDays, QStringLiteral("7"));
    EXPECT_EQ(w->DTPDueDate->date(), QDate(2010, 6, 17));
    TypeField(w, 1, RetField::PrdCode, QStringLiteral("0101001"));
    dialogs.On<frmPhrmQtyDG>(QStringLiteral("frmPhrmQtyDG"), [](frmPhrmQtyDG& p) {
        QTest::keyClick(p.lvwClrQty, Qt::Key_Down);   // B1 first, then B3 (as stored)
        QTest::keyClick(p.lvwClrQty, Qt::Key_Return);
    });
    TypeField(w, 1, RetField::Godown, QStringLiteral("MAIN"));
    ASSERT_EQ(w->Doc().bill.lines.size(), 1u);
    EXPECT_EQ(Cell(w, 1, RetField::Batch), QStringLiteral("B3"));
    TypeField(w, 1, RetField::Qty, QStringLiteral("4"));
    EXPECT_EQ(w->LblNet->text(), QStringLiteral("48.00"));
    Press(Qt::Key_F6);
    ASSERT_TRUE(w->Saved());
    EXPECT_EQ(Row(QStringLiteral("select DocPref, DocNo, Act1Id, GdnId from SP where DocId = 95")),
              (QStringList{"DC", "1", "31", "1"}));
    EXPECT_EQ(Row(QStringLiteral("select sum(BasQty) from PrdEntDet where DocId = 95")), QStringList{"4.00"});
}

} // namespace
