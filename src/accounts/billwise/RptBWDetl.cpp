/*
 * Sets up the window for one party's outstanding bills, checks its two dates before a run, and
 * narrows the report to the current NewId and OldId, the chosen account and the as-on date.
 */
#include "accounts/billwise/RptBWDetl.h"

#include "lib/AppState.h"

#include <QDateEdit>

namespace billwise {

RptBWDetl::RptBWDetl(QWidget* parent) : BillWiseReportFrame(Choice::Parties, true, parent)
{
    setObjectName(QStringLiteral("RptBWDetl"));
    setWindowTitle(QStringLiteral("Bill Wise Outstanding Detail Report"));
    SetStartGeometry(2500, 1000, 6015, 4275);
}

void RptBWDetl::Form_Load()
{
    LoadFrame(false);
}

lib::Result<> RptBWDetl::CheckRun()
{
    return DetailDatesValid(DTPFrDt->date(), DTPToDt->date());
}

void RptBWDetl::AddToRequest(report::Request& rq)
{
    const lib::AppState& s = App::state();
    const QDate asOn = DTPToDt->date();
    // The lower date is left null, so the filter is given only the as-on date as a limit; the
    // template receives the same date as a parameter.
    rq.filter.Where(QStringLiteral("NewId"), report::Op::Equal, int(s.intNewId))
        .Where(QStringLiteral("OldId"), report::Op::Equal, int(s.intOldId))
        .Where(QStringLiteral("ActId"), report::Op::Equal, ChosenId())
        .Dates(QStringLiteral("DocDate"), QDate(), asOn);
    rq.params.insert(QStringLiteral("AsOn"), asOn);
}

} // namespace billwise
