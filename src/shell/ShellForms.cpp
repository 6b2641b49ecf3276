#include "shell/ShellForms.h"

#include "shell/FormRegistry.h"
#include "shell/MDIPharma.h"
#include "shell/frmLoginPharma.h"
#include "shell/frmSelAccPhrm.h"

namespace shell {

void RegisterShellForms(FormRegistry& forms)
{
    forms.Register(QStringLiteral("frmSelAccPhrm"), [] { return new frmSelAccPhrm(MDIPharma::Instance()); });
    forms.Register(QStringLiteral("frmLoginPharma"), [] { return new frmLoginPharma(MDIPharma::Instance()); });
}

} // namespace shell
