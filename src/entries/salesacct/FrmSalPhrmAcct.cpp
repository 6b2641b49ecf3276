/*
 * Runs the sales bill window for both document types; the type passed to the constructor decides
 * whether the header has a sales account, and txtActCode stays null when it has none. The bill
 * lives in doc_: ReadDoc copies the header boxes into it, CalcTotals works the totals out there,
 * and ShowLines and ShowFooter bring the figures back to the screen. ConnectEntry hands the
 * window's own steps to helper objects as callbacks, so resetting, showing and deleting a bill are
 * started from entry_. SaveBill commits, checks and writes the bill and takes over its new keys,
 * and its callers then empty the window.
 */
#include "entries/document/HeaderLookups.h"
#include "entries/document/BillPrint.h"
#include "entries/salesacct/FrmSalPhrmAcct.h"

#include "entries/document/BillWiseStep.h"
#include "entries/document/EntryHeader.h"
#include "entries/document/EntryWindow.h"
#include "entries/document/FooterBoxes.h"
#include "entries/document/WindowSteps.h"
#include "entries/salesacct/SalesAcctEntry.h"
#include "entries/salesacct/SalesAcctGrid.h"
#include "entries/salesacct/SalesAcctSave.h"
#include "lib/AccountLookup.h"
#include "lib/AppState.h"
#include "lib/LibFormState.h"
#include "lib/LibFun01.h"
#include "lib/QAUtil01.h"
#include "masters/AddParty.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Tag.h"
#include "printing/PrintHandOver.h"
#include "printing/text/mdlTextPrint.h"
#include "shell/EntryBoxes.h"
#include "shell/frame/FormRegistry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace entries {

using docwin::Step;
using docwin::TagId;

namespace {

// Account group handed to AddParty when a name typed in cmbActName is unknown and the user agrees
// to add it.
constexpr std::int32_t kSalesAccountsGrpId = 6;

QString AcctAmt(double v)
{
    return lib::FmtAmt(v, 2);
}

} // namespace

FrmSalPhrmAcct::FrmSalPhrmAcct(int docId, QWidget* parent) : ui::Form(parent), docId_(docId)
{
    setObjectName(docId == kDocSalesAcctLine ? QStringLiteral("FrmSalPhrmAct") : QStringLiteral("FrmSalPhrmN"));
    doc_.docId = docId;
    // The widgets must exist before ConnectEntry, which passes their pointers to the helpers and
    // tests txtActCode for null.
    BuildLayout();
    ConnectEntry();
}

FrmSalPhrmAcct::~FrmSalPhrmAcct() = default;

FrmSalPhrmN::FrmSalPhrmN(QWidget* parent) : FrmSalPhrmAcct(kDocSalesAcctHeader, parent) {}
FrmSalPhrmAct::FrmSalPhrmAct(QWidget* parent) : FrmSalPhrmAcct(kDocSalesAcctLine, parent) {}

void FrmSalPhrmAcct::BuildLayout()
{
    const auto box = [this](const char* name, int maxLength = 0) { return shell::TextBox(this, name, maxLength); };
    const auto dateBox = [this](const char* name) { return shell::DateBox(this, name); };
    const auto list = [this](const char* name, bool editable) {
        auto* c = new QComboBox(this);
        c->setObjectName(QString::fromLatin1(name));
        c->setEditable(editable);
        return c;
    };
    auto* top = new QVBoxLayout(this);
    auto* head = new QGridLayout;
    top->addLayout(head);
    // By default Qt tabs through widgets in the order they are created, so moving a line here also
    // moves its box in the keyboard path.
    TxtDocPrefix = box("TxtDocPrefix", 20);
    TxtDocNo = box("TxtDocNo");
    cmdUp = ui::NamedButton(this, "cmdUp", ">");
    cmdDown = ui::NamedButton(this, "cmdDown", "<");
    DTPDate = dateBox("DTPDate");
    TxtDueDays = box("TxtDueDays");
    DTPDueDate = dateBox("DTPDueDate");
    TxtParty = box("TxtParty");
    CmbParty = list("CmbParty", true);
    CboGdn = list("CboGdn", false);
    CboCost = list("CboCost", false);
    MakeDcBoxes(this);
    MakeDispatchBoxes(this);
    MakeFreightBoxes(this);
    ChkUpStk = new QCheckBox(QStringLiteral("Don't Update Stock"), this);
    ChkUpStk->setObjectName(QStringLiteral("ChkUpStk"));
    // EntryHeader takes a cash and a credit option, but this bill is always on credit: both
    // buttons stay hidden with credit checked, and ReadDoc writes cash as false to match.
    optCash_ = new QRadioButton(this);
    optCredit_ = new QRadioButton(this);
    optCash_->hide();
    optCredit_->hide();
    optCredit_->setChecked(true);

    int row = 0, col = 0;
    // Puts the caption at col and the widget one column further, then moves col past the span:
    // starting from column 0 with a span of 1, the next caption lands in column 2.
    const auto add = [&](const char* caption, QWidget* w, int span = 1) {
        head->addWidget(new QLabel(QString::fromLatin1(caption), this), row, col++);
        head->addWidget(w, row, col, 1, span);
        col += span;
    };
    const auto next = [&] {
        ++row;
        col = 0;
    };
    add("Prefix", TxtDocPrefix);
    add("No", TxtDocNo);
    // The two buttons have no caption and take one column each, so after Prefix and No they sit in
    // columns 4 and 5 and Date starts at 6.
    head->addWidget(cmdDown, row, col++);
    head->addWidget(cmdUp, row, col++);
    add("Date", DTPDate);
    add("DueDays", TxtDueDays);
    add("DueDate", DTPDueDate);
    next();
    add("Party", TxtParty);
    head->addWidget(CmbParty, row, col, 1, 3);
    col += 3;
    // Only the header-account type gets these boxes. In the other window both pointers stay null,
    // and the later code tests the pointer instead of the document type.
    if (docId_ == kDocSalesAcctHeader) {
        txtActCode = box("txtActCode");
        cmbActName = list("cmbActName", true);
        add("Sales Account", txtActCode);
        head->addWidget(cmbActName, row, col, 1, 3);
        col += 3;
    }
    next();
    add("Godown", CboGdn);
    add("Cost", CboCost);
    add("DC No", TxtDcNo);
    add("DC Date", DTPDCDate);
    add("Order No", TxtOrderNo);
    add("Order Date", DTPOrderDate);
    next();
    add("Dispatch Doc No", TxtDispDocNo);
    add("Dispatch Date", DTPDispDocDate);
    add("Dispatch Through", TxtDispTrue);
    add("Destination", TxtDestination);
    next();
    add("Terms Of Delivery", TxtTermDelevary);
    add("Frieght Type", CmbFrieghtType);
    add("Frieght Value", TxtFrieghtValue);
    head->addWidget(ChkUpStk, row, col);

    FG = new ui::FlexGrid(this);
    FG->setObjectName(QStringLiteral("FG"));
    top->addWidget(FG, 1);
    BuildFooter();

    auto* cmds = new QHBoxLayout;
    top->addLayout(cmds);
    CmdNew = ui::NamedButton(this, "CmdNew", "&New");
    CmdEdit = ui::NamedButton(this, "CmdEdit", "&Edit");
    CmdDelete = ui::NamedButton(this, "CmdDelete", "&Delete");
    CmdSearch = ui::NamedButton(this, "CmdSearch", "Sea&rch");
    cmdPrint = ui::NamedButton(this, "cmdPrint", "&Print");
    CmdSave = ui::NamedButton(this, "CmdSave", "&Save");
    // The doubled ampersand shows as one "&" in the caption, while the single one makes A the
    // shortcut.
    CmdsavePrint = ui::NamedButton(this, "CmdsavePrint", "S&ave&&Print");
    CmdCancel = ui::NamedButton(this, "CmdCancel", "&Cancel");
    cmdClose = ui::NamedButton(this, "cmdClose", "C&lose");
    for (QPushButton* b : {CmdNew, CmdEdit, CmdDelete, CmdSearch, cmdPrint, CmdSave, CmdsavePrint, CmdCancel, cmdClose})
        cmds->addWidget(b);

    // Signs, decimals and letters cannot be typed. The pattern also matches an empty text, so an
    // empty box is not stopped here.
    for (QLineEdit* b : {TxtDueDays, TxtDocNo})
        b->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), b));
}

void FrmSalPhrmAcct::BuildFooter()
{
    auto* foot = new QGridLayout;
    // BuildLayout has already installed a QVBoxLayout on the window, which the cast relies on.
    // Being called between the grid and the buttons puts the footer between them.
    static_cast<QVBoxLayout*>(layout())->addLayout(foot);
    const auto box = [this](const char* name) {
        auto* b = new QLineEdit(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAlignment(Qt::AlignRight);
        return b;
    };
    const auto figure = [this](const char* name) {
        auto* l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(name));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
        ui::SetTag(l, QStringLiteral("val"));
        return l;
    };
    txtRmk = new QLineEdit(this);
    txtRmk->setObjectName(QStringLiteral("txtRmk"));
    TxtDiscRate = box("TxtDiscRate");
    TxtDiscVal = box("TxtDiscVal");
    TxtSTaxRate = box("TxtSTaxRate");
    TxtSTaxVal = box("TxtSTaxVal");
    TxtAORate = box("TxtAORate");
    TxtAOVal = box("TxtAOVal");
    TxtLORate = box("TxtLORate");
    TxtLOVal = box("TxtLOVal");
    LblGross = figure("LblGross");
    LblNet = figure("LblNet");
    foot->addWidget(new QLabel(QStringLiteral("Narration"), this), 0, 0);
    foot->addWidget(txtRmk, 0, 1, 1, 5);
    // Each pair takes three columns, caption, rate and value, so pairs start at 0 and 3 and leave
    // 6 and 7 for Gross and Net.
    const auto pair = [&](const char* caption, QLineEdit* rate, QLineEdit* val, int r, int c) {
        foot->addWidget(new QLabel(QString::fromLatin1(caption), this), r, c);
        foot->addWidget(rate, r, c + 1);
        foot->addWidget(val, r, c + 2);
    };
    pair(" Discount ", TxtDiscRate, TxtDiscVal, 1, 0);
    pair("S.Tax ", TxtSTaxRate, TxtSTaxVal, 2, 0);
    pair("Add Other", TxtAORate, TxtAOVal, 1, 3);
    pair("Less Other", TxtLORate, TxtLOVal, 2, 3);
    foot->addWidget(new QLabel(QStringLiteral("Gross"), this), 1, 6);
    foot->addWidget(LblGross, 1, 7);
    foot->addWidget(new QLabel(QStringLiteral("Net"), this), 2, 6);
    foot->addWidget(LblNet, 2, 7);
}

// Creates the helpers and ties the boxes to them. The lambdas capture this and read the members
// when they run, so they see the current document and keys, and helpers that are created further
// down.
void FrmSalPhrmAcct::ConnectEntry()
{
    EntrySteps steps;
    steps.reset = [this] { SetViewState(); };
    steps.show = [this](std::int32_t id) { return ShowSaved(id); };
    // Empty keys have spId 0, which makes IsNew true, so an entry begun here does not carry the
    // ids of the bill shown before.
    steps.begun = [this](bool) { keys_ = SalesAcctKeys(); };
    steps.afterNew = [this] { CalcTotals(); };
    // The boxes are read first, so the delete gets the header as it stands in the window together
    // with the keys of the bill shown.
    steps.remove = [this]() -> lib::Result<> {
        ReadDoc();
        return DeleteSalesAcct(doc_, keys_);
    };
    steps.holdsLines = [this] { return !doc_.lines.empty(); };
    entry_ = new EntryWindow(this,
                             {TxtDocPrefix, TxtDocNo, cmdUp, cmdDown, CmdNew, CmdEdit, CmdDelete, cmdPrint, CmdSave,
                              CmdCancel, CmdSearch, CmdsavePrint, cmdClose, DTPDate},
                             std::move(steps), lngTrnId);
    entry_->ConnectSavePrint(this);
    HeaderSteps hs{[this] { return !doc_.lines.empty(); },
                   [this] {
                       // An open cell edit belongs to a row that is about to go, so it is
                       // cancelled before the lines are cleared. CalcTotals then redraws the grid
                       // and blanks Gross and Net.
                       FG->CancelEdit();
                       doc_.lines.clear();
                       CalcTotals();
                   },
                   0};
    header_ = new EntryHeader(this, {optCash_, optCredit_, TxtParty, CmbParty, nullptr, nullptr, nullptr, CboCost, CboGdn},
                              std::move(hs));
    grid_ = new SalesAcctGrid(this);

    shell::ValidateOnLeave(TxtDocPrefix, [this] {
        entry_->PrefixEntered();
        return true;
    });
    // Passes at once while ShowSaved fills the boxes, so that filling them cannot set off another
    // check of the number.
    shell::ValidateOnLeave(TxtDocNo, [this] { return showing_ || entry_->NumberEntered(); });
    if (txtActCode) {
        shell::ValidateOnLeave(txtActCode, [this] { return showing_ || txtActCode_Validate(); });
        shell::ValidateOnLeave(cmbActName, [this] { return showing_ || cmbActName_Validate(); });
    }
    FollowDueDays(this, showing_);

    FooterSteps fs;
    // Stores the typed value under the box's code and marks that box as the last one typed in,
    // which tells CalcTotal what to derive from what. Without the mark, a typed value could be
    // overwritten from its per cent.
    fs.left = [this](int code) {
        doc_.footer.box[code] = db::Val(footer_->Box(code)->text());
        doc_.footer.chgBox = code;
        CalcTotals();
    };
    footer_ = new FooterBoxes(this, std::move(fs));
    // ShowFooter walks the codes from kChgDiscRate to kChgLOVal and finds each box by the code
    // registered here; a box left out would not be refreshed.
    const std::pair<QLineEdit*, int> boxes[] = {{TxtDiscRate, kChgDiscRate}, {TxtDiscVal, kChgDiscVal},
                                                {TxtSTaxRate, kChgSTaxRate}, {TxtSTaxVal, kChgSTaxVal},
                                                {TxtAORate, kChgAORate},     {TxtAOVal, kChgAOVal},
                                                {TxtLORate, kChgLORate},     {TxtLOVal, kChgLOVal}};
    for (const auto& [b, code] : boxes)
        footer_->Add(b, code);
}

void FrmSalPhrmAcct::Form_Load()
{
    // A second call does nothing, so the lists are not filled twice and an entry in progress is
    // not reset.
    if (loaded_)
        return;
    loaded_ = true;
    SetCaption(QStringLiteral("Sales Bill\\Invoice"));
    EntryTexts texts = SeriesTexts(QStringLiteral("Bill"));
    texts.addNew = QStringLiteral("Do you want to add new Sales bill?");
    texts.deleteQuestion = QStringLiteral("Are you sure to delete the bill?");
    texts.emptyTitle = QStringLiteral("Search Bill");
    entry_->SetDocument(docId_, std::move(texts));
    MoveFrame(50, 0);
    grid_->SetupGrid();
    Step(QStringLiteral("Populating "), [&] {
        header_->PopLists();
        lib::AppState& s = App::state();
        // One list serves both types: it fills the header combo where there is one and goes to the
        // grid as well. The opening difference account is left out of it.
        QStringList accounts;
        for (const lib::AccountItem& a :
             lib::AccountList(s.cnMaster, s.intNewId, lib::GroupTypes::In({QStringLiteral("SALE")})))
            if (a.actId != kOpeningDiffActId)
                accounts << a.name;
        if (cmbActName)
            cmbActName->addItems(accounts);
        grid_->SetAccountList(accounts);
    });
    lib::ClearLockForm(this);
    SetViewState();
    // Has to come last, because SetViewState empties the document and the keys and would wipe a
    // bill shown before it.
    entry_->ShowCalled();
}

// Puts the window back to browsing with an empty document. It runs on load, after a save and
// whenever entry_ asks for a reset, so it must clear both the controls and the state behind them.
void FrmSalPhrmAcct::SetViewState()
{
    Step(QStringLiteral("SetViewState "), [&] {
        lib::AppState& s = App::state();
        entry_->BrowseMode();
        lib::SetDtpDefault(this);
        ui::SetTag(TxtParty, QString());
        CmbParty->setCurrentIndex(-1);
        CmbParty->setEditText(QString());
        if (txtActCode) {
            // The tag holds the account id that ReadDoc picks up. Clearing only the visible text
            // would carry the old account into the next bill.
            ui::SetTag(txtActCode, QString());
            cmbActName->setCurrentIndex(-1);
            cmbActName->setEditText(QString());
        }
        // A fresh SalesAcctDoc starts out as the header-account type, so the document type has to
        // be set again or the per-line window would lose its line accounts.
        doc_ = SalesAcctDoc();
        doc_.docId = docId_;
        keys_ = SalesAcctKeys();
        lngTrnId = 0;
        header_->ProposeCostGdn();
        TxtDocPrefix->setText(
            LastDocPrefix(s.cnYear, s.intNewId, s.intOldId, docId_, lib::OnFail::ShowBox));
        grid_->ShowLines();
        ShowFooter();
    });
}

// Brings doc_ up to date with the header and freight boxes and returns it. The lines are not read
// here, and the eight charge boxes reach doc_.footer through the footer step when they are left.
SalesAcctDoc& FrmSalPhrmAcct::ReadDoc()
{
    SalesHeader& h = doc_.header;
    doc_.docId = docId_;
    h.docId = docId_;
    h.cash = false;
    ReadHeaderBoxes(h);
    h.dontUpdateStock = ChkUpStk->isChecked();
    ReadFreightBoxes(h, doc_.footer);
    if (txtActCode) {
        // The id comes from the tag and not from the typed code, so it is whatever the last
        // validation or ShowSalesAccount put there.
        doc_.salesActId = TagId(txtActCode);
        doc_.salesActCode = txtActCode->text();
        doc_.salesActName = cmbActName->currentText();
    }
    return doc_;
}

void FrmSalPhrmAcct::CalcTotals()
{
    ReadDoc();
    CalcTotal(doc_);
    // Runs after CalcTotal because the shares are fitted to the net that was just worked out.
    if (doc_.PerLineAccounts())
        LineShares(doc_);
    grid_->ShowLines();
    ShowFooter();
}

void FrmSalPhrmAcct::ShowFooter()
{
    const SalesFooter& f = doc_.footer;
    // Without lines Gross and Net are left blank instead of showing a zero; the charge boxes below
    // are written either way.
    const bool any = !doc_.lines.empty();
    LblGross->setText(any ? AcctAmt(f.gross) : QString());
    LblNet->setText(any ? AcctAmt(f.net) : QString());
    // Every box, the one just entered too: the totals run as a box is left, before the next
    // one takes what it holds as it is entered.
    for (int code = kChgDiscRate; code <= kChgLOVal; ++code)
        if (QLineEdit* b = footer_->Box(code))
            b->setText(AcctAmt(f.Box(code)));
}

// An id of 0 or less empties tag, code and name without looking an account up. In the per-line
// window there is nothing to show and the call returns at once.
void FrmSalPhrmAcct::ShowSalesAccount(std::int32_t actId)
{
    if (!txtActCode)
        return;
    lib::AppState& s = App::state();
    ui::SetTag(txtActCode, actId > 0 ? QString::number(actId) : QString());
    txtActCode->setText(actId > 0 ? lib::AccountCode(s.cnMaster, actId) : QString());
    cmbActName->setEditText(actId > 0 ? lib::AccountName(s.cnMaster, actId) : QString());
}

bool FrmSalPhrmAcct::ShowSaved(std::int32_t spId)
{
    std::optional<LoadedSalesAcct> loaded;
    Step(QStringLiteral("Displaying "), [&] { loaded = LoadSalesAcct(docId_, spId); });
    // With nothing loaded, the document, the keys and the boxes stay as they were.
    if (!loaded)
        return false;
    // Holds off the leave checks while code fills the boxes. A return added further down must
    // clear it first, or those checks would stay off.
    showing_ = true;
    // Only doc is moved out of the loaded bill, so its keys are still intact for the next line.
    doc_ = std::move(loaded->doc);
    keys_ = loaded->keys;
    lngTrnId = lngTemp = spId;
    const SalesHeader& h = doc_.header;
    ShowHeaderBoxes(h);
    header_->Show({false, h.partyId, h.gdnId, h.costId, 0, QString(), 0});
    ShowSalesAccount(doc_.salesActId);
    ShowFreightBoxes(h, doc_.footer);
    ChkUpStk->setChecked(h.dontUpdateStock);
    // The figures are shown as loaded, without CalcTotals, so merely viewing a bill does not
    // derive its totals anew.
    grid_->ShowLines();
    ShowFooter();
    entry_->DocumentShown({FG});
    showing_ = false;
    return true;
}

bool FrmSalPhrmAcct::txtActCode_Validate()
{
    const QString code = txtActCode->text().trimmed();
    if (code.isEmpty())
        return true;
    // Starting from 0 means that a lookup that assigns nothing ends in the refusal below.
    std::int32_t actId = 0;
    Step(QStringLiteral("Validating "), [&] { actId = SalesAccountByCode(code); });
    if (actId <= 0) {
        ui::MsgBox(QStringLiteral("There is no party with this code."), ui::vbOKOnly, QString());
        // Drops the id and name of the account chosen before, so that they do not stay paired with
        // the refused code.
        ui::SetTag(txtActCode, QString());
        cmbActName->setEditText(QString());
        return false;
    }
    ui::SetTag(txtActCode, QString::number(actId));
    cmbActName->setEditText(lib::AccountName(App::state().cnMaster, actId));
    return true;
}

bool FrmSalPhrmAcct::cmbActName_Validate()
{
    const QString name = cmbActName->currentText().trimmed();
    // Emptying the name is allowed and clears the code and id with it; CheckBill then refuses the
    // bill until an account is chosen.
    if (name.isEmpty()) {
        txtActCode->clear();
        ui::SetTag(txtActCode, QString());
        return true;
    }
    std::int32_t actId = 0;
    Step(QStringLiteral("Validating "), [&] { actId = SalesAccountByName(name); });
    if (actId > 0) {
        ui::SetTag(txtActCode, QString::number(actId));
        txtActCode->setText(lib::AccountCode(App::state().cnMaster, actId));
        return true;
    }
    if (ui::MsgBox(QStringLiteral("There is no account with this name.\n Do you want to add new one?"),
                   ui::vbYesNo | ui::vbQuestion, QString()) == ui::vbYes)
        masters::AddParty(name, kSalesAccountsGrpId);
    // False even when an account has just been added: the name must be validated again before its
    // id reaches the tag.
    return false;
}

// Returns true only after a successful save. Until then keys_ and lngTrnId are untouched, so after
// a refusal the window still belongs to the same bill and the entry can be corrected and saved
// again.
bool FrmSalPhrmAcct::SaveBill()
{
    blnSaveOk = false;
    // The cell being edited has to reach the lines before they are totalled and checked; if it
    // cannot be committed, the save stops here.
    if (!FG->CommitOpenEdit())
        return false;
    ReadDoc();
    CalcTotal(doc_);
    int badLine = -1;
    std::optional<lib::Refusal> refused;
    Step(QStringLiteral("Validating "), [&] { refused = CheckBill(doc_, &badLine); });
    // CheckBill may have moved the date into the accounting year, even when it then refuses the
    // bill, so the box is updated before the refusal is looked at.
    DTPDate->setDate(doc_.header.docDate);
    if (refused) {
        // Lines count from 0 and their grid rows from 1, so badLine 2 selects row 3.
        if (badLine >= 0)
            FG->SetRow(badLine + 1);
        lib::ShowRefusal(this, *refused);
        return false;
    }
    // The party's bill-wise rows, settled before the save (none for a party that keeps none).
    const BillWiseSide side{SalesAcctBillWiseKey(doc_, doc_.header.partyId, keys_.file1Id), keys_.IsNew(),
                            keys_.partyActId};
    // There are two levels of outcome: an empty optional ends the save without a message from
    // here, while a filled one holds the result of SaveSalesAcct, which may itself be a refusal.
    // One side is passed in, so rows[0] belongs to the party.
    const std::optional<lib::Result<SalesAcctKeys>> settled =
        SaveWithBillWise([&] { return GatherSides({side}); },
                         [&](const std::vector<BillWiseRows>& rows) { return SaveSalesAcct(doc_, keys_, &rows[0]); });
    if (!settled)
        return false;
    const lib::Result<SalesAcctKeys>& saved = *settled;
    // Written before the result is tested, so the box shows the number held in doc_ even when the
    // save was refused.
    TxtDocNo->setText(QString::number(doc_.header.docNo));
    if (!saved) {
        lib::ShowRefusal(this, saved.refusal());
        return false;
    }
    keys_ = saved.value();
    lngTrnId = lngTemp = keys_.spId;
    blnSaveOk = true;
    return true;
}

void FrmSalPhrmAcct::CmdSave_Click()
{
    // A failed save returns before anything is cleared, which keeps the entry on the screen.
    if (!SaveBill())
        return;
    lib::ClearLockForm(this);
    lib::ClearForm(this);
    SetViewState();
    TxtDocPrefix->setFocus();
}

void FrmSalPhrmAcct::CmdsavePrint_Click()
{
    if (!SaveBill())
        return;
    // SetViewState resets keys_, so the id is copied first for the printing that follows.
    const std::int32_t spId = keys_.spId;
    lib::ClearLockForm(this);
    lib::ClearForm(this);
    SetViewState();
    Print(spId);
    TxtDocPrefix->setFocus();
}

void FrmSalPhrmAcct::CmdPrint_Click()
{
    entry_->ShowNumberOf(lngTrnId);
    Print(lngTrnId);
}

// The bill through the print dialog "RptPhrmBill" ("Sales Invoice Report"): the bill, its net
// in words and its type handed over, the type given back afterwards.
void FrmSalPhrmAcct::Print(std::int32_t spId)
{
    Step(QStringLiteral("Printing "), [&] {
        PrintPostedDoc(SalesAcctKind(), docId_, spId, QStringLiteral("Sales Invoice Report"));
    });
}

void FrmSalPhrmAcct::keyPressEvent(QKeyEvent* e)
{
    // A key that the entry window takes ends here; the others go on to the form's own handling.
    if (entry_->FunctionKey(e->key()))
        return;
    ui::Form::keyPressEvent(e);
}

} // namespace entries
