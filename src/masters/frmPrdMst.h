#pragma once
// The entries of one product name part ("Product Category"): the part is chosen by its
// caption, its entries are listed, added, renamed (renaming the products that use them) and
// deleted.

#include "platform/ui/Form.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace masters {

class frmPrdMst : public ui::Form {
    Q_OBJECT
public:
    explicit frmPrdMst(QWidget* parent = nullptr);

    QComboBox* cmbPrdCat;   // the captions in use, item data the part number
    QTreeWidget* lvwPrd;    // one column, each entry keyed "K" + id
    QLineEdit* txtName;     // its tag holds the id of the entry edited ("" = new)
    QPushButton* cmdNew;
    QPushButton* cmdSave;
    QPushButton* cmdDelete;
    QPushButton* cmdClose;

    Q_INVOKABLE void Form_Load();
    // The chosen part's entries by name; the first one chosen.
    void FillPartList();
    void cmdNew_Click();
    void cmdSave_Click();
    void cmdDelete_Click();

    // The part number of the chosen caption (1 to 5), 0 when none.
    int PartNo() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ChoosePart();
    void ChooseEntry(QTreeWidgetItem* item);
    void FocusListWhenSeveral();
    QString remembered_;   // the chosen entry's name as it was when chosen
    bool placed_ = false;
};

} // namespace masters
