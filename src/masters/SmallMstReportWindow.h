#pragma once
// The report windows of the small masters (RptTermMst, RptLocMst): the report window of the
// library printing the master list the window names.

#include "lib/ReportOutputWindow.h"

namespace masters {

class SmallMstReportWindow : public lib::ReportOutputWindow {
    Q_OBJECT
public:
    explicit SmallMstReportWindow(QWidget* parent = nullptr) : lib::ReportOutputWindow(parent) {}

protected:
    // The template to print ("" when the window has none to print).
    virtual QString ReportName() const = 0;

    std::optional<report::Request> ReportRequest() override;
};

} // namespace masters
