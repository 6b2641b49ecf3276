// The challan window's controls and their layout, its opening (options, grid columns, lists),
// the reset to an empty window, and the header fields: party by code or name, dates, godown.

#include "entries/challan/FrmDCPhrm.h"

#include "entries/challan/ChallanGrid.h"
#include "entries/document/BillColumns.h"
#include "entries/document/EntryHeader.h"
#include "entries/document/FooterBoxes.h"
#include "entries/document/HeaderLookups.h"
#include "entries/document/PartyBoxes.h"
#include "entries/document/WindowSteps.h"
#include "lib/AppState.h"
#include "lib/AccountLookup.h"
#include "lib/LibFormState.h"
#include "lib/LibFun01.h"
#include "lib/QAUtil01.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Tag.h"
#include "shell/EntryBoxes.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <tuple>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace entries {

using docwin::ItemData;
using docwin::Step;
using docwin::TagId;

// The order matters: ConnectEntry and ConnectHeader hand the controls made by MakeControls to
// their helpers. Nothing is read from the database here; options, lists and the first reset wait
// for Form_Load.
FrmDCPhrm::FrmDCPhrm(QWidget* parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("FrmDCPhrm"));
    MakeControls();
    ConnectEntry();
    ConnectHeader();
}

// Defined here, where ChallanGrid and the other helpers held by unique_ptr are complete types, as
// their deletion requires.
FrmDCPhrm::~FrmDCPhrm() = default;

void FrmDCPhrm::MakeControls()
{
    // A twip is 1/1440 inch, so at 96 dots per inch 11745 by 7170 twips come to 783 by 478 pixels.
    resize(ui::TwipsToPixels(11745), ui::TwipsToPixels(7170));
    auto line = [this](const char* name, int maxLength = 0) { return shell::TextBox(this, name, maxLength); };
    auto combo = [this](const char* name, bool editable) {
        auto* c = new QComboBox(this);
        c->setObjectName(QString::fromLatin1(name));
        c->setEditable(editable);
        // Text typed into an editable list is not added as an item, so the entries stay those put
        // in by the list filling, with their ids.
        c->setInsertPolicy(QComboBox::NoInsert);
        return c;
    };
    auto date = [this](const char* name) {
        QDateEdit* d = shell::DateBox(this, name);
        d->setCalendarPopup(true);
        return d;
    };

    cmdUp = ui::NamedButton(this, "cmdUp", ">");
    cmdUp->setToolTip(QStringLiteral("Next challan of the series (Page Up in Prefix)"));
    cmdDown = ui::NamedButton(this, "cmdDown", "<");
    cmdDown->setToolTip(QStringLiteral("Previous challan of the series (Page Down in Prefix)"));
    TxtDocPrefix = line("TxtDocPrefix", 20);
    TxtDocNo = line("TxtDocNo");
    DTPDate = date("DTPDate");
    TxtDueDays = line("TxtDueDays");
    DTPDueDate = date("DTPDueDate");
    TxtParty = line("TxtParty");
    CmbParty = combo("CmbParty", true);
    CboGdn = combo("CboGdn", true);
    CboCost = combo("CboCost", true);
    LblDrName = new QLabel(this);
    LblDrName->setObjectName(QStringLiteral("LblDrName"));
    TxtOrderNo = line("TxtOrderNo", 20);
    DTPOrderDate = date("DTPOrderDate");
    TxtDispDocNo = line("TxtDispDocNo", 20);
    DTPDispDocDate = date("DTPDispDocDate");
    TxtDispTrue = line("TxtDispTrue", 50);
    TxtDestination = line("TxtDestination", 50);
    TxtTermDelevary = line("TxtTermDelevary", 50);
    CmbFrieghtType = combo("CmbFrieghtType", false);
    TxtFrieghtValue = line("TxtFrieghtValue");
    txtRmk = line("txtRmk");

    party_ = std::make_unique<PartyBoxes>(TxtParty, CmbParty, showing_);

    // FG and CboGdn must exist before the ChallanGrid is made, because its constructor passes both
    // pointers on to BillGrid. It also passes the addresses of dc_, opt_ and binding_, which
    // therefore have to stay members at a fixed place.
    FG = BillGrid::MakeGridBox(this);
    grid_ = std::make_unique<ChallanGrid>(*this);

    // Comes before the footer layout and the CboTax connection below, which use boxes and labels
    // that this method does not create itself. The callback lets a changed charge recompute the
    // totals through the window.
    charges_ = std::make_unique<BillCharges>(this, static_cast<BillChargeBoxes&>(*this), dc_, opt_, showing_,
                                             [this] { CalBillTot(); });

    CmdNew = ui::NamedButton(this, "CmdNew", "&New");
    CmdEdit = ui::NamedButton(this, "CmdEdit", "&Edit");
    CmdDelete = ui::NamedButton(this, "CmdDelete", "&Delete");
    CmdSearch = ui::NamedButton(this, "CmdSearch", "Sea&rch");
    CmdSave = ui::NamedButton(this, "CmdSave", "&Save");
    // In a Qt button text a single & marks the shortcut letter and && shows one &, so this reads
    // "Save&Print".
    CmdsavePrint = ui::NamedButton(this, "CmdsavePrint", "S&ave&&Print");
    CmdPrint = ui::NamedButton(this, "CmdPrint", "&Print");
    CmdCancel = ui::NamedButton(this, "CmdCancel", "&Cancel");
    CmdClose = ui::NamedButton(this, "CmdClose", "C&lose");

    // The header: rows of fields, each under its caption; the party's name takes the room left.
    QVBoxLayout* header = CaptionedRows(this, {
        {{"Prefix", TxtDocPrefix, 1}, {"No", TxtDocNo, 1}, {"", cmdDown, 0}, {"", cmdUp, 0}, {"Date", DTPDate, 1},
         {"DueDays", TxtDueDays, 0}, {"DueDate", DTPDueDate, 1}, {"Party", TxtParty, 1}, {"", CmbParty, 3}},
        {{"Godown", CboGdn, 2}, {"Cost", CboCost, 2}, {"Order No", TxtOrderNo, 2}, {"Order Date", DTPOrderDate, 1},
         {"Dispatch Doc No", TxtDispDocNo, 2}, {"Dispatch Date", DTPDispDocDate, 1}, {"", LblDrName, 1}},
        {{"Dispatch Through", TxtDispTrue, 2}, {"Destination", TxtDestination, 2}, {"Terms Of Delivery", TxtTermDelevary, 2},
         {"Frieght Type", CmbFrieghtType, 1}, {"Frieght Value", TxtFrieghtValue, 1}, {"Narration", txtRmk, 3}}});
    for (QPushButton* b : {cmdUp, cmdDown})
        b->setMaximumWidth(ui::TwipsToPixels(300));
    TxtDueDays->setMaximumWidth(ui::TwipsToPixels(700));

    auto caption = [this](const char* text) { return new QLabel(QString::fromLatin1(text), this); };
    QGridLayout* charges = charges_->ChargesLayout(caption("Add on Free Goods"));

    auto* totals = new QGridLayout;
    const std::pair<const char*, QLabel*> figures[] = {{"Gross", LblGross},          {"Net", LblNet},
                                                       {"Rounded Net", LblRndNet},   {"", LblRound},
                                                       {"Free Goods Total", LblTotFG}, {"MRP Total", LblTotMRP},
                                                       {"Total Profit", LblNetPrft}};
    int at = 0;
    for (const auto& [text, label] : figures) {
        // Four figures to a column, each taking a pair of grid columns for caption and value.
        // Total Profit is the seventh, at = 6: row 6 % 4 = 2, caption in column (6 / 4) * 2 = 2
        // and value in column 3.
        totals->addWidget(caption(text), at % 4, (at / 4) * 2);
        totals->addWidget(label, at % 4, (at / 4) * 2 + 1);
        ++at;
    }

    QHBoxLayout* footer = BillCharges::FooterRow(charges, totals);

    auto* commands = new QHBoxLayout;
    for (QPushButton* b : {CmdNew, CmdEdit, CmdDelete, CmdSearch, CmdSave, CmdsavePrint, CmdPrint, CmdCancel, CmdClose})
        commands->addWidget(b);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(header);
    // The stretch of 1 gives the grid the height left over when the window grows; the other rows
    // have none.
    layout->addWidget(FG, 1);
    layout->addLayout(footer);
    layout->addLayout(commands);
    SetCancelButton(CmdClose);

    // Digits alone are accepted, so a minus sign cannot be typed and the due date cannot be put
    // before the bill date through this box.
    for (QLineEdit* box : {TxtDueDays, TxtDocNo})
        box->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), box));
    TxtFrieghtValue->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[./0-9]*")), TxtFrieghtValue));
    // The footer tax type: a choice recomputes everything, as leaving it does.
    connect(CboTax, &QComboBox::activated, this, [this] {
        // Set before CalBillTot so the total run knows the lines are affected. The signal used is
        // activated, which Qt sends for a user's choice and not for setCurrentIndex, so PopLists
        // and SetDefault do not start a recomputation here.
        dc_.footer.chgBox = kChgLines;
        CalBillTot();
    });
}

// --- the grid's columns ------------------------------------------------------------------------

void FrmDCPhrm::MakeGrid()
{
    // Needs opt_ already read, since the tax columns depend on it.
    Step(QStringLiteral("Set Prop "), [&] {
        charges_->TagTotals();
        ui::SetTag(FG, QString::fromLatin1(ui::kNoEnter));
        // Column widths are given in characters and multiplied by this; the lower limit of 1 keeps
        // a font that reports 0 from hiding every column.
        const int ch = qMax(1, fontMetrics().averageCharWidth());
        auto w = [ch](int chars) { return chars * ch; };
        // Works as a factor on the widths: with tax in the products the tax type is 9 characters
        // wide, otherwise 9 * 0 = 0 hides it. The columns stay in place either way, so column
        // numbers do not shift.
        const int tax = opt_.TaxInProducts() ? 1 : 0;
        // The challan's 27 columns in their order (ChallanGrid.h); hidden ones are 0 wide.
        using C = SalCol;
        // The order must match kChallanCols, because ChallanColNo derives its column numbers from
        // that array and the key checks compare them.
        std::vector<BillColumn> cols = BillFieldCols(
            {{C::PrdCode, 9},   {C::PrdName, 74},     {C::Batch, 17},      {C::Expiry, 20},   {C::Unit, 16},
             {C::Qty, 10},      {C::FreeQty, 10},     {C::Rate, 12},       {C::ActRate, 11},  {C::Amount, 17},
             {C::DiscRate, 9},  {C::DiscVal, 11},     {C::TaxType, 9 * tax}, {C::STaxRate, 9 * tax},
             {C::STaxVal, 11 * tax}, {C::TotAmt, 17}, {C::PrdId, 0},       {C::BatchBal, 0},  {C::UnitId, 0},
             {C::NoCtrl, 0},    {C::BatchRate, 0},    {C::PrdEntId, 0},    {C::MRP, 16, true}, {C::TaxCode, 0},
             {C::MRPBase, 0},   {C::Profit, 12},      {C::PurRate, 0}},
            ch);
        // The grid object received the address of binding_ in its constructor, so it finds the
        // binding although this is made later. The last callback marks the lines as changed and
        // totals the document again.
        binding_ = BindBillGrid(FG, dc_.lines, std::move(cols), [this](SalCol c) { return grid_->RuleOf(c); }, w(3),
                                ui::EnterMove::Stay, &ChallanGrid::Refused, [this] {
                                    dc_.footer.chgBox = kChgLines;
                                    CalBillTot();
                                });
    });
}

void FrmDCPhrm::ShowLines()
{
    // Until MakeGrid has run there is no binding and nothing to show.
    if (!binding_)
        return;
    binding_->Show();
    // The entry row after the lines carries the next line's number.
    FG->SetTextMatrix(FG->Rows() - 1, 0, QString::number(dc_.lines.size() + 1));
}

// --- the controller and the header checks ------------------------------------------------------

void FrmDCPhrm::ConnectEntry()
{
    // Collects what the shared entry controller asks of this window at each stage: reset, show,
    // begin, open for editing, and delete. The steps capture this and read the members when they
    // run, so they see the challan shown at that moment.
    EntrySteps steps;
    steps.reset = [this] { SetDefault(); };
    steps.show = [this](std::int32_t id) { return ShowChallan(id); };
    steps.begun = [this](bool) {
        // Ids of the challan shown before must not reach a new one, or its save could address the
        // old rows. The date is taken from the box because the default keys know nothing of it.
        keys_ = SalesBillKeys();
        keys_.billDate = DTPDate->date();
        ShowLines();
    };
    steps.editOpened = [this] {
        // Turns the keys from a new challan to an existing one. SaveChallan relies on this flag to
        // keep the number and test the billed lock, and the grid to report the edited id.
        keys_.newBill = false;
        entry_->ShowNumberOf(lngTrnId);
    };
    steps.mayEdit = [this] {
        // An early answer that spares the user from editing a challan already billed. SaveChallan
        // tests the lock again, since an invoice can take the challan while it is open here.
        if (auto billed = Billed(ChallanCommand::Edit)) {
            lib::ShowRefusal(this, *billed);
            return false;
        }
        return true;
    };
    steps.confirmDelete = [this] {
        // The number boxes are set back to the challan shown first, so that the user sees which
        // one the delete is about.
        entry_->ShowNumberOf(lngTrnId);
        if (auto billed = Billed(ChallanCommand::Delete)) {
            lib::ShowRefusal(this, *billed);
            return false;
        }
        return true;
    };
    steps.remove = [this] { return DeleteChallan(keys_); };
    steps.searched = ClearNumberUnlessShown(TxtDocNo, TxtDocPrefix);
    entry_ = new EntryWindow(this,
                             {TxtDocPrefix, TxtDocNo, cmdUp, cmdDown, CmdNew, CmdEdit, CmdDelete, CmdPrint, CmdSave,
                              CmdCancel, CmdSearch, CmdsavePrint, CmdClose, DTPDate},
                             std::move(steps), lngTrnId);
    entry_->ValidateNumberBoxes();
    entry_->ConnectSavePrint(this);
    // The cost centre and the godown; a godown changed under lines asks before they go.
    header_ = new EntryHeader(this, {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, CboCost, CboGdn},
                              {[this] { return !dc_.lines.empty(); }, [this] { DropLines(); }});
}

void FrmDCPhrm::ConnectHeader()
{
    // The party boxes take the apostrophe of a name (D'SOUZA TRADERS): the look-ups bind it.
    shell::ValidateOnLeave(TxtParty, [this] { return CheckPartyCode(); });
    shell::ValidateOnLeave(CmbParty, [this] { return CheckPartyName(); });
    // Keeps the account id of the chosen name as the tag of the code box. Skipped while the window
    // fills itself, and for index -1, which has no id to store.
    connect(CmbParty, &QComboBox::currentIndexChanged, this, [this] {
        if (!showing_ && CmbParty->currentIndex() >= 0)
            ui::SetTag(TxtParty, QString::number(ItemData(CmbParty)));
    });
    // The date is kept inside the year as it is left (ValidateNumberBoxes); the due date
    // follows it and the due days, and the due days follow the due date.
    connect(DTPDate, &QDateEdit::dateChanged, this, [this] {
        if (showing_)
            return;
        // Blocked so that the due date set here does not come back as a change of the due days.
        // With 15 due days, 10 April gives 25 April.
        const QSignalBlocker block(DTPDueDate);
        DTPDueDate->setDate(DTPDate->date().addDays(int(db::Val(TxtDueDays->text()))));
    });
    // The remaining directions, between the due days and the due date, are handled there with the
    // same showing_ flag.
    FollowDueDays(this, showing_);
}

// --- opening and reset ---------------------------------------------------------------------------

void FrmDCPhrm::Form_Load()
{
    // A second call leaves the window as it is, so an entry in progress is not reset.
    if (loaded_)
        return;
    loaded_ = true;
    SetCaption(QStringLiteral("DC"));
    EntryTexts texts = SeriesTexts(QStringLiteral("Bill"));
    texts.addNew = QStringLiteral("Do you want to add new DC?");
    texts.deleteQuestion = QStringLiteral("Are you sure to delete the DC?");
    texts.emptyTitle = QStringLiteral("Search Bill");
    texts.newThroughNumber = true;
    entry_->SetDocument(kDocChallan, std::move(texts));
    MoveFrame(50, 0);
    // The options come first because MakeGrid sizes the tax columns by them and SetDefault hides
    // or shows the footer tax. The grid and lists follow, so that SetDefault finds rows to draw
    // and items to select.
    ReadFormOpt();
    MakeGrid();
    PopLists();
    lib::ClearLockForm(this);
    SetDefault();
    // Must follow SetDefault, which sets lngTrnId to 0 and empties the document; the other way
    // round, the called challan would be wiped at once.
    entry_->ShowCalled(lngCallTrnId);
}

void FrmDCPhrm::ReadFormOpt()
{
    Step(QStringLiteral("Validating "), [&] {
        opt_ = ReadChallanOptions();
        // Informs without stopping: the window goes on opening with the options as read.
        if (opt_.iTaxPos <= 0)
            ui::MsgBox(QStringLiteral("You had not defined where you want tax, in footer or in products.") +
                           QStringLiteral("Please go the menu 'Utilities\\Entry Form Settings' and select 'Tax options'"),
                       ui::vbInformation, QStringLiteral("Informative message"));
    });
}

void FrmDCPhrm::PopLists()
{
    Step(QStringLiteral("Populating "), [&] {
        lib::AppState& s = App::state();
        CboTax->clear();
        for (const TaxTypeItem& t : kTaxTypes)
            if (t.code != kTaxSTax)
                lib::AddCboItem(CboTax, QString::fromLatin1(t.name), t.code);
        CboTax->setCurrentIndex(0);
        CmbFrieghtType->clear();
        CmbFrieghtType->addItems({QStringLiteral("To Pay"), QStringLiteral("Paid")});
        header_->PopLists();
        // Without this, clearing and filling the list would fire currentIndexChanged and tag the
        // party code box with an account nobody chose.
        const QSignalBlocker block(CmbParty);
        CmbParty->clear();
        // The five group types the party checks accept, without the opening difference account.
        for (const PartyItem& p : PartyList(s.cnMaster, s.intNewId, true))
            lib::AddCboItem(CmbParty, p.name, p.actId);
        // Qt selects the first item added to an empty combo box, so the selection is taken back to
        // leave the party open.
        CmbParty->setCurrentIndex(-1);
    });
}

void FrmDCPhrm::SetDefault()
{
    // Closes an open cell editor before the line it belongs to is thrown away below.
    FG->CancelEdit();
    entry_->BrowseMode();
    // Holds off the change handlers of the party and dates until the fields are consistent again.
    // It must be cleared on the way out, or later input would be ignored by them.
    showing_ = true;
    ui::SetTag(TxtParty, QString());
    TxtParty->clear();
    CmbParty->setCurrentIndex(-1);
    CmbParty->setEditText(QString());
    LblDrName->clear();
    ui::SetTag(LblDrName, QString());
    // The counterpart of the grid's tax columns: the tax boxes show in the footer when the lines
    // do not carry the tax.
    const bool footerTax = !opt_.TaxInProducts();
    for (QWidget* w : std::initializer_list<QWidget*>{CboTax, TxtSTaxRate, TxtSTaxVal})
        w->setHidden(!footerTax);
    lib::SetDtpDefault(this);
    // Assigned into the existing member, so the pointer to dc_ that the grid holds stays valid.
    dc_ = SalesBill();
    dc_.header.docId = kDocChallan;
    dc_.header.cash = false;
    keys_ = SalesBillKeys();
    // Comes after SetDtpDefault, which gives the date boxes their starting values.
    keys_.billDate = DTPDate->date();
    lngTrnId = 0;
    ShowLines();
    header_->ProposeCostGdn();
    CmbFrieghtType->setCurrentIndex(CmbFrieghtType->count() > 0 ? 0 : -1);
    CboTax->setCurrentIndex(CboTax->count() > 0 ? 0 : -1);
    showing_ = false;
    Step(QStringLiteral("Set Default "), [&] {
        lib::AppState& s = App::state();
        // Offers the series used last for challans, so the user can go on in it without typing the
        // prefix.
        TxtDocPrefix->setText(LastDocPrefix(s.cnYear, s.intNewId, s.intOldId, kDocChallan));
    });
}

void FrmDCPhrm::keyPressEvent(QKeyEvent* e)
{
    // The entry controller sees the key first; what it does not use goes on to the form's own
    // handling.
    if (!entry_->FunctionKey(e->key()))
        ui::Form::keyPressEvent(e);
}

// --- header fields -------------------------------------------------------------------------------

void FrmDCPhrm::ShowParty(std::int32_t actId)
{
    party_->Show(actId);
}

// The challan takes the cash accounts as its party too.
bool FrmDCPhrm::CheckPartyCode()
{
    // Outside an entry the check passes at once, so the user can leave the box while merely
    // looking at a challan.
    return !entry_->Entering() || party_->CheckCode({true, false});
}

bool FrmDCPhrm::CheckPartyName()
{
    return !entry_->Entering() || party_->CheckName({true, false});
}

bool FrmDCPhrm::CboGdn_Validate()
{
    return header_->CboGdn_Validate();
}

bool FrmDCPhrm::CboCost_Validate()
{
    return header_->CboCost_Validate();
}

void FrmDCPhrm::DropLines()
{
    // The editor is closed before its line disappears. The lines are then marked as changed, so
    // that CalBillTot brings the totals down to those of an empty challan.
    FG->CancelEdit();
    dc_.lines.clear();
    dc_.footer.chgBox = kChgLines;
    CalBillTot();
}

} // namespace entries
