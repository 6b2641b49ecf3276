/*
 * Turns findings of damage into messages for the user and starts the check of data files being
 * opened. ShowDamagedFiles and CheckDataFiles each hand the db layer a callback, and both
 * callbacks pass their work on to the application object's event loop, so the box or the status
 * text is shown from there and not from inside the callback.
 */
#include "shell/DamagedFiles.h"

#include "platform/db/Damage.h"
#include "shell/MDIPharma.h"
#include "platform/ui/MsgBox.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStatusBar>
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
        if (!QCoreApplication::instance())
            return;   // the program is ending
        // The strings are captured by value because the references end with the notifier call.
        // With qApp as context the box opens in the application's thread.
        QTimer::singleShot(0, qApp, [path, finding] {
            ui::MsgBox(DamagedFileText(path, finding), ui::vbCritical, kDamagedFileTitle);
        });
    });
}

namespace {

// A second covers the files of a company of some years on an ordinary disk; a larger file is
// checked behind the opening.
int g_checkTime = 1000;

void SayOnStatusBar(const QString& text)
{
    // Without a main window the text is dropped. It is shown with no timeout, so "Checking..."
    // stays until the "checked for damage" text replaces it.
    if (MDIPharma* main = MDIPharma::Instance())
        main->statusBar()->showMessage(text);
}

} // namespace

int OpeningCheckTime()
{
    return g_checkTime;
}

void SetOpeningCheckTime(int ms)
{
    g_checkTime = ms;
}

QString BackgroundCheckText(const QStringList& paths, bool done)
{
    QStringList names;
    for (const QString& p : paths)
        names << QFileInfo(p).fileName();
    return done ? names.join(QStringLiteral(", ")) + QStringLiteral(" checked for damage.")
                : QStringLiteral("Checking ") + names.join(QStringLiteral(", ")) +
                      QStringLiteral(" for damage in the background...");
}

void CheckDataFiles(const QStringList& paths)
{
    // The files returned are those still to be checked; the callback reports them once done, and
    // its queued call keeps the status bar to the application's thread.
    const QStringList later = db::CheckAtOpening(paths, g_checkTime, [](const QStringList& checked) {
        if (QCoreApplication* app = QCoreApplication::instance())
            QMetaObject::invokeMethod(app, [checked] { SayOnStatusBar(BackgroundCheckText(checked, true)); },
                                      Qt::QueuedConnection);
    });
    if (!later.isEmpty())
        SayOnStatusBar(BackgroundCheckText(later, false));
}

} // namespace shell
