/*
 * Puts itself in place as the program's dialog handler for its lifetime; each dialog passed to
 * Shown() has its object name recorded, then the action stored under that name is run on it.
 */
#include "support/ScriptedDialogs.h"

#include "support/ScriptedBoxes.h"

#include <gtest/gtest.h>

ScriptedDialogs::ScriptedDialogs() : previous_(ui::SetDialogHandler(this))
{
}

ScriptedDialogs::~ScriptedDialogs()
{
    // Gives back the handler found at construction, so nested instances must end in reverse order.
    ui::SetDialogHandler(previous_);
}

ScriptedDialogs& ScriptedDialogs::On(const QString& name, std::function<void(QDialog&)> act)
{
    if (act)
        actions_.insert(name, std::move(act));
    else
        actions_.remove(name);
    return *this;
}

void ScriptedDialogs::Shown(QDialog& dialog)
{
    const QString name = dialog.objectName();
    // Recorded before the lookup, so a dialog without an action is listed too.
    shown_ << name;
    testsupport::RequireNoOpenTransaction("modal dialog \"" + name.toStdString() + "\"");
    const auto it = actions_.constFind(name);
    if (it == actions_.constEnd())
        return;
    // A copy: the action may replace itself.
    const std::function<void(QDialog&)> act = *it;
    act(dialog);
}

void ScriptedDialogs::Mismatch(const QString& name, QDialog& dialog)
{
    ADD_FAILURE() << "modal dialog \"" << name.toStdString() << "\" is a " << dialog.metaObject()->className()
                  << ", not the class its action was written for";
    dialog.reject();
}
