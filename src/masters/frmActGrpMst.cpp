/*
 * Runs the window in which account groups are viewed, added, changed, searched and deleted. The
 * label lblId holds the id of the group on screen and ties the steps together: the search dialog
 * writes it, ShowAccountGroup loads by it, and save and delete read it back through ShownId.
 * SetButtons and EnableBoxes move the window between viewing, a group found and editing, while
 * newMode_ tells the save whether the group is new. Table work goes through an AccountGroupStore,
 * and a completed save or delete ends in ClearAccountGroupForm.
 */
#include "masters/frmActGrpMst.h"

#include "lib/AppState.h"
#include "lib/LibErrors.h"
#include "masters/AccountGroupStore.h"
#include "masters/ActSearchList.h"
#include "platform/db/DbError.h"
#include "platform/ui/ModalDialog.h"
#include "platform/ui/MsgBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace masters {

frmActGrpMst::frmActGrpMst(QWidget* parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmActGrpMst"));
    SetCaption(QStringLiteral("Account Group Master"));
    setAttribute(Qt::WA_DeleteOnClose);

    lblId = new QLabel(this);
    lblId->setObjectName(QStringLiteral("lblId"));
    lblId->setFrameShape(QFrame::Panel);
    lblId->setFrameShadow(QFrame::Sunken);
    lblId->setMinimumWidth(80);
    txtGrpName = new QLineEdit(this);
    txtGrpName->setObjectName(QStringLiteral("txtGrpName"));
    txtGrpName->setMaxLength(kGroupNameLength);
    txtGrpCode = new QLineEdit(this);
    txtGrpCode->setObjectName(QStringLiteral("txtGrpCode"));
    txtGrpCode->setMaxLength(kGroupCodeLength);
    cmbGrpType = new QComboBox(this);
    cmbGrpType->setObjectName(QStringLiteral("cmbGrpType"));
    chkPNL = new QCheckBox(QStringLiteral("This is trading account Group"), this);
    chkPNL->setObjectName(QStringLiteral("chkPNL"));

    cmdNew = ui::NamedButton(this, "cmdNew", "&New");
    cmdEdit = ui::NamedButton(this, "cmdEdit", "&Edit");
    cmdDel = ui::NamedButton(this, "cmdDel", "&Delete");
    cmdSearch = ui::NamedButton(this, "cmdSearch", "Sea&rch");
    cmdSave = ui::NamedButton(this, "cmdSave", "&Save");
    cmdCancel = ui::NamedButton(this, "cmdCancel", "&Cancel");
    cmdClose = ui::NamedButton(this, "cmdClose", "C&lose");

    auto* grid = new QGridLayout;
    auto label = [this](const char* text, QWidget* buddy) {
        auto* l = new QLabel(QString::fromLatin1(text), this);
        l->setBuddy(buddy);
        return l;
    };
    grid->addWidget(label("Id", lblId), 0, 0);
    grid->addWidget(lblId, 0, 1, Qt::AlignLeft);
    grid->addWidget(label("Group Name", txtGrpName), 1, 0);
    grid->addWidget(txtGrpName, 1, 1);
    grid->addWidget(label("Group Code", txtGrpCode), 2, 0);
    grid->addWidget(txtGrpCode, 2, 1);
    grid->addWidget(label("Group Type", cmbGrpType), 3, 0);
    grid->addWidget(cmbGrpType, 3, 1);
    grid->addWidget(chkPNL, 4, 1);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {cmdNew, cmdEdit, cmdDel, cmdSearch, cmdSave, cmdCancel, cmdClose})
        buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addStretch();
    layout->addLayout(buttons);
    setTabOrder(txtGrpName, txtGrpCode);
    setTabOrder(txtGrpCode, cmbGrpType);
    setTabOrder(cmbGrpType, chkPNL);
    setTabOrder(chkPNL, cmdNew);

    connect(cmdNew, &QPushButton::clicked, this, &frmActGrpMst::cmdNew_Click);
    connect(cmdEdit, &QPushButton::clicked, this, &frmActGrpMst::cmdEdit_Click);
    connect(cmdDel, &QPushButton::clicked, this, &frmActGrpMst::cmdDel_Click);
    connect(cmdSearch, &QPushButton::clicked, this, &frmActGrpMst::cmdSearch_Click);
    connect(cmdSave, &QPushButton::clicked, this, &frmActGrpMst::cmdSave_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmActGrpMst::cmdCancel_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmActGrpMst::cmdClose_Click);
    // Escape cancels an edit, else closes the window.
    ui::SetCancelButtons(this, {cmdCancel, cmdClose});

    // Load: size, then the view mode and the type list.
    resize(ui::TwipsToPixels(6240), ui::TwipsToPixels(3945));
    ClearAccountGroupForm();
    const auto& types = AccountGroupTypes();
    // Each item carries its position in AccountGroupTypes() as data, so the first type carries 0.
    // cmdSave_Click uses that number to look the type's code up again, so it must stay a valid
    // index into the same list.
    for (size_t i = 0; i < types.size(); ++i)
        cmbGrpType->addItem(QString::fromLatin1(types[i].caption), int(i));
    // Qt selects the first item by itself when it is added to an empty list; this undoes it, so
    // the window opens with no type chosen.
    cmbGrpType->setCurrentIndex(-1);
}

frmActGrpMst::~frmActGrpMst() = default;

void frmActGrpMst::showEvent(QShowEvent* event)
{
    ui::Form::showEvent(event);
    if (placed_)
        return;
    // Set at the first show, so that a later show of the same window leaves it where the user has
    // moved it.
    placed_ = true;
    MoveFrame(2000, 500);
}

// Built anew for each action from the application state, so the store works with the company ids
// in force at that moment and the window keeps none of its own.
AccountGroupStore frmActGrpMst::Store() const
{
    const lib::AppState& s = App::state();
    return AccountGroupStore(App::state().cnMaster, s.intNewId, s.intOldId);
}

// An empty label, or text that is not a number, gives 0, because toInt returns 0 when it cannot
// convert.
int frmActGrpMst::ShownId() const
{
    return lblId->text().trimmed().toInt();
}

// The calls pass bare flags in the order New, Edit, Delete, Search, Save, Cancel. Three patterns
// are in use: viewing 1,0,0,1,0,0; a group found 0,1,1,1,0,1; editing 0,0,0,0,1,1. Close stays on
// in all of them.
void frmActGrpMst::SetButtons(bool newOn, bool editOn, bool delOn, bool searchOn, bool saveOn, bool cancelOn)
{
    cmdNew->setEnabled(newOn);
    cmdEdit->setEnabled(editOn);
    cmdDel->setEnabled(delOn);
    cmdSearch->setEnabled(searchOn);
    cmdSave->setEnabled(saveOn);
    cmdCancel->setEnabled(cancelOn);
    cmdClose->setEnabled(true);
}

void frmActGrpMst::EnableBoxes(bool on)
{
    for (QWidget* w : {static_cast<QWidget*>(txtGrpName), static_cast<QWidget*>(txtGrpCode),
                       static_cast<QWidget*>(cmbGrpType), static_cast<QWidget*>(chkPNL)})
        w->setEnabled(on);
}

// Also drops newMode_ and the shown id, so a caller that starts a new group has to set both after
// this call and not before it.
void frmActGrpMst::ClearAccountGroupForm()
{
    SetButtons(true, false, false, true, false, false);
    chkPNL->setChecked(false);
    txtGrpName->clear();
    txtGrpCode->clear();
    lblId->clear();
    cmbGrpType->setCurrentIndex(-1);
    EnableBoxes(false);
    newMode_ = false;
}

void frmActGrpMst::SelectGroupType(int itemData)
{
    cmbGrpType->setCurrentIndex(cmbGrpType->findData(itemData));
}

// Reports a missing group to its caller by emptying lblId; cmdSearch_Click tests the label
// afterwards to see whether there is something to edit.
void frmActGrpMst::ShowAccountGroup()
{
    try {
        const std::optional<AccountGroup> g = Store().Load(ShownId());
        if (!g) {
            ui::MsgBox(QStringLiteral("Some body else might have deleted this record.\nPlease search once again"));
            lblId->clear();
            return;
        }
        txtGrpName->setText(g->name);
        txtGrpCode->setText(g->code);
        // Cleared first because a stored type code that AccountGroupTypeIndex does not find gives
        // a negative index and selects nothing; otherwise the type of the group shown before would
        // stay in the list.
        cmbGrpType->setCurrentIndex(-1);
        const int type = AccountGroupTypeIndex(g->type);
        if (type >= 0)
            SelectGroupType(type);
        chkPNL->setChecked(g->trading);
    } catch (const std::exception& e) {
        lib::ShowNamedInfoBox(QStringLiteral("Searching"), e);
    }
}

void frmActGrpMst::cmdNew_Click()
{
    // The id is fetched before any control is touched, so a failed read shows its message and
    // leaves the window as it was.
    int id = 0;
    try {
        id = Store().NextId();
    } catch (const std::exception& e) {
        lib::ShowNamedInfoBox(QStringLiteral("New Click"), e);
        return;
    }
    // Has to come before the lines below: it empties the id, disables the boxes and resets
    // newMode_, all of which are then set for the new group.
    ClearAccountGroupForm();
    newMode_ = true;
    EnableBoxes(true);
    SetButtons(false, false, false, false, true, true);
    lblId->setText(QString::number(id));
    txtGrpName->setFocus();
}

void frmActGrpMst::cmdEdit_Click()
{
    // This is a notice only: after the message the edit of a group with an id up to kReservedMaxId
    // goes on like any other.
    if (ShownId() <= kReservedMaxId)
        ui::MsgBox(QStringLiteral("This is reserved group name, be carefull to modify this."), ui::vbInformation,
                   QStringLiteral("Informative message"));
    newMode_ = false;
    EnableBoxes(true);
    SetButtons(false, false, false, false, true, true);
    txtGrpName->setFocus();
}

void frmActGrpMst::cmdDel_Click()
{
    const int id = ShownId();
    try {
        AccountGroupStore store = Store();
        // The check runs before the question, so the user is not asked to confirm a delete that
        // would be refused anyway.
        if (const lib::Result<> check = store.CheckDelete(id); !check) {
            lib::ShowRefusal(check.refusal());
            return;
        }
        if (ui::MsgBox(QStringLiteral("Are you sure you want to delete?"),
                       ui::vbQuestion + ui::vbYesNo + ui::vbDefaultButton2, QStringLiteral("Warning")) != ui::vbYes)
            return;
        // The table can change while the question is open, so Delete may refuse although
        // CheckDelete passed. With RecordGone there is no group left to show, and the code goes on
        // to clear the window.
        if (const lib::Result<> deleted = store.Delete(id); !deleted) {
            lib::ShowRefusal(deleted.refusal());
            if (!deleted.refused(AccountGroupRefused::RecordGone))
                return;   // an account was saved under it meanwhile: the group stays on screen
        }
    } catch (const std::exception& e) {
        lib::ShowNamedInfoBox(QStringLiteral("Deleting"), e);
        return;
    }
    ClearAccountGroupForm();
    cmdNew->setFocus();
}

void frmActGrpMst::cmdSearch_Click()
{
    // Returns after the modal dialog has closed; by then lblId holds the chosen id, or is empty
    // when nothing was chosen.
    frmSrchActGrp::Show(this);
    if (lblId->text().isEmpty())
        return;
    ShowAccountGroup();
    // A second test of the label is needed because ShowAccountGroup empties it when the group was
    // deleted after the list was read.
    if (lblId->text().isEmpty())
        return;
    SetButtons(false, true, true, true, false, true);
}

void frmActGrpMst::cmdSave_Click()
{
    AccountGroup g;
    g.id = ShownId();
    g.name = txtGrpName->text();
    g.code = txtGrpCode->text();
    // No choice becomes -1 and then an empty type code, so Validate gets to see the missing type
    // and the list is not indexed with a negative number.
    const int type = cmbGrpType->currentIndex() >= 0 ? cmbGrpType->currentData().toInt() : -1;
    g.type = type >= 0 ? QString::fromLatin1(AccountGroupTypes()[size_t(type)].code) : QString();
    g.trading = chkPNL->isChecked();
    auto refuse = [this](const lib::Refusal& r) { lib::ShowRefusal(this, r); };
    try {
        AccountGroupStore store = Store();
        // A refusal here or from Save returns before the clear, so the typed values, the id and
        // newMode_ stay for another try.
        if (const lib::Result<> check = store.Validate(g); !check) {
            refuse(check.refusal());
            return;
        }
        if (const lib::Result<> saved = store.Save(g, newMode_); !saved) {
            refuse(saved.refusal());
            return;
        }
    } catch (const std::exception& e) {
        // Rolled back: the window keeps what was typed, so the save can be tried again.
        lib::ShowNamedInfoBox(QStringLiteral("Saving"), e);
        return;
    }
    ClearAccountGroupForm();
    cmdNew->setFocus();
}

void frmActGrpMst::cmdCancel_Click()
{
    ClearAccountGroupForm();
    cmdNew->setFocus();
}

void frmActGrpMst::cmdClose_Click()
{
    Unload();
}

// ---------------------------------------------------------------------------------------

frmSrchActGrp::frmSrchActGrp(frmActGrpMst* owner)
    : SearchListDialog(owner, QStringLiteral("frmSrchActGrp"), QStringLiteral("Search Account Group"), 1000,
                       {{QStringLiteral("Act Group Name"), 4000}, {QStringLiteral("Code"), 1500}, {QStringLiteral("GrpId"), 0}},
                       owner->lblId, {owner->txtGrpName, owner->txtGrpCode})
{
    // The last column is 0 wide: it carries the group's id for the hand-over to lblId without
    // showing it to the user.
    FillGroupList();
}

// The cells of a row must keep the order of the columns given to the constructor: name, code, id.
void frmSrchActGrp::FillGroupList()
{
    FillList([] {
        const lib::AppState& s = App::state();
        AccountGroupStore store(App::state().cnMaster, s.intNewId, s.intOldId);
        std::vector<QStringList> rows;
        for (const AccountGroup& g : store.List())
            rows.push_back({g.name.trimmed(), g.code, QString::number(g.id)});
        return rows;
    });
}

// The dialog lives on the stack for the length of the modal run, so its result has to travel
// through the owner's controls.
void frmSrchActGrp::Show(frmActGrpMst* owner)
{
    frmSrchActGrp dlg(owner);
    ui::ExecModal(dlg);
}

} // namespace masters
