// A purchase typed at the purchase window: the line's cells through the grid's editors by
// keys, the line rule and the totals as each cell is stored, and the save through the window.

#include "entries/RegisterForms.h"
#include "entries/purchase/FrmPurPhrmI.h"
#include "lib/KeyConventions.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"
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
    shell::DrillDownHandOver::Get().lngCallTrnId = k.spId;
    FrmPurPhrmI* w = OpenWindow();
    shell::DrillDownHandOver::Get().lngCallTrnId = 0;
    ASSERT_TRUE(w);
    ASSERT_EQ(w->lngTrnId, k.spId);
    App::state().cnSystem.Execute(QStringLiteral("update NewMst set EdtDelPass = ? where NewId = 1"),
                                  {sys::HashPassword(QStringLiteral("Lock 7"))});
    dialogs.On<shell::frmEdtDelPass>(QStringLiteral("frmEdtDelPass"), [](shell::frmEdtDelPass& box) {
        box.txtPassword->setText(QStringLiteral("Lock 7"));
        box.cmdOK->click();
    });
    w->cmdEdit->click();
    Settle();
    ASSERT_TRUE(w->Entry().Entering());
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

} // namespace
