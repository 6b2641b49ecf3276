#include "shell/DamagedFiles.h"

#include "platform/db/Damage.h"
#include "platform/ui/MsgBox.h"

#include <QCoreApplication>
#include <QDir>
#include <QTimer>

namespace shell {

QString DamagedFileText(const QString& path, const QString& finding)
{
    return QStringLiteral("The data file %1 is damaged (%2).\r\n\r\nNothing more is written to it until the program "
                          "is started again. Keep a copy of the file as it is, and restore it from a backup.")
        .arg(QDir::toNativeSeparators(path), finding);
}

void ShowDamagedFiles()
{
    db::SetDamageNotifier([](const QString& path, const QString& finding) {
        QTimer::singleShot(0, qApp, [path, finding] {
            ui::MsgBox(DamagedFileText(path, finding), ui::vbCritical, kDamagedFileTitle);
        });
    });
}

} // namespace shell
