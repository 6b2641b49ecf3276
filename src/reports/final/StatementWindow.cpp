/*
 * Runs the criteria windows of the profit and loss account and the balance sheet. PrintOtherwise
 * leads the way: it checks dates and file name, has the subclass's Build write the rows to the
 * work database under runKey_, then sends the run to the list, a file, the text printer or a
 * report template. The outputs read the run back by its key, so Build must come first. Stock
 * values pass through the two text boxes, whether calculated, loaded or typed. The subclasses
 * supply the date checks, the building, the headings and the templates.
 */
#include "reports/final/StatementWindow.h"

#include "reports/final/FrmStatement.h"
#include "reports/final/TBWindow.h"
#include "reports/final/rptTotBal.h"
#include "lib/KeyConventions.h"
#include "lib/AppState.h"
#include "lib/LibDates.h"
#include "lib/LibFormState.h"
#include "lib/LibFun01.h"
#include "lib/PrnSettings.h"
#include "lib/ReportConnections.h"
#include "lib/StkVal.h"
#include "platform/db/Connection.h"
#include "platform/print/PrinterPort.h"
#include "platform/ui/MsgBox.h"
#include "printing/text/TextPrintJob.h"
#include "shell/frame/FormRegistry.h"

#include <QApplication>
#include <algorithm>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace finals {

namespace {

// A box that takes digits and one point (and the control keys) only.
class NumberKeys : public QObject {
public:
    // The box is the parent, so the filter lives as long as the box it watches and needs no other
    // owner.
    explicit NumberKeys(QLineEdit* box) : QObject(box) { box->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const QString text = static_cast<QKeyEvent*>(event)->text();
        if (text.size() != 1)
            return false;
        auto* box = static_cast<QLineEdit*>(watched);
        // The selection is replaced by the key: its point does not count.
        QString kept = box->text();
        if (box->hasSelectedText())
            kept.remove(box->selectionStart(), box->selectedText().size());
        // With ".5" selected in "12.5" the kept text is "12", so a typed point is judged as the
        // first one. True swallows the key, which happens when FilterNumKey answers 0.
        return lib::FilterNumKey(kept, text.at(0).unicode()) == 0;
    }
};

QLineEdit* StockBox(QWidget* parent, const char* name)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    new NumberKeys(box);
    return box;
}

const QString kMessage = QStringLiteral("Message");

} // namespace

StatementWindow::StatementWindow(bool balanceSheet, QWidget* parent)
    : lib::DestinationWindow(lib::AccountSource::Accounts(), QStringLiteral("Account"),
                             balanceSheet ? QStringLiteral("As On Date") : QStringLiteral("To Date"), !balanceSheet,
                             parent),
      balanceSheet_(balanceSheet)
{
    // The balance sheet has one date, kept in the member DTPToDt, but its control is named
    // DTPFrDt; look-ups by object name have to allow for that.
    if (balanceSheet)
        DTPToDt->setObjectName(QStringLiteral("DTPFrDt"));
    else
        DTPToDt->setObjectName(QStringLiteral("dtpToDt"));
    KeepRunsIn(QStringLiteral("PLStd"), QStringLiteral("PLStdId"));
    AddCostCentres("cboCost");
    if (auto* top = findChild<QFormLayout*>(QStringLiteral("criteriaTop")))
        top->setRowVisible(0, false);
    TxtOpStk = StockBox(this, "TxtOpStk");
    TxtClStk = StockBox(this, "TxtClStk");
    cmdCal = ui::NamedButton(this, "cmdCal", "C&alculate Stock Values");
    chkDet = new QCheckBox(QStringLiteral("&Show detail"), this);
    chkDet->setObjectName(QStringLiteral("chkDet"));
    auto* stock = new QFormLayout;
    stock->addRow(QStringLiteral("Opening Stock Value"), TxtOpStk);
    stock->addRow(QStringLiteral("Cosing Stock Value"), TxtClStk);
    Criteria()->addLayout(stock);
    Criteria()->addWidget(cmdCal);
    Criteria()->addWidget(chkDet);
    AddPageSizes(*this, Frame2, OptA4, Opt12);
    picMsg = new QLabel(this);
    picMsg->setObjectName(QStringLiteral("picMsg"));
    static_cast<QVBoxLayout*>(layout())->addWidget(picMsg);
    pg->hide();
    connect(cmdCal, &QPushButton::clicked, this, [this] { cmdCal_Click(); });
    FitDatesOnLeave();
}

StatementWindow::~StatementWindow()
{
    // The differences go with the rows, which the frame deletes.
    if (runKey_ == 0 || !App::state().cnDataWork.IsOpen())
        return;
    // Key 0 means that nothing was written. Attempt holds a database error back as a value, as an
    // exception leaving a destructor would end the program.
    if (auto err = lib::Attempt([&] {
            lib::DeleteWorkRun(App::state().cnDataWork, QStringLiteral("PLStdDiff"), QStringLiteral("PLStdId"), runKey_);
        }))
        lib::ShowNamedInfoBox(QStringLiteral("Unloading"), *err);
}

void StatementWindow::CalculateStock(const QDate& from, const QDate& to, int unitMode)
{
    lib::AppState& s = App::state();
    // The last purchase rate (method 1) of every product at location 1, of the chosen cost centre.
    const auto value = [&](const QDate& d, const char* code) {
        return lib::FmtAmt(lib::GetStkVal(s.cnMaster, lib::ReportYear(), d, 1, 0, 0, 1, unitMode, ChosenCostId(),
                                          QString::fromLatin1(code), pg),
                           2);
    };
    pg->show();
    // The values go through the boxes as text with two decimals, and the build reads them from
    // there, so the user can still change them.
    TxtOpStk->setText(value(from, "OP"));
    TxtClStk->setText(value(to, "CL"));
}

double StatementWindow::OpeningStock() const
{
    return db::Val(TxtOpStk->text());
}

double StatementWindow::ClosingStock() const
{
    return db::Val(TxtClStk->text());
}

// False means that the run was stopped or its output failed, true that it was handed on, and no
// value that the caller should go on with ReportRequest's template. The checks stand before Build,
// so a wrong date or file name leaves the previous run untouched.
std::optional<bool> StatementWindow::PrintOtherwise()
{
    if (!DatesValid())
        return false;
    std::optional<QString> file;
    if (optFile->isChecked() && !(file = CheckedFileName(true)))
        return false;
    pg->show();
    const std::optional<lib::LibError> err = lib::Attempt([&] { Build(); });
    if (err) {
        lib::ShowNamedInfoBox(QStringLiteral("(Building)"), *err);
        return false;
    }
    if (optScreen->isChecked()) {
        ShowOnScreen();
        return true;
    }
    if (file) {
        QStringList lines;
        // A file takes the pages from the first on; the start page is asked for the printer alone.
        if (auto e = lib::Attempt([&] { lines = TextLines(1); })) {
            lib::ShowNamedInfoBox(QStringLiteral("(Printing)"), *e);
            return false;
        }
        return WriteTextFile(*file, lines);
    }
    const std::optional<int> page = StartPage();
    if (!page)
        return false;
    if (!optTextMode->isChecked())
        return std::nullopt;   // the template, to the printer
    QStringList lines;
    if (auto e = lib::Attempt([&] { lines = TextLines(*page); })) {
        lib::ShowNamedInfoBox(QStringLiteral("(Printing)"), *e);
        return false;
    }
    printing::TextPrintJob job;
    if (!job.OpenInPrintFolder(TextFileName()))
        return false;
    return PrintTextPage(job, lines, lib::GetPrnName(App::state().intNewId), print::ShowSendFailure);
}

QStringList StatementWindow::TextLines(int startPage) const
{
    PLPageSetup page;
    // The balance sheet has no DTPFrDt, so both dates are then its one date.
    page.from = DTPFrDt ? DTPFrDt->date() : DTPToDt->date();
    page.to = DTPToDt->date();
    page.pageLines = Opt12->isChecked() ? kTwelveInchPageLines : kA4PageLines;
    page.startPage = startPage;
    return TextPage(ReadPLRun(App::state().cnDataWork, runKey_), page);
}

// The callbacks hold this window, so the result must not outlive it.
StepProgress StatementWindow::ShowSteps()
{
    picMsg->clear();
    StepProgress p;
    p.step = [this](const QString& message, int accounts) {
        picMsg->setText(picMsg->text().isEmpty() ? message : picMsg->text() + QLatin1Char('\n') + message);
        pg->setMinimum(0);
        // With both limits at 0 a QProgressBar shows a busy sign with no progress; a step without
        // accounts therefore gets a maximum of 1.
        pg->setMaximum(std::max(accounts, 1));
        pg->setValue(0);
        // The build keeps the event loop waiting, so the label is painted at once.
        picMsg->repaint();
    };
    // More ticks than announced accounts leave the bar full, as the value is held at the maximum.
    p.tick = [this] { pg->setValue(std::min(pg->value() + 1, pg->maximum())); };
    return p;
}

void StatementWindow::ShowList(const char* form, const QString& heading)
{
    auto* list = qobject_cast<FrmStatement*>(shell::FormRegistry::global().Open(
        shell::OpenRequest(QString::fromLatin1(form))
            .member("strPLBS", balanceSheet_ ? QStringLiteral("BS") : QStringLiteral("PNL"))
            .member("intCostIdPNL", int(ChosenCostId()))));
    if (list)
        list->FillList(runKey_, heading + (cboCost ? cboCost->currentText() : QString()));
}

report::Request StatementWindow::TemplateRequest(const QString& name, const QString& onDate, std::int64_t key) const
{
    report::Request rq = FinalRequest(name, onDate);
    // Key 0 stands for the window's own run; the profit and loss account hands in the key of its
    // separate print run.
    rq.filter.Where(QStringLiteral("PLStdId"), report::Op::Equal, key != 0 ? key : runKey_);
    return rq;
}

// ---- the profit and loss account ----

RptPNL::RptPNL(QWidget* parent) : StatementWindow(false, parent)
{
    setObjectName(QStringLiteral("RptPNL"));
    setWindowTitle(QStringLiteral("Profit & Loss Report"));
    SetStartGeometry(2500, 700, 6900, 6165);
}

void RptPNL::Form_Load()
{
    LoadFrame(Dates::InYear);
    const lib::AppState& s = App::state();
    StkSetRow row;
    if (auto err = lib::Attempt([&] { row = ReadStkSet(App::state().cnSetting, s.intNewId, s.intOldId); }))
        lib::ShowNamedInfoBox(QStringLiteral("LoadStkSet"), *err);
    // After a failed read the boxes are still filled, from the row as it was first set up.
    TxtClStk->setText(lib::NumText(row.clStkVal));
    TxtOpStk->setText(lib::NumText(row.opStkVal));
}

void RptPNL::cmdCal_Click()
{
    CalculateStock(DTPFrDt->date(), DTPToDt->date(), 1);
    // On from the button, wherever the calculation's boxes left the focus.
    cmdCal->setFocus(Qt::OtherFocusReason);
    lib::MoveFocusNext(cmdCal);
}

bool RptPNL::DatesValid()
{
    // The first picker with an invalid date gets the focus; the order check below needs both dates
    // valid.
    for (QDateEdit* picker : {DTPFrDt, DTPToDt}) {
        if (!lib::IsValidDate(picker->date())) {
            picker->setFocus();
            return false;
        }
    }
    if (DTPFrDt->date() > DTPToDt->date()) {
        ui::MsgBox(QStringLiteral("From Date can not be greater than To Date"), ui::vbOKOnly, kMessage);
        DTPFrDt->setFocus();
        return false;
    }
    return true;
}

void RptPNL::Build()
{
    lib::AppState& s = App::state();
    PLCriteria c;
    c.from = DTPFrDt->date();
    c.to = DTPToDt->date();
    c.yearStart = s.dtYrFrDt;
    c.opStk = OpeningStock();
    c.clStk = ClosingStock();
    c.detail = chkDet->isChecked();
    const std::vector<PLRow> rows =
        BuildPLStd(lib::ReportYear(), s.cnMaster, {s.intNewId, s.intOldId, ChosenCostId()}, c, ShowSteps());
    // The old key goes in and the key of the new run comes out; it has to be kept, as list, pages,
    // template and clean-up find the rows by it.
    runKey_ = WritePLRun(s.cnDataWork, runKey_, rows, BuildPLStdDiff(rows));
    // Comes after the write, so the stock values are stored for the next Form_Load once the run is
    // in place.
    SaveStkSet(s.cnSetting, s.intNewId, s.intOldId, c.opStk, c.clStk, std::nullopt);
}

void RptPNL::ShowOnScreen()
{
    ShowList("FrmPNL", QStringLiteral("  Profit & Loss Amount As On ") +
                           DTPFrDt->date().toString(QStringLiteral("dd-MM-yyyy")) + QStringLiteral(" for "));
}

QStringList RptPNL::TextPage(const std::vector<PLRow>& rows, const PLPageSetup& page) const
{
    return PrintPNLText(rows, page);
}

RptPNL::~RptPNL()
{
    // The print run is separate from the one the base class clears, and exists once a template has
    // been asked for.
    if (printKey_ == 0 || !App::state().cnDataWork.IsOpen())
        return;
    if (auto err = lib::Attempt([&] { DeletePLRun(App::state().cnDataWork, printKey_); }))
        lib::ShowNamedInfoBox(QStringLiteral("Unloading"), *err);
}

std::optional<report::Request> RptPNL::ReportRequest()
{
    lib::SetCrWindow(ReportControl());
    db::Connection& work = App::state().cnDataWork;
    // The template gets its own rows, worked out from the stored run by PNLPrintedRows and written
    // under printKey_. The list's run stays as it is, and a second print passes the earlier print
    // key in again.
    printKey_ = WritePLRun(work, printKey_, PNLPrintedRows(ReadPLRun(work, runKey_)), {});
    return TemplateRequest(QStringLiteral("RptPNL"),
                           QStringLiteral("From ") + DTPFrDt->date().toString(QStringLiteral("dd/MM/yyyy")) +
                               QStringLiteral("  To ") + DTPToDt->date().toString(QStringLiteral("dd/MM/yyyy")),
                           printKey_);
}

// ---- the balance sheet ----

RptBS::RptBS(QWidget* parent) : StatementWindow(true, parent)
{
    setObjectName(QStringLiteral("RptBS"));
    setWindowTitle(QStringLiteral("Balance Sheet"));
    SetStartGeometry(2500, 700, 6900, 5835);
    optPrinter->setText(QStringLiteral("&Print / Preview"));
    // Carries the profit from Build to ReportRequest, which passes it to the template.
    txtHidPNL = new QLineEdit(this);
    txtHidPNL->setObjectName(QStringLiteral("txtHidPNL"));
    txtHidPNL->hide();
}

void RptBS::Form_Load()
{
    LoadFrame(Dates::InYear);
    lib::AppState& s = App::state();
    if (auto err = lib::Attempt([&] {
            const StkSetRow row = ReadStkSet(s.cnSetting, s.intNewId, s.intOldId);
            TxtClStk->setText(lib::FmtAmt(row.clStkVal, 2));
            // The opening value comes from the year's opening balances, unlike the profit and loss
            // window, which loads a stored one. If this query fails, the closing value set just
            // before stays.
            TxtOpStk->setText(lib::GetScalarOrThrow(s.cnYear,
                                                    QStringLiteral("Select Sum(OpAmt) from OpBal where ActId = 14 And "
                                                                   "NewId = ? And OldId = ?"),
                                                    {s.intNewId, s.intOldId})
                                  .toString());
        }))
        lib::ShowNamedInfoBox(QStringLiteral("LoadBSStkVals"), *err);
}

void RptBS::cmdCal_Click()
{
    // The opening value is that at the year's start, as this window has no From date.
    CalculateStock(App::state().dtYrFrDt, DTPToDt->date(), 0);
}

bool RptBS::DatesValid()
{
    if (lib::IsValidDate(DTPToDt->date()))
        return true;
    DTPToDt->setFocus();
    return false;
}

void RptBS::Build()
{
    lib::AppState& s = App::state();
    const Scope scope{s.intNewId, s.intOldId, ChosenCostId()};
    BSCriteria c;
    c.asOn = DTPToDt->date();
    c.clStk = ClosingStock();
    c.detail = chkDet->isChecked();
    bool noCapital = false;
    // Besides the rows, the call gives back the profit in c and the missing capital account in
    // noCapital, so both are read after it.
    const std::vector<PLRow> rows =
        BuildBalanceSheet(lib::ReportYear(), s.cnMaster, scope, c, OpeningStock(), &noCapital, ShowSteps());
    txtHidPNL->setText(lib::FmtAmt(c.profit, 2));
    // A warning, not a stop: the run is still written below.
    if (noCapital)
        ui::MsgBox(QStringLiteral("There is no any capital account. The balance sheet may not tally.\nPlease create "
                                  "capital account."),
                   ui::vbInformation, QStringLiteral("Informative message"));
    runKey_ = WritePLRun(s.cnDataWork, runKey_, rows, BuildPLStdDiff(rows));
    // Only the whole year's profit of all cost centres is carried to the partners.
    const bool wholeYear = scope.costId == 0 && c.asOn == s.dtYrToDt;
    // In a year ending on 31 March, a sheet as on 30 September, or one of a single cost centre,
    // passes no profit.
    SaveStkSet(s.cnSetting, s.intNewId, s.intOldId, OpeningStock(), c.clStk,
               wholeYear ? std::optional<double>(c.profit) : std::nullopt);
}

void RptBS::ShowOnScreen()
{
    ShowList("FrmBS", QStringLiteral("  Balance Sheet As On ") + DTPToDt->date().toString(QStringLiteral("dd-MM-yyyy")) +
                          QStringLiteral(" for "));
}

QStringList RptBS::TextPage(const std::vector<PLRow>& rows, const PLPageSetup& page) const
{
    return PrintBSText(rows, page);
}

std::optional<report::Request> RptBS::ReportRequest()
{
    lib::SetCrWindow(ReportControl());
    // No key is given, so the template reads the very run that the list shows.
    report::Request rq = TemplateRequest(QStringLiteral("RptBS"), DTPToDt->date().toString(QStringLiteral("dd/MM/yyyy")));
    rq.formulas.Set(QStringLiteral("CurDiff"), lib::NumText(db::Val(txtHidPNL->text())));
    return rq;
}

} // namespace finals
