#include "shell/ShellForms.h"

#include "shell/FormRegistry.h"
#include "shell/MDIPharma.h"
#include "shell/frmCmpEdtPharma.h"
#include "shell/frmCompInfo.h"
#include "shell/frmDelCmpPhrm.h"
#include "shell/frmLoginPharma.h"
#include "shell/frmSelAccPhrm.h"

namespace shell {

void RegisterShellForms(FormRegistry& forms)
{
    forms.Register(QStringLiteral("frmSelAccPhrm"), [] { return new frmSelAccPhrm(MDIPharma::Instance()); });
    forms.Register(QStringLiteral("frmLoginPharma"), [] { return new frmLoginPharma(MDIPharma::Instance()); });
    forms.Register(QStringLiteral("frmCompInfo"), [] { return new frmCompInfo; });
    forms.Register(QStringLiteral("frmCmpEdtPharma"), [] { return new frmCmpEdtPharma; });
    forms.Register(QStringLiteral("frmDelCmpPhrm"), [] { return new frmDelCmpPhrm(MDIPharma::Instance()); });
}

} // namespace shell
