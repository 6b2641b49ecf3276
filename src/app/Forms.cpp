#include "app/Forms.h"

#include "masters/RegisterForms.h"
#include "settings/RegisterForms.h"
#include "shell/FormRegistry.h"
#include "shell/ShellForms.h"

namespace app {

void RegisterForms(shell::FormRegistry& forms)
{
    shell::RegisterShellForms(forms);
    settings::RegisterForms(forms);
    masters::RegisterForms(forms);
}

} // namespace app
