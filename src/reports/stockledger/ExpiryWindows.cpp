/*
 * Collects the as-on date and the month limits or month range of the two expiry reports, checks
 * them and runs the report. Each window hides the frame's period pickers and uses its own
 * controls, which Choice reads into a plain struct for the builders. Register then builds the
 * rows, replaces the window's previous run in DataWork and returns the request for the new key.
 * Labels and enabled states follow the option buttons through signals, and each constructor sets
 * the starting state itself.
 */
#include "reports/stockledger/ExpiryWindows.h"

#include "lib/AppState.h"
#include "lib/LibDates.h"
#include "lib/ReportConnections.h"
#include "platform/sys/Clock.h"
#include "platform/ui/MsgBox.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>

namespace stockledger {

namespace {

QDateEdit* Picker(QWidget* parent, const char* name, const QString& format)
{
    auto* p = new QDateEdit(parent);
    p->setObjectName(Latin(name));
    p->setDisplayFormat(format);
    p->setCalendarPopup(true);
    return p;
}

// The two options are one choice, whatever else shares their window: one is always chosen.
void OneChoice(QWidget* window, QRadioButton* a, QRadioButton* b)
{
    // Without a group of their own the buttons would exclude any other radio buttons under the
    // same parent. The window is the parent of the group and deletes it.
    auto* group = new QButtonGroup(window);
    group->setExclusive(true);
    group->addButton(a);
    group->addButton(b);
}

void ExpiryMessage(const char* text)
{
    ui::MsgBox(Latin(text), ui::vbInformation, Latin("Message"));
}

} // namespace

// ---- ageing

RptMedExp::RptMedExp(QWidget* parent) : BatchRunWindow("RptMedExp", "Medicine Expiry Report", &DeleteExpiryRun, parent)
{
    SetStartGeometry(500, 500, 6525, 4620);
    // The report has a single date, DTPDate; Choice does not read the frame's two period pickers.
    ShowPicker(DTPFrDt, false);
    ShowPicker(DTPToDt, false);
    OptExpry = new QRadioButton(Latin("Expir&y Report"), this);
    OptExpry->setObjectName(Latin("OptExpry"));
    OptExpd = new QRadioButton(Latin("Expire&d Report"), this);
    OptExpd->setObjectName(Latin("OptExpd"));
    DTPDate = Picker(this, "DTPDate", Latin("dd/MM/yyyy"));
    DTPDate->setDate(lib::GoToDate(sys::Today()));
    auto* grid = new QGridLayout;
    grid->addWidget(OptExpry, 0, 0);
    grid->addWidget(OptExpd, 0, 1);
    grid->addWidget(new QLabel(Latin("As on Date :"), this), 1, 0);
    grid->addWidget(DTPDate, 1, 1);
    grid->addWidget(new QLabel(Latin("<--------------------------------------Ageing period monthss-------------------------------->"), this),
                    2, 0, 1, 4);
    // Pointers to the three members, so that the loop can create each box and store it in its own
    // field.
    QLineEdit** boxes[] = {&txtAge1, &txtAge2, &txtAge3};
    for (int i = 0; i < 3; ++i) {
        auto* box = *boxes[i] = new QLineEdit(this);
        box->setObjectName(Latin("txtAge") + QString::number(i + 1));
        // Only digits can be typed, so no sign gets in; an empty box is allowed and reads as 0 in
        // Choice.
        box->setValidator(new QRegularExpressionValidator(QRegularExpression(Latin("[0-9]*")), box));
        grid->addWidget(box, 4, i);
    }
    // Four columns over three boxes: the last bucket takes whatever lies beyond the third limit
    // and needs no limit of its own.
    for (int i = 0; i < 4; ++i) {
        grid->addWidget(new QLabel(QString::number(i + 1), this), 3, i);
        LblCnd[i] = new QLabel(this);
        LblCnd[i]->setObjectName(Latin("LblCnd") + QString::number(i + 1));
        grid->addWidget(LblCnd[i], 5, i);
    }
    Criteria()->addLayout(grid);
    OneChoice(this, OptExpry, OptExpd);
    OptExpry->setChecked(true);
    // Listening to one button is enough: the two exclude each other, so any switch toggles
    // OptExpry as well.
    connect(OptExpry, &QRadioButton::toggled, this, [this] { SetConditionLabels(); });
    // OptExpry was checked before the handler was connected, so without this call the labels would
    // start empty.
    SetConditionLabels();
}

// The signs describe the expiry month against the limits. An expiry report counts forward, so
// nearer means smaller (<=); an expired report counts back from the as-on month, so nearer means
// later (>=).
void RptMedExp::SetConditionLabels()
{
    static const char* const kExpiry[] = {"<=", "> && <=", "> && <=", ">"};
    static const char* const kExpired[] = {">=", "< && >=", "< && >=", "<"};
    for (int i = 0; i < 4; ++i)
        LblCnd[i]->setText(Latin(OptExpd->isChecked() ? kExpired[i] : kExpiry[i]));
}

// An empty box gives 0. Three empty boxes therefore meet the first fault of AgeingLimitsFault,
// while an empty first box followed by 3 and 6 passes and keeps bucket 1 to the as-on month.
AgeingChoice RptMedExp::Choice() const
{
    AgeingChoice c;
    c.expired = OptExpd->isChecked();
    c.asOn = DTPDate->date();
    c.limits[0] = txtAge1->text().toInt();
    c.limits[1] = txtAge2->text().toInt();
    c.limits[2] = txtAge3->text().toInt();
    return c;
}

bool RptMedExp::OwnChecks()
{
    const AgeingChoice c = Choice();
    if (const auto fault = AgeingLimitsFault(c.limits)) {
        ExpiryMessage(fault->text);
        (fault->box == 0 ? txtAge1 : fault->box == 1 ? txtAge2 : txtAge3)->setFocus();
        return false;
    }
    return true;
}

report::Request RptMedExp::Register()
{
    // One Choice serves the rows and the request, so the limits and heading printed match the
    // buckets stored.
    const AgeingChoice c = Choice();
    const auto rows = BuildExpiryAgeing(lib::ReportYear(), Scope(true), c);
    // The old key goes in and the new one comes back; keeping it in runKey_ is what lets Drop
    // delete these rows later.
    runKey_ = WriteExpiryRun(App::state().cnDataWork, runKey_, rows);
    return ExpiryAgeingRequest(runKey_, c);
}

// ---- range

RptMedExp1::RptMedExp1(QWidget* parent)
    : BatchRunWindow("RptMedExp1", "Medicine Expiry Report", &DeleteExpiryRun, parent)
{
    SetStartGeometry(500, 500, 6525, 5010);
    ShowPicker(DTPFrDt, false);
    ShowPicker(DTPToDt, false);
    OptOnDt = new QRadioButton(Latin("&As On Date :"), this);
    OptOnDt->setObjectName(Latin("OptOnDt"));
    DTPDate = Picker(this, "DTPDate", Latin("dd/MM/yyyy"));
    DTPDate->setDate(lib::GoToDate(sys::Today()));
    OptInRng = new QRadioButton(Latin("&Medicine Expiring within follwing range :"), this);
    OptInRng->setObjectName(Latin("OptInRng"));
    // The range starts clear: no bound until one is ticked.
    chkEx1 = new QCheckBox(this);
    chkEx1->setObjectName(Latin("chkEx1"));
    // Shows month and year only. The date underneath still has a day, which does not count because
    // the report compares months.
    dtpEx1 = Picker(this, "dtpEx1", Latin("MMM/yyyy"));
    chkEx2 = new QCheckBox(this);
    chkEx2->setObjectName(Latin("chkEx2"));
    dtpEx2 = Picker(this, "dtpEx2", Latin("MMM/yyyy"));
    // Both bounds start in the month of the as-on date, so ticking a box gives a sensible month at
    // once.
    for (QDateEdit* p : {dtpEx1, dtpEx2})
        p->setDate(DTPDate->date());
    auto* grid = new QGridLayout;
    grid->addWidget(OptOnDt, 0, 0);
    grid->addWidget(DTPDate, 0, 1, 1, 3);
    grid->addWidget(OptInRng, 1, 0, 1, 4);
    grid->addWidget(chkEx1, 2, 0);
    grid->addWidget(dtpEx1, 2, 1);
    grid->addWidget(new QLabel(Latin(">= && <="), this), 2, 2);
    grid->addWidget(chkEx2, 2, 3);
    grid->addWidget(dtpEx2, 2, 4);
    Criteria()->addLayout(grid);
    OneChoice(this, OptOnDt, OptInRng);
    OptOnDt->setChecked(true);
    connect(OptOnDt, &QRadioButton::toggled, this, [this] { FollowOption(); });
    connect(chkEx1, &QCheckBox::toggled, this, [this] { FollowOption(); });
    connect(chkEx2, &QCheckBox::toggled, this, [this] { FollowOption(); });
    // The handlers were connected after OptOnDt was checked, so the first enabling is done here.
    FollowOption();
}

// A month picker needs both the range option and its own tick. Switching back to the as-on option
// disables the ticks without clearing them, so they are still there when the range is chosen
// again.
void RptMedExp1::FollowOption()
{
    const bool range = OptInRng->isChecked();
    DTPDate->setEnabled(!range);
    chkEx1->setEnabled(range);
    chkEx2->setEnabled(range);
    dtpEx1->setEnabled(range && chkEx1->isChecked());
    dtpEx2->setEnabled(range && chkEx2->isChecked());
}

// The as-on date is read in either mode: in a range its picker is disabled, but its date still
// decides the day the stock is taken. An unticked bound stays invalid and leaves that end open;
// bounds ticked earlier have no effect while inRange is false.
RangeChoice RptMedExp1::Choice() const
{
    RangeChoice c;
    c.inRange = OptInRng->isChecked();
    c.asOn = DTPDate->date();
    if (chkEx1->isChecked())
        c.first = dtpEx1->date();
    if (chkEx2->isChecked())
        c.last = dtpEx2->date();
    return c;
}

bool RptMedExp1::OwnChecks()
{
    // One ticked bound is enough, the other end staying open; with neither, the range would cover
    // every month.
    if (OptInRng->isChecked() && !chkEx1->isChecked() && !chkEx2->isChecked()) {
        ExpiryMessage("Please enter date range.");
        chkEx1->setFocus();
        return false;
    }
    return true;
}

report::Request RptMedExp1::Register()
{
    const auto rows = BuildExpiryRange(lib::ReportYear(), Scope(true), Choice());
    runKey_ = WriteExpiryRun(App::state().cnDataWork, runKey_, rows);
    return ExpiryRangeRequest(runKey_);
}

} // namespace stockledger
