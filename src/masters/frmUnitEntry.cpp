/*
 * Builds the two-box dialog for a unit and moves its data between the boxes and the unit store.
 * The hidden id label decides which unit is meant: its text goes with each check and with the
 * save. Each box is checked when it is left, and SaveUnit gives its own verdict on both together.
 */
#include "masters/frmUnitEntry.h"

#include "lib/AppState.h"
#include "masters/ProductStore.h"
#include "masters/UnitStore.h"
#include "masters/frmUnitMaster.h"
#include "shell/EntryBoxes.h"
#include "shell/MasterList.h"

#include <QLabel>
#include <QLineEdit>

namespace masters {

// lblUnit1Id is a second pointer to the base's lblId, not a label of its own.
frmUnitEntry::frmUnitEntry(frmUnitMaster* list)
    : MasterEntryDialog(list, QStringLiteral("frmUnitEntry"), QStringLiteral("Add/Edit Unit Entry"),
                        QStringLiteral("lblUnit1Id"), {5520, 1875, 3200, 3500}),
      lblUnit1Id(lblId)
{
    for (int i = 0; i < 2; ++i) {
        txtUnit[size_t(i)] = new QLineEdit(this);
        txtUnit[size_t(i)]->setObjectName(QStringLiteral("txtUnit(%1)").arg(i));
        txtUnit[size_t(i)]->setProperty("Index", i);
        txtUnit[size_t(i)]->setMaxLength(i == 0 ? kUnitNameLength : kUnitShortNameLength);
        shell::RefuseApostrophe(txtUnit[size_t(i)]);
        // The lambda takes i by value because it runs long after the loop has ended.
        shell::ValidateOnLeave(txtUnit[size_t(i)], [this, i] { return CheckOnLeave(i); });
    }
    LayOut({{QStringLiteral("Unit Name :"), txtUnit[0]}, {QStringLiteral("Unit's Short Name :"), txtUnit[1]}});
}

// Returns false, with both boxes left as they were, when no unit has this id.
bool frmUnitEntry::ShowRow(std::int32_t id)
{
    const auto unit = ReadUnit(App::state().cnMaster, id);
    if (!unit)
        return false;
    txtUnit[0]->setText(unit->name);
    txtUnit[1]->setText(unit->shortName);
    return true;
}

QWidget* frmUnitEntry::FirstControl() const
{
    return txtUnit[0];
}

bool frmUnitEntry::CheckOnLeave(int index)
{
    try {
        db::Connection& cn = App::state().cnMaster;
        // The empty label of a new unit reads as 0.
        const std::int32_t id = lblUnit1Id->text().toInt();
        const auto result = index == 0 ? CheckUnitName(cn, id, txtUnit[0]->text())
                                        : CheckUnitShortName(cn, id, txtUnit[1]->text());
        if (result)
            return true;
        lib::ShowRefusal(this, result.refusal());
    } catch (const std::exception& e) {
        shell::ShowNamedError(QStringLiteral("Unit Validating"), e);
    }
    // A refusal and a database error both end here, so a value that could not be checked does not
    // pass.
    return false;
}

bool frmUnitEntry::Save()
{
    lib::Result<std::int32_t> saved;
    try {
        saved = SaveUnit(App::state().cnMaster, {lblUnit1Id->text().toInt(), txtUnit[0]->text(), txtUnit[1]->text()});
    } catch (const std::exception& e) {
        // Rolled back: the dialog keeps what was typed.
        shell::ShowNamedError(QStringLiteral("Save Data"), e);
        return false;
    }
    if (!saved) {
        lib::ShowRefusal(this, saved.refusal());
        return false;
    }
    // Reached only after a successful save, so the shared lists are read again with the new names
    // in place.
    ReloadSharedLists();
    Saved(saved.value(), QStringLiteral("Unit Entry Saved."));
    return true;
}

} // namespace masters
