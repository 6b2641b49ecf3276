#include "masters/DatedSetWindow.h"

#include "lib/KeyConventions.h"
#include "platform/ui/MsgBox.h"

#include <QApplication>
#include <QDateEdit>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPushButton>

namespace masters {

DatedSetWindow::DatedSetWindow(QWidget* parent, QString addQuestion)
    : QDialog(parent), addQuestion_(std::move(addQuestion))
{
    dtpDate = new QDateEdit(this);
    dtpDate->setObjectName(QStringLiteral("dtpDate"));
    dtpDate->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    dtpDate->setCalendarPopup(true);
    // Enter on the date is the window's own (it checks the date, then moves on).
    dtpDate->setProperty(lib::kTagProperty, QString::fromLatin1(lib::kNoEnterTag));
    dtpDate->installEventFilter(this);
    connect(dtpDate, &QDateEdit::dateChanged, this, [this] {
        if (!quiet_)
            DateChanged();
    });
}

void DatedSetWindow::SetDateQuietly(const QDate& date)
{
    quiet_ = true;
    dtpDate->setDate(date);
    quiet_ = false;
}

void DatedSetWindow::CheckDate()
{
    if (checking_)
        return;
    checking_ = true;
    if (HasSet(dtpDate->date())) {
        LoadSetOfDate();
    } else if (ui::MsgBox(addQuestion_, ui::vbYesNo + ui::vbQuestion, QStringLiteral("Question")) == ui::vbYes) {
        StartNewSet();
    } else {
        dtpDate->setFocus(Qt::OtherFocusReason);
        dtpDate->setDate(dtRemembered);
        NewSetDeclined();
    }
    checking_ = false;
}

bool DatedSetWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == dtpDate && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (lib::IsEnterKey(key->key())) {
            CheckDate();
            // Moved on only when the check left the focus in the date and the date in use.
            if (dtpDate->hasFocus() && dtpDate->isEnabled() && !checking_) {
                checking_ = true;   // the focus leaving now needs no second check
                lib::MoveFocusNext(dtpDate);
                checking_ = false;
            }
            return true;
        }
    } else if (watched == dtpDate && event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        QWidget* next = QApplication::focusWidget();
        if (dtpDate->isEnabled() && isVisible() && reason != Qt::PopupFocusReason &&
            reason != Qt::ActiveWindowFocusReason && (!next || next != cancelButton) &&
            (!next || !dtpDate->isAncestorOf(next)))
            CheckDate();
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace masters
