#include "settings/RegisterForms.h"

#include "settings/frmPrdSet.h"
#include "shell/FormRegistry.h"

namespace settings {

void RegisterForms(shell::FormRegistry& forms)
{
    forms.Register(QStringLiteral("frmPrdSet"), [] { return new frmPrdSet; });
}

} // namespace settings
