#include "shell/QNConnect.h"

#include "lib/AppState.h"
#include "lib/LibFun01.h"
#include "lib/ReportConnections.h"
#include "lib/RunKeys.h"
#include "platform/db/Damage.h"
#include "platform/db/Journals.h"
#include "platform/db/Transaction.h"
#include "platform/sys/ProgramFolder.h"
#include "schema/Schema.h"
#include "shell/DamagedFiles.h"

#include <QApplication>
#include <QProgressDialog>
#include <memory>
#include <vector>

namespace shell {

QString CompanyFileName(QChar kind, int newId)
{
    return QString(kind) + QString::number(newId) + QStringLiteral(".sdb");
}

namespace {

// Rows of the year written without a prefix get the empty one, so prefix comparisons find
// them. Written, in one transaction, only when such a row exists: an opening with nothing to
// mend neither writes nor locks the year. Each table keeps an index of only its rows without
// a prefix, so the look-up reads that (empty) index, not the year's rows.
void givePrefixesToYearRows(db::Connection& year)
{
    static const char* const kPrefixed[][2] = {
        {"SP", "DocPref"}, {"SF1", "DocPrefix"}, {"OPBal", "DocPref"}, {"File1", "DocPref"}};
    std::vector<QString> mends;
    for (const auto& [table, column] : kPrefixed)
        if (lib::RecExistsOrThrow(year, QStringLiteral("Select 1 from %1 where %2 Is Null limit 1")
                                            .arg(QLatin1String(table), QLatin1String(column))))
            mends.push_back(QStringLiteral("Update %1 set %2 = '' where %2 Is Null")
                                .arg(QLatin1String(table), QLatin1String(column)));
    if (mends.empty())
        return;
    try {
        db::Transaction tr(year);
        for (const QString& sql : mends)
            year.Execute(sql);
        tr.Commit();
    } catch (const db::DbError&) {
        // A year that cannot be written now (a read-only file or share, another computer's
        // save beyond the wait) is read as it is and mended at an opening that can write.
    }
}

// A bar for a long step of an opening (a year of an earlier version gets its running batch
// balances summed from its movements), shown from the step's first report to its end. It
// takes no input: the opening holds the file's write lock meanwhile.
schema::Progress OpeningBar(std::shared_ptr<QProgressDialog>& bar)
{
    return [&bar](int done, int total) {
        if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
            return;
        if (!bar) {
            bar = std::make_shared<QProgressDialog>(QStringLiteral("Building the stock balances of the year..."),
                                                    QString(), 0, total);
            bar->setWindowTitle(QStringLiteral("Opening the company"));
            bar->setCancelButton(nullptr);
            bar->setMinimumDuration(0);
            bar->show();
        }
        bar->setMaximum(total);
        bar->setValue(done);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
}

} // namespace

QString OpenCompanyYearJet()
{
    lib::AppState& s = App::state();
    const QString dir = s.strAppPath + QLatin1Char('/');
    const QString dbName =
        lib::GetScalar(s.cnSystem2, QStringLiteral("Select dbName from OldMst where OldId = ?"), {s.intOldId})
            .toString()
            .trimmed();
    if (dbName.isEmpty())
        return QStringLiteral("The year file of this financial year is not recorded.");
    if (!sys::IsBareFileName(dbName))
        return QStringLiteral("The year file recorded for this financial year, \"%1\", is not a file of the program "
                              "folder.")
            .arg(dbName);
    s.strMasterPath = dir + CompanyFileName(QLatin1Char('M'), s.intNewId);
    s.strYearPath = dir + dbName;
    s.strFormatPath = dir + CompanyFileName(QLatin1Char('F'), s.intNewId);
    s.strSettingPath = dir + CompanyFileName(QLatin1Char('X'), s.intNewId);
    s.strSecurityPath = dir + CompanyFileName(QLatin1Char('S'), s.intNewId);

    struct Target {
        db::Connection* cn;
        QString path;
        const char* madeFrom;   // the definition the file was made from
    };
    const Target targets[] = {
        {&s.cnMaster, s.strMasterPath, "QNDATM1.MDB"},      {&s.cnYear, s.strYearPath, "QNDATF.MDB"},
        {&s.cnFormat, s.strFormatPath, "QNDATFR.MDB"},      {&s.cnSetting, s.strSettingPath, "QNDATS.MDB"},
        {&s.cnSecurity, s.strSecurityPath, "QNDATSEC.MDB"}, {&s.cnDataWork, s.strDataWorkPath, "DataWork.mdb"},
        {&s.cnStkLog, s.strStkLogPath, "StockLog.mdb"},
    };
    // Leftovers of a save killed since the program started (here or on another computer).
    db::RemoveLeftoverJournals(s.strAppPath);
    try {
        // Files made by an earlier version get this version's tables, columns and indexes.
        std::shared_ptr<QProgressDialog> bar;
        for (const Target& t : targets)
            schema::OpenDataFile(*t.cn, t.path, QString::fromLatin1(t.madeFrom), OpeningBar(bar));
        HoldScratchRuns(s.cnDataWork);
        givePrefixesToYearRows(s.cnYear);
        // The master file is read through the year connection from the first moment (unit
        // conversions, account groups and prices a document checks before its save), not only
        // once a save has attached it; it stays attached while the company is open.
        s.AttachMasterToYear();
    } catch (const db::DbError& e) {
        for (const Target& t : targets)
            t.cn->Close();
        return e.description();
    }
    // Damage on a page no statement reads yet (the middle of a file, a file little read) is
    // found now, not when a save or the exit backup meets it.
    QStringList paths;
    for (const Target& t : targets)
        paths << t.path;
    CheckDataFiles(paths);
    return QString();
}

void HoldScratchRuns(db::Connection& dataWork)
{
    schema::CreateScratchTables(dataWork, QStringLiteral("DataWork.mdb"), lib::ScratchRunTables());
}

void CloseConnections()
{
    lib::AppState& s = App::state();
    // The files' record of clean closes is written once for them all.
    const db::CloseRecordBatch oneRecord;
    lib::CloseReportYear();
    for (db::Connection* cn : {&s.cnYear, &s.cnMaster, &s.cnDataWork, &s.cnSecurity, &s.cnSetting, &s.cnDatSet,
                               &s.cnStkLog, &s.cnFormat}) {
        // Closing rolls back a transaction left open on the file.
        cn->Close();
    }
}

} // namespace shell
