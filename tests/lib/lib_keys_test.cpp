// The keyboard conventions: Enter moves on like Tab, text is selected on focus, combo boxes
// drop their list, and the controls that keep Enter for themselves keep it.

#include "lib/KeyConventions.h"
#include "lib/LeaveChecks.h"
#include "platform/ui/ComboList.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Form.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Tag.h"
#include "support/ScriptedBoxes.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QAbstractItemView>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include "support/Keyboard.h"
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

void ShowActive(QWidget* window)
{
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
}

// A window of the usual controls, in this tab order.
template <class Base>
struct Window : Base {
    QLineEdit* txtCode = new QLineEdit(QStringLiteral("A101"));
    QLineEdit* txtName = new QLineEdit(QStringLiteral("Paracetamol"));
    QComboBox* cboUnit = new QComboBox;
    QDateEdit* dtpDate = new QDateEdit(QDate(2024, 4, 1));
    QLineEdit* txtCell = new QLineEdit(QStringLiteral("5"));
    QTextEdit* txtNote = new QTextEdit;
    QLineEdit* txtRate = new QLineEdit(QStringLiteral("12.50"));
    QPushButton* cmdSave = new QPushButton(QStringLiteral("&Save"));
    QPushButton* cmdClose = new QPushButton(QStringLiteral("&Close"));

    Window()
    {
        auto* layout = new QVBoxLayout(this);
        cboUnit->addItems({QStringLiteral("Strip"), QStringLiteral("Box"), QStringLiteral("Bottle")});
        dtpDate->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        ui::SetTag(txtCell, QStringLiteral("NOENTER"));
        for (QWidget* w : std::initializer_list<QWidget*>{txtCode, txtName, cboUnit, dtpDate, txtCell, txtNote,
                                                          txtRate, cmdSave, cmdClose})
            layout->addWidget(w);
    }
};

class LibKeys : public ::testing::Test {
protected:
    void SetUp() override { lib::InstallKeyConventions(*qApp); }
    void TearDown() override
    {
        lib::RemoveKeyConventions(*qApp);
        QCoreApplication::processEvents();
    }
    static void Settle() { QCoreApplication::processEvents(); }
    static void FocusBy(QWidget* w, Qt::FocusReason reason)
    {
        w->setFocus(reason);
        Settle();
    }
};

TEST_F(LibKeys, EnterMovesToTheNextControlAfterTheControlHadIt)
{
    Window<QWidget> w;
    ShowActive(&w);
    QSignalSpy returned(w.txtCode, &QLineEdit::returnPressed);
    FocusBy(w.txtCode, Qt::OtherFocusReason);

    QTest::keyClick(w.txtCode, Qt::Key_Return);
    EXPECT_EQ(returned.count(), 1);
    EXPECT_EQ(QApplication::focusWidget(), w.txtName);

    QTest::keyClick(w.txtName, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(QApplication::focusWidget(), w.cboUnit);
}

TEST_F(LibKeys, EnterOnADateEditMovesOnInsteadOfToItsNextSection)
{
    Window<QWidget> w;
    ShowActive(&w);
    FocusBy(w.dtpDate, Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w.txtCell);
    EXPECT_EQ(w.dtpDate->date(), QDate(2024, 4, 1));
}

TEST_F(LibKeys, ControlsThatKeepEnter)
{
    Window<QWidget> w;
    ShowActive(&w);

    // Tagged NOENTER: Enter is the control's own.
    QSignalSpy returned(w.txtCell, &QLineEdit::returnPressed);
    FocusBy(w.txtCell, Qt::OtherFocusReason);
    QTest::keyClick(w.txtCell, Qt::Key_Return);
    EXPECT_EQ(returned.count(), 1);
    EXPECT_EQ(QApplication::focusWidget(), w.txtCell);

    // A multi-line text takes a new line.
    FocusBy(w.txtNote, Qt::OtherFocusReason);
    QTest::keyClicks(w.txtNote, QStringLiteral("ab"));
    QTest::keyClick(w.txtNote, Qt::Key_Return);
    QTest::keyClicks(w.txtNote, QStringLiteral("c"));
    EXPECT_EQ(w.txtNote->toPlainText(), QStringLiteral("ab\nc"));
    EXPECT_EQ(QApplication::focusWidget(), w.txtNote);
}

TEST_F(LibKeys, EnterOnAPushButtonPressesItOnce)
{
    Window<QWidget> form;   // outside a dialog buttons do not press themselves on Enter
    ShowActive(&form);
    QSignalSpy saved(form.cmdSave, &QPushButton::clicked);
    FocusBy(form.cmdSave, Qt::TabFocusReason);
    QTest::keyClick(form.cmdSave, Qt::Key_Return);
    EXPECT_EQ(saved.count(), 1);
    form.close();

    Window<QDialog> dialog;
    ShowActive(&dialog);
    QSignalSpy closed(dialog.cmdClose, &QPushButton::clicked);
    QSignalSpy dialogSaved(dialog.cmdSave, &QPushButton::clicked);
    FocusBy(dialog.cmdClose, Qt::TabFocusReason);
    QTest::keyClick(dialog.cmdClose, Qt::Key_Return);
    EXPECT_EQ(closed.count(), 1);
    EXPECT_EQ(dialogSaved.count(), 0);
}

TEST_F(LibKeys, EnterInADialogPressesOnlyADefaultTheWindowChose)
{
    // Qt makes the first button of a dialog its default by itself; Enter must not press it.
    Window<QDialog> plain;
    QSignalSpy saved(plain.cmdSave, &QPushButton::clicked);
    ShowActive(&plain);
    FocusBy(plain.txtCode, Qt::OtherFocusReason);
    QTest::keyClick(plain.txtCode, Qt::Key_Return);
    EXPECT_EQ(saved.count(), 0);
    EXPECT_EQ(QApplication::focusWidget(), plain.txtName);
    plain.close();

    // A default chosen by the window's code takes Enter.
    Window<QDialog> search;
    ui::SetDefaultButton(&search, search.cmdSave);
    QSignalSpy ok(search.cmdSave, &QPushButton::clicked);
    ShowActive(&search);
    FocusBy(search.dtpDate, Qt::OtherFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(ok.count(), 1);

    // A multi-line text keeps its Enter even there.
    FocusBy(search.txtNote, Qt::OtherFocusReason);
    QTest::keyClick(search.txtNote, Qt::Key_Return);
    EXPECT_EQ(ok.count(), 1);
    EXPECT_EQ(search.txtNote->toPlainText(), QStringLiteral("\n"));
    search.close();

    Window<QDialog> own;
    own.cmdClose->setDefault(true);
    QSignalSpy closed(own.cmdClose, &QPushButton::clicked);
    ShowActive(&own);
    FocusBy(own.txtName, Qt::OtherFocusReason);
    QTest::keyClick(own.txtName, Qt::Key_Return);
    EXPECT_EQ(closed.count(), 1);
}

TEST_F(LibKeys, LineEditsSelectTheirWholeTextOnFocus)
{
    Window<QWidget> w;
    ShowActive(&w);
    Settle();
    // The first control of a window that opens.
    EXPECT_EQ(QApplication::focusWidget(), w.txtCode);
    EXPECT_EQ(w.txtCode->selectedText(), QStringLiteral("A101"));

    w.txtCode->deselect();
    FocusBy(w.txtRate, Qt::OtherFocusReason);
    FocusBy(w.txtCode, Qt::OtherFocusReason);
    EXPECT_EQ(w.txtCode->selectedText(), QStringLiteral("A101"));

    QTest::keyClick(w.txtCode, Qt::Key_Tab);
    Settle();
    EXPECT_EQ(QApplication::focusWidget(), w.txtName);
    EXPECT_EQ(w.txtName->selectedText(), QStringLiteral("Paracetamol"));

    // A click places the cursor on press; the text is selected once the click is over.
    w.txtRate->deselect();
    QTest::mouseClick(w.txtRate, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    Settle();
    EXPECT_EQ(QApplication::focusWidget(), w.txtRate);
    EXPECT_EQ(w.txtRate->selectedText(), QStringLiteral("12.50"));

    // An in-cell editor opens with the typed character and must keep the cursor after it.
    FocusBy(w.txtCell, Qt::OtherFocusReason);
    EXPECT_FALSE(w.txtCell->hasSelectedText());

    // A date edit selects its text as well.
    FocusBy(w.dtpDate, Qt::OtherFocusReason);
    EXPECT_EQ(w.dtpDate->findChild<QLineEdit*>()->selectedText(), QStringLiteral("01/04/2024"));
}

// The text of a box the focus comes to is selected once the events at hand are done, or at the
// first key for the box before then: keys typed ahead of the program replace what the box
// held, and are the clerk's text, which a late selection must not take (the next key would
// replace them: "cash account" became "ash account" in an account's name box).
TEST_F(LibKeys, KeysTypedAsTheFocusArrivesReplaceTheBoxTextAndStay)
{
    struct Case {
        const char* name;
        int key;        // what brings the focus from the code box to the name box; 0: the program
        QString held;   // the name box's text before
    } cases[] = {{"Tab", Qt::Key_Tab, QString()},
                 {"Enter", Qt::Key_Return, QString()},
                 {"Enter over a text", Qt::Key_Return, QStringLiteral("Walk In")},
                 {"the program over a text", 0, QStringLiteral("Walk In")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget w;
        auto* code = new QLineEdit(&w);
        auto* name = new QComboBox(&w);
        name->setEditable(true);
        name->setEditText(c.held);
        auto* next = new QLineEdit(&w);
        auto* layout = new QVBoxLayout(&w);
        for (QWidget* box : std::initializer_list<QWidget*>{code, name, next})
            layout->addWidget(box);
        ShowActive(&w);
        FocusBy(code, Qt::OtherFocusReason);
        // The key that moves and the first letter arrive together; the rest while the program
        // catches up.
        if (c.key)
            testsupport::QueueKey(c.key);
        else
            name->setFocus(Qt::OtherFocusReason);
        testsupport::Queue(QStringLiteral("c"));
        QCoreApplication::processEvents();
        testsupport::Queue(QStringLiteral("ash account"));
        testsupport::Settle();
        EXPECT_TRUE(name->hasFocus());
        EXPECT_EQ(name->currentText(), QStringLiteral("cash account"));
    }
}

// A combo keeps its list closed whatever brings the focus to it (Tab, Enter, a shortcut, the
// program, a popup or a window closing): the keys typed next go into the box the clerk sees.
// F4 opens the list; Enter there picks and moves on.
TEST_F(LibKeys, ComboOpensItsListOnlyOnAKey)
{
    Window<QWidget> w;
    ShowActive(&w);
    FocusBy(w.txtName, Qt::OtherFocusReason);
    QTest::keyClick(w.txtName, Qt::Key_Tab);
    Settle();
    ASSERT_EQ(w.focusWidget(), w.cboUnit);
    EXPECT_FALSE(w.cboUnit->view()->isVisible());
    for (const Qt::FocusReason reason : {Qt::TabFocusReason, Qt::ShortcutFocusReason, Qt::OtherFocusReason,
                                         Qt::PopupFocusReason, Qt::ActiveWindowFocusReason}) {
        SCOPED_TRACE(int(reason));
        FocusBy(w.txtCode, Qt::OtherFocusReason);
        FocusBy(w.cboUnit, reason);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    }

    QTest::keyClick(w.cboUnit, Qt::Key_F4);
    Settle();
    ASSERT_TRUE(w.cboUnit->view()->isVisible());
    QWidget* list = w.cboUnit->view();
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Return);
    Settle();
    EXPECT_FALSE(w.cboUnit->view()->isVisible());
    EXPECT_EQ(w.cboUnit->currentText(), QStringLiteral("Box"));
    EXPECT_EQ(QApplication::focusWidget(), w.dtpDate);
}

// A combo given the focus just before a modal window opens over its window (a question
// after a save, the next entry's first box already focused) keeps its list closed: the keys
// typed go into the modal window, not into the combo under it. Back in its window the combo
// holds what it held.
TEST_F(LibKeys, ComboDoesNotDropUnderAModalWindowOpenedMeanwhile)
{
    Window<QWidget> w;
    ShowActive(&w);
    FocusBy(w.txtName, Qt::OtherFocusReason);
    QDialog modal;
    auto* box = new QLineEdit(&modal);
    (new QVBoxLayout(&modal))->addWidget(box);
    bool listOpen = true;
    QString typed;
    QTimer::singleShot(0, &modal, [&] {
        Settle();
        listOpen = w.cboUnit->view()->isVisible() || QApplication::activePopupWidget();
        testsupport::Type(QStringLiteral("BOX"));
        typed = box->text();
        modal.accept();
    });
    w.cboUnit->setFocus(Qt::TabFocusReason);   // its list would drop once the events at hand are done
    modal.exec();
    Settle();
    EXPECT_FALSE(listOpen);
    EXPECT_EQ(typed, QStringLiteral("BOX"));
    EXPECT_EQ(w.cboUnit->currentText(), QStringLiteral("Strip"));
    EXPECT_FALSE(w.cboUnit->view()->isVisible());
}

// An Alt key of the window pressed while a combo's list is dropped open closes the list and
// acts on the window, whether the list is the combo's own or the one following its typing.
TEST_F(LibKeys, AnAltKeyWhileAListIsOpenActsOnTheWindow)
{
    for (const bool editable : {false, true}) {
        SCOPED_TRACE(editable ? "editable" : "list only");
        Window<QWidget> w;
        int saves = 0;
        QObject::connect(w.cmdSave, &QPushButton::clicked, [&saves] { ++saves; });
        w.cboUnit->setEditable(editable);
        ShowActive(&w);
        FocusBy(w.cboUnit, Qt::TabFocusReason);
        if (editable)
            ui::DropList(w.cboUnit);   // the list that follows its typing
        else
            testsupport::Press(Qt::Key_F4);
        Settle();
        ASSERT_NE(QApplication::activePopupWidget(), nullptr);
        testsupport::Press(Qt::Key_S, Qt::AltModifier);
        Settle();
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        EXPECT_EQ(saves, 1);
    }
}

// Alt+letter of a disabled button presses nothing and types nothing into the box with the
// focus (no menu bar takes it either); the enabled button's letter still presses it.
TEST_F(LibKeys, AnAltKeyOfADisabledButtonTypesNothing)
{
    Window<QWidget> w;
    int saves = 0;
    QObject::connect(w.cmdSave, &QPushButton::clicked, [&saves] { ++saves; });
    ShowActive(&w);
    FocusBy(w.txtName, Qt::TabFocusReason);
    w.txtName->setText(QStringLiteral("Dolo"));
    w.cmdSave->setEnabled(false);
    testsupport::Press(Qt::Key_S, Qt::AltModifier);
    testsupport::Press(Qt::Key_Q, Qt::AltModifier);   // no control's letter at all
    Settle();
    EXPECT_EQ(w.txtName->text(), QStringLiteral("Dolo"));
    EXPECT_EQ(saves, 0);
    w.cmdSave->setEnabled(true);
    testsupport::Press(Qt::Key_S, Qt::AltModifier);
    Settle();
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(w.txtName->text(), QStringLiteral("Dolo"));
}

// Captions with a letter name the box laid out after them (they show no "&" and their Alt+letter
// reaches the box); a letter a push button shares only with captions presses the button ("&No."
// and "&New"); shared with another button as well ("Ca&ncel") it walks round them, pressing
// nothing.
TEST_F(LibKeys, CaptionLettersNameTheirBoxAndGiveWayToTheButtonTheyShareTheirLetterWith)
{
    QWidget w;
    auto* grid = new QGridLayout(&w);
    auto* lblNo = new QLabel(QStringLiteral("&No."));
    auto* txtNo = new QLineEdit;
    auto* lblParty = new QLabel(QStringLiteral("&Party"));
    auto* txtParty = new QLineEdit;
    auto* cmdNew = new QPushButton(QStringLiteral("&New"));
    grid->addWidget(lblNo, 0, 0);
    grid->addWidget(txtNo, 0, 1);
    grid->addWidget(lblParty, 1, 0);
    grid->addWidget(txtParty, 1, 1);
    grid->addWidget(cmdNew, 2, 1);
    ui::TabOrderAsLaidOut(&w);
    EXPECT_EQ(lblNo->buddy(), txtNo);
    EXPECT_EQ(lblParty->buddy(), txtParty);
    int news = 0;
    QObject::connect(cmdNew, &QPushButton::clicked, [&news] { ++news; });
    ShowActive(&w);
    FocusBy(txtNo, Qt::TabFocusReason);

    testsupport::Press(Qt::Key_P, Qt::AltModifier);
    Settle();
    EXPECT_EQ(QApplication::focusWidget(), txtParty);
    testsupport::Press(Qt::Key_N, Qt::AltModifier);
    Settle();
    EXPECT_EQ(news, 1) << "the button is pressed";

    auto* cmdCancel = new QPushButton(QStringLiteral("Ca&ncel"));
    grid->addWidget(cmdCancel, 2, 2);
    cmdCancel->show();
    FocusBy(txtParty, Qt::TabFocusReason);
    testsupport::Press(Qt::Key_N, Qt::AltModifier);
    Settle();
    EXPECT_EQ(news, 1) << "two buttons share the letter: nothing is pressed";
    EXPECT_NE(QApplication::focusWidget(), txtParty) << "the focus walks on to one of them";
}

// A click elsewhere while the dropped list is open closes it and reaches what was clicked;
// the combo keeps its choice. The clicks go through the window, as the mouse's do, so the open
// list sees them first.
TEST_F(LibKeys, AClickOutsideTheDroppedListClosesItKeepsTheChoiceAndActs)
{
    Window<QWidget> w;
    int saves = 0;
    QObject::connect(w.cmdSave, &QPushButton::clicked, [&] { ++saves; });
    ShowActive(&w);
    auto clickAt = [&w](QWidget* target) {
        QTest::mouseClick(w.windowHandle(), Qt::LeftButton, {}, target->mapTo(&w, target->rect().center()));
        Settle();
    };
    auto dropByTab = [&] {
        FocusBy(w.txtName, Qt::OtherFocusReason);
        QTest::keyClick(w.txtName, Qt::Key_Tab);
        QTest::keyClick(w.cboUnit, Qt::Key_F4);
        Settle();
        ASSERT_TRUE(w.cboUnit->view()->isVisible());
    };

    struct Case {
        const char* name;
        int choice;
        QWidget* clicked;
        int saves;
        QWidget* focusAfter;
    } cases[] = {
        {"Save", 1, w.cmdSave, 1, w.cmdSave},
        {"Save with no choice made", -1, w.cmdSave, 1, w.cmdSave},
        {"another box", 2, w.txtRate, 0, w.txtRate},
        {"the combo itself", 0, w.cboUnit, 0, w.cboUnit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        saves = 0;
        w.cboUnit->setCurrentIndex(c.choice);
        const QString text = w.cboUnit->currentText();
        dropByTab();
        clickAt(c.clicked);
        EXPECT_FALSE(w.cboUnit->view()->isVisible());
        EXPECT_EQ(w.cboUnit->currentIndex(), c.choice);
        EXPECT_EQ(w.cboUnit->currentText(), text);
        EXPECT_EQ(saves, c.saves);
        EXPECT_EQ(QApplication::focusWidget(), c.focusAfter);
    }

    // Escape closes it the same way, keeping the choice.
    w.cboUnit->setCurrentIndex(2);
    dropByTab();
    QTest::keyClick(w.cboUnit->view(), Qt::Key_Escape);
    Settle();
    EXPECT_FALSE(w.cboUnit->view()->isVisible());
    EXPECT_EQ(w.cboUnit->currentText(), QStringLiteral("Bottle"));
    EXPECT_EQ(QApplication::focusWidget(), w.cboUnit);
}

// Enter on a list's row runs the list's double-click handlers for that row, then the list's
// own Enter; a list tagged NOENTER (a grid) keeps Enter for itself.
TEST_F(LibKeys, EnterOnAListRowDoesWhatADoubleClickDoes)
{
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    auto* list = new QListWidget(&dialog);
    list->addItems({QStringLiteral("Strip"), QStringLiteral("Box"), QStringLiteral("Bottle")});
    layout->addWidget(list);
    QStringList chosen;
    int activated = 0;
    QObject::connect(list, &QListWidget::itemDoubleClicked, [&](QListWidgetItem* item) { chosen << item->text(); });
    QObject::connect(list, &QListWidget::itemActivated, [&] { ++activated; });
    ShowActive(&dialog);
    list->setFocus();

    list->setCurrentRow(1);
    QTest::keyClick(list, Qt::Key_Return);
    QTest::keyClick(list, Qt::Key_Enter, Qt::KeypadModifier);   // again: it chooses again
    EXPECT_EQ(chosen, (QStringList{QStringLiteral("Box"), QStringLiteral("Box")}));
    EXPECT_EQ(activated, 2);
    EXPECT_TRUE(dialog.isVisible());

    list->setCurrentItem(nullptr);
    QTest::keyClick(list, Qt::Key_Return);
    ui::SetTag(list, QStringLiteral("NOENTER"));
    list->setCurrentRow(0);
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(chosen.size(), 2);
}

// A list among a report's criteria whose rows are ticked (the products of a run), or that has
// no row, is a box of the walk: Space ticks the current row and Enter goes on to the next box,
// running no double-click; a list of rows to open keeps its Enter there too.
TEST_F(LibKeys, EnterInACriteriaTickListMovesOn)
{
    struct Case {
        const char* name;
        int rows;
        bool ticks;
        bool movesOn;
    } cases[] = {
        {"ticked rows", 3, true, true},
        {"no row", 0, true, true},
        {"rows to open", 3, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget w;
        w.setProperty(ui::kCriteriaWindowProperty, true);
        auto* select = new QCheckBox(QStringLiteral("Select All"), &w);
        auto* list = new QTreeWidget(&w);
        auto* screen = new QRadioButton(QStringLiteral("Screen"), &w);
        auto* layout = new QVBoxLayout(&w);
        for (QWidget* box : std::initializer_list<QWidget*>{select, list, screen})
            layout->addWidget(box);
        for (int r = 0; r < c.rows; ++r) {
            auto* item = new QTreeWidgetItem(list, {QStringLiteral("P%1").arg(r)});
            if (c.ticks)
                item->setCheckState(0, Qt::Unchecked);
        }
        int opened = 0;
        QObject::connect(list, &QTreeWidget::itemDoubleClicked, [&] { ++opened; });
        ShowActive(&w);
        FocusBy(list, Qt::TabFocusReason);
        if (c.rows > 0) {
            list->setCurrentItem(list->topLevelItem(1));
            QTest::keyClick(list, Qt::Key_Space);
            if (c.ticks) {
                EXPECT_EQ(list->topLevelItem(1)->checkState(0), Qt::Checked);
            }
        }
        QTest::keyClick(list, Qt::Key_Return);
        Settle();
        EXPECT_EQ(QApplication::focusWidget(), c.movesOn ? static_cast<QWidget*>(screen) : list);
        EXPECT_EQ(opened, c.movesOn || c.rows == 0 ? 0 : 1);
    }
}

TEST_F(LibKeys, FormHandlerCallingEnterToTabDoesNotMoveTwice)
{
    Window<QWidget> w;
    ShowActive(&w);
    struct Handler : QObject {
        bool eventFilter(QObject* o, QEvent* e) override
        {
            if (e->type() == QEvent::KeyPress)
                lib::EnterToTab(static_cast<QWidget*>(o), static_cast<QKeyEvent*>(e)->key());
            return false;
        }
    } handler;
    w.txtCode->installEventFilter(&handler);
    FocusBy(w.txtCode, Qt::OtherFocusReason);
    QTest::keyClick(w.txtCode, Qt::Key_Return);
    Settle();
    EXPECT_EQ(QApplication::focusWidget(), w.txtName);
}

// A button pressed by its Alt key while a grid's cell is being edited acts on the stored
// value, as a click does; a refused value keeps the editor open and the button does not act.
TEST_F(LibKeys, AButtonsAltKeyActsOnTheGridsStoredValue)
{
    QWidget w;
    auto* layout = new QVBoxLayout(&w);
    auto* grid = new ui::FlexGrid(&w);
    auto* cmdSave = new QPushButton(QStringLiteral("&Save"), &w);
    layout->addWidget(grid);
    layout->addWidget(cmdSave);
    grid->SetCols(2);
    grid->SetRows(2);
    grid->SetValidator([](int, int, QString& text) {
        if (text != QStringLiteral("BAD"))
            return true;
        ui::MsgBox(QStringLiteral("No such product."), ui::vbOKOnly, QStringLiteral("Validation message"));
        return false;
    });
    QStringList saved;
    QObject::connect(cmdSave, &QPushButton::clicked, [&] { saved << grid->TextMatrix(1, 1); });
    ShowActive(&w);
    ScriptedBoxes boxes;
    grid->setFocus();
    grid->SetRowCol(1, 1);
    auto type = [](const QString& text) {
        for (QChar ch : text)
            QTest::keyClick(QApplication::focusWidget(), ch.toLatin1());
    };

    type(QStringLiteral("BAD"));
    ASSERT_TRUE(grid->EditorOpen());
    boxes.AnswerDefault();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("No such product.")});
    EXPECT_TRUE(saved.isEmpty());
    EXPECT_TRUE(grid->EditorOpen());

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    type(QStringLiteral("X"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(saved, QStringList{QStringLiteral("BAX")});
    EXPECT_FALSE(grid->EditorOpen());
}

// Digits typed into a date box fill day, month and year in order; partial runs take what was
// typed, impossible days are refused and the box keeps its date.
TEST_F(LibKeys, DigitsTypedIntoADateBoxFillDayMonthAndYear)
{
    Window<QWidget> w;
    ShowActive(&w);
    QLineEdit* text = w.dtpDate->findChild<QLineEdit*>();
    struct Case {
        const char* name;
        bool fromStart;      // the cursor at the start instead of the whole text selected
        const char* keys;    // '<' Backspace, '!' Escape, '\n' Enter; others typed
        QDate date;          // the box's date afterwards
        bool movedOn;        // the focus went on to the next control
    } cases[] = {
        {"eight digits over the selected date", false, "01042010", QDate(2010, 4, 1), false},
        {"eight digits from the start", true, "15082011", QDate(2011, 8, 15), false},
        {"then Enter moves on", false, "01042010\n", QDate(2010, 4, 1), true},
        {"a day alone", false, "3\n", QDate(2024, 4, 3), true},
        {"day and month", false, "0712\n", QDate(2024, 12, 7), true},
        {"a two-digit year", false, "010410\n", QDate(2010, 4, 1), true},
        {"separators pad a day and a month", false, "1/4/2010", QDate(2010, 4, 1), false},
        {"Backspace takes a digit back", false, "0105<6\n", QDate(2024, 6, 1), true},
        {"Escape gives the date back", false, "1508!", QDate(2024, 4, 1), false},
        {"no 31 February", false, "31022010", QDate(2024, 4, 1), false},
        {"no 31 April: Enter is spent", false, "3104\n", QDate(2024, 4, 1), false},
        {"no month 13", false, "011320\n", QDate(2024, 4, 1), false},
        {"no three-digit year", false, "0101201\n", QDate(2024, 4, 1), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        w.dtpDate->setDate(QDate(2024, 4, 1));
        FocusBy(w.dtpDate, Qt::TabFocusReason);
        if (c.fromStart) {
            text->deselect();
            text->setCursorPosition(0);
        }
        ASSERT_EQ(QApplication::focusWidget(), w.dtpDate);
        for (const char* k = c.keys; *k; ++k) {
            QWidget* target = QApplication::focusWidget();
            if (*k == '<')
                QTest::keyClick(target, Qt::Key_Backspace);
            else if (*k == '!')
                QTest::keyClick(target, Qt::Key_Escape);
            else if (*k == '\n')
                QTest::keyClick(target, Qt::Key_Return);
            else
                QTest::keyClick(target, *k);
        }
        Settle();
        EXPECT_EQ(w.dtpDate->date(), c.date);
        EXPECT_EQ(text->text(), c.date.toString(QStringLiteral("dd/MM/yyyy")));
        EXPECT_EQ(QApplication::focusWidget(), c.movedOn ? static_cast<QWidget*>(w.txtCell) : w.dtpDate);
        if (!c.movedOn) {
            EXPECT_EQ(text->selectedText(), text->text()) << "selected whole for the next date";
        }
    }

    // While the digits come the box shows them, with blanks for those of the section begun.
    w.dtpDate->setDate(QDate(2024, 4, 1));
    FocusBy(w.dtpDate, Qt::TabFocusReason);
    QTest::keyClick(w.dtpDate, '3');
    EXPECT_EQ(text->text(), QStringLiteral("3 /04/2024"));
    QTest::keyClicks(w.dtpDate, QStringLiteral("0052"));
    EXPECT_EQ(text->text(), QStringLiteral("30/05/2   "));
    EXPECT_EQ(w.dtpDate->date(), QDate(2024, 4, 1)) << "nothing is taken before the run ends";
    // Leaving the box ends the run with what was typed.
    FocusBy(w.txtRate, Qt::TabFocusReason);
    EXPECT_EQ(w.dtpDate->date(), QDate(2002, 5, 30));
}

// Tab and Backtab after a date typed leave the box for the next or previous control, whatever
// the box's format, so the next date typed goes whole into the next box; a run cut short by
// Tab is taken as far as it went.
TEST_F(LibKeys, TabAfterATypedDateLeavesTheBox)
{
    struct Case {
        const char* format;
        const char* keys;   // '\t' Tab, '\b' Backtab; others typed
        QDate date;
        const char* focus;
    } cases[] = {
        {"dd/MM/yyyy", "30042010\t", QDate(2010, 4, 30), "txtCell"},
        {"dd-MMM-yyyy", "30042010\t", QDate(2010, 4, 30), "txtCell"},
        {"dd-MMM-yyyy", "3004\t", QDate(2024, 4, 30), "txtCell"},
        {"dd/MM/yyyy", "15052010\b", QDate(2010, 5, 15), "cboUnit"},
        {"dd/MM/yyyy", "\t", QDate(2024, 4, 1), "txtCell"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.format) + " " + c.keys);
        Window<QWidget> w;
        w.txtCell->setObjectName(QStringLiteral("txtCell"));
        w.cboUnit->setObjectName(QStringLiteral("cboUnit"));
        w.dtpDate->setDisplayFormat(QString::fromLatin1(c.format));
        ShowActive(&w);
        FocusBy(w.dtpDate, Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), w.dtpDate);
        for (const char* k = c.keys; *k; ++k) {
            if (*k == '\t')
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            else if (*k == '\b')
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
            else
                QTest::keyClick(QApplication::focusWidget(), *k);
        }
        Settle();
        EXPECT_EQ(w.dtpDate->date(), c.date);
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), QString::fromLatin1(c.focus));
    }
}

// A box that shows its month by name (the report windows' "dd-MMM-yyyy") takes the same
// digits: the month is typed as two, and the box shows its name once the run ends.
TEST_F(LibKeys, DigitsTypedIntoANamedMonthBoxFillItsDate)
{
    Window<QWidget> w;
    w.dtpDate->setDisplayFormat(QStringLiteral("dd-MMM-yyyy"));
    ShowActive(&w);
    QLineEdit* text = w.dtpDate->findChild<QLineEdit*>();
    struct Case {
        const char* name;
        const char* keys;   // '\n' Enter; others typed
        QDate date;
    } cases[] = {
        {"eight digits", "30042010", QDate(2010, 4, 30)},
        {"with separators", "30-04-2010", QDate(2010, 4, 30)},
        {"short separated parts", "1-4-2010", QDate(2010, 4, 1)},
        {"day and month then Enter", "0105\n", QDate(2024, 5, 1)},
        {"no month 13", "01132010", QDate(2024, 4, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        w.dtpDate->setDate(QDate(2024, 4, 1));
        FocusBy(w.dtpDate, Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), w.dtpDate);
        for (const char* k = c.keys; *k; ++k) {
            if (*k == '\n')
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            else
                QTest::keyClick(QApplication::focusWidget(), *k);
        }
        Settle();
        EXPECT_EQ(w.dtpDate->date(), c.date);
        EXPECT_EQ(text->text(), w.dtpDate->locale().toString(c.date, QStringLiteral("dd-MMM-yyyy")));
    }
    // While the digits come the month shows them, not a name.
    w.dtpDate->setDate(QDate(2024, 4, 1));
    FocusBy(w.dtpDate, Qt::TabFocusReason);
    QTest::keyClicks(w.dtpDate, QStringLiteral("300"));
    EXPECT_EQ(text->text(), QStringLiteral("30-0  -2024"));
}

// A date box that gets the focus as its window opens takes the digits typed at once as its
// date, whatever its format: the focus comes to a child window's first box by the child's
// activation (a report's criteria window in the main window, the second one opened as the
// first), to a new window's by the window's, and every section typed is taken, none kept
// from the date proposed (a named month is never left to Qt, which takes no digits for it).
TEST_F(LibKeys, DigitsTypedAsAWindowOpensOnItsFirstDateBoxFillItsDate)
{
    struct Case {
        const char* format;
        const char* keys;
        QDate date;
    } cases[] = {
        {"dd-MMM-yyyy", "30062010", QDate(2010, 6, 30)},
        {"dd/MM/yyyy", "30062010", QDate(2010, 6, 30)},
        {"MMM/yyyy", "062010", QDate(2010, 6, 30)},   // the day proposed, 31, where June has it
    };
    const QDate proposed(2011, 3, 31);
    // A dialog whose first box is the date box, as a criteria window is.
    struct Form : QDialog {
        QDateEdit* date = new QDateEdit;
        QLineEdit* code = new QLineEdit(QStringLiteral("A101"));
        QPushButton* ok = new QPushButton(QStringLiteral("&Ok"));
        Form(const char* format, QDate on)
        {
            date->setDisplayFormat(QString::fromLatin1(format));
            date->setDate(on);
            auto* layout = new QVBoxLayout(this);
            for (QWidget* w : std::initializer_list<QWidget*>{date, code, ok})
                layout->addWidget(w);
        }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        {
            SCOPED_TRACE("child windows of the main window");
            QWidget main;
            auto* area = new QMdiArea(&main);
            (new QVBoxLayout(&main))->addWidget(area);
            main.resize(800, 600);
            ShowActive(&main);
            for (int k = 0; k < 2; ++k) {
                SCOPED_TRACE(k);
                auto* form = new Form(c.format, proposed);
                QMdiSubWindow* sub = area->addSubWindow(form);
                form->show();
                sub->show();
                area->setActiveSubWindow(sub);
                lib::FocusFirstBox(form, false);
                testsupport::Queue(QString::fromLatin1(c.keys));
                testsupport::Settle();
                EXPECT_EQ(QApplication::focusWidget(), form->date);
                EXPECT_EQ(form->date->date(), c.date) << form->date->text().toStdString();
            }
        }
        {
            SCOPED_TRACE("a new window");
            Form form(c.format, proposed);
            ShowActive(&form);
            testsupport::Queue(QString::fromLatin1(c.keys));
            testsupport::Settle();
            EXPECT_EQ(QApplication::focusWidget(), form.date);
            EXPECT_EQ(form.date->date(), c.date) << form.date->text().toStdString();
        }
    }
}

// The grid's date editor takes the digits typed on a date cell, the first one included.
TEST_F(LibKeys, DigitsTypedOnAGridDateCellFillItsDate)
{
    QWidget w;
    auto* layout = new QVBoxLayout(&w);
    auto* grid = new ui::FlexGrid(&w);
    layout->addWidget(grid);
    grid->SetCols(2);
    grid->SetRows(2);
    grid->SetColKind(1, ui::ColKind::Date);
    ShowActive(&w);
    grid->setFocus();
    grid->SetRowCol(1, 1);
    grid->SetText(QStringLiteral("15/08/2011"));
    for (char ch : QByteArray("01042010"))
        QTest::keyClick(QApplication::focusWidget(), ch);
    ASSERT_EQ(grid->Editor(), grid->DateEditor());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_FALSE(grid->EditorOpen());
    EXPECT_EQ(grid->TextMatrix(1, 1), QStringLiteral("01/04/2010"));
}

// The explicit calls, for windows that handle their own keys without the filter.
// A box whose check opens the control after it (a bank account opening the cheque number):
// Enter and Tab go on into that control, also for keys typed ahead of the program, and a
// check that opens nothing, Shift+Tab and a refused check leave the walk as it was.
TEST_F(LibKeys, TheWalkGoesIntoTheControlTheLeftBoxsCheckOpened)
{
    struct Case {
        const char* name;
        int key;
        Qt::KeyboardModifiers modifiers;
        bool opens, accepts;
        const char* focus;
    } cases[] = {
        {"Enter, opened", Qt::Key_Return, Qt::NoModifier, true, true, "txtName"},
        {"Tab, opened", Qt::Key_Tab, Qt::NoModifier, true, true, "txtName"},
        {"Enter, nothing opened", Qt::Key_Return, Qt::NoModifier, false, true, "cboUnit"},
        {"refused", Qt::Key_Return, Qt::NoModifier, true, false, "txtCode"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Window<QWidget> w;
        w.txtCode->setObjectName(QStringLiteral("txtCode"));
        w.txtName->setObjectName(QStringLiteral("txtName"));
        w.cboUnit->setObjectName(QStringLiteral("cboUnit"));
        w.txtName->setEnabled(false);
        lib::ValidateOnLeave(w.txtCode, [&] {
            w.txtName->setEnabled(c.opens);
            return c.accepts;
        });
        ShowActive(&w);
        FocusBy(w.txtCode, Qt::OtherFocusReason);
        testsupport::QueueKey(c.key, c.modifiers);
        testsupport::Queue(QStringLiteral("7"));
        for (int i = 0; i < 3; ++i)
            testsupport::Settle();
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), QString::fromLatin1(c.focus));
        if (QApplication::focusWidget() == w.txtName)
            EXPECT_EQ(w.txtName->text(), QStringLiteral("7"));   // the key typed ahead reached it (text selected on focus)
    }
    // Backwards the walk is left alone.
    Window<QWidget> w;
    w.txtName->setEnabled(false);
    lib::ValidateOnLeave(w.cboUnit, [&] {
        w.txtName->setEnabled(true);
        return true;
    });
    ShowActive(&w);
    FocusBy(w.cboUnit, Qt::OtherFocusReason);
    testsupport::Press(Qt::Key_Tab, Qt::ShiftModifier);
    testsupport::Settle();
    EXPECT_EQ(QApplication::focusWidget(), w.txtCode);
}

// A code box whose check refuses keeps the focus and its text: the name box the focus passed
// over on its way out and back is not checked (its check of an empty name empties the code).
TEST_F(LibKeys, AControlPassedOverByARefusedCheckIsNotChecked)
{
    Window<QWidget> w;
    int nameChecks = 0;
    lib::ValidateOnLeave(w.txtCode, [&] { return w.txtCode->text() != QLatin1String("ZZ"); });
    lib::ValidateOnLeave(w.txtName, [&] {
        ++nameChecks;
        if (w.txtName->text().isEmpty())
            w.txtCode->clear();
        return true;
    });
    ShowActive(&w);
    FocusBy(w.txtCode, Qt::OtherFocusReason);
    w.txtCode->setText(QStringLiteral("ZZ"));
    testsupport::QueueKey(Qt::Key_Return, Qt::NoModifier);
    for (int i = 0; i < 3; ++i)
        testsupport::Settle();
    EXPECT_EQ(QApplication::focusWidget(), w.txtCode);
    EXPECT_EQ(w.txtCode->text(), QStringLiteral("ZZ"));
    EXPECT_EQ(nameChecks, 0);

    // Mended, the walk goes on and the name box is checked when left.
    w.txtCode->setText(QStringLiteral("A1"));
    testsupport::QueueKey(Qt::Key_Return, Qt::NoModifier);
    testsupport::QueueKey(Qt::Key_Return, Qt::NoModifier);
    for (int i = 0; i < 3; ++i)
        testsupport::Settle();
    EXPECT_EQ(nameChecks, 1);
}

TEST(LibEnterToTab, MovesOnAfterTheKeyEventUnlessNoEnter)
{
    Window<QWidget> w;
    ShowActive(&w);
    w.txtCode->setFocus(Qt::OtherFocusReason);

    lib::EnterToTab(w.txtCode, 13);
    EXPECT_EQ(QApplication::focusWidget(), w.txtCode);   // moves once the current event is done
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), w.txtName);

    lib::EnterToTab(w.txtName, 'A');
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), w.txtName);

    w.txtCell->setFocus(Qt::OtherFocusReason);
    lib::EnterToTab(w.txtCell, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), w.txtCell);

    lib::EnterToTab(nullptr, 13);   // no active control: nothing
}

TEST(LibEnterToTab, DtpVariantMovesOnlyFromDatePickers)
{
    Window<QWidget> w;
    ShowActive(&w);
    w.txtCode->setFocus(Qt::OtherFocusReason);
    lib::EnterToTabDtp(w.txtCode, 13);
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), w.txtCode);

    w.dtpDate->setFocus(Qt::OtherFocusReason);
    lib::EnterToTabDtp(w.dtpDate, 13);
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), w.txtCell);
}

TEST(LibSelAllText, SelectsTheWholeText)
{
    QLineEdit edit(QStringLiteral("hello"));
    edit.setCursorPosition(2);
    lib::SelAllText(&edit);
    EXPECT_EQ(edit.selectedText(), QStringLiteral("hello"));
    EXPECT_EQ(edit.selectionStart(), 0);
}

} // namespace
