#pragma once
// "Local Settings": this computer's default godown and cost centre (LocalCostSet.h), opened
// from the company preferences window. Save stores the row of the computer name shown and
// closes the window.

#include "platform/ui/Form.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace settings {

class frmLclCostSet : public ui::Form {
    Q_OBJECT
public:
    explicit frmLclCostSet(QWidget* parent = nullptr);

    // Fills the lists and shows this computer's name with its row (the lists without a choice
    // when it has none).
    Q_INVOKABLE void Form_Load();

    QLineEdit* TxtComp;
    QComboBox* CmbGdn;
    QComboBox* CmbCost;
    QPushButton* cmdSave;
    QPushButton* cmdClose;

    void LoadGdnCostLists();
    // Shows the stored row of the computer name; without one the lists lose their choice.
    void DispInfo(const QString& compName);
    // The validations of the lists: true when the list is empty or names a godown (cost
    // centre) of the company, else the box and false.
    bool CmbGdn_Validate();
    bool CmbCost_Validate();
    // Stores the row and closes the window; true when saved.
    bool cmdSave_Click();
    void cmdClose_Click();

    // The computer name of the environment, kept at load.
    QString EnvironmentName() const { return environmentName_; }

private:
    bool validateList(QComboBox* list, bool godown);
    bool loaded_ = false;
    QString environmentName_;
};

} // namespace settings
