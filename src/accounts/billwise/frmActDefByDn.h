#pragma once
// "Account Definition - Bye Down": the company's own bye-down account and, per account of a
// group, its bye-down account (ByeDownDefinitions.h). Entries | More Entry Windows opens it.

#include "platform/ui/Form.h"

#include <cstdint>

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace billwise {

class frmActDefByDn : public ui::Form {
    Q_OBJECT
public:
    explicit frmActDefByDn(QWidget* parent = nullptr);
    Q_INVOKABLE void Form_Load();

    QLineEdit* txtActGrp;
    QComboBox* cmbActName;
    QListWidget* lstAct;
    QLineEdit* txtByDnAct;
    QComboBox* cmbByDnAct;
    QLineEdit* txtOwnAct;
    QComboBox* cmbOwnAct;
    QPushButton* cmdSave;
    QPushButton* cmdSaveOwn;
    QPushButton* cmdClose;

    // The validate events: false keeps the focus in the control (after its box).
    bool txtActGrp_Validate();
    bool cmbActName_Validate();
    bool txtByDnAct_Validate();
    bool cmbByDnAct_Validate();
    bool txtOwnAct_Validate();
    bool cmbOwnAct_Validate();
    void lstAct_Click();
    bool cmdSave_Click();
    bool cmdSaveOwn_Click();

private:
    void FillAccounts(std::int32_t grpId);
    void ShowByDn(std::int32_t actId);
    void ShowOwn(std::int32_t actId);
    bool loaded_ = false;
};

} // namespace billwise
