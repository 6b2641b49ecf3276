#pragma once
// "Summary Report": the summary register of the window's document type; with intRetailSum 1
// the cash submission report over a range of document numbers (of one prefix when one is
// typed), with intCashInvoice 1 the cash invoice summary. Screen, printer or file.

#include "reports/trade/RegisterWindow.h"

namespace trade {

class RptPhSummary : public RegisterWindow {
    Q_OBJECT
    Q_PROPERTY(int intRetailSum MEMBER intRetailSum)
    Q_PROPERTY(int intCashInvoice MEMBER intCashInvoice)
public:
    explicit RptPhSummary(QWidget* parent = nullptr);
    int intRetailSum = 0;
    int intCashInvoice = 0;

    QLineEdit* txtPrefix;
    QLineEdit* TxtFrom;
    QLineEdit* TxtTo;

    // Shows the number range only in the cash submission mode set before it runs.
    Q_INVOKABLE void Form_Load();
    SummaryChoice Choice() const;

protected:
    bool OwnChecks() override;
    report::Request Register() override;

private:
    bool RangeValid(QLineEdit* focusTo);
    QWidget* range_;
};

} // namespace trade
