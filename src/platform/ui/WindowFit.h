#pragma once
// Windows that keep to the screen whatever text their data brings: a long stored name (a
// unit, a patient, a product) widens neither its box nor its window.
//
//  * A combo box whose items include one longer than kLongTextChars characters is sized
//    for its other items (at most kLongTextChars), not for the long one; its list still
//    shows every item. Items added or changed later count as well.
//  * A date box is never narrower than its whole date in its display format, so the day's
//    first digit is never scrolled out of sight ("17/12/2026", not ".7/12/2026").
//  * A window (a top-level window or an MDI sub-window) larger than the room it has (the
//    screen's available area; the MDI area for a sub-window) is made to fit that room:
//    labels whose one line of text is wider than a third of the room give up that width
//    first (their text is cut at the right), then the window is resized and moved into
//    the room. A window that fits but lies partly outside its room is moved into it.
//
// The application's key conventions (lib/KeyConventions.h) apply both to every window;
// a window may call them itself as well.

class QComboBox;
class QDateTimeEdit;
class QRect;
class QWidget;

namespace ui {

inline constexpr int kLongTextChars = 50;

// Keeps the combo box sized for its items of at most kLongTextChars characters, now and as
// items come. Once per combo box; a combo box sized by its window's own choice
// (AdjustToMinimumContentsLengthWithIcon) is left as it is.
void KeepComboNarrow(QComboBox* combo);

// Keeps the date box at least as wide as its date in its display format needs: a date box its
// window places at a fixed width is widened (a box a layout places gets that width from the
// layout whenever the window has the room). Not the cell editors of a grid or list, which take
// the size of their cell.
void KeepDateWhole(QDateTimeEdit* box);

// The room of a window: the MDI area's viewport for an MDI sub-window (in the viewport's
// coordinates), else the available area of its screen.
QRect WindowRoom(const QWidget* window);

// Fits the window into its room as above. True when it fits (already or now).
bool FitWindow(QWidget* window);

} // namespace ui
