/*
 * Runs a sales bill entry window in two variants, one taking the godown in the header and one on
 * each line, with a single class that branches on the form it was built with. The boxes are read
 * into bill_, the rules work on that document, and lines and footer are drawn back from it, so
 * bill_ with keys_ is the state the steps share. Building the layout and wiring the controllers
 * happen in the constructor, while options, grid, lists and the first reset wait for Form_Load.
 * Saving, deleting and challan pulling go to functions outside the class, which return outcomes
 * that the window turns into boxes and focus.
 */
#include "entries/oldsales/OldSalesWindow.h"

#include "entries/document/HeaderLookups.h"
#include "entries/document/EntryHeader.h"
#include "entries/document/FooterBoxes.h"
#include "entries/document/EntryWindow.h"
#include "entries/document/WindowSteps.h"
#include "entries/document/BillPrint.h"
#include "entries/document/BillWiseStep.h"
#include "entries/oldsales/OldSalesGrid.h"
#include "entries/oldsales/OldSalesSave.h"
#include "lib/AppState.h"
#include "lib/LibErrors.h"
#include "lib/LibFormState.h"
#include "lib/LibFun01.h"
#include "lib/PrnSettings.h"
#include "lib/QAUtil01.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Tag.h"
#include "printing/PrintHandOver.h"
#include "printing/text/mdlTextPrint.h"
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

namespace entries {

using docwin::ItemData;
using docwin::Step;
using docwin::TagId;

// The order of the list is the order of the grid's columns, so the same field can have a different
// number in each form: Qty is column 7 with the godown on the line and column 6 without it. Code
// that needs a column should go by its SalCol, not by a fixed number.
std::vector<SalCol> OldSalesColumns(OldForm form)
{
    using C = SalCol;
    if (form == OldForm::LineGodown)
        return {C::Sr,      C::PrdCode,  C::PrdName, C::Godown,  C::Batch,    C::Expiry,  C::Unit,  C::Qty,
                C::Rate,    C::Amount,   C::DiscRate, C::DiscVal, C::STaxRate, C::STaxVal, C::TotAmt, C::PrdId,
                C::BatchBal, C::UnitId,  C::NoCtrl,  C::GdnId,   C::MRPBase,  C::PrdEntId};
    return {C::Sr,       C::PrdCode,  C::PrdName,  C::Batch,   C::Expiry,  C::Unit,    C::Qty,   C::FreeQty, C::Rate,
            C::Amount,   C::DiscRate, C::DiscVal,  C::TaxType, C::STaxRate, C::STaxVal, C::TotAmt, C::PrdId,  C::BatchBal,
            C::UnitId,   C::NoCtrl,   C::BatchRate, C::PrdEntId, C::MRP,    C::TaxCode, C::MRPBase, C::Profit, C::PurRate};
}

// The form has to be stored before BuildLayout and ConnectEntry, since both ask opt_ which
// controls this variant has.
OldSalesWindow::OldSalesWindow(OldForm form, QWidget* parent) : ui::Form(parent)
{
    opt_.form = form;
    setObjectName(form == OldForm::LineGodown ? QStringLiteral("FrmSalesPhrmDG") : QStringLiteral("FrmSalesPhrm"));
    resize(ui::TwipsToPixels(11745), ui::TwipsToPixels(form == OldForm::LineGodown ? 6825 : 7170));
    BuildLayout();
    ConnectEntry();
}

// Defined here and not in the header because the header only forward-declares OldSalesGrid, and
// the unique_ptr holding it needs the complete type to destroy it.
OldSalesWindow::~OldSalesWindow() = default;

FrmSalesPhrm::FrmSalesPhrm(QWidget* parent) : OldSalesWindow(OldForm::HeaderGodown, parent) {}
FrmSalesPhrmDG::FrmSalesPhrmDG(QWidget* parent) : OldSalesWindow(OldForm::LineGodown, parent) {}

// --- the controls ---------------------------------------------------------------------------------

void OldSalesWindow::BuildLayout()
{
    // Builds both variants. Sales man, area, doctor and patient controls exist only in
    // FrmSalesPhrm and stay null in the other form, so other methods test the pointers before use;
    // CboGdn and the footer boxes exist in both and are merely hidden where they have no use.
    const bool dg = opt_.GodownPerLine();
    const auto box = [this](const char* name, int maxLength = 0) { return shell::TextBox(this, name, maxLength); };
    const auto list = [this](const char* name, bool editable) {
        auto* c = new QComboBox(this);
        c->setObjectName(QString::fromLatin1(name));
        c->setEditable(editable);
        return c;
    };
    auto* top = new QVBoxLayout(this);
    auto* head = new QGridLayout;
    top->addLayout(head);
    int row = 0, col = 0;
    // Puts a caption in the current cell and its control in the next, then moves past the span:
    // from column 0 with span 1 the label takes 0, the box 1, and the next control starts at 2.
    const auto add = [&](const char* caption, QWidget* w, int span = 1) {
        auto* l = new QLabel(QString::fromLatin1(caption), this);
        l->setBuddy(w);
        head->addWidget(l, row, col++);
        head->addWidget(w, row, col, 1, span);
        col += span;
    };
    const auto place = [&](QWidget* w) { head->addWidget(w, row, col++); };
    const auto next = [&] {
        ++row;
        col = 0;
    };

    TxtDocPrefix = box("TxtDocPrefix", 20);
    add("Prefix", TxtDocPrefix);
    TxtDocNo = box("TxtDocNo");
    add("No", TxtDocNo);
    // Up steps to the next bill of the series, down to the previous one.
    cmdDown = ui::NamedButton(this, "cmdDown", "<");
    cmdUp = ui::NamedButton(this, "cmdUp", ">");
    place(cmdDown);
    place(cmdUp);
    DTPDate = shell::DateBox(this, "DTPDate");
    add("Date", DTPDate);
    optCash = new QRadioButton(QStringLiteral("Cash"), this);
    optCash->setObjectName(QStringLiteral("optCash"));
    optCredit = new QRadioButton(QStringLiteral("Credit"), this);
    optCredit->setObjectName(QStringLiteral("optCredit"));
    place(optCash);
    place(optCredit);
    TxtParty = box("TxtParty");
    add("Party", TxtParty);
    CmbParty = list("CmbParty", true);
    head->addWidget(CmbParty, row, col, 1, 2);
    col += 2;
    next();
    TxtDueDays = box("TxtDueDays");
    add("DueDays", TxtDueDays);
    DTPDueDate = shell::DateBox(this, "DTPDueDate");
    add("DueDate", DTPDueDate);
    if (!dg) {
        TxtSalCode = box("TxtSalCode");
        add("Sales Man", TxtSalCode);
        CboSalName = list("CboSalName", true);
        place(CboSalName);
        CboArea = list("CboArea", true);
        add("Sales Area", CboArea);
    }
    // The godown-per-line window takes its godowns on the lines.
    CboGdn = list("CboGdn", true);
    if (dg)
        CboGdn->hide();
    else
        add("Godown", CboGdn);
    CboCost = list("CboCost", true);
    add("Cost", CboCost);
    next();
    MakeDcBoxes(this);
    add("DC No", TxtDcNo);
    TxtDcNo->setMaxLength(20);
    add("DC Date", DTPDCDate);
    MakeDispatchBoxes(this);
    add("Order No", TxtOrderNo);
    add("Order Date", DTPOrderDate);
    add("Dispatch Doc No", TxtDispDocNo);
    add("Dispatch Date", DTPDispDocDate);
    next();
    add("Dispatch Through", TxtDispTrue);
    add("Destination", TxtDestination);
    add("Terms Of Delivery", TxtTermDelevary);
    ChkUpStk = new QCheckBox(QStringLiteral("Don't Update Stock"), this);
    ChkUpStk->setObjectName(QStringLiteral("ChkUpStk"));
    place(ChkUpStk);
    if (!dg) {
        LblDrName = new QLabel(this);
        LblDrName->setObjectName(QStringLiteral("LblDrName"));
        LblPatName = new QLabel(this);
        LblPatName->setObjectName(QStringLiteral("LblPatName"));
        place(LblDrName);
        place(LblPatName);
    }

    // The boxes of the first column (prefix, due days, challan number, dispatch) wide enough to
    // read what is typed in them.
    head->setColumnMinimumWidth(1, 12 * qMax(1, fontMetrics().averageCharWidth()));

    FG = BillGrid::MakeGridBox(this);
    top->addWidget(FG, 1);
    grid_ = std::make_unique<OldSalesGrid>(*this);

    // The footer: narration, the charges with the freight, the totals.
    auto* rmk = new QHBoxLayout;
    txtRmk = box("txtRmk");
    rmk->addWidget(new QLabel(QStringLiteral("Narration"), this));
    rmk->addWidget(txtRmk, 1);
    top->addLayout(rmk);
    // The cast hands over just the charge boxes' part of the window. The callback brings a change
    // made in those boxes back to CalcTotals, so the whole bill is worked out again and not only
    // the footer.
    charges_ = std::make_unique<BillCharges>(this, static_cast<BillChargeBoxes&>(*this), bill_, chargeOpt_, showing_,
                                             [this] { CalcTotals(); });
    lblFGCaption = new QLabel(QStringLiteral("Add on Free Goods"), this);
    lblFGCaption->setObjectName(QStringLiteral("lblFGCaption"));
    QGridLayout* charges = charges_->ChargesLayout(lblFGCaption);
    MakeFreightBoxes(this);
    charges->addWidget(new QLabel(QStringLiteral("Frieght Type"), this), 2, 3);
    charges->addWidget(CmbFrieghtType, 2, 4);
    charges->addWidget(new QLabel(QStringLiteral("Frieght Value"), this), 2, 5);
    charges->addWidget(TxtFrieghtValue, 2, 6);
    auto* totals = new QGridLayout;
    const auto total = [&](const char* caption, QLabel* figure, int r, int c) {
        totals->addWidget(new QLabel(QString::fromLatin1(caption), this), r, c);
        totals->addWidget(figure, r, c + 1);
    };
    total("Gross", LblGross, 0, 0);
    total("Net", LblNet, 1, 0);
    if (dg) {
        // These are hidden and not left out because shared code still reaches them; ShowFooter,
        // for one, searches CboTax in both forms. The totals among them get no cell in the layout
        // below, so they must not be visible.
        for (QWidget* w : std::initializer_list<QWidget*>{CboTax, TxtFGRate, TxtFGVal, lblFGCaption, LblRound, LblRndNet,
                                                          LblTotFG, LblTotMRP, LblNetPrft})
            w->hide();
        // The tax pair's caption where the tax type list stands in the other form.
        charges->addWidget(new QLabel(QStringLiteral("S.Tax "), this), 1, 0);
    } else {
        total("Rounded Net", LblRndNet, 2, 0);
        totals->addWidget(LblRound, 2, 2);
        total("Free Goods Total", LblTotFG, 0, 2);
        total("Total Profit", LblNetPrft, 1, 2);
        totals->addWidget(LblTotMRP, 2, 3);
    }
    top->addLayout(BillCharges::FooterRow(charges, totals));

    auto* cmds = new QHBoxLayout;
    top->addLayout(cmds);
    CmdNew = ui::NamedButton(this, "CmdNew", "&New");
    CmdEdit = ui::NamedButton(this, "CmdEdit", "&Edit");
    CmdDelete = ui::NamedButton(this, "CmdDelete", "&Delete");
    CmdSearch = ui::NamedButton(this, "CmdSearch", "Sea&rch");
    CmdSave = ui::NamedButton(this, "CmdSave", "&Save");
    CmdsavePrint = ui::NamedButton(this, "CmdsavePrint", "S&ave&&Print");
    cmdPrint = ui::NamedButton(this, "cmdPrint", "&Print");
    CmdCancel = ui::NamedButton(this, "CmdCancel", "&Cancel");
    cmdClose = ui::NamedButton(this, "cmdClose", "C&lose");
    for (QPushButton* b : {CmdNew, CmdEdit, CmdDelete, CmdSearch, CmdSave, CmdsavePrint, cmdPrint, CmdCancel, cmdClose})
        cmds->addWidget(b);
    // The pattern takes whole numbers with an optional minus, such as 30 or -5, and refuses 2.5.
    // An empty box and a lone minus also match, so a reader of these boxes can't count on finding
    // a number.
    for (QLineEdit* b : {TxtDueDays, TxtDocNo})
        b->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9]*")), b));
    SetCancelButton(cmdClose);
}

// Hands the window's actions to the entry and header controllers as callbacks. They run later, on
// commands and box changes, and capture this, so they see the document as it is at that moment.
void OldSalesWindow::ConnectEntry()
{
    EntrySteps steps;
    steps.reset = [this] { ResetBill(); };
    steps.show = [this](std::int32_t id) { return ShowSaved(id); };
    // A newly begun entry gets fresh keys dated from the date box, and forgets the last challan
    // number, so that the next one typed is compared with an empty text.
    steps.begun = [this](bool) {
        keys_ = SalesBillKeys();
        keys_.billDate = DTPDate->date();
        dcShown_.clear();
    };
    steps.afterNew = [this] { CalcTotals(); };
    steps.editOpened = [this] {
        // A bill made from a challan keeps "Don't Update Stock" as the challan left it.
        ChkUpStk->setEnabled(!(TagId(TxtDcNo) > 0 && ChkUpStk->isChecked()));
        keys_.newBill = false;
    };
    // The bill as it was shown, its bill-wise adjustments released, in one transaction.
    steps.remove = [this] { return oldsales::DeleteBill(bill_, keys_); };
    // Lets the controller ask whether the bill has lines without knowing the document.
    steps.holdsLines = [this] { return !bill_.lines.empty(); };
    entry_ = new EntryWindow(this,
                             {TxtDocPrefix, TxtDocNo, cmdUp, cmdDown, CmdNew, CmdEdit, CmdDelete, cmdPrint, CmdSave,
                              CmdCancel, CmdSearch, CmdsavePrint, cmdClose, DTPDate},
                             std::move(steps), lngTrnId);
    entry_->ConnectSavePrint(this);
    // The first callback tells the header whether lines exist, the second drops them. The open
    // cell editor is cancelled before the lines go, since its row goes with them, and kChgLines
    // marks the lines as what changed before the totals are worked out.
    HeaderSteps hs{[this] { return !bill_.lines.empty(); },
                   [this] {
                       FG->CancelEdit();
                       bill_.lines.clear();
                       bill_.footer.chgBox = kChgLines;
                       CalcTotals();
                   },
                   0};
    hs.holdUnknownParty = true;
    // In the godown-per-line form the sales man, area and godown entries are null here, so
    // EntryHeader has to cope with missing controls.
    header_ = new EntryHeader(this, {optCash, optCredit, TxtParty, CmbParty, TxtSalCode, CboSalName, CboArea, CboCost,
                                     opt_.GodownPerLine() ? nullptr : CboGdn},
                              std::move(hs));
    entry_->ValidateNumberBoxes();
    // The godown-per-line form keeps its DC No as a plain text.
    if (!opt_.GodownPerLine())
        shell::ValidateOnLeave(TxtDcNo, [this] { return TxtDcNo_Validate(); });
    FollowDueDays(this, showing_);
    // The footer tax type: a choice recomputes every footer value from its rate.
    connect(CboTax, &QComboBox::activated, this, [this] {
        // This runs on the activated signal, which Qt sends for a user's choice and not for
        // setCurrentIndex, so ShowFooter and ResetBill can set the list without starting another
        // calculation.
        bill_.footer.chgBox = kChgLines;
        CalcTotals();
    });
}

// --- opening --------------------------------------------------------------------------------------

void OldSalesWindow::Form_Load()
{
    // A second call does nothing, which keeps the lists and the grid binding from being set up
    // again and the bill in progress from being reset.
    if (loaded_)
        return;
    loaded_ = true;
    SetCaption(QStringLiteral("Sales Bill\\Invoice"));
    EntryTexts texts = SeriesTexts(QStringLiteral("Bill"));
    texts.addNew = QStringLiteral("Do you want to add new Sales bill?");
    texts.deleteQuestion = QStringLiteral("Are you sure to delete the bill?");
    texts.emptyTitle = QStringLiteral("Search Bill");
    texts.newThroughNumber = true;
    entry_->SetDocument(kDocWholesale, std::move(texts));
    MoveFrame(50, 0);
    // Options are read before the grid and the reset because column widths depend on TaxInFooter
    // and the visibility of the footer tax on intTaxPos.
    if (!opt_.GodownPerLine()) {
        bool notDefined = false;
        Step(QStringLiteral("Validating "), [&] { opt_ = ReadFormOpts(OldForm::HeaderGodown, &notDefined); });
        if (notDefined)
            ui::MsgBox(QStringLiteral("You had not defined where you want tax, in footer or in products.") +
                           QStringLiteral("Please go the menu 'Utilities\\Entry Form Settings' and select 'Tax options'"),
                       ui::vbInformation, QStringLiteral("Informative message"));
    }
    intTaxPos = opt_.intTaxPos;
    intTaxBase = opt_.intTaxBase;
    // The godown-per-line form reads no options, so its charge options are fixed at 1 and 2; the
    // other form passes on what was read.
    chargeOpt_.iTaxPos = opt_.GodownPerLine() ? 1 : opt_.intTaxPos;
    chargeOpt_.iMRPRate = opt_.GodownPerLine() ? 2 : opt_.intTaxBase;
    SetupLineGrid();
    FillHdrLists();
    lib::ClearLockForm(this);
    ResetBill();
    // Comes last, since ResetBill would wipe a bill that had already been put on the window.
    entry_->ShowCalled();
}

// Binds FG to bill_.lines using the column list of the form. Until this has run binding_ is null,
// and ShowLines returns without drawing.
void OldSalesWindow::SetupLineGrid()
{
    Step(QStringLiteral("Set Prop "), [&] {
        charges_->TagTotals();
        ui::SetTag(FG, QString::fromLatin1(ui::kNoEnter));
        const int ch = qMax(1, fontMetrics().averageCharWidth());
        const bool dg = opt_.GodownPerLine();
        // Widths in characters by the columns' captions; hidden columns 0.
        std::vector<BillField> fields;
        // Sr is skipped because column 0 holds the line number, which ShowLines writes for the
        // entry row itself; the bound fields start after it. A new SalCol without a case here gets
        // the default width of 10 characters.
        for (SalCol c : OldSalesColumns(opt_.form)) {
            int chars = 10;
            bool shownOnly = false;
            switch (c) {
            case SalCol::Sr: continue;
            case SalCol::PrdCode: chars = 11; break;
            case SalCol::PrdName: chars = dg ? 34 : 40; break;
            case SalCol::Godown: chars = 19; break;
            case SalCol::Batch: chars = 15; break;
            case SalCol::Expiry: chars = 17; break;
            case SalCol::Unit: chars = dg ? 12 : 16; break;
            case SalCol::Amount:
            case SalCol::TotAmt: chars = 14; break;
            // With the tax in the footer the tax columns get width 0 but are still pushed into the
            // list, so the columns after them keep their numbers.
            case SalCol::TaxType: chars = opt_.TaxInFooter() ? 0 : 9; break;
            case SalCol::DiscRate:
            case SalCol::DiscVal: chars = 12; break;
            case SalCol::STaxRate:
            case SalCol::STaxVal: chars = opt_.TaxInFooter() ? 0 : 12; break;
            case SalCol::MRP: chars = 12; shownOnly = true; break;
            case SalCol::Profit: chars = 12; break;
            case SalCol::PrdId:
            case SalCol::BatchBal:
            case SalCol::UnitId:
            case SalCol::NoCtrl:
            case SalCol::BatchRate:
            case SalCol::PrdEntId:
            case SalCol::TaxCode:
            case SalCol::MRPBase:
            case SalCol::PurRate:
            case SalCol::GdnId: chars = 0; break;
            default: break;
            }
            fields.push_back({c, chars, shownOnly});
        }
        // The binding works on the lines of bill_ itself, which is why the other methods assign
        // new contents to bill_ and then call ShowLines, with no need to bind again. Column rules
        // are looked up in grid_ when asked for, and a committed change ends in CalcTotals.
        binding_ = BindBillGrid(FG, bill_.lines, BillFieldCols(fields, ch),
                                [this](SalCol c) { return grid_->RuleOf(c); }, 3 * ch, ui::EnterMove::NextRow,
                                &OldSalesGrid::Refused, [this] { CalcTotals(); });
    });
}

void OldSalesWindow::FillHdrLists()
{
    Step(QStringLiteral("Populating "), [&] {
        CboTax->clear();
        // Each entry carries its tax code as item data, which readCharges reads and ShowFooter
        // searches for. The kTaxSTax type is left out, so it can't be chosen in the footer.
        for (const TaxTypeItem& t : kTaxTypes)
            if (t.code != kTaxSTax)
                lib::AddCboItem(CboTax, QString::fromLatin1(t.name), t.code);
        CboTax->setCurrentIndex(0);
        header_->PopLists();
    });
}

// Empties the document first and then draws from it, so grid, footer and boxes agree. Form_Load,
// the controller's reset step and a successful save all come through here.
void OldSalesWindow::ResetBill()
{
    Step(QStringLiteral("Set Default "), [&] {
        lib::AppState& s = App::state();
        entry_->BrowseMode();
        lib::SetDtpDefault(this);
        for (QObject* o : std::initializer_list<QObject*>{TxtDcNo, TxtParty})
            ui::SetTag(o, QString());
        // The two labels are made together, so testing one pointer covers both.
        if (LblDrName) {
            ui::SetTag(LblDrName, QString());
            LblDrName->clear();
            LblPatName->clear();
        }
        CmbParty->setCurrentIndex(-1);
        CmbParty->setEditText(QString());
        // FrmSalesPhrm shows the footer tax unless the tax is in the products; the other form
        // has its tax pair without a tax type.
        const bool footerTax = opt_.GodownPerLine() || opt_.intTaxPos != 2;
        // With intTaxPos at 2, FrmSalesPhrm hides the rate, the value and the tax type list; with
        // 1 it shows all three. FrmSalesPhrmDG shows the rate and value whatever the option and
        // keeps the list hidden.
        for (QWidget* w : std::initializer_list<QWidget*>{TxtSTaxRate, TxtSTaxVal})
            w->setHidden(!footerTax);
        CboTax->setHidden(opt_.GodownPerLine() || !footerTax);
        bill_ = SalesBill();
        keys_ = SalesBillKeys();
        // Zero means no bill on the window, and CmdPrint_Click then does nothing. lngTemp is not
        // cleared here, so it still holds the id of the bill last shown or saved.
        lngTrnId = 0;
        ShowLines();
        header_->ProposeCostGdn();
        CmbFrieghtType->setCurrentIndex(0);
        CboTax->setCurrentIndex(CboTax->count() > 0 ? 0 : -1);
        optCash->setChecked(true);
        // Called by hand because setChecked does not send clicked, and sends no toggled either
        // when the button was already checked.
        header_->optCash_Click();
        TxtDocPrefix->setText(
            LastDocPrefix(s.cnYear, s.intNewId, s.intOldId, kDocWholesale, lib::OnFail::ShowBox));
        // The new keys lost their date above, so it is taken again from the date box, which
        // SetDtpDefault has already set.
        keys_.billDate = DTPDate->date();
        ShowFooter();
    });
}

// --- the document ---------------------------------------------------------------------------------

void OldSalesWindow::readHeader()
{
    // Boxes that this form lacks are skipped, and their header fields keep the values they had.
    // What the boxes do hold replaces the document's values, so a header changed in code has to be
    // shown before this runs.
    SalesHeader& h = bill_.header;
    ReadHeaderBoxes(h);
    ReadFreightBoxes(h, bill_.footer);
    h.docId = kDocWholesale;
    h.cash = optCash->isChecked();
    // Forced to 0 after the shared read, because here the godown belongs to each line.
    if (opt_.GodownPerLine())
        h.gdnId = 0;
    if (TxtSalCode) {
        h.sManId = TagId(TxtSalCode);
        h.salCode = TxtSalCode->text();
        h.areaId = TagId(CboArea);
    }
    h.dontUpdateStock = ChkUpStk->isChecked();
    // The challan's id travels in the tag of the box, not in its text, which is the number the
    // user typed.
    h.dcgrn = TagId(TxtDcNo);
    if (LblDrName) {
        h.doctorName = LblDrName->text();
        h.patientName = LblPatName->text();
    }
}

void OldSalesWindow::readCharges()
{
    charges_->Read();
    // The godown-per-line form has no tax type, so 0 is stored there whatever its hidden list
    // holds.
    bill_.footer.taxType = opt_.GodownPerLine() ? 0 : ItemData(CboTax);
}

// Redraws the grid from the document. With three lines the last grid row, where the next one is
// entered, gets the number 4; with an empty bill it gets 1.
void OldSalesWindow::ShowLines()
{
    if (!binding_)
        return;
    binding_->Show();
    // The entry row is numbered as the line it will be.
    FG->SetTextMatrix(FG->Rows() - 1, 0, QString::number(bill_.lines.size() + 1));
}

void OldSalesWindow::ShowFooter()
{
    charges_->Show();
    // Raised while the list is set, so that handlers watching the flag can tell a redraw from a
    // user's change.
    showing_ = true;
    // findData gives -1 for a code that is not in the list, and the choice then stays as it was.
    const int taxIndex = CboTax->findData(bill_.footer.taxType);
    if (!opt_.GodownPerLine() && taxIndex >= 0 && taxIndex != CboTax->currentIndex())
        CboTax->setCurrentIndex(taxIndex);
    showing_ = false;
}

// The boxes are the source: they are read into the document before the calculation and redrawn
// from it afterwards. A caller that has changed header or charges in bill_ must show them first,
// or the old texts are read back over the change.
void OldSalesWindow::CalcTotals()
{
    readHeader();
    readCharges();
    // The qualified name reaches the free function that this member hides. Rounding is passed in
    // as a callback because it needs the connection and ids held in AppState, which the totals
    // rules then need not know.
    entries::CalcTotals(bill_, opt_, [](double net) {
        lib::AppState& s = App::state();
        return lib::RoundNetAmt(s.cnSystem, s.intNewId, net);
    });
    ShowLines();
    ShowFooter();
}

void OldSalesWindow::ShowHeader()
{
    // The earlier value is put back at the end, so a caller that had already raised the flag keeps
    // it raised.
    const bool was = showing_;
    showing_ = true;
    const SalesHeader& h = bill_.header;
    ShowHeaderBoxes(h);
    ShowFreightBoxes(h, bill_.footer);
    EntryHeader::Values v;
    v.cash = h.cash;
    v.partyId = h.partyId;
    v.gdnId = h.gdnId;
    v.costId = h.costId;
    v.sManId = h.sManId;
    v.salCode = h.salCode;
    v.areaId = h.areaId;
    header_->Show(v);
    ChkUpStk->setChecked(h.dontUpdateStock);
    // Counterpart of the tag read in readHeader: a challan id of 15 is stored as "15", and no
    // challan as an empty tag.
    ui::SetTag(TxtDcNo, h.dcgrn > 0 ? QString::number(h.dcgrn) : QString());
    if (LblDrName) {
        LblDrName->setText(h.doctorName);
        LblPatName->setText(h.patientName);
    }
    showing_ = was;
}

// Replaces document and keys before drawing anything, since the three show methods read from
// bill_. CalcTotals is not called here, so the figures appear as they were loaded.
void OldSalesWindow::ShowBill(const SalesBill& bill, const SalesBillKeys& keys)
{
    bill_ = bill;
    keys_ = keys;
    lngTrnId = keys.spId;
    lngTemp = keys.spId;
    // Remembers the challan number that came with the bill, so leaving the box can be compared
    // with it and not taken for a new number.
    dcShown_ = bill_.header.dcNo;
    ShowHeader();
    ShowLines();
    ShowFooter();
    entry_->DocumentShown({FG});
}

bool OldSalesWindow::ShowSaved(std::int32_t spId)
{
    std::optional<LoadedBill> loaded;
    Step(QStringLiteral("Displaying "), [&] { loaded = oldsales::ShowBill(spId, opt_.form, chargeOpt_); });
    // Empty when there is no such bill or the read did not finish; the window then keeps what it
    // was showing.
    if (!loaded)
        return false;
    lib::ClearLockForm(this);
    SalesBillKeys keys = loaded->keys;
    keys.newBill = false;
    ShowBill(loaded->bill, keys);
    return true;
}

// --- the challan pulled by its number -----------------------------------------------------------

bool OldSalesWindow::TxtDcNo_Validate()
{
    // Outside entry the box may be left freely and no challan is looked up.
    if (!entry_->Entering())
        return true;
    FG->CancelEdit();
    // PullDcNo works on the document, so what has been typed so far must be in it before the call.
    readHeader();
    readCharges();
    oldsales::DcNoOutcome out;
    bool read = false;
    Step(QStringLiteral("Validating "), [&] {
        out = oldsales::PullDcNo(bill_, keys_, chargeOpt_, dcShown_, TxtDcNo->text(),
                                 [](const QString& text, const QString& title) {
                                     return ui::MsgBox(text, ui::vbYesNo | ui::vbQuestion, title) == ui::vbYes;
                                 });
        read = true;
    });
    // The flag is set as the last act of the step. If it is still false the outcome was not filled
    // in, so it is not looked at and the focus may move on.
    if (!read)
        return true;
    // Three outcomes end here: an unchanged number does nothing, a taken one shows its refusal and
    // keeps the focus, a declined one puts back the text from the outcome. The rest go on to
    // redraw the bill.
    switch (out.pull) {
    case oldsales::DcNoPull::Unchanged:
        return true;
    case oldsales::DcNoPull::Taken:
        lib::ShowRefusal(*out.box);
        return false;
    case oldsales::DcNoPull::Declined:
        TxtDcNo->setText(out.text);
        return true;
    default:
        break;
    }
    docwin::StepBoxes(QStringLiteral("Validating "), out.errors);
    // From now on this text is the one to compare with, so leaving the box again without typing
    // does not count as a new number.
    dcShown_ = out.text;
    const bool copied = out.pull == oldsales::DcNoPull::Copied;
    ShowHeader();
    // Written after ShowHeader so that the text of the outcome is what stays in the box.
    TxtDcNo->setText(out.text);
    // Once a challan's contents are copied the stock choice is locked as the challan set it;
    // otherwise the user may change it.
    ChkUpStk->setEnabled(!copied);
    // The footer rates the challan brought give their values again from the lines.
    bill_.footer.chgBox = kChgLines;
    // Must come before CalcTotals, which begins by reading the charge boxes: without this the
    // rates still standing there would overwrite those the challan brought.
    ShowFooter();
    CalcTotals();
    return true;
}

// --- commands -------------------------------------------------------------------------------------

bool OldSalesWindow::SaveBill(bool print)
{
    // Goes through footer check, totals, bill check, bill-wise rows and save in that order, and a
    // refusal at any of them returns false before the window is reset. The open cell editor is
    // cancelled first, so the bill is saved from committed lines.
    FG->CancelEdit();
    if (!charges_->Footer()->Check(bill_.footer.chgBox))
        return false;
    CalcTotals();
    const OldForm form = opt_.form;
    SalesHeader& h = bill_.header;
    lib::Result<BillCheck> check = oldsales::ValidateBill(bill_, keys_, form);
    // The check may have changed the date or the due days, so both are written back to their
    // boxes. The flag keeps the due days handler from treating this as typing.
    showing_ = true;
    DTPDate->setDate(h.docDate);
    TxtDueDays->setText(QString::number(h.dueDays));
    showing_ = false;
    if (!check) {
        lib::ShowRefusal(this, check.refusal());
        // A line index below 0 means the refusal belongs to no line, and the grid row then stays
        // where it is.
        if (check->line >= 0)
            FG->SetRow(binding_->GridRow(size_t(check->line)));
        return false;
    }
    // The bill-wise rows are settled before the save, while no transaction is open: a cash bill
    // posts to the cash account, which keeps none.
    const std::optional<lib::Result<SalesBillKeys>> settled = SaveWithBillWise(
        [&] { return GatherSides({oldsales::BillWiseSideOf(bill_, keys_, form)}); },
        [&](const std::vector<BillWiseRows>& rows) { return oldsales::SaveBill(bill_, keys_, form, chargeOpt_, &rows[0]); });
    // No result at all means the bill-wise step ended without a save; the bill stays on the window
    // for another try.
    if (!settled)
        return false;
    const lib::Result<SalesBillKeys>& saved = *settled;
    // What was typed stays, with the number the save took.
    TxtDocNo->setText(QString::number(h.docNo));
    // A refusal is handled after the number box is refreshed, so the box agrees with the document
    // in this case too.
    if (!saved) {
        lib::ShowRefusal(this, saved.refusal());
        if (saved.refused(SaveRefused::BillDeleted) && form == OldForm::HeaderGodown)
            App::state().dtWorkDate = h.docDate;
        return false;
    }
    keys_ = saved.value();
    lngTrnId = lngTemp = keys_.spId;
    // The words are those of the amount the bill posted.
    printing::PrintHandOver& handOver = printing::PrintHandOver::Get();
    // Filled before ResetBill because the posted amount is worked out from bill_, which the reset
    // empties.
    handOver.lngPrnTrnId = keys_.spId;
    handOver.strAmtInWords = printing::QnToWords(oldsales::PostedAmount(bill_, form), 0);
    if (form == OldForm::HeaderGodown)
        App::state().dtWorkDate = h.docDate;
    // Copied because ResetBill clears both keys_ and lngTrnId, while printing comes after it.
    const std::int32_t spId = keys_.spId;
    lib::ClearLockForm(this);
    lib::ClearForm(this);
    ResetBill();
    // The focus moves only when the box can take it, as the reset may leave it disabled or the
    // window may not be visible.
    if (TxtDocPrefix->isEnabled() && TxtDocPrefix->isVisible())
        TxtDocPrefix->setFocus();
    if (print)
        Print(spId, QStringLiteral("Sales Invoice Report"));
    return true;
}

// Printing goes by the id of the saved bill and not by the boxes, which is why SaveBill can call
// it after the window has been emptied.
void OldSalesWindow::Print(std::int32_t spId, const QString& caption)
{
    Step(QStringLiteral("Printing "), [&] { PrintPostedDoc(BillKind(), kDocWholesale, spId, caption); });
}

void OldSalesWindow::CmdSave_Click()
{
    SaveBill(false);
}

void OldSalesWindow::CmdsavePrint_Click()
{
    SaveBill(true);
}

void OldSalesWindow::CmdPrint_Click()
{
    // An id of 0 means nothing is shown, so there is nothing to print.
    if (lngTrnId <= 0)
        return;
    entry_->ShowNumberOf(lngTrnId);
    Print(lngTrnId, QStringLiteral("Sales Invoice"));
}

void OldSalesWindow::keyPressEvent(QKeyEvent* e)
{
    // The entry controller gets the key first; only keys it does not handle reach the form.
    if (entry_->FunctionKey(e->key()))
        return;
    ui::Form::keyPressEvent(e);
}

} // namespace entries
