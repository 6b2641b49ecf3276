#include "accounts/billwise/BillWiseReportFrame.h"

#include "accounts/billwise/BillWiseTemplates.h"
#include "lib/AppState.h"
#include "lib/LibDates.h"
#include "lib/LibErrors.h"
#include "lib/LibFormState.h"
#include "lib/LibFun01.h"
#include "lib/QAUtil01.h"
#include "platform/db/Connection.h"
#include "platform/sys/Clock.h"
#include "platform/ui/Form.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Tag.h"
#include "shell/EntryBoxes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QVBoxLayout>
#include <utility>

namespace billwise {

namespace {

const QString kNoParties = QStringLiteral("'CASH','BANK','EXPN','PURC','SALE','INCO'");

QDateEdit* DatePicker(QWidget* parent, const char* name)
{
    auto* d = new QDateEdit(parent);
    d->setObjectName(QString::fromLatin1(name));
    d->setDisplayFormat(QStringLiteral("dd-MMM-yyyy"));
    d->setCalendarPopup(true);
    return d;
}

} // namespace

BillWiseReportFrame::BillWiseReportFrame(Choice choice, bool fromDate, QWidget* parent)
    : lib::ReportOutputWindow(parent), choice_(choice)
{
    fraOutPut->setTitle(QStringLiteral("Destination"));
    fraOutPut->setObjectName(QStringLiteral("frDest"));

    txtActCode = new QLineEdit(this);
    txtActCode->setObjectName(QStringLiteral("txtActCode"));
    cmbActName = new QComboBox(this);
    cmbActName->setObjectName(QStringLiteral("cmbActName"));
    cmbActName->setEditable(true);
    cmbActName->setInsertPolicy(QComboBox::NoInsert);
    cmbActName->setMinimumWidth(ui::TwipsToPixels(3500));
    DTPToDt = DatePicker(this, "DTPToDt");
    if (fromDate)
        DTPFrDt = DatePicker(this, "DTPFrDt");

    frPrMode = new QGroupBox(QStringLiteral("Print Mode"), this);
    frPrMode->setObjectName(QStringLiteral("frPrMode"));
    optTextMode = new QRadioButton(QStringLiteral("&Text Mode"), frPrMode);
    optTextMode->setObjectName(QStringLiteral("optTextMode"));
    optWinMode = new QRadioButton(QStringLiteral("&Window Mode"), frPrMode);
    optWinMode->setObjectName(QStringLiteral("optWinMode"));
    chSelPg = new QCheckBox(QStringLiteral("Selected Pages"), frPrMode);
    chSelPg->setObjectName(QStringLiteral("chSelPg"));
    txtPgNo = new QLineEdit(frPrMode);
    txtPgNo->setObjectName(QStringLiteral("txtPgNo"));
    auto* modes = new QGridLayout(frPrMode);
    modes->addWidget(optTextMode, 0, 0);
    modes->addWidget(optWinMode, 0, 1);
    modes->addWidget(chSelPg, 1, 0);
    auto* page = new QHBoxLayout;
    page->addWidget(new QLabel(QStringLiteral("From Page No. "), frPrMode));
    page->addWidget(txtPgNo);
    modes->addLayout(page, 1, 1);
    optTextMode->setChecked(true);

    pg = new QProgressBar(this);
    pg->setObjectName(QStringLiteral("pg"));
    pg->setValue(0);

    auto* top = new QFormLayout;
    auto* party = new QHBoxLayout;
    party->addWidget(txtActCode);
    party->addWidget(cmbActName, 1);
    top->addRow(choice == Choice::Groups ? QStringLiteral("Account GrP") : QStringLiteral("Account"), party);
    if (DTPFrDt)
        top->addRow(QStringLiteral("From Date"), DTPFrDt);
    top->addRow(QStringLiteral("As on Date"), DTPToDt);
    criteria_ = new QVBoxLayout;

    auto* outer = static_cast<QVBoxLayout*>(layout());
    outer->insertLayout(0, top);
    outer->insertLayout(1, criteria_);
    outer->insertWidget(3, frPrMode);
    outer->insertWidget(4, pg);

    shell::ValidateOnLeave(txtActCode, [this] { return txtActCode_Validate(); });
    shell::ValidateOnLeave(cmbActName, [this] { return cmbActName_Validate(); });
    for (QRadioButton* o : {optScreen, optPrinter, optFile})
        connect(o, &QRadioButton::toggled, this, [this] { SetDestinationControls(); });
    connect(chSelPg, &QCheckBox::toggled, this, [this](bool on) { txtPgNo->setEnabled(on); });
    SetDestinationControls();
    txtPgNo->setEnabled(false);
}

BillWiseReportFrame::~BillWiseReportFrame()
{
    // However the window is closed, its run's rows go.
    if (lngTmpBWId == 0 || !App::state().cnDataWork.IsOpen())
        return;
    if (auto err = lib::Attempt([&] { DeleteWorkRun(App::state().cnDataWork, lngTmpBWId); }))
        lib::ShowNamedInfoBox(QStringLiteral("Unloading"), *err);
}

std::int32_t BillWiseReportFrame::ChosenId() const
{
    return std::int32_t(db::Val(ui::Tag(txtActCode)));
}

void BillWiseReportFrame::LoadFrame(bool fitToYear)
{
    if (loaded_)
        return;
    loaded_ = true;
    const lib::AppState& s = App::state();
    const QDate today = sys::Today();
    DTPToDt->setDate(fitToYear ? lib::FitDtInYear(s.dtYrFrDt, s.dtYrToDt, today) : today);
    if (DTPFrDt)
        DTPFrDt->setDate(s.dtYrFrDt);
    lngTmpBWId = 0;
    PopActList();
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
    QBoxLayout* layout = orientation == Qt::Vertical ? static_cast<QBoxLayout*>(new QVBoxLayout(box))
                                                     : new QHBoxLayout(box);
    for (const CriteriaOption& o : options) {
        *o.button = new QRadioButton(QString::fromLatin1(o.caption), box);
        (*o.button)->setObjectName(QString::fromLatin1(o.name));
        layout->addWidget(*o.button);
    }
    return box;
}

void BillWiseReportFrame::PopActList()
{
    lib::AppState& s = App::state();
    if (auto err = lib::Attempt([&] {
            cmbActName->clear();
            if (choice_ == Choice::Groups) {
                for (db::Recordset rs = s.cnMaster.OpenRecordset(
                         QStringLiteral("Select ActGrpId, ActGrpName from ActGrpMst where NewId = ? And "
                                        "UCASE(TRIM(ActGrpType)) in ('ASST', 'LIAB', 'EMPY', 'PERS') order by ActGrpName"),
                         {s.intNewId});
                     !rs.EOF_(); rs.MoveNext())
                    cmbActName->addItem(rs[1].toString(), QVariant::fromValue(rs[0].toInt()));
                return;
            }
            QString sql = QStringLiteral("Select ActId, ActName from ActMst, ActGrpMst where ActMst.NewId = ? And "
                                         "ActMst.ActGrpId = ActGrpMst.ActGrpId");
            if (choice_ == Choice::Parties)
                sql += QStringLiteral(" and UCASE(TRIM(ActGrpType)) NOT in (%1)").arg(kNoParties);
            for (db::Recordset rs = s.cnMaster.OpenRecordset(sql + QStringLiteral(" order by ActName"), {s.intNewId});
                 !rs.EOF_(); rs.MoveNext())
                cmbActName->addItem(rs[1].toString(), QVariant::fromValue(rs[0].toInt()));
        }))
        lib::ShowNamedInfoBox(QStringLiteral("Populating"), *err);
    cmbActName->setCurrentIndex(-1);
    cmbActName->setEditText(QString());
}

void BillWiseReportFrame::SetDestinationControls()
{
    txtFileName->setEnabled(optFile->isChecked());
    frPrMode->setEnabled(optPrinter->isChecked());
}

bool BillWiseReportFrame::txtActCode_Validate()
{
    if (txtActCode->text().trimmed().isEmpty())
        return true;
    return Lookup(true);
}

bool BillWiseReportFrame::cmbActName_Validate()
{
    if (cmbActName->currentText().trimmed().isEmpty()) {
        txtActCode->clear();
        ui::SetTag(txtActCode, QString());
        ui::SetTag(cmbActName, QString());
        return true;
    }
    return Lookup(false);
}

bool BillWiseReportFrame::Lookup(bool byCode)
{
    lib::AppState& s = App::state();
    const QString text = (byCode ? txtActCode->text() : cmbActName->currentText()).trimmed().toUpper();
    struct Found {
        std::int64_t id = 0, grp = 0;
        QString code, name;
    } found;
    if (auto err = lib::Attempt([&] {
            db::Recordset rs =
                choice_ == Choice::Groups
                    ? s.cnMaster.OpenRecordset(
                          QStringLiteral("Select ActGrpId, ActGrpId, ActGrpCode, ActGrpName from ActGrpMst where NewId = ? "
                                         "And UCASE(TRIM(IFNULL(%1, ''))) = ? order by ActGrpId")
                              .arg(byCode ? QStringLiteral("ActGrpCode") : QStringLiteral("ActGrpName")),
                          {s.intNewId, text})
                    : s.cnMaster.OpenRecordset(
                          QStringLiteral("Select ActId, ActMst.ActGrpId, ActUsrCode1, ActName from ActMst, ActGrpMst where "
                                         "ActMst.NewId = ? And ActMst.ActGrpId = ActGrpMst.ActGrpId %1 And "
                                         "UCASE(TRIM(IFNULL(%2, ''))) = ? order by ActId")
                              .arg(choice_ == Choice::Parties
                                       ? QStringLiteral("And UCASE(TRIM(ActGrpType)) NOT in (%1)").arg(kNoParties)
                                       : QString(),
                                   byCode ? QStringLiteral("ActUsrCode1") : QStringLiteral("ActName")),
                          {s.intNewId, text});
            if (!rs.EOF_())
                found = {rs[0].toInt(), rs[1].toInt(), rs[2].toString(), rs[3].toString()};
        })) {
        lib::ShowNamedInfoBox(QStringLiteral("Validating"), *err);
        return false;
    }
    if (found.id <= 0) {
        ui::MsgBox(byCode ? QStringLiteral("There is no Account with this code!")
                          : QStringLiteral("There is no Account with this name!"),
                   ui::vbExclamation, QStringLiteral("Validation message"));
        if (byCode)
            txtActCode->selectAll();
        return false;
    }
    ui::SetTag(txtActCode, QString::number(found.id));
    ui::SetTag(cmbActName, QString::number(found.grp));
    // The list shows the account found as its current item, so dropped open it highlights
    // that account and Enter there keeps it.
    lib::ShowFoundItem(cmbActName, std::int32_t(found.id), found.name);
    if (!byCode)
        txtActCode->setText(found.code);
    return true;
}

QString BillWiseReportFrame::NothingFoundText() const
{
    return QStringLiteral("There is no any document pending.");
}

QString BillWiseReportFrame::AccountTitle() const
{
    return cmbActName->currentText();
}

void BillWiseReportFrame::showEvent(QShowEvent* event)
{
    lib::ReportOutputWindow::showEvent(event);
    if (std::exchange(shown_, true))
        return;
    if (txtActCode->isVisible() && txtActCode->isEnabled())
        txtActCode->setFocus(Qt::OtherFocusReason);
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
    if (const lib::Result<> check = CheckRun(); !check) {
        lib::ShowRefusal(this, check.refusal());
        return std::nullopt;
    }
    lib::SetCrWindow(ReportControl());
    report::Request rq = BillWiseReportRequest(TemplateName());
    if (std::optional<WorkFill> fill = Fill()) {
        if (!fill->found)
            ui::MsgBox(NothingFoundText(), ui::vbInformation, QStringLiteral("Informative message"));
        pg->setMaximum(std::max<int>(1, int(fill->rows.size())));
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
