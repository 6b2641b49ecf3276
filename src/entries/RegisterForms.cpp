#include "entries/RegisterForms.h"

#include "entries/purchase/FrmPurPhrmI.h"
#include "entries/sales/FrmSalesPhrmI.h"
#include "entries/document/frmPhrmQtyI.h"
#include "printing/bill/RptPhrmBill.h"
#include "shell/frame/FormRegistry.h"

namespace entries {

void RegisterForms(shell::FormRegistry& forms)
{
    forms.Register(QStringLiteral("FrmSalesPhrmI"), [] { return new FrmSalesPhrmI; });
    forms.Register(QStringLiteral("frmPhrmQtyI"), [] { return new frmPhrmQtyI; });
    forms.Register(QStringLiteral("FrmPurPhrmI"), [] { return new FrmPurPhrmI; });
    forms.Register(QStringLiteral("FrmPurPhrmDG"), [] { return new FrmPurPhrmDG; });
    forms.Register(QStringLiteral("FrmPurRetPhrmDG"), [] { return new FrmPurRetPhrmDG; });
    forms.Register(QStringLiteral("FrmDCPhrmDG"), [] { return new FrmDCPhrmDG; });
    // The plain bill print until the pharma document printing registers its own dialog.
    if (!forms.IsRegistered(QStringLiteral("RptPhrmBill")))
        forms.Register(QStringLiteral("RptPhrmBill"), [] { return new printing::RptPhrmBill; });
}

} // namespace entries
