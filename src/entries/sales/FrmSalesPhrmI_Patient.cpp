// The sales invoice window's patient and doctor: the lists of the names recorded, the patient
// of the bill last saved or shown, the patient row a walk-in bill writes after its save, and
// the doctor label that opens the patient dialog.

#include "entries/sales/FrmSalesPhrmI.h"
#include "entries/document/Patient.h"
#include "entries/document/WindowSteps.h"
#include "lib/AppState.h"
#include "shell/frame/FormRegistry.h"

#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <functional>

namespace entries {

using docwin::Step;

namespace {

constexpr int kPatNameKeyLength = 48;

// Runs an action when the label is clicked.
class LabelClick : public QObject {
public:
    LabelClick(QLabel* label, std::function<void()> action) : QObject(label), action_(std::move(action))
    {
        label->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::MouseButtonRelease)
            action_();
        return false;
    }

private:
    std::function<void()> action_;
};

} // namespace

void FrmSalesPhrmI::ConnectPatient()
{
    new LabelClick(lblDoctor, [this] { lblDoctor_Click(); });
    TxtAdd1->setMaxLength(100);
    TxtCity->setMaxLength(30);
    // A name grows to 49 characters: keys are taken while it holds 48 or fewer. Deleting
    // keys are always taken, so a long name can be shortened.
    for (QComboBox* name : {CboPatName, CboDrName})
        if (name->lineEdit())
            name->lineEdit()->setMaxLength(kPatNameKeyLength + 1);
}

void FrmSalesPhrmI::ResetPatient()
{
    PopCombo();
    ShowPatInfo();
    if (pubSalCash == 1)
        CboPatName->setEditText(QStringLiteral("Walk In"));
}

void FrmSalesPhrmI::PopCombo()
{
    PatientLists lists;
    Step(QStringLiteral("PopCombo "), [&] { lists = ReadPatientLists(App::state().cnYear); });
    CboDrName->clear();
    CboDrName->addItems(lists.doctors);
    CboDrName->setCurrentIndex(-1);
    CboPatName->clear();
    CboPatName->addItems(lists.patients);
    CboPatName->setCurrentIndex(-1);
    CboPatName->setEditText(QStringLiteral("Walk In"));
}

void FrmSalesPhrmI::ShowPatInfo()
{
    std::optional<PatientDetails> p;
    Step(QStringLiteral("Displaying "), [&] { p = ReadPatient(App::state().cnYear, PatSPId); });
    if (!p)
        return;
    CboDrName->setEditText(p->doctor);
    CboPatName->setEditText(p->patient);
    TxtAdd1->setText(p->address);
    TxtCity->setText(p->city);
}

void FrmSalesPhrmI::lblDoctor_Click()
{
    if (!cmdSave->isEnabled() || lngTrnId <= 0) {
        ui::MsgBox(QStringLiteral("Presently this bill is not in 'add' or 'edit' mode."), ui::vbInformation,
                   QStringLiteral("Control message"));
        return;
    }
    shell::FormRegistry::global().Open(shell::OpenRequest(QStringLiteral("FrmPatInfo"), shell::OpenMode::Modal)
                                           .member("intDecide", 2)
                                           .member("PatSPId", lngTrnId)
                                           .member("MedDate", DTPDate->date()));
    // What the dialog recorded for the bill.
    ShowPatInfo();
}

} // namespace entries
