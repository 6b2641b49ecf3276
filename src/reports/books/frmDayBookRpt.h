#pragma once
// "Day Book": every voucher of a period, or of one prefix ("Filter on Prefix"), with its
// lines, copied into JVTempReg under the window's run key and printed through RptDayBook.

#include "reports/books/RegisterWindow.h"

class QCheckBox;

namespace books {

class frmDayBookRpt : public RegisterWindow {
    Q_OBJECT
public:
    explicit frmDayBookRpt(QWidget* parent = nullptr);

    QCheckBox* ChkPref;
    QLineEdit* TxtPref;

    // Fills JVTempReg for the period; false when nothing was written ("No record found") or
    // the build failed.
    bool FillDayBook();

protected:
    bool BuildRun() override { return FillDayBook(); }
    std::optional<report::Request> ReportRequest() override;
};

} // namespace books
