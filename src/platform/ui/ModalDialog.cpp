#include "platform/ui/ModalDialog.h"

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

int ExecModal(QDialog& dialog)
{
    // The control that had the focus gets it back when the dialog is done (its window being
    // active again is the window system's part): a line typed on goes on where it was.
    QPointer<QWidget> focus = QApplication::focusWidget();
    struct GiveBack {
        QPointer<QWidget>& focus;
        ~GiveBack()
        {
            if (focus && focus->isVisible() && focus->isEnabled())
                focus->setFocus(Qt::ActiveWindowFocusReason);
        }
    } giveBack{focus};
    if (DialogHandler* handler = g_dialogHandler) {
        // Once the dialog's own event loop runs, with the dialog shown.
        QPointer<QDialog> guard(&dialog);
        QTimer::singleShot(0, &dialog, [guard, handler] {
            if (guard && guard->isVisible() && g_dialogHandler == handler)
                handler->Shown(*guard);
        });
    }
    return dialog.exec();
}

} // namespace ui
