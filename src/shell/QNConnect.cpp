#include "shell/QNConnect.h"

#include "lib/AppState.h"
#include "lib/LibFun01.h"
#include "platform/sys/ProgramFolder.h"
#include "schema/Schema.h"

namespace shell {

QString CompanyFileName(QChar kind, int newId)
{
    return QString(kind) + QString::number(newId) + QStringLiteral(".sdb");
}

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
    try {
        // Files made by an earlier version get this version's tables, columns and indexes.
        for (const Target& t : targets)
            schema::OpenDataFile(*t.cn, t.path, QString::fromLatin1(t.madeFrom));
        // Rows written without a prefix get the empty one, so prefix comparisons find them.
        s.cnYear.Execute(QStringLiteral("Update SP set DocPref = '' where DocPref Is Null"));
        s.cnYear.Execute(QStringLiteral("Update SF1 set DocPrefix = '' where DocPrefix Is Null"));
        s.cnYear.Execute(QStringLiteral("Update OPBal set DocPref = '' where DocPref Is Null"));
        s.cnYear.Execute(QStringLiteral("Update File1 set DocPref = '' where DocPref Is Null"));
    } catch (const db::DbError& e) {
        for (const Target& t : targets)
            t.cn->Close();
        return e.description();
    }
    return QString();
}

void CloseConnections()
{
    lib::AppState& s = App::state();
    for (db::Connection* cn : {&s.cnYear, &s.cnMaster, &s.cnDataWork, &s.cnSecurity, &s.cnSetting, &s.cnDatSet,
                               &s.cnStkLog, &s.cnFormat}) {
        // Closing rolls back a transaction left open on the file.
        cn->Close();
    }
}

} // namespace shell
