#pragma once
// What the main group and sub group dialogs of the product tree share: code, name and remark
// boxes, Save and Cancel, and the hand-over with the tree window (blnAdd, intId, the selected
// node; blnAddOk set True by a save, False by Cancel).

#include "masters/ProductGroupStore.h"

#include <QDialog>
#include <cstdint>
#include <optional>

class QGridLayout;
class QLineEdit;
class QPushButton;

namespace masters {

class FrmProductMaster;

class ProductGroupDialog : public QDialog {
    Q_OBJECT
public:
    QLineEdit* txtCode;
    QLineEdit* txtName;
    QLineEdit* TxtRemark;
    QPushButton* CmdSave;
    QPushButton* CmdCancel;

    // The key of the row edited (0 while adding).
    std::int32_t RecordId() const { return id_; }

protected:
    ProductGroupDialog(GroupLevel level, FrmProductMaster* tree, QWidget* parent);

    // The boxes laid out in the order given, then the buttons.
    void LayOut(const std::vector<std::pair<const char*, QWidget*>>& rows);
    // The group as the boxes hold it.
    virtual ProductGroup Entered() const;
    // Fills the boxes from the group of the key in the tree's selected node; nullopt when
    // it is gone or cannot be read (after the context's box).
    std::optional<ProductGroup> ShowSelected(const char* context);

    void showEvent(QShowEvent* event) override;

    GroupLevel level_;
    FrmProductMaster* tree_;
    std::int32_t id_ = 0;

private:
    void Save();
    void Cancel();
};

} // namespace masters
