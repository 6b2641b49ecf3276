/*
 * Gives the form registry a factory for each printing window, keyed by the name the window is
 * opened by.
 */
#include "printing/RegisterForms.h"

#include "printing/quotation/RptQuotBill.h"
#include "printing/sales/RptSales.h"
#include "printing/sales/RptSalesBill.h"
#include "printing/stock/RptStockWindows.h"
#include "printing/transfer/RptGdnTransfer.h"
#include "printing/voucher/RptVoucherWP.h"
#include "printing/voucher/frmSearchVchrWP.h"
#include "shell/frame/FormRegistry.h"

namespace printing {

// Registering builds no window here: each lambda creates a new one whenever it is called, so two
// calls give two separate windows. The lambdas capture nothing and pass no parent, so whoever
// calls one receives a window without an owner.
void RegisterForms(shell::FormRegistry& forms)
{
    forms.Register(QStringLiteral("RptQuotBill"), [] { return new RptQuotBill; });
    forms.Register(QStringLiteral("RptSales"), [] { return new RptSales; });
    forms.Register(QStringLiteral("RptSalesBill"), [] { return new RptSalesBill; });
    forms.Register(QStringLiteral("RptVoucherWP"), [] { return new RptVoucherWP; });
    forms.Register(QStringLiteral("RptStock"), [] { return new RptStock; });
    forms.Register(QStringLiteral("RptPhrmStock"), [] { return new RptPhrmStock; });
    forms.Register(QStringLiteral("frmSearchVchrWP"), [] { return new frmSearchVchrWP; });
    forms.Register(QStringLiteral("RptGdnTransfer"), [] { return new RptGdnTransfer; });
    forms.Register(QStringLiteral("LvwGdnTransfer"), [] { return new LvwGdnTransfer; });
}

} // namespace printing
