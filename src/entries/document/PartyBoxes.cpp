/*
 * Keeps a party's code box and name list in step and checks either one when it is left. Both
 * checks look the account up, test whether the document takes it, and pass an accepted one to
 * Show, which writes both boxes. The code box's tag carries the party's id, so it is set or
 * emptied together with the visible texts.
 */
#include "entries/document/PartyBoxes.h"

#include "entries/document/EntryHeader.h"
#include "entries/document/HeaderLookups.h"
#include "entries/document/WindowSteps.h"
#include "lib/AccountLookup.h"
#include "lib/AppState.h"
#include "lib/LibFun01.h"
#include "lib/QAUtil01.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Tag.h"

#include <QComboBox>
#include <QLineEdit>

namespace entries {

using docwin::Step;

PartyBoxes::PartyBoxes(QLineEdit* code, QComboBox* name, bool& showing) : code_(code), name_(name), showing_(showing)
{
}

void PartyBoxes::Show(std::int32_t actId)
{
    // The flag's earlier value is put back at the end instead of false, so a call made while the
    // window is already writing its boxes does not end that state early.
    const bool was = showing_;
    showing_ = true;
    ui::SetTag(code_, actId > 0 ? QString::number(actId) : QString());
    lib::SelCboItem(name_, actId, QString());
    Step(QStringLiteral("Validating "), [&] {
        lib::AppState& s = App::state();
        code_->setText(actId > 0 ? lib::AccountCode(s.cnMaster, actId) : QString());
        // A party outside the list leaves no row selected, so its name is written as text.
        if (actId > 0 && name_->currentIndex() < 0)
            name_->setEditText(lib::AccountName(s.cnMaster, actId));
    });
    showing_ = was;
}

bool PartyBoxes::CheckCode(Rules rules)
{
    const QString code = code_->text();
    if (code.isEmpty())
        return true;
    std::int32_t id = 0;
    bool accepted = false;
    Step(QStringLiteral("Validating "), [&] {
        lib::AppState& s = App::state();
        id = lib::AccountByCode(s.cnMaster, s.intNewId, code);
        accepted = id > 0 && AcceptedParty(s.cnMaster, id, rules.cash);
    });
    if (!accepted) {
        ui::MsgBox(QStringLiteral("There is no party with this code."));
        // An id above 0 here means the party exists but the document does not take it, which
        // always empties the name and tag. A code matching nothing does so only under the rule.
        if (id > 0 || rules.clearUnknownCode) {
            ui::SetTag(code_, QString());
            name_->setCurrentIndex(-1);
            name_->setEditText(QString());
        }
        return false;
    }
    adding_ = false;
    Show(id);
    return true;
}

bool PartyBoxes::CheckName(Rules rules)
{
    const QString name = name_->currentText();
    if (name.isEmpty()) {
        code_->clear();
        ui::SetTag(code_, QString());
        adding_ = false;
        return true;
    }
    std::int32_t id = 0;
    bool accepted = false;
    Step(QStringLiteral("Validating "), [&] {
        lib::AppState& s = App::state();
        id = lib::AccountByName(s.cnMaster, s.intNewId, name);
        accepted = id > 0 && AcceptedParty(s.cnMaster, id, rules.cash);
    });
    if (accepted) {
        // The newly added party must join the list before Show runs, so that Show can select it
        // there.
        if (adding_ && name_->findData(QVariant::fromValue(id)) < 0)
            lib::AddCboItem(name_, name.toUpper(), id);
        adding_ = false;
        Show(id);
        return true;
    }
    return AskUnknownParty(name_, code_, kDebtorsGrpId, adding_);
}

} // namespace entries
