#pragma once
// "Day Book": every voucher of a period, or of one prefix ("Filter on Prefix"), with its
// lines, copied into JVTempReg under the window's run key and printed through RptDayBook. On
// the screen the run's first window is written before the report shows, the rest as the
// report reads on (books::JVRunFill).

#include "reports/books/RegisterWindow.h"

#include <cstddef>
#include <memory>

class QCheckBox;

namespace books {

class JVRunFill;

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
    void WindowWritten() override;

private:
    // "Missing records in File2 of " and the voucher, for each voucher without lines of the
    // run not told yet.
    void TellMissingLines();

    std::weak_ptr<JVRunFill> jvFill_;
    std::size_t toldMissing_ = 0;
};

} // namespace books
