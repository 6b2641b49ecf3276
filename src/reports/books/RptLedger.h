#pragma once
// "Ledger": an account's ledger for a period, of all cost centres or one. Screen shows it in
// "frmLedger"; the printer takes the text page Ledger.txt (Text Mode) or previews the
// template rptLedger, or rptLedgDlyBal with "Only Daily Balances" (Window Mode); a file
// takes the text page.

#include "reports/books/BookWindow.h"

class QCheckBox;

namespace books {

class RptLedger : public BookWindow {
    Q_OBJECT
public:
    explicit RptLedger(QWidget* parent = nullptr);

    QCheckBox* chkDlyBal;

protected:
    void ShowOnScreen() override;
    QStringList TextLines(const std::vector<BookRow>& rows, int startPage) const override
    {
        return PrintLedgerText(rows, startPage);
    }
    // The ledger's text page from the start page (Ledger.txt, or the file named).
    QStringList PrintLedgerText(const std::vector<BookRow>& rows, int startPage) const;
    QString PageFileName() const override { return QStringLiteral("Ledger.txt"); }
    std::optional<report::Request> ReportRequest() override;
    report::Destination PrinterDestination() const override { return report::Destination::Window; }
    void ShowBuildFailure(const lib::LibError& err) const override;
    QString FailureLabel() const override { return QStringLiteral("(Printing)"); }
};

} // namespace books
