#pragma once
// Work typed into a window and not saved, which Escape must not throw away unasked.
//
//   typed_.Mark();                                           // loaded, saved, or a new one begun
//   ui::AskBeforeEscape(this, [this] { return typed_.Typed(); });

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace ui {

// What a window's controls hold (the texts of its boxes and lists, ticks, the cells of its
// grids), taken when Mark() runs, so Typed() tells whether anything was typed or chosen since.
class TypedWork {
public:
    explicit TypedWork(QWidget* window) : window_(window) {}
    void Mark();
    bool Typed() const;

private:
    QStringList Now() const;
    QWidget* window_;
    QStringList marked_;
};

// Escape, which presses the window's cancel button (SetCancelButton), first asks "Are uou sure
// to exit?" (Yes and No, question icon, No the default) while typed() says the window holds
// work not saved; No leaves the window as it is. The button clicked asks nothing.
void AskBeforeEscape(QWidget* window, std::function<bool()> typed);
// Whether Escape may press the window's cancel button now (asked as above).
bool EscapeMayDiscard(QWidget* window);

// Every close of the window, however it comes (its frame's close button, Ctrl+F4, the main
// window's close), first asks `ask` while `typed` says the window holds work not saved: ask
// returning false (No) refuses the close and keeps the window with all it holds. A window
// hidden already closes without asking.
void AskBeforeClose(QWidget* window, std::function<bool()> typed, std::function<bool()> ask);
// Whether the window may close now, asked as its close asks (its sub-window brought to the
// front first, so the clerk sees which window asks); true when it may. A Yes holds for the
// close that follows, which asks nothing again. A window without the question may close.
bool MayClose(QWidget* window);
// The window's close has been agreed already (its own Close asked): agreed true; a close
// agreed taken back (the main window, closing, stays after all): agreed false.
void CloseAgreed(QWidget* window, bool agreed = true);

// A question whose Yes throws away work typed and not saved (the lines of a document, the
// whole document): Yes and No, question icon, No the default button, so that an Enter typed
// ahead, or pressed out of habit, keeps the work. True for Yes. Every such question of the
// entry windows is asked through it.
bool AskDiscard(const QString& text, const QString& title = QString());

} // namespace ui
