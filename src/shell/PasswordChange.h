#pragma once
// Changing passwords: the login password of the logged-in user (the built-in user "su" or a
// company user) and the company's edit/delete password. Every password is stored only as a
// salted hash, in the form its check compares:
//   "su"           trimmed (the login trims the name and the password),
//   company user   exactly as typed (the login compares it as typed),
//   edit/delete    exactly as typed (the gate compares it as typed); no password = empty.

#include "lib/Result.h"

#include <QString>
#include <cstdint>

namespace shell {

// Longest password each one takes; a longer one is refused, never cut.
inline constexpr int kSuPassMaxLen = 50;
inline constexpr int kUserPassMaxLen = 20;
inline constexpr int kEdtDelPassMaxLen = 15;

// Why a password change is refused; each refusal carries its box.
enum class PwdRefused {
    None,
    WrongOld,       // the old password does not match the stored one
    NotSame,        // the confirmation differs from the new password
    TooLong,        // the new password is longer than its store takes
    Error,          // the stored password could not be read, or the save failed
};

// Checks a login password change of userId (-1 = "su", above 0 = a company user of the
// company open). For "su" the old password and the confirmation compare trimmed; for a company
// user exactly as typed. Reads cnSystem or cnSecurity of the program state. The wrong-old-
// password box carries the critical icon and the title "Change Password" only for a company
// user.
lib::Result<> ValidatePwdChange(std::int32_t userId, const QString& oldPass, const QString& newPass,
                           const QString& confirmPass);

// Checks a change of company newId's edit/delete password; all three compare exactly as typed.
// Reads cnSystem.
lib::Result<> ValidateEdtDelPwd(std::int32_t newId, const QString& oldPass, const QString& newPass,
                           const QString& confirmPass);

// Each save is one transaction; ok only once it has committed. A row that is not there (the
// company or user removed meanwhile) fails the save instead of changing nothing silently. A
// failed save is refused (Error) with its number and description under "Save Error".
lib::Result<> SaveSuPwd(const QString& newPass);
lib::Result<> SaveUserPwd(std::int32_t userId, const QString& newPass);
lib::Result<> SaveEdtDelPwd(std::int32_t newId, const QString& newPass);

} // namespace shell
