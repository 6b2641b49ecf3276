// The stock adjustment windows as a user drives them: a new batch shortage typed and saved,
// the unit and balance refusals, the series and the search, the delete behind the gate, the
// print handed to the print window.

#include "entries/RegisterForms.h"
#include "entries/stockadj/FrmShortStk.h"
#include "entries/stockadj/StockAdjSave.h"
#include "entries/stockadj/frmSearchStk.h"
#include "platform/sys/PasswordHash.h"
#include "platform/ui/FlexGrid.h"
#include "printing/PrintHandOver.h"
#include "printing/stock/RptStockWindows.h"
#include "shell/frame/FormRegistry.h"
#include "shell/frmEdtDelPass.h"
#include "stockadj_fixture.h"
#include "support/Reports.h"
#include "support/ScriptedDialogs.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace entries::stockadj;

namespace {

const QString kAddNew = QStringLiteral("Do you want to add new record?");

} // namespace

class StockAdjWindow : public StockAdjDb {
protected:
    void SetUp() override
    {
        StockAdjDb::SetUp();
        entries::RegisterForms(forms);
    }
    void TearDown() override
    {
        delete window_;
        StockAdjDb::TearDown();
    }

    FrmShortStk* Open(const char* name)
    {
        window_ = qobject_cast<FrmShortStk*>(forms.Open(shell::OpenRequest(QString::fromLatin1(name))));
        return window_;
    }
    // New, answered Yes: a new document under the next number.
    void New(FrmShortStk* w)
    {
        boxes.Expect(kAddNew, ui::vbYes);
        w->CmdNew->click();
        EXPECT_EQ(boxes.Last().title, QStringLiteral("Question"));
    }
    void Header(FrmShortStk* w, const QDate& date = QDate(2025, 6, 1))
    {
        w->DTPDate->setDate(date);
        w->CboGdn->setEditText(QStringLiteral("main"));
        w->CboCost->setEditText(QStringLiteral("General"));
    }
    int Col(FrmShortStk* w, AdjCol c) { return w->Binding().GridCol(c); }
    QString Cell(FrmShortStk* w, int row, AdjCol c) { return w->FG->TextMatrix(row, Col(w, c)); }
    // Keys typed on a cell: the first opens its editor, the rest go into it, then Enter.
    void TypeCell(FrmShortStk* w, int row, AdjCol c, const QString& text)
    {
        w->FG->CancelEdit();
        w->FG->SetRowCol(row, Col(w, c));
        for (const QChar ch : text)
            QTest::keyClick(w->FG->EditorOpen() ? w->FG->Editor() : static_cast<QWidget*>(w->FG), ch.toLatin1());
        QTest::keyClick(w->FG->EditorOpen() ? w->FG->Editor() : static_cast<QWidget*>(w->FG), Qt::Key_Return);
    }
    void Password(const QString& typed)
    {
        dialogs.On<shell::frmEdtDelPass>(QStringLiteral("frmEdtDelPass"), [typed](shell::frmEdtDelPass& box) {
            box.txtPassword->setText(typed);
            box.cmdOK->click();
        });
    }

    shell::FormRegistry forms;
    ScriptedDialogs dialogs;
    FrmShortStk* window_ = nullptr;
};

// The batch shortage typed line by line and saved; then deleted behind the gate.
TEST_F(StockAdjWindow, BatchShortageTypedSavedAndDeleted)
{
    FrmShortStk* w = Open("FrmShortStkPhrm");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Shortage of Stock"));
    New(w);
    EXPECT_EQ(w->TxtDocNo->text(), QStringLiteral("1"));
    EXPECT_FALSE(w->TxtDocNo->isEnabled());
    Header(w);

    TypeCell(w, 1, AdjCol::PrdCode, QStringLiteral("c010"));
    EXPECT_EQ(Cell(w, 1, AdjCol::PrdName), QStringLiteral("CETZ 10"));
    EXPECT_EQ(Cell(w, 1, AdjCol::Qty), QStringLiteral("1.00"));
    EXPECT_EQ(Cell(w, 1, AdjCol::Unit), QStringLiteral("STRIP"));
    EXPECT_EQ(Cell(w, 1, AdjCol::Rate), QStringLiteral("3.00"));
    TypeCell(w, 1, AdjCol::Batch, QStringLiteral("CZ9"));
    TypeCell(w, 1, AdjCol::Expiry, QStringLiteral("31/Oct/2026"));
    EXPECT_EQ(Cell(w, 1, AdjCol::Expiry), QStringLiteral("31/Oct/2026"));

    // A unit of the unit master that is not the product's is refused.
    boxes.Expect(QStringLiteral("The following Unit not found in master.\r\nBTL"));
    TypeCell(w, 1, AdjCol::Unit, QStringLiteral("BTL"));
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Informative message"));
    w->FG->CancelEdit();
    TypeCell(w, 1, AdjCol::Unit, QStringLiteral("BOX"));
    EXPECT_EQ(Cell(w, 1, AdjCol::Unit), QStringLiteral("BOX"));
    ASSERT_EQ(w->Document().lines.size(), 1u);

    boxes.Expect(QStringLiteral("Record Saved."));
    w->CmdSave->click();
    EXPECT_EQ(Count(QStringLiteral("SF1"), QStringLiteral("DocId = 100 And DocNo = 1 And GdnId = 1 And CostId = 1")), 1);
    EXPECT_EQ(Count(QStringLiteral("SF2"), QStringLiteral("Qty = 1 And BasQty = 10 And PGdnId = 1")), 1);
    EXPECT_EQ(Count(QStringLiteral("PrdEntDet"), QStringLiteral("DocId = 100 And SPId = 0 And PrdQty = 1 And BasQty = 10 "
                                                                "And GdnId = 1 And PrdRate = 0 And SF1Id > 0 And SF2Id > 0")),
              1);
    EXPECT_EQ(Count(QStringLiteral("PrdEnt")), 1);
    EXPECT_DOUBLE_EQ(Balance(cz9), 30);
    EXPECT_EQ(w->lngSF1Id, 0);
    const std::int32_t saved = w->lngTemp;
    ASSERT_GT(saved, 0);

    // Shown again by its number, then deleted: a wrong password first.
    App::state().cnSystem.Execute(QStringLiteral("update NewMst set EdtDelPass = ? where NewId = 1"),
                                  {sys::HashPassword(QStringLiteral("Lock 7"))});
    w->TxtDocNo->setText(QStringLiteral("1"));
    ASSERT_TRUE(w->Entry().NumberEntered());
    EXPECT_EQ(w->lngSF1Id, saved);
    EXPECT_EQ(Cell(w, 1, AdjCol::Batch), QStringLiteral("CZ9"));
    EXPECT_EQ(Cell(w, 1, AdjCol::Qty), QStringLiteral("1.00"));
    Password(QStringLiteral("wrong"));
    boxes.Expect(QStringLiteral("Sorry your passward for Edit / Delete is not correct!"));
    w->CmdDelete->click();
    EXPECT_EQ(Count(QStringLiteral("SF1")), 1);
    Password(QStringLiteral("Lock 7"));
    boxes.Expect(QStringLiteral("Are you sure to delete the bill?"), ui::vbYes);
    w->CmdDelete->click();
    EXPECT_EQ(Count(QStringLiteral("SF1")), 0);
    EXPECT_EQ(Count(QStringLiteral("SF2")), 0);
    EXPECT_EQ(Count(QStringLiteral("PrdEntDet"), QStringLiteral("DocId = 100")), 0);
    EXPECT_EQ(Count(QStringLiteral("PrdEnt")), 1);
    EXPECT_DOUBLE_EQ(Balance(cz9), 40);
}

// A shortage of more than the batch holds is refused at the save with nothing written.
TEST_F(StockAdjWindow, ShortageAboveBalanceWritesNothing)
{
    ASSERT_TRUE(SaveStockAdj(Doc(100, {Line(1, kBox)})).ok());   // 30 strips left
    FrmShortStk* w = Open("FrmShortStkPhrm");
    ASSERT_TRUE(w);
    New(w);
    Header(w);
    TypeCell(w, 1, AdjCol::PrdCode, QStringLiteral("C010"));
    TypeCell(w, 1, AdjCol::Batch, QStringLiteral("CZ9"));
    TypeCell(w, 1, AdjCol::Expiry, QStringLiteral("31/10/2026"));
    TypeCell(w, 1, AdjCol::Qty, QStringLiteral("31"));
    boxes.Expect(QStringLiteral("Product Quantity is more than balance quantity"));
    w->CmdSave->click();
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Message"));
    EXPECT_EQ(Count(QStringLiteral("SF1")), 1);
    EXPECT_EQ(Count(QStringLiteral("PrdEntDet")), 2);
    EXPECT_DOUBLE_EQ(Balance(cz9), 30);
    EXPECT_TRUE(w->CmdSave->isEnabled());   // still entering
    EXPECT_EQ(w->TxtDocNo->text(), QStringLiteral("2"));
}

// A plain excess in boxes from the window; then the series along its prefixes.
TEST_F(StockAdjWindow, PlainExcessAndItsSeries)
{
    FrmShortStk* w = Open("FrmExcsStk");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Excess Of Stock"));
    // An empty series.
    boxes.Expect(QStringLiteral("No records"));
    w->cmdUp->click();
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Search Record"));

    w->TxtDocPrefix->setText(QStringLiteral(" ab"));
    New(w);
    EXPECT_EQ(w->TxtDocNo->text(), QStringLiteral("1"));
    EXPECT_EQ(w->CboGdn->currentText(), QStringLiteral("MAIN"));   // the plain windows take the first godown
    w->DTPDate->setDate(QDate(2025, 6, 1));
    TypeCell(w, 1, AdjCol::PrdCode, QStringLiteral("C010"));
    TypeCell(w, 1, AdjCol::Qty, QStringLiteral("3"));
    TypeCell(w, 1, AdjCol::Unit, QStringLiteral("BOX"));
    TypeCell(w, 1, AdjCol::Rate, QStringLiteral("20"));
    EXPECT_EQ(Cell(w, 1, AdjCol::Amount), QStringLiteral("60.00"));
    boxes.Expect(QStringLiteral("Record Saved."));
    w->CmdSave->click();
    auto l = year().OpenRecordset(QStringLiteral("select Qty, BasQty, BasRate, PGdnId, SF2Ext from SF2"));
    EXPECT_DOUBLE_EQ(l[0].toDouble(), 3);
    EXPECT_DOUBLE_EQ(l[1].toDouble(), 30);
    EXPECT_DOUBLE_EQ(l[2].toDouble(), 2);
    EXPECT_EQ(l[3].toInt(), kMain);
    EXPECT_EQ(l[4].toString(), QString());

    // "AB" numbers on in the same series.
    EXPECT_EQ(w->TxtDocPrefix->text(), QStringLiteral(" ab"));
    w->TxtDocPrefix->setText(QStringLiteral("AB"));
    New(w);
    EXPECT_EQ(w->TxtDocNo->text(), QStringLiteral("2"));
    w->DTPDate->setDate(QDate(2025, 6, 1));
    TypeCell(w, 1, AdjCol::PrdCode, QStringLiteral("C010"));
    boxes.Expect(QStringLiteral("Record Saved."));
    w->CmdSave->click();

    // Up from an empty number box shows the first, then the second, then stops at the last.
    w->TxtDocNo->clear();
    w->cmdUp->click();
    EXPECT_EQ(w->TxtDocNo->text(), QStringLiteral("1"));
    w->cmdUp->click();
    EXPECT_EQ(w->TxtDocNo->text(), QStringLiteral("2"));
    boxes.Expect(QStringLiteral("Last record of the series"));
    w->cmdUp->click();
    EXPECT_EQ(w->TxtDocNo->text(), QStringLiteral("2"));
}

// Search with no document of the type, and with one: only the window's own type is listed.
TEST_F(StockAdjWindow, SearchListsTheTypeOnly)
{
    ASSERT_TRUE(SaveStockAdj([&] {
                    StockAdjDoc d;
                    d.docId = 101;
                    d.header = {QStringLiteral("P"), 4, QDate(2025, 5, 1), kMain, kGeneral, {}, {}};
                    d.lines = {Line(2)};
                    return d;
                }())
                    .ok());
    FrmShortStk* w = Open("FrmShortStk");
    ASSERT_TRUE(w);
    dialogs.On<frmSearchStk>(QStringLiteral("frmSearchStk"), [](frmSearchStk& d) { d.cmdCancel->click(); });
    boxes.Expect(QStringLiteral("There is no Stock Information."));
    w->CmdSearch->click();
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Search for Voucher"));
    EXPECT_EQ(w->lngSF1Id, 0);
    EXPECT_TRUE(w->TxtDocNo->text().isEmpty());
    delete window_;
    window_ = nullptr;

    FrmShortStk* b = Open("FrmExcsStkPhrm");
    ASSERT_TRUE(b);
    dialogs.On<frmSearchStk>(QStringLiteral("frmSrchStkPhrm"), [](frmSearchStk& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Search for Stock"));
        ASSERT_EQ(d.lvwDoc->topLevelItemCount(), 1);
        EXPECT_EQ(d.lvwDoc->topLevelItem(0)->text(frmSearchStk::ColDocNo), QStringLiteral("P  4"));
        EXPECT_EQ(d.lvwDoc->topLevelItem(0)->text(frmSearchStk::ColDate), QStringLiteral("01/May/2025"));
        d.cmdOk->click();
    });
    b->CmdSearch->click();
    EXPECT_GT(b->lngSF1Id, 0);
    EXPECT_EQ(b->TxtDocNo->text(), QStringLiteral("4"));
    EXPECT_TRUE(b->CmdPrint->isEnabled());
}

// "&Print" of a shortage with batches hands the shown document and its type to the type's
// print window, with its caption, which renders the document's lines.
TEST_F(StockAdjWindow, PrintOfAShortageRendersItsLinesToAPdf)
{
    const auto saved = SaveStockAdj(Doc(100, {Line(1)}, 1, QStringLiteral("S")));
    ASSERT_TRUE(saved.ok());
    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("short.pdf"));
    QString caption;
    qlonglong handedSf1Id = 0;
    shell::FormRegistry& global = shell::FormRegistry::global();
    global.Register(QStringLiteral("RptPhrmStock"), [] { return new printing::RptPhrmStock; });
    dialogs.On<printing::RptPhrmStock>(QStringLiteral("RptPhrmStock"), [&](printing::RptPhrmStock& p) {
        caption = p.windowTitle();
        handedSf1Id = p.lngTemp;
        p.optFile->setChecked(true);
        p.txtFileName->setText(pdf);
        p.cmdOk_Click();
        p.close();
    });
    FrmShortStk* w = Open("FrmShortStkPhrm");
    ASSERT_TRUE(w);
    w->TxtDocPrefix->setText(QStringLiteral("s"));
    w->TxtDocNo->setText(QStringLiteral("1"));
    ASSERT_TRUE(w->Entry().NumberEntered());
    w->CmdPrint->click();
    global.Unregister(QStringLiteral("RptPhrmStock"));
    EXPECT_EQ(caption, QStringLiteral("Shortage Of Stock"));
    EXPECT_EQ(handedSf1Id, saved->sf1Id);
    EXPECT_EQ(printing::PrintHandOver::Get().intDocId, 100);
    ASSERT_TRUE(QFile::exists(pdf));
    const QString text = testsupport::PdfText(pdf);
    for (const char* expected : {"Shortage Of Stock", "CETZ 10", "CZ9"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(expected))) << expected << "\n" << text.toStdString();
}

// Edit behind the gate rewrites the shown document under its key and number.
TEST_F(StockAdjWindow, EditRewritesTheShownDocument)
{
    const auto first = SaveStockAdj(Doc(101, {Line(2)}, 3, QStringLiteral("E")));
    ASSERT_TRUE(first.ok());
    FrmShortStk* w = Open("FrmExcsStkPhrm");
    ASSERT_TRUE(w);
    w->TxtDocPrefix->setText(QStringLiteral("e"));
    w->TxtDocNo->setText(QStringLiteral("3"));
    ASSERT_TRUE(w->Entry().NumberEntered());
    // Typing on a shown document changes nothing.
    TypeCell(w, 1, AdjCol::Qty, QStringLiteral("9"));
    EXPECT_EQ(Cell(w, 1, AdjCol::Qty), QStringLiteral("2.00"));

    App::state().cnSystem.Execute(QStringLiteral("update NewMst set EdtDelPass = ? where NewId = 1"),
                                  {sys::HashPassword(QStringLiteral("Lock 7"))});
    Password(QStringLiteral("Lock 7"));
    w->CmdEdit->click();
    EXPECT_EQ(w->Entry().Mode(), entries::EntryMode::Edit);
    TypeCell(w, 1, AdjCol::Qty, QStringLiteral("5"));
    EXPECT_EQ(Cell(w, 1, AdjCol::Qty), QStringLiteral("5.00"));
    boxes.Expect(QStringLiteral("Record Saved."));
    w->CmdSave->click();
    auto h = year().OpenRecordset(QStringLiteral("select SF1Id, DocNo, DocPrefix from SF1"));
    EXPECT_EQ(h[0].toInt(), first->sf1Id);
    EXPECT_EQ(h[1].toInt(), 3);
    EXPECT_EQ(h[2].toString(), QStringLiteral("E"));
    EXPECT_DOUBLE_EQ(Balance(cz9), 45);
    EXPECT_EQ(App::state().dtWorkDate, QDate(2025, 6, 1));   // the excess with batches keeps its date
}

// Close: the plain windows ask first, the batch windows close at once.
TEST_F(StockAdjWindow, CloseAsksInThePlainWindowsOnly)
{
    FrmShortStk* w = Open("FrmShortStk");
    ASSERT_TRUE(w);
    boxes.Expect(QStringLiteral("Are you sure to Quit?"), ui::vbNo);
    w->CmdClose->click();
    EXPECT_TRUE(forms.Instance(QStringLiteral("FrmShortStk")));
    boxes.Expect(QStringLiteral("Are you sure to Quit?"), ui::vbYes);
    w->CmdClose->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    window_ = nullptr;
    EXPECT_FALSE(forms.Instance(QStringLiteral("FrmShortStk")));

    FrmShortStk* b = Open("FrmShortStkPhrm");
    ASSERT_TRUE(b);
    b->CmdClose->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    window_ = nullptr;
    EXPECT_FALSE(forms.Instance(QStringLiteral("FrmShortStkPhrm")));
}

// A line's unit, rate and amount follow its quantity: without one they are refused.
TEST_F(StockAdjWindow, UnitRateAndAmountWaitForTheQuantity)
{
    FrmShortStk* w = Open("FrmExcsStk");
    ASSERT_TRUE(w);
    w->TxtDocPrefix->setText(QStringLiteral("Q"));
    New(w);
    w->DTPDate->setDate(QDate(2025, 6, 1));
    TypeCell(w, 1, AdjCol::PrdCode, QStringLiteral("C010"));
    TypeCell(w, 1, AdjCol::Qty, QStringLiteral("0"));
    for (AdjCol c : {AdjCol::Rate, AdjCol::Amount}) {
        boxes.Expect(QStringLiteral("Please enter Quantity."));
        TypeCell(w, 1, c, QStringLiteral("20"));
        EXPECT_EQ(boxes.Last().title, QStringLiteral("Validation message"));
    }
    w->FG->CancelEdit();
    TypeCell(w, 1, AdjCol::Qty, QStringLiteral("3"));
    TypeCell(w, 1, AdjCol::Rate, QStringLiteral("20"));
    EXPECT_EQ(Cell(w, 1, AdjCol::Amount), QStringLiteral("60.00"));
}

// Enter on an empty code of the empty line passes on to the name, as in the other grids: the
// code typed and rubbed out, or the editor opened by Space, makes no line and shows no box.
TEST_F(StockAdjWindow, AnEmptyCodeOnTheEmptyLinePassesOnToTheName)
{
    FrmShortStk* w = Open("FrmShortStkPhrm");
    ASSERT_TRUE(w);
    New(w);
    Header(w);
    boxes.Clear();
    for (const QString& keys : {QStringLiteral("C\b"), QStringLiteral(" ")}) {
        SCOPED_TRACE(keys.toStdString());
        w->FG->setFocus();
        w->FG->SetRowCol(1, Col(w, AdjCol::PrdCode));
        for (const QChar ch : keys)
            QTest::keyClick(w->FG->EditorOpen() ? w->FG->Editor() : static_cast<QWidget*>(w->FG),
                            ch == QLatin1Char('\b') ? Qt::Key_Backspace : Qt::Key(QTest::asciiToKey(ch.toLatin1())));
        ASSERT_TRUE(w->FG->EditorOpen());
        QTest::keyClick(w->FG->Editor(), Qt::Key_Return);
        EXPECT_FALSE(w->FG->EditorOpen());
        EXPECT_EQ(w->FG->Col(), Col(w, AdjCol::PrdName));
        EXPECT_TRUE(w->Document().lines.empty());
    }
    EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join('|').toStdString();
}

// A batch number the product has shows its batch's expiry in the excess and the shortage; a new
// number leaves the expiry cell as it was, for the clerk to type.
TEST_F(StockAdjWindow, ABatchNumberTheProductHasShowsItsExpiry)
{
    for (const char* form : {"FrmExcsStkPhrm", "FrmShortStkPhrm"}) {
        SCOPED_TRACE(form);
        FrmShortStk* w = Open(form);
        ASSERT_TRUE(w);
        New(w);
        Header(w);
        boxes.Clear();
        TypeCell(w, 1, AdjCol::PrdCode, QStringLiteral("C010"));
        TypeCell(w, 1, AdjCol::Batch, QStringLiteral("cz9"));
        EXPECT_EQ(Cell(w, 1, AdjCol::Expiry), QStringLiteral("31/Oct/2026"));
        EXPECT_EQ(w->Document().lines[0].expiry, QStringLiteral("31/Oct/2026"));
        TypeCell(w, 1, AdjCol::Expiry, QStringLiteral("30/11/2026"));   // another expiry typed stays
        EXPECT_EQ(Cell(w, 1, AdjCol::Expiry), QStringLiteral("30/Nov/2026"));
        TypeCell(w, 1, AdjCol::Batch, QStringLiteral("NEW5"));
        EXPECT_EQ(Cell(w, 1, AdjCol::Expiry), QStringLiteral("30/Nov/2026"));
        EXPECT_TRUE(boxes.boxes().isEmpty()) << boxes.Texts().join('|').toStdString();
        delete window_;
        window_ = nullptr;
    }
}
