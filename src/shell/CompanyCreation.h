#pragma once
// Creating a company with its first financial year, and adding a year to a company, without
// a window. A creation writes the NewMst and OldMst rows of the system database and makes the
// company's files from the templates of the program folder, all or nothing: when any step
// fails, the rows are rolled back, every file it made is removed and every file it would
// have replaced is put back. A creation ended by a crash is finished or undone by the next
// start or creation (CreationFiles.h).
//
//   shell::CompanyCreation make(App::state().cnSystem2, App::state().strAppPath);
//   shell::NewCompany c;
//   c.details.NewName = "Alpha";
//   c.companyType = 3;
//   c.from = QDate(2010, 4, 1); c.to = QDate(2011, 3, 31);
//   lib::Result<shell::CreatedCompany> r = make.Create(c);   // r->newId, r->oldId, r->yearFile

#include "lib/Result.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>

namespace db {
class Connection;
}

namespace shell {

// The company's details as NewMst keeps them; every text is stored as typed.
struct CompanyDetails {
    QString NewName, NewSName, NewAdd1, NewAdd2, NewCity, NewZip, NewState, NewPhone, NewFax, NewEmail,
        NewURL, NewROAdd1, NewROAdd2, NewROCity, NewROZip, EccNo, ExRegNo, ExRange, ExDiv, ExComm, CSTNo, SSTNo;
};

// Company types in the order the type list offers them; the number is the item data and the
// digit at position 10 of NewMst.NewRes1.
struct CompanyTypeItem {
    const char* text;
    int number;
};
inline constexpr CompanyTypeItem kCompanyTypes[] = {{"Super Stockist", 1}, {"Stockist", 2}, {"Retail Shop", 3}};

struct NewCompany {
    CompanyDetails details;
    int companyType = 3;        // 1 Super Stockist, 2 Stockist, 3 Retail Shop
    QDate from, to;             // the first financial year
    // Ids to use instead of the next free ones (Max + 1); 0 = the next free one. A requested
    // id that is already taken refuses the creation.
    std::int16_t newId = 0;
    std::int16_t oldId = 0;
};

// Why a creation is refused; each refusal carries its box.
enum class CreateRefusal {
    None,
    NoName,            // the company name is empty ("Please enter company name.")
    NoType,            // the company type is not 1 to 3
    NoCompany,         // (adding a year) the company has no NewMst row
    EndBeforeStart,    // the period ends before it starts
    PeriodTooLong,     // the period is longer than one year
    NoTemplateList,    // Settings.mdb names no usable company-creation templates
    Failed,            // a step failed; nothing was kept (the database error in `error`)
    NotAYearFile,      // (adding a year) the file chosen to be kept does not open as a year file
};

// What a creation made.
struct CreatedCompany {
    std::int16_t newId = 0;
    std::int16_t oldId = 0;
    QString yearFile;        // bare file name of the year file ("T11.sdb")
    QStringList files;       // every file made, bare names, in the order made
};

// The period check of a creation, also run when the user leaves the end date: refused
// EndBeforeStart or PeriodTooLong with their boxes, focus on the end date (DTPToDt).
lib::Result<> CheckPeriod(const QDate& from, const QDate& to);

// The last day a financial year starting on `from` may end on: one year on, less a day
// (1 April 2010 gives 31 March 2011, 1 January 2010 gives 31 December 2010, 1 March 2012
// gives 28 February 2013).
QDate LatestPeriodEnd(const QDate& from);

// The period a new company starts with on `today`: 1 April to 31 March of the financial year
// that holds today.
void DefaultPeriod(const QDate& today, QDate* from, QDate* to);

// "000000000" followed by the type digit: the preference string of a new company.
QString NewCompanyRes1(int companyType);

// The documented year-file name "T" + company id + year id + ".sdb".
QString YearFileName(std::int16_t newId, std::int16_t oldId);

// How the year-end's generation adds a year (AddYear with options).
struct YearOptions {
    QString oldRes1;   // OldMst.OldRes1 of a new row
    // A file of the year's own name ("T" + ids) that no year row names: unset takes another
    // name (as a plain AddYear does); true keeps the file as the year's own (it must open as
    // a year file, else the creation is refused naming it); false replaces it by the template
    // (put back when the creation fails).
    std::optional<bool> keepFile;
    // A year of the company whose row is kept and whose file is made anew from the template
    // (0: a new row). Its period is not changed.
    std::int16_t overwriteOldId = 0;
    // Runs on the staged copy of the new year file before it is put in place, so that what it
    // writes there and the year row commit together; on a file kept, before the row commits.
    std::function<void(db::Connection& staged)> fill;
};

class CompanyCreation {
public:
    // cnSystem: the open system database; folder: the program folder with the templates and
    // Settings.mdb, where the company's files are made.
    CompanyCreation(db::Connection& cnSystem, QString folder);

    // A new company and its first year.
    lib::Result<CreatedCompany> Create(const NewCompany& company);

    // A further financial year of an existing company: the OldMst row and the year file.
    // oldId 0 takes the next free year id.
    lib::Result<CreatedCompany> AddYear(std::int16_t newId, const QDate& from, const QDate& to, std::int16_t oldId = 0);
    // The same with the year-end's choices (YearOptions).
    lib::Result<CreatedCompany> AddYear(std::int16_t newId, const QDate& from, const QDate& to,
                                        const YearOptions& options);

private:
    lib::Result<CreatedCompany> AddYear(std::int16_t newId, const QDate& from, const QDate& to,
                                        const YearOptions& options, std::int16_t oldId);
    db::Connection& cn_;
    QString folder_;
};

} // namespace shell
