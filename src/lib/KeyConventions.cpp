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
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTextDocument>
#include <QTextEdit>
#include <QValidator>
#include <QWindow>
#include <algorithm>
#include <optional>

#include "platform/ui/ComboList.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Form.h"
#include "platform/ui/Tag.h"
#include "platform/ui/WindowFit.h"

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

// Shift+Tab passes a combo box on its way back without dropping its list (an open list would
// take the next Shift+Tab and keep the focus there).
// The control's window is the one the user is at: the active window, with no modal window of
// another over it (a window that opened meanwhile, as a question after a save, takes the keys
// typed next, and a list dropped open under it would take them instead).
bool AtHand(const QWidget* control)
{
    const QWidget* win = control->window();
    const QWidget* modal = QApplication::activeModalWidget();
    return win->isActiveWindow() && (!modal || modal == win);
}

bool DroppingReason(Qt::FocusReason r)
{
    return r == Qt::TabFocusReason || r == Qt::ShortcutFocusReason || r == Qt::OtherFocusReason;
}

bool SelectingReason(Qt::FocusReason r)
{
    return DroppingReason(r) || r == Qt::BacktabFocusReason || r == Qt::MouseFocusReason;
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

// ---- digits typed into a date box ----

// The digit sections of a date box's display format, in the order it shows them: "dd/MM/yyyy"
// is day 2, month 2, year 4. Only formats of two-digit days and months and two- or four-digit
// years, each once, take typed runs; any other leaves the box to Qt.
struct DateSection {
    char kind = 0;   // 'd', 'M' or 'y'
    int width = 0;
};

struct DateMask {
    QList<DateSection> sections;
    int digits = 0;
};

std::optional<DateMask> MaskOf(const QString& format)
{
    DateMask mask;
    QString seen;
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format[i];
        qsizetype run = 1;
        while (i + run < format.size() && format[i + run] == c)
            ++run;
        i += run;
        if (c == QLatin1Char('\'') || (c.isLetter() && c != QLatin1Char('d') && c != QLatin1Char('M') && c != QLatin1Char('y')))
            return std::nullopt;   // quoted text, times, names
        if (!c.isLetter())
            continue;
        const bool fits = c == QLatin1Char('y') ? (run == 2 || run == 4) : run == 2;
        if (!fits || seen.contains(c))
            return std::nullopt;
        seen += c;
        mask.sections.append({char(c.toLatin1()), int(run)});
        mask.digits += int(run);
    }
    if (seen.size() != 3)
        return std::nullopt;
    return mask;
}

// A run of digits typed into a date box from its start: they fill its sections in order.
struct DateRun {
    QPointer<QDateTimeEdit> edit;
    DateMask mask;
    QString digits;   // typed so far
    QString shown;    // the text the box shows for them
    QDate before;     // the box's date when the run began
};

// The digits typed for each section (a section not reached has none).
QStringList SectionDigits(const DateRun& run)
{
    QStringList parts;
    int at = 0;
    for (const DateSection& s : run.mask.sections) {
        parts << run.digits.mid(at, s.width);
        at += s.width;
    }
    return parts;
}

// The box's text while the run goes on: the sections typed, a section begun with blanks for
// the digits to come, the sections not reached as the box had them. `cursor` is set after the
// last digit typed, or at the next section once the one typed is full.
QString RunText(const DateRun& run, int& cursor)
{
    const QString format = run.edit->displayFormat();
    const QStringList parts = SectionDigits(run);
    QString text;
    QList<int> starts;   // where each section begins in the text
    int section = 0;
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format[i];
        qsizetype width = 1;
        while (i + width < format.size() && format[i + width] == c)
            ++width;
        if (c == QLatin1Char('d') || c == QLatin1Char('M') || c == QLatin1Char('y')) {
            starts << int(text.size());
            const QString& typed = parts[section++];
            text += typed.isEmpty() ? QLocale::c().toString(run.before, format.mid(i, width))
                                    : typed + QString(width - typed.size(), QLatin1Char(' '));
        } else {
            text += format.mid(i, width);
        }
        i += width;
    }
    cursor = 0;
    for (int k = 0; k < parts.size(); ++k) {
        if (parts[k].isEmpty())
            break;
        const bool full = parts[k].size() == run.mask.sections[k].width;
        cursor = full && k + 1 < starts.size() ? starts[k + 1] : starts[k] + int(parts[k].size());
    }
    return text;
}

// The date the digits typed so far give: a section typed in part counts as the number typed
// ("3" is the 3rd), a year of one or two digits is of this century, one of three is no year;
// sections not reached keep the box's date. Invalid when no such day exists.
QDate RunDate(const DateRun& run)
{
    const QStringList parts = SectionDigits(run);
    int day = run.before.day(), month = run.before.month(), year = run.before.year();
    for (int i = 0; i < parts.size(); ++i) {
        const QString& typed = parts[i];
        if (typed.isEmpty())
            continue;
        const int n = typed.toInt();
        switch (run.mask.sections[i].kind) {
        case 'd':
            day = n;
            break;
        case 'M':
            month = n;
            break;
        default:
            if (typed.size() == 3)
                return QDate();
            year = typed.size() <= 2 ? 2000 + n : n;
            break;
        }
    }
    return QDate(year, month, day);
}

bool IsDigitKey(const QKeyEvent* ke)
{
    const QString text = ke->text();
    return text.size() == 1 && text[0] >= QLatin1Char('0') && text[0] <= QLatin1Char('9')
        && !(ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

// Shows the date in the box (setting the date it holds already leaves a typed text standing).
void ShowDate(QDateTimeEdit* edit, const QDate& date)
{
    edit->setDate(date);
    const QString text = edit->locale().toString(edit->date(), edit->displayFormat());
    if (QLineEdit* le = LineEditOf(edit); le && le->text() != text) {
        const QSignalBlocker block(le);
        le->setText(text);
    }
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
            if (auto* combo = qobject_cast<QComboBox*>(obj))
                ui::KeepComboNarrow(combo);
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
                if (found.size() == 1)
                    ActOnMnemonic(found.first());
                else
                    CycleMnemonics(found, QApplication::focusWidget());
            }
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
        if (!inRun) {
            if (run_.edit == edit)
                run_ = DateRun();   // the box changed under the run
            return false;
        }
        const int key = ke->key();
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
                        && !QApplication::activePopupWidget() && AtHand(guard))
                        ui::DropList(guard);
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
