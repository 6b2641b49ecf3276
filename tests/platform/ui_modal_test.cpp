// The modal-dialog seam: a handler acts on each dialog shown through ExecModal once the
// dialog is up and modal, and ExecModal returns the dialog's result.

#include "platform/ui/ModalDialog.h"
#include "platform/ui/KeyRouter.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "platform/ui/MsgBox.h"
#include "support/ScriptedBoxes.h"
#include "support/Keyboard.h"
#include "support/ScriptedDialogs.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

class NameDialog : public QDialog {
    Q_OBJECT
public:
    NameDialog()
    {
        setObjectName(QStringLiteral("frmName"));
        txtName = new QLineEdit(this);
        cmdOK = new QPushButton(QStringLiteral("&OK"), this);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(txtName);
        layout->addWidget(cmdOK);
        connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    }
    QLineEdit* txtName;
    QPushButton* cmdOK;
};

TEST(ModalDialogSeam, TheScriptActsOnEachDialogByNameWhileItIsUpAndModal)
{
    ScriptedDialogs dialogs;
    bool wasModal = false;
    dialogs.On<NameDialog>(QStringLiteral("frmName"), [&](NameDialog& d) {
        wasModal = d.isVisible() && QApplication::activeModalWidget() == &d;
        d.txtName->setText(QStringLiteral("Asha"));
        d.cmdOK->click();
    });
    for (int i = 0; i < 2; ++i) {
        NameDialog d;
        EXPECT_EQ(ui::ExecModal(d), int(QDialog::Accepted));
        EXPECT_EQ(d.txtName->text(), QStringLiteral("Asha"));
    }
    EXPECT_TRUE(wasModal);
    EXPECT_EQ(dialogs.Shown(), QStringList({"frmName", "frmName"}));

    // Dropped, the action no longer runs; a rejecting one gives the rejection.
    dialogs.On(QStringLiteral("frmName"), [](QDialog& d) { d.reject(); });
    NameDialog d;
    EXPECT_EQ(ui::ExecModal(d), int(QDialog::Rejected));
    EXPECT_TRUE(d.txtName->text().isEmpty());
}

TEST(ModalDialogSeam, TheHandlerInPlaceBeforeIsBackWhenTheScriptGoes)
{
    EXPECT_EQ(ui::CurrentDialogHandler(), nullptr);
    {
        ScriptedDialogs outer;
        {
            ScriptedDialogs inner;
            EXPECT_EQ(ui::CurrentDialogHandler(), &inner);
        }
        EXPECT_EQ(ui::CurrentDialogHandler(), &outer);
    }
    EXPECT_EQ(ui::CurrentDialogHandler(), nullptr);
}

// A dialog done, the window it was opened from is the active window again with the focus
// where it was, so the keys typed next go there; the window system (a window manager that
// focuses nothing once a box and its dialog close together) is not left to decide it.
TEST(ModalDialogSeam, TheWindowUnderADialogDoneTakesTheKeysAgain)
{
    QWidget window;
    auto* txtCity = new QLineEdit(&window);
    (new QVBoxLayout(&window))->addWidget(txtCity);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    txtCity->setFocus();
    ScriptedDialogs dialogs;
    dialogs.On<NameDialog>(QStringLiteral("frmName"), [](NameDialog& d) {
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        testsupport::Settle();
        testsupport::Type(QStringLiteral("Asha"));
        d.cmdOK->click();
    });
    NameDialog d;
    d.setParent(&window, d.windowFlags());
    ASSERT_EQ(ui::ExecModal(d), int(QDialog::Accepted));
    EXPECT_EQ(d.txtName->text(), QStringLiteral("Asha"));
    testsupport::Settle();
    EXPECT_TRUE(window.isActiveWindow());
    testsupport::Type(QStringLiteral("Pune"));
    EXPECT_EQ(txtCity->text(), QStringLiteral("Pune"));
}

// A dialog opened while no window is active (a picker just closed, the window manager has not
// given its caller the focus back yet) gives the focus back to the control its caller's window
// kept, inside a window of the main window's MDI area, not to that window's first box; a
// control the dialog's answer hid leaves it to the nearest control around it that takes it.
TEST(ModalDialogSeam, TheFocusGoesBackToTheCallersControlAlsoBetweenTwoWindows)
{
    QMainWindow main;
    auto* area = new QMdiArea(&main);
    main.setCentralWidget(area);
    auto* form = new QWidget;
    auto* txtFirst = new QLineEdit(form);
    auto* grid = new QWidget(form);
    grid->setFocusPolicy(Qt::StrongFocus);
    auto* cell = new QLineEdit(grid);
    auto* layout = new QVBoxLayout(form);
    layout->addWidget(txtFirst);
    layout->addWidget(grid);
    area->addSubWindow(form)->show();
    main.show();
    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));

    struct Case {
        const char* name;
        bool hideCell;
        QWidget* expected;
    } cases[] = {{"the control kept", false, cell}, {"the control hidden meanwhile", true, grid}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cell->show();
        cell->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), cell);
        QApplication::setActiveWindow(nullptr);   // between two windows
        ASSERT_EQ(QApplication::focusWidget(), nullptr);
        ScriptedDialogs dialogs;
        dialogs.On<NameDialog>(QStringLiteral("frmName"), [&](NameDialog& d) {
            if (c.hideCell)
                cell->hide();
            d.cmdOK->click();
        });
        NameDialog d;
        d.setParent(&main, d.windowFlags());
        ASSERT_EQ(ui::ExecModal(d), int(QDialog::Accepted));
        testsupport::Settle();
        EXPECT_TRUE(main.isActiveWindow());
        EXPECT_EQ(QApplication::focusWidget(), c.expected);
    }
}

// Keys typed faster than the windows come and go, all queued before the program runs one of
// them (as the window system queues them while the program is busy): "!" opens a dialog from
// the window's box, and the window system's activation of the dialog comes only after the
// keys. The letters typed before the dialog has the focus reach the dialog's box, not the
// window it blocks (where Qt would drop them); its Enter closes it; the letters typed while it
// closes wait for its caller and then reach the window's box, not the hidden dialog's.
class DialogOnBang : public QLineEdit {
public:
    using QLineEdit::QLineEdit;
    QString afterDialog;   // the window's box when the caller took the dialog's answer
    QString dialogText;

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        if (e->text() != QLatin1String("!")) {
            QLineEdit::keyPressEvent(e);
            return;
        }
        NameDialog d;
        d.setParent(window(), d.windowFlags());
        d.cmdOK->setDefault(true);
        ui::ExecModal(d);
        dialogText = d.txtName->text();
        afterDialog = text();
    }
};

TEST(ModalDialogSeam, KeysTypedAheadReachTheDialogAndThenTheWindowInOrder)
{
    ui::InstallKeyRouter();
    QWidget window;
    auto* txtCity = new DialogOnBang(&window);
    (new QVBoxLayout(&window))->addWidget(txtCity);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    txtCity->setFocus();
    for (const char* k : {"P", "!", "A", "s", "h", "a", "\r", "u", "n", "e"})
        ui::QueueKey(k[0] == '\r' ? int(Qt::Key_Return) : QTest::asciiToKey(k[0]), Qt::NoModifier, QString::fromLatin1(k));
    for (int i = 0; i < 5; ++i)
        testsupport::Settle();
    EXPECT_EQ(txtCity->dialogText, QStringLiteral("Asha"));
    EXPECT_EQ(txtCity->afterDialog, QStringLiteral("P")) << "the keys after the dialog wait for its caller";
    EXPECT_EQ(txtCity->text(), QStringLiteral("Pune"));
    ui::RemoveKeyRouter();
}

// The window system gives a window the keyboard and the program hears nothing of it (under
// load a window that closed can leave the program with no active window): the keys typed
// there make it the active window again, so its control has the focus (a shortcut of the
// window acts only then) and takes them.
TEST(ModalDialogSeam, KeysForAWindowTheProgramHoldsInactiveMakeItActive)
{
    ui::InstallKeyRouter();
    QWidget window;
    auto* box = new QLineEdit(&window);
    (new QVBoxLayout(&window))->addWidget(box);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    box->setFocus();
    QApplication::setActiveWindow(nullptr);
    ASSERT_EQ(QApplication::activeWindow(), nullptr);
    for (const char* k : {"a", "b"})
        ui::QueueKey(QTest::asciiToKey(k[0]), Qt::NoModifier, QString::fromLatin1(k), window.windowHandle());
    ASSERT_TRUE(QTest::qWaitFor([&] { return box->text().size() == 2; }, 5000)) << box->text().toStdString();
    EXPECT_EQ(QApplication::activeWindow(), &window);
    EXPECT_EQ(QApplication::focusWidget(), box);
    EXPECT_EQ(box->text(), QStringLiteral("ab"));
    ui::RemoveKeyRouter();
}

} // namespace

// A box or a modal dialog waits for the user; shown while a transaction is open it would keep
// the files locked for every other computer meanwhile. The tests' seams fail such a test.
TEST(ModalDialogSeam, ABoxOrDialogShownInsideATransactionFailsTheTest)
{
    QTemporaryDir dir;
    db::Connection cn;
    cn.Open(dir.filePath(QStringLiteral("T.sdb")), true);
    ScriptedBoxes boxes;
    ScriptedDialogs dialogs;
    dialogs.On(QStringLiteral("dlgAsk"), [](QDialog& d) { d.reject(); });
    QDialog dialog;
    dialog.setObjectName(QStringLiteral("dlgAsk"));
    boxes.AnswerDefault(2).AnswerInput(QStringLiteral("7"));
    {
        db::Transaction tr(cn);
        EXPECT_NONFATAL_FAILURE(ui::MsgBox(QStringLiteral("Save it?"), ui::vbYesNo, QStringLiteral("Question")),
                                "transaction(s) are open");
        EXPECT_NONFATAL_FAILURE(ui::InputBox(QStringLiteral("How many?"), QStringLiteral("Question")),
                                "transaction(s) are open");
        EXPECT_NONFATAL_FAILURE(ui::ExecModal(dialog), "transaction(s) are open");
    }
    // Asked before the transaction: no failure.
    ui::MsgBox(QStringLiteral("Save it?"), ui::vbYesNo, QStringLiteral("Question"));
    ui::ExecModal(dialog);
    EXPECT_EQ(dialogs.Shown(), (QStringList{"dlgAsk", "dlgAsk"}));
}

#include "ui_modal_test.moc"
