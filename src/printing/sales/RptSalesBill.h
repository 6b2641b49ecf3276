#pragma once
// "Report View": the print dialog of one standard delivery challan, shown by the challan
// windows as "Delivery Challan Report". They hand over intDocId (10), lngPrnTrnId (the
// challan's SPId) and strAmtInWords. Screen, File and Printer with "Window Mode" run the
// company's report template of the document type (PrnFrmt mode 1, its name matched without
// case; the program's RPTDCOSKERV and RPTDC3PART templates are written into the reports folder
// when missing) on the challan's rows with the company's name and address and the heading
// "Delivery Challan"; Printer with "Text Mode" prints the text layout whose code the company's
// PrnFrmt mode-2 row holds. The dialog stays open after Ok; Close or Escape closes it.

#include "printing/sales/RptSales.h"

namespace printing {

class RptSalesBill : public lib::ReportOutputWindow {
    Q_OBJECT
    Q_PROPERTY(int intDocId MEMBER intDocId)
    Q_PROPERTY(int lngPrnTrnId MEMBER lngPrnTrnId)
    Q_PROPERTY(QString strAmtInWords MEMBER strAmtInWords)
public:
    explicit RptSalesBill(QWidget* parent = nullptr);

    int intDocId = 10;
    int lngPrnTrnId = 0;
    QString strAmtInWords;

    QRadioButton* optTextMode;
    QRadioButton* optWinMode;

    Q_INVOKABLE void Form_Load();

    // The caption of the document type ("Delivery Challan Report" for 10; "" keeps the caller's).
    static QString CaptionOf(int docId);
    // The text layouts by code, as RptSales::TextLayouts gives the bill's.
    using TextLayout = RptSales::TextLayout;
    static const std::vector<TextLayout>& TextLayouts();
    // The templates the program ships for the challan.
    static QStringList ShippedTemplateNames();

protected:
    void showEvent(QShowEvent* event) override;
    void PrepareRun() override;
    std::optional<report::Request> ReportRequest() override;
    std::optional<bool> PrintOtherwise() override;
    QString FailureLabel() const override;
    bool NamesMissingTemplate() const override { return true; }
};

} // namespace printing
