/*
 * Ties the names of the transfer windows to lambdas that build them; registering creates no
 * window, and each call of a lambda returns a new one.
 */
#include "datatransfer/RegisterForms.h"

#include "datatransfer/FrmImpPrd.h"
#include "datatransfer/frmBackUp.h"
#include "datatransfer/frmMergePhrm.h"
#include "shell/frame/FormRegistry.h"

namespace datatransfer {

void RegisterForms(shell::FormRegistry& forms)
{
    // The constructor argument tells apart two names served by one class, here and for frmBackUp.
    forms.Register(QStringLiteral("frmMergePhrm"), [] { return new frmMergePhrm(TransferVariant::Merge); });
    forms.Register(QStringLiteral("FrmImp10To11"), [] { return new frmMergePhrm(TransferVariant::Import); });
    forms.Register(QStringLiteral("FrmImpPrd"), [] { return new FrmImpPrd; });
    forms.Register(QStringLiteral("frmBackUp"), [] { return new frmBackUp(false); });
    forms.Register(QStringLiteral("frmRestore"), [] { return new frmBackUp(true); });
}

} // namespace datatransfer
