#include "reports/RegisterForms.h"

#include "reports/books/RptLedger.h"
#include "reports/books/RptLedgerCash.h"
#include "reports/books/frmLedger.h"
#include "reports/books/frmLedgerCash.h"
#include "reports/books/rptLedgerBank.h"
#include "shell/frame/FormRegistry.h"

namespace reports {

void RegisterForms(shell::FormRegistry& forms)
{
    forms.Register(QStringLiteral("RptLedger"), [] { return new books::RptLedger; });
    forms.Register(QStringLiteral("RptLedgerCash"), [] { return new books::RptLedgerCash; });
    forms.Register(QStringLiteral("rptLedgerBank"), [] { return new books::rptLedgerBank; });
    forms.Register(QStringLiteral("frmLedger"), [] { return new books::frmLedger; });
    forms.Register(QStringLiteral("frmLedgerCash"), [] { return new books::frmLedgerCash; });
}

} // namespace reports
