#pragma once
// The list of quotation terms of the company: New, Edit, Delete, Print and Close over the master's rows.

#include "masters/SmallMstForms.h"

namespace masters {

class frmTermMaster : public SmallMstListForm {
    Q_OBJECT
public:
    explicit frmTermMaster(QWidget* parent = nullptr);

protected:
    QDialog* MakeEntryDialog() override;
};

} // namespace masters
