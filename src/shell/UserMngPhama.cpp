/*
 * Lets an operator pick a user, tick the menus that user may use, and save the ticks with an
 * optional new password. Show rebuilds the tree from the main window's menus and marks the saved
 * rows; a tick then goes through RightsTree::Click, and PushStates copies the outcome back to the
 * widgets. The RightsTree decides what is checked: items_ runs parallel to its nodes by index, and
 * updating_ keeps changes made while filling the tree from being taken as clicks. Save uses the
 * user and module noted at Show, so Show must come first.
 */
#include "shell/UserMngPhama.h"

#include "lib/AppState.h"
#include "lib/LibErrors.h"
#include "platform/db/DbError.h"
#include "platform/ui/MsgBox.h"
#include "shell/MDIPharma.h"
#include "shell/SubMainPharma.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace shell {

namespace {

// Qt::UserRole already holds the node's key, so the node's index needs a role of its own.
constexpr int kIndexRole = Qt::UserRole + 1;

void showError(const QString& context, const std::exception& e)
{
    // Overloads are chosen by static type, so without this cast a database error would be
    // converted by the general std::exception overload.
    if (const auto* dbe = dynamic_cast<const db::DbError*>(&e))
        lib::ShowNamedInfoBox(context, lib::LibError::From(*dbe));
    else
        lib::ShowNamedInfoBox(context, lib::LibError::From(e));
}

// The main window whose menus rights are given for, and the caption the rows are saved under.
QWidget* mainWindow()
{
    if (MDIPharma* main = MDIPharma::Instance())
        return main;
    // Without an MDIPharma instance the window noted in the application state serves; moduleName
    // allows for it being null.
    return App::state().frmMdiRef;
}

// Rights rows are read and saved under this text, so a changed window title selects a different
// set of rows. A title of " Stock " gives "Stock"; no window or a blank title falls back to
// ModelCaption().
QString moduleName()
{
    QWidget* main = mainWindow();
    const QString caption = main ? main->windowTitle().trimmed() : QString();
    return caption.isEmpty() ? ModelCaption() : caption;
}

} // namespace

UserMngPhama::UserMngPhama(QWidget* parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("UserMngPhama"));
    SetCaption(QStringLiteral("User Rights"));
    resize(ui::TwipsToPixels(8580), ui::TwipsToPixels(6885));

    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo2 = new QComboBox(this);
    Combo2->setObjectName(QStringLiteral("Combo2"));
    auto* lblCombo1 = new QLabel(QStringLiteral("&User Name"), this);
    auto* lblCombo2 = new QLabel(QStringLiteral("&ModuleName"), this);
    lblCombo1->setBuddy(Combo1);
    lblCombo2->setBuddy(Combo2);

    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text2 = new QLineEdit(this);
    Text2->setObjectName(QStringLiteral("Text2"));
    for (QLineEdit* t : {Text1, Text2}) {
        t->setEchoMode(QLineEdit::Password);
        t->setPlaceholderText(QStringLiteral("(unchanged)"));
    }
    lblText1 = new QLabel(QStringLiteral("&New Password"), this);
    lblText1->setObjectName(QStringLiteral("lblText1"));
    lblText2 = new QLabel(QStringLiteral("Confi&rm New Password"), this);
    lblText2->setObjectName(QStringLiteral("lblText2"));
    lblText1->setBuddy(Text1);
    lblText2->setBuddy(Text2);

    TreeView1 = new QTreeWidget(this);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    TreeView1->setColumnCount(1);
    // The signal also reports changes made by code, which is why BuildTree and PushStates raise
    // updating_ while they work.
    connect(TreeView1, &QTreeWidget::itemChanged, this, &UserMngPhama::OnItemChanged);
    connect(TreeView1, &QTreeWidget::itemExpanded, this,
            [this](QTreeWidgetItem* item) { item->setIcon(0, style()->standardIcon(QStyle::SP_DirOpenIcon)); });
    connect(TreeView1, &QTreeWidget::itemCollapsed, this,
            [this](QTreeWidgetItem* item) { item->setIcon(0, style()->standardIcon(QStyle::SP_DirClosedIcon)); });

    cmdLoadRights = new QPushButton(QStringLiteral("&Show"), this);
    cmdLoadRights->setObjectName(QStringLiteral("cmdLoadRights"));
    cmdSave = new QPushButton(QStringLiteral("Sa&ve"), this);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdExit = new QPushButton(QStringLiteral("E&xit"), this);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    // In a dialog an auto-default button takes over Enter when it gets the focus; here
    // SetDefaultButton alone moves the default as the work proceeds.
    for (QPushButton* b : {cmdLoadRights, cmdSave, cmdCancel, cmdExit})
        b->setAutoDefault(false);
    connect(cmdLoadRights, &QPushButton::clicked, this, &UserMngPhama::cmdLoadRights_Click);
    connect(cmdSave, &QPushButton::clicked, this, &UserMngPhama::cmdSave_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &UserMngPhama::cmdCancel_Click);
    connect(cmdExit, &QPushButton::clicked, this, [this] { Unload(); });
    // Escape cancels the rights being changed, else closes the window.
    ui::SetCancelButtons(this, {cmdCancel, cmdExit});

    auto* top = new QGridLayout;
    top->addWidget(lblCombo1, 0, 0);
    top->addWidget(Combo1, 0, 1);
    top->addWidget(lblCombo2, 0, 2);
    top->addWidget(Combo2, 0, 3);
    top->addWidget(lblText1, 1, 0);
    top->addWidget(Text1, 1, 1);
    top->addWidget(lblText2, 1, 2);
    top->addWidget(Text2, 1, 3);
    top->setColumnStretch(1, 1);
    top->setColumnStretch(3, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {cmdLoadRights, cmdSave, cmdCancel, cmdExit})
        buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    // Only the tree has a stretch factor, so it takes the extra height when the window grows.
    layout->addWidget(TreeView1, 1);
    layout->addLayout(buttons);
    setTabOrder(Combo1, Combo2);
    setTabOrder(Combo2, Text1);
    setTabOrder(Text1, Text2);
    setTabOrder(Text2, TreeView1);
    setTabOrder(TreeView1, cmdLoadRights);
    setTabOrder(cmdLoadRights, cmdSave);
    setTabOrder(cmdSave, cmdCancel);
    setTabOrder(cmdCancel, cmdExit);
}

void UserMngPhama::Form_Load()
{
    SetEditing(false);
    Combo2->clear();
    Combo2->addItem(moduleName());
    // Adding the first item to an empty combo box selects it; -1 undoes that, so the user has to
    // choose and the check in cmdLoadRights_Click has something to catch.
    Combo2->setCurrentIndex(-1);
    FillUsers();
    SetDefaultButton(cmdLoadRights);
}

// Runs at load and again after a refused save, when the list may name a deleted user. ReadUserList
// returns the whole list before the first item is added, so a database error leaves the box empty,
// not half filled.
void UserMngPhama::FillUsers()
{
    lib::AppState& s = App::state();
    Combo1->clear();
    try {
        for (const UserRow& u : ReadUserList(s.cnSecurity, s.intNewId))
            Combo1->addItem(u.name, QVariant::fromValue(u.id));
    } catch (const std::exception& e) {
        showError(QStringLiteral("Loading"), e);
    }
    Combo1->setCurrentIndex(-1);
}

// Switches between choosing (both lists and Show enabled) and editing (Save, Cancel and the
// password boxes enabled). The lists are locked while editing so that they keep naming the user
// whose tree is shown.
void UserMngPhama::SetEditing(bool editing)
{
    cmdLoadRights->setEnabled(!editing);
    Combo1->setEnabled(!editing);
    Combo2->setEnabled(!editing);
    for (QWidget* w : std::initializer_list<QWidget*>{cmdSave, cmdCancel, Text1, Text2, lblText1, lblText2})
        w->setEnabled(editing);
}

void UserMngPhama::cmdLoadRights_Click()
{
    // The old tree goes before the checks below, so a refused Show does not leave another user's
    // rights on screen. clear() deletes the items, so items_ must be emptied too or it would hold
    // dangling pointers.
    updating_ = true;
    TreeView1->clear();
    updating_ = false;
    items_.clear();
    if (Combo1->currentIndex() < 0) {
        ui::MsgBox(QStringLiteral("Select User "));
        Combo1->setFocus();
        return;
    }
    if (Combo2->currentIndex() < 0) {
        ui::MsgBox(QStringLiteral("Select Section "));
        Combo2->setFocus();
        return;
    }
    lib::AppState& s = App::state();
    // Save works from these two copies and not from the combo boxes.
    shownUserId_ = Combo1->currentData().toInt();
    shownModule_ = Combo2->currentText().trimmed();
    SetEditing(true);
    Text1->clear();
    Text2->clear();
    BuildTree();
    try {
        // SetChecked marks exactly the saved keys without the click rules, so a menu saved without
        // some of its items is shown that way.
        tree_.SetChecked(ReadUserRights(s.cnSecurity, shownUserId_, shownModule_, s.intNewId));
    } catch (const std::exception& e) {
        showError(QStringLiteral("Show"), e);
    }
    PushStates();
    SetDefaultButton(cmdSave);
    TreeView1->setFocus();
}

void UserMngPhama::BuildTree()
{
    tree_ = RightsTree::FromWindow(mainWindow());
    // Setting text, data and check state raises itemChanged; unguarded, each new item would count
    // as a click and alter tree_ during the build.
    updating_ = true;
    TreeView1->clear();
    items_.assign(tree_.size(), nullptr);
    const auto& nodes = tree_.nodes();
    for (int i = 0; i < tree_.size(); ++i) {
        const RightsNode& n = nodes[i];
        // A parent must stand before its children in nodes(): a node 4 with parent 2 hangs under
        // items_[2], which has to exist by then.
        auto* item = n.parent < 0 ? new QTreeWidgetItem(TreeView1) : new QTreeWidgetItem(items_[n.parent]);
        item->setText(0, n.text);
        item->setData(0, Qt::UserRole, n.key);
        item->setData(0, kIndexRole, i);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Unchecked);
        items_[i] = item;
    }
    for (int i = 0; i < tree_.size(); ++i) {
        QTreeWidgetItem* item = items_[i];
        // The open folder matches the expanded state set just below; a node without children gets
        // the file icon.
        item->setIcon(0, style()->standardIcon(nodes[i].children.empty() ? QStyle::SP_FileIcon : QStyle::SP_DirOpenIcon));
    }
    TreeView1->expandAll();
    updating_ = false;
}

// Writes every node's state, since one click can change many. Needs items_ and tree_ to be of the
// same build, and holds updating_ so that the writes do not come back through OnItemChanged.
void UserMngPhama::PushStates()
{
    updating_ = true;
    for (int i = 0; i < int(items_.size()); ++i)
        items_[i]->setCheckState(0, tree_.checked(i) ? Qt::Checked : Qt::Unchecked);
    updating_ = false;
}

void UserMngPhama::OnItemChanged(QTreeWidgetItem* item, int column)
{
    if (updating_ || column != 0)
        return;
    const int index = item->data(0, kIndexRole).toInt();
    // The widget has changed just this one box; Click applies the rules to the model. Ticking the
    // root, for example, sets every node, and PushStates then shows them all ticked.
    tree_.Click(index, item->checkState(0) == Qt::Checked);
    PushStates();
}

QTreeWidgetItem* UserMngPhama::ItemOf(const QString& key) const
{
    const int i = tree_.find(key);
    // After a refused Show tree_ still has its nodes while items_ is empty, so a key can be found
    // that has no item; the bounds test then gives nullptr.
    return i >= 0 && i < int(items_.size()) ? items_[i] : nullptr;
}

void UserMngPhama::cmdSave_Click()
{
    // The texts are compared as typed, so "abc" and "abc " differ. Two empty boxes pass and leave
    // password unset, which keeps the stored one.
    if (Text1->text() != Text2->text()) {
        ui::MsgBox(QStringLiteral("Password not Confirmed"));
        Text2->setFocus();
        Text2->selectAll();
        return;
    }
    std::optional<QString> password;
    if (!Text2->text().isEmpty())
        password = Text2->text().trimmed();
    lib::AppState& s = App::state();
    lib::Result<> result;
    try {
        result = SaveUserRights(s.cnSecurity, s.intNewId, shownUserId_, shownModule_, tree_.CheckedKeys(), password);
    } catch (const std::exception& e) {
        // Rolled back: the tree stays as the user set it, ready to save again.
        showError(QStringLiteral("Saving"), e);
        return;
    }
    // A refusal means the user was deleted meanwhile and nothing was written. The form goes back
    // to choosing and the list is read again, so the deleted user disappears from it.
    if (!result) {
        lib::ShowRefusal(result.refusal());
        cmdCancel_Click();
        FillUsers();
        return;
    }
    Text1->clear();
    Text2->clear();
    // SetEditing(false) would also disable Cancel, which stays available here to clear the saved
    // tree from the window.
    cmdSave->setEnabled(false);
    lblText1->setEnabled(false);
    lblText2->setEnabled(false);
    cmdLoadRights->setEnabled(true);
    Combo1->setEnabled(true);
    Combo2->setEnabled(true);
    ui::MsgBox(QStringLiteral("Rights saved."), ui::vbInformation, QStringLiteral("Information"));
    SetDefaultButton(cmdCancel);
}

void UserMngPhama::cmdCancel_Click()
{
    // Must come before the setFocus at the end, because a disabled Combo1 cannot take the focus.
    SetEditing(false);
    Text1->clear();
    Text2->clear();
    Combo1->setCurrentIndex(-1);
    Combo2->setCurrentIndex(-1);
    updating_ = true;
    TreeView1->clear();
    updating_ = false;
    items_.clear();
    // The model is dropped together with the items so that ItemOf and Tree() do not go on
    // reporting the user just left.
    tree_ = RightsTree();
    shownUserId_ = 0;
    SetDefaultButton(cmdLoadRights);
    Combo1->setFocus();
}

void UserMngPhama::showEvent(QShowEvent* event)
{
    ui::Form::showEvent(event);
    // A window can be shown many times; it is placed only the first time, so a position the user
    // chose later is kept. Outside an MDI area the cast gives null and nothing is moved.
    if (placed_)
        return;
    placed_ = true;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->move(ui::TwipsToPixels(1000), ui::TwipsToPixels(50));
    Combo1->setFocus();
}

} // namespace shell
