/*
 * The shared list window for godowns, with FrmGdnEntry as its entry dialog.
 */
#include "masters/FrmGdnMst.h"

#include "masters/FrmGdnEntry.h"

namespace masters {

FrmGdnMst::FrmGdnMst(QWidget* parent) : SmallMstListForm(SmallMstKind::Godown, parent) {}

QDialog* FrmGdnMst::MakeEntryDialog()
{
    return new FrmGdnEntry(this);
}

} // namespace masters
