/*
 * Hands the form registry a factory for each voucher window under its form name, so a window is
 * built when its factory is called and not at registration.
 */
#include "entries/vouchers/RegisterForms.h"

#include "entries/vouchers/frmRecVchrWP.h"
#include "entries/vouchers/frmPayVchrWP.h"
#include "entries/vouchers/frmJVWP.h"
#include "entries/vouchers/frmJVDbtWP.h"
#include "entries/vouchers/frmJVCdtWP.h"
#include "entries/vouchers/frmCashDep.h"
#include "entries/vouchers/frmCashWi.h"
#include "shell/frame/FormRegistry.h"

namespace vouchers {

void RegisterForms(shell::FormRegistry& forms)
{
    // The names must match VoucherForm::formName in MakeForms. The factory passes no parent, so
    // its caller decides who owns the window.
    forms.Register(QStringLiteral("frmRecVchrWP"), [] { return new frmRecVchrWP; });
    forms.Register(QStringLiteral("frmPayVchrWP"), [] { return new frmPayVchrWP; });
    forms.Register(QStringLiteral("frmJVWP"), [] { return new frmJVWP; });
    forms.Register(QStringLiteral("frmJVDbtWP"), [] { return new frmJVDbtWP; });
    forms.Register(QStringLiteral("frmJVCdtWP"), [] { return new frmJVCdtWP; });
    forms.Register(QStringLiteral("frmCashDep"), [] { return new frmCashDep; });
    forms.Register(QStringLiteral("frmCashWi"), [] { return new frmCashWi; });
}

} // namespace vouchers
