/*
 * Fixes the shared entry dialog to the area kind.
 */
#include "masters/FrmAreaEntry.h"

namespace masters {

FrmAreaEntry::FrmAreaEntry(SmallMstListForm* list) : SmallMstEntryDialog(SmallMstKind::Area, list) {}

} // namespace masters
