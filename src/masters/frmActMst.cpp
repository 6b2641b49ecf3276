/*
 * Runs the window for party accounts: it finds, shows, adds, changes and deletes them through an
 * AccountStore, and a modal search dialog hands the chosen id over in lblId. Data travels as an
 * AccountEntry, which ShowEntry spreads over the controls and EntryFromControls collects again,
 * with the detail boxes matched by object name. ShowAccount keeps both the loaded record (stored_)
 * and the entry as the controls gave it back (shown_), and the save of an edit passes both on.
 * ResetAccountForm drops these copies and returns to the view state, and it must run after the
 * lists are filled.
 */
#include "masters/frmActMst.h"

#include "lib/AppState.h"
#include "lib/LibErrors.h"
#include "lib/LibFormState.h"
#include "lib/QAUtil01.h"
#include "lib/UpperCase.h"
#include "masters/ActSearchList.h"
#include "platform/db/DbError.h"
#include "platform/ui/ModalDialog.h"
#include "platform/ui/MsgBox.h"
#include "shell/frmEdtDelPass.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace masters {

namespace {

QString L(const char* text)
{
    return QString::fromLatin1(text);
}

// The object name is more than a label: EntryFromControls, ShowEntry and DetailBox use it as the
// key of a detail box, so two detail boxes must not share one.
QLineEdit* Box(QWidget* parent, const char* name, int length)
{
    auto* b = new QLineEdit(parent);
    b->setObjectName(L(name));
    b->setMaxLength(length);
    return b;
}

// The party-kind list takes no typed characters: it is chosen from its list only. (Text boxes
// take every character, the apostrophe too: names such as D'SOUZA MEDICALS are stored as typed,
// every value travelling bound; the name box raises its letters through lib::UpperCaseTyping.)
class AccountKeys : public QObject {
public:
    using QObject::QObject;

protected:
    // Returning true swallows the key. Only a key press that yields one printable character is
    // dropped, such as a letter, digit or space; arrows, Tab and Enter yield no printable text and
    // still reach the list.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || !qobject_cast<QComboBox*>(watched))
            return false;
        const QString text = static_cast<QKeyEvent*>(event)->text();
        return text.size() == 1 && text.at(0).isPrint();
    }
};

} // namespace

frmActMst::frmActMst(QWidget* parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmActMst"));
    SetCaption(QStringLiteral("Account Master"));
    setAttribute(Qt::WA_DeleteOnClose);

    lblId = new QLabel(this);
    lblId->setObjectName(QStringLiteral("lblId"));
    lblId->setFrameShape(QFrame::Panel);
    lblId->setFrameShadow(QFrame::Sunken);
    lblId->setMinimumWidth(80);
    txtActName = Box(this, "txtActName", kAccountNameLength);
    txtActCode = Box(this, "txtActCode", kAccountCodeLength);
    cmbGrp = new QComboBox(this);
    cmbGrp->setObjectName(QStringLiteral("cmbGrp"));
    cmbGrp->setEditable(true);
    cmbGrp->setInsertPolicy(QComboBox::NoInsert);
    // Without this, Qt's own completer for editable lists would fill in the rest of a name while
    // the user types, and cmbGrp_Change would see text that was not typed.
    cmbGrp->setCompleter(nullptr);   // the typed text is the group's name as typed

    FrameActMst = new QGroupBox(this);
    FrameActMst->setObjectName(QStringLiteral("FrameActMst"));
    cboActType = new QComboBox(FrameActMst);
    cboActType->setObjectName(QStringLiteral("cboActType"));
    CboMType = new QComboBox(FrameActMst);
    CboMType->setObjectName(QStringLiteral("CboMType"));

    auto label = [](QWidget* parent, const QString& text, QWidget* buddy) {
        auto* l = new QLabel(text, parent);
        l->setBuddy(buddy);
        return l;
    };
    auto* head = new QGridLayout;
    head->addWidget(label(this, QStringLiteral("Id"), lblId), 0, 0);
    head->addWidget(lblId, 0, 1, Qt::AlignLeft);
    head->addWidget(label(this, QStringLiteral("Account Name"), txtActName), 1, 0);
    head->addWidget(txtActName, 1, 1, 1, 3);
    head->addWidget(label(this, QStringLiteral("Account Code"), txtActCode), 2, 0);
    head->addWidget(txtActCode, 2, 1);
    head->addWidget(label(this, QStringLiteral("Under Group"), cmbGrp), 2, 2);
    head->addWidget(cmbGrp, 2, 3);

    auto* detail = new QGridLayout(FrameActMst);
    detail->addWidget(label(FrameActMst, QStringLiteral("Pharma Type "), cboActType), 0, 0);
    detail->addWidget(cboActType, 0, 1);
    detail->addWidget(label(FrameActMst, QStringLiteral("Type"), CboMType), 0, 2);
    detail->addWidget(CboMType, 0, 3);
    // Cells count from 2 because row 0 holds the two lists. Cell 2 gives row 1, columns 0 and 1;
    // cell 3 gives row 1, columns 2 and 3; cell 4 starts row 2.
    int cell = 2;   // two boxes a row, after the two lists
    QWidget* previous = CboMType;
    setTabOrder(cboActType, CboMType);
    auto place = [&](QLineEdit* box, const QString& caption) {
        const int row = cell / 2;
        const int col = (cell % 2) * 2;
        detail->addWidget(label(FrameActMst, caption, box), row, col);
        detail->addWidget(box, row, col + 1);
        // Each box is chained to the one placed before it, so the tab order follows the order of
        // the field table; previous ends at the last box, which is later linked to cmdNew.
        setTabOrder(previous, box);
        previous = box;
        ++cell;
    };
    for (const AccountDetailField& f : AccountDetailFields()) {
        QLineEdit* box = Box(FrameActMst, f.box, f.length);
        detailBoxes_ << box;
        place(box, L(f.caption));
    }
    // This box is not taken from the field table, but it joins detailBoxes_ so that clearing,
    // enabling, reading and showing cover it too.
    TxtEccNo = Box(FrameActMst, kEccBox, kEccBoxLength);
    detailBoxes_ << TxtEccNo;
    place(TxtEccNo, QStringLiteral("ECC No"));

    cmdNew = ui::NamedButton(this, "cmdNew", "&New");
    cmdEdit = ui::NamedButton(this, "cmdEdit", "&Edit");
    cmdDel = ui::NamedButton(this, "cmdDel", "&Delete");
    cmdSearch = ui::NamedButton(this, "cmdSearch", "Sea&rch");
    cmdSave = ui::NamedButton(this, "cmdSave", "&Save");
    cmdCancel = ui::NamedButton(this, "cmdCancel", "&Cancel");
    cmdClose = ui::NamedButton(this, "cmdClose", "C&lose");
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {cmdNew, cmdEdit, cmdDel, cmdSearch, cmdSave, cmdCancel, cmdClose})
        buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(head);
    layout->addWidget(FrameActMst);
    layout->addStretch();
    layout->addLayout(buttons);
    setTabOrder(txtActName, txtActCode);
    setTabOrder(txtActCode, cmbGrp);
    setTabOrder(cmbGrp, cboActType);
    setTabOrder(previous, cmdNew);

    lib::UpperCaseTyping(txtActName);
    // The filter object is a child of the window, which deletes it; it is installed on the
    // party-kind list alone.
    CboMType->installEventFilter(new AccountKeys(this));

    connect(cmdNew, &QPushButton::clicked, this, &frmActMst::CmdNew_Click);
    connect(cmdEdit, &QPushButton::clicked, this, &frmActMst::cmdEdit_Click);
    connect(cmdDel, &QPushButton::clicked, this, &frmActMst::cmdDel_Click);
    connect(cmdSearch, &QPushButton::clicked, this, &frmActMst::cmdSearch_Click);
    connect(cmdSave, &QPushButton::clicked, this, &frmActMst::cmdSave_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmActMst::cmdCancel_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmActMst::cmdClose_Click);
    // Escape cancels an edit, else closes the window.
    ui::SetCancelButtons(this, {cmdCancel, cmdClose});
    // Escape needs the question only while an edit is open, and Save being enabled is the sign of
    // that: CmdNew_Click and cmdEdit_Click turn it on, ResetAccountForm turns it off.
    ui::AskBeforeEscape(this, [this] { return cmdSave->isEnabled() && typed_.Typed(); });
    connect(cmbGrp, &QComboBox::activated, this, &frmActMst::cmbGrp_Click);
    connect(cmbGrp->lineEdit(), &QLineEdit::textEdited, this, &frmActMst::cmbGrp_Change);

    // Load: size, the frame and party-kind list locked, the lists, then the view mode.
    resize(ui::TwipsToPixels(9450), ui::TwipsToPixels(6900));
    // Disabled on its own as well as through the frame: in Qt a child that was disabled explicitly
    // stays so when its parent is enabled, so the frame alone does not bring this list back.
    CboMType->setEnabled(false);
    FrameActMst->setEnabled(false);
    newMode_ = false;
    // Must come before the reset, which selects the first party kind and type and can do so only
    // once the lists have items.
    FillAccountLists();
    ResetAccountForm();
}

frmActMst::~frmActMst() = default;

void frmActMst::showEvent(QShowEvent* event)
{
    ui::Form::showEvent(event);
    if (placed_)
        return;
    // Only the first show places the window; later shows keep the position the user gave it.
    placed_ = true;
    MoveFrame(1150, 0);
}

AccountStore frmActMst::Store() const
{
    const lib::AppState& s = App::state();
    return AccountStore(App::state().cnMaster, s.intNewId, s.intOldId, s.intLocId);
}

// Compares names exactly, with case, and gives nullptr when no detail box has that name, so a
// caller has to test the result.
QLineEdit* frmActMst::DetailBox(const QString& name) const
{
    for (QLineEdit* box : detailBoxes_)
        if (box->objectName() == name)
            return box;
    return nullptr;
}

int frmActMst::ShownId() const
{
    return lblId->text().trimmed().toInt();
}

// In an editable list the current index can lag behind the text: with "Cash" selected and the text
// changed to "Cash X", the index still points to "Cash". The index therefore counts only when its
// item equals the text, apart from case and outer spaces; otherwise the result is 0, no group.
int frmActMst::ChosenGroupId() const
{
    const int i = cmbGrp->currentIndex();
    if (i < 0 || cmbGrp->itemText(i).trimmed().compare(cmbGrp->currentText().trimmed(), Qt::CaseInsensitive) != 0)
        return 0;
    return cmbGrp->itemData(i).toInt();
}

void frmActMst::FillAccountLists()
{
    try {
        const lib::AppState& s = App::state();
        auto rs = App::state().cnMaster.OpenRecordset(
            QStringLiteral("select ActGrpId, ActGrpName from ActGrpMst where NewId = ? order by ActGrpName"), {s.intNewId});
        for (; !rs.EOF_(); rs.MoveNext())
            cmbGrp->addItem(rs[1].toString(), int(rs[0].toInt()));
    } catch (const std::exception& e) {
        lib::ShowNamedInfoBox(QStringLiteral("Populating"), e);
    }
    // Qt selects the first item added to an empty list, so the selection is removed again and no
    // group is preset.
    cmbGrp->setCurrentIndex(-1);
    if (cmbGrp->count() == 0) {
        ui::MsgBox(QStringLiteral("There is no group defined. First add some group then proceed"), ui::vbInformation,
                   QStringLiteral("Information message"));
        // Leaves the party-kind and type lists empty, which is why ResetAccountForm and
        // CmdNew_Click test the item count before they select index 0.
        return;
    }
    for (const AccountListItem& k : PartyKinds())
        CboMType->addItem(L(k.caption), k.data);
    for (const AccountListItem& t : PartyTypes())
        cboActType->addItem(L(t.caption), t.data);
    CboMType->setCurrentIndex(0);
    cboActType->setCurrentIndex(0);
}

// The flags stand for New, Edit, Delete, Search, Save, Cancel. New is turned on only by
// ResetAccountForm, so a user with an account on screen has to cancel before starting a new one.
void frmActMst::SetButtons(bool newOn, bool editOn, bool delOn, bool searchOn, bool saveOn, bool cancelOn)
{
    cmdNew->setEnabled(newOn);
    cmdEdit->setEnabled(editOn);
    cmdDel->setEnabled(delOn);
    cmdSearch->setEnabled(searchOn);
    cmdSave->setEnabled(saveOn);
    cmdCancel->setEnabled(cancelOn);
    cmdClose->setEnabled(true);
}

void frmActMst::SetDetailBoxesEnabled(bool on)
{
    for (QLineEdit* box : detailBoxes_)
        box->setEnabled(on);
}

void frmActMst::ResetAccountForm()
{
    SetButtons(true, false, false, true, false, false);
    newMode_ = false;
    txtActName->clear();
    txtActCode->clear();
    lblId->clear();
    for (QLineEdit* box : detailBoxes_)
        box->clear();
    SetDetailBoxesEnabled(false);
    txtActName->setEnabled(false);
    txtActCode->setEnabled(false);
    cmbGrp->setCurrentIndex(-1);
    // The text of an editable list can be there without a selected item, so it is cleared along
    // with the index.
    cmbGrp->clearEditText();
    cmbGrp->setEnabled(false);
    CboMType->setCurrentIndex(CboMType->count() > 0 ? 0 : -1);
    cboActType->setCurrentIndex(cboActType->count() > 0 ? 0 : -1);
    CboMType->setEnabled(false);
    cboActType->setEnabled(false);
    stored_.reset();
    shown_.reset();
}

// Reads the controls without checking them. A group that is not matched and a list without a
// choice become 0, and an empty id label gives id 0; judging these values is left to the save.
AccountEntry frmActMst::EntryFromControls() const
{
    AccountEntry e;
    e.id = ShownId();
    e.name = txtActName->text();
    e.code = txtActCode->text();
    e.groupId = ChosenGroupId();
    for (QLineEdit* box : detailBoxes_)
        e.boxes.insert(box->objectName(), box->text());
    e.partyKind = CboMType->currentIndex() >= 0 ? CboMType->currentData().toInt() : 0;
    e.partyType = cboActType->currentIndex() >= 0 ? cboActType->currentData().toInt() : 0;
    return e;
}

void frmActMst::ShowEntry(const AccountEntry& e)
{
    txtActName->setText(e.name);
    txtActCode->setText(e.code);
    // A group id that is not in the list gives -1; the text is then emptied too, so the name of
    // another group cannot stay beside this account.
    const int g = cmbGrp->findData(e.groupId);
    cmbGrp->setCurrentIndex(g);
    if (g < 0)
        cmbGrp->clearEditText();
    // A name the entry does not hold yields an empty string, so each box is overwritten and
    // nothing remains from the account shown before.
    for (QLineEdit* box : detailBoxes_)
        box->setText(e.boxes.value(box->objectName()));
    lib::SelCboItem(CboMType, e.partyKind, QString());
    lib::SelCboItem(cboActType, e.partyType, QString());
}

void frmActMst::ShowAccount()
{
    try {
        const std::optional<Account> a = Store().Load(ShownId());
        if (!a) {
            ui::MsgBox(QStringLiteral("Some body else might have deleted this record.\nPlease search once again"));
            // The empty label tells cmdSearch_Click that there is no account to edit.
            lblId->clear();
            return;
        }
        ShowEntry(EntryFromAccount(*a));
        stored_ = *a;
        // Read back from the controls and not copied from the entry, because a control may not
        // hold a value unchanged: a box cuts text to its maximum length, and a group missing from
        // the list reads as 0. Comparing a later reading with this one then shows what the user
        // changed, not what the controls did.
        shown_ = EntryFromControls();
    } catch (const std::exception& e) {
        lib::ShowNamedInfoBox(QStringLiteral("Searching"), e);
    }
}

void frmActMst::CmdNew_Click()
{
    lib::UnlockForm(this);
    newMode_ = true;
    // A new account has no loaded record behind it, so both copies are dropped before typing
    // starts.
    stored_.reset();
    shown_.reset();
    if (CboMType->count() > 0)
        CboMType->setCurrentIndex(0);
    if (cboActType->count() > 0)
        cboActType->setCurrentIndex(0);
    txtActName->setEnabled(true);
    txtActCode->setEnabled(true);
    cmbGrp->setEnabled(true);
    // Follows lib::UnlockForm so that the button states set here are the ones that stand.
    SetButtons(false, false, false, false, true, true);
    txtActName->setReadOnly(false);
    txtActName->setFocus();
    CboMType->setEnabled(true);
    // Unlike the group window, no next id is shown: a new account goes to the store with id 0.
    lblId->clear();
    typed_.Mark();
}

void frmActMst::cmdEdit_Click()
{
    // The password check comes first, so a user who fails it leaves the account in view mode with
    // nothing changed.
    if (!shell::ChkEdtDelPass(App::state().intUserId, QDate()))
        return;
    // A reserved account is refused outright here, before any control is unlocked.
    if (const lib::Result<> reserved = CheckReservedAccount(ShownId()); !reserved) {
        lib::ShowRefusal(reserved.refusal());
        return;
    }
    lib::UnlockForm(this);
    newMode_ = false;
    txtActName->setEnabled(true);
    txtActCode->setEnabled(true);
    cmbGrp->setEnabled(true);
    CboMType->setEnabled(true);
    SetButtons(false, false, false, false, true, true);
    txtActName->setFocus();
    typed_.Mark();
}

void frmActMst::cmdDel_Click()
{
    if (!shell::ChkEdtDelPass(App::state().intUserId, QDate()))
        return;
    // Read once, so that the check, the question and the delete all concern the same account.
    const int id = ShownId();
    try {
        AccountStore store = Store();
        if (const lib::Result<> check = store.CheckDelete(id, App::state().cnSystem, App::state().strAppPath); !check) {
            lib::ShowRefusal(check.refusal());
            return;
        }
        if (ui::MsgBox(QStringLiteral("Are you sure you want to delete?"),
                       ui::vbQuestion + ui::vbYesNo + ui::vbDefaultButton2, QStringLiteral("Warning")) != ui::vbYes)
            return;
        // Checked again inside the delete, under the write lock.
        if (const lib::Result<> deleted = store.Delete(id, App::state().cnSystem, App::state().strAppPath); !deleted) {
            // Any refusal keeps the account on screen; only a completed delete reaches the reload
            // and the reset below.
            lib::ShowRefusal(deleted.refusal());
            return;
        }
    } catch (const std::exception& e) {
        lib::ShowNamedInfoBox(QStringLiteral("Deleting"), e);
        return;
    }
    ReloadPartyList();
    ResetAccountForm();
}

void frmActMst::cmdSearch_Click()
{
    frmSrchAct::Show(this);
    if (lblId->text().isEmpty())
        return;
    ShowAccount();
    if (lblId->text().isEmpty())
        return;
    SetButtons(false, true, true, true, false, true);
}

void frmActMst::cmdSave_Click()
{
    const AccountEntry typed = EntryFromControls();
    // Both copies are used only when an edit saves the account they were taken from. With account
    // 57 loaded and edited, the ids match and both are passed on; for a new account newMode_ makes
    // keep false and AccountFromEntry gets two null pointers.
    const bool keep = !newMode_ && stored_ && shown_ && stored_->id == typed.id;
    Account account = AccountFromEntry(typed, keep ? &*stored_ : nullptr, keep ? &*shown_ : nullptr);
    try {
        AccountStore store = Store();
        if (const lib::Result<> check = store.Validate(account); !check) {
            lib::ShowRefusal(this, check.refusal());
            return;
        }
        if (const lib::Result<> saved = store.Save(account, newMode_); !saved) {
            lib::ShowRefusal(this, saved.refusal());
            return;
        }
    } catch (const std::exception& e) {
        // Rolled back whole: the window keeps what was typed, so the save can be tried again.
        lib::ShowNamedInfoBox(QStringLiteral("Saving"), e);
        return;
    }
    ReloadPartyList();
    // Clears stored_ and shown_, so it has to stay behind the save, and it is skipped after a
    // refusal or an error to keep the typed values.
    ResetAccountForm();
    cmdNew->setFocus();
}

void frmActMst::cmdCancel_Click()
{
    ResetAccountForm();
    cmdNew->setFocus();
    newMode_ = false;
}

void frmActMst::cmdClose_Click()
{
    Unload();
}

// Connected to activated, which Qt sends only for a choice made by the user; the index changes
// made by ShowEntry, the reset and cmbGrp_Change do not run it.
void frmActMst::cmbGrp_Click()
{
    const int id = ChosenGroupId();
    if (id <= 0)
        return;
    try {
        const QString type = Store().GroupType(id);
        if (type == QLatin1String("ASST") || type == QLatin1String("LIAB") || type == QLatin1String("EMPY"))
            FrameActMst->setEnabled(true);
    } catch (const std::exception& e) {
        lib::ShowNamedInfoBox(QStringLiteral("Click"), e);
    }
}

void frmActMst::cmbGrp_Change()
{
    // The typed text chooses the group of that name; text that names no group leaves no
    // group chosen and the frame as it is.
    const QString text = cmbGrp->currentText().trimmed();
    // MatchFixedString compares the whole text without regard to case: "cash" finds "Cash", but
    // "cas" finds nothing.
    const int match = cmbGrp->findText(text, Qt::MatchFixedString);
    if (match >= 0 && match != cmbGrp->currentIndex()) {
        // Selecting an item replaces the text with the item's own and moves the cursor, which
        // would disturb the user in the middle of a word. Text and cursor are saved and put back,
        // so "cash" stays as typed while the index points to "Cash". Restoring the text does not
        // call this handler again, as textEdited reports only the user's edits.
        const QString typed = cmbGrp->currentText();
        const int cursor = cmbGrp->lineEdit()->cursorPosition();
        cmbGrp->setCurrentIndex(match);
        cmbGrp->setEditText(typed);
        cmbGrp->lineEdit()->setCursorPosition(cursor);
    }
    const int id = ChosenGroupId();
    if (id <= 0)
        return;
    try {
        const QString type = Store().GroupType(id);
        FrameActMst->setEnabled(type == QLatin1String("ASST") || type == QLatin1String("LIAB"));
    } catch (const std::exception& e) {
        lib::ShowNamedInfoBox(QStringLiteral("Change"), e);
    }
}

// ---------------------------------------------------------------------------------------

frmSrchAct::frmSrchAct(frmActMst* owner)
    : SearchListDialog(owner, QStringLiteral("frmSrchAct"), QStringLiteral("Search Accounts"), 1500,
                       {{QStringLiteral("Act Name"), 4000}, {QStringLiteral("Code"), 1500}, {QStringLiteral("ActId"), 0}},
                       owner->lblId, {owner->txtActName, owner->txtActCode})
{
    // The id column is 0 wide, so the list carries each account's id without showing it.
    FillAccountList();
}

void frmSrchAct::FillAccountList()
{
    FillList([] {
        const lib::AppState& s = App::state();
        AccountStore store(App::state().cnMaster, s.intNewId, s.intOldId, s.intLocId);
        std::vector<QStringList> rows;
        // The cells follow the constructor's columns: name, code, id as text. The id ends up in
        // lblId, where ShownId turns it back into a number.
        for (const AccountSearchRow& r : store.List())
            rows.push_back({r.name, r.code, QString::number(r.id)});
        return rows;
    });
}

// Blocks until the dialog is closed, so cmdSearch_Click can read lblId straight after the call.
void frmSrchAct::Show(frmActMst* owner)
{
    frmSrchAct dlg(owner);
    ui::ExecModal(dlg);
}

} // namespace masters
