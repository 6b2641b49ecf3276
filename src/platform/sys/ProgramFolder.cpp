/*
 * Locates files in the program folder, names the computer and copies files through a temporary
 * neighbour. ProgramFolder is worked out afresh on each call and InProgramFolder builds on it,
 * while ComputerName asks a replaceable function kept in one process-wide static.
 */
#include "platform/sys/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <utility>

namespace sys {

QString ProgramFolder()
{
    QString dir = qEnvironmentVariable("TARVELO_HOME");
    if (dir.isEmpty())
        dir = QCoreApplication::applicationDirPath();
    dir = QDir::cleanPath(QDir(dir).absolutePath());
    while (dir.size() > 1 && dir.endsWith(QLatin1Char('/')))
        dir.chop(1);
    return dir;
}

QString InProgramFolder(const QString& fileName)
{
    return ProgramFolder() + QLatin1Char('/') + fileName;
}

bool IsBareFileName(const QString& name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) &&
           !name.contains(QLatin1Char(':')) && name != QLatin1String(".") && name != QLatin1String("..");
}

namespace {
ComputerNameSource& computerNameSource()
{
    static ComputerNameSource source;
    return source;
}
} // namespace

QString ComputerName()
{
    const ComputerNameSource& source = computerNameSource();
    return source ? source() : QSysInfo::machineHostName();
}

ComputerNameSource SetComputerNameSource(ComputerNameSource source)
{
    return std::exchange(computerNameSource(), std::move(source));
}

bool CopyFileReplacing(const QString& from, const QString& to, QString* error)
{
    QFile src(from);
    if (!src.exists()) {
        if (error)
            *error = QStringLiteral("File not found: %1").arg(from);
        return false;
    }
    // Made in the target's own folder, so the last step is a rename within one folder, not a
    // second copy.
    const QString tmp = to + QStringLiteral(".part");
    // QFile::copy refuses an existing destination, so a leftover from an interrupted copy would
    // block the next one.
    QFile::remove(tmp);
    if (!QFile::copy(from, tmp)) {
        if (error)
            *error = QStringLiteral("Could not copy %1 to %2").arg(from, to);
        QFile::remove(tmp);
        return false;
    }
    // QFile::copy carries over the source's permissions; without this a read-only source would
    // give a read-only target.
    QFile::setPermissions(tmp, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup |
                                   QFile::ReadOther);
    // QFile::rename does not overwrite, so the old target has to go first; by now the new content
    // is complete in the temporary file.
    if (QFileInfo::exists(to) && !QFile::remove(to)) {
        if (error)
            *error = QStringLiteral("Could not replace %1").arg(to);
        QFile::remove(tmp);
        return false;
    }
    if (!QFile::rename(tmp, to)) {
        if (error)
            *error = QStringLiteral("Could not write %1").arg(to);
        QFile::remove(tmp);
        return false;
    }
    return true;
}

} // namespace sys
