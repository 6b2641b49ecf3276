#pragma once
// Adds or edits a sub group of products under a main group; its code is proposed as the
// main group's code and a two-digit serial.

#include "masters/ProductGroupDialog.h"

class QComboBox;

namespace masters {

class frmAddPrdGrp : public ProductGroupDialog {
    Q_OBJECT
public:
    explicit frmAddPrdGrp(FrmProductMaster* tree, QWidget* parent = nullptr);

    QComboBox* CboGroup;   // the company's main groups, locked

    // Fills the main groups; adding, takes the main group from the tree's selected node and
    // proposes the code.
    void Form_Load();
    // Shows the sub group of the tree's selected node.
    void TxtDisplay();

protected:
    ProductGroup Entered() const override;

private:
    void ComboList();
    void SelectMainGroup(std::int32_t mainId);
};

} // namespace masters
