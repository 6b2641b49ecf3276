#include "reports/books/frmDayBookRpt.h"

#include "reports/books/RegisterRuns.h"
#include "lib/AppState.h"
#include "lib/ReportConnections.h"
#include "platform/ui/MsgBox.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace books {

frmDayBookRpt::frmDayBookRpt(QWidget* parent)
    : RegisterWindow(QStringLiteral("frmDayBookRpt"), QStringLiteral("Day Book"), Start::TodayInYear, parent)
{
    SetStartGeometry(2700, 1500, 6555, 4470);
    KeepRunsIn(QStringLiteral("JVTempReg"), QStringLiteral("TempId"));
    SetFailureLabel(QStringLiteral("(Ok Click)"));
    ChkPref = new QCheckBox(QStringLiteral("Filter on Prefix"), this);
    ChkPref->setObjectName(QStringLiteral("ChkPref"));
    TxtPref = new QLineEdit(this);
    TxtPref->setObjectName(QStringLiteral("TxtPref"));
    TxtPref->setEnabled(false);
    auto* row = new QHBoxLayout;
    row->addWidget(ChkPref);
    row->addWidget(TxtPref, 1);
    Criteria()->addLayout(row);
    connect(ChkPref, &QCheckBox::toggled, this, [this](bool on) {
        TxtPref->setEnabled(on);
        if (!on)
            TxtPref->clear();
    });
}

bool frmDayBookRpt::FillDayBook()
{
    lib::AppState& s = App::state();
    const VoucherPeriod period{s.intNewId, s.intOldId, s.strSttsId, dtpfrom->date(), dtpto->date()};
    const std::optional<QString> prefix = ChkPref->isChecked() ? std::optional<QString>(TxtPref->text()) : std::nullopt;
    JVRun run;
    if (!Replace(QStringLiteral("(Into Temp)"), [&](std::int64_t oldKey) {
            return WriteJVRun(s.cnDataWork, oldKey, [&](const JVSink& sink) {
                run = BuildDayBook(lib::ReportYear(), s.cnMaster, period, prefix, sink);
            });
        }))
        return false;
    if (run.rows == 0) {
        ui::MsgBox(QStringLiteral("No record found"), ui::vbInformation, QStringLiteral("Information"));
        return false;
    }
    for (std::int64_t id : run.withoutLines)
        ui::MsgBox(QStringLiteral("Missing records in File2 of ") + QString::number(id), ui::vbInformation,
                   QStringLiteral("Information"));
    return true;
}

std::optional<report::Request> frmDayBookRpt::ReportRequest()
{
    report::Request rq = RunRequest(QStringLiteral("RptDayBook"), QStringLiteral("TempId"));
    rq.formulas.Set(QStringLiteral("RptTitle"), PeriodTitle(QStringLiteral("Day Book  ")));
    return rq;
}

} // namespace books
