#pragma once
// "Bank Ledger": the bank book of a bank account for a period. Screen shows it in
// "frmLedger" (handed intDocId 2); the printer takes the text page BnkLedger.txt (Text
// Mode, the ledger's layout) or drawn pages (Window Mode); a file takes the text page.

#include "reports/books/BookWindow.h"

namespace books {

class rptLedgerBank : public BookWindow {
    Q_OBJECT
public:
    explicit rptLedgerBank(QWidget* parent = nullptr);

    // "  Bank Ledger of " & account & "  From : " & from & "  To : " & to.
    QString Heading() const;

protected:
    void ShowOnScreen() override;
    QStringList TextLines(const std::vector<BookRow>& rows, int startPage) const override
    {
        return PrintLedgerT(rows, startPage);
    }
    QString PageFileName() const override { return QStringLiteral("BnkLedger.txt"); }
    std::optional<bool> DrawPages(QPrinter& printer, const std::vector<BookRow>& rows, int startPage) override
    {
        return PrintLedgerW(printer, rows, startPage);
    }
    // The text layout (Text Mode and File) and the printer layout (Window Mode) of the run.
    QStringList PrintLedgerT(const std::vector<BookRow>& rows, int startPage) const;
    std::optional<bool> PrintLedgerW(QPrinter& printer, const std::vector<BookRow>& rows, int startPage);
};

} // namespace books
