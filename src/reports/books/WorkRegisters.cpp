#include "reports/books/WorkRegisters.h"

#include "reports/books/RegisterRuns.h"
#include "lib/AppState.h"
#include "lib/ReportConnections.h"
#include "platform/ui/MsgBox.h"

#include <QPushButton>

namespace books {

namespace {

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
    JVRun run;
    if (!Replace(QString::fromLatin1(kind_.buildLabel), [&](std::int64_t oldKey) {
            return WriteJVRun(s.cnDataWork, oldKey, [&](const JVSink& sink) {
                run = BuildVoucherRegister(lib::ReportYear(), s.cnMaster, period, QString::fromLatin1(kind_.docId1),
                                           QString::fromLatin1(kind_.docId2), sink);
            });
        }))
        return false;
    if (run.rows == 0) {
        NoRecord("No record found");
        return false;
    }
    // A voucher without lines is listed by its header; the rest of the run comes all the same.
    if (!run.withoutLines.empty())
        NoRecord("Missing records in File2");
    return true;
}

std::optional<report::Request> VoucherRegisterWindow::ReportRequest()
{
    report::Request rq = RunRequest(QString::fromLatin1(kind_.templateName), QStringLiteral("TempId"));
    rq.formulas.Set(QStringLiteral("RptTitle"), PeriodTitle(QString::fromLatin1(kind_.title)));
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
    if (!Replace(QString::fromLatin1(kind_.buildLabel), [&](std::int64_t oldKey) {
            return WriteJVRun(s.cnDataWork, oldKey, [&](const JVSink& sink) {
                run = BuildAccountSummary(lib::ReportYear(), s.cnMaster, period, QString::fromLatin1(kind_.groupType),
                                          QString::fromLatin1(kind_.docId1), QString::fromLatin1(kind_.docId2), sink);
            });
        }))
        return false;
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
