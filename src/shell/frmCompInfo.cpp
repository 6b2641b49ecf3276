#include "shell/frmCompInfo.h"

#include "lib/LibErrors.h"
#include "lib/AppState.h"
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


QDateEdit* datePicker(QWidget* form, const char* name)
{
    auto* picker = new QDateEdit(form);
    picker->setObjectName(QString::fromLatin1(name));
    picker->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    picker->setCalendarPopup(true);
    return picker;
}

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
    DTPToDt->installEventFilter(this);

    SetDefaultPeriod(QDate::currentDate());
    fields.cboType->setCurrentIndex(0);
    txtname_Change();
}

void frmCompInfo::SetDefaultPeriod(const QDate& today)
{
    QDate from, to;
    DefaultPeriod(today, &from, &to);
    dtpFinDate->setDate(from);
    DTPToDt->setDate(to);
}

bool frmCompInfo::DTPToDt_Validate()
{
    if (DTPToDt->date() <= LatestPeriodEnd(dtpFinDate->date()))
        return true;
    ui::MsgBox(QStringLiteral("The accounting period is more than one year.") + QStringLiteral("\r\n") +
                   QStringLiteral("Period can be up to maximum of one year."),
               ui::vbInformation, lib::kValidationTitle);
    return false;
}

bool frmCompInfo::eventFilter(QObject* watched, QEvent* event)
{
    // Leaving the end date by the keyboard checks the period; a refusal brings the focus back.
    // A click elsewhere is checked by the save itself.
    if (watched == DTPToDt && event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason ||
            reason == Qt::OtherFocusReason) {
            QTimer::singleShot(0, this, [this] {
                if (!isHidden() && !DTPToDt_Validate())
                    DTPToDt->setFocus();
            });
        }
    }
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
    if (fields.txtname->text().isEmpty()) {
        ui::MsgBox(QStringLiteral("Please enter company name."), ui::vbInformation, lib::kValidationTitle);
        fields.txtname->setFocus();
        return;
    }
    lib::AppState& s = App::state();
    NewCompany company;
    company.details = fields.Read();
    company.companyType = fields.SelectedType();
    company.from = dtpFinDate->date();
    company.to = DTPToDt->date();

    CompanyCreation creation(s.cnSystem2, programFolder());
    const CreateResult r = creation.Create(company);
    switch (r.status) {
    case CreateStatus::Ok:
        // The company that was open, if any, stays open: the new one is opened through the
        // company and year selection.
        Unload();
        return;
    case CreateStatus::NoName:
        ui::MsgBox(QStringLiteral("Please enter company name."), ui::vbInformation, lib::kValidationTitle);
        fields.txtname->setFocus();
        return;
    case CreateStatus::NoType:
        ui::MsgBox(QStringLiteral("Please select company type. Data not saved"), ui::vbInformation, lib::kValidationTitle);
        fields.cboType->setFocus();
        return;
    case CreateStatus::PeriodTooLong:
        DTPToDt_Validate();
        DTPToDt->setFocus();
        return;
    case CreateStatus::EndBeforeStart:
        ui::MsgBox(QStringLiteral("The accounting period cannot end before it begins.") + QStringLiteral("\r\n") +
                       QStringLiteral("Please correct the period."),
                   ui::vbInformation, lib::kValidationTitle);
        DTPToDt->setFocus();
        return;
    case CreateStatus::NoTemplateList:
        ui::MsgBox(QStringLiteral("Software has encountered a sever error of settings!") + QStringLiteral("\r\n") +
                       QStringLiteral("Either you install the software once more or contact the vendor of software."),
                   ui::vbCritical, QStringLiteral("Critical message"));
        return;
    case CreateStatus::NoCompany:
    case CreateStatus::Failed:
        ui::MsgBox(QStringLiteral("Following error occured while creating new company, Try again or else install "
                                  "once more.") +
                       QStringLiteral("\r\n\r\n") + QString::number(r.errNumber) + QLatin1Char(' ') + r.errDescription,
                   ui::vbCritical, QStringLiteral("Critical error"));
        return;
    }
}

void frmCompInfo::cmdclose_Click()
{
    Unload();
}

} // namespace shell
