/*
 * Fixes the shared entry dialog to the godown kind.
 */
#include "masters/FrmGdnEntry.h"

namespace masters {

FrmGdnEntry::FrmGdnEntry(SmallMstListForm* list) : SmallMstEntryDialog(SmallMstKind::Godown, list) {}

} // namespace masters
