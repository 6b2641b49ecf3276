#pragma once
// The godown list of the company: New, Edit, Delete, Print and Close over the master's rows.

#include "masters/SmallMstForms.h"

namespace masters {

class FrmGdnMst : public SmallMstListForm {
    Q_OBJECT
public:
    explicit FrmGdnMst(QWidget* parent = nullptr);

protected:
    QDialog* MakeEntryDialog() override;
};

} // namespace masters
