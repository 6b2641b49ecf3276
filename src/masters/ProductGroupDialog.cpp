/*
 * Holds the boxes, the buttons and the save path that the two group dialogs have in common. A
 * derived dialog places the controls with LayOut, can fill them with ShowSelected and can override
 * Entered to add what these boxes do not hold. Save passes the result of Entered to the store and
 * closes the dialog only on success; a refusal or a failure leaves it open. The outcome reaches
 * the tree window through blnAddOk, which is set before the dialog closes.
 */
#include "masters/ProductGroupDialog.h"

#include "lib/AppState.h"
#include "masters/FrmProductMaster.h"
#include "masters/MasterListForm.h"
#include "platform/ui/Form.h"
#include "shell/EntryBoxes.h"
#include "shell/MasterList.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidgetItem>

namespace masters {

// The controls are created here as children of the dialog, which deletes them, but they are not
// arranged until LayOut is called. The code box gets no maximum length here, since the limit
// depends on the level (2 or 4) and the store refuses a longer code.
ProductGroupDialog::ProductGroupDialog(GroupLevel level, FrmProductMaster* tree, QWidget* parent)
    : QDialog(parent ? parent : tree), level_(level), tree_(tree)
{
    setModal(true);
    txtCode = new QLineEdit(this);
    txtCode->setObjectName(QStringLiteral("txtCode"));
    txtName = new QLineEdit(this);
    txtName->setObjectName(QStringLiteral("txtName"));
    txtName->setMaxLength(kPrdGroupNameLength);
    shell::RefuseApostrophe(txtName);
    TxtRemark = new QLineEdit(this);
    TxtRemark->setObjectName(QStringLiteral("TxtRemark"));
    shell::RefuseApostrophe(TxtRemark);
    CmdSave = ui::NamedButton(this, "CmdSave", "&Save");
    CmdCancel = ui::NamedButton(this, "CmdCancel", "&Cancel");
    ui::SetCancelButton(this, CmdCancel);
    connect(CmdSave, &QPushButton::clicked, this, &ProductGroupDialog::Save);
    connect(CmdCancel, &QPushButton::clicked, this, &ProductGroupDialog::Cancel);
}

void ProductGroupDialog::LayOut(const std::vector<std::pair<const char*, QWidget*>>& rows)
{
    std::vector<std::pair<QString, QWidget*>> captioned;
    for (const auto& [caption, control] : rows)
        captioned.emplace_back(QString::fromLatin1(caption), control);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(CmdSave);
    buttons->addWidget(CmdCancel);
    LayOutEntry(this, captioned, buttons);
}

// The main group is given as 0, which the store refuses for a sub group, on edits too; a sub group
// dialog must override this and fill in mainId.
ProductGroup ProductGroupDialog::Entered() const
{
    return ProductGroup{id_, 0, txtCode->text(), txtName->text(), TxtRemark->text()};
}

// Leaves id_ alone: the caller has to set it from the returned group, because a save with id_
// still 0 adds a new row. When nothing is found the boxes keep their contents.
std::optional<ProductGroup> ProductGroupDialog::ShowSelected(const char* context)
{
    try {
        const auto group = ReadProductGroup(App::state().cnMaster, level_, FrmProductMaster::NodeId(tree_->SelectedNode()));
        if (group) {
            txtName->setText(group->name);
            txtCode->setText(group->code);
            TxtRemark->setText(group->remark);
        }
        return group;
    } catch (const std::exception& e) {
        shell::ShowNamedError(QString::fromLatin1(context), e);
        return std::nullopt;
    }
}

void ProductGroupDialog::Save()
{
    lib::AppState& s = App::state();
    lib::Result<std::int32_t> saved;
    try {
        saved = level_ == GroupLevel::Main ? SaveMnGrp(s.cnMaster, Entered(), s.intNewId, s.intLocId, s.intUserId)
                                           : SaveSubGrp(s.cnMaster, Entered(), s.intNewId, s.intLocId, s.intUserId);
    } catch (const std::exception& e) {
        // Rolled back: the dialog stays open with what was typed, and the tree is not told of a save.
        shell::ShowNamedError(QStringLiteral("(Saving)"), e);
        return;
    }
    if (!saved) {
        lib::ShowRefusal(this, saved.refusal());
        return;
    }
    // Kept so that RecordId gives the key of a newly added row once the dialog has closed.
    id_ = saved.value();
    tree_->blnAddOk = true;
    accept();
}

void ProductGroupDialog::Cancel()
{
    // Set explicitly, because the flag may still be True from an earlier save.
    tree_->blnAddOk = false;
    reject();
}

void ProductGroupDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    txtName->setFocus();
}

} // namespace masters
