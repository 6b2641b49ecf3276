/*
 * Fixes the shared entry dialog to the cost kind.
 */
#include "masters/FrmCostEntry.h"

namespace masters {

FrmCostEntry::FrmCostEntry(SmallMstListForm* list) : SmallMstEntryDialog(SmallMstKind::Cost, list) {}

} // namespace masters
