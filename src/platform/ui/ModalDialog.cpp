#include "platform/ui/ModalDialog.h"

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
