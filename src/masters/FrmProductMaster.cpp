/*
 * Shows groups and products as a tree and runs the commands on the chosen node. A user's choice
 * passes through NodeChosen, which records its kind in strNodeType_ and sets the buttons; a
 * command then passes Guard, puts the node's id into intId and opens a window or deletes. The
 * windows for adding and editing report a save through blnAddOk, so it is cleared before each of
 * them opens. A rebuild destroys every node, so commands carry a position in lngNodeIdx_ across it
 * and select with SelectByCommand, which leaves buttons and strNodeType_ as they were.
 */
#include "masters/FrmProductMaster.h"

#include "lib/AppState.h"
#include "lib/LibFun01.h"
#include "masters/FrmMGroupAddMaster.h"
#include "masters/FrmUnitCnvSubGrpNew.h"
#include "lib/Result.h"
#include "masters/ProductGroupStore.h"
#include "masters/ProductHandOver.h"
#include "masters/ProductStore.h"
#include "masters/frmAddPrdGrp.h"
#include "platform/ui/ModalDialog.h"
#include "platform/ui/MsgBox.h"
#include "shell/MasterList.h"
#include "shell/frame/FormRegistry.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <utility>

namespace masters {

namespace {

// The root's key has no quotes, which tells it from a main group's key such as 'G12' although both
// use the letter G.
const char* const kRootKey = "G";
const char* const kLowerTitle = "validation message";

// Kind S and id 12 give 'S12', quotes included; NodeKind and NodeId take the key apart by these
// fixed places.
QString nodeKeyFor(char kind, std::int32_t id)
{
    return QStringLiteral("'%1%2'").arg(QLatin1Char(kind)).arg(id);
}

QTreeWidgetItem* addNode(QTreeWidget* tree, QTreeWidgetItem* parent, const QString& key, const QString& text,
                         const QIcon& icon)
{
    // Without a parent the node becomes a top-level item; either way the tree owns it from here
    // on.
    auto* node = parent ? new QTreeWidgetItem(parent, {text}) : new QTreeWidgetItem(tree, {text});
    node->setData(0, Qt::UserRole, key);
    node->setIcon(0, icon);
    return node;
}

// The child of a node (the root's children for nullptr under the root) with that id.
QTreeWidgetItem* childWithId(QTreeWidgetItem* parent, std::int32_t id)
{
    // Accepting nullptr lets lookups be nested: a level that is not found makes all the deeper
    // ones come out as nullptr. Only the id is compared, which is enough because the children of
    // one node are all of one kind.
    if (!parent)
        return nullptr;
    for (int i = 0; i < parent->childCount(); ++i)
        if (FrmProductMaster::NodeId(parent->child(i)) == id)
            return parent->child(i);
    return nullptr;
}

void expand(QTreeWidgetItem* node)
{
    if (node)
        node->setExpanded(true);
}

} // namespace

FrmProductMaster::FrmProductMaster(QWidget* parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("FrmProductMaster"));
    SetCaption(QStringLiteral("Product Master"));
    resize(ui::TwipsToPixels(11055), ui::TwipsToPixels(7200));

    TView1 = new QTreeWidget(this);
    TView1->setObjectName(QStringLiteral("TView1"));
    TView1->setHeaderHidden(true);
    TView1->setSelectionMode(QAbstractItemView::SingleSelection);
    TView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lblMnGr = new QLabel(this);
    lblMnGr->setObjectName(QStringLiteral("lblMnGr"));
    lblSubGr = new QLabel(this);
    lblSubGr->setObjectName(QStringLiteral("lblSubGr"));
    lblPrd = new QLabel(this);
    lblPrd->setObjectName(QStringLiteral("lblPrd"));

    CmdMAdd = ui::NamedButton(this, "CmdMAdd", "Add &Main");
    CmdMEdit = ui::NamedButton(this, "CmdMEdit", "Edit Mai&n");
    CmdMDelete = ui::NamedButton(this, "CmdMDelete", "Delete Ma&in");
    CmdAdd = ui::NamedButton(this, "CmdAdd", "Add &Sub");
    CmdEdit = ui::NamedButton(this, "CmdEdit", "Edit S&ub");
    CmdDelete = ui::NamedButton(this, "CmdDelete", "Delete Su&b");
    CmdPAdd = ui::NamedButton(this, "CmdPAdd", "&Add Product");
    CmdpEdit = ui::NamedButton(this, "CmdpEdit", "&Edit Product");
    CmdpDelete = ui::NamedButton(this, "CmdpDelete", "&Delete Product");
    CmdRate = ui::NamedButton(this, "CmdRate", "Pr&oduct Rate");
    CmdTax = ui::NamedButton(this, "CmdTax", "Product &Tax");
    CmdUnitCnv = ui::NamedButton(this, "CmdUnitCnv", "&Unit Conversion");
    cmdSearch = ui::NamedButton(this, "cmdSearch", "Sea&rch Product");
    CmdPrint = ui::NamedButton(this, "CmdPrint", "&Print");
    CmdClose = ui::NamedButton(this, "CmdClose", "&Close");
    SetCancelButton(CmdClose);

    auto frame = [this](const char* caption, std::initializer_list<QPushButton*> buttons) {
        auto* box = new QGroupBox(QString::fromLatin1(caption), this);
        auto* column = new QVBoxLayout(box);
        for (QPushButton* b : buttons)
            column->addWidget(b);
        return box;
    };
    auto* frames = new QVBoxLayout;
    frames->addWidget(frame("Main Group", {CmdMAdd, CmdMEdit, CmdMDelete}));
    frames->addWidget(frame("Sub Group", {CmdAdd, CmdEdit, CmdDelete}));
    frames->addWidget(frame("Product", {CmdPAdd, CmdpEdit, CmdpDelete, CmdRate, CmdTax, CmdUnitCnv}));
    frames->addStretch();
    auto* counts = new QHBoxLayout;
    for (QLabel* l : {lblMnGr, lblSubGr, lblPrd})
        counts->addWidget(l);
    auto* below = new QHBoxLayout;
    below->addStretch();
    for (QPushButton* b : {cmdSearch, CmdPrint, CmdClose})
        below->addWidget(b);
    auto* left = new QVBoxLayout;
    left->addWidget(TView1, 1);
    left->addLayout(counts);
    left->addLayout(below);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(frames);

    // Selections made by code raise this signal as well; the flag keeps them from counting as the
    // user's choice.
    connect(TView1, &QTreeWidget::itemSelectionChanged, this, [this] {
        if (!selectingByCommand_)
            NodeChosen();
    });
    // A click on the node already selected changes no selection, so it needs its own signal to set
    // the buttons and the kind again, for example after a command selected that node.
    connect(TView1, &QTreeWidget::itemClicked, this, [this] { NodeChosen(); });
    connect(TView1, &QTreeWidget::itemCollapsed, this, [this] {
        // Collapsing chooses the selected node again; for the root it also forgets the kind.
        if (SelectedNode() && NodeKind(SelectedNode()).isEmpty())
            strNodeType_.clear();
        NodeChosen();
    });
    const std::pair<QPushButton*, void (FrmProductMaster::*)()> actions[] = {
        {CmdMAdd, &FrmProductMaster::CmdMAdd_Click},       {CmdMEdit, &FrmProductMaster::CmdMEdit_Click},
        {CmdMDelete, &FrmProductMaster::CmdMDelete_Click}, {CmdAdd, &FrmProductMaster::CmdAdd_Click},
        {CmdEdit, &FrmProductMaster::CmdEdit_Click},       {CmdDelete, &FrmProductMaster::CmdDelete_Click},
        {CmdPAdd, &FrmProductMaster::CmdPAdd_Click},       {CmdpEdit, &FrmProductMaster::CmdpEdit_Click},
        {CmdpDelete, &FrmProductMaster::CmdpDelete_Click}, {CmdRate, &FrmProductMaster::CmdRate_Click},
        {CmdTax, &FrmProductMaster::CmdTax_Click},         {CmdUnitCnv, &FrmProductMaster::CmdUnitCnv_Click},
        {cmdSearch, &FrmProductMaster::cmdSearch_Click},   {CmdPrint, &FrmProductMaster::CmdPrint_Click},
        {CmdClose, &FrmProductMaster::CmdClose_Click},
    };
    for (const auto& [button, action] : actions)
        connect(button, &QPushButton::clicked, this, action);
}

// --- nodes -------------------------------------------------------------------------------

QString FrmProductMaster::NodeKey(const QTreeWidgetItem* node)
{
    return node ? node->data(0, Qt::UserRole).toString() : QString();
}

// For 'S12' the letter at place 1 is S. The root and nullptr both give an empty kind, so callers
// that must tell them apart test the node first.
QString FrmProductMaster::NodeKind(const QTreeWidgetItem* node)
{
    const QString key = NodeKey(node);
    return key == QLatin1String(kRootKey) ? QString() : key.mid(1, 1);
}

std::int32_t FrmProductMaster::NodeId(const QTreeWidgetItem* node)
{
    const QString key = NodeKey(node);
    // The shortest key with an id has four characters, as in 'S1'. For 'S12', of size 5, two
    // characters are taken from place 2, giving 12; the root's key and an empty one give 0.
    return key.size() > 3 ? key.mid(2, key.size() - 3).toInt() : 0;
}

QTreeWidgetItem* FrmProductMaster::SelectedNode() const
{
    const auto selected = TView1->selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
}

std::int32_t FrmProductMaster::SelectedMainGroup() const
{
    QTreeWidgetItem* node = SelectedNode();
    // Climbs from a product or sub group to its main group. The root ends the climb with nullptr,
    // which NodeId turns into 0.
    while (node && NodeKind(node) != QLatin1String("G"))
        node = NodeKind(node).isEmpty() ? nullptr : node->parent();
    return NodeId(node);
}

// Counts in the iterator's order, each node before its children and collapsed branches included:
// root 0, first main group 1, its first sub group 2, that one's first product 3. IndexOf counts
// the same way, and the two must stay in step because positions from one are given to the other.
QTreeWidgetItem* FrmProductMaster::NodeAt(int index) const
{
    if (index < 0)
        return nullptr;
    int at = 0;
    for (QTreeWidgetItemIterator it(TView1); *it; ++it, ++at)
        if (at == index)
            return *it;
    return nullptr;
}

int FrmProductMaster::IndexOf(const QTreeWidgetItem* node) const
{
    if (!node)
        return -1;
    int at = 0;
    for (QTreeWidgetItemIterator it(TView1); *it; ++it, ++at)
        if (*it == node)
            return at;
    return -1;
}

void FrmProductMaster::SelectByCommand(QTreeWidgetItem* node)
{
    // setCurrentItem raises itemSelectionChanged before it returns, so the flag has to be up
    // around it and down again at the end, or later choices by the user would be ignored.
    selectingByCommand_ = true;
    if (node) {
        // The node itself is not expanded, only those above it; a caller that wants it open calls
        // expand.
        for (QTreeWidgetItem* up = node->parent(); up; up = up->parent())
            up->setExpanded(true);
        TView1->setCurrentItem(node);
        TView1->scrollToItem(node);
    } else {
        TView1->clearSelection();
    }
    selectingByCommand_ = false;
}

// --- building ----------------------------------------------------------------------------

void FrmProductMaster::Form_Load()
{
    blnSubGrp_ = false;
    blnAdd = false;
    PopTView();
}

// Ends in one of two states: an enabled tree with an expanded root, or no nodes at all and a
// disabled tree. No node is selected afterwards, and every QTreeWidgetItem pointer taken before
// the call is dead.
void FrmProductMaster::PopTView()
{
    selectingByCommand_ = true;
    TView1->clear();
    selectingByCommand_ = false;
    int mains = 0, subs = 0, products = 0;
    // The counters are captured by reference, so the same call shows zeros now and the totals at
    // the end.
    auto showCounts = [&] {
        lblMnGr->setText(QStringLiteral("Total Main Groups = %1").arg(mains));
        lblSubGr->setText(QStringLiteral("Total Sub Groups = %1").arg(subs));
        lblPrd->setText(QStringLiteral("Total Products = %1").arg(products));
    };
    showCounts();
    std::vector<TreeMainGroup> tree;
    try {
        tree = ReadProductTree(App::state().cnMaster, App::state().intNewId);
    } catch (const std::exception& e) {
        shell::ShowNamedError(QStringLiteral("(PopTView)"), e);
    }
    // A failed read also lands here, since tree is then still empty. Add Main is left out of the
    // list, as a first main group must be possible without any node.
    if (tree.empty()) {
        for (QPushButton* b : {CmdMEdit, CmdMDelete, CmdAdd, CmdEdit, CmdDelete, CmdPAdd, CmdpEdit, CmdpDelete, CmdRate,
                               CmdTax, CmdUnitCnv})
            b->setEnabled(false);
        strNodeType_.clear();
        TView1->setEnabled(false);
        return;
    }
    const QIcon groupIcon = style()->standardIcon(QStyle::SP_DirIcon);
    const QIcon productIcon = style()->standardIcon(QStyle::SP_FileIcon);
    selectingByCommand_ = true;
    QTreeWidgetItem* root = addNode(TView1, nullptr, QString::fromLatin1(kRootKey), QStringLiteral("Group"), groupIcon);
    for (const TreeMainGroup& main : tree) {
        QTreeWidgetItem* mainNode = addNode(TView1, root, nodeKeyFor('G', main.group.id), main.group.name, groupIcon);
        ++mains;
        // The buttons serve the whole window, so one main group without sub groups switches these
        // off, whatever the other groups hold, until the next choice sets them.
        if (main.subGroups.empty())
            for (QPushButton* b : {CmdEdit, CmdDelete, CmdPAdd, CmdpEdit, CmdpDelete})
                b->setEnabled(false);
        for (const TreeSubGroup& sub : main.subGroups) {
            QTreeWidgetItem* subNode = addNode(TView1, mainNode, nodeKeyFor('S', sub.group.id), sub.group.name, groupIcon);
            ++subs;
            if (sub.products.empty())
                for (QPushButton* b : {CmdpEdit, CmdpDelete, CmdRate, CmdTax, CmdUnitCnv})
                    b->setEnabled(false);
            for (const TreeNodeRow& product : sub.products) {
                addNode(TView1, subNode, nodeKeyFor('P', product.id), product.name, productIcon);
                ++products;
            }
        }
    }
    root->setExpanded(true);
    selectingByCommand_ = false;
    showCounts();
    // FocusTree does nothing on a disabled tree, so this has to come before a command gives the
    // focus back.
    TView1->setEnabled(true);
}

// Callers must look their nodes up again by position after this, as the old items are gone.
void FrmProductMaster::Rebuild()
{
    // Hidden while it is rebuilt.
    TView1->setUpdatesEnabled(false);
    PopTView();
    TView1->setUpdatesEnabled(true);
}

// --- choosing ----------------------------------------------------------------------------

void FrmProductMaster::SetButtons(Level level)
{
    // At the root all three are false, which leaves only Add Main on in the frames. Add Sub and
    // Add Product also accept a node below the group they add to, so a chosen product allows both.
    const bool main = level == Level::Main, sub = level == Level::Sub, product = level == Level::Product;
    CmdMAdd->setEnabled(true);
    CmdMEdit->setEnabled(main);
    CmdMDelete->setEnabled(main);
    CmdAdd->setEnabled(main || sub || product);
    CmdEdit->setEnabled(sub);
    CmdDelete->setEnabled(sub);
    CmdPAdd->setEnabled(sub || product);
    CmdpEdit->setEnabled(product);
    CmdpDelete->setEnabled(product);
    CmdRate->setEnabled(product);
    CmdTax->setEnabled(product);
    CmdUnitCnv->setEnabled(sub || product);
}

void FrmProductMaster::NodeChosen()
{
    QTreeWidgetItem* node = SelectedNode();
    // With nothing selected the buttons and the last kind stay as they are.
    if (!node)
        return;
    const QString kind = NodeKind(node);
    if (kind.isEmpty()) {
        // The root: only a main group can be added; the kind last chosen is kept.
        SetButtons(Level::Root);
        blnSubGrp_ = false;
        return;
    }
    strNodeType_ = kind;
    SetButtons(kind == QLatin1String("G") ? Level::Main : kind == QLatin1String("S") ? Level::Sub : Level::Product);
    blnSubGrp_ = kind == QLatin1String("S");
}

// The tests run in a fixed order: no node, then the kind the user chose last, then the root, then
// the node's own kind. The second and the last can differ, because SelectByCommand moves the
// selection without touching strNodeType_. All callers refuse the empty kind, so after a delete,
// which clears strNodeType_, commands on nodes are refused until the user chooses one again.
bool FrmProductMaster::Guard(const char* firstMessage, std::initializer_list<const char*> refusedKinds,
                             const char* rootMessage, const char* rootTitle, std::initializer_list<const char*> levels)
{
    auto refuse = [this](const char* text, const char* title) {
        ui::MsgBox(QString::fromLatin1(text), ui::vbInformation, QString::fromLatin1(title));
        FocusTree();
        return false;
    };
    QTreeWidgetItem* node = SelectedNode();
    if (!node)
        return refuse(firstMessage, kLowerTitle);
    for (const char* kind : refusedKinds)
        if (strNodeType_ == QLatin1String(kind))
            return refuse(firstMessage, kLowerTitle);
    const QString kind = NodeKind(node);
    if (kind.isEmpty())
        return refuse(rootMessage, rootTitle);
    for (const char* level : levels)
        if (kind == QLatin1String(level))
            return true;
    return refuse(firstMessage, kLowerTitle);
}

void FrmProductMaster::FocusTree()
{
    // The tree is disabled while it has no nodes.
    if (TView1->isEnabled())
        TView1->setFocus();
}

bool FrmProductMaster::StartEdit(const char* firstMessage, std::initializer_list<const char*> refusedKinds,
                                 const char* rootMessage, const char* level)
{
    // Taken before the guard, so a refused edit overwrites the remembered position too.
    lngNodeIdx_ = IndexOf(SelectedNode());
    if (!Guard(firstMessage, refusedKinds, rootMessage, "Validation message", {level}))
        return false;
    // intId and both flags must be set before the window opens, since it reads them to know what
    // it edits. With blnAddOk false beforehand, a window closed without saving causes no rebuild.
    ChosenId();
    blnAdd = false;
    blnAddOk = false;
    return true;
}

std::int32_t FrmProductMaster::ChosenId()
{
    // The id is also left in intId, where the opened windows find it; it is 0 for the root or no
    // selection.
    intId = NodeId(SelectedNode());
    return intId;
}

// --- groups ------------------------------------------------------------------------------

void FrmProductMaster::CmdMAdd_Click()
{
    // There is no Guard here: a main group needs no chosen node, and this is the one command of
    // the three frames that works on an empty tree.
    const bool hadNodes = TView1->topLevelItemCount() > 0;
    if (hadNodes)
        lngNodeIdx_ = IndexOf(SelectedNode());
    blnAdd = true;
    blnAddOk = false;
    FrmMGroupAddMaster dialog(this);
    dialog.Form_Load();
    ui::ExecModal(dialog);
    if (blnAddOk) {
        Rebuild();
        FocusTree();
    } else if (hadNodes) {
        FocusTree();
    }
}

void FrmProductMaster::CmdMEdit_Click()
{
    if (!StartEdit("Select Main Group For Edit", {""}, "Select Main GroupItem First", "G"))
        return;
    FrmMGroupAddMaster dialog(this);
    dialog.Form_Load();
    // Called after Form_Load and before the window is shown.
    dialog.TxtNameChange();
    ui::ExecModal(dialog);
    if (blnAddOk) {
        Rebuild();
        // The position, not the old node, leads back to the group. It names the same row only as
        // long as the rebuilt tree has the same order.
        SelectByCommand(NodeAt(lngNodeIdx_));
    }
    FocusTree();
}

void FrmProductMaster::CmdAdd_Click()
{
    if (!Guard("Select Main Group to add Sub Group.", {""}, "Select Main Group to add Sub Group.", kLowerTitle,
               {"G", "S", "P"}))
        return;
    lngNodeIdx_ = IndexOf(SelectedNode());
    blnAdd = true;
    blnAddOk = false;
    frmAddPrdGrp dialog(this);
    dialog.Form_Load();
    ui::ExecModal(dialog);
    if (blnAddOk) {
        Rebuild();
        QTreeWidgetItem* node = NodeAt(lngNodeIdx_);
        // A main group keeps its position when a sub group is added beneath it, as children are
        // counted after their parent. From a sub group the selection goes to the parent of the
        // node found; with a product chosen, neither branch runs and nothing is selected.
        if (strNodeType_ == QLatin1String("G")) {
            expand(node);
            SelectByCommand(node);
        } else if (strNodeType_ == QLatin1String("S") && node) {
            expand(node->parent());
            SelectByCommand(node->parent());
        }
    }
    FocusTree();
}

void FrmProductMaster::CmdEdit_Click()
{
    if (!StartEdit("Select SubGroup For Edit", {"", "G"}, "Select SubGroupItem First", "S"))
        return;
    frmAddPrdGrp dialog(this);
    dialog.Form_Load();
    dialog.TxtDisplay();
    ui::ExecModal(dialog);
    if (blnAddOk) {
        Rebuild();
        QTreeWidgetItem* node = NodeAt(lngNodeIdx_);
        // NodeAt gives nullptr past the end; SelectByCommand then merely clears the selection.
        if (node)
            expand(node->parent());
        SelectByCommand(node);
    }
    FocusTree();
}

// True means stop: the caller returns at once, as the box was shown and the focus given back here.
bool FrmProductMaster::DeleteRefused(const lib::Result<>& result)
{
    if (result)
        return false;
    lib::ShowRefusal(this, result.refusal());
    FocusTree();
    return true;
}

bool FrmProductMaster::DeleteConfirmed()
{
    // The second button, No, is the default, so pressing Enter alone deletes nothing.
    if (ui::MsgBox(QStringLiteral("Are you sure you want to delete?"), ui::vbQuestion + ui::vbYesNo + ui::vbDefaultButton2,
                   QStringLiteral("Confirmation message"))
        == ui::vbYes)
        return true;
    FocusTree();
    return false;
}

// Callers run Guard first and, for a sub group, store its parent's position in lngNodeIdx_.
void FrmProductMaster::DeleteGroupNode(bool main)
{
    const GroupLevel level = main ? GroupLevel::Main : GroupLevel::Sub;
    const std::int32_t id = ChosenId();
    db::Connection& cn = App::state().cnMaster;
    try {
        // The order of the operands is the order of the steps: check, question, delete. Each one
        // runs only if those before it let it, so the user is not asked about a group that may not
        // be deleted, and a refusal by the delete itself is still shown.
        if (DeleteRefused(CheckDeleteGroup(cn, level, id)) || !DeleteConfirmed() || DeleteRefused(DeleteGroup(cn, level, id)))
            return;
    } catch (const std::exception& e) {
        shell::ShowNamedError(QStringLiteral("(Deleting)"), e);
        return;
    }
    Rebuild();
    if (!main) {
        // The parent comes before the deleted sub group, so its position still holds: with the
        // main group at 4 and the sub group at 6, node 4 is the same group after the rebuild.
        QTreeWidgetItem* node = NodeAt(lngNodeIdx_);
        expand(node);
        SelectByCommand(node);
        // SelectByCommand leaves the buttons alone, so they are set by hand for the main group now
        // selected.
        SetButtons(Level::Main);
    }
    // Makes Guard refuse the next command on a node until the user has chosen one, even though the
    // parent may be selected.
    strNodeType_.clear();
    FocusTree();
}

void FrmProductMaster::CmdMDelete_Click()
{
    lngNodeIdx_ = IndexOf(SelectedNode());
    if (!Guard("Select MainGroup For Delete", {""}, "Select MainGroupItem First", "Validation message", {"G"}))
        return;
    DeleteGroupNode(true);
}

void FrmProductMaster::CmdDelete_Click()
{
    // The parent's position is kept because the sub group itself will be gone; -1 makes NodeAt
    // return nullptr.
    lngNodeIdx_ = SelectedNode() ? IndexOf(SelectedNode()->parent()) : -1;
    if (!Guard("Select SubGroup For Delete", {"", "G"}, "Select SubGroupItem First", "Validation message", {"S"}))
        return;
    DeleteGroupNode(false);
}

// --- products ----------------------------------------------------------------------------

void FrmProductMaster::CmdPAdd_Click()
{
    if (!Guard("Select Sub Group to add Product.", {"", "G"}, "Select Sub Group to add Product.", kLowerTitle, {"S", "P"}))
        return;
    lngNodeIdx_ = IndexOf(SelectedNode());
    blnAdd = true;
    blnAddOk = false;
    shell::FormRegistry::global().Open(shell::OpenRequest(QStringLiteral("FrmProductAddMaster"), shell::OpenMode::Modal));
    // Read straight after Open, which relies on the modal call returning only once the window is
    // closed.
    if (blnAddOk) {
        Rebuild();
        QTreeWidgetItem* node = NodeAt(lngNodeIdx_);
        if (strNodeType_ == QLatin1String("S") && node) {
            expand(node->parent());
            expand(node);
            // A chosen sub group is selected again and opened to show its products; from a
            // product, the selection moves up to its sub group.
            SelectByCommand(node);
        } else if (strNodeType_ == QLatin1String("P") && node && node->parent()) {
            expand(node->parent()->parent());
            expand(node->parent());
            SelectByCommand(node->parent());
        }
    }
    FocusTree();
}

void FrmProductMaster::CmdpEdit_Click()
{
    if (!StartEdit("Select Product For Edit", {""}, "Select Product First", "P"))
        return;
    shell::FormRegistry::global().Open(shell::OpenRequest(QStringLiteral("FrmProductAddMaster"), shell::OpenMode::Modal)
                                           .call("TxtDisplay"));
    // No node is selected again here, unlike after the group edits, so the tree is left with only
    // its root expanded.
    if (blnAddOk)
        Rebuild();
    FocusTree();
}

void FrmProductMaster::CmdpDelete_Click()
{
    // As with sub groups, the parent's position is taken, since it comes before the product and
    // outlives it.
    lngNodeIdx_ = SelectedNode() ? IndexOf(SelectedNode()->parent()) : -1;
    if (!Guard("Select Product For Delete", {""}, "Select Product First", "Validation message", {"P"}))
        return;
    const std::int32_t id = ChosenId();
    db::Connection& cn = App::state().cnMaster;
    try {
        // The use of the product is checked first, then whether it still exists, as the tree may
        // be older than the database; only then is the user asked.
        if (DeleteRefused(CanDelPrd(CurrentUseScope(), id)))
            return;
        if (!ProductExists(cn, id)) {
            ui::MsgBox(QStringLiteral("Select Product For Delete"), ui::vbInformation, QString::fromLatin1(kLowerTitle));
            FocusTree();
            return;
        }
        if (!DeleteConfirmed() || DeleteRefused(DeletePrd(cn, id)))
            return;
    } catch (const std::exception& e) {
        shell::ShowNamedError(QStringLiteral("(Deleting)"), e);
        return;
    }
    // Runs only after a successful delete, and before the tree is read again.
    ReloadSharedLists();
    Rebuild();
    QTreeWidgetItem* node = NodeAt(lngNodeIdx_);
    if (node) {
        expand(node->parent());
        expand(node);
    }
    SelectByCommand(node);
    // Set by hand for the sub group now selected, after which Unit Conversion is switched off
    // again; the order of these two lines matters, because SetButtons turns it on for a sub group.
    SetButtons(Level::Sub);
    CmdUnitCnv->setEnabled(false);
    strNodeType_.clear();
    FocusTree();
}

void FrmProductMaster::OpenProductWindow(const char* form)
{
    if (!Guard("Select Product First", {"", "G", "S"}, "Select Product First", "Validation message", {"P"}))
        return;
    // The id goes to the window as its intId member, and this form's own intId is set along with
    // it. The tree is not rebuilt afterwards.
    const std::int32_t id = ChosenId();
    shell::FormRegistry::global().Open(
        shell::OpenRequest(QString::fromLatin1(form), shell::OpenMode::Modal).member("intId", id));
    FocusTree();
}

void FrmProductMaster::CmdRate_Click()
{
    OpenProductWindow("frmPrdRate");
}

void FrmProductMaster::CmdTax_Click()
{
    OpenProductWindow("frmPrdTax");
}

void FrmProductMaster::CmdUnitCnv_Click()
{
    if (!Guard("Select Product First", {"", "G"}, "Select Product First", "Validation message", {"S", "P"}))
        return;
    const std::int32_t id = ChosenId();
    // The id is that of a sub group or of a product, so the kind decides which window may receive
    // it.
    if (NodeKind(SelectedNode()) == QLatin1String("S")) {
        FrmUnitCnvSubGrpNew dialog(id, this);
        dialog.Form_Load();
        ui::ExecModal(dialog);
    } else {
        shell::FormRegistry::global().Open(
            shell::OpenRequest(QStringLiteral("FrmUnitCnv"), shell::OpenMode::Modal).member("lngPrdIdPub", id));
    }
    FocusTree();
}

void FrmProductMaster::cmdSearch_Click()
{
    lib::AppState& s = App::state();
    // Zeroed first, so that a search closed without a choice is not taken for the product found
    // last time.
    ProductHandOver::Get().lngSelPrdId = 0;
    shell::FormRegistry::global().Open(shell::OpenRequest(QStringLiteral("frmSrchPrdAll"), shell::OpenMode::Modal));
    const std::int32_t prdId = ProductHandOver::Get().lngSelPrdId;
    if (prdId < 1)
        return;
    std::int32_t subId = 0, mainId = 0;
    try {
        // The search returns only a product id, so its sub group and then that one's main group
        // are read from the database to find the way down the tree.
        subId = std::int32_t(
            lib::GetScalarOrThrow(s.cnMaster, QStringLiteral("select PrdGrpId from PrdMst where PrdId = ?"), {prdId}).toInt());
        mainId = std::int32_t(
            lib::GetScalarOrThrow(s.cnMaster, QStringLiteral("select PrdGrpMnId from PrdGrpMst where PrdGrpId = ?"), {subId})
                .toInt());
    } catch (const std::exception& e) {
        shell::ShowNamedError(QStringLiteral("(Searching)"), e);
        return;
    }
    // For product 57 in sub group 12 of main group 3, the walk goes from the root to 'G3', 'S12'
    // and 'P57'. An empty tree or a product missing from it ends in nullptr, and the selection
    // stays.
    QTreeWidgetItem* product =
        childWithId(childWithId(childWithId(TView1->topLevelItem(0), mainId), subId), prdId);
    if (!product)
        return;
    // Buttons and strNodeType_ remain those of the user's last choice, because this is not counted
    // as one.
    SelectByCommand(product);
    FocusTree();
}

void FrmProductMaster::CmdPrint_Click()
{
    shell::FormRegistry::global().Open(
        shell::OpenRequest(QStringLiteral("RptPrdMst")).member("intDocId", 2).caption(QStringLiteral("Product Master")));
}

void FrmProductMaster::CmdClose_Click()
{
    if (ui::MsgBox(QStringLiteral("Are you sure to Quit?"), ui::vbQuestion + ui::vbYesNo + ui::vbDefaultButton2) != ui::vbYes)
        return;
    // Hidden, not closed; the menu shows it again with the tree read afresh.
    closed_ = true;
    // Inside an MDI area the surrounding subwindow must be hidden, or its empty frame would stay
    // on screen.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->hide();
    else
        hide();
}

void FrmProductMaster::showEvent(QShowEvent* event)
{
    ui::Form::showEvent(event);
    // Reads and clears the flag in one step, so the tree is rebuilt once for each Close and not at
    // every show event.
    if (std::exchange(closed_, false)) {
        // Products and groups added meanwhile, from here or from another window, are in it.
        Rebuild();
        FocusTree();
    }
    // The window is placed at its first showing only; later ones keep the position it has.
    if (placed_)
        return;
    placed_ = true;
    MoveFrame(400, 10);
}

} // namespace masters
