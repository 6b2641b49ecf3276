/*
 * Runs the purchase entry window for two document types and for a variant with a godown on each
 * line. The constructor builds the controls and gives them, with callbacks, to the entry, header
 * and grid helpers; Form_Load must follow, since it settles the document type, the options and the
 * lists. The document lives in doc_ and its stored ids in keys_: Show fills both, ShowLines draws
 * them, and ReadHeader takes the header controls back before a save. Saving validates, settles the
 * bill-wise rows, stores, and then empties the window through Reset. Printing loads the stored
 * document again by its id.
 */
#include "entries/purchase/FrmPurPhrmI.h"

#include "entries/document/BillBoxes.h"
#include "entries/document/BillWiseStep.h"
#include "entries/document/EntryHeader.h"
#include "entries/document/WindowSteps.h"
#include "entries/purchase/PurchaseColumns.h"
#include "entries/purchase/PurchaseFooterBoxes.h"
#include "entries/purchase/PurchaseGrid.h"
#include "entries/document/SalesBill.h"
#include "lib/AppState.h"
#include "lib/ApplyFormDef.h"
#include "lib/LibDates.h"
#include "lib/LibFormState.h"
#include "lib/LibFun01.h"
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
#include <QVBoxLayout>

#include <algorithm>

namespace entries {

namespace {

using docwin::ItemData;
using docwin::Step;
using docwin::TagId;

QString PurAmt(double v)
{
    return lib::FmtAmt(v, 2);
}

// Any type but the GRN gets the purchase caption. The columns pointer refers to a static object,
// so copies of the setup may keep it.
FrameSetup PurchaseSetup(int docId)
{
    FrameSetup s;
    s.docId = docId;
    s.caption = docId == kDocGrn ? QStringLiteral("GRN") : QStringLiteral("Purchase");
    s.newQuestion = QStringLiteral("Do you want to add new purchase voucher?");
    s.printCaption = QStringLiteral("Purchase Voucher Report");
    s.columns = &PurchaseIColumns();
    return s;
}

// Setting godownPerLine here is what switches the whole frame: the footer boxes, the hidden header
// godown, the tax on the lines and the way totals are worked out follow from it.
FrameSetup GodownLineSetup(int docId, const char* caption, const char* question, const char* print)
{
    FrameSetup s;
    s.docId = docId;
    s.caption = QString::fromLatin1(caption);
    s.godownPerLine = true;
    s.newQuestion = QString::fromLatin1(question);
    s.printCaption = QString::fromLatin1(print);
    s.columns = &PurchaseDGColumns();
    return s;
}

} // namespace

// Starts as a purchase whatever the opener wants, because localDocId is set after construction;
// Form_Load replaces the setup.
FrmPurPhrmI::FrmPurPhrmI(QWidget* parent) : FrmPurPhrmI(PurchaseSetup(kDocPurchase), parent) {}

FrmPurPhrmI::FrmPurPhrmI(FrameSetup setup, QWidget* parent) : ui::Form(parent), setup_(std::move(setup))
{
    // Must come first: the helpers below are given copies of the control pointers, which have no
    // value until the controls exist.
    BuildControls();
    EntryControls c;
    c.prefix = TxtDocPrefix;
    c.number = TxtDocNo;
    c.up = cmdUp;
    c.down = cmdDown;
    c.cmdNew = cmdNew;
    c.edit = cmdEdit;
    c.del = CmdDelete;
    c.print = cmdPrint;
    c.save = cmdSave;
    c.cancel = cmdCancel;
    c.search = cmdSearch;
    c.savePrint = CmdsavePrint;
    c.close = cmdClose;
    c.date = DTPDate;
    EntrySteps steps;
    // These callbacks hold this window's pointer and work on the members as they are at the time
    // of the call, so they see the document then on the window.
    steps.reset = [this] { Reset(); };
    steps.show = [this](std::int32_t id) { return Show(id); };
    steps.remove = [this] { return Remove(); };
    steps.confirmDelete = [this] { return ConfirmDelete(); };
    steps.holdsLines = [this] { return !doc_.lines.empty(); };
    entry_ = new EntryWindow(this, c, steps, lngTrnId);
    // The first function answers yes when there are lines that take the header's godown; the
    // second drops the lines and redraws. With a godown per line the answer is no, as the header's
    // godown does not bear on the lines. The null places are controls this window does not have.
    header_ = new EntryHeader(this, {nullptr, nullptr, TxtParty, CmbParty, nullptr, nullptr, nullptr, CboCost, CboGdn},
                              {[this] { return !doc_.lines.empty() && !setup_.godownPerLine; },
                               [this] {
                                   doc_.lines.clear();
                                   ShowLines();
                               }});
    // The grid helper gets the column map now, before Form_Load may replace setup_. That is sound
    // because PurchaseSetup points to the same static map for both of its types.
    grid_ = new PurchaseGrid(this, *setup_.columns);
    grid_->SetProperties();
    FollowDocDate(DTPDate, {DTPDueDate, DTPBillDate, DTPGRNDate, DTPOrderDate}, this);
    entry_->Connect(cmdSave, [this] { SavePurchase(); });
    entry_->Connect(CmdsavePrint, [this] { CmdsavePrint_Click(); });
    entry_->Connect(cmdPrint, [this] { cmdPrint_Click(); });
}

FrmPurPhrmI::~FrmPurPhrmI() = default;

// Creates the controls, then lays them out from top to bottom. The object names are part of the
// behaviour: ShowRefusal finds the control to focus by its name, so renaming one here breaks that
// link without a compile error.
void FrmPurPhrmI::BuildControls()
{
    auto* top = new QVBoxLayout(this);
    auto* head = new QGridLayout;
    top->addLayout(head);
    auto box = [this](const char* name) {
        auto* b = new QLineEdit(this);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    auto label = [this](const char* name, const char* caption) {
        auto* l = new QLabel(QString::fromUtf8(caption), this);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    TxtDocPrefix = box("TxtDocPrefix");
    TxtDocNo = box("TxtDocNo");
    TxtDueDays = box("TxtDueDays");
    shell::NumbersOnly(TxtDueDays, false);
    TxtParty = box("TxtParty");
    TxtBillNo = box("TxtBillNo");
    txtGRNNo = box("txtGRNNo");
    TxtOrderNo = box("TxtOrderNo");
    txtRmk = box("txtRmk");
    CmbParty = new QComboBox(this);
    CmbParty->setObjectName(QStringLiteral("CmbParty"));
    CboGdn = new QComboBox(this);
    CboGdn->setObjectName(QStringLiteral("CboGdn"));
    CboCost = new QComboBox(this);
    CboCost->setObjectName(QStringLiteral("CboCost"));
    DTPDate = shell::DateBox(this, "DTPDate");
    DTPDueDate = shell::DateBox(this, "DTPDueDate");
    DTPBillDate = shell::DateBox(this, "DTPBillDate");
    DTPGRNDate = shell::DateBox(this, "DTPGRNDate");
    DTPOrderDate = shell::DateBox(this, "DTPOrderDate");
    ChkUpStk = new QCheckBox(QStringLiteral("Don't Update Stock"), this);
    ChkUpStk->setObjectName(QStringLiteral("ChkUpStk"));
    LblBillNo = label("LblBillNo", "Party Bill No");
    LblBillDt = label("LblBillDt", "Bill Date");
    LblGrnNo = label("LblGrnNo", "Grn No");
    LblGrnDt = label("LblGrnDt", "GRN Date");
    LblOrdNo = label("LblOrdNo", "OrdNo");
    LblGdn = label("LblGdn", "Godown");
    LblCost = label("LblCost", "Cost");
    LblGross = label("LblGross", "");
    LblNet = label("LblNet", "");
    auto button = [this](const char* name, const char* caption) {
        auto* b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    cmdUp = button("cmdUp", "^");
    cmdDown = button("cmdDown", "v");

    int r = 0;
    head->addWidget(label("LblDocNo", "&No."), r, 0);
    head->addWidget(TxtDocPrefix, r, 1);
    head->addWidget(TxtDocNo, r, 2);
    head->addWidget(cmdUp, r, 3);
    head->addWidget(cmdDown, r, 4);
    head->addWidget(label("LblDate", "Da&te"), r, 5);
    head->addWidget(DTPDate, r, 6);
    head->addWidget(label("LblDueDt", "Due Date"), r, 7);
    head->addWidget(DTPDueDate, r, 8);
    head->addWidget(TxtDueDays, r, 9);
    ++r;
    head->addWidget(label("LblParty", "&Party"), r, 0);
    head->addWidget(TxtParty, r, 1);
    head->addWidget(CmbParty, r, 2, 1, 3);
    head->addWidget(LblBillNo, r, 5);
    head->addWidget(TxtBillNo, r, 6);
    head->addWidget(LblBillDt, r, 7);
    head->addWidget(DTPBillDate, r, 8);
    head->addWidget(ChkUpStk, r, 9);
    ++r;
    head->addWidget(LblGrnNo, r, 0);
    head->addWidget(txtGRNNo, r, 1);
    head->addWidget(LblGrnDt, r, 2);
    head->addWidget(DTPGRNDate, r, 3);
    head->addWidget(LblOrdNo, r, 5);
    head->addWidget(TxtOrderNo, r, 6);
    head->addWidget(DTPOrderDate, r, 7);
    ++r;
    head->addWidget(LblGdn, r, 0);
    head->addWidget(CboGdn, r, 1, 1, 2);
    head->addWidget(LblCost, r, 5);
    head->addWidget(CboCost, r, 6);

    FG = new ui::FlexGrid(this);
    FG->setObjectName(QStringLiteral("FG"));
    const std::vector<QString>& captions = setup_.columns->captions;
    // The number of captions sets the number of columns, so the caption list needs an entry for
    // each column number in the map, hidden ones included.
    FG->SetCols(int(captions.size()));
    // Row 0 carries the captions and row 1 is the first blank line; ShowLines sets the real count
    // later.
    FG->SetRows(2);
    for (int c = 0; c < FG->Cols(); ++c) {
        FG->SetTextMatrix(0, c, captions[std::size_t(c)]);
        if (captions[std::size_t(c)].isEmpty())
            FG->setColumnHidden(c, true);
    }
    top->addWidget(FG, 1);

    // In the other layout footer_ stays null, which ShowTotals tests before using it.
    if (setup_.godownPerLine) {
        // The footer's charge boxes on a row of their own, under the grid's right side.
        footer_ = new PurchaseFooterBoxes(this);
        auto* charges = new QHBoxLayout;
        charges->addStretch(1);
        charges->addLayout(footer_->Layout());
        top->addLayout(charges);
    }
    auto* foot = new QHBoxLayout;
    top->addLayout(foot);
    foot->addWidget(label("LblNarr", "Narration"));
    foot->addWidget(txtRmk, 1);
    foot->addWidget(label("LblGrossCap", "Gross"));
    foot->addWidget(LblGross);
    foot->addWidget(label("LblNetCap", "Net"));
    foot->addWidget(LblNet);

    auto* buttons = new QHBoxLayout;
    top->addLayout(buttons);
    cmdNew = button("cmdNew", "&New");
    cmdEdit = button("cmdEdit", "&Edit");
    CmdDelete = button("CmdDelete", "&Delete");
    cmdPrint = button("cmdPrint", "&Print");
    cmdSave = button("cmdSave", "&Save");
    // The doubled ampersand shows as one character; the single one marks the shortcut letter.
    CmdsavePrint = button("CmdsavePrint", "S&ave&&Print");
    cmdCancel = button("cmdCancel", "Ca&ncel");
    cmdSearch = button("cmdSearch", "Sea&rch");
    cmdClose = button("cmdClose", "&Close");
    for (QPushButton* b : {cmdNew, cmdEdit, CmdDelete, cmdPrint, cmdSave, CmdsavePrint, cmdCancel, cmdSearch, cmdClose})
        buttons->addWidget(b);
    // Escape closes the window as Close does, asking first while typed work would go.
    SetCancelButton(cmdClose);
    // Enter walks the header as it is shown, then the lines, the charges and the narration.
    ui::TabOrderAsLaidOut(this);
}

// Prepares the window once, in a fixed order: document type, entry texts, options, lists, and only
// then an empty document. Reset copies the type into doc_ and has the header propose a cost centre
// and godown, so it comes after both are ready.
void FrmPurPhrmI::Form_Load()
{
    // A second call would go through Reset and throw away the document on the window.
    if (loaded_)
        return;
    loaded_ = true;
    // FrmPurPhrmI takes its type from its opener; the other windows have their own.
    if (!setup_.godownPerLine)
        setup_ = PurchaseSetup(localDocId == kDocGrn ? kDocGrn : kDocPurchase);
    // Written back so that localDocId agrees with the setup: an opener's value other than the
    // GRN's ends up as the purchase's.
    localDocId = setup_.docId;
    // A caption the opener has already given is kept.
    if (Caption().isEmpty())
        SetCaption(setup_.caption);
    EntryTexts texts;
    texts.addNew = setup_.newQuestion;
    texts.deleteQuestion = QStringLiteral("Are you sure to delete the bill?");
    texts.lastOfSeries = QStringLiteral("Last Voucher of the series");
    texts.firstOfSeries = QStringLiteral("First Voucher of the series");
    texts.emptyTitle = QStringLiteral("No records");
    entry_->SetDocument(setup_.docId, texts);
    doc_.godownPerLine = setup_.godownPerLine;
    Step(QStringLiteral("Loading "), [&] {
        opt_ = ReadPurchaseOptions();
        if (setup_.godownPerLine) {
            // The lines with a godown carry their own tax on the amount.
            opt_.iTaxPos = 2;
            // A value of 2 makes TaxOnMrp false, so the tax falls on the discounted amount. For 10
            // pieces at a rate of 5 with an MRP of 8, a 10 per cent tax is 5 (on 50) and not 8 (on
            // 80).
            opt_.iMRPRate = 2;
        }
        header_->PopLists();
        header_->RefillParties(false);
        if (!setup_.godownPerLine)
            lib::ApplyFormDef(this, kDocPurchase);
    });
    // The godown box is hidden but stays filled, because ShowLines looks up the names of the
    // lines' godowns in it.
    if (setup_.godownPerLine) {
        CboGdn->setVisible(false);
        LblGdn->setVisible(false);
    }
    // Reset clears doc_, keys_ and lngTrnId, so it has to run before ShowCalled can put a document
    // on the window.
    Reset();
    entry_->ShowCalled();
}

void FrmPurPhrmI::FormDef()
{
    // Hiding TxtBillNo also changes what is saved: ReadHeader stores an empty bill number while
    // that box is hidden.
    for (QWidget* w : std::initializer_list<QWidget*>{txtGRNNo, LblGrnNo, DTPGRNDate, LblGrnDt, TxtBillNo, LblBillNo,
                                                      DTPBillDate, LblBillDt, ChkUpStk})
        w->setVisible(false);
    // The user can no longer see or change the box, so a tick left in it is removed.
    ChkUpStk->setChecked(false);
}

// The entry window is asked first; a key it does not take goes on to the form's own handling.
void FrmPurPhrmI::keyPressEvent(QKeyEvent* e)
{
    if (!entry_->FunctionKey(e->key()))
        ui::Form::keyPressEvent(e);
}

// Empties the window to a new, unsaved state. The series prefix and the number are left as they
// stand, since their two boxes are not among those cleared.
void FrmPurPhrmI::Reset()
{
    // A fresh document also puts the footer's driver and remembered numbers back to -1. Its
    // defaults are a purchase with the header's godown, so the type and layout must be set again
    // straight after.
    doc_ = PurchaseDoc{};
    doc_.header.docId = setup_.docId;
    doc_.godownPerLine = setup_.godownPerLine;
    // With spId back at 0, IsNew is true and the next save is that of a new document.
    keys_ = PurchaseKeys{};
    lngTrnId = 0;
    for (QLineEdit* b : {TxtDueDays, TxtParty, TxtBillNo, txtGRNNo, TxtOrderNo, txtRmk})
        b->clear();
    // The party's id is kept in the box's tag, apart from its text. Clearing the text alone would
    // leave the former party's id for ReadHeader to pick up.
    ui::SetTag(TxtParty, QString());
    CmbParty->setCurrentIndex(-1);
    // Today, or the year's nearest day: a new document's date stays in the year.
    const QDate proposed = lib::GetDefWorkDt();
    for (QDateEdit* d : {DTPDate, DTPDueDate, DTPBillDate, DTPGRNDate, DTPOrderDate})
        d->setDate(proposed);
    ChkUpStk->setChecked(false);
    header_->ProposeCostGdn();
    ShowLines();
    // No document on the window: its commands are off until one is shown or begun.
    for (QPushButton* b : {cmdEdit, CmdDelete, cmdPrint, cmdSave, CmdsavePrint})
        b->setEnabled(false);
    entry_->BrowseMode();
}

// Loads a stored document and puts it on the window. When none is found it returns false before
// touching a member or control, so the document shown until then remains.
bool FrmPurPhrmI::Show(std::int32_t id)
{
    std::optional<LoadedPurchase> loaded;
    Step(QStringLiteral("Show Document "), [&] { loaded = LoadPurchase(App::state().cnYear, id, setup_.docId); });
    if (!loaded)
        return false;
    doc_ = loaded->doc;
    // The assignment above overwrites the flag, and PurchaseTotals chooses its way of working by
    // it, so the window's own layout is put back.
    doc_.godownPerLine = setup_.godownPerLine;
    keys_ = loaded->keys;
    lngTrnId = id;
    const PurchaseHeader& h = doc_.header;
    TxtDocPrefix->setText(h.docPref);
    TxtDocNo->setText(QString::number(h.docNo));
    DTPDate->setDate(h.docDate);
    DTPDueDate->setDate(h.dueDate);
    // The due days are derived from the two dates: 1 April to 16 April shows 15. If either date is
    // invalid, daysTo gives 0.
    TxtDueDays->setText(QString::number(h.docDate.daysTo(h.dueDate)));
    TxtBillNo->setText(h.billNo);
    // A date edit ignores an invalid date and would go on showing the one before, so a document
    // without a bill date shows its own date.
    DTPBillDate->setDate(h.billDate.isValid() ? h.billDate : h.docDate);
    txtGRNNo->setText(h.grnNo);
    TxtOrderNo->setText(h.orderNo);
    txtRmk->setText(h.remark);
    ChkUpStk->setChecked(h.dontUpdateStock);
    EntryHeader::Values v;
    v.cash = false;
    v.partyId = h.partyId;
    v.gdnId = h.gdnId;
    v.costId = h.costId;
    header_->Show(v);
    // Done before ShowLines, which takes the stock cell from the line's own text.
    for (PurchaseLine& l : doc_.lines)
        grid_->FetchStock(l);
    ShowLines();
    entry_->DocumentShown({FG});
    return true;
}

// Redraws the grid from doc_, then the totals. It reads nothing back from the cells, so a change
// must be in doc_ before the call or it is overwritten.
void FrmPurPhrmI::ShowLines()
{
    // One row for the captions and one blank row for the next entry: 3 lines make 5 rows, with the
    // lines in rows 1 to 3 and the blank in row 4.
    FG->SetRows(int(doc_.lines.size()) + 2);
    // The cells are emptied first because the blank last row may have held a line before, and the
    // loop below does not write to it.
    for (int r = 1; r < FG->Rows(); ++r)
        for (int c = 0; c < FG->Cols(); ++c)
            FG->SetTextMatrix(r, c, QString());
    int r = 0;
    for (const PurchaseLine& l : doc_.lines) {
        ++r;
        QString godown;
        // The line's own godown text wins; the name is looked up by id only when that text is
        // empty. An id not in the list gives an empty cell.
        if (setup_.godownPerLine && l.gdnText.isEmpty()) {
            const int gdn = CboGdn->findData(l.gdnId);
            godown = gdn >= 0 ? CboGdn->itemText(gdn) : QString();
        }
        ShowPurchaseLine(*FG, r, l, *setup_.columns, godown);
    }
    // After the loop r equals the number of lines, so this numbers the blank row; with no lines it
    // is row 1.
    FG->SetTextMatrix(r + 1, 0, QString::number(r + 1));
    ShowTotals();
}

// Shows the figures as they stand in the footer and computes nothing; after a change,
// PurchaseTotals has to run first.
void FrmPurPhrmI::ShowTotals()
{
    LblGross->setText(PurAmt(doc_.footer.gross));
    LblNet->setText(PurAmt(doc_.footer.net));
    if (footer_)
        footer_->Show();
}

// Copies the header controls into doc_.header. The lines are not read from the grid, as doc_
// already holds them.
void FrmPurPhrmI::ReadHeader()
{
    PurchaseHeader& h = doc_.header;
    h.docId = setup_.docId;
    h.docPref = TxtDocPrefix->text();
    h.docNo = std::int32_t(db::Val(TxtDocNo->text()));
    h.docDate = DTPDate->date();
    h.dueDate = DTPDueDate->date();
    // The id comes from the tag and the name from the combo, so code that changes the party must
    // set both.
    h.partyId = TagId(TxtParty);
    h.partyName = CmbParty->currentText();
    h.gdnId = setup_.godownPerLine ? 0 : ItemData(CboGdn);
    h.costId = ItemData(CboCost);
    // isHidden tells whether the box itself was hidden, as FormDef does; isVisible would also be
    // false while the window is not on screen.
    h.billNo = TxtBillNo->isHidden() ? QString() : TxtBillNo->text();
    h.billDate = DTPBillDate->date();
    h.grnNo = txtGRNNo->text();
    h.grnDate = DTPGRNDate->date();
    h.orderNo = TxtOrderNo->text();
    h.orderDate = DTPOrderDate->date();
    // For a GRN this is false whatever the box holds.
    h.dontUpdateStock = setup_.docId == kDocPurchase && ChkUpStk->isChecked();
    h.remark = txtRmk->text();
    // Copying the godown to the lines at this point makes a later choice in CboGdn apply to lines
    // entered before it.
    if (!setup_.godownPerLine)
        for (PurchaseLine& l : doc_.lines)
            l.gdnId = h.gdnId;
}

// The focus moves after the message is closed. A name that matches no control leaves the focus
// where it was.
void FrmPurPhrmI::ShowRefusal(const lib::Refusal& r)
{
    ui::MsgBox(r.text, r.icon, r.title);
    if (!r.focus.isEmpty())
        if (auto* w = findChild<QWidget*>(r.focus))
            w->setFocus();
}

// Stores the document being entered. Each early return leaves the typed document on the window;
// only a completed save reaches Reset.
void FrmPurPhrmI::SavePurchase()
{
    // Cleared before the first return, so that CmdsavePrint_Click cannot take an earlier save's
    // success for this one's.
    blnSaveOk = false;
    if (!entry_->Entering())
        return;
    ReadHeader();
    // With a godown per line the totals are worked out as the lines and the footer change, by
    // the box that drove them: a document shown keeps its footer as saved until then.
    if (!setup_.godownPerLine)
        PurchaseTotals(doc_, opt_);
    // Stays at -1 unless a line is at fault. The grid is moved to that line after ShowRefusal, so
    // it has the last word on what the user sees.
    int row = -1;
    if (auto refused = ValidatePurchase(doc_, keys_, &row)) {
        ShowRefusal(*refused);
        if (row >= 0)
            grid_->ShowLineAtFault(row);
        return;
    }
    // Validation works on doc_ itself, so the box is brought into line with the date the header
    // holds afterwards.
    DTPDate->setDate(doc_.header.docDate);
    // The supplier's open items are settled before the save's transaction.
    std::vector<BillWiseSide> sides;
    // A GRN adds no side, so the save below is given a null pointer for its rows.
    if (setup_.docId == kDocPurchase)
        sides.push_back({PurchaseBillWiseKey(doc_, keys_.file1Id), keys_.IsNew(), keys_.partyActId});
    // Two outcomes are nested here. An empty optional means the save did not take place and ends
    // quietly; a Result inside it holds either the new keys or a refusal to show. The lambdas use
    // sides and the members by reference, within this call.
    const std::optional<lib::Result<PurchaseKeys>> settled =
        SaveWithBillWise([&] { return GatherSides(sides); }, [&](const std::vector<BillWiseRows>& rows) {
            // The namespace is needed because the plain name would find this member function.
            // Taking the address of the first row is valid only when there is one, hence the test.
            return entries::SavePurchase(doc_, keys_, rows.empty() ? nullptr : &rows[0]);
        });
    if (!settled)
        return;
    const lib::Result<PurchaseKeys>& saved = *settled;
    if (!saved) {
        ShowRefusal(saved.refusal());
        return;
    }
    blnSaveOk = true;
    // Reset sets lngTrnId and keys_ back to 0, so the saved id is kept here for the print that may
    // follow.
    lngTemp = saved->spId;
    printing::PrintHandOver& p = printing::PrintHandOver::Get();
    p.lngPrnTrnId = saved->spId;
    // The net must be read before Reset replaces doc_ with an empty document.
    p.strAmtInWords = printing::QnToWords(doc_.footer.net, 0);
    Reset();
    TxtDocPrefix->setFocus();
}

bool FrmPurPhrmI::ConfirmDelete()
{
    if (auto refused = CheckBatchesForDelete(doc_, keys_)) {
        ShowRefusal(*refused);
        return false;
    }
    return true;
}

// A refusal is handed back to the entry window and not shown here.
lib::Result<> FrmPurPhrmI::Remove()
{
    return DeletePurchase(doc_, keys_);
}

// Prints from the stored document, loaded again by id, since after Save-and-Print doc_ has already
// been emptied by Reset.
void FrmPurPhrmI::Print(std::int32_t spId)
{
    Step(QStringLiteral("Printing "), [&] {
        lib::AppState& s = App::state();
        std::optional<LoadedPurchase> printed = LoadPurchase(s.cnYear, spId, setup_.docId);
        // Leaves the step only: no stored document, no report, and the hand-over values stay
        // untouched.
        if (!printed)
            return;
        printing::PrintHandOver& h = printing::PrintHandOver::Get();
        h.lngPrnTrnId = spId;
        h.strAmtInWords = printing::QnToWords(printed->doc.footer.net, 0);
        // The type in the shared hand-over is borrowed for the report and put back after Open.
        // This relies on the modal mode: a report still reading the value later would find the old
        // type.
        const int savedDocId = h.intDocId;
        h.intDocId = setup_.docId;
        shell::FormRegistry::global().Open(shell::OpenRequest(QStringLiteral("RptPhrmBill"), shell::OpenMode::Modal)
                                               .caption(setup_.printCaption)
                                               .member("lngPartyId", printed->doc.header.partyId)
                                               .member("dtDocDate1", printed->doc.header.docDate)
                                               .member("dblBilAmt", printed->doc.footer.net));
        h.intDocId = savedDocId;
    });
}

// lngTrnId is 0 after Reset, so with no stored document on the window nothing happens.
void FrmPurPhrmI::cmdPrint_Click()
{
    if (lngTrnId > 0)
        Print(lngTrnId);
}

// Uses lngTemp, as SavePurchase has cleared lngTrnId by the time it returns.
void FrmPurPhrmI::CmdsavePrint_Click()
{
    SavePurchase();
    if (!blnSaveOk)
        return;   // refused: nothing printed, the document stays for correction
    Print(lngTemp);
}

// Adds no behaviour of its own; the setup passed to the frame makes the difference.
FrmPurPhrmDG::FrmPurPhrmDG(QWidget* parent)
    : FrmPurPhrmI(GodownLineSetup(kDocPurchase, "Purchase", "Do you want to add new purchase voucher?",
                                  "Purchase Voucher Report"),
                  parent)
{
}

} // namespace entries
