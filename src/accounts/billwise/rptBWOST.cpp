/*
 * Runs three reports on one party's bills from a single window: pending bills, adjusted bills and
 * a payment letter. The report option decides the fill, the template, the text for an empty result
 * and the formulas, so a new option has to be handled in each of those overrides. The letter and
 * the pending list share one fill and differ only in template and formulas.
 */
#include "accounts/billwise/rptBWOST.h"

#include "lib/AppState.h"
#include "lib/LibFun01.h"
#include "platform/db/Connection.h"
#include "platform/ui/Form.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace billwise {

rptBWOST::rptBWOST(QWidget* parent) : BillWiseReportFrame(Choice::Accounts, false, parent)
{
    setObjectName(QStringLiteral("rptBWOST"));
    setWindowTitle(QStringLiteral("Bill Wise Outstanding"));
    SetStartGeometry(2500, 1000, 6435, 6000);

    QGroupBox* frmRpt = OptionBox("frmRpt", QStringLiteral("Report options"),
                                  {{&optPend, "optPend", "P&ending bills."},
                                   {&optAdj, "optAdj", "&Adjusted bills"},
                                   {&optPendLet, "optPendLet", "P&ending bills with letter"}});
    QGroupBox* frame2 = OptionBox("Frame2", QStringLiteral("Bills options"),
                                  {{&optAll, "optAll", "Show all documents"},
                                   {&optSal, "optSal", "Sales bills only"},
                                   {&optPur, "optPur", "Purchase bills only"}});
    chkInt = new QCheckBox(QStringLiteral("Calculate interest by rate"), this);
    chkInt->setObjectName(QStringLiteral("chkInt"));
    txtIntRate = new QLineEdit(this);
    txtIntRate->setObjectName(QStringLiteral("txtIntRate"));
    txtIntRate->setMaximumWidth(ui::TwipsToPixels(900));
    // One button of each group starts checked. The overrides lean on this by testing for the other
    // options and treating the rest as the default.
    optPend->setChecked(true);
    optAll->setChecked(true);

    auto* options = new QHBoxLayout;
    options->addWidget(frmRpt);
    options->addWidget(frame2);
    Criteria()->addLayout(options);
    auto* interest = new QHBoxLayout;
    interest->addWidget(chkInt);
    interest->addWidget(txtIntRate);
    interest->addStretch();
    Criteria()->addLayout(interest);
}

void rptBWOST::Form_Load()
{
    LoadFrame(true);
}

lib::Result<> rptBWOST::CheckRun()
{
    // The check gets both the tick and the rate text, so it can judge the rate in the light of
    // whether interest is asked for.
    return ChkIntRate(chkInt->isChecked(), txtIntRate->text());
}

// Starts from the party and dates of the frame and adds the bill class and rate. Both fills use
// it, so they run on the same criteria. With neither sales nor purchase checked, the class is All.
PartyCriteria rptBWOST::RunCriteria() const
{
    PartyCriteria c = PartyRun();
    c.bills = optSal->isChecked() ? BillClass::Sales : optPur->isChecked() ? BillClass::Purchase : BillClass::All;
    c.rate = db::Val(txtIntRate->text());
    return c;
}

WorkFill rptBWOST::FillPendBills()
{
    lib::AppState& s = App::state();
    return PendingBills(s.cnYear, s.cnDatSet, RunCriteria());
}

WorkFill rptBWOST::ProsRptAd()
{
    lib::AppState& s = App::state();
    return AdjustedBills(s.cnYear, s.cnDatSet, RunCriteria());
}

std::optional<WorkFill> rptBWOST::Fill()
{
    // The letter falls into the pending branch along with the plain list.
    return optAdj->isChecked() ? ProsRptAd() : FillPendBills();
}

QString rptBWOST::TemplateName() const
{
    // Adjusted is tested first, as in Fill, so the template matches the data that was filled.
    if (optAdj->isChecked())
        return QStringLiteral("rptBillWRAdj");
    return optPendLet->isChecked() ? QStringLiteral("rptBillWRLet") : QStringLiteral("rptBillWisRpt");
}

QString rptBWOST::NothingFoundText() const
{
    // Only the adjusted report has its own text; the other two keep the frame's.
    return optAdj->isChecked() ? QStringLiteral("There is no any document.") : BillWiseReportFrame::NothingFoundText();
}

void rptBWOST::AddToRequest(report::Request& rq)
{
    // The lists get the rate as a heading: a typed 12 gives "Int @ 12%". The letter skips this and
    // takes formulas with the address instead, one for each pair LetterAddress returns.
    if (!optPendLet->isChecked()) {
        rq.formulas.Set(QStringLiteral("Interest"), QStringLiteral("Int @ ") + txtIntRate->text().trimmed() +
                                                        QStringLiteral("%"));
        return;
    }
    // The letter: the party's address.
    for (const auto& [formula, text] : LetterAddress(App::state().cnMaster, ChosenId()))
        rq.formulas.Set(formula, text);
}

} // namespace billwise
