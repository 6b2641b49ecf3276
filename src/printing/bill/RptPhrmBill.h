#pragma once
// "Report View": the print dialog of a pharma document. The caller hands over the document
// (PrintHandOver: lngPrnTrnId, intDocId, strAmtInWords) and, the sales invoice, sets the party,
// date and net. Ok prints it to the screen, a file or the printer through the company's report
// template of the document type (PrnFrmt, mode 1: "RptPhrmSalBil01.rpt" is
// reports/RptPhrmSalBil01.rpt.json; the program's templates are written there when missing),
// or, with "&Printer" and "Text Mode", through the text layout of the company's print-format
// code of the type (PrnFrmt, mode 2, compared exactly). The dialog stays open after Ok;
// "&Close" or Escape closes it.

#include "lib/ReportOutputWindow.h"

#include <QDate>
#include <cstdint>

class QRadioButton;

namespace printing {

class RptPhrmBill : public lib::ReportOutputWindow {
    Q_OBJECT
    Q_PROPERTY(int lngPartyId MEMBER lngPartyId)
    Q_PROPERTY(QDate dtDocDate1 MEMBER dtDocDate1)
    Q_PROPERTY(double dblBilAmt MEMBER dblBilAmt)
public:
    explicit RptPhrmBill(QWidget* parent = nullptr);

    int lngPartyId = 0;
    QDate dtDocDate1;
    double dblBilAmt = 0;

    QRadioButton* optWinMode;
    QRadioButton* optTextMode;

    // Prints the handed-over document with the options chosen; false after its box.
    Q_INVOKABLE bool cmdOk_Click() { return lib::ReportOutputWindow::cmdOk_Click(); }

    // The report templates the program ships for the pharma documents (base names).
    static QStringList ShippedTemplates();

protected:
    void PrepareRun() override;
    std::optional<report::Request> ReportRequest() override;
    std::optional<bool> PrintOtherwise() override;
    QString FailureLabel() const override;
};

} // namespace printing
