/*
 * Adds or edits a main product group on top of the shared group dialog. Form_Load reads blnAdd and
 * intId from the product tree, so the tree must have set them before the dialog loads.
 */
#include "masters/FrmMGroupAddMaster.h"

#include "lib/AppState.h"
#include "masters/FrmProductMaster.h"
#include "platform/ui/Form.h"
#include "shell/MasterList.h"

#include <QLineEdit>

namespace masters {

FrmMGroupAddMaster::FrmMGroupAddMaster(FrmProductMaster* tree, QWidget* parent)
    : ProductGroupDialog(GroupLevel::Main, tree, parent)
{
    setObjectName(QStringLiteral("FrmMGroupAddMaster"));
    setWindowTitle(QStringLiteral("Add/Edit Main Group Master"));
    resize(ui::TwipsToPixels(5670), ui::TwipsToPixels(2700));
    // A main group's code is proposed, never typed.
    txtCode->setReadOnly(true);
    LayOut({{"Code", txtCode}, {"Name", txtName}, {"Remarks", TxtRemark}});
}

void FrmMGroupAddMaster::Form_Load()
{
    move(ui::TwipsToPixels(2100), ui::TwipsToPixels(2000));
    lib::AppState& s = App::state();
    // Both modes start with these boxes empty; for an edit only the code is read in below.
    txtName->clear();
    TxtRemark->clear();
    try {
        if (tree_->blnAdd) {
            // Id 0 marks a group that has no row yet.
            id_ = 0;
            txtCode->setText(GenPrdCode(s.cnMaster, s.intNewId, GroupLevel::Main));
        } else {
            id_ = tree_->intId;
            const auto group = ReadProductGroup(s.cnMaster, GroupLevel::Main, id_);
            // A group that is no longer found leaves the code empty rather than raising an error.
            txtCode->setText(group ? group->code : QString());
        }
    } catch (const std::exception& e) {
        shell::ShowNamedError(QStringLiteral("(Loading)"), e);
    }
}

void FrmMGroupAddMaster::TxtNameChange()
{
    ShowSelected("(TxtnameChange)");
}

} // namespace masters
