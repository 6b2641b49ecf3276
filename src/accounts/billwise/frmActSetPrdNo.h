#pragma once
// "Account Posting Definition": for a document type and an effective date, the account each
// kind of value of the document posts to (PostingDefinitions.h). S&how shows the definition
// of the type and date (or the one picked in Sea&rch); &Save stores the choices.

#include "accounts/billwise/PostingDefinitions.h"
#include "platform/ui/Form.h"

#include <array>

class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QTreeWidget;

namespace billwise {

class frmActSetPrdNo : public ui::Form {
    Q_OBJECT
public:
    explicit frmActSetPrdNo(QWidget* parent = nullptr);
    Q_INVOKABLE void Form_Load();

    QComboBox* cboDocId;
    QDateEdit* DTPDate;
    std::array<QComboBox*, kPostKindCount> accounts{};   // cboVAT .. cmbAdv in the save's order
    QLabel* lblId;      // the definition picked in the search window (hidden)
    QLabel* lblDocId;
    QPushButton* cmdShow;
    QPushButton* CmdSearch;
    QPushButton* cmdSave;
    QPushButton* cmdClose;

    void cmdShow_Click();
    void CmdSearch_Click();
    bool cmdSave_Click();
    void ShowPostDef();
    void ClearPostDefCombos(int count);

private:
    bool loaded_ = false;
};

// "Search Accounts Defnition": the stored definitions of the year; &Select hands the picked one
// to the posting definition window.
class frmSrchActSet : public QDialog {
    Q_OBJECT
public:
    explicit frmSrchActSet(frmActSetPrdNo* owner, QWidget* parent = nullptr);

    QTreeWidget* lvS;
    QPushButton* cmdSelect;
    QPushButton* cmdClose;

    void cmdSelect_Click();
    void cmdClose_Click();

private:
    frmActSetPrdNo* owner_;
};

} // namespace billwise
