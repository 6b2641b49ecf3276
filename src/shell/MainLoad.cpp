/*
 * Prepares the program folder and the shared state before a company can be chosen. The checks
 * touch no window of their own: they show their boxes and hand back a LoadCheck or a bool, and the
 * caller decides from it whether the program goes on. WriteStartUpFiles has to run before
 * CopyMissingFiles, which reads its list from the settings file the first one may just have built.
 */
#include "shell/MainLoad.h"

#include "lib/AppState.h"
#include "platform/db/Connection.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/ui/MsgBox.h"
#include "schema/Schema.h"
#include "shell/SubMainPharma.h"

#include <QFileInfo>
#include <exception>

namespace shell {

QString SettingsErrorText(const QString& reason)
{
    return QStringLiteral("Software has encountered a sever error of settings!") + QStringLiteral("\r\n") +
           QStringLiteral("Either you install the software once more or contact the vendor of software.") +
           QStringLiteral("\r\n\r\n") + reason;
}

LoadCheck WriteStartUpFiles()
{
    const lib::AppState& s = App::state();
    // The settings file stands for the whole folder: while it exists nothing is built here, and
    // other files that are missing are left to CopyMissingFiles.
    if (QFileInfo::exists(s.strSettingsMdb))
        return LoadCheck::Ok;
    try {
        schema::BuildProgramFolder(s.strAppPath);
    } catch (const std::exception& e) {
        // Any standard exception ends up here, not just a database error, because building a
        // folder can also fail on the file system.
        ui::MsgBox(QStringLiteral("The program's data files could not be written in %1.\r\n%2")
                       .arg(s.strAppPath, QString::fromLocal8Bit(e.what())),
                   ui::vbCritical, QStringLiteral("Critical message"));
        return LoadCheck::EndProgram;
    }
    ReadDatabasePassword();
    return LoadCheck::Ok;
}

QString MainLoadErrorText(const QString& description, std::int32_t number, const QString& source)
{
    // With description "Disk full", number 61 and source "Files" the text is "(Main load) Disk
    // full 61 Files".
    return QStringLiteral("(Main load) ") + description + QLatin1Char(' ') + QString::number(number) +
           QLatin1Char(' ') + source;
}

LoadCheck CopyMissingFiles()
{
    const lib::AppState& s = App::state();
    struct Row {
        QString from, to;
    };
    std::vector<Row> rows;
    // Tells whether the list has a row at all, while rows takes only those with Ext1 "0". With
    // three rows of which one has "0", any is true and one file is considered; with none at "0"
    // the check still passes and copies nothing.
    bool any = false;
    QString reason = QStringLiteral("No start-up files are listed in %1.").arg(s.strSettingsMdb);
    try {
        db::Connection cn;
        schema::OpenDataFile(cn, s.strSettingsMdb, QStringLiteral("Settings.mdb"));
        auto rs = cn.OpenRecordset(QStringLiteral("select * from Files where MdlId=16 and FileType = '1'"));
        for (; !rs.EOF_(); rs.MoveNext()) {
            any = true;
            if (rs[QStringLiteral("Ext1")].toString() == QLatin1String("0"))
                rows.push_back({rs[QStringLiteral("FrFile")].toString().trimmed(),
                                rs[QStringLiteral("ToFile")].toString().trimmed()});
        }
    } catch (const db::DbError& e) {
        // Without a readable settings file the program cannot know its data files.
        any = false;
        // The database's own description replaces the empty-list reason, so the box tells an
        // unreadable file from an empty list.
        reason = e.description();
    }
    if (!any) {
        ui::MsgBox(SettingsErrorText(reason), ui::vbCritical, QStringLiteral("Critical message"));
        return LoadCheck::EndProgram;
    }
    for (const Row& r : rows) {
        // Only bare file names of the program folder are taken from the list.
        if (!sys::IsBareFileName(r.from) || !sys::IsBareFileName(r.to))
            continue;
        // A file already in the folder is kept as it is, since it may hold the user's data; the
        // copy is made only when the target is absent.
        const QString to = s.strAppPath + QLatin1Char('/') + r.to;
        if (QFileInfo::exists(to))
            continue;
        QString error;
        // A failed copy shows its box and the loop goes on to the next row; it does not change the
        // result, which is Ok once the list has been read.
        if (!sys::CopyFileReplacing(s.strAppPath + QLatin1Char('/') + r.from, to, &error))
            ui::MsgBox(error, ui::vbCritical, QStringLiteral("Critical message"));
    }
    return LoadCheck::Ok;
}

bool ReadServerInfo()
{
    lib::AppState& s = App::state();
    bool found = false;
    try {
        schema::OpenDataFile(s.cnSrvInfo, s.strAppPath + QStringLiteral("/QNiDatDet.MDB"), QStringLiteral("QNiDatDet.MDB"));
        auto rs = s.cnSrvInfo.OpenRecordset(QStringLiteral("Select * from DataDet"));
        if (rs.EOF_()) {
            ui::MsgBox(QStringLiteral("Server and database information not found."), ui::vbInformation,
                       QStringLiteral("Information message"));
        } else {
            s.strServerName = rs[QStringLiteral("ServerName")].toString();
            s.strServerUser = rs[QStringLiteral("UserName")].toString();
            s.strServerPwd = rs[QStringLiteral("UserPass")].toString();
            // Set only after all three fields have been read, so an error in the middle still
            // returns false.
            found = true;
        }
    } catch (const db::DbError& e) {
        ui::MsgBox(MainLoadErrorText(e.description(), e.number(), e.source()), ui::vbInformation,
                   QStringLiteral("Informative message"));
    }
    // Reached on success, on an empty table and after a caught error alike; the recordset has
    // already gone out of scope with the try block.
    s.cnSrvInfo.Close();
    return found;
}

void OpenSystemDatabases()
{
    lib::AppState& s = App::state();
    // Nothing is caught here: a DbError goes to the caller, and if this open throws, the catalogue
    // is not tried.
    schema::OpenDataFile(s.cnSystem, s.strSystemPath, QStringLiteral("QNSYSDB.MDB"));
    schema::OpenDataFile(s.cnDatSet, s.strDatSetPath, QStringLiteral("QNDATSet1.mdb"));
}

} // namespace shell
