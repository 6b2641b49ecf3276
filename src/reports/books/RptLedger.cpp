/*
 * Sets up the ledger window and gives one ledger in three forms: a list on the screen, text lines,
 * or a report request for a shipped template. The account, the dates and the cost centre come from
 * the boxes of the base window, and each form puts its own heading together from them. The
 * template reads the rows filed under lngActLedgId, while the text lines are made from the rows
 * handed in.
 */
#include "reports/books/RptLedger.h"

#include "reports/books/frmLedger.h"
#include "lib/AppState.h"
#include "lib/LibErrors.h"
#include "lib/LibFormState.h"
#include "lib/ReportHeading.h"
#include "platform/db/Connection.h"
#include "platform/report/ShippedTemplates.h"
#include "platform/ui/Tag.h"
#include "shell/frame/FormRegistry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QTreeWidget>

// The shipped templates of the books are compiled into the accounts library.
static void InitBookReportResources()
{
    // Q_INIT_RESOURCE declares a function and must expand outside any namespace, which is why this
    // helper stands before namespace books. ReportRequest calls it before it asks for a template,
    // since resources linked in from a static library may otherwise not be registered.
    Q_INIT_RESOURCE(books_reports);
}

namespace books {

RptLedger::RptLedger(QWidget* parent) : BookWindow(Book::Ledger, lib::AccountSource::Accounts(), parent)
{
    setObjectName(QStringLiteral("RptLedger"));
    setWindowTitle(QStringLiteral("Ledger"));
    SetStartGeometry(2500, 1000, 6015, 5235);
    chkDlyBal = new QCheckBox(QStringLiteral("Only Daily Balances"), frPrMode);
    // The cast is unchecked: frPrMode must already carry a grid layout when this constructor runs.
    // The box takes the grid's third row, across two columns.
    chkDlyBal->setObjectName(QStringLiteral("chkDlyBal"));
    static_cast<QGridLayout*>(frPrMode->layout())->addWidget(chkDlyBal, 2, 0, 1, 2);
}

void RptLedger::ShowBuildFailure(const lib::LibError& err) const
{
    lib::ShowCodedInfoBox(QStringLiteral("(Validating 4th Part) "), err);
}

void RptLedger::ShowOnScreen()
{
    // The address is looked up first and is not essential. If the query fails, its box is shown
    // and the list still opens, with an empty second heading; an account that is not found gives
    // the same empty heading without a box.
    lib::AppState& s = App::state();
    QString address;
    if (auto err = lib::Attempt([&] {
            auto rs = s.cnMaster.OpenRecordset(QStringLiteral("Select MAdd1 || ' ' || MAdd2 || ' ' || MCity || ' ' || "
                                                              "MPhoneO from ActDet where ActId = ?"),
                                               {ChosenId()});
            if (!rs.EOF_())
                address = rs[0].toString();
        }))
        lib::ShowCodedInfoBox(QStringLiteral("(Printing) "), *err);
    auto* list = qobject_cast<frmLedger*>(
        shell::FormRegistry::global().Open(shell::OpenRequest(QStringLiteral("frmLedger")).member("intDocId", 1)));
    if (!list)
        return;
    list->intDocId = 1;
    // Without a cost centre box the heading ends after "Cost Centre: ". The dates are written with
    // month numbers here, so 5 March 2024 reads 05-03-2024.
    list->lblHdng->setText(QStringLiteral("  Ledger of ") + cmbActName->currentText() + QStringLiteral("  From : ") +
                           DTPFrDt->date().toString(QStringLiteral("dd-MM-yyyy")) + QStringLiteral("  To : ") +
                           DTPToDt->date().toString(QStringLiteral("dd-MM-yyyy")) + QStringLiteral(". Cost Centre: ") +
                           (cboCost ? cboCost->currentText() : QString()));
    list->lblHdng2->setText(QStringLiteral("  ") + address);
    // The tag joins both headings and closes them with "~", so it has to be set after both labels
    // have their text.
    ui::SetTag(list->lvwLedger, list->lblHdng->text() + QStringLiteral(" ") + list->lblHdng2->text() + QStringLiteral("~"));
    list->FillLedgerList();
}

QStringList RptLedger::PrintLedgerText(const std::vector<BookRow>& rows, int startPage) const
{
    return LedgerTextLines(rows, {QStringLiteral("  Ledger of ") + cmbActName->currentText(), DTPFrDt->date(), DTPToDt->date()},
                           startPage);
}

std::optional<report::Request> RptLedger::ReportRequest()
{
    InitBookReportResources();
    lib::SetCrWindow(ReportControl());
    // The check box picks the template only; the formulas and the filter below are the same for
    // both.
    report::Request rq = report::ShippedRequest(QStringLiteral(":/accounts/books"),
                                                chkDlyBal->isChecked() ? QStringLiteral("rptLedgDlyBal")
                                                                       : QStringLiteral("rptLedger"));
    rq.formulas = lib::CompanyHeading();
    rq.formulas.Set(QStringLiteral("CompPhone"), lib::CompanyPhones());
    rq.formulas.Set(QStringLiteral("RptTitle"), QStringLiteral("Ledger of ") + cmbActName->currentText() +
                                                    QStringLiteral(" from ") +
                                                    DTPFrDt->date().toString(QStringLiteral("dd-MMM-yyyy")) +
                                                    QStringLiteral(" to ") +
                                                    DTPToDt->date().toString(QStringLiteral("dd-MMM-yyyy")));
    // Limits the template to the rows of this window's run, so lngActLedgId must already hold the
    // run's key when the request is made.
    rq.filter.Where(QStringLiteral("ActLedgId"), report::Op::Equal, lngActLedgId);
    return rq;
}

} // namespace books
