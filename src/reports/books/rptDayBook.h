#pragma once
// "Day Book" of the traditional kind: one day's summaries of the sales and purchase accounts,
// the day's other voucher headers and lines, and the cash balance before and after the day,
// written into DayBook under the window's run key and printed through RptDayBook2.

#include "reports/books/RegisterWindow.h"

class QLabel;
class QProgressBar;

namespace books {

class rptDayBook : public RegisterWindow {
    Q_OBJECT
public:
    explicit rptDayBook(QWidget* parent = nullptr);

    QDateEdit*& dtpDate = dtpfrom;
    QPushButton*& cmdCancel = cmdClose;
    QProgressBar* PrgBar1;
    QLabel* PicPrg;

    // Builds the run of the chosen day into DayBook; false when the build failed.
    bool PopTempTbl();

protected:
    bool BuildRun() override { return PopTempTbl(); }
    std::optional<report::Request> ReportRequest() override;
};

} // namespace books
