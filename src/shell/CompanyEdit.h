#pragma once
// Reading and saving a company's details and type, without a window.

#include "shell/CompanyCreation.h"

#include <QString>
#include <cstdint>
#include <optional>

namespace db {
class Connection;
class DbError;
}

namespace shell {

struct CompanyRecord {
    CompanyDetails details;
    QString NewRes1;      // the preference string as stored ("" for Null)
    int companyType = 0;  // the digit at position 10 of NewRes1 when it is 1 to 3, else 0
};

// The company's row of NewMst; nullopt when it has none. Null columns read as "".
// Throws db::DbError.
std::optional<CompanyRecord> LoadCompanyRecord(db::Connection& cnSystem, std::int16_t newId);

// The preference string with the company type at position 10: the other positions keep their
// values; a string shorter than nine characters is first filled up with "0", the value every
// preference starts with.
QString Res1WithCompanyType(const QString& res1, int companyType);

enum class EditStatus { Ok, NoType, NoCompany, Failed };

struct EditResult {
    EditStatus status = EditStatus::Failed;
    std::int32_t errNumber = 0;
    QString errDescription, errSource;
    bool ok() const { return status == EditStatus::Ok; }
};

// Saves the details and the type in one transaction. The edit/delete password and every
// other preference stay as they are. NoType for a type other than 1 to 3; NoCompany when the
// company has no row (nothing is written).
EditResult SaveCompanyEdit(db::Connection& cnSystem, std::int16_t newId, const CompanyDetails& details,
                           int companyType);

} // namespace shell
