/*
 * Ties the shared small-master entry dialog to the Term kind.
 */
#include "masters/frmTermEntry.h"

namespace masters {

frmTermEntry::frmTermEntry(SmallMstListForm* list) : SmallMstEntryDialog(SmallMstKind::Term, list) {}

} // namespace masters
