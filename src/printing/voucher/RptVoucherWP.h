#pragma once
// The print dialog of the seven vouchers ("Report View", captioned by the voucher kind). The
// voucher window hands over intDocId, lngPrnTrnId and strAmtInWords (and blnChqPrn for the
// cheque). Screen, Printer and File run the company's report template of the kind (PrnFrmt
// mode 1; the program's voucher templates are written into the reports folder when missing)
// on the voucher's rows; Printer with "Text Mode" prints the text pages of the kind's text
// format (PrnFrmt mode 2: "8" and "55" the 8x6 pages, "9" the 5x6 ones, any other code
// nothing, none refused). The dialog stays open after Ok; Close or Escape closes it.

#include "lib/ReportOutputWindow.h"

#include <cstdint>

class QGroupBox;

namespace printing {

class RptVoucherWP : public lib::ReportOutputWindow {
    Q_OBJECT
    Q_PROPERTY(int intDocId MEMBER intDocId)
    Q_PROPERTY(int lngPrnTrnId MEMBER lngPrnTrnId)
    Q_PROPERTY(QString strAmtInWords MEMBER strAmtInWords)
    Q_PROPERTY(bool blnChqPrn MEMBER blnChqPrn)
public:
    explicit RptVoucherWP(QWidget* parent = nullptr);

    int intDocId = 0;
    int lngPrnTrnId = 0;
    QString strAmtInWords;
    bool blnChqPrn = false;

    QRadioButton* optWinMode;
    QRadioButton* optTextMode;

    Q_INVOKABLE void Form_Load();
    // The text page file the last text-mode Ok wrote ("" when none).
    QString LastTextFile() const { return lastText_; }

    // The voucher templates the program ships, by base name.
    static QStringList ShippedTemplates();

protected:
    void PrepareRun() override;
    std::optional<report::Request> ReportRequest() override;
    std::optional<bool> PrintOtherwise() override;
    QString FailureLabel() const override;
    bool NamesMissingTemplate() const override { return true; }
    void showEvent(QShowEvent* event) override;

private:
    QString lastText_;
};

} // namespace printing
