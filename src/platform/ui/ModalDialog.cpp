#include "platform/ui/ModalDialog.h"

#include "platform/ui/KeyRouter.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <utility>

namespace ui {

namespace {
DialogHandler* g_dialogHandler = nullptr;
} // namespace

DialogHandler* SetDialogHandler(DialogHandler* handler)
{
    return std::exchange(g_dialogHandler, handler);
}

DialogHandler* CurrentDialogHandler()
{
    return g_dialogHandler;
}

namespace {

// Runs the dialog's own event loop; the focus goes back to the control that had it.
int RunModal(QDialog& dialog, DialogHandler* handler)
{
    // The control that had the focus gets it back when the dialog is done, and its window is
    // the active window again: a line typed on goes on where it was. (Left to the window
    // system, a window manager may focus no window at all once a box and its dialog close
    // one after the other, and every key typed next is lost.)
    // Between two modal windows (a picker just closed, its caller opens a chooser) no window is
    // active yet and the application has no focus widget: the control is then the one the
    // caller's window keeps as its focus.
    QPointer<QWidget> focus = QApplication::focusWidget();
    if (!focus && dialog.parentWidget())
        focus = dialog.parentWidget()->window()->focusWidget();
    struct GiveBack {
        QPointer<QWidget>& focus;
        ~GiveBack()
        {
            // A control hidden meanwhile (a grid's cell editor closed by the answer) leaves the
            // focus to the nearest control around it that takes it (the grid).
            while (focus && !focus->isWindow() && (!focus->isVisible() || focus->focusPolicy() == Qt::NoFocus))
                focus = focus->parentWidget();
            if (!focus || !focus->isVisible() || !focus->isEnabled())
                return;
            // The window is made the active one at once, ahead of the window manager: a window
            // inside the main window would otherwise, once activated later, put the focus back
            // on the control it noted when the dialog opened (a cell editor gone since) or on
            // its first box.
            if (QWidget* window = focus->window(); !window->isActiveWindow()) {
                window->activateWindow();
                QApplication::setActiveWindow(window);
            }
            focus->setFocus(Qt::ActiveWindowFocusReason);
        }
    } giveBack{focus};
    if (handler) {
        // Once the dialog's own event loop runs, with the dialog shown.
        QPointer<QDialog> guard(&dialog);
        QTimer::singleShot(0, &dialog, [guard, handler] {
            if (guard && guard->isVisible() && g_dialogHandler == handler)
                handler->Shown(*guard);
        });
    }
    // The keys typed from the moment the dialog closes wait for its caller.
    const QMetaObject::Connection hold = QObject::connect(&dialog, &QDialog::finished, [] { HoldKeysUntilIdle(); });
    const int result = dialog.exec();
    QObject::disconnect(hold);
    return result;
}

} // namespace

int ExecModal(QDialog& dialog)
{
    return RunModal(dialog, g_dialogHandler);
}

int ExecBox(QDialog& box)
{
    return RunModal(box, nullptr);
}

} // namespace ui
