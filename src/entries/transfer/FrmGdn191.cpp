// The transfer window: its controls, the header lists and checks of both sides, the
// controller's steps (reset, show, delete), and the save and print commands.

#include "entries/document/HeaderLookups.h"
#include "entries/document/BillPrint.h"
#include "entries/transfer/FrmGdn191.h"

#include "entries/document/BillWiseStep.h"
#include "entries/document/EntryHeader.h"
#include "entries/document/EntryWindow.h"
#include "entries/document/WindowSteps.h"
#include "entries/purchase/PurchaseDoc.h"
#include "entries/transfer/TransferLoad.h"
#include "entries/transfer/TransferSave.h"
#include "lib/AccountLookup.h"
#include "lib/AppState.h"
#include "lib/LibFormState.h"
#include "lib/LibFun01.h"
#include "lib/QAUtil01.h"
#include "platform/db/Value.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Tag.h"
#include "platform/ui/TwipsPlace.h"
#include "platform/ui/TypedWork.h"
#include "printing/PrintHandOver.h"
#include "printing/text/mdlTextPrint.h"
#include "shell/EntryBoxes.h"
#include "shell/frame/FormRegistry.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <iterator>

namespace entries {

using docwin::Step;
using docwin::TagId;

namespace {

const QString kTrfStepTitle = QStringLiteral("Inmformation Message");
const QString kTrfCheckTitle = QStringLiteral("Information Message");

// The accounts a transfer side takes: of these group types.
lib::GroupTypes TrfSideGroupTypes()
{
    // One set serves both the party lists and the check of a typed code or name, so a type added
    // here widens the two together.
    return lib::GroupTypes::In({QStringLiteral("ASST"), QStringLiteral("LIAB"), QStringLiteral("EMPY"),
                                QStringLiteral("PRTY"), QStringLiteral("CASH")});
}

// An id of 0 or less means no account was found, and is turned down before the group type is
// looked up.
bool TrfAllowedSideAccount(std::int32_t actId)
{
    return actId > 0 && TrfSideGroupTypes().types.contains(lib::AccountGroupType(App::state().cnMaster, actId));
}

// Table and column names are pasted into the statement, so they must be literals from this code;
// only the name is bound. Both sides are trimmed and put in upper case, so " main " finds "Main".
// Callers take 0 as not found.
std::int32_t TrfMasterIdByName(const char* table, const char* idCol, const char* nameCol, const QString& name)
{
    lib::AppState& s = App::state();
    return std::int32_t(lib::GetScalarOrThrow(s.cnMaster,
                                              QStringLiteral("Select %1 from %2 where NewId = ? And upper(trim(%3)) = ?")
                                                  .arg(QLatin1String(idCol), QLatin1String(table), QLatin1String(nameCol)),
                                              {s.intNewId, name.trimmed().toUpper()})
                            .toInt());
}

// The tag holds the id that the checks and ReadDoc work with, so it is set along with the row. An
// empty list leaves neither a row nor an id.
void TrfChooseFirst(QComboBox* box)
{
    if (box->count() > 0) {
        box->setCurrentIndex(0);
        ui::SetTag(box, QString::number(box->itemData(0).toInt()));
    } else {
        box->setCurrentIndex(-1);
        ui::SetTag(box, QString());
    }
}

// An id missing from the list is shown by its name as free text, and the tag still carries it. So
// a document keeps a party or godown that the list does not offer. An id of 0 or less clears the
// tag.
void TrfShowName(QComboBox* box, const QString& name, std::int32_t id)
{
    const int i = box->findData(id);
    if (i >= 0)
        box->setCurrentIndex(i);
    else
        box->setEditText(name);
    ui::SetTag(box, id > 0 ? QString::number(id) : QString());
}

} // namespace

// The order is fixed: ConnectEntry hands the controls to the EntryWindow, so they must have been
// made by then.
FrmGdn191::FrmGdn191(QWidget* parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("FrmGdn191"));
    MakeControls();
    MakeGrid();
    ConnectEntry();
}

FrmGdn191::~FrmGdn191() = default;

void FrmGdn191::MakeControls()
{
    ui::ResizeTwips(this, 11745, 6825);
    ui::LabelAt(this, QStringLiteral("Doc"), 120, 60, 400);
    cmdUp = ui::PlaceAt(new QPushButton(QStringLiteral("\u25B2"), this), "cmdUp", 120, 300, 300, 180);
    cmdDown = ui::PlaceAt(new QPushButton(QStringLiteral("\u25BC"), this), "cmdDown", 120, 480, 300, 180);
    ui::LabelAt(this, QStringLiteral("Prefix"), 540, 60, 740);
    TxtDocPrefix = ui::PlaceAt(new QLineEdit(this), "TxtDocPrefix", 540, 300, 740, 315);
    TxtDocPrefix->setMaxLength(20);
    ui::LabelAt(this, QStringLiteral("No"), 1320, 60, 900);
    TxtDocNo = ui::PlaceAt(new QLineEdit(this), "TxtDocNo", 1320, 300, 900, 315);
    TxtDocNo->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), TxtDocNo));
    ui::LabelAt(this, QStringLiteral("Date"), 2280, 60, 1500);
    DTPDate = ui::PlaceAt(new QDateEdit(QDate(2003, 5, 22), this), "DTPDate", 2280, 300, 1500, 315);
    DTPDate->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));

    // Builds one side of the transfer and hands its four controls back through the references. All
    // positions are counted from left on the form itself: the code box of the To side stands at
    // 5880 + 2080 = 7960.
    auto side = [&](const char* frame, const char* caption, int left, QLineEdit*& code, QComboBox*& name,
                    QComboBox*& cost, QComboBox*& gdn, const char* codeName, const char* nameName,
                    const char* costName, const char* gdnName) {
        // The frame is a sibling of the controls, not their parent. Being made first, it lies
        // beneath them; made last, it would cover them.
        auto* box = ui::PlaceAt(new QGroupBox(QString::fromLatin1(caption), this), frame, left, 720, 5700, 1080);
        (void)box;
        ui::LabelAt(this, QStringLiteral("Cost Center Account :"), left + 60, 900, 2000);
        code = ui::PlaceAt(new QLineEdit(this), codeName, left + 2080, 870, 800, 315);
        name = ui::PlaceAt(new QComboBox(this), nameName, left + 2940, 870, 2700, 315);
        ui::LabelAt(this, QStringLiteral("Cost"), left + 60, 1320, 500);
        cost = ui::PlaceAt(new QComboBox(this), costName, left + 600, 1290, 2000, 315);
        ui::LabelAt(this, QStringLiteral("Godown"), left + 2660, 1320, 800);
        gdn = ui::PlaceAt(new QComboBox(this), gdnName, left + 3480, 1290, 2160, 315);
        // NoInsert keeps a name that is typed and confirmed with Enter from becoming a list row
        // without an id. The text can therefore differ from the current row, which ReadDoc allows
        // for.
        for (QComboBox* c : {name, cost, gdn}) {
            c->setEditable(true);
            c->setInsertPolicy(QComboBox::NoInsert);
        }
    };
    side("FraFrom", "From", 60, TxtFrParty, CmbFrParty, CboFrCost, CboFrGdn, "TxtFrParty", "CmbFrParty", "CboFrCost",
         "CboFrGdn");
    side("FraTo", "To", 5880, TxtToParty, CmbToParty, CboToCost, CboToGdn, "TxtToParty", "CmbToParty", "CboToCost",
         "CboToGdn");

    FG = ui::PlaceAt(new ui::FlexGrid(this), "FG", 60, 1860, 11580, 3600);
    ui::LabelAt(this, QStringLiteral("Net"), 9000, 5520, 600);
    LblNet = ui::PlaceAt(new QLabel(this), "LblNet", 9660, 5520, 1900, 285);
    LblNet->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ui::SetTag(LblNet, QStringLiteral("val"));
    ui::ButtonRowAt button(this, 60, 5900, 1215, 405, 1275);
    CmdNew = button("CmdNew", "&New");
    CmdEdit = button("CmdEdit", "&Edit");
    CmdDelete = button("CmdDelete", "&Delete");
    CmdSearch = button("CmdSearch", "Sea&rch");
    cmdPrint = button("cmdPrint", "&Print");
    cmdSave = button("cmdSave", "&Save");
    CmdsavePrint = button("CmdsavePrint", "S&ave&&Print");
    CmdCancel = button("CmdCancel", "&Cancel");
    cmdClose = button("cmdClose", "C&lose");
    SetCancelButton(cmdClose);
    QWidget* order[] = {cmdUp,      cmdDown,    TxtDocPrefix, TxtDocNo, DTPDate,   TxtFrParty, CmbFrParty,
                        CboFrCost,  CboFrGdn,   TxtToParty,   CmbToParty, CboToCost, CboToGdn, FG,
                        CmdNew,     CmdEdit,    CmdDelete,    CmdSearch, cmdPrint, cmdSave,  CmdsavePrint,
                        CmdCancel,  cmdClose};
    // Each control is chained to its successor, so the array is the tab order. The bound i + 1
    // keeps the last pair within the array: 23 controls make 22 links.
    for (std::size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);
    // Both sides share one check each, told apart by the flag: true is the side the goods leave,
    // false the one they reach. A check that fails returns false after putting the focus back on
    // its box.
    shell::ValidateOnLeave(TxtFrParty, [this] { return PartyByCode(true); });
    shell::ValidateOnLeave(TxtToParty, [this] { return PartyByCode(false); });
    shell::ValidateOnLeave(CmbFrParty, [this] { return PartyByName(true); });
    shell::ValidateOnLeave(CmbToParty, [this] { return PartyByName(false); });
    shell::ValidateOnLeave(CboFrGdn, [this] { return GodownLeft(true); });
    shell::ValidateOnLeave(CboToGdn, [this] { return GodownLeft(false); });
    shell::ValidateOnLeave(CboFrCost, [this] { return CostLeft(true); });
    shell::ValidateOnLeave(CboToCost, [this] { return CostLeft(false); });
}

// Gives the shared entry controller the steps that are particular to a transfer. The controller
// calls them later, so they capture this window, and whatever they touch must live as long as it
// does.
void FrmGdn191::ConnectEntry()
{
    EntrySteps steps;
    steps.reset = [this] { ResetWindow(); };
    steps.show = [this](std::int32_t id) { return ShowDoc(id); };
    // Lines and keys are dropped together, so that no key of a document shown earlier stays behind
    // with an empty list. The flag makes no difference here.
    steps.begun = [this](bool) {
        doc_.lines.clear();
        keys_ = TransferKeys{};
        ShowLines();
    };
    // The controls are read first because DeleteTransfer is given the whole document, not just its
    // keys.
    steps.remove = [this]() -> lib::Result<> {
        ReadDoc();
        return DeleteTransfer(doc_, keys_);
    };
    steps.searched = ClearNumberUnlessShown(TxtDocNo, TxtDocPrefix);
    steps.holdsLines = [this] { return !doc_.lines.empty(); };
    entry_ = new EntryWindow(this,
                             {TxtDocPrefix, TxtDocNo, cmdUp, cmdDown, CmdNew, CmdEdit, CmdDelete, cmdPrint, cmdSave,
                              CmdCancel, CmdSearch, CmdsavePrint, cmdClose, DTPDate},
                             std::move(steps), lngTrnId);
    entry_->ValidateNumberBoxes();
    entry_->ConnectSavePrint(this);
}

// Runs its body once however often it is called. The lists must be filled before ResetWindow,
// which picks rows from them, and ShowCalled comes last because a reset after it would wipe the
// document it shows.
void FrmGdn191::Form_Load()
{
    if (loaded_)
        return;
    loaded_ = true;
    SetCaption(QStringLiteral("Inter Cost Center Transfer"));
    MoveFrame(50, 0);
    EntryTexts texts = SeriesTexts(QStringLiteral("Bill"));
    texts.addNew = QStringLiteral("Do you want to add new Transfer?");
    texts.deleteQuestion = QStringLiteral("Are you sure to delete the bill?");
    texts.emptyTitle = QStringLiteral("Search Bill");
    texts.newThroughNumber = true;
    entry_->SetDocument(kTransferOutDoc, std::move(texts));
    // Tax position and base rate are read once and passed to the line calculation through Env. A
    // position of 0 or less means no choice is stored; the user is told, and the window still
    // opens.
    Step(QStringLiteral("(Get Settings) "), [&] {
        const PurchaseOptions o = ReadPurchaseOptions();
        taxPos_ = o.iTaxPos;
        taxBase_ = o.iMRPRate;
        if (taxPos_ <= 0)
            ui::MsgBox(QStringLiteral("You had not defined where you want tax, in footer or in products.Please go the "
                                      "menu 'Utilities\\Entry Form Settings' and select 'Discount options'"),
                       ui::vbInformation, QStringLiteral("Informative message"));
    }, kTrfCheckTitle);
    // Tax in the footer: the line's tax columns are not shown.
    if (taxPos_ == 1)
        for (const TrfCol c : {TrfCol::TaxType, TrfCol::TaxRate, TrfCol::TaxVal})
            FG->SetColWidth(int(c), 0);
    FillLists();
    lib::ClearLockForm(this);
    ResetWindow();
    entry_->ShowCalled(lngCallTrnId);
}

// Page Up and Page Down browse only while the prefix box has the focus, so elsewhere they keep
// their usual use, such as scrolling the grid. Other keys go to the entry controller first, and to
// the form only if it did not take them.
void FrmGdn191::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_PageUp && TxtDocPrefix->hasFocus()) {
        entry_->Browse(true);
        return;
    }
    if (e->key() == Qt::Key_PageDown && TxtDocPrefix->hasFocus()) {
        entry_->Browse(false);
        return;
    }
    if (!entry_->FunctionKey(e->key()))
        ui::Form::keyPressEvent(e);
}

// --- header ----------------------------------------------------------------------------------------

void FrmGdn191::FillLists()
{
    Step(QStringLiteral("(Populating) "), [&] {
        lib::AppState& s = App::state();
        // Every statement given to this helper takes the company id as its single parameter and
        // selects the id before the name.
        const auto fill = [&](QComboBox* box, const QString& sql) { lib::FillIdItems(box, s.cnMaster, sql, {s.intNewId}); };
        for (QComboBox* box : {CboFrGdn, CboToGdn})
            fill(box, QStringLiteral("Select GdnId, GdnName from GdnMst where NewId = ? Order by GdnName"));
        for (QComboBox* box : {CboFrCost, CboToCost})
            fill(box, QStringLiteral("Select CostId, CostName from CostMst where NewId = ? Order by CostName"));
        // Read once for both party boxes. Account 13 is left out of the lists.
        const std::vector<lib::AccountItem> accounts = lib::AccountList(s.cnMaster, s.intNewId, TrfSideGroupTypes());
        for (QComboBox* box : {CmbFrParty, CmbToParty}) {
            box->clear();
            for (const lib::AccountItem& a : accounts)
                if (a.actId != 13)
                    box->addItem(a.name, QVariant::fromValue(a.actId));
            // A combo box selects the first row added to it when it was empty, so the selection is
            // taken back; otherwise a party would seem chosen that nobody picked.
            box->setCurrentIndex(-1);
        }
        FG->SetColList(int(TrfCol::PrdName), ProductNames(s.cnMaster, s.intNewId), false);
    }, kTrfStepTitle);
}

// Brings the window back to an empty document in browse mode. An open cell edit is cancelled
// first, before the lines it belongs to disappear. It also serves as the controller's reset step
// and runs after each successful save.
void FrmGdn191::ResetWindow()
{
    FG->CancelEdit();
    lngTrnId = 0;
    doc_ = TransferDoc{};
    keys_ = TransferKeys{};
    ShowLines();
    Step(QStringLiteral("(SetDefault) "), [&] {
        lib::SetDtpDefault(this);
        for (QLineEdit* code : {TxtFrParty, TxtToParty}) {
            code->clear();
            ui::SetTag(code, QString());
        }
        for (QComboBox* name : {CmbFrParty, CmbToParty}) {
            name->setCurrentIndex(-1);
            name->setEditText(QString());
        }
        // The goods go out of this computer's godown and cost centre.
        for (QComboBox* box : {CboToCost, CboToGdn})
            TrfChooseFirst(box);
        ProposeCostGdn(CboFrGdn, CboFrCost);
        // Taken after ProposeCostGdn has set the box. GodownLeft compares with this value, so a
        // stale one would make an untouched godown look changed.
        frGdnId_ = TagId(CboFrGdn);
        frAdding_ = toAdding_ = false;
        lib::AppState& s = App::state();
        // The prefix used last is offered again, while the number is left to the controller.
        TxtDocPrefix->setText(LastDocPrefix(s.cnYear, s.intNewId, s.intOldId, kTransferOutDoc));
    }, kTrfStepTitle);
    entry_->BrowseMode();
}

// Finds the account by its code and fills in the name. A blank code passes, since the party can
// also be given by name. The lookup's result starts as not allowed, so one that yields nothing
// ends at the message.
bool FrmGdn191::PartyByCode(bool from)
{
    QLineEdit* code = from ? TxtFrParty : TxtToParty;
    QComboBox* name = from ? CmbFrParty : CmbToParty;
    if (code->text().trimmed().isEmpty())
        return true;
    std::int32_t actId = 0;
    bool allowed = false;
    Step(QStringLiteral("(Validating) "), [&] {
        lib::AppState& s = App::state();
        actId = lib::AccountByCode(s.cnMaster, s.intNewId, code->text());
        allowed = TrfAllowedSideAccount(actId);
    }, kTrfStepTitle);
    if (allowed) {
        // The code box's tag is where the side's account id lives; ReadDoc reads it from there and
        // not from the name box, whose tag is emptied just below.
        ui::SetTag(code, QString::number(actId));
        TrfShowName(name, lib::AccountName(App::state().cnMaster, actId), actId);
        ui::SetTag(name, QString());
        (from ? frAdding_ : toAdding_) = false;
        return true;
    }
    ui::MsgBox(QStringLiteral("There is no party with this code."), 0, QString());
    if (actId > 0) {
        ui::SetTag(code, QString());
        name->setCurrentIndex(-1);
        name->setEditText(QString());
    }
    code->setFocus();
    return false;
}

// The counterpart of PartyByCode: the name leads and the code follows. An emptied name clears the
// whole side, code and account id included.
bool FrmGdn191::PartyByName(bool from)
{
    QLineEdit* code = from ? TxtFrParty : TxtToParty;
    QComboBox* name = from ? CmbFrParty : CmbToParty;
    // A reference, so that AskUnknownParty can change the flag of the right side and a later call
    // finds it.
    bool& adding = from ? frAdding_ : toAdding_;
    if (name->currentText().trimmed().isEmpty()) {
        code->clear();
        ui::SetTag(code, QString());
        adding = false;
        return true;
    }
    std::int32_t actId = 0;
    bool allowed = false;
    Step(QStringLiteral("(Validating) "), [&] {
        lib::AppState& s = App::state();
        actId = lib::AccountByName(s.cnMaster, s.intNewId, name->currentText());
        allowed = TrfAllowedSideAccount(actId);
    }, kTrfCheckTitle);
    if (allowed) {
        // An account added a moment ago is not yet in the list, which was filled when the window
        // loaded. Its row is added here so that the box can find it by id.
        if (adding && name->findData(actId) < 0)
            name->addItem(name->currentText().toUpper(), QVariant::fromValue(actId));
        adding = false;
        code->setText(lib::AccountCode(App::state().cnMaster, actId));
        ui::SetTag(code, QString::number(actId));
        return true;
    }
    // For an unknown or unsuitable name the answer decides: true lets the focus move on, false
    // holds it here.
    if (AskUnknownParty(name, code, kDebtorsGrpId, adding))
        return true;
    name->setFocus();
    return false;
}

// Checks the godown by its name and, on the from side, guards the lines. They were entered against
// the stock of that godown, so another one may be taken only with an empty list or the user's
// consent.
bool FrmGdn191::GodownLeft(bool from)
{
    QComboBox* box = from ? CboFrGdn : CboToGdn;
    if (box->currentText().trimmed().isEmpty()) {
        ui::SetTag(box, QString());
        return true;
    }
    std::int32_t id = 0;
    Step(QStringLiteral("(Validating) "), [&] { id = TrfMasterIdByName("GdnMst", "GdnId", "GdnName", box->currentText()); },
         kTrfCheckTitle);
    ui::SetTag(box, QString::number(id));
    if (id <= 0) {
        ui::MsgBox(QStringLiteral("Godown Name not found in the master."), ui::vbInformation,
                   QStringLiteral("Validation Message"));
        box->setFocus();
        return false;
    }
    // The receiving godown has no bearing on the lines, so any valid one will do.
    if (!from)
        return true;
    // Asks only on a real change with something to lose. With godown 3 remembered and two lines
    // typed, choosing 5 asks and choosing 3 again does not. With none remembered (0) the lines
    // stay.
    if (id != frGdnId_ && frGdnId_ > 0 && !doc_.lines.empty()) {
        if (!ui::AskDiscard(QStringLiteral("Changing godown will remove all selected products.Do You want to proceed?"))) {
            // The lines stay with the godown they were typed for.
            TrfShowName(box, QString(), frGdnId_);
            box->setFocus();
            return false;
        }
        // The edit is ended before the lines go, so that an open cell cannot refer to a line no
        // longer there.
        FG->CancelEdit();
        doc_.lines.clear();
        ShowLines();
    }
    // Remembered only once the change is accepted. Set earlier, a refused change would have no old
    // godown to return to.
    frGdnId_ = id;
    return true;
}

// Works like GodownLeft but has no effect on the lines, so both sides are treated alike. An empty
// box passes here; whether the document may go without a cost centre is left to the validation of
// the save.
bool FrmGdn191::CostLeft(bool from)
{
    QComboBox* box = from ? CboFrCost : CboToCost;
    if (box->currentText().trimmed().isEmpty()) {
        ui::SetTag(box, QString());
        return true;
    }
    std::int32_t id = 0;
    Step(QStringLiteral("(Validating) "), [&] { id = TrfMasterIdByName("CostMst", "CostId", "CostName", box->currentText()); },
         kTrfCheckTitle);
    ui::SetTag(box, QString::number(id));
    if (id > 0)
        return true;
    ui::MsgBox(QStringLiteral("Cost Name not found in the master."), ui::vbInformation,
               QStringLiteral("Validation Message"));
    box->setFocus();
    return false;
}

// Copies the header controls into doc_ and returns it; the lines are not touched, as they are kept
// in doc_ all along. It must run before doc_ is validated, saved or deleted, because typing alone
// does not update it.
TransferDoc& FrmGdn191::ReadDoc()
{
    doc_.docPref = TxtDocPrefix->text();
    doc_.docNo = std::int32_t(db::Val(TxtDocNo->text()));
    doc_.docDate = DTPDate->date();
    // A list chosen without leaving it counts by its text.
    auto listId = [](QComboBox* box, const char* table, const char* idCol, const char* nameCol) {
        if (box->currentText().trimmed().isEmpty())
            return std::int32_t(0);
        // The tag is only the starting value. When the text equals the current row, the row's id
        // wins; when it differs, the name is looked up. With row "Main" current and "Shop" typed
        // over it, the id of "Shop" is taken, not that of "Main".
        std::int32_t id = TagId(box);
        const int i = box->currentIndex();
        if (i >= 0 && box->itemText(i) == box->currentText())
            id = box->itemData(i).toInt();
        else
            Step(QStringLiteral("(Validating) "), [&] { id = TrfMasterIdByName(table, idCol, nameCol, box->currentText()); });
        return id;
    };
    // The order within the braces is godown, cost centre, account. The account comes from the code
    // box's tag, so it is the one last accepted by PartyByCode or PartyByName.
    doc_.from = {listId(CboFrGdn, "GdnMst", "GdnId", "GdnName"), listId(CboFrCost, "CostMst", "CostId", "CostName"),
                 TagId(TxtFrParty)};
    doc_.to = {listId(CboToGdn, "GdnMst", "GdnId", "GdnName"), listId(CboToCost, "CostMst", "CostId", "CostName"),
               TagId(TxtToParty)};
    return doc_;
}

// Beware that this has an effect: ReadDoc refreshes the header in doc_ from the controls. In
// return, the line calculation gets the godown and date as they stand on the screen.
TransferLineEnv FrmGdn191::Env()
{
    return {DTPDate->date(), ReadDoc().from.gdnId, taxPos_, taxBase_};
}

// --- a saved transfer ----------------------------------------------------------------------------

bool FrmGdn191::ShowDoc(std::int32_t id)
{
    std::optional<LoadedTransfer> loaded;
    Step(QStringLiteral("(Displaying) "), [&] { loaded = LoadTransfer(id); }, kTrfStepTitle);
    // Nothing has been changed up to this point, so a transfer that cannot be loaded leaves the
    // window as it was.
    if (!loaded)
        return false;
    // Only the document is moved out; the keys and the names of both sides stay in loaded and are
    // used below.
    doc_ = std::move(loaded->doc);
    keys_ = loaded->keys;
    lngTrnId = lngTemp = id;
    TxtDocPrefix->setText(doc_.docPref);
    TxtDocNo->setText(QString::number(doc_.docNo));
    DTPDate->setDate(doc_.docDate);
    auto side = [](const TransferSide& v, const TransferSideNames& n, QLineEdit* code, QComboBox* name, QComboBox* cost,
                   QComboBox* gdn) {
        // Code text and account id are set together. For the name, cost and godown boxes,
        // TrfShowName copes with ids that are not in the lists.
        code->setText(n.actCode);
        ui::SetTag(code, QString::number(v.actId));
        TrfShowName(name, n.actName, v.actId);
        TrfShowName(cost, n.costName, v.costId);
        TrfShowName(gdn, n.gdnName, v.gdnId);
    };
    side(doc_.from, loaded->from, TxtFrParty, CmbFrParty, CboFrCost, CboFrGdn);
    // Without its in twin the to side keeps what the window showed.
    if (loaded->inFound)
        side(doc_.to, loaded->to, TxtToParty, CmbToParty, CboToCost, CboToGdn);
    // The shown godown becomes the one to compare with, so leaving the box unchanged does not ask
    // to discard the lines just loaded.
    frGdnId_ = doc_.from.gdnId;
    ShowLines();
    entry_->DocumentShown({FG});
    return true;
}

// --- commands ------------------------------------------------------------------------------------

bool FrmGdn191::Save()
{
    // Cleared at once, so it is true only after a save that went all the way through; every early
    // return leaves it false.
    blnSaveOk = false;
    ReadDoc();
    lib::AppState& s = App::state();
    int bad = -1;
    // Three outcomes are kept apart: no value when the check itself did not finish, a refusal when
    // it found a fault, and success. Only the refusal is shown here.
    std::optional<lib::Result<>> valid;
    Step(QStringLiteral("(Validating) "), [&] { valid = ValidateTransfer(s.cnYear, doc_, keys_, &bad); }, kTrfStepTitle);
    if (!valid)
        return false;
    if (!*valid) {
        // bad stays -1 for a fault in the header. Otherwise it is an index into the lines and has
        // to be mapped to the grid's row before the message appears.
        if (bad >= 0)
            FG->SetRow(binding_->GridRow(std::size_t(bad)));
        lib::ShowRefusal(this, valid->refusal());
        return false;
    }
    // Each side's bill-wise rows, settled while no transaction is open.
    const std::vector<BillWiseSide> sides{
        {TransferBillWiseKey(doc_, true, doc_.from.actId, keys_.out.file1Id), keys_.newDoc, keys_.savedFromActId},
        {TransferBillWiseKey(doc_, false, doc_.to.actId, keys_.in.file1Id), keys_.newDoc, keys_.savedToActId}};
    // The rows come back in the order of sides: rows[0] belongs to the out document, rows[1] to
    // the in document. Changing that order would swap the settlements of the two accounts.
    const std::optional<lib::Result<TransferKeys>> settled =
        SaveWithBillWise([&] { return GatherSides(sides); },
                         [&](const std::vector<BillWiseRows>& rows) { return SaveTransfer(doc_, keys_, &rows[0], &rows[1]); });
    if (!settled)
        return false;
    const lib::Result<TransferKeys>& saved = *settled;
    if (!saved) {
        // A refusal without text ends the save without a message box.
        if (!saved.refusal().text.isEmpty())
            lib::ShowRefusal(this, saved.refusal());
        return false;
    }
    // From here the keys are those of the stored pair. The out document's id is what printing
    // works with.
    keys_ = saved.value();
    lngTemp = keys_.out.spId;
    blnSaveOk = true;
    // The words are made from the net amount now, while doc_ still holds the lines; the callers
    // reset the window right after this.
    printing::PrintHandOver::Get().strAmtInWords = printing::QnToWords(doc_.Net(), 0);
    printing::PrintHandOver::Get().lngPrnTrnId = lngTemp;
    return true;
}

// After a refusal the window keeps everything typed, so the user can correct it. Only a completed
// save clears it and returns to the prefix box.
void FrmGdn191::CmdSave_Click()
{
    if (!Save())
        return;
    lib::ClearLockForm(this);
    lib::ClearForm(this);
    ResetWindow();
    TxtDocPrefix->setFocus();
}

void FrmGdn191::CmdsavePrint_Click()
{
    if (!Save())
        return;
    // Copied before the window is cleared, so the print does not depend on a member while the form
    // is being reset.
    const std::int32_t spId = lngTemp;
    lib::ClearLockForm(this);
    lib::ClearForm(this);
    ResetWindow();
    Print(spId);
}

// Prints the document on show; lngTrnId is 0 after a reset, and then nothing happens. The number
// is put back to that of the shown document first, so box and print agree.
void FrmGdn191::CmdPrint_Click()
{
    if (lngTrnId <= 0)
        return;
    entry_->ShowNumberOf(lngTrnId);
    Print(lngTrnId);
}

// The out document through the print dialog of the trade documents.
void FrmGdn191::Print(std::int32_t spId)
{
    // Takes the id as an argument because it serves both a document on show and one just saved,
    // whose window is already empty.
    Step(QStringLiteral("(Print Click) "), [&] {
        PrintPostedDoc(TransferDocKind(), kTransferOutDoc, spId, QStringLiteral("Inter Godown Transfer"));
    }, kTrfStepTitle);
}

} // namespace entries
