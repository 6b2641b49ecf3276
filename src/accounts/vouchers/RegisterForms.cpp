/*
 * Ties each window name to a lambda that makes the window with new, so a window is built when its
 * lambda is called and each call gives another one. The lambdas pass no parent, so whoever calls
 * one receives a window that no other widget owns.
 */
#include "accounts/vouchers/RegisterForms.h"

#include "accounts/vouchers/frmRecVchrWP.h"
#include "accounts/vouchers/frmPayVchrWP.h"
#include "accounts/vouchers/frmJVWP.h"
#include "accounts/vouchers/frmJVDbtWP.h"
#include "accounts/vouchers/frmJVCdtWP.h"
#include "accounts/vouchers/frmCashDep.h"
#include "accounts/vouchers/frmCashWi.h"
#include "shell/frame/FormRegistry.h"

namespace vouchers {

void RegisterForms(shell::FormRegistry& forms)
{
    forms.Register(QStringLiteral("frmRecVchrWP"), [] { return new frmRecVchrWP; });
    forms.Register(QStringLiteral("frmPayVchrWP"), [] { return new frmPayVchrWP; });
    forms.Register(QStringLiteral("frmJVWP"), [] { return new frmJVWP; });
    forms.Register(QStringLiteral("frmJVDbtWP"), [] { return new frmJVDbtWP; });
    forms.Register(QStringLiteral("frmJVCdtWP"), [] { return new frmJVCdtWP; });
    forms.Register(QStringLiteral("frmCashDep"), [] { return new frmCashDep; });
    forms.Register(QStringLiteral("frmCashWi"), [] { return new frmCashWi; });
}

} // namespace vouchers
