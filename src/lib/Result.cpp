#include "lib/Result.h"

#include "platform/ui/MsgBox.h"

#include <QLineEdit>
#include <QStackedWidget>
#include <QTabWidget>
#include <QWidget>

namespace lib {

void ShowRefusal(const Refusal& refusal)
{
    if (!refusal.lead.isEmpty())
        ui::MsgBox(refusal.lead, ui::vbInformation, refusal.leadTitle);
    ui::MsgBox(refusal.text, refusal.icon, refusal.title);
}

void ShowRefusal(QWidget* window, const Refusal& refusal)
{
    QWidget* target = window && !refusal.focus.isEmpty() ? window->findChild<QWidget*>(refusal.focus) : nullptr;
    if (target && refusal.clearBox)
        if (auto* box = qobject_cast<QLineEdit*>(target))
            box->clear();
    ShowRefusal(refusal);
    if (!target || !target->isEnabled())
        return;
    // The pages of the tab widgets that hold the control come forward, outermost first.
    for (QWidget* w = target; w && w != window; w = w->parentWidget())
        if (auto* stack = qobject_cast<QStackedWidget*>(w->parentWidget()))
            if (auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget()))
                tabs->setCurrentWidget(w);
    target->setFocus();
}

} // namespace lib
