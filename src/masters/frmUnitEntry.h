#pragma once
// Adds or edits one unit: its name and short name, each unique among the units.

#include "masters/MasterListForm.h"

class QLineEdit;

namespace masters {

class frmUnitMaster;

class frmUnitEntry : public MasterEntryDialog {
    Q_OBJECT
public:
    explicit frmUnitEntry(frmUnitMaster* list);

    std::array<QLineEdit*, 2> txtUnit;   // name, short name
    QLabel* lblUnit1Id;                  // hidden: the unit edited ("" = new)

    // SaveUnit: checks, writes in one transaction, says so after the commit and closes.
    bool Save() override;

protected:
    bool ShowRow(std::int32_t id) override;
    QWidget* FirstControl() const override;

private:
    bool CheckOnLeave(int index);
};

} // namespace masters
