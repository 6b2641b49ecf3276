/*
 * Builds and prints a day book: the period's vouchers, optionally narrowed by a prefix, are
 * written into JVTempReg and read back through RptDayBook. FillDayBook starts the fill and reports
 * vouchers without lines, ReportRequest describes the run to the report, and WindowWritten reports
 * further such vouchers as later parts are written. The fill and the count of vouchers already
 * told link these steps.
 */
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
    // Disabled to match the box, which starts unticked; toggled fires only when the tick changes.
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
    // No value means no filter. A ticked box with nothing typed still hands over a prefix, an
    // empty one, which JVRunFill receives as something other than none.
    const std::optional<QString> prefix = ChkPref->isChecked() ? std::optional<QString>(TxtPref->text()) : std::nullopt;
    std::shared_ptr<JVRunFill> fill;
    if (!ReplaceByFill(QStringLiteral("(Into Temp)"), [&](std::vector<std::int64_t> oldKeys) {
            fill = std::make_shared<JVRunFill>(lib::ReportYear(), s.cnMaster, s.cnDataWork, period, prefix,
                                               std::move(oldKeys));
            return fill;
        }))
        return false;
    jvFill_ = fill;
    // Counts the entries of withoutLines already told, so it must go back to 0 with each new fill
    // or the first vouchers of the new run would be passed over.
    toldMissing_ = 0;
    if (fill->Run().rows == 0) {
        ui::MsgBox(QStringLiteral("No record found"), ui::vbInformation, QStringLiteral("Information"));
        return false;
    }
    TellMissingLines();
    return true;
}

void frmDayBookRpt::TellMissingLines()
{
    // Holding the shared pointer for the whole loop keeps the fill alive while a box is open.
    const std::shared_ptr<JVRunFill> fill = jvFill_.lock();
    if (!fill)
        return;
    // Counted before each box: a window written while a box is open tells only its own.
    while (toldMissing_ < fill->Run().withoutLines.size()) {
        // With two entries told the counter is 2; if a later window brings a third, the next call
        // starts at index 2 and tells that one alone.
        const std::int64_t id = fill->Run().withoutLines[toldMissing_++];
        ui::MsgBox(QStringLiteral("Missing records in File2 of ") + QString::number(id), ui::vbInformation,
                   QStringLiteral("Information"));
    }
}

void frmDayBookRpt::WindowWritten()
{
    TellMissingLines();
}

std::optional<report::Request> frmDayBookRpt::ReportRequest()
{
    report::Request rq = RunRequest(QStringLiteral("RptDayBook"), QStringLiteral("TempId"));
    rq.formulas.Set(QStringLiteral("RptTitle"), PeriodTitle(QStringLiteral("Day Book  ")));
    // The vouchers' SrNo grows with the run.
    if (RunGrowing())
        rq.growing = report::GrowingRun{QStringLiteral("SrNo"), MoreOfRun(QStringLiteral("(Into Temp)"))};
    return rq;
}

} // namespace books
