/*
 * Checks the header fields of an entry window as the user leaves them and keeps the chosen master
 * ids in the controls' tags. Connect ties each control present to its check; a choice in a list
 * writes a tag directly, and typed text is looked up in the master first. A check returns true to
 * let the field go and false to hold the focus. PopLists has to run before SetCostGdn,
 * ProposeCostGdn or Show, which choose among the items it loads. gdnId_ is the godown that later
 * changes are tested against, and addingParty_ carries a Yes to the new-party question over to the
 * next check of the name.
 */
#include "entries/document/EntryHeader.h"

#include "entries/document/EntryWindow.h"
#include "entries/document/HeaderLookups.h"
#include "entries/document/WindowSteps.h"
#include "lib/AccountLookup.h"
#include "lib/AppState.h"
#include "lib/KeyConventions.h"
#include "lib/LibFun01.h"
#include "lib/QAUtil01.h"
#include "masters/AddParty.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/ui/TypedWork.h"
#include "settings/LocalCostSet.h"
#include "shell/EntryBoxes.h"

#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <functional>
#include <utility>

namespace entries {

using docwin::ItemData;
using docwin::Step;

namespace {

const QString kNotFoundTitle = QStringLiteral("Message");
const QString kNotFoundTitleV = QStringLiteral("Validation Message");

// Returns false so that a check can show its box and refuse in one return statement.
bool NotFound(const char* text, const QString& title)
{
    ui::MsgBox(QString::fromLatin1(text), ui::vbInformation, title);
    return false;
}

// Runs a validation's reads; a failure shows "Validating <number> <description>" and the
// validation goes on with what it has.
template <class F>
void Reading(F&& f)
{
    // Results are passed out through captured variables, so callers start an id at 0: a look-up
    // that fails then ends in the same branch as a name that is not found.
    Step(QStringLiteral("Validating "), std::forward<F>(f));
}

// The master id of the name typed in a list, kept in the list's tag: 0 when the master has no
// such name, -1 (and an empty tag) when none is typed.
std::int32_t TagByName(QComboBox* box, const QString& name,
                       const std::function<std::int32_t(db::Connection&, std::int32_t, const QString&)>& byName)
{
    // Callers refuse only on 0, so the -1 for an empty box lets the user leave the field blank.
    if (name.isEmpty()) {
        ui::SetTag(box, QString());
        return -1;
    }
    std::int32_t id = 0;
    Reading([&] { id = byName(App::state().cnMaster, App::state().intNewId, name); });
    ui::SetTag(box, QString::number(id));
    return id;
}

// The list's chosen item as its tag (or another control's).
void TagChosen(QComboBox* list, QObject* tagged)
{
    ui::SetTag(tagged, QString::number(ItemData(list)));
}

} // namespace

// The form is also the QObject parent, so this object is deleted with it and must not be deleted
// separately.
EntryHeader::EntryHeader(QWidget* form, HeaderControls controls, HeaderSteps steps)
    : QObject(form), form_(form), c_(controls), steps_(std::move(steps))
{
    Connect();
}

void EntryHeader::Connect()
{
    // Every box takes the apostrophe of a name (D'SOUZA TRADERS): the look-ups bind it.
    for (QComboBox* list : {c_.salName, c_.area, c_.godown, c_.cost}) {
        if (!list)
            continue;
        list->setEditable(true);
        // Without NoInsert, Enter would add the typed text to the list as an item that has no
        // master id behind it.
        list->setInsertPolicy(QComboBox::NoInsert);
    }
    if (c_.partyName) {
        shell::ValidateOnLeave(c_.partyName, [this] { return CmbParty_Validate(); });
        connect(c_.partyName, &QComboBox::currentIndexChanged, this, &EntryHeader::PartyChosen);
        c_.partyName->installEventFilter(this);
    }
    if (c_.partyCode) {
        shell::ValidateOnLeave(c_.partyCode, [this] { return TxtParty_Validate(); });
        c_.partyCode->installEventFilter(this);
    }
    if (c_.salName) {
        shell::ValidateOnLeave(c_.salName, [this] { return CboSalName_Validate(); });
        // The salesman's id goes to the code box, not to the list: both salesman checks keep it
        // there.
        connect(c_.salName, &QComboBox::currentIndexChanged, this, [this] { TagChosen(c_.salName, c_.salCode); });
    }
    if (c_.salCode)
        shell::ValidateOnLeave(c_.salCode, [this] { return TxtSalCode_Validate(); });
    if (c_.area) {
        shell::ValidateOnLeave(c_.area, [this] { return CboArea_Validate(); });
        connect(c_.area, &QComboBox::currentIndexChanged, this, [this] { TagChosen(c_.area, c_.area); });
    }
    if (c_.cost) {
        shell::ValidateOnLeave(c_.cost, [this] { return CboCost_Validate(); });
        connect(c_.cost, &QComboBox::currentIndexChanged, this, [this] { TagChosen(c_.cost, c_.cost); });
    }
    if (c_.godown) {
        shell::ValidateOnLeave(c_.godown, [this] { return CboGdn_Validate(); });
        connect(c_.godown, &QComboBox::currentIndexChanged, this, [this] { TagChosen(c_.godown, c_.godown); });
    }
    // A click on the option already chosen changes nothing: the party stays. (A click that
    // chooses the option toggles it first.)
    for (QRadioButton* option : {c_.cash, c_.credit}) {
        if (!option)
            continue;
        // Qt sends pressed, then toggled, then clicked. The press clears the flag, which also
        // drops one left by Show, whose setChecked toggles an option without a click.
        connect(option, &QRadioButton::pressed, this, [this] { optionChanged_ = false; });
        // Both options share the flag. The option being switched off reports false, and the "or"
        // keeps that from wiping out the true sent by the other.
        connect(option, &QRadioButton::toggled, this, [this](bool on) { optionChanged_ = optionChanged_ || on; });
        connect(option, &QRadioButton::clicked, this, [this, option] {
            const bool changed = std::exchange(optionChanged_, false);
            if (!changed)
                return;
            if (option == c_.cash)
                optCash_Click();
            else
                optCredit_Click();
        });
    }
}

bool EntryHeader::eventFilter(QObject* watched, QEvent* e)
{
    // Returning false lets the box handle the focus event as usual after the cash account has been
    // filled in.
    if (watched == c_.partyCode && e->type() == QEvent::FocusIn) {
        TxtParty_GotFocus();
        return false;
    }
    if (watched == c_.partyName && (e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease)) {
        // The Ctrl+G box opens on the release of G while Ctrl is still held. Key events are not
        // swallowed, so typing in the list works as before.
        const auto* k = static_cast<QKeyEvent*>(e);
        if (e->type() == QEvent::KeyPress)
            ctrlDown_ = true;
        else if (ctrlDown_ && k->key() == Qt::Key_G && (k->modifiers() & Qt::ControlModifier))
            ui::MsgBox(QStringLiteral("This is ctrl G"));
    }
    return QObject::eventFilter(watched, e);
}

// --- lists, this computer's godown and cost centre --------------------------------------------

void EntryHeader::PopLists()
{
    Step(QStringLiteral("Populating "), [&] {
        lib::AppState& s = App::state();
        auto fill = [&](QComboBox* c, const QString& sql, const char* id, const char* name, bool ofLocation = false) {
            if (!c)
                return;
            c->clear();
            // The values are bound in the order of the question marks, NewId then LocId. Pass
            // ofLocation only for a query that had the location condition added, or the counts
            // will not match.
            const db::Params params = ofLocation ? db::Params{s.intNewId, s.intLocId} : db::Params{s.intNewId};
            for (auto rs = s.cnMaster.OpenRecordset(sql, params); !rs.EOF_(); rs.MoveNext())
                lib::AddCboItem(c, rs[QString::fromLatin1(name)].toString(), std::int32_t(rs[QString::fromLatin1(id)].toInt()));
        };
        const QString location = steps_.locationOnly ? QStringLiteral(" And LocId = ?") : QString();
        fill(c_.godown, QStringLiteral("Select * from GdnMst where NewId = ?") + location + QStringLiteral(" Order by GdnName"),
             "GdnId", "GdnName", steps_.locationOnly);
        fill(c_.cost, QStringLiteral("Select * from CostMst where NewId = ?") + location + QStringLiteral(" Order by CostName"),
             "CostId", "CostName", steps_.locationOnly);
        // Areas, parties and salesmen are listed for the whole company; locationOnly narrows just
        // godowns and cost centres.
        fill(c_.area, QStringLiteral("Select * from AreaMst where NewId = ? Order by AreaName"), "AreaId", "AreaName");
        fill(c_.partyName,
             QStringLiteral("Select ActId, ActName from ActMst, ActGrpMst where ActMst.NewId = ? And "
                            "ActMst.ActGrpId = ActGrpMst.ActGrpId and ActId <> 13 And "
                            "ActGrpType in ('ASST', 'LIAB', 'EMPY', 'PRTY', 'CASH') order by ActName"),
             "ActId", "ActName");
        fill(c_.salName, QStringLiteral("Select ActId, ActName from ActMst where NewId = ? And ActGrpId = 23 Order by ActName"),
             "ActId", "ActName");
        // Qt makes the first item added to an empty list current, so these three are reset, or a
        // new document would open with a party, salesman and area nobody chose.
        for (QComboBox* c : {c_.partyName, c_.salName, c_.area})
            if (c)
                c->setCurrentIndex(-1);
    });
}

void EntryHeader::SetCostGdn()
{
    Step(QStringLiteral("SetCostGdn "), [&] {
        lib::AppState& s = App::state();
        const auto row = settings::FindLclCostSet(s.cnSetting, s.intNewId, sys::ComputerName());
        if (row) {
            lib::SelCboItem(c_.cost, row->costId, QString());
            lib::SelCboItem(c_.godown, row->gdnId, QString());
            // The tags are set from the row itself, because the lists' change signal stays silent
            // when the item is already the current one.
            ui::SetTag(c_.cost, QString::number(row->costId));
            ui::SetTag(c_.godown, QString::number(row->gdnId));
            gdnId_ = row->gdnId;
            return;
        }
        ui::MsgBox(QStringLiteral("You had set Godown and Cost Center name for this computer. ") +
                       QStringLiteral("Please goto menu 'Utilities\\Settings - Rounding, Printing & Others' in "
                                      "'Printer/Other' section ") +
                       QStringLiteral("and click on 'Computer wise setting'.") +
                       QStringLiteral("In 'Computer name type your computer name, and select the one godown and cost "
                                      "center and save"),
                   ui::vbInformation, QStringLiteral("Information message"));
        ui::MsgBox(QStringLiteral("You had not set Cost center and Godown for this computer. The first Cost center and "
                                  "Godown will be considered."),
                   ui::vbInformation, QStringLiteral("Information message"));
        if (c_.cost->count() > 0)
            c_.cost->setCurrentIndex(0);
        if (c_.godown->count() > 0)
            c_.godown->setCurrentIndex(0);
        // Index 0 is usually current already after PopLists, so no signal would write the tags;
        // they are written here in any case.
        TagChosen(c_.cost, c_.cost);
        TagChosen(c_.godown, c_.godown);
        gdnId_ = ItemData(c_.godown);
    }, QStringLiteral("Information Message"));
}

void EntryHeader::ProposeCostGdn()
{
    // The namespace is needed: inside this method the plain name would find the member and not the
    // free function.
    Step(QStringLiteral("SetCostGdn "), [&] { entries::ProposeCostGdn(c_.godown, c_.cost); },
         QStringLiteral("Information Message"));
    // With no godown list the value is 0, which CboGdn_Validate treats as no godown to protect.
    gdnId_ = c_.godown ? ItemData(c_.godown) : 0;
}

void EntryHeader::Show(const Values& v)
{
    // A control the window does not have is passed over.
    if (QRadioButton* side = v.cash ? c_.cash : c_.credit)
        side->setChecked(true);
    // Refilling empties the party list, so it must come before the party is selected. Checking the
    // option above sends no click, so optCash_Click and optCredit_Click do not run here.
    RefillParties(v.cash);
    if (c_.partyName)
        lib::SelCboItem(c_.partyName, v.partyId, QString());
    // Written from the saved id and not from the list, so a party the refilled list lacks still
    // keeps its tag.
    ui::SetTag(c_.partyCode, v.partyId > 0 ? QString::number(v.partyId) : QString());
    Reading([&] {
        // The cash account is shown as the word CASH whatever its code is, and TxtParty_Validate
        // accepts that word back on a cash document.
        c_.partyCode->setText(v.cash && v.partyId == kCashActId ? QStringLiteral("CASH")
                                                                : lib::AccountCode(App::state().cnMaster, v.partyId));
    });
    if (c_.godown)
        lib::SelCboItem(c_.godown, v.gdnId, QString());
    ui::SetTag(c_.godown, QString::number(v.gdnId));
    gdnId_ = v.gdnId;
    if (c_.cost)
        lib::SelCboItem(c_.cost, v.costId, QString());
    ui::SetTag(c_.cost, QString::number(v.costId));
    // A window without salesman or area fields leaves them null.
    if (c_.salName)
        lib::SelCboItem(c_.salName, v.sManId, QString());
    if (c_.salCode) {
        ui::SetTag(c_.salCode, QString::number(v.sManId));
        c_.salCode->setText(v.salCode);
    }
    if (c_.area) {
        lib::SelCboItem(c_.area, v.areaId, QString());
        // No area leaves an empty tag, while no salesman is tagged "0" above.
        ui::SetTag(c_.area, v.areaId > 0 ? QString::number(v.areaId) : QString());
    }
}

// --- party -------------------------------------------------------------------------------------

void EntryHeader::PartyChosen()
{
    const std::int32_t id = ItemData(c_.partyName);
    // An id of 0 or less empties the tag, so the code box never points to a party that was not
    // chosen; party 57 gives "57".
    ui::SetTag(c_.partyCode, id > 0 ? QString::number(id) : QString());
}

void EntryHeader::RefillParties(bool cash)
{
    Step(cash ? QStringLiteral("Cash Click ") : QStringLiteral("Credit click "), [&] {
        lib::AppState& s = App::state();
        const std::vector<PartyItem> parties = PartyList(s.cnMaster, s.intNewId, cash);
        // Blocking the signals keeps PartyChosen from rewriting the code box's tag for each item
        // while the list is rebuilt. The tag is therefore left to the callers, which clear it
        // before or set it after.
        const QSignalBlocker block(c_.partyName);
        c_.partyName->clear();
        for (const PartyItem& p : parties)
            lib::AddCboItem(c_.partyName, p.name, p.actId);
        c_.partyName->setCurrentIndex(-1);
        c_.partyName->setEditText(QString());
    });
}

void EntryHeader::optCash_Click()
{
    // An option the window has hidden does nothing, so the party stays as it is.
    if (c_.cash->isHidden())
        return;
    // The code and its tag go with the old list, as the party may not belong to the other kind of
    // document.
    c_.partyCode->clear();
    ui::SetTag(c_.partyCode, QString());
    RefillParties(true);
}

void EntryHeader::optCredit_Click()
{
    if (c_.credit->isHidden())
        return;
    c_.partyCode->clear();
    ui::SetTag(c_.partyCode, QString());
    RefillParties(false);
}

bool EntryHeader::CashChosen() const
{
    return c_.cash && c_.cash->isChecked();
}

void EntryHeader::TxtParty_GotFocus()
{
    // On a cash document, entering the code box puts the cash account in, replacing the party
    // shown. The text is then selected, so typing another code overwrites CASH at once.
    if (CashChosen()) {
        lib::SelCboItem(c_.partyName, kCashActId, QString());
        ui::SetTag(c_.partyName, QString::number(kCashActId));
        ui::SetTag(c_.partyCode, QString::number(kCashActId));
        c_.partyCode->setText(QStringLiteral("CASH"));
    }
    lib::SelAllText(c_.partyCode);
}

bool EntryHeader::CmbParty_Validate()
{
    const QString name = c_.partyName->currentText();
    // An empty name is accepted and clears the party, and a pending addition is forgotten with it.
    if (name.isEmpty()) {
        c_.partyCode->clear();
        ui::SetTag(c_.partyCode, QString());
        addingParty_ = false;
        return true;
    }
    lib::AppState& s = App::state();
    const bool cash = CashChosen();
    std::int32_t id = 0;
    bool accepted = false;
    QString code;
    Reading([&] {
        id = lib::AccountByName(s.cnMaster, s.intNewId, name);
        // Being in the master is not enough: the account must also suit a cash or credit document.
        // One that fails this leads to the same question as an unknown name.
        accepted = id > 0 && AcceptedParty(s.cnMaster, id, cash);
        if (accepted)
            code = lib::AccountCode(s.cnMaster, id);
    });
    if (accepted) {
        // After a Yes the name is checked again when the box is next left. If the account now
        // exists, it is added to the list, which was filled before the account was created.
        if (addingParty_) {
            lib::AddCboItem(c_.partyName, name.toUpper(), id);
            addingParty_ = false;
        }
        c_.partyCode->setText(code);
        ui::SetTag(c_.partyCode, QString::number(id));
        return true;
    }
    return AskUnknownParty(c_.partyName, c_.partyCode, steps_.newPartyGrpId > 0 ? steps_.newPartyGrpId : kDebtorsGrpId,
                           addingParty_, steps_.holdUnknownParty);
}

bool AskUnknownParty(QComboBox* name, QLineEdit* code, std::int32_t grpId, bool& adding, bool hold)
{
    const int answer = ui::MsgBox(QStringLiteral("There is no party with this name.\n Do you want to add new one?"),
                                  ui::vbYesNo + ui::vbQuestion);
    if (answer == ui::vbYes) {
        // False keeps the user in the box, and the flag tells the next check that this name may be
        // new to the list.
        adding = true;
        masters::AddParty(name->currentText(), grpId);
        return false;
    }
    // No: the name typed goes and the box may be left, so the clerk is not held in it; or,
    // held, the name stays and the box keeps the focus.
    adding = false;
    // The code box is optional here. It is emptied on No even with hold, so no earlier party's id
    // stays beside a name that was not accepted.
    if (code) {
        code->clear();
        ui::SetTag(code, QString());
    }
    if (hold)
        return false;
    name->setCurrentIndex(-1);
    // Needed besides the index: when the index is already -1, setting it again leaves the typed
    // text standing.
    name->setEditText(QString());
    return true;
}

bool EntryHeader::TxtParty_Validate()
{
    const QString code = c_.partyCode->text();
    if (code.isEmpty())
        return true;
    lib::AppState& s = App::state();
    const bool cash = CashChosen();
    std::int32_t id = 0;
    bool accepted = false;
    QString name;
    Reading([&] {
        id = lib::AccountByCode(s.cnMaster, s.intNewId, code);
        // On a cash document the box holds "CASH" for the cash account, whatever its code.
        if (id == 0 && cash && code.trimmed().compare(QLatin1String("CASH"), Qt::CaseInsensitive) == 0)
            id = kCashActId;
        // The word CASH is tried only after the code look-up finds nothing, so an account that
        // really has that code comes first.
        accepted = id > 0 && AcceptedParty(s.cnMaster, id, cash);
        if (accepted)
            name = lib::AccountName(s.cnMaster, id);
    });
    if (!accepted) {
        ui::MsgBox(QStringLiteral("There is no party with this code."));
        // A code that exists but does not suit this kind of document also clears the name and the
        // tag. An unknown code leaves them as they were; the focus stays in both cases.
        if (id > 0) {
            ui::SetTag(c_.partyCode, QString());
            c_.partyName->setCurrentIndex(-1);
            c_.partyName->setEditText(QString());
        }
        return false;
    }
    lib::SelCboItem(c_.partyName, id, QString());
    // An accepted account may be absent from the list, and then its name is written as plain text
    // so that code and name agree.
    if (c_.partyName->currentText().trimmed().compare(name.trimmed(), Qt::CaseInsensitive) != 0)
        c_.partyName->setEditText(name);
    // Set after the selection, because plain text written into the list triggers no tagging.
    ui::SetTag(c_.partyCode, QString::number(id));
    addingParty_ = false;
    return true;
}

// --- salesman, area, cost centre, godown ---------------------------------------------------

bool EntryHeader::CboSalName_Validate()
{
    const QString name = c_.salName->currentText().trimmed();
    if (name.isEmpty()) {
        // No salesman is a valid answer, kept as "0" with the code emptied.
        ui::SetTag(c_.salCode, QStringLiteral("0"));
        c_.salCode->clear();
        return true;
    }
    lib::AppState& s = App::state();
    std::int32_t id = 0;
    QString code;
    Reading([&] {
        id = SalesmanByName(s.cnMaster, s.intNewId, name);
        if (id > 0)
            code = lib::AccountCode(s.cnMaster, id);
    });
    // Tagged before the test, so an unknown name replaces the earlier salesman's id with 0.
    ui::SetTag(c_.salCode, QString::number(id));
    if (id == 0)
        return NotFound("Sales Man Name not found in the master.", kNotFoundTitle);
    c_.salCode->setText(code);
    return true;
}

bool EntryHeader::TxtSalCode_Validate()
{
    const QString code = c_.salCode->text().trimmed();
    if (code.isEmpty())
        return true;
    lib::AppState& s = App::state();
    std::int32_t id = 0;
    Reading([&] { id = SalesmanByCode(s.cnMaster, s.intNewId, code); });
    ui::SetTag(c_.salCode, QString::number(id));
    if (id == 0)
        return NotFound("Sales Man Code not found in the master.", kNotFoundTitle);
    // Keeps the list's change signal from writing the tag while the salesman is being selected;
    // the id found by code is written right after.
    const QSignalBlocker block(c_.salName);
    lib::SelCboItem(c_.salName, id, QString());
    ui::SetTag(c_.salCode, QString::number(id));
    return true;
}

bool EntryHeader::CboArea_Validate()
{
    const std::int32_t id = TagByName(c_.area, c_.area->currentText().trimmed(), AreaByName);
    // An empty area comes back as -1 and passes; only a typed name that the master lacks gives 0
    // and is refused.
    return id != 0 || NotFound("Area Name not found in the master.", kNotFoundTitle);
}

bool EntryHeader::CboCost_Validate()
{
    const std::int32_t id =
        TagByName(c_.cost, c_.cost->currentText(), [this](db::Connection& cn, std::int32_t newId, const QString& name) {
            // With locationOnly, a cost centre that exists only at another location is refused as
            // not found, in line with what the list offers.
            return steps_.locationOnly ? settings::CostIdByName(cn, newId, name, App::state().intLocId)
                                       : settings::CostIdByName(cn, newId, name);
        });
    return id != 0 || NotFound("Cost Name not found in the master.", kNotFoundTitleV);
}

bool EntryHeader::CboGdn_Validate()
{
    const std::int32_t id = TagByName(c_.godown, c_.godown->currentText(),
                                      [](db::Connection& cn, std::int32_t newId, const QString& name) {
                                          return settings::GodownIdByName(cn, newId, name);
                                      });
    // An empty box may be left, and gdnId_ keeps the godown the lines belong to.
    if (id < 0)
        return true;
    if (id == 0)
        return NotFound("Godown Name not found in the master.", kNotFoundTitleV);
    // The change goes through without asking when the godown is the same, none was set yet, or
    // there are no lines to lose. A window that gives no hasLines counts as having none.
    if (id == gdnId_ || gdnId_ <= 0 || !steps_.hasLines || !steps_.hasLines()) {
        gdnId_ = id;
        return true;
    }
    // The window's own godownChanging replaces the question entirely; a false from it and a No to
    // the question end the same way.
    if (steps_.godownChanging ? !steps_.godownChanging(gdnId_, id)
                              : !ui::AskDiscard(QStringLiteral("Changing godown will remove all selected products.Do You "
                                                               "want to proceed?"))) {
        // The lines stay in the godown they were entered for.
        const QSignalBlocker block(c_.godown);
        // TagByName has already tagged the new godown, so both the choice and the tag are put
        // back. The blocker keeps the selection from writing a tag in between.
        lib::SelCboItem(c_.godown, gdnId_, QString());
        ui::SetTag(c_.godown, QString::number(gdnId_));
        return false;
    }
    // gdnId_ is deliberately not moved here. With lines entered for godown 3 and a change to 5
    // accepted, the tag is 5 and GdnId() stays 3; going back to 3 then passes without asking.
    if (steps_.godownChanging)
        return true;
    // Updated before the lines are dropped, so a dropLines that reads GdnId() gets the new godown.
    gdnId_ = id;
    if (steps_.dropLines)
        steps_.dropLines();
    return true;
}

} // namespace entries
