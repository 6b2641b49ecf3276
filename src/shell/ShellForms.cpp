/*
 * Gives the registry one factory per shell window under its class name as text, so that a window
 * can be made from its name. MDIPharma::Instance() stands inside the lambdas, so the main window
 * is looked up when a factory runs and not when it is registered.
 */
#include "shell/ShellForms.h"

#include "shell/frame/FormRegistry.h"
#include "shell/MDIPharma.h"
#include "shell/frmCmpEdtPharma.h"
#include "shell/frmCompInfo.h"
#include "shell/frmDelCmpPhrm.h"
#include "shell/frmChangePwd.h"
#include "shell/frmChnPwdEdt.h"
#include "shell/frmLoginPharma.h"
#include "shell/frmMsg.h"
#include "shell/frmSelAccPhrm.h"
#include "shell/frmUserMaster.h"
#include "shell/UserMngPhama.h"

namespace shell {

void RegisterShellForms(FormRegistry& forms)
{
    forms.Register(QStringLiteral("frmSelAccPhrm"), [] { return new frmSelAccPhrm(MDIPharma::Instance()); });
    forms.Register(QStringLiteral("frmLoginPharma"), [] { return new frmLoginPharma(MDIPharma::Instance()); });
    forms.Register(QStringLiteral("frmChangePwd"), [] { return new frmChangePwd(MDIPharma::Instance()); });
    forms.Register(QStringLiteral("frmChnPwdEdt"), [] { return new frmChnPwdEdt(MDIPharma::Instance()); });
    forms.Register(QStringLiteral("frmMsg"), [] { return new frmMsg(MDIPharma::Instance()); });
    // This factory and the next three do not pass the main window on, so they do not tie the new
    // form to its lifetime.
    forms.Register(QStringLiteral("frmUserMaster"), [] { return new frmUserMaster; });
    forms.Register(QStringLiteral("UserMngPhama"), [] { return new UserMngPhama; });
    forms.Register(QStringLiteral("frmCompInfo"), [] { return new frmCompInfo; });
    forms.Register(QStringLiteral("frmCmpEdtPharma"), [] { return new frmCmpEdtPharma; });
    forms.Register(QStringLiteral("frmDelCmpPhrm"), [] { return new frmDelCmpPhrm(MDIPharma::Instance()); });
}

} // namespace shell
