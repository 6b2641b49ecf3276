// Line entry on the sales window by keys: products by code and by name, the batch chooser
// from a line, the cells typed and what they recompute, Enter walking the cells, the check of
// a line left, Delete, and a retail bill billed end to end.

#include "entries/sales/FrmSalesPhrmI.h"
#include "entries/document/frmPhrmQtyI.h"
#include "entries/document/SalesLineEntry.h"
#include "lib/LibFun01.h"
#include "platform/db/Value.h"
#include "masters/FrmPrdSelect.h"
#include "masters/RegisterForms.h"
#include "sales_window_fixture.h"
#include "support/Keyboard.h"
#include "support/Windows.h"
#include "support/ScriptedDialogs.h"

#include <QTreeWidget>

using namespace entries;

namespace lineentry {

// The chooser's list row of a batch number (nullptr when it is not listed).
QTreeWidgetItem* BatchItem(frmPhrmQtyI& chooser, const QString& batch)
{
    for (int i = 0; i < chooser.lvwClrQty->topLevelItemCount(); ++i)
        if (chooser.lvwClrQty->topLevelItem(i)->text(0) == batch)
            return chooser.lvwClrQty->topLevelItem(i);
    return nullptr;
}

QStringList ListedBatches(frmPhrmQtyI& chooser)
{
    QStringList out;
    for (int i = 0; i < chooser.lvwClrQty->topLevelItemCount(); ++i)
        out << chooser.lvwClrQty->topLevelItem(i)->text(0);
    return out;
}

} // namespace lineentry

using namespace lineentry;

class SalesLineEntry : public SalesWindow {
protected:
    static constexpr std::int32_t kAmoxy = 3;
    static inline const QString kBillOptions = QStringLiteral("000202000000000000000");   // tax per line, on the rate

    void SetUp() override
    {
        SalesWindow::SetUp();
        masters::RegisterForms(shell::FormRegistry::global());
        // No rounding, no party levels, the rate from the purchase.
        App::state().cnSystem.Execute(QStringLiteral("update NewMst set NewRes1 = ? where NewId = 1"),
                                      {QString(40, QLatin1Char('0'))});
        Rates(batch, 2, 2.5);
    }

    // The inward rates of a batch (its opening row): purchase rate and MRP per tablet.
    void Rates(std::int32_t prdEntId, double basRate, double mrp)
    {
        year().Execute(QStringLiteral("update PrdEntDet set BasRate = ?, MRPRate = ?, Rate1 = ?, Rate2 = ? where "
                                      "PrdEntId = ? and DocId = 99"),
                       {basRate, mrp, basRate, mrp, prdEntId});
    }
    std::int32_t StockedBatch(std::int32_t prdId, const QString& no, const QString& expiry, double qty)
    {
        const std::int32_t id = AddBatch(prdId, no, expiry);
        AddMove(id, 99, 0, QDate(2010, 4, 1), qty);
        Rates(id, 2, 2.5);
        return id;
    }

    // The bill's window, a new bill of the party on 20 May 2010, shown and active.
    FrmSalesPhrmI* OpenBill(int docId, const QString& options = kBillOptions)
    {
        SetFormOptions(options);
        SetThisComputer();
        FrmSalesPhrmI* w = Open(docId, docId == kDocRetail ? 1 : 0);
        if (!w)
            return nullptr;
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        if (docId == kDocWholesale) {
            w->CmdNew->click();
            w->CmbParty->setCurrentIndex(w->CmbParty->findText(QStringLiteral("D'Souza Traders")));
            w->optCredit->setChecked(true);
        }
        w->DTPDate->setDate(QDate(2010, 5, 20));
        w->DTPDueDate->setDate(QDate(2010, 5, 20));
        w->FG->setFocus();
        return w;
    }

    // The chooser's answer while a line opens it.
    void OnChooser(std::function<void(frmPhrmQtyI&)> act)
    {
        dialogs.On<frmPhrmQtyI>(QStringLiteral("frmPhrmQtyI"), std::move(act));
    }
    // The batch of that number chosen with OK.
    void ChooseBatch(const QString& no)
    {
        OnChooser([no](frmPhrmQtyI& c) {
            QTreeWidgetItem* item = BatchItem(c, no);
            ASSERT_NE(item, nullptr) << no.toStdString();
            c.lvwClrQty->setCurrentItem(item);
            c.cmdOk->click();
        });
    }
    void PickByName(const QString& name)
    {
        dialogs.On<masters::FrmPrdSelect>(QStringLiteral("FrmPrdSelect"), [name](masters::FrmPrdSelect& p) {
            p.cmbPrd->setEditText(name);
            p.CmdSelect->click();
        });
    }

    std::int64_t BillRows(const QString& table, int docId)
    {
        return Count(table, QStringLiteral("SPId in (select SPId from SP where DocId = %1)").arg(docId));
    }

    ScriptedDialogs dialogs;
};

TEST_F(SalesLineEntry, ACodeFindsItsProductAndABatchProductOpensTheChooser)
{
    master().Execute(QStringLiteral("update PrdMst set PrdCode = 'AB-02' where PrdId = 2"));
    // The general rate definition gives the rate: 40 a piece.
    App::state().cnSystem.Execute(QStringLiteral("update NewMst set NewRes1 = ? where NewId = 1"),
                                  {QString(17, QLatin1Char('0')) + QStringLiteral("9") + QString(22, QLatin1Char('0'))});
    master().Execute(QStringLiteral("insert into PrtyWRate (PrtyWRateId, NewId, PrdId, RateType, RateDate, ActId, SalRate, "
                                    "UnitId) values (1, 1, 2, '1', '2010-04-01', 0, 40, 1)"));
    FrmSalesPhrmI* w = OpenBill(kDocWholesale);
    ASSERT_TRUE(w);

    // Lower case with blanks around: the cotton roll, one piece, the code as typed.
    TypeCell(w, 1, SalCol::PrdCode, QStringLiteral("  ab-02 "));
    ASSERT_EQ(w->Bill().lines.size(), 1u);
    EXPECT_EQ(w->Bill().lines[0].prdId, 2);
    EXPECT_EQ(Cell(w, 1, SalCol::PrdName), QStringLiteral("COTTON ROLL"));
    EXPECT_EQ(Cell(w, 1, SalCol::PrdCode), QStringLiteral(" ab-02 "));
    EXPECT_EQ(Cell(w, 1, SalCol::Qty), QStringLiteral("1.00"));
    EXPECT_EQ(Cell(w, 1, SalCol::Unit), QStringLiteral("TAB"));
    EXPECT_EQ(Cell(w, 1, SalCol::Rate), QStringLiteral("40.00"));
    EXPECT_EQ(Cell(w, 1, SalCol::TotAmt), QStringLiteral("40.00"));
    EXPECT_EQ(w->lblRateSys->text(), QStringLiteral("Pick rate from general rate definition"));
    EXPECT_EQ(w->FG->Rows(), 3);   // the next line's empty row

    // An unknown code: the box, the line as it was, the code still in the editor.
    boxes.Expect(QStringLiteral("There is no product with this code!"));
    TypeCell(w, 1, SalCol::PrdCode, QStringLiteral("zz9"));
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Validation message"));
    EXPECT_TRUE(w->FG->EditorOpen());
    EXPECT_EQ(w->Bill().lines[0].prdId, 2);
    w->FG->CancelEdit();

    // A batch product: no quantity and the chooser; closed without a batch, the line goes.
    double qtyWhileChoosing = -1;
    OnChooser([&](frmPhrmQtyI& c) {
        qtyWhileChoosing = w->Bill().lines[1].qty;
        EXPECT_EQ(c.windowTitle(), QStringLiteral("Quantity of Selected Product"));
        c.cmdCancel->click();
    });
    TypeCell(w, 2, SalCol::PrdCode, QStringLiteral("0101001"));
    EXPECT_EQ(qtyWhileChoosing, 0);
    EXPECT_EQ(w->Bill().lines.size(), 1u);
    EXPECT_EQ(w->FG->Rows(), 3);
    EXPECT_FALSE(w->FG->EditorOpen());

    // With the batch chosen: "0.00" until a quantity is typed, the batch's rate and MRP.
    ChooseBatch(QStringLiteral("B1"));
    TypeCell(w, 2, SalCol::PrdCode, QStringLiteral("0101001"));
    ASSERT_EQ(w->Bill().lines.size(), 2u);
    EXPECT_EQ(Cell(w, 2, SalCol::Qty), QStringLiteral("0.00"));
    EXPECT_EQ(Cell(w, 2, SalCol::Batch), QStringLiteral("B1"));
    EXPECT_EQ(Cell(w, 2, SalCol::Expiry), QStringLiteral("31/Dec/2012"));
    EXPECT_EQ(Cell(w, 2, SalCol::Rate), QStringLiteral("2.50"));
    EXPECT_EQ(Cell(w, 2, SalCol::MRP), QStringLiteral("2.50"));
    EXPECT_EQ(w->Bill().lines[1].batchBal, 10);
    EXPECT_EQ(w->Bill().lines[1].prdEntId, batch);
    // Its batch and expiry take no keys.
    TypeCell(w, 2, SalCol::Batch, QStringLiteral("X"), false);
    EXPECT_FALSE(w->FG->EditorOpen());
    // In strips: the batch's 10 tablets are one strip, its rate and MRP ten times a tablet's.
    TypeCell(w, 2, SalCol::Unit, QStringLiteral("STRIP"));
    EXPECT_EQ(Cell(w, 2, SalCol::Qty), QStringLiteral("1.00"));
    EXPECT_EQ(Cell(w, 2, SalCol::Rate), QStringLiteral("25.00"));
    EXPECT_EQ(Cell(w, 2, SalCol::MRP), QStringLiteral("25.00"));
    EXPECT_EQ(Cell(w, 2, SalCol::TotAmt), QStringLiteral("25.00"));
    testsupport::SavePicture(w, QStringLiteral("FrmSalesPhrmI_lines"));
}

TEST_F(SalesLineEntry, TypedCellsRecomputeTheLineAsItsRulesSay)
{
    struct Typed {
        SalCol col;
        const char* keys;
        std::vector<std::pair<SalCol, const char*>> shows;
        const char* box = nullptr;   // the refusal's box, naming the line and the column
    };
    struct Case {
        const char* what;
        int docId;
        const char* options;
        SalesLine line;
        std::vector<Typed> typed;
    };
    SalesLine vati = Cotton(2, 50);
    vati.sTaxRate = 5;
    SalesLine onMrp = Cotton(2, 18);
    onMrp.mrp = 20;
    const Case cases[] = {
        {"retail: the tax rate's reverse discount, then the quantity", kDocRetail, "000202000000000000000", Cotton(1, 105),
         {{SalCol::STaxRate, "5", {{SalCol::Disc2Rate, "4.762"}, {SalCol::Disc2Val, "5.00"}, {SalCol::TotAmt, "105.00"}}},
          {SalCol::Qty, "2", {{SalCol::Disc2Rate, "4.762"}, {SalCol::Disc2Val, "10.00"}, {SalCol::TotAmt, "210.00"}}}}},
        {"wholesale, tax on the rate: VATI chosen, then the rate", kDocWholesale, "000202000000000000000", vati,
         {{SalCol::TaxType, "vati", {{SalCol::TaxType, "VATI"}}},
          {SalCol::Rate, "105",
           {{SalCol::ActRate, "100.00"}, {SalCol::DiscVal, "0.00"}, {SalCol::STaxVal, "10.00"}, {SalCol::Amount, "200.00"}}}}},
        {"wholesale, tax on the MRP: rate and value of the tax", kDocWholesale, "000201000000000000000", onMrp,
         {{SalCol::TaxType, "VATE", {{SalCol::TaxType, "VATE"}}},
          {SalCol::STaxRate, "5", {{SalCol::STaxVal, "2.00"}}},
          {SalCol::STaxVal, "4", {{SalCol::STaxRate, "10.00"}}}}},
        {"a discount rate, then a rate of 0", kDocWholesale, "000202000000000000000", Cotton(2, 50),
         {{SalCol::DiscRate, "10", {{SalCol::DiscVal, "10.00"}, {SalCol::TotAmt, "90.00"}}},
          {SalCol::Rate, "0", {{SalCol::Rate, "50.00"}}, "Line 1, Rate: 0 must be more than 0."}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FrmSalesPhrmI* w = OpenBill(c.docId, QString::fromLatin1(c.options));
        ASSERT_TRUE(w);
        PutLines(w, {c.line});
        for (const Typed& t : c.typed) {
            SCOPED_TRACE(int(t.col));
            if (t.box)
                boxes.Expect(QString::fromLatin1(t.box));
            TypeCell(w, 1, t.col, QString::fromLatin1(t.keys));
            for (const auto& [col, text] : t.shows)
                EXPECT_EQ(Cell(w, 1, col), QString::fromLatin1(text)) << int(col);
        }
        w->FG->CancelEdit();
        delete window_;
        window_ = nullptr;
    }
}

// The batch number typed on a line of a product kept without batches takes an apostrophe, as
// its first key or inside it; the other cells drop it.
TEST_F(SalesLineEntry, ATypedBatchNumberKeepsItsApostrophe)
{
    FrmSalesPhrmI* w = OpenBill(kDocWholesale);
    ASSERT_TRUE(w);
    PutLines(w, {Cotton(2, 50)});
    for (const char* batch : {"'7", "D'SOUZA"}) {
        TypeCell(w, 1, SalCol::Batch, QString::fromLatin1(batch));
        EXPECT_EQ(Cell(w, 1, SalCol::Batch), QString::fromLatin1(batch));
        EXPECT_EQ(w->Bill().lines[0].batch, QString::fromLatin1(batch));
    }
    TypeCell(w, 1, SalCol::DiscRate, QStringLiteral("1'0"));
    EXPECT_EQ(Cell(w, 1, SalCol::DiscVal), QStringLiteral("10.00"));
    w->FG->CancelEdit();
}

TEST_F(SalesLineEntry, AnAmountOnALineWithTheTaxInItsRateGivesTheRateBack)
{
    FrmSalesPhrmI* w = OpenBill(kDocWholesale);
    ASSERT_TRUE(w);
    SalesLine vati = Cotton(2, 105);
    vati.taxCode = kTaxVATI;
    vati.taxType = QStringLiteral("VATI");
    vati.sTaxRate = 5;
    vati.actRate = 100;
    PutLines(w, {vati});
    // The grid takes no key on the amount of such a line ...
    TypeCell(w, 1, SalCol::Amount, QStringLiteral("2"), false);
    EXPECT_FALSE(w->FG->EditorOpen());
    // ... its handler, given the amount, works the rate with its tax back.
    ASSERT_TRUE(w->FG->OpenEditor('2'));
    QTest::keyClicks(w->FG->Editor(), QStringLiteral("00"));
    PressEnter(w);
    EXPECT_EQ(Cell(w, 1, SalCol::Rate), QStringLiteral("105.00"));
    EXPECT_EQ(Cell(w, 1, SalCol::ActRate), QStringLiteral("100.00"));
    EXPECT_EQ(Cell(w, 1, SalCol::STaxVal), QStringLiteral("10.00"));
}

TEST_F(SalesLineEntry, TheUnitAndTheFreeQuantityAreCheckedAgainstTheBatch)
{
    FrmSalesPhrmI* w = OpenBill(kDocWholesale, QStringLiteral("000102000000000000000"));
    ASSERT_TRUE(w);
    SalesLine l = Tablets(5, 2);
    l.batchBal = 100;
    l.batchRate = 2;
    l.mrpBase = 2.5;
    l.freeQty = 3;
    PutLines(w, {l});

    TypeCell(w, 1, SalCol::Unit, QStringLiteral("strip"));
    EXPECT_EQ(Cell(w, 1, SalCol::Unit), QStringLiteral("STRIP"));
    EXPECT_EQ(Cell(w, 1, SalCol::Qty), QStringLiteral("10.00"));
    EXPECT_EQ(Cell(w, 1, SalCol::Rate), QStringLiteral("20.00"));
    EXPECT_EQ(Cell(w, 1, SalCol::FreeQty), QStringLiteral("0.00"));
    EXPECT_EQ(Cell(w, 1, SalCol::MRP), QStringLiteral("25.00"));
    EXPECT_EQ(w->FG->Col(), int(SalCol::Qty));   // on to the quantity

    boxes.Expect(QStringLiteral("The following Unit not found in master.\nxyz"));
    TypeCell(w, 1, SalCol::Unit, QStringLiteral("xyz"));
    EXPECT_TRUE(w->FG->EditorOpen());
    EXPECT_EQ(Cell(w, 1, SalCol::Unit), QStringLiteral("STRIP"));
    w->FG->CancelEdit();

    // Back in tablets, a balance of 10: 8 and 2 free go, 3 free do not.
    l = Tablets(8, 2);
    l.batchBal = 10;
    PutLines(w, {l});
    boxes.Expect(QStringLiteral("This is more than balance quantity! 10"));
    TypeCell(w, 1, SalCol::FreeQty, QStringLiteral("3"));
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Validation message"));
    EXPECT_EQ(Cell(w, 1, SalCol::FreeQty), QStringLiteral("0.00"));
    TypeCell(w, 1, SalCol::FreeQty, QStringLiteral("2"));
    EXPECT_EQ(Cell(w, 1, SalCol::FreeQty), QStringLiteral("2.00"));
    EXPECT_EQ(w->Bill().lines[0].freeQty, 2);
}

TEST_F(SalesLineEntry, ALineIsCheckedWhenLeftAndDeletedOnRequest)
{
    FrmSalesPhrmI* w = OpenBill(kDocWholesale);
    ASSERT_TRUE(w);
    SalesLine empty = Tablets(0, 2);
    empty.batchBal = 10;
    PutLines(w, {Cotton(1, 40), empty});

    // Leaving the line without quantities: the box, and back on it.
    w->FG->SetRowCol(2, int(SalCol::Qty));
    boxes.Expect(QStringLiteral("Qty and Free Qty both can not zero."));
    QTest::keyClick(w->FG, Qt::Key_Up);
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Message"));
    EXPECT_EQ(w->FG->Row(), 2);
    // Tabbing out of the grid from it does the same.
    boxes.Expect(QStringLiteral("Qty and Free Qty both can not zero."));
    w->txtRmk->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    EXPECT_TRUE(w->FG->hasFocus());

    // With a quantity it may be left.
    TypeCell(w, 2, SalCol::Qty, QStringLiteral("3"));
    QTest::keyClick(w->FG, Qt::Key_Up);
    EXPECT_EQ(w->FG->Row(), 1);

    // Delete on the name: No keeps it; Yes takes the line and its total out.
    const double gross = db::Val(w->LblGross->text());
    EXPECT_EQ(gross, 46);
    w->FG->SetRowCol(1, int(SalCol::PrdName));
    boxes.Expect(QStringLiteral("Are you sure to delete the product?"), ui::vbNo);
    QTest::keyClick(w->FG, Qt::Key_Delete);
    EXPECT_EQ(boxes.Last().defaultButton, 1);
    EXPECT_EQ(w->Bill().lines.size(), 2u);
    boxes.Expect(QStringLiteral("Are you sure to delete the product?"), ui::vbYes);
    QTest::keyClick(w->FG, Qt::Key_Delete);
    ASSERT_EQ(w->Bill().lines.size(), 1u);
    EXPECT_EQ(w->Bill().lines[0].prdId, 1);
    EXPECT_DOUBLE_EQ(db::Val(w->LblGross->text()), gross - 40);

    // A line taken from a challan refuses its product columns, and Delete.
    SalesLine pulled = Cotton(2, 10);
    pulled.dcId = 7;
    pulled.dcNo = QStringLiteral("DC-12");
    PutLines(w, {pulled});
    const QString refusal = QStringLiteral("Can't Edit or Delete product.\nThis product is imported from DC: 'DC-12'");
    for (const SalCol col : {SalCol::PrdCode, SalCol::Qty, SalCol::FreeQty}) {
        boxes.Expect(refusal);
        TypeCell(w, 1, col, QStringLiteral("1"), false);
        EXPECT_FALSE(w->FG->EditorOpen());
    }
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Information Message"));
    boxes.Expect(refusal);
    w->FG->SetRowCol(1, int(SalCol::PrdName));
    QTest::keyClick(w->FG, Qt::Key_Delete);
    EXPECT_EQ(w->Bill().lines.size(), 1u);
    // Its rate can be changed.
    TypeCell(w, 1, SalCol::Rate, QStringLiteral("12"));
    EXPECT_EQ(Cell(w, 1, SalCol::Rate), QStringLiteral("12.00"));
}

TEST_F(SalesLineEntry, TheChooserRefusesExpiredBatchesAndWarnsOfNearOnes)
{
    StockedBatch(1, QStringLiteral("APR"), QStringLiteral("15/Apr/2010"), 5);
    StockedBatch(1, QStringLiteral("MAY"), QStringLiteral("01/May/2010"), 5);
    StockedBatch(1, QStringLiteral("AUG"), QStringLiteral("30/Aug/2010"), 5);
    StockedBatch(1, QStringLiteral("SEP"), QStringLiteral("01/Sep/2010"), 5);
    struct Case {
        const char* batch;
        QString box;
        bool line;
    };
    const Case cases[] = {
        {"APR", QStringLiteral("This Product is expird."), false},
        {"MAY", QStringLiteral("This product is expiring this month"), true},
        {"AUG", QStringLiteral("This product is expiring in next 3 month"), true},
        {"SEP", QString(), true},
    };
    FrmSalesPhrmI* w = OpenBill(kDocWholesale);
    ASSERT_TRUE(w);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.batch);
        w->Bill().lines.clear();
        w->ShowLines();
        if (!c.box.isEmpty())
            boxes.Expect(c.box);
        ChooseBatch(QString::fromLatin1(c.batch));
        TypeCell(w, 1, SalCol::PrdCode, QStringLiteral("0101001"));
        EXPECT_EQ(w->Bill().lines.size(), c.line ? 1u : 0u);
        EXPECT_EQ(boxes.Last().title, QStringLiteral("Message"));
        EXPECT_EQ(Cell(w, 1, SalCol::Batch), c.line ? QString::fromLatin1(c.batch) : QString());
    }
    EXPECT_EQ(boxes.boxes().first().icon, int(ui::vbCritical));
}

TEST_F(SalesLineEntry, ABatchOnAnotherLineIsRefusedAndTheChooserStays)
{
    FrmSalesPhrmI* w = OpenBill(kDocWholesale);
    ASSERT_TRUE(w);
    StockedBatch(1, QStringLiteral("B2"), QStringLiteral("31/Jan/2013"), 4);
    ChooseBatch(QStringLiteral("B1"));
    TypeCell(w, 1, SalCol::PrdCode, QStringLiteral("0101001"));
    TypeCell(w, 1, SalCol::Qty, QStringLiteral("2"));
    ASSERT_EQ(w->Bill().lines.size(), 1u);

    bool stayed = false;
    OnChooser([&](frmPhrmQtyI& c) {
        boxes.Expect(QStringLiteral("Product with same Batch No & expiry date already selected."));
        c.lvwClrQty->setCurrentItem(BatchItem(c, QStringLiteral("B1")));
        c.cmdOk->click();
        stayed = c.isVisible();
        c.lvwClrQty->setCurrentItem(BatchItem(c, QStringLiteral("B2")));
        c.cmdOk->click();
    });
    TypeCell(w, 2, SalCol::PrdCode, QStringLiteral("0101001"));
    EXPECT_TRUE(stayed);
    ASSERT_EQ(w->Bill().lines.size(), 2u);
    EXPECT_EQ(Cell(w, 2, SalCol::Batch), QStringLiteral("B2"));
}

TEST_F(SalesLineEntry, AQuantitySpreadOverBatchesMakesCompleteLinesThatTheSaveWrites)
{
    master().Execute(QStringLiteral("insert into PrdMst (PrdId, NewId, PrdName, PrdCode, PrdUnit1Id, PrdNoCtrl) values "
                                    "(?, 1, 'AMOXY-CAP', '0101003', 1, '1')"),
                     {kAmoxy});
    StockedBatch(kAmoxy, QStringLiteral("A7"), QStringLiteral("30/Sep/2010"), 7);
    StockedBatch(kAmoxy, QStringLiteral("A6"), QStringLiteral("31/Jul/2010"), 6);
    FrmSalesPhrmI* w = OpenBill(kDocWholesale);
    ASSERT_TRUE(w);

    // 10 typed while 13 are there: the earlier expiry first, then the rest.
    QStringList listed;
    OnChooser([&](frmPhrmQtyI& c) {
        listed = ListedBatches(c);
        testsupport::SavePicture(&c, QStringLiteral("frmPhrmQtyI"));
        QTest::keyClicks(c.TxtQty, QStringLiteral("10"));
        c.cmdOk->click();
    });
    TypeCell(w, 1, SalCol::PrdCode, QStringLiteral("0101003"));
    EXPECT_EQ(listed, (QStringList{QStringLiteral("A6"), QStringLiteral("A7")}));
    ASSERT_EQ(w->Bill().lines.size(), 2u);
    const struct {
        const char* batch;
        const char* qty;
        const char* total;
        double balance;
    } expected[] = {{"A6", "6.00", "15.00", 6}, {"A7", "4.00", "10.00", 7}};
    for (int row = 1; row <= 2; ++row) {
        SCOPED_TRACE(row);
        const auto& e = expected[row - 1];
        const SalesLine& l = w->Bill().lines[size_t(row - 1)];
        EXPECT_EQ(l.prdId, kAmoxy);
        EXPECT_EQ(l.prdCode, QStringLiteral("0101003"));
        EXPECT_EQ(l.unitId, kTab);
        EXPECT_EQ(l.noCtrl, QStringLiteral("1"));
        EXPECT_EQ(l.batchBal, e.balance);
        EXPECT_EQ(Cell(w, row, SalCol::PrdName), QStringLiteral("AMOXY-CAP"));
        EXPECT_EQ(Cell(w, row, SalCol::Batch), QString::fromLatin1(e.batch));
        EXPECT_EQ(Cell(w, row, SalCol::Qty), QString::fromLatin1(e.qty));
        EXPECT_EQ(Cell(w, row, SalCol::TotAmt), QString::fromLatin1(e.total));
        EXPECT_EQ(Cell(w, row, SalCol::Profit), QString::fromLatin1(row == 1 ? "3.00" : "2.00"));
    }
    EXPECT_EQ(w->LblGross->text(), QStringLiteral("25.00"));

    // The credit bill's adjustment window closed: all on account.
    dialogs.On(QStringLiteral("FrmBilAdjDoc"), [](QDialog& shown) { shown.reject(); });
    w->cmdSave->click();
    ASSERT_TRUE(w->SaveOk());
    EXPECT_EQ(BillRows(QStringLiteral("SPDet"), kDocWholesale), 2);
    EXPECT_EQ(Count(QStringLiteral("PrdEntDet"), QStringLiteral("DocId = 93")), 2);
    EXPECT_EQ(Count(QStringLiteral("PrdEntDet"), QStringLiteral("DocId = 93 and BasQty = 6")), 1);
    EXPECT_EQ(Count(QStringLiteral("PrdEntDet"), QStringLiteral("DocId = 93 and BasQty = 4")), 1);
}

// The same product typed three times on a bill, by its code or its name, with a quantity each
// time: 8 spread over A6 (6, the earlier expiry) and A7 (7), then 3 and 1 more. The chooser
// lists each batch less what the bill's lines already take, a batch a line holds takes more on
// that line with its amount computed again, and the stored bill equals its lines.
class SameProduct : public SalesLineEntry {
protected:
    void Run(int docId, bool byCode)
    {
        master().Execute(QStringLiteral("insert into PrdMst (PrdId, NewId, PrdName, PrdCode, PrdUnit1Id, PrdNoCtrl) "
                                        "values (?, 1, 'AMOXY-CAP', '0101003', 1, '1')"),
                         {kAmoxy});
        StockedBatch(kAmoxy, QStringLiteral("A7"), QStringLiteral("30/Sep/2010"), 7);
        StockedBatch(kAmoxy, QStringLiteral("A6"), QStringLiteral("31/Jul/2010"), 6);
        FrmSalesPhrmI* w = OpenBill(docId);
        ASSERT_TRUE(w);
        struct Entry {
            const char* qty;
            QStringList listed;   // batch and balance as the chooser shows them
            std::vector<std::pair<const char*, const char*>> lines;   // batch, quantity
        };
        const Entry entries[] = {
            {"8", {QStringLiteral("A6 6"), QStringLiteral("A7 7")}, {{"A6", "6.00"}, {"A7", "2.00"}}},
            {"3", {QStringLiteral("A7 5")}, {{"A6", "6.00"}, {"A7", "5.00"}}},
            {"1", {QStringLiteral("A7 2")}, {{"A6", "6.00"}, {"A7", "6.00"}}},
        };
        for (const Entry& e : entries) {
            SCOPED_TRACE(e.qty);
            QStringList listed;
            OnChooser([&](frmPhrmQtyI& c) {
                for (int i = 0; i < c.lvwClrQty->topLevelItemCount(); ++i)
                    listed << c.lvwClrQty->topLevelItem(i)->text(0) + QLatin1Char(' ') +
                                  c.lvwClrQty->topLevelItem(i)->text(2);
                QTest::keyClicks(c.TxtQty, QString::fromLatin1(e.qty));
                c.cmdOk->click();
            });
            const int row = w->FG->Rows() - 1;   // the entry row
            if (byCode) {
                TypeCell(w, row, SalCol::PrdCode, QStringLiteral("0101003"));
            } else {
                PickByName(QStringLiteral("AMOXY-CAP"));
                w->FG->setFocus();
                w->FG->SetRowCol(row, int(SalCol::PrdName));
                QTest::keyClick(w->FG, Qt::Key_A);
                testsupport::Settle();
            }
            EXPECT_EQ(listed, e.listed);
            ASSERT_EQ(w->Bill().lines.size(), e.lines.size());
            double gross = 0;
            for (size_t i = 0; i < e.lines.size(); ++i) {
                const int r = int(i) + 1;
                EXPECT_EQ(Cell(w, r, SalCol::Batch), QString::fromLatin1(e.lines[i].first));
                EXPECT_EQ(Cell(w, r, SalCol::Qty), QString::fromLatin1(e.lines[i].second));
                const double amount = db::Val(QString::fromLatin1(e.lines[i].second)) * 2.5;
                EXPECT_EQ(Cell(w, r, SalCol::TotAmt), lib::FmtAmt(amount, 2));
                gross += amount;
            }
            EXPECT_EQ(w->LblGross->text(), lib::FmtAmt(gross, 2));
        }
        if (docId == kDocWholesale)   // the credit bill's adjustment window closed: all on account
            dialogs.On(QStringLiteral("FrmBilAdjDoc"), [](QDialog& shown) { shown.reject(); });
        w->cmdSave->click();
        ASSERT_TRUE(w->SaveOk());
        const QString ofBill = QStringLiteral("SPId in (select SPId from SP where DocId = %1)").arg(docId);
        EXPECT_EQ(Count(QStringLiteral("SPDet"), ofBill), 2);
        EXPECT_EQ(Count(QStringLiteral("SPDet"), ofBill + QStringLiteral(" and Qty = 6 and Rate = 2.5")), 2);
        EXPECT_EQ(Count(QStringLiteral("File1"), QStringLiteral("DocId = '%1' and DocAmt = 30").arg(docId)), 1);
        EXPECT_EQ(Count(QStringLiteral("PrdEntDet"), QStringLiteral("DocId = %1 and BasQty = 6").arg(docId)), 2);
    }
};

TEST_F(SameProduct, OnAWholesaleBillByCode) { Run(kDocWholesale, true); }
TEST_F(SameProduct, OnAWholesaleBillByName) { Run(kDocWholesale, false); }
TEST_F(SameProduct, OnARetailBillByName) { Run(kDocRetail, false); }

TEST_F(SalesLineEntry, AQuantityAboveWhatExpiresLaterIsSetBackToIt)
{
    StockedBatch(1, QStringLiteral("MAY"), QStringLiteral("25/May/2010"), 5);
    FrmSalesPhrmI* w = OpenBill(kDocWholesale);
    ASSERT_TRUE(w);
    // B1 holds 10 and expires later; 2 more of B1 are on another computer's bill.
    AddDocMove(93, QDate(2010, 5, 1), 3);
    QString shown;
    OnChooser([&](frmPhrmQtyI& c) {
        boxes.Expect(QStringLiteral("Total quantity of product PARACETAMOL-TAB-500MG available for sale is 7."));
        QTest::keyClicks(c.TxtQty, QStringLiteral("10"));
        shown = c.TxtQty->text();
        c.cmdCancel->click();
    });
    TypeCell(w, 1, SalCol::PrdCode, QStringLiteral("0101001"));
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Information Message"));
    EXPECT_EQ(shown, QStringLiteral("7"));
    EXPECT_TRUE(w->Bill().lines.empty());
}

TEST_F(SalesLineEntry, ARetailBillIsBilledByKeysFromTheNameToTheSave)
{
    FrmSalesPhrmI* w = OpenBill(kDocRetail);
    ASSERT_TRUE(w);
    w->DTPDate->setDate(QDate(2010, 5, 20));
    PickByName(QStringLiteral("PARACETAMOL-TAB-500MG"));
    ChooseBatch(QStringLiteral("B1"));

    // Typed on the name of the first line: the picker, the chooser, then on to the quantity.
    w->FG->setFocus();
    w->FG->SetRowCol(1, int(SalCol::PrdName));
    QTest::keyClick(w->FG, Qt::Key_P);
    testsupport::Settle();   // the picker opens once the keys typed are in
    EXPECT_EQ(dialogs.Shown(), (QStringList{QStringLiteral("FrmPrdSelect"), QStringLiteral("frmPhrmQtyI")}));
    ASSERT_EQ(w->Bill().lines.size(), 1u);
    EXPECT_EQ(Cell(w, 1, SalCol::Batch), QStringLiteral("B1"));
    EXPECT_EQ(Cell(w, 1, SalCol::Rate), QStringLiteral("2.50"));   // the MRP: a walk-in customer has no level
    EXPECT_EQ(w->FG->Row(), 1);
    EXPECT_EQ(w->FG->Col(), int(SalCol::Qty));
    EXPECT_EQ(w->picMsg->text(), QStringLiteral("Not found last sales of this product to this party."));

    // The quantity: Enter takes it and goes to the next line's name.
    QTest::keyClick(w->FG, Qt::Key_4);
    PressEnter(w);
    EXPECT_EQ(Cell(w, 1, SalCol::Qty), QStringLiteral("4.00"));
    EXPECT_EQ(Cell(w, 1, SalCol::TotAmt), QStringLiteral("10.00"));
    EXPECT_EQ(w->FG->Row(), 2);
    EXPECT_EQ(w->FG->Col(), int(SalCol::PrdName));
    EXPECT_EQ(w->LblRndNet->text(), QStringLiteral("10.00"));

    // Enter on the quantity cell without typing walks the same way.
    w->FG->SetRowCol(1, int(SalCol::Qty));
    PressEnter(w);
    EXPECT_EQ(w->FG->Row(), 2);
    EXPECT_EQ(w->FG->Col(), int(SalCol::PrdName));

    w->cmdSave->click();
    ASSERT_TRUE(w->SaveOk());
    EXPECT_EQ(BillRows(QStringLiteral("SPDet"), kDocRetail), 1);
    EXPECT_EQ(Count(QStringLiteral("PrdEntDet"), QStringLiteral("DocId = 210 and BasQty = 4 and PrdEntId = %1").arg(batch)),
              1);
    EXPECT_EQ(Count(QStringLiteral("File1"), QStringLiteral("DocId = '210' and DocAmt = 10")), 1);
}

TEST_F(SalesLineEntry, ByNameALineTakesTheTaxOfEarlierBillsAndShowsThePartysLastSale)
{
    // A wholesale bill of 2 May to the party: 3 cotton rolls at 40.00, tax VATI at 5 %.
    year().Execute(QStringLiteral("insert into SP (SPId, DocPref, DocNo, NewId, OldId, DocId, DocDate, UpStk, CNTId) "
                                  "values (50, 'A', 7, 1, 1, 93, '2010-05-02', '1', ?)"),
                   {kParty});
    year().Execute(QStringLiteral("insert into SPDet (SPDetId, SPId, SrNo, PrdId, Qty, UnitId, Rate, PrdExt5, ExRate) "
                                  "values (60, 50, 1, 2, 3, 1, 40, '6', 5)"));
    FrmSalesPhrmI* w = OpenBill(kDocWholesale);
    ASSERT_TRUE(w);
    QString seed;
    dialogs.On<masters::FrmPrdSelect>(QStringLiteral("FrmPrdSelect"), [&](masters::FrmPrdSelect& p) {
        seed = p.cmbPrd->currentText();
        p.cmbPrd->setEditText(QStringLiteral("COTTON ROLL"));
        p.CmdSelect->click();
    });
    w->FG->SetRowCol(1, int(SalCol::PrdName));
    QTest::keyClick(w->FG, Qt::Key_C);
    testsupport::Settle();   // the picker opens once the keys typed are in
    EXPECT_EQ(seed, QStringLiteral("C"));
    ASSERT_EQ(w->Bill().lines.size(), 1u);
    EXPECT_EQ(Cell(w, 1, SalCol::PrdCode), QStringLiteral("0101002"));
    EXPECT_EQ(Cell(w, 1, SalCol::TaxType), QStringLiteral("VATI"));
    EXPECT_EQ(Cell(w, 1, SalCol::STaxRate), QStringLiteral("5.00"));
    EXPECT_EQ(w->Bill().lines[0].taxCode, kTaxVATI);
    EXPECT_EQ(Cell(w, 1, SalCol::DiscVal), QStringLiteral("0.00"));
    EXPECT_EQ(Cell(w, 1, SalCol::Qty), QStringLiteral("1.00"));
    EXPECT_EQ(w->picMsg->text(), QStringLiteral("Last sales of COTTON ROLL Qty: 3, Rate: 40, Doc.No.A7, Date: 02-May-2010"));
    EXPECT_EQ(w->FG->Col(), int(SalCol::Qty));   // on to the quantity, for what is typed next

    // Another product on the line: the whole bill is to be chosen again. No keeps it.
    const QString question = QStringLiteral(
        "If you want to change the existing selected product then \r You will have to reselect all products, do you want "
        "to continue?");
    boxes.Expect(question, ui::vbNo);
    w->FG->SetRowCol(1, int(SalCol::PrdName));
    QTest::keyClick(w->FG, Qt::Key_P);
    testsupport::Settle();   // the picker opens once the keys typed are in
    EXPECT_EQ(boxes.Last().buttons, int(ui::vbYesNo));
    EXPECT_EQ(w->Bill().lines.size(), 1u);
    // Yes empties the grid; the picker closed leaves one empty line.
    dialogs.On<masters::FrmPrdSelect>(QStringLiteral("FrmPrdSelect"),
                                      [](masters::FrmPrdSelect& p) { p.CmdClose->click(); });
    boxes.Expect(question, ui::vbYes);
    QTest::keyClick(w->FG, Qt::Key_P);
    testsupport::Settle();   // the picker opens once the keys typed are in
    EXPECT_TRUE(w->Bill().lines.empty());
    EXPECT_EQ(w->FG->Rows(), 2);
    EXPECT_EQ(w->FG->Row(), 1);
}

TEST_F(SalesLineEntry, ByNameThePartysRateReplacesTheBatchsInTheLinesUnit)
{
    // The party's rate system; its rate defined per strip of 10.
    App::state().cnSystem.Execute(QStringLiteral("update NewMst set NewRes1 = ? where NewId = 1"),
                                  {QString(17, QLatin1Char('0')) + QStringLiteral("A") + QString(22, QLatin1Char('0'))});
    FrmSalesPhrmI* w = OpenBill(kDocWholesale);
    ASSERT_TRUE(w);
    PickByName(QStringLiteral("PARACETAMOL-TAB-500MG"));
    ChooseBatch(QStringLiteral("B1"));
    w->FG->SetRowCol(1, int(SalCol::PrdName));
    QTest::keyClick(w->FG, Qt::Key_P);
    testsupport::Settle();   // the picker opens once the keys typed are in
    EXPECT_EQ(Cell(w, 1, SalCol::Rate), QStringLiteral("0.00"));   // no rate of the party: none

    master().Execute(QStringLiteral("insert into PrtyWRate (PrtyWRateId, NewId, PrdId, RateType, RateDate, ActId, SalRate, "
                                    "UnitId) values (1, 1, 1, '2', '2010-04-01', ?, 30, 2)"),
                     {kParty});
    boxes.Expect(QStringLiteral("If you want to change the existing selected product then \r You will have to reselect all "
                                "products, do you want to continue?"),
                 ui::vbYes);
    w->FG->SetRowCol(1, int(SalCol::PrdName));
    QTest::keyClick(w->FG, Qt::Key_P);
    testsupport::Settle();   // the picker opens once the keys typed are in
    ASSERT_EQ(w->Bill().lines.size(), 1u);
    EXPECT_EQ(Cell(w, 1, SalCol::Batch), QStringLiteral("B1"));
    EXPECT_EQ(Cell(w, 1, SalCol::Unit), QStringLiteral("TAB"));
    EXPECT_EQ(Cell(w, 1, SalCol::Rate), QStringLiteral("3.00"));
}

TEST_F(SalesLineEntry, EnterWalksTheWholesaleBillAndTheEditorsTakeTheirCells)
{
    master().Execute(QStringLiteral("insert into UnitMst (UnitId, UnitName, UnitSName) values (3, 'BOX', 'BOX')"));
    master().Execute(QStringLiteral("update PrdMst set PrdUnit1Id2 = 2, PrdUnit1Id3 = 3 where PrdId = 2"));
    FrmSalesPhrmI* w = OpenBill(kDocWholesale);
    ASSERT_TRUE(w);
    PutLines(w, {Cotton(1, 40)});

    // An accepted quantity keeps the cell; Enter then moves one cell right; a rate goes on to
    // the next line's name.
    TypeCell(w, 1, SalCol::Qty, QStringLiteral("2"));
    EXPECT_EQ(std::make_pair(w->FG->Row(), w->FG->Col()), std::make_pair(1, int(SalCol::Qty)));
    PressEnter(w);
    EXPECT_EQ(w->FG->Col(), int(SalCol::FreeQty));
    TypeCell(w, 1, SalCol::Rate, QStringLiteral("45"));
    EXPECT_EQ(std::make_pair(w->FG->Row(), w->FG->Col()), std::make_pair(2, int(SalCol::PrdName)));
    EXPECT_EQ(Cell(w, 1, SalCol::TotAmt), QStringLiteral("90.00"));

    // The unit list offers the product's units first to third.
    TypeCell(w, 1, SalCol::Unit, QStringLiteral(" "), false);
    ASSERT_EQ(w->FG->Editor(), static_cast<QWidget*>(w->FG->ListEditor()));
    QStringList units;
    for (int i = 0; i < w->FG->ListEditor()->count(); ++i)
        units << w->FG->ListEditor()->itemText(i);
    EXPECT_EQ(units, (QStringList{QStringLiteral("TAB"), QStringLiteral("STRIP"), QStringLiteral("BOX")}));
    LineErrors errors;
    QStringList filled;
    for (const UnitItem& u : FillPrdUnits(w->Bill().lines[0].prdId, errors))
        filled << u.name;
    EXPECT_EQ(filled, units);
    w->FG->CancelEdit();

    // A product without batches takes a batch typed and an expiry picked.
    TypeCell(w, 1, SalCol::Batch, QStringLiteral("LOT9"));
    EXPECT_EQ(Cell(w, 1, SalCol::Batch), QStringLiteral("LOT9"));
    TypeCell(w, 1, SalCol::Expiry, QStringLiteral(" "), false);
    ASSERT_EQ(w->FG->Editor(), static_cast<QWidget*>(w->FG->DateEditor()));
    w->FG->DateEditor()->setDate(QDate(2011, 2, 15));
    PressEnter(w);
    EXPECT_EQ(Cell(w, 1, SalCol::Expiry), QStringLiteral("15/Feb/2011"));
    EXPECT_EQ(w->Bill().lines[0].expiry, QStringLiteral("15/Feb/2011"));
    EXPECT_EQ(w->FG->Col(), int(SalCol::Unit));

    // Enter on the empty name of the new line leaves the grid.
    w->FG->SetRowCol(2, int(SalCol::PrdName));
    w->FG->setFocus();
    ASSERT_TRUE(w->FG->hasFocus());
    PressEnter(w);
    EXPECT_FALSE(w->FG->hasFocus());
    EXPECT_EQ(w->window()->focusWidget()->window(), w->window());
}

// A number typed into a line of the retail and the wholesale bill that is out of the program's
// range, or that gives the line an amount beyond it, and a quantity or rate the line refuses for
// its sign, is refused in its cell with a box naming the line and the column; the line keeps
// what it had and nothing is stored.
TEST_F(SalesLineEntry, ANumberOutOfRangeOrRefusedForItsSignIsRefusedInItsCellNamingItsLine)
{
    const QString beyond = QStringLiteral("is beyond the largest quantity, rate or amount taken (1000000000000).");
    struct Case {
        SalCol col;
        const char* typed;
        QString box;
    };
    const Case cases[] = {
        {SalCol::Qty, "10000000000000", QStringLiteral("Line 1, Qty: 10000000000000 ") + beyond},
        {SalCol::Rate, "10000000000000", QStringLiteral("Line 1, Rate: 10000000000000 ") + beyond},
        {SalCol::Qty, "10000000", QStringLiteral("Line 1, Qty: 10000000 gives Amount of 10000000000000, which ") + beyond},
        {SalCol::Qty, "-2", QStringLiteral("Line 1, Qty: -2 can not be negative.")},
        {SalCol::Rate, "-2", QStringLiteral("Line 1, Rate: -2 can not be negative.")},
        {SalCol::Rate, "0", QStringLiteral("Line 1, Rate: 0 must be more than 0.")},
    };
    for (const int docId : {kDocWholesale, kDocRetail}) {
        SCOPED_TRACE(docId);
        FrmSalesPhrmI* w = OpenBill(docId);
        ASSERT_TRUE(w);
        SalesLine line = Cotton(3, 1000000);
        PutLines(w, {line});
        const QString amount = Cell(w, 1, SalCol::Amount);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.typed);
            boxes.Expect(c.box);
            TypeCell(w, 1, c.col, QString::fromLatin1(c.typed));
            EXPECT_TRUE(w->FG->EditorOpen()) << "the entry stays for correction";
            EXPECT_EQ(boxes.Last().title, QStringLiteral("Validation message"));
            w->FG->CancelEdit();
            EXPECT_EQ(w->Bill().lines.at(0).qty, 3);
            EXPECT_EQ(w->Bill().lines.at(0).rate, 1000000);
            EXPECT_EQ(Cell(w, 1, SalCol::Amount), amount);
        }
        EXPECT_EQ(Count(QStringLiteral("SP")), 0);
        delete window_;
        window_ = nullptr;
    }
}

// A value out of range that reached the bill without its cell (a line put on the document) is
// refused by the save's last check in the window's words, naming the line and the column, with
// no table or column name and no "save after some time"; nothing is stored and the bill stays.
TEST_F(SalesLineEntry, TheSaveRefusesAValueOutOfRangeNamingItsLineAndStoresNothing)
{
    FrmSalesPhrmI* w = OpenBill(kDocRetail);
    ASSERT_TRUE(w);
    SalesLine cheap = Cotton(1, 10);
    SalesLine dear = Cotton(2, 1e13);
    dear.actRate = 1e13;
    PutLines(w, {cheap, dear});
    boxes.Expect(QStringLiteral("Line 2, Rate: 10000000000000 is beyond the largest quantity, rate or amount taken "
                                "(1000000000000). Nothing was saved: correct the value and save the document."));
    w->cmdSave->click();
    EXPECT_FALSE(w->SaveOk());
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Validation message"));
    EXPECT_EQ(Count(QStringLiteral("SP")), 0);
    EXPECT_EQ(Count(QStringLiteral("File1")), 0);
    EXPECT_EQ(w->Bill().lines.size(), 2u);
}
