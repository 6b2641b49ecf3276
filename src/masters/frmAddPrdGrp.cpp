/*
 * Dialog for one product sub group, built on ProductGroupDialog, whose name, code and remarks
 * boxes it uses. The code here adds the main group box, fills it from the database and puts the
 * selected main group's id into the entry. Form_Load clears the boxes and proposes a code only
 * when adding; for an edit TxtDisplay fills them from the tree's selection. TxtDisplay can select
 * a main group only if Form_Load has listed it before, so Form_Load has to run first.
 */
#include "masters/frmAddPrdGrp.h"

#include "lib/AppState.h"
#include "masters/FrmProductMaster.h"
#include "shell/MasterList.h"

#include <QComboBox>
#include <QLineEdit>

namespace masters {

frmAddPrdGrp::frmAddPrdGrp(FrmProductMaster* tree, QWidget* parent) : ProductGroupDialog(GroupLevel::Sub, tree, parent)
{
    setObjectName(QStringLiteral("frmAddPrdGrp"));
    setWindowTitle(QStringLiteral("Add/Edit Product Group Master"));
    resize(ui::TwipsToPixels(5670), ui::TwipsToPixels(3285));
    CboGroup = new QComboBox(this);
    CboGroup->setObjectName(QStringLiteral("CboGroup"));
    // The main group is the one the sub group was added under.
    CboGroup->setEnabled(false);
    txtCode->setMaxLength(kPrdSubGroupCodeLength);
    LayOut({{"Group", CboGroup}, {"Name", txtName}, {"Code", txtCode}, {"Remarks", TxtRemark}});
}

void frmAddPrdGrp::ComboList()
{
    CboGroup->clear();
    try {
        for (const ProductGroup& g : ReadMainGroups(App::state().cnMaster, App::state().intNewId))
            CboGroup->addItem(g.name, g.id);
    } catch (const std::exception& e) {
        shell::ShowNamedError(QStringLiteral("(ComboList)"), e);
    }
    // addItem makes the first entry of an empty box current, so the selection is taken off again;
    // otherwise the first group would look chosen.
    CboGroup->setCurrentIndex(-1);
}

void frmAddPrdGrp::SelectMainGroup(std::int32_t mainId)
{
    // findData gives -1 for an id that is not listed. The box then shows no group and Entered
    // reports main group 0.
    CboGroup->setCurrentIndex(CboGroup->findData(mainId));
}

void frmAddPrdGrp::Form_Load()
{
    move(ui::TwipsToPixels(3000), ui::TwipsToPixels(3000));
    ComboList();
    id_ = tree_->blnAdd ? 0 : tree_->intId;
    if (!tree_->blnAdd)
        return;
    txtName->clear();
    txtCode->clear();
    TxtRemark->clear();
    const std::int32_t mainId = tree_->SelectedMainGroup();
    SelectMainGroup(mainId);
    lib::AppState& s = App::state();
    try {
        const auto main = ReadProductGroup(s.cnMaster, GroupLevel::Main, mainId);
        if (main)
            txtCode->setText(GenPrdCode(s.cnMaster, s.intNewId, GroupLevel::Sub, main->code));
    } catch (const std::exception& e) {
        shell::ShowNamedError(QStringLiteral("(GenPrdCode)"), e);
    }
}

void frmAddPrdGrp::TxtDisplay()
{
    if (const auto group = ShowSelected("(Displaying)"))
        SelectMainGroup(group->mainId);
}

ProductGroup frmAddPrdGrp::Entered() const
{
    ProductGroup g = ProductGroupDialog::Entered();
    g.mainId = CboGroup->currentIndex() >= 0 ? CboGroup->currentData().toInt() : 0;
    return g;
}

} // namespace masters
