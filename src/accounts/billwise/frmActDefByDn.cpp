/*
 * Lets the user assign a Bye Down account to an account picked from a group, and separately one
 * own Bye Down account. Each code box is paired with a name box, and the validators keep the two
 * in step, storing the id found as a tag on the code box. The save methods read those tags and not
 * the visible text, so an entry counts only once it has been validated. Picking a group refills
 * the account list, and picking an account there shows the Bye Down account defined for it.
 */
#include "accounts/billwise/frmActDefByDn.h"

#include "accounts/billwise/ByeDownDefinitions.h"
#include "lib/AppState.h"
#include "lib/LibErrors.h"
#include "lib/QAUtil01.h"
#include "platform/db/Connection.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Tag.h"
#include "shell/EntryBoxes.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace billwise {

namespace {

const QString kByDnValidation = QStringLiteral("Validation Message");

// Shows the message and nothing more; the caller still has to return false itself.
void Refuse(const char* text)
{
    ui::MsgBox(QString::fromLatin1(text), ui::vbInformation, kByDnValidation);
}

QComboBox* NameList(QWidget* parent, const char* name)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setEditable(true);
    // Typed text serves only to look up a name, so pressing Enter must not add it to the list.
    c->setInsertPolicy(QComboBox::NoInsert);
    c->setMinimumWidth(ui::TwipsToPixels(3500));
    return c;
}

QLineEdit* CodeBox(QWidget* parent, const char* name)
{
    auto* t = new QLineEdit(parent);
    t->setObjectName(QString::fromLatin1(name));
    t->setMaximumWidth(ui::TwipsToPixels(1200));
    return t;
}

// An empty or non-numeric tag reads as 0, which the save methods treat as no account chosen.
std::int32_t TagId(const QObject* o)
{
    return ui::Tag(o).toInt();
}

void Fill(QComboBox* combo, const std::vector<NamedId>& items)
{
    combo->clear();
    for (const NamedId& i : items)
        combo->addItem(i.name, QVariant::fromValue(i.id));
    // A combo box selects the first item added to it when empty. Clearing the index and the text
    // keeps that item from looking like a choice.
    combo->setCurrentIndex(-1);
    combo->setEditText(QString());
}

} // namespace

frmActDefByDn::frmActDefByDn(QWidget* parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmActDefByDn"));
    SetCaption(QStringLiteral("Account Definition - Bye Down"));
    resize(ui::TwipsToPixels(7560), ui::TwipsToPixels(5805));
    txtActGrp = CodeBox(this, "txtActGrp");
    cmbActName = NameList(this, "cmbActName");
    lstAct = new QListWidget(this);
    lstAct->setObjectName(QStringLiteral("lstAct"));
    txtByDnAct = CodeBox(this, "txtByDnAct");
    cmbByDnAct = NameList(this, "cmbByDnAct");
    txtOwnAct = CodeBox(this, "txtOwnAct");
    cmbOwnAct = NameList(this, "cmbOwnAct");
    cmdSave = ui::NamedButton(this, "cmdSave", "&Save");
    cmdSaveOwn = ui::NamedButton(this, "cmdSaveOwn", "S&ave");
    cmdClose = ui::NamedButton(this, "cmdClose", "C&lose");

    const auto pair = [this](QLineEdit* code, QComboBox* name) {
        auto* row = new QHBoxLayout;
        row->addWidget(code);
        row->addWidget(name, 1);
        return row;
    };
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Account group"), pair(txtActGrp, cmbActName));
    form->addRow(QStringLiteral("Account under above group"), lstAct);
    form->addRow(QStringLiteral("Bye Down account name"), pair(txtByDnAct, cmbByDnAct));
    auto* perAccount = new QHBoxLayout;
    perAccount->addStretch();
    perAccount->addWidget(cmdSave);
    form->addRow(perAccount);
    form->addRow(QStringLiteral("Own Bye-Down Account"), pair(txtOwnAct, cmbOwnAct));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdSaveOwn);
    buttons->addWidget(cmdClose);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);

    // Each validator returns true to accept the box and false after showing a message. An empty
    // box is accepted, so the user can move on without filling it.
    shell::ValidateOnLeave(txtActGrp, [this] { return txtActGrp_Validate(); });
    shell::ValidateOnLeave(cmbActName, [this] { return cmbActName_Validate(); });
    shell::ValidateOnLeave(txtByDnAct, [this] { return txtByDnAct_Validate(); });
    shell::ValidateOnLeave(cmbByDnAct, [this] { return cmbByDnAct_Validate(); });
    shell::ValidateOnLeave(txtOwnAct, [this] { return txtOwnAct_Validate(); });
    shell::ValidateOnLeave(cmbOwnAct, [this] { return cmbOwnAct_Validate(); });
    // Reacts to the current row and not to a mouse click, so arrow keys work too. Changes made by
    // code also fire it, which is why FillAccounts and Form_Load block the signal.
    connect(lstAct, &QListWidget::currentRowChanged, this, [this] { lstAct_Click(); });
    connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    connect(cmdSaveOwn, &QPushButton::clicked, this, [this] { cmdSaveOwn_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { Unload(); });
    SetCancelButton(cmdClose);
}

void frmActDefByDn::Form_Load()
{
    // A second call would overwrite what the user has entered since the first.
    if (loaded_)
        return;
    loaded_ = true;
    MoveFrame(2000, 500);
    lib::AppState& s = App::state();
    // The whole load is one attempt: the first failure skips the remaining steps and shows a
    // single box.
    if (auto err = lib::Attempt([&] {
            Fill(cmbActName, GroupsOfTypes(s.cnMaster, s.intNewId, kByDnGroupTypes));
            Fill(cmbOwnAct, AccountsOfTypes(s.cnMaster, s.intNewId, kOwnByDnTypes));
            Fill(cmbByDnAct, AccountsOfTypes(s.cnMaster, s.intNewId, kByDnAccountTypes));
            ShowOwn(OwnByDnAccount(s.cnMaster, s.intNewId));
            // If a definition exists, the window opens on it: its group, the accounts of that
            // group, the account itself and its Bye Down account. Otherwise these boxes stay
            // empty.
            if (const std::optional<ByDnDef> last = LatestByDnDef(s.cnMaster, s.intNewId)) {
                const std::int32_t grpId = std::int32_t(
                    s.cnMaster.OpenRecordset(QStringLiteral("Select ActGrpId from ActMst where ActId = ?"), {last->supActId})[0]
                        .toInt());
                // The group text is filled in only if the group record is found, but the account
                // list is filled from the id either way.
                db::Recordset g = s.cnMaster.OpenRecordset(
                    QStringLiteral("Select ActGrpCode, ActGrpName from ActGrpMst where ActGrpId = ?"), {grpId});
                if (!g.EOF_()) {
                    txtActGrp->setText(g[0].toString());
                    ui::SetTag(txtActGrp, QString::number(grpId));
                    cmbActName->setEditText(g[1].toString());
                }
                // The list has to be filled before the account can be looked for in it.
                FillAccounts(grpId);
                const NamedId sup = AccountById(s.cnMaster, last->supActId);
                const auto items = lstAct->findItems(sup.name, Qt::MatchExactly);
                if (!items.isEmpty()) {
                    // Without the block, selecting the row would run lstAct_Click and look up the
                    // definition again, although its Bye Down account is already known and is
                    // shown just below.
                    const QSignalBlocker block(lstAct);
                    lstAct->setCurrentItem(items.front());
                }
                ShowByDn(last->byDnActId);
            }
        }))
        lib::ShowNamedInfoBox(QStringLiteral("Loading"), *err);
}

// Replaces the list with the accounts of a group and leaves none selected. The Bye Down boxes are
// not touched, so a caller changing the group must also call ShowByDn(0).
void frmActDefByDn::FillAccounts(std::int32_t grpId)
{
    // Clearing and filling can change the current row, and each change would otherwise start a
    // lookup in lstAct_Click.
    const QSignalBlocker block(lstAct);
    lstAct->clear();
    lib::AppState& s = App::state();
    for (const NamedId& a : AccountsOfGroup(s.cnMaster, s.intNewId, grpId)) {
        auto* item = new QListWidgetItem(a.name, lstAct);
        // The id travels with the row, so selecting and saving do not depend on the displayed
        // name.
        item->setData(Qt::UserRole, a.id);
    }
    lstAct->setCurrentRow(-1);
}

// Sets the tag, code and name together so that they describe the same account. An id of 0 or less
// skips the lookup and blanks all three, which makes cmdSave_Click refuse until another account is
// chosen.
void frmActDefByDn::ShowByDn(std::int32_t actId)
{
    const NamedId a = actId > 0 ? AccountById(App::state().cnMaster, actId) : NamedId{};
    ui::SetTag(txtByDnAct, a.id > 0 ? QString::number(a.id) : QString());
    txtByDnAct->setText(a.code);
    cmbByDnAct->setEditText(a.name);
}

// Does for the own account what ShowByDn does for the other pair, with the tag on txtOwnAct that
// cmdSaveOwn_Click reads.
void frmActDefByDn::ShowOwn(std::int32_t actId)
{
    const NamedId a = actId > 0 ? AccountById(App::state().cnMaster, actId) : NamedId{};
    ui::SetTag(txtOwnAct, a.id > 0 ? QString::number(a.id) : QString());
    txtOwnAct->setText(a.code);
    cmbOwnAct->setEditText(a.name);
}

bool frmActDefByDn::txtActGrp_Validate()
{
    if (txtActGrp->text().trimmed().isEmpty())
        return true;
    lib::AppState& s = App::state();
    std::optional<NamedId> g;
    // A failed lookup and a code that does not exist are told apart: the first comes back as an
    // error, the second leaves g empty.
    if (auto err = lib::Attempt([&] { g = GroupByCode(s.cnMaster, s.intNewId, kByDnGroupTypes, txtActGrp->text()); })) {
        lib::ShowNamedInfoBox(QStringLiteral("Validating"), *err);
        return false;
    }
    if (!g) {
        Refuse("Account Group Code not found.");
        return false;
    }
    ui::SetTag(txtActGrp, QString::number(g->id));
    lib::ShowFoundItem(cmbActName, g->id, g->name);
    FillAccounts(g->id);
    // The account shown belonged to a row of the previous list, and no row is selected now.
    ShowByDn(0);
    return true;
}

bool frmActDefByDn::cmbActName_Validate()
{
    // Emptying the name drops the group altogether: code, tag and account list go with it.
    if (cmbActName->currentText().trimmed().isEmpty()) {
        txtActGrp->clear();
        ui::SetTag(txtActGrp, QString());
        lstAct->clear();
        return true;
    }
    lib::AppState& s = App::state();
    std::optional<NamedId> g;
    if (auto err = lib::Attempt([&] { g = GroupByName(s.cnMaster, s.intNewId, kByDnGroupTypes, cmbActName->currentText()); })) {
        lib::ShowNamedInfoBox(QStringLiteral("Validating"), *err);
        return false;
    }
    if (!g) {
        Refuse("Account Group Name not found.");
        return false;
    }
    ui::SetTag(txtActGrp, QString::number(g->id));
    txtActGrp->setText(g->code);
    // The tag on the combo box remembers the group it last stood for. If the group is unchanged,
    // the list and selection are kept; otherwise merely passing through the box would clear them.
    if (TagId(cmbActName) != g->id) {
        ui::SetTag(cmbActName, QString::number(g->id));
        FillAccounts(g->id);
        ShowByDn(0);
    }
    return true;
}

void frmActDefByDn::lstAct_Click()
{
    QListWidgetItem* item = lstAct->currentItem();
    // No current row, as after the list is cleared, means there is no account whose definition
    // could be shown.
    if (!item) {
        ShowByDn(0);
        return;
    }
    lib::AppState& s = App::state();
    if (auto err = lib::Attempt(
            [&] { ShowByDn(ByDnAccountOf(s.cnMaster, s.intNewId, item->data(Qt::UserRole).toInt())); }))
        lib::ShowNamedInfoBox(QStringLiteral("Selecting"), *err);
}

namespace {

// An account typed by code or name into a pair of boxes: found and of the types, or the box.
bool ValidateAccountPair(QLineEdit* code, QComboBox* name, bool byCode, const QStringList& types,
                         const char* notFound, const char* notOfTypes)
{
    // The box being left supplies the search text, and on success the other box of the pair is
    // brought into line with it.
    const QString text = byCode ? code->text() : name->currentText();
    if (text.trimmed().isEmpty()) {
        // An emptied name clears the code and its tag, so a later save finds no id and refuses.
        if (!byCode) {
            code->clear();
            ui::SetTag(code, QString());
        }
        return true;
    }
    lib::AppState& s = App::state();
    std::optional<FoundAccount> found;
    if (auto err = lib::Attempt([&] { found = FindAccount(s.cnMaster, s.intNewId, byCode, text, types); })) {
        lib::ShowNamedInfoBox(QStringLiteral("Validating"), *err);
        return false;
    }
    if (!found) {
        Refuse(notFound);
        return false;
    }
    // The account exists but is not of the types allowed for this pair. It is refused before the
    // tag is set, so its id cannot reach a save.
    if (!found->ofTypes) {
        Refuse(notOfTypes);
        return false;
    }
    // This id is what the save methods will use.
    ui::SetTag(code, QString::number(found->account.id));
    lib::ShowFoundItem(name, found->account.id, found->account.name);
    // When the search was by code, the code box already holds what the user typed and is left
    // alone.
    if (!byCode)
        code->setText(found->account.code);
    return true;
}

} // namespace

bool frmActDefByDn::txtByDnAct_Validate()
{
    // The list of types passed here is the one that filled cmbByDnAct in Form_Load, so a typed
    // code is held to the same choice as the list.
    return ValidateAccountPair(txtByDnAct, cmbByDnAct, true, kByDnAccountTypes, "Bye Down Account Code not found.",
                               "Bye Down Account Code not found.");
}

bool frmActDefByDn::cmbByDnAct_Validate()
{
    return ValidateAccountPair(txtByDnAct, cmbByDnAct, false, kByDnAccountTypes, "Bye Down Account Name not found.",
                               "Bye Down Account Name not found.");
}

bool frmActDefByDn::txtOwnAct_Validate()
{
    // The own account has its own list of types, kOwnByDnTypes, separate from that of the
    // per-account pair.
    return ValidateAccountPair(txtOwnAct, cmbOwnAct, true, kOwnByDnTypes, "Own Bye Down Account Codee not found.",
                               "Own Bye Down Account Code not found.");
}

bool frmActDefByDn::cmbOwnAct_Validate()
{
    return ValidateAccountPair(txtOwnAct, cmbOwnAct, false, kOwnByDnTypes, "Own Bye Down Account Name not found.",
                               "Own Bye Down Account Name not found.");
}

// Stores the pair made of the selected account and the Bye Down account. Both are checked first,
// and the focus goes to the control that still needs a choice.
bool frmActDefByDn::cmdSave_Click()
{
    QListWidgetItem* item = lstAct->currentItem();
    if (!item) {
        Refuse("Select Supplier Name");
        lstAct->setFocus();
        return false;
    }
    // Tests the tag and not the text: a name typed but not yet matched to an account has no id to
    // save.
    if (TagId(txtByDnAct) <= 0) {
        Refuse("Select By Down Account Name.");
        cmbByDnAct->setFocus();
        return false;
    }
    lib::AppState& s = App::state();
    // The ids come from the row's data and from the tag. The confirmation below appears only if
    // the save raised no error.
    if (auto err = lib::Attempt(
            [&] { SaveByDnDef(s.cnMaster, s.intNewId, item->data(Qt::UserRole).toInt(), TagId(txtByDnAct)); })) {
        lib::ShowNamedInfoBox(QStringLiteral("Saving"), *err);
        return false;
    }
    ui::MsgBox(QStringLiteral("Account Definition for Bye Down Account Saved."), ui::vbInformation, QStringLiteral("Message"));
    return true;
}

// Independent of the account list: the own account is saved for the current NewId, so no row has
// to be selected.
bool frmActDefByDn::cmdSaveOwn_Click()
{
    if (TagId(txtOwnAct) <= 0) {
        Refuse("Enter Own Bye Down Account Name");
        cmbOwnAct->setFocus();
        return false;
    }
    lib::AppState& s = App::state();
    if (auto err = lib::Attempt([&] { SaveOwnByDn(s.cnMaster, s.intNewId, TagId(txtOwnAct)); })) {
        lib::ShowNamedInfoBox(QStringLiteral("Saving"), *err);
        return false;
    }
    ui::MsgBox(QStringLiteral("Account Definition for Own Bye Down Account Saved."), ui::vbInformation,
               QStringLiteral("Message"));
    return true;
}

} // namespace billwise
