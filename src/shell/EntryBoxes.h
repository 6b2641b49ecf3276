#pragma once
// Small behaviours of the text boxes and lists of master, user and settings dialogs.

#include <functional>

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

// Runs check when the focus leaves the box (or list) for another control of its window, as a
// box's validate event does. Not when the window merely loses the focus (a message box, another
// window), and not when a button is clicked with the mouse: the button's own action runs
// (a Save repeats the checks itself, a Cancel needs none). check returns false to keep the
// focus in the box.
void ValidateOnLeave(QWidget* box, std::function<bool()> check);

// While it lives, no check of ValidateOnLeave runs in the window: what is typed there is being
// thrown away (a Cancel clearing and locking the boxes moves the focus out of them).
class LeaveChecksOff {
public:
    explicit LeaveChecksOff(QWidget* window);
    ~LeaveChecksOff();
    LeaveChecksOff(const LeaveChecksOff&) = delete;
    LeaveChecksOff& operator=(const LeaveChecksOff&) = delete;

private:
    QWidget* window_;
    bool was_;
};

} // namespace shell
