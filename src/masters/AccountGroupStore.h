#pragma once
// Account groups of a company (ActGrpMst in the company's master file): reading, checking,
// saving and deleting a group, without any window. The group window and its search list
// are thin layers over this.
//
// Ids 1 to 30 are the groups every company's master file starts with; new groups take ids
// from 31 on. Names and codes are unique within the company, compared trimmed and
// case-blind; the empty code counts as a code, so only one group may go without one.

#include "lib/Result.h"

#include <QString>
#include <array>
#include <optional>
#include <vector>

namespace db {
class Connection;
}

namespace masters {

// Highest id of the rows every company's master file starts with (groups and accounts).
inline constexpr int kReservedMaxId = 30;
// Characters the name and code boxes take, and the store keeps.
inline constexpr int kGroupNameLength = 50;
inline constexpr int kGroupCodeLength = 15;

// The group types in the order the type list shows them; the index is the item data.
struct AccountGroupType {
    const char* caption;
    const char* code;
};
const std::array<AccountGroupType, 11>& AccountGroupTypes();
// Index of a type code in AccountGroupTypes() (case-blind), -1 when it is none of them.
int AccountGroupTypeIndex(const QString& code);

struct AccountGroup {
    int id = 0;
    QString name;
    QString code;
    QString type;            // ASST, LIAB, ... ; empty when no type is chosen
    bool trading = false;    // first character of ActGrpExt
    QString ext;             // ActGrpExt as stored (its characters after the first are kept)
};

// Why a group may not be saved or deleted (the refusal carries its box and the group
// window's control that takes the focus).
enum class AccountGroupRefused {
    None, NameEmpty, NameTooLong, NameTaken, CodeTooLong, CodeTaken, NoType, RecordGone, HasAccounts, Reserved
};

class AccountGroupStore {
public:
    AccountGroupStore(db::Connection& master, int newId, int oldId);

    // The id a new group gets: the largest id + 1, at least 31. Throws db::DbError.
    int NextId();

    // The group of that id, nullopt when there is none. Throws db::DbError.
    std::optional<AccountGroup> Load(int id);

    // The company's groups by name. Throws db::DbError.
    std::vector<AccountGroup> List();

    // The first reason the group may not be saved; ok when it may. id 0 is a group
    // not saved yet. Throws db::DbError when a check cannot run.
    lib::Result<> Validate(const AccountGroup& group);

    // Writes the group in one transaction. A new group keeps the id it was given unless
    // another computer has taken it meanwhile: it then takes the next free one, and is
    // checked again. Editing a group that another computer deleted is refused. On a
    // refusal nothing is written; on a database error the transaction is rolled back and
    // db::DbError is thrown. group.id holds the id written.
    lib::Result<> Save(AccountGroup& group, bool newMode);

    // Why the group may not be deleted (accounts under it, then a reserved id); ok when it may.
    lib::Result<> CheckDelete(int id);

    // Deletes the group in one transaction after checking it again; a refusal (the checks
    // above, or the row gone already) deletes nothing. Throws db::DbError.
    lib::Result<> Delete(int id);

private:
    db::Connection& cn_;
    int newId_;
    int oldId_;
};

} // namespace masters
