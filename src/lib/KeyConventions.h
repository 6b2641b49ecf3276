#pragma once
// The keyboard conventions of every window, applied once for the whole application by an
// event filter (InstallKeyConventions), so no window repeats them:
//
//  * Enter (Return or keypad Enter) moves the focus to the next control in tab order,
//    exactly as Tab does, on every control except:
//      - a control whose dynamic property "Tag" is "NOENTER" (its own handlers take Enter);
//      - push and tool buttons: Enter presses them;
//      - multi-line text edits, item views (lists, trees, grids) and editors inside them;
//      - a window that has its own default button, visible and enabled
//        (ui::SetDefaultButton, QPushButton::setDefault(true) before a dialog is first
//        shown, or the button's property "DefaultButton" = true): there Enter presses that
//        button. A default that Qt or QDialogButtonBox pick by themselves does not count,
//        so Enter never presses a button by accident.
//    Enter on a row of a list or tree (not a grid) does what a double-click on the row does
//    (the window's double-click handlers run for the current row: Select, Edit, OK), and
//    then the view's own Enter (its activated signal).
//    A list among a report's criteria whose rows are ticked (or that has no row) is a box
//    of the walk: Enter there moves on as Tab does, Space ticks the current row.
//    The control still receives the Enter press first (returnPressed, editingFinished and
//    the form's own handlers run); the focus moves afterwards, unless a handler moved it
//    already. Enter that picks an item in a combo box's open list also moves on.
//  * A line edit (also inside a spin box, date edit or editable combo box) selects its
//    whole text when it gets the focus by Tab, Backtab, a shortcut, setFocus() or a mouse
//    click (after the click's release). Not for controls tagged "NOENTER" (in-cell
//    editors that open with a typed character) nor with the property "NoSelAll" = true.
//  * A combo box never drops its list open by itself: not when it gets the focus (by Tab,
//    Enter, a shortcut or the program), so the keys typed next go into the box the clerk
//    sees. Its list opens on a key: F4 or Alt+Down, and an editable combo whose list follows
//    its typing (ui::ListFollowsTyping) opens it with the first character typed. An editable
//    combo's open list follows what is typed into its box (ui::DropList: Enter takes the item
//    the typing found, or the text as typed). A list closed without a choice (Escape, a click
//    elsewhere) keeps the combo's choice, and a click elsewhere that closes it also reaches
//    what was clicked: a Save clicked while the list is open saves.
//  * Digits typed into a date box (a QDateEdit or QDateTimeEdit whose display format has a
//    two-digit day, a two-digit or named month and a two- or four-digit year, as "dd/MM/yyyy"
//    and the report windows' "dd-MMM-yyyy", the grid's date editor included) over its whole
//    text, or from its start, fill day, month and year in the order the format shows them:
//    "01042010" gives 01/04/2010 and 01-Apr-2010 (a named month is typed as two digits).
//    While the digits come the box shows them, blanks for the digits of a section begun and
//    the sections not reached as they were. Backspace takes the last digit back; a separator
//    ("/", "-", ".") closes a day or month begun with a leading zero ("1/4/2010"); Escape
//    gives the box its date back. The run ends at its last digit, at any other key, a click
//    or the focus leaving: the box takes the date typed, a section typed in part counting as
//    the number typed ("3" then Enter is the 3rd of the month shown, "010410" then Enter a
//    year of 2010) and the sections not reached keeping the box's date. A day that does not
//    exist ("31022010", a day or month "00", a year of three digits) or one outside the box's
//    range is refused: the box keeps the date it had, beeps and selects its whole text for
//    the date to be typed again; the Enter or Tab that ended a refused run is spent, so the
//    focus stays. Digits typed into a section chosen by a click or an arrow are Qt's own.
//    Tab and Backtab leave a date box whose whole text is selected (on entry, after a run)
//    for the next or previous control; with one section chosen they step between sections.
//  * Alt+letter (Alt alone among the modifiers) while the focus is in a form, that is an
//    MDI child or a window other than the frame that holds the MDI area, belongs to the
//    form's own controls with that mnemonic ("Add &Main"), ahead of the frame's menu bar
//    ("&Main"), however many of them share it: the menu bar opens its menu only for a letter
//    no visible, enabled control of the form has. With one such control a button is pressed
//    (a check box or radio button takes the focus as well), a label's buddy takes the focus,
//    a tab shows, a group box gives the focus to its first control (a checkable one is
//    ticked or cleared first). A button pressed this way acts only once the form's grids
//    have stored what is being typed in them, as with a click. With several ("Edit S&ub" and
//    "&Unit Conversion"), each press moves the focus on to the next of them in tab order and
//    round again, pressing nothing (a tab among them shows). A disabled control counts as
//    none. Held down, the key acts once. An Alt+letter that neither a control nor the menu
//    bar takes (Alt+S while Save is disabled) types nothing into the box with the focus.
//  * Windows keep to the screen (platform/ui/WindowFit.h): a combo box with an item longer
//    than ui::kLongTextChars characters is sized for its other items, and a window shown or
//    resized larger than its room (the screen's available area, the MDI area for a
//    sub-window) is fitted into it, over-long labels giving up their width.
//  * Escape while a list is open (a combo box's list, a completer's) closes that list and
//    nothing else: the window's cancel button is not pressed by it.
//  * Popups, Qt's standard dialogs (files, message and input boxes, ...) and windows with
//    the property "NoKeyConventions" = true are left alone.
//
// EnterToTab and EnterToTabDtp do the Enter move for a window that calls them from its own
// key handler; while the filter already handles that Enter press they do nothing, so a
// window may call them whether or not the filter is installed.

#include "platform/ui/Tag.h"

class QApplication;
class QWidget;

namespace lib {

inline constexpr const char* kTagProperty = ui::kTagProperty;   // "Tag"
inline constexpr const char* kNoEnterTag = ui::kNoEnter;         // "NOENTER"
inline constexpr const char* kNoSelAllProperty = "NoSelAll";
inline constexpr const char* kDefaultButtonProperty = "DefaultButton";
inline constexpr const char* kNoKeyConventionsProperty = "NoKeyConventions";

// Installs the application-wide filter (once; a second call does nothing).
void InstallKeyConventions(QApplication& app);
// Removes it again (tests).
void RemoveKeyConventions(QApplication& app);
bool KeyConventionsInstalled();

// 13, Qt::Key_Return or Qt::Key_Enter.
bool IsEnterKey(int keyCode);
// Whether Enter on this control moves the focus on (the rule above).
bool EnterMovesFocus(const QWidget* control);
// Moves the focus to the next control in tab order of the control's window (or MDI child),
// as Tab does; MoveFocusFrom with next false moves to the previous one, as Backtab does.
void MoveFocusNext(QWidget* control);
void MoveFocusFrom(QWidget* control, bool next);

// Gives the focus to the form's first control in tab order that can take it (visible,
// enabled, taking Tab), unless a visible, enabled control inside the form has the focus of
// its window already (the form chose it).
// For a form just shown: without it a form whose first controls are disabled would have no
// focused control, and its Alt keys and Tab would do nothing.
void FocusFirstControl(QWidget* form);

// Gives the focus to the form's first box in tab order (a control that takes typing or a
// choice: no push or tool button); with keepChosen, not when a box inside the form has the
// focus of its window already. A report's criteria window opens so: the clerk types its first
// date at once, and the first Enter never presses Ok.
void FocusFirstBox(QWidget* form, bool keepChosen = true);

// Selects the whole text of a line edit, spin box, date edit, editable combo box or text
// edit, so that typing replaces it.
void SelAllText(QWidget* box);

// Enter (keyCode 13, Qt::Key_Return or Qt::Key_Enter) on `active`: when Enter moves focus
// on that control, the focus moves to the next control once the current key event is
// done. Any other key, no control, or a "NOENTER" control: nothing.
void EnterToTab(QWidget* active, int keyCode);
// The same for date pickers (QDateEdit, QDateTimeEdit); nothing for other controls.
void EnterToTabDtp(QWidget* active, int keyCode);

} // namespace lib
