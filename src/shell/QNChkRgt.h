#pragma once
// Menu rights: which controls of the main window a user's rights rows decide, and applying
// those rows.

#include <QString>
#include <cstdint>

class QObject;
class QWidget;

namespace db {
class Connection;
}

namespace shell {

// A menu item, submenu or the toolbar is rights-controlled when its name ends in "X"
// (either case) or in one of the digits 1 to 5.
bool IsRightsControlledName(const QString& name);

// Every menu control and the toolbar become visible and enabled.
void EnableAllMenus(QWidget* form);

// Every rights-controlled control becomes visible and disabled; the user panel shows
// "User: Not log in".
void DisableRightsMenus(QWidget* form);

// Applies the user's rights rows saved under the caption secCd. A user without rows gets
// every rights-controlled control visible and disabled. Throws db::DbError.
void ApplyUserRights(std::int32_t userId, const QString& secCd, db::Connection& security, QWidget* form,
                     std::int32_t newId);

// Sets a rights-controlled control (menu item, submenu or toolbar) of the form by name.
void SetControlState(QWidget* form, const QString& name, bool visible, bool enabled);

} // namespace shell
