/*
 * Turns the party and as-on date chosen in a bill-wise report window into a report request.
 * ReportRequest drives a run: it validates, lets the derived window's Fill produce rows, stores
 * them as a work run and narrows the report to that run's key. Derived windows supply the checks,
 * rows, template and extra formulas through the virtual methods, and can build their Fill on the
 * criteria from PartyRun. The run key is the state carried from one run to the next.
 */
#include "accounts/billwise/BillWiseReportFrame.h"

#include "accounts/billwise/BillWiseTemplates.h"
#include "lib/AppState.h"
#include "lib/LibFormState.h"
#include "platform/sys/Clock.h"
#include "platform/ui/MsgBox.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QRadioButton>
#include <QVBoxLayout>

namespace billwise {

namespace {

// Quoted and comma separated because it goes straight into an SQL in-list; kept in capitals since
// the group type is compared after UCASE.
const QString kNoParties = QStringLiteral("'CASH','BANK','EXPN','PURC','SALE','INCO'");

lib::AccountSource Offered(int choice)
{
    switch (choice) {
    case 1: return lib::AccountSource::Accounts(QStringLiteral("UCASE(TRIM(ActGrpType)) NOT in (%1)").arg(kNoParties));
    case 2: return lib::AccountSource::Groups(QStringLiteral("UCASE(TRIM(ActGrpType)) in ('ASST', 'LIAB', 'EMPY', 'PERS')"));
    default: return lib::AccountSource::Accounts();
    }
}

} // namespace

// The base class is built before choice_ is set, so the account source and label are worked out
// from the parameter: Parties gives 1, Groups 2, Accounts 0.
BillWiseReportFrame::BillWiseReportFrame(Choice choice, bool fromDate, QWidget* parent)
    : lib::DestinationWindow(Offered(choice == Choice::Parties ? 1 : choice == Choice::Groups ? 2 : 0),
                             choice == Choice::Groups ? QStringLiteral("Account GrP") : QStringLiteral("Account"),
                             QStringLiteral("As on Date"), fromDate, parent),
      choice_(choice)
{
    KeepRunsIn(QStringLiteral("TmpBW"), QStringLiteral("TmpBWId"));
}

void BillWiseReportFrame::LoadFrame(bool fitToYear)
{
    lib::DestinationWindow::LoadFrame(fitToYear ? Dates::FitToYear : Dates::Today);
}

PartyCriteria BillWiseReportFrame::PartyRun() const
{
    const lib::AppState& s = App::state();
    PartyCriteria c;
    c.newId = s.intNewId;
    c.oldId = s.intOldId;
    c.locId = s.intLocId;
    c.actId = ChosenId();
    c.asOn = DTPToDt->date();
    c.today = sys::Today();
    return c;
}

QGroupBox* BillWiseReportFrame::OptionBox(const char* name, const QString& title,
                                          std::initializer_list<CriteriaOption> options, Qt::Orientation orientation)
{
    auto* box = new QGroupBox(title, this);
    box->setObjectName(QString::fromLatin1(name));
    // The cast gives both branches of the conditional one common pointer type.
    QBoxLayout* layout = orientation == Qt::Vertical ? static_cast<QBoxLayout*>(new QVBoxLayout(box))
                                                     : new QHBoxLayout(box);
    // Buttons sharing this box as parent exclude one another, so each box holds one independent
    // choice. None is checked here.
    for (const CriteriaOption& o : options) {
        *o.button = new QRadioButton(QString::fromLatin1(o.caption), box);
        (*o.button)->setObjectName(QString::fromLatin1(o.name));
        layout->addWidget(*o.button);
    }
    return box;
}

QString BillWiseReportFrame::NothingFoundText() const
{
    return QStringLiteral("There is no any document pending.");
}

QString BillWiseReportFrame::AccountTitle() const
{
    return cmbActName->currentText();
}

std::optional<report::Request> BillWiseReportFrame::ReportRequest()
{
    if (ChosenId() <= 0) {
        // Without a party the run would list nothing and show a blank report.
        lib::ShowRefusal(this, lib::Refuse(choice_ == Choice::Groups ? QStringLiteral("Please select the account group.")
                                                                     : QStringLiteral("Please select the account."),
                                           QStringLiteral("Validation message"), ui::vbExclamation)
                                   .Focusing("txtActCode"));
        return std::nullopt;
    }
    // Runs after the party test, so a window's check can rely on a positive ChosenId.
    if (const lib::Result<> check = CheckRun(); !check) {
        lib::ShowRefusal(this, check.refusal());
        return std::nullopt;
    }
    lib::SetCrWindow(ReportControl());
    report::Request rq = BillWiseReportRequest(TemplateName());
    if (std::optional<WorkFill> fill = Fill()) {
        // An empty result only informs the user; the run still goes on to store the fill and
        // return a request.
        if (!fill->found)
            ui::MsgBox(NothingFoundText(), ui::vbInformation, QStringLiteral("Informative message"));
        // At least 1, because a QProgressBar whose minimum and maximum are both 0 shows a busy
        // indicator: 0 rows give 1, 250 rows give 250.
        pg->setMaximum(std::max<int>(1, int(fill->rows.size())));
        // Takes the previous key and returns the new one, so the filter below must be set after
        // it.
        lngTmpBWId = WriteWorkRun(App::state().cnDataWork, lngTmpBWId, fill->rows);
        pg->setValue(pg->maximum());
        rq.filter.Where(QStringLiteral("TmpBWId"), report::Op::Equal, lngTmpBWId);
    }
    rq.formulas.Set(QStringLiteral("AccountName"), AccountTitle());
    rq.formulas.Set(QStringLiteral("OnDate"), DTPToDt->date().toString(QStringLiteral("dd-MMM-yyyy")));
    AddToRequest(rq);
    return rq;
}

} // namespace billwise
