/*
 * Hands the shell a factory for each maintenance window and one company-opening step, so nothing
 * is built or repaired until the shell calls them.
 */
#include "maintenance/RegisterForms.h"

#include "maintenance/MdlUpDatPhrm.h"
#include "maintenance/deldata/frmDelDat.h"
#include "maintenance/frmUpDatPhrm.h"
#include "maintenance/recalc/FrmRecalc.h"
#include "maintenance/reprocess/FrmRPUC.h"
#include "maintenance/reprocess/frmReproc.h"
#include "shell/CompanyOpening.h"
#include "shell/frame/FormRegistry.h"

namespace maintenance {

void RegisterForms(shell::FormRegistry& forms)
{
    // Each call makes a new window and keeps no pointer to it here, so its lifetime rests with the
    // receiver.
    forms.Register(QStringLiteral("frmUpDatPhrm"), [] { return new frmUpDatPhrm; });
    forms.Register(QStringLiteral("frmReproc"), [] { return new frmReproc; });
    forms.Register(QStringLiteral("FrmRPUC"), [] { return new FrmRPUC; });
    forms.Register(QStringLiteral("FrmRecalc"), [] { return new FrmRecalc; });
    forms.Register(QStringLiteral("frmDelDat"), [] { return new frmDelDat; });
    // Captures no connection: the repair runs on whichever master file the caller passes in.
    shell::AddOpeningStep(QStringLiteral("AddSalesmenGrp"), [](db::Connection& cnMaster) { AddSalesmenGrp(cnMaster); });
}

} // namespace maintenance
