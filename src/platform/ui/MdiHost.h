#pragma once
// The program's main window: a QMainWindow whose centre is an MDI area holding the forms.

#include <QList>
#include <QMainWindow>

class QMdiArea;
class QMdiSubWindow;

namespace ui {

class MdiHost : public QMainWindow {
    Q_OBJECT
public:
    explicit MdiHost(QWidget* parent = nullptr);

    QMdiArea* mdiArea() const { return area_; }

    // Shows the form as an MDI child titled with the form's window title and makes it the
    // active child. A form that is already a child is brought forward in its own sub-window.
    // The sub-window, and the form with it, is deleted when it closes.
    QMdiSubWindow* AddChild(QWidget* form);

    // The sub-window holding the form, or nullptr.
    QMdiSubWindow* SubWindowOf(const QWidget* form) const;

    // The form of the active sub-window, or nullptr.
    QWidget* ActiveChild() const;

    // The forms of all sub-windows, in the order they were added.
    QList<QWidget*> Children() const;

    // The first child form of class T, or nullptr.
    template <class T>
    T* FindChild() const
    {
        for (QWidget* child : Children()) {
            if (auto* form = qobject_cast<T*>(child))
                return form;
        }
        return nullptr;
    }

    // Closes every child; returns false when one of them refused to close.
    bool CloseAllChildren();

private:
    QMdiArea* area_;
};

} // namespace ui
