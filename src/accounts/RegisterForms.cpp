/*
 * Fills the shell's form registry with the bill-wise windows, pairing each lookup name with a
 * lambda that captures nothing and allocates a new window on each call. The names are plain
 * strings that the compiler doesn't check against the classes, so a changed key breaks whoever
 * opens the form by it, while a renamed class can keep its old key.
 */
#include "accounts/RegisterForms.h"

#include "accounts/billwise/FrmBilAdjAct.h"
#include "accounts/billwise/FrmBilAdjDoc.h"
#include "accounts/billwise/FrmOpenBal.h"
#include "accounts/billwise/FrmReNumVchr.h"
#include "accounts/billwise/RptBWDetl.h"
#include "accounts/billwise/RptOpBal.h"
#include "accounts/billwise/RptRmndLtr.h"
#include "accounts/billwise/frmActDefByDn.h"
#include "accounts/billwise/frmActSetPrdNo.h"
#include "accounts/billwise/rptBWAgin.h"
#include "accounts/billwise/rptBWOST.h"
#include "accounts/billwise/rptBWOSTGrp.h"
#include "shell/frame/FormRegistry.h"

namespace accounts {

void RegisterForms(shell::FormRegistry& forms)
{
    forms.Register(QStringLiteral("FrmBilAdjAct"), [] { return new billwise::FrmBilAdjAct; });
    // The key is the class's own constant, so this entry can't drift from other code that uses
    // kFormName. It is converted at run time by fromLatin1, which suits a narrow character
    // constant.
    forms.Register(QString::fromLatin1(billwise::FrmBilAdjDoc::kFormName), [] { return new billwise::FrmBilAdjDoc; });
    forms.Register(QStringLiteral("FrmOpenBal"), [] { return new billwise::FrmOpenBal; });
    forms.Register(QStringLiteral("RptOpBal"), [] { return new billwise::RptOpBal; });
    forms.Register(QStringLiteral("frmActSetPrdNo"), [] { return new billwise::frmActSetPrdNo; });
    forms.Register(QStringLiteral("frmActDefByDn"), [] { return new billwise::frmActDefByDn; });
    forms.Register(QStringLiteral("rptBWOST"), [] { return new billwise::rptBWOST; });
    forms.Register(QStringLiteral("rptBWOSTGrp"), [] { return new billwise::rptBWOSTGrp; });
    forms.Register(QStringLiteral("rptBWAgin"), [] { return new billwise::rptBWAgin; });
    forms.Register(QStringLiteral("RptBWDetl"), [] { return new billwise::RptBWDetl; });
    forms.Register(QStringLiteral("RptRmndLtr"), [] { return new billwise::RptRmndLtr; });
    forms.Register(QStringLiteral("FrmReNumVchr"), [] { return new billwise::FrmReNumVchr; });
}

} // namespace accounts
