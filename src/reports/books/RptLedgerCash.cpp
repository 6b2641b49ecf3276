/*
 * Sets up the cash ledger window and hands its rows on to a list, to text lines or to drawn pages.
 * The one choice it adds, daily or monthly balances, is read through Daily() and decides both the
 * title and the way the rows are laid out in the text and drawn forms. The screen list is opened
 * by name and fills itself.
 */
#include "reports/books/RptLedgerCash.h"

#include "reports/books/frmLedgerCash.h"
#include "shell/frame/FormRegistry.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

namespace books {

RptLedgerCash::RptLedgerCash(QWidget* parent) : BookWindow(Book::Cash, lib::AccountSource::OfGroupType("CASH"), parent)
{
    setObjectName(QStringLiteral("RptLedgerCash"));
    setWindowTitle(QStringLiteral("Cash Ledger"));
    SetStartGeometry(2500, 1000, 6015, 5055);
    auto* frame2 = new QGroupBox(QStringLiteral("Balances"), this);
    frame2->setObjectName(QStringLiteral("Frame2"));
    optBal0 = new QRadioButton(QStringLiteral("&Daily"), frame2);
    optBal0->setObjectName(QStringLiteral("optBal0"));
    optBal1 = new QRadioButton(QStringLiteral("&Monthly"), frame2);
    optBal1->setObjectName(QStringLiteral("optBal1"));
    auto* row = new QHBoxLayout(frame2);
    row->addWidget(optBal0);
    row->addWidget(optBal1);
    // One of the two buttons has to start checked: Daily() looks at optBal0 alone and takes
    // everything else as monthly.
    optBal1->setChecked(true);
    lib::DestinationWindow::Criteria()->addWidget(frame2);
}

bool RptLedgerCash::Daily() const
{
    return optBal0->isChecked();
}

// The lead is the blanks put before the title, two for text and seven for drawn pages. With
// "&Daily" chosen and an account named Cash, the text title is "  Daily Cash Ledger of Cash".
PageTitle RptLedgerCash::Title(const char* lead) const
{
    return {QString::fromLatin1(lead) + (Daily() ? QStringLiteral("Daily") : QStringLiteral("Monthly")) +
                QStringLiteral(" Cash Ledger of ") + cmbActName->currentText(),
            DTPFrDt->date(), DTPToDt->date()};
}

void RptLedgerCash::ShowOnScreen()
{
    auto* list = qobject_cast<frmLedgerCash*>(shell::FormRegistry::global().Open(shell::OpenRequest(QStringLiteral("frmLedgerCash"))));
    if (list)
        list->PopListView();
}

QStringList RptLedgerCash::PrintLedgerT(const std::vector<BookRow>& rows, int startPage) const
{
    return CashTextLines(rows, Title("  "), Daily(), startPage);
}

std::optional<bool> RptLedgerCash::PrintLedgerW(QPrinter& printer, const std::vector<BookRow>& rows, int startPage)
{
    return DrawCashPages(printer, rows, Title("       "), Daily(), startPage);
}

} // namespace books
