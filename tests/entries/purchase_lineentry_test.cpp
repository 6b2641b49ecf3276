// A purchase typed at the purchase window: the line's cells through the grid's editors by
// keys, the line rule and the totals as each cell is stored, and the save through the window.

#include "entries/RegisterForms.h"
#include "entries/document/SalesBill.h"
#include "entries/purchase/FrmPurPhrmI.h"
#include "lib/KeyConventions.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Tag.h"
#include "purchase_fixture.h"
#include "platform/sys/PasswordHash.h"
#include "shell/frame/DrillDownHandOver.h"
#include "shell/frmEdtDelPass.h"
#include "shell/frame/FormRegistry.h"
#include "masters/FrmPrdSelect.h"
#include "masters/RegisterForms.h"
#include "support/Keyboard.h"
#include "support/ScriptedBoxes.h"
#include "support/ScriptedDialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace entries;
using testsupport::Press;
using testsupport::Settle;
using testsupport::Type;

namespace {

class PurchaseLineEntry : public PurchaseDb {
protected:
    void SetUp() override
    {
        PurchaseDb::SetUp();
        entries::RegisterForms(forms);
        lib::InstallKeyConventions(*qApp);
        // Tax in the products, on the rate: the option row the company's settings carry for the
        // window (its default puts the tax on the MRP).
        App::state().cnSetting.Execute(QStringLiteral("update FormDef set Ext1 = ? where FormName = 'FrmPurPhrmI'"),
                                       {QStringLiteral("112221222221000020020").replace(5, 1, QLatin1Char('2'))});
        ASSERT_EQ(ReadPurchaseOptions().iMRPRate, 2);
        ASSERT_EQ(ReadPurchaseOptions().iTaxPos, 2);
        // The supplier's bill-wise window: saved as it opens (no open items to settle).
        dialogs.On(QStringLiteral("FrmBilAdjDoc"), [](QDialog& shown) {
            shown.findChild<QPushButton*>(QStringLiteral("CmdSaveClose"))->click();
        });
    }
    void TearDown() override
    {
        delete window_;
        lib::RemoveKeyConventions(*qApp);
        PurchaseDb::TearDown();
    }

    // The window shown and active.
    FrmPurPhrmI* OpenWindow(const char* form = "FrmPurPhrmI")
    {
        shell::OpenRequest request(QString::fromLatin1(form), shell::OpenMode::New);
        request.member("localDocId", kDocPurchase).caption(QStringLiteral("Purchase"));
        window_ = qobject_cast<FrmPurPhrmI*>(forms.Open(request));
        if (!window_)
            return nullptr;
        window_->show();
        window_->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window_));
        return window_;
    }

    // The window shown and active, a new purchase begun, its header filled.
    FrmPurPhrmI* NewPurchase(const char* form = "FrmPurPhrmI")
    {
        if (!OpenWindow(form))
            return nullptr;
        window_->cmdNew->click();
        Settle();
        window_->DTPDate->setDate(QDate(2025, 5, 1));
        window_->DTPDueDate->setDate(QDate(2025, 5, 1));
        window_->DTPBillDate->setDate(QDate(2025, 5, 1));
        const int party = window_->CmbParty->findText(QStringLiteral("MEDILINK DISTRIBUTORS"));
        EXPECT_GE(party, 0);
        window_->CmbParty->setCurrentIndex(party);
        window_->TxtBillNo->setText(QStringLiteral("MD/771"));
        window_->CboGdn->setCurrentIndex(window_->CboGdn->findText(QStringLiteral("MAIN")));
        return window_;
    }

    // A cell typed: the cell made current, its text typed and Enter.
    void TypeCell(int row, int col, const QString& text)
    {
        ui::FlexGrid* g = window_->FG;
        g->setFocus();
        g->SetRowCol(row, col);
        Settle();
        Type(text);
        Press(Qt::Key_Return);
        Settle();
    }

    // The saved document shown by the window, as a ledger line hands it over.
    FrmPurPhrmI* ShowSaved(std::int32_t spId, const char* form = "FrmPurPhrmI")
    {
        shell::DrillDownHandOver::Get().lngCallTrnId = spId;
        FrmPurPhrmI* w = OpenWindow(form);
        shell::DrillDownHandOver::Get().lngCallTrnId = 0;
        EXPECT_TRUE(w && w->lngTrnId == spId);
        return w && w->lngTrnId == spId ? w : nullptr;
    }

    // The shown document opened for editing behind the company's edit password.
    bool OpenForEdit(FrmPurPhrmI* w)
    {
        App::state().cnSystem.Execute(QStringLiteral("update NewMst set EdtDelPass = ? where NewId = 1"),
                                      {sys::HashPassword(QStringLiteral("Lock 7"))});
        dialogs.On<shell::frmEdtDelPass>(QStringLiteral("frmEdtDelPass"), [](shell::frmEdtDelPass& box) {
            box.txtPassword->setText(QStringLiteral("Lock 7"));
            box.cmdOK->click();
        });
        w->cmdEdit->click();
        Settle();
        return w->Entry().Entering();
    }

    // A line of AZIT 500 typed on the grid with a godown per line: code, batch, expiry, godown
    // (as its list shows it), quantity and rate.
    void GodownLine(int row, const char* batch, const char* godown, const char* qty, const char* rate)
    {
        TypeCell(row, 1, QStringLiteral("AZ500"));
        TypeCell(row, 3, QString::fromLatin1(batch));
        TypeCell(row, 4, QStringLiteral("30/Sep/2027"));
        TypeCell(row, 5, QString::fromLatin1(godown));
        TypeCell(row, 7, QString::fromLatin1(qty));
        TypeCell(row, 10, QString::fromLatin1(rate));
    }

    // Text typed over what a footer box holds; the box keeps the focus.
    static void TypeBox(QLineEdit* box, const char* text)
    {
        box->setFocus();
        Settle();
        box->selectAll();
        Type(QString::fromLatin1(text));
        Settle();
    }

    shell::FormRegistry forms;
    FrmPurPhrmI* window_ = nullptr;
    ScriptedDialogs dialogs;
    ScriptedBoxes boxes;
};

TEST_F(PurchaseLineEntry, ALineTypedCellByCellIsComputedAndSavedThroughTheWindow)
{
    FrmPurPhrmI* w = NewPurchase();
    ASSERT_TRUE(w);
    ASSERT_TRUE(w->Entry().Entering());
    const struct {
        int col;
        const char* typed;
    } cells[] = {{1, "AZ500"}, {3, "AZ7"}, {4, "30/Sep/2027"}, {8, "BOX"}, {6, "5"},   {7, "1"},  {9, "60"},
                 {11, "95"},   {17, "VATE"}, {18, "5"},     {21, "70"},  {22, "80"}};
    for (const auto& c : cells)
        TypeCell(1, c.col, QString::fromLatin1(c.typed));

    ASSERT_EQ(w->Document().lines.size(), 1u);
    const PurchaseLine& l = w->Document().lines[0];
    EXPECT_EQ(l.prdId, 1);
    EXPECT_EQ(l.unitId, kBox);
    EXPECT_EQ(l.taxCode, 1);
    ui::FlexGrid* g = w->FG;
    EXPECT_EQ(g->TextMatrix(1, 2), QStringLiteral("AZIT 500"));
    EXPECT_EQ(g->TextMatrix(1, 3), QStringLiteral("AZ7"));
    EXPECT_EQ(g->TextMatrix(1, 4), QStringLiteral("30/Sep/2027"));
    EXPECT_EQ(g->TextMatrix(1, 8), QStringLiteral("BOX"));
    EXPECT_EQ(g->TextMatrix(1, 12), QStringLiteral("300.00"));
    EXPECT_EQ(g->TextMatrix(1, 17), QStringLiteral("VATE"));
    EXPECT_EQ(g->TextMatrix(1, 19), QStringLiteral("15.00"));
    EXPECT_EQ(g->TextMatrix(1, 20), QStringLiteral("315.00"));
    EXPECT_EQ(w->LblNet->text(), QStringLiteral("315.00"));

    w->cmdSave->click();
    Settle();
    ASSERT_TRUE(w->SaveOk());
    auto sp = Row(QStringLiteral("select DocId, Act1Id, GdnId, BillNo from SP"));
    EXPECT_EQ(sp[0].toInt(), 92);
    EXPECT_EQ(sp[1].toInt(), kSupplier);
    EXPECT_EQ(sp[2].toInt(), kMain);
    EXPECT_EQ(sp[3].toString(), QStringLiteral("MD/771"));
    auto det = Row(QStringLiteral("select Qty, Qty1, BasQty, Disc2Rate, Disc2Val, MRPRate, ExPUnit, PGdnId, UnitId "
                                  "from SPDet"));
    EXPECT_DOUBLE_EQ(det[0].toDouble(), 5);
    EXPECT_DOUBLE_EQ(det[1].toDouble(), 1);
    EXPECT_DOUBLE_EQ(det[2].toDouble(), 60);
    EXPECT_DOUBLE_EQ(det[3].toDouble(), 70);
    EXPECT_DOUBLE_EQ(det[4].toDouble(), 80);
    EXPECT_DOUBLE_EQ(det[5].toDouble(), 95);
    EXPECT_DOUBLE_EQ(det[6].toDouble(), 15);
    EXPECT_EQ(det[7].toInt(), kMain);
    EXPECT_EQ(det[8].toInt(), kBox);
    const std::int32_t az7 = BatchId("AZ7");
    EXPECT_EQ(Row(QStringLiteral("select RgPgNo from PrdEnt where PrdEntId = ?"), {az7})[0].toString(),
              QStringLiteral("30/Sep/2027"));
    auto move = Row(QStringLiteral("select PrdQty, BasQty, GdnId from PrdEntDet where PrdEntId = ?"), {az7});
    EXPECT_DOUBLE_EQ(move[0].toDouble(), 6);
    EXPECT_DOUBLE_EQ(move[1].toDouble(), 60);
    EXPECT_EQ(move[2].toInt(), kMain);
    // The voucher: the supplier credited, the purchase account debited, both links.
    auto posted = Row(QStringLiteral("select File1.ActId, File1.ActEffect, File2.ActId, File2.ActEffect, File2.Amt, "
                                     "(select count(*) from MdlsDefM) from File1, File2 "
                                     "where File2.File1Id = File1.File1Id"));
    EXPECT_EQ(posted[0].toInt(), kSupplier);
    EXPECT_EQ(posted[1].toString(), QStringLiteral("2"));
    EXPECT_EQ(posted[2].toInt(), kPurchaseActId);
    EXPECT_EQ(posted[3].toString(), QStringLiteral("1"));
    EXPECT_DOUBLE_EQ(posted[4].toDouble(), 315);
    EXPECT_EQ(posted[5].toInt(), 2);
    EXPECT_DOUBLE_EQ(Row(QStringLiteral("select DocAmt from File1"))[0].toDouble(), 315);
}

// A letter typed on the name cell opens the product picker; the product it hands back goes
// onto the line with its code and first unit, an unknown code is refused.
TEST_F(PurchaseLineEntry, AProductComesByNameThroughThePickerAndAnUnknownCodeIsRefused)
{
    masters::RegisterForms(shell::FormRegistry::global());
    shell::FormRegistry::global().Unload(QStringLiteral("FrmPrdSelect"));
    FrmPurPhrmI* w = NewPurchase();
    ASSERT_TRUE(w);
    dialogs.On<masters::FrmPrdSelect>(QStringLiteral("FrmPrdSelect"), [&](masters::FrmPrdSelect&) {
        Settle();
        Type(QStringLiteral("ZIT"));
        Settle();
        Press(Qt::Key_Return);
    });
    w->FG->setFocus();
    w->FG->SetRowCol(1, 2);
    Type(QStringLiteral("A"));
    Settle();
    dialogs.On(QStringLiteral("FrmPrdSelect"), {});
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    ASSERT_EQ(w->Document().lines.size(), 1u);
    EXPECT_EQ(w->Document().lines[0].prdId, 1);
    EXPECT_EQ(w->FG->TextMatrix(1, 1), QStringLiteral("AZ500"));
    EXPECT_EQ(w->FG->TextMatrix(1, 8), QStringLiteral("STRIP"));

    // A code no product has: its box, the line stays as it was and no line is added.
    boxes.Expect(QStringLiteral("There is no product with this code!"));
    TypeCell(2, 1, QStringLiteral("NOPE"));
    Press(Qt::Key_Escape);
    Settle();
    EXPECT_EQ(w->Document().lines.size(), 1u);
}

// The purchase with a godown per line: the godown cell lists the godowns with the product's
// stock in each at the document's date, each line keeps the godown chosen through the save, and
// a line left without a godown is refused.
TEST_F(PurchaseLineEntry, EachLineTakesItsGodownFromTheListWithTheProductsStock)
{
    PurchaseDoc bought = Doc({Azit("AZ7", 5, 1, 60, kMain)});
    Save(bought);   // 60 strips of AZ7 in MAIN
    FrmPurPhrmI* w = NewPurchase("FrmPurPhrmDG");
    ASSERT_TRUE(w);
    ASSERT_TRUE(w->Entry().Entering());
    ui::FlexGrid* g = w->FG;
    const struct {
        const char* batch;
        const char* godown;
        const char* qty;
        const char* rate;
    } lines[] = {{"AZ8", "MAIN 60.00 STRIP", "20", "6"}, {"AZ9", "G2 0.00 STRIP", "10", "7"}};
    int row = 0;
    for (const auto& l : lines) {
        ++row;
        TypeCell(row, 1, QStringLiteral("AZ500"));
        EXPECT_EQ(g->TextMatrix(row, 7), QStringLiteral("1")) << row;   // a new line starts at one
        TypeCell(row, 3, QString::fromLatin1(l.batch));
        TypeCell(row, 4, QStringLiteral("30/Sep/2027"));
        g->SetRowCol(row, 5);
        Settle();
        EXPECT_EQ(g->ColList(5), (QStringList{"G2 0.00 STRIP", "MAIN 60.00 STRIP", " "})) << row;
        TypeCell(row, 5, QString::fromLatin1(l.godown));
        EXPECT_EQ(g->TextMatrix(row, 5), QString::fromLatin1(l.godown)) << row;
        TypeCell(row, 7, QString::fromLatin1(l.qty));
        TypeCell(row, 10, QString::fromLatin1(l.rate));
        TypeCell(row, 12, QStringLiteral("5"));
    }
    EXPECT_EQ(g->TextMatrix(1, 17), QString::number(kMain));
    EXPECT_EQ(g->TextMatrix(2, 17), QString::number(kG2));
    EXPECT_EQ(g->TextMatrix(1, 6), QStringLiteral("60.00 STRIP"));
    EXPECT_EQ(g->TextMatrix(2, 11), QStringLiteral("70.00"));
    EXPECT_EQ(g->TextMatrix(2, 13), QStringLiteral("3.50"));
    EXPECT_EQ(w->LblNet->text(), QStringLiteral("199.50"));   // 120 + 6 + 70 + 3.50

    w->cmdSave->click();
    Settle();
    ASSERT_TRUE(w->SaveOk());
    const std::int32_t spId = std::int32_t(Row(QStringLiteral("select max(SPId) from SP"))[0].toInt());
    EXPECT_EQ(Row(QStringLiteral("select GdnId from SP where SPId = ?"), {spId})[0].toInt(), kMain);
    for (const auto& [batch, gdn] : {std::pair{"AZ8", kMain}, std::pair{"AZ9", kG2}}) {
        const std::int32_t id = BatchId(batch);
        auto r = Row(QStringLiteral("select SPDet.PGdnId, SF2.PGdnId, PrdEntDet.GdnId from SPDet, SF2, PrdEntDet "
                                    "where SPDet.SPId = ? and SPDet.RgEntNo = ? and PrdEntDet.PrdEntId = ? "
                                    "and SF2.SF1Id = PrdEntDet.SF1Id and SF2.SrNo = SPDet.SrNo"),
                     {spId, QString::fromLatin1(batch), id});
        ASSERT_FALSE(r.EOF_()) << batch;
        EXPECT_EQ(r[0].toInt(), gdn) << batch;
        EXPECT_EQ(r[1].toInt(), gdn) << batch;
        EXPECT_EQ(r[2].toInt(), gdn) << batch;
    }

    // A line whose godown was never chosen: the save names it and writes nothing.
    const std::int64_t before = Count(QStringLiteral("SP"));
    w->cmdNew->click();
    Settle();
    w->CmbParty->setCurrentIndex(w->CmbParty->findText(QStringLiteral("MEDILINK DISTRIBUTORS")));
    TypeCell(1, 1, QStringLiteral("AZ500"));
    TypeCell(1, 10, QStringLiteral("6"));
    boxes.Expect(QStringLiteral("Select Godown of the product."));
    w->cmdSave->click();
    Settle();
    EXPECT_FALSE(w->SaveOk());
    EXPECT_EQ(Count(QStringLiteral("SP")), before);
}

// A saved line whose batch a sale has used since: a smaller quantity typed on it shows the
// batch's box and the refusal, and the line keeps its quantity.
TEST_F(PurchaseLineEntry, ASavedLineCannotDropBelowWhatASaleTookFromItsBatch)
{
    PurchaseDoc bought = Doc({Azit("AZ7", 5, 1)});
    const PurchaseKeys k = Save(bought);
    Sale(BatchId("AZ7"), QDate(2025, 6, 1), 50);
    FrmPurPhrmI* w = ShowSaved(k.spId);
    ASSERT_TRUE(w);
    ASSERT_TRUE(OpenForEdit(w));
    boxes.Expect(QStringLiteral("Stock of batch No. AZ7 30/Sep/2027 will go negative."));
    boxes.Expect(QStringLiteral("New Quantity results in  negative stock."));
    TypeCell(1, 6, QStringLiteral("3"));
    Press(Qt::Key_Escape);
    Settle();
    EXPECT_DOUBLE_EQ(w->Document().lines.at(0).qty, 5);
    EXPECT_EQ(w->FG->TextMatrix(1, 6), QStringLiteral("5"));

    // Nor can the line go: the batch's box, then the refusal, and the line stays.
    boxes.Expect(QStringLiteral("Stock of batch No. AZ7 30/Sep/2027 will go negative."));
    boxes.Expect(QStringLiteral("Can't Delete. Some Transactions are using this entry."));
    w->FG->setFocus();
    w->FG->SetRowCol(1, 1);
    Press(Qt::Key_Delete);
    Settle();
    EXPECT_EQ(w->Document().lines.size(), 1u);
}

// Delete on a line's code asks first; No keeps the line, Yes removes it and the totals follow.
TEST_F(PurchaseLineEntry, DeleteOnALineAsksThenRemovesIt)
{
    FrmPurPhrmI* w = NewPurchase();
    ASSERT_TRUE(w);
    for (const char* batch : {"AZ7", "AZ8"}) {
        const int row = int(w->Document().lines.size()) + 1;
        TypeCell(row, 1, QStringLiteral("AZ500"));
        TypeCell(row, 3, QString::fromLatin1(batch));
        TypeCell(row, 6, QStringLiteral("2"));
        TypeCell(row, 9, QStringLiteral("10"));
    }
    ASSERT_EQ(w->LblNet->text(), QStringLiteral("40.00"));
    for (int answer : {ui::vbNo, ui::vbYes}) {
        boxes.Expect(QStringLiteral("Are you sure to delete the product?"), answer);
        w->FG->setFocus();
        w->FG->SetRowCol(1, 1);
        Press(Qt::Key_Delete);
        Settle();
    }
    ASSERT_EQ(w->Document().lines.size(), 1u);
    EXPECT_EQ(w->Document().lines[0].batch, QStringLiteral("AZ8"));
    EXPECT_EQ(w->FG->TextMatrix(1, 3), QStringLiteral("AZ8"));
    EXPECT_EQ(w->LblNet->text(), QStringLiteral("20.00"));
}

// With a godown per line, a footer box typed in drives the totals as it is typed: the figures
// it derives and the net follow at once, the box itself keeps what was typed until it is left
// (then two decimals); the footer goes into SP and the net into the voucher.
TEST_F(PurchaseLineEntry, TheFooterBoxTypedInDrivesTheTotalsAndIsSaved)
{
    FrmPurPhrmI* w = NewPurchase("FrmPurPhrmDG");
    ASSERT_TRUE(w);
    GodownLine(1, "AZ8", "MAIN 0.00 STRIP", "10", "100");
    ASSERT_EQ(w->LblGross->text(), QStringLiteral("1000.00"));

    TypeBox(w->TxtDiscRate, "10");
    EXPECT_EQ(w->TxtDiscRate->text(), QStringLiteral("10"));
    EXPECT_EQ(w->TxtDiscVal->text(), QStringLiteral("100.00"));
    EXPECT_EQ(w->LblNet->text(), QStringLiteral("900.00"));
    Press(Qt::Key_Tab);
    Settle();
    EXPECT_EQ(w->TxtDiscRate->text(), QStringLiteral("10.00"));
    const struct {
        QLineEdit* box;
        const char* typed;
        QLineEdit* derived;
        const char* shows;   // what the other box of the pair shows
        const char* net;
    } steps[] = {
        {w->TxtSTaxRate, "5", w->TxtSTaxVal, "45.00", "945.00"},   // 5 % of 900.00
        {w->TxtAOVal, "10", w->TxtAORate, "1.11", "955.00"},
        {w->TxtLOVal, "5", w->TxtLORate, "0.56", "950.00"},
    };
    for (const auto& step : steps) {
        TypeBox(step.box, step.typed);
        EXPECT_EQ(step.derived->text(), QString::fromLatin1(step.shows)) << step.typed;
        EXPECT_EQ(w->LblNet->text(), QString::fromLatin1(step.net)) << step.typed;
        Press(Qt::Key_Tab);
        Settle();
    }
    EXPECT_EQ(w->TxtAOVal->text(), QStringLiteral("10.00"));

    w->cmdSave->click();
    Settle();
    ASSERT_TRUE(w->SaveOk());
    auto sp = Row(QStringLiteral("select DiscRate, DiscVal, STaxRate, STaxVal, AddOthRate, AddOthVal, LessOthRate, "
                                 "LessOthVal from SP"));
    const double saved[] = {10, 100, 5, 45, 1.11, 10, 0.56, 5};
    for (int i = 0; i < 8; ++i)
        EXPECT_DOUBLE_EQ(sp[i].toDouble(), saved[i]) << i;
    EXPECT_DOUBLE_EQ(Row(QStringLiteral("select DocAmt from File1"))[0].toDouble(), 950);
    EXPECT_DOUBLE_EQ(Row(QStringLiteral("select Amt from File2"))[0].toDouble(), 950);
}

// A footer value typed holds until the lines change, which derive it again from its per cent;
// typed over a gross of 0 it derives nothing until the box is left. The number typed again after
// a change of the lines counts, though the box held it before.
TEST_F(PurchaseLineEntry, AFooterValueTypedHoldsUntilTheLinesChange)
{
    FrmPurPhrmI* w = NewPurchase("FrmPurPhrmDG");
    ASSERT_TRUE(w);
    TypeBox(w->TxtDiscVal, "5");
    EXPECT_EQ(w->LblNet->text(), QStringLiteral("0.00"));
    Press(Qt::Key_Tab);
    Settle();
    EXPECT_EQ(w->TxtDiscVal->text(), QStringLiteral("5.00"));
    EXPECT_EQ(w->LblNet->text(), QStringLiteral("-5.00"));

    GodownLine(1, "AZ8", "MAIN 0.00 STRIP", "3", "100");   // gross 300.00, the discount from 0 %
    EXPECT_EQ(w->TxtDiscVal->text(), QStringLiteral("0.00"));
    EXPECT_EQ(w->LblNet->text(), QStringLiteral("300.00"));
    TypeBox(w->TxtDiscVal, "5");
    EXPECT_EQ(w->TxtDiscRate->text(), QStringLiteral("1.67"));
    EXPECT_EQ(w->LblNet->text(), QStringLiteral("295.00"));
    Press(Qt::Key_Tab);
    Settle();

    TypeCell(1, 10, QStringLiteral("100"));   // the rate again: a change of the lines
    EXPECT_EQ(w->TxtDiscVal->text(), QStringLiteral("5.01"));
    EXPECT_EQ(w->LblNet->text(), QStringLiteral("294.99"));
    TypeBox(w->TxtDiscVal, "5");
    EXPECT_EQ(w->LblNet->text(), QStringLiteral("295.00"));
}

// A saved purchase with a godown per line shows its footer as saved; in view the boxes take no
// keys, and a save of the document edited elsewhere keeps the footer as saved (a value typed
// is not derived again from its rounded per cent).
TEST_F(PurchaseLineEntry, ASavedFooterIsShownAndKeptAsSaved)
{
    PurchaseDoc bought = Doc({Azit("AZ7", 5, 0, 60, kMain)});   // 300.00 + 5 % tax
    bought.godownPerLine = true;
    bought.footer.discVal = 10;
    bought.footer.driver = kChgDiscVal;
    PurchaseTotals(bought, TaxOnRate());
    ASSERT_DOUBLE_EQ(bought.footer.discRate, 3.17);
    ASSERT_DOUBLE_EQ(bought.footer.net, 305);
    const PurchaseKeys k = Save(bought);

    FrmPurPhrmI* w = ShowSaved(k.spId, "FrmPurPhrmDG");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->TxtDiscRate->text(), QStringLiteral("3.17"));
    EXPECT_EQ(w->TxtDiscVal->text(), QStringLiteral("10.00"));
    EXPECT_EQ(w->LblGross->text(), QStringLiteral("315.00"));
    EXPECT_EQ(w->LblNet->text(), QStringLiteral("305.00"));
    TypeBox(w->TxtDiscRate, "9");
    EXPECT_EQ(w->TxtDiscRate->text(), QStringLiteral("3.17"));

    ASSERT_TRUE(OpenForEdit(w));
    w->txtRmk->setText(QStringLiteral("received late"));
    w->cmdSave->click();
    Settle();
    ASSERT_TRUE(w->SaveOk());
    auto sp = Row(QStringLiteral("select DiscRate, DiscVal, DocRmk from SP where SPId = ?"), {k.spId});
    EXPECT_DOUBLE_EQ(sp[0].toDouble(), 3.17);
    EXPECT_DOUBLE_EQ(sp[1].toDouble(), 10);
    EXPECT_EQ(sp[2].toString(), QStringLiteral("received late"));
    EXPECT_DOUBLE_EQ(Row(QStringLiteral("select DocAmt from File1"))[0].toDouble(), 305);
}

// With a godown per line the row left is checked: a line without godown, or with a total of 0,
// keeps the cursor when it moves to another row and the focus when it leaves the grid; put
// right, the cursor moves on.
TEST_F(PurchaseLineEntry, ARowLeftWithoutGodownOrAmountTakesTheCursorBack)
{
    const struct {
        const char* what;
        const char* godown;   // nullptr: none chosen
        const char* rate;     // nullptr: none typed (the product has no purchase rate)
        const char* box;
    } cases[] = {
        {"no godown", nullptr, "6", "Select Godown of the product."},
        {"a total of 0", "MAIN 0.00 STRIP", nullptr, "Amount should not be less than or zero."},
    };
    FrmPurPhrmI* w = NewPurchase("FrmPurPhrmDG");
    ASSERT_TRUE(w);
    ui::FlexGrid* g = w->FG;
    for (const auto& c : cases) {
        w->cmdCancel->click();
        Settle();
        w->cmdNew->click();
        Settle();
        w->CmbParty->setCurrentIndex(w->CmbParty->findText(QStringLiteral("MEDILINK DISTRIBUTORS")));
        TypeCell(1, 1, QStringLiteral("AZ500"));
        if (c.godown)
            TypeCell(1, 5, QString::fromLatin1(c.godown));
        if (c.rate)
            TypeCell(1, 10, QString::fromLatin1(c.rate));
        ASSERT_EQ(g->Rows(), 3) << c.what;

        boxes.Expect(QString::fromLatin1(c.box));
        g->setFocus();
        g->SetRowCol(1, 7);
        Settle();
        Press(Qt::Key_Down);
        Settle();
        EXPECT_EQ(g->Row(), 1) << c.what;
        EXPECT_EQ(g->CellBackColor(), QColor(0xC0, 0xFF, 0xFF)) << c.what;   // painted as the current cell
        EXPECT_EQ(boxes.Last().title, QStringLiteral("Validation message")) << c.what;
        EXPECT_EQ(boxes.Last().icon, ui::vbInformation) << c.what;

        boxes.Expect(QString::fromLatin1(c.box));
        w->TxtDiscRate->setFocus();
        Settle();
        EXPECT_EQ(QApplication::focusWidget(), g) << c.what;

        // Put right: the godown chosen (which fetches the rate again) and a rate.
        TypeCell(1, 5, QStringLiteral("MAIN 0.00 STRIP"));
        TypeCell(1, 10, QStringLiteral("6"));
        const int shown = int(boxes.boxes().size());
        g->setFocus();
        Press(Qt::Key_Down);
        Settle();
        EXPECT_EQ(g->Row(), 2) << c.what;
        EXPECT_EQ(int(boxes.boxes().size()), shown) << c.what;
        EXPECT_EQ(g->item(0, 7)->background().color(), QColor(Qt::white)) << c.what;   // the cell left
    }
    // Cancel throws a failing line away without its box.
    TypeCell(2, 1, QStringLiteral("AZ500"));
    ASSERT_EQ(w->Document().lines.size(), 2u);
    const int shown = int(boxes.boxes().size());
    w->cmdCancel->click();
    Settle();
    EXPECT_FALSE(w->Entry().Entering());
    EXPECT_EQ(int(boxes.boxes().size()), shown);
}

// A saved line whose batch a sale has used since: a key on its code, name, batch, expiry or
// godown is refused after the batch's own box, and the cells keep their values; the cells past
// the godown, and the same cells of a line whose batch nobody used, take keys.
TEST_F(PurchaseLineEntry, ASavedLineIssuedFromKeepsItsProductBatchAndGodown)
{
    PurchaseDoc bought = Doc({Azit("AZ7", 5, 1, 60, kMain), Azit("AZ9", 2, 0, 60, kMain)});
    bought.godownPerLine = true;
    const PurchaseKeys k = Save(bought);
    Sale(BatchId("AZ7"), QDate(2025, 6, 1), 50);
    FrmPurPhrmI* w = ShowSaved(k.spId, "FrmPurPhrmDG");
    ASSERT_TRUE(w);
    ASSERT_TRUE(OpenForEdit(w));
    ui::FlexGrid* g = w->FG;
    const struct {
        int col;
        const char* key;
    } gated[] = {{1, "X"}, {2, "A"}, {3, "X"}, {4, "3"}, {5, "M"}};
    for (const auto& c : gated) {
        const QString before = g->TextMatrix(1, c.col);
        boxes.Expect(QStringLiteral("Stock of batch No. AZ7 30/Sep/2027 will go negative."));
        boxes.Expect(QStringLiteral("Can't Delete/Change. Some Transactions are using this entry."));
        g->setFocus();
        g->SetRowCol(1, c.col);
        Settle();
        Type(QString::fromLatin1(c.key));
        Settle();
        EXPECT_EQ(boxes.Last().icon, ui::vbCritical) << c.col;
        EXPECT_EQ(QApplication::focusWidget(), g) << c.col;
        EXPECT_EQ(g->TextMatrix(1, c.col), before) << c.col;
    }
    const int shown = int(boxes.boxes().size());
    TypeCell(1, 15, QStringLiteral("99"));
    EXPECT_EQ(g->TextMatrix(1, 15), QStringLiteral("99.00"));
    TypeCell(2, 3, QStringLiteral("AZ10"));
    EXPECT_EQ(g->TextMatrix(2, 3), QStringLiteral("AZ10"));
    EXPECT_EQ(int(boxes.boxes().size()), shown);
}

// The purchase windows have no cash option: the party's code box entered, typed and left by
// keys takes the supplier (and does not stop at the option that is not there).
TEST_F(PurchaseLineEntry, ThePartyIsTakenByItsCodeInBothPurchaseWindows)
{
    master().Execute(QStringLiteral("update ActMst set ActUsrCode1 = 'MD01' where ActId = ?"), {kSupplier});
    for (const char* form : {"FrmPurPhrmI", "FrmPurPhrmDG"}) {
        delete window_;
        window_ = nullptr;
        FrmPurPhrmI* w = OpenWindow(form);
        ASSERT_TRUE(w) << form;
        w->cmdNew->click();
        Settle();
        w->TxtParty->setFocus();
        Settle();
        Type(QStringLiteral("md01"));
        w->TxtBillNo->setFocus();
        Settle();
        EXPECT_EQ(ui::Tag(w->TxtParty), QString::number(kSupplier)) << form;
        EXPECT_EQ(w->CmbParty->currentText(), QStringLiteral("MEDILINK DISTRIBUTORS")) << form;
    }
}

// With a godown per line a key opens a cell only once the line can take it: a product before
// anything past the name, a quantity before anything past it, an amount before the tax and the
// rest; the computed cells ignore keys without a box.
TEST_F(PurchaseLineEntry, ACellPastWhatTheLineLacksTakesNoKey)
{
    FrmPurPhrmI* w = NewPurchase("FrmPurPhrmDG");
    ASSERT_TRUE(w);
    ui::FlexGrid* g = w->FG;
    const struct {
        const char* what;
        bool product;        // AZIT 500 on row 1 by then (no purchase rate: its amount is 0)
        int col;
        double qty;          // the line's quantity (< 0: as it is)
        const char* box;     // nullptr: no box, the key is ignored
        int icon;
        const char* title;
    } cases[] = {
        {"batch of a row without product", false, 3, -1, "Please select the product first.", ui::vbInformation,
         "Validation message"},
        {"the computed stock of a row without product", false, 6, -1, nullptr, 0, nullptr},
        {"tax of a line without amount", true, 12, -1, "Amount can not be zero.", ui::vbExclamation,
         "Validation Message"},
        {"MRP of a line without amount", true, 15, -1, "Amount can not be zero.", ui::vbExclamation,
         "Validation Message"},
        {"free quantity of a line without quantity", true, 8, 0, "Quantity can not be zero.", ui::vbExclamation,
         "Validation Message"},
    };
    for (const auto& c : cases) {
        if (c.product && w->Document().lines.empty()) {
            TypeCell(1, 1, QStringLiteral("AZ500"));
            ASSERT_EQ(g->TextMatrix(1, 11), QStringLiteral("0.00"));
        }
        if (c.qty >= 0)
            w->Document().lines.at(0).qty = c.qty;
        const int shown = int(boxes.boxes().size());
        if (c.box)
            boxes.Expect(QString::fromLatin1(c.box));
        g->setFocus();
        g->SetRowCol(1, c.col);
        Settle();
        Type(QStringLiteral("5"));
        Settle();
        EXPECT_EQ(QApplication::focusWidget(), g) << c.what;
        EXPECT_EQ(int(boxes.boxes().size()), shown + (c.box ? 1 : 0)) << c.what;
        if (c.box) {
            EXPECT_EQ(boxes.Last().icon, c.icon) << c.what;
            EXPECT_EQ(boxes.Last().title, QString::fromLatin1(c.title)) << c.what;
        }
    }
    // A rate typed gives the line its amount: the tax takes keys.
    w->Document().lines.at(0).qty = 1;
    TypeCell(1, 10, QStringLiteral("6"));
    TypeCell(1, 12, QStringLiteral("5"));
    EXPECT_EQ(g->TextMatrix(1, 13), QStringLiteral("0.30"));
}

// Enter walks a purchase line as a clerk types it: every cell that takes typing in the order
// shown, passing over the figures the line only shows (balance in stock, actual rate, total),
// in both purchase windows.
TEST_F(PurchaseLineEntry, EnterWalksALineOverItsShownOnlyFigures)
{
    const struct {
        const char* form;
        QStringList walk;   // the captions Enter stops on from the code of a line with its product
    } cases[] = {
        {"FrmPurPhrmI",
         {"Product Name", "Batch", "Expiry", "Qty", "Free Qty", "Unit", "Rate", "MRP", "Amount", "Disc Rate",
          "Disc Val", "Disc Rate2", "Disc Val2", "Tax Type", "Tax %", "Tax Val", "Stockist Rate", "Retail Rate",
          "Prod.Code"}},
        {"FrmPurPhrmDG",
         {"Product Name", "Batch No.", "Expiry Date", "Godown", "Qty", "Free Qty", "Unit", "Rate", "Amount",
          "STaxRate", "STaxVal", "MRP"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        delete window_;
        window_ = nullptr;
        FrmPurPhrmI* w = NewPurchase(c.form);
        ASSERT_TRUE(w);
        ui::FlexGrid* g = w->FG;
        TypeCell(1, 1, QStringLiteral("AZ500"));
        ASSERT_EQ(w->Document().lines.size(), 1u);
        g->setFocus();
        g->SetRowCol(1, 1);
        Settle();
        QStringList walked;
        for (qsizetype i = 0; i < c.walk.size(); ++i) {
            Press(Qt::Key_Return);
            Settle();
            if (g->EditorOpen())
                g->CancelEdit();   // a list cell Enter opened: left as it was
            walked << (g->Row() == 1 ? QString() : QStringLiteral("row %1: ").arg(g->Row())) +
                          g->TextMatrix(0, g->Col());
        }
        if (walked.last() == QStringLiteral("row 2: Prod.Code"))
            walked.last() = QStringLiteral("Prod.Code");
        EXPECT_EQ(walked, c.walk);
    }
}

// A saved purchase closes on Escape (and Enter on its exit question), as the other documents do.
TEST_F(PurchaseLineEntry, EscapeClosesASavedPurchase)
{
    FrmPurPhrmI* w = NewPurchase();
    ASSERT_TRUE(w);
    const QPointer<FrmPurPhrmI> window(w);
    for (const auto& [col, typed] : {std::pair{1, "AZ500"}, {3, "AZ8"}, {4, "30/Sep/2027"}, {6, "5"}, {9, "60"}})
        TypeCell(1, col, QString::fromLatin1(typed));
    Press(Qt::Key_F6);
    Settle();
    ASSERT_TRUE(window && w->SaveOk());
    ASSERT_FALSE(w->Entry().Entering());
    // Nothing typed since the save: the window's exit question, its default (Enter) closing it.
    boxes.Expect(QStringLiteral("Are uou sure to exit?"));
    Press(Qt::Key_Escape);
    Settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(!window || !window->isVisible()) << "focus on "
                                                 << (QApplication::focusWidget()
                                                         ? QApplication::focusWidget()->objectName().toStdString()
                                                         : std::string("nothing"));
    if (!window)
        window_ = nullptr;
}

} // namespace
