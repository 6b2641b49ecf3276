#include "settings/RegisterForms.h"

#include "settings/frmPrdSet.h"
#include "shell/frame/FormRegistry.h"

namespace settings {

void RegisterForms(shell::FormRegistry& forms)
{
    forms.Register(QStringLiteral("frmPrdSet"), [] { return new frmPrdSet; });
}

} // namespace settings
