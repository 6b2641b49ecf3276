#pragma once
// "Form Setting": per menu item of the catalogue, the variant of its entry form and the
// options of that form, stored in the item's FormDef row for the company and year. The
// panel of options and the save live in FormSetting.h; the window shows the panel's
// controls and hands the user's choices to it.

#include "platform/ui/Form.h"
#include "settings/FormSetting.h"

#include <map>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace settings {

class frmFormSetting : public ui::Form {
    Q_OBJECT
public:
    explicit frmFormSetting(QWidget* parent = nullptr);

    Q_INVOKABLE void Form_Load();

    QListWidget* lstFrmSet;
    QComboBox* cboFrmSet;
    QLineEdit* txtFrmSet;
    QLabel* lblEntColOpt;
    QComboBox* cboEntColOpt;
    QLabel* lblDiscOpt;
    QComboBox* cboDiscOpt;
    QLabel* lblTaxOpt;
    QComboBox* cboTaxOpt;
    QLabel* lblTaxWhat;
    QComboBox* cboTaxWhat;
    QCheckBox* chkFreeQty;
    QCheckBox* chkTaxExump;
    QCheckBox* chkMRP;
    QCheckBox* chkAOBT;
    QCheckBox* chkExcise;
    QCheckBox* chkIns;
    QCheckBox* chkDisc2;
    QCheckBox* chkPrdList;
    QCheckBox* chkPack;
    QCheckBox* chkAddInTot;
    QCheckBox* chkRateForAdd;
    QCheckBox* chkDCMore;
    QCheckBox* chkQty2Sys;
    QCheckBox* chkQtyBreak;
    QLabel* lblDecRate;
    QLineEdit* txtDecRate;
    QLineEdit* txtPack;
    QLineEdit* txtCol1;
    QGroupBox* Frame2;
    QRadioButton* optOth1;
    QRadioButton* optOth2;
    QRadioButton* optOth3;
    QPushButton* cmdsave;
    QPushButton* cmdclose;

    void LoadMenuList();
    void ShowMenuItem();
    void ShowVariantPanel();
    void cboTaxOpt_Click();
    // Stores the row of the chosen menu item; true after the commit and its boxes.
    bool SaveFormDef();
    void cmdclose_Click();

    const FormSettingPanel& Panel() const { return panel_; }

private:
    // The panel's state onto the controls, and the user's choices back into the panel.
    void showPanel();
    void takeChoices();
    void loadFailed(const std::exception& e);

    FormSettingPanel panel_;
    std::map<Opt, QWidget*> controls_;
    std::map<Opt, QLabel*> labels_;
    bool loaded_ = false;
};

} // namespace settings
