#pragma once
// A company with one financial year, made by the program's own company creation (NewMst and
// OldMst rows, the company and year files from the templates, stamped with the ids). Throws
// std::runtime_error when the creation refuses or fails.

#include <QDate>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <utility>
#include <vector>

namespace testsupport {

struct CompanySpec {
    std::int16_t newId = 1;
    std::int16_t oldId = 1;
    QString name = QStringLiteral("Alpha");
    QDate from = QDate(2010, 4, 1);
    QDate to = QDate(2011, 3, 31);
    QString res1 = QStringLiteral("0000000003");
};

// Returns the year file's name ("T11.sdb").
QString MakeCompany(const QString& folder, const CompanySpec& spec = {});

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
