/*
 * List window of the extra product fields, built on MasterListForm. The overrides supply what is
 * particular to fields: the rows, the entry dialog, the password question and the pair of
 * functions that check and delete one field by id. The column last clicked is kept in sortColumn_,
 * so that refilling the list sorts by it again.
 */
#include "masters/frmFldMaster.h"

#include "lib/AppState.h"
#include "masters/ProductFieldStore.h"
#include "masters/frmFldEntry.h"
#include "platform/ui/MsgBox.h"
#include "shell/MasterList.h"
#include "shell/frmEdtDelPass.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>

namespace masters {

namespace {

MasterListLayout fieldListLayout()
{
    MasterListLayout l;
    l.form = QStringLiteral("frmFldMaster");
    l.caption = QStringLiteral("Extra Field Master");
    l.list = QStringLiteral("lvwFldMst");
    l.idLabel = QStringLiteral("lblFldId");
    l.headers = {QStringLiteral("Extra Field Name"), QStringLiteral("Field Validation"), QStringLiteral("Field Id")};
    // The third width, 0, belongs to the id column, into which PopList writes each field's id.
    l.widths = {2000, 3400, 0};
    l.width = 6225;
    l.height = 6255;
    l.left = 2500;
    l.top = 100;
    l.closeCaption = QStringLiteral("C&lose");
    return l;
}

} // namespace

frmFldMaster::frmFldMaster(QWidget* parent) : MasterListForm(fieldListLayout(), parent)
{
    connect(lvwList->header(), &QHeaderView::sectionClicked, this, [this](int column) { sortColumn_ = column; });
}

void frmFldMaster::PopList()
{
    // With sorting on, the tree would reorder the rows while their texts are still being set, so
    // it is off during the fill and the rows are sorted once at the end.
    lvwList->setSortingEnabled(false);
    lvwList->clear();
    try {
        const auto fields = ReadFields(App::state().cnMaster, App::state().intNewId);
        const auto& captions = FieldTypeListCaptions();
        for (const FieldRow& f : fields) {
            auto* item = new QTreeWidgetItem(lvwList);
            item->setText(0, f.name);
            // A stored type outside the caption list, such as -1 or the caption count itself,
            // gives an empty cell instead of an index out of range.
            item->setText(1, f.valId >= 0 && f.valId < int(captions.size()) ? captions[size_t(f.valId)] : QString());
            item->setText(2, QString::number(f.id));
        }
        if (fields.empty())
            ui::MsgBox(QStringLiteral("There is no record in the Field Master"), ui::vbInformation);
        else
            lvwList->sortItems(sortColumn_, Qt::AscendingOrder);
    } catch (const std::exception& e) {
        shell::ShowNamedError(QStringLiteral("Loading"), e);
    }
    // Reached on every path, also when there are no fields or the read failed.
    ListFilled();
}

QDialog* frmFldMaster::MakeEntryDialog()
{
    return new frmFldEntry(this);
}

bool frmFldMaster::MayChange()
{
    return shell::ChkEdtDelPass(App::state().intUserId, QDate());
}

// While the Delete button is disabled the key does nothing.
void frmFldMaster::DeleteKeyPressed()
{
    // The Delete key asks the password as the Delete button does.
    if (Command1[2]->isEnabled())
        Command1_Click(2);
}

void frmFldMaster::DeleteSelected()
{
    db::Connection& cn = App::state().cnMaster;
    DeleteChecked([&cn](std::int32_t id) { return CheckFieldInUse(cn, id); },
                  [&cn](std::int32_t id) { return DeleteField(cn, id); });
}

} // namespace masters
