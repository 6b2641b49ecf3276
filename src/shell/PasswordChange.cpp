/*
 * Checks and stores new passwords for three cases: the built-in user, a company user and a
 * company's edit/delete password. A Validate function compares the old password with the stored
 * hash and then passes the new one to checkNew, without writing anything. The matching Save
 * function hashes and writes in one transaction, and checks neither the old password nor the
 * length, so validation has to succeed first. Database errors are caught on both paths and come
 * back as refusals.
 */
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

lib::Refusal refused(PwdRefused reason, const QString& text)
{
    return lib::Refuse(reason, text, changeTitle(), ui::vbCritical);
}

lib::Refusal wrongOld(bool criticalBox)
{
    const QString text = QStringLiteral("Old password is incorrect.\r\nPasswords are case sensitive.");
    return criticalBox ? refused(PwdRefused::WrongOld, text) : lib::Refuse(PwdRefused::WrongOld, text, QString(), 0);
}

lib::Refusal dbError(const db::DbError& e, const QString& title)
{
    // The box text joins number and description, as in "3021 The user is no longer in the user
    // list."
    lib::Refusal r =
        lib::Refuse(PwdRefused::Error, QString::number(e.number()) + QLatin1Char(' ') + e.description(), title, 0);
    // The error itself travels along too, so a caller can use its parts without taking the text
    // apart.
    r.error = lib::LibError::From(e);
    return r;
}

// The checks after the old password: the confirmation, then the length.
lib::Result<> checkNew(const QString& newPass, const QString& confirmPass, bool trimmed, int maxLength)
{
    const QString pw = trimmed ? newPass.trimmed() : newPass;
    const QString conf = trimmed ? confirmPass.trimmed() : confirmPass;
    // Tested before the length, so a pair that differs and is also too long is reported as not the
    // same.
    if (pw != conf)
        return refused(PwdRefused::NotSame, QStringLiteral("New Password and Confirm New Password are not same."));
    // A password of exactly maxLength passes: for a company user 20 characters are taken and 21
    // refused.
    if (pw.size() > maxLength)
        return refused(PwdRefused::TooLong, QStringLiteral("The new password is too long: it can have at most %1 "
                                                           "characters.\r\nThe password has not been changed.")
                                                .arg(maxLength));
    return {};
}

// Runs the write in one transaction on cn; ok only after the commit.
template <class Write>
lib::Result<> saveInTransaction(db::Connection& cn, Write&& write)
{
    try {
        db::Transaction tr(cn);
        // An exception from write skips the commit and becomes a "Save Error" refusal. The callers
        // rely on this when they throw for a row that has gone.
        write();
        tr.Commit();
    } catch (const db::DbError& e) {
        return dbError(e, QStringLiteral("Save Error"));
    }
    return {};
}

} // namespace

lib::Result<> ValidatePwdChange(std::int32_t userId, const QString& oldPass, const QString& newPass,
                           const QString& confirmPass)
{
    lib::AppState& s = App::state();
    const bool su = userId == -1;
    try {
        if (su) {
            auto rs = s.cnSystem.OpenRecordset(QStringLiteral("select usPass from QNCompSettings"));
            // Without a settings row the stored text is a null string, and VerifyPassword decides
            // whether the old password matches it.
            const QString stored = rs.EOF_() ? QString() : rs[0].toString().trimmed();
            if (!sys::VerifyPassword(stored, oldPass.trimmed()))
                return wrongOld(false);
        } else {
            // The throwing form is needed here: a failed read has to reach the catch below and
            // show as a validation error, not as a wrong old password.
            const QString stored =
                lib::GetScalarOrThrow(s.cnSecurity, QStringLiteral("select UserPass from usermst where UserId = ?"),
                                      {userId})
                    .toString();
            if (!sys::VerifyPassword(stored, oldPass))
                return wrongOld(true);
        }
    } catch (const db::DbError& e) {
        return dbError(e, QStringLiteral("Validation error"));
    }
    // Reached only when the old password was right. su selects both the trimming and the limit, 50
    // for the built-in user and 20 for a company user.
    return checkNew(newPass, confirmPass, su, su ? kSuPassMaxLen : kUserPassMaxLen);
}

lib::Result<> ValidateEdtDelPwd(std::int32_t newId, const QString& oldPass, const QString& newPass,
                           const QString& confirmPass)
{
    lib::AppState& s = App::state();
    try {
        // Compared the way the gate compares: no password takes only the empty text.
        if (!EdtDelPasswordMatchesOrThrow(s.cnSystem, newId, oldPass))
            return wrongOld(false);
    } catch (const db::DbError& e) {
        return dbError(e, QStringLiteral("Validation error"));
    }
    return checkNew(newPass, confirmPass, false, kEdtDelPassMaxLen);
}

lib::Result<> SaveSuPwd(const QString& newPass)
{
    db::Connection& cn = App::state().cnSystem;
    // Trimmed just as checkNew trimmed it, so the text that was checked is the text that is
    // hashed: " abc " is stored as the hash of "abc".
    const QString hash = sys::HashPassword(newPass.trimmed());
    return saveInTransaction(cn, [&] {
        // The table is used as a single settings row, hence no where clause. An update that
        // changes 0 rows means there is no row yet, and one is inserted in the same transaction.
        if (cn.Execute(QStringLiteral("update QNCompSettings set usPass = ?"), {hash}) == 0)
            cn.Execute(QStringLiteral("insert into QNCompSettings (usPass) values (?)"), {hash});
    });
}

lib::Result<> SaveUserPwd(std::int32_t userId, const QString& newPass)
{
    db::Connection& cn = App::state().cnSecurity;
    const QString hash = sys::HashPassword(newPass);
    return saveInTransaction(cn, [&] {
        // Zero changed rows means the user was removed after the check. Throwing inside the write
        // keeps the commit from running and turns this into a refusal.
        if (cn.Execute(QStringLiteral("update UserMst set UserPass = ? where UserId = ?"), {hash, userId}) == 0)
            throw db::DbError(kErrNoCurrentRow, QStringLiteral("The user is no longer in the user list."), 0,
                              QStringLiteral("Change Password"));
    });
}

lib::Result<> SaveEdtDelPwd(std::int32_t newId, const QString& newPass)
{
    db::Connection& cn = App::state().cnSystem;
    // No password is kept as the empty text, as for a new company.
    const QString stored = newPass.isEmpty() ? QString() : sys::HashPassword(newPass);
    return saveInTransaction(cn, [&] {
        // The same zero-row rule as in SaveUserPwd, here for a company removed from NewMst in the
        // meantime.
        if (cn.Execute(QStringLiteral("update NewMst set EdtDelPass = ? where NewId = ?"), {stored, newId}) == 0)
            throw db::DbError(kErrNoCurrentRow, QStringLiteral("The company is no longer in the company list."), 0,
                              QStringLiteral("Change Password"));
    });
}

} // namespace shell
