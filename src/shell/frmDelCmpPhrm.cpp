/*
 * Deletes a company or one of its years picked in a tree, then ends the login. The order of the
 * deletion is fixed: other forms closed, confirmation, rows removed from the system database,
 * company files closed, year files removed, result shown, log-out. Leaving at any step up to the
 * removal of the rows keeps the files and the login as they were. Top nodes stand for companies
 * and their children for years, and the ids are read from the keys stored in the nodes.
 */
#include "shell/frmDelCmpPhrm.h"

#include "shell/frmSelAccPhrm.h"

#include "lib/AppState.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/ui/Form.h"
#include "platform/ui/MsgBox.h"
#include "schema/Schema.h"
#include "shell/CompanyDeletion.h"
#include "shell/MDIPharma.h"
#include "shell/QNChkRgt.h"
#include "shell/QNConnect.h"
#include "shell/SubMainPharma.h"
#include "shell/frmLoginPharma.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace shell {

namespace {

// Drops the one-character prefix of a key and reads the rest as the id, so a key of the form X12
// gives 12. A rest that is not a number gives 0, and the result must fit in 16 bits, at most
// 32767.
std::int16_t idOfKey(const QString& key)
{
    return std::int16_t(key.mid(1).toInt());
}

// The company's files are closed before its year files are removed; the catalogue belongs to
// the program and is opened again.
void closeCompanyFiles()
{
    lib::AppState& s = App::state();
    CloseConnections();
    // A catalogue that fails to open is passed over, because the rows are already deleted and the
    // file removal and log-out still have to follow.
    try {
        if (!s.strDatSetPath.isEmpty())
            schema::OpenDataFile(s.cnDatSet, s.strDatSetPath, QStringLiteral("QNDATSet1.mdb"));
    } catch (const db::DbError&) {
    }
}

} // namespace

frmDelCmpPhrm::frmDelCmpPhrm(MDIPharma* main) : QDialog(main), main_(main)
{
    setObjectName(QStringLiteral("frmDelCmpPhrm"));
    setWindowTitle(QStringLiteral("Delete Company / Year"));
    // The dialog deletes itself after closing, so it must be created with new and not kept by its
    // caller after that.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(ui::TwipsToPixels(7590), ui::TwipsToPixels(4920));
    // With a main window this is an offset from its top left corner; without one it is the screen
    // position itself.
    const QPoint at(ui::TwipsToPixels(2500), ui::TwipsToPixels(1300));
    move(main ? main->geometry().topLeft() + at : at);

    TvwNewOld = new QTreeWidget(this);
    TvwNewOld->setObjectName(QStringLiteral("TvwNewOld"));
    TvwNewOld->setHeaderHidden(true);
    TvwNewOld->setColumnCount(1);
    cmdDelete = new QPushButton(QStringLiteral("&Delete"), this);
    cmdDelete->setObjectName(QStringLiteral("cmdDelete"));
    cmdClose = new QPushButton(QStringLiteral("C&lose"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    // In a QDialog the Enter key presses an auto-default button; switching this off keeps a stray
    // Enter from starting a deletion.
    cmdDelete->setAutoDefault(false);
    cmdClose->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdDelete);
    buttons->addWidget(cmdClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(TvwNewOld);
    layout->addLayout(buttons);

    // Qt reports a null item when the tree loses its current one, and the last key is kept in that
    // case.
    auto remember = [this](QTreeWidgetItem* item) {
        if (item)
            strKey_ = item->data(0, Qt::UserRole).toString();
    };
    connect(TvwNewOld, &QTreeWidget::itemClicked, this, remember);
    connect(TvwNewOld, &QTreeWidget::itemCollapsed, this, remember);
    // Moving through the tree by the keyboard selects as a click does.
    connect(TvwNewOld, &QTreeWidget::currentItemChanged, this, [this, remember](QTreeWidgetItem* item) {
        // A current item set while the tree lacks the focus, as during the filling in the
        // constructor, does not count as the user's choice.
        if (TvwNewOld->hasFocus())
            remember(item);
    });
    connect(cmdDelete, &QPushButton::clicked, this, &frmDelCmpPhrm::cmdDelete_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmDelCmpPhrm::cmdClose_Click);

    FillCompanyTree();
}

void frmDelCmpPhrm::FillCompanyTree()
{
    // Cleared before the filling, so a key remembered from the old tree cannot pass as a choice in
    // the new one.
    strKey_.clear();
    FillCompanyYearTree(TvwNewOld);
}

bool frmDelCmpPhrm::SelectNode(const QString& key)
{
    for (QTreeWidgetItemIterator it(TvwNewOld); *it; ++it) {
        if ((*it)->data(0, Qt::UserRole).toString() == key) {
            TvwNewOld->setCurrentItem(*it);
            // Set directly because the currentItemChanged handler ignores the change when the tree
            // does not have the focus. If no node has the key, the earlier selection and key stay
            // as they are.
            strKey_ = key;
            return true;
        }
    }
    return false;
}

void frmDelCmpPhrm::cmdDelete_Click()
{
    // Both are needed: strKey_ shows that a choice was made, while the ids to delete come from the
    // current node.
    QTreeWidgetItem* node = TvwNewOld->currentItem();
    if (strKey_.isEmpty() || !node) {
        ui::MsgBox(QStringLiteral("Please select Company / year to delete."), ui::vbInformation,
                   QStringLiteral("Validation Message"));
        return;
    }
    // The deletion closes the company's files and ends the login: no other window may still
    // be working in them.
    if (ChkOpenForms(objectName()))
        return;
    if (ui::MsgBox(QStringLiteral("Are you sure to delete the Company / Year."), ui::vbQuestion + ui::vbYesNo) !=
        ui::vbYes)
        return;

    lib::AppState& s = App::state();
    lib::Result<YearDeletion> del;
    // A node with a parent is a year. With X3 on the parent and Y5 on the node, year 5 of company
    // 3 is deleted; a node without a parent deletes company 3 as a whole.
    if (node->parent()) {
        const std::int16_t newId = idOfKey(node->parent()->data(0, Qt::UserRole).toString());
        const std::int16_t oldId = idOfKey(node->data(0, Qt::UserRole).toString());
        del = DeleteYearRows(s.cnSystem2, newId, oldId);
    } else {
        del = DeleteCompanyRows(s.cnSystem2, idOfKey(node->data(0, Qt::UserRole).toString()));
    }
    if (!del) {
        lib::ShowRefusal(del.refusal());
        return;
    }
    // The files must be closed before the removal, since Windows normally refuses to delete a file
    // that is open. The names to remove come from the result of the row deletion.
    closeCompanyFiles();
    const QString folder = s.strAppPath.isEmpty() ? sys::ProgramFolder() : s.strAppPath;
    const QStringList notRemoved = RemoveYearFiles(s.cnSystem2, folder, del->yearFiles);

    ui::MsgBox(QStringLiteral("Company / Year Deleted."), ui::vbInformation, QStringLiteral("Information"));
    // A file left behind does not undo the deletion, so its name is listed for removal by hand and
    // the log-out goes on.
    if (!notRemoved.isEmpty())
        ui::MsgBox(QStringLiteral("The following year file(s) could not be removed:") + QStringLiteral("\r\n") +
                       notRemoved.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n") +
                       QStringLiteral("Please remove them from the program folder."),
                   ui::vbExclamation, QStringLiteral("Information"));
    // Qt deletes the dialog later from the event loop and not inside close(), so main_ can still
    // be read for the log-out.
    close();
    LogOutAfterDeletion(main_);
}

void frmDelCmpPhrm::cmdClose_Click()
{
    close();
}

void LogOutAfterDeletion(MDIPharma* main)
{
    UserLogout(main);
    // The deleted company's ids go whatever the check found: nothing of it is left to use.
    lib::AppState& s = App::state();
    s.intNewId = 0;
    s.intOldId = 0;
    // Rebuilt after the ids are cleared, so the year filter no longer names the deleted company;
    // only strSttsId is carried over.
    s.strYrFilter = BuildYearFilter(0, 0, s.strSttsId);
    // Without a main window the state is still cleared, and only the company and year panels are
    // skipped.
    if (main) {
        main->SetPanel(1, QString());
        main->SetPanel(2, QString());
    }
}

} // namespace shell
