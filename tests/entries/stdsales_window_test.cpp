// The standard sales bill and delivery challan windows driven by keys: a bill typed line and
// footer and saved with its rows, a challan typed and billed through the DC number, the
// billed challan's locks, a saved bill found again, the busy file, the window's options, and a
// document of another type handed over.

#include "entries/RegisterForms.h"
#include "entries/stdsales/FrmStdSales.h"
#include "lib/KeyConventions.h"
#include "masters/RegisterForms.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Tag.h"
#include "shell/frame/CallForms.h"
#include "shell/frame/FormRegistry.h"
#include "stdsales_fixture.h"
#include "support/Keyboard.h"
#include "platform/sys/PasswordHash.h"
#include "shell/frmEdtDelPass.h"
#include "support/OtherComputerSave.h"
#include "support/ScriptedDialogs.h"
#include "support/Windows.h"
#include "support/KeyConventionsOn.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

using namespace entries;

class StdSalesWindow : public StdSalesDb {
protected:
    void SetUp() override
    {
        StdSalesDb::SetUp();
        entries::RegisterForms(forms);
        entries::RegisterForms(shell::FormRegistry::global());
        masters::RegisterForms(shell::FormRegistry::global());
        // The general sale rate of the gauze roll: 40.00 a roll from April.
        master().Execute(QStringLiteral("insert into PrtyWRate (PrtyWRateId, NewId, PrdId, RateType, RateDate, ActId, "
                                        "SalRate, UnitId) values (1, 1, 1, '1', '2025-04-01', 0, 40, 1)"));
    }
    void TearDown() override
    {
        for (FrmStdSales* w : windows_)
            delete w;
        StdSalesDb::TearDown();
    }

    FrmStdSales* Open(const char* name)
    {
        auto* w = qobject_cast<FrmStdSales*>(
            forms.Open(shell::OpenRequest(QString::fromLatin1(name), shell::OpenMode::New)));
        if (w) {
            windows_.push_back(w);
            w->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        }
        return w;
    }

    // A new document pref/no of CITY CLINIC dated 12 June 2025, begun by its number.
    void Begin(FrmStdSales* w, const char* pref, int no)
    {
        w->TxtDocPrefix->setFocus();
        w->TxtDocPrefix->setText(QString::fromLatin1(pref));
        w->TxtDocNo->setFocus();
        w->TxtDocNo->setText(QString::number(no));
        boxes.Expect(IsStdBill(w->Kind()) ? QStringLiteral("Do you want to add new Sales bill?")
                                          : QStringLiteral("Do you want to add new delivery challan?"),
                     ui::vbYes);
        ASSERT_TRUE(w->Entry().NumberEntered());
        w->DTPDate->setDate(QDate(2025, 6, 12));
        w->CmbParty->setCurrentIndex(w->CmbParty->findText(QStringLiteral("CITY CLINIC")));
        ASSERT_EQ(ui::Tag(w->TxtParty), QString::number(kParty));
        w->Fg->setFocus();
    }

    // Keys typed on a cell: the first on the grid opens the cell's editor, the rest go into it;
    // then Enter.
    static void TypeCell(FrmStdSales* w, int row, SalCol col, const QString& text)
    {
        ui::FlexGrid* fg = w->Fg;
        fg->CancelEdit();
        fg->SetRowCol(row, w->ColOf(col));
        for (const QChar ch : text)
            QTest::keyClick(fg->EditorOpen() ? fg->Editor() : static_cast<QWidget*>(fg), ch.toLatin1());
        QTest::keyClick(fg->EditorOpen() ? fg->Editor() : static_cast<QWidget*>(fg), Qt::Key_Return);
    }
    static QString Cell(FrmStdSales* w, int row, SalCol col) { return w->Fg->TextMatrix(row, w->ColOf(col)); }

    // A number typed into a footer box and the box left.
    static void TypeFooter(FrmStdSales* w, QLineEdit* box, const char* text)
    {
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, QString::fromLatin1(text));
        w->TxtFrieghtValue->setFocus();
    }

    // The bill-wise window of the party closed with "&Save && Close" as it opens.
    static void SettleBillWise()
    {
        testsupport::WhenModalShows([](QDialog* adj) {
            ASSERT_TRUE(adj);
            QPushButton* close = adj->findChild<QPushButton*>(QStringLiteral("CmdSaveClose"));
            ASSERT_TRUE(close);
            close->click();
        });
    }

    // Bill SB/1 typed as a clerk types it: g10, five rolls, 10 % off, VAT 5 %, 2 % off the bill.
    void TypeBill(FrmStdSales* w)
    {
        Begin(w, "SB", 1);
        TypeCell(w, 1, SalCol::PrdCode, QStringLiteral("g10"));
        TypeCell(w, 1, SalCol::Qty, QStringLiteral("5"));
        TypeCell(w, 1, SalCol::DiscRate, QStringLiteral("10"));
        TypeCell(w, 1, SalCol::TaxType, QStringLiteral("VAT"));
        TypeCell(w, 1, SalCol::STaxRate, QStringLiteral("5"));
        TypeFooter(w, w->TxtDiscRate, "2");
    }

    std::int32_t SpOf(int docId, const char* pref, int no)
    {
        return std::int32_t(Row(QStringLiteral("select SPId from SP where DocId = ? and DocPref = ? and DocNo = ?"),
                                {docId, QString::fromLatin1(pref), no})
                                .toInt());
    }

    shell::FormRegistry forms;
    std::vector<FrmStdSales*> windows_;
};

TEST_F(StdSalesWindow, ABillTypedByKeysShowsItsFiguresAndSavesItsRows)
{
    FrmStdSales* w = Open("FrmSalesBill");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Sales Bill\\Invoice"));
    Begin(w, "SB", 1);
    TypeCell(w, 1, SalCol::PrdCode, QStringLiteral("g10"));
    EXPECT_EQ(Cell(w, 1, SalCol::PrdName), QStringLiteral("GAUZE ROLL"));
    EXPECT_EQ(Cell(w, 1, SalCol::Qty), QStringLiteral("1.00"));
    EXPECT_EQ(Cell(w, 1, SalCol::Rate), QStringLiteral("40.00"));
    EXPECT_EQ(Cell(w, 1, SalCol::Unit), QStringLiteral("NOS"));
    EXPECT_EQ(w->Fg->Rows(), 3);   // the entry row follows
    TypeCell(w, 1, SalCol::Qty, QStringLiteral("5"));
    EXPECT_EQ(Cell(w, 1, SalCol::Amount), QStringLiteral("200.00"));
    TypeCell(w, 1, SalCol::DiscRate, QStringLiteral("10"));
    EXPECT_EQ(Cell(w, 1, SalCol::DiscVal), QStringLiteral("20.00"));
    TypeCell(w, 1, SalCol::TaxType, QStringLiteral("VAT"));
    TypeCell(w, 1, SalCol::STaxRate, QStringLiteral("5"));
    EXPECT_EQ(Cell(w, 1, SalCol::STaxVal), QStringLiteral("9.00"));
    EXPECT_EQ(Cell(w, 1, SalCol::TotAmt), QStringLiteral("189.00"));
    TypeFooter(w, w->TxtDiscRate, "2");
    EXPECT_EQ(w->TxtDiscVal->text(), QStringLiteral("3.78"));
    EXPECT_EQ(w->LblGross->text(), QStringLiteral("189.00"));
    EXPECT_EQ(w->LblNet->text(), QStringLiteral("185.30"));
    EXPECT_EQ(w->TxtRound->text(), QStringLiteral("0.08"));
    // The tax is on the lines: the footer's tax boxes are not shown.
    EXPECT_TRUE(w->TxtSTaxRate->isHidden());
    testsupport::SavePicture(w, QStringLiteral("FrmSalesBill"));

    SettleBillWise();
    w->CmdSave->click();
    ASSERT_TRUE(w->Saved()) << boxes.Texts().join('|').toStdString();
    const std::int32_t sp = SpOf(7, "SB", 1);
    ASSERT_GT(sp, 0);
    EXPECT_EQ(Row(QStringLiteral("select Act1Id || '|' || Grp1Id || '|' || Act2Id || '|' || CNTId || '|' || DiscVal || "
                                 "'|' || RoundUp || '|' || UpStk from SP where SPId = ?"),
                  {sp}),
              QStringLiteral("31|4|2|31|3.78|0.08|1"));
    EXPECT_EQ(Row(QStringLiteral("select Qty || '|' || Disc1Val || '|' || Disc2Rate || '|' || Disc2Val || '|' || Qty3 || "
                                 "'|' || PrdExt5 || '|' || BasQty from SPDet where SPId = ?"),
                  {sp}),
              QStringLiteral("5.0|20.0|5.0|9.0|0.0|1|5.0"));
    EXPECT_EQ(Count(QStringLiteral("SF1")), 1);
    EXPECT_EQ(Count(QStringLiteral("SF2")), 1);
    EXPECT_EQ(Row(QStringLiteral("select ActId || '|' || ActEffect || '|' || DocAmt from File1")),
              QStringLiteral("31|1|185.3"));
    EXPECT_EQ(Row(QStringLiteral("select ActId || '|' || GrpId || '|' || ActEffect || '|' || Amt from File2")),
              QStringLiteral("2|6|2|185.3"));
    EXPECT_EQ(Row(QStringLiteral("select DocAmt from AgA1")), QStringLiteral("185.3"));
    EXPECT_EQ(Count(QStringLiteral("MdlsDefM"), QStringLiteral("MdlId = 2")), 2);
    // The window starts the next bill.
    EXPECT_TRUE(w->Doc().lines.empty());
    EXPECT_EQ(w->TxtDocPrefix->text(), QStringLiteral("SB"));

    // The number typed shows the bill again with its figures.
    w->TxtDocNo->setText(QStringLiteral("1"));
    ASSERT_TRUE(w->Entry().NumberEntered());
    EXPECT_EQ(w->lngTrnId, sp);
    EXPECT_EQ(Cell(w, 1, SalCol::TotAmt), QStringLiteral("189.00"));
    EXPECT_EQ(Cell(w, 1, SalCol::TaxType), QStringLiteral("VAT"));
    EXPECT_EQ(w->LblNet->text(), QStringLiteral("185.30"));
    EXPECT_EQ(w->TxtDiscVal->text(), QStringLiteral("3.78"));
    EXPECT_TRUE(w->CmdEdit->isEnabled());
}

TEST_F(StdSalesWindow, ABillWithoutPartyIsRefusedAndABusyFileKeepsTheBillUntilItSaves)
{
    FrmStdSales* w = Open("FrmSalesBill");
    ASSERT_TRUE(w);
    TypeBill(w);
    // No party.
    w->CmbParty->setCurrentIndex(-1);
    ui::SetTag(w->TxtParty, QString());
    boxes.Expect(QStringLiteral("Please select the party."));
    w->CmdSave->click();
    EXPECT_FALSE(w->Saved());
    EXPECT_EQ(Count(QStringLiteral("SP")), 0);
    w->CmbParty->setCurrentIndex(w->CmbParty->findText(QStringLiteral("CITY CLINIC")));

    // Another computer holds the write lock: the network box, nothing written, the bill kept.
    {
        testsupport::OtherComputerSave other(year().Path());
        year().SetBusyTimeout(50);
        boxes.Expect(QStringLiteral("Someone else on network is working on same bill OR same data. Please save this bill "
                                    "after some time."));
        SettleBillWise();
        w->CmdSave->click();
        EXPECT_FALSE(w->Saved());
        other.Release();
    }
    EXPECT_EQ(Count(QStringLiteral("SP")), 0);
    ASSERT_EQ(w->Doc().lines.size(), 1u);
    EXPECT_EQ(w->LblNet->text(), QStringLiteral("185.30"));
    SettleBillWise();
    w->CmdSave->click();
    EXPECT_TRUE(w->Saved()) << boxes.Texts().join('|').toStdString();
    EXPECT_EQ(Count(QStringLiteral("SP")), 1);
}

TEST_F(StdSalesWindow, AChallanBilledThroughTheDcNumberIsLockedAndCannotBeBilledTwice)
{
    FrmStdSales* dc = Open("frmDC");
    ASSERT_TRUE(dc);
    EXPECT_EQ(dc->windowTitle(), QStringLiteral("DC"));
    Begin(dc, "DC", 4);
    TypeCell(dc, 1, SalCol::PrdCode, QStringLiteral("G10"));
    TypeCell(dc, 1, SalCol::Qty, QStringLiteral("3"));
    EXPECT_EQ(Cell(dc, 1, SalCol::Amount), QStringLiteral("120.00"));
    TypeFooter(dc, dc->TxtDiscVal, "12");
    EXPECT_EQ(dc->TxtDiscRate->text(), QStringLiteral("10.00"));
    EXPECT_EQ(dc->LblNet->text(), QStringLiteral("108.00"));
    testsupport::SavePicture(dc, QStringLiteral("frmDC"));
    dc->CmdSave->click();
    ASSERT_TRUE(dc->Saved()) << boxes.Texts().join('|').toStdString();
    const std::int32_t challan = SpOf(10, "DC", 4);
    ASSERT_GT(challan, 0);
    EXPECT_EQ(Row(QStringLiteral("select Act1Id || '|' || CNTId || '|' || DiscVal from SP where SPId = ?"), {challan}),
              QStringLiteral("31|0|12.0"));
    EXPECT_EQ(Row(QStringLiteral("select sum(Qty) from SF2")), QStringLiteral("3"));
    EXPECT_EQ(Count(QStringLiteral("MdlsDefM"), QStringLiteral("EngnId = 2")), 1);
    EXPECT_EQ(Count(QStringLiteral("File1")), 0);

    // The challans' series ends call it a DC: stepped each way until the series' end says so.
    QStringList ends;
    for (QPushButton* step : {dc->cmdDown, dc->cmdUp}) {
        boxes.AnswerDefault();
        for (int i = 0; i < 3 && boxes.PendingAnswers() > 0; ++i)
            step->click();
        ASSERT_EQ(boxes.PendingAnswers(), 0);
        ends << boxes.Last().text;
    }
    ends.sort();
    EXPECT_EQ(ends, (QStringList{"First DC of the series", "Last DC of the series"}));

    // Two bill windows pull the challan; the later save is refused and writes nothing.
    FrmStdSales* bill = Open("FrmSalesBill");
    FrmStdSales* other = Open("FrmSalesBillDG");
    ASSERT_TRUE(bill && other);
    for (FrmStdSales* w : {bill, other}) {
        Begin(w, "SB", w == bill ? 2 : 3);
        w->TxtDcNo->setFocus();
        w->TxtDcNo->setText(QStringLiteral(" dc4 "));
        ASSERT_TRUE(w->TxtDcNo_Validate());
        ASSERT_EQ(w->Doc().lines.size(), 1u);
        EXPECT_EQ(Cell(w, 1, SalCol::PrdName), QStringLiteral("GAUZE ROLL"));
        EXPECT_TRUE(w->ChkUpStk->isChecked());
        EXPECT_FALSE(w->ChkUpStk->isEnabled());
    }
    SettleBillWise();
    bill->CmdSave->click();
    ASSERT_TRUE(bill->Saved()) << boxes.Texts().join('|').toStdString();
    const std::int32_t sb2 = SpOf(7, "SB", 2);
    EXPECT_EQ(Row(QStringLiteral("select DCGRN || '|' || UpStk from SP where SPId = ?"), {sb2}),
              QString::number(challan) + QStringLiteral("|2"));
    EXPECT_EQ(Count(QStringLiteral("SF1")), 1);   // the challan's alone

    boxes.Expect(QStringLiteral("Invoice is already prepared from this DC."));
    SettleBillWise();
    other->CmdSave->click();
    EXPECT_FALSE(other->Saved());
    EXPECT_EQ(Count(QStringLiteral("SP"), QStringLiteral("DocId = 7")), 1);

    // The challan can now be neither edited nor deleted, and says so before any password.
    dc->TxtDocPrefix->setText(QStringLiteral("DC"));
    dc->TxtDocNo->setText(QStringLiteral("4"));
    ASSERT_TRUE(dc->Entry().NumberEntered());
    boxes.Expect(QStringLiteral("Can't Edit/Update. Sales bill 'SB2 Dated 12-06-2025' is prepared using this challan."));
    dc->CmdEdit->click();
    EXPECT_FALSE(dc->Entry().Entering());
    boxes.Expect(QStringLiteral("Can't Delete. Sales bill 'SB2 Dated 12-06-2025' is prepared using this challan."));
    dc->CmdDelete->click();
    EXPECT_EQ(Count(QStringLiteral("SP"), QStringLiteral("DocId = 10")), 1);
}

TEST_F(StdSalesWindow, ADocumentOfAnotherTypeHandedToTheBillShowsNothing)
{
    year().Execute(QStringLiteral("insert into SP (SPId, DocPref, DocNo, NewId, OldId, DocId, DocDate, Act1Id) "
                                  "values (50, 'W', 1, 1, 1, 93, '2025-06-12', 31)"));
    auto* w = qobject_cast<FrmStdSales*>(forms.Open(
        shell::OpenRequest(QStringLiteral("FrmSalesBill"), shell::OpenMode::New).member("lngCallTrnId", 50)));
    ASSERT_TRUE(w);
    windows_.push_back(w);
    EXPECT_EQ(w->lngTrnId, 0);
    EXPECT_TRUE(w->TxtDocNo->text().isEmpty());
    EXPECT_FALSE(w->CmdEdit->isEnabled());
}

// The ledger's drill-down of a standard bill's voucher opens the form the company chose for
// the sales menu, showing that bill.
TEST_F(StdSalesWindow, TheDrillDownOfABillsVoucherOpensTheBillWindowOnThatBill)
{
    SalesBill b = Doc(QStringLiteral("SB"), 1, {Gauze()});
    b.header.cash = true;
    StdOptions o;
    StdLineAmounts(b.lines[0], o);
    StdCalcTotals(b, o, CompanyRounding());
    const lib::Result<SalesBillKeys> saved = SaveSalesBill(b, {}, o);
    ASSERT_TRUE(saved) << saved.refusal().text.toStdString();
    auto* w = qobject_cast<FrmStdSales*>(shell::CallForms(saved->file1Id, year(), master(), forms));
    ASSERT_TRUE(w);
    windows_.push_back(w);
    EXPECT_EQ(w->objectName(), QStringLiteral("FrmSalesBill"));
    EXPECT_EQ(w->lngTrnId, saved->spId);
    EXPECT_EQ(w->TxtDocNo->text(), QStringLiteral("1"));
    EXPECT_EQ(Cell(w, 1, SalCol::PrdName), QStringLiteral("GAUZE ROLL"));
    EXPECT_TRUE(w->optCash->isChecked());
}

TEST_F(StdSalesWindow, EachFormHasItsOwnColumnsAndTheBillWithoutATaxPlaceSaysSo)
{
    struct Case {
        const char* name;
        int cols;   // with the fixed column
        bool dcBox;
    } cases[] = {{"FrmSalesBill", 18, true}, {"FrmSalesBillDG", 15, true}, {"frmDC", 10, false}, {"frmDCDG", 12, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrmStdSales* w = Open(c.name);
        ASSERT_TRUE(w);
        EXPECT_EQ(w->Fg->Cols(), c.cols);
        EXPECT_EQ(w->TxtDcNo != nullptr, c.dcBox);
        EXPECT_EQ(w->ColOf(SalCol::Godown) > 0, HasLineGodown(w->Kind()));
    }
    App::state().cnSetting.Execute(QStringLiteral("update FormDef set Ext1 = '0000' where FormName = 'frmSalesBill'"));
    auto* w = new FrmStdSales(StdForm::Bill);
    windows_.push_back(w);
    boxes.Expect(QString::fromLatin1(kNoTaxPlaceText));
    w->Form_Load();
    // The window works with the tax in the footer.
    EXPECT_EQ(w->Options().taxPlace, kTaxInFooter);
    EXPECT_FALSE(w->TxtSTaxRate->isHidden());
    EXPECT_EQ(w->Fg->ColWidth(w->ColOf(SalCol::STaxRate)), 0);
}

TEST_F(StdSalesWindow, AnApostropheTypedInThePrefixOrChallanNumberDoesNothingTheNamesTakeIt)
{
    FrmStdSales* w = Open("FrmSalesBill");
    ASSERT_TRUE(w);
    w->TxtDocPrefix->setFocus();
    QTest::keyClicks(w->TxtDocPrefix, QStringLiteral("S'B"));
    EXPECT_EQ(w->TxtDocPrefix->text(), QStringLiteral("SB"));
    Begin(w, "SB", 1);
    struct Case {
        QWidget* box;
        std::function<QString()> text;
        std::function<void()> clear;
        const char* kept;
    };
    // The party's, godown's and cost centre's names may hold one (O'BRIEN & CO).
    const std::vector<Case> cases = {
        {w->TxtParty, [w] { return w->TxtParty->text(); }, [w] { w->TxtParty->clear(); }, "D'S"},
        {w->CmbParty, [w] { return w->CmbParty->currentText(); }, [w] { w->CmbParty->setEditText(QString()); }, "D'S"},
        {w->CboGdn, [w] { return w->CboGdn->currentText(); }, [w] { w->CboGdn->setEditText(QString()); }, "D'S"},
        {w->CboCost, [w] { return w->CboCost->currentText(); }, [w] { w->CboCost->setEditText(QString()); }, "D'S"},
        {w->TxtDcNo, [w] { return w->TxtDcNo->text(); }, [w] { w->TxtDcNo->clear(); }, "DS"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box->objectName().toStdString());
        c.box->setFocus();
        c.clear();
        QTest::keyClicks(c.box, QStringLiteral("D'S"));
        EXPECT_EQ(c.text(), QString::fromLatin1(c.kept));
        c.clear();
    }
    // Other boxes take it as typed.
    w->TxtOrderNo->setFocus();
    QTest::keyClicks(w->TxtOrderNo, QStringLiteral("D'S"));
    EXPECT_EQ(w->TxtOrderNo->text(), QStringLiteral("D'S"));
}

TEST_F(StdSalesWindow, ABillLineWithoutATotalKeepsTheCursorUntilItHasOne)
{
    FrmStdSales* w = Open("FrmSalesBill");
    ASSERT_TRUE(w);
    Begin(w, "SB", 1);
    TypeCell(w, 1, SalCol::PrdCode, QStringLiteral("g10"));
    TypeCell(w, 1, SalCol::DiscRate, QStringLiteral("100"));
    ASSERT_EQ(Cell(w, 1, SalCol::TotAmt), QStringLiteral("0.00"));
    // Moving along the line checks nothing; leaving it does.
    QTest::keyClick(w->Fg, Qt::Key_Left);
    boxes.Expect(QStringLiteral("Amount should not be less than or zero."));
    QTest::keyClick(w->Fg, Qt::Key_Down);
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Validation message"));
    EXPECT_EQ(w->Fg->Row(), 1);
    TypeCell(w, 1, SalCol::DiscRate, QStringLiteral("10"));
    QTest::keyClick(w->Fg, Qt::Key_Down);
    EXPECT_EQ(w->Fg->Row(), 2);
    // The empty entry row is left freely.
    QTest::keyClick(w->Fg, Qt::Key_Up);
    EXPECT_EQ(w->Fg->Row(), 1);
}

TEST_F(StdSalesWindow, TheWindowsWithAGodownPerLineListTheCostCentresOfThisLocationOnly)
{
    master().Execute(QStringLiteral("insert into CostMst (CostId, NewId, CostName, LocId) values (7, 1, 'BRANCH', 2)"));
    master().Execute(QStringLiteral("insert into GdnMst (GdnId, NewId, GdnName, LocId) values (3, 1, 'FAR', 2)"));
    ASSERT_EQ(App::state().intLocId, 1);
    struct Case {
        const char* name;
        bool elsewhere;   // the lists hold another location's masters
    } cases[] = {{"FrmSalesBill", true}, {"frmDC", true}, {"FrmSalesBillDG", false}, {"frmDCDG", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrmStdSales* w = Open(c.name);
        ASSERT_TRUE(w);
        EXPECT_EQ(w->CboCost->findText(QStringLiteral("BRANCH")) >= 0, c.elsewhere);
        EXPECT_EQ(w->CboGdn->findText(QStringLiteral("FAR")) >= 0, c.elsewhere);
        EXPECT_GE(w->CboGdn->findText(QStringLiteral("MAIN")), 0);
    }
    // Typed, the other location's cost centre is not found there.
    FrmStdSales* w = windows_.back();
    Begin(w, "DC", 1);
    w->CboCost->setFocus();
    w->CboCost->setEditText(QStringLiteral("BRANCH"));
    boxes.Expect(QStringLiteral("Cost Name not found in the master."));
    w->TxtOrderNo->setFocus();
    EXPECT_EQ(ui::Tag(w->CboCost), QStringLiteral("0"));
}

// The line grid as a quick typist meets it, every key queued before the program runs: a
// product picked by name puts the cursor on the quantity, so the quantity typed next is the
// line's (never a picker for the next line); a product name typed into the code column is
// looked up as a name; Escape in the picker leaves the line as it was; a line goes only after
// "Are you sure to delete the product?", also when its code is rubbed out.
TEST_F(StdSalesWindow, APickedProductTakesTheQuantityTypedNextAndALineGoesOnlyAfterTheQuestion)
{
    // The program's keyboard conventions, as the program runs with them (keys typed at a
    // window a picker blocks go on to the picker).
    const testsupport::KeyConventionsOn conventions;
    for (const char* form : {"FrmSalesBill", "frmDC"}) {
        SCOPED_TRACE(form);
        FrmStdSales* w = Open(form);
        ASSERT_TRUE(w);
        Begin(w, IsStdBill(w->Kind()) ? "SB" : "DC", 1);
        auto run = [&](const QString& keys) {
            for (const QChar ch : keys) {
                if (ch == QLatin1Char('\r'))
                    testsupport::QueueKey(Qt::Key_Return);
                else if (ch == QLatin1Char('\x1b'))
                    testsupport::QueueKey(Qt::Key_Escape);
                else if (ch == QLatin1Char('\b'))
                    testsupport::QueueKey(Qt::Key_Backspace);
                else
                    testsupport::Queue(QString(ch));
            }
            for (int i = 0; i < 20; ++i)
                testsupport::Settle();
        };
        w->Fg->SetRowCol(1, w->ColOf(SalCol::PrdName));
        run(QStringLiteral("GAU\r2\r"));
        ASSERT_EQ(w->Doc().lines.size(), 1u) << boxes.Texts().join('|').toStdString();
        EXPECT_EQ(w->Doc().lines[0].qty, 2);
        EXPECT_EQ(Cell(w, 1, SalCol::Qty), QStringLiteral("2.00"));

        // The name typed into the code column of the next line.
        w->Fg->SetRowCol(2, w->ColOf(SalCol::PrdCode));
        run(QStringLiteral("gauze r\r3\r"));
        ASSERT_EQ(w->Doc().lines.size(), 2u) << boxes.Texts().join('|').toStdString();
        EXPECT_EQ(w->Doc().lines[1].prdName, QStringLiteral("GAUZE ROLL"));
        EXPECT_EQ(w->Doc().lines[1].prdCode, QStringLiteral("G10"));
        EXPECT_EQ(w->Doc().lines[1].qty, 3);

        // Escape in the picker opened on the first line keeps it.
        w->Fg->SetRowCol(1, w->ColOf(SalCol::PrdName));
        run(QStringLiteral("X\x1b"));
        ASSERT_EQ(w->Doc().lines.size(), 2u);
        EXPECT_EQ(w->Doc().lines[0].qty, 2);

        // Its code rubbed out: the question, No keeps the line, Yes takes it away.
        for (const int answer : {ui::vbNo, ui::vbYes}) {
            boxes.Expect(QStringLiteral("Are you sure to delete the product?"), answer);
            w->Fg->SetRowCol(1, w->ColOf(SalCol::PrdCode));
            run(QStringLiteral(" \b\r"));
            EXPECT_EQ(w->Doc().lines.size(), answer == ui::vbNo ? 2u : 1u);
        }
        EXPECT_EQ(w->Doc().lines[0].qty, 3);
        EXPECT_EQ(boxes.PendingAnswers(), 0);
    }
}

// The standard windows ask in their own words: the delete question of a bill and of a
// challan, the end of the series, and Close (Escape) asks "Are you sure to Quit?" with No
// preselected, keeping the window on No.
TEST_F(StdSalesWindow, TheBillAndTheChallanAskInTheirOwnWords)
{
    struct Case {
        const char* form;
        bool bill;
        const char* deleteQuestion;
        const char* lastOfSeries;
    } cases[] = {
        {"FrmSalesBill", true, "Are you sure to delete the bill?", "Last Bill of the series"},
        {"frmDC", false, "Are you sure to delete this DC?", "Last DC of the series"},
    };
    App::state().cnSystem.Execute(QStringLiteral("update NewMst set EdtDelPass = ? where NewId = 1"),
                                  {sys::HashPassword(QStringLiteral("Lock 7"))});
    ScriptedDialogs dialogs;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        dialogs.On<shell::frmEdtDelPass>(QStringLiteral("frmEdtDelPass"), [](shell::frmEdtDelPass& box) {
            box.txtPassword->setText(QStringLiteral("Lock 7"));
            box.cmdOK->click();
        });
        SalesBill b = Doc(QStringLiteral("S"), 1, {Gauze()});
        StdOptions o;
        StdLineAmounts(b.lines[0], o);
        StdCalcTotals(b, o, CompanyRounding());
        const lib::Result<SalesBillKeys> saved = c.bill ? SaveSalesBill(b, {}, o) : SaveChallan(b, {}, o);
        ASSERT_TRUE(saved) << saved.refusal().text.toStdString();
        FrmStdSales* w = Open(c.form);
        ASSERT_TRUE(w);
        w->TxtDocPrefix->setText(QStringLiteral("S"));
        w->TxtDocNo->setText(QStringLiteral("1"));
        ASSERT_TRUE(w->Entry().NumberEntered());
        ASSERT_EQ(w->lngTrnId, saved->spId);

        boxes.Expect(QString::fromLatin1(c.deleteQuestion), ui::vbNo);
        w->CmdDelete->click();
        EXPECT_EQ(w->lngTrnId, saved->spId);
        boxes.Expect(QString::fromLatin1(c.lastOfSeries));
        w->cmdUp->click();

        boxes.Expect(QStringLiteral("Are you sure to Quit?"), ui::vbNo);
        w->CmdClose->click();
        EXPECT_EQ(boxes.Last().defaultButton, 1);
        EXPECT_TRUE(w->isVisible());
        boxes.Clear();
    }
}

// The series of three bills (and of three challans) walked by keys alone: Space on the step
// button steps again and again, since the focus stays on it; up from the first runs to the
// last, where the next press says "Last Bill of the series" and stays, and down runs back to
// the first, where the next press says "First Bill of the series" and stays; right after a
// bill is shown by its number, up from the last and down from the first say so at the first
// press and stay, never wrapping round.
TEST_F(StdSalesWindow, TheSeriesIsWalkedByKeysToBothEndsAndTheirBoxes)
{
    testsupport::KeyConventionsOn conventions;
    struct Case {
        const char* form;
        bool bill;
        const char* last;
        const char* first;
    } cases[] = {
        {"FrmSalesBill", true, "Last Bill of the series", "First Bill of the series"},
        {"frmDC", false, "Last DC of the series", "First DC of the series"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        for (int no = 1; no <= 3; ++no) {
            SalesBill b = Doc(QStringLiteral("S"), no, {Gauze()});
            StdOptions o;
            StdLineAmounts(b.lines[0], o);
            StdCalcTotals(b, o, CompanyRounding());
            const lib::Result<SalesBillKeys> saved = c.bill ? SaveSalesBill(b, {}, o) : SaveChallan(b, {}, o);
            ASSERT_TRUE(saved) << saved.refusal().text.toStdString();
        }
        FrmStdSales* w = Open(c.form);
        ASSERT_TRUE(w);
        auto show = [&](int no) {
            w->Entry().Series().Close();
            w->TxtDocPrefix->setText(QStringLiteral("S"));
            w->TxtDocNo->setText(QString::number(no));
            ASSERT_TRUE(w->Entry().NumberEntered());
        };
        // Space on the button, as often as given: the numbers shown after each press.
        auto press = [&](QPushButton* step, int times) {
            QStringList shown;
            for (int i = 0; i < times; ++i) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
                testsupport::Settle();
                shown << w->TxtDocNo->text();
                EXPECT_EQ(QApplication::focusWidget(), step) << "after press " << i + 1;
            }
            return shown.join(QLatin1Char(' '));
        };

        show(3);
        w->cmdUp->setFocus();
        boxes.Clear();
        boxes.Expect(QString::fromLatin1(c.last));
        EXPECT_EQ(press(w->cmdUp, 1), QStringLiteral("3")) << "no wrap round to the first";
        EXPECT_EQ(boxes.Texts(), QStringList{QString::fromLatin1(c.last)});
        show(1);
        w->cmdDown->setFocus();
        boxes.Clear();
        boxes.Expect(QString::fromLatin1(c.first));
        EXPECT_EQ(press(w->cmdDown, 1), QStringLiteral("1"));
        EXPECT_EQ(boxes.Texts(), QStringList{QString::fromLatin1(c.first)});
        boxes.Clear();

        show(1);
        w->cmdUp->setFocus();
        boxes.Expect(QString::fromLatin1(c.last));
        EXPECT_EQ(press(w->cmdUp, 3), QStringLiteral("2 3 3"));
        EXPECT_EQ(boxes.Texts(), QStringList{QString::fromLatin1(c.last)});
        w->cmdDown->setFocus();
        boxes.Clear();
        boxes.Expect(QString::fromLatin1(c.first));
        EXPECT_EQ(press(w->cmdDown, 3), QStringLiteral("2 1 1"));
        EXPECT_EQ(boxes.Texts(), QStringList{QString::fromLatin1(c.first)});
        boxes.Clear();
    }
}

// On the windows with a godown per line, a line without its godown is refused at Save before
// anything else is asked: the bill's bill-wise window never opens for it, nothing is stored,
// and the lines stay as typed.
TEST_F(StdSalesWindow, ALineWithoutItsGodownIsRefusedBeforeTheBillWiseWindow)
{
    ScriptedDialogs dialogs;
    dialogs.On(QStringLiteral("FrmBilAdjDoc"), [](QDialog& adj) {
        if (QPushButton* close = adj.findChild<QPushButton*>(QStringLiteral("CmdSaveClose")))
            close->click();
    });
    for (const char* form : {"FrmSalesBillDG", "frmDCDG"}) {
        SCOPED_TRACE(form);
        FrmStdSales* w = Open(form);
        ASSERT_TRUE(w);
        Begin(w, "SG", 1);
        TypeCell(w, 1, SalCol::PrdCode, QStringLiteral("g10"));
        TypeCell(w, 1, SalCol::Qty, QStringLiteral("2"));
        ASSERT_TRUE(Cell(w, 1, SalCol::Godown).isEmpty());
        boxes.Expect(QStringLiteral("Enter Godown of the product."));
        w->CmdSave->click();
        EXPECT_FALSE(w->Saved());
        EXPECT_TRUE(dialogs.Shown().isEmpty()) << dialogs.Shown().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(Count(QStringLiteral("SP")), 0);
        EXPECT_EQ(Cell(w, 1, SalCol::PrdName), QStringLiteral("GAUZE ROLL"));
        boxes.Clear();
    }
}

// A quantity of 0 or below, a rate of 0 or below on the bill, and a quantity or rate whose line
// amount passes 10^12, are refused in their cell with a box naming the line and the column; the
// line keeps what it had.
TEST_F(StdSalesWindow, AQuantityOrRateRefusedOrOutOfRangeIsNamedByItsLineAndColumn)
{
    const QString beyond = QStringLiteral("is beyond the largest quantity, rate or amount taken (1000000000000).");
    struct Case {
        SalCol col;
        const char* typed;
        QString box;
    };
    const Case cases[] = {
        {SalCol::Qty, "0", QStringLiteral("Line 1, Qty: 0 must be more than 0.")},
        {SalCol::Qty, "-2", QStringLiteral("Line 1, Qty: -2 can not be negative.")},
        {SalCol::Qty, "-0", QStringLiteral("Line 1, Qty: -0 must be more than 0.")},
        {SalCol::Rate, "0", QStringLiteral("Line 1, Rate: 0 must be more than 0.")},
        {SalCol::Qty, "100000000000", QStringLiteral("Line 1, Qty: 100000000000 gives Amount of 4000000000000, which ") + beyond},
        {SalCol::Rate, "1000000000000", QStringLiteral("Line 1, Rate: 1000000000000 gives Amount of 5000000000000, which ") + beyond},
    };
    FrmStdSales* w = Open("FrmSalesBill");
    ASSERT_TRUE(w);
    Begin(w, "SB", 1);
    TypeCell(w, 1, SalCol::PrdCode, QStringLiteral("g10"));
    TypeCell(w, 1, SalCol::Qty, QStringLiteral("5"));
    ASSERT_EQ(Cell(w, 1, SalCol::Amount), QStringLiteral("200.00"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        boxes.Expect(c.box);
        TypeCell(w, 1, c.col, QString::fromLatin1(c.typed));
        EXPECT_TRUE(w->Fg->EditorOpen());
        w->Fg->CancelEdit();
        EXPECT_EQ(Cell(w, 1, SalCol::Qty), QStringLiteral("5.00"));
        EXPECT_EQ(Cell(w, 1, SalCol::Amount), QStringLiteral("200.00"));
    }
}
