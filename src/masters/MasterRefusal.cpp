/*
 * Shows a refusal's message and then puts the focus on the control it names, if that is found and
 * enabled.
 */
#include "masters/MasterRefusal.h"

#include "platform/ui/MsgBox.h"

#include <QComboBox>
#include <QLineEdit>
#include <QWidget>

namespace masters {

void ShowRefusal(QWidget* window, const Refusal& refusal)
{
    QWidget* target = (window && !refusal.focus.isEmpty()) ? window->findChild<QWidget*>(refusal.focus) : nullptr;
    // Only a line edit is emptied; other controls keep their value.
    if (target && refusal.clearBox) {
        if (auto* box = qobject_cast<QLineEdit*>(target))
            box->clear();
    }
    ui::MsgBox(refusal.text, refusal.icon, refusal.title);
    if (target && target->isEnabled())
        target->setFocus();
}

} // namespace masters
