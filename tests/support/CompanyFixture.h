#pragma once
// A company with one financial year, made by the program's own company creation (NewMst and
// OldMst rows, the company and year files from the templates, stamped with the ids). Throws
// std::runtime_error when the creation refuses or fails.
//
// The creation runs once per build of the test executable for the same parameters and the
// same files in the folder; every later call copies what it made (see FolderCache.h).

#include <QDate>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <utility>
#include <vector>

namespace testsupport {

struct CompanyParams {
    std::int16_t newId = 1;
    std::int16_t oldId = 1;
    QString name = QStringLiteral("Alpha");
    QDate from = QDate(2010, 4, 1);
    QDate to = QDate(2011, 3, 31);
    QString res1 = QStringLiteral("0000000003");
};

// Makes the company in the program folder; returns the year file's name ("T11.sdb").
QString MakeCompany(const QString& folder, const CompanyParams& params = {});

// The same, always through the company creation itself, never from the cache.
QString CreateCompany(const QString& folder, const CompanyParams& params = {});

// Adds a financial year to an existing company through the program's own year creation.
QString AddYear(const QString& folder, std::int16_t newId, std::int16_t oldId, const QDate& from, const QDate& to);

// Adds a company user with a hashed password and the given rights rows (menu name, right)
// saved under the caption secCd.
void AddUser(const QString& folder, std::int16_t newId, std::int16_t userId, const QString& name,
             const QString& password, const std::vector<std::pair<QString, bool>>& rights = {},
             const QString& secCd = QStringLiteral("Tarvelo Pharma Retail 1.9.96"));

// Sets the built-in user's password (hashed).
void SetSuPassword(const QString& folder, const QString& password);

} // namespace testsupport
