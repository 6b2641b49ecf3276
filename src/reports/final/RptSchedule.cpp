/*
 * Drives the closing balances of one account group from the criteria to the screen, the text pages
 * or a report template. The frame class runs the course and calls the overrides here: the group
 * check, the building of the rows, then the chosen output. The group is either fixed through
 * SetGroupId or picked in the window, and ApplyGroup turns that choice into the state of the
 * controls. The group's name for the text pages and the templates is read from the combo box, even
 * while that is hidden.
 */
#include "reports/final/RptSchedule.h"

#include "reports/final/FrmSchedule.h"
#include "reports/final/rptTotBal.h"
#include "lib/AppState.h"
#include "lib/LibFormState.h"
#include "lib/PrnSettings.h"
#include "lib/ReportConnections.h"
#include "platform/db/Connection.h"
#include "platform/print/PrinterPort.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Tag.h"
#include "printing/text/TextPrintJob.h"
#include "shell/frame/FormRegistry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace finals {

namespace {

lib::AccountSource GroupSource()
{
    // The condition holds for every row, so no group is left out of the choice.
    lib::AccountSource source = lib::AccountSource::Groups(QStringLiteral("1 = 1"));
    source.noun = QStringLiteral("Account Group");
    return source;
}

const QString kInformative = QStringLiteral("Informative Message");

} // namespace

RptSchedule::RptSchedule(QWidget* parent) : TBWindow(GroupSource(), QStringLiteral("Account Group"), parent)
{
    setObjectName(QStringLiteral("RptSchedule"));
    setWindowTitle(QStringLiteral("Schedule"));
    SetStartGeometry(2500, 1000, 6105, 4800);
    ChkPhone = new QCheckBox(QStringLiteral("with Phone No"), this);
    ChkPhone->setObjectName(QStringLiteral("ChkPhone"));
    Criteria()->addWidget(ChkPhone);
    if (auto* top = findChild<QFormLayout*>(QStringLiteral("criteriaTop")))
        if (QLayoutItem* label = top->itemAt(0, QFormLayout::LabelRole); label && label->widget())
            label->widget()->setObjectName(QStringLiteral("lblActGrp"));
    FitDatesOnLeave();
}

void RptSchedule::Form_Load()
{
    LoadFrame(Dates::InYear);
    loaded_ = true;
    ApplyGroup();
}

void RptSchedule::SetGroupId(int id)
{
    // Before Form_Load the id is just kept, as the controls are not filled yet; Form_Load applies
    // it at its end. Later changes take effect at once.
    lngActGrpId = id;
    if (loaded_)
        ApplyGroup();
}

void RptSchedule::ApplyGroup()
{
    QString name;
    if (lngActGrpId > 0) {
        if (auto err = lib::Attempt([&] {
                auto rs = App::state().cnMaster.OpenRecordset(
                    QStringLiteral("Select ActGrpName from ActGrpMst where ActGrpId = ?"), {lngActGrpId});
                name = rs.EOF_() ? QString() : rs[0].toString();
            }))
            lib::ShowNamedInfoBox(QStringLiteral("Populating"), *err);
    }
    // The name found decides, not the id: 0, an id without a row in ActGrpMst or a failed query
    // leave the name empty, and the group then stays open to choice.
    const bool fixed = !name.isEmpty();
    txtActCode->clear();
    ui::SetTag(txtActCode, fixed ? QString::number(lngActGrpId) : QString());
    ui::SetTag(cmbActName, QString());
    // Dropping the index empties the text of an editable combo box, so the name must be set after
    // it.
    cmbActName->setCurrentIndex(-1);
    cmbActName->setEditText(name);
    // Also brings the row back when a window with a fixed group is given an open one.
    if (auto* top = findChild<QFormLayout*>(QStringLiteral("criteriaTop")))
        top->setRowVisible(0, !fixed);
}

QString RptSchedule::Heading() const
{
    return windowTitle() + QStringLiteral(" As on Date : ") + AsOn().toString(QStringLiteral("dd-MM-yyyy"));
}

bool RptSchedule::ReadyToBuild()
{
    return ChkActGrp();
}

bool RptSchedule::ChkActGrp()
{
    if (ChosenId() > 0)
        return true;
    ui::MsgBox(QStringLiteral("Select Account Group."), ui::vbInformation, QStringLiteral("Validation Message"));
    txtActCode->setFocus();
    return false;
}

std::vector<TBRow> RptSchedule::BuildRows()
{
    lib::AppState& s = App::state();
    // Cost centre 0 takes in all of them.
    return BuildSchedule(lib::ReportYear(), s.cnMaster, {s.intNewId, s.intOldId, 0}, ChosenId(), AsOn());
}

void RptSchedule::ShowFailure(const lib::LibError& err) const
{
    ui::MsgBox(err.description + QStringLiteral("\n") + err.source + QStringLiteral("\n") + QString::number(err.number),
               ui::vbInformation, QStringLiteral("Informative message"));
}

void RptSchedule::ShowOnScreen()
{
    auto* list = qobject_cast<FrmSchedule*>(
        shell::FormRegistry::global().Open(shell::OpenRequest(QStringLiteral("FrmSchedule"))));
    // The cast gives null when the registry returns no window or one of another class; nothing is
    // listed then.
    if (list)
        list->FillScheduleList(lngTBWrkId, Heading());
}

QStringList RptSchedule::TextPage(const std::vector<TBRow>& rows, const Names& names, const TBPageSetup& page) const
{
    return PrintScheduleText(rows, names, cmbActName->currentText(), page);
}

bool RptSchedule::OpenTextPage(printing::TextPrintJob& job)
{
    return job.OpenInPrintFolder(QStringLiteral("Schedule.txt"));
}

QString RptSchedule::TextPrinter() const
{
    return lib::GetPrnName(App::state().intNewId);
}

void RptSchedule::ShowSendFailure(const print::SendResult& sent) const
{
    switch (sent.failure) {
    case print::SendFailure::Network: ui::MsgBox(QStringLiteral("Network Error."), ui::vbInformation, kInformative); break;
    case print::SendFailure::InvalidPrinterName:
        ui::MsgBox(QStringLiteral("Invalid Printer Name."), ui::vbInformation, kInformative);
        break;
    // Other failures go through ShowFailure with their own number and text.
    default:
        ShowFailure({sent.number, sent.description, QString::fromLatin1(lib::kLibErrSource)});
        break;
    }
}

std::optional<report::Request> RptSchedule::ReportRequest()
{
    lib::SetCrWindow(ReportControl());
    // ChkPhone picks the template and nothing else; the text pages come out the same either way.
    return TBStdRequest(ChkPhone->isChecked() ? QStringLiteral("RptSchedulePh") : QStringLiteral("RptTotBal"),
                        lngTBWrkId, AsOn(), QStringLiteral("Scedule of ") + cmbActName->currentText() + QStringLiteral(" "),
                        QStringLiteral("2"));
}

} // namespace finals
