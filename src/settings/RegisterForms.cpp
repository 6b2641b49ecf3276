/*
 * Ties each settings window to the name under which the form registry knows it. Registering builds
 * no window: each entry holds a factory that creates a new, parentless instance whenever it is
 * called.
 */
#include "settings/RegisterForms.h"

#include "settings/FrmDocCapSet.h"
#include "settings/frmFormDef.h"
#include "settings/frmFormSetting.h"
#include "settings/frmLclCostSet.h"
#include "settings/frmPrdSet.h"
#include "settings/frmPrnFrmt.h"
#include "settings/frmPrntFrmt.h"
#include "shell/frame/FormRegistry.h"

namespace settings {

void RegisterForms(shell::FormRegistry& forms)
{
    // The strings are lookup keys, so a renamed class must keep its string or change it together
    // with those who open it.
    forms.Register(QStringLiteral("frmPrdSet"), [] { return new frmPrdSet; });
    forms.Register(QStringLiteral("frmLclCostSet"), [] { return new frmLclCostSet; });
    forms.Register(QStringLiteral("FrmDocCapSet"), [] { return new FrmDocCapSet; });
    forms.Register(QStringLiteral("frmFormDef"), [] { return new frmFormDef; });
    forms.Register(QStringLiteral("frmFormSetting"), [] { return new frmFormSetting; });
    forms.Register(QStringLiteral("frmPrntFrmt"), [] { return new frmPrntFrmt; });
    forms.Register(QStringLiteral("frmPrnFrmt"), [] { return new frmPrnFrmt; });
}

} // namespace settings
