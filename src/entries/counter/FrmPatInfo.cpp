/*
 * Fills the patient dialog and stores what was typed, on one of two paths chosen by intDecide. The
 * caller sets the mode and its id or dates first, then runs Form_Load, which reads those members,
 * and then shows the dialog. Save gathers the boxes through Typed() and hands them either to the
 * queue or to the bill's patient row. The outcome is left in public members for the caller.
 */
#include "entries/counter/FrmPatInfo.h"

#include "entries/document/Patient.h"
#include "entries/document/WindowSteps.h"
#include "lib/AppState.h"
#include "shell/EntryBoxes.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace entries::counter {

using docwin::Step;

namespace {

// The box gets this plus one as its maximum length: a box holding 48 characters still takes one
// more, so a name can reach 49.
constexpr int kNameKeys = 48;

QComboBox* NameBox(QWidget* parent, const char* name)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setEditable(true);
    // Enter would otherwise add the typed name to the drop-down list as a new item.
    box->setInsertPolicy(QComboBox::NoInsert);
    // A name takes keys while it holds 48 characters or fewer.
    box->lineEdit()->setMaxLength(kNameKeys + 1);
    return box;
}

} // namespace

FrmPatInfo::FrmPatInfo(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmPatInfo"));
    setWindowTitle(QStringLiteral("Patient Info"));
    CboPatName = NameBox(this, "CboPatName");
    CboDrName = NameBox(this, "CboDrName");
    TxtAdd1 = shell::TextBox(this, "TxtAdd1", 100);
    TxtAdd2 = shell::TextBox(this, "TxtAdd2", 100);
    TxtAdd3 = shell::TextBox(this, "TxtAdd3", 100);
    TxtCity = shell::TextBox(this, "TxtCity", 30);
    LblSrNoCap = new QLabel(QStringLiteral("CustNo :"), this);
    LblSrNo = new QLabel(this);
    LblSrNo->setObjectName(QStringLiteral("LblSrNo"));
    CmdSave = new QPushButton(QStringLiteral("&Save"), this);
    CmdSave->setObjectName(QStringLiteral("CmdSave"));
    CmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    CmdCancel->setObjectName(QStringLiteral("CmdCancel"));

    auto* grid = new QGridLayout(this);
    int row = 0;
    grid->addWidget(LblSrNoCap, row, 0);
    grid->addWidget(LblSrNo, row++, 1);
    grid->addWidget(new QLabel(QStringLiteral("Patient Name :"), this), row, 0);
    grid->addWidget(CboPatName, row++, 1);
    grid->addWidget(new QLabel(QStringLiteral("Address :"), this), row, 0);
    grid->addWidget(TxtAdd1, row++, 1);
    grid->addWidget(TxtAdd2, row++, 1);
    grid->addWidget(TxtAdd3, row++, 1);
    grid->addWidget(new QLabel(QStringLiteral("City :"), this), row, 0);
    grid->addWidget(TxtCity, row++, 1);
    grid->addWidget(new QLabel(QStringLiteral("Doctor's Name :"), this), row, 0);
    grid->addWidget(CboDrName, row++, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(CmdSave);
    buttons->addWidget(CmdCancel);
    grid->addLayout(buttons, row, 0, 1, 2);
    // Tab order follows the order of creation by default, which would send Tab from the patient's
    // name straight to the doctor's; this chain follows the layout instead.
    setTabOrder(CboPatName, TxtAdd1);
    setTabOrder(TxtAdd1, TxtAdd2);
    setTabOrder(TxtAdd2, TxtAdd3);
    setTabOrder(TxtAdd3, TxtCity);
    setTabOrder(TxtCity, CboDrName);
    setTabOrder(CboDrName, CmdSave);
    setTabOrder(CmdSave, CmdCancel);
    resize(387, 250);   // 5805 x 3750 twips

    connect(CmdSave, &QPushButton::clicked, this, [this] { CmdSave_Click(); });
    connect(CmdCancel, &QPushButton::clicked, this, [this] { CmdCancel_Click(); });
}

void FrmPatInfo::Form_Load()
{
    lib::AppState& s = App::state();
    PatientLists lists;
    Step(QStringLiteral("Populating Combo "), [&] { lists = ReadPatientLists(s.cnYear); }, kCounterStepTitle);
    CboDrName->clear();
    CboDrName->addItems(lists.doctors);
    // Adding items to an empty combo box selects the first one, so index and text are cleared, or
    // the first doctor would look chosen.
    CboDrName->setCurrentIndex(-1);
    CboDrName->setEditText(QString());
    CboPatName->clear();
    CboPatName->addItems(lists.patients);
    CboPatName->setCurrentIndex(-1);
    CboPatName->setEditText(QStringLiteral("Walk In"));
    // The proposed name is selected: a name typed replaces it, Enter keeps it.
    CboPatName->lineEdit()->selectAll();
    const bool counter = intDecide == 1;
    LblSrNo->setVisible(counter);
    LblSrNoCap->setVisible(counter);
    if (counter) {
        Step(QStringLiteral("Generating No. "), [&] {
            // This number is a preview; after a save the label is set again from the number
            // AddCustomer returned.
            LblSrNo->setText(QString::number(NextCustNo(Queue::Work(), CounterDay::Current(counterDate))));
        }, kCounterStepTitle);
        return;
    }
    std::optional<PatientDetails> p;
    Step(QStringLiteral("Displaying "), [&] { p = ReadPatient(s.cnYear, PatSPId); }, kCounterStepTitle);
    // Without a patient row the boxes keep "Walk In" and the empty doctor set above.
    if (!p)
        return;
    CboDrName->setEditText(p->doctor);
    CboPatName->setEditText(p->patient);
    // Setting the text dropped the earlier selection, so it is made again.
    CboPatName->lineEdit()->selectAll();
    TxtAdd1->setText(p->address);
    TxtAdd2->setText(p->address2);
    TxtAdd3->setText(p->address3);
    TxtCity->setText(p->city);
}

NewCustomer FrmPatInfo::Typed() const
{
    return {CboPatName->currentText(), CboDrName->currentText(), TxtAdd1->text(), TxtAdd2->text(), TxtAdd3->text(),
            TxtCity->text()};
}

void FrmPatInfo::CmdSave_Click()
{
    const NewCustomer c = Typed();
    if (intDecide == 1) {
        lib::Result<AddedCustomer> r = AddCustomer(CounterDay::Current(counterDate), c);
        if (!r) {
            lib::ShowRefusal(this, r.refusal());
            return;
        }
        // The results are set before accept() ends the dialog; a refusal has returned above with
        // blnAddNew untouched.
        added = r.value();
        LblSrNo->setText(QString::number(added.custNo));
        blnAddNew = true;
        accept();
        return;
    }
    // Form_Load shows a bill for every mode but 1, while writing the bill's row needs exactly 2.
    if (intDecide != 2)
        return;
    PatientDetails p;
    p.patient = c.patient;
    p.doctor = c.doctor;
    p.address = c.add1;
    p.address2 = c.add2;
    p.address3 = c.add3;
    p.city = c.city;
    Step(QStringLiteral("Saving "), [&] { lngSalPatId = SavePatInfo(App::state().cnYear, PatSPId, MedDate, p); },
         kCounterStepTitle);
}

void FrmPatInfo::CmdCancel_Click()
{
    if (intDecide == 1)
        blnAddNew = false;
    // Called with its class name because reject() below leads back here; a plain reject() would
    // recurse without end.
    QDialog::reject();
}

// Escape and the window's close button end in reject(), so they take the same path as Cancel.
void FrmPatInfo::reject()
{
    CmdCancel_Click();
}

} // namespace entries::counter
