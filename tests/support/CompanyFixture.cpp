#include "support/CompanyFixture.h"

#include "platform/db/Connection.h"
#include "platform/sys/PasswordHash.h"

#include <QFile>
#include <stdexcept>

namespace testsupport {

namespace {

void copyTemplate(const QString& folder, const char* from, const QString& to)
{
    const QString target = folder + QLatin1Char('/') + to;
    QFile::remove(target);
    if (!QFile::copy(folder + QLatin1Char('/') + QLatin1String(from), target))
        throw std::runtime_error("template copy failed");
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
}

} // namespace

QString AddYear(const QString& folder, std::int16_t newId, std::int16_t oldId, const QDate& from, const QDate& to)
{
    const QString dbName = QStringLiteral("T%1%2.sdb").arg(newId).arg(oldId);
    db::Connection cnSys;
    cnSys.Open(folder + QStringLiteral("/QNSYSDB.MDB"));
    cnSys.Execute(QStringLiteral("insert into OldMst (OldId, NewId, OldFrDt, OldToDt, DbName) values (?, ?, ?, ?, ?)"),
                {oldId, newId, from, to, dbName});
    copyTemplate(folder, "QNDATF.MDB", dbName);
    return dbName;
}

QString MakeCompany(const QString& folder, const CompanySpec& spec)
{
    {
        db::Connection cnSys;
        cnSys.Open(folder + QStringLiteral("/QNSYSDB.MDB"));
        cnSys.Execute(QStringLiteral("insert into NewMst (NewId, NewName, NewAdd1, NewCity, NewRes1) values (?, ?, ?, ?, ?)"),
                    {spec.newId, spec.name, QStringLiteral("1 Market Road"), QStringLiteral("Pune"), spec.res1});
    }
    const QString n = QString::number(spec.newId);
    copyTemplate(folder, "QNDATM1.MDB", QStringLiteral("M") + n + QStringLiteral(".sdb"));
    copyTemplate(folder, "QNDATFR.MDB", QStringLiteral("F") + n + QStringLiteral(".sdb"));
    copyTemplate(folder, "QNDATS.MDB", QStringLiteral("X") + n + QStringLiteral(".sdb"));
    copyTemplate(folder, "QNDATSEC.MDB", QStringLiteral("S") + n + QStringLiteral(".sdb"));
    copyTemplate(folder, "QNDATP.MDB", QStringLiteral("P") + n + QStringLiteral(".sdb"));
    return AddYear(folder, spec.newId, spec.oldId, spec.from, spec.to);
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
