/*
 * Keeps the program's forms in sub-windows of a central MDI area. The area's own list is the only
 * record of them: each lookup walks it afresh, so a closed form leaves no stale entry here.
 * AddChild goes through SubWindowOf first, which keeps a form from being wrapped twice.
 */
#include "platform/ui/MdiHost.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace ui {

MdiHost::MdiHost(QWidget* parent)
    : QMainWindow(parent), area_(new QMdiArea(this))
{
    area_->setObjectName(QStringLiteral("mdiArea"));
    area_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(area_);
}

QMdiSubWindow* MdiHost::SubWindowOf(const QWidget* form) const
{
    if (!form)
        return nullptr;
    for (QMdiSubWindow* sub : area_->subWindowList()) {
        if (sub->widget() == form)
            return sub;
    }
    return nullptr;
}

QMdiSubWindow* MdiHost::AddChild(QWidget* form)
{
    if (!form)
        return nullptr;
    QMdiSubWindow* sub = SubWindowOf(form);
    if (!sub) {
        sub = area_->addSubWindow(form);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->setWindowTitle(form->windowTitle());
    }
    form->show();
    // show() alone would leave a minimized sub-window minimized.
    if (sub->isMinimized())
        sub->showNormal();
    else
        sub->show();
    area_->setActiveSubWindow(sub);
    return sub;
}

QWidget* MdiHost::ActiveChild() const
{
    QMdiSubWindow* sub = area_->activeSubWindow();
    // No sub-window counts as active while the application is in the background; the current one
    // still names the form last worked in.
    if (!sub)
        sub = area_->currentSubWindow();
    return sub ? sub->widget() : nullptr;
}

QList<QWidget*> MdiHost::Children() const
{
    QList<QWidget*> forms;
    for (QMdiSubWindow* sub : area_->subWindowList(QMdiArea::CreationOrder)) {
        if (sub->widget())
            forms.append(sub->widget());
    }
    return forms;
}

bool MdiHost::CloseAllChildren()
{
    bool all = true;
    for (QMdiSubWindow* sub : area_->subWindowList(QMdiArea::CreationOrder)) {
        // A refusal is noted but does not stop the loop: the remaining children are still asked to
        // close.
        if (!sub->close())
            all = false;
    }
    return all;
}

} // namespace ui
