// Every registered window, opened in the main window as the program opens it, keeps each
// Alt+letter its own controls share with the menu bar: Qt asks the control with the focus
// first (a shortcut override) before the menu bar may take the key, and the window's key
// conventions claim it for the window's controls. A letter none of its controls has stays
// the menu bar's.

#include "app/Forms.h"
#include "lib/KeyConventions.h"
#include "reports/vat/VatWindows.h"
#include "shell/frame/FormRegistry.h"
#include "support/ShellTest.h"
#include "today_year_fixture.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPointer>
#include <QSet>
#include <QTabBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The letter of a mnemonic ("&Utilities" gives U), 0 for none.
int LetterOf(const QString& caption)
{
    const QKeySequence key = QKeySequence::mnemonic(caption);
    return key.isEmpty() ? 0 : (key[0].toCombined() & ~Qt::AltModifier);
}

// The letters of the mnemonics of the window's visible, enabled controls, read as a user
// reads the window: buttons, labels with a buddy, tabs and group boxes.
QSet<int> FormLetters(QWidget* form)
{
    QSet<int> letters;
    const auto widgets = form->findChildren<QWidget*>();
    for (QWidget* w : widgets) {
        if (!w->isVisible() || !w->isEnabled() || w->window() != form->window())
            continue;
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            letters << LetterOf(b->text());
        else if (auto* label = qobject_cast<QLabel*>(w); label && label->buddy() && label->buddy()->isEnabled())
            letters << LetterOf(label->text());
        else if (auto* bar = qobject_cast<QTabBar*>(w)) {
            for (int i = 0; i < bar->count(); ++i)
                if (bar->isTabEnabled(i) && bar->isTabVisible(i))
                    letters << LetterOf(bar->tabText(i));
        } else if (auto* box = qobject_cast<QGroupBox*>(w))
            letters << LetterOf(box->title());
    }
    letters.remove(0);
    return letters;
}

// Whether the control with the focus claims Alt+letter before any shortcut (the menu bar's)
// may take it, as Qt asks it before every shortcut.
bool FocusClaims(int letter)
{
    QKeyEvent override(QEvent::ShortcutOverride, letter, Qt::AltModifier);
    override.ignore();
    QCoreApplication::sendEvent(QApplication::focusWidget(), &override);
    return override.isAccepted();
}

class MnemonicWalk : public TodayYearTest {};

} // namespace

TEST_F(MnemonicWalk, EveryWindowKeepsTheAltKeysItSharesWithTheMenuBar)
{
    QSet<int> menuLetters;
    const auto tops = main->menuBar()->actions();
    for (const QAction* a : tops)
        if (a->isVisible())
            menuLetters << LetterOf(a->text());
    menuLetters.remove(0);
    ASSERT_GE(menuLetters.size(), 6);

    // The boxes the windows show as they open on a new company (computer: no godown set).
    const QHash<QString, QStringList> opening{
        {QStringLiteral("FrmAreaMst"), {QStringLiteral("There is no record in the Area master")}},
        {QStringLiteral("frmTermMaster"), {QStringLiteral("There is no record in the Term master")}},
        {QStringLiteral("frmUnitMaster"), {QStringLiteral("There is no record in the Unit master")}},
        {QStringLiteral("frmUserMaster"), {QStringLiteral("There is no record in the User master")}},
        // The party-wise list opened without its document type finds no party.
        {QStringLiteral("frmPhPrtyWseSQL"), {QStringLiteral("No Record found"), QStringLiteral("No data found")}},
        // The older sales invoice on a company without its tax options.
        {QStringLiteral("FrmSalesPhrm"),
         {QStringLiteral("You had not defined where you want tax, in footer or in products.Please go the menu "
                         "'Utilities\\Entry Form Settings' and select 'Tax options'")}},
        {QStringLiteral("FrmSalesPhrmI"),
         {QStringLiteral("You had set Godown and Cost Center name for this computer. Please goto menu "
                         "'Utilities\\Settings - Rounding, Printing & Others' in 'Printer/Other' section and click "
                         "on 'Computer wise setting'.In 'Computer name type your computer name, and select the one "
                         "godown and cost center and save"),
          QStringLiteral("You had not set Cost center and Godown for this computer. The first Cost center and "
                         "Godown will be considered.")}},
    };

    shell::FormRegistry& forms = shell::FormRegistry::global();
    int windows = 0;
    int shared = 0;
    for (const QString& name : forms.Names()) {
        SCOPED_TRACE(name.toStdString());
        boxes.Clear();
        for (const QString& text : opening.value(name))
            boxes.Expect(text);
        main->activateWindow();
        QPointer<QWidget> form = forms.Open(shell::OpenRequest(name));
        QCoreApplication::processEvents();
        EXPECT_EQ(boxes.PendingAnswers(), 0);
        if (!form || !form->isVisible()) {
            delete form.data();
            continue;
        }
        form->window()->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form->window()));
        lib::FocusFirstControl(form);
        QCoreApplication::processEvents();
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();   // a combo box dropped its list as it took the focus
        const QSet<int> letters = FormLetters(form);
        QWidget* focus = QApplication::focusWidget();
        if (!focus || (focus != form && !form->isAncestorOf(focus))) {
            // A window with no control to focus ("Please wait") has no Alt key either.
            EXPECT_TRUE(letters.isEmpty()) << "no control of the window has the focus";
            delete form.data();
            continue;
        }
        ++windows;
        for (const int letter : std::as_const(menuLetters)) {
            const char ch = char(letter);
            if (letters.contains(letter)) {
                ++shared;
                EXPECT_TRUE(FocusClaims(letter)) << "Alt+" << ch << " reaches the menu bar";
            } else {
                EXPECT_FALSE(FocusClaims(letter)) << "Alt+" << ch << " is kept from the menu bar";
            }
        }
        form->close();
        delete form.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_GT(windows, 40) << "the registered windows are reached";
    EXPECT_GT(shared, 20) << "letters the windows share with the menu bar are walked";
}

// A list window the program shows beside the main window (the VAT report's list) opens the main
// window's menus by their Alt keys while its list has the focus, as the windows inside it do;
// letters its own controls have are left to them.
TEST_F(MnemonicWalk, AListWindowBesideTheMainWindowOpensItsMenus)
{
    QMenuBar* bar = main->menuBar();
    QPointer<QWidget> criteria = shell::FormRegistry::global().Open(shell::OpenRequest(QStringLiteral("rptTaxReportNew")));
    QCoreApplication::processEvents();
    auto* vat = qobject_cast<vat::rptTaxReportNew*>(criteria.data());
    ASSERT_NE(vat, nullptr);
    vat->optScreen->setChecked(true);
    QPointer<QWidget> list = vat->cmdOk_Click();
    QCoreApplication::processEvents();
    auto* window = qobject_cast<vat::VatListWindow*>(list.data());
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->window(), main->window()) << "the list stands beside the main window";
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    window->lvwsales->setFocus();
    const QSet<int> own = FormLetters(window);
    int tried = 0;
    for (QAction* menu : bar->actions()) {
        const int letter = LetterOf(menu->text());
        if (!menu->isVisible() || !menu->isEnabled() || letter == 0 || own.contains(letter))
            continue;
        SCOPED_TRACE(menu->text().toStdString());
        if (QApplication::activeWindow() != window) {
            window->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        }
        window->lvwsales->setFocus();
        QTest::keyClick(window->lvwsales, Qt::Key(letter), Qt::AltModifier);
        QCoreApplication::processEvents();
        EXPECT_EQ(bar->activeAction(), menu);
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        bar->setActiveAction(nullptr);
        ++tried;
    }
    EXPECT_GE(tried, 4);
    if (list)
        list->close();
    shell::FormRegistry::global().Unload(QStringLiteral("rptTaxReportNew"));
}
