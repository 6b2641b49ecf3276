#pragma once
// The account group window: new, edit, search, save and delete of the company's account
// groups. The work on the table is AccountGroupStore's; this window reads its controls,
// calls the store and shows the outcome.

#include "masters/ActSearchList.h"
#include "platform/ui/Form.h"

#include <QDialog>


class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace masters {

class AccountGroupStore;

class frmActGrpMst : public ui::Form {
    Q_OBJECT
public:
    explicit frmActGrpMst(QWidget* parent = nullptr);
    ~frmActGrpMst() override;

    QLabel* lblId;            // the group on screen; also the search list's hand-over
    QLineEdit* txtGrpName;
    QLineEdit* txtGrpCode;
    QComboBox* cmbGrpType;    // item data: index into AccountGroupTypes()
    QCheckBox* chkPNL;
    QPushButton* cmdNew;
    QPushButton* cmdEdit;
    QPushButton* cmdDel;
    QPushButton* cmdSearch;
    QPushButton* cmdSave;
    QPushButton* cmdCancel;
    QPushButton* cmdClose;

    bool blnNewMode() const { return newMode_; }

    void cmdNew_Click();
    void cmdEdit_Click();
    void cmdDel_Click();
    void cmdSearch_Click();
    void cmdSave_Click();
    void cmdCancel_Click();
    void cmdClose_Click();

    // View mode: every box empty and disabled, New and Search on.
    void ClearAccountGroupForm();
    // Selects the type of that item data (none when no item has it).
    void SelectGroupType(int itemData);
    // Shows the group whose id is in lblId.
    void ShowAccountGroup();

protected:
    void showEvent(QShowEvent* event) override;

private:
    AccountGroupStore Store() const;
    void SetButtons(bool newOn, bool editOn, bool delOn, bool searchOn, bool saveOn, bool cancelOn);
    void EnableBoxes(bool on);
    int ShownId() const;

    bool newMode_ = false;
    bool placed_ = false;
};

// The search list of account groups: Select (or a double click) writes the chosen id into
// the group window's lblId; Close empties its id, name and code.
class frmSrchActGrp : public SearchListDialog {
    Q_OBJECT
public:
    explicit frmSrchActGrp(frmActGrpMst* owner);

    // Shows the dialog modal over the group window.
    static void Show(frmActGrpMst* owner);

private:
    void FillGroupList();
};

} // namespace masters
