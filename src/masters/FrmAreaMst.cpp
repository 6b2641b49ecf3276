/*
 * The shared list window for areas, with FrmAreaEntry as its entry dialog.
 */
#include "masters/FrmAreaMst.h"

#include "masters/FrmAreaEntry.h"

namespace masters {

FrmAreaMst::FrmAreaMst(QWidget* parent) : SmallMstListForm(SmallMstKind::Area, parent) {}

QDialog* FrmAreaMst::MakeEntryDialog()
{
    return new FrmAreaEntry(this);
}

} // namespace masters
