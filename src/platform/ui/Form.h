#pragma once
// Base of the program's windows and the helpers every window uses: caption, tag, the cancel
// button that Escape presses, the default button that Enter presses, and Unload.
// The helpers work on any top-level widget (a Form, a QDialog, an MDI child).

#include <QString>
#include <QWidget>

#include <initializer_list>

class QAbstractButton;
class QHBoxLayout;
class QPushButton;
class QCloseEvent;

namespace ui {

// A window that carries this dynamic property as true is a report's criteria window: dialog
// or not, it opens as a child window of the main window like the entry windows (the main
// menu stays reachable, and what it opens comes to the front above it), with the focus in its
// first box.
inline constexpr const char* kCriteriaWindowProperty = "CriteriaWindow";
inline bool IsCriteriaWindow(const QWidget* w) { return w && w->property(kCriteriaWindowProperty).toBool(); }

// Documented sizes are in twips; the screen has 15 twips to a pixel.
constexpr int TwipsToPixels(int twips) { return (twips + 7) / 15; }

// Escape anywhere in the window presses the button (while it is visible and enabled),
// unless the control with the focus uses Escape itself (an open grid editor).
// nullptr removes the cancel button.
void SetCancelButton(QWidget* window, QAbstractButton* button);
// Escape presses the first of the buttons that can be pressed: a master window's Cancel
// while it edits, else its Close.
void SetCancelButtons(QWidget* window, std::initializer_list<QAbstractButton*> buttons);
// The button Escape presses now (the first given when none can be pressed).
QAbstractButton* CancelButton(const QWidget* window);

// Enter anywhere in the window presses the button; Enter on another push button presses
// that one. Controls that keep Enter for themselves (grids, their editors) are left alone.
// nullptr removes the default button.
void SetDefaultButton(QWidget* window, QAbstractButton* button);
QAbstractButton* DefaultButton(const QWidget* window);

// A push button with its object name and caption that Enter does not press by itself
// (the window's default button decides).
QPushButton* NamedButton(QWidget* parent, const char* name, const char* caption);
// The window's row of push buttons: at its right, in the order given.
QHBoxLayout* ButtonRow(std::initializer_list<QPushButton*> buttons);

// Puts the window's controls in tab order (the order Enter and Tab walk them) as its layouts
// show them: a grid layout row by row, left to right; a box layout in its order; a control
// holding a layout of its own (a group box, a frame) at its place, with its controls inside.
// Controls outside the layouts keep their places.
void TabOrderAsLaidOut(QWidget* window);

// Closes the window; an MDI child closes its sub-window with it.
// Returns false when the window refused to close.
bool Unload(QWidget* window);

class Form : public QWidget {
    Q_OBJECT
public:
    explicit Form(QWidget* parent = nullptr);

    QString Caption() const { return windowTitle(); }
    void SetCaption(const QString& caption) { setWindowTitle(caption); }

    QString Tag() const;
    void SetTag(const QString& tag);

    void SetCancelButton(QAbstractButton* button) { ui::SetCancelButton(this, button); }
    QAbstractButton* CancelButton() const { return ui::CancelButton(this); }
    void SetDefaultButton(QAbstractButton* button) { ui::SetDefaultButton(this, button); }
    QAbstractButton* DefaultButton() const { return ui::DefaultButton(this); }

    // The control that has the focus inside this form.
    QWidget* ActiveControl() const { return focusWidget(); }

    bool Unload() { return ui::Unload(this); }

    // Moves the form's frame, its MDI sub-window or the form itself when it is a window of
    // its own, to (left, top) given in twips.
    void MoveFrame(int leftTwips, int topTwips);

signals:
    // The form has closed (after QueryUnload agreed).
    void Unloaded();

protected:
    // Asked before the form closes, however it is closed; return false to keep it open.
    virtual bool QueryUnload() { return true; }
    void closeEvent(QCloseEvent* event) override;
};

} // namespace ui
