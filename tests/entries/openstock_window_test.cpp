// The opening stock window as a user works it at the keyboard: a line typed from its product
// code and saved, a stored line whose batch was sold guarded against a lower quantity and
// against removal, and a free stored line removed and deleted by the save; the stored lines and
// the product names of the search list come in by pages as they are scrolled.

#include "entries/RegisterForms.h"
#include "entries/document/TradeDocWriter.h"
#include "entries/openstock/FrmOpStkPhrm.h"
#include "openstock_fixture.h"
#include "platform/ui/FlexGrid.h"
#include "shell/frame/FormRegistry.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include "platform/ui/MsgBox.h"
#include <QPushButton>
#include <QAbstractItemView>
#include <QLineEdit>
#include <QScrollBar>
#include <QApplication>
#include <QSignalBlocker>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

using entries::FrmOpStkPhrm;

class OpStkWindow : public OpStkDb {
protected:
    void SetUp() override
    {
        OpStkDb::SetUp();
        App::state().intBackEnd = 4;
        master().Execute(QStringLiteral("insert into PrtyWRate (PrtyWRateId, NewId, PrdId, RateType, RateDate, ActId, "
                                        "PurRate, UnitId) values (1, 1, 1, '1', '2025-04-01', 0, 4, 1)"));
        entries::RegisterForms(forms);
    }
    void TearDown() override
    {
        delete window_;
        OpStkDb::TearDown();
    }
    FrmOpStkPhrm* Open()
    {
        window_ = qobject_cast<FrmOpStkPhrm*>(forms.Open(shell::OpenRequest(QStringLiteral("FrmOpStkPhrm"))));
        return window_;
    }
    QWidget* KeyTarget() const
    {
        return window_->FG->EditorOpen() ? window_->FG->Editor() : static_cast<QWidget*>(window_->FG);
    }
    // The keys of a cell typed and Enter.
    void TypeCell(int row, int col, const QString& text)
    {
        window_->FG->CancelEdit();
        window_->FG->SetRowCol(row, col);
        for (const QChar ch : text)
            QTest::keyClick(KeyTarget(), ch.toLatin1());
        QTest::keyClick(KeyTarget(), Qt::Key_Return);
    }
    QString Cell(int row, int col) const { return window_->FG->TextMatrix(row, col); }

    shell::FormRegistry forms;
    FrmOpStkPhrm* window_ = nullptr;
};

TEST_F(OpStkWindow, ALineTypedFromItsCodeIsSaved)
{
    FrmOpStkPhrm* w = Open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Opening Stock"));
    // A stockist company: no stockist rate, the retailer rate stays.
    EXPECT_EQ(w->FG->ColWidth(9), 0);
    EXPECT_GT(w->FG->ColWidth(10), 0);
    EXPECT_EQ(w->CboGdn->currentText(), QStringLiteral("MAIN"));
    EXPECT_EQ(w->CboCost->currentText(), QStringLiteral("GENERAL"));

    TypeCell(1, 1, QStringLiteral("a250"));
    EXPECT_EQ(Cell(1, 2), QStringLiteral("AMOX 250"));
    EXPECT_EQ(Cell(1, 5), QStringLiteral("1"));
    EXPECT_EQ(Cell(1, 7), QStringLiteral("STRIP"));
    EXPECT_EQ(Cell(1, 8), QStringLiteral("4.00"));
    EXPECT_EQ(w->FG->Rows(), 3);   // the empty row for the next line

    TypeCell(1, 3, QStringLiteral("AX1"));
    w->FG->CancelEdit();
    w->FG->SetRowCol(1, 4);
    ASSERT_TRUE(w->FG->OpenEditor(' '));
    w->FG->DateEditor()->setDate(QDate(2027, 6, 30));
    QTest::keyClick(KeyTarget(), Qt::Key_Return);
    EXPECT_EQ(Cell(1, 4), QStringLiteral("30/Jun/2027"));
    TypeCell(1, 5, QStringLiteral("20"));
    TypeCell(1, 6, QStringLiteral("2"));
    TypeCell(1, 11, QStringLiteral("6"));
    w->FG->CancelEdit();
    w->FG->SetRowCol(1, 12);
    ASSERT_TRUE(w->FG->OpenEditor(' '));
    w->FG->ListEditor()->setCurrentIndex(0);
    QTest::keyClick(KeyTarget(), Qt::Key_Return);
    EXPECT_EQ(Cell(1, 12), QStringLiteral("VATE"));
    TypeCell(1, 13, QStringLiteral("5"));
    EXPECT_EQ(Cell(1, 14), QStringLiteral("4.00"));
    EXPECT_EQ(Cell(1, 15), QStringLiteral("80.00")) << "quantity times rate, without the tax";
    EXPECT_EQ(w->lblTotQty->text(), QStringLiteral("20.00"));

    boxes.Expect(QStringLiteral("Records Saved."));
    w->CmdSave->click();
    EXPECT_EQ(Count(QStringLiteral("OpStk"), QStringLiteral("DocId = 99 And RefId = 1 And GdnId = 1 And Qty = 20 And "
                                                            "Qty1 = 2 And BasQty = 20 And Rate3 = 6 And TaxType = '1' "
                                                            "And PrdExt2 = '30/Jun/2027'")),
              1);
    EXPECT_EQ(Count(QStringLiteral("PrdEnt")), 1);
    EXPECT_EQ(Count(QStringLiteral("PrdEntDet"), QStringLiteral("DocId = 99 And GdnId = 1 And BasQty = 20")), 1);
    // The window is back to its start: nothing chosen, an empty grid.
    EXPECT_EQ(w->FG->Rows(), 2);
    EXPECT_TRUE(Cell(1, 1).isEmpty());
    EXPECT_FALSE(w->CmdSave->isEnabled());
}

// A quantity or rate beyond what the totals hold, or one whose value would be, is refused in
// its cell with the box naming the line and the column; the cell and the totals keep what they had.
TEST_F(OpStkWindow, ANumberBeyondTheTotalsIsRefusedInItsCell)
{
    FrmOpStkPhrm* w = Open();
    ASSERT_NE(w, nullptr);
    TypeCell(1, 1, QStringLiteral("a250"));
    ASSERT_EQ(Cell(1, 8), QStringLiteral("4.00"));
    const QString beyond = QStringLiteral("is beyond the largest quantity, rate or amount taken (1000000000000).");
    struct Case {
        int col;
        const char* typed;
        QString box;
    } cases[] = {
        {5, "10000000000000", QStringLiteral("Line 1, Qty: 10000000000000 ") + beyond},
        {5, "300000000000", QStringLiteral("Line 1, Qty: '300000000000' gives a value that ") + beyond},
        {8, "10000000000000", QStringLiteral("Line 1, Rate: 10000000000000 ") + beyond},
        {11, "10000000000000", QStringLiteral("Line 1, MRP: 10000000000000 ") + beyond},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        boxes.Expect(c.box);
        TypeCell(1, c.col, QString::fromLatin1(c.typed));
        w->FG->CancelEdit();
        EXPECT_EQ(Cell(1, 5), QStringLiteral("1"));
        EXPECT_EQ(Cell(1, 8), QStringLiteral("4.00"));
        EXPECT_EQ(Cell(1, 15), QStringLiteral("4.00"));
        EXPECT_EQ(w->lblTotQty->text(), QStringLiteral("1.00"));
    }
}

// A batch number keeps an apostrophe typed, as its first key or inside it: shown, stored and
// shown again so; the other cells still drop it.
TEST_F(OpStkWindow, ABatchNumberKeepsItsApostrophe)
{
    FrmOpStkPhrm* w = Open();
    ASSERT_NE(w, nullptr);
    TypeCell(1, 1, QStringLiteral("a'250"));
    EXPECT_EQ(Cell(1, 2), QStringLiteral("AMOX 250"));
    TypeCell(1, 3, QStringLiteral("'7"));
    EXPECT_EQ(Cell(1, 3), QStringLiteral("'7"));
    TypeCell(1, 3, QStringLiteral("D'SOUZA"));
    EXPECT_EQ(Cell(1, 3), QStringLiteral("D'SOUZA"));
    w->FG->CancelEdit();
    w->FG->SetRowCol(1, 4);
    ASSERT_TRUE(w->FG->OpenEditor(' '));
    w->FG->DateEditor()->setDate(QDate(2027, 6, 30));
    QTest::keyClick(KeyTarget(), Qt::Key_Return);
    TypeCell(1, 5, QStringLiteral("2'0"));
    EXPECT_EQ(Cell(1, 5), QStringLiteral("20"));
    boxes.Expect(QStringLiteral("Records Saved."));
    w->CmdSave->click();
    EXPECT_EQ(Count(QStringLiteral("PrdEnt"), QStringLiteral("RgEntNo = 'D''SOUZA'")), 1);
}

TEST_F(OpStkWindow, UnknownCodeKeepsTheEditorAndALineNeedsItsProductFirst)
{
    FrmOpStkPhrm* w = Open();
    ASSERT_NE(w, nullptr);
    boxes.Expect(QStringLiteral("There is no product with this code!"));
    TypeCell(1, 1, QStringLiteral("ZZ9"));
    EXPECT_TRUE(w->FG->EditorOpen());
    EXPECT_TRUE(Cell(1, 2).isEmpty());
    w->FG->CancelEdit();
    boxes.Expect(QStringLiteral("Please select the product first."));
    w->FG->SetRowCol(1, 3);
    QTest::keyClick(w->FG, 'B');
    EXPECT_FALSE(w->FG->EditorOpen());
}

TEST_F(OpStkWindow, ASoldBatchKeepsItsQuantityAndCannotBeRemoved)
{
    Save(In(kMain, {Ax1(25)}));
    const entries::OpStkLine stored = entries::LoadOpStkPage(kMain, kGeneral, 0, 15).at(0);
    Sale(stored.prdEntId, 15, QStringLiteral("AX1"), QStringLiteral("30/Jun/2027"));

    FrmOpStkPhrm* w = Open();
    ASSERT_NE(w, nullptr);
    w->CmdShow->click();
    EXPECT_EQ(Cell(1, 2), QStringLiteral("AMOX 250"));
    EXPECT_EQ(db::Val(Cell(1, 5)), 25);
    EXPECT_EQ(w->lblTotQty->text(), QStringLiteral("25.00"));
    // Shown, not yet in edit: the grid takes no keys.
    QTest::keyClick(w->FG, Qt::Key_Delete);
    EXPECT_EQ(w->FG->Rows(), 3);

    w->CmdEdit->click();
    boxes.Expect(QStringLiteral("Stock of batch No. AX1 30/Jun/2027 will go negative."));
    boxes.Expect(QStringLiteral("New Quantity results in  negative stock."));
    TypeCell(1, 5, QStringLiteral("10"));
    EXPECT_EQ(db::Val(Cell(1, 5)), 25);
    w->FG->CancelEdit();

    boxes.Expect(QStringLiteral("Stock of batch No. AX1 30/Jun/2027 will go negative."));
    boxes.Expect(QStringLiteral("Can't Delete. Some Transactions are using this entry."));
    w->FG->SetRowCol(1, 1);
    QTest::keyClick(w->FG, Qt::Key_Delete);
    EXPECT_EQ(w->FG->Rows(), 3);
    EXPECT_EQ(Cell(1, 2), QStringLiteral("AMOX 250"));

    boxes.Expect(QStringLiteral("Stock of batch No. AX1 30/Jun/2027 will go negative."));
    boxes.Expect(QStringLiteral("Can't Delete/Change. Some Transactions are using this entry."));
    QTest::keyClick(w->FG, 'X');
    EXPECT_FALSE(w->FG->EditorOpen());
}

TEST_F(OpStkWindow, AFreeStoredLineRemovedIsDeletedBySave)
{
    Save(In(kMain, {Ax1(20)}));
    FrmOpStkPhrm* w = Open();
    ASSERT_NE(w, nullptr);
    w->CmdShow->click();
    w->CmdEdit->click();
    w->FG->SetRowCol(1, 2);
    boxes.Expect(QStringLiteral("Are you sure to delete the product?"), ui::vbYes);
    QTest::keyClick(w->FG, Qt::Key_Delete);
    EXPECT_EQ(w->FG->Rows(), 2);
    EXPECT_TRUE(Cell(1, 2).isEmpty());
    EXPECT_EQ(Cell(1, 0), QStringLiteral("1"));
    EXPECT_EQ(w->lblTotQty->text(), QStringLiteral("0.00"));

    boxes.Expect(QStringLiteral("Records Saved."));
    w->CmdSave->click();
    EXPECT_EQ(Count(QStringLiteral("OpStk")), 0);
    EXPECT_EQ(Count(QStringLiteral("PrdEntDet"), QStringLiteral("DocId = 99")), 0);
}

// Another computer saves the shown lines meanwhile: Save is refused with its box and the typed
// quantity stays on the screen; nothing of it is stored.
TEST_F(OpStkWindow, ASaveRefusedBecauseAnotherComputerChangedTheLinesKeepsTheTypedEdit)
{
    Save(In(kMain, {Ax1(20)}));
    FrmOpStkPhrm* w = Open();
    ASSERT_NE(w, nullptr);
    w->CmdShow->click();
    w->CmdEdit->click();
    TypeCell(1, 5, QStringLiteral("12"));
    w->FG->CancelEdit();
    ASSERT_EQ(db::Val(Cell(1, 5)), 12);

    db::Connection other;
    other.Open(App::state().strYearPath);
    other.Execute(QStringLiteral("update OpStk set Qty = 30"));
    boxes.Expect(QString::fromLatin1(entries::kDocChangedText));
    w->CmdSave->click();
    EXPECT_EQ(db::Val(Cell(1, 5)), 12);
    EXPECT_EQ(Cell(1, 2), QStringLiteral("AMOX 250"));
    EXPECT_EQ(Scalar(year(), QStringLiteral("select Qty from OpStk")).toDouble(), 30);
}

TEST_F(OpStkWindow, ShowBringsFifteenLinesAPage)
{
    std::vector<entries::OpStkLine> lines;
    for (int i = 0; i < 16; ++i) {
        entries::OpStkLine l = Ax1(1 + i);
        l.batch = QStringLiteral("B%1").arg(i);
        lines.push_back(l);
    }
    Save(In(kMain, lines));
    FrmOpStkPhrm* w = Open();
    ASSERT_NE(w, nullptr);
    w->CmdShow->click();
    EXPECT_EQ(w->FG->Rows(), 16);   // fifteen lines, no empty row yet
    EXPECT_EQ(w->lblTotQty->text(), QStringLiteral("136.00"));
    w->FG->SetRowCol(15, 1);
    w->CboSrchPrd->setEditText(QStringLiteral("AMOX 250"));
    w->CmdSearch->click();   // from the row after the current one: the next page comes in
    EXPECT_EQ(w->FG->Rows(), 18);
    EXPECT_EQ(w->FG->Row(), 16);
    EXPECT_EQ(Cell(16, 3), QStringLiteral("B15"));
    EXPECT_TRUE(Cell(17, 2).isEmpty());
}

TEST_F(OpStkWindow, ANameTypedNarrowsTheListAndFillsTheLine)
{
    master().Execute(QStringLiteral("insert into PrdMst (PrdId, NewId, PrdName, PrdCode, PrdUnit1Id) values "
                                    "(2, 1, 'CETRIZINE', 'C10', 1)"));
    FrmOpStkPhrm* w = Open();
    ASSERT_NE(w, nullptr);
    w->FG->SetRowCol(1, 2);
    QTest::keyClick(w->FG, 'c');
    ASSERT_TRUE(w->FG->EditorOpen());
    QTest::keyClick(KeyTarget(), 'e');
    ASSERT_NE(w->FG->ListEditor(), nullptr);
    EXPECT_EQ(w->FG->ListEditor()->itemText(0), QStringLiteral("CETRIZINE"));
    for (const QChar ch : QStringLiteral("trizine"))
        QTest::keyClick(KeyTarget(), ch.toLatin1());
    QTest::keyClick(KeyTarget(), Qt::Key_Return);
    EXPECT_EQ(Cell(1, 1), QStringLiteral("C10"));
    EXPECT_EQ(Cell(1, 16), QStringLiteral("2"));
    EXPECT_EQ(Cell(1, 5), QStringLiteral("1"));
    EXPECT_EQ(Cell(1, 11), QStringLiteral("0.00"));

    // An emptied code takes the line out: no line is left without its product.
    w->FG->CancelEdit();
    w->FG->SetRowCol(1, 1);
    QTest::keyClick(w->FG, ' ');
    QTest::keyClick(KeyTarget(), Qt::Key_Backspace);
    QTest::keyClick(KeyTarget(), Qt::Key_Backspace);
    QTest::keyClick(KeyTarget(), Qt::Key_Backspace);
    QTest::keyClick(KeyTarget(), Qt::Key_Return);
    EXPECT_EQ(w->FG->Rows(), 2);
    EXPECT_TRUE(Cell(1, 2).isEmpty());
    EXPECT_TRUE(Cell(1, 16).isEmpty());
}

TEST_F(OpStkWindow, EachScrollOfTheShownLinesBringsTheNextFifteen)
{
    std::vector<entries::OpStkLine> lines;
    for (int i = 0; i < 31; ++i) {
        entries::OpStkLine l = Ax1(1);
        l.batch = QStringLiteral("B%1").arg(i);
        lines.push_back(l);
    }
    Save(In(kMain, lines));
    FrmOpStkPhrm* w = Open();
    ASSERT_NE(w, nullptr);
    QScrollBar* bar = w->FG->verticalScrollBar();
    emit bar->valueChanged(1);   // nothing shown yet: a scroll loads nothing
    EXPECT_EQ(w->FG->Rows(), 2);

    w->CmdShow->click();
    // rows (header and lines), the last line's batch, whether the empty row closes the grid
    struct Page {
        int rows;
        const char* lastBatch;
        bool emptyRow;
    };
    const Page pages[] = {{16, "B14", false}, {31, "B29", false}, {33, "B30", true}, {33, "B30", true}};
    for (std::size_t i = 0; i < std::size(pages); ++i) {
        SCOPED_TRACE(i);
        if (i > 0)
            emit bar->valueChanged(int(i));
        const Page& p = pages[i];
        ASSERT_EQ(w->FG->Rows(), p.rows);
        const int lastLine = p.emptyRow ? p.rows - 2 : p.rows - 1;
        EXPECT_EQ(Cell(lastLine, 3), QLatin1String(p.lastBatch));
        EXPECT_EQ(Cell(lastLine, 0), QString::number(lastLine));
        EXPECT_EQ(Cell(p.rows - 1, 2).isEmpty(), p.emptyRow);
    }
    EXPECT_EQ(w->lblTotQty->text(), QStringLiteral("31.00"));

    // Another godown empties the grid: a scroll brings nothing of the former one.
    w->CmdCancel->click();
    emit bar->valueChanged(0);
    EXPECT_EQ(w->FG->Rows(), 2);
}

TEST_F(OpStkWindow, TheSearchListNarrowsAsTypedAndGrowsTenNamesAScroll)
{
    for (int i = 1; i <= 25; ++i)
        master().Execute(QStringLiteral("insert into PrdMst (PrdId, NewId, PrdName, PrdCode, PrdUnit1Id) values "
                                        "(?, 1, ?, ?, 1)"),
                         {10 + i, QStringLiteral("CEF %1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("CF%1").arg(i)});
    FrmOpStkPhrm* w = Open();
    ASSERT_NE(w, nullptr);
    QComboBox* box = w->CboSrchPrd;
    QScrollBar* bar = box->view()->verticalScrollBar();
    auto names = [box] {
        QStringList n;
        for (int i = 0; i < box->count(); ++i)
            n << box->itemText(i);
        return n;
    };
    auto scroll = [bar] { emit bar->valueChanged(bar->value() + 1); };
    const auto cef = [](int from, int to) {
        QStringList n;
        for (int i = from; i <= to; ++i)
            n << QStringLiteral("CEF %1").arg(i, 2, 10, QLatin1Char('0'));
        return n;
    };

    // The full list, ten at a time.
    EXPECT_EQ(names(), QStringList{QStringLiteral("AMOX 250")} + cef(1, 9));
    EXPECT_TRUE(box->currentText().isEmpty());
    scroll();
    EXPECT_EQ(names(), QStringList{QStringLiteral("AMOX 250")} + cef(1, 19));
    EXPECT_TRUE(box->currentText().isEmpty()) << "names added leave the text";

    // Typed text: the names from the first that begins with it; scrolls go on to the end.
    box->setFocus();
    QTest::keyClicks(box->lineEdit(), QStringLiteral("cef 1"));
    EXPECT_EQ(names(), cef(10, 19));
    EXPECT_EQ(box->currentText(), QStringLiteral("cef 1"));
    EXPECT_EQ(box->lineEdit()->cursorPosition(), 5);
    scroll();
    EXPECT_EQ(names(), cef(10, 25));
    scroll();
    EXPECT_EQ(names(), cef(10, 25)) << "the list is spent";
    EXPECT_EQ(box->currentText(), QStringLiteral("cef 1"));

    // Emptied: the full list again, and its scroll goes on from there.
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(box->lineEdit(), Qt::Key_Backspace);
    EXPECT_EQ(names(), QStringList{QStringLiteral("AMOX 250")} + cef(1, 9));
    scroll();
    EXPECT_EQ(names().size(), 20);

    // The grid's name editor pages its own names: the search list's place is not its own.
    QTest::keyClicks(box->lineEdit(), QStringLiteral("cef 2"));
    w->FG->SetRowCol(1, 2);
    QTest::keyClick(w->FG, 'c');
    ASSERT_TRUE(w->FG->EditorOpen());
    QComboBox* editor = w->FG->ListEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->count(), 10);   // opened on the full list
    emit editor->view()->verticalScrollBar()->valueChanged(1);
    EXPECT_EQ(editor->count(), 20);
    EXPECT_EQ(editor->itemText(10), QStringLiteral("CEF 10"));
    EXPECT_EQ(editor->currentText(), QStringLiteral("c"));
    scroll();
    EXPECT_EQ(names(), cef(20, 25));
}

// Past the fifteen lines Show brings, Down on the last line, Page Down and the wheel at the
// end each bring the next fifteen; the Value column leaves the tax out and the totals add it up.
TEST_F(OpStkWindow, DownPageDownAndTheWheelBringTheNextLinesAndTheValuesAddUp)
{
    std::vector<entries::OpStkLine> lines;
    for (int i = 0; i < 50; ++i) {
        entries::OpStkLine l = Ax1(2);
        l.batch = QStringLiteral("B%1").arg(i);
        l.rate = 120;
        l.taxVal = 28.80;
        lines.push_back(l);
    }
    Save(In(kMain, lines));
    FrmOpStkPhrm* w = Open();
    ASSERT_NE(w, nullptr);
    w->CmdShow->click();
    ASSERT_EQ(w->FG->Rows(), 16);
    EXPECT_EQ(Cell(1, 14), QStringLiteral("28.80"));
    EXPECT_EQ(Cell(1, 15), QStringLiteral("240.00")) << "quantity times rate";
    EXPECT_EQ(w->LblTotAmt->text(), QStringLiteral("12000.00"));

    // Each of the three, from the first page: the next page comes (a scroll of the grid that
    // follows may bring the one after it).
    QScrollBar* bar = w->FG->verticalScrollBar();
    QWheelEvent wheel(QPointF(5, 5), w->FG->viewport()->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    {
        const QSignalBlocker quiet(bar);   // the view at its end, without a scroll of its own
        bar->setValue(bar->maximum());
    }
    QCoreApplication::sendEvent(w->FG->viewport(), &wheel);
    EXPECT_GE(w->FG->Rows(), 31) << "the wheel";

    // A fresh window for each of the others.
    auto reopen = [this, &w] {
        delete window_;
        w = Open();
        w->CmdShow->click();
    };
    reopen();
    ASSERT_EQ(w->FG->Rows(), 16);
    w->FG->setFocus();
    w->FG->SetRowCol(15, 3);
    QTest::keyClick(w->FG, Qt::Key_Down);
    ASSERT_GE(w->FG->Rows(), 31) << "Down on the last line";
    EXPECT_EQ(w->FG->Row(), 16) << "Down goes on to the line it brought";
    EXPECT_EQ(Cell(16, 3), QStringLiteral("B15"));

    reopen();
    ASSERT_EQ(w->FG->Rows(), 16);
    w->FG->setFocus();
    w->FG->SetRowCol(2, 3);
    QTest::keyClick(w->FG, Qt::Key_PageDown);
    EXPECT_GE(w->FG->Rows(), 31) << "Page Down";
    for (int i = 0; i < 5 && w->FG->Rows() < 52; ++i)
        QTest::keyClick(w->FG, Qt::Key_PageDown);
    ASSERT_EQ(w->FG->Rows(), 52) << "every line and the empty row";
    EXPECT_EQ(Cell(50, 3), QStringLiteral("B49"));
    QTest::keyClick(w->FG, Qt::Key_PageDown);
    EXPECT_EQ(w->FG->Rows(), 52) << "nothing more to bring";

    // Edited, a line's value and the amount total move by quantity times rate alone.
    w->CmdEdit->click();
    TypeCell(1, 5, QStringLiteral("3"));
    EXPECT_EQ(Cell(1, 15), QStringLiteral("360.00"));
    EXPECT_EQ(w->LblTotAmt->text(), QStringLiteral("12120.00"));
    TypeCell(1, 12, QStringLiteral("vat"));
    EXPECT_EQ(Cell(1, 12), QStringLiteral("VATE")) << "the program's name of the tax type";
    EXPECT_EQ(Cell(1, 20), QStringLiteral("1"));
}

TEST_F(OpStkWindow, TabFromShowReachesTheImportRangeAndAnEmptyRangeIsAsked)
{
    FrmOpStkPhrm* w = Open();
    ASSERT_NE(w, nullptr);
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    w->CmdShow->setFocus();
    QTest::keyClick(w->CmdShow, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), w->TxtFrom);
    QTest::keyClick(w->TxtFrom, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), w->TxtTo);

    for (const auto& [from, to] : {std::pair{"", ""}, std::pair{"0", "5"}, std::pair{"2", "x"}}) {
        SCOPED_TRACE(std::string(from) + " to " + to);
        w->TxtFrom->setText(QString::fromLatin1(from));
        w->TxtTo->setText(QString::fromLatin1(to));
        w->CmdShow->setFocus();
        boxes.Expect(QStringLiteral("Please provide From recod to To record"));
        w->cmdExcel->click();
        EXPECT_EQ(QApplication::focusWidget(), w->TxtFrom);
    }
}

// Close inside the main window: "Are you sure to Quit?" with No the default; Yes takes the
// whole window away, its frame with it, and No leaves it as it is.
// With a line typed, the frame's close (what Ctrl+F4 and the title bar's close do) asks Close's
// question too; No keeps the window and its line. Each close asks once.
TEST_F(OpStkWindow, CloseTakesTheWindowAndItsFrameAwayOnYes)
{
    struct Case {
        const char* name;
        int answer;
        int framesLeft;
        bool lineTyped = false;
        bool byFrame = false;
    } cases[] = {{"yes", ui::vbYes, 0},
                 {"no", ui::vbNo, 1},
                 {"a line, Close, yes", ui::vbYes, 0, true},
                 {"a line, the frame, no", ui::vbNo, 1, true, true},
                 {"a line, the frame, yes", ui::vbYes, 0, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QMdiArea area;
        forms.SetMdiArea(&area);
        area.show();
        QPointer<FrmOpStkPhrm> w = Open();
        ASSERT_TRUE(w);
        ASSERT_EQ(area.subWindowList().size(), 1);
        if (c.lineTyped) {
            TypeCell(1, 1, QStringLiteral("a250"));
            ASSERT_EQ(Cell(1, 2), QStringLiteral("AMOX 250"));
        }
        boxes.Clear();
        boxes.Expect(QStringLiteral("Are you sure to Quit?"), c.answer);
        if (c.byFrame)
            area.subWindowList().first()->close();
        else
            w->CmdClose->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(boxes.boxes().size(), 1);
        EXPECT_EQ(boxes.Last().defaultButton, 1);
        EXPECT_EQ(area.subWindowList().size(), c.framesLeft);
        EXPECT_EQ(bool(w), c.framesLeft == 1);
        if (w && c.lineTyped)
            EXPECT_EQ(Cell(1, 2), QStringLiteral("AMOX 250"));
        forms.SetMdiArea(nullptr);
        window_ = nullptr;
        delete w.data();
    }
}

// A batch number the product has (bought before the opening stock was typed) shows its batch's
// expiry, and the line saved goes to that batch; a new number leaves the expiry cell as it was.
TEST_F(OpStkWindow, ABatchNumberTheProductHasShowsItsExpiryAndIsThatBatch)
{
    year().Execute(QStringLiteral("insert into PrdEnt (PrdEntId, NewId, PrdId, RgEntNo, RgPgNo, PrdExt3, PrdExt4, "
                                  "PrdExt5) values (7, 1, 1, 'AX1', '30/Jun/2027', '', '', '')"));
    FrmOpStkPhrm* w = Open();
    ASSERT_NE(w, nullptr);
    TypeCell(1, 1, QStringLiteral("a250"));
    TypeCell(1, 3, QStringLiteral("NEW9"));
    EXPECT_TRUE(Cell(1, 4).isEmpty());
    TypeCell(1, 3, QStringLiteral("ax1"));
    EXPECT_EQ(Cell(1, 4), QStringLiteral("30/Jun/2027"));
    TypeCell(1, 5, QStringLiteral("20"));
    boxes.Expect(QStringLiteral("Records Saved."));
    w->CmdSave->click();
    EXPECT_EQ(Count(QStringLiteral("PrdEnt")), 1);
    EXPECT_EQ(Count(QStringLiteral("PrdEntDet"), QStringLiteral("DocId = 99 And PrdEntId = 7 And BasQty = 20")), 1);
    EXPECT_EQ(Count(QStringLiteral("OpStk"), QStringLiteral("PrdExt2 = '30/Jun/2027'")), 1);
}

