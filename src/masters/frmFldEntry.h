#pragma once
// Adds or edits one extra product field: its name (unique in the company) and validation type.

#include "masters/MasterListForm.h"

class QComboBox;
class QLineEdit;

namespace masters {

class frmFldMaster;

class frmFldEntry : public MasterEntryDialog {
    Q_OBJECT
public:
    explicit frmFldEntry(frmFldMaster* list);

    QLineEdit* txtFld;
    QComboBox* cmbFldValid;   // the validation types, item data 0 to 4
    QLabel* lblPrdFldId;      // hidden: the field edited ("" = new)

    // SaveField: checks, writes in one transaction, says so after the commit and closes.
    bool Save() override;

protected:
    bool ShowRow(std::int32_t id) override;
    QWidget* FirstControl() const override;

private:
    bool CheckNameOnLeave();
};

} // namespace masters
