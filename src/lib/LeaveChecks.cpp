#include "lib/LeaveChecks.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <vector>

namespace lib {

namespace {

constexpr const char* kLeaveChecksOff = "shell_LeaveChecksOff";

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
        if (event->type() == QEvent::FocusOut && !busy_) {
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            QWidget* next = QApplication::focusWidget();
            const bool leavesWindow = reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason
                || !next || next->window() != box_->window();
            const bool clickedButton = reason == Qt::MouseFocusReason && qobject_cast<QAbstractButton*>(next);
            const bool off = box_ && box_->window()->property(kLeaveChecksOff).toBool();
            leftUnchecked_ = clickedButton && !leavesWindow && !off;
            const bool bounce = next && next == Returning();
            if (!leavesWindow && !clickedButton && !off && !bounce) {
                const std::vector<QPointer<QWidget>> closed =
                    reason == Qt::TabFocusReason ? ClosedBefore(next) : std::vector<QPointer<QWidget>>{};
                busy_ = true;
                const bool ok = check_();
                busy_ = false;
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
    bool CheckForOk(bool focused)
    {
        if (busy_ || !box_ || !box_->isEnabled() || !box_->isVisible() || (!focused && !leftUnchecked_))
            return true;
        leftUnchecked_ = false;
        busy_ = true;
        const bool ok = check_();
        busy_ = false;
        if (!ok && box_)
            box_->setFocus(Qt::OtherFocusReason);
        return ok;
    }

private:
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
