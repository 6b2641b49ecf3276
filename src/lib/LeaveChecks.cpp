#include "lib/LeaveChecks.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <vector>

namespace lib {

namespace {

constexpr const char* kLeaveChecksOff = "shell_LeaveChecksOff";
constexpr const char* kClosing = "lib_WindowClosing";

// The window a box belongs to: its top-level window, or, inside the main window's area, the
// form its sub-window holds.
QWidget* FormOf(QWidget* box)
{
    QWidget* w = box;
    while (w && !w->isWindow() && !qobject_cast<QMdiSubWindow*>(w->parentWidget()))
        w = w->parentWidget();
    return w;
}

// The text a box shows: a combo box's current text, a line edit's text.
QString ShownText(const QWidget* box)
{
    if (const auto* combo = qobject_cast<const QComboBox*>(box))
        return combo->currentText();
    if (const auto* edit = qobject_cast<const QLineEdit*>(box))
        return edit->text();
    return box->property("text").toString();
}

// The box whose check failed while the focus was on its way out: the focus goes back to it,
// and the control it had reached meanwhile is left unchecked (its check never had its turn:
// an empty name box would otherwise empty the code box the clerk is to mend).
QPointer<QWidget>& Returning()
{
    static QPointer<QWidget> box;
    return box;
}

class LeaveValidator : public QObject {
public:
    LeaveValidator(QWidget* box, std::function<bool()> check) : QObject(box), box_(box), check_(std::move(check))
    {
        setObjectName(QLatin1String(kValidatorName));
    }
    static constexpr const char* kValidatorName = "lib_LeaveValidator";

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn && box_ && !busy_
            && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason && !entered_) {
            entered_ = true;
            checkedText_ = ShownText(box_);
        }
        if (event->type() == QEvent::FocusOut && !busy_ && box_) {
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            QWidget* next = QApplication::focusWidget();
            // The focus leaves the window, or the window is going (hidden, closing, being
            // deleted: its focus passes on to the main window): no check, and no box, runs.
            QWidget* form = FormOf(box_);
            const bool leavesWindow = reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason
                || !next || !form || !form->isAncestorOf(next) || !box_->isVisible() || IsClosing(box_);
            const bool clickedButton = reason == Qt::MouseFocusReason && qobject_cast<QAbstractButton*>(next);
            const bool off = box_ && box_->window()->property(kLeaveChecksOff).toBool();
            leftUnchecked_ = clickedButton && !leavesWindow && !off;
            const bool bounce = next && next == Returning();
            if (!leavesWindow && !clickedButton && !off && !bounce) {
                const std::vector<QPointer<QWidget>> closed =
                    reason == Qt::TabFocusReason ? ClosedBefore(next) : std::vector<QPointer<QWidget>>{};
                const QPointer<LeaveValidator> self(this);
                const bool ok = RunCheck();
                if (!self)
                    return true;   // the box went with its window during the check
                if (ok)
                    FocusOpened(closed);
                if (!ok && box_) {
                    // Back into the box once the focus change under way is over.
                    QPointer<QWidget> box = box_;
                    Returning() = box;
                    QTimer::singleShot(0, box, [box] {
                        if (box)
                            box->setFocus(Qt::OtherFocusReason);
                        if (Returning() == box)
                            Returning() = nullptr;
                    });
                }
            }
        }
        return QObject::eventFilter(watched, event);
    }

    // The check as Ok runs it: for the box with the focus, or one left by a click on a button.
    // True when it passed or was not due.
    // A box the clerk entered whose text changed since its last check is checked too: a box
    // left while its list was open, or by a key that moved no focus, shows a text its check
    // never saw, and Ok takes the text the box shows.
    bool CheckForOk(bool focused)
    {
        if (busy_ || !box_ || !box_->isEnabled() || !box_->isVisible())
            return true;
        const bool changed = entered_ && ShownText(box_) != checkedText_;
        if (!focused && !leftUnchecked_ && !changed)
            return true;
        leftUnchecked_ = false;
        const QPointer<QWidget> box = box_;
        const bool ok = RunCheck();
        if (!ok && box)
            box->setFocus(Qt::OtherFocusReason);
        return ok;
    }

    static bool IsClosing(const QWidget* box)
    {
        for (const QWidget* w = box; w; w = w->parentWidget())
            if (w->property(kClosing).toBool())
                return true;
        return false;
    }

private:
    // Runs the check; the text it saw counts as checked when it passed. The check may show a
    // box, during which the window may go: nothing of it is touched after a check unless it is
    // still there.
    bool RunCheck()
    {
        const QPointer<LeaveValidator> self(this);
        busy_ = true;
        const bool ok = check_();
        if (!self)
            return false;
        busy_ = false;
        if (ok && box_)
            checkedText_ = ShownText(box_);
        return ok;
    }

    // The controls of the window that the focus passed over on its way forward from the box to
    // `next` because they were disabled.
    std::vector<QPointer<QWidget>> ClosedBefore(QWidget* next) const
    {
        std::vector<QPointer<QWidget>> closed;
        if (!box_)
            return closed;
        // The box's own window (an MDI child's sub-window), and only a move forward inside it:
        // `next` after the box in its order, not round its end.
        QWidget* form = box_->parentWidget();
        while (form && !form->isWindow() && form->windowType() != Qt::SubWindow)
            form = form->parentWidget();
        if (!form || !form->isAncestorOf(next))
            return closed;
        QWidget* w = box_->nextInFocusChain();
        for (; w && w != next && w != box_ && w != form && form->isAncestorOf(w); w = w->nextInFocusChain())
            if (!w->isEnabled() && (w->focusPolicy() & Qt::TabFocus))
                closed.emplace_back(w);
        if (w != next)
            closed.clear();
        return closed;
    }
    // The first of them the check opened takes the focus: the walk goes where it would have
    // gone had the box been checked before the move, so keys typed on reach that control.
    void FocusOpened(const std::vector<QPointer<QWidget>>& closed) const
    {
        for (const QPointer<QWidget>& w : closed)
            if (w && w->isEnabled() && w->isVisible()) {
                w->setFocus(Qt::TabFocusReason);
                return;
            }
    }

    QPointer<QWidget> box_;
    std::function<bool()> check_;
    bool busy_ = false;
    bool leftUnchecked_ = false;   // left by a click on a button, unchecked
    bool entered_ = false;         // the clerk's focus has been in the box
    QString checkedText_;          // the text of the box at its last check passed (or on entry)
};

} // namespace

LeaveChecksOff::LeaveChecksOff(QWidget* window) : window_(window->window()), was_(window_->property(kLeaveChecksOff).toBool())
{
    window_->setProperty(kLeaveChecksOff, true);
}

LeaveChecksOff::~LeaveChecksOff()
{
    window_->setProperty(kLeaveChecksOff, was_);
}

QList<QWidget*> CheckedBoxes(QWidget* window)
{
    QList<QWidget*> boxes;
    if (!window)
        return boxes;
    for (QObject* o : window->findChildren<QObject*>(QLatin1String(LeaveValidator::kValidatorName)))
        if (auto* box = qobject_cast<QWidget*>(o->parent()); box && !boxes.contains(box))
            boxes << box;
    return boxes;
}

void MarkClosing(QWidget* window, bool closing)
{
    if (window)
        window->setProperty(kClosing, closing);
}

bool CheckBoxesLeftForOk(QWidget* window)
{
    if (!window)
        return true;
    // The box with the focus: the control itself or the box round its inner editor.
    // (Not a Q_OBJECT: found by name, then by its C++ type.)
    const auto validators = [](QObject* o, Qt::FindChildOptions options) {
        QList<LeaveValidator*> found;
        for (QObject* c : o->findChildren<QObject*>(QLatin1String(LeaveValidator::kValidatorName), options))
            if (auto* v = dynamic_cast<LeaveValidator*>(c))
                found << v;
        return found;
    };
    QWidget* focus = QApplication::focusWidget();
    for (QWidget* w = focus; w && w != window && window->isAncestorOf(w); w = w->parentWidget())
        for (LeaveValidator* v : validators(w, Qt::FindDirectChildrenOnly))
            if (!v->CheckForOk(true))
                return false;
    for (LeaveValidator* v : validators(window, Qt::FindChildrenRecursively))
        if (!v->CheckForOk(false))
            return false;
    return true;
}

void ValidateOnLeave(QWidget* box, std::function<bool()> check)
{
    box->installEventFilter(new LeaveValidator(box, std::move(check)));
}

} // namespace lib
