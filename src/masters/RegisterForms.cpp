/*
 * Fills the form registry with pairs of a window name and a function that creates the window.
 * Registering builds no window; the constructor runs when the stored function is called. The names
 * are plain strings that the compiler does not compare with the class names, so a renamed window
 * needs its string changed here and wherever it is opened by name.
 */
#include "masters/RegisterForms.h"

#include "masters/frmActGrpMst.h"
#include "masters/frmActMst.h"
#include "masters/RptPrdMst.h"
#include "masters/FrmAreaMst.h"
#include "masters/FrmCostMst.h"
#include "masters/FrmGdnMst.h"
#include "masters/frmTermMaster.h"
#include "masters/RptLocMst.h"
#include "masters/RptTermMst.h"
#include "masters/RptUnitMst.h"
#include "masters/FrmProductMaster.h"
#include "masters/FrmUnitCnv.h"
#include "masters/FrmPrdSelect.h"
#include "masters/FrmProductAddMaster.h"
#include "masters/frmSrchMultiPrd.h"
#include "masters/frmSrchPrd.h"
#include "masters/frmSrchPrdAll.h"
#include "masters/frmFldMaster.h"
#include "masters/frmPrdCap.h"
#include "masters/frmPrdMst.h"
#include "masters/frmPrdRate.h"
#include "masters/frmPrdTax.h"
#include "masters/frmUnitMaster.h"
#include "shell/frame/FormRegistry.h"

namespace masters {

void RegisterForms(shell::FormRegistry& forms)
{
    // The function captures nothing and returns a new window without a parent at each call, so
    // whoever calls it has to take care of the window's lifetime.
    forms.Register(QStringLiteral("frmActGrpMst"), [] { return new frmActGrpMst; });
    forms.Register(QStringLiteral("frmActMst"), [] { return new frmActMst; });
    // One window serves two reports: its intDocId property starts at 2 (products) and has to be
    // set to 1 for accounts.
    forms.Register(QStringLiteral("RptPrdMst"), [] { return new RptPrdMst; });
    // The names of the godown, cost, area and term lists also stand as listForm in the SmallMst
    // definitions, with the same mix of "Frm" and "frm"; keep both in step.
    forms.Register(QStringLiteral("FrmGdnMst"), [] { return new FrmGdnMst; });
    forms.Register(QStringLiteral("FrmCostMst"), [] { return new FrmCostMst; });
    forms.Register(QStringLiteral("FrmAreaMst"), [] { return new FrmAreaMst; });
    forms.Register(QStringLiteral("frmTermMaster"), [] { return new frmTermMaster; });
    forms.Register(QStringLiteral("RptTermMst"), [] { return new RptTermMst; });
    // Its intDocId starts at 0, which is none of the listed masters, so the opener has to set it.
    forms.Register(QStringLiteral("RptLocMst"), [] { return new RptLocMst; });
    forms.Register(QStringLiteral("RptUnitMst"), [] { return new RptUnitMst; });
    forms.Register(QStringLiteral("FrmProductMaster"), [] { return new FrmProductMaster; });
    forms.Register(QStringLiteral("frmPrdMst"), [] { return new frmPrdMst; });
    forms.Register(QStringLiteral("frmPrdCap"), [] { return new frmPrdCap; });
    forms.Register(QStringLiteral("frmUnitMaster"), [] { return new frmUnitMaster; });
    forms.Register(QStringLiteral("frmFldMaster"), [] { return new frmFldMaster; });
    forms.Register(QStringLiteral("FrmUnitCnv"), [] { return new FrmUnitCnv; });
    forms.Register(QStringLiteral("frmPrdRate"), [] { return new frmPrdRate; });
    forms.Register(QStringLiteral("frmPrdTax"), [] { return new frmPrdTax; });
    forms.Register(QStringLiteral("FrmProductAddMaster"), [] { return new FrmProductAddMaster; });
    forms.Register(QStringLiteral("FrmPrdSelect"), [] { return new FrmPrdSelect; });
    forms.Register(QStringLiteral("frmSrchPrd"), [] { return new frmSrchPrd; });
    forms.Register(QStringLiteral("frmSrchPrdAll"), [] { return new frmSrchPrdAll; });
    forms.Register(QStringLiteral("frmSrchMultiPrd"), [] { return new frmSrchMultiPrd; });
}

} // namespace masters
