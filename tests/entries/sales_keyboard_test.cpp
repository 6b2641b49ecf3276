// The sales invoice window as a user at the counter drives it, by the keyboard alone: a new
// bill (F8), the fields reached with Tab, a line typed into the grid, Save (F6), the bill found
// again through Search (F9), and Escape to leave; with a picture of the window to look at.

#include "entries/frmSrchPhrmDoc.h"
#include "sales_window_fixture.h"
#include "support/ScriptedDialogs.h"
#include "support/Windows.h"

#include <QApplication>
#include <QPointer>
#include <QTreeWidget>
#include <gtest/gtest.h>

class SalesKeyboard : public SalesWindow {
protected:
    void SetUp() override
    {
        SalesWindow::SetUp();
        SetFormOptions(QStringLiteral("000102000000000000000"));
        SetThisComputer();
        App::state().dtWorkDate = QDate(2010, 4, 10);
    }

    // A key as the user presses it: to the control with the focus, or to the active window
    // when no control has it (after a bill is shown, every box of it is locked).
    static void Press(int key)
    {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
        ASSERT_TRUE(target);
        QTest::keyClick(target, Qt::Key(key));
    }
    static void Typed(const QString& text)
    {
        for (const QChar ch : text)
            QTest::keyClick(QApplication::focusWidget(), ch.toLatin1());
    }
    // Tab until the control (or its editor) has the focus; false when Tab never reaches it.
    static bool TabTo(QWidget* control)
    {
        for (int i = 0; i < 80; ++i) {
            QWidget* focus = QApplication::focusWidget();
            if (focus && (focus == control || control->isAncestorOf(focus)))
                return true;
            Press(Qt::Key_Tab);
        }
        return false;
    }
    // Enter on the grid until the cursor stands in the column.
    static bool EnterTo(FrmSalesPhrmI* w, SalCol col)
    {
        for (int i = 0; i < int(kSalColCount); ++i) {
            if (w->FG->Col() == int(col))
                return true;
            Press(Qt::Key_Return);
        }
        return false;
    }

    ScriptedDialogs dialogs;
};

TEST_F(SalesKeyboard, ACashBillTypedSavedFoundAgainAndLeftWithTheKeyboardAlone)
{
    QPointer<FrmSalesPhrmI> w = Open(kDocWholesale, 0);
    ASSERT_TRUE(w);
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));

    // F8: a new bill numbered 1 of the cash account.
    Press(Qt::Key_F8);
    EXPECT_EQ(w->TxtDocNo->text(), QStringLiteral("1"));
    ASSERT_TRUE(TabTo(w->TxtParty));
    EXPECT_EQ(w->TxtParty->text(), QStringLiteral("CASH"));

    // The line: the code, then Enter on to the quantity and the rate.
    ASSERT_TRUE(TabTo(w->FG));
    ASSERT_EQ(std::make_pair(w->FG->Row(), w->FG->Col()), std::make_pair(1, int(SalCol::PrdCode)));
    Typed(QStringLiteral("0101002"));
    Press(Qt::Key_Return);
    ASSERT_EQ(w->Bill().lines.size(), 1u);
    EXPECT_EQ(Cell(w, 1, SalCol::PrdName), QStringLiteral("COTTON ROLL"));
    ASSERT_TRUE(EnterTo(w, SalCol::Qty));
    Typed(QStringLiteral("3"));
    Press(Qt::Key_Return);
    ASSERT_TRUE(EnterTo(w, SalCol::Rate));
    Typed(QStringLiteral("12.5"));
    Press(Qt::Key_Return);
    EXPECT_EQ(w->LblGross->text(), QStringLiteral("37.50"));
    testsupport::ExpectPictureShows(w, QStringLiteral("FrmSalesPhrmI_keyboard"),
                                    {w->FG, w->TxtDocNo, w->CmbParty, w->LblGross, w->cmdSave});

    // F6 saves it; the window is ready for the next bill.
    Press(Qt::Key_F6);
    ASSERT_TRUE(w->SaveOk());
    EXPECT_EQ(Count(QStringLiteral("SP"), QStringLiteral("DocId = 93 and DocNo = 1 and Act1Id = 1")), 1);
    EXPECT_EQ(Count(QStringLiteral("File1"), QStringLiteral("DocAmt = 37.5")), 1);
    EXPECT_TRUE(w->Bill().lines.empty());
    EXPECT_TRUE(w->CmdNew->isEnabled());

    // F9: the list opens on the bill; Enter takes it.
    QString listed;
    dialogs.On<frmSrchPhrmDoc>(QStringLiteral("frmSrchPhrmDoc"), [&](frmSrchPhrmDoc& list) {
        list.lvwDoc->setFocus();
        QTest::keyClick(list.lvwDoc, Qt::Key_Down);
        listed = list.lvwDoc->currentItem() ? list.lvwDoc->currentItem()->text(0) : QString();
        QTest::keyClick(list.lvwDoc, Qt::Key_Return);
    });
    Press(Qt::Key_F9);
    // The window is active again once the list has gone (the window system's part).
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    EXPECT_EQ(listed, QStringLiteral("1"));
    EXPECT_EQ(w->TxtDocNo->text(), QStringLiteral("1"));
    EXPECT_EQ(w->Bill().lines.size(), 1u);
    EXPECT_EQ(w->LblGross->text(), QStringLiteral("37.50"));
    EXPECT_TRUE(w->CmdEdit->isEnabled());
    EXPECT_FALSE(w->cmdSave->isEnabled());

    // Escape asks before the window goes; No keeps it.
    boxes.Expect(QStringLiteral("Are uou sure to exit?"), ui::vbNo);
    Press(Qt::Key_Escape);
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->isVisible());
    boxes.Expect(QStringLiteral("Are uou sure to exit?"), ui::vbYes);
    Press(Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(!w || !w->isVisible());
    window_ = w;
}
