/*
 * Collects up to three units and two factors and has them applied to the products of one sub
 * group. The sub group id lives only in the label's Tag property, set by the constructor and read
 * by Form_Load and CmdSave_Click. Form_Load must run before the window is of use, since it fills
 * the unit lists. Saving gathers the controls into one SubGroupConversion, has it checked, and
 * only then starts the write, which reports back product by product to the progress bar.
 */
#include "masters/FrmUnitCnvSubGrpNew.h"

#include "lib/AppState.h"
#include "masters/FrmUnitCnv.h"
#include "lib/Result.h"
#include "masters/ProductGroupStore.h"
#include "masters/UnitStore.h"
#include "platform/ui/Form.h"
#include "platform/ui/MsgBox.h"
#include "shell/MasterList.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace masters {

namespace {

// Gives 0 when nothing is selected, so an untouched list reaches CheckSubGroupConversion as unit
// 0.
int chosenUnit(const QComboBox* box)
{
    return box->currentIndex() >= 0 ? box->currentData().toInt() : 0;
}

} // namespace

FrmUnitCnvSubGrpNew::FrmUnitCnvSubGrpNew(std::int32_t subGroupId, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmUnitCnvSubGrpNew"));
    setWindowTitle(QStringLiteral("Unit Conversion"));

    lblSubGroup = new QLabel(this);
    lblSubGroup->setObjectName(QStringLiteral("lblSubGroup"));
    lblSubGroup->setProperty("Tag", subGroupId);
    auto makeCombo = [this](const char* name) {
        auto* box = new QComboBox(this);
        box->setObjectName(QString::fromLatin1(name));
        return box;
    };
    CboUnit = makeCombo("CboUnit");
    CboUnit2 = makeCombo("CboUnit2");
    CboUnit3 = makeCombo("CboUnit3");
    txtFactor1 = new QLineEdit(this);
    txtFactor1->setObjectName(QStringLiteral("txtFactor1"));
    txtFactor2 = new QLineEdit(this);
    txtFactor2->setObjectName(QStringLiteral("txtFactor2"));
    AcceptFactorKeys(txtFactor1);
    AcceptFactorKeys(txtFactor2);
    // Both radio buttons have this dialog as parent and so exclude each other; that is why
    // CmdSave_Click needs to read optAll alone.
    optSelected = new QRadioButton(QStringLiteral("App&ly to having no Unit conversion"), this);
    optSelected->setObjectName(QStringLiteral("optSelected"));
    optSelected->setChecked(true);
    optAll = new QRadioButton(QStringLiteral("A&pply to all"), this);
    optAll->setObjectName(QStringLiteral("optAll"));
    pb = new QProgressBar(this);
    pb->setObjectName(QStringLiteral("pb"));
    pb->hide();
    CmdSave = ui::NamedButton(this, "CmdSave", "&Apply");
    CmdClose = ui::NamedButton(this, "CmdClose", "C&lose");
    ui::SetCancelButton(this, CmdClose);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Group :-"), this), 0, 0);
    grid->addWidget(lblSubGroup, 0, 1, 1, 3);
    const char* heads[] = {"Base Unit", "Factor", "Second Unit", "Factor", "Third Unit"};
    for (int c = 0; c < 5; ++c)
        grid->addWidget(new QLabel(QString::fromLatin1(heads[c]), this), 1, c);
    grid->addWidget(CboUnit, 2, 0);
    grid->addWidget(txtFactor1, 2, 1);
    grid->addWidget(CboUnit2, 2, 2);
    grid->addWidget(txtFactor2, 2, 3);
    grid->addWidget(CboUnit3, 2, 4);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(CmdSave);
    buttons->addWidget(CmdClose);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(optSelected);
    layout->addWidget(optAll);
    layout->addWidget(pb);
    layout->addStretch();
    layout->addLayout(buttons);
    setTabOrder(CboUnit, txtFactor1);
    setTabOrder(txtFactor1, CboUnit2);
    setTabOrder(CboUnit2, txtFactor2);
    setTabOrder(txtFactor2, CboUnit3);

    // clicked fires on the user's choice but not on setChecked from code. The box only informs:
    // optAll stays chosen when it closes.
    connect(optAll, &QRadioButton::clicked, this,
            [] { ui::MsgBox(QStringLiteral("It will replace all Units in Master."), ui::vbOKOnly); });
    connect(CmdSave, &QPushButton::clicked, this, &FrmUnitCnvSubGrpNew::CmdSave_Click);
    connect(CmdClose, &QPushButton::clicked, this, &QDialog::reject);
}

void FrmUnitCnvSubGrpNew::Form_Load()
{
    const std::int32_t id = lblSubGroup->property("Tag").toInt();
    try {
        const auto group = ReadProductGroup(App::state().cnMaster, GroupLevel::Sub, id);
        // A sub group that is not found leaves the name blank; its id stays in the Tag.
        lblSubGroup->setText(group ? group->name : QString());
    } catch (const std::exception& e) {
        shell::ShowNamedError(QStringLiteral("Loading"), e);
    }
    FillUnitLists();
}

void FrmUnitCnvSubGrpNew::FillUnitLists()
{
    for (QComboBox* box : {CboUnit, CboUnit2, CboUnit3})
        box->clear();
    try {
        // The units are read without regard to a product, and each goes into all three lists.
        for (const UnitRow& u : ReadUnits(App::state().cnMaster))
            for (QComboBox* box : {CboUnit, CboUnit2, CboUnit3})
                box->addItem(u.name, u.id);
    } catch (const std::exception& e) {
        shell::ShowNamedError(QStringLiteral("Loading"), e);
    }
    // Adding the first item to an empty combo selects it. Without this reset the first unit would
    // count as chosen in all three lists, although the user picked nothing.
    for (QComboBox* box : {CboUnit, CboUnit2, CboUnit3})
        box->setCurrentIndex(-1);
}

void FrmUnitCnvSubGrpNew::CmdSave_Click()
{
    SubGroupConversion in;
    in.base = chosenUnit(CboUnit);
    in.second = chosenUnit(CboUnit2);
    in.third = chosenUnit(CboUnit3);
    in.factor1 = txtFactor1->text();
    in.factor2 = txtFactor2->text();
    in.all = optAll->isChecked();
    // Runs before ApplySubGroupConversion, so a refusal here means that no product has been
    // touched.
    if (const auto result = CheckSubGroupConversion(in); !result) {
        lib::ShowRefusal(this, result.refusal());
        return;
    }
    lib::AppState& s = App::state();
    try {
        // The first report sets the range, which must come before setValue because a value outside
        // the range is ignored. With 4 products the range is 1 to 4, so the bar starts empty at 1
        // and is full at 4. A single product gets 0 to 1, as a range from 1 to 1 would have no
        // length.
        ApplySubGroupConversion(s.cnMaster, s.intNewId, lblSubGroup->property("Tag").toInt(), in, [this](int done, int total) {
            if (done == 1) {
                pb->setRange(total == 1 ? 0 : 1, total);
                pb->show();
            }
            pb->setValue(done);
        });
    } catch (const std::exception& e) {
        // The product being written is rolled back; those before it keep their conversions.
        shell::ShowNamedError(QStringLiteral("Saving"), e);
        // Leaves the entries as they are and skips "Definition Saved.", which is said only when
        // the whole run ends without an exception.
        return;
    }
    ui::MsgBox(QStringLiteral("Definition Saved."), ui::vbInformation, QStringLiteral("Message"));
    CboUnit->setFocus();
}

} // namespace masters
