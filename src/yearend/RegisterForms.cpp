/*
 * Pairs the name of each year-end window with a factory that makes a fresh window with new, so
 * registering builds no window and a name must match its Register text exactly.
 */
#include "yearend/RegisterForms.h"

#include "shell/frame/FormRegistry.h"
#include "yearend/frmGenYear.h"
#include "yearend/frmHelp.h"
#include "yearend/frmStkNxtYr.h"
#include "yearend/frmUpBalStk.h"

namespace yearend {

void RegisterForms(shell::FormRegistry& forms)
{
    forms.Register(QStringLiteral("frmGenYear"), [] { return new frmGenYear; });
    forms.Register(QStringLiteral("frmHelp"), [] { return new frmHelp; });
    forms.Register(QStringLiteral("frmUpBalStk"), [] { return new frmUpBalStk; });
    forms.Register(QStringLiteral("frmStkNxtYr"), [] { return new frmStkNxtYr; });
}

} // namespace yearend
