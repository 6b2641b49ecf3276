/*
 * Gives the book and register reports a common window: it takes a day or a period, has a run of
 * work table rows built under a run key, and renders the rows that carry this key. Ok clears a
 * flag and calls the base class; PrintOtherwise checks the criteria and the output, then builds
 * through Replace or ReplaceByFill, which store the new key and set the flag. A screen report can
 * start while a fill is still writing, and MoreOfRun then adds rows as the report asks for them.
 * Old runs are deleted in small steps once the fill is whole, and DropRun deletes what remains
 * when the window goes or a rendering fails. AccountIdPair is a separate helper that keeps an
 * account's code box and name box in agreement.
 */
#include "reports/books/RegisterWindow.h"

#include "lib/AccountLookup.h"
#include "lib/AppState.h"
#include "lib/LeaveChecks.h"
#include "lib/LibDates.h"
#include "lib/LibErrors.h"
#include "lib/LibFormState.h"
#include "lib/QAUtil01.h"
#include "lib/RunKeys.h"
#include "lib/WorkRunFill.h"
#include "lib/YearPickers.h"
#include "platform/db/Connection.h"
#include "platform/report/ShippedTemplates.h"
#include "platform/sys/Clock.h"
#include "platform/ui/Form.h"
#include "platform/ui/MsgBox.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace books {

namespace {

const QString kAll = QStringLiteral("All");

// The group types as a condition on ActGrpMst ("" for every account); the types are the
// program's own words, never typed by the user.
// The condition on the account's group type, its types bound after the values already in params.
QString GroupCondition(const QStringList& types, db::Params& params)
{
    // Nothing is added to params here, so the statement and its values still match without the
    // condition.
    if (types.isEmpty())
        return QString();
    QStringList marks;
    // One mark and one value are added together: two types give "in (?, ?)" and two more params.
    // As the values go at the end, the condition has to stand after the statement's other marks.
    for (const QString& t : types) {
        marks << QStringLiteral("?");
        params.push_back(t);
    }
    return QStringLiteral(" And UPPER(TRIM(ActGrpMst.ActGrpType)) in (%1)").arg(marks.join(QStringLiteral(", ")));
}

} // namespace

// An empty groupTypes admits accounts of every group. Both boxes belong to parent, and each is
// checked on leaving by a method that fills in or clears the other.
AccountIdPair::AccountIdPair(QWidget* parent, const char* codeName, const char* nameName, QStringList groupTypes)
    : QObject(parent), groupTypes_(std::move(groupTypes))
{
    code = new QLineEdit(parent);
    code->setObjectName(QString::fromLatin1(codeName));
    name = new QComboBox(parent);
    name->setObjectName(QString::fromLatin1(nameName));
    name->setEditable(true);
    name->setInsertPolicy(QComboBox::NoInsert);
    name->setMinimumWidth(ui::TwipsToPixels(3000));
    lib::ValidateOnLeave(code, [this] { return code_Validate(); });
    lib::ValidateOnLeave(name, [this] { return name_Validate(); });
}

// Leaves the code empty, so Chosen() is false although the name box shows a text.
void AccountIdPair::ShowAll()
{
    code->clear();
    code->setEnabled(false);
    name->clear();
    name->setEditText(kAll);
    name->setEnabled(false);
}

// Opens both boxes for a choice and reloads the list from the master file, so accounts added since
// the last call appear. If the read fails, the boxes stay open and empty after the message.
void AccountIdPair::Select()
{
    code->clear();
    code->setEnabled(true);
    name->setEnabled(true);
    const lib::AppState& s = App::state();
    // The company is bound first because its mark comes first; GroupCondition then appends the
    // types to the same params, so sql must be complete before params is used.
    db::Params params{s.intNewId};
    const QString sql =
        QStringLiteral("Select ActMst.ActId, ActMst.ActName from ActMst, ActGrpMst where "
                       "ActMst.ActGrpId = ActGrpMst.ActGrpId And ActMst.NewId = ?%1 order by ActMst.ActName")
            .arg(GroupCondition(groupTypes_, params));
    if (auto err = lib::Attempt([&] { lib::FillIdItems(name, App::state().cnMaster, sql, params); }))
        lib::ShowNamedInfoBox(QStringLiteral("(Option Selected)"), *err);
    // Filling a combo box can leave an item selected; without this the user would seem to have
    // chosen an account already.
    name->setCurrentIndex(-1);
    name->setEditText(QString());
}

// Looks the code up within the company and the group types and shows its name. An empty code is
// accepted and clears the name; false means that the entry was refused and a message shown.
bool AccountIdPair::code_Validate()
{
    const QString typed = code->text().trimmed();
    if (typed.isEmpty()) {
        name->setCurrentIndex(-1);
        name->setEditText(QString());
        return true;
    }
    bool numeric = false;
    // Read as a double and cut to a whole number for the look-up: 12.7 looks for account 12.
    const double id = typed.toDouble(&numeric);
    if (!numeric) {
        ui::MsgBox(QStringLiteral("Please enter the numeric code."), ui::vbInformation, lib::kValidationTitle);
        return false;
    }
    const lib::AppState& s = App::state();
    QString found;
    if (auto err = lib::Attempt([&] {
            db::Params params{std::int64_t(id), s.intNewId};
            const QString sql =
                QStringLiteral("Select ActMst.ActName from ActMst, ActGrpMst where ActMst.ActGrpId = ActGrpMst.ActGrpId "
                               "And ActMst.ActId = ? And ActMst.NewId = ?%1")
                    .arg(GroupCondition(groupTypes_, params));
            db::Recordset rs = App::state().cnMaster.OpenRecordset(sql, params);
            if (!rs.EOF_())
                found = rs[0].toString();
        })) {
        lib::ShowNamedInfoBox(QStringLiteral("(Account Validating)"), *err);
        return false;
    }
    // Empty when there is no such row, and also when the account's name itself is empty; both are
    // refused.
    if (found.isEmpty()) {
        ui::MsgBox(QStringLiteral("Could not find name corresponding to ") + code->text(), ui::vbInformation,
                   QStringLiteral("Information"));
        return false;
    }
    lib::ShowFoundItem(name, std::int32_t(id), found);
    return true;
}

// The counterpart of code_Validate: the typed name gives the code. An emptied name also clears the
// code, so that no old code stays behind it.
bool AccountIdPair::name_Validate()
{
    const QString typed = name->currentText().trimmed();
    if (typed.isEmpty()) {
        code->clear();
        return true;
    }
    const lib::AppState& s = App::state();
    std::int32_t found = 0;
    if (auto err = lib::Attempt([&] { found = lib::AccountByName(App::state().cnMaster, s.intNewId, typed); })) {
        lib::ShowNamedInfoBox(QStringLiteral("(Account Validating)"), *err);
        return false;
    }
    // The look-up's result 0 stands for no account of that name.
    if (found == 0) {
        ui::MsgBox(QStringLiteral("Could not find name ") + name->currentText(), ui::vbInformation,
                   QStringLiteral("Information"));
        return false;
    }
    code->setText(QString::number(found));
    return true;
}

bool AccountIdPair::Chosen() const
{
    return !code->text().trimmed().isEmpty() && !name->currentText().trimmed().isEmpty();
}

std::int32_t AccountIdPair::Id() const
{
    return std::int32_t(db::Val(code->text()));
}

QString AccountIdPair::Name() const
{
    return name->currentText();
}

// With a dayName the window has one date box and dtpto is not created; otherwise it has a from and
// a to date. The code that uses dtpto later tests it for null where one day is possible.
RegisterWindow::RegisterWindow(const QString& name, const QString& caption, Start start, QWidget* parent,
                               const char* dayName)
    : lib::ReportOutputWindow(parent), start_(start)
{
    setObjectName(name);
    setWindowTitle(caption);
    fraOutPut->setTitle(QStringLiteral("Destination"));
    optScreen->setText(QStringLiteral("Screen"));
    optScreen->setObjectName(QStringLiteral("optscreen"));
    optPrinter->setText(QStringLiteral("Printer"));
    optPrinter->setObjectName(QStringLiteral("optprinter"));
    optFile->setText(QStringLiteral("File"));
    optFile->setObjectName(QStringLiteral("optfile"));
    txtFileName->setObjectName(QStringLiteral("txtfilename"));

    const auto picker = [this](const char* objectName) {
        auto* d = new QDateEdit(this);
        d->setObjectName(QString::fromLatin1(objectName));
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        d->setCalendarPopup(true);
        return d;
    };
    dates_ = new QFormLayout;
    if (dayName) {
        dtpfrom = picker(dayName);
        dates_->addRow(QStringLiteral("Date :"), dtpfrom);
    } else {
        dtpfrom = picker("dtpfrom");
        dtpto = picker("dtpto");
        dates_->addRow(QStringLiteral("From Date"), dtpfrom);
        dates_->addRow(QStringLiteral("To Date"), dtpto);
    }
    // Leaving a date, and every run, moves it into the year.
    lib::KeepInYear(dtpfrom);
    lib::KeepInYear(dtpto);
    criteria_ = new QVBoxLayout;
    // The cast relies on the base class having laid itself out in a QVBoxLayout. Inserting at 0
    // and 1 puts the dates first, then the criteria, above what the base placed there.
    auto* outer = static_cast<QVBoxLayout*>(layout());
    outer->insertLayout(0, dates_);
    outer->insertLayout(1, criteria_);

    // Ok runs through this window's steps (the build and its undoing on a failed rendering).
    disconnect(cmdOk, &QPushButton::clicked, this, nullptr);
    // The disconnect removes whatever this window had connected to the click, so one click starts
    // one run.
    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    for (QRadioButton* o : {optScreen, optPrinter, optFile})
        connect(o, &QRadioButton::clicked, this, [this] { OutputChosen(); });
    txtFileName->clear();
    txtFileName->setEnabled(false);
}

RegisterWindow::~RegisterWindow()
{
    DropRun();
}

// The dates are proposed at the first call only; a later call returns at once and keeps what the
// user has entered.
void RegisterWindow::Form_Load()
{
    if (std::exchange(loaded_, true))
        return;
    const lib::AppState& s = App::state();
    const QDate today = sys::Today();
    // The dates proposed lie in the year, set before the window shows: no box.
    switch (start_) {
    // This start and the next two set dtpto, so they need a window built with both date boxes.
    case Start::YearToToday:
        dtpfrom->setDate(s.dtYrFrDt);
        lib::ProposeInYear(dtpto, today);
        break;
    case Start::TodayInYear:
        dtpfrom->setDate(lib::GoToDate(today));
        dtpto->setDate(lib::GoToDate(today));
        break;
    case Start::Today:
        lib::ProposeInYear(dtpfrom, today);
        lib::ProposeInYear(dtpto, today);
        break;
    case Start::DefaultDay: lib::SetDtpDefault(this); break;
    }
    // Enter walks the boxes as the window shows them, down to Ok.
    ui::TabOrderAsLaidOut(this);
}

// Each click clears the file name, also a click on File when it is already chosen.
void RegisterWindow::OutputChosen()
{
    txtFileName->clear();
    txtFileName->setEnabled(optFile->isChecked());
    if (optFile->isChecked())
        txtFileName->setFocus();
}

// Names the table and key column from which DropRun deletes. Until this is called, DropRun forgets
// the keys but deletes no rows.
void RegisterWindow::KeepRunsIn(const QString& table, const QString& keyColumn)
{
    runTable_ = table;
    runColumn_ = keyColumn;
}

// Runs a build that replaces the whole run in one go. The key changes only after build has
// returned: with run 7 held, a build that throws leaves 7 in place, and one that returns 8 makes 8
// the current run.
bool RegisterWindow::Replace(const QString& label, const std::function<std::int64_t(std::int64_t oldKey)>& build)
{
    setCursor(Qt::BusyCursor);
    std::int64_t key = 0;
    const std::optional<lib::LibError> err = lib::Attempt([&] { key = build(runKey_); });
    unsetCursor();
    if (err) {
        lib::ShowNamedInfoBox(label, *err);
        return false;
    }
    runKey_ = key;
    builtNow_ = true;
    return true;
}

// Like Replace, but the run is written by a fill that may still have rows to come on return. The
// fill is kept in fill_ because MoreOfRun and DeleteBehind go on working with it.
bool RegisterWindow::ReplaceByFill(
    const QString& label, const std::function<std::shared_ptr<lib::WorkRunFill>(std::vector<std::int64_t> oldKeys)>& make)
{
    const bool screen = optScreen->isChecked();
    setCursor(Qt::BusyCursor);
    std::shared_ptr<lib::WorkRunFill> fill;
    const std::optional<lib::LibError> err = lib::Attempt([&] {
        fill = make({runKey_});
        fill->Start(!screen, lib::WorkRunFill::kReportFirstRows);
    });
    unsetCursor();
    if (err) {
        lib::ShowNamedInfoBox(label, *err);
        return false;
    }
    // The previous fill's runs not yet deleted go behind the new one.
    if (fill_)
        fill->AddDeletes(fill_->TakeDeletes());
    // This gives up the window's hold on the previous fill, so its pending deletes had to be taken
    // over before.
    fill_ = std::move(fill);
    runKey_ = fill_->Key();
    builtNow_ = true;
    // A run already whole gets no further step from a report, so the deleting is started here;
    // otherwise MoreOfRun starts it after the last window. The timer lets the current call finish
    // first.
    if (fill_->Whole())
        QTimer::singleShot(0, this, [this] { DeleteBehind(); });
    return true;
}

bool RegisterWindow::RunGrowing() const
{
    return fill_ && !fill_->Whole() && !fill_->Failed();
}

// Returns the function by which a report asks for more rows: true means another window was
// written, false that the run is whole, has ended or has failed.
std::function<bool()> RegisterWindow::MoreOfRun(const QString& label)
{
    // The fill goes with the window's next run or with the window: a report still reading
    // then finds the run ended.
    return [fill = std::weak_ptr<lib::WorkRunFill>(fill_), self = QPointer<RegisterWindow>(this), label] {
        // The lock keeps the fill alive through Step(), even if the window lets go of it
        // meanwhile.
        const std::shared_ptr<lib::WorkRunFill> f = fill.lock();
        if (!f || f->Whole() || f->Failed())
            return false;
        const std::optional<lib::LibError> err = lib::Attempt([&] { f->Step(); });
        // The window may have been destroyed during the step; then there is nothing to notify and
        // only the step's result counts.
        if (!self)
            return !err;
        if (err) {
            // Shown from the event loop, so that the message box does not open inside the report's
            // read.
            QTimer::singleShot(0, self, [label, e = *err] { lib::ShowNamedInfoBox(label, e); });
            return false;
        }
        QTimer::singleShot(0, self, [self] {
            if (self)
                self->WindowWritten();
        });
        if (f->Whole())
            QTimer::singleShot(0, self, [self] {
                if (self)
                    self->DeleteBehind();
            });
        return true;
    };
}

// Does one delete step for each turn of the event loop, so the window keeps responding. It ends
// when nothing is left, when a step fails or when the fill has gone.
void RegisterWindow::DeleteBehind()
{
    if (!fill_)
        return;
    bool more = false;
    if (auto err = lib::Attempt([&] { more = fill_->DeleteStep(); }))
        return;   // what is left goes with the fill
    if (more)
        QTimer::singleShot(0, this, [this] { DeleteBehind(); });
}

// Deletes the current run and the old ones still waiting. The waiting keys are taken before the
// fill is released, and the release comes before the deletes, so a report that asks for more rows
// afterwards finds the run ended. The first delete that fails shows its message and ends the loop.
void RegisterWindow::DropRun()
{
    std::vector<std::int64_t> keys;
    if (fill_)
        keys = fill_->TakeDeletes();
    fill_.reset();
    keys.push_back(runKey_);
    runKey_ = 0;
    if (runTable_.isEmpty() || !App::state().cnDataWork.IsOpen())
        return;
    for (std::int64_t key : keys)
        if (auto err = lib::Attempt([&] { lib::DeleteWorkRun(App::state().cnDataWork, runTable_, runColumn_, key); })) {
            lib::ShowNamedInfoBox(QStringLiteral("(Unloading)"), *err);
            return;
        }
}

// Equal dates pass, as a period may be one day; a window with a single date box always passes.
bool RegisterWindow::PeriodInOrder()
{
    if (dtpto && dtpfrom->date() > dtpto->date()) {
        ui::MsgBox(QStringLiteral("ToDate Should be Greater than From Date"), ui::vbOKOnly, QString());
        return false;
    }
    return true;
}

// The build is last because it is the costly step and replaces the previous run: a refused
// criterion or file name leaves that run as it was. False ends the output, while an empty result
// lets it go on with the rows just built.
std::optional<bool> RegisterWindow::PrintOtherwise()
{
    if (!CheckCriteria())
        return false;
    // The output is checked before anything is built.
    if (optFile->isChecked() && !CheckedFileName(true))
        return false;
    if (!BuildRun())
        return false;
    return std::nullopt;
}

void RegisterWindow::PrepareRun()
{
    lib::SetCrWindow(ReportControl());
}

// The flag tells a failure after a build from one before it. With run 7 held, a refused criterion
// keeps 7; if run 8 was built and its rendering fails, 8 is dropped and the key returns to 0.
bool RegisterWindow::cmdOk_Click()
{
    builtNow_ = false;
    const bool rendered = ReportOutputWindow::cmdOk_Click();
    // A run whose rendering failed leaves nothing behind.
    if (!rendered && builtNow_)
        DropRun();
    builtNow_ = false;
    if (rendered)
        Rendered();
    return rendered;
}

report::Request RegisterWindow::Template(const QString& name)
{
    return report::ShippedRequest(QStringLiteral(":/accounts/books"), name);
}

void RegisterWindow::CompanyFormulas(report::Request& rq)
{
    const lib::AppState& s = App::state();
    rq.formulas.Set(QStringLiteral("CompName"), s.strCompName)
        .Set(QStringLiteral("CompAdd1"), s.strCompAdd1)
        .Set(QStringLiteral("CompCity"), s.strCompCity)
        .Set(QStringLiteral("CompPin"), s.strCompPin);
}

// The title is joined directly to "From", so it has to bring its own space: "Day Book " gives "Day
// Book From  01/04/2024 to 30/04/2024". With one date box the same day stands at both ends.
QString RegisterWindow::PeriodTitle(const QString& title) const
{
    const QString format = QStringLiteral("dd/MM/yyyy");
    return title + QStringLiteral("From  ") + dtpfrom->date().toString(format) + QStringLiteral(" to ") +
           (dtpto ? dtpto : dtpfrom)->date().toString(format);
}

// The filter takes the key as it is now, so this has to be called after the build; a request made
// earlier would select the previous run's rows.
report::Request RegisterWindow::RunRequest(const QString& templateName, const QString& keyColumn) const
{
    report::Request rq = Template(templateName);
    rq.filter.Where(keyColumn, report::Op::Equal, runKey_);
    CompanyFormulas(rq);
    return rq;
}

} // namespace books
