/*
 * Shows the users as a list and runs the five buttons beside it. Form_Load and each change go
 * through PopList, which rereads the list from the security database, so the rows are not patched
 * in place. The chosen user is known by the id in the hidden fourth column, which SelectedId reads
 * for Edit and Delete. Editing hands that id to the entry dialog through the hidden label
 * lblTermId, where empty text means a new user. Errors while reading or deleting are caught here
 * and shown in a box.
 */
#include "shell/frmUserMaster.h"

#include "lib/AppState.h"
#include "lib/LibErrors.h"
#include "platform/db/DbError.h"
#include "platform/ui/ModalDialog.h"
#include "platform/ui/MsgBox.h"
#include "shell/MasterList.h"
#include "shell/frame/FormRegistry.h"
#include "shell/UserAdmin.h"
#include "shell/frame/ReportHandOver.h"
#include "shell/frmUserEntry.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace shell {

frmUserMaster::frmUserMaster(QWidget* parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmUserMaster"));
    SetCaption(QStringLiteral("User Master"));
    resize(ui::TwipsToPixels(6480), ui::TwipsToPixels(6135));

    lvwTermMst = new QTreeWidget(this);
    lvwTermMst->setObjectName(QStringLiteral("lvwTermMst"));
    lvwTermMst->setRootIsDecorated(false);
    lvwTermMst->setItemsExpandable(false);
    lvwTermMst->setAllColumnsShowFocus(true);
    lvwTermMst->setSelectionMode(QAbstractItemView::SingleSelection);
    lvwTermMst->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvwTermMst->setHeaderLabels({QStringLiteral("Sr. No."), QStringLiteral("User Name"), QStringLiteral("User Short Name"),
                                 QStringLiteral("User Id")});
    lvwTermMst->setColumnWidth(0, ui::TwipsToPixels(700));
    lvwTermMst->setColumnWidth(1, ui::TwipsToPixels(2500));
    lvwTermMst->setColumnWidth(2, ui::TwipsToPixels(2500));
    // Holds the user's id as text; SelectedId reads this column by its number, so moving it means
    // changing both places and PopList.
    lvwTermMst->setColumnHidden(3, true);
    lvwTermMst->header()->setSectionsClickable(true);
    connect(lvwTermMst->header(), &QHeaderView::sectionClicked, this,
            [this](int column) { lvwTermMst->sortItems(column, Qt::AscendingOrder); });
    // Lets eventFilter see the list's key presses before the list does, which is how the Delete
    // key works.
    lvwTermMst->installEventFilter(this);

    lblTermId = new QLabel(this);
    lblTermId->setObjectName(QStringLiteral("lblTermId"));
    lblTermId->hide();

    auto* buttons = shell::MakeListButtons(this, Command1, [this](int i) { Command1_Click(i); });
    shell::EditOnRowChoice(lvwTermMst, Command1[1]);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lvwTermMst, 1);
    layout->addLayout(buttons);
}

void frmUserMaster::Form_Load()
{
    PopList();
}

void frmUserMaster::PopList()
{
    lib::AppState& s = App::state();
    // With sorting on, the tree could move a row while its cells are still being filled.
    lvwTermMst->setSortingEnabled(false);
    lvwTermMst->clear();
    try {
        const auto rows = ReadUserList(s.cnSecurity, s.intNewId);
        int n = 0;
        for (const UserRow& r : rows) {
            auto* item = new shell::SerialListItem(lvwTermMst);
            // Numbers follow the order read, so a row keeps its number when the list is sorted by
            // another column.
            item->setText(0, QString::number(++n));
            item->setText(1, r.name);
            item->setText(2, r.shortName);
            item->setText(3, QString::number(r.id));
        }
        if (rows.empty())
            ui::MsgBox(QStringLiteral("There is no record in the User master"), ui::vbInformation);
    } catch (const std::exception& e) {
        shell::ShowNamedError(QStringLiteral("Show List"), e);
    }
    // Counted from the list itself, so it also holds after a failed read: an error before the
    // first row leaves Edit and Delete disabled.
    const bool any = lvwTermMst->topLevelItemCount() > 0;
    if (any)
        lvwTermMst->setCurrentItem(lvwTermMst->topLevelItem(0));
    Command1[1]->setEnabled(any);
    Command1[2]->setEnabled(any);
}

// Gives 0 when no row is current or the id cell is not a number; callers take 0 as nothing chosen.
std::int32_t frmUserMaster::SelectedId() const
{
    QTreeWidgetItem* item = lvwTermMst->currentItem();
    return item ? item->text(3).toInt() : 0;
}

void frmUserMaster::Command1_Click(int index)
{
    switch (index) {
    case 0:
        ShowEntry(QString());
        break;
    case 1:
        if (const std::int32_t id = SelectedId())
            ShowEntry(QString::number(id));
        break;
    case 2:
        DeleteSelected();
        break;
    case 3: {
        // The report window prints the user list when asked to.
        shell::ReportHandOver::Get().intDocId = 3;
        FormRegistry::global().Open(UserListReportRequest());
        break;
    }
    case 4:
        FormRegistry::global().Unload(QStringLiteral("RptTermMst"));
        Unload();
        break;
    }
}

OpenRequest UserListReportRequest()
{
    return OpenRequest(QStringLiteral("RptTermMst"), OpenMode::Modal)
        .member("blnUserMaster", true)
        .caption(QStringLiteral("User Master Report"));
}

void frmUserMaster::ShowEntry(const QString& id)
{
    // Must be set before Form_Load below, which reads the user from this label.
    lblTermId->setText(id);
    // The pointer turns null if the dialog is destroyed while its modal loop runs, and deleting
    // null does nothing.
    QPointer<frmUserEntry> entry = new frmUserEntry(this);
    if (entry->Form_Load())
        ui::ExecModal(*entry);
    delete entry.data();
    // Runs after a cancel or a failed load too, and puts the selection back on the first row.
    PopList();
    lvwTermMst->setFocus();
}

void frmUserMaster::DeleteSelected()
{
    const std::int32_t id = SelectedId();
    if (id == 0)
        return;
    if (ui::MsgBox(QStringLiteral("Are you sure to delete the entry?"), ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2,
                   QStringLiteral("Confirmation Message")) == ui::vbYes) {
        try {
            DeleteUser(App::state().cnSecurity, id);
        } catch (const std::exception& e) {
            shell::ShowNamedError(QStringLiteral("Deleting"), e);
        }
        // Reread even when the delete threw, so the list shows what the database holds.
        PopList();
    }
    lvwTermMst->setFocus();
}

bool frmUserMaster::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lvwTermMst && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        if (lvwTermMst->currentItem())
            DeleteSelected();
        // The key is consumed even with no current row, so the list never handles Delete itself.
        return true;
    }
    return ui::Form::eventFilter(watched, event);
}

void frmUserMaster::showEvent(QShowEvent* event)
{
    ui::Form::showEvent(event);
    // Only the first show places the window and sets the focus; later shows leave it where the
    // user moved it.
    if (placed_)
        return;
    placed_ = true;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->move(ui::TwipsToPixels(2800), ui::TwipsToPixels(500));
    lvwTermMst->setFocus();
}

} // namespace shell
