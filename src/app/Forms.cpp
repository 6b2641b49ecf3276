/*
 * Fills one form registry by handing it by reference to the registration function of each
 * subsystem in turn. A window registered by none of these functions has no name in the registry
 * from here, so a new subsystem needs its include and its call added together.
 */
#include "app/Forms.h"

#include "accounts/RegisterForms.h"
#include "datatransfer/RegisterForms.h"
#include "entries/vouchers/RegisterForms.h"
#include "entries/RegisterForms.h"
#include "maintenance/RegisterForms.h"
#include "masters/RegisterForms.h"
#include "printing/RegisterForms.h"
#include "reports/RegisterForms.h"
#include "settings/RegisterForms.h"
#include "shell/frame/FormRegistry.h"
#include "shell/ShellForms.h"
#include "yearend/RegisterForms.h"

namespace app {

void RegisterForms(shell::FormRegistry& forms)
{
    shell::RegisterShellForms(forms);
    settings::RegisterForms(forms);
    masters::RegisterForms(forms);
    maintenance::RegisterForms(forms);
    accounts::RegisterForms(forms);
    vouchers::RegisterForms(forms);
    entries::RegisterForms(forms);
    printing::RegisterForms(forms);
    yearend::RegisterForms(forms);
    datatransfer::RegisterForms(forms);
    reports::RegisterForms(forms);
}

} // namespace app
