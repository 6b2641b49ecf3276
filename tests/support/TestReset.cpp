#include "support/TestReset.h"

#include "lib/AppState.h"
#include "platform/sys/Clock.h"
#include "platform/db/Damage.h"
#include "shell/frame/FormRegistry.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QPointer>
#include <QWidget>

namespace testsupport {

void TakeDownWhatTheTestLeft(const QStringList& formsBefore)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QList<QPointer<QWidget>> windows;
    for (QWidget* w : QApplication::topLevelWidgets())
        // A window with a parent goes with its parent (a combo box's list, say, whose box keeps
        // a pointer to it: deleted first, the box's hiding of it ran on freed memory); a
        // completer's list (a popup of no parent) is deleted by its completer, with its box.
        if (!w->parentWidget() && !(w->windowType() == Qt::Popup && qobject_cast<QAbstractItemView*>(w)))
            windows.append(w);
    for (const QPointer<QWidget>& w : windows)
        delete w.data();   // a window's own windows go with it: their pointers are null by then
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    shell::FormRegistry& registry = shell::FormRegistry::global();
    for (const QString& name : registry.Names())
        if (!formsBefore.contains(name))
            registry.Unregister(name);

    App::state().CloseAll();
    App::resetState();
    sys::ResetToday();
    // Files a test found damaged, and the program's box for them, belong to that test alone.
    db::ForgetDamage();
    db::SetDamageNotifier({});
}

} // namespace testsupport
