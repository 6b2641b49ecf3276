/*
 * Checks and saves a new edit/delete password for the open company, closing the dialog only when
 * the save succeeds.
 */
#include "shell/frmChnPwdEdt.h"

#include "lib/AppState.h"
#include "platform/ui/MsgBox.h"
#include "shell/PasswordChange.h"

#include <QLineEdit>

namespace shell {

frmChnPwdEdt::frmChnPwdEdt(QWidget* parent)
    : PasswordDialog(QStringLiteral("frmChnPwdEdt"), QStringLiteral("Change Edit/Del Passward"), parent)
{
}

void frmChnPwdEdt::Form_Load()
{
    if (RefuseWithoutLogin())
        return;
    txtUsrName->setReadOnly(true);
    SetLimits(25, 20);
    txtOldPass->setFocus();
}

void frmChnPwdEdt::cmdSave_Click()
{
    // The password belongs to the company and not to the user. The id is read once, so the old
    // password is checked against the same company the new one is saved for.
    const std::int32_t newId = App::state().intNewId;
    const QString newPass = txtNewPass->text();
    const lib::Result<> check = ValidateEdtDelPwd(newId, txtOldPass->text(), newPass, txtConPass->text());
    if (RefuseCheck(check))
        return;
    const lib::Result<> save = SaveEdtDelPwd(newId, newPass);
    if (!save) {
        lib::ShowRefusal(save.refusal());
        return;
    }
    ui::MsgBox(QStringLiteral("Edit/Delete Passward has been changed successfully."));
    close();
}

} // namespace shell
