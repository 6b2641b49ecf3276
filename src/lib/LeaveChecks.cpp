#include "lib/LeaveChecks.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace lib {

namespace {

constexpr const char* kLeaveChecksOff = "shell_LeaveChecksOff";

class LeaveValidator : public QObject {
public:
    LeaveValidator(QWidget* box, std::function<bool()> check) : QObject(box), box_(box), check_(std::move(check)) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusOut && !busy_) {
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            QWidget* next = QApplication::focusWidget();
            const bool leavesWindow = reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason
                || !next || next->window() != box_->window();
            const bool clickedButton = reason == Qt::MouseFocusReason && qobject_cast<QAbstractButton*>(next);
            const bool off = box_ && box_->window()->property(kLeaveChecksOff).toBool();
            if (!leavesWindow && !clickedButton && !off) {
                busy_ = true;
                const bool ok = check_();
                busy_ = false;
                if (!ok && box_) {
                    // Back into the box once the focus change under way is over.
                    QPointer<QWidget> box = box_;
                    QTimer::singleShot(0, box, [box] {
                        if (box)
                            box->setFocus(Qt::OtherFocusReason);
                    });
                }
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<QWidget> box_;
    std::function<bool()> check_;
    bool busy_ = false;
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

void ValidateOnLeave(QWidget* box, std::function<bool()> check)
{
    box->installEventFilter(new LeaveValidator(box, std::move(check)));
}

} // namespace lib
