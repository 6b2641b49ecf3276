/*
 * Sets up the criteria window for a one-day book, builds the run for that day and describes the
 * report that prints it. The constructor renames and relabels controls the base window already
 * has, and adds a progress label and bar that stay hidden except during a build. PopTempTbl,
 * reached through BuildRun, computes the day's run from the year's data and then hands it to the
 * work database inside Replace. ReportRequest filters the template on runKey_, so it describes
 * whichever run that key names when it is called.
 */
#include "reports/books/rptDayBook.h"

#include "reports/books/RegisterRuns.h"
#include "lib/AppState.h"
#include "lib/ReportConnections.h"

#include <QCoreApplication>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace books {

rptDayBook::rptDayBook(QWidget* parent)
    : RegisterWindow(QStringLiteral("rptDayBook"), QStringLiteral("Day Book"), Start::DefaultDay, parent, "dtpDate")
{
    SetStartGeometry(2000, 1500, 5955, 3045);
    KeepRunsIn(QStringLiteral("DayBook"), QStringLiteral("DBId"));
    SetFailureLabel(QStringLiteral("(Ok click)"));
    fraOutPut->setTitle(QStringLiteral("Out Put"));
    const std::pair<QRadioButton*, const char*> options[] = {
        {optScreen, "Screen"}, {optPrinter, "Printer"}, {optFile, "File"}};
    for (const auto& [option, name] : options) {
        // "Screen" gives the object name optScreen and the label "&Screen", whose ampersand makes
        // S the keyboard shortcut.
        option->setObjectName(QStringLiteral("opt") + QString::fromLatin1(name));
        option->setText(QStringLiteral("&") + QString::fromLatin1(name));
    }
    txtFileName->setObjectName(QStringLiteral("txtFileName"));
    cmdClose->setObjectName(QStringLiteral("cmdCancel"));
    cmdClose->setText(QStringLiteral("&Cancel"));
    PicPrg = new QLabel(this);
    PicPrg->setObjectName(QStringLiteral("PicPrg"));
    PrgBar1 = new QProgressBar(this);
    PrgBar1->setObjectName(QStringLiteral("PrgBar1"));
    Criteria()->addWidget(PicPrg);
    Criteria()->addWidget(PrgBar1);
    PicPrg->hide();
    PrgBar1->hide();
}

bool rptDayBook::PopTempTbl()
{
    lib::AppState& s = App::state();
    const QDate day = dtpDate->date();
    PrgBar1->setValue(0);
    PrgBar1->show();
    PicPrg->show();
    // Each stage shows itself before its rows are handled, and the window keeps painting.
    const StageProgress progress = [this](int stage, int rows) {
        PicPrg->setText(QStringLiteral(" Stage %1 of 3 ...").arg(stage));
        // A range of 0 to 0 would turn the bar into a busy indicator, so a stage without rows
        // still gets a maximum of 1.
        PrgBar1->setRange(0, std::max(rows, 1));
        PrgBar1->setValue(0);
        // User input stays queued while the window repaints, so a click cannot start a second
        // build in the middle of this one.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    const bool built = Replace(QStringLiteral("(PopTempTbl)"), [&](std::int64_t oldKey) {
        // The whole run is computed before WriteDayBookRun is called with it and the old key.
        const DayBookRun run = BuildTraditionalDayBook(lib::ReportYear(), s.cnMaster, s.intNewId, s.intOldId, day,
                                                       progress);
        PrgBar1->setValue(PrgBar1->maximum());
        return WriteDayBookRun(s.cnDataWork, oldKey, run);
    });
    PrgBar1->hide();
    PicPrg->hide();
    return built;
}

std::optional<report::Request> rptDayBook::ReportRequest()
{
    const lib::AppState& s = App::state();
    report::Request rq = Template(QStringLiteral("RptDayBook2"));
    rq.filter.Where(QStringLiteral("DBId"), report::Op::Equal, runKey_);
    rq.formulas.Set(QStringLiteral("CompName"), s.strCompName)
        .Set(QStringLiteral("CompAdd1"), s.strCompAdd1)
        .Set(QStringLiteral("CompAdd2"), s.strCompAdd2)
        .Set(QStringLiteral("CompCity"), s.strCompCity)
        .Set(QStringLiteral("CompPin"), s.strCompPin)
        .Set(QStringLiteral("CompPhone1"), s.strCompPhone)
        .Set(QStringLiteral("DateRange"), dtpDate->date().toString(QStringLiteral("dd-MM-yyyy")));
    return rq;
}

} // namespace books
