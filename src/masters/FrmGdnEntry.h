#pragma once
// Adds or edits one godown; opened modal by its list window, whose id label names the row.

#include "masters/SmallMstForms.h"

namespace masters {

class FrmGdnEntry : public SmallMstEntryDialog {
    Q_OBJECT
public:
    explicit FrmGdnEntry(SmallMstListForm* list);
};

} // namespace masters
