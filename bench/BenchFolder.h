#pragma once
// The program folder a benchmark runs in: the build's data files written into a temporary
// folder, and the program state pointing at it for company 1, year 1; writable copies of its
// template files.

#include "lib/AppState.h"
#include "schema/Schema.h"

#include <QDate>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

namespace bench {

inline QString StartProgramFolder(const QTemporaryDir& dir)
{
    const QString folder = dir.path();
    schema::BuildProgramFolder(folder, true);
    lib::AppState& s = App::state();
    s.strAppPath = folder;
    s.intNewId = 1;
    s.intOldId = 1;
    return folder;
}

// The program folder with the state of a clerk of location 1 (the administrator, user -1)
// working in the year from..to.
inline QString StartBenchYear(const QTemporaryDir& dir, const QDate& from, const QDate& to)
{
    const QString folder = StartProgramFolder(dir);
    lib::AppState& s = App::state();
    s.intLocId = 1;
    s.intUserId = -1;
    s.dtYrFrDt = from;
    s.dtYrToDt = to;
    return folder;
}

// A copy of one of the folder's template files (the year's or the master's), writable.
inline void CopyTemplate(const QString& folder, const QString& name, const QString& to)
{
    QFile::copy(folder + QLatin1Char('/') + name, to);
    QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner);
}

// A company's master file and two of its year files, a small and a big one, as fresh copies of
// the templates (M1.sdb, T11.sdb, T12.sdb); the state names the master file.
struct SmallAndBigYears {
    QString small, big;
};
inline SmallAndBigYears TemplateMasterAndTwoYears(const QString& folder)
{
    lib::AppState& s = App::state();
    s.strMasterPath = folder + QStringLiteral("/M1.sdb");
    const SmallAndBigYears years{folder + QStringLiteral("/T11.sdb"), folder + QStringLiteral("/T12.sdb")};
    CopyTemplate(folder, QStringLiteral("QNDATM1.MDB"), s.strMasterPath);
    CopyTemplate(folder, QStringLiteral("QNDATF.MDB"), years.small);
    CopyTemplate(folder, QStringLiteral("QNDATF.MDB"), years.big);
    return years;
}

// The state's year file made `year`, opened when it is not the one open.
inline void UseYear(const QString& year)
{
    lib::AppState& s = App::state();
    if (s.strYearPath != year) {
        s.strYearPath = year;
        s.cnYear.Open(year);
    }
}

// One year for both sides of a benchmark: the program's year and master files and the raw
// side's copies of them.
struct SideFiles {
    QString year, master, rawYear, rawMaster;
};

// The program's files as fresh copies of the templates, named <base>P.sdb and <base>PM.sdb (the
// raw side's: R.sdb, RM.sdb).
inline SideFiles TemplateSideFiles(const QString& folder, const QString& base)
{
    SideFiles f{base + QStringLiteral("P.sdb"), base + QStringLiteral("PM.sdb"), base + QStringLiteral("R.sdb"),
                base + QStringLiteral("RM.sdb")};
    CopyTemplate(folder, QStringLiteral("QNDATF.MDB"), f.year);
    CopyTemplate(folder, QStringLiteral("QNDATM1.MDB"), f.master);
    return f;
}

// The raw side's copies of the program's files as they are now.
inline void CopyToRaw(const SideFiles& f)
{
    QFile::copy(f.year, f.rawYear);
    QFile::copy(f.master, f.rawMaster);
}

} // namespace bench
