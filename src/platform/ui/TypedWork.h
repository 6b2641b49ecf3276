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

// A question whose Yes throws away work typed and not saved (the lines of a document, the
// whole document): Yes and No, question icon, No the default button, so that an Enter typed
// ahead, or pressed out of habit, keeps the work. True for Yes. Every such question of the
// entry windows is asked through it.
bool AskDiscard(const QString& text, const QString& title = QString());

} // namespace ui
