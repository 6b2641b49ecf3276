#pragma once
// The cost-centre list of the company: New, Edit, Delete, Print and Close over the master's rows.

#include "masters/SmallMstForms.h"

namespace masters {

class FrmCostMst : public SmallMstListForm {
    Q_OBJECT
public:
    explicit FrmCostMst(QWidget* parent = nullptr);

protected:
    QDialog* MakeEntryDialog() override;
};

} // namespace masters
