#pragma once
// The list of a combo box, dropped open as a user at the keyboard needs it. A list-only combo
// shows its own list (typed letters walk it). An editable combo shows its items under its box
// while the typing goes on into the box: the list follows what is typed (the first item that
// begins with it is highlighted, none when no item does), Enter takes the highlighted item or,
// with none, the text as typed, and then acts as Enter on the combo does (the window's
// handler, or on to the next control); Tab leaves the text as typed; Escape closes the list
// alone.

class QComboBox;

namespace ui {

// What Enter on the list takes: the item the typing found (the first that begins with it), or,
// NamesOnly, an item only when the clerk moved to it with the arrow keys or the text typed is
// its name whole (trimmed, any case); the list then shows the items that begin with the
// typing and highlights none, and a part of a name stays as typed.
enum class ListTakes { FirstFound, NamesOnly };

// The editable combo's list follows what is typed into it, as above (a list-only combo: nothing).
void ListFollowsTyping(QComboBox* combo, ListTakes takes = ListTakes::FirstFound);
// Drops the combo's list open (an editable combo: with its typing as above).
void DropList(QComboBox* combo);

} // namespace ui
