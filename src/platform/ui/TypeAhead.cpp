/*
 * Collects the key presses aimed at one top-level window through a filter on the application
 * object, then splits them in two. Text replays the leading run of typing and PostRest requeues
 * what follows; both divide the keys by the same Typing test, so the parts do not overlap. Stop
 * has to run before the requeued keys arrive, or the filter could take them again.
 */
#include "platform/ui/TypeAhead.h"

#include "platform/ui/KeyRouter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <qpa/qwindowsysteminterface.h>

namespace ui {

TypeAhead::TypeAhead(QWidget* window) : QObject(window), window_(window ? window->window() : nullptr)
{
    qApp->installEventFilter(this);
}

TypeAhead::~TypeAhead()
{
    Stop();
}

void TypeAhead::Stop()
{
    if (stopped_)
        return;
    // The filter is still installed here, so the queued keys pass through it into keys_.
    QWindowSystemInterface::sendWindowSystemEvents(QEventLoop::AllEvents);
    stopped_ = true;
    qApp->removeEventFilter(this);
}

bool TypeAhead::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride)
        return false;
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w || !window_ || w->window() != window_)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // Releases and shortcut overrides are swallowed too, but only presses are kept.
    if (type == QEvent::KeyPress)
        keys_.push_back({key->key(), key->modifiers(), key->text()});
    // Taken from the window: no shortcut, no handler of the window acts on it.
    key->accept();
    return true;
}

bool TypeAhead::Typing(const Key& k)
{
    if (k.key == Qt::Key_Backspace)
        return true;
    // Shift+A is typing; Ctrl+A is not, and ends the run.
    return (k.modifiers & ~(Qt::ShiftModifier | Qt::KeypadModifier)) == Qt::NoModifier && k.text.size() == 1 &&
           k.text.at(0).isPrint();
}

QString TypeAhead::Text(const QString& start) const
{
    QString text = start;
    for (const Key& k : keys_) {
        if (!Typing(k))
            break;
        if (k.key == Qt::Key_Backspace)
            text.chop(1);
        else
            text += k.text;
    }
    return text;
}

void TypeAhead::PostRest() const
{
    auto k = keys_.begin();
    while (k != keys_.end() && Typing(*k))
        ++k;
    std::vector<TypedKey> rest;
    for (; k != keys_.end(); ++k)
        rest.push_back({k->key, k->modifiers, k->text});
    if (!rest.empty())
        RequeueKeys(rest);
}

} // namespace ui
