/*
 * Runs the date-driven part of a window that keeps one set of figures per effective date. Enter or
 * a loss of focus in the date leads through eventFilter to CheckDate, which loads the set, starts
 * a new one or puts the old date back through the subclass's overrides. Save, delete and loading
 * all pass through Read, which turns exceptions into a message box and a false result. Two flags
 * hold off nested work: checking_ for the date check and quiet_ for the change handler.
 */
#include "masters/DatedSetWindow.h"

#include "lib/AppState.h"
#include "lib/KeyConventions.h"
#include "lib/LibFun01.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Form.h"
#include "platform/ui/MsgBox.h"
#include "shell/MasterList.h"

#include <QApplication>
#include <QDateEdit>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace masters {

DatedSetWindow::DatedSetWindow(QWidget* parent, const char* name, const char* caption, QString addQuestion)
    : QDialog(parent), addQuestion_(std::move(addQuestion))
{
    setObjectName(QString::fromLatin1(name));
    setWindowTitle(QString::fromLatin1(caption));
    lblPrdName = new QLabel(this);
    lblPrdName->setObjectName(QStringLiteral("lblPrdName"));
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
    cmdSave = ui::NamedButton(this, "cmdSave", "&Save");
    cmdEdit = ui::NamedButton(this, "cmdEdit", "&Edit");
    cmdDelete = ui::NamedButton(this, "cmdDelete", "&Delete");
    CmdSearch = ui::NamedButton(this, "CmdSearch", "Sea&rch");
    cmdCancel = ui::NamedButton(this, "cmdCancel", "&Cancel");
    ui::SetCancelButton(this, cmdCancel);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

QHBoxLayout* DatedSetWindow::ButtonRow()
{
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {CmdSearch, cmdEdit, cmdDelete, cmdSave, cmdCancel})
        buttons->addWidget(b);
    return buttons;
}

void DatedSetWindow::SetDateQuietly(const QDate& date)
{
    // dateChanged is emitted inside setDate, so the flag needs to be up only for that one call.
    quiet_ = true;
    dtpDate->setDate(date);
    quiet_ = false;
}

void DatedSetWindow::ShowProductName()
{
    Read([this] {
        lblPrdName->setText(lib::GetScalarOrThrow(App::state().cnMaster,
                                                  QStringLiteral("Select PrdName from PrdMst where PrdId = ?"), {intId})
                                .toString());
    });
}

bool DatedSetWindow::Read(const std::function<void()>& read, const char* context)
{
    try {
        read();
        return true;
    } catch (const std::exception& e) {
        shell::ShowNamedError(QString::fromLatin1(context), e);
        return false;
    }
}

bool DatedSetWindow::RunSave(const std::function<lib::Result<>()>& save)
{
    // An open grid edit that cannot be committed stops the save before the save function runs.
    if (!ui::CommitOpenEdits(this))
        return false;
    lib::Result<> saved;
    // There are two ways to fail: an exception is shown by Read, while a refusal comes back in
    // saved and is shown below.
    if (!Read([&] { saved = save(); }, "Saving"))
        return false;
    if (!saved) {
        lib::ShowRefusal(this, saved.refusal());
        return false;
    }
    return true;
}

bool DatedSetWindow::RunDelete(const QString& question, const std::function<void()>& remove)
{
    if (ui::MsgBox(question, ui::vbYesNo + ui::vbQuestion, QStringLiteral("Confirmation Message")) != ui::vbYes)
        return false;
    return Read(remove, "Deleting");
}

void DatedSetWindow::CheckDate()
{
    // The steps below can move the focus off the date, and that brings eventFilter back here;
    // without the flag the question could be asked twice.
    if (checking_)
        return;
    checking_ = true;
    if (HasSet(dtpDate->date())) {
        LoadSetOfDate();
    } else if (ui::MsgBox(addQuestion_, ui::vbYesNo + ui::vbQuestion, QStringLiteral("Question")) == ui::vbYes) {
        StartNewSet();
    } else {
        dtpDate->setFocus(Qt::OtherFocusReason);
        // This is not a quiet change: if the date differs from the remembered one, DateChanged
        // runs before NewSetDeclined. An invalid remembered date is ignored by QDateEdit, so the
        // date then stays as typed.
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
            // The check may disable the date or move the focus, for instance when a subclass
            // starts a new set, so both are looked at again afterwards.
            CheckDate();
            // Moved on only when the check left the focus in the date and the date in use.
            if (dtpDate->hasFocus() && dtpDate->isEnabled() && !checking_) {
                checking_ = true;   // the focus leaving now needs no second check
                lib::MoveFocusNext(dtpDate);
                checking_ = false;
            }
            // Enter is used up here and does not reach the date box or the dialog's default
            // button.
            return true;
        }
    } else if (watched == dtpDate && event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        QWidget* next = QApplication::focusWidget();
        // Opening the calendar popup, switching to another window, going to Cancel or moving to a
        // part of the date box itself does not count as leaving the date. When no widget has the
        // focus, the check still runs.
        if (dtpDate->isEnabled() && isVisible() && reason != Qt::PopupFocusReason &&
            reason != Qt::ActiveWindowFocusReason && (!next || next != cmdCancel) &&
            (!next || !dtpDate->isAncestorOf(next)))
            CheckDate();
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace masters
