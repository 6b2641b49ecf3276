// The sales invoice window as a counter clerk types at it: the program's keyboard conventions
// on, and the keys sent through the window system (support/Keyboard.h), so the open lists,
// the shortcuts and the modal windows take them as they do at a desktop. Escape and the lists,
// Cancel and the exit question while lines are typed.

#include "lib/KeyConventions.h"
#include "sales_window_fixture.h"
#include "support/Keyboard.h"
#include "support/ScriptedDialogs.h"

#include <QApplication>
#include <QPointer>

using testsupport::Press;
using testsupport::Settle;
using testsupport::Type;

class SalesTyping : public SalesWindow {
protected:
    void SetUp() override
    {
        SalesWindow::SetUp();
        lib::InstallKeyConventions(*qApp);
        SetFormOptions(QStringLiteral("000102000000000000000"));
        SetThisComputer();
        App::state().dtWorkDate = QDate(2010, 4, 10);
    }
    void TearDown() override
    {
        lib::RemoveKeyConventions(*qApp);
        SalesWindow::TearDown();
    }

    // The window opened from its menu item, shown and active, with a new bill begun by F8
    // (the walk-in bill begins one itself).
    FrmSalesPhrmI* NewBill(int docId = kDocWholesale)
    {
        FrmSalesPhrmI* w = Open(docId, docId == kDocRetail ? 1 : 0);
        if (!w)
            return nullptr;
        w->show();
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        if (docId != kDocRetail)
            Press(Qt::Key_F8);
        Settle();
        return w;
    }
    static bool ListOpen() { return QApplication::activePopupWidget() != nullptr; }

    ScriptedDialogs dialogs;
};

const QString kExit = QStringLiteral("Are uou sure to exit?");

// Escape on a list that dropped open (a list-only one, an editable one) closes that list and
// nothing else: no exit question, the bill stays on the window.
TEST_F(SalesTyping, EscapeOnAnOpenListClosesOnlyTheList)
{
    FrmSalesPhrmI* w = NewBill();
    ASSERT_TRUE(w);
    PutLines(w, {Cotton(2, 10)});
    for (QComboBox* list : {w->CmbFrieghtType, w->CmbParty}) {
        SCOPED_TRACE(list->objectName().toStdString());
        list->setFocus(Qt::TabFocusReason);
        Settle();
        ASSERT_TRUE(ListOpen()) << "the list drops open as the focus comes";
        Press(Qt::Key_Escape);
        Settle();
        EXPECT_FALSE(ListOpen());
        EXPECT_TRUE(w->isVisible());
        EXPECT_TRUE(w->cmdSave->isEnabled()) << "the bill is still being entered";
        EXPECT_EQ(w->Bill().lines.size(), 1u);
        EXPECT_TRUE(boxes.boxes().isEmpty()) << boxes.Texts().join('|').toStdString();
    }
}

// The exit question keeps the window by default while the bill holds typed lines, so Escape
// then Enter out of habit loses nothing; with nothing typed, Yes stays its default.
TEST_F(SalesTyping, TheExitQuestionDefaultsToNoWhileLinesAreTyped)
{
    struct Case {
        const char* name;
        bool lines;
        int defaultButton;   // 1: No
        bool closes;         // Enter on the question closes the window
    } cases[] = {{"lines typed", true, 1, false}, {"no lines", false, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QPointer<FrmSalesPhrmI> w = NewBill();
        ASSERT_TRUE(w);
        if (c.lines)
            PutLines(w, {Cotton(2, 10)});
        boxes.Expect(kExit);   // Enter: the default button
        Press(Qt::Key_Escape);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(boxes.Last().defaultButton, c.defaultButton);
        EXPECT_EQ(!w || !w->isVisible(), c.closes);
        if (w && c.lines)
            EXPECT_EQ(w->Bill().lines.size(), 1u);
        delete w.data();
        window_ = nullptr;
    }
}

// Cancel (F7) on a bill with lines asks first, with No the default: No keeps the bill as it
// is, Yes clears it and leaves the window browsing. Nothing is stored either way.
TEST_F(SalesTyping, CancelAsksBeforeItDropsTheLinesTyped)
{
    FrmSalesPhrmI* w = NewBill();
    ASSERT_TRUE(w);
    PutLines(w, {Cotton(2, 10)});
    boxes.Expect(saleswin::kCancelBill, ui::vbNo);
    Press(Qt::Key_F7);
    EXPECT_EQ(boxes.Last().defaultButton, 1);
    EXPECT_EQ(w->Bill().lines.size(), 1u);
    EXPECT_TRUE(w->cmdSave->isEnabled());

    boxes.Expect(saleswin::kCancelBill, ui::vbYes);
    Press(Qt::Key_F7);
    EXPECT_TRUE(w->Bill().lines.empty());
    EXPECT_FALSE(w->cmdSave->isEnabled());
    EXPECT_TRUE(w->CmdNew->isEnabled());
    EXPECT_TRUE(w->TxtDocNo->isEnabled());

    // A new bill without lines: Cancel asks nothing.
    Press(Qt::Key_F8);
    Press(Qt::Key_F7);
    EXPECT_TRUE(w->CmdNew->isEnabled());
    EXPECT_EQ(Count(QStringLiteral("SP")), 0);
}
