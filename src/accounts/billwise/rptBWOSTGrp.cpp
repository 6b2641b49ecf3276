/*
 * Reports the bills of an account group as they stand on one date. The frame is opened for groups,
 * so the chosen id is a group and not a single party. Fill turns the options into criteria, and
 * AccountTitle words the heading from the same side buttons, so the two must be changed together.
 */
#include "accounts/billwise/rptBWOSTGrp.h"

#include "lib/AppState.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

namespace billwise {

rptBWOSTGrp::rptBWOSTGrp(QWidget* parent) : BillWiseReportFrame(Choice::Groups, true, parent)
{
    setObjectName(QStringLiteral("rptBWOSTGrp"));
    setWindowTitle(QStringLiteral("Bill Wise Outstanding Group"));
    SetStartGeometry(2500, 1000, 6015, 5505);
    QGroupBox* frame2 = OptionBox("Frame2", QStringLiteral("Recievables or payables"),
                                  {{&optRec, "optRec", "Receivable"},
                                   {&optPay, "optPay", "Payable"},
                                   {&OptRecPay, "OptRecPay", "Both"}});
    QGroupBox* frame3 = OptionBox("Frame3", QStringLiteral("Document options"),
                                  {{&optSalPur, "optSalPur", "Sales / Purchase bills"},
                                   {&optAll, "optAll", "All documents"}});
    // Starts with the widest choice, both sides and all documents.
    OptRecPay->setChecked(true);
    optAll->setChecked(true);
    auto* options = new QHBoxLayout;
    options->addWidget(frame2);
    options->addWidget(frame3);
    Criteria()->addLayout(options);
}

void rptBWOSTGrp::Form_Load()
{
    LoadFrame(true);
}

std::optional<WorkFill> rptBWOSTGrp::Fill()
{
    lib::AppState& s = App::state();
    // Has to stay ahead of GroupBills, which works on the same year and master connections.
    UpdAgGrpId(s.cnYear, s.cnMaster, s.intNewId);
    GroupCriteria c;
    c.newId = s.intNewId;
    c.oldId = s.intOldId;
    c.locId = s.intLocId;
    c.grpId = ChosenId();
    // Both is what remains when neither single side is checked; AccountTitle tests in the same
    // order.
    c.sides = optRec->isChecked() ? Sides::Receivable : optPay->isChecked() ? Sides::Payable : Sides::Both;
    c.salesPurchaseOnly = optSalPur->isChecked();
    // Only the frame's end date is used, as the day the bills are seen from.
    c.asOn = DTPToDt->date();
    return GroupBills(s.cnYear, s.cnMaster, s.cnDatSet, c);
}

// For a group named Traders, the heading is "Bills receivable of Traders", "Bills payable of
// Traders" or, for both sides, "Bills of Traders".
QString rptBWOSTGrp::AccountTitle() const
{
    const QString name = cmbActName->currentText();
    if (optRec->isChecked())
        return QStringLiteral("Bills receivable of ") + name;
    if (optPay->isChecked())
        return QStringLiteral("Bills payable of ") + name;
    return QStringLiteral("Bills of ") + name;
}

} // namespace billwise
