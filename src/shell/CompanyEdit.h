#pragma once
// Reading and saving a company's details and type, without a window.

#include "lib/Result.h"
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

// The box of a company that has no row.
inline constexpr const char* kNoCompanyText =
    "Not found any company defined till now, Please create the firm and then proceed.";
inline constexpr const char* kNoCompanyTitle = "First message";

// Why a company edit is refused.
enum class EditRefusal { None, NoType, NoCompany, Failed };

// Saves the details and the type in one transaction. The edit/delete password and every
// other preference stay as they are. Refused, with nothing written: NoType for a type other
// than 1 to 3 ("Please select company type. Data not saved"); NoCompany when the company has
// no row (kNoCompanyText); Failed on a database error ("(Saving) <description> <number>
// <source>" under "Informative message").
lib::Result<> SaveCompanyEdit(db::Connection& cnSystem, std::int16_t newId, const CompanyDetails& details,
                              int companyType);

} // namespace shell
