/*
 * Prints wholesale and retail bills by patient, or by patient and party, from a window with two
 * choice frames. ChooseKind switches the party frame with the kind of report, Choice turns the
 * controls into a CashCreditChoice, and CashCreditRegister builds the request from that and the
 * open company and year. Names travel as text from the boxes to the filter with no lookup of an id
 * in between, so a misspelt name is not reported but just matches no bill.
 */
#include "reports/trade/CashCreditSales.h"

#include "lib/AppState.h"
#include "lib/ReportHeading.h"
#include "platform/report/ShippedTemplates.h"
#include "platform/ui/MsgBox.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>

namespace trade {

namespace {

QString CC(const char* text)
{
    return QString::fromLatin1(text);
}

// Both boxes accept free text, and NoInsert keeps a typed name from being added to the list.
QComboBox* PatientPartyCombo(QWidget* parent, const char* name)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(CC(name));
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    // A length limit of the box itself: keys past it are refused, Backspace still works.
    combo->lineEdit()->setMaxLength(rptSalCsCrPrhm::kNameLength);
    return combo;
}

// Hands the two new buttons back through the references and takes an existing combo into the
// frame. Having the frame as parent makes the two buttons exclude each other without affecting
// those of the other frame.
QGroupBox* ChoiceFrame(QWidget* parent, const char* caption, const char* name, QRadioButton*& all,
                       QRadioButton*& selected, const char* allName, const char* selectedName, QComboBox* combo)
{
    auto* frame = new QGroupBox(CC(caption), parent);
    frame->setObjectName(CC(name));
    all = new QRadioButton(CC("All"), frame);
    all->setObjectName(CC(allName));
    selected = new QRadioButton(CC("Selected"), frame);
    selected->setObjectName(CC(selectedName));
    combo->setParent(frame);
    auto* row = new QHBoxLayout(frame);
    row->addWidget(all);
    row->addWidget(selected);
    row->addWidget(combo, 1);
    QObject::connect(selected, &QRadioButton::toggled, combo, &QWidget::setEnabled);
    return frame;
}

} // namespace

QString CashCreditTemplate(bool withParty)
{
    return withParty ? CC("RptSalCsCrPnt2.rpt") : CC("RptSalCsCrPnt1.rpt");
}

report::Request CashCreditRegister(const CashCreditChoice& c)
{
    lib::AppState& s = App::state();
    report::Request rq = report::ShippedRequest(CC(kTemplateFolder), CashCreditTemplate(c.withParty));
    rq.filter.Dates(CC("DocDate"), c.period.from, c.period.to);
    rq.filter.Where(CC("NewId"), report::Op::Equal, s.intNewId);
    rq.filter.Where(CC("OldId"), report::Op::Equal, s.intOldId);
    rq.filter.WhereIn(CC("DocId"), {93, 210});
    // A present but empty name still filters, on the empty text; an unset optional is what means
    // all patients.
    if (c.patient)
        rq.filter.Where(CC("PatName"), report::Op::Equal, *c.patient);
    // A party left in the choice has no effect unless withParty is set.
    if (c.withParty && c.party)
        rq.filter.Where(CC("PartyName"), report::Op::Equal, *c.party);
    // Assigned whole before the Set calls, because it would replace values set earlier.
    rq.formulas = lib::CompanyHeading();
    rq.formulas.Set(CC("CompPhone"), s.strCompPhone);
    // For April 2025 this reads "From : 01-04-2025   To : 30-04-2025".
    rq.formulas.Set(CC("DateRange"), CC("From : ") + c.period.from.toString(CC("dd-MM-yyyy")) + CC("   To : ") +
                                        c.period.to.toString(CC("dd-MM-yyyy")));
    return rq;
}

rptSalCsCrPrhm::rptSalCsCrPrhm(QWidget* parent)
    : RegisterWindow("rptSalCsCrPrhm", "Sales Report Cash-Credit", CC("dd/MM/yyyy"), parent)
{
    SetStartGeometry(2500, 300, 5340, 7200);
    auto* kind = new QGroupBox(this);
    kind->setObjectName(CC("fraKind"));
    OptPatient = new QRadioButton(CC("Patient"), kind);
    OptPatient->setObjectName(CC("OptPatient"));
    OptParty = new QRadioButton(CC("Patient And PArty"), kind);
    OptParty->setObjectName(CC("OptParty"));
    auto* kinds = new QHBoxLayout(kind);
    kinds->addWidget(OptPatient);
    kinds->addWidget(OptParty);
    // The combos must exist before the frames, since ChoiceFrame connects and lays out the one it
    // is given.
    CmbPnt = PatientPartyCombo(this, "CmbPnt");
    CmbPrt = PatientPartyCombo(this, "CmbPrt");
    fraPatient = ChoiceFrame(this, "Patient", "fraPatient", OptPntAll, OptPntSelected, "OptPntAll", "OptPntSelected", CmbPnt);
    fraParty = ChoiceFrame(this, "Party", "fraParty", OptPrtAll, OptPrtSelected, "OptPrtAll", "OptPrtSelected", CmbPrt);
    Criteria()->addWidget(kind);
    Criteria()->addWidget(fraPatient);
    Criteria()->addWidget(fraParty);

    lib::AppState& s = App::state();
    // Accounts 13 and 14 and groups of other types are left out. The id goes along as item data,
    // but Choice reads the name.
    auto parties = s.cnMaster.OpenRecordset(
        CC("Select ActId, COALESCE(ActName, '') from ActMst join ActGrpMst on ActGrpMst.ActGrpId = ActMst.ActGrpId "
          "where ActMst.NewId = ? and ActId <> 13 and ActId <> 14 and ActGrpType in ('ASST', 'LIAB', 'EMPY', 'PRTY', "
          "'CASH') order by ActName"),
        {s.intNewId});
    for (; !parties.EOF_(); parties.MoveNext())
        CmbPrt->addItem(parties[1].toString(), qlonglong(parties[0].toInt()));
    auto patients = s.cnYear.OpenRecordset(CC("Select distinct PatName from PatInfo where TRIM(COALESCE(PatName, '')) <> '' "
                                             "order by PatName"));
    for (; !patients.EOF_(); patients.MoveNext())
        CmbPnt->addItem(patients[0].toString());
    CmbPnt->setCurrentIndex(-1);
    CmbPrt->setCurrentIndex(-1);

    // Connected before the first setChecked below, so that call already runs ChooseKind(false) and
    // disables the party frame. Both buttons signal when the kind changes; the test of the flag
    // lets the newly checked one act alone.
    connect(OptPatient, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            ChooseKind(false);
    });
    connect(OptParty, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            ChooseKind(true);
    });
    OptPatient->setChecked(true);
    OptPntAll->setChecked(true);
    // Done by hand: OptPntSelected has not been checked yet, so its signal has not set the box.
    CmbPnt->setEnabled(false);
}

void rptSalCsCrPrhm::ChooseKind(bool withParty)
{
    fraParty->setEnabled(withParty);
    if (withParty) {
        OptPrtAll->setChecked(true);
        // Coming from the patient kind, OptPrtSelected is already unchecked and sends no signal,
        // so the box is disabled here.
        CmbPrt->setEnabled(false);
        return;
    }
    // By patient alone neither party choice stands.
    for (QRadioButton* b : {OptPrtAll, OptPrtSelected}) {
        // Qt does not let the checked button of an exclusive group be unchecked, so exclusivity is
        // lifted for the change and restored after it.
        b->setAutoExclusive(false);
        b->setChecked(false);
        b->setAutoExclusive(true);
    }
}

CashCreditChoice rptSalCsCrPrhm::Choice() const
{
    CashCreditChoice c;
    c.period = ChosenPeriod();
    c.withParty = OptParty->isChecked();
    if (OptPntSelected->isChecked())
        c.patient = CmbPnt->currentText();
    if (c.withParty && OptPrtSelected->isChecked())
        c.party = CmbPrt->currentText();
    return c;
}

bool rptSalCsCrPrhm::PeriodChecks()
{
    lib::AppState& s = App::state();
    // From is held against the year's first day and To against its last; when both are outside,
    // From gets the focus.
    QDateEdit* outside = DTPFrDt->date() < s.dtYrFrDt ? DTPFrDt : DTPToDt->date() > s.dtYrToDt ? DTPToDt : nullptr;
    if (outside) {
        ui::MsgBox(CC("Out of financial year."), ui::vbInformation, CC("Validation Message"));
        outside->setFocus();
        return false;
    }
    // Also catches a From date past the year's end: in a year ending 31/03/2026, From 05/04/2026
    // with To 31/03/2026 passes the test above and fails here. Equal dates pass as a one-day
    // period.
    if (DTPFrDt->date() > DTPToDt->date()) {
        ui::MsgBox(CC("To Date should not be smaller than from date"), ui::vbOKOnly, QString());
        return false;
    }
    return true;
}

report::Request rptSalCsCrPrhm::Register()
{
    return CashCreditRegister(Choice());
}

} // namespace trade
