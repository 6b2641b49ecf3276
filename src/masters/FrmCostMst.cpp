/*
 * The shared list window for cost centres, with FrmCostEntry as its entry dialog.
 */
#include "masters/FrmCostMst.h"

#include "masters/FrmCostEntry.h"

namespace masters {

FrmCostMst::FrmCostMst(QWidget* parent) : SmallMstListForm(SmallMstKind::Cost, parent) {}

QDialog* FrmCostMst::MakeEntryDialog()
{
    return new FrmCostEntry(this);
}

} // namespace masters
