// Escape and Enter in the frame's windows, as a keyboard user presses them: Escape closes a
// window (or cancels what it is editing), Enter on a list's row chooses it. Every window the
// menus open is opened by name and sent Escape; the lists are sent Enter on a row.
#include "actmst_fixture.h"
#include "lib/KeyConventions.h"
#include "masters/ActSearchList.h"
#include "masters/RptPrdMst.h"
#include "masters/SmallMst.h"
#include "masters/SmallMstForms.h"
#include "masters/frmActGrpMst.h"
#include "masters/frmActMst.h"
#include "platform/report/ReportPreview.h"
#include "settings/RegisterForms.h"
#include "shell/ShellForms.h"
#include "shell/frmEdtDelPass.h"
#include "shell/frmSelAccPhrm.h"
#include "shell/frmUserMaster.h"
#include "shell/SubMainPharma.h"
#include "support/CompanyFixture.h"
#include "support/Keyboard.h"
#include "support/QtPrinters.h"

#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QRadioButton>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <functional>
#include <string>

namespace {

class WindowKeysTest : public MastersTest {
protected:
    void SetUp() override
    {
        MastersTest::SetUp();
        shell::RegisterShellForms(shell::FormRegistry::global());
        settings::RegisterForms(shell::FormRegistry::global());
        lib::InstallKeyConventions(*qApp);
    }
    void TearDown() override
    {
        shell::FormRegistry::global().SetMdiArea(nullptr);
        lib::RemoveKeyConventions(*qApp);
        MastersTest::TearDown();
    }

    void EscapeClosesEveryWindowTheMenusOpen(QMdiArea* area);

    static void Activate(QWidget* window)
    {
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }
    // The main window's MDI area, the menus' windows opening in it, the main window shown and active.
    static QMdiArea* WindowsInside(QMainWindow& frame)
    {
        auto* area = new QMdiArea(&frame);
        frame.setCentralWidget(area);
        frame.resize(1000, 700);
        frame.show();
        shell::FormRegistry::global().SetMdiArea(area);
        Activate(&frame);
        return area;
    }
    // A key pressed on whatever has the focus.
    static void Press(Qt::Key key)
    {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, key);
        QCoreApplication::processEvents();
    }
    static bool Gone(const QPointer<QWidget>& w)
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return w.isNull() || !w->isVisible();
    }
};

} // namespace

// Each window as the menu opens it, on its own or inside the main window's MDI area (the
// dialogs open over it, as they do on their own); those that find their list empty say so first, and the
// product master asks before it quits. Each opens with a control of its own focused, and
// Escape on it closes the window. (The "Please wait" box, frmMsg, is closed by the copying
// that shows it, not by the user.)
void WindowKeysTest::EscapeClosesEveryWindowTheMenusOpen(QMdiArea* area)
{
    struct Case {
        const char* form;
        const char* boxFirst;            // shown as the window opens
        const char* askOnEscape = nullptr;   // answered Yes
    } cases[] = {
        {"frmActMst", nullptr},
        {"frmActGrpMst", nullptr},
        {"RptPrdMst", nullptr},
        {"FrmGdnMst", nullptr},
        {"FrmCostMst", nullptr},
        {"FrmAreaMst", "There is no record in the Area master"},
        {"frmTermMaster", "There is no record in the Term master"},
        {"RptTermMst", nullptr},
        {"RptLocMst", nullptr},
        {"frmPrdSet", nullptr},
        {"frmUserMaster", "There is no record in the User master"},
        {"UserMngPhama", nullptr},
        {"frmCompInfo", nullptr},
        {"frmCmpEdtPharma", nullptr},
        {"frmSelAccPhrm", nullptr},
        {"frmLoginPharma", nullptr},
        {"frmChangePwd", nullptr},
        {"frmChnPwdEdt", nullptr},
        {"frmDelCmpPhrm", nullptr},
        {"frmUnitMaster", "There is no record in the Unit master"},
        {"frmFldMaster", nullptr},
        {"frmPrdMst", nullptr},
        {"frmPrdCap", nullptr},
        {"FrmUnitCnv", nullptr},
        {"FrmProductMaster", nullptr, "Are you sure to Quit?"},
    };
    lib::AppState& s = App::state();
    s.cnDatSet.Open(s.strDatSetPath);
    s.intUserId = 1;
    shell::FormRegistry::global().SetMdiArea(area);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        boxes.Clear();
        if (area)
            Activate(area->window());
        if (c.boxFirst)
            boxes.Expect(QString::fromLatin1(c.boxFirst));
        QPointer<QWidget> w = shell::FormRegistry::global().Open(shell::OpenRequest(QString::fromLatin1(c.form)));
        ASSERT_FALSE(w.isNull());
        if (area && w->isWindow()) {
            delete w.data();   // a dialog: the same as without the area
            continue;
        }
        Activate(w->window());
        QWidget* focus = QApplication::focusWidget();
        EXPECT_TRUE(focus && (focus == w || w->isAncestorOf(focus))) << "no control of the window has the focus";
        if (c.askOnEscape)
            boxes.Expect(QString::fromLatin1(c.askOnEscape), ui::vbYes);
        Press(Qt::Key_Escape);
        EXPECT_TRUE(Gone(w)) << "still open after Escape";
        delete w.data();
    }
}

TEST_F(WindowKeysTest, EscapeClosesEveryWindowTheMenusOpen)
{
    EscapeClosesEveryWindowTheMenusOpen(nullptr);
}

TEST_F(WindowKeysTest, EscapeClosesEveryWindowTheMenusOpenInTheMainWindow)
{
    QMainWindow frame;
    auto* area = new QMdiArea(&frame);
    frame.setCentralWidget(area);
    frame.resize(1000, 700);
    frame.show();
    EscapeClosesEveryWindowTheMenusOpen(area);
}

// A master window that is editing: Escape cancels the edit first, then closes the window.
TEST_F(WindowKeysTest, EscapeCancelsAMastersEditThenClosesIt)
{
    struct Case {
        const char* form;
        std::function<void(QWidget*)> startEdit;
        std::function<bool(QWidget*)> editing;
    } cases[] = {
        {"frmActMst", [](QWidget* w) { static_cast<masters::frmActMst*>(w)->cmdNew->click(); },
         [](QWidget* w) { return static_cast<masters::frmActMst*>(w)->cmdSave->isEnabled(); }},
        {"frmActGrpMst", [](QWidget* w) { static_cast<masters::frmActGrpMst*>(w)->cmdNew->click(); },
         [](QWidget* w) { return static_cast<masters::frmActGrpMst*>(w)->cmdSave->isEnabled(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        QPointer<QWidget> w = shell::FormRegistry::global().Open(shell::OpenRequest(QString::fromLatin1(c.form)));
        ASSERT_FALSE(w.isNull());
        Activate(w);
        c.startEdit(w);
        ASSERT_TRUE(c.editing(w));
        Press(Qt::Key_Escape);
        ASSERT_FALSE(Gone(w));
        EXPECT_FALSE(c.editing(w)) << "the edit is cancelled";
        Press(Qt::Key_Escape);
        EXPECT_TRUE(Gone(w));
        delete w.data();
    }
}

// An account being typed: Return walks to the group list, which stays closed until F4 opens
// it; the Escape that closes the list leaves the account as typed. Escape with the list closed asks before the
// typed account goes (No the default); No keeps it, Yes clears it and stores nothing.
TEST_F(WindowKeysTest, TheEscapeThatClosesAListKeepsTheAccountTyped)
{
    QPointer<masters::frmActMst> w = qobject_cast<masters::frmActMst*>(
        shell::FormRegistry::global().Open(shell::OpenRequest(QStringLiteral("frmActMst"))));
    ASSERT_FALSE(w.isNull());
    Activate(w);
    w->cmdNew->click();
    testsupport::Settle();
    testsupport::Type(QStringLiteral("CITY HOSPITAL"));
    testsupport::Press(Qt::Key_Return);
    testsupport::Type(QStringLiteral("CH1"));
    testsupport::Press(Qt::Key_Return);
    testsupport::Settle();
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "the group list does not drop by itself";
    testsupport::Press(Qt::Key_F4);
    testsupport::Settle();
    ASSERT_NE(QApplication::activePopupWidget(), nullptr) << "F4 opens the group list";

    testsupport::Press(Qt::Key_Escape);
    testsupport::Settle();
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_TRUE(w->cmbGrp->hasFocus());
    EXPECT_TRUE(boxes.boxes().isEmpty()) << boxes.Texts().join('|').toStdString();
    EXPECT_EQ(w->txtActName->text(), QStringLiteral("CITY HOSPITAL"));
    EXPECT_EQ(w->txtActCode->text(), QStringLiteral("CH1"));
    EXPECT_TRUE(w->cmdSave->isEnabled());

    boxes.Expect(QStringLiteral("Are uou sure to exit?"));   // Enter: the default button
    testsupport::Press(Qt::Key_Escape);
    EXPECT_EQ(boxes.Last().defaultButton, 1);
    EXPECT_EQ(w->txtActName->text(), QStringLiteral("CITY HOSPITAL"));
    EXPECT_TRUE(w->cmdSave->isEnabled());

    boxes.Expect(QStringLiteral("Are uou sure to exit?"), ui::vbYes);
    testsupport::Press(Qt::Key_Escape);
    EXPECT_TRUE(w->txtActName->text().isEmpty());
    EXPECT_FALSE(w->cmdSave->isEnabled());
    EXPECT_EQ(count(master(), QStringLiteral("select count(*) from ActMst where ActName = 'CITY HOSPITAL'")), 0);

    // Nothing typed: Escape cancels, then closes, without a question.
    w->cmdNew->click();
    testsupport::Press(Qt::Key_Escape);
    EXPECT_FALSE(w->cmdSave->isEnabled());
    testsupport::Press(Qt::Key_Escape);
    EXPECT_TRUE(Gone(QPointer<QWidget>(w.data())));
    delete w.data();
}

// Enter on a row of a list does what a double-click on it does.
TEST_F(WindowKeysTest, EnterOnARowOfTheSearchListsChoosesIt)
{
    master().Execute(QStringLiteral("insert into ActMst (ActId, NewId, ActName, ActGrpId, ActUsrCode1) values "
                                    "(31, 1, 'CITY HOSPITAL', 4, 'CH1'), (32, 1, 'RURAL CLINIC', 4, '')"));
    // The list shows over the window; the test moves to a row and presses Enter on it.
    auto enterOn = [](masters::SearchListDialog& dlg, const QString& name) {
        for (int i = 0; i < dlg.lvS->topLevelItemCount(); ++i)
            if (dlg.lvS->topLevelItem(i)->text(0) == name)
                dlg.lvS->setCurrentItem(dlg.lvS->topLevelItem(i));
        dlg.lvS->setFocus();
        QTest::keyClick(dlg.lvS, Qt::Key_Return);
    };

    auto* accounts = new masters::frmActMst;
    accounts->show();
    dialogs.On<masters::frmSrchAct>(QStringLiteral("frmSrchAct"),
                                    [&](masters::frmSrchAct& dlg) { enterOn(dlg, QStringLiteral("RURAL CLINIC")); });
    accounts->cmdSearch->click();
    EXPECT_EQ(accounts->lblId->text(), QStringLiteral("32"));
    EXPECT_EQ(accounts->txtActName->text(), QStringLiteral("RURAL CLINIC"));
    delete accounts;

    auto* groups = new masters::frmActGrpMst;
    groups->show();
    dialogs.On<masters::frmSrchActGrp>(QStringLiteral("frmSrchActGrp"),
                                       [&](masters::frmSrchActGrp& dlg) { enterOn(dlg, QStringLiteral("Sundry Debtors")); });
    groups->cmdSearch->click();
    EXPECT_FALSE(groups->lblId->text().isEmpty());
    EXPECT_EQ(groups->txtGrpName->text(), QStringLiteral("Sundry Debtors"));
    delete groups;
}

// Enter on a row of a master list opens it for editing, as a double-click does.
TEST_F(WindowKeysTest, EnterOnARowOfAMasterListEditsIt)
{
    const masters::SmallMstDef& godowns = masters::SmallMstDefOf(masters::SmallMstKind::Godown);
    master().Execute(QStringLiteral("insert into %1 (%2, NewId, %3, %4) values (7, 1, 'MG', 'MAIN GODOWN')")
                         .arg(godowns.table, godowns.idColumn, godowns.codeColumn, godowns.nameColumn));
    testsupport::AddUser(folder(), 1, 2, QStringLiteral("Ravi Kumar"), QStringLiteral("ravi"));

    struct Case {
        const char* form;
        const char* list;
        const char* entry;   // the entry dialog the row opens
    } cases[] = {
        {"FrmGdnMst", "lvwGdnMst", qPrintable(godowns.entryForm)},
        {"frmUserMaster", "lvwTermMst", "frmUserEntry"},
    };
    const QByteArray godownEntry = godowns.entryForm.toLatin1();
    cases[0].entry = godownEntry.constData();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        QPointer<QWidget> w = shell::FormRegistry::global().Open(shell::OpenRequest(QString::fromLatin1(c.form)));
        ASSERT_FALSE(w.isNull());
        Activate(w);
        auto* list = w->findChild<QTreeWidget*>(QString::fromLatin1(c.list));
        ASSERT_NE(list, nullptr);
        ASSERT_GE(list->topLevelItemCount(), 1);
        list->setCurrentItem(list->topLevelItem(0));
        list->setFocus();
        QString opened;
        QTimer::singleShot(0, [&opened] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                opened = modal->objectName();
                static_cast<QDialog*>(modal)->reject();
            }
        });
        QTest::keyClick(list, Qt::Key_Return);
        EXPECT_EQ(opened, QString::fromLatin1(c.entry));
        delete w.data();
    }
}

// Enter on a year of Select Company opens it, as OK and a double-click do.
TEST_F(WindowKeysTest, EnterOnAYearOfSelectCompanyOpensIt)
{
    auto* sel = qobject_cast<shell::frmSelAccPhrm*>(
        shell::FormRegistry::global().Open(shell::OpenRequest(QStringLiteral("frmSelAccPhrm"))));
    ASSERT_NE(sel, nullptr);
    QPointer<QWidget> guard(sel);
    Activate(sel);
    App::state().intNewId = 0;
    QTreeWidget* tree = sel->TvwNewOld;
    tree->setFocus();
    tree->setCurrentItem(tree->topLevelItem(0));
    QTest::keyClick(tree, Qt::Key_Return);   // a company: Enter chooses nothing yet
    EXPECT_TRUE(sel->isVisible());
    EXPECT_EQ(App::state().intNewId, 0);
    ASSERT_TRUE(sel->SelectYear(1));
    QTest::keyClick(tree, Qt::Key_Return);
    EXPECT_TRUE(Gone(guard));
    EXPECT_EQ(App::state().intNewId, 1);
    EXPECT_NE(shell::FormRegistry::global().Instance(QStringLiteral("frmLoginPharma")), nullptr);
}

// The edit/delete password: Enter is OK, Escape cancels without the wrong-password box.
TEST_F(WindowKeysTest, ThePasswordPromptTakesEnterAndEscape)
{
    struct Case {
        Qt::Key key;
        bool allowed;
    } cases[] = {{Qt::Key_Return, true}, {Qt::Key_Escape, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key == Qt::Key_Return ? "Enter" : "Escape");
        boxes.Clear();
        dialogs.On<shell::frmEdtDelPass>(QStringLiteral("frmEdtDelPass"), [&c](shell::frmEdtDelPass& box) {
            box.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
            box.txtPassword->setFocus();
            QTest::keyClick(box.txtPassword, c.key);   // the company has no password: empty is right
        });
        EXPECT_EQ(shell::ChkEdtDelPass(1), c.allowed);
        EXPECT_TRUE(boxes.boxes().isEmpty()) << boxes.Texts().join('|').toStdString();
    }
}

// A report's preview shown in the main window, among its other windows: closed, it gives the
// focus back to the report window that asked for it, so what is typed next goes there and not
// into another window of the main window.
TEST_F(WindowKeysTest, ClosingAPreviewGivesTheFocusBackToItsReportWindow)
{
    ASSERT_TRUE(shell::LoadCompanyInfo(1, App::state().cnSystem));
    QMainWindow frame;
    QMdiArea* area = WindowsInside(frame);
    shell::FormRegistry& forms = shell::FormRegistry::global();
    auto* accounts = qobject_cast<masters::frmActMst*>(forms.Open(shell::OpenRequest(QStringLiteral("frmActMst"))));
    ASSERT_NE(accounts, nullptr);
    accounts->cmdNew->click();
    auto* output = qobject_cast<masters::RptPrdMst*>(forms.Open(shell::OpenRequest(QStringLiteral("RptPrdMst")).member("intDocId", 1)));
    ASSERT_NE(output, nullptr);
    Activate(output);
    output->optFile->setChecked(true);
    output->txtFileName->setFocus();
    output->optScreen->setChecked(true);
    output->cmdOk->click();
    QPointer<QWidget> preview = output->LastPreview();
    ASSERT_FALSE(preview.isNull());
    Activate(preview->window());
    preview->findChild<QAction*>(QStringLiteral("actClose"))->trigger();
    ASSERT_TRUE(Gone(preview));
    // The window system gives the activation to the main window, whose window just closed.
    frame.activateWindow();
    testsupport::Settle();
    // The report window is a child window of the main window: its sub-window is the active one.
    EXPECT_EQ(QApplication::activeWindow(), &frame);
    ASSERT_NE(area->activeSubWindow(), nullptr);
    EXPECT_EQ(area->activeSubWindow()->widget(), output);
    EXPECT_EQ(QApplication::focusWidget(), output->txtFileName);
    testsupport::Type(QStringLiteral("X"));
    EXPECT_EQ(output->txtFileName->text(), QStringLiteral("X"));
    EXPECT_TRUE(accounts->txtActName->text().isEmpty());
    delete output;
}

// The preview closes by Escape and by its Close button; the output window that asked for it
// steps aside while it is open and comes back when it closes.
TEST_F(WindowKeysTest, ThePreviewClosesByEscapeAndItsOutputWindowWaitsBehindIt)
{
    ASSERT_TRUE(shell::LoadCompanyInfo(1, App::state().cnSystem));
    auto* output = qobject_cast<masters::RptPrdMst*>(
        shell::FormRegistry::global().Open(shell::OpenRequest(QStringLiteral("RptPrdMst")).member("intDocId", 1)));
    ASSERT_NE(output, nullptr);
    for (const char* how : {"Escape", "Close"}) {
        SCOPED_TRACE(how);
        Activate(output);
        output->optScreen->setChecked(true);
        output->cmdOk->click();
        QPointer<QWidget> preview = output->LastPreview();
        ASSERT_FALSE(preview.isNull());
        EXPECT_FALSE(output->isVisible()) << "the output window does not stay above its preview";
        Activate(preview);
        if (how == std::string("Escape"))
            Press(Qt::Key_Escape);
        else
            preview->findChild<QAction*>(QStringLiteral("actClose"))->trigger();
        EXPECT_TRUE(Gone(preview));
        EXPECT_TRUE(output->isVisible()) << "back when the preview closes";
    }
    delete output;
}

// The preview a report window shows is kept when it closes, however it is closed: hidden, out
// of the main window's list of windows, the focus back in the report window; its next Ok shows
// the report in the same preview, active and at its first page. The preview goes with the
// report window.
TEST_F(WindowKeysTest, AClosedPreviewIsKeptForTheNextOkOfItsReportWindow)
{
    ASSERT_TRUE(shell::LoadCompanyInfo(1, App::state().cnSystem));
    QMainWindow frame;
    QMdiArea* area = WindowsInside(frame);
    shell::FormRegistry& forms = shell::FormRegistry::global();
    QPointer<masters::RptPrdMst> output =
        qobject_cast<masters::RptPrdMst*>(forms.Open(shell::OpenRequest(QStringLiteral("RptPrdMst")).member("intDocId", 1)));
    ASSERT_NE(output, nullptr);
    const auto visibleWindows = [area] {
        int shown = 0;
        for (QMdiSubWindow* sub : area->subWindowList())
            shown += sub->isVisible() ? 1 : 0;
        return shown;
    };
    const int windowsBefore = visibleWindows();
    const std::function<void(QWidget*)> ways[] = {
        [](QWidget*) { Press(Qt::Key_Escape); },
        [](QWidget* preview) { preview->findChild<QAction*>(QStringLiteral("actClose"))->trigger(); },
        [](QWidget* preview) { preview->parentWidget()->close(); },   // its sub-window's close (Ctrl+F4, its title bar)
    };
    const char* names[] = {"Escape", "Close", "its sub-window's close"};
    QPointer<report::ReportPreview> first;
    for (int round = 0; round < 2; ++round)
        for (std::size_t way = 0; way < std::size(ways); ++way) {
            SCOPED_TRACE(names[way]);
            Activate(&frame);
            area->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(output->parentWidget()));
            output->optFile->setChecked(true);
            output->txtFileName->setFocus();
            output->optScreen->setChecked(true);
            output->cmdOk->click();
            QPointer<report::ReportPreview> preview = output->LastPreview();
            ASSERT_FALSE(preview.isNull());
            if (!first)
                first = preview;
            EXPECT_EQ(preview, first) << "the preview closed before shows the report again";
            EXPECT_TRUE(preview->isVisible());
            EXPECT_EQ(area->activeSubWindow(), preview->parentWidget());
            EXPECT_TRUE(preview->parentWidget()->isMaximized());
            EXPECT_EQ(preview->CurrentPage(), 1);
            EXPECT_EQ(preview->pages()->verticalScrollBar()->value(), 0);
            EXPECT_EQ(visibleWindows(), windowsBefore + 1);
            Activate(preview->window());
            preview->setFocus();
            ways[way](preview);
            testsupport::Settle();
            ASSERT_FALSE(preview.isNull()) << "kept";
            EXPECT_FALSE(preview->isVisible());
            EXPECT_FALSE(preview->parentWidget()->isVisible());
            EXPECT_EQ(output->LastPreview(), nullptr) << "no preview open";
            EXPECT_EQ(visibleWindows(), windowsBefore);
            ASSERT_NE(area->activeSubWindow(), nullptr);
            EXPECT_EQ(area->activeSubWindow()->widget(), output.data());
            EXPECT_EQ(QApplication::focusWidget(), output->txtFileName);
        }
    delete output;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull()) << "the kept preview went with its report window";
}
