#pragma once
// Keys as a keyboard at a desktop sends them: each to the window that has the focus, through
// the window system, so Qt's shortcuts, the open lists (popups) and the blocking of windows
// under a modal one act on them as they do for a user; what the program posted runs before
// each key, as it does between a typist's keys. (A burst typed faster than the program runs
// is QTest::keyClicks on the focused control.)
//
//   testsupport::Type(QStringLiteral("CITY HOSPITAL"));
//   testsupport::Press(Qt::Key_Tab, Qt::ShiftModifier);
//   testsupport::Settle();   // what the last key started (a list dropping open) runs

#include <QString>
#include <QStringList>
#include <Qt>

class QAbstractItemView;
class QComboBox;
class QWidget;

namespace testsupport {

// The key pressed and released on the window with the focus (none: the test fails).
void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// Each character of the text pressed in turn.
void Type(const QString& text);
// Keys as a typist faster than the program sends them: queued at once, each delivered when the
// event loop gets to it to the window that has the focus then, as the window system does with
// keys typed while the program is busy. Nothing runs until the test lets the loop run
// (Settle, or a wait).
void Queue(const QString& text);
void QueueKey(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// A typist's script queued as Queue does: each item a text typed, or a key named in angle
// brackets: "<Enter>", "<Tab>", "<Down>", "<F6>", "<F8>", "<Alt+T>".
void QueueScript(const QStringList& script);
// Lets the event loop run what the program posted (lists dropped open, windows opened later).
void Settle();
// Enter pressed `presses` times from the control with the focus, queued at once as a fast
// typist's keys: the object names of the controls the focus went to, in turn, once `last` has
// the focus and what the keys started has run (or the wait for it ran out).
QStringList EnterWalk(int presses, QWidget* last);
// The list a combo box shows dropped open: an editable combo's follows its typing (its
// completer's list), a list-only combo's is its own.
QAbstractItemView* DroppedList(QComboBox* combo);

} // namespace testsupport
