/*
 * Gives the shell's form registry a name and a factory for the entry windows. Registering builds
 * no window: each lambda runs when the registry calls it and returns a new object that is not kept
 * here. The stock adjustment forms come in through their own function, and one class, FrmStdSales,
 * serves four names by capturing its StdForm value. The bill print comes last, because it first
 * asks the registry whether its name is already taken.
 */
#include "entries/RegisterForms.h"

#include "entries/challan/FrmDCPhrm.h"
#include "entries/counter/FrmPatInfo.h"
#include "entries/counter/FrmSalCounter.h"
#include "entries/purchase/FrmPurPhrmI.h"
#include "entries/oldsales/OldSalesWindow.h"
#include "entries/openstock/FrmOpStkPhrm.h"
#include "entries/quotation/frmQuotation.h"
#include "entries/sales/FrmSalesPhrmI.h"
#include "entries/stockadj/FrmModPrd.h"
#include "entries/stockadj/FrmShortStk.h"
#include "entries/document/frmPhrmQtyI.h"
#include "entries/document/frmPhrmQtyNew.h"
#include "entries/returns/FrmRetPhrm.h"
#include "entries/transfer/FrmGdn191.h"
#include "entries/salesacct/FrmSalPhrmAcct.h"
#include "entries/stdsales/FrmStdSales.h"
#include "printing/bill/RptPhrmBill.h"
#include "shell/frame/FormRegistry.h"

namespace entries {

// The names are plain strings that nothing checks at compile time, so a changed name must also be
// changed wherever the window is opened by it.
void RegisterForms(shell::FormRegistry& forms)
{
    forms.Register(QStringLiteral("FrmSalesPhrmI"), [] { return new FrmSalesPhrmI; });
    forms.Register(QStringLiteral("frmPhrmQtyI"), [] { return new frmPhrmQtyI; });
    forms.Register(QStringLiteral("FrmPatInfo"), [] { return new counter::FrmPatInfo; });
    forms.Register(QStringLiteral("FrmSalCounter"), [] { return new counter::FrmSalCounter; });
    forms.Register(QStringLiteral("frmPhrmQtyNew"), [] { return new frmPhrmQtyNew; });
    forms.Register(QStringLiteral("FrmSalRetPhrm"), [] { return new FrmSalRetPhrm; });
    forms.Register(QStringLiteral("FrmPurRetPhrm"), [] { return new FrmPurRetPhrm; });
    forms.Register(QStringLiteral("FrmModPrd"), [] { return new FrmModPrd; });
    forms.Register(QStringLiteral("FrmPurPhrmI"), [] { return new FrmPurPhrmI; });
    forms.Register(QStringLiteral("FrmPurPhrmDG"), [] { return new FrmPurPhrmDG; });
    forms.Register(QStringLiteral("FrmPurRetPhrmDG"), [] { return new FrmPurRetPhrmDG; });
    forms.Register(QStringLiteral("FrmDCPhrmDG"), [] { return new FrmDCPhrmDG; });
    forms.Register(QStringLiteral("frmQuotation"), [] { return new frmQuotation; });
    forms.Register(QStringLiteral("FrmSalPhrmN"), [] { return new FrmSalPhrmN; });
    forms.Register(QStringLiteral("FrmSalPhrmAct"), [] { return new FrmSalPhrmAct; });
    forms.Register(QStringLiteral("FrmSalesPhrm"), [] { return new FrmSalesPhrm; });
    forms.Register(QStringLiteral("FrmSalesPhrmDG"), [] { return new FrmSalesPhrmDG; });
    // The same string is the window's object name and the key under which ReadChallanOptions reads
    // the form's options, so the three have to stay equal.
    forms.Register(QStringLiteral("FrmDCPhrm"), [] { return new FrmDCPhrm; });
    // Fills the same registry, so its names share one space with those registered here.
    stockadj::RegisterStockAdjForms(forms);
    forms.Register(QStringLiteral("FrmOpStkPhrm"), [] { return new FrmOpStkPhrm; });
    forms.Register(QStringLiteral("FrmGdn191"), [] { return new FrmGdn191; });
    // The standard sales bill and delivery challan: one window in four forms.
    for (const StdForm form : {StdForm::Bill, StdForm::BillDG, StdForm::Challan, StdForm::ChallanDG})
        forms.Register(StdFormName(form), [form] { return new FrmStdSales(form); });
    // The plain bill print until the pharma document printing registers its own dialog.
    if (!forms.IsRegistered(QStringLiteral("RptPhrmBill")))
        forms.Register(QStringLiteral("RptPhrmBill"), [] { return new printing::RptPhrmBill; });
}

} // namespace entries
