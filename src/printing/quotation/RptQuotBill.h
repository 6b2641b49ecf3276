#pragma once
// The print dialog of one quotation ("Quotation Report"). The quotation window hands over
// intDocId (77) and lngPrnTrnId (the quotation's SPId). Screen, File and Printer with "Window
// Mode" run the company's report template of the document type (PrnFrmt mode 1; the
// program's RPTQUOT template, with its terms in the subreport "subRptTerm", is written into
// the reports folder when missing) on the quotation's rows; Printer with "Text Mode (6 X 6)"
// or "Text Mode (8 X 6)" prints the quotation in that text layout. "Text Mode (Stanard)" is
// shown disabled: the standard layout has nothing to print for a quotation. The dialog stays
// open after Ok; Close or Escape closes it.

#include "lib/ReportOutputWindow.h"

#include <QString>
#include <functional>
#include <optional>

namespace printing {

class RptQuotBill : public lib::ReportOutputWindow {
    Q_OBJECT
    Q_PROPERTY(int intDocId MEMBER intDocId)
    Q_PROPERTY(int lngPrnTrnId MEMBER lngPrnTrnId)
public:
    explicit RptQuotBill(QWidget* parent = nullptr);

    int intDocId = 77;
    int lngPrnTrnId = 0;

    QRadioButton* optTextMode;
    QRadioButton* OptText66;
    QRadioButton* OptText86;
    QRadioButton* optWinMode;

    Q_INVOKABLE void Form_Load();

    static QString ShippedTemplateName();   // "RPTQUOT"

protected:
    void PrepareRun() override;
    std::optional<report::Request> ReportRequest() override;
    std::optional<bool> PrintOtherwise() override;
    QString FailureLabel() const override;
    bool NamesMissingTemplate() const override { return true; }
};

} // namespace printing
