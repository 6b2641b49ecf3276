/*
 * Builds the criteria form of a report, turns a typed account code or name into ids, and deletes
 * the report's work rows when the window is destroyed. The constructor makes and wires the
 * widgets, and LoadFrame later fills the lists and dates once. Both validators go through Lookup,
 * which keeps the ids it finds as tags of the two boxes, where ChosenId reads the first one back.
 * A derived report names its table with KeepRunsIn and sets runKey_; the destructor needs both.
 * AddCostCentres has to come before LoadFrame, or its list is never filled.
 */
#include "lib/DestinationWindow.h"

#include "lib/AppState.h"
#include "lib/LeaveChecks.h"
#include "lib/LibDates.h"
#include "lib/LibErrors.h"
#include "lib/LibFormState.h"
#include "lib/QAUtil01.h"
#include "lib/RunKeys.h"
#include "lib/YearPickers.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "platform/sys/Clock.h"
#include "platform/ui/Form.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Tag.h"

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

namespace lib {

namespace {

QDateEdit* DatePicker(QWidget* parent, const char* name)
{
    auto* d = new QDateEdit(parent);
    d->setObjectName(QString::fromLatin1(name));
    d->setDisplayFormat(QStringLiteral("dd-MMM-yyyy"));
    d->setCalendarPopup(true);
    return d;
}

} // namespace

AccountSource AccountSource::Accounts(const QString& groupCondition)
{
    const QString where = groupCondition.isEmpty() ? QString() : QStringLiteral(" And ") + groupCondition;
    // The list query has one placeholder, filled here. In the lookup query the two-argument arg
    // fills %1 with the condition and turns %2 into a fresh %1, which Lookup later replaces by the
    // code or name column. The condition itself must therefore hold no %1, because Lookup would
    // fill that too.
    return {QStringLiteral("Select ActId, ActName from ActMst, ActGrpMst where ActMst.NewId = ? And "
                           "ActMst.ActGrpId = ActGrpMst.ActGrpId%1 order by ActName")
                .arg(where),
            QStringLiteral("Select ActId, ActMst.ActGrpId, ActUsrCode1, ActName from ActMst, ActGrpMst where "
                           "ActMst.NewId = ? And ActMst.ActGrpId = ActGrpMst.ActGrpId%1 And "
                           "UPPER(TRIM(IFNULL(%2, ''))) = ? order by ActId")
                .arg(where, QStringLiteral("%1")),
            QStringLiteral("ActUsrCode1"), QStringLiteral("ActName")};
}

// The stored type is trimmed and upper-cased but the argument is not, so it must be given in upper
// case: "CASH" matches a stored " cash ", while "Cash" would match nothing.
AccountSource AccountSource::OfGroupType(const char* groupType)
{
    return Accounts(QStringLiteral("UPPER(TRIM(ActGrpType)) = '%1'").arg(QString::fromLatin1(groupType)));
}

// The lookup selects ActGrpId twice so that its columns stand where Lookup expects them: id, group
// id, code, name. Its %1 is left open for the column. The noun keeps its default, so a caller that
// wants the refusals to speak of groups sets it on the result.
AccountSource AccountSource::Groups(const QString& listCondition)
{
    return {QStringLiteral("Select ActGrpId, ActGrpName from ActGrpMst where NewId = ? And %1 order by ActGrpName")
                .arg(listCondition),
            QStringLiteral("Select ActGrpId, ActGrpId, ActGrpCode, ActGrpName from ActGrpMst where NewId = ? "
                           "And UPPER(TRIM(IFNULL(%1, ''))) = ? order by ActGrpId"),
            QStringLiteral("ActGrpCode"), QStringLiteral("ActGrpName")};
}

DestinationWindow::DestinationWindow(AccountSource accounts, const QString& accountLabel, const QString& toLabel,
                                     bool fromDate, QWidget* parent)
    : ReportOutputWindow(parent), accounts_(std::move(accounts))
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
    // AddCostCentres finds this layout by its name; with another name there, the cost-centre box
    // would never get its row.
    top->setObjectName(QStringLiteral("criteriaTop"));
    auto* party = new QHBoxLayout;
    party->addWidget(txtActCode);
    party->addWidget(cmbActName, 1);
    top->addRow(accountLabel, party);
    if (DTPFrDt)
        top->addRow(QStringLiteral("From Date"), DTPFrDt);
    top->addRow(toLabel, DTPToDt);
    criteria_ = new QVBoxLayout;

    // The base class must already have a QVBoxLayout as its layout, since the cast checks nothing.
    // After the first two inserts the base's first item stands at index 2, so the print mode goes
    // in right below it at 3 and the progress bar at 4.
    auto* outer = static_cast<QVBoxLayout*>(layout());
    outer->insertLayout(0, top);
    outer->insertLayout(1, criteria_);
    outer->insertWidget(3, frPrMode);
    outer->insertWidget(4, pg);

    ValidateOnLeave(txtActCode, [this] { return txtActCode_Validate(); });
    ValidateOnLeave(cmbActName, [this] { return cmbActName_Validate(); });
    for (QRadioButton* o : {optScreen, optPrinter, optFile})
        connect(o, &QRadioButton::toggled, this, [this] { SetDestinationControls(); });
    connect(chSelPg, &QCheckBox::toggled, this, [this](bool on) { txtPgNo->setEnabled(on); });
    // The toggled signal comes only with a change, so the starting state is applied by hand here
    // and on the next line.
    SetDestinationControls();
    txtPgNo->setEnabled(false);
}

DestinationWindow::~DestinationWindow()
{
    // However the window is closed, its run's rows go.
    if (runKey_ == 0 || runTable_.isEmpty() || !App::state().cnDataWork.IsOpen())
        return;
    // The failure comes back as a value and is shown in a box; an exception leaving a destructor
    // would end the program.
    if (auto err = Attempt([&] { DeleteWorkRun(App::state().cnDataWork, runTable_, runColumn_, runKey_); }))
        ShowNamedInfoBox(QStringLiteral("Unloading"), *err);
}

void DestinationWindow::KeepRunsIn(const QString& table, const QString& keyColumn)
{
    runTable_ = table;
    runColumn_ = keyColumn;
}

void DestinationWindow::AddCostCentres(const char* name)
{
    cboCost = new QComboBox(this);
    cboCost->setObjectName(QString::fromLatin1(name));
    auto* top = findChild<QFormLayout*>(QStringLiteral("criteriaTop"));
    if (!top)
        return;
    // Under the account, before the dates: the dates' rows are taken and put back after it,
    // so the layout keeps its rows in the order they show.
    QList<QPair<QWidget*, QWidget*>> dates;
    // Row 0 is the account, so taking row 1 until one row is left lifts out the dates in their
    // order. A window with account, From Date and To Date ends as account, Cost Centre, From Date,
    // To Date.
    while (top->rowCount() > 1) {
        const QFormLayout::TakeRowResult row = top->takeRow(1);
        dates.append(qMakePair(row.labelItem ? row.labelItem->widget() : nullptr, row.fieldItem->widget()));
        // takeRow leaves the widgets alive and hands its layout items to the caller, so only the
        // items are freed here. removeRow would delete the date pickers themselves.
        delete row.labelItem;
        delete row.fieldItem;
    }
    top->addRow(QStringLiteral("Cost Centre"), cboCost);
    for (const auto& [label, field] : dates)
        top->addRow(label, field);
}

std::int32_t DestinationWindow::ChosenId() const
{
    // The tag is written by Lookup, so text typed since then does not count until its box has been
    // validated.
    return std::int32_t(db::Val(ui::Tag(txtActCode)));
}

std::int16_t DestinationWindow::ChosenCostId() const
{
    if (!cboCost || cboCost->currentIndex() < 0)
        return 0;
    // The id is narrowed to 16 bits, so cost-centre ids have to stay within 32767.
    return std::int16_t(cboCost->currentData().toInt());
}

void DestinationWindow::LoadFrame(Dates dates)
{
    if (loaded_)
        return;
    // Set before the filling starts, so a call arriving while an error box is up returns at once,
    // and a list that failed to fill is not read again.
    loaded_ = true;
    const AppState& s = App::state();
    const QDate today = sys::Today();
    // Proposed inside the year, before the window shows: no box.
    switch (dates) {
    case Dates::Today:
    case Dates::FitToYear: ProposeInYear(DTPToDt, today); break;
    case Dates::InYear: DTPToDt->setDate(GoToDate(today)); break;
    }
    if (DTPFrDt)
        DTPFrDt->setDate(s.dtYrFrDt);
    // A report takes its run key after this call: a key set earlier would be forgotten here and
    // the destructor would leave its rows behind.
    runKey_ = 0;
    // Enter and Tab walk the boxes as the window shows them, down to Ok.
    ui::TabOrderAsLaidOut(this);
    PopActList();
    if (cboCost) {
        PopCost(cboCost, App::state().cnMaster);
        if (cboCost->count() > 0)
            cboCost->setCurrentIndex(0);
    }
}

void DestinationWindow::FitDatesOnLeave()
{
    for (QDateEdit* picker : {DTPFrDt, DTPToDt})
        KeepInYear(picker);
}

bool DestinationWindow::PeriodValid()
{
    // The from date comes first, so when both are out of the year the focus lands there. A window
    // without a from date checks only the other picker.
    for (QDateEdit* picker : {DTPFrDt, DTPToDt}) {
        if (picker && !IsValidDate(picker->date())) {
            picker->setFocus();
            return false;
        }
    }
    // Equal dates pass, which makes a period of one day possible.
    if (DTPFrDt && DTPFrDt->date() > DTPToDt->date()) {
        ui::MsgBox(QStringLiteral("ToDate Should be Greater than From Date"), ui::vbOKOnly, QString());
        DTPFrDt->setFocus();
        return false;
    }
    return true;
}

std::optional<int> DestinationWindow::StartPage()
{
    if (!chSelPg->isChecked())
        return 1;
    if (txtPgNo->text().trimmed().isEmpty()) {
        ui::MsgBox(QStringLiteral("Enter Page No."), ui::vbInformation, QString());
        txtPgNo->setFocus();
        return std::nullopt;
    }
    // Only an empty box is refused. The number is not compared with any page count here, so its
    // range is left to the caller.
    return int(db::Val(txtPgNo->text()));
}

void DestinationWindow::PopActList()
{
    AppState& s = App::state();
    // When reading fails part way, the accounts already added stay in the list.
    if (auto err = Attempt([&] {
            cmbActName->clear();
            for (db::Recordset rs = s.cnMaster.OpenRecordset(accounts_.listSql, {s.intNewId}); !rs.EOF_();
                 rs.MoveNext())
                cmbActName->addItem(rs[1].toString(), QVariant::fromValue(rs[0].toInt()));
        }))
        ShowNamedInfoBox(QStringLiteral("Populating"), *err);
    // A combo box selects the first item added to it while empty. Without this reset the window
    // would open showing an account that nobody chose and that has no tag.
    cmbActName->setCurrentIndex(-1);
    cmbActName->setEditText(QString());
}

void DestinationWindow::SetDestinationControls()
{
    // A change of destination toggles two buttons and so runs this twice; it reads only the
    // current state, so the last run settles it.
    txtFileName->setEnabled(optFile->isChecked());
    frPrMode->setEnabled(optPrinter->isChecked());
}

bool DestinationWindow::txtActCode_Validate()
{
    // An empty code passes and leaves the name and tags as they are. The choice is dropped by
    // emptying the name, which clears the code and both tags.
    if (txtActCode->text().trimmed().isEmpty())
        return true;
    return Lookup(true);
}

bool DestinationWindow::cmbActName_Validate()
{
    if (cmbActName->currentText().trimmed().isEmpty()) {
        txtActCode->clear();
        ui::SetTag(txtActCode, QString());
        ui::SetTag(cmbActName, QString());
        return true;
    }
    return Lookup(false);
}

bool DestinationWindow::Lookup(bool byCode)
{
    AppState& s = App::state();
    const QString text = (byCode ? txtActCode->text() : cmbActName->currentText()).trimmed().toUpper();
    struct Found {
        std::int64_t id = 0, grp = 0;
        QString code, name;
    } found;
    if (auto err = Attempt([&] {
            // A column name cannot be a bound parameter, so it is put into the text, while the
            // typed value is bound. A typed " ab1 " is sought as "AB1". When several rows match,
            // the first one counts, which is the lowest id by the query's order.
            db::Recordset rs = s.cnMaster.OpenRecordset(
                accounts_.lookupSql.arg(byCode ? accounts_.codeColumn : accounts_.nameColumn), {s.intNewId, text});
            if (!rs.EOF_())
                found = {rs[0].toInt(), rs[1].toInt(), rs[2].toString(), rs[3].toString()};
        })) {
        ShowNamedInfoBox(QStringLiteral("Validating"), *err);
        return false;
    }
    // The id is still 0 when no row came back. Returning before the tags are set keeps the account
    // found earlier.
    if (found.id <= 0) {
        ui::MsgBox(QStringLiteral("There is no ") + accounts_.noun +
                       (byCode ? QStringLiteral(" with this code!") : QStringLiteral(" with this name!")),
                   ui::vbExclamation, QStringLiteral("Validation message"));
        if (byCode)
            txtActCode->selectAll();
        return false;
    }
    ui::SetTag(txtActCode, QString::number(found.id));
    ui::SetTag(cmbActName, QString::number(found.grp));
    // The list shows the account found as its current item, so dropped open it highlights
    // that account and Enter there keeps it.
    ShowFoundItem(cmbActName, std::int32_t(found.id), found.name);
    // After a search by code the box keeps the user's own spelling; only a search by name fills
    // the code in.
    if (!byCode)
        txtActCode->setText(found.code);
    return true;
}

void DestinationWindow::showEvent(QShowEvent* event)
{
    ReportOutputWindow::showEvent(event);
    // Only the first showing moves the focus; when the window is hidden and shown again, it stays
    // where the user left it.
    if (std::exchange(shown_, true))
        return;
    if (txtActCode->isVisible() && txtActCode->isEnabled())
        txtActCode->setFocus(Qt::OtherFocusReason);
}

} // namespace lib
