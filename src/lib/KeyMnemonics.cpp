#include "lib/KeyMnemonics.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include <QAbstractButton>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QTabBar>
#include <QTextDocument>
#include <algorithm>

#include "lib/KeyControls.h"
#include "platform/ui/FlexGrid.h"

namespace lib::keys {

// The form whose controls answer a control's Alt keys: the MDI sub-window the control is in,
// else its window, unless that window is the frame that holds the MDI area (there the
// frame's menu bar keeps its Alt keys).
QWidget* MnemonicForm(QWidget* w)
{
    for (QWidget* p = w; p; p = p->parentWidget()) {
        if (p->windowType() == Qt::SubWindow)
            return p;
        if (p->isWindow())
            return p->findChild<QMdiArea*>() ? nullptr : p;
    }
    return nullptr;
}

// Alt+key of a press with Alt alone among the modifiers, as a mnemonic reads; empty for any
// other press.
QKeySequence MnemonicOf(const QKeyEvent* ke)
{
    const int key = ke->key();
    if ((ke->modifiers() & ~Qt::KeypadModifier) != Qt::AltModifier || key <= Qt::Key_Space || key >= Qt::Key_Escape)
        return QKeySequence();
    return QKeySequence(QKeyCombination(Qt::AltModifier, Qt::Key(key)));
}

QKeySequence MnemonicOfText(const QString& text, Qt::TextFormat format)
{
    if (format == Qt::RichText || (format == Qt::AutoText && Qt::mightBeRichText(text)))
        return QKeySequence();
    return QKeySequence::mnemonic(text);
}

QList<Mnemonic> MnemonicsOf(QWidget* form, const QKeySequence& key)
{
    QList<Mnemonic> found;
    const auto widgets = form->findChildren<QWidget*>();
    for (QWidget* w : widgets) {
        if (!w->isVisible() || !w->isEnabled() || MnemonicForm(w) != form)
            continue;
        if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            if (b->shortcut() == key)
                found.append({b});
        } else if (auto* label = qobject_cast<QLabel*>(w)) {
            if (label->buddy() && label->buddy()->isEnabled() && MnemonicOfText(label->text(), label->textFormat()) == key)
                found.append({label});
        } else if (auto* bar = qobject_cast<QTabBar*>(w)) {
            for (int i = 0; i < bar->count(); ++i)
                if (bar->isTabEnabled(i) && bar->isTabVisible(i) && MnemonicOfText(bar->tabText(i)) == key)
                    found.append({bar, i});
        } else if (auto* box = qobject_cast<QGroupBox*>(w)) {
            if (MnemonicOfText(box->title()) == key)
                found.append({box});
        }
    }
    return found;
}

// The controls of the receiver's form that the Alt key of the press belongs to: every visible,
// enabled control of the form with that mnemonic, in the form's tab order. Empty when none
// has it (the frame's menu bar then has the key).
QList<Mnemonic> FormMnemonics(QWidget* receiver, const QKeyEvent* ke)
{
    const QKeySequence key = MnemonicOf(ke);
    if (key.isEmpty() || !ConventionsApply(receiver))
        return {};
    QWidget* form = MnemonicForm(receiver);
    if (!form)
        return {};
    QList<Mnemonic> found = MnemonicsOf(form, key);
    if (found.size() > 1) {
        QList<QWidget*> chain;
        for (QWidget* w = form->nextInFocusChain(); w && w != form; w = w->nextInFocusChain())
            chain << w;
        auto place = [&chain](const Mnemonic& m) {
            QWidget* w = m.control;
            if (auto* label = qobject_cast<QLabel*>(w))
                w = label->buddy();
            const qsizetype at = chain.indexOf(w);
            return at < 0 ? chain.size() : at;
        };
        std::stable_sort(found.begin(), found.end(),
                         [&](const Mnemonic& a, const Mnemonic& b) { return place(a) < place(b); });
    }
    return found;
}

// The first control of a group box that takes the focus.
QWidget* FirstFocusIn(QWidget* box)
{
    for (QWidget* w = box->nextInFocusChain(); w && w != box; w = w->nextInFocusChain())
        if (box->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled())
            return w;
    return nullptr;
}

// The control a mnemonic gives the focus to: a label's buddy, a group box's first control,
// the control itself.
QWidget* FocusTarget(const Mnemonic& m)
{
    if (auto* label = qobject_cast<QLabel*>(m.control))
        return label->buddy();
    if (qobject_cast<QGroupBox*>(m.control))
        return FirstFocusIn(m.control);
    return m.control;
}

// What Qt does for a mnemonic that only one control has: a tab shows, a label gives the
// focus to its buddy, a group box to its first control (a checkable one is toggled), a check
// box or radio button takes the focus, and a button is pressed, once its form's grids have
// stored what is being typed in them (a refused value keeps its editor open, and the button
// does not act, as with a click).
void ActOnMnemonic(const Mnemonic& m)
{
    if (auto* bar = qobject_cast<QTabBar*>(m.control)) {
        bar->setCurrentIndex(m.tab);
        return;
    }
    if (auto* box = qobject_cast<QGroupBox*>(m.control)) {
        if (box->isCheckable())
            box->setChecked(!box->isChecked());
        if (QWidget* first = FirstFocusIn(box))
            first->setFocus(Qt::ShortcutFocusReason);
        return;
    }
    QWidget* target = m.control;
    if (auto* label = qobject_cast<QLabel*>(target)) {
        target = label->buddy();
        if (target->focusPolicy() != Qt::NoFocus)
            target->setFocus(Qt::ShortcutFocusReason);
    }
    auto* b = qobject_cast<QAbstractButton*>(target);
    if (!b || !b->isEnabled())
        return;
    if (QWidget* form = MnemonicForm(b); form && !ui::CommitOpenEdits(form))
        return;
    if (b->isCheckable() && (b->focusPolicy() & Qt::ClickFocus))
        b->setFocus(Qt::ShortcutFocusReason);
    b->click();
}

// What Qt does for a mnemonic several controls share: each press moves the focus on to the
// next of them (after the one holding it), presses nothing, and comes round again; a tab among
// them shows.
void CycleMnemonics(const QList<Mnemonic>& found, QWidget* focus)
{
    int current = -1;
    for (int i = 0; i < found.size() && current < 0; ++i) {
        const Mnemonic& m = found[i];
        QWidget* target = FocusTarget(m);
        const bool holds = focus && ((target && (focus == target || target->isAncestorOf(focus)))
                                     || (qobject_cast<QTabBar*>(m.control) && focus == m.control
                                         && static_cast<QTabBar*>(m.control)->currentIndex() == m.tab));
        if (holds)
            current = i;
    }
    const Mnemonic& next = found[(current + 1) % found.size()];
    if (auto* bar = qobject_cast<QTabBar*>(next.control)) {
        bar->setCurrentIndex(next.tab);
        if (bar->focusPolicy() != Qt::NoFocus)
            bar->setFocus(Qt::ShortcutFocusReason);
        return;
    }
    if (QWidget* target = FocusTarget(next); target && target->focusPolicy() != Qt::NoFocus)
        target->setFocus(Qt::ShortcutFocusReason);
}

bool OpenOwnersMenu(QWidget* receiver, const QKeyEvent* ke)
{
    const QKeySequence key = MnemonicOf(ke);
    if (key.isEmpty() || !receiver || QApplication::activeModalWidget() || QApplication::activePopupWidget())
        return false;
    QWidget* top = receiver->window();
    QWidget* owner = top->parentWidget() ? top->parentWidget()->window() : nullptr;
    auto* main = qobject_cast<QMainWindow*>(owner);
    if (!main || top->isModal())
        return false;
    auto* bar = main->findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly);
    if (!bar || !bar->isVisible())
        return false;
    const auto actions = bar->actions();
    for (QAction* a : actions) {
        if (!a->isVisible() || !a->isEnabled() || !a->menu() || QKeySequence::mnemonic(a->text()) != key)
            continue;
        main->activateWindow();
        bar->setActiveAction(a);   // its menu drops open, as Alt+letter opens it in the main window
        return true;
    }
    return false;
}

} // namespace lib::keys
