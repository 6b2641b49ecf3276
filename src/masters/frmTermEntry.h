#pragma once
// Adds or edits one term; opened modal by its list window, whose id label names the row.

#include "masters/SmallMstForms.h"

namespace masters {

class frmTermEntry : public SmallMstEntryDialog {
    Q_OBJECT
public:
    explicit frmTermEntry(SmallMstListForm* list);
};

} // namespace masters
