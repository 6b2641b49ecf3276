/*
 * Builds the shared frame of the register windows and drives one report run from pressed button to
 * finished request. ReportRequest runs the checks, lets the derived window fill its work table,
 * then asks it for the request through virtual calls. The financial year, the connections and the
 * company id come from the shared application state. runKey_ carries the key of the last written
 * run from ReplaceRun to the destructor, which deletes those rows. The free functions at namespace
 * level look up parties and products by name for the derived windows.
 */
#include "reports/trade/RegisterWindow.h"

#include "lib/AccountLookup.h"
#include "lib/AppState.h"
#include "lib/LeaveChecks.h"
#include "lib/LibDates.h"
#include "lib/LibErrors.h"
#include "lib/RunKeys.h"
#include "lib/YearPickers.h"
#include "platform/report/ReportTemplate.h"
#include "platform/sys/Clock.h"
#include "platform/ui/MsgBox.h"

#include <QComboBox>
#include <algorithm>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QVBoxLayout>

namespace trade {

namespace {

// The fixed-width year, month, day form makes text order equal date order: "20240401" sorts before
// "20250331". An invalid date gives an empty text, which sorts before every real one.
QString YearKey(const QDate& d)
{
    return d.toString(QStringLiteral("yyyyMMdd"));
}

} // namespace

RegisterWindow::RegisterWindow(const char* name, const char* caption, const QString& dateFormat, QWidget* parent)
    : lib::ReportOutputWindow(parent)
{
    setObjectName(QString::fromLatin1(name));
    setWindowTitle(QString::fromLatin1(caption));
    lib::AppState& s = App::state();
    auto* dates = dates_ = new QFormLayout;
    dates->setObjectName(QStringLiteral("dates"));
    DTPFrDt = new QDateEdit(this);
    DTPFrDt->setObjectName(QStringLiteral("DTPFrDt"));
    DTPToDt = new QDateEdit(this);
    DTPToDt->setObjectName(QStringLiteral("DTPToDt"));
    for (QDateEdit* picker : {DTPFrDt, DTPToDt}) {
        picker->setDisplayFormat(dateFormat);
        picker->setCalendarPopup(true);
    }
    dates->addRow(QStringLiteral("From Date"), DTPFrDt);
    dates->addRow(QStringLiteral("To Date"), DTPToDt);
    criteria_ = new QVBoxLayout;
    criteria_->setObjectName(QStringLiteral("criteria"));
    lblRpt = new QLabel(this);
    lblRpt->setObjectName(QStringLiteral("lblRpt"));
    lblRpt->setWordWrap(true);
    // The period and the criteria go above what the base window laid out. The count is read after
    // those two insertions, so lblRpt lands just before the last item of the column.
    if (auto* box = qobject_cast<QVBoxLayout*>(layout())) {
        box->insertLayout(0, dates);
        box->insertLayout(1, criteria_);
        box->insertWidget(box->count() - 1, lblRpt);
    }

    // The period: the year's first day to today, or to the year's last day when today is
    // not in the year.
    DTPFrDt->setDate(s.dtYrFrDt);
    DTPToDt->setDate(lib::GoToDate(sys::Today()));
    lib::KeepInYear(DTPFrDt);
    lib::KeepInYear(DTPToDt);
}

// A key of 0 means no run was written, so there is nothing to delete, and a closed connection
// cannot be used. An exception leaving a destructor would end the program, so the deletion goes
// through lib::Attempt and a failure is shown in a box instead.
RegisterWindow::~RegisterWindow()
{
    if (runKey_ == 0 || !App::state().cnDataWork.IsOpen())
        return;
    if (auto err = lib::Attempt([&] { lib::DeleteWorkRun(App::state().cnDataWork, runTable_, runColumn_, runKey_); }))
        lib::ShowNamedInfoBox(QStringLiteral("(Unloading)"), *err);
}

// Each walk starts from the widget the one before it returned, so the parts join into one chain:
// period, criteria, then the second column if SecondColumn made one.
void RegisterWindow::OrderOwnBoxes()
{
    QWidget* last = lib::WalkInLayoutOrder(lib::WalkInLayoutOrder(nullptr, dates_), criteria_);
    if (second_)
        lib::WalkInLayoutOrder(last, second_);
}

// Later calls return the column made by the first, so the rearranging happens once. Without a
// vertical outer layout nothing is moved and the caller gets the ordinary criteria column.
QVBoxLayout* RegisterWindow::SecondColumn()
{
    if (second_)
        return second_;
    auto* outer = qobject_cast<QVBoxLayout*>(layout());
    if (!outer)
        return criteria_;
    // Read before the parts are taken out, because the pair of columns goes back in at this same
    // position.
    const int at = outer->indexOf(dates_);
    // The period and the criteria leave the window's column for the first of the two.
    for (QLayout* part : {static_cast<QLayout*>(dates_), static_cast<QLayout*>(criteria_)}) {
        outer->removeItem(part);
        // A layout that still has a parent is refused by addLayout, so the link is cleared before
        // the part joins the first column.
        part->setParent(nullptr);
    }
    auto* first = new QVBoxLayout;
    first->setObjectName(QStringLiteral("firstColumn"));
    first->addLayout(dates_);
    first->addLayout(criteria_, 1);
    second_ = new QVBoxLayout;
    second_->setObjectName(QStringLiteral("secondColumn"));
    secondWithOutput_ = new QVBoxLayout;
    secondWithOutput_->addLayout(second_);
    // The output, with its print modes where the window has them, under the second column.
    for (QWidget* output : {static_cast<QWidget*>(fraOutPut), static_cast<QWidget*>(frPrMode)}) {
        if (!output)
            continue;
        outer->removeWidget(output);
        secondWithOutput_->addWidget(output);
    }
    secondWithOutput_->addStretch(1);
    auto* columns = new QHBoxLayout;
    columns->setObjectName(QStringLiteral("columns"));
    columns->addLayout(first, 1);
    columns->addLayout(secondWithOutput_, 1);
    outer->insertLayout(at, columns, 1);
    return second_;
}

void RegisterWindow::UseWorkTable(const char* table, const char* keyColumn)
{
    runTable_ = QString::fromLatin1(table);
    runColumn_ = QString::fromLatin1(keyColumn);
}

// The old key goes in and the new one is stored for the next call and for the destructor. If the
// write throws, the assignment does not happen and runKey_ still names the earlier run.
// UseWorkTable must have been called before, since it supplies the table and column names.
std::int64_t RegisterWindow::ReplaceRun(const std::function<void(std::int64_t key)>& write)
{
    runKey_ = lib::ReplaceWorkRun(App::state().cnDataWork, runTable_, runColumn_, runKey_, write);
    return runKey_;
}

namespace {

// Writes the fitted date back into the picker. The result is true even when the date was changed,
// so this check does not hold the focus.
bool FitIntoYear(QDateEdit* picker)
{
    const lib::AppState& s = App::state();
    picker->setDate(lib::FitDtInYear(s.dtYrFrDt, s.dtYrToDt, picker->date()));
    return true;
}

} // namespace

bool RegisterWindow::DTPFrDt_Validate()
{
    return FitIntoYear(DTPFrDt);
}

bool RegisterWindow::DTPToDt_Validate()
{
    return FitIntoYear(DTPToDt);
}

void RegisterWindow::SetPeriodCaptions(const QString& from, const QString& to)
{
    if (auto* label = qobject_cast<QLabel*>(dates_->labelForField(DTPFrDt)))
        label->setText(from);
    if (auto* label = qobject_cast<QLabel*>(dates_->labelForField(DTPToDt)))
        label->setText(to);
}

void RegisterWindow::ShowPicker(QDateEdit* picker, bool shown)
{
    dates_->setRowVisible(picker, shown);
}

void RegisterWindow::ScreenAndPrinterOnly()
{
    optFile->hide();
    txtFileName->hide();
    fraOutPut->setTitle(QStringLiteral("Destination"));
}

Period RegisterWindow::ChosenPeriod() const
{
    return {DTPFrDt->date(), DTPToDt->date()};
}

// The year is checked first, so a date outside it is reported before the order of the two is
// looked at. Equal dates pass, which allows a period of one day.
bool RegisterWindow::PeriodValid()
{
    if (!DatesInYear())
        return false;
    if (YearKey(DTPFrDt->date()) > YearKey(DTPToDt->date())) {
        ui::MsgBox(QStringLiteral("From Date Should not be Greater than To Date"), ui::vbOKOnly, QString());
        return false;
    }
    return true;
}

// Both ends of the year are inclusive. With a year of 20240401 to 20250331, a From Date of
// 20240331 is outside and 20240401 is inside. From is tested first, so when both dates are
// outside, its picker gets the focus.
bool RegisterWindow::DatesInYear()
{
    lib::AppState& s = App::state();
    const QString yrFrom = YearKey(s.dtYrFrDt), yrTo = YearKey(s.dtYrToDt);
    const QString from = YearKey(DTPFrDt->date()), to = YearKey(DTPToDt->date());
    QDateEdit* outside = nullptr;
    if (from < yrFrom || from > yrTo)
        outside = DTPFrDt;
    else if (to > yrTo || to < yrFrom)
        outside = DTPToDt;
    if (outside) {
        ui::MsgBox(QStringLiteral("Out of financial year."), ui::vbInformation, QStringLiteral("Validation Message"));
        outside->setFocus();
        return false;
    }
    return true;
}

// The order matters: the work table is filled only after the checks pass, and Register is asked
// only after the table is filled. An empty result ends the run and leaves lblRpt with the template
// of the earlier one.
std::optional<report::Request> RegisterWindow::ReportRequest()
{
    if (!Checks() || !FillWorkTable())
        return std::nullopt;
    report::Request rq = Register();
    lblRpt->setText(report::TemplatePath(rq.report));
    return rq;
}

void PopPartyCombo(QComboBox* combo)
{
    lib::AppState& s = App::state();
    combo->clear();
    combo->addItem(QString(), 0);
    const auto parties = lib::GroupTypes::In({QStringLiteral("ASST"), QStringLiteral("EMPY"), QStringLiteral("PRTY"),
                                              QStringLiteral("CASH"), QStringLiteral("LIAB")});
    for (const lib::AccountItem& a : lib::AccountList(s.cnMaster, s.intNewId, parties))
        combo->addItem(a.name, qlonglong(a.actId));
}

std::int32_t FindPartyId(const QString& name)
{
    lib::AppState& s = App::state();
    return lib::AccountByName(s.cnMaster, s.intNewId, name);
}

// Both sides are trimmed and upper-cased, so " soap " finds "Soap". The first matching row is
// taken.
std::int32_t FindProductId(const QString& name)
{
    lib::AppState& s = App::state();
    auto rs = s.cnMaster.OpenRecordset(QStringLiteral("Select PrdId from PrdMst where NewId = ? And UPPER(TRIM(PrdName)) = ?"),
                                       {s.intNewId, name.trimmed().toUpper()});
    return rs.EOF_() ? 0 : std::int32_t(rs[0].toInt());
}

void ValidationBox(const char* text)
{
    ui::MsgBox(QString::fromLatin1(text), ui::vbInformation, QStringLiteral("Validation Message"));
}

// ShowProgress, Progress, HideProgress and WithProgress use PrgBar1 without a null test, so a
// window calls this before any of them.
void RegisterWindow::AddProgressBar()
{
    PrgBar1 = new QProgressBar(this);
    PrgBar1->setObjectName(QStringLiteral("PrgBar1"));
    PrgBar1->hide();
    criteria_->addWidget(PrgBar1);
}

void RegisterWindow::ShowProgress(int maximum)
{
    // A range of 0 to 0 would turn the bar into a busy indicator, so an empty run gets a maximum
    // of 1.
    PrgBar1->setRange(0, std::max(maximum, 1));
    PrgBar1->setValue(0);
    PrgBar1->show();
    PrgBar1->repaint();
}

// The range is set first so that the cap and the step follow the new maximum. QProgressBar ignores
// a value above its maximum, hence the cap. With a maximum of 1000 the step is 10: going from 10
// to 19 stays in the same hundredth and forces no repaint, while 20 does. Below 200 the step is 1.
void RegisterWindow::Progress(int value, int maximum)
{
    if (maximum >= 0)
        PrgBar1->setRange(0, std::max(maximum, 1));
    const int before = PrgBar1->value();
    PrgBar1->setValue(std::min(value, PrgBar1->maximum()));
    const int step = std::max(PrgBar1->maximum() / 100, 1);
    if (maximum >= 0 || value / step != before / step)
        PrgBar1->repaint();
}

void RegisterWindow::HideProgress()
{
    PrgBar1->hide();
}

void RegisterWindow::WithProgress(int maximum, const std::function<void()>& work)
{
    ShowProgress(maximum);
    try {
        work();
    } catch (...) {
        HideProgress();
        throw;
    }
    // Uses the bar's present maximum, not the argument, because the work may have set another
    // range through Progress.
    Progress(PrgBar1->maximum());
    HideProgress();
}

} // namespace trade
