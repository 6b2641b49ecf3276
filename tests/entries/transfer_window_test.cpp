// The transfer window as a user drives it: T/1 typed by keys with its batch from the picker,
// the balance refusal, the rates the line takes and the pair saved; the sides refused when
// equal; a saved transfer shown by its number, edited and saved again unchanged, deleted
// behind the gate, and its delete refused once the goods have left the to godown.

#include "entries/RegisterForms.h"
#include "entries/document/EntryWindow.h"
#include "entries/document/WindowSteps.h"
#include "entries/document/frmPhrmQtyNew.h"
#include "entries/transfer/FrmGdn191.h"
#include "platform/sys/PasswordHash.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Tag.h"
#include "printing/PrintHandOver.h"
#include "printing/bill/RptPhrmBill.h"
#include "support/Windows.h"
#include "shell/frame/FormRegistry.h"
#include "shell/frmEdtDelPass.h"
#include "support/ScriptedDialogs.h"
#include "transfer_fixture.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace entries;

namespace {

const QString kTrfAddNew = QStringLiteral("Do you want to add new Transfer?");

} // namespace

class TransferWindow : public TransferDb {
protected:
    void SetUp() override
    {
        TransferDb::SetUp();
        master().Execute(QStringLiteral("insert into GdnMst (GdnId, NewId, GdnName, LocId) values (2, 1, 'G2', 1)"));
        master().Execute(QStringLiteral("update GdnMst set GdnName = 'G1' where GdnId = 1"));
        master().Execute(QStringLiteral("insert into CostMst (CostId, NewId, LocId, CostName) values (2, 1, 1, 'C2')"));
        master().Execute(QStringLiteral("update CostMst set CostName = 'C1' where CostId = 1"));
        entries::RegisterForms(forms);
        dialogs.On(QStringLiteral("FrmBilAdjDoc"), [](QDialog& shown) {
            shown.findChild<QPushButton*>(QStringLiteral("CmdSaveClose"))->click();
        });
        App::state().cnSystem.Execute(QStringLiteral("update NewMst set EdtDelPass = ? where NewId = 1"),
                                      {sys::HashPassword(QStringLiteral("Lock 7"))});
        dialogs.On<shell::frmEdtDelPass>(QStringLiteral("frmEdtDelPass"), [](shell::frmEdtDelPass& box) {
            box.txtPassword->setText(QStringLiteral("Lock 7"));
            box.cmdOK->click();
        });
    }
    void TearDown() override
    {
        delete window_;
        TransferDb::TearDown();
    }

    FrmGdn191* Open()
    {
        window_ = qobject_cast<FrmGdn191*>(forms.Open(shell::OpenRequest(QStringLiteral("FrmGdn191"))));
        return window_;
    }
    static void Choose(QComboBox* box, const QString& text)
    {
        box->setCurrentIndex(box->findText(text));
    }
    // A side: its account by tag (as the code box leaves it), its cost centre and godown.
    static void Side(FrmGdn191* w, bool from, std::int32_t actId, const QString& cost, const QString& gdn)
    {
        ui::SetTag(from ? w->TxtFrParty : w->TxtToParty, QString::number(actId));
        Choose(from ? w->CboFrCost : w->CboToCost, cost);
        Choose(from ? w->CboFrGdn : w->CboToGdn, gdn);
    }
    // New T/<next> dated 10 June, G1/C1/A to G2/C2/B.
    void NewT(FrmGdn191* w)
    {
        w->TxtDocPrefix->setText(QStringLiteral("T"));
        boxes.Expect(kTrfAddNew, ui::vbYes);
        w->CmdNew->click();
        w->DTPDate->setDate(QDate(2010, 6, 10));
        Side(w, true, kA, QStringLiteral("C1"), QStringLiteral("G1"));
        Side(w, false, kB, QStringLiteral("C2"), QStringLiteral("G2"));
    }
    // The picker takes the batch of that number, and notes what it listed.
    void PickerTakes(const QString& batch)
    {
        dialogs.On<frmPhrmQtyNew>(QStringLiteral("frmPhrmQtyNew"), [this, batch](frmPhrmQtyNew& p) {
            listed.clear();
            for (int i = 0; i < p.lvwClrQty->topLevelItemCount(); ++i) {
                QTreeWidgetItem* item = p.lvwClrQty->topLevelItem(i);
                listed << item->text(0) + QLatin1Char(' ') + item->text(2);
                if (item->text(0) == batch)
                    p.lvwClrQty->setCurrentItem(item);
            }
            if (batch.isEmpty())
                p.cmdCancel->click();
            else
                p.cmdOk->click();
        });
    }
    // Keys typed on a cell: the first opens its editor, the rest go into it, then Enter.
    static void TypeCell(FrmGdn191* w, int row, TrfCol col, const QString& text)
    {
        w->FG->CancelEdit();
        w->FG->SetRowCol(row, int(col));
        for (const QChar ch : text)
            QTest::keyClick(w->FG->EditorOpen() ? w->FG->Editor() : static_cast<QWidget*>(w->FG), ch.toLatin1());
        QTest::keyClick(w->FG->EditorOpen() ? w->FG->Editor() : static_cast<QWidget*>(w->FG), Qt::Key_Return);
    }
    static QString Cell(FrmGdn191* w, int row, TrfCol col) { return w->FG->TextMatrix(row, int(col)); }

    // T/1 as the first test of the issue types it: P by name, batch B1, 20 TAB.
    FrmGdn191* TypedT1()
    {
        FrmGdn191* w = Open();
        if (!w)
            return nullptr;
        NewT(w);
        PickerTakes(QStringLiteral("B1"));
        TypeCell(w, 1, TrfCol::PrdName, QStringLiteral("P"));
        TypeCell(w, 1, TrfCol::Qty, QStringLiteral("20"));
        return w;
    }

    shell::FormRegistry forms;
    ScriptedDialogs dialogs;
    FrmGdn191* window_ = nullptr;
    QStringList listed;
};

TEST_F(TransferWindow, T1IsTypedByKeysAndSavedAsThePair)
{
    FrmGdn191* w = Open();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Inter Cost Center Transfer"));
    NewT(w);
    EXPECT_EQ(w->TxtDocNo->text(), QStringLiteral("1"));
    PickerTakes(QStringLiteral("B1"));
    TypeCell(w, 1, TrfCol::PrdName, QStringLiteral("P"));
    // What B1 may give on 10 June: the 50 of 1 July are not there yet.
    EXPECT_EQ(listed, QStringList{QStringLiteral("B1 60.00")});
    ASSERT_EQ(w->Doc().lines.size(), 1u);
    EXPECT_EQ(Cell(w, 1, TrfCol::Batch), QStringLiteral("B1"));
    EXPECT_EQ(Cell(w, 1, TrfCol::Qty), QStringLiteral("60"));

    boxes.Expect(QStringLiteral("This is more than balance quantity!"));
    TypeCell(w, 1, TrfCol::Qty, QStringLiteral("80"));
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Validation message"));
    w->FG->CancelEdit();
    TypeCell(w, 1, TrfCol::Qty, QStringLiteral("20"));
    EXPECT_EQ(Cell(w, 1, TrfCol::Qty), QStringLiteral("20"));
    EXPECT_EQ(Cell(w, 1, TrfCol::Rate), QStringLiteral("25.00"));
    EXPECT_EQ(Cell(w, 1, TrfCol::Amount), QStringLiteral("500.00"));
    EXPECT_EQ(Cell(w, 1, TrfCol::StockistRate), QStringLiteral("18.00"));
    EXPECT_EQ(Cell(w, 1, TrfCol::RetailRate), QStringLiteral("21.00"));
    EXPECT_EQ(w->LblNet->text(), QStringLiteral("500.00"));
    testsupport::SavePicture(w, QStringLiteral("FrmGdn191"));

    w->cmdSave->click();
    EXPECT_TRUE(w->blnSaveOk);
    // Each side's account had its bill-wise window, before the save.
    EXPECT_EQ(dialogs.Shown().count(QStringLiteral("FrmBilAdjDoc")), 2);
    EXPECT_EQ(Row(QStringLiteral("select count(*), sum(case when ActEffect = '1' then Amt else -Amt end) from (select "
                                 "ActEffect, DocAmt as Amt from File1 union all select ActEffect, Amt from File2)")),
              (QStringList{"4", "0.00"}));
    EXPECT_EQ(Row(QStringLiteral("select GdnId, CostId, Act1Id, Grp2Id, Act2Id, DocPref, DocNo from SP where DocId = 191")),
              (QStringList{"1", "1", QString::number(kA), "6", "2", "T", "1"}));
    EXPECT_EQ(Row(QStringLiteral("select GdnId, CostId, Act1Id, Grp2Id, Act2Id, DocPref, DocNo from SP where DocId = 192")),
              (QStringList{"2", "2", QString::number(kB), "7", "3", "T", "1"}));
    EXPECT_EQ(Count(QStringLiteral("MdlsDefM")), 4);
    EXPECT_EQ(Count(QStringLiteral("PrdEntDet"), QStringLiteral("DocId = 191 And GdnId = 1 And BasQty = 20")), 1);
    EXPECT_EQ(Count(QStringLiteral("PrdEntDet"), QStringLiteral("DocId = 192 And GdnId = 2 And BasQty = 20")), 1);
    EXPECT_DOUBLE_EQ(BatchIn(b1, 1), 40);
    EXPECT_DOUBLE_EQ(BatchIn(b1, 2), 20);
    // The window is empty again, ready for the next transfer.
    EXPECT_TRUE(w->Doc().lines.empty());
    EXPECT_EQ(w->lngTrnId, 0);
    EXPECT_GT(w->lngTemp, 0);
}

// Keys on the grid refused before an editor opens, and a picker left without a batch.
TEST_F(TransferWindow, GridRefusesKeysAndDropsALineWithoutBatch)
{
    FrmGdn191* w = Open();
    ASSERT_TRUE(w);
    NewT(w);
    // Without a from godown no key reaches a cell.
    w->CboFrGdn->setCurrentIndex(-1);
    w->CboFrGdn->setEditText(QString());
    boxes.Expect(QStringLiteral("Please select Godown."));
    TypeCell(w, 1, TrfCol::PrdCode, QStringLiteral("0"));
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Message"));
    EXPECT_TRUE(w->Doc().lines.empty());
    Choose(w->CboFrGdn, QStringLiteral("G1"));
    boxes.Expect(QStringLiteral("Please select the product first."));
    TypeCell(w, 1, TrfCol::Qty, QStringLiteral("5"));
    EXPECT_FALSE(w->FG->EditorOpen());

    PickerTakes(QString());
    TypeCell(w, 1, TrfCol::PrdName, QStringLiteral("P"));
    EXPECT_TRUE(w->Doc().lines.empty());
    EXPECT_EQ(Cell(w, 1, TrfCol::PrdName), QString());

    PickerTakes(QStringLiteral("B1"));
    TypeCell(w, 1, TrfCol::PrdName, QStringLiteral("P"));
    TypeCell(w, 1, TrfCol::Qty, QStringLiteral("10"));
    // An amount typed sets the rate to the paisa; the amount follows from it.
    TypeCell(w, 1, TrfCol::Amount, QStringLiteral("100"));
    EXPECT_EQ(Cell(w, 1, TrfCol::Rate), QStringLiteral("10.00"));
    TypeCell(w, 1, TrfCol::Amount, QStringLiteral("33.33"));
    EXPECT_EQ(Cell(w, 1, TrfCol::Rate), QStringLiteral("3.33"));
    EXPECT_EQ(Cell(w, 1, TrfCol::Amount), QStringLiteral("33.30"));
    // The batch cells of a batch line take no keys.
    TypeCell(w, 1, TrfCol::Batch, QStringLiteral("X"));
    EXPECT_EQ(Cell(w, 1, TrfCol::Batch), QStringLiteral("B1"));

    // The same batch on a second line is refused by the picker, which stays open until told.
    int shown = 0;
    dialogs.On<frmPhrmQtyNew>(QStringLiteral("frmPhrmQtyNew"), [&shown](frmPhrmQtyNew& p) {
        ++shown;
        p.lvwClrQty->setCurrentItem(p.lvwClrQty->topLevelItem(0));
        p.cmdOk->click();
        p.cmdCancel->click();
    });
    boxes.Expect(QStringLiteral("Product with same Batch No & expiry date already selected."));
    TypeCell(w, 2, TrfCol::PrdName, QStringLiteral("P"));
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(w->Doc().lines.size(), 1u);

    // Delete on a line asks first (No the default).
    boxes.Expect(QStringLiteral("Are you sure to delete the product?"), ui::vbYes);
    w->FG->CancelEdit();
    w->FG->SetRowCol(1, int(TrfCol::PrdName));
    QTest::keyClick(w->FG, Qt::Key_Delete);
    EXPECT_TRUE(w->Doc().lines.empty());
    EXPECT_EQ(w->LblNet->text(), QString());
}

// Each pair of equal sides is refused with its box, and nothing is written.
TEST_F(TransferWindow, EqualSidesAreRefused)
{
    struct Case {
        const char* name;
        std::int32_t toAct;
        const char* toCost;
        const char* toGdn;
        const char* text;
    };
    const Case cases[] = {
        {"same godown", kB, "C2", "G1", "'To Godown' can not be same as 'From Godown'."},
        {"same cost centre", kB, "C1", "G2", "'To Cost Center' can not be same as 'From Cost Center'."},
        {"same account", kA, "C2", "G2", "'To Cost Center Account' can not be same as 'From Cost Center Account'."},
    };
    FrmGdn191* w = TypedT1();
    ASSERT_TRUE(w);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Side(w, false, c.toAct, QString::fromLatin1(c.toCost), QString::fromLatin1(c.toGdn));
        boxes.Expect(QString::fromLatin1(c.text));
        w->cmdSave->click();
        EXPECT_FALSE(w->blnSaveOk);
        EXPECT_EQ(Count(QStringLiteral("SP")), 0 + Count(QStringLiteral("SP"), QStringLiteral("DocId = 92")));
        EXPECT_EQ(w->Doc().lines.size(), 1u);   // what was typed stays
    }
}

// A saved transfer shown by its number, opened for editing and saved again unchanged; then
// deleted behind the gate, which gives the batch back to the from godown.
TEST_F(TransferWindow, ShownEditedUnchangedAndDeleted)
{
    FrmGdn191* w = TypedT1();
    ASSERT_TRUE(w);
    w->cmdSave->click();
    ASSERT_TRUE(w->blnSaveOk);
    const std::int32_t saved = w->lngTemp;

    w->TxtDocPrefix->setText(QStringLiteral("T"));
    w->TxtDocNo->setText(QStringLiteral("1"));
    ASSERT_TRUE(w->Entry().NumberEntered());
    EXPECT_EQ(w->lngTrnId, saved);
    EXPECT_EQ(w->CboToGdn->currentText(), QStringLiteral("G2"));
    EXPECT_EQ(w->CboFrCost->currentText(), QStringLiteral("C1"));
    EXPECT_EQ(Cell(w, 1, TrfCol::Qty), QStringLiteral("20"));
    EXPECT_EQ(Cell(w, 1, TrfCol::StockistRate), QStringLiteral("18.00"));
    EXPECT_EQ(w->LblNet->text(), QStringLiteral("500.00"));
    EXPECT_TRUE(w->CmdEdit->isEnabled());

    // The loaded line may take its own 20 again, and all 60 B1 held on the date.
    w->CmdEdit->click();
    ASSERT_EQ(w->Entry().Mode(), EntryMode::Edit);
    TypeCell(w, 1, TrfCol::Qty, QStringLiteral("60"));
    EXPECT_EQ(Cell(w, 1, TrfCol::Qty), QStringLiteral("60"));
    TypeCell(w, 1, TrfCol::Qty, QStringLiteral("20"));
    w->cmdSave->click();
    EXPECT_TRUE(w->blnSaveOk);
    EXPECT_EQ(Count(QStringLiteral("SP"), QStringLiteral("DocId in (191, 192)")), 2);
    EXPECT_DOUBLE_EQ(BatchIn(b1, 1), 40);

    w->TxtDocPrefix->setText(QStringLiteral("T"));
    w->TxtDocNo->setText(QStringLiteral("1"));
    ASSERT_TRUE(w->Entry().NumberEntered());
    boxes.Expect(QStringLiteral("Are you sure to delete the bill?"), ui::vbYes);
    w->CmdDelete->click();
    EXPECT_EQ(Count(QStringLiteral("SP"), QStringLiteral("DocId in (191, 192)")), 0);
    EXPECT_EQ(Count(QStringLiteral("PrdEntDet"), QStringLiteral("DocId in (191, 192)")), 0);
    EXPECT_EQ(Count(QStringLiteral("MdlsDefM")), 0);
    EXPECT_DOUBLE_EQ(BatchIn(b1, 1), 60);
}

// Once 15 of B1 have been sold from the to godown the delete is refused and nothing goes.
TEST_F(TransferWindow, DeleteRefusedWhenTheGoodsLeftTheToGodown)
{
    FrmGdn191* w = TypedT1();
    ASSERT_TRUE(w);
    w->cmdSave->click();
    ASSERT_TRUE(w->blnSaveOk);
    Purchase(kP, b1, QDate(2010, 6, 12), 15, 93, 2, 2);

    w->TxtDocPrefix->setText(QStringLiteral("T"));
    w->TxtDocNo->setText(QStringLiteral("1"));
    ASSERT_TRUE(w->Entry().NumberEntered());
    boxes.Expect(QStringLiteral("Are you sure to delete the bill?"), ui::vbYes);
    boxes.AnswerDefault();   // the batch's own box
    boxes.Expect(QStringLiteral("Can't Delete. Some Transactions are using this entry."));
    w->CmdDelete->click();
    EXPECT_EQ(Count(QStringLiteral("SP"), QStringLiteral("DocId in (191, 192)")), 2);
    EXPECT_DOUBLE_EQ(BatchIn(b1, 1), 40);
}

// P by its code in any case, then its unit changed to a strip of 10: the batch's quantity, rate
// and MRP follow the unit.
TEST_F(TransferWindow, ProductByCodeAndAChangeOfUnit)
{
    master().Execute(QStringLiteral("update PrdMst set PrdUnit1Id2 = 2 where PrdId = ?"), {kP});
    master().Execute(QStringLiteral("insert into UnitCnv (UnitCnvId, NewId, PrdId, FrUnitId, ToUnitId, Factor) values "
                                    "(2, 1, ?, 2, 1, 10)"),
                     {kP});
    FrmGdn191* w = Open();
    ASSERT_TRUE(w);
    NewT(w);
    PickerTakes(QStringLiteral("B1"));
    TypeCell(w, 1, TrfCol::PrdCode, QStringLiteral("0201001"));
    EXPECT_EQ(Cell(w, 1, TrfCol::PrdName), QStringLiteral("P"));
    EXPECT_EQ(Cell(w, 1, TrfCol::Qty), QStringLiteral("60"));
    EXPECT_EQ(Cell(w, 1, TrfCol::Amount), QStringLiteral("1500.00"));

    TypeCell(w, 1, TrfCol::Unit, QStringLiteral("strip"));
    EXPECT_EQ(Cell(w, 1, TrfCol::Unit), QStringLiteral("STRIP"));
    EXPECT_EQ(Cell(w, 1, TrfCol::Qty), QStringLiteral("6"));
    EXPECT_EQ(Cell(w, 1, TrfCol::Rate), QStringLiteral("250.00"));
    EXPECT_EQ(Cell(w, 1, TrfCol::Mrp), QStringLiteral("250.00"));
    EXPECT_EQ(Cell(w, 1, TrfCol::StockistRate), QStringLiteral("180.00"));
    // Seven strips are more than the 60 tablets B1 holds.
    boxes.Expect(QStringLiteral("This is more than balance quantity!"));
    TypeCell(w, 1, TrfCol::Qty, QStringLiteral("7"));
    w->FG->CancelEdit();
    boxes.Expect(QStringLiteral("The following Unit not found in master.\nBOX"));
    TypeCell(w, 1, TrfCol::Unit, QStringLiteral("BOX"));
    w->FG->CancelEdit();
    EXPECT_EQ(w->Doc().lines[0].unitId, kStrip);
}

// The tax of a line in the products, on the rate: an exclusive type adds its tax to the line's
// total, VATI holds it inside the amount.
TEST_F(TransferWindow, TaxOfALineByItsType)
{
    struct Case {
        const char* type;
        const char* tax;
        const char* total;
    };
    const Case cases[] = {{"VATE", "25.00", "525.00"}, {"VATI", "23.81", "500.00"}, {"CST", "25.00", "525.00"}};
    FrmGdn191* w = TypedT1();
    ASSERT_TRUE(w);
    TypeCell(w, 1, TrfCol::TaxRate, QStringLiteral("5"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        TypeCell(w, 1, TrfCol::TaxType, QString::fromLatin1(c.type));
        EXPECT_EQ(Cell(w, 1, TrfCol::TaxVal), QString::fromLatin1(c.tax));
        EXPECT_EQ(Cell(w, 1, TrfCol::Total), QString::fromLatin1(c.total));
        EXPECT_EQ(w->LblNet->text(), QString::fromLatin1(c.total));
    }
    // Saved and shown again, the line keeps its type, rate and net.
    w->cmdSave->click();
    ASSERT_TRUE(w->blnSaveOk);
    EXPECT_EQ(Row(QStringLiteral("select PrdExt5, ExRate, ExPUnit from SPDet inner join SP on SP.SPId = SPDet.SPId "
                                 "where SP.DocId = 191")),
              (QStringList{"2", "5.00", "25.00"}));
    // A product entered by name later takes the tax of its latest transfer.
    NewT(w);
    PickerTakes(QStringLiteral("B1"));
    TypeCell(w, 1, TrfCol::PrdName, QStringLiteral("p"));
    EXPECT_EQ(Cell(w, 1, TrfCol::TaxType), QStringLiteral("CST"));
    EXPECT_EQ(Cell(w, 1, TrfCol::TaxRate), QStringLiteral("5.00"));
}

// A new from godown while lines are typed asks first; No keeps the lines.
TEST_F(TransferWindow, ChangingTheFromGodownAsksBeforeTheLinesGo)
{
    FrmGdn191* w = TypedT1();
    ASSERT_TRUE(w);
    const QString question = QStringLiteral("Changing godown will remove all selected products.Do You want to proceed?");
    Choose(w->CboFrGdn, QStringLiteral("G2"));
    boxes.Expect(question, ui::vbNo);
    EXPECT_FALSE(w->GodownLeft(true));
    EXPECT_EQ(w->Doc().lines.size(), 1u);
    EXPECT_EQ(w->CboFrGdn->currentText(), QStringLiteral("G1"));
    Choose(w->CboFrGdn, QStringLiteral("G2"));
    boxes.Expect(question, ui::vbYes);
    EXPECT_TRUE(w->GodownLeft(true));
    EXPECT_TRUE(w->Doc().lines.empty());
    EXPECT_EQ(w->LblNet->text(), QString());
    // The to godown never asks.
    Choose(w->CboToGdn, QStringLiteral("G1"));
    EXPECT_TRUE(w->GodownLeft(false));
}

// Print of a shown transfer hands its out document to the print dialog under its caption;
// the series steps from one transfer to the next.
TEST_F(TransferWindow, PrintAndTheSeries)
{
    TransferDoc t1 = T1();
    const auto saved = SaveTransfer(t1);
    ASSERT_TRUE(saved.ok());
    TransferDoc t2 = T1(10);
    t2.docNo = 2;
    ASSERT_TRUE(SaveTransfer(t2).ok());

    QString caption;
    std::int32_t handed = 0;
    int handedType = 0;
    shell::FormRegistry& global = shell::FormRegistry::global();
    global.Register(QStringLiteral("RptPhrmBill"), [] { return new printing::RptPhrmBill; });
    dialogs.On(QStringLiteral("RptPhrmBill"), [&](QDialog& d) {
        caption = d.windowTitle();
        handed = std::int32_t(printing::PrintHandOver::Get().lngPrnTrnId);
        handedType = printing::PrintHandOver::Get().intDocId;
        d.close();
    });
    FrmGdn191* w = Open();
    ASSERT_TRUE(w);
    w->TxtDocPrefix->setText(QStringLiteral("t"));
    w->TxtDocNo->setText(QStringLiteral("1"));
    ASSERT_TRUE(w->Entry().NumberEntered());
    w->cmdPrint->click();
    global.Unregister(QStringLiteral("RptPhrmBill"));
    EXPECT_EQ(caption, QStringLiteral("Inter Godown Transfer"));
    EXPECT_EQ(handed, saved->out.spId);
    EXPECT_EQ(handedType, 191);
    EXPECT_EQ(printing::PrintHandOver::Get().strAmtInWords, QStringLiteral("Rupees Five Hundred"));

    w->cmdUp->click();
    EXPECT_EQ(w->TxtDocNo->text(), QStringLiteral("2"));
    boxes.Expect(QStringLiteral("Last Bill of the series"));
    w->cmdUp->click();
    w->cmdDown->click();
    EXPECT_EQ(w->TxtDocNo->text(), QStringLiteral("1"));
}

// An edit that moves the transfer later is refused once the to godown sold, in between, what
// the transfer had brought in; the same day stays open.
TEST_F(TransferWindow, EditToALaterDateRefusedWhenTheToGodownNeededTheGoods)
{
    FrmGdn191* w = TypedT1();
    ASSERT_TRUE(w);
    w->cmdSave->click();
    ASSERT_TRUE(w->blnSaveOk);
    Purchase(kP, b1, QDate(2010, 6, 12), 15, 93, 2, 2);

    w->TxtDocPrefix->setText(QStringLiteral("T"));
    w->TxtDocNo->setText(QStringLiteral("1"));
    ASSERT_TRUE(w->Entry().NumberEntered());
    w->CmdEdit->click();
    w->DTPDate->setDate(QDate(2010, 6, 15));
    boxes.Expect(QStringLiteral("Date can not be changed. Balance quantity is becoming 'Negative'"));
    w->cmdSave->click();
    EXPECT_FALSE(w->blnSaveOk);
    EXPECT_EQ(Row(QStringLiteral("select DocDate from SP where DocId = 192")), QStringList{"2010-06-10"});

    w->DTPDate->setDate(QDate(2010, 6, 11));
    w->cmdSave->click();
    EXPECT_TRUE(w->blnSaveOk);
    EXPECT_EQ(Row(QStringLiteral("select DocDate from SP where DocId = 192")), QStringList{"2010-06-11"});
}

// A side's account by its code: of a group type a transfer takes, or refused with the box.
TEST_F(TransferWindow, SideAccountByCode)
{
    master().Execute(QStringLiteral("update ActMst set ActUsrCode1 = 'A1' where ActId = ?"), {kA});
    master().Execute(QStringLiteral("insert into ActMst (ActId, NewId, ActName, ActGrpId, ActUsrCode1) values "
                                    "(61, 1, 'SALESMAN S', 23, 'S1'), (62, 1, 'INTEREST', 11, 'I1')"));
    struct Case {
        const char* code;
        bool accepted;
        std::int32_t tag;
        const char* name;
    };
    const Case cases[] = {
        {"a1", true, kA, "A"},
        {"S1", true, 61, "SALESMAN S"},   // an employee's account
        {"I1", false, 0, ""},             // an income account
        {"ZZ", false, 0, ""},             // no account
    };
    FrmGdn191* w = Open();
    ASSERT_TRUE(w);
    NewT(w);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        ui::SetTag(w->TxtFrParty, QString());
        w->CmbFrParty->setEditText(QString());
        w->TxtFrParty->setText(QString::fromLatin1(c.code));
        if (!c.accepted)
            boxes.Expect(QStringLiteral("There is no party with this code."));
        EXPECT_EQ(w->PartyByCode(true), c.accepted);
        EXPECT_EQ(docwin::TagId(w->TxtFrParty), c.tag);
        EXPECT_EQ(w->CmbFrParty->currentText(), QString::fromLatin1(c.name));
    }
    // The name list offers the employee's account but not the income one.
    EXPECT_GE(w->CmbFrParty->findText(QStringLiteral("SALESMAN S")), 0);
    EXPECT_LT(w->CmbFrParty->findText(QStringLiteral("INTEREST")), 0);
}

// A transfer handed over by a ledger line opens shown, with both sides, and the hand-over is
// spent.
TEST_F(TransferWindow, OpensShowingTheTransferHandedOver)
{
    TransferDoc t1 = T1();
    const auto saved = SaveTransfer(t1);
    ASSERT_TRUE(saved.ok());
    window_ = qobject_cast<FrmGdn191*>(forms.Open(
        shell::OpenRequest(QStringLiteral("FrmGdn191")).member("lngCallTrnId", int(saved->out.spId))));
    ASSERT_TRUE(window_);
    EXPECT_EQ(window_->lngTrnId, saved->out.spId);
    EXPECT_EQ(window_->TxtDocNo->text(), QStringLiteral("1"));
    EXPECT_EQ(window_->CboFrGdn->currentText(), QStringLiteral("G1"));
    EXPECT_EQ(window_->CboToCost->currentText(), QStringLiteral("C2"));
    EXPECT_EQ(window_->Keys().in.spId, saved->in.spId);
    EXPECT_EQ(Cell(window_, 1, TrfCol::Batch), QStringLiteral("B1"));
    EXPECT_EQ(window_->lngCallTrnId, 0);
    EXPECT_TRUE(window_->cmdPrint->isEnabled());
    EXPECT_FALSE(window_->cmdSave->isEnabled());
}
