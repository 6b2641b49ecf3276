#include "accounts/RegisterForms.h"

#include "accounts/billwise/FrmBilAdjAct.h"
#include "accounts/billwise/FrmBilAdjDoc.h"
#include "shell/frame/FormRegistry.h"

namespace accounts {

void RegisterForms(shell::FormRegistry& forms)
{
    forms.Register(QStringLiteral("FrmBilAdjAct"), [] { return new billwise::FrmBilAdjAct; });
    forms.Register(QString::fromLatin1(billwise::FrmBilAdjDoc::kFormName), [] { return new billwise::FrmBilAdjDoc; });
}

} // namespace accounts
