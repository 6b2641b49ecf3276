#pragma once
// Modal dialogs. Every window shows its modal dialogs (the password prompt, the search
// lists, entry dialogs, the modal forms of the registry) through ExecModal, the one seam of
// this kind, as every box goes through MsgBox:
//
//   frmEdtDelPass box;
//   ui::ExecModal(box);
//
// In the program ExecModal runs the dialog's own event loop. A test installs a handler that
// acts on each dialog by its object name once the dialog is up (fills its boxes, presses its
// buttons); see tests/support/ScriptedDialogs.h.

class QDialog;

namespace ui {

class DialogHandler {
public:
    virtual ~DialogHandler() = default;
    // The dialog is up and modal, inside its own event loop. The handler ends it (presses a
    // button, rejects it); a dialog left open waits for the user as in the program.
    virtual void Shown(QDialog& dialog) = 0;
};

// Installs a handler and returns the one it replaced (nullptr: dialogs are left to the user).
DialogHandler* SetDialogHandler(DialogHandler* handler);
DialogHandler* CurrentDialogHandler();

// Shows the dialog modal and returns its result (QDialog::Accepted or Rejected); the control
// that had the focus before has it again afterwards, and the keys typed while the dialog
// closes reach it (or the next window its caller opens) once the caller has taken the answer
// (ui::HoldKeysUntilIdle).
int ExecModal(QDialog& dialog);
// The same for the message and input boxes of MsgBox.h, which a test answers through its box
// handler: no dialog handler acts on them.
int ExecBox(QDialog& box);

} // namespace ui
