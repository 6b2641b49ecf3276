// The standard windows' controls and their layout, their opening (options, grid, lists), the
// reset to a new document, the header fields (party by code or name, cash or credit, dates,
// godown, cost centre) and the footer boxes with the totals.

#include "entries/stdsales/FrmStdSales.h"

#include "entries/document/EntryHeader.h"
#include "entries/document/FooterBoxes.h"
#include "entries/document/HeaderLookups.h"
#include "entries/document/PartyBoxes.h"
#include "entries/document/WindowSteps.h"
#include "entries/stdsales/StdGrid.h"
#include "lib/AccountLookup.h"
#include "lib/AppState.h"
#include "lib/LibFormState.h"
#include "lib/LibFun01.h"
#include "lib/QAUtil01.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Tag.h"
#include "shell/EntryBoxes.h"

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
#include <tuple>

namespace entries {

using docwin::ItemData;
using docwin::Step;

// The form kind is stored first because MakeControls picks its controls by it, and the controls
// must exist before the two connecting steps hand their pointers on. Options, grid set-up and
// lists wait for Form_Load.
FrmStdSales::FrmStdSales(StdForm form, QWidget* parent) : ui::Form(parent)
{
    opt_.form = form;
    setObjectName(StdFormName(form));
    MakeControls();
    ConnectEntry();
    ConnectHeader();
}

// Defined here, where PartyBoxes and StdGrid are complete types, since destroying party_ and grid_
// through their unique pointers needs the full definitions.
FrmStdSales::~FrmStdSales() = default;

// Builds the controls of both kinds of document. A challan gets no cash and credit options, no DC
// boxes and no stock check box, so code that runs for both kinds tests those pointers for null
// before using them.
void FrmStdSales::MakeControls()
{
    const bool bill = IsStdBill(opt_.form);
    if (bill)
        resize(ui::TwipsToPixels(11745), ui::TwipsToPixels(6825));
    else
        resize(ui::TwipsToPixels(11910), ui::TwipsToPixels(6660));
    auto line = [this](const char* name, int maxLength = 0) { return shell::TextBox(this, name, maxLength); };
    auto combo = [this](const char* name) {
        auto* c = new QComboBox(this);
        c->setObjectName(QString::fromLatin1(name));
        c->setEditable(true);
        // A name typed into an editable combo stays plain text; without this, Enter would add it
        // to the list as an item with no id behind it.
        c->setInsertPolicy(QComboBox::NoInsert);
        return c;
    };
    auto date = [this](const char* name) {
        QDateEdit* d = shell::DateBox(this, name);
        d->setCalendarPopup(true);
        return d;
    };

    cmdUp = ui::NamedButton(this, "cmdUp", ">");
    cmdUp->setToolTip(QStringLiteral("Next document of the series (Page Up in Prefix)"));
    cmdDown = ui::NamedButton(this, "cmdDown", "<");
    cmdDown->setToolTip(QStringLiteral("Previous document of the series (Page Down in Prefix)"));
    TxtDocPrefix = line("TxtDocPrefix", 20);
    TxtDocNo = line("TxtDocNo");
    DTPDate = date("DTPDate");
    TxtDueDays = line("TxtDueDays");
    DTPDueDate = date("DTPDueDate");
    if (bill) {
        optCash = new QRadioButton(QStringLiteral("Cash"), this);
        optCash->setObjectName(QStringLiteral("optCash"));
        optCredit = new QRadioButton(QStringLiteral("Credit"), this);
        optCredit->setObjectName(QStringLiteral("optCredit"));
    }
    TxtParty = line("TxtParty");
    CmbParty = combo("CmbParty");
    CboGdn = combo("CboGdn");
    CboCost = combo("CboCost");
    if (bill) {
        MakeDcBoxes(this);
        ChkUpStk = new QCheckBox(QStringLiteral("Don't Update Stock"), this);
        ChkUpStk->setObjectName(QStringLiteral("ChkUpStk"));
    }
    MakeDispatchBoxes(this);
    txtRmk = line("txtRmk");
    MakeFreightBoxes(this);

    party_ = std::make_unique<PartyBoxes>(TxtParty, CmbParty, showing_);

    Fg = BillGrid::MakeGridBox(this);
    Fg->setObjectName(QStringLiteral("Fg"));
    grid_ = std::make_unique<StdGrid>(*this);

    CmdNew = ui::NamedButton(this, "CmdNew", "&New");
    CmdEdit = ui::NamedButton(this, "CmdEdit", "&Edit");
    CmdDelete = ui::NamedButton(this, "CmdDelete", "&Delete");
    CmdSearch = ui::NamedButton(this, "CmdSearch", "Sea&rch");
    CmdSave = ui::NamedButton(this, "CmdSave", "&Save");
    CmdsavePrint = ui::NamedButton(this, "CmdsavePrint", "S&ave&&Print");
    CmdPrint = ui::NamedButton(this, "CmdPrint", "&Print");
    CmdCancel = ui::NamedButton(this, "CmdCancel", "&Cancel");
    CmdClose = ui::NamedButton(this, "CmdClose", "C&lose");

    // The header: rows of fields, each under its caption.
    using Field = CaptionedField;
    std::vector<std::vector<Field>> rows;
    std::vector<Field> first = {{"Prefix", TxtDocPrefix, 1}, {"No", TxtDocNo, 1}, {"", cmdDown, 0}, {"", cmdUp, 0},
                                {"Date", DTPDate, 1},        {"DueDays", TxtDueDays, 0}, {"DueDate", DTPDueDate, 1}};
    if (bill) {
        first.push_back({"", optCash, 0});
        first.push_back({"", optCredit, 0});
    }
    first.push_back({"Party", TxtParty, 1});
    first.push_back({"", CmbParty, 3});
    rows.push_back(first);
    std::vector<Field> second;
    // Windows with a godown on each line still create CboGdn, because EntryHeader is given it in
    // ConnectEntry. It has to be hidden, as a child left out of the layout would otherwise show on
    // top of the other controls.
    if (!HasLineGodown(opt_.form))
        second.push_back({"Godown", CboGdn, 2});
    else
        CboGdn->hide();
    second.push_back({"Cost", CboCost, 2});
    if (bill) {
        second.push_back({"DC No", TxtDcNo, 1});
        second.push_back({"DC Date", DTPDCDate, 1});
    }
    second.push_back({"Order No", TxtOrderNo, 2});
    second.push_back({"Order Date", DTPOrderDate, 1});
    second.push_back({"Dispatch Doc No", TxtDispDocNo, 2});
    second.push_back({"Dispatch Date", DTPDispDocDate, 1});
    rows.push_back(second);
    std::vector<Field> third = {{"Dispatch Through", TxtDispTrue, 2},
                                {"Destination", TxtDestination, 2},
                                {"Terms Of Delivery", TxtTermDelevary, 2},
                                {"Narration", txtRmk, 3}};
    if (bill)
        third.push_back({"", ChkUpStk, 0});
    rows.push_back(third);
    QVBoxLayout* header = CaptionedRows(this, rows);
    for (QPushButton* b : {cmdUp, cmdDown})
        b->setMaximumWidth(ui::TwipsToPixels(300));
    TxtDueDays->setMaximumWidth(ui::TwipsToPixels(700));

    auto* commands = new QHBoxLayout;
    for (QPushButton* b : {CmdNew, CmdEdit, CmdDelete, CmdSearch, CmdSave, CmdsavePrint, CmdPrint, CmdCancel, CmdClose})
        commands->addWidget(b);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(header);
    layout->addWidget(Fg, 1);
    layout->addLayout(MakeFooter());
    layout->addLayout(commands);
    SetCancelButton(CmdClose);

    // Only digits pass, and an empty box is allowed, so neither a sign nor a decimal point can be
    // typed into the due days or the number.
    for (QLineEdit* box : {TxtDueDays, TxtDocNo})
        box->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), box));
    TxtFrieghtValue->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[./0-9]*")), TxtFrieghtValue));
}

// --- the footer ------------------------------------------------------------------------------------

QLayout* FrmStdSales::MakeFooter()
{
    // Creates the charge boxes and the totals beside them. Each charge box is registered in
    // footerBoxes_ under its change code, and ReadBoxes, ShowTotals and FooterBox work from that
    // map alone, so a box added here through the box helper is read and shown with no further
    // code.
    const bool bill = IsStdBill(opt_.form);
    // A key other than Enter makes its box the driver, the one figure the user is setting and from
    // which the totals are worked out. A key in TxtDiscRate, for example, stores kChgDiscRate, and
    // the change of text that follows is then accepted by FooterChanged. Enter changes no figure,
    // so it leaves the driver as it was.
    footer_ = new FooterBoxes(this, {[this](int code, int keyAscii) {
                                         if (keyAscii != 13) {
                                             doc_.footer.chgBox = code;
                                             challanDriver_ = code;
                                         }
                                         return true;
                                     },
                                     [this](int code) { FooterLeft(code); }, nullptr});
    auto box = [this](const char* name, int code) {
        auto* b = new QLineEdit(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAlignment(Qt::AlignRight);
        b->setMaximumWidth(90);
        footerBoxes_[code] = b;
        footer_->Add(b, code);
        // textChanged also fires when the program itself writes the box, which is why
        // FooterChanged has to test showing_ and the driver before it takes the number.
        connect(b, &QLineEdit::textChanged, this, [this, code] { FooterChanged(code); });
        return b;
    };
    auto caption = [this](const char* text) { return new QLabel(QString::fromLatin1(text), this); };
    auto figure = [this](const char* name) {
        auto* l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(name));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setMinimumWidth(80);
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
        return l;
    };

    auto* charges = new QGridLayout;
    charges->addWidget(caption("Frieght Type"), 0, 0);
    charges->addWidget(CmbFrieghtType, 0, 1);
    charges->addWidget(caption("Frieght Value"), 0, 2);
    charges->addWidget(TxtFrieghtValue, 0, 3);
    TxtDiscRate = box("TxtDiscRate", kChgDiscRate);
    TxtDiscVal = box("TxtDiscVal", kChgDiscVal);
    charges->addWidget(caption("Discount"), 1, 0);
    charges->addWidget(TxtDiscRate, 1, 1);
    charges->addWidget(TxtDiscVal, 1, 2);
    if (bill) {
        // Only StdForm::Bill offers a choice of tax type. The other bill window has a fixed
        // caption in that place, CboTax stays null and ReadBoxes gives the footer tax type 0.
        if (opt_.form == StdForm::Bill) {
            CboTax = new QComboBox(this);
            CboTax->setObjectName(QStringLiteral("CboTax"));
            charges->addWidget(CboTax, 2, 0);
        } else {
            charges->addWidget(caption("Sales Tax"), 2, 0);
        }
        TxtSTaxRate = box("TxtSTaxRate", kChgSTaxRate);
        TxtSTaxVal = box("TxtSTaxVal", kChgSTaxVal);
        charges->addWidget(TxtSTaxRate, 2, 1);
        charges->addWidget(TxtSTaxVal, 2, 2);
        TxtAORate = box("TxtAORate", kChgAORate);
        TxtAOVal = box("TxtAOVal", kChgAOVal);
        charges->addWidget(caption("Add Other"), 1, 3);
        charges->addWidget(TxtAORate, 1, 4);
        charges->addWidget(TxtAOVal, 1, 5);
        TxtLORate = box("TxtLORate", kChgLORate);
        TxtLOVal = box("TxtLOVal", kChgLOVal);
        charges->addWidget(caption("Less Other"), 2, 3);
        charges->addWidget(TxtLORate, 2, 4);
        charges->addWidget(TxtLOVal, 2, 5);
    }

    LblGross = figure("LblGross");
    LblNet = figure("LblNet");
    // Display only: it is not in footerBoxes_, so ReadBoxes does not take it back, and ShowTotals
    // fills it from the calculated rounding.
    TxtRound = new QLineEdit(this);
    TxtRound->setObjectName(QStringLiteral("TxtRound"));
    TxtRound->setAlignment(Qt::AlignRight);
    TxtRound->setReadOnly(true);
    TxtRound->setFocusPolicy(Qt::NoFocus);
    TxtRound->setMaximumWidth(90);
    auto* totals = new QGridLayout;
    totals->addWidget(caption("Gross"), 0, 0);
    totals->addWidget(LblGross, 0, 1);
    totals->addWidget(caption("Rounded To"), 1, 0);
    totals->addWidget(TxtRound, 1, 1);
    totals->addWidget(caption("Net"), 2, 0);
    totals->addWidget(LblNet, 2, 1);

    auto* row = new QHBoxLayout;
    row->addLayout(charges);
    row->addStretch();
    row->addLayout(totals);
    return row;
}

// Gives null for a code this window has no box for, such as kChgSTaxRate on a challan.
// FooterChanged and FooterLeft use the result unchecked, which holds because they are called with
// the codes registered in MakeFooter.
QLineEdit* FrmStdSales::FooterBox(int code) const
{
    const auto it = footerBoxes_.find(code);
    return it == footerBoxes_.end() ? nullptr : it->second;
}

// A box's number taken as the driver of the totals when it changed since the totals last
// took it (the box typed into last only).
void FrmStdSales::FooterChanged(int code)
{
    // Text written by the window itself is no entry, and with a zero gross there is nothing to
    // work a charge out from. FooterLeft has no test of the gross, so a figure typed before the
    // lines have a value is still taken when the box is left.
    if (showing_ || R2(doc_.footer.gross) == 0)
        return;
    SalesFooter& f = doc_.footer;
    const double typed = db::Val(FooterBox(code)->text());
    // A bill keeps its driver in the document's chgBox, a challan in challanDriver_, which
    // CalcTotals copies into chgBox before each calculation.
    const int driver = IsStdBill(opt_.form) ? f.chgBox : challanDriver_;
    // Comparing numbers rather than text avoids needless calculations: with 5 stored, typing a
    // point gives "5.", which still reads as 5 and changes nothing. The driver test keeps out
    // boxes that changed only because another one was typed into.
    if (typed != f.stored[code] && driver == code) {
        f.stored[code] = typed;
        CalcTotals();
    }
}

// Takes a figure that FooterChanged has not taken yet, then rewrites the box with two decimals.
// The order matters, since the number has to be read as typed before formatting can round it.
void FrmStdSales::FooterLeft(int code)
{
    SalesFooter& f = doc_.footer;
    QLineEdit* b = FooterBox(code);
    const double typed = db::Val(b->text());
    const int driver = IsStdBill(opt_.form) ? f.chgBox : challanDriver_;
    if (typed != f.stored[code] && driver == code) {
        f.stored[code] = typed;
        CalcTotals();
    }
    // The flag keeps the formatted text from counting as a new entry. If 12.345 was typed and
    // stored, the box now shows two decimals, and without the flag FooterChanged would see a
    // different number and calculate again from the rounded one.
    showing_ = true;
    b->setText(lib::FmtAmt(db::Val(b->text()), 2));
    showing_ = false;
}

// Copies the controls into doc_, so the calculation sees what is on the screen. Controls a challan
// lacks give fixed values: cash and dontUpdateStock become false and the tax type 0.
void FrmStdSales::ReadBoxes()
{
    SalesHeader& h = doc_.header;
    ReadHeaderBoxes(h);
    ReadFreightBoxes(h, doc_.footer);
    h.docId = StdDocId(opt_.form);
    h.cash = optCash && optCash->isChecked();
    h.dontUpdateStock = ChkUpStk && ChkUpStk->isChecked();
    if (TxtDcNo) {
        h.dcNo = TxtDcNo->text();
        // The challan's id travels in the tag of the DC number box, not in its text, so whoever
        // changes the text must keep the tag in step or the bill stays linked to the earlier
        // challan.
        h.dcgrn = docwin::TagId(TxtDcNo);
    }
    SalesFooter& f = doc_.footer;
    for (const auto& [code, b] : footerBoxes_)
        f.Box(code) = db::Val(b->text());
    f.taxType = CboTax ? ItemData(CboTax) : 0;
}

// The one path from screen to totals and back: the boxes are read first, StdCalcTotals works on
// doc_, and the lines and totals are then shown from it. Calling it without the first step would
// calculate from old header and footer values.
void FrmStdSales::CalcTotals()
{
    ReadBoxes();
    // ReadBoxes does not set the driver, so a challan's own one is put in place here, just before
    // the calculation that depends on it.
    if (!IsStdBill(opt_.form))
        doc_.footer.chgBox = challanDriver_;
    StdCalcTotals(doc_, opt_, CompanyRounding());
    ShowLines();
    ShowTotals();
}

void FrmStdSales::ShowTotals()
{
    const SalesFooter& f = doc_.footer;
    showing_ = true;
    // A box whose text already reads as the right number is left alone, so that "5." is not
    // rewritten under the user's cursor in the middle of typing 5.25. An empty box reads as 0 and
    // would pass as equal, so it is tested separately and filled.
    for (const auto& [code, b] : footerBoxes_)
        if (db::Val(b->text()) != f.Box(code) || b->text().isEmpty())
            b->setText(lib::FmtAmt(f.Box(code), 2));
    LblGross->setText(lib::FmtAmt(f.gross, 2));
    LblNet->setText(lib::FmtAmt(f.rndNet, 2));
    TxtRound->setText(lib::FmtAmt(f.round, 2));
    showing_ = false;
}

// --- the controller and the header checks ------------------------------------------------------

void FrmStdSales::ConnectEntry()
{
    EntrySteps steps;
    steps.reset = [this] { ResetDoc(); };
    steps.show = [this](std::int32_t id) { return ShowDoc(id); };
    // The keys of the document shown before must not reach the save of a new one, so they are
    // replaced whole and take only the date now in the box.
    steps.begun = [this](bool) {
        keys_ = SalesBillKeys();
        keys_.billDate = DTPDate->date();
        ShowLines();
    };
    // Marks the keys as those of a saved document and notes the DC number as loaded. The stock
    // option is locked when the bill is linked to a challan: a dcgrn of 35 disables the check box,
    // while 0 or less leaves it open.
    steps.editOpened = [this] {
        keys_.newBill = false;
        entry_->ShowNumberOf(lngTrnId);
        pulledText_ = TxtDcNo ? TxtDcNo->text() : QString();
        if (ChkUpStk)
            ChkUpStk->setEnabled(doc_.header.dcgrn <= 0);
    };
    // A challan can already have been billed, so both editing and deleting ask Billed first, and a
    // refusal is shown and stops the command. Bills have no such test, and their delete step also
    // needs the document besides the keys.
    if (!IsStdBill(opt_.form)) {
        steps.mayEdit = [this] {
            if (auto billed = Billed(StdChallanCommand::Edit)) {
                lib::ShowRefusal(this, *billed);
                return false;
            }
            return true;
        };
        steps.confirmDelete = [this] {
            entry_->ShowNumberOf(lngTrnId);
            if (auto billed = Billed(StdChallanCommand::Delete)) {
                lib::ShowRefusal(this, *billed);
                return false;
            }
            return true;
        };
        steps.remove = [this] { return DeleteStdChallan(keys_); };
        steps.checksBeforeGate = true;
    } else {
        steps.remove = [this] { return DeleteSalesBill(doc_, keys_); };
    }
    steps.holdsLines = [this] { return !doc_.lines.empty(); };
    steps.searched = ClearNumberUnlessShown(TxtDocNo, TxtDocPrefix);
    entry_ = new EntryWindow(this,
                             {TxtDocPrefix, TxtDocNo, cmdUp, cmdDown, CmdNew, CmdEdit, CmdDelete, CmdPrint, CmdSave,
                              CmdCancel, CmdSearch, CmdsavePrint, CmdClose, DTPDate},
                             std::move(steps), lngTrnId);
    entry_->ValidateNumberBoxes();
    entry_->ConnectSavePrint(this);
    // The cost centre and the header's godown, looked up by name as they are left; the windows
    // with a godown per line list those of this computer's location only.
    HeaderSteps headerSteps;
    headerSteps.locationOnly = HasLineGodown(opt_.form);
    // Only the cost centre and godown boxes are handed over, and the places before them stay null.
    // The party boxes are looked after by party_ and the checks in ConnectHeader.
    header_ = new EntryHeader(this, {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, CboCost, CboGdn},
                              std::move(headerSteps));
}

void FrmStdSales::ConnectHeader()
{
    // An apostrophe typed into the prefix or the challan number does nothing; the party's,
    // godown's and cost centre's boxes take it, as their masters' names and codes do (O'BRIEN
    // & CO): the look-ups bind it.
    for (QWidget* box : std::initializer_list<QWidget*>{TxtDocPrefix, TxtDcNo})
        if (box)
            shell::RefuseApostrophe(box);
    shell::ValidateOnLeave(TxtParty, [this] { return CheckPartyCode(); });
    shell::ValidateOnLeave(CmbParty, [this] { return CheckPartyName(); });
    // Index -1 means no party is chosen, as after the list is emptied, and has no id to look up.
    // The showing_ test keeps changes made by the window from starting another party look-up.
    connect(CmbParty, &QComboBox::currentIndexChanged, this, [this] {
        if (!showing_ && CmbParty->currentIndex() >= 0)
            ShowParty(ItemData(CmbParty));
    });
    FollowDueDays(this, showing_);
    if (TxtDcNo) {
        shell::ValidateOnLeave(TxtDcNo, [this] { return TxtDcNo_Validate(); });
        FollowDocDate(DTPDate, {DTPDCDate}, this);
    }
    // Cash or credit: the party goes and the list of the side chosen comes.
    for (QRadioButton* option : {optCash, optCredit})
        if (option)
            connect(option, &QRadioButton::clicked, this, [this] {
                // The signal is clicked, which Qt sends for the user's action but not for
                // setChecked. ResetDoc, which sets Credit from code, therefore has to refill the
                // list itself.
                if (!showing_)
                    RefillParties();
            });
    if (CboTax)
        connect(CboTax, &QComboBox::activated, this, [this] {
            // A new tax type counts as a change of the lines, so no footer box typed into earlier
            // remains the driver. The signal is activated, so choosing the first type from code in
            // FillLists or ResetDoc does not start a calculation.
            doc_.footer.chgBox = kChgLines;
            CalcTotals();
        });
}

// --- opening and reset ---------------------------------------------------------------------------

void FrmStdSales::Form_Load()
{
    // The set-up runs once, however often the window is loaded, and its order matters. Options
    // come before the grid and the reset, which depends on the tax place; the lists come before
    // ResetDoc, which selects entries in them; and a document asked for by the caller is shown
    // last, because ResetDoc clears doc_ and lngTrnId.
    if (loaded_)
        return;
    loaded_ = true;
    const bool bill = IsStdBill(opt_.form);
    SetCaption(bill ? QStringLiteral("Sales Bill\\Invoice") : QStringLiteral("DC"));
    // The challan's series ends are "Last DC of the series" and "First DC of the series".
    EntryTexts texts = SeriesTexts(bill ? QStringLiteral("Bill") : QStringLiteral("DC"));
    texts.addNew = bill ? QStringLiteral("Do you want to add new Sales bill?")
                        : QStringLiteral("Do you want to add new delivery challan?");
    texts.deleteQuestion = bill ? QStringLiteral("Are you sure to delete the bill?")
                                : QStringLiteral("Are you sure to delete this DC?");
    texts.emptyTitle = bill ? QStringLiteral("Search Bill") : QStringLiteral("Search DC");
    texts.closeQuestion = QStringLiteral("Are you sure to Quit?");
    texts.closeNoDefault = true;
    texts.newThroughNumber = true;
    texts.seriesStopsAtEnds = true;
    entry_->SetDocument(StdDocId(opt_.form), std::move(texts));
    if (bill)
        MoveFrame(50, 0);
    else
        MoveFrame(10, 0);
    ReadFormOpts();
    SetupGrid();
    FillLists();
    lib::ClearLockForm(this);
    ResetDoc();
    entry_->ShowCalled(lngCallTrnId);
}

void FrmStdSales::ReadFormOpts()
{
    // ReadStdOptions replaces opt_ as a whole, so the form kind is kept aside and put back
    // afterwards; the rest of the window chooses its behaviour by it. taxPlaceSet starts true, so
    // the message appears only when the reading itself reports that no place is set.
    const StdForm form = opt_.form;
    bool taxPlaceSet = true;
    Step(QStringLiteral("Validating "), [&] { opt_ = ReadStdOptions(form, &taxPlaceSet); });
    opt_.form = form;
    if (form != StdForm::Bill)
        return;
    // Without a tax place the window works with the tax in the footer.
    if (!taxPlaceSet)
        ui::MsgBox(QString::fromLatin1(kNoTaxPlaceText), ui::vbInformation, QStringLiteral("Informative message"));
}

void FrmStdSales::FillLists()
{
    Step(QStringLiteral("Populating "), [&] {
        header_->PopLists();
        if (CboTax) {
            CboTax->clear();
            // The codes 1 to 4 are added in order, so index 0 holds code 1. ResetDoc relies on
            // this when it sets taxType to 1 and selects index 0; another order here would make
            // the document and the box disagree.
            for (int code = 1; code <= 4; ++code)
                lib::AddCboItem(CboTax, StdTaxTypeName(code), code);
            CboTax->setCurrentIndex(0);
        }
    });
    RefillParties();
}

// Empties the party and loads the list for the side now chosen, since an account picked under
// Credit need not suit Cash and the reverse. It ends with showing_ false whatever it was before,
// so a caller that needs the flag set must not call this in the middle of its own work.
void FrmStdSales::RefillParties()
{
    showing_ = true;
    TxtParty->clear();
    ui::SetTag(TxtParty, QString());
    // The challans and a cash bill take the cash accounts too.
    const bool cash = !optCredit || !optCredit->isChecked();
    Step(cash ? QStringLiteral("Cash Click ") : QStringLiteral("Credit click "), [&] {
        lib::AppState& s = App::state();
        const QSignalBlocker block(CmbParty);
        CmbParty->clear();
        for (const PartyItem& p : PartyList(s.cnMaster, s.intNewId, cash))
            lib::AddCboItem(CmbParty, p.name, p.actId);
        // Qt makes the first item added to an empty combo the current one, so the choice is taken
        // back here. Otherwise the first account of the list would look like the chosen party.
        CmbParty->setCurrentIndex(-1);
        CmbParty->setEditText(QString());
    });
    showing_ = false;
}

// Brings the window back to an empty document in browse mode. showing_ is held over the part that
// writes the controls, so their signals do not start calculations or look-ups on a half-cleared
// document.
void FrmStdSales::ResetDoc()
{
    // An open cell edit is dropped before the lines are replaced, so it cannot end later on a line
    // that is gone.
    Fg->CancelEdit();
    entry_->BrowseMode();
    showing_ = true;
    if (CboTax) {
        // With the tax on the lines the footer has no tax to enter, so the type, rate and value
        // are hidden together. They still exist and stay in footerBoxes_.
        const bool footerTax = opt_.taxPlace != kTaxOnLines;
        for (QWidget* w : std::initializer_list<QWidget*>{CboTax, TxtSTaxRate, TxtSTaxVal})
            w->setHidden(!footerTax);
    }
    lib::SetDtpDefault(this);
    doc_ = SalesBill();
    doc_.header.docId = StdDocId(opt_.form);
    doc_.header.cash = false;
    doc_.footer.taxType = CboTax ? 1 : 0;
    keys_ = SalesBillKeys();
    // Taken after SetDtpDefault has set the date boxes; read earlier, it would be the date of the
    // document shown before.
    keys_.billDate = DTPDate->date();
    lngTrnId = 0;
    challanDriver_ = kChgLines;
    pulledText_.clear();
    party_->Reset();
    // ReadBoxes takes the linked challan's id from this tag, so one left behind would tie the next
    // bill to the last bill's challan.
    if (TxtDcNo)
        ui::SetTag(TxtDcNo, QString());
    if (ChkUpStk) {
        ChkUpStk->setChecked(false);
    }
    ShowLines();
    header_->ProposeCostGdn();
    // The second entry is proposed when there is one; a shorter list leaves the box without a
    // choice.
    CmbFrieghtType->setCurrentIndex(CmbFrieghtType->count() > 1 ? 1 : -1);   // "Paid"
    if (CboTax)
        CboTax->setCurrentIndex(CboTax->count() > 0 ? 0 : -1);
    if (optCredit)
        optCredit->setChecked(true);
    showing_ = false;
    // Runs after Credit is checked, because the list depends on that option, and after showing_ is
    // released, because RefillParties clears the flag itself. A challan has no options, so its
    // list from FillLists stays valid.
    if (optCredit)
        RefillParties();
    Step(QStringLiteral("Set Default "), [&] {
        lib::AppState& s = App::state();
        TxtDocPrefix->setText(LastDocPrefix(s.cnYear, s.intNewId, s.intOldId, StdDocId(opt_.form)));
    });
}

void FrmStdSales::keyPressEvent(QKeyEvent* e)
{
    // The entry window gets the key first, and only one it does not take goes on to the form's own
    // handling.
    if (!entry_->FunctionKey(e->key()))
        ui::Form::keyPressEvent(e);
}

// --- the party -----------------------------------------------------------------------------------

void FrmStdSales::ShowParty(std::int32_t actId)
{
    party_->Show(actId);
}

// The challans and a cash bill take the cash accounts as their party too.
bool FrmStdSales::CheckPartyCode()
{
    // The condition is the same as in RefillParties and in CheckPartyName, and the three must stay
    // alike, or a code could be accepted for an account the list does not offer. Outside entry the
    // check passes at once, so browsing is not held up by the party box.
    const bool cash = !optCredit || !optCredit->isChecked();
    return !entry_->Entering() || party_->CheckCode({cash, true});
}

bool FrmStdSales::CheckPartyName()
{
    const bool cash = !optCredit || !optCredit->isChecked();
    return !entry_->Entering() || party_->CheckName({cash, true});
}

} // namespace entries
