/*
 * Prepares the account window for a new party and opens it. The window is loaded through the form
 * registry, emptied, given the name and group, switched to new mode and only then shown.
 */
#include "masters/AddParty.h"

#include "lib/AppState.h"
#include "lib/LibErrors.h"
#include "lib/LibFun01.h"
#include "lib/QAUtil01.h"
#include "lib/UpperCase.h"
#include "masters/frmActMst.h"
#include "platform/db/DbError.h"
#include "shell/frame/FormRegistry.h"

#include <QComboBox>
#include <QLineEdit>

namespace masters {

frmActMst* AddParty(const QString& partyName, int actGrpId)
{
    shell::FormRegistry& forms = shell::FormRegistry::global();
    // The registry may already know the form from an earlier call, so it is registered only when
    // absent.
    if (!forms.IsRegistered(QStringLiteral("frmActMst")))
        forms.Register(QStringLiteral("frmActMst"), [] { return new frmActMst; });
    auto* form = qobject_cast<frmActMst*>(forms.Load(QStringLiteral("frmActMst")));
    if (!form)
        return nullptr;
    try {
        form->ResetAccountForm();
        form->txtActName->setText(lib::UpperText(partyName));
        const lib::ScalarValue group = lib::GetScalar(
            App::state().cnMaster, QStringLiteral("Select ActGrpName from ActGrpMst where ActGrpId = ?"), {actGrpId});
        form->cmbGrp->setEnabled(true);
        lib::SelCboItem(form->cmbGrp, 0, group.toString());
        // An id with no matching group gives an empty name, and text left in the box would pass
        // for a choice.
        if (group.isEmpty())
            form->cmbGrp->clearEditText();
        form->cmbGrp_Change();
        form->CmdNew_Click();
    } catch (const db::DbError& e) {
        lib::ShowNamedInfoBox(QStringLiteral("Add Party"), lib::LibError::From(e));
    } catch (const std::exception& e) {
        lib::ShowNamedInfoBox(QStringLiteral("Add Party"), lib::LibError::From(e));
    }
    // The window opens even when the preparation failed, after the error box has been shown.
    forms.Open(shell::OpenRequest(QStringLiteral("frmActMst")));
    form->txtActName->setFocus();
    return form;
}

} // namespace masters
