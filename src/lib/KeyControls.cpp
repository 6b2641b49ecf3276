#include "lib/KeyControls.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QErrorMessage>
#include <QFileDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>

#include "lib/KeyConventions.h"
#include "platform/ui/Form.h"
#include "platform/ui/Tag.h"

namespace lib::keys {

// The control a widget belongs to: the spin box, date edit or combo box around an inner
// line edit, else the widget itself.
QWidget* ControlOf(QWidget* w)
{
    if (!w)
        return nullptr;
    QWidget* p = w->parentWidget();
    if (!p || w->isWindow())
        return w;
    if (qobject_cast<QAbstractSpinBox*>(p))
        return p;
    if (auto* cb = qobject_cast<QComboBox*>(p); cb && cb->lineEdit() == w)
        return p;
    if (p->focusProxy() == w)
        return p;
    return w;
}

const QWidget* ControlOf(const QWidget* w)
{
    return ControlOf(const_cast<QWidget*>(w));
}

bool FlagSet(const QWidget* w, const char* property)
{
    return w && w->property(property).toBool();
}

bool TaggedNoEnter(const QWidget* w)
{
    return ui::IsNoEnter(w) || ui::IsNoEnter(ControlOf(w));
}

// Windows the conventions leave alone.
bool ConventionsApply(const QWidget* w)
{
    if (!w)
        return false;
    const QWidget* win = w->window();
    if (!win || win->windowType() == Qt::Popup || win->windowType() == Qt::ToolTip)
        return false;
    if (qobject_cast<const QFileDialog*>(win) || qobject_cast<const QMessageBox*>(win)
        || qobject_cast<const QInputDialog*>(win) || qobject_cast<const QColorDialog*>(win)
        || qobject_cast<const QFontDialog*>(win) || qobject_cast<const QProgressDialog*>(win)
        || qobject_cast<const QErrorMessage*>(win))
        return false;
    return !FlagSet(win, kNoKeyConventionsProperty);
}

bool InsideItemView(const QWidget* w)
{
    for (const QWidget* p = w; p && !p->isWindow(); p = p->parentWidget()) {
        if (qobject_cast<const QAbstractItemView*>(p))
            return true;
    }
    return false;
}

bool IsPressButton(const QWidget* w)
{
    return qobject_cast<const QAbstractButton*>(w) && !qobject_cast<const QCheckBox*>(w)
        && !qobject_cast<const QRadioButton*>(w);
}

// Controls whose Enter is their own: buttons, multi-line texts, item views and their editors.
bool KeepsEnter(const QWidget* c)
{
    return IsPressButton(c) || qobject_cast<const QTextEdit*>(c) || qobject_cast<const QPlainTextEdit*>(c)
        || InsideItemView(c);
}

// The button Enter presses in this control's window, when the window's code chose one
// (ui::SetDefaultButton, or setDefault(true) before a dialog's first show) and it can be
// pressed now.
QAbstractButton* PressableDefault(const QWidget* w)
{
    auto pressable = [](QAbstractButton* b) { return b && b->isVisible() && b->isEnabled(); };
    for (const QWidget* p = w; p; p = p->parentWidget()) {
        if (QAbstractButton* b = ui::DefaultButton(p); pressable(b))
            return b;
        if (p->isWindow())
            break;
    }
    const QWidget* win = w->window();
    const auto buttons = win->findChildren<QPushButton*>();
    for (QPushButton* pb : buttons) {
        if (pb->isDefault() && FlagSet(pb, kDefaultButtonProperty) && pb->window() == win && pressable(pb))
            return pb;
    }
    return nullptr;
}

bool HoldsFocus(const QWidget* control)
{
    if (!control)
        return false;
    const QWidget* f = control->window()->focusWidget();
    return f && (f == control || control->isAncestorOf(f));
}

QLineEdit* LineEditOf(QWidget* control)
{
    if (auto* le = qobject_cast<QLineEdit*>(control))
        return le;
    if (auto* cb = qobject_cast<QComboBox*>(control))
        return cb->lineEdit();
    if (qobject_cast<QAbstractSpinBox*>(control))
        return control->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
    return nullptr;
}

// The combo box whose open list holds w, if any.
QComboBox* ComboOfPopup(QWidget* w)
{
    QWidget* win = w ? w->window() : nullptr;
    if (!win || win->windowType() != Qt::Popup)
        return nullptr;
    return qobject_cast<QComboBox*>(win->parentWidget());
}

// The control whose list w lies in, while a list is dropped open: the combo box of its own
// list, or the box a completer's list stands under (it keeps the focus meanwhile).
QWidget* PopupOwner(QWidget* w)
{
    QWidget* win = w ? w->window() : nullptr;
    if (!win || win->windowType() != Qt::Popup || win != QApplication::activePopupWidget())
        return nullptr;
    if (QComboBox* cb = ComboOfPopup(w))
        return cb;
    QWidget* focus = QApplication::focusWidget();
    return focus && focus->window() != win ? focus : nullptr;
}

// A focus given by Tab, Shift+Tab, a shortcut, the program or a click: the box's text is
// selected.
bool SelectingReason(Qt::FocusReason r)
{
    return r == Qt::TabFocusReason || r == Qt::ShortcutFocusReason || r == Qt::OtherFocusReason ||
           r == Qt::BacktabFocusReason || r == Qt::MouseFocusReason;
}

bool TakesTabFocus(const QWidget* w)
{
    return (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy() && w->isVisible() && w->isEnabled();
}

} // namespace lib::keys
