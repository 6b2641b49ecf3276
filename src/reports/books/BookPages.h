#pragma once
// The printed forms of a book run: the text page for the dot-matrix printer (the ledger's,
// which the bank book shares, and the cash book's with its daily or monthly balances) and
// the pages the cash and bank books draw on a printer. Every row of a run is on page 1, so a
// run prints as one page of any length, page 1 of 1; a start page above 1 prints nothing.

#include "reports/books/BookRuns.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

class QPrinter;

namespace books {

// What the heading of a printed run names.
struct PageTitle {
    QString title;   // "  Ledger of Cash Account", "  Bank Ledger of ..."
    QDate from, to;
};

// The lines of the ledger's text page (also the bank book's), from the start page.
QStringList LedgerTextLines(const std::vector<BookRow>& rows, const PageTitle& t, int startPage);
// The lines of the cash book's text page, from the start page.
QStringList CashTextLines(const std::vector<BookRow>& rows, const PageTitle& t, bool daily, int startPage);

// The drawn pages of the cash book and the bank book on the printer (begun here, ended
// here). title as the drawn heading shows it ("       Bank Ledger of ..."). False when the
// printer could not be painted on.
bool DrawBankPages(QPrinter& printer, const std::vector<BookRow>& rows, const PageTitle& t, int startPage);
bool DrawCashPages(QPrinter& printer, const std::vector<BookRow>& rows, const PageTitle& t, bool daily,
                   int startPage);

} // namespace books
