/*
 * Shows the logged-in user in the password dialog and saves a new password for that user.
 * Form_Load must run first, because it stores the user id that the check and the save both use;
 * the program state is not read again at the save.
 */
#include "shell/frmChangePwd.h"

#include "lib/AppState.h"
#include "platform/ui/MsgBox.h"
#include "shell/PasswordChange.h"

#include <QLineEdit>

namespace shell {

frmChangePwd::frmChangePwd(QWidget* parent)
    : PasswordDialog(QStringLiteral("frmChangePwd"), QStringLiteral("Change Password"), parent)
{
}

void frmChangePwd::Form_Load()
{
    if (RefuseWithoutLogin())
        return;
    lib::AppState& s = App::state();
    userId_ = s.intUserId;
    // The name is shown, never edited: the password changed is always the logged-in user's.
    txtUsrName->setReadOnly(true);
    if (userId_ > 0) {
        SetLimits(25, kUserPassMaxLen);
        try {
            auto rs = s.cnSecurity.OpenRecordset(QStringLiteral("select UserName from UserMst where UserId = ?"),
                                                 {userId_});
            if (!rs.EOF_())
                txtUsrName->setText(rs[0].toString());
        } catch (const db::DbError& e) {
            // A failed lookup only leaves the name box unfilled. The dialog stays usable, since
            // the save goes by userId_ and not by the name shown.
            ui::MsgBox(QString::number(e.number()) + QLatin1Char(' ') + e.description(), ui::vbOKOnly,
                       QStringLiteral("Validation error"));
        }
    } else {
        SetLimits(25, kSuPassMaxLen);
        txtUsrName->setText(QStringLiteral("su"));
    }
    txtOldPass->setFocus();
}

void frmChangePwd::cmdSave_Click()
{
    const QString newPass = txtNewPass->text();
    const lib::Result<> check = ValidatePwdChange(userId_, txtOldPass->text(), newPass, txtConPass->text());
    if (RefuseCheck(check))
        return;
    // The id -1 is the built-in user and has a save of its own; an id such as 7 goes to
    // SaveUserPwd(7, newPass).
    const lib::Result<> save = userId_ == -1 ? SaveSuPwd(newPass) : SaveUserPwd(userId_, newPass);
    if (!save) {
        lib::ShowRefusal(save.refusal());
        return;
    }
    ui::MsgBox(QStringLiteral("Your password has been changed."), ui::vbInformation, QStringLiteral("Change Password"));
    close();
}

} // namespace shell
