// The form registry on its own: where windows open (MDI child or dialog), modal showing,
// loading hidden, unloading, method calls, and the company check behind "Log In".

#include "menu_fixture.h"
#include "shell/frame/ReportHandOver.h"

#include "platform/ui/Form.h"

#include <QTemporaryDir>

namespace {

// A form with a typed member and a method taking arguments.
class TypedForm : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int intLocalDocId MEMBER intLocalDocId)
public:
    int intLocalDocId = 0;
    QStringList calls;
    Q_INVOKABLE void SalOrPur(int Indicator, int ShowOrHid) { calls << QStringLiteral("%1/%2").arg(Indicator).arg(ShowOrHid); }
    Q_INVOKABLE void Remember(const QString& text) { calls << text; }
};

using FormRegistryTest = MenuFixture;

TEST_F(FormRegistryTest, DialogsOpenOverTheMainWindowOtherFormsAsChildren)
{
    RegisterFake(QStringLiteral("frmAbout"), /*dialog=*/true);
    RegisterFake(QStringLiteral("frmActMst"));
    Trigger(QStringLiteral("mnuAbt"));
    Trigger(QStringLiteral("mnuActMst1"));
    ASSERT_EQ(made.size(), 2);

    auto* about = qobject_cast<QDialog*>(made[0].data());
    ASSERT_NE(about, nullptr);
    EXPECT_TRUE(about->isWindow());
    EXPECT_TRUE(about->isVisible());
    EXPECT_FALSE(about->isModal());
    EXPECT_EQ(about->parentWidget(), window);
    ASSERT_EQ(area->subWindowList().size(), 1);
    EXPECT_EQ(area->subWindowList().first()->widget(), made[1]);

    // Closing the dialog unloads it; the next click makes a fresh one.
    about->close();
    FlushDeletes();
    EXPECT_TRUE(made[0].isNull());
    Trigger(QStringLiteral("mnuAbt"));
    EXPECT_EQ(made.size(), 3);
}

// A report's criteria window, a dialog, opens as a child window like a form, with the focus in
// its first box. A child window that closes or hides itself (its Close, Escape, a dialog's
// reject) takes its frame with it, and the window it was opened from is active again.
TEST_F(FormRegistryTest, CriteriaWindowsAreChildrenAndAClosingChildTakesItsFrameAndGivesBackTheFocus)
{
    RegisterFake(QStringLiteral("RptLedger"), /*dialog=*/true);
    RegisterFake(QStringLiteral("frmActMst"));
    RegisterFake(QStringLiteral("frmTermMaster"));
    window->activateWindow();
    QApplication::processEvents();

    QWidget* made0 = forms.Load(QStringLiteral("RptLedger"));
    ASSERT_NE(made0, nullptr);
    made0->setProperty(ui::kCriteriaWindowProperty, true);
    QPointer<QWidget> criteria = forms.Open(shell::OpenRequest(QStringLiteral("RptLedger")));
    ASSERT_EQ(criteria, made0);
    auto* sub = qobject_cast<QMdiSubWindow*>(criteria->parentWidget());
    ASSERT_NE(sub, nullptr) << "opened as a dialog over the main window";
    EXPECT_EQ(area->activeSubWindow(), sub);
    EXPECT_EQ(QApplication::focusWidget(), criteria->findChild<QRadioButton*>(QStringLiteral("optSal")));

    // A form opened from it, closed by its own close(), leaves no frame; the criteria window
    // is active again.
    QPointer<QWidget> form = forms.Open(shell::OpenRequest(QStringLiteral("frmActMst")));
    ASSERT_TRUE(form);
    QPointer<QMdiSubWindow> formSub = qobject_cast<QMdiSubWindow*>(form->parentWidget());
    forms.Open(shell::OpenRequest(QStringLiteral("frmTermMaster")));
    area->setActiveSubWindow(formSub);
    QApplication::processEvents();
    form->close();
    QApplication::processEvents();
    FlushDeletes();
    QApplication::processEvents();
    EXPECT_TRUE(formSub.isNull()) << "an empty frame stays";
    EXPECT_EQ(area->activeSubWindow(), sub) << "the window it was opened from is not active again";

    // The dialog's reject (Escape) closes its frame too.
    qobject_cast<QDialog*>(criteria.data())->reject();
    QApplication::processEvents();
    FlushDeletes();
    QApplication::processEvents();
    FlushDeletes();
    EXPECT_TRUE(criteria.isNull());
    ASSERT_EQ(area->subWindowList().size(), 1);
}

TEST_F(FormRegistryTest, ModalDialogWaitsUntilClosedThenIsUnloaded)
{
    RegisterFake(QStringLiteral("RptPhPrdWse"), /*dialog=*/true);
    bool wasModal = false;
    QString captionWhileOpen;
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        wasModal = d->isModal();
        captionWhileOpen = d->windowTitle();
        d->reject();
    });
    Trigger(QStringLiteral("mnuGRNPrd2"));
    EXPECT_TRUE(wasModal);
    EXPECT_EQ(captionWhileOpen, QStringLiteral("GRN Report - Product Wise "));
    ASSERT_EQ(made.size(), 1);
    EXPECT_TRUE(made[0].isNull());
    EXPECT_EQ(forms.Instance(QStringLiteral("RptPhPrdWse")), nullptr);
    EXPECT_EQ(shell::ReportHandOver::Get().intDocId, 94);
}

TEST_F(FormRegistryTest, LoadKeepsTheWindowHiddenUntilAMenuShowsIt)
{
    RegisterFake(QStringLiteral("FrmProductMaster"));
    QWidget* loaded = forms.Load(QStringLiteral("FrmProductMaster"));
    ASSERT_NE(loaded, nullptr);
    EXPECT_FALSE(loaded->isVisible());
    EXPECT_EQ(LogOf(loaded), QStringList{"load"});
    EXPECT_EQ(forms.Load(QStringLiteral("FrmProductMaster")), loaded);

    Trigger(QStringLiteral("mnuPrdmst1"));
    EXPECT_EQ(made.size(), 1);
    EXPECT_TRUE(loaded->isVisible());
    EXPECT_EQ(LogOf(loaded), QStringList({"load", "show"}));

    EXPECT_TRUE(forms.Unload(QStringLiteral("FrmProductMaster")));
    FlushDeletes();
    EXPECT_TRUE(made[0].isNull());
    EXPECT_EQ(forms.Instance(QStringLiteral("FrmProductMaster")), nullptr);

    // A form nobody registered loads nothing and shows no box.
    EXPECT_EQ(forms.Load(QStringLiteral("frmNobody")), nullptr);
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

TEST_F(FormRegistryTest, UnloadOfAHiddenWindowDeletesIt)
{
    RegisterFake(QStringLiteral("FrmPrdSelect"));
    QPointer<QWidget> picker = forms.Load(QStringLiteral("FrmPrdSelect"));
    ASSERT_FALSE(picker.isNull());
    EXPECT_TRUE(forms.Unload(QStringLiteral("FrmPrdSelect")));
    EXPECT_TRUE(picker.isNull());
    EXPECT_TRUE(forms.Unload(QStringLiteral("FrmPrdSelect")));
}

TEST_F(FormRegistryTest, TypedMembersAndMethodArgumentsAreConverted)
{
    TypedForm* form = nullptr;
    forms.Register(QStringLiteral("FrmTyped"), [&] { return form = new TypedForm; });
    shell::OpenRequest request(QStringLiteral("FrmTyped"));
    request.member("intLocalDocId", QStringLiteral("210"))
        .call("SalOrPur", {QStringLiteral("2"), 1})
        .callAfterShow("Remember", {QStringLiteral("shown")});
    QWidget* shown = forms.Open(request);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(shown, form);
    EXPECT_EQ(form->intLocalDocId, 210);
    EXPECT_EQ(form->calls, QStringList({"2/1", "shown"}));
    // The form's name is its object name unless the form set one.
    EXPECT_EQ(form->objectName(), QStringLiteral("FrmTyped"));
}

// A request naming a member the form does not declare, a method it does not have or a control
// it lacks is refused with one box; a window made for it does not stay.
TEST_F(FormRegistryTest, RequestsTheFormCannotTakeAreRefusedWithABox)
{
    QList<QPointer<TypedForm>> madeTyped;
    forms.Register(QStringLiteral("FrmTyped"), [&] {
        auto* f = new TypedForm;
        madeTyped << f;
        return f;
    });
    struct Case {
        const char* what;
        shell::OpenRequest request;
        const char* box;
    };
    const shell::OpenRequest base(QStringLiteral("FrmTyped"), shell::OpenMode::New);
    const Case cases[] = {
        {"undeclared member", shell::OpenRequest(base).member("intLocalDocID", 210),
         "The window FrmTyped cannot take \"intLocalDocID\": it declares no such member."},
        {"value the member does not take", shell::OpenRequest(base).member("intLocalDocId", QStringLiteral("two")),
         "The window FrmTyped cannot take \"intLocalDocId\": its member does not take the value two."},
        {"method not there", shell::OpenRequest(base).member("intLocalDocId", 1).call("FormDef"),
         "The window FrmTyped cannot take \"FormDef\": it has no such method taking 0 argument(s)."},
        {"wrong argument count", shell::OpenRequest(base).call("SalOrPur", {1}),
         "The window FrmTyped cannot take \"SalOrPur\": it has no such method taking 1 argument(s)."},
        {"method after show", shell::OpenRequest(base).callAfterShow("Forget", {QStringLiteral("x")}),
         "The window FrmTyped cannot take \"Forget\": it has no such method taking 1 argument(s)."},
        {"control not there", shell::OpenRequest(base).childText("optSal", QStringLiteral("Sales")),
         "The window FrmTyped cannot take \"optSal\": it has no such control with a text."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        boxes.Clear();
        boxes.AnswerDefault();
        EXPECT_EQ(forms.Open(c.request), nullptr);
        ASSERT_EQ(boxes.boxes().size(), 1);
        EXPECT_EQ(boxes.Last().text, QString::fromLatin1(c.box));
        EXPECT_EQ(boxes.Last().title, QStringLiteral("Hand-over to a window"));
        EXPECT_EQ(boxes.Last().icon, int(ui::vbCritical));
        // The meta-object check finds the same fault without opening anything, except for
        // a control, which exists only once the window is there.
        if (c.request.steps.empty() || c.request.steps.front().kind != shell::FormStep::Kind::ChildText) {
            EXPECT_EQ(forms.CheckRequest(c.request), QString::fromLatin1(c.box));
        }
    }
    FlushDeletes();
    for (const QPointer<TypedForm>& f : madeTyped)
        EXPECT_TRUE(f.isNull()) << "no window is left of a refused request";
    EXPECT_TRUE(area->subWindowList().isEmpty());

    // A single window that is open keeps itself when a request is refused.
    QWidget* open = forms.Open(shell::OpenRequest(QStringLiteral("FrmTyped")).member("intLocalDocId", 5));
    ASSERT_NE(open, nullptr);
    boxes.Expect(QStringLiteral("The window FrmTyped cannot take \"lngNone\": it declares no such member."));
    EXPECT_EQ(forms.Open(shell::OpenRequest(QStringLiteral("FrmTyped")).member("lngNone", 1)), nullptr);
    EXPECT_EQ(forms.Instance(QStringLiteral("FrmTyped")), open);
    EXPECT_EQ(qobject_cast<TypedForm*>(open)->intLocalDocId, 5);
    EXPECT_EQ(forms.CheckRequest(shell::OpenRequest(QStringLiteral("FrmTyped")).member("intLocalDocId", 7)),
              QString());
}

TEST_F(FormRegistryTest, UnregisteredFormShowsTheBoxAndRegisteringLaterWorks)
{
    boxes.AnswerDefault();
    EXPECT_EQ(forms.Open(shell::OpenRequest(QStringLiteral("frmLater"))), nullptr);
    EXPECT_EQ(boxes.Texts(), QStringList{"This window is not available in this version."});
    RegisterFake(QStringLiteral("frmLater"));
    EXPECT_NE(forms.Open(shell::OpenRequest(QStringLiteral("frmLater"))), nullptr);
    forms.Unregister(QStringLiteral("frmLater"));
    EXPECT_FALSE(forms.IsRegistered(QStringLiteral("frmLater")));
    EXPECT_EQ(boxes.boxes().size(), 1);
}

TEST(NoCompanyInSystemTest, LooksForACompanyRowInTheSystemDatabase)
{
    App::resetState();
    EXPECT_FALSE(shell::NoCompanyInSystem()) << "no system database open: the selection reports it";

    QTemporaryDir dir;
    db::Connection& cn = App::state().cnSystem;
    cn.Open(dir.filePath(QStringLiteral("QNSYSDB.MDB")), true);
    EXPECT_FALSE(shell::NoCompanyInSystem()) << "a failing query is not taken for an empty system";
    cn.Execute(QStringLiteral("Create Table NewMst (NewId Integer, NewName Text)"));
    EXPECT_TRUE(shell::NoCompanyInSystem());
    cn.Execute(QStringLiteral("Insert Into NewMst (NewId, NewName) Values (?, ?)"), {1, QStringLiteral("Firm")});
    EXPECT_FALSE(shell::NoCompanyInSystem());
    App::resetState();
}

} // namespace

#include "menu_forms_test.moc"
