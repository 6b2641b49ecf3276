/*
 * Ties the shared book window to accounts of group type "BANK" and supplies the run's outputs: the
 * on-screen list, the text lines and the drawn pages. Each output reads the account name and the
 * two dates from the window's controls at the moment it is called, then passes them to the list
 * form or to a shared layout routine.
 */
#include "reports/books/rptLedgerBank.h"

#include "reports/books/frmLedger.h"
#include "platform/ui/Tag.h"
#include "shell/frame/FormRegistry.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QTreeWidget>

namespace books {

rptLedgerBank::rptLedgerBank(QWidget* parent) : BookWindow(Book::Bank, lib::AccountSource::OfGroupType("BANK"), parent)
{
    setObjectName(QStringLiteral("rptLedgerBank"));
    setWindowTitle(QStringLiteral("Bank Ledger"));
    SetStartGeometry(2500, 1000, 6015, 4770);
}

QString rptLedgerBank::Heading() const
{
    return QStringLiteral("  Bank Ledger of ") + cmbActName->currentText() + QStringLiteral("  From : ") +
           DTPFrDt->date().toString(QStringLiteral("dd-MM-yyyy")) + QStringLiteral("  To : ") +
           DTPToDt->date().toString(QStringLiteral("dd-MM-yyyy"));
}

void rptLedgerBank::ShowOnScreen()
{
    auto* list = qobject_cast<frmLedger*>(
        shell::FormRegistry::global().Open(shell::OpenRequest(QStringLiteral("frmLedger")).member("intDocId", 2)));
    // A null here means that no form was opened or that it is not a frmLedger; nothing is shown
    // then.
    if (!list)
        return;
    // The mode, headings and tag are set before FillLedgerList, which comes last so that it runs
    // on a fully prepared form.
    list->intDocId = 2;
    list->lblHdng->setText(Heading());
    list->lblHdng2->clear();
    ui::SetTag(list->lvwLedger, Heading() + QStringLiteral("~"));
    list->FillLedgerList();
}

QStringList rptLedgerBank::PrintLedgerT(const std::vector<BookRow>& rows, int startPage) const
{
    return LedgerTextLines(rows, {QStringLiteral("  Bank Ledger of ") + cmbActName->currentText(), DTPFrDt->date(),
                                  DTPToDt->date()},
                           startPage);
}

std::optional<bool> rptLedgerBank::PrintLedgerW(QPrinter& printer, const std::vector<BookRow>& rows, int startPage)
{
    return DrawBankPages(printer, rows,
                         {QStringLiteral("       Bank Ledger of ") + cmbActName->currentText(), DTPFrDt->date(),
                          DTPToDt->date()},
                         startPage);
}

} // namespace books
