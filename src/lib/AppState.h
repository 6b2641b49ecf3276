#pragma once
// The program-wide state: paths of the data files, the constants of this build, the current
// company, year and user, the company's details, the open connections and shared lists. One
// object, reachable everywhere through App::state(); every item keeps the name the rest of
// the program uses. The values one window hands to the next are not here: each subsystem
// keeps its own in a header of its own (lib/HandOver.h).

#include "platform/db/Connection.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

class QWidget;
class QMainWindow;

namespace lib {

// A list read once at company opening and searched in memory afterwards
// (products, parties, units).
struct SharedList {
    QStringList columns;
    std::vector<std::vector<db::Value>> rows;
    // The row a look-up left the list on (rows.size(): past its last row).
    std::size_t position = 0;
    void clear() { columns.clear(); rows.clear(); position = 0; }
    int column(const QString& name) const { return int(columns.indexOf(name, 0)); }
};

struct AppState {
    AppState() = default;
    AppState(const AppState&) = delete;
    AppState& operator=(const AppState&) = delete;

    // Program folder (no trailing separator) and the program-wide data files.
    QString strAppPath;
    QString strSystemPath;
    QString strDataWorkPath;
    QString strSettingsMdb;
    QString strDatSetPath;
    QString strStkLogPath;

    // Company and year files, set when a company year is opened.
    QString strMasterPath;
    QString strYearPath;
    QString strFormatPath;
    QString strSettingPath;
    QString strSecurityPath;

    // Constants of this build.
    std::int16_t intModelCode = 0;
    QString strVersion;
    std::int16_t intBackEnd = 0;
    std::int16_t intSqlDialect = 0;
    std::int16_t intLocId = 0;
    QString strSttsId;
    QString strEngnDat;
    QString strBatchCap;
    QString strExpCap;
    // The one database password, read from the program's settings file.
    QString strDbPwd, strDbPwd2, strDbPwd3;
    QString strYrFilter;

    // Current company, year and user.
    std::int16_t intNewId = 0;
    std::int16_t intOldId = 0;
    QDate dtYrFrDt, dtYrToDt;
    std::int16_t intUserId = 0;
    bool blnLoggedIn = false;
    bool blnFirstComp = false;
    QDate dtWorkDate;
    QWidget* frmMain = nullptr;
    std::int16_t intMdiScaleHeight = 0;
    QMainWindow* frmMdiRef = nullptr;

    // Company details (NewMst of the current company).
    QString strCompName, strCompAdd1, strCompAdd2, strCompAdd3, strCompCity, strCompPin,
        strCompState, strCompPhone, strCompPhone2, strCompFax, strCompEmail, strCompUrl,
        strCompEccNo, strCompExRegNo, strCompExDiv, strCompExRange, strCompExComm,
        strCompCSTNo, strCompSSTNo, strCompROAdd1, strCompROAdd2, strCompROCity, strCompROZip;

    // Connections. The second and third names are the same connection objects.
    db::Connection cnSystem;
    db::Connection& cnSystem2 = cnSystem;
    db::Connection cnDatSet;
    db::Connection cnSrvInfo;
    db::Connection cnMaster;
    db::Connection& cnMaster2 = cnMaster;
    db::Connection cnYear;
    db::Connection& cnYear2 = cnYear;
    db::Connection& cnYear3 = cnYear;
    db::Connection cnFormat;
    db::Connection cnSetting;
    db::Connection cnSecurity;
    db::Connection cnDataWork;
    db::Connection cnStkLog;

    // Shared lists opened at company and year choice; rsUnitFind is rsUnitList.
    SharedList rsPrdList, rsPrdFind, rsPrdSrch, rsActList, rsUnitList;
    SharedList& rsUnitFind = rsUnitList;

    // Server information read at start.
    QString strServerName, strServerUser, strServerPwd;

    // Stock-in and stock-out document types, comma separated.
    QString strInDocIds, strOutDocIds;

    // The folder text print files go to (the company's print settings).
    QString strTxtPath;

    // Closes every connection (exit, company change, tests).
    void CloseAll();
    // The master file attached to the year connection (as Mst) if it is not yet: statements on
    // the year read the master's names and settings in the same statement.
    void AttachMasterToYear();
};

} // namespace lib

namespace App {
lib::AppState& state();
// Replaces the state with a fresh one and sets every hand-over value back (tests; the program
// never calls it).
void resetState();
} // namespace App
