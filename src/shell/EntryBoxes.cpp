#include "shell/EntryBoxes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QWidget>
#include <QPointer>
#include <QRegularExpressionValidator>
#include <QTimer>

namespace shell {

namespace {

constexpr const char* kLeaveChecksOff = "shell_LeaveChecksOff";

class ApostropheFilter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->text() == QLatin1String("'"))
            return true;
        return QObject::eventFilter(watched, event);
    }
};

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

QDateEdit* DateBox(QWidget* parent, const char* name)
{
    auto* d = new QDateEdit(parent);
    d->setObjectName(QString::fromLatin1(name));
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    return d;
}

QLineEdit* TextBox(QWidget* parent, const char* name, int maxLength)
{
    auto* b = new QLineEdit(parent);
    b->setObjectName(QString::fromLatin1(name));
    if (maxLength > 0)
        b->setMaxLength(maxLength);
    return b;
}

void RefuseApostrophe(QWidget* box)
{
    box->installEventFilter(new ApostropheFilter(box));
}

void NumbersOnly(QLineEdit* box, bool fraction)
{
    const QString pattern = fraction ? QStringLiteral("[.0-9]*") : QStringLiteral("[0-9]*");
    box->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), box));
}

void ValidateOnLeave(QWidget* box, std::function<bool()> check)
{
    box->installEventFilter(new LeaveValidator(box, std::move(check)));
}

} // namespace shell
