#include "shell/PasswordChange.h"

#include "lib/AppState.h"
#include "lib/LibFun01.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"
#include "platform/sys/PasswordHash.h"
#include "platform/ui/MsgBox.h"
#include "shell/frmEdtDelPass.h"

namespace shell {

namespace {

// The error number a recordset update gives when its row has gone.
constexpr std::int32_t kErrNoCurrentRow = 3021;

const QString& changeTitle()
{
    static const QString t = QStringLiteral("Change Password");
    return t;
}

PwdCheck failedWith(PwdCheck::Outcome outcome)
{
    PwdCheck c;
    c.outcome = outcome;
    return c;
}

PwdCheck errorCheck(const db::DbError& e)
{
    PwdCheck c;
    c.outcome = PwdCheck::Error;
    c.errNumber = e.number();
    c.errDescription = e.description();
    return c;
}

// The checks after the old password: the confirmation, then the length.
PwdCheck checkNew(const QString& newPass, const QString& confirmPass, bool trimmed, int maxLength)
{
    const QString pw = trimmed ? newPass.trimmed() : newPass;
    const QString conf = trimmed ? confirmPass.trimmed() : confirmPass;
    if (pw != conf)
        return failedWith(PwdCheck::NotSame);
    if (pw.size() > maxLength) {
        PwdCheck c = failedWith(PwdCheck::TooLong);
        c.maxLength = maxLength;
        return c;
    }
    return {};
}

// Runs the write in one transaction on cn; ok only after the commit.
template <class Write>
PwdSave saveInTransaction(db::Connection& cn, Write&& write)
{
    PwdSave r;
    try {
        db::Transaction tr(cn);
        write();
        tr.Commit();
        r.ok = true;
    } catch (const db::DbError& e) {
        r.errNumber = e.number();
        r.errDescription = e.description();
    }
    return r;
}

} // namespace

PwdCheck ValidatePwdChange(std::int32_t userId, const QString& oldPass, const QString& newPass,
                           const QString& confirmPass)
{
    lib::AppState& s = App::state();
    const bool su = userId == -1;
    try {
        if (su) {
            auto rs = s.cnSystem.OpenRecordset(QStringLiteral("select usPass from QNCompSettings"));
            const QString stored = rs.EOF_() ? QString() : rs[0].toString().trimmed();
            if (!sys::VerifyPassword(stored, oldPass.trimmed()))
                return failedWith(PwdCheck::WrongOld);
        } else {
            const QString stored =
                lib::GetScalarOrThrow(s.cnSecurity, QStringLiteral("select UserPass from usermst where UserId = ?"),
                                      {userId})
                    .toString();
            if (!sys::VerifyPassword(stored, oldPass))
                return failedWith(PwdCheck::WrongOld);
        }
    } catch (const db::DbError& e) {
        return errorCheck(e);
    }
    return checkNew(newPass, confirmPass, su, su ? kSuPassMaxLen : kUserPassMaxLen);
}

PwdCheck ValidateEdtDelPwd(std::int32_t newId, const QString& oldPass, const QString& newPass,
                           const QString& confirmPass)
{
    lib::AppState& s = App::state();
    try {
        // Compared the way the gate compares: no password takes only the empty text.
        if (!EdtDelPasswordMatchesOrThrow(s.cnSystem, newId, oldPass))
            return failedWith(PwdCheck::WrongOld);
    } catch (const db::DbError& e) {
        return errorCheck(e);
    }
    return checkNew(newPass, confirmPass, false, kEdtDelPassMaxLen);
}

PwdSave SaveSuPwd(const QString& newPass)
{
    db::Connection& cn = App::state().cnSystem;
    const QString hash = sys::HashPassword(newPass.trimmed());
    return saveInTransaction(cn, [&] {
        if (cn.Execute(QStringLiteral("update QNCompSettings set usPass = ?"), {hash}) == 0)
            cn.Execute(QStringLiteral("insert into QNCompSettings (usPass) values (?)"), {hash});
    });
}

PwdSave SaveUserPwd(std::int32_t userId, const QString& newPass)
{
    db::Connection& cn = App::state().cnSecurity;
    const QString hash = sys::HashPassword(newPass);
    return saveInTransaction(cn, [&] {
        if (cn.Execute(QStringLiteral("update UserMst set UserPass = ? where UserId = ?"), {hash, userId}) == 0)
            throw db::DbError(kErrNoCurrentRow, QStringLiteral("The user is no longer in the user list."), 0,
                              QStringLiteral("Change Password"));
    });
}

PwdSave SaveEdtDelPwd(std::int32_t newId, const QString& newPass)
{
    db::Connection& cn = App::state().cnSystem;
    // No password is kept as the empty text, as for a new company.
    const QString stored = newPass.isEmpty() ? QString() : sys::HashPassword(newPass);
    return saveInTransaction(cn, [&] {
        if (cn.Execute(QStringLiteral("update NewMst set EdtDelPass = ? where NewId = ?"), {stored, newId}) == 0)
            throw db::DbError(kErrNoCurrentRow, QStringLiteral("The company is no longer in the company list."), 0,
                              QStringLiteral("Change Password"));
    });
}

void ShowPwdCheckBox(const PwdCheck& check, bool criticalOldBox)
{
    switch (check.outcome) {
    case PwdCheck::Ok:
        break;
    case PwdCheck::WrongOld: {
        const QString text = QStringLiteral("Old password is incorrect.\r\nPasswords are case sensitive.");
        if (criticalOldBox)
            ui::MsgBox(text, ui::vbCritical, changeTitle());
        else
            ui::MsgBox(text);
        break;
    }
    case PwdCheck::NotSame:
        ui::MsgBox(QStringLiteral("New Password and Confirm New Password are not same."), ui::vbCritical,
                   changeTitle());
        break;
    case PwdCheck::TooLong:
        ui::MsgBox(QStringLiteral("The new password is too long: it can have at most %1 characters.\r\n"
                                  "The password has not been changed.")
                       .arg(check.maxLength),
                   ui::vbCritical, changeTitle());
        break;
    case PwdCheck::Error:
        ui::MsgBox(QString::number(check.errNumber) + QLatin1Char(' ') + check.errDescription, ui::vbOKOnly,
                   QStringLiteral("Validation error"));
        break;
    }
}

void ShowPwdSaveError(const PwdSave& save)
{
    ui::MsgBox(QString::number(save.errNumber) + QLatin1Char(' ') + save.errDescription, ui::vbOKOnly,
               QStringLiteral("Save Error"));
}

} // namespace shell
