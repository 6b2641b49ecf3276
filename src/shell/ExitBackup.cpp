/*
 * Copies the program folder's data files into a folder of the day and closes the program's
 * windows. WindowsMayClose only collects consent, so that a single No leaves all windows open;
 * UnloadAllForms does the closing. TakeExitBackup then sorts each file into copied, failed or
 * damaged, and Finished turns those lists into the result.
 */
#include "shell/ExitBackup.h"

#include "platform/db/Damage.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/TypedWork.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QWidget>

namespace shell {

QString ExitBackupFolder(const QString& programFolder, const QDate& date)
{
    // The C locale gives English month names whatever the language of the computer.
    return programFolder + QStringLiteral("/AutoBack-") + QLocale::c().toString(date, QStringLiteral("dd-MMM-yyyy"));
}

namespace {

const QString kDamagedSuffix = QStringLiteral(".damaged");

// Gives plain success only when both lists are empty. Otherwise the result carries the lists as
// well as the refusal, so a caller can still see what was copied.
lib::Result<ExitBackup> Finished(const ExitBackup& r)
{
    if (r.failed.isEmpty() && r.damaged.isEmpty())
        return r;
    const QString folder = QDir::toNativeSeparators(r.folder);
    QStringList parts;
    if (!r.failed.isEmpty())
        parts << QStringLiteral("The backup into %1 is not complete. These files could not be copied:\r\n\r\n").arg(folder) +
                     r.failed.join(QStringLiteral("\r\n"));
    if (!r.damaged.isEmpty())
        parts << QStringLiteral("These files are damaged. Their backups in %1 were kept as they were, each damaged file "
                                "was copied beside its backup as <name>.damaged, and the files in the program folder "
                                "were left as they are:\r\n\r\n")
                         .arg(folder) +
                     r.damaged.join(QStringLiteral("\r\n"));
    return {r, lib::Refuse(parts.join(QStringLiteral("\r\n\r\n")), QStringLiteral("Backup not complete"), ui::vbCritical)};
}

} // namespace

lib::Result<ExitBackup> TakeExitBackup(const QString& programFolder, const QDate& date)
{
    ExitBackup r;
    r.folder = ExitBackupFolder(programFolder, date);
    const QDir source(programFolder);

    // The .mdb files first, then the .sdb files, each set in name order.
    QStringList files;
    for (const char* ext : {"mdb", "sdb"}) {
        QStringList set;
        // Only the part after the last dot counts: "M1.SDB" is taken, while a creation's
        // "M1.sdb.new" has the suffix "new" and is left out.
        for (const QFileInfo& f : source.entryInfoList(QDir::Files | QDir::Hidden, QDir::Name))
            if (f.suffix().compare(QLatin1String(ext), Qt::CaseInsensitive) == 0)
                set << f.fileName();
        files << set;
    }

    // mkpath also succeeds when the folder is already there, so a second backup on the same day
    // goes into the same folder.
    if (!QDir().mkpath(r.folder)) {
        for (const QString& name : files)
            r.failed << name + QStringLiteral(": the folder ") + QDir::toNativeSeparators(r.folder) +
                            QStringLiteral(" could not be made");
        return Finished(r);
    }
    for (const QString& name : files) {
        // A damaged file never goes over its backup: it is kept beside it under another name.
        const db::FileCheck check = db::QuickCheck(source.filePath(name));
        // A damaged M1.sdb is written as M1.sdb.damaged, which leaves an earlier good M1.sdb in
        // the folder untouched.
        const QString target = r.folder + QLatin1Char('/') + name + (check.damaged() ? kDamagedSuffix : QString());
        QString error;
        // Each name goes into exactly one list, and one failure does not stop the files after it.
        // A damaged file that cannot be copied is listed as failed.
        if (!sys::CopyFileReplacing(source.filePath(name), target, &error))
            r.failed << name + QStringLiteral(": ") + error;
        else if (check.damaged())
            r.damaged << name + QStringLiteral(": ") + check.finding;
        else
            r.copied << name;
    }
    return Finished(r);
}

namespace {

// The top-level windows of the program other than the main window (menus, tool tips and the
// like belong to their windows).
QList<QPointer<QWidget>> OtherWindows(QWidget* mainWindow)
{
    // Guarded pointers, because closing or asking one window may delete another that is still in
    // the list.
    QList<QPointer<QWidget>> windows;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = w->windowType();
        if (w != mainWindow && (type == Qt::Window || type == Qt::Dialog || type == Qt::Tool))
            windows << w;
    }
    return windows;
}

QMdiArea* AreaOf(QWidget* mainWindow)
{
    // Null when the main window is no QMainWindow or its central widget is no MDI area; the
    // callers then deal with the top-level windows alone.
    auto* main = qobject_cast<QMainWindow*>(mainWindow);
    return main ? qobject_cast<QMdiArea*>(main->centralWidget()) : nullptr;
}

} // namespace

bool WindowsMayClose(QWidget* mainWindow)
{
    // Holds the forms inside the MDI sub-windows, not the sub-windows, followed by the other
    // top-level windows.
    QList<QPointer<QWidget>> windows;
    if (QMdiArea* area = AreaOf(mainWindow))
        for (QMdiSubWindow* sub : area->subWindowList())
            if (sub->widget())
                windows << sub->widget();
    windows << OtherWindows(mainWindow);
    QList<QPointer<QWidget>> agreed;
    for (const QPointer<QWidget>& w : windows) {
        if (!w)
            continue;
        if (!ui::MayClose(w)) {
            // One refusal takes back every consent given so far, so those windows ask again at
            // their next close.
            for (const QPointer<QWidget>& yes : agreed)
                if (yes)
                    ui::CloseAgreed(yes, false);
            return false;
        }
        agreed << w;
    }
    return true;
}

void UnloadAllForms(QWidget* mainWindow)
{
    if (QMdiArea* area = AreaOf(mainWindow))
        area->closeAllSubWindows();
    // This list is gathered after the MDI children were told to close, so windows gone by then are
    // not in it.
    for (const QPointer<QWidget>& w : OtherWindows(mainWindow))
        if (w)
            w->close();
}

} // namespace shell
