/*
 * Runs one entry window for sales returns, purchase returns and challans, with a ReturnKind record
 * deciding the boxes, the texts and the way of saving. BuildLayout makes the widgets, ConnectEntry
 * ties the entry, header, grid and footer helpers to them, and Form_Load reads the options and
 * leaves the window idle. From then on doc_ is the working copy: ReadDoc takes the header boxes
 * into it, CalcTotals works out its amounts, and the grid and ShowFooter display it. keys_ and
 * lngTrnId tell which stored document is on show, and reset, load and save each replace both.
 */
#include "entries/returns/FrmRetPhrm.h"

#include "entries/challan/ChallanSave.h"
#include "entries/document/HeaderLookups.h"
#include "entries/document/BillPrint.h"

#include "entries/document/EntryHeader.h"
#include "entries/document/EntryWindow.h"
#include "entries/document/FooterBoxes.h"
#include "entries/document/WindowSteps.h"
#include "entries/returns/ReturnChecks.h"
#include "entries/returns/ReturnCopy.h"
#include "entries/returns/ReturnDelete.h"
#include "entries/returns/ReturnGrid.h"
#include "entries/returns/ReturnLoad.h"
#include "entries/returns/ReturnSave.h"
#include "lib/AppState.h"
#include "lib/BatchRates.h"
#include "lib/LibFun01.h"
#include "lib/LibFormState.h"
#include "lib/QAUtil01.h"
#include "platform/db/Value.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Tag.h"
#include "printing/PrintHandOver.h"
#include "printing/text/mdlTextPrint.h"
#include "shell/EntryBoxes.h"
#include "shell/frame/FormRegistry.h"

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

QString WinAmt(double v)
{
    return lib::FmtAmt(v, 2);
}

QLabel* WinFigure(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    // The width is measured on a sample amount in the label's own font, plus 8 pixels, so the
    // figures keep their place while they are blank. It is only a minimum, and a longer amount may
    // still widen the label.
    label->setMinimumWidth(label->fontMetrics().horizontalAdvance(QStringLiteral("99,99,999.99")) + 8);
    ui::SetTag(label, QStringLiteral("val"));
    return label;
}

QPushButton* WinButton(QWidget* parent, const char* name, const char* caption)
{
    auto* b = new QPushButton(QString::fromLatin1(caption), parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

} // namespace

// Only the address of the kind is kept, so the record passed in must outlive the window.
// BuildLayout has to run before ConnectEntry, which hands the finished widgets to the helpers and
// tests the optional ones for null.
FrmRetPhrm::FrmRetPhrm(const ReturnKind& kind, QWidget* parent) : ui::Form(parent), kind_(&kind)
{
    setObjectName(QString::fromLatin1(kind.formName));
    doc_.kind = kind_;
    BuildLayout();
    ConnectEntry();
}

FrmRetPhrm::~FrmRetPhrm() = default;

FrmSalRetPhrm::FrmSalRetPhrm(QWidget* parent) : FrmRetPhrm(SalesReturnKind(), parent) {}
FrmPurRetPhrm::FrmPurRetPhrm(QWidget* parent) : FrmRetPhrm(PurchaseReturnKind(), parent) {}
FrmPurRetPhrmDG::FrmPurRetPhrmDG(QWidget* parent) : FrmRetPhrm(PurchaseReturnDGKind(), parent) {}
FrmDCPhrmDG::FrmDCPhrmDG(QWidget* parent) : FrmRetPhrm(ChallanDGKind(), parent) {}

void FrmRetPhrm::BuildLayout()
{
    const bool sales = kind_->IsSales();
    auto* top = new QVBoxLayout(this);
    auto* head = new QGridLayout;
    top->addLayout(head);
    TxtDocPrefix = shell::TextBox(this, "TxtDocPrefix");
    TxtDocNo = shell::TextBox(this, "TxtDocNo");
    cmdUp = WinButton(this, "cmdUp", "p");
    cmdDown = WinButton(this, "cmdDown", "q");
    DTPDate = shell::DateBox(this, "DTPDate");
    TxtParty = shell::TextBox(this, "TxtParty");
    CmbParty = new QComboBox(this);
    CmbParty->setObjectName(QStringLiteral("CmbParty"));
    CmbParty->setEditable(true);
    TxtDueDays = shell::TextBox(this, "TxtDueDays");
    DTPDueDate = shell::DateBox(this, "DTPDueDate");
    CboGdn = new QComboBox(this);
    CboGdn->setObjectName(QStringLiteral("CboGdn"));
    CboCost = new QComboBox(this);
    CboCost->setObjectName(QStringLiteral("CboCost"));
    // The header helper takes a cash and a credit option, but these windows offer no such choice.
    // Both buttons are therefore made hidden, with credit switched on.
    optCash_ = new QRadioButton(this);
    optCredit_ = new QRadioButton(this);
    optCash_->hide();
    optCredit_->hide();
    optCredit_->setChecked(true);
    int c = 0;
    // Each call uses two columns, caption then box, and moves c on. Row 0 thus has Prefix in 0 and
    // 1, No in 2 and 3, the two buttons in 4 and 5, and Date in 6 and 7. c must be set back to 0
    // before a new row is begun.
    const auto add = [&](const char* caption, QWidget* w, int row) {
        head->addWidget(new QLabel(QString::fromLatin1(caption), this), row, c++);
        head->addWidget(w, row, c++);
    };
    add("Prefix", TxtDocPrefix, 0);
    add("No", TxtDocNo, 0);
    head->addWidget(cmdUp, 0, c++);
    head->addWidget(cmdDown, 0, c++);
    add("Date", DTPDate, 0);
    c = 0;
    add("Party", TxtParty, 1);
    head->addWidget(CmbParty, 1, c++, 1, 3);
    // The party list spans three columns but c++ counted only one. The list starts at column 2 and
    // covers 2 to 4, so c goes from 3 to 5 and DueDays begins clear of it.
    c += 2;
    add("DueDays", TxtDueDays, 1);
    add("DueDate", DTPDueDate, 1);
    c = 0;
    // With a godown per line the header has none (the list stays, as the lines' list).
    if (kind_->godownPerLine)
        CboGdn->hide();
    else
        add("Godown", CboGdn, 2);
    add("Cost", CboCost, 2);
    if (kind_->godownPerLine)
        BuildDispatchBoxes(head);
    // Only a sales return gets these two boxes. For the other kinds the pointers stay null, and
    // ConnectEntry, ReadDoc and ShowSaved test TxtBillNo before touching either.
    if (sales) {
        TxtBillNo = shell::TextBox(this, "TxtBillNo");
        TxtBillNo->setMaxLength(20);
        dtpBillDt = shell::DateBox(this, "dtpBillDt");
        add("Old Bill No :", TxtBillNo, 2);
        add("Bill Date", dtpBillDt, 2);
    }

    Fg = new ui::FlexGrid(this);
    Fg->setObjectName(QStringLiteral("Fg"));
    top->addWidget(Fg, 1);

    auto* foot = new QGridLayout;
    top->addLayout(foot);
    txtRmk = shell::TextBox(this, "txtRmk");
    LblGross = WinFigure(this, "LblGross");
    TxtDiscRate = shell::TextBox(this, "TxtDiscRate");
    TxtDiscVal = shell::TextBox(this, "TxtDiscVal");
    TxtSTaxRate = shell::TextBox(this, "TxtSTaxRate");
    TxtSTaxVal = shell::TextBox(this, "TxtSTaxVal");
    TxtAORate = shell::TextBox(this, "TxtAORate");
    TxtAOVal = shell::TextBox(this, "TxtAOVal");
    TxtLORate = shell::TextBox(this, "TxtLORate");
    TxtLOVal = shell::TextBox(this, "TxtLOVal");
    LblNet = WinFigure(this, "LblNet");
    LblTotMRP = WinFigure(this, "LblTotMRP");
    foot->addWidget(new QLabel(QStringLiteral("Narration"), this), 0, 0);
    foot->addWidget(txtRmk, 0, 1, 1, 3);
    foot->addWidget(new QLabel(QStringLiteral("Gross"), this), 0, 4);
    foot->addWidget(LblGross, 0, 5);
    const auto pair = [&](const char* caption, QLineEdit* rate, QLineEdit* val, int row) {
        foot->addWidget(new QLabel(QString::fromLatin1(caption), this), row, 0);
        foot->addWidget(rate, row, 1);
        foot->addWidget(val, row, 2);
    };
    pair(" Discount ", TxtDiscRate, TxtDiscVal, 1);
    pair(kind_->godownPerLine ? "S.Tax " : "Tax", TxtSTaxRate, TxtSTaxVal, 2);
    pair("Add Other", TxtAORate, TxtAOVal, 3);
    pair("Less Other", TxtLORate, TxtLOVal, 4);
    // The free goods boxes and the rounded figures exist only for a sales return. The others keep
    // null pointers here, which ShowFooter skips.
    if (sales) {
        TxtFGRate = shell::TextBox(this, "TxtFGRate");
        TxtFGVal = shell::TextBox(this, "TxtFGVal");
        pair("Add on Free Goods", TxtFGRate, TxtFGVal, 5);
        LblRndNet = WinFigure(this, "LblRndNet");
        LblRound = WinFigure(this, "LblRound");
        foot->addWidget(new QLabel(QStringLiteral("Rounded Net"), this), 2, 4);
        foot->addWidget(LblRndNet, 2, 5);
        foot->addWidget(LblRound, 3, 5);
    }
    foot->addWidget(new QLabel(QStringLiteral("Net"), this), 1, 4);
    foot->addWidget(LblNet, 1, 5);
    foot->addWidget(LblTotMRP, 4, 5);
    LblTotMRP->setHidden(kind_->godownPerLine);   // the lines of these windows have no MRP

    auto* cmds = new QHBoxLayout;
    top->addLayout(cmds);
    // The letter after a single & is the button's Alt key, and a double && shows one plain &. The
    // nine captions use nine different letters (N, E, D, R, S, A, P, C, L), so a changed caption
    // should not take a letter already in use.
    CmdNew = WinButton(this, "CmdNew", "&New");
    CmdEdit = WinButton(this, "CmdEdit", "&Edit");
    CmdDelete = WinButton(this, "CmdDelete", "&Delete");
    CmdSearch = WinButton(this, "CmdSearch", "Sea&rch");
    CmdSave = WinButton(this, "CmdSave", "&Save");
    CmdsavePrint = WinButton(this, "CmdsavePrint", "S&ave&&Print");
    CmdPrint = WinButton(this, "CmdPrint", "&Print");
    CmdCancel = WinButton(this, "CmdCancel", "&Cancel");
    CmdClose = WinButton(this, "CmdClose", "C&lose");
    for (QPushButton* b : {CmdNew, CmdEdit, CmdDelete, CmdSearch, CmdSave, CmdsavePrint, CmdPrint, CmdCancel, CmdClose})
        cmds->addWidget(b);
    // Escape is Close, which asks (No the default) while work is typed.
    SetCancelButton(CmdClose);

    TxtDocPrefix->setMaxLength(20);
    for (QLineEdit* box : {TxtDueDays, TxtDocNo})
        box->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), box));
}

// Hands the helpers their callbacks. These reach grid_, header_ and footer_ through this when they
// run, not when they are made, so they may name helpers that are created further down.
void FrmRetPhrm::ConnectEntry()
{
    EntrySteps steps;
    steps.reset = [this] { SetFormDefault(); };
    steps.show = [this](std::int32_t id) { return ShowSaved(id); };
    // A new entry must not carry the ids of the document shown before it, so the keys start afresh
    // and take only the date now in the date box.
    steps.begun = [this](bool) {
        keys_ = ReturnKeys();
        keys_.billDate = DTPDate->date();
    };
    steps.afterNew = [this] { CalcTotals(); };
    // The cleared flag later tells the bill-wise step in SavePosted that the document already
    // exists.
    steps.editOpened = [this] { keys_.newBill = false; };
    steps.remove = [this]() -> lib::Result<> {
        return kind_->challan ? DeleteChallan(keys_) : DeleteReturn(ReadDoc(), keys_);
    };
    steps.holdsLines = [this] { return !doc_.bill.lines.empty(); };
    // A sales return saved across godowns whose batch check failed on display is kept as it is.
    const auto multiGodown = [this](const char* doing) {
        if (blnEditable)
            return true;
        ui::MsgBox(QStringLiteral("This document is saved as multiple godown product. %1 this may result in "
                                  "negative balance quantity.")
                       .arg(QLatin1String(doing)),
                   ui::vbCritical, QStringLiteral("Message"));
        return false;
    };
    steps.mayEdit = [this, multiGodown] { return multiGodown("Editing") && ChallanOpen(ChallanCommand::Edit); };
    // Before the question: the returned goods may leave their batches again.
    steps.confirmDelete = [this, multiGodown] {
        // The checks stop at the first one that fails, so the user sees one message and not
        // several. Each failing check shows its own box, and false then ends the delete without
        // another.
        if (!multiGodown("Deleting") || !ChallanOpen(ChallanCommand::Delete))
            return false;
        const lib::Result<> may = ChkDelReturn(ReadDoc(), keys_);
        if (!may)
            lib::ShowRefusal(this, may.refusal());
        return may.ok();
    };
    entry_ = new EntryWindow(this,
                             {TxtDocPrefix, TxtDocNo, cmdUp, cmdDown, CmdNew, CmdEdit, CmdDelete, CmdPrint, CmdSave,
                              CmdCancel, CmdSearch, CmdsavePrint, CmdClose, DTPDate},
                             std::move(steps), lngTrnId);
    entry_->Connect(CmdSave, [this] { CmdSave_Click(); });
    entry_->Connect(CmdsavePrint, [this] { CmdsavePrint_Click(); });
    entry_->Connect(CmdPrint, [this] { CmdPrint_Click(); });
    HeaderSteps hs{[this] { return !doc_.bill.lines.empty(); },
                   [this] {
                       // An open cell editor is closed before the lines are cleared, so that it
                       // cannot write into a line that is gone. The totals come last, because they
                       // are worked out from the now empty document.
                       Fg->CancelEdit();
                       doc_.bill.lines.clear();
                       grid_->ShowLines();
                       CalcTotals();
                   },
                   kind_->newPartyGrpId};
    // The sales return keeps its lines: their stock must be free to leave the godown they came
    // into, and the stock column shows the new godown's.
    if (kind_->inward)
        hs.godownChanging = [this](std::int32_t oldGdnId, std::int32_t) {
            bool may = true;
            Step(QStringLiteral("Validating "), [&] { may = grid_->LinesMayLeave(oldGdnId); });
            if (!may) {
                ui::MsgBox(QStringLiteral("Can't Change. Some Transactions are using this entry."), ui::vbCritical);
                return false;
            }
            // Besides the amounts, this reads the new godown into doc_ and redraws the lines,
            // which brings the stock column up to date.
            CalcTotals();
            return true;
        };
    header_ = new EntryHeader(this, {optCash_, optCredit_, TxtParty, CmbParty, nullptr, nullptr, nullptr, CboCost, CboGdn},
                              std::move(hs));
    grid_ = new ReturnGrid(this);

    shell::ValidateOnLeave(TxtDocPrefix, [this] {
        entry_->PrefixEntered();
        return true;
    });
    // While ShowSaved fills the boxes, the number counts as valid without being looked up.
    // Otherwise showing a document could set off another search for it.
    shell::ValidateOnLeave(TxtDocNo, [this] { return showing_ || entry_->NumberEntered(); });
    if (TxtBillNo)
        shell::ValidateOnLeave(TxtBillNo, [this] { return TxtBillNo_Validate(); });
    FollowDueDays(this, showing_);

    FooterSteps fs;
    // ReadDoc does not read these rate and value boxes, so a typed figure gets into the document
    // here. The code of the box is noted along with it, before CalcTotals, so the calculation can
    // tell which box was changed. A discount rate of 5, for example, is stored under kChgDiscRate.
    fs.left = [this](int code) {
        doc_.bill.footer.box[code] = db::Val(footer_->Box(code)->text());
        doc_.bill.footer.chgBox = code;
        CalcTotals();
    };
    footer_ = new FooterBoxes(this, std::move(fs));
    footer_->Add(TxtDiscRate, kChgDiscRate);
    footer_->Add(TxtDiscVal, kChgDiscVal);
    footer_->Add(TxtSTaxRate, kChgSTaxRate);
    footer_->Add(TxtSTaxVal, kChgSTaxVal);
    footer_->Add(TxtAORate, kChgAORate);
    footer_->Add(TxtAOVal, kChgAOVal);
    footer_->Add(TxtLORate, kChgLORate);
    footer_->Add(TxtLOVal, kChgLOVal);
    // One test serves both boxes, since BuildLayout makes them together or not at all.
    if (TxtFGRate) {
        footer_->Add(TxtFGRate, kChgFGRate);
        footer_->Add(TxtFGVal, kChgFGVal);
    }
}

void FrmRetPhrm::Form_Load()
{
    // A second call returns at once, so the options are not read again and an entry in progress is
    // not reset.
    if (loaded_)
        return;
    loaded_ = true;
    SetCaption(QString::fromLatin1(kind_->caption));
    EntryTexts texts;
    texts.addNew = QString::fromLatin1(kind_->addNewQuestion);
    texts.newThroughNumber = true;
    texts.deleteQuestion = QString::fromLatin1(kind_->deleteQuestion);
    texts.lastOfSeries = QStringLiteral("Last %1 of the series").arg(QLatin1String(kind_->seriesWord));
    texts.firstOfSeries = QStringLiteral("First %1 of the series").arg(QLatin1String(kind_->seriesWord));
    texts.emptyTitle = QString::fromLatin1(kind_->emptySeriesTitle);
    if (kind_->challan)
        texts.closeQuestion.clear();   // the challan closes without asking
    entry_->SetDocument(kind_->docId, std::move(texts));
    MoveFrame(kind_->IsSales() ? 20 : 50, 0);
    Step(kind_->IsSales() ? QStringLiteral("GetSetting ") : QStringLiteral("Get Setting "), [&] {
        opt_ = ReadReturnOptions(*kind_);
        // This only informs the user. Loading goes on, and the window opens without the setting.
        if (opt_.iTaxPos <= 0)
            ui::MsgBox(QStringLiteral("You had not defined where you want tax, in footer or in products.Please go the "
                                      "menu 'Utilities\\Entry Form Settings' and select 'Discount options'"),
                       ui::vbInformation, QStringLiteral("Informative message"));
        // The sales return's rates follow the company type (stockist or retail shop).
        if (kind_->IsSales() && lib::GetCompPartyType(App::state().cnSystem) <= 0)
            ui::MsgBox(QStringLiteral("Company type is not defined."), ui::vbInformation, QStringLiteral("Message"));
    });
    // The tax rate and value can be typed here only when the options put the tax in the footer.
    for (QWidget* w : std::initializer_list<QWidget*>{TxtSTaxRate, TxtSTaxVal})
        w->setHidden(!opt_.FooterTax());
    grid_->SetProperties();
    // The party, cost and godown lists are filled before SetFormDefault, which proposes a cost
    // centre and a godown.
    Step(QStringLiteral("Populating "), [&] { header_->PopLists(); });
    lib::ClearLockForm(this);
    SetFormDefault();
    entry_->ShowCalled();
}

// Puts the window back to an empty document. It runs on load, after a save and whenever the entry
// window asks for a reset, so a new field that belongs to one document should be reset here too.
void FrmRetPhrm::SetFormDefault()
{
    Step(kind_->IsSales() ? QStringLiteral("SetFormDefault ") : QStringLiteral("SetDefault "), [&] {
        lib::AppState& s = App::state();
        entry_->BrowseMode();
        lib::SetDtpDefault(this);
        ui::SetTag(TxtParty, QString());
        CmbParty->setCurrentIndex(-1);
        CmbParty->setEditText(QString());
        // The whole document is replaced, which also drops its kind, so the kind must be set again
        // before the lines or totals are used.
        doc_ = ReturnDoc();
        doc_.kind = kind_;
        blnEditable = true;
        keys_ = ReturnKeys();
        lngTrnId = 0;
        header_->ProposeCostGdn();
        TxtDocPrefix->setText(
            LastDocPrefix(s.cnYear, s.intNewId, s.intOldId, kind_->docId, lib::OnFail::ShowBox));
        // Taken after SetDtpDefault has set the date box and after the keys were renewed. Done
        // earlier, the date would be lost or be that of the previous document.
        keys_.billDate = DTPDate->date();
        if (kind_->godownPerLine) {
            for (QLineEdit* box : {TxtOrderNo, TxtDispDocNo, TxtDispTrue, TxtDestination, TxtTermDelevary})
                box->clear();
            // The freight boxes are filled from the fresh document, so they show its starting
            // values and not those of the last one.
            ShowFreightBoxes(doc_.bill.header, doc_.bill.footer);
        }
        grid_->ShowLines();
        ShowFooter();
    });
}

// Brings the header of doc_ up to date from the controls and returns that same document, not a
// copy. The lines and the footer's rate and value boxes are not read, as they are already in doc_.
// Call it before any check or save that looks at the header.
ReturnDoc& FrmRetPhrm::ReadDoc()
{
    SalesHeader& h = doc_.bill.header;
    h.docId = kind_->docId;
    h.cash = false;
    ReadHeaderBoxes(h);
    if (kind_->godownPerLine) {
        // The document's godown is its first line's.
        h.gdnId = doc_.bill.lines.empty() ? 0 : doc_.bill.lines.front().gdnId;
        ReadFreightBoxes(h, doc_.bill.footer);
    }
    if (TxtBillNo) {
        doc_.oldBillNo = TxtBillNo->text().trimmed();
        doc_.oldBillDate = dtpBillDt->date();
    }
    return doc_;
}

void FrmRetPhrm::CalcTotals()
{
    ReadDoc();
    // The entries:: prefix is needed: without it the name would mean this method, which takes no
    // arguments. The free function works on doc_, and its result reaches the screen through the
    // two calls below.
    docwin::StepBoxes(QStringLiteral("Validating "), entries::CalcTotals(doc_, opt_));
    grid_->ShowLines();
    ShowFooter();
}

void FrmRetPhrm::ShowFooter()
{
    const SalesFooter& f = doc_.bill.footer;
    // Without lines the figures are left blank instead of showing 0.00. The rate and value boxes
    // below are filled either way.
    const bool any = !doc_.bill.lines.empty();
    LblGross->setText(any ? WinAmt(f.gross) : QString());
    LblNet->setText(any ? WinAmt(f.net) : QString());
    LblTotMRP->setText(any ? WinAmt(f.totMRP) : QString());
    if (LblRndNet) {
        LblRndNet->setText(any ? WinAmt(f.rndNet) : QString());
        LblRound->setText(any ? WinAmt(f.round) : QString());
    }
    const std::pair<QLineEdit*, int> boxes[] = {{TxtDiscRate, kChgDiscRate}, {TxtDiscVal, kChgDiscVal},
                                                {TxtSTaxRate, kChgSTaxRate}, {TxtSTaxVal, kChgSTaxVal},
                                                {TxtAORate, kChgAORate},     {TxtAOVal, kChgAOVal},
                                                {TxtLORate, kChgLORate},     {TxtLOVal, kChgLOVal},
                                                {TxtFGRate, kChgFGRate},     {TxtFGVal, kChgFGVal}};
    for (const auto& [box, code] : boxes)
        if (box && !box->hasFocus())
            box->setText(WinAmt(f.Box(code)));
}

bool FrmRetPhrm::ShowSaved(std::int32_t spId)
{
    std::optional<LoadedReturn> loaded;
    Step(QStringLiteral("Displaying "), [&] { loaded = LoadReturn(spId, *kind_, opt_); });
    // Nothing has been changed up to here, so when the document cannot be loaded the window keeps
    // what it was showing.
    if (!loaded)
        return false;
    blnEditable = true;
    // The check needs the loaded document whole, so it must come before the move into doc_ below.
    Step(QStringLiteral("Displaying "), [&] { blnEditable = ReturnEditableAcrossGodowns(*loaded); });
    // Filling the boxes must not act like typing: while this is set, the checks on the number and
    // the old bill number pass at once. There is no return before it is cleared, and one added in
    // between would leave those checks switched off.
    showing_ = true;
    doc_ = std::move(loaded->doc);
    keys_ = loaded->keys;
    lngTrnId = lngTemp = spId;
    const SalesHeader& h = doc_.bill.header;
    ShowHeaderBoxes(h);
    header_->Show({false, h.partyId, h.gdnId, h.costId, 0, QString(), 0});
    if (kind_->godownPerLine)
        ShowFreightBoxes(h, doc_.bill.footer);
    if (TxtBillNo) {
        TxtBillNo->setText(doc_.oldBillNo);
        // A return without an old bill date leaves the date box as it was.
        if (doc_.oldBillDate.isValid())
            dtpBillDt->setDate(doc_.oldBillDate);
    }
    grid_->ShowLines();
    ShowFooter();
    entry_->DocumentShown({Fg});
    showing_ = false;
    return true;
}

// Offers to copy the bill whose number was typed. It returns true in every case, so the user is
// not held in the box by an unknown number or by answering No. The tag keeps the outcome: "0" for
// an empty box or during display, the id found by the search, or empty text when the copy was
// declined.
bool FrmRetPhrm::TxtBillNo_Validate()
{
    if (showing_ || TxtBillNo->text().trimmed().isEmpty()) {
        ui::SetTag(TxtBillNo, QStringLiteral("0"));
        return true;
    }
    Step(QStringLiteral("Validating "), [&] {
        const std::int32_t spId = FindReturnedBill(TxtBillNo->text());
        ui::SetTag(TxtBillNo, QString::number(spId));
        // This return, like those after each question, leaves only the step, and the method still
        // ends with true.
        if (spId <= 0)
            return;
        if (ui::MsgBox(QStringLiteral("Do you want to copy the contents of the bill?"), ui::vbYesNo | ui::vbQuestion) !=
            ui::vbYes) {
            ui::SetTag(TxtBillNo, QString());
            return;
        }
        // The party now selected is read in first, as the question below compares it with the
        // party of the bill. With party 12 chosen and a bill of party 15 the user is asked, but
        // with no party chosen (0) the bill is copied without that question.
        ReadDoc();
        const CopiedBill bill = ReadReturnedBill(spId, DTPDate->date());
        if (doc_.bill.header.partyId > 0 && doc_.bill.header.partyId != bill.partyId &&
            ui::MsgBox(QStringLiteral("This Bill no. is not of selected party. Do you want to copy and change the party "
                                      "name."),
                       ui::vbYesNo | ui::vbQuestion) != ui::vbYes) {
            ui::SetTag(TxtBillNo, QString());
            return;
        }
        // Expired products are reported one by one, but they do not stop the copy.
        for (const QString& product : bill.expired)
            lib::ShowRefusal(ExpiredRefusal(product));
        header_->Show({false, bill.partyId, bill.gdnId, bill.costId, 0, QString(), 0});
        dtpBillDt->setDate(bill.billDate);
        // Read again because the header now shows the bill's party, godown and cost centre.
        // ApplyCopy must work on a document that already has them.
        ReadDoc();
        ApplyCopy(doc_, bill, opt_);
        grid_->ShowLines();
        ShowFooter();
    });
    return true;
}

bool FrmRetPhrm::SaveDoc()
{
    // Cleared first, so that after a refused save Saved() does not still answer for an earlier
    // one.
    blnSaved = false;
    ReadDoc();
    std::optional<lib::Refusal> refused;
    Step(QStringLiteral("Validating "), [&] { refused = ValidateReturn(doc_, keys_, doc_.bill.header.docNoEmpty); });
    if (refused) {
        lib::ShowRefusal(this, *refused);
        return false;
    }
    const lib::Result<ReturnKeys> saved = kind_->challan ? SaveDGChallan() : SavePosted();
    // The number is shown again whether or not the save went through, so the box agrees with the
    // document's header.
    TxtDocNo->setText(QString::number(doc_.bill.header.docNo));
    if (!saved) {
        // A refusal without text means the user left the bill-wise window, so the save ends with
        // no message.
        if (!saved.refusal().text.isEmpty())
            lib::ShowRefusal(this, saved.refusal());
        return false;
    }
    // The keys and both ids now point to the stored document. They are set only on success, so a
    // failed save leaves the previous ones in place.
    keys_ = saved.value();
    lngTrnId = lngTemp = keys_.spId;
    blnSaved = true;
    return true;
}

// The return with its party's bill-wise rows, settled before the save (none for a party that
// keeps none).
lib::Result<ReturnKeys> FrmRetPhrm::SavePosted()
{
    // The key is built from the document as ReadDoc left it in SaveDoc, together with the ids of
    // the stored document, if there is one.
    const BillWiseSide side{ReturnBillWiseKey(doc_, doc_.bill.header.partyId, keys_.file1Id), keys_.newBill,
                            keys_.billActId};
    const std::optional<lib::Result<ReturnKeys>> saved =
        SaveWithBillWise([&] { return GatherSides({side}); },
                         [&](const std::vector<BillWiseRows>& rows) { return SaveReturn(doc_, keys_, opt_, &rows[0]); });
    if (!saved)
        return lib::Refuse(QString(), QString());   // the bill-wise window was left: nothing to say
    return *saved;
}

// After a save the window is idle again: cleared and locked, so nothing is changed or saved
// again without New or Edit.
void FrmRetPhrm::Idle()
{
    lib::ClearLockForm(this);
    lib::ClearForm(this);
    // Called after ClearForm, so that the proposed prefix, dates and godown are not wiped again.
    SetFormDefault();
    TxtDocPrefix->setFocus();
}

void FrmRetPhrm::CmdSave_Click()
{
    if (SaveDoc())
        Idle();
}

void FrmRetPhrm::CmdsavePrint_Click()
{
    if (!SaveDoc())
        return;
    // The id is copied first because Idle resets keys_, and printing afterwards would otherwise
    // get the id of an empty document.
    const std::int32_t spId = keys_.spId;
    Idle();
    Print(spId);
}

// Prints the stored document by its id. Nothing is saved here, so changes still being typed do not
// appear on the paper.
void FrmRetPhrm::CmdPrint_Click()
{
    entry_->ShowNumberOf(lngTrnId);
    Print(lngTrnId);
}

// The return through the print dialog "RptPhrmBill", as the sales invoice prints: the document,
// its posted net in words and its type handed over, the type given back afterwards.
void FrmRetPhrm::Print(std::int32_t spId)
{
    Step(QStringLiteral("Printing "), [&] {
        PrintPostedDoc(kind_->challan ? ChallanKind() : ReturnDocKind(), kind_->docId, spId,
                       QString::fromLatin1(kind_->caption) + QStringLiteral(" Report"));
    });
}

void FrmRetPhrm::keyPressEvent(QKeyEvent* e)
{
    // The entry window sees each key first. One it has used must not go on to the form, or it
    // would be handled twice.
    if (entry_->FunctionKey(e->key()))
        return;
    ui::Form::keyPressEvent(e);
}

// An unload is not held back here and nothing is asked.
bool FrmRetPhrm::QueryUnload()
{
    return true;
}

} // namespace entries
