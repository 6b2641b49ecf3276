#pragma once
// The extra product fields of the company: name and validation type; New, Edit, Delete,
// Print (no action) and Close. Edit and Delete, by button or Delete key, first ask the
// edit/delete password.

#include "masters/MasterListForm.h"

namespace masters {

class frmFldMaster : public MasterListForm {
    Q_OBJECT
public:
    explicit frmFldMaster(QWidget* parent = nullptr);

    // LoadFieldList: the fields by name, sorted by the column last clicked;
    // "There is no record in the Field Master" when none.
    void PopList() override;

protected:
    QDialog* MakeEntryDialog() override;
    bool MayChange() override;
    void DeleteKeyPressed() override;
    // DeleteField: refused while a product holds a value of the field.
    void DeleteSelected() override;
    void PrintList() override {}

private:
    int sortColumn_ = 0;
};

} // namespace masters
