#pragma once
// Bye-down account definitions (ActDef1, company master file): the company's own bye-down
// account (type "1", an expense account) and, per account of a group, the account its
// bye-down amounts go to (type "2"). At most one row of each per company (and account).

#include "lib/Result.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace db {
class Connection;
}

namespace billwise {

// An account or group as the window lists it.
struct NamedId {
    std::int32_t id = 0;
    QString code;
    QString name;
};

// Group types whose accounts have bye-down accounts, and the types of the accounts offered.
inline const QStringList kByDnGroupTypes{"ASST", "LIAB", "EMPY", "PERS"};
inline const QStringList kByDnAccountTypes{"INCO", "ASST", "EXPN", "LIAB"};
inline const QStringList kOwnByDnTypes{"EXPN"};

// The company's groups of the types, by name; the accounts of one group, by name; the accounts
// whose group has one of the types, by name. Throw db::DbError.
std::vector<NamedId> GroupsOfTypes(db::Connection& master, std::int32_t newId, const QStringList& types);
std::vector<NamedId> AccountsOfGroup(db::Connection& master, std::int32_t newId, std::int32_t grpId);
std::vector<NamedId> AccountsOfTypes(db::Connection& master, std::int32_t newId, const QStringList& types);

// A group of the types by code or name (trimmed, any case). Throw db::DbError.
std::optional<NamedId> GroupByCode(db::Connection& master, std::int32_t newId, const QStringList& types,
                                   const QString& code);
std::optional<NamedId> GroupByName(db::Connection& master, std::int32_t newId, const QStringList& types,
                                   const QString& name);

// An account by code or name, and whether its group has one of the types. Throw db::DbError.
struct FoundAccount {
    NamedId account;
    bool ofTypes = false;
};
std::optional<FoundAccount> FindAccount(db::Connection& master, std::int32_t newId, bool byCode, const QString& text,
                                        const QStringList& types);
NamedId AccountById(db::Connection& master, std::int32_t actId);

// The stored definitions: the own bye-down account (0 when none), an account's bye-down
// account (0 when none), and the account of the latest per-account definition. Throw db::DbError.
std::int32_t OwnByDnAccount(db::Connection& master, std::int32_t newId);
std::int32_t ByDnAccountOf(db::Connection& master, std::int32_t newId, std::int32_t supActId);
struct ByDnDef {
    std::int32_t supActId = 0;
    std::int32_t byDnActId = 0;
};
std::optional<ByDnDef> LatestByDnDef(db::Connection& master, std::int32_t newId);

// Saves (adds or replaces) a definition, one transaction on the master file; a database error
// rolls it back and throws db::DbError.
void SaveByDnDef(db::Connection& master, std::int32_t newId, std::int32_t supActId, std::int32_t byDnActId);
void SaveOwnByDn(db::Connection& master, std::int32_t newId, std::int32_t byDnActId);

} // namespace billwise
