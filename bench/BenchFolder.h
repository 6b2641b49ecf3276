#pragma once
// The program folder a benchmark runs in: the build's data files written into a temporary
// folder, and the program state pointing at it for company 1, year 1; writable copies of its
// template files.

#include "SideBySide.h"

#include "lib/AppState.h"
#include "lib/CollectDocIds.h"
#include "platform/report/ReportTemplate.h"
#include "schema/Schema.h"
#include "shell/QNConnect.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QString>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>

namespace bench {

inline QString StartProgramFolder(const QTemporaryDir& dir)
{
    // The report templates a run writes beside the benchmark are the ones it was built with:
    // a template an older build left there (the program keeps a template file it finds)
    // would time the older query.
    QDir(report::DefaultTemplateFolder()).removeRecursively();
    const QString folder = dir.path();
    schema::BuildProgramFolder(folder, true);
    App::state().strAppPath = folder;
    App::state().intNewId = 1;
    App::state().intOldId = 1;
    return folder;
}

// The state of a clerk of location 1 (the administrator, user -1) working in the year
// from..to of the program folder (one a benchmark made before, in this process or another).
inline void UseBenchYear(const QString& folder, const QDate& from, const QDate& to)
{
    lib::AppState& s = App::state();
    s.strAppPath = folder;
    s.intNewId = 1;
    s.intOldId = 1;
    s.intLocId = 1;
    s.intUserId = -1;
    s.dtYrFrDt = from;
    s.dtYrToDt = to;
}

// The program folder with the state of a clerk of location 1 (the administrator, user -1)
// working in the year from..to.
inline QString StartBenchYear(const QTemporaryDir& dir, const QDate& from, const QDate& to)
{
    const QString folder = StartProgramFolder(dir);
    UseBenchYear(folder, from, to);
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

// The master file and the small and big years of a benchmark that compares two sizes
// (TemplateMasterAndTwoYears): the master's rows written by `masters`, each year's by `year`
// (its file, its lines); in a check run (CheckRun) the big year is left an empty copy of the
// template, its pairs not taken. `what` names the lines in the line printed.
inline SmallAndBigYears MakeTwoYears(const QString& folder, const std::function<void(const QString&)>& masters,
                                     const std::function<void(const QString&, int)>& year, const char* what,
                                     int smallLines = 100000, int bigLines = 1000000)
{
    const SmallAndBigYears years = TemplateMasterAndTwoYears(folder);
    masters(App::state().strMasterPath);
    year(years.small, smallLines);
    if (!CheckRun())
        year(years.big, bigLines);
    const QLocale english(QLocale::English);
    std::printf("years of %s and %s %s\n", qPrintable(english.toString(smallLines)), qPrintable(english.toString(bigLines)),
                what);
    return years;
}

// The state's master file, the document settings' file (the document types collected) and the
// work file DataWork.mdb opened, as a stock report runs on them, and a fresh copy of the work
// file's template as RawWork.mdb for the raw side. Returns the work file's path.
inline QString OpenStockReportFiles(const QString& folder)
{
    lib::AppState& s = App::state();
    s.cnMaster.Open(s.strMasterPath);
    s.strDatSetPath = folder + QStringLiteral("/QNDATSet1.mdb");
    s.cnDatSet.Open(s.strDatSetPath);
    lib::CollectDocIds();
    const QString work = folder + QStringLiteral("/DataWork.mdb");
    CopyTemplate(folder, QStringLiteral("DataWork.mdb"), folder + QStringLiteral("/RawWork.mdb"));
    s.cnDataWork.Open(work);
    shell::HoldScratchRuns(s.cnDataWork);
    return work;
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
