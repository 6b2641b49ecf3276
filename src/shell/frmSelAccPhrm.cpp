/*
 * Shows companies and their years in a tree and opens the year picked. Each node carries a key in
 * its item data, "N" plus the company id or "O" plus the year id, and strKey_ follows the node
 * last touched. cmdOk_Click accepts a year only, insists that other windows are closed, calls
 * OpenCompanyYear, then unloads the pickers, closes the form and shows the login. The tree filling
 * is a free function, so it can serve other trees too.
 */
#include "shell/frmSelAccPhrm.h"

#include "lib/AppState.h"
#include "lib/LibFun01.h"
#include "platform/ui/MsgBox.h"
#include "shell/frame/FormRegistry.h"
#include "shell/frmLoginPharma.h"
#include "shell/MDIPharma.h"
#include "shell/CompanyOpening.h"
#include "shell/SubMainPharma.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace shell {

namespace {

// The product pickers stay loaded hidden after a login; a new company unloads them, with
// the frame of one the menu showed.
const QStringList kPickers{QStringLiteral("FrmPrdSelect"), QStringLiteral("FrmProductMaster")};

void UnloadPickers()
{
    for (const QString& name : kPickers)
        FormRegistry::global().Unload(name);
}

// Gives, for example, 01/Apr/2024; an invalid date gives an empty text.
QString fmtTreeDate(const QDate& d)
{
    return d.toString(QStringLiteral("dd/MMM/yyyy"));
}

} // namespace

frmSelAccPhrm::frmSelAccPhrm(MDIPharma* main) : QDialog(main), main_(main)
{
    setObjectName(QStringLiteral("frmSelAccPhrm"));
    setWindowTitle(QStringLiteral("Select Company"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(506, 328);
    // Placed at a fixed offset from the main window's corner, or from the screen's when there is
    // no main window.
    move(main ? main->geometry().topLeft() + QPoint(167, 87) : QPoint(167, 87));

    TvwNewOld = new QTreeWidget(this);
    TvwNewOld->setObjectName(QStringLiteral("TvwNewOld"));
    TvwNewOld->setHeaderHidden(true);
    TvwNewOld->setColumnCount(1);
    cmdOk = new QPushButton(QStringLiteral("OK"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdOk->setAutoDefault(false);
    cmdCancel->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOk);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(TvwNewOld);
    layout->addLayout(buttons);

    connect(TvwNewOld, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { strKey_ = item->data(0, Qt::UserRole).toString(); });
    // Moves by keyboard or by code arrive here without a click. The item is null when the tree
    // loses its current item, for instance on being emptied, and the key is then left alone.
    connect(TvwNewOld, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (item)
            strKey_ = item->data(0, Qt::UserRole).toString();
    });
    // Collapsing a company makes its "N" key the chosen one, so OK asks for a year even if a year
    // beneath it is still the current item.
    connect(TvwNewOld, &QTreeWidget::itemCollapsed, this,
            [this](QTreeWidgetItem* item) { strKey_ = item->data(0, Qt::UserRole).toString(); });
    connect(TvwNewOld, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        // Only year nodes have a parent; a double click on a company does not open anything.
        if (item->parent())
            cmdOk_Click();
    });
    connect(cmdOk, &QPushButton::clicked, this, &frmSelAccPhrm::cmdOk_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmSelAccPhrm::cmdCancel_Click);

    FillCompanyTree();
}

void frmSelAccPhrm::FillCompanyTree()
{
    // The nodes are about to be replaced, and a key kept from the old tree could name a year that
    // is no longer listed.
    strKey_.clear();
    FillCompanyYearTree(TvwNewOld);
}

// Runs one query for the companies and one more for the years of each. Company 3 with years 7 and
// 8 becomes a node "N3" with children "O7" and "O8". If the connection is closed the tree stays
// empty without a box; if a read fails midway, the nodes added so far remain.
void FillCompanyYearTree(QTreeWidget* tree)
{
    tree->clear();
    lib::AppState& s = App::state();
    if (!s.cnSystem2.IsOpen())
        return;
    try {
        auto companies = s.cnSystem2.OpenRecordset(QStringLiteral("Select * from NewMst order by NewName"));
        for (; !companies.EOF_(); companies.MoveNext()) {
            const auto newId = companies[QStringLiteral("NewId")].toInt();
            auto* node = new QTreeWidgetItem(tree, QStringList(companies[QStringLiteral("NewName")].toString()));
            node->setData(0, Qt::UserRole, QStringLiteral("N%1").arg(newId));
            auto years = s.cnSystem2.OpenRecordset(
                QStringLiteral("Select * from OldMst where NewId = ? order by OldFrDt"), {newId});
            for (; !years.EOF_(); years.MoveNext()) {
                const QString text = QStringLiteral("From   ") + fmtTreeDate(years[QStringLiteral("OldFrDt")].toDate()) +
                                     QStringLiteral("  To  ") + fmtTreeDate(years[QStringLiteral("OldToDt")].toDate());
                auto* year = new QTreeWidgetItem(node, QStringList(text));
                year->setData(0, Qt::UserRole, QStringLiteral("O%1").arg(years[QStringLiteral("OldId")].toInt()));
            }
        }
        tree->expandAll();
    } catch (const db::DbError& e) {
        ui::MsgBox(QStringLiteral("The list of companies could not be read.\r\n") + e.description(),
                   ui::vbCritical, QStringLiteral("Critical message"));
    }
}

// Looks through the children of each company for the key, so year 7 is found as "O7". When there
// is no such node it returns false and leaves the selection as it was.
bool frmSelAccPhrm::SelectYear(std::int16_t oldId)
{
    const QString key = QStringLiteral("O%1").arg(oldId);
    for (int i = 0; i < TvwNewOld->topLevelItemCount(); ++i) {
        QTreeWidgetItem* c = TvwNewOld->topLevelItem(i);
        for (int j = 0; j < c->childCount(); ++j)
            if (c->child(j)->data(0, Qt::UserRole).toString() == key) {
                TvwNewOld->setCurrentItem(c->child(j));
                // Set by hand as well, because setCurrentItem sends no signal when the node is
                // already current, and a collapse may have left a company's key here.
                strKey_ = key;
                return true;
            }
    }
    return false;
}

void frmSelAccPhrm::cmdOk_Click()
{
    QTreeWidgetItem* node = TvwNewOld->currentItem();
    // Key and current item can differ, so both must point to a year; the parent test also guards
    // the use of node->parent() below.
    if (strKey_.isEmpty() || strKey_.startsWith(QLatin1Char('N')) || !node || !node->parent()) {
        ui::MsgBox(QStringLiteral("Please select year."), ui::vbInformation, QStringLiteral("Validation Message"));
        return;
    }
    // The windows of the year open now would go on working on the year chosen: they are closed
    // first (the pickers, which the opening unloads itself, aside).
    if (ChkOpenForms(QStringList{objectName()} + kPickers))
        return;
    // mid(1) drops the letter: "N3" gives company 3 and "O7" gives year 7.
    const auto newId = std::int16_t(node->parent()->data(0, Qt::UserRole).toString().mid(1).toInt());
    const auto oldId = std::int16_t(node->data(0, Qt::UserRole).toString().mid(1).toInt());
    if (!OpenCompanyYear(newId, oldId, node->parent()->text(0), StatusPanels(main_)))
        return;   // stays on the selection
    // Done only once the year is open, so a failed opening leaves the pickers loaded.
    UnloadPickers();
    close();
    // main_ can still be read here, as the deletion that close() asks for waits for the event
    // loop.
    ShowLogin(main_);
}

void frmSelAccPhrm::cmdCancel_Click()
{
    close();
}

YearShown StatusPanels(MDIPharma* main)
{
    if (!main)
        return {};
    // The function returned may outlive the main window; QPointer turns null when the window is
    // destroyed, and the call then does nothing.
    QPointer<MDIPharma> window(main);
    return [window](const QString& company, const QString& years) {
        if (!window)
            return;
        window->SetPanel(1, company);
        window->SetPanel(2, years);
    };
}

frmSelAccPhrm* ShowCompanySelection(MDIPharma* main)
{
    FormRegistry& forms = FormRegistry::global();
    // Must be asked before Open, which creates the form if there is none. A new form fills its
    // tree in the constructor, so only one that was already open is filled again.
    const bool wasOpen = forms.Instance(QStringLiteral("frmSelAccPhrm")) != nullptr;
    auto* sel = qobject_cast<frmSelAccPhrm*>(forms.Open(OpenRequest(QStringLiteral("frmSelAccPhrm"))));
    if (sel && wasOpen)
        sel->FillCompanyTree();
    return sel;
}

} // namespace shell
