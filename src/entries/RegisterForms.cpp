#include "entries/RegisterForms.h"

#include "entries/counter/FrmPatInfo.h"
#include "entries/counter/FrmSalCounter.h"
#include "entries/sales/FrmSalesPhrmI.h"
#include "entries/stockadj/FrmShortStk.h"
#include "entries/document/frmPhrmQtyI.h"
#include "printing/bill/RptPhrmBill.h"
#include "shell/frame/FormRegistry.h"

namespace entries {

void RegisterForms(shell::FormRegistry& forms)
{
    forms.Register(QStringLiteral("FrmSalesPhrmI"), [] { return new FrmSalesPhrmI; });
    forms.Register(QStringLiteral("frmPhrmQtyI"), [] { return new frmPhrmQtyI; });
    forms.Register(QStringLiteral("FrmPatInfo"), [] { return new counter::FrmPatInfo; });
    forms.Register(QStringLiteral("FrmSalCounter"), [] { return new counter::FrmSalCounter; });
    stockadj::RegisterStockAdjForms(forms);
    // The plain bill print until the pharma document printing registers its own dialog.
    if (!forms.IsRegistered(QStringLiteral("RptPhrmBill")))
        forms.Register(QStringLiteral("RptPhrmBill"), [] { return new printing::RptPhrmBill; });
}

} // namespace entries
