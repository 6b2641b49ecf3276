#include "lib/KeyConventions.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialog>
#include <QErrorMessage>
#include <QFileDialog>
#include <QFocusEvent>
#include <QFontDialog>
#include <QGroupBox>
#include <QInputDialog>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTextDocument>
#include <QTextEdit>
#include <QWindow>
#include <optional>

#include "platform/ui/FlexGrid.h"
#include "platform/ui/Form.h"
#include "platform/ui/Tag.h"

namespace lib {

namespace {

// Dialog property: its own default buttons have been noted (done once, at first show).
constexpr const char* kDefaultsNotedProperty = "_libDefaultsNoted";
// Window property: one of its controls has had the focus.
constexpr const char* kFocusSeenProperty = "_libFocusSeen";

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

bool DroppingReason(Qt::FocusReason r)
{
    return r == Qt::TabFocusReason || r == Qt::BacktabFocusReason || r == Qt::ShortcutFocusReason
        || r == Qt::OtherFocusReason;
}

bool SelectingReason(Qt::FocusReason r)
{
    return DroppingReason(r) || r == Qt::MouseFocusReason;
}

// ---- Alt+letter inside a form ----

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

QKeySequence MnemonicOfText(const QString& text, Qt::TextFormat format = Qt::PlainText)
{
    if (format == Qt::RichText || (format == Qt::AutoText && Qt::mightBeRichText(text)))
        return QKeySequence();
    return QKeySequence::mnemonic(text);
}

// A control of a form that answers an Alt key, as Qt's mnemonics do: a button (push, check,
// radio or tool button), a label (for its buddy), a tab of a tab bar, a group box's title.
struct Mnemonic {
    QWidget* control = nullptr;
    int tab = -1;   // the tab of a tab bar
};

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

// The control of the receiver's form that the Alt key of the press acts on: the one control
// of the form with that mnemonic, visible and enabled. None when no control or several
// controls have it (Qt then cycles the focus between them), and none for a group box (Qt's
// own handling of its title stays).
std::optional<Mnemonic> FormMnemonic(QWidget* receiver, const QKeyEvent* ke)
{
    const QKeySequence key = MnemonicOf(ke);
    if (key.isEmpty() || !ConventionsApply(receiver))
        return std::nullopt;
    QWidget* form = MnemonicForm(receiver);
    if (!form)
        return std::nullopt;
    const QList<Mnemonic> found = MnemonicsOf(form, key);
    if (found.size() != 1 || qobject_cast<QGroupBox*>(found.first().control))
        return std::nullopt;
    return found.first();
}

// What Qt does for a mnemonic that only one control has: a tab shows, a label gives the
// focus to its buddy, a check box or radio button takes the focus, and a button is pressed,
// once its form's grids have stored what is being typed in them (a refused value keeps its
// editor open, and the button does not act, as with a click).
void ActOnMnemonic(const Mnemonic& m)
{
    if (auto* bar = qobject_cast<QTabBar*>(m.control)) {
        bar->setCurrentIndex(m.tab);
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

bool TakesTabFocus(const QWidget* w)
{
    return (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy() && w->isVisible() && w->isEnabled();
}

// The control whose Enter press the filter is delivering right now (EnterToTab stays
// quiet for it: the filter moves on afterwards).
QWidget* g_enterTarget = nullptr;

class KeyConventionsFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override
    {
        switch (ev->type()) {
        case QEvent::KeyPress:
            return keyPress(obj, static_cast<QKeyEvent*>(ev));
        case QEvent::ShortcutOverride:
            return shortcutOverride(obj, static_cast<QKeyEvent*>(ev));
        case QEvent::FocusIn:
            focusIn(obj, static_cast<QFocusEvent*>(ev));
            return false;
        case QEvent::FocusOut:
            if (obj == selectOnRelease_.data())
                selectOnRelease_.clear();
            return false;
        case QEvent::MouseButtonPress:
            return pressOutsideList(obj, static_cast<QMouseEvent*>(ev));
        case QEvent::MouseButtonRelease:
            mouseRelease(obj);
            return false;
        case QEvent::Show:
            if (!ev->spontaneous())
                noteOwnDefaults(obj);
            return false;
        default:
            return false;
        }
    }

private:
    static bool isPlainEnter(const QKeyEvent* ke)
    {
        return (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter)
            && !(ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    }

    bool keyPress(QObject* obj, QKeyEvent* ke)
    {
        // Our own copy travelling up from its control: the control had it, nobody else
        // (a dialog would press a button Qt chose as default).
        if (ke == copy_)
            return obj != copyTarget_;
        auto* w = qobject_cast<QWidget*>(obj);
        if (!w)
            return false;
        if (const std::optional<Mnemonic> m = FormMnemonic(w, ke)) {
            if (!ke->isAutoRepeat())   // held down, it acts once
                ActOnMnemonic(*m);
            ke->accept();
            return true;
        }
        if (!isPlainEnter(ke))
            return false;
        // The same press travelling up from a control we left alone (to a parent: a new
        // press made at the same address goes to the control again).
        if (ke == lastEvent_ && lastReceiver_ && w != lastReceiver_ && w->isAncestorOf(lastReceiver_))
            return false;
        lastEvent_ = ke;
        lastReceiver_ = w;

        if (QComboBox* cb = ComboOfPopup(w)) {
            scheduleMoveAfterPick(cb);
            return false;
        }
        if (!ConventionsApply(w) || TaggedNoEnter(w))
            return false;

        if (IsPressButton(w)) {
            auto* pb = qobject_cast<QPushButton*>(w);
            if (pb && (pb->autoDefault() || pb->isDefault()))
                return false;   // the button presses itself
            if (w->isEnabled())
                static_cast<QAbstractButton*>(w)->click();
            return true;
        }
        if (auto* view = qobject_cast<QAbstractItemView*>(w)) {
            ChooseCurrentRow(view);
            return false;   // the view goes on with its own Enter (its activated signal)
        }
        if (KeepsEnter(ControlOf(w)))
            return false;
        if (QAbstractButton* def = PressableDefault(w)) {
            def->click();   // the window's default button takes Enter
            return true;
        }
        if (!EnterMovesFocus(w))
            return false;

        // Give the control the press first, then move on.
        QKeyEvent copy(ke->type(), ke->key(), ke->modifiers(), ke->text(), ke->isAutoRepeat(),
                       ushort(ke->count()));
        QKeyEvent* const prevCopy = copy_;
        QWidget* const prevTarget = copyTarget_;
        QWidget* const prevEnter = g_enterTarget;
        copy_ = &copy;
        copyTarget_ = w;
        g_enterTarget = ControlOf(w);
        QPointer<QWidget> guard(w);
        QCoreApplication::sendEvent(w, &copy);
        copy_ = prevCopy;
        copyTarget_ = prevTarget;
        g_enterTarget = prevEnter;
        lastEvent_ = nullptr;

        ke->accept();
        if (guard && guard->isVisible() && HoldsFocus(guard))
            MoveFocusNext(guard);
        return true;
    }

    bool shortcutOverride(QObject* obj, QKeyEvent* ke)
    {
        auto* w = qobject_cast<QWidget*>(obj);
        // An Alt key that a control of the form answers comes as a key press to the form,
        // not as a shortcut shared with the frame's menu bar (Qt would find it ambiguous).
        if (w && FormMnemonic(w, ke)) {
            ke->accept();
            return true;
        }
        // The open list of a combo box may take Enter already at this stage.
        if (!isPlainEnter(ke))
            return false;
        if (QComboBox* cb = ComboOfPopup(w))
            scheduleMoveAfterPick(cb);
        return false;
    }

    void scheduleMoveAfterPick(QComboBox* cb)
    {
        if (pickPending_ == cb)
            return;
        pickPending_ = cb;
        QPointer<QComboBox> guard(cb);
        QMetaObject::invokeMethod(
            this,
            [this, guard] {
                pickPending_.clear();
                if (!guard || guard->view()->isVisible())
                    return;   // the list is still open: Enter picked nothing
                if (ConventionsApply(guard) && !TaggedNoEnter(guard) && EnterMovesFocus(guard)
                    && HoldsFocus(guard))
                    MoveFocusNext(guard);
            },
            Qt::QueuedConnection);
    }

    void focusIn(QObject* obj, QFocusEvent* fe)
    {
        auto* w = qobject_cast<QWidget*>(obj);
        if (!w || !ConventionsApply(w) || InsideItemView(w))
            return;
        QWidget* control = ControlOf(w);
        Qt::FocusReason reason = fe->reason();
        // The first focus of a new window counts as a focus given by the program (the
        // window's first control selects its text); a later activation selects nothing.
        if (QWidget* win = w->window(); !win->property(kFocusSeenProperty).toBool()) {
            win->setProperty(kFocusSeenProperty, true);
            if (reason == Qt::ActiveWindowFocusReason)
                reason = Qt::OtherFocusReason;
        }

        if (auto* cb = qobject_cast<QComboBox*>(control); cb && DroppingReason(fe->reason())
            && !FlagSet(cb, kNoDropProperty) && cb->count() > 0) {
            QPointer<QComboBox> guard(cb);
            QMetaObject::invokeMethod(
                cb,
                [guard] {
                    if (guard && guard->isVisible() && guard->isEnabled() && HoldsFocus(guard)
                        && !guard->view()->isVisible())
                        guard->showPopup();
                },
                Qt::QueuedConnection);
        }

        if (!SelectingReason(reason) || TaggedNoEnter(w) || FlagSet(w, kNoSelAllProperty)
            || FlagSet(control, kNoSelAllProperty))
            return;
        QLineEdit* le = LineEditOf(w);
        if (!le)
            le = LineEditOf(control);
        if (!le)
            return;
        if (reason == Qt::MouseFocusReason)
            selectOnRelease_ = w;   // the click's own press and drag would undo it
        QPointer<QLineEdit> guard(le);
        QMetaObject::invokeMethod(
            le, [guard] { if (guard && HoldsFocus(ControlOf(guard.data()))) SelAllText(guard); },
            Qt::QueuedConnection);
    }

    // Enter on a row of a list or tree does what a double-click on that row does: the
    // window's handlers of the double-click run for the current row.
    static void ChooseCurrentRow(QAbstractItemView* view)
    {
        const QModelIndex index = view->currentIndex();
        if (!index.isValid() || !view->isEnabled())
            return;
        QMetaObject::invokeMethod(view, "doubleClicked", Qt::DirectConnection, Q_ARG(QModelIndex, index));
    }

    // A press outside a combo box's open list closes the list, keeping the combo's choice,
    // and then reaches what is under the mouse (a Save button clicked while the list is open
    // saves), instead of being spent on closing the list.
    static bool pressOutsideList(QObject* obj, QMouseEvent* me)
    {
        auto* w = qobject_cast<QWidget*>(obj);
        QComboBox* cb = ComboOfPopup(w);
        if (!cb)
            return false;
        QWidget* popup = w->window();
        const QPoint global = me->globalPosition().toPoint();
        if (popup->rect().contains(popup->mapFromGlobal(global)))
            return false;
        QWidget* target = QApplication::widgetAt(global);
        if (target && target->window() == popup)
            return false;
        if (!target || target == cb || cb->isAncestorOf(target))
            return false;   // the combo box's own press toggles its list
        const QWidget* modal = QApplication::activeModalWidget();
        const bool blocked = modal && target->window() != modal && !modal->isAncestorOf(target);

        popup->setAttribute(Qt::WA_NoMouseReplay);   // the platform replays nothing more
        cb->hidePopup();
        QWindow* window = target->window()->windowHandle();
        if (blocked || !window)
            return true;
        QMouseEvent press(QEvent::MouseButtonPress, window->mapFromGlobal(global), global, me->button(),
                          me->buttons(), me->modifiers(), me->pointingDevice());
        press.setTimestamp(me->timestamp());
        QCoreApplication::sendEvent(window, &press);
        return true;
    }

    void mouseRelease(QObject* obj)
    {
        if (!selectOnRelease_)
            return;
        auto* w = qobject_cast<QWidget*>(obj);
        QWidget* target = selectOnRelease_;
        QWidget* control = ControlOf(target);
        if (!w || !(w == target || w == control || control->isAncestorOf(w)))
            return;
        selectOnRelease_.clear();
        QLineEdit* le = LineEditOf(target);
        if (!le)
            le = LineEditOf(control);
        if (!le)
            return;
        QPointer<QLineEdit> guard(le);
        QMetaObject::invokeMethod(
            le, [guard] { if (guard && HoldsFocus(ControlOf(guard.data()))) SelAllText(guard); },
            Qt::QueuedConnection);
    }

    // At a dialog's first show, before Qt picks a default button by itself, the buttons
    // already default are the ones its own code chose.
    static void noteOwnDefaults(QObject* obj)
    {
        auto* dlg = qobject_cast<QDialog*>(obj);
        if (!dlg || dlg->property(kDefaultsNotedProperty).toBool())
            return;
        dlg->setProperty(kDefaultsNotedProperty, true);
        const auto buttons = dlg->findChildren<QPushButton*>();
        for (QPushButton* pb : buttons) {
            if (!pb->isDefault())
                continue;
            bool inButtonBox = false;
            for (QWidget* p = pb->parentWidget(); p && p != dlg; p = p->parentWidget())
                inButtonBox = inButtonBox || p->inherits("QDialogButtonBox");
            if (!inButtonBox)
                pb->setProperty(kDefaultButtonProperty, true);
        }
    }

    QKeyEvent* copy_ = nullptr;
    QWidget* copyTarget_ = nullptr;
    const QKeyEvent* lastEvent_ = nullptr;
    QPointer<QWidget> lastReceiver_;
    QPointer<QWidget> selectOnRelease_;
    QPointer<QComboBox> pickPending_;
};

QPointer<KeyConventionsFilter> g_filter;

void QueueMoveFocusNext(QWidget* active)
{
    QPointer<QWidget> guard(active);
    QMetaObject::invokeMethod(
        active, [guard] { if (guard) MoveFocusNext(guard); }, Qt::QueuedConnection);
}

} // namespace

void InstallKeyConventions(QApplication& app)
{
    if (g_filter)
        return;
    g_filter = new KeyConventionsFilter(&app);
    app.installEventFilter(g_filter);
}

void RemoveKeyConventions(QApplication& app)
{
    if (!g_filter)
        return;
    app.removeEventFilter(g_filter);
    delete g_filter.data();
}

bool KeyConventionsInstalled()
{
    return !g_filter.isNull();
}

bool IsEnterKey(int keyCode)
{
    return keyCode == 13 || keyCode == Qt::Key_Return || keyCode == Qt::Key_Enter;
}

bool EnterMovesFocus(const QWidget* control)
{
    if (!control || TaggedNoEnter(control) || !ConventionsApply(control))
        return false;
    const QWidget* c = ControlOf(control);
    return !KeepsEnter(c) && PressableDefault(c) == nullptr;
}

void MoveFocusNext(QWidget* control)
{
    // Tab handled by the window (or MDI child) itself moves on from its focus widget,
    // without the control's own use of Tab (a date edit would step to its next section).
    QWidget* container = control;
    while (container && !container->isWindow() && container->windowType() != Qt::SubWindow)
        container = container->parentWidget();
    if (!container)
        return;
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QCoreApplication::sendEvent(container, &tab);
}

void FocusFirstControl(QWidget* form)
{
    if (!form || !form->isVisible())
        return;
    const QWidget* focus = form->window()->focusWidget();
    if (focus && (focus == form || form->isAncestorOf(focus)) && focus->isVisible() && focus->isEnabled())
        return;
    for (QWidget* w = form->nextInFocusChain(); w && w != form; w = w->nextInFocusChain()) {
        if (form->isAncestorOf(w) && TakesTabFocus(w)) {
            w->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

void SelAllText(QWidget* box)
{
    if (!box)
        return;
    if (auto* le = qobject_cast<QLineEdit*>(box))
        le->setSelection(0, int(le->text().size()));
    else if (auto* sb = qobject_cast<QAbstractSpinBox*>(box))
        sb->selectAll();
    else if (auto* cb = qobject_cast<QComboBox*>(box); cb && cb->lineEdit())
        cb->lineEdit()->selectAll();
    else if (auto* te = qobject_cast<QTextEdit*>(box))
        te->selectAll();
    else if (auto* pe = qobject_cast<QPlainTextEdit*>(box))
        pe->selectAll();
}

void EnterToTab(QWidget* active, int keyCode)
{
    if (!active || !IsEnterKey(keyCode))
        return;
    if (g_enterTarget && ControlOf(active) == g_enterTarget)
        return;
    if (!EnterMovesFocus(active))
        return;
    QueueMoveFocusNext(active);
}

void EnterToTabDtp(QWidget* active, int keyCode)
{
    if (!active || !IsEnterKey(keyCode) || !qobject_cast<QDateTimeEdit*>(ControlOf(active)))
        return;
    EnterToTab(active, keyCode);
}

} // namespace lib
