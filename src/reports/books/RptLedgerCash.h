#pragma once
// "Cash Ledger": the cash book of a cash account for a period, with the balance closed and
// brought forward at every day ("&Daily") or month ("&Monthly"). Screen shows it in
// "frmLedgerCash"; the printer takes the text page CashLedger.txt (Text Mode) or drawn pages
// (Window Mode); a file takes the text page.

#include "reports/books/BookWindow.h"

namespace books {

class RptLedgerCash : public BookWindow {
    Q_OBJECT
public:
    explicit RptLedgerCash(QWidget* parent = nullptr);

    QRadioButton* optBal0;   // "&Daily"
    QRadioButton* optBal1;   // "&Monthly", chosen when the window opens
    bool Daily() const;

protected:
    void ShowOnScreen() override;
    QStringList TextLines(const std::vector<BookRow>& rows, int startPage) const override
    {
        return PrintLedgerT(rows, startPage);
    }
    QString PageFileName() const override { return QStringLiteral("CashLedger.txt"); }
    std::optional<bool> DrawPages(QPrinter& printer, const std::vector<BookRow>& rows, int startPage) override
    {
        return PrintLedgerW(printer, rows, startPage);
    }
    // The text layout (Text Mode and File) and the printer layout (Window Mode) of the run.
    QStringList PrintLedgerT(const std::vector<BookRow>& rows, int startPage) const;
    std::optional<bool> PrintLedgerW(QPrinter& printer, const std::vector<BookRow>& rows, int startPage);

private:
    PageTitle Title(const char* lead) const;
};

} // namespace books
