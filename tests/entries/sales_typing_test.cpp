// The sales invoice window as a counter clerk types at it: the program's keyboard conventions
// on, and the keys sent through the window system (support/Keyboard.h), so the open lists,
// the shortcuts and the modal windows take them as they do at a desktop. Escape and the lists,
// Cancel and the exit question while lines are typed, a product typed by name at speed.

#include "lib/KeyConventions.h"
#include "masters/FrmPrdSelect.h"
#include "masters/RegisterForms.h"
#include "sales_window_fixture.h"
#include "support/Keyboard.h"
#include "support/ScriptedDialogs.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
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
        w->DTPDate->setDate(QDate(2010, 4, 10));   // the walk-in bill is dated today: in the year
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

// A product typed by name at typing speed: the first letter opens the picker, and the letters
// after it, all typed before the picker is up, go into its search box in order. The list
// finds PARACETAMOL 500 (not the list's type-ahead on AMOXICILLIN 250), Enter takes it, and
// the bill saved holds it.
TEST_F(SalesTyping, AProductNameTypedAtSpeedGoesWholeIntoThePickersSearchBox)
{
    master().Execute(QStringLiteral("insert into PrdMst (PrdId, NewId, PrdName, PrdCode, PrdUnit1Id, PrdNoCtrl) values "
                                    "(3, 1, 'AMOXICILLIN 250', '0101003', 1, '0'), (4, 1, 'PARACETAMOL 500', '0101004', 1, '0'), "
                                    "(5, 1, 'PARACETAMOL 650', '0101005', 1, '0')"));
    masters::RegisterForms(shell::FormRegistry::global());
    shell::FormRegistry::global().Unload(QStringLiteral("FrmPrdSelect"));   // its lists read afresh
    FrmSalesPhrmI* w = NewBill(kDocRetail);
    ASSERT_TRUE(w);
    w->FG->setFocus();
    w->FG->SetRowCol(1, int(SalCol::PrdName));
    QString box, found;
    dialogs.On<masters::FrmPrdSelect>(QStringLiteral("FrmPrdSelect"), [&](masters::FrmPrdSelect& picker) {
        Settle();   // its list drops open
        box = picker.cmbPrd->currentText();
        found = picker.cmbPrd->completer()->popup()->currentIndex().data().toString();
        Press(Qt::Key_Return);
    });
    QTest::keyClicks(w->FG, QStringLiteral("PARACETAMOL 5"));   // one burst
    EXPECT_TRUE(dialogs.Shown().isEmpty()) << "the picker is not up before the burst is in";
    Settle();
    // The window is active again once the picker has gone (the window system's part).
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    EXPECT_EQ(box, QStringLiteral("PARACETAMOL 5"));
    EXPECT_EQ(found, QStringLiteral("PARACETAMOL 500"));
    ASSERT_EQ(w->Bill().lines.size(), 1u);
    EXPECT_EQ(w->Bill().lines[0].prdId, 4);
    EXPECT_EQ(Cell(w, 1, SalCol::PrdName), QStringLiteral("PARACETAMOL 500"));

    // The product has no rate of its own: the rate, then the quantity, which moves on.
    TypeCell(w, 1, SalCol::Rate, QStringLiteral("12.5"), false);
    ASSERT_TRUE(w->FG->CommitOpenEdit());
    TypeCell(w, 1, SalCol::Qty, QStringLiteral("2"));
    // The next walk-in bill, begun at once, is dated today, which the 2010 year fits.
    boxes.Expect(QStringLiteral("Date is after the selected financial year. 31-03-2011 will be assigned."));
    Press(Qt::Key_F6);
    ASSERT_TRUE(w->SaveOk());
    EXPECT_EQ(Count(QStringLiteral("SPDet"), QStringLiteral("PrdId = 4 and Qty = 2")), 1);
    EXPECT_EQ(Count(QStringLiteral("SPDet")), 1);
}
