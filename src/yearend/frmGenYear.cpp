/*
 * Builds the year generation window and drives the work behind it. The option handlers turn the
 * open year's dates and the close date into dtGenFrDt and dtGenToDt, which stand ready when
 * cmdGenerate_Click hands them to ChkGenYear and GenerateYear. For the next year the ticked boxes
 * become a string of steps, which carry() runs through RunCarry. FinishUnfinished takes the same
 * path with a run recorded earlier, hooked to the first show of the window. Both entry points
 * refuse to start while running_ is set, because printing a status line lets events through in the
 * middle of a carry.
 */
#include "yearend/frmGenYear.h"

#include "lib/AppState.h"
#include "platform/ui/MsgBox.h"
#include "shell/EntryBoxes.h"
#include "shell/frame/FormRegistry.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace yearend {

namespace {

QString Day(const QDate& d) { return d.toString(QStringLiteral("dd-MMM-yyyy")); }

// The parent owns the box, so nothing here deletes it; the object name repeats the member's name.
QCheckBox* Check(QWidget* parent, const char* name, const char* caption)
{
    auto* c = new QCheckBox(QString::fromLatin1(caption), parent);
    c->setObjectName(QString::fromLatin1(name));
    return c;
}

} // namespace

frmGenYear::frmGenYear(QWidget* parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmGenYear"));
    SetCaption(QStringLiteral("Generate Year"));
    resize(ui::TwipsToPixels(7395), ui::TwipsToPixels(5745));

    lblCompName = new QLabel(this);
    lblCompName->setObjectName(QStringLiteral("lblCompName"));
    lblCurDate = new QLabel(this);
    lblCurDate->setObjectName(QStringLiteral("lblCurDate"));
    lblNextDate = new QLabel(this);
    lblNextDate->setObjectName(QStringLiteral("lblNextDate"));

    auto* select = new QGroupBox(QStringLiteral("Select Option"), this);
    auto* selectLayout = new QVBoxLayout(select);
    // The order is a rule: index 0 is the next year and index 1 the previous one, and
    // optYear_Click and cmdGenerate_Click both read it that way.
    const char* const years[] = {"Generate Next Financial Year", "Generate Previous Financial Year"};
    for (int i = 0; i < 2; ++i) {
        optYear[std::size_t(i)] = new QRadioButton(QString::fromLatin1(years[i]), select);
        optYear[std::size_t(i)]->setObjectName(QStringLiteral("optYear(%1)").arg(i));
        selectLayout->addWidget(optYear[std::size_t(i)]);
    }
    ChOvrWrt = Check(select, "ChOvrWrt", "Overwrite Existing Data");
    ChClD = Check(select, "ChClD", "Close on Date");
    DTPClDate = shell::DateBox(select, "DTPClDate");
    selectLayout->addWidget(ChOvrWrt);
    auto* close = new QHBoxLayout;
    close->addWidget(ChClD);
    close->addWidget(DTPClDate);
    selectLayout->addLayout(close);

    auto* carry = new QGroupBox(QStringLiteral("Carry Balances / Stock"), this);
    auto* carryLayout = new QVBoxLayout(carry);
    chActBal = Check(carry, "chActBal", "Carry Account Balances");
    chPrdStk = Check(carry, "chPrdStk", "Carry Product Stock");
    chAgA = Check(carry, "chAgA", "Carry Unadjusted Amount");
    for (QCheckBox* c : {chActBal, chPrdStk, chAgA})
        carryLayout->addWidget(c);
    rates = MakeRateOptions(this);

    cmdGenerate = ui::NamedButton(this, "cmdGenerate", "&Generate");
    cmdClose = ui::NamedButton(this, "cmdClose", "C&lose");
    CmdHelp = ui::NamedButton(this, "CmdHelp", "&Help");
    PicPrg = new QPlainTextEdit(this);
    PicPrg->setObjectName(QStringLiteral("PicPrg"));
    PicPrg->setReadOnly(true);
    // Without focus the status area stays out of the Tab order, although it is a text widget.
    PicPrg->setFocusPolicy(Qt::NoFocus);
    PrgBar = new QProgressBar(this);
    PrgBar->setObjectName(QStringLiteral("PrgBar"));

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Company Name :"), this), 0, 0);
    grid->addWidget(lblCompName, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Current Period :"), this), 1, 0);
    grid->addWidget(lblCurDate, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Next Period :"), this), 2, 0);
    grid->addWidget(lblNextDate, 2, 1);
    auto* middle = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(select);
    left->addWidget(carry);
    middle->addLayout(left);
    middle->addWidget(rates.FrVal);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(middle);
    layout->addWidget(PicPrg);
    layout->addWidget(PrgBar);
    layout->addLayout(ui::ButtonRow({cmdGenerate, cmdClose, CmdHelp}));
    ui::TabOrderAsLaidOut(this);
    SetCancelButton(cmdClose);

    connect(CmdHelp, &QPushButton::clicked, this,
            [] { shell::FormRegistry::global().Open(shell::OpenRequest(QStringLiteral("frmHelp"))); });
    // toggled comes from the button going off as well as from the one going on; testing the flag
    // makes one change of option run the handler once.
    connect(optYear[0], &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            optYear_Click(0);
    });
    connect(optYear[1], &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            optYear_Click(1);
    });
    // Both directions matter here: ticking locks the overwrite box and unticking frees it again,
    // so the state is not filtered.
    connect(ChClD, &QCheckBox::toggled, this, [this] { ChClD_Click(); });
    // Just the ticking asks. ChOvrWrt_Click and ChClD_Click may therefore untick the box without
    // bringing the question up again.
    connect(ChOvrWrt, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            ChOvrWrt_Click();
    });
    // The close date enters the next period alone, so under the previous year option a change of
    // date has nothing to recompute.
    connect(DTPClDate, &QDateEdit::dateChanged, this, [this] {
        if (optYear[0]->isChecked())
            optYear_Click(0);
    });
    connect(cmdGenerate, &QPushButton::clicked, this, [this] { cmdGenerate_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { Unload(); });
    // Runs after the connections, so the option it checks already reaches its handler.
    Form_Load();
    FinishOnFirstShow(this, [this] { FinishUnfinished(); });
}

// Puts the window into its starting state from the open year. The close date may run from the day
// after the year's end to one year after it: for a year ending 31-Mar-2011 that is 01-Apr-2011 to
// 31-Mar-2012, with the last day proposed.
void frmGenYear::Form_Load()
{
    const lib::AppState& s = App::state();
    PicPrg->hide();
    PrgBar->hide();
    DTPClDate->setEnabled(false);
    // The range goes in before the date, because a date edit holds its value within the range in
    // force at that moment.
    DTPClDate->setMinimumDate(s.dtYrToDt.addDays(1));
    DTPClDate->setMaximumDate(s.dtYrToDt.addYears(1));
    DTPClDate->setDate(s.dtYrToDt.addYears(1));
    lblCompName->setText(QStringLiteral(" ") + s.strCompName);
    lblCurDate->setText(QStringLiteral(" ") + Day(s.dtYrFrDt) + QStringLiteral(" To ") + Day(s.dtYrToDt));
    optYear[0]->setChecked(true);
    // Called directly as well, since setChecked sends no signal when the option is already on, as
    // it is on a second load.
    optYear_Click(0);
    optYear[0]->setFocus();
}

void frmGenYear::showDates()
{
    lblNextDate->setText(QStringLiteral(" ") + Day(dtGenFrDt) + QStringLiteral(" To ") + Day(dtGenToDt));
}

// Recomputes the period to generate and sets which boxes apply. The previous year takes no carry
// and no close date, so those boxes are unticked before they are disabled; a tick left behind
// would still be read by cmdGenerate_Click's callees through isChecked. Unticking ChClD also runs
// ChClD_Click, which frees ChOvrWrt.
void frmGenYear::optYear_Click(int index)
{
    const lib::AppState& s = App::state();
    const bool next = index == 0;
    for (QCheckBox* c : {chActBal, chPrdStk, chAgA, ChClD}) {
        if (!next)
            c->setChecked(false);
        c->setEnabled(next);
    }
    // An invalid QDate tells NextPeriod that no close date was chosen; the date box keeps its
    // value while disabled, so the tick decides and not the date.
    if (next)
        NextPeriod(s.dtYrToDt, ChClD->isChecked() ? DTPClDate->date() : QDate(), &dtGenFrDt, &dtGenToDt);
    else
        PreviousPeriod(s.dtYrFrDt, &dtGenFrDt, &dtGenToDt);
    showDates();
}

// Closing on a date and overwriting exclude each other: ticking this box clears and locks
// ChOvrWrt. The period is then worked out again, with or without the close date.
void frmGenYear::ChClD_Click()
{
    const bool on = ChClD->isChecked();
    DTPClDate->setEnabled(on);
    if (on)
        ChOvrWrt->setChecked(false);
    ChOvrWrt->setEnabled(!on);
    if (optYear[0]->isChecked())
        optYear_Click(0);
}

// The box is already ticked when the question appears, so any answer other than Yes has to take
// the tick back.
void frmGenYear::ChOvrWrt_Click()
{
    const int answer = ui::MsgBox(QStringLiteral("Enabling this option will overwrite existing data, \nthat means your "
                                                 "data for Next/Previous year will lost.\nAre you sure you want to "
                                                 "overwrite?"),
                                  ui::vbYesNo + ui::vbExclamation, QString());
    if (answer != ui::vbYes)
        ChOvrWrt->setChecked(false);
}

namespace {

// The default covers the adjustments step, and also any letter not named above it.
const char* LineOf(char step)
{
    switch (step) {
    case kCarryAccounts: return "Updating Account Balances ...";
    case kCarryStock: return "Updating Product Balances ...";
    default: return "Updating Account Adjustments ...";
    }
}

} // namespace

// Wraps RunCarry in the running_ flag and prints a line for each step it reports. The flag must be
// up for the whole call, as print() processes events and one of them could enter this window's
// commands again.
bool frmGenYear::carry(const NextYear& next, const CarryRun& run)
{
    running_ = true;
    const bool done = RunCarry(this, next, run, PrgBar, [this](char step) { print(QString::fromLatin1(LineOf(step))); });
    running_ = false;
    return done;
}

// Returns true with the status area untouched when there is nothing to finish. The run comes from
// the record and not from the boxes on the window, so what is ticked now has no effect on it.
bool frmGenYear::FinishUnfinished()
{
    if (running_)
        return false;
    const std::optional<PendingCarry> left = AnnounceUnfinishedCarry(this, QStringLiteral("APU"));
    if (!left)
        return true;
    PicPrg->clear();
    PicPrg->show();
    const bool done = carry(left->next, left->run);
    if (done)
        ui::MsgBox(QStringLiteral("Completed Process."), ui::vbInformation, QString());
    clearStatus();
    return done;
}

void frmGenYear::print(const QString& line)
{
    PicPrg->appendPlainText(line);
    // The carry holds the event loop, so the new line is painted by processing events here. Clicks
    // and keys are left waiting, which keeps the user from working the window between two steps.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void frmGenYear::clearStatus()
{
    PicPrg->clear();
    PicPrg->hide();
}

// Goes in a fixed order: check the period, ask about a file in the way, make the year, then carry.
// A refusal at any stage ends the command with false, and nothing here undoes a year already made
// when the carry after it stops.
bool frmGenYear::cmdGenerate_Click()
{
    if (running_)
        return false;
    const bool next = optYear[0]->isChecked();
    PicPrg->clear();
    PicPrg->show();
    print(next ? QStringLiteral("Generating Next Financial year ...")
               : QStringLiteral("Generating Previous Financial year ..."));
    // Works the previous period out afresh from the open year's start; it also leaves the carry
    // boxes unticked.
    if (!next)
        optYear_Click(1);

    const lib::Result<std::int16_t> checked = ChkGenYear(dtGenFrDt, dtGenToDt, ChOvrWrt->isChecked());
    if (!checked) {
        lib::ShowRefusal(this, checked.refusal());
        clearStatus();
        return false;
    }
    // A file left where the new year's file goes is asked about before anything is written.
    std::optional<bool> keepFile;
    // keepFile has three states: empty when no question was asked, true for Yes and false for any
    // other answer. GenerateYear receives it as it stands.
    if (checked.value() == 0) {
        const QString leftOver = LeftOverYearFile();
        if (!leftOver.isEmpty())
            keepFile = ui::MsgBox(QStringLiteral("Database for this year exits, do you want to use existing data? "
                                                 "If you say no, then existing data, will be erased."),
                                  ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2,
                                  QStringLiteral("Confirmation question")) == ui::vbYes;
    }
    // The carry is recorded in the year's file with its row, then run step by step.
    QString steps;
    // The letters follow the order of this table and not the order of ticking: with chAgA ticked
    // first and chActBal second, steps still holds kCarryAccounts before kCarryBills. For the
    // previous year it stays empty and the carry below is skipped.
    if (next)
        for (const auto& [box, step] : {std::pair{chActBal, kCarryAccounts}, std::pair{chPrdStk, kCarryStock},
                                        std::pair{chAgA, kCarryBills}})
            if (box->isChecked())
                steps += QChar::fromLatin1(step);
    const lib::Result<std::int16_t> made =
        GenerateYear(dtGenFrDt, dtGenToDt, checked.value(), keepFile, steps, rates.Chosen());
    if (!made) {
        lib::ShowRefusal(this, made.refusal());
        clearStatus();
        return false;
    }
    if (!steps.isEmpty()) {
        const lib::Result<NextYear> found = FindNextYear();
        if (!found) {
            lib::ShowRefusal(this, found.refusal());
            return false;
        }
        // The year's own record is read back instead of trusting the window, so the carry runs
        // with the steps and rate that were written down.
        const lib::Result<std::optional<CarryRun>> recorded = UnfinishedCarry(found.value(), steps);
        if (!recorded) {
            lib::ShowRefusal(this, recorded.refusal());
            clearStatus();
            return false;
        }
        CarryRun run;
        if (recorded.value())
            run = *recorded.value();
        else {
            run.steps = steps;   // a file kept holds its own record: carried without one
            run.rate = rates.Chosen();
        }
        if (!carry(found.value(), run)) {
            clearStatus();
            return false;
        }
    }
    ui::MsgBox(QStringLiteral("Completed Process."), ui::vbInformation, QString());
    clearStatus();
    return true;
}

} // namespace yearend
