#pragma once
// Adds or edits one area; opened modal by its list window, whose id label names the row.

#include "masters/SmallMstForms.h"

namespace masters {

class FrmAreaEntry : public SmallMstEntryDialog {
    Q_OBJECT
public:
    explicit FrmAreaEntry(SmallMstListForm* list);
};

} // namespace masters
