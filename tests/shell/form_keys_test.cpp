// The keys of a form in the main window, as a keyboard user presses them: a form's own
// Alt+letter wins over the menu bar's while the focus is in the form, and a form opened from
// a menu has a focused control at once.

#include "menu_fixture.h"
#include "lib/KeyConventions.h"
#include "support/ScriptedDialogs.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

namespace {

// A master-like form, in this tab order: a field disabled until Add or Edit, the buttons, a
// last field.
class ButtonsForm : public QWidget {
    Q_OBJECT
public:
    explicit ButtonsForm(const QList<std::pair<QString, bool>>& buttons)
    {
        auto* layout = new QVBoxLayout(this);
        txtName = new QLineEdit(this);
        txtName->setEnabled(false);
        layout->addWidget(txtName);
        for (const auto& [caption, enabled] : buttons) {
            auto* b = new QPushButton(caption, this);
            b->setEnabled(enabled);
            layout->addWidget(b);
            clicks.append(0);
            connect(b, &QPushButton::clicked, this, [this, i = clicks.size() - 1] { ++clicks[i]; });
        }
        txtLast = new QLineEdit(this);
        layout->addWidget(txtLast);
    }
    // The form that chooses its own first field.
    Q_INVOKABLE void Form_Load()
    {
        if (focusLast)
            txtLast->setFocus();
    }

    QLineEdit* txtName = nullptr;
    QLineEdit* txtLast = nullptr;
    QList<int> clicks;
    bool focusLast = false;
};

class FormKeysTest : public MenuFixture {
protected:
    void SetUp() override
    {
        MenuFixture::SetUp();
        lib::InstallKeyConventions(*qApp);
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }
    void TearDown() override
    {
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        lib::RemoveKeyConventions(*qApp);
        QCoreApplication::processEvents();
    }

    // Registers the form under the name the menu item "&Product Master" opens, with these
    // buttons; the forms made are kept in `made`.
    void RegisterButtons(const QList<std::pair<QString, bool>>& buttons, bool focusLast = false)
    {
        forms.Register(QStringLiteral("FrmProductMaster"), [this, buttons, focusLast] {
            auto* f = new ButtonsForm(buttons);
            f->focusLast = focusLast;
            made.append(f);
            return f;
        });
    }

    // A key pressed where the keyboard sends it: to an open menu, else to the control with
    // the focus, else to the active window.
    static void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* target = QApplication::activePopupWidget();
        if (!target)
            target = QApplication::focusWidget();
        QTest::keyClick(target ? target : QApplication::activeWindow(), key, modifiers);
        QCoreApplication::processEvents();
    }

    // The menu open now ("" for none).
    static QString OpenMenu()
    {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        return menu ? menu->objectName() : QString();
    }

    // Opens "Main | Product Master" with the keyboard, as the trial did.
    ButtonsForm* OpenByKeyboard()
    {
        menu->Action(QStringLiteral("mnuPrdmst1"))->setEnabled(true);
        Press(Qt::Key_M, Qt::AltModifier);
        EXPECT_EQ(OpenMenu(), QStringLiteral("mnuMain0"));
        Press(Qt::Key_P);
        EXPECT_EQ(OpenMenu(), QString());
        return made.isEmpty() ? nullptr : qobject_cast<ButtonsForm*>(made.last().data());
    }
};

TEST_F(FormKeysTest, TheFormsOwnAltKeyWinsOverTheMenuBar)
{
    struct Case {
        const char* name;
        QList<std::pair<QString, bool>> buttons;
        Qt::Key key;
        QList<int> clicks;
        const char* menu;   // the menu that opens ("" none)
    } cases[] = {
        {"Add Main against the Main menu", {{S("Add &Main"), true}, {S("&Edit Product"), true}}, Qt::Key_M, {1, 0}, ""},
        {"Edit Product against the Entries menu", {{S("Add &Main"), true}, {S("&Edit Product"), true}}, Qt::Key_E,
         {0, 1}, ""},
        {"a letter no control has", {{S("Add &Main"), true}}, Qt::Key_R, {0}, "mnuReports0"},
        {"a disabled button counts as none", {{S("Add &Main"), false}, {S("&Edit Product"), true}}, Qt::Key_M, {0, 0},
         "mnuMain0"},
        {"two buttons with one letter", {{S("Add &Main"), true}, {S("&Member"), true}}, Qt::Key_M, {0, 0}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        forms.Unload(QStringLiteral("FrmProductMaster"));
        RegisterButtons(c.buttons);
        auto* form = OpenByKeyboard();
        ASSERT_NE(form, nullptr);
        ASSERT_TRUE(form->isAncestorOf(QApplication::focusWidget()));

        Press(c.key, Qt::AltModifier);
        EXPECT_EQ(form->clicks, c.clicks);
        EXPECT_EQ(OpenMenu(), QString::fromLatin1(c.menu));
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
    }
}

// Check boxes, radio buttons, labels, tabs and group boxes of a form answer their Alt keys
// too, as Qt has them answer an Alt key that only they have.
TEST_F(FormKeysTest, OtherControlsOfTheFormTakeTheirAltKeys)
{
    auto* form = new QWidget;
    auto* layout = new QVBoxLayout(form);
    auto* chkMain = new QCheckBox(S("&Main group only"), form);
    auto* optEntries = new QRadioButton(S("&Entries"), form);
    auto* optOther = new QRadioButton(S("Other"), form);
    optOther->setChecked(true);
    auto* lblRate = new QLabel(S("&Window rate"), form);
    auto* txtRate = new QLineEdit(form);
    lblRate->setBuddy(txtRate);
    auto* tabs = new QTabWidget(form);
    tabs->addTab(new QWidget, S("General"));
    tabs->addTab(new QWidget, S("&Utilities"));
    auto* fraReports = new QGroupBox(S("&Reports"), form);
    auto* txtHeading = new QLineEdit(fraReports);
    (new QVBoxLayout(fraReports))->addWidget(txtHeading);
    for (QWidget* w : std::initializer_list<QWidget*>{chkMain, optEntries, optOther, lblRate, txtRate, tabs, fraReports})
        layout->addWidget(w);
    forms.Register(QStringLiteral("frmActMst"), [form] { return form; });
    menus.Choose(QStringLiteral("mnuActMst1"));
    ASSERT_TRUE(form->isAncestorOf(QApplication::focusWidget()));

    Press(Qt::Key_M, Qt::AltModifier);
    EXPECT_TRUE(chkMain->isChecked());
    EXPECT_EQ(QApplication::focusWidget(), chkMain);
    Press(Qt::Key_E, Qt::AltModifier);
    EXPECT_TRUE(optEntries->isChecked());
    EXPECT_EQ(QApplication::focusWidget(), optEntries);
    Press(Qt::Key_W, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), txtRate);
    Press(Qt::Key_U, Qt::AltModifier);
    EXPECT_EQ(tabs->currentIndex(), 1);
    EXPECT_EQ(OpenMenu(), QString());
    // A group box gives the focus to its first control.
    Press(Qt::Key_R, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), txtHeading);
    EXPECT_EQ(OpenMenu(), QString());

    // Held down, the check box toggles once.
    QTest::keyPress(QApplication::focusWidget(), Qt::Key_M, Qt::AltModifier);
    QTest::simulateEvent(QApplication::focusWidget(), true, Qt::Key_M, Qt::AltModifier, QString(), true);
    QTest::keyRelease(QApplication::focusWidget(), Qt::Key_M, Qt::AltModifier);
    EXPECT_FALSE(chkMain->isChecked());
}

// Opened from the menu with the keyboard, a form whose first fields are disabled has its
// first control that can take the focus focused, so its keys work at once; a form that gives
// the focus to a field itself keeps it.
TEST_F(FormKeysTest, AFormOpenedFromTheMenuHasAFocusedControl)
{
    RegisterButtons({{S("&Add"), true}});
    ButtonsForm* form = OpenByKeyboard();
    ASSERT_NE(form, nullptr);
    ASSERT_FALSE(form->txtName->isEnabled());
    auto* cmdAdd = form->findChild<QPushButton*>();
    EXPECT_EQ(QApplication::focusWidget(), cmdAdd);
    Press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), form->txtLast);
    Press(Qt::Key_A, Qt::AltModifier);
    EXPECT_EQ(form->clicks, QList<int>{1});

    forms.Unload(QStringLiteral("FrmProductMaster"));
    RegisterButtons({{S("&Add"), true}}, /*focusLast=*/true);
    form = OpenByKeyboard();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(QApplication::focusWidget(), form->txtLast);
}

// A modal window the registry shows has its first control that can take the focus focused
// by the time it is up.
TEST_F(FormKeysTest, AModalWindowOpensWithAFocusedControl)
{
    forms.Register(QStringLiteral("RptStock"), [] {
        auto* dialog = new QDialog;
        dialog->setObjectName(QStringLiteral("RptStock"));
        auto* layout = new QVBoxLayout(dialog);
        auto* disabled = new QLineEdit(dialog);
        disabled->setEnabled(false);
        layout->addWidget(disabled);
        layout->addWidget(new QLineEdit(dialog));
        return dialog;
    });
    ScriptedDialogs dialogs;
    QWidget* focused = nullptr;
    QWidget* expected = nullptr;
    dialogs.On(QStringLiteral("RptStock"), [&](QDialog& dialog) {
        focused = dialog.focusWidget();
        expected = dialog.findChildren<QLineEdit*>().value(1);
        dialog.reject();
    });
    menus.Choose(QStringLiteral("mnuRptStock2"));
    ASSERT_EQ(dialogs.Shown(), QStringList{QStringLiteral("RptStock")});
    ASSERT_NE(expected, nullptr);
    EXPECT_EQ(focused, expected);
}

} // namespace

#include "form_keys_test.moc"
