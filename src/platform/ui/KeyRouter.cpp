#include "platform/ui/KeyRouter.h"

#include <QAbstractEventDispatcher>
#include <QAbstractItemView>
#include <QLabel>
#include <QApplication>
#include <QMdiSubWindow>
#include <QSaveFile>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <memory>

#include "platform/report/Report.h"
#include "platform/report/ReportPreview.h"
#include <private/qguiapplication_p.h>
#include <qpa/qwindowsysteminterface.h>
#include <qpa/qwindowsysteminterface_p.h>

namespace ui {

namespace {

using WsEvent = QWindowSystemInterfacePrivate::WindowSystemEvent;
using WsKey = QWindowSystemInterfacePrivate::KeyEvent;

bool Shown(const QWindow* w)
{
    return w && w->isVisible();
}

// The widget whose window this is.
QWidget* WidgetOf(const QWindow* window)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->windowHandle() == window)
            return w;
    return nullptr;
}

// The window a key for a hidden window (or for no window: the focus has left a window that
// closed and come to none yet) goes to: the modal window on top, else the nearest shown
// window it was opened from, else the active window, else the main window.
QWindow* HeirOf(QWindow* hidden)
{
    if (QWindow* modal = QGuiApplication::modalWindow(); Shown(modal))
        return modal;
    for (QWindow* p = hidden ? hidden->transientParent() : nullptr; p; p = p->transientParent())
        if (Shown(p))
            return p;
    if (QWidget* active = QApplication::activeWindow(); active && active->isVisible())
        return active->windowHandle();
    QWindow* any = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible() || !w->windowHandle() || (w->windowType() != Qt::Window && w->windowType() != Qt::Dialog))
            continue;
        if (w->inherits("QMainWindow"))
            return w->windowHandle();
        if (!any)
            any = w->windowHandle();
    }
    return any ? any : hidden;
}

void Wake()
{
    if (QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance(qApp ? qApp->thread() : nullptr))
        d->wakeUp();
}

// The keys at the head of the queue, in order.
void PutFirst(std::vector<std::unique_ptr<WsKey>>& keys)
{
    for (auto k = keys.rbegin(); k != keys.rend(); ++k)
        QWindowSystemInterfacePrivate::windowSystemEventQueue.prepend(k->release());
    keys.clear();
    Wake();
}

// The idle probe of a scripted typist (scripts/keyboard-trial): with TARVELO_IDLE_PROBE naming a
// file, a press of the probe key (XF86Launch9, a key no window uses) is taken by the router in
// its turn among the keys typed, and once every key before it has been handled and nothing is
// left to do (no key held, no window system event queued, two rounds of the event loop run
// without one) the file is written with the number of probes seen so far, then where the
// keyboard is: the title of the window with the focus, the focused control and, for a grid or
// list, its current cell, then what that window shows in words (ShownText). The typist waits
// for its count there instead of sleeping for a time that is long enough only usually.
class IdleProbe {
public:
    static constexpr quint32 kProbeKeysym = 0x1008FF49; // XF86Launch9

    explicit IdleProbe(QString file) : file_(std::move(file)) {}

    static bool IsProbe(const WsKey& key) { return key.nativeVirtualKey == kProbeKeysym; }

    void Asked()
    {
        ++asked_;
        Check(kQuietRounds);
    }

private:
    static constexpr int kQuietRounds = 2;

    void Check(int rounds);
    // What the window shows in words, for the typist's checks: the first page of a report's
    // preview (its heading and first rows), else its labels and the first rows of its lists;
    // one line, the parts apart by " | ".
    static QString ShownText(QWidget* window)
    {
        QStringList parts;
        if (!window)
            return QString();
        const auto previews = window->findChildren<report::ReportPreview*>();
        for (report::ReportPreview* preview : previews) {
            if (!preview->isVisible())
                continue;
            try {
                parts << preview->report().PageText(0).mid(0, 24);
            } catch (const std::exception&) {
            }
        }
        if (previews.isEmpty()) {
            for (QLabel* label : window->findChildren<QLabel*>())
                if (label->isVisible() && !label->text().trimmed().isEmpty())
                    parts << label->text();
            for (QAbstractItemView* view : window->findChildren<QAbstractItemView*>()) {
                const QAbstractItemModel* model = view->model();
                if (!view->isVisible() || !model)
                    continue;
                for (int r = 0; r < std::min(model->rowCount(), 12); ++r)
                    for (int c = 0; c < std::min(model->columnCount(), 16); ++c)
                        parts << model->index(r, c).data().toString();
            }
        }
        QString text;
        for (const QString& part : parts) {
            const QString line = part.simplified();
            if (!line.isEmpty())
                text += (text.isEmpty() ? QString() : QStringLiteral(" | ")) + line;
        }
        return text.left(4000);
    }

    void Answer() const
    {
        QString where;
        QWidget* focus = QApplication::focusWidget();
        QWidget* window = nullptr;
        for (QWidget* w = focus; w; w = w->parentWidget())
            if (w->isWindow() || qobject_cast<QMdiSubWindow*>(w)) {
                where = w->windowTitle();
                window = w;
                break;
            }
        QSaveFile out(file_);
        if (!out.open(QIODevice::WriteOnly))
            return;
        // A grid or list with the focus: its current cell (row and column of the view).
        QString cell;
        if (auto* view = qobject_cast<QAbstractItemView*>(focus); view && view->currentIndex().isValid())
            cell = QStringLiteral("%1,%2").arg(view->currentIndex().row()).arg(view->currentIndex().column());
        const QString line = QStringLiteral("%1\t%2\t%3\t%4\t%5\t%6\n")
                                 .arg(asked_)
                                 .arg(where,
                                      focus ? QString::fromLatin1(focus->metaObject()->className()) : QString(),
                                      focus ? focus->objectName() : QString(), cell,
                                      ShownText(window).replace(QLatin1Char('\t'), QLatin1Char(' ')));
        out.write(line.toUtf8());
        out.commit();
    }

    QString file_;
    int asked_ = 0;
};

class KeyRouter : public QWindowSystemEventHandler {
public:
    bool sendEvent(WsEvent* event) override
    {
        if (event->type != QWindowSystemInterfacePrivate::Key)
            return QWindowSystemEventHandler::sendEvent(event);
        auto* key = static_cast<WsKey*>(event);
        if (holding_) {
            held_.push_back(std::make_unique<WsKey>(*key));
            return true;
        }
        if (probe_ && IdleProbe::IsProbe(*key)) {
            // Where the next key would go: the probe is a key the window system addressed too.
            if (key->keyType == QEvent::KeyPress) {
                WakeAddressed(*key);
                probe_->Asked();
            }
            return true;
        }
        Route(*key);
        return QWindowSystemEventHandler::sendEvent(event);
    }

    void Hold()
    {
        if (holding_)
            return;
        holding_ = true;
        // Once an event loop runs again: the dialog's caller is done with its answer.
        QTimer::singleShot(0, qApp, [] {
            if (g_router)
                g_router->Release();
        });
    }

    void Release()
    {
        holding_ = false;
        if (!held_.empty())
            PutFirst(held_);
    }

    bool Busy() const { return holding_ || !held_.empty(); }

    ~KeyRouter() override { held_.clear(); }

    std::unique_ptr<IdleProbe> probe_;

private:
    // A key the window system addressed to a shown window while the program holds no window
    // active: the window system gave that window the keyboard, and the news of it was lost on
    // the way (under load a window that closed can leave none active, and with none active no
    // control has the focus and no shortcut acts). The window becomes the active one again.
    static void WakeAddressed(const WsKey& key)
    {
        if (QApplication::activeWindow() || QApplication::activePopupWidget())
            return;
        QWindow* addressed = key.nullWindow() ? QGuiApplication::focusWindow() : key.window.data();
        if (!Shown(addressed) || QGuiApplicationPrivate::instance()->isWindowBlocked(addressed))
            return;
        if (QWidget* widget = WidgetOf(addressed))
            QApplication::setActiveWindow(widget);
    }

    static void Route(WsKey& key)
    {
        QWindow* addressed = key.nullWindow() ? nullptr : key.window.data();
        QWindow* target = KeyTargetWindow(addressed);
        if (!target)
            return;
        if (target == (addressed ? addressed : QGuiApplication::focusWindow())) {
            WakeAddressed(key);
            return;
        }
        key.window = target;
        key.flags &= ~WsEvent::NullWindow;
        // The window the key goes to becomes the active one, so that the control with its
        // focus has the focus for what the key starts.
        QWidget* active = QApplication::activeWindow();
        if (!active || !active->isVisible() || active->windowHandle() != target)
            if (QWidget* widget = WidgetOf(target))
                QApplication::setActiveWindow(widget);
    }

    bool holding_ = false;
    std::vector<std::unique_ptr<WsKey>> held_;

public:
    static KeyRouter* g_router;
};

KeyRouter* KeyRouter::g_router = nullptr;

void IdleProbe::Check(int rounds)
{
    QTimer::singleShot(0, qApp, [this, rounds] {
        KeyRouter* router = KeyRouter::g_router;
        if (!router || router->probe_.get() != this)
            return;
        if (router->Busy() || QWindowSystemInterface::windowSystemEventsQueued() > 0)
            Check(kQuietRounds);
        else if (rounds > 0)
            Check(rounds - 1);
        else
            Answer();
    });
}

} // namespace

void InstallKeyRouter()
{
    if (KeyRouter::g_router)
        return;
    KeyRouter::g_router = new KeyRouter;
    if (const QString probe = qEnvironmentVariable("TARVELO_IDLE_PROBE"); !probe.isEmpty())
        KeyRouter::g_router->probe_ = std::make_unique<IdleProbe>(probe);
    QWindowSystemInterfacePrivate::installWindowSystemEventHandler(KeyRouter::g_router);
}

void RemoveKeyRouter()
{
    KeyRouter* router = std::exchange(KeyRouter::g_router, nullptr);
    if (!router)
        return;
    router->Release();
    QWindowSystemInterfacePrivate::removeWindowSystemEventhandler(router);
    delete router;
}

bool KeyRouterInstalled()
{
    return KeyRouter::g_router != nullptr;
}

QWindow* KeyTargetWindow(QWindow* window)
{
    QWindow* w = window ? window : QGuiApplication::focusWindow();
    // An open list holds the keyboard: its window takes the keys, whichever window they were
    // addressed to.
    if (QWidget* popup = QApplication::activePopupWidget())
        return popup->windowHandle() ? popup->windowHandle() : w;
    if (!w)
        return HeirOf(nullptr);
    QWindow* blocking = nullptr;
    if (QGuiApplicationPrivate::instance()->isWindowBlocked(w, &blocking)) {
        QWindow* modal = QGuiApplication::modalWindow();
        return Shown(modal) ? modal : blocking ? blocking : w;
    }
    if (!w->isVisible())
        return HeirOf(w);
    return w;
}

void HoldKeysUntilIdle()
{
    if (KeyRouter::g_router)
        KeyRouter::g_router->Hold();
}

void RequeueKeys(const std::vector<TypedKey>& keys)
{
    std::vector<std::unique_ptr<WsKey>> events;
    for (const TypedKey& k : keys)
        for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
            events.push_back(std::make_unique<WsKey>(nullptr, 0, type, k.key, k.modifiers, k.text));
    PutFirst(events);
}

void QueueKey(int key, Qt::KeyboardModifiers modifiers, const QString& text, QWindow* window)
{
    for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
        QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(window, type, key,
                                                                                             modifiers, text);
}

} // namespace ui
