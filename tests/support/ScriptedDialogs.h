#pragma once
// Acts on the modal dialogs the program shows through ui::ExecModal, by each dialog's object
// name, while it lives:
//
//   ScriptedDialogs dialogs;
//   dialogs.On<shell::frmEdtDelPass>("frmEdtDelPass", [](shell::frmEdtDelPass& box) {
//       box.txtPassword->setText("secret");
//       box.cmdOK->click();
//   });
//
// An action stays for every later dialog of that name until it is replaced or dropped
// (On(name, {})). A dialog with no action is left as it is, for the test's own way of
// driving it (a timer that finds the active modal dialog); Shown() lists every dialog shown.

#include "platform/ui/ModalDialog.h"

#include <QDialog>
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>

class ScriptedDialogs : public ui::DialogHandler {
public:
    ScriptedDialogs();
    ~ScriptedDialogs() override;
    ScriptedDialogs(const ScriptedDialogs&) = delete;
    ScriptedDialogs& operator=(const ScriptedDialogs&) = delete;

    ScriptedDialogs& On(const QString& name, std::function<void(QDialog&)> act);
    // The same for a dialog of class D (a dialog of that name but another class fails).
    template <class D, class F>
    ScriptedDialogs& On(const QString& name, F act)
    {
        return On(name, [name, act](QDialog& dialog) {
            if (auto* typed = qobject_cast<D*>(&dialog))
                act(*typed);
            else
                Mismatch(name, dialog);
        });
    }

    // The object names of the dialogs shown, in order.
    const QStringList& Shown() const { return shown_; }

    void Shown(QDialog& dialog) override;

private:
    static void Mismatch(const QString& name, QDialog& dialog);

    QHash<QString, std::function<void(QDialog&)>> actions_;
    QStringList shown_;
    ui::DialogHandler* previous_;
};
