#pragma once
// Adds or edits a main group of products: its two-digit code is proposed and never typed.

#include "masters/ProductGroupDialog.h"

namespace masters {

class FrmMGroupAddMaster : public ProductGroupDialog {
    Q_OBJECT
public:
    explicit FrmMGroupAddMaster(FrmProductMaster* tree, QWidget* parent = nullptr);

    // Adding: the next code (GenPrdCode); editing: the group of the tree's intId.
    void Form_Load();
    // Shows the main group of the tree's selected node.
    void TxtNameChange();
};

} // namespace masters
