#pragma once
// Small behaviours of the text boxes and lists of master, user and settings dialogs.

#include "lib/LeaveChecks.h"

class QDateEdit;
class QLineEdit;
class QWidget;

namespace shell {

// A date box of an entry window, named and showing its date as dd/MM/yyyy.
QDateEdit* DateBox(QWidget* parent, const char* name);
// A named text box of an entry window; maxLength 0: no limit.
QLineEdit* TextBox(QWidget* parent, const char* name, int maxLength = 0);

// Typing an apostrophe (character 39) in the box or list does nothing.
void RefuseApostrophe(QWidget* box);

// The box takes digits only, or digits and the decimal point (an amount, a rate): a letter
// typed does nothing.
void NumbersOnly(QLineEdit* box, bool fraction = true);

using lib::LeaveChecksOff;
using lib::ValidateOnLeave;

} // namespace shell
