#include "lib/WorkTransaction.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QStatusBar>
#include <sqlite3.h>
#include <utility>

namespace lib {

namespace {

// A wait this short is another computer's commit passing by; a longer one is shown.
constexpr qint64 kShowAfterMs = 200;
// How often the lock is asked for again while waiting.
constexpr int kRetryMs = 50;

LockWaitNotice& Notice()
{
    static LockWaitNotice notice = StatusBarLockWaitNotice();
    return notice;
}

} // namespace

// The connection's wait for the lock, kept here rather than by SQLite's own timeout, so that
// the program can say that it waits while it does. Nothing is processed meanwhile: the
// cursor and the notice are painted at once, without letting a timer or a key of the event
// loop run on the connection that is beginning its transaction.
struct WorkTransaction::Wait {
    db::Connection& cn;
    QElapsedTimer clock;
    int shownSeconds = -1;

    explicit Wait(db::Connection& c) : cn(c)
    {
        sqlite3_busy_handler(cn.handle(), &Wait::Retry, this);
    }

    ~Wait()
    {
        if (cn.IsOpen())
            cn.SetBusyTimeout(cn.BusyTimeout());   // SQLite's own wait again
        if (shownSeconds < 0)
            return;
        if (Notice())
            Notice()(QString());
        if (qobject_cast<QApplication*>(QCoreApplication::instance()))
            QApplication::restoreOverrideCursor();
    }

    void Show(int seconds)
    {
        if (seconds == shownSeconds)
            return;
        if (shownSeconds < 0 && qobject_cast<QApplication*>(QCoreApplication::instance()))
            QApplication::setOverrideCursor(Qt::WaitCursor);
        shownSeconds = seconds;
        if (Notice())
            Notice()(LockWaitText(cn.Path(), seconds));
        if (QGuiApplication::instance())
            QGuiApplication::sync();
    }

    static int Retry(void* self, int)
    {
        auto* w = static_cast<Wait*>(self);
        if (!w->clock.isValid())
            w->clock.start();
        const qint64 waited = w->clock.elapsed();
        // Shown before giving up too: a wait as long as the timeout was never a commit passing by.
        if (waited >= kShowAfterMs)
            w->Show(int((waited + 999) / 1000));
        if (waited >= w->cn.BusyTimeout())
            return 0;
        sqlite3_sleep(kRetryMs);
        return 1;
    }
};

WorkTransaction::WorkTransaction(db::Connection& dataWork)
    : wait_(dataWork.IsOpen() && !dataWork.InTransaction() ? std::make_unique<Wait>(dataWork) : nullptr),
      tr_(dataWork)
{
    wait_.reset();
}

WorkTransaction::~WorkTransaction() = default;

QString LockWaitText(const QString& path, int seconds)
{
    return QStringLiteral("Another computer is writing to %1; waiting for it to finish (%2 s) ...")
        .arg(QDir::toNativeSeparators(path))
        .arg(seconds);
}

LockWaitNotice SetLockWaitNotice(LockWaitNotice notice)
{
    return std::exchange(Notice(), std::move(notice));
}

LockWaitNotice StatusBarLockWaitNotice()
{
    return [](const QString& text) {
        if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
            return;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* main = qobject_cast<QMainWindow*>(w);
            if (!main || !main->isVisible())
                continue;
            QStatusBar* bar = main->statusBar();
            if (text.isEmpty())
                bar->clearMessage();
            else
                bar->showMessage(text);
            bar->repaint();
        }
    };
}

} // namespace lib
