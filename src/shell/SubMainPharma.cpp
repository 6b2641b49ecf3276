/*
 * Starts the program: it fills the shared lib::AppState with paths and constants, then creates and
 * shows the main window. Main calls InitConstants first, so the window's own code finds the state
 * already set. The other functions work on that same state: LoadCompanyInfo copies one NewMst row
 * into it, and ModelCaption and ApplyModel read the version and the model code from it.
 */
#include "shell/SubMainPharma.h"

#include "lib/AppState.h"
#include "platform/db/Connection.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/ui/MsgBox.h"
#include "shell/MDIPharma.h"

#include <QAction>
#include <QMenu>
#include <QSettings>
#include <QWidget>
#include <functional>

namespace shell {

namespace {

// Runs one assignment of InitConstants; a failure skips it and the next one runs.
void step(const std::function<void()>& f)
{
    // Every exception type is caught, so one failed step cannot keep the program from starting.
    try {
        f();
    } catch (...) {
    }
}

} // namespace

void ReadDatabasePassword()
{
    lib::AppState& s = App::state();
    // In the ini file this is the value Password of the section [Database]. The one value goes
    // into all three password fields of the state.
    QSettings ini(sys::InProgramFolder(QStringLiteral("Tarvelo.ini")), QSettings::IniFormat);
    const QString pwd = ini.value(QStringLiteral("Database/Password")).toString();
    s.strDbPwd = pwd;
    s.strDbPwd2 = pwd;
    s.strDbPwd3 = pwd;
}

QString BuildYearFilter(std::int16_t newId, std::int16_t oldId, const QString& sttsId)
{
    // For 3, 7 and "1" the text is NewId = 3 And OldId = 7 And SttsId = '1'. The ids stand as
    // numbers, the status as quoted text.
    return QStringLiteral("NewId = ") + QString::number(newId) + QStringLiteral(" And") + QStringLiteral(" OldId = ") +
           QString::number(oldId) + QStringLiteral(" And ") + QStringLiteral("SttsId = '") + sttsId +
           QStringLiteral("'");
}

void InitConstants()
{
    lib::AppState& s = App::state();
    // Must come before the path steps below, which build on it: with "/opt/app" the work file
    // becomes "/opt/app/DataWork.mdb".
    step([&] { s.strAppPath = sys::ProgramFolder(); });
    step([&] { s.strSystemPath = s.strAppPath + QStringLiteral("/QNSYSDB.MDB"); });
    step([&] { s.strDataWorkPath = s.strAppPath + QStringLiteral("/DataWork.mdb"); });
    step([&] { s.strSettingsMdb = s.strAppPath + QStringLiteral("/Settings.mdb"); });
    step([&] { s.strDatSetPath = s.strAppPath + QStringLiteral("/QNDATSet1.mdb"); });
    step([&] { s.strStkLogPath = s.strAppPath + QStringLiteral("/StockLog.mdb"); });
    step([&] { s.strEngnDat = QStringLiteral("FY042003.MDB"); });
    step([&] { s.intLocId = 1; });
    step([&] { s.intModelCode = kModelPharmaRetail; });
    step([&] { s.strVersion = QStringLiteral("1.9.96"); });
    step([&] { s.intBackEnd = 4; });
    step([&] { s.intSqlDialect = 1; });
    step([&] { s.strSttsId = QStringLiteral("1"); });
    step([&] { ReadDatabasePassword(); });
    // Needs strSttsId from the step above. The text is fixed at this moment: when intNewId or
    // intOldId changes later, it has to be built again.
    step([&] { s.strYrFilter = BuildYearFilter(s.intNewId, s.intOldId, s.strSttsId); });
    step([&] { s.strBatchCap = QStringLiteral("Batch No.     "); });
    step([&] { s.strExpCap = QStringLiteral("Expiry Date   "); });
}

bool LoadCompanyInfo(std::int16_t newId, db::Connection& cn)
{
    lib::AppState& s = App::state();
    try {
        auto rs = cn.OpenRecordset(QStringLiteral("Select * from NewMst where NewId = ?"), {newId});
        if (rs.EOF_()) {
            ui::MsgBox(QStringLiteral("Not found any company defined till now, Please create the firm and then proceed."),
                       ui::vbCritical, QStringLiteral("First message"));
            return false;
        }
        // A column the table does not have gives an empty text, so the load does not depend on
        // every column being there.
        auto col = [&](const char* name) {
            const QString n = QString::fromLatin1(name);
            return rs.HasField(n) ? rs[n].toString() : QString();
        };
        s.strCompName = col("NewName");
        s.strCompAdd1 = col("NewAdd1");
        s.strCompAdd2 = col("NewAdd2");
        // This field and strCompPhone2 are filled from no column. They are cleared so that nothing
        // of a company loaded earlier stays in them.
        s.strCompAdd3.clear();
        s.strCompCity = col("NewCity");
        s.strCompPin = col("NewZip");
        s.strCompState = col("NewState");
        s.strCompPhone = col("NewPhone");
        s.strCompPhone2.clear();
        s.strCompFax = col("NewFax");
        s.strCompEmail = col("NewEmail");
        s.strCompUrl = col("NewURL");
        s.strCompEccNo = col("EccNo");
        s.strCompExRegNo = col("ExRegNo");
        s.strCompExDiv = col("ExDiv");
        s.strCompExRange = col("ExRange");
        s.strCompExComm = col("ExComm");
        s.strCompCSTNo = col("CSTNo");
        s.strCompSSTNo = col("SSTNo");
        s.strCompROAdd1 = col("NewROAdd1");
        s.strCompROAdd2 = col("NewROAdd2");
        s.strCompROCity = col("NewROCity");
        s.strCompROZip = col("NewROZip");
        return true;
    } catch (const db::DbError& e) {
        // The error is shown here and answered with false like a missing row, so the caller cannot
        // tell the two apart by the result.
        ui::MsgBox(QStringLiteral("LoadCompanyInfo ") + QString::number(e.number()) + QLatin1Char(' ') + e.description(),
                   ui::vbInformation, QStringLiteral("Information Message"));
        return false;
    }
}

QString ModelCaption()
{
    return QStringLiteral("Tarvelo Pharma Retail ") + App::state().strVersion;
}

void ApplyModel(QWidget* mainWindow)
{
    if (!mainWindow)
        return;
    // Relies on InitConstants having set the model code; with any other code the title and the
    // menus stay as they are.
    if (App::state().intModelCode != kModelPharmaRetail)
        return;
    mainWindow->setWindowTitle(ModelCaption());
    static const char* const hidden[] = {"mnuSales1", "mnuSalRpts1", "mnuSalCsCr2"};
    for (const char* name : hidden) {
        const QString n = QString::fromLatin1(name);
        // A submenu disappears through its menuAction, the entry that opens it in the parent menu.
        // The name may also belong to a plain action, hence the second search.
        for (QMenu* m : mainWindow->findChildren<QMenu*>(n))
            m->menuAction()->setVisible(false);
        for (QAction* a : mainWindow->findChildren<QAction*>(n))
            a->setVisible(false);
    }
}

void Main()
{
    InitConstants();
    lib::AppState& s = App::state();
    auto* main = new MDIPharma();
    // The window deletes itself when it is closed, so nothing here has to delete it.
    main->setAttribute(Qt::WA_DeleteOnClose);
    // The main window fills the screen's room: never partly off it, whatever the screen's size.
    main->showMaximized();
    s.frmMain = main;
    // The inner height is preferred; the whole window's height stands in when there is no central
    // widget.
    s.intMdiScaleHeight = std::int16_t(main->centralWidget() ? main->centralWidget()->height() : main->height());
}

} // namespace shell
