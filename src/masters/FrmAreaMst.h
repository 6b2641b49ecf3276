#pragma once
// The sales-area list of the company: New, Edit, Delete, Print and Close over the master's rows.

#include "masters/SmallMstForms.h"

namespace masters {

class FrmAreaMst : public SmallMstListForm {
    Q_OBJECT
public:
    explicit FrmAreaMst(QWidget* parent = nullptr);

protected:
    QDialog* MakeEntryDialog() override;
};

} // namespace masters
