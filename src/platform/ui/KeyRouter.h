#pragma once
// Where a key typed at the keyboard goes while windows open and close faster than the window
// system moves its focus. The window system hands a key to the window that had its focus when
// the key was typed; a quick typist's keys often arrive while that window is no longer the
// one the program works in:
//
//  * a modal window (a picker, a chooser, a message box) has just been shown and the window
//    manager has not given it the focus yet: the key is addressed to the window behind, which
//    the modal window blocks, and Qt would drop it;
//  * a modal window has just closed and the focus has not come back yet: the key is addressed
//    to the hidden window, and would go into its boxes (a picker's search box) unseen.
//
// The router takes every key from the window system before Qt delivers it and sends it where
// the clerk's attention is: to the modal window on top (its focused control), or from a hidden
// window to the nearest visible window it was opened from; that window is made the active one
// when it is not, so the key reaches the control that has its focus. While a popup (an open
// list) holds the keyboard every key goes to it; keys for a window that is shown and not
// blocked are left as they come.
//
// Keys typed while a modal window closes wait for its caller: from the moment the window hides
// (HoldKeysUntilIdle, which ExecModal and the boxes call) the router keeps the keys that come
// until an event loop runs again, that is until the caller has taken the window's answer and
// either returned or opened its next window; then they go, in their order and ahead of any
// key typed after them, to where the focus is then (the cell the caller returned to, the next
// chooser).
//
// InstallKeyRouter is called once with the keyboard conventions (lib::InstallKeyConventions).

#include <QString>
#include <Qt>
#include <vector>

class QWindow;

namespace ui {

void InstallKeyRouter();
void RemoveKeyRouter();
bool KeyRouterInstalled();

// The window a key addressed to `window` (nullptr: the focus window) is delivered to, by the
// rule above; `window` itself when it takes keys.
QWindow* KeyTargetWindow(QWindow* window);

// Keys arriving from now on are kept until an event loop runs again, then delivered as typed.
// Nothing without the router.
void HoldKeysUntilIdle();

// A key as typed: what the window system reports of it.
struct TypedKey {
    int key = 0;
    Qt::KeyboardModifiers modifiers;
    QString text;
};

// Puts the keys (each pressed and released) at the head of the window system's queue, in
// order, ahead of any key typed after them: the keys a window took while it was busy are given
// back this way to whatever has the focus when the event loop gets to them.
void RequeueKeys(const std::vector<TypedKey>& keys);
// Queues a key press and release at the end of the window system's queue, as the window system
// does for a key typed now (tests: a typist faster than the program), addressed to `window`
// (nullptr: to none, the focus window takes it).
void QueueKey(int key, Qt::KeyboardModifiers modifiers, const QString& text, QWindow* window = nullptr);

} // namespace ui
