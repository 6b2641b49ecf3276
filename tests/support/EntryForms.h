#pragma once
// Finding the entry-window pieces of a form from a test.

#include "entries/document/EntryWindow.h"
#include "platform/ui/FlexGrid.h"

#include <QWidget>

namespace testsupport {

// The entry-window controller of the form (not a Q_OBJECT: found by its C++ type), or nullptr.
inline entries::EntryWindow* EntryOf(QWidget* form)
{
    for (QObject* child : form->children())
        if (auto* e = dynamic_cast<entries::EntryWindow*>(child))
            return e;
    return nullptr;
}

// The grid the control is (or is inside), or nullptr.
inline ui::FlexGrid* GridOf(QWidget* w)
{
    for (; w; w = w->parentWidget())
        if (auto* grid = qobject_cast<ui::FlexGrid*>(w))
            return grid;
    return nullptr;
}

} // namespace testsupport
