// Forms: cancel and default buttons, closing, children of the main window's MDI area.
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Form.h"
#include "platform/ui/Tag.h"
#include "platform/ui/TypedWork.h"
#include "platform/ui/WindowFit.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// A form with a text box and three buttons, counting the buttons' presses.
class SampleForm : public ui::Form {
public:
    // Every control is created with the form as parent, so the form deletes them and the raw
    // pointers below hold for as long as the form lives.
    explicit SampleForm(QWidget* parent = nullptr) : ui::Form(parent)
    {
        // Built on the form itself, this becomes its layout, so tests can add further controls
        // later through layout().
        auto* layout = new QVBoxLayout(this);
        txtName = new QLineEdit(this);
        cmdSave = new QPushButton(QStringLiteral("&Save"), this);
        cmdDelete = new QPushButton(QStringLiteral("&Delete"), this);
        cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
        // The casts give the braced list one element type; a list mixing QLineEdit* and
        // QPushButton* would not compile here.
        for (QWidget* w : {static_cast<QWidget*>(txtName), static_cast<QWidget*>(cmdSave),
                           static_cast<QWidget*>(cmdDelete), static_cast<QWidget*>(cmdCancel)})
            layout->addWidget(w);
        connect(cmdSave, &QPushButton::clicked, this, [this] { ++saves; });
        connect(cmdDelete, &QPushButton::clicked, this, [this] { ++deletes; });
        connect(cmdCancel, &QPushButton::clicked, this, [this] { ++cancels; });
    }

    // The answer QueryUnload gives: a test sets it to false to make the form refuse to close.
    bool allowUnload = true;
    int saves = 0, deletes = 0, cancels = 0;
    QLineEdit* txtName;
    QPushButton *cmdSave, *cmdDelete, *cmdCancel;

protected:
    bool QueryUnload() override { return allowUnload; }
};

// Returns void because ASSERT_TRUE needs that. A failed wait leaves only this helper, with the
// failure recorded, and the calling test runs on. The wait matters because a control gets the
// keyboard focus only in an active window.
void ShowActive(QWidget* window)
{
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
}

// deleteLater() only posts an event, which waits for control to return to an event loop. A test
// body has none running, so the pending deletions of all objects are carried out here by hand.
void FlushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

TEST(UiTag, TagIsADynamicPropertyAndNoEnterIsExact)
{
    QLineEdit box;
    // An untagged widget gives an empty string rather than an error.
    EXPECT_EQ(ui::Tag(&box), QString());
    EXPECT_FALSE(ui::IsNoEnter(&box));
    ui::SetTag(&box, QStringLiteral("NOENTER"));
    // Read through Qt's own property call, which pins the property name "Tag" that other code may
    // rely on.
    EXPECT_EQ(box.property("Tag").toString(), QStringLiteral("NOENTER"));
    EXPECT_TRUE(ui::IsNoEnter(&box));
    // The comparison is case-sensitive, so the lower-case spelling does not count.
    ui::SetTag(&box, QStringLiteral("noenter"));
    EXPECT_FALSE(ui::IsNoEnter(&box));
    // A null widget is accepted and reads as untagged.
    EXPECT_EQ(ui::Tag(nullptr), QString());
}

TEST(UiForm, EscapePressesTheCancelButtonWhileItCanBePressed)
{
    SampleForm form;
    form.SetCaption(QStringLiteral("Unit Master"));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Unit Master"));
    form.SetCancelButton(form.cmdCancel);
    EXPECT_EQ(form.CancelButton(), form.cmdCancel);
    ShowActive(&form);
    form.txtName->setFocus();

    // The key goes to the text box, not to the button or the form, so this covers Escape typed
    // while an ordinary control has the focus.
    QTest::keyClick(form.txtName, Qt::Key_Escape);
    EXPECT_EQ(form.cancels, 1);
    form.cmdCancel->setEnabled(false);
    QTest::keyClick(form.txtName, Qt::Key_Escape);
    EXPECT_EQ(form.cancels, 1);
    // Enabled again first, so that the unchanged count below can only come from the cancel button
    // having been cleared.
    form.cmdCancel->setEnabled(true);
    form.SetCancelButton(nullptr);
    QTest::keyClick(form.txtName, Qt::Key_Escape);
    EXPECT_EQ(form.cancels, 1);
}

// A master window: Escape cancels the edit while Cancel can be pressed, else it closes.
TEST(UiForm, EscapePressesTheFirstOfItsCancelButtonsThatCanBePressed)
{
    SampleForm form;
    auto* cmdClose = new QPushButton(QStringLiteral("C&lose"), &form);
    form.layout()->addWidget(cmdClose);
    int closes = 0;
    QObject::connect(cmdClose, &QPushButton::clicked, [&] { ++closes; });
    // The order of the list is the order of preference: Cancel is tried before Close.
    ui::SetCancelButtons(&form, {form.cmdCancel, cmdClose});
    ShowActive(&form);
    form.txtName->setFocus();

    QTest::keyClick(form.txtName, Qt::Key_Escape);
    EXPECT_EQ(form.cancels, 1);
    EXPECT_EQ(closes, 0);
    form.cmdCancel->setEnabled(false);
    // The answer follows the buttons' present state: disabling Cancel is enough to move it to
    // Close, with no second call to SetCancelButtons.
    EXPECT_EQ(form.CancelButton(), cmdClose);
    QTest::keyClick(form.txtName, Qt::Key_Escape);
    EXPECT_EQ(form.cancels, 1);
    EXPECT_EQ(closes, 1);
    // A hidden button counts as one that can't be pressed, just like a disabled one. With Cancel
    // disabled and Close hidden, Escape presses neither.
    cmdClose->hide();
    QTest::keyClick(form.txtName, Qt::Key_Escape);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(form.CancelButton(), form.cmdCancel) << "none can be pressed: the first";
}

TEST(UiForm, EnterPressesTheDefaultButtonOrTheFocusedButton)
{
    SampleForm form;
    form.SetDefaultButton(form.cmdSave);
    EXPECT_EQ(form.DefaultButton(), form.cmdSave);
    ShowActive(&form);
    form.txtName->setFocus();
    QTest::keyClick(form.txtName, Qt::Key_Return);
    EXPECT_EQ(form.saves, 1);
    // A focused button takes Enter ahead of the default one: deletes goes to 1 while saves stays
    // at 1. Key_Enter is the keypad key, Key_Return the main one, so both are covered.
    form.cmdDelete->setFocus();
    QTest::keyClick(form.cmdDelete, Qt::Key_Enter);
    EXPECT_EQ(form.saves, 1);
    EXPECT_EQ(form.deletes, 1);

    // Naming a new default must also take the mark off the old button, so that Return in the text
    // box presses Delete alone.
    form.SetDefaultButton(form.cmdDelete);
    EXPECT_FALSE(form.cmdSave->isDefault());
    form.txtName->setFocus();
    QTest::keyClick(form.txtName, Qt::Key_Return);
    EXPECT_EQ(form.deletes, 2);
}

TEST(UiForm, CancelButtonOfADialogIsPressedRatherThanTheDialogRejected)
{
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    auto* edit = new QLineEdit(&dialog);
    auto* close = new QPushButton(QStringLiteral("&Close"), &dialog);
    layout->addWidget(edit);
    layout->addWidget(close);
    int closes = 0;
    QObject::connect(close, &QPushButton::clicked, [&] { ++closes; });
    // The free function works on a plain QDialog too. Left to itself, QDialog answers Escape with
    // reject(), which hides it, so the dialog still being visible shows that the key was taken
    // first.
    ui::SetCancelButton(&dialog, close);
    ShowActive(&dialog);
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(dialog.isVisible()) << "the button decides whether the dialog closes";
}

TEST(UiForm, UnloadAsksQueryUnload)
{
    SampleForm form;
    int unloaded = 0;
    QObject::connect(&form, &ui::Form::Unloaded, [&] { ++unloaded; });
    ShowActive(&form);
    // A refusal has to leave no trace: Unload returns false, the form stays visible and Unloaded
    // is not emitted.
    form.allowUnload = false;
    EXPECT_FALSE(form.Unload());
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(unloaded, 0);
    form.allowUnload = true;
    EXPECT_TRUE(form.Unload());
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(unloaded, 1);
}

TEST(UiForm, TwipsBecomePixels)
{
    // Fifteen twips make one pixel: 1500 / 15 = 100 and 9315 / 15 = 621. The values are exact
    // multiples, so they say nothing about rounding.
    EXPECT_EQ(ui::TwipsToPixels(1500), 100);
    EXPECT_EQ(ui::TwipsToPixels(9315), 621);
    EXPECT_EQ(ui::TwipsToPixels(0), 0);
}

// A main window with an MDI area, as the form registry shows forms in.
struct MdiWindow {
    MdiWindow()
    {
        area = new QMdiArea;
        // The main window takes ownership of the area here, so destroying the window also destroys
        // the area and the children left in it.
        window.setCentralWidget(area);
        window.resize(800, 600);
        ShowActive(&window);
    }
    QMdiSubWindow* Add(QWidget* form)
    {
        // The area wraps the form in a frame that becomes its parent. Forms passed in must
        // therefore come from new, never from the stack.
        QMdiSubWindow* sub = area->addSubWindow(form);
        // Without this, closing would only hide the frame and keep the form alive; with it, the
        // close schedules the frame's deletion, and the form goes with it.
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->show();
        return sub;
    }
    QMainWindow window;
    QMdiArea* area;
};

TEST(MdiChild, UnloadOfAChildClosesAndDeletesItsSubWindow)
{
    MdiWindow host;
    // QPointer turns null when its object is destroyed, which lets the test ask about the form and
    // its frame after they are gone.
    QPointer<SampleForm> form = new SampleForm;
    QPointer<QMdiSubWindow> sub = host.Add(form);
    EXPECT_TRUE(form->Unload());
    // The close only schedules the deletion, so the pointers are not yet null before this.
    FlushDeletes();
    EXPECT_TRUE(sub.isNull());
    EXPECT_TRUE(form.isNull());
    EXPECT_TRUE(host.area->subWindowList().isEmpty());
}

TEST(MdiChild, EachChildsEscapePressesItsOwnCancelButton)
{
    MdiWindow host;
    auto* first = new SampleForm;
    auto* second = new SampleForm;
    QMdiSubWindow* subs[2];
    int i = 0;
    for (SampleForm* form : {first, second}) {
        form->SetCancelButton(form->cmdCancel);
        form->SetDefaultButton(form->cmdSave);
        subs[i++] = host.Add(form);
    }
    // Both children sit in one top-level window, so the sub-window to receive the keys has to be
    // made the active one first.
    host.area->setActiveSubWindow(subs[0]);
    first->txtName->setFocus();
    ASSERT_TRUE(first->txtName->hasFocus());
    QTest::keyClick(first->txtName, Qt::Key_Escape);
    QTest::keyClick(first->txtName, Qt::Key_Return);
    EXPECT_EQ(first->cancels, 1);
    EXPECT_EQ(first->saves, 1);
    // The second form has the same kinds of buttons set, so a key handled for the whole main
    // window would show up in these counts.
    EXPECT_EQ(second->cancels, 0);
    EXPECT_EQ(second->saves, 0);

    host.area->setActiveSubWindow(subs[1]);
    second->txtName->setFocus();
    QTest::keyClick(second->txtName, Qt::Key_Escape);
    EXPECT_EQ(second->cancels, 1);
    EXPECT_EQ(first->cancels, 1);
}

// Every close of a child holding typed work asks first (its frame's close, as Ctrl+F4 does, and
// the main window's round of questions): No keeps it; a Yes of the round taken back asks again;
// a minimized child is shown again to be asked; Yes closes it, asked once.
TEST(MdiChild, EveryCloseOfAChildHoldingTypedWorkAsksFirst)
{
    MdiWindow host;
    QPointer<SampleForm> form = new SampleForm;
    QPointer<QMdiSubWindow> sub = host.Add(form);
    bool typed = false;
    bool yes = false;
    int asked = 0;
    // The first function says whether there is typed work, the second asks the question. Both
    // capture by reference, so the test steers them by changing typed and yes.
    ui::AskBeforeClose(form, [&] { return typed; }, [&] {
        ++asked;
        return yes;
    });
    EXPECT_TRUE(ui::MayClose(form));   // nothing typed: nothing asked
    EXPECT_EQ(asked, 0);
    typed = true;
    EXPECT_FALSE(sub->close());
    EXPECT_EQ(asked, 1);
    ASSERT_TRUE(form && form->isVisible());
    yes = true;
    // The second question, answered Yes; the child stays open, since MayClose only gathers the
    // answer.
    EXPECT_TRUE(ui::MayClose(form));
    ui::CloseAgreed(form, false);   // another window of the round said No
    yes = false;
    // Had the withdrawn Yes still counted, this close would go through unasked. It asks a third
    // time instead and gets No.
    EXPECT_FALSE(sub->close());
    EXPECT_EQ(asked, 3);
    sub->showMinimized();
    EXPECT_FALSE(sub->close());
    EXPECT_EQ(asked, 4);
    EXPECT_FALSE(sub->isMinimized());
    yes = true;
    EXPECT_TRUE(sub->close());
    // The five questions are the refused close, the round's Yes, the close after it was taken
    // back, the minimized close and this last one, which adds just one.
    EXPECT_EQ(asked, 5);
    FlushDeletes();
    EXPECT_TRUE(form.isNull());
}

// A form that closes drops what its grid's open cell editor holds: the cell's check never runs
// (its box would show over the closed window).
TEST(MdiChild, AClosingFormDropsItsOpenCellEditorUnchecked)
{
    MdiWindow host;
    QPointer<SampleForm> form = new SampleForm;
    auto* grid = new ui::FlexGrid(form);
    form->layout()->addWidget(grid);
    grid->SetCols(2);
    grid->SetRows(2);
    int checks = 0;
    // It would refuse whatever is typed, so a check run during the close would both raise the
    // count and reject the value.
    grid->SetValidator([&](int, int, QString&) {
        ++checks;
        return false;
    });
    host.Add(form);
    grid->setFocus();
    grid->SetRowCol(1, 1);
    // Asserted because, with no editor open, a count of zero checks would prove nothing.
    ASSERT_TRUE(grid->OpenEditor('Z'));
    EXPECT_TRUE(form->Unload());
    FlushDeletes();
    EXPECT_TRUE(form.isNull());
    EXPECT_EQ(checks, 0);
}

// ---- windows that keep to the screen ------------------------------------------------------

// A combo box sized for its items keeps that size when an over-long item comes, before or
// after it is shown; its items stay whole.
TEST(WindowFit, AComboBoxIsSizedForItsItemsThatAreNotOverLong)
{
    QComboBox before;
    before.addItems({QStringLiteral("Strip"), QStringLiteral("Bottle of sixty")});
    // The yardstick: the width a combo box wants for the two ordinary items alone.
    const int width = before.sizeHint().width();
    const QString overLong = QStringLiteral("W").repeated(300);

    QComboBox filledFirst;
    filledFirst.addItems({QStringLiteral("Strip"), overLong, QStringLiteral("Bottle of sixty")});
    // Called here with the over-long item already present, and below before it arrives; the limit
    // has to hold either way.
    ui::KeepComboNarrow(&filledFirst);
    QComboBox filledLater;
    filledLater.addItem(QStringLiteral("Strip"));
    ui::KeepComboNarrow(&filledLater);
    filledLater.addItems({overLong, QStringLiteral("Bottle of sixty")});
    for (QComboBox* c : {&filledFirst, &filledLater}) {
        // One character's width is allowed on top of the yardstick.
        EXPECT_LE(c->sizeHint().width(), width + c->fontMetrics().horizontalAdvance(QLatin1Char('X')));
        // The over-long text is item 1 in both boxes, and only the width is limited, not the text.
        EXPECT_EQ(c->itemText(1), overLong);
    }
}

// A window whose label carries a line wider than the screen is fitted onto it, its buttons
// inside it; a window that fits is left as it is.
TEST(WindowFit, AWindowLargerThanTheScreenIsFittedOntoIt)
{
    QWidget w;
    auto* layout = new QVBoxLayout(&w);
    // Seventeen characters repeated 40 times make one line of 680, and a label doesn't wrap unless
    // told to, so it forces the window wide.
    auto* label = new QLabel(QStringLiteral("CARTON OF TWELVE ").repeated(40), &w);
    auto* ok = new QPushButton(QStringLiteral("OK"), &w);
    layout->addWidget(label);
    layout->addWidget(ok);
    w.show();
    const QRect room = ui::WindowRoom(&w);
    // Checks the starting point: on a screen wide enough for the label, the rest of the test would
    // show nothing.
    ASSERT_GT(w.frameGeometry().width(), room.width());
    EXPECT_TRUE(ui::FitWindow(&w));
    // The frame's geometry is compared, so the title bar and borders have to fit as well as the
    // contents.
    EXPECT_TRUE(room.contains(w.frameGeometry()));
    // mapTo gives the button's place in the window's own coordinates, whatever widgets lie between
    // the two.
    EXPECT_TRUE(w.rect().contains(QRect(ok->mapTo(&w, QPoint(0, 0)), ok->size())));

    QWidget small;
    small.resize(200, 100);
    small.show();
    const QRect at = small.geometry();
    // True is also the result when nothing had to change; the geometry taken after show() must
    // stay the same.
    EXPECT_TRUE(ui::FitWindow(&small));
    EXPECT_EQ(small.geometry(), at);
}
