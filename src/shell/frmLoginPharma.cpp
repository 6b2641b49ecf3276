/*
 * Logs users in and out. The form hands name and password to LoginCheck, which tries the built-in
 * "su" or the users of the chosen company and records the outcome in App::state(): blnLoggedIn,
 * and intUserId, which is -1 for su, 0 for nobody and otherwise the row's UserId. A company must
 * be chosen before one of its users can log in, because intNewId selects the rows. Log-out goes
 * through UserLogout, which refuses while ChkOpenForms finds other windows; LogOut then also drops
 * the chosen company and year.
 */
#include "shell/frmLoginPharma.h"

#include "lib/AppState.h"
#include "platform/sys/PasswordHash.h"
#include "platform/ui/MsgBox.h"
#include "shell/frame/FormRegistry.h"
#include "shell/MDIPharma.h"
#include "shell/QNChkRgt.h"
#include "shell/SubMainPharma.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>

namespace shell {

namespace {

// Uses the first row of QNCompSettings; with no row su is refused. The typed password is trimmed
// here, whereas a company user's password is checked exactly as typed.
bool checkSuperUser(const QString& password)
{
    lib::AppState& s = App::state();
    auto rs = s.cnSystem2.OpenRecordset(QStringLiteral("select usPass from QNCompSettings"));
    if (rs.EOF_())
        return false;
    return sys::VerifyPassword(rs[0].toString().trimmed(), password.trimmed());
}

// The first user row with this exact name and password; 0 when none.
std::int16_t checkCompanyUser(const QString& userName, const QString& password, bool* noUsers)
{
    lib::AppState& s = App::state();
    auto rs = s.cnSecurity.OpenRecordset(QStringLiteral("select UserId, UserName, UserPass from UserMst where NewId = ?"),
                                         {s.intNewId});
    *noUsers = rs.EOF_();
    for (; !rs.EOF_(); rs.MoveNext()) {
        // Names compare exactly as typed, letter case included.
        if (rs[1].toString() == userName && sys::VerifyPassword(rs[2].toString(), password))
            return std::int16_t(rs[0].toInt());
    }
    return 0;
}

} // namespace

bool LoginCheck(const QString& userName, const QString& password, QWidget* mainWindow, const QString& secCd)
{
    lib::AppState& s = App::state();
    // The previous login is dropped first, so a path that does not succeed ends logged out.
    s.blnLoggedIn = false;
    try {
        // Spaces around the name are ignored but case counts: " su " is the built-in user, while
        // "SU" is looked up among the company's users.
        if (userName.trimmed() == QLatin1String("su")) {
            if (checkSuperUser(password)) {
                EnableAllMenus(mainWindow);
                s.blnLoggedIn = true;
                if (mainWindow)
                    mainWindow->setEnabled(true);
                // -1 keeps su apart from 0, which LogOut takes as nobody logged in.
                s.intUserId = -1;
            }
        } else {
            bool noUsers = false;
            const std::int16_t id = checkCompanyUser(userName, password, &noUsers);
            if (noUsers) {
                ui::MsgBox(QStringLiteral("Not even a single user been defined yet now.!"), ui::vbExclamation,
                           QStringLiteral("Login Message"));
            } else if (id != 0) {
                // Set before the rights are applied. Should that step throw a DbError, the failure
                // branch below puts it back to 0.
                s.intUserId = id;
                ApplyUserRights(id, secCd, s.cnSecurity, mainWindow, s.intNewId);
                s.blnLoggedIn = true;
            }
        }
    } catch (const db::DbError& e) {
        ui::MsgBox(QStringLiteral("The login could not be checked.\r\n") + e.description(), ui::vbCritical,
                   QStringLiteral("Login message"));
        s.blnLoggedIn = false;
    }
    if (!s.blnLoggedIn) {
        ui::MsgBox(QStringLiteral("User name or Password is not correct..!"), ui::vbExclamation,
                   QStringLiteral("Login message"));
        s.intUserId = 0;
    }
    // Has to follow EnableAllMenus and ApplyUserRights, or their menu changes would have the last
    // word over the model's.
    ApplyModel(mainWindow);
    return s.blnLoggedIn;
}

frmLoginPharma::frmLoginPharma(MDIPharma* main) : QDialog(main), main_(main)
{
    setObjectName(QStringLiteral("frmLoginPharma"));
    setWindowTitle(QStringLiteral("Login Tarvelo - Pharma"));
    // Closing deletes the form, but Qt puts the deletion off until the event loop runs, so
    // cmdOK_Click may still use main_ after close().
    setAttribute(Qt::WA_DeleteOnClose);
    resize(395, 201);
    secCd_ = main ? main->windowTitle() : ModelCaption();

    auto* lblUser = new QLabel(QStringLiteral("&User Name:"), this);
    auto* lblPwd = new QLabel(QStringLiteral("&Password:"), this);
    txtUserName = new QLineEdit(this);
    txtUserName->setObjectName(QStringLiteral("txtUserName"));
    txtPassword = new QLineEdit(this);
    txtPassword->setObjectName(QStringLiteral("txtPassword"));
    txtPassword->setEchoMode(QLineEdit::Password);
    lblUser->setBuddy(txtUserName);
    lblPwd->setBuddy(txtPassword);
    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdCancel = new QPushButton(QStringLiteral("&Close"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    // Buttons in a QDialog are auto-default unless told otherwise; with this off, the dialog does
    // not pick either one for the Enter key.
    cmdOK->setAutoDefault(false);
    cmdCancel->setAutoDefault(false);
    picMsg = new QLabel(this);
    picMsg->setObjectName(QStringLiteral("picMsg"));
    picMsg->hide();

    auto* grid = new QGridLayout(this);
    grid->addWidget(lblUser, 0, 0);
    grid->addWidget(txtUserName, 0, 1);
    grid->addWidget(lblPwd, 1, 0);
    grid->addWidget(txtPassword, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    grid->addLayout(buttons, 2, 0, 1, 2);
    grid->addWidget(picMsg, 3, 0, 1, 2);
    setTabOrder(txtUserName, txtPassword);
    setTabOrder(txtPassword, cmdOK);
    setTabOrder(cmdOK, cmdCancel);

    connect(cmdOK, &QPushButton::clicked, this, &frmLoginPharma::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmLoginPharma::cmdCancel_Click);

    txtUserName->setText(QStringLiteral("su"));
}

// A refused login returns with the form still open for another try. After a good one the status
// panel is set, the product forms are loaded and the form closes.
void frmLoginPharma::cmdOK_Click()
{
    const QString user = txtUserName->text();
    if (!LoginCheck(user, txtPassword->text(), main_, secCd_))
        return;
    ui::MsgBox(QStringLiteral("Welcome ") + user, ui::vbInformation, QStringLiteral("Login success."));
    if (main_)
        main_->SetPanel(3, QStringLiteral("User: ") + user);
    picMsg->setText(QStringLiteral(" Please wait working...."));
    picMsg->show();
    // The product picker and the product master are kept loaded, hidden, for quick use.
    for (const char* name : {"FrmPrdSelect", "FrmProductMaster"})
        FormRegistry::global().Load(QString::fromLatin1(name));
    close();
    if (main_) {
        main_->raise();
        main_->activateWindow();
    }
}

void frmLoginPharma::cmdCancel_Click()
{
    close();
}

// The constructor has already filled in "su" as the name, so the focus goes to the password.
// Returns null when the registry gives back no form of this class.
frmLoginPharma* ShowLogin(MDIPharma* main)
{
    auto* login = qobject_cast<frmLoginPharma*>(FormRegistry::global().Open(OpenRequest(QStringLiteral("frmLoginPharma"))));
    if (login) {
        login->raise();
        login->activateWindow();
        login->txtPassword->setFocus();
    }
    return login;
}

bool ChkOpenForms(const QString& formName)
{
    return ChkOpenForms(QStringList{formName});
}

// Collects captions in two passes, since forms inside the MDI area are not top-level widgets and
// dialogs are not in the MDI area. With no caption collected it returns false and shows no box.
bool ChkOpenForms(const QStringList& formNames)
{
    QStringList captions;
    auto consider = [&](QWidget* w) {
        // A window counts while it is open, whether or not the main window is on screen yet.
        if (!w || w->isHidden() || formNames.contains(w->objectName()))
            return;
        captions << w->windowTitle();
    };
    if (MDIPharma* main = MDIPharma::Instance()) {
        // isHidden() tells only whether a widget itself was hidden, so a form inside a hidden
        // frame would still count; that is why the frame is asked first.
        for (QMdiSubWindow* sub : main->mdiArea()->subWindowList())
            // A window its Close only hid (the product tree) is out of the clerk's reach: not open.
            if (!sub->isHidden())
                consider(sub->widget() ? sub->widget() : sub);
    }
    for (QWidget* w : QApplication::topLevelWidgets()) {
        // The main window, tool tips, pop-ups and menus are not windows the user has to close, so
        // they do not block.
        if (qobject_cast<MDIPharma*>(w) || w->windowType() == Qt::ToolTip || w->windowType() == Qt::Popup)
            continue;
        if (!w->isWindow() || w->inherits("QMenu"))
            continue;
        consider(w);
    }
    if (captions.isEmpty())
        return false;
    QString text;
    // One caption to a line: windows "A" and "B" give "A\rB\r" ahead of the message.
    for (const QString& c : captions)
        text += c + QLatin1Char('\r');
    text += QStringLiteral("\rKestrova Detector has detected that the Entry Window(s) or Report(s) listed \r"
                           "above is/are opened. Please close all these opened Window(s)/Report(s) then select \r"
                           "the year you want to work.");
    ui::MsgBox(text, ui::vbInformation, QStringLiteral("Some forms are opened."));
    return true;
}

// The window check comes first, so a refused log-out leaves the login, menus and panel as they
// were. The chosen company and year are not touched here.
bool UserLogout(MDIPharma* main)
{
    lib::AppState& s = App::state();
    const bool formsOpen = ChkOpenForms(main ? main->objectName() : QString());
    if (!formsOpen) {
        s.blnLoggedIn = false;
        s.intUserId = 0;
        if (main) {
            main->setEnabled(true);
            DisableRightsMenus(main);
        }
        InitConstants();
        if (main)
            main->SetPanel(3, QStringLiteral("User: Not log in."));
    }
    // Set on both outcomes, also when the log-out was refused.
    s.frmMdiRef = main;
    return !formsOpen;
}

void LogOut(MDIPharma* main)
{
    lib::AppState& s = App::state();
    if (s.intUserId == 0) {
        ui::MsgBox(QStringLiteral("Nobody is logged in"), ui::vbExclamation);
        return;
    }
    // No is the default button, so a stray Enter keeps the user logged in.
    if (ui::MsgBox(QStringLiteral("Are you sure you want to log out?"), ui::vbQuestion + ui::vbYesNo + ui::vbDefaultButton2,
                   QStringLiteral("Confirmation message.")) != ui::vbYes)
        return;
    if (!UserLogout(main))
        return;
    // Reached only after the log-out went through: while windows are open, the company and year
    // they work on must stay chosen.
    s.intNewId = 0;
    s.intOldId = 0;
    if (main) {
        main->SetPanel(1, QString());
        main->SetPanel(2, QString());
    }
}

} // namespace shell
