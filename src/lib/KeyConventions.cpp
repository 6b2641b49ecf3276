#include "lib/KeyConventions.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QDateTimeEdit>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTextEdit>
#include <QValidator>
#include <QWindow>
#include <optional>

#include "lib/KeyControls.h"
#include "lib/KeyDates.h"
#include "lib/KeyMnemonics.h"
#include "platform/ui/ComboList.h"
#include "platform/ui/Form.h"
#include "platform/ui/KeyRouter.h"
#include "platform/ui/WindowFit.h"

namespace lib {

using namespace keys;

namespace {

// A list among a report's criteria whose rows the clerk ticks (the products of a run), or one
// with no row: Space ticks, Enter goes on to the next box as Tab does, the list having no row
// to open.
bool IsTickList(const QAbstractItemView* view)
{
    const QWidget* criteria = view->parentWidget();
    while (criteria && !ui::IsCriteriaWindow(criteria))
        criteria = criteria->parentWidget();
    const QAbstractItemModel* model = view->model();
    if (!criteria || !model)
        return false;
    const QModelIndex first = model->index(0, 0, view->rootIndex());
    return !first.isValid() || first.data(Qt::CheckStateRole).isValid();
}

// The one mnemonic that acts at once: the only one, or a push button whose letter only
// captions share ("&New" beside the caption "&No." of a box): the button is pressed, as the
// clerk means, instead of the focus going round them.
const Mnemonic* LoneButtonAmongCaptions(const QList<Mnemonic>& found)
{
    if (found.size() == 1)
        return &found.first();
    const Mnemonic* button = nullptr;
    for (const Mnemonic& m : found) {
        if (qobject_cast<QLabel*>(m.control))
            continue;
        if (button || !qobject_cast<QPushButton*>(m.control))
            return nullptr;
        button = &m;
    }
    return button;
}

// Dialog property: its own default buttons have been noted (done once, at first show).
constexpr const char* kDefaultsNotedProperty = "_libDefaultsNoted";
// Control property: it has had the focus.
constexpr const char* kFocusSeenProperty = "_libFocusSeen";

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
            selectBeforeKey(obj);
            return keyPress(obj, static_cast<QKeyEvent*>(ev));
        case QEvent::ShortcutOverride:
            return shortcutOverride(obj, static_cast<QKeyEvent*>(ev));
        case QEvent::FocusIn:
            focusIn(obj, static_cast<QFocusEvent*>(ev));
            return false;
        case QEvent::FocusOut:
            if (obj == selectOnRelease_.data())
                selectOnRelease_.clear();
            leaveRun(obj);
            return false;
        case QEvent::MouseButtonPress:
            leaveRun(obj);
            return pressOutsideList(obj, static_cast<QMouseEvent*>(ev));
        case QEvent::Wheel:
            leaveRun(obj);
            return false;
        case QEvent::MouseButtonRelease:
            mouseRelease(obj);
            return false;
        case QEvent::Show:
            if (!ev->spontaneous()) {
                noteOwnDefaults(obj);
                scheduleFit(obj);
            }
            return false;
        case QEvent::Resize:
            scheduleFit(obj);
            return false;
        case QEvent::Polish:
            if (auto* combo = qobject_cast<QComboBox*>(obj)) {
                ui::KeepComboNarrow(combo);
                NoInlineNames(combo);
            } else if (auto* date = qobject_cast<QDateTimeEdit*>(obj)) {
                ui::KeepDateWhole(date);
            }
            return false;
        default:
            return false;
        }
    }

private:
    // A name box of a report's criteria (an editable combo: party, product, godown) completes
    // nothing inline: its list follows the typing instead, highlighting nothing, so a name is
    // taken only typed whole or picked from the list by the arrow keys, and Enter or Tab on a
    // part of one leaves it as typed for the box's check.
    static void NoInlineNames(QComboBox* combo)
    {
        if (!combo->isEditable() || !combo->completer()
            || combo->completer()->completionMode() != QCompleter::InlineCompletion)
            return;
        for (const QWidget* w = combo; w; w = w->parentWidget())
            if (ui::IsCriteriaWindow(w)) {
                ui::ListFollowsTyping(combo, ui::ListTakes::NamesOnly);
                return;
            }
    }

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
        if (escapeOfList(ke, false))
            return true;
        auto* w = qobject_cast<QWidget*>(obj);
        if (!w)
            return false;
        if (dateKey(w, ke))
            return true;
        // An Alt key pressed while a list is dropped open belongs to the list's form: the list
        // closes and the key acts there, as it would have with the list closed.
        if (QWidget* owner = PopupOwner(w); owner && !MnemonicOf(ke).isEmpty()) {
            if (FormMnemonics(owner, ke).isEmpty())
                return false;
            if (QWidget* popup = QApplication::activePopupWidget())
                popup->close();
            w = owner;
        }
        if (const QList<Mnemonic> found = FormMnemonics(w, ke); !found.isEmpty()) {
            if (!ke->isAutoRepeat()) {   // held down, it acts once
                if (const Mnemonic* button = LoneButtonAmongCaptions(found))
                    ActOnMnemonic(*button);
                else
                    CycleMnemonics(found, QApplication::focusWidget());
            }
            ke->accept();
            return true;
        }
        // In a window beside the main window, one of the main window's menus.
        if (ConventionsApply(w) && OpenOwnersMenu(w, ke)) {
            ke->accept();
            return true;
        }
        // An Alt key that neither the form's controls nor the menu bar took (a disabled Save's
        // Alt+S) types nothing into the box with the focus.
        if (!MnemonicOf(ke).isEmpty() && ConventionsApply(w) && !ke->text().isEmpty()) {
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
            if (IsTickList(view)) {
                ke->accept();
                MoveFocusNext(view);
                return true;
            }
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

    // ---- digits typed into a date box ----

    // A key pressed in a date box. Digits typed over its whole text, or from its start, begin
    // a run that fills the sections in order; Backspace takes the last digit back, a separator
    // fills the section begun with leading zeros, Escape gives the box its date back. Any other
    // key ends the run first (Enter and Tab are spent when the run is refused, so the box keeps
    // the focus). True when the key is spent.
    bool dateKey(QWidget* w, QKeyEvent* ke)
    {
        auto* edit = qobject_cast<QDateTimeEdit*>(ControlOf(w));
        if (!edit || !ConventionsApply(edit))
            return false;
        const bool inRun = runGoesOn(edit);
        if (IsDigitKey(ke)) {
            if (!inRun && !startRun(edit))
                return false;
            run_.digits += ke->text();
            if (run_.digits.size() == run_.mask.digits)
                endRun();
            else
                showRun();
            return true;
        }
        const int key = ke->key();
        // Tab and Backtab leave a box whose whole date is chosen (as it is on entry and after
        // a run) for the next or previous control, as Enter does: Qt's step to the next
        // section would take the next date typed into this box. A section chosen by a click
        // or an arrow still steps to the next.
        if ((key == Qt::Key_Tab || key == Qt::Key_Backtab) && !(ke->modifiers() & ~Qt::ShiftModifier)) {
            if (inRun && !endRun())
                return true;   // refused: the key is spent, the focus stays
            const QLineEdit* le = LineEditOf(edit);
            if (!le || !le->hasSelectedText() || le->selectedText() != le->text())
                return false;
            MoveFocusFrom(edit, key == Qt::Key_Tab && !(ke->modifiers() & Qt::ShiftModifier));
            return true;
        }
        if (!inRun) {
            if (run_.edit == edit)
                run_ = DateRun();   // the box changed under the run
            return false;
        }
        if (key == Qt::Key_Backspace) {
            run_.digits.chop(1);
            if (run_.digits.isEmpty())
                cancelRun();
            else
                showRun();
            return true;
        }
        if (key == Qt::Key_Escape) {
            cancelRun();
            return true;
        }
        const QString text = ke->text();
        if (text.size() == 1 && text[0].isPunct() && !(ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            padSection();
            return true;
        }
        const bool taken = endRun();
        return !taken
            && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab || key == Qt::Key_Backtab);
    }

    bool runGoesOn(const QDateTimeEdit* edit) const
    {
        if (run_.edit != edit || run_.digits.isEmpty())
            return false;
        const QLineEdit* le = LineEditOf(const_cast<QDateTimeEdit*>(edit));
        return le && le->text() == run_.shown;
    }

    bool startRun(QDateTimeEdit* edit)
    {
        QLineEdit* le = LineEditOf(edit);
        const std::optional<DateMask> mask = MaskOf(edit->displayFormat());
        if (!le || !mask || edit->isReadOnly() || !edit->isEnabled())
            return false;
        const bool whole = le->hasSelectedText() && le->selectedText() == le->text();
        const bool atStart = !le->hasSelectedText() && le->cursorPosition() == 0;
        if (!whole && !atStart)
            return false;   // typed into a section: Qt's own typing
        run_ = DateRun{edit, *mask, QString(), QString(), edit->date()};
        return true;
    }

    void showRun()
    {
        QLineEdit* le = LineEditOf(run_.edit);
        int cursor = 0;
        run_.shown = RunText(run_, cursor);
        // The box's validator would read the text as a date (and mend "31/04" to "30/04")
        // before the run has ended.
        const QSignalBlocker block(le);
        const QValidator* validator = le->validator();
        le->setValidator(nullptr);
        le->setText(run_.shown);
        le->setCursorPosition(cursor);
        le->setValidator(validator);
    }

    // A separator: the section begun is filled with leading zeros ("1/" is the 1st). A year,
    // a section full or not begun takes none.
    void padSection()
    {
        const QStringList parts = SectionDigits(run_);
        int k = int(parts.size()) - 1;
        while (k > 0 && parts[k].isEmpty())
            --k;
        const DateSection& section = run_.mask.sections[k];
        const int typed = int(parts[k].size());
        if (section.kind == 'y' || typed == 0 || typed == section.width)
            return;
        run_.digits.insert(run_.digits.size() - typed, QString(section.width - typed, QLatin1Char('0')));
        if (run_.digits.size() == run_.mask.digits)
            endRun();
        else
            showRun();
    }

    // Ends the run: the box takes the date typed, or, when no such day exists or the box does
    // not take it, keeps the date it had (with a beep). Either way its whole text is selected,
    // so the next digit begins a new run. False when refused.
    bool endRun()
    {
        const QPointer<QDateTimeEdit> edit = run_.edit;
        const QDate typed = RunDate(run_);
        const QDate before = run_.before;
        run_ = DateRun();
        if (!edit)
            return true;
        const bool ok = typed.isValid() && typed >= edit->minimumDate() && typed <= edit->maximumDate();
        if (!ok)
            QApplication::beep();
        ShowDate(edit, ok ? typed : before);
        if (edit)
            edit->selectAll();
        return ok;
    }

    void cancelRun()
    {
        const QPointer<QDateTimeEdit> edit = run_.edit;
        const QDate before = run_.before;
        run_ = DateRun();
        if (!edit)
            return;
        ShowDate(edit, before);
        if (edit)
            edit->selectAll();
    }

    // The focus or the mouse leaves a box in a run: the run ends there.
    void leaveRun(QObject* obj)
    {
        if (!run_.edit)
            return;
        auto* w = qobject_cast<QWidget*>(obj);
        if (!w || ControlOf(w) != run_.edit)
            return;
        if (runGoesOn(run_.edit))
            endRun();
        else
            run_ = DateRun();
    }

    bool shortcutOverride(QObject* obj, QKeyEvent* ke)
    {
        if (escapeOfList(ke, true))
            return false;
        auto* w = qobject_cast<QWidget*>(obj);
        // An Alt key that a control of the form answers comes as a key press to the form,
        // not as a shortcut shared with the frame's menu bar (Qt would find it ambiguous).
        if (w && !FormMnemonics(w, ke).isEmpty()) {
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

    // Escape while a list is open (a combo box's, a completer's) is the list's alone: it is
    // taken away from the window's shortcuts (its cancel button) as it comes, and when the
    // list closed itself on it already, its key press goes nowhere else. True for the press
    // to drop.
    bool escapeOfList(QKeyEvent* ke, bool asShortcut)
    {
        const bool escape = ke->key() == Qt::Key_Escape && ke->modifiers() == Qt::NoModifier;
        if (asShortcut) {
            escapeOfList_ = escape && QApplication::activePopupWidget();
            if (escapeOfList_)
                ke->accept();
            return escapeOfList_;
        }
        const bool listsOwn = escape && escapeOfList_;
        escapeOfList_ = false;
        return listsOwn && !QApplication::activePopupWidget();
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
        // A control's first focus counts as a focus given by the program (it selects its
        // text), whatever brought it: a new window, or a child window of the main window,
        // hands its first box the focus by its activation, and the box's first keys are the
        // clerk's typing over it. A later activation (the clerk back in the window) selects
        // nothing.
        if (!control->property(kFocusSeenProperty).toBool()) {
            control->setProperty(kFocusSeenProperty, true);
            if (reason == Qt::ActiveWindowFocusReason)
                reason = Qt::OtherFocusReason;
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
        // Selected once the events at hand are done (the program may fill the box after giving
        // it the focus), or at the first key that comes to it before then: keys typed ahead of
        // the program replace the box's text and are then the clerk's text, which a late
        // selection would hand to the next key to replace.
        pendingSelect_ = le;
        QPointer<QLineEdit> guard(le);
        QMetaObject::invokeMethod(
            le,
            [this, guard] {
                if (!guard || pendingSelect_ != guard)
                    return;
                pendingSelect_.clear();
                if (HoldsFocus(ControlOf(guard.data())))
                    SelAllText(guard);
            },
            Qt::QueuedConnection);
    }

    // A key for the box whose text waits to be selected: selected now, before the key.
    void selectBeforeKey(QObject* obj)
    {
        if (!pendingSelect_)
            return;
        auto* w = qobject_cast<QWidget*>(obj);
        if (!w || ControlOf(w) != ControlOf(pendingSelect_.data()))
            return;
        const QPointer<QLineEdit> le = std::exchange(pendingSelect_, nullptr);
        if (HoldsFocus(ControlOf(le.data())))
            SelAllText(le);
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

    // A window shown or resized is fitted into its room once the events at hand are done (its
    // layout has sized it by then).
    void scheduleFit(QObject* obj)
    {
        auto* w = qobject_cast<QWidget*>(obj);
        if (!w || (!w->isWindow() && !qobject_cast<QMdiSubWindow*>(w)))
            return;
        const Qt::WindowType type = w->windowType();
        if (type == Qt::Popup || type == Qt::ToolTip || type == Qt::Desktop || type == Qt::SplashScreen
            || !ConventionsApply(w) || fitPending_.contains(w))
            return;
        fitPending_.append(w);
        QMetaObject::invokeMethod(
            this,
            [this] {
                const QList<QPointer<QWidget>> windows = fitPending_;
                fitPending_.clear();
                for (const QPointer<QWidget>& window : windows)
                    if (window && window->isVisible())
                        ui::FitWindow(window);
            },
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
    DateRun run_;
    QList<QPointer<QWidget>> fitPending_;
    bool escapeOfList_ = false;
    QPointer<QLineEdit> pendingSelect_;   // the box whose text is selected once events are done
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
    ui::InstallKeyRouter();
}

void RemoveKeyConventions(QApplication& app)
{
    if (!g_filter)
        return;
    app.removeEventFilter(g_filter);
    delete g_filter.data();
    ui::RemoveKeyRouter();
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

void MoveFocusFrom(QWidget* control, bool next)
{
    // Tab handled by the window (or MDI child) itself moves on from its focus widget,
    // without the control's own use of Tab (a date edit would step to its next section).
    QWidget* container = control;
    while (container && !container->isWindow() && container->windowType() != Qt::SubWindow)
        container = container->parentWidget();
    if (!container)
        return;
    QKeyEvent tab(QEvent::KeyPress, next ? Qt::Key_Tab : Qt::Key_Backtab, next ? Qt::NoModifier : Qt::ShiftModifier);
    QCoreApplication::sendEvent(container, &tab);
}

void MoveFocusNext(QWidget* control)
{
    MoveFocusFrom(control, true);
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

void FocusFirstBox(QWidget* form, bool keepChosen)
{
    if (!form || !form->isVisible())
        return;
    const auto box = [form](const QWidget* w) {
        return w && w != form && form->isAncestorOf(w) && w->isVisible() && w->isEnabled() && !IsPressButton(w);
    };
    if (keepChosen && box(form->window()->focusWidget()))
        return;
    for (QWidget* w = form->nextInFocusChain(); w && w != form; w = w->nextInFocusChain()) {
        if (box(w) && TakesTabFocus(w)) {
            w->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    FocusFirstControl(form);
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

