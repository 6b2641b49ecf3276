#pragma once
// Adds or edits one cost centre; opened modal by its list window, whose id label names the row.

#include "masters/SmallMstForms.h"

namespace masters {

class FrmCostEntry : public SmallMstEntryDialog {
    Q_OBJECT
public:
    explicit FrmCostEntry(SmallMstListForm* list);
};

} // namespace masters
