#include "support/CompanyFixture.h"

#include "platform/db/Connection.h"
#include "platform/sys/PasswordHash.h"
#include "shell/CompanyCreation.h"

#include <string>
#include <stdexcept>

namespace testsupport {

namespace {

[[noreturn]] void creationFailed(const char* what, const lib::Result<shell::CreatedCompany>& r)
{
    throw std::runtime_error(std::string(what) + " refused (" + std::to_string(r.refusal().reason) + "): " +
                             r.refusal().text.toStdString());
}

} // namespace

QString AddYear(const QString& folder, std::int16_t newId, std::int16_t oldId, const QDate& from, const QDate& to)
{
    db::Connection cnSys;
    cnSys.Open(folder + QStringLiteral("/QNSYSDB.MDB"));
    shell::CompanyCreation creation(cnSys, folder);
    const auto r = creation.AddYear(newId, from, to, oldId);
    if (!r.ok())
        creationFailed("Adding a year", r);
    return r->yearFile;
}

QString MakeCompany(const QString& folder, const CompanySpec& spec)
{
    db::Connection cnSys;
    cnSys.Open(folder + QStringLiteral("/QNSYSDB.MDB"));
    shell::NewCompany company;
    company.details.NewName = spec.name;
    company.details.NewAdd1 = QStringLiteral("1 Market Road");
    company.details.NewCity = QStringLiteral("Pune");
    company.companyType = 3;
    company.from = spec.from;
    company.to = spec.to;
    company.newId = spec.newId;
    company.oldId = spec.oldId;
    shell::CompanyCreation creation(cnSys, folder);
    const auto r = creation.Create(company);
    if (!r.ok())
        creationFailed("Company creation", r);
    // The preference string the test asks for, in place of the new company's own.
    cnSys.Execute(QStringLiteral("update NewMst set NewRes1 = ? where NewId = ?"), {spec.res1, spec.newId});
    return r->yearFile;
}

void AddUser(const QString& folder, std::int16_t newId, std::int16_t userId, const QString& name,
             const QString& password, const std::vector<std::pair<QString, bool>>& rights, const QString& secCd)
{
    db::Connection sec;
    sec.Open(folder + QStringLiteral("/S%1.sdb").arg(newId));
    sec.Execute(QStringLiteral("insert into UserMst (UserId, NewId, UserName, UserPass) values (?, ?, ?, ?)"),
                {userId, newId, name, sys::HashPassword(password)});
    for (const auto& [menu, right] : rights) {
        auto next = sec.OpenRecordset(QStringLiteral("select coalesce(max(UserRightsId), 0) + 1 from UserRights"))[0].toInt();
        sec.Execute(QStringLiteral("insert into UserRights (UserRightsId, NewId, UserId, SecCd, MenuName, Rights) "
                                   "values (?, ?, ?, ?, ?, ?)"),
                    {next, newId, userId, secCd, menu, right});
    }
}

void SetSuPassword(const QString& folder, const QString& password)
{
    db::Connection cnSys;
    cnSys.Open(folder + QStringLiteral("/QNSYSDB.MDB"));
    cnSys.Execute(QStringLiteral("update QNCompSettings set usPass = ?"), {sys::HashPassword(password)});
}

} // namespace testsupport
