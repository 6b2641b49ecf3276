#pragma once
// The unit list: every unit of the company master file with its short name; New, Edit,
// Delete, Print and Close; units are added and edited in frmUnitEntry.

#include "masters/MasterListForm.h"

namespace masters {

class frmUnitMaster : public MasterListForm {
    Q_OBJECT
public:
    explicit frmUnitMaster(QWidget* parent = nullptr);

    // LoadUnitList: the units by key; "There is no record in the Unit master" when none.
    void PopList() override;

protected:
    QDialog* MakeEntryDialog() override;
    // DeleteUnit: refused while any year file or the master file names the unit.
    void DeleteSelected() override;
    void PrintList() override;
    void CloseList() override;
};

} // namespace masters
