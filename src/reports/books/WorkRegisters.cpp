/*
 * Drives two families of report windows that copy vouchers into JVTempReg and then print that run
 * through a template. BuildRun leads to FillRegRows or FillSummRows, which replaces the window's
 * run; ReportRequest then asks for the rows under the TempId key and adds the period title. The
 * voucher registers write through a JVRunFill that may still be growing while the report reads, so
 * their request can carry a way to fetch more rows, while a summary is complete before it prints.
 * The concrete windows at the end only choose one of the constant kinds.
 */
#include "reports/books/WorkRegisters.h"

#include "reports/books/RegisterRuns.h"
#include "lib/AppState.h"
#include "lib/ReportConnections.h"
#include "platform/ui/MsgBox.h"

#include <QPushButton>

namespace books {

namespace {

// The windows keep a reference to their kind, not a copy, so a kind must outlive its window;
// constants at namespace scope do. The three registers leave the group type null because only
// FillSummRows reads it.
const WorkRegisterKind kJournal{"frmJVRegRpt", "J V  Register ", "64", "69", "RptJVReg", "J  V  Register  ",
                                "(Info Temp)", 1800, nullptr};
const WorkRegisterKind kDebitNote{"frmDebitNoteRegRpt", "Debit Note Register ", "65", "70", "RptDebitNoteReg",
                                  "Debit Note Register  ", "(InfoTemp)", 2000, nullptr};
const WorkRegisterKind kCreditNote{"frmCreditNoteRegRpt", "Credit Note Register ", "66", "71", "RptCreditNoteReg",
                                   "Credit Note Register  ", "(Info Temp)", 1700, nullptr};
const WorkRegisterKind kExpenseSummary{"frmExpeSummRpt", "Expences Summary  ", "16", "68", "RptExpeSumm",
                                       "Expences Summary  ", "(Into Temp)", 1800, "EXPN"};
const WorkRegisterKind kIncomeSummary{"frmIncoSummRpt", "Income Summary  ", "15", "67", "RptIncoSumm",
                                      "Income Summary  ", "(Into Temp)", 1800, "INCO"};

void NoRecord(const char* text)
{
    ui::MsgBox(QString::fromLatin1(text), ui::vbInformation, QStringLiteral("Information"));
}

} // namespace

VoucherRegisterWindow::VoucherRegisterWindow(const WorkRegisterKind& kind, QWidget* parent)
    : RegisterWindow(QString::fromLatin1(kind.form), QString::fromLatin1(kind.caption), Start::YearToToday, parent),
      kind_(kind)
{
    SetStartGeometry(2700, kind.topTwips, 6555, 4470);
    KeepRunsIn(QStringLiteral("JVTempReg"), QStringLiteral("TempId"));
}

bool VoucherRegisterWindow::FillRegRows()
{
    lib::AppState& s = App::state();
    const VoucherPeriod period{s.intNewId, s.intOldId, s.strSttsId, dtpfrom->date(), dtpto->date()};
    std::shared_ptr<JVRunFill> fill;
    // The callback stores the new fill in the outer variable as well as returning it, because the
    // row count and the missing lines are read from it afterwards. When the build fails, the
    // method leaves before jvFill_ and toldMissing_ change.
    if (!ReplaceByFill(QString::fromLatin1(kind_.buildLabel), [&](std::vector<std::int64_t> oldKeys) {
            fill = std::make_shared<JVRunFill>(lib::ReportYear(), s.cnMaster, s.cnDataWork, period,
                                               QString::fromLatin1(kind_.docId1), QString::fromLatin1(kind_.docId2),
                                               std::move(oldKeys));
            return fill;
        }))
        return false;
    // A weak pointer does not prolong the fill's life: once the fill is gone, TellMissingLines has
    // nothing to lock and stays silent. The flag below is cleared along with it, since its old
    // value speaks of the previous run.
    jvFill_ = fill;
    toldMissing_ = false;
    if (fill->Run().rows == 0) {
        NoRecord("No record found");
        return false;
    }
    // A voucher without lines is listed by its header; the rest of the run comes all the same.
    TellMissingLines();
    return true;
}

void VoucherRegisterWindow::TellMissingLines()
{
    const std::shared_ptr<JVRunFill> fill = jvFill_.lock();
    if (toldMissing_ || !fill || fill->Run().withoutLines.empty())
        return;
    // Set before the box opens: should another window of the run be written while the box is up,
    // WindowWritten comes here again and must not open a second one.
    toldMissing_ = true;
    NoRecord("Missing records in File2");
}

void VoucherRegisterWindow::WindowWritten()
{
    TellMissingLines();
}

std::optional<report::Request> VoucherRegisterWindow::ReportRequest()
{
    report::Request rq = RunRequest(QString::fromLatin1(kind_.templateName), QStringLiteral("TempId"));
    rq.formulas.Set(QStringLiteral("RptTitle"), PeriodTitle(QString::fromLatin1(kind_.title)));
    // The register's rows carry no number: they are read on in the order written. Every one
    // has a Null SrNo; said, it lets a read on after a row go straight to it along the run's
    // (TempId, SrNo) index.
    if (RunGrowing()) {
        rq.filter.Where(QStringLiteral("SrNo"), report::Op::IsNull);
        rq.growing = report::GrowingRun{QStringLiteral("RowOrder"), MoreOfRun(QString::fromLatin1(kind_.buildLabel))};
    }
    return rq;
}

frmJVRegRpt::frmJVRegRpt(QWidget* parent) : VoucherRegisterWindow(kJournal, parent) {}
frmDebitNoteRegRpt::frmDebitNoteRegRpt(QWidget* parent) : VoucherRegisterWindow(kDebitNote, parent) {}
frmCreditNoteRegRpt::frmCreditNoteRegRpt(QWidget* parent) : VoucherRegisterWindow(kCreditNote, parent) {}

AccountSummaryWindow::AccountSummaryWindow(const WorkRegisterKind& kind, QWidget* parent)
    : RegisterWindow(QString::fromLatin1(kind.form), QString::fromLatin1(kind.caption), Start::Today, parent),
      kind_(kind)
{
    SetStartGeometry(2700, kind.topTwips, 6555, 4470);
    KeepRunsIn(QStringLiteral("JVTempReg"), QStringLiteral("TempId"));
}

bool AccountSummaryWindow::FillSummRows()
{
    lib::AppState& s = App::state();
    const VoucherPeriod period{s.intNewId, s.intOldId, s.strSttsId, dtpfrom->date(), dtpto->date()};
    std::optional<JVRun> run;
    // WriteJVRun supplies the sink and BuildAccountSummary sends its rows into it. The outcome
    // goes into run, outside both callbacks, so that the checks below can still see it.
    if (!Replace(QString::fromLatin1(kind_.buildLabel), [&](std::int64_t oldKey) {
            return WriteJVRun(s.cnDataWork, oldKey, [&](const JVSink& sink) {
                run = BuildAccountSummary(lib::ReportYear(), s.cnMaster, period, QString::fromLatin1(kind_.groupType),
                                          QString::fromLatin1(kind_.docId1), QString::fromLatin1(kind_.docId2), sink);
            });
        }))
        return false;
    // An empty result shows both boxes, one after the other; a result whose found is false shows
    // only the second. Either way the method returns false.
    if (!run)
        NoRecord("No record found");
    if (!run || !run->found) {
        NoRecord("No records found");
        return false;
    }
    return true;
}

void AccountSummaryWindow::Rendered()
{
    // The window prints its run once; closing it deletes the run.
    cmdOk->setEnabled(false);
}

std::optional<report::Request> AccountSummaryWindow::ReportRequest()
{
    report::Request rq = RunRequest(QString::fromLatin1(kind_.templateName), QStringLiteral("TempId"));
    rq.formulas.Set(QStringLiteral("RptTitle"), PeriodTitle(QString::fromLatin1(kind_.title)));
    return rq;
}

frmExpeSummRpt::frmExpeSummRpt(QWidget* parent) : AccountSummaryWindow(kExpenseSummary, parent) {}
frmIncoSummRpt::frmIncoSummRpt(QWidget* parent) : AccountSummaryWindow(kIncomeSummary, parent) {}

} // namespace books
