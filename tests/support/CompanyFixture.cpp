/*
 * Builds company folders for tests by running the program's own company creation, and adds users
 * and passwords with direct SQL on the folder's databases. MakeCompany is the cached way in: it
 * runs CreateCompany on a copy of the folder, under a key made from the parameters and the
 * folder's files, then brings the caller's folder to the recorded result. The functions that touch
 * a database open a connection of their own for the length of the call, and a refused creation
 * throws.
 */
#include "support/CompanyFixture.h"

#include "platform/db/Connection.h"
#include "platform/sys/PasswordHash.h"
#include "shell/CompanyCreation.h"
#include "support/FolderCache.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <string>
#include <stdexcept>

namespace testsupport {

namespace {

QByteArray ReadAll(const QString& file)
{
    // A file that cannot be opened gives the same empty array as an empty file, so MakeCompany
    // tests for existence before it compares contents.
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteAll(const QString& file, const QByteArray& data)
{
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(data) != data.size())
        throw std::runtime_error("cannot write " + file.toStdString());
}

[[noreturn]] void creationFailed(const char* what, const lib::Result<shell::CreatedCompany>& r)
{
    // Call this only with a result that is not ok, since it reads the refusal.
    throw std::runtime_error(std::string(what) + " refused (" + std::to_string(r.refusal().reason) + "): " +
                             r.refusal().text.toStdString());
}

} // namespace

QString AddYear(const QString& folder, std::int16_t newId, std::int16_t oldId, const QDate& from, const QDate& to)
{
    db::Connection cnSys;
    cnSys.Open(folder + QStringLiteral("/QNSYSDB.MDB"));
    shell::CompanyCreation creation(cnSys, folder);
    // The creation takes the dates before oldId, unlike this function's own parameters.
    const auto r = creation.AddYear(newId, from, to, oldId);
    if (!r.ok())
        creationFailed("Adding a year", r);
    return r->yearFile;
}

QString CreateCompany(const QString& folder, const CompanyParams& params)
{
    db::Connection cnSys;
    cnSys.Open(folder + QStringLiteral("/QNSYSDB.MDB"));
    shell::NewCompany company;
    company.details.NewName = params.name;
    company.details.NewAdd1 = QStringLiteral("1 Market Road");
    company.details.NewCity = QStringLiteral("Pune");
    company.companyType = 3;
    company.from = params.from;
    company.to = params.to;
    company.newId = params.newId;
    company.oldId = params.oldId;
    shell::CompanyCreation creation(cnSys, folder);
    const auto r = creation.Create(company);
    if (!r.ok())
        creationFailed("Company creation", r);
    // The preference string the test asks for, in place of the new company's own.
    cnSys.Execute(QStringLiteral("update NewMst set NewRes1 = ? where NewId = ?"), {params.res1, params.newId});
    return r->yearFile;
}

QString MakeCompany(const QString& folder, const CompanyParams& params)
{
    // The entry holds the folder as the creation left it, the names of the files it made or
    // changed, and the year file's name.
    QCryptographicHash key(QCryptographicHash::Sha1);
    // One arg call fills in all four strings, so a name that itself holds "%5" is left as it is.
    key.addData(QStringLiteral("%1|%2|%3|%4|%5|%6")
                    .arg(params.newId)
                    .arg(params.oldId)
                    .arg(params.name, params.from.toString(Qt::ISODate), params.to.toString(Qt::ISODate), params.res1)
                    .toUtf8());
    // The starting files are part of the key because creation builds on them: the same parameters
    // over other files need another entry.
    key.addData(DigestOfFiles(folder));
    const QString entry = CachedFolder(QStringLiteral("company-") + QString::fromLatin1(key.result().toHex()),
                                       [&folder, &params](const QString& work) {
        const QString made = work + QStringLiteral("/files");
        QDir().mkpath(made);
        CopyFiles(folder, made, FilesIn(folder));
        const QString yearFile = CreateCompany(made, params);
        QStringList changed;
        // A file is recorded when it is new or its bytes differ: from A and B, a creation that
        // rewrites B and adds C records B and C, and A is not copied back.
        for (const QString& name : FilesIn(made)) {
            const QString before = folder + QLatin1Char('/') + name;
            if (!QFileInfo::exists(before) || ReadAll(made + QLatin1Char('/') + name) != ReadAll(before))
                changed << name;
        }
        WriteAll(work + QStringLiteral("/changed"), changed.join(QLatin1Char('\n')).toUtf8());
        WriteAll(work + QStringLiteral("/year"), yearFile.toUtf8());
    });
    const QString made = entry + QStringLiteral("/files");
    // The list of changed files cannot name a file the creation removed, so whatever the entry
    // lacks is deleted from the folder here.
    const QStringList kept = FilesIn(made);
    for (const QString& name : FilesIn(folder))
        if (!kept.contains(name))
            QFile::remove(folder + QLatin1Char('/') + name);
    const QString changed = QString::fromUtf8(ReadAll(entry + QStringLiteral("/changed")));
    // Skipping empty parts makes an empty list copy nothing, where a plain split would give one
    // empty name.
    CopyFiles(made, folder, changed.split(QLatin1Char('\n'), Qt::SkipEmptyParts));
    return QString::fromUtf8(ReadAll(entry + QStringLiteral("/year")));
}

void AddUser(const QString& folder, std::int16_t newId, std::int16_t userId, const QString& name,
             const QString& password, const std::vector<std::pair<QString, bool>>& rights, const QString& secCd)
{
    db::Connection sec;
    // Users go into the company's own file, S2.sdb for newId 2.
    sec.Open(folder + QStringLiteral("/S%1.sdb").arg(newId));
    sec.Execute(QStringLiteral("insert into UserMst (UserId, NewId, UserName, UserPass) values (?, ?, ?, ?)"),
                {userId, newId, name, sys::HashPassword(password)});
    for (const auto& [menu, right] : rights) {
        // Read again for each right, so every insert sees the one before: 1 in an empty table, 8
        // after a highest id of 7.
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
    // Without a where clause, every row gets the same hash.
    cnSys.Execute(QStringLiteral("update QNCompSettings set usPass = ?"), {sys::HashPassword(password)});
}

} // namespace testsupport
