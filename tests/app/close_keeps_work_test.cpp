// Every registered entry window holding typed work, closed by every way a clerk closes it:
// Escape, its Close button, Ctrl+F4, its frame's close button and the main window's close
// (Alt+F4, the title bar, Ctrl+Q). Each way asks the window's own quit question once, No the
// default; No keeps the window, what is typed in it and the program; Yes closes the window.
// A cell holding a value its column refuses shows no box as the window closes: the question
// comes once, and nothing after it. Boxes are strict: any other box fails.

#include "accounts/billwise/FrmOpenBal.h"
#include "entries/document/EntryWindow.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Form.h"
#include "shell/frame/MainMenu.h"
#include "support/EntryForms.h"
#include "support/EnterOnBoxes.h"
#include "support/Keyboard.h"
#include "today_year_fixture.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

// Named, not anonymous: the test files are built together.
namespace closing {

using testsupport::EntryOf;
using testsupport::GridOf;

// The ways of closing an entry window.
enum class Way { Escape, CloseButton, CtrlF4, FrameClose, MainClose };

const char* NameOf(Way way)
{
    switch (way) {
    case Way::Escape: return "Escape";
    case Way::CloseButton: return "Close";
    case Way::CtrlF4: return "Ctrl+F4";
    case Way::FrameClose: return "the frame's close";
    case Way::MainClose: return "the main window's close";
    }
    return "";
}

// The quit questions of the entry windows.
const QStringList kQuitQuestions{QStringLiteral("Are uou sure to exit?"), QStringLiteral("Are you sure to Quit?"),
                                 QStringLiteral("Are you sure to quit?")};

// The first text box of the window the clerk can type into, in tab order (not the series'
// boxes, not a grid's, a list's or a date's).
QLineEdit* FirstBox(QWidget* form, const entries::EntryControls& series)
{
    for (QWidget* w = form->nextInFocusChain(); w && w != form; w = w->nextInFocusChain()) {
        auto* edit = qobject_cast<QLineEdit*>(w);
        if (edit && edit != series.prefix && edit != series.number && form->isAncestorOf(edit) && edit->isVisible() &&
            edit->isEnabled() && !edit->isReadOnly() &&
            !GridOf(edit) && !qobject_cast<QAbstractSpinBox*>(edit->parentWidget()) &&
            !qobject_cast<QComboBox*>(edit->parentWidget()))
            return edit;
    }
    return nullptr;
}

// What the window holds: its boxes' texts and its grids' cells.
QStringList Held(QWidget* form)
{
    QStringList held;
    for (QLineEdit* box : form->findChildren<QLineEdit*>())
        if (!GridOf(box))
            held << box->objectName() + QLatin1Char('=') + box->text();
    for (ui::FlexGrid* grid : form->findChildren<ui::FlexGrid*>())
        for (int r = 0; r < grid->Rows(); ++r)
            for (int c = 0; c < grid->Cols(); ++c)
                held << grid->TextMatrix(r, c);
    return held;
}

// A modal window that opens on the way (a picker) is rejected and noted: closing opens none.
class ModalWatch {
public:
    ModalWatch()
    {
        timer_.setInterval(50);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                opened << dialog->objectName();
                dialog->reject();
            }
        });
        timer_.start();
    }
    QStringList opened;

private:
    QTimer timer_;
};

class CloseKeepsWork : public TodayYearTest {
protected:
    // The entry windows on the controller, by their registered names.
    QStringList EntryWindows()
    {
        testsupport::EnterOnBoxes opening;   // the boxes the windows show as they open
        QStringList names;
        for (const QString& name : shell::FormRegistry::global().Names()) {
            QPointer<QWidget> form = Open(name);
            if (form && EntryOf(form))
                names << name;
            Discard(form);
        }
        return names;
    }
    QWidget* Open(const QString& name)
    {
        main->activateWindow();
        QWidget* form = shell::FormRegistry::global().Open(shell::OpenRequest(name));
        testsupport::Settle();
        return form;
    }
    // What is typed into a new document: "12" into its first box (its date when it has none),
    // another day into its date, or nothing.
    enum class Typing { FirstBox, Date, Nothing };
    // The window opened with a new document begun and typed into.
    QWidget* BeginTyped(const QString& name, Typing typing = Typing::FirstBox)
    {
        testsupport::EnterOnBoxes opening;
        QPointer<QWidget> form = Open(name);
        entries::EntryWindow* entry = form ? EntryOf(form) : nullptr;
        if (!entry)
            return nullptr;
        form->window()->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form->window()));
        lib::FocusFirstControl(form);
        testsupport::Settle();
        if (entry->Controls().cmdNew && entry->Controls().cmdNew->isEnabled()) {
            entry->Controls().cmdNew->click();
            testsupport::Settle();
        }
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        QLineEdit* box = typing == Typing::FirstBox ? FirstBox(form, entry->Controls()) : nullptr;
        if (box) {
            box->setFocus(Qt::TabFocusReason);
            testsupport::Settle();
            box->clear();
            testsupport::Type(QStringLiteral("12"));
            testsupport::Settle();
            if (QWidget* popup = QApplication::activePopupWidget())
                popup->close();
            form->window()->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(form->window()));
        } else if (QDateEdit* date = entry->Controls().date; date && typing != Typing::Nothing) {
            const QDate other = date->date().addDays(date->date().day() > 1 ? -1 : 1);
            date->setFocus(Qt::TabFocusReason);
            testsupport::Settle();
            testsupport::Type(other.toString(QStringLiteral("ddMMyyyy")));
            testsupport::Settle();
        }
        EXPECT_EQ(entry->HoldsTypedWork(), typing != Typing::Nothing) << "what was typed";
        return form;
    }
    // The window closed by the way given.
    void CloseBy(Way way, QWidget* form)
    {
        switch (way) {
        case Way::Escape:
            testsupport::Press(Qt::Key_Escape);
            break;
        case Way::CloseButton:
            EntryOf(form)->Controls().close->click();
            break;
        case Way::CtrlF4:
            testsupport::Press(Qt::Key_F4, Qt::ControlModifier);
            break;
        case Way::FrameClose:
            qobject_cast<QMdiSubWindow*>(form->parentWidget())->close();
            break;
        case Way::MainClose:
            main->close();
            break;
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        testsupport::Settle();
        EXPECT_EQ(boxes.PendingAnswers(), 0) << NameOf(way) << " asked nothing";
    }
    static void Discard(QWidget* form)
    {
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        delete form;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Yes to the window's question, asked by its close the way given, closes it.
    void YesCloses(Way way, const QPointer<QWidget>& form, const QString& question)
    {
        SCOPED_TRACE(NameOf(way));
        boxes.Clear();
        boxes.Expect(question, ui::vbYes);
        CloseBy(way, form);
        EXPECT_TRUE(!form || !form->isVisible()) << "Yes kept the window";
        ExpectOneQuitQuestion(question);
    }
    // The one box shown since the last Clear: the window's quit question, No its default.
    void ExpectOneQuitQuestion(const QString& question)
    {
        ASSERT_EQ(boxes.boxes().size(), 1) << boxes.Texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(boxes.Last().text, question);
        EXPECT_EQ(ui::DefaultAnswer(boxes.Last()), ui::vbNo) << question.toStdString();
    }
};

TEST_F(CloseKeepsWork, EveryWayOfClosingAnEntryWindowHoldingTypedWorkAsksItsQuestionAndNoKeepsIt)
{
    ModalWatch modals;
    const QStringList names = EntryWindows();
    const Way ways[] = {Way::Escape, Way::CloseButton, Way::CtrlF4, Way::FrameClose, Way::MainClose};
    int n = 0;
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        QPointer<QWidget> form = BeginTyped(name);
        ASSERT_TRUE(form);
        const QStringList held = Held(form);
        // The question its Close button asks is the window's own; every other way asks it too.
        boxes.Clear();
        boxes.Answer(ui::vbNo);
        CloseBy(Way::CloseButton, form);
        ASSERT_TRUE(form) << "No closed the window";
        const QString question = boxes.Last().text;
        EXPECT_TRUE(kQuitQuestions.contains(question)) << question.toStdString();
        // (Escape closes the windows whose Escape presses Close.)
        const bool escapeCloses = ui::CancelButton(form) == EntryOf(form)->Controls().close;
        for (const Way way : ways) {
            if (way == Way::Escape && !escapeCloses)
                continue;
            SCOPED_TRACE(NameOf(way));
            boxes.Clear();
            boxes.Expect(question, ui::vbNo);
            CloseBy(way, form);
            ASSERT_TRUE(form) << "No closed the window";
            ExpectOneQuitQuestion(question);
            EXPECT_TRUE(form->isVisible());
            EXPECT_EQ(Held(form), held) << "what was typed changed";
            EXPECT_TRUE(main->isVisible());
            EXPECT_FALSE(ended);
        }
        // Yes closes it, by each way in turn over the windows.
        const Way turn = ways[n++ % 4];
        const Way yes = turn == Way::Escape && !escapeCloses ? Way::CloseButton : turn;
        YesCloses(yes, form, question);
        Discard(form);
    }
    EXPECT_GE(names.size(), 20) << "the entry windows are closed";
    EXPECT_TRUE(modals.opened.isEmpty()) << modals.opened.join(QLatin1Char('|')).toStdString();
}

// The value typed into a line's code cell, its editor still open, is one no column takes: the
// window closes asking only its question (after another day typed into its date), or nothing
// (with nothing else typed), never the cell's refusal over the emptied window.
TEST_F(CloseKeepsWork, ACellHoldingARefusedValueShowsNoBoxAsItsWindowCloses)
{
    ModalWatch modals;
    int closed = 0;
    for (const QString& name : EntryWindows()) {
        const bool dated = closed % 3 != 2;
        QPointer<QWidget> form = BeginTyped(name, dated ? Typing::Date : Typing::Nothing);
        ASSERT_TRUE(form);
        ui::FlexGrid* grid = nullptr;
        int col = -1;
        for (ui::FlexGrid* g : form->findChildren<ui::FlexGrid*>())
            for (int c = 0; g->isVisible() && g->isEnabled() && c < g->Cols() && col < 0; ++c)
                if (g->TextMatrix(0, c).contains(QLatin1String("Code")) && !g->isColumnHidden(c) && g->ColWidth(c) > 0) {
                    grid = g;
                    col = c;
                }
        if (!grid) {
            Discard(form);
            continue;
        }
        SCOPED_TRACE(name.toStdString());
        grid->setFocus(Qt::OtherFocusReason);
        grid->SetRowCol(grid->FixedRows(), col);
        testsupport::Settle();
        testsupport::Type(QStringLiteral("ZZ9Q"));
        testsupport::Settle();
        if (!grid->EditorOpen()) {
            ADD_FAILURE() << "typing opened no editor in " << grid->TextMatrix(0, col).toStdString();
            Discard(form);
            continue;
        }
        boxes.Clear();
        if (!dated) {
            CloseBy(Way::CtrlF4, form);
            EXPECT_TRUE(!form || !form->isVisible()) << "Ctrl+F4 kept the window";
            EXPECT_TRUE(boxes.boxes().isEmpty()) << boxes.Texts().join(QLatin1Char('|')).toStdString();
            ++closed;
            Discard(form);
            continue;
        }
        boxes.Answer(ui::vbNo);
        CloseBy(Way::CtrlF4, form);
        ASSERT_TRUE(form) << "No closed the window";
        const QString question = boxes.Last().text;
        EXPECT_TRUE(kQuitQuestions.contains(question)) << question.toStdString();
        ExpectOneQuitQuestion(question);
        EXPECT_TRUE(grid->EditorOpen()) << "No threw away the cell being typed";
        // Yes by Ctrl+F4 for one window, by the frame's close for the next.
        const Way yes = closed % 3 == 0 ? Way::CtrlF4 : Way::FrameClose;
        YesCloses(yes, form, question);
        ++closed;
        Discard(form);
    }
    EXPECT_GE(closed, 15) << "the windows with lines are closed";
    EXPECT_TRUE(modals.opened.isEmpty()) << modals.opened.join(QLatin1Char('|')).toStdString();
}

// Closing the main window asks each window holding typed work in turn, before the backup: a No
// from any keeps the program and every window (those that said Yes ask again next time); Yes
// from all closes the windows, then asks about the backup.
TEST_F(CloseKeepsWork, TheMainWindowClosesOnlyWhenEveryWindowHoldingTypedWorkSaidYes)
{
    lib::AppState& s = App::state();
    s.cnMaster.Execute(QStringLiteral("insert into UnitMst (UnitId, UnitName, UnitSName) values (41, 'STRIP', 'STR')"));
    s.cnMaster.Execute(QStringLiteral("insert into PrdMst (PrdId, NewId, PrdName, PrdCode, PrdUnit1Id, PrdUnit1Id2, PrdNoCtrl) "
                                      "values (41, 1, 'CETIRIZINE 10', 'C10', 41, 0, '0')"));
    // A bill of one line, and a quotation with its date typed (a cash bill's party box shows
    // CASH again whenever it takes the focus: the date is typed).
    QPointer<QWidget> first = BeginTyped(QStringLiteral("FrmSalesPhrmI"), Typing::Nothing);
    ASSERT_TRUE(first);
    {
        testsupport::EnterOnBoxes lineBoxes;
        auto* grid = first->findChild<ui::FlexGrid*>();
        ASSERT_TRUE(grid);
        for (const auto& [caption, text] : {std::pair{"Prod.Code", "C10"}, std::pair{"Qty", "2"}})
            for (int c = 0; c < grid->Cols(); ++c)
                if (grid->TextMatrix(0, c).trimmed() == QLatin1String(caption)) {
                    grid->setFocus(Qt::OtherFocusReason);
                    grid->SetRowCol(grid->FixedRows(), c);
                    testsupport::Settle();
                    testsupport::Type(QLatin1String(text));
                    testsupport::Press(Qt::Key_Return);
                    testsupport::Settle();
                    break;
                }
        ASSERT_TRUE(Held(first).contains(QStringLiteral("CETIRIZINE 10"))) << "no line typed";
    }
    QPointer<QWidget> second = BeginTyped(QStringLiteral("frmQuotation"), Typing::Date);
    ASSERT_TRUE(first && second);
    const QStringList heldFirst = Held(first);
    const QStringList heldSecond = Held(second);
    const auto keptBoth = [&] {
        ASSERT_TRUE(first && second);
        EXPECT_EQ(Held(first), heldFirst);
        EXPECT_EQ(Held(second), heldSecond);
        EXPECT_TRUE(main->isVisible());
        EXPECT_FALSE(ended);
    };

    boxes.Clear();
    boxes.Answer({ui::vbYes, ui::vbNo});
    main->close();
    testsupport::Settle();
    EXPECT_EQ(boxes.Texts(), (QStringList{QStringLiteral("Are uou sure to exit?"), QStringLiteral("Are you sure to Quit?")}));
    keptBoth();

    // Main > Exit (Ctrl+Q): its own question, then the windows'.
    boxes.Clear();
    boxes.Answer({ui::vbYes, ui::vbNo});
    main->Menus()->Action(QStringLiteral("mnuExit"))->trigger();
    testsupport::Settle();
    EXPECT_EQ(boxes.Texts(), (QStringList{QStringLiteral("Are you sure you want to Exit?"), QStringLiteral("Are uou sure to exit?")}));
    keptBoth();

    boxes.Clear();
    boxes.Answer({ui::vbYes, ui::vbYes, ui::vbNo});
    main->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    testsupport::Settle();
    EXPECT_EQ(boxes.Texts(), (QStringList{QStringLiteral("Are uou sure to exit?"), QStringLiteral("Are you sure to Quit?"),
                                          QStringLiteral("Do you want to take backup?")}));
    EXPECT_TRUE(!first || !first->isVisible());
    EXPECT_TRUE(!second || !second->isVisible());
    EXPECT_TRUE(ended);
}


// The opening balances ask their own question at every close while changes are typed: Cancel
// keeps the window and the program, No drops the changes.
TEST_F(CloseKeepsWork, TheOpeningBalancesAskTheirQuestionAtEveryClose)
{
    QPointer<billwise::FrmOpenBal> w;
    {
        testsupport::EnterOnBoxes opening;
        w = qobject_cast<billwise::FrmOpenBal*>(Open(QStringLiteral("FrmOpenBal")));
        ASSERT_TRUE(w);
        w->CboCost->setCurrentText(QStringLiteral("Main Cost Centre"));
        w->cmdShow->click();
        testsupport::Settle();
    }
    w->txtOpStkVal->setFocus(Qt::TabFocusReason);
    w->txtOpStkVal->selectAll();
    testsupport::Type(QStringLiteral("150"));
    const QString question = QStringLiteral("Do you want to save the changes?");
    for (const Way way : {Way::CloseButton, Way::CtrlF4, Way::FrameClose, Way::MainClose}) {
        SCOPED_TRACE(NameOf(way));
        boxes.Clear();
        boxes.Expect(question, ui::vbCancel);
        if (way == Way::CloseButton)
            w->cmdClose->click();
        else
            CloseBy(way, w);
        ASSERT_TRUE(w && w->isVisible()) << "Cancel closed the window";
        EXPECT_EQ(boxes.Texts(), QStringList{question});
        EXPECT_EQ(w->txtOpStkVal->text(), QStringLiteral("150"));
        EXPECT_FALSE(ended);
    }
    boxes.Clear();
    boxes.Expect(question, ui::vbNo);
    CloseBy(Way::CtrlF4, w);
    EXPECT_TRUE(!w || !w->isVisible()) << "No kept the window";
    EXPECT_EQ(boxes.Texts(), QStringList{question});
}

} // namespace closing
