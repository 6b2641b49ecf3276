/*
 * Lists the units in a tree and starts the work on them: the entry dialog, deletion, the printed
 * report and closing. PopList rebuilds the whole list from the database each time. The base class
 * supplies the window from unitListLayout and calls for the checked rows, while the unit store
 * does the reading and deleting.
 */
#include "masters/frmUnitMaster.h"

#include "lib/AppState.h"
#include "masters/ProductStore.h"
#include "masters/UnitStore.h"
#include "masters/frmUnitEntry.h"
#include "platform/ui/MsgBox.h"
#include "shell/MasterList.h"
#include "shell/frame/FormRegistry.h"

#include <QTreeWidget>

namespace masters {

namespace {

// The third column holds the unit id and has width 0, so the id travels with its row without being
// seen.
MasterListLayout unitListLayout()
{
    MasterListLayout l;
    l.form = QStringLiteral("frmUnitMaster");
    l.caption = QStringLiteral("Unit Master");
    l.list = QStringLiteral("lvwUnitMst");
    l.idLabel = QStringLiteral("lblUnitId");
    l.headers = {QStringLiteral("Unit Name"), QStringLiteral("Unit's Short Name"), QStringLiteral("Unit Id")};
    l.widths = {3400, 2000, 0};
    l.width = 6105;
    l.height = 6135;
    l.left = 3000;
    l.top = 1000;
    return l;
}

} // namespace

frmUnitMaster::frmUnitMaster(QWidget* parent) : MasterListForm(unitListLayout(), parent) {}

void frmUnitMaster::PopList()
{
    // With sorting on, each item could change its place while its texts are still being set.
    lvwList->setSortingEnabled(false);
    lvwList->clear();
    try {
        const auto units = ReadUnits(App::state().cnMaster);
        for (const UnitRow& u : units) {
            auto* item = new QTreeWidgetItem(lvwList);
            item->setText(0, u.name);
            item->setText(1, u.shortName);
            item->setText(2, QString::number(u.id));
        }
        if (units.empty())
            ui::MsgBox(QStringLiteral("There is no record in the Unit master"), ui::vbInformation);
    } catch (const std::exception& e) {
        shell::ShowNamedError(QStringLiteral("Loading"), e);
    }
    // Runs after a failed read as well, when the list is empty or partly filled.
    ListFilled();
}

QDialog* frmUnitMaster::MakeEntryDialog()
{
    return new frmUnitEntry(this);
}

void frmUnitMaster::DeleteSelected()
{
    // The first function tests whether a unit is in use, the second deletes it. The shared lists
    // are reloaded only after a deletion that succeeded; a refusal is passed back in the result.
    DeleteChecked([](std::int32_t id) { return CheckUnitInUse(CurrentUseScope(), id); },
                  [](std::int32_t id) {
                      auto result = DeleteUnit(CurrentUseScope(), id);
                      if (result)
                          ReloadSharedLists();
                      return result;
                  });
}

void frmUnitMaster::PrintList()
{
    shell::FormRegistry::global().Open(shell::OpenRequest(QStringLiteral("RptUnitMst")));
}

void frmUnitMaster::CloseList()
{
    // The report is unloaded before the list window itself goes.
    shell::FormRegistry::global().Unload(QStringLiteral("RptUnitMst"));
    Unload();
}

} // namespace masters
