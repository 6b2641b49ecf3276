#include "datatransfer/DataBackup.h"

#include "datatransfer/TransferFiles.h"
#include "lib/AppState.h"
#include "platform/db/Backup.h"
#include "platform/db/Damage.h"
#include "platform/sys/Clock.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/ui/MsgBox.h"
#include "shell/RestoreFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

namespace datatransfer {

namespace {

bool SameFolder(const QString& a, const QString& b)
{
    return QFileInfo(a).canonicalFilePath() == QFileInfo(b).canonicalFilePath();
}

lib::Refusal NotComplete(const QString& what, const QStringList& failed)
{
    return lib::Refuse(what + QStringLiteral("\r\n\r\n") + failed.join(QStringLiteral("\r\n")),
                       QStringLiteral("Informative message"), ui::vbCritical);
}

// Copies the files from one folder into another; the failures as "name: reason".
QStringList CopyAll(const QString& from, const QString& to, const QStringList& files)
{
    QStringList failed;
    for (const QString& name : files) {
        try {
            db::CopyDataFile(QDir(from).filePath(name), QDir(to).filePath(name));
        } catch (const db::DbError& e) {
            failed << name + QStringLiteral(": ") + e.description();
        }
    }
    return failed;
}

} // namespace

QStringList DataFiles(const QString& folder)
{
    QStringList files;
    const QDir dir(folder);
    for (const char* ext : {"mdb", "sdb"})
        for (const QFileInfo& f : dir.entryInfoList(QDir::Files | QDir::Hidden, QDir::Name))
            if (f.suffix().compare(QLatin1String(ext), Qt::CaseInsensitive) == 0)
                files << f.fileName();
    return files;
}

QString SafetyFolder(const QString& programFolder, const QDate& day)
{
    const QString base = programFolder + QStringLiteral("/NewAutoBack-") +
                         QLocale::c().toString(day, QStringLiteral("dd-MMM-yyyy"));
    QString folder = base;
    for (int n = 2; QFileInfo::exists(folder); ++n)
        folder = base + QStringLiteral("-%1").arg(n);
    return folder;
}

lib::Result<QStringList> TakeBackup(const QString& target)
{
    const QString program = sys::ProgramFolder();
    if (target.isEmpty() || !QFileInfo(target).isDir())
        return lib::Refuse(QStringLiteral("The folder %1 does not exist.").arg(QDir::toNativeSeparators(target)),
                           QStringLiteral("Validation Message"), ui::vbCritical);
    if (SameFolder(target, program))
        return lib::Refuse(QStringLiteral("Please choose a folder other than the program's own."),
                           QStringLiteral("Validation Message"), ui::vbCritical);
    const QStringList files = DataFiles(program);
    const QStringList failed = CopyAll(program, target, files);
    if (!failed.isEmpty())
        return NotComplete(QStringLiteral("The back up into %1 is not complete. These files could not be copied:")
                               .arg(QDir::toNativeSeparators(target)),
                           failed);
    return files;
}

lib::Result<QString> BackupBeforeRestore()
{
    const QString program = sys::ProgramFolder();
    const QString folder = SafetyFolder(program, sys::Today());
    if (!QDir().mkpath(folder))
        return lib::Refuse(QStringLiteral("The folder %1 could not be made.").arg(QDir::toNativeSeparators(folder)),
                           QStringLiteral("Informative message"), ui::vbCritical);
    const QStringList failed = CopyAll(program, folder, DataFiles(program));
    if (!failed.isEmpty())
        return NotComplete(QStringLiteral("The safety copy into %1 is not complete, so nothing was restored. These "
                                          "files could not be copied:")
                               .arg(QDir::toNativeSeparators(folder)),
                           failed);
    return folder;
}

lib::Result<> RestoreData(const QString& source, const std::function<bool(int)>& stop)
{
    const QString program = sys::ProgramFolder();
    auto refuse = [](const QString& text) {
        return lib::Refuse(text, QStringLiteral("Validation Message"), ui::vbCritical);
    };
    if (source.isEmpty() || !QFileInfo(source).isDir())
        return refuse(QStringLiteral("The folder %1 does not exist.").arg(QDir::toNativeSeparators(source)));
    if (SameFolder(source, program))
        return refuse(QStringLiteral("Please choose a folder other than the program's own."));
    if (!QFileInfo::exists(FileInFolder(source, QStringLiteral("QNSYSDB.mdb"))))
        return refuse(QStringLiteral("Database files not found in the Selected path."));
    const QStringList files = DataFiles(source);
    for (const QString& name : files) {
        const db::FileCheck check = db::QuickCheck(QDir(source).filePath(name));
        if (check.state != db::FileCheck::State::Sound)
            return refuse(QStringLiteral("The file %1 cannot be restored: %2. Nothing was restored.")
                              .arg(QDir::toNativeSeparators(QDir(source).filePath(name)), check.finding));
    }

    const auto safety = BackupBeforeRestore();
    if (!safety)
        return safety.refusal();

    // Every file is closed before it is replaced; the open company goes with them.
    lib::AppState& s = App::state();
    s.CloseAll();
    s.intNewId = 0;
    s.intOldId = 0;
    auto reopen = [&s] {
        try {
            if (!s.strSystemPath.isEmpty())
                s.cnSystem.Open(s.strSystemPath);
            if (!s.strDatSetPath.isEmpty())
                s.cnDatSet.Open(s.strDatSetPath);
        } catch (const db::DbError&) {
            // The company selection reports a system database it cannot read.
        }
    };

    // A file keeps the name the program folder gives it ("QNSYSDB.MDB"), its letter case aside.
    const QStringList present = DataFiles(program);
    QStringList names;
    QStringList failed;
    for (const QString& name : files) {
        QString target = name;
        for (const QString& p : present)
            if (p.compare(name, Qt::CaseInsensitive) == 0)
                target = p;
        names << target;
        try {
            db::CopyDataFile(QDir(source).filePath(name), QDir(program).filePath(shell::RestoreCopyName(target)));
        } catch (const db::DbError& e) {
            failed << name + QStringLiteral(": ") + e.description();
        }
    }
    if (!failed.isEmpty()) {
        for (const QString& target : names)
            QFile::remove(QDir(program).filePath(shell::RestoreCopyName(target)));
        reopen();
        return NotComplete(QStringLiteral("Nothing was restored. These files could not be copied:"), failed);
    }
    if (!shell::PlaceRestoredFiles(program, names, stop)) {
        reopen();
        return NotComplete(QStringLiteral("Nothing was restored. The files could not be put in place in %1:")
                               .arg(QDir::toNativeSeparators(program)),
                           names);
    }
    reopen();
    return {};
}

} // namespace datatransfer
