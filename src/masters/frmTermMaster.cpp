/*
 * Ties the shared small-master list to the Term kind and supplies its entry dialog.
 */
#include "masters/frmTermMaster.h"

#include "masters/frmTermEntry.h"

namespace masters {

frmTermMaster::frmTermMaster(QWidget* parent) : SmallMstListForm(SmallMstKind::Term, parent) {}

QDialog* frmTermMaster::MakeEntryDialog()
{
    return new frmTermEntry(this);
}

} // namespace masters
