#pragma once
// The company's users (UserMst) and their menu rights (UserRights) in the security file,
// kept without any window: the user list, the checks and save of one user, the delete, and
// the rights tree built from the main window's menus with its check rules and its save.
// Passwords are stored only as salted hashes and are never read back for display.

#include "lib/Result.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

class QWidget;

namespace db {
class Connection;
}

namespace shell {

struct UserRow {
    std::int32_t id = 0;
    QString name;
    QString shortName;
    QString code;
};

// The company's users by name. Throws db::DbError.
std::vector<UserRow> ReadUserList(db::Connection& sec, std::int16_t newId);
// One user; nullopt when the row is gone. Throws db::DbError.
std::optional<UserRow> ReadUser(db::Connection& sec, std::int32_t id);

struct UserEntry {
    std::int32_t id = 0;    // 0: a new user
    QString name, shortName, code;
    // A new user gets the password typed (empty included). When an existing user is edited
    // and both boxes are empty the stored password stays.
    QString password, confirm;
};

// Why a user entry is refused (the refusal carries its box and the entry dialog's box that
// takes the focus).
enum class UserRefused { None, NameEmpty, NameTaken, CodeTaken, ShortNameTaken, PasswordsDiffer, UserGone };

// Only the name-taken test (the name box runs it when the user leaves it).
lib::Result<> CheckUserName(db::Connection& sec, std::int32_t id, const QString& name);
// Every check of the save, in order: empty name, name, code and short name taken (trimmed,
// case-blind, the edited user left out), password and confirmation different.
lib::Result<> CheckUser(db::Connection& sec, const UserEntry& entry);

// Checks and writes the user in one transaction; returns the user's id after the commit.
// Refused with nothing written: the checks' refusals, and UserGone ("Some body else has
// deleted this record.") when the edited user was deleted meanwhile. Throws db::DbError
// after rolling back.
lib::Result<std::int32_t> SaveUser(db::Connection& sec, const UserEntry& entry, std::int16_t newId);

// Deletes the user and every rights row of the user in one transaction, so a later user
// that gets the same id starts without rights. Throws db::DbError after rolling back.
void DeleteUser(db::Connection& sec, std::int32_t id);

// --- menu rights --------------------------------------------------------------------------

// A menu caption as the rights tree lists it: access-key "&" dropped, "&&" read as "&".
QString CleanMenuCaption(const QString& caption);

struct RightsNode {
    QString key;     // control name; "M" for the root
    QString text;    // caption without access keys
    QString tag;     // the text of the top-level menu an item belongs to
    int parent = -1;
    std::vector<int> children;
};

// The tree of the main window's menus that rights are given for: the root "MainMenu", each
// top-level menu whose name ends in "0", each item or submenu whose name ends in "1" to "5"
// (the digit is its depth: it hangs under the latest item one level up), and each control
// whose name ends in "X" under the root. The toolbar is never listed.
class RightsTree {
public:
    static RightsTree FromWindow(const QWidget* mainWindow);

    const std::vector<RightsNode>& nodes() const { return nodes_; }
    int size() const { return int(nodes_.size()); }
    int find(const QString& key) const;      // -1 when absent
    bool checked(int index) const { return checked_[index]; }

    // The user ticks or clears a node's box; the rules then set the others:
    //  1. every node whose tag equals the node's text takes its state (a top-level menu's items);
    //  2. every ancestor up to the root becomes checked, whether the click checked or cleared;
    //  3. a node other than the root with one to five children passes its state to them;
    //  4. the root passes its state to every node.
    void Click(int index, bool state);

    // Checks exactly the nodes whose key is among the keys (the rows saved).
    void SetChecked(const QSet<QString>& keys);
    void ClearAll();
    // The checked nodes' keys, parents before their children, in menu order.
    QStringList CheckedKeys() const;

private:
    int add(const QString& key, const QString& text, const QString& tag, int parent);
    void preorder(int index, std::vector<int>& out) const;
    std::vector<RightsNode> nodes_;
    std::vector<bool> checked_;
};

// The menu names of the user's rights rows saved under secCd. Throws db::DbError.
QSet<QString> ReadUserRights(db::Connection& sec, std::int32_t userId, const QString& secCd, std::int16_t newId);

// Replaces the user's rights rows under secCd by one row per key and, when newPassword is
// given, sets the user's password, all in one transaction. A user deleted meanwhile gets
// nothing written (refused UserGone). Throws db::DbError after rolling back.
lib::Result<> SaveUserRights(db::Connection& sec, std::int16_t newId, std::int32_t userId, const QString& secCd,
                             const QStringList& keys, const std::optional<QString>& newPassword = std::nullopt);

} // namespace shell
