/*
 * Collects the details and first financial year of a new company and hands them to
 * CompanyCreation. The period is looked at twice: for its length when the keyboard focus leaves
 * the end date, and as part of the creation on saving. A refused creation leaves the form open
 * with its entries, while a successful one closes it and, if no company was open, brings up the
 * company selection.
 */
#include "shell/frmCompInfo.h"
#include "shell/MDIPharma.h"
#include "shell/frmSelAccPhrm.h"

#include "lib/LibErrors.h"
#include "lib/AppState.h"
#include "platform/sys/Clock.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/ui/MsgBox.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace shell {

namespace {


// The form becomes the picker's Qt parent and deletes it, so the members keep plain pointers.
QDateEdit* datePicker(QWidget* form, const char* name)
{
    auto* picker = new QDateEdit(form);
    picker->setObjectName(QString::fromLatin1(name));
    picker->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    picker->setCalendarPopup(true);
    return picker;
}

// The path in the program state comes first; the system layer's folder is used only while that
// path is empty.
QString programFolder()
{
    const QString folder = App::state().strAppPath;
    return folder.isEmpty() ? sys::ProgramFolder() : folder;
}

} // namespace

frmCompInfo::frmCompInfo(QWidget* parent) : ui::Form(parent), fields(this)
{
    setObjectName(QStringLiteral("frmCompInfo"));
    SetCaption(QStringLiteral("Company Information"));
    resize(ui::TwipsToPixels(9375), ui::TwipsToPixels(6870));

    dtpFinDate = datePicker(this, "dtpFinDate");
    DTPToDt = datePicker(this, "DTPToDt");
    cmdsave = new QPushButton(QStringLiteral("&Save"), this);
    cmdsave->setObjectName(QStringLiteral("cmdsave"));
    cmdclose = new QPushButton(QStringLiteral("C&lose"), this);
    cmdclose->setObjectName(QStringLiteral("cmdclose"));
    cmdsave->setAutoDefault(false);
    cmdclose->setAutoDefault(false);

    auto* lblFrom = new QLabel(QStringLiteral("Period From"), this);
    lblFrom->setBuddy(dtpFinDate);
    auto* lblTo = new QLabel(QStringLiteral("To"), this);
    lblTo->setBuddy(DTPToDt);
    auto* period = new QHBoxLayout;
    period->addWidget(lblFrom);
    period->addWidget(dtpFinDate);
    period->addSpacing(12);
    period->addWidget(lblTo);
    period->addWidget(DTPToDt);
    period->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdsave);
    buttons->addWidget(cmdclose);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields.grid);
    layout->addLayout(period);
    layout->addStretch();
    layout->addLayout(buttons);

    connect(fields.txtname, &QLineEdit::textChanged, this, &frmCompInfo::txtname_Change);
    connect(cmdsave, &QPushButton::clicked, this, &frmCompInfo::cmdsave_Click);
    connect(cmdclose, &QPushButton::clicked, this, &frmCompInfo::cmdclose_Click);
    SetCancelButton(cmdclose);
    // The end date is watched through an event filter because the check depends on the reason for
    // the focus change, which the editingFinished signal does not carry.
    DTPToDt->installEventFilter(this);

    SetDefaultPeriod(sys::Today());
    fields.cboType->setCurrentIndex(0);
    txtname_Change();
}

// The date is a parameter, so the default can be set for a day other than the current one:
// 10/02/2024 lies in the year 01/04/2023 to 31/03/2024.
void frmCompInfo::SetDefaultPeriod(const QDate& today)
{
    QDate from, to;
    DefaultPeriod(today, &from, &to);
    dtpFinDate->setDate(from);
    DTPToDt->setDate(to);
}

// Stops on PeriodTooLong alone. Any other refusal from CheckPeriod returns true here, so the user
// can leave the end date and correct the start date first; the save deals with the rest.
bool frmCompInfo::DTPToDt_Validate()
{
    const lib::Result<> period = CheckPeriod(dtpFinDate->date(), DTPToDt->date());
    if (period || !period.refused(CreateRefusal::PeriodTooLong))
        return true;
    lib::ShowRefusal(period.refusal());
    return false;
}

bool frmCompInfo::eventFilter(QObject* watched, QEvent* event)
{
    // Leaving the end date by the keyboard checks the period; a refusal brings the focus back.
    // A click elsewhere is checked by the save itself.
    if (watched == DTPToDt && event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // A change to another window or to a popup has a different reason and is not in this list.
        // Opening the calendar, or the refusal box itself, therefore starts no new check.
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason ||
            reason == Qt::OtherFocusReason) {
            // The check waits until the focus change in progress is finished, since opening a box
            // or moving the focus inside it would interfere. By then the form may be hidden, hence
            // the test; if it has been destroyed, the timer drops the call because the form is its
            // context object.
            QTimer::singleShot(0, this, [this] {
                if (!isHidden() && !DTPToDt_Validate())
                    DTPToDt->setFocus();
            });
        }
    }
    // The filter only watches: the event goes on to the base class whether or not a check was
    // started.
    return ui::Form::eventFilter(watched, event);
}

void frmCompInfo::showEvent(QShowEvent* event)
{
    ui::Form::showEvent(event);
    if (placed_)
        return;
    placed_ = true;
    MoveFrame(1000, 0);
}

void frmCompInfo::txtname_Change()
{
    cmdsave->setEnabled(!fields.txtname->text().isEmpty());
}

void frmCompInfo::cmdsave_Click()
{
    // The creation refuses an empty name, a type not chosen and a wrong period before it
    // writes anything.
    lib::AppState& s = App::state();
    NewCompany company;
    company.details = fields.Read();
    company.companyType = fields.SelectedType();
    company.from = dtpFinDate->date();
    company.to = DTPToDt->date();

    // The creation gets the system connection and the program folder explicitly, and nothing in
    // this form writes to the database itself.
    CompanyCreation creation(s.cnSystem2, programFolder());
    const lib::Result<CreatedCompany> r = creation.Create(company);
    if (r) {
        // The company that was open, if any, stays open: the new one is opened through the
        // company and year selection, which comes up at once when no company is open.
        const bool noneOpen = s.intNewId <= 0;
        Unload();
        // This timer has no context object and its lambda captures nothing, so the selection still
        // comes up after the form is gone. It runs once this handler has returned to the event
        // loop.
        if (noneOpen)
            QTimer::singleShot(0, [] { ShowCompanySelection(MDIPharma::Instance()); });
        return;
    }
    // The form is not unloaded here, so the user can correct the entries and save again.
    lib::ShowRefusal(this, r.refusal());
}

void frmCompInfo::cmdclose_Click()
{
    Unload();
}

} // namespace shell
