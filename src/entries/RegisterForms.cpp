#include "entries/RegisterForms.h"

#include "entries/sales/FrmSalesPhrmI.h"
#include "shell/frame/FormRegistry.h"

namespace entries {

void RegisterForms(shell::FormRegistry& forms)
{
    forms.Register(QStringLiteral("FrmSalesPhrmI"), [] { return new FrmSalesPhrmI; });
}

} // namespace entries
