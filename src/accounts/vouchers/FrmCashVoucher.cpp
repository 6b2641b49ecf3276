/*
 * Enters, shows, saves and prints bank vouchers in one window class whose form record decides the
 * layout: the deposit has a grid of notes and coins, the withdrawal has none. The voucher being
 * worked on lives in v_ and its saved state in st_; the widgets are copied to and from them. An
 * EntryWindow runs the modes and buttons and calls back through the steps given to it. Bank
 * details enter v_ when a bank box is validated, while the remaining header fields are read at
 * save. Form_Load must run once after construction to fill the lists.
 */
#include "accounts/vouchers/FrmCashVoucher.h"

#include "accounts/vouchers/FrmVoucher.h"
#include "entries/document/EntryWindow.h"
#include "entries/document/WindowSteps.h"
#include "lib/AppState.h"
#include "lib/LibDates.h"
#include "lib/LibErrors.h"
#include "lib/LibFormState.h"
#include "lib/LibFun01.h"
#include "lib/QAUtil01.h"
#include "platform/db/Value.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"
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
#include <QRegularExpressionValidator>
#include <QVBoxLayout>
#include <cmath>

namespace vouchers {

namespace {

using entries::docwin::Step;

QString CashAmt(double v)
{
    return lib::FmtAmt(v, 2);
}

// Built at the first call and kept for the life of the program, so the returned reference stays
// valid.
const lib::GroupTypes& BankTypes()
{
    static const lib::GroupTypes t = lib::GroupTypes::In({QStringLiteral("BANK")});
    return t;
}

// A bank's code may also name the cash account: the same look-up as the other vouchers' banks.
const lib::GroupTypes& BankCodeTypes()
{
    static const lib::GroupTypes t = lib::GroupTypes::In({QStringLiteral("CASH"), QStringLiteral("BANK")});
    return t;
}

} // namespace

// The order matters: Build creates the widgets the other three connect, and the form type must be
// known before it, since it decides which widgets exist.
FrmCashVoucher::FrmCashVoucher(VchType type, QWidget* parent) : ui::Form(parent), type_(type)
{
    v_.type = type;
    setObjectName(QString::fromLatin1(FormOf(type).formName));
    Build();
    BindGrid();
    ConnectEntry();
    ConnectHeader();
}

FrmCashVoucher::~FrmCashVoucher() = default;

// --- layout ---------------------------------------------------------------------------------

void FrmCashVoucher::Build()
{
    // The form record steers the layout: notes brings the grid, its total and the step buttons,
    // and cheque brings txtChq. A widget that is left out stays null, which is why later code
    // tests FG, lblTotal and txtChq before use.
    const VoucherForm& f = FormOf(type_);
    SetCaption(f.caption);
    auto label = [this](const QString& text) { return new QLabel(text, this); };
    auto box = [this](const char* name) {
        auto* b = new QLineEdit(this);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    auto combo = [this](const char* name) {
        auto* c = new QComboBox(this);
        c->setObjectName(QString::fromLatin1(name));
        // The user may type a name, but NoInsert keeps typed text out of the list. The text is
        // matched to a real entry when the box is validated.
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
        c->setMinimumContentsLength(18);
        return c;
    };
    txtDocNo0 = box("txtDocNo(0)");
    txtDocNo1 = box("txtDocNo(1)");
    for (QLineEdit* b : {txtDocNo0, txtDocNo1})
        b->setMaxLength(20);
    txtDocNo0->setMaximumWidth(70);
    txtDocNo1->setMaximumWidth(110);
    // Digits only, but with no upper limit; the largest number is checked when the box is left.
    txtDocNo1->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), txtDocNo1));
    cmdUp = new QPushButton(QString(QChar(0x25B2)), this);
    cmdDown = new QPushButton(QString(QChar(0x25BC)), this);
    cmdUp->setObjectName(QStringLiteral("cmdUp"));
    cmdDown->setObjectName(QStringLiteral("cmdDown"));
    // Without a focus policy, a click on an arrow leaves the focus in the box where the user was.
    for (QPushButton* b : {cmdUp, cmdDown}) {
        b->setFixedWidth(28);
        b->setFocusPolicy(Qt::NoFocus);
        // Only the deposit steps along its series by buttons.
        b->setVisible(f.notes);
    }
    DTPDate = new QDateEdit(this);
    DTPDate->setObjectName(QStringLiteral("DTPDate"));
    DTPDate->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    DTPDate->setCalendarPopup(true);
    txtBnkCode = box("txtBnkCode");
    txtBnkCode->setMaximumWidth(110);
    cmbBnkName = combo("cmbBnkName");
    lblBalance = label(QString());
    lblBalance->setObjectName(QStringLiteral("lblBalance"));
    lblBalance->setMinimumWidth(130);
    txtAmt = box("txtAmt");
    txtAmt->setMaximumWidth(130);
    txtAmt->setAlignment(Qt::AlignRight);
    // No minus sign can be typed, so a direction is never given by the sign of the amount.
    txtAmt->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), txtAmt));
    CboCost = combo("CboCost");
    txtRmk = box("txtRmk");
    txtRmk->setMaxLength(250);

    auto* top = new QGridLayout;
    auto* numberRow = new QHBoxLayout;
    numberRow->addWidget(txtDocNo0);
    numberRow->addWidget(txtDocNo1);
    numberRow->addWidget(cmdUp);
    numberRow->addWidget(cmdDown);
    numberRow->addStretch();
    top->addWidget(label(QStringLiteral("Voucher No. :")), 0, 0);
    top->addLayout(numberRow, 0, 1);
    top->addWidget(label(QStringLiteral("Date :")), 0, 2);
    top->addWidget(DTPDate, 0, 3);
    auto* bankRow = new QHBoxLayout;
    bankRow->addWidget(txtBnkCode);
    bankRow->addWidget(cmbBnkName, 1);
    top->addWidget(label(f.headerCaption), 1, 0);
    top->addLayout(bankRow, 1, 1);
    top->addWidget(label(QStringLiteral("Balance :")), 1, 2);
    top->addWidget(lblBalance, 1, 3);
    top->addWidget(label(QStringLiteral("Amount :")), 2, 0);
    top->addWidget(txtAmt, 2, 1, Qt::AlignLeft);
    // The rows from here on depend on the form: Cost Center is row 3 without a cheque number and
    // row 4 with one, and Narration follows it.
    int row = 3;
    if (f.cheque) {
        txtChq = box("txtChq");
        txtChq->setMaxLength(20);
        txtChq->setMaximumWidth(160);
        top->addWidget(label(QStringLiteral("Check No. :")), row, 0);
        top->addWidget(txtChq, row, 1, Qt::AlignLeft);
        ++row;
    }
    top->addWidget(label(QStringLiteral("Cost Center :")), row, 0);
    top->addWidget(CboCost, row, 1, Qt::AlignLeft);
    ++row;
    top->addWidget(label(QStringLiteral("Narration :")), row, 0);
    top->addWidget(txtRmk, row, 1, 1, 3);
    top->setColumnStretch(1, 1);

    auto* all = new QVBoxLayout(this);
    all->addLayout(top);
    if (f.notes) {
        FG = new ui::FlexGrid(this);
        FG->setObjectName(QStringLiteral("FG"));
        FG->setMinimumHeight(200);
        FG->setProperty("Tag", QStringLiteral("NOENTER"));
        lblTotal = label(QString());
        lblTotal->setObjectName(QStringLiteral("lblTotal"));
        lblTotal->setMinimumWidth(110);
        lblTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto* foot = new QHBoxLayout;
        foot->addStretch();
        foot->addWidget(label(QStringLiteral("Total :")));
        foot->addWidget(lblTotal);
        all->addWidget(FG, 1);
        all->addLayout(foot);
    } else {
        all->addStretch();
    }
    // The position in this array is the button's index in cmdVchr, which the rest of the class
    // uses as bare numbers: 1 is Edit, 4 Print, 6 Save. A change of order here must be carried
    // through ConnectEntry and ShowVoucher.
    const char* captions[9] = {"&New", "&Edit", "&Delete", "Sea&rch", "&Print", "S&ave && Print", "&Save", "&Cancel", "C&lose"};
    auto* buttons = new QHBoxLayout;
    for (int i = 0; i < 9; ++i) {
        cmdVchr[i] = new QPushButton(QString::fromLatin1(captions[i]), this);
        cmdVchr[i]->setObjectName(QStringLiteral("cmdVchr(%1)").arg(i));
        buttons->addWidget(cmdVchr[i]);
    }
    all->addLayout(buttons);
    resize(720, f.notes ? 520 : 300);
}

void FrmCashVoucher::BindGrid()
{
    // A form without notes leaves binding_ empty, and ShowNotes tests for that.
    if (!FG)
        return;
    using Col = ui::GridColumn<NoteLine, NoteCol, bool>;
    Col note = ui::ShownColumn<NoteLine, NoteCol, bool>(NoteCol::Note, QStringLiteral("Note Type"), 120, [](const NoteLine& n) {
        return n.Coins() ? QStringLiteral("Coins") : QString::number(n.note);
    });
    note.alignment = Qt::AlignRight | Qt::AlignVCenter;
    // One field holds two kinds of value. For a note it is a count, so a typed 7.9 becomes 7; for
    // the coins line it is money, so 7.9 stays 7.9 and is shown through CashAmt. Coins of zero
    // show as a plain 0.
    Col nos{NoteCol::Nos, QStringLiteral("No.s /Rs. for Coins"), 170, ui::ColKind::Number,
            [](const NoteLine& n) { return n.Coins() && n.nos != 0 ? CashAmt(n.nos) : QString::number(n.nos); },
            [](NoteLine& n, const QString& t) {
                // A count of notes is whole; the coins are an amount in paise.
                n.nos = n.Coins() ? lib::RoundAmt(db::Val(t), 2) : std::floor(db::Val(t));
            },
            Qt::AlignRight | Qt::AlignVCenter};
    Col amount = ui::ShownColumn<NoteLine, NoteCol, bool>(NoteCol::Amount, QStringLiteral("Amount"), 200,
                                                          [](const NoteLine& n) { return CashAmt(n.Amount()); });
    amount.alignment = Qt::AlignRight | Qt::AlignVCenter;
    FG->SetRows(2);
    FG->SetFixedRows(1);
    FG->SetFixedCols(1);
    // One fixed column for the serial number and the three bound columns.
    FG->SetCols(4);
    FG->SetTextMatrix(0, 0, QStringLiteral("Sr."));
    FG->SetColWidth(0, 36);
    binding_ = std::make_unique<NoteBinding>(FG, v_.notes, std::vector<Col>{note, nos, amount});
    binding_->SetEntryRow(false);
    binding_->Layout();
    binding_->Show();
    FG->SetColEditorName(binding_->GridCol(NoteCol::Nos), QStringLiteral("txtGrid"));
    // An accepted edit changes the total at once, but the cursor moves later.
    binding_->OnEdited([this](std::size_t line, NoteCol) {
        // The move is queued so that the grid finishes the running edit before its current cell
        // changes. The line count is tested when the move runs, and after the last line the cursor
        // stays where it is.
        ShowNoteTotal();
        // On to the next denomination.
        QMetaObject::invokeMethod(this, [this, line] {
            if (line + 1 < v_.notes.size())
                FG->SetRowCol(binding_->GridRow(line + 1), binding_->GridCol(NoteCol::Nos));
        }, Qt::QueuedConnection);
    });
    // The counts are typed only while a voucher is entered: whole numbers of notes, the coins'
    // amount with its paise.
    connect(FG, &ui::FlexGrid::KeyPress, this, [this](int& key) {
        // The key comes by reference, and setting it to 0 discards it; a key that is already 0
        // needs no further test.
        if (key == 0)
            return;
        if (!entry_->Entering()) {
            key = 0;
            return;
        }
        // The full stop is refused on note lines only, since the coins line takes an amount with
        // decimals.
        const std::optional<std::size_t> line = binding_->LineAt(FG->Row());
        if (key == '.' && line && !v_.notes[*line].Coins())
            key = 0;
    });
}

// To be called whenever v_.notes has been replaced, so that grid and total follow the new lines.
void FrmCashVoucher::ShowNotes()
{
    if (!binding_)
        return;
    binding_->Show();
    ShowNoteTotal();
}

// The total is added up from the lines each time and kept nowhere, so it can't drift from them.
void FrmCashVoucher::ShowNoteTotal()
{
    if (lblTotal)
        lblTotal->setText(CashAmt(NotesTotal(v_.notes)));
}

// --- the entry frame ---------------------------------------------------------------------------

void FrmCashVoucher::ConnectEntry()
{
    // The steps are the window's side of the entry frame: what to do when it resets, shows,
    // begins, edits, deletes or searches. They capture this and work on v_, st_ and lngFile1Id.
    const VoucherForm& f = FormOf(type_);
    entries::EntrySteps steps;
    steps.reset = [this] { ResetVoucher(); };
    // ShowVoucher takes its id from lngFile1Id, so that is set first.
    steps.show = [this](std::int32_t id) {
        lngFile1Id = id;
        return ShowVoucher();
    };
    steps.begun = [this](bool) {
        // Prefix and number are saved before v_ is replaced, because ShowHeader writes the empty
        // voucher over both boxes. They are put back after it, so the new voucher keeps the number
        // already on screen.
        const QString pref = txtDocNo0->text();
        const std::int32_t no = std::int32_t(db::Val(txtDocNo1->text()));
        v_ = Voucher{};
        v_.type = type_;
        st_ = VoucherState{};
        if (FG)
            Step(QStringLiteral("Populating "), [&] { v_.notes = NoteLines(); });
        ShowHeader();
        ShowNotes();
        txtDocNo0->setText(pref);
        txtDocNo1->setText(QString::number(no));
        lblBalance->clear();
        // ShowHeader leaves the cost box alone when the voucher has no cost center, so the first
        // entry is chosen here.
        if (CboCost->count() > 0)
            CboCost->setCurrentIndex(0);
        blnNewVchr = true;
    };
    steps.editOpened = [this] {
        // The window's flag and the voucher's state change together, so that the save treats the
        // voucher as an existing one.
        blnNewVchr = false;
        st_.isNew = false;
        if (FG) {
            Step(QStringLiteral("Populating "), [&] { CompleteNotes(v_.notes); });
            ShowNotes();
        }
    };
    steps.remove = [this] { return DeleteVoucher(v_, st_); };
    steps.pick = [this](int) {
        // The voucher search hands its pick back through lngFile1Id.
        shell::OpenRequest request(QStringLiteral("frmSearchVchrWP"), shell::OpenMode::Modal);
        request.member("intDocId", FormOf(type_).docId);
        // The window opens modal, so lngFile1Id holds the pick by the time it is returned.
        shell::FormRegistry::global().Open(request);
        return lngFile1Id;
    };
    // The buttons are passed in the frame's order, not in that of cmdVchr: New, Edit, Delete,
    // Print, Save, Cancel, Search, Save and Print, Close. A swapped index would give a button
    // another one's role.
    entry_ = new entries::EntryWindow(this,
                                      {txtDocNo0, txtDocNo1, cmdUp, cmdDown, cmdVchr[0], cmdVchr[1], cmdVchr[2], cmdVchr[4],
                                       cmdVchr[6], cmdVchr[7], cmdVchr[3], cmdVchr[5], cmdVchr[8], DTPDate},
                                      std::move(steps), lngFile1Id);
    entries::EntryTexts texts = VoucherEntryTexts();
    texts.emptyTitle = QStringLiteral("Search ") + f.caption;
    entry_->SetDocument(f.docId, texts);
    entry_->SetSeries(entries::DocSeriesTable::File1());
    entry_->Connect(cmdVchr[6], [this] { SaveVoucher(); });
    entry_->Connect(cmdVchr[5], [this] { SavePrint(); });
    entry_->Connect(cmdVchr[4], [this] { Print(); });
}

void FrmCashVoucher::ConnectHeader()
{
    // txtChq is null in a form without a cheque number, hence the test.
    for (QWidget* w : std::initializer_list<QWidget*>{txtDocNo0, txtBnkCode, cmbBnkName, txtRmk, txtChq, CboCost})
        if (w)
            shell::RefuseApostrophe(w);
    shell::ValidateOnLeave(txtDocNo0, [this] {
        entry_->PrefixEntered();
        return true;
    });
    shell::ValidateOnLeave(txtDocNo1, [this] {
        // The number is stored in 32 bits, whose largest value this is. The test is made on the
        // double, before any conversion: 2147483648 is refused, 2147483647 passes.
        if (db::Val(txtDocNo1->text()) > 2147483647.0) {
            ui::MsgBox(QStringLiteral("The voucher number can not be above 2147483647."), ui::vbExclamation,
                       kValidationMessage);
            return false;
        }
        // Handling the number can change the entry mode, so blnNewVchr is read from the mode
        // afterwards.
        const bool ok = entry_->NumberEntered();
        blnNewVchr = entry_->Mode() == entries::EntryMode::New;
        return ok;
    });
    // The date is never refused: it is replaced by what FitDtInYear makes of it for the current
    // year.
    shell::ValidateOnLeave(DTPDate, [this] {
        const lib::AppState& s = App::state();
        DTPDate->setDate(lib::FitDtInYear(s.dtYrFrDt, s.dtYrToDt, DTPDate->date()));
        return true;
    });
    shell::ValidateOnLeave(txtBnkCode, [this] { return BankCode_Validate(); });
    shell::ValidateOnLeave(cmbBnkName, [this] { return BankName_Validate(); });
    shell::ValidateOnLeave(CboCost, [this] { return Cost_Validate(); });
    // An empty box stays empty instead of turning into a formatted zero.
    shell::ValidateOnLeave(txtAmt, [this] {
        if (!txtAmt->text().isEmpty())
            txtAmt->setText(CashAmt(db::Val(txtAmt->text())));
        return true;
    });
}

void FrmCashVoucher::Form_Load()
{
    // Guards against a second load, which would clear a voucher in progress.
    if (loaded_)
        return;
    loaded_ = true;
    // The lists come first because the reset selects the first cost center. ShowCalled comes last,
    // so a voucher it shows is not wiped by the clearing.
    FillVoucherLists();
    ClearVoucher();
    entry_->ShowCalled();
}

void FrmCashVoucher::FillVoucherLists()
{
    Step(QStringLiteral("Populating "), [&] {
        lib::AppState& s = App::state();
        CboCost->clear();
        for (auto rs = s.cnMaster.OpenRecordset(QStringLiteral("Select CostId, CostName from CostMst where NewId = ? "
                                                                "Order by CostName"),
                                                {s.intNewId});
             !rs.EOF_(); rs.MoveNext())
            CboCost->addItem(rs[1].toString(), int(rs[0].toInt()));
        // This company's banks only, in both forms.
        cmbBnkName->clear();
        // The account id rides along as the item's data; the validation looks the name up again in
        // the master for the same company and account type.
        for (const lib::AccountItem& a : lib::AccountList(s.cnMaster, s.intNewId, BankTypes()))
            cmbBnkName->addItem(a.name, a.actId);
    });
}

// Clears the controls and then resets the voucher, in that order, so the defaults set by
// ResetVoucher remain on screen.
void FrmCashVoucher::ClearVoucher()
{
    lib::ClearLockForm(this);
    lib::ClearForm(this);
    ResetVoucher();
}

// Returns to browsing with no voucher: fresh v_ and st_, today's date, id 0 and the latest prefix.
// It serves both as the frame's reset step and as the last part of ClearVoucher.
void FrmCashVoucher::ResetVoucher()
{
    v_ = Voucher{};
    // The assignment above puts the type back to its default, so it has to be set again before v_
    // is used.
    v_.type = type_;
    st_ = VoucherState{};
    if (FG) {
        Step(QStringLiteral("Populating "), [&] { v_.notes = NoteLines(); });
        // An open cell editor belongs to the old lines and is dropped before the new ones are
        // shown.
        FG->CancelEdit();
        binding_->Show();
        lblTotal->clear();
    }
    entry_->BrowseMode();
    DTPDate->setDate(QDate::currentDate());
    lblBalance->clear();
    lngFile1Id = 0;
    blnNewVchr = false;
    if (CboCost->count() > 0)
        CboCost->setCurrentIndex(0);
    Step(QStringLiteral("Set Default "), [&] { txtDocNo0->setText(LatestPrefix(type_)); });
}

// --- header -------------------------------------------------------------------------------------

void FrmCashVoucher::ReadHeader()
{
    // Copies the boxes into the voucher before checking and saving. The bank is not read here, as
    // TakeBank has already put its id, group, code and name in the header.
    VoucherHeader& h = v_.h;
    h.docPref = txtDocNo0->text();
    h.docNo = std::int32_t(db::Val(txtDocNo1->text()));
    h.docDate = DTPDate->date();
    h.rmk = txtRmk->text();
    h.costId = entries::docwin::ItemData(CboCost);
    h.amount = lib::RoundAmt(db::Val(txtAmt->text()), 2);
    if (txtChq)
        h.chqNo = txtChq->text();
    // Comes last, when the amount and the other header fields it may draw on are in place.
    SetCashLine(v_);
}

void FrmCashVoucher::ShowHeader()
{
    const VoucherHeader& h = v_.h;
    txtDocNo0->setText(h.docPref);
    // Number 0 and amount 0 stand for not entered and show as empty boxes; an invalid date leaves
    // the date control unchanged.
    txtDocNo1->setText(h.docNo > 0 ? QString::number(h.docNo) : QString());
    if (h.docDate.isValid())
        DTPDate->setDate(h.docDate);
    txtBnkCode->setText(h.code);
    cmbBnkName->setEditText(h.name);
    txtAmt->setText(h.amount > 0 ? CashAmt(h.amount) : QString());
    txtRmk->setText(h.rmk);
    if (txtChq)
        txtChq->setText(h.chqNo);
    if (h.costId > 0)
        lib::SelCboItem(CboCost, h.costId, QString());
}

// Makes an account the voucher's bank and brings code, name and balance into line, whichever box
// it came from. Id 0 clears all of them.
void FrmCashVoucher::TakeBank(std::int32_t actId)
{
    lib::AppState& s = App::state();
    VoucherHeader& h = v_.h;
    h.actId = actId;
    h.grpId = actId > 0 ? lib::AccountGroup(s.cnMaster, actId) : 0;
    h.code = actId > 0 ? lib::AccountCode(s.cnMaster, actId) : QString();
    h.name = actId > 0 ? lib::AccountName(s.cnMaster, actId) : QString();
    txtBnkCode->setText(h.code);
    cmbBnkName->setEditText(h.name);
    lblBalance->setText(actId > 0 ? BalanceText(actId, DTPDate->date(), 1) : QString());
}

// An empty code passes and leaves the bank as it is; it is an empty name, in BankName_Validate,
// that clears the bank.
bool FrmCashVoucher::BankCode_Validate()
{
    const QString code = txtBnkCode->text();
    if (code.trimmed().isEmpty())
        return true;
    // A return inside the lambda leaves only the lambda, so the verdict is carried out in ok.
    bool ok = true;
    Step(QStringLiteral("Validating "), [&] {
        lib::AppState& s = App::state();
        const std::int32_t id = lib::AccountByCode(s.cnMaster, s.intNewId, code, BankCodeTypes());
        if (id <= 0) {
            ui::MsgBox(QStringLiteral("There is no Account with this code!"), ui::vbExclamation, kValidationMessageLower);
            ok = false;
            return;
        }
        TakeBank(id);
    });
    return ok;
}

bool FrmCashVoucher::BankName_Validate()
{
    const QString name = cmbBnkName->currentText();
    if (name.trimmed().isEmpty()) {
        // Removing the name removes the bank, so no old account id stays in the header behind an
        // empty box.
        TakeBank(0);
        return true;
    }
    bool ok = true;
    Step(QStringLiteral("Validating "), [&] {
        lib::AppState& s = App::state();
        const std::int32_t id = lib::AccountByName(s.cnMaster, s.intNewId, name, BankTypes());
        if (id <= 0) {
            ui::MsgBox(QStringLiteral("There is no Account with this name!"), ui::vbExclamation, kValidationMessageLower);
            ok = false;
            return;
        }
        TakeBank(id);
    });
    return ok;
}

bool FrmCashVoucher::Cost_Validate()
{
    const QString name = CboCost->currentText();
    if (name.trimmed().isEmpty())
        return true;
    // MatchFixedString ignores case but needs the whole name: " main " finds "Main", while "mai"
    // does not.
    const int i = CboCost->findText(name.trimmed(), Qt::MatchFixedString);
    if (i < 0) {
        ui::MsgBox(QStringLiteral("Cost Name not found in the master."), ui::vbExclamation, kValidationMessage);
        return false;
    }
    // Typing alone does not move the current index, so it is set here for ReadHeader to take the
    // cost id from the matched item.
    CboCost->setCurrentIndex(i);
    return true;
}

// --- showing ------------------------------------------------------------------------------------

bool FrmCashVoucher::ShowVoucher()
{
    // Loads into a local first, so v_ and st_ are replaced only once the voucher has been found.
    std::optional<LoadedVoucher> loaded;
    Step(QStringLiteral("Show Voucher "), [&] { loaded = LoadVoucher(type_, lngFile1Id); });
    if (!loaded) {
        ClearVoucher();
        // With no voucher on screen there is nothing to edit, delete or print.
        for (int i : {1, 2, 4})
            cmdVchr[i]->setEnabled(false);
        return false;
    }
    // The id is held over the display steps and then written back as both the current voucher and
    // the one to print.
    const std::int32_t id = lngFile1Id;
    v_ = loaded->voucher;
    st_ = loaded->state;
    ShowHeader();
    Step(QStringLiteral("Show Voucher "), [&] { lblBalance->setText(BalanceText(v_.h.actId, v_.h.docDate, 1)); });
    ShowNotes();
    lngFile1Id = id;
    lngPrnTrnId = id;
    blnNewVchr = false;
    if (FG)
        entry_->DocumentShown({FG});
    else
        entry_->DocumentShown();
    return true;
}

// --- save and print -------------------------------------------------------------------------------

void FrmCashVoucher::SaveVoucher()
{
    // Lowered before anything can fail, so SavePrint does not print after a refused save.
    blnVchrSaved = false;
    const lib::AppState& s = App::state();
    // Fitted once more, so the date that is saved has passed through the year's limits however
    // Save was reached.
    DTPDate->setDate(lib::FitDtInYear(s.dtYrFrDt, s.dtYrToDt, DTPDate->date()));
    ReadHeader();
    const lib::Result<> checked = CheckVoucher(v_);
    if (!checked) {
        lib::ShowRefusal(this, checked.refusal());
        return;
    }
    // The namespace is needed because the member of the same name hides the free function.
    const lib::Result<SavedVoucher> saved = vouchers::SaveVoucher(v_, st_);
    if (!saved) {
        lib::ShowRefusal(this, saved.refusal());
        return;
    }
    blnVchrSaved = true;
    // Id and words are taken from the result before ClearVoucher empties the window, so SavePrint
    // can still print the saved voucher.
    lngPrnTrnId = saved->file1Id;
    strAmtInWords = saved->amountInWords;
    ui::MsgBox(FormOf(type_).savedText, ui::vbInformation, QString());
    lngFile1Id = 0;
    entry_->Series().Close();
    ClearVoucher();
    // A disabled box cannot take the focus, so the next entry starts there only when it is open.
    if (txtDocNo0->isEnabled())
        txtDocNo0->setFocus();
}

void FrmCashVoucher::SavePrint()
{
    SaveVoucher();
    // The withdrawal saves only.
    if (blnVchrSaved && FormOf(type_).notes)
        Print();
}

void FrmCashVoucher::Print()
{
    // Right after a save the amount box is already empty, so the words kept by SaveVoucher are
    // used. For a voucher that is merely on screen they are made from the box.
    if (!blnVchrSaved)
        strAmtInWords = AmountInWords(db::Val(txtAmt->text()));
    shell::OpenRequest request(QStringLiteral("RptVoucherWP"), shell::OpenMode::Modal);
    request.member("intDocId", FormOf(type_).docId)
        .member("lngPrnTrnId", lngPrnTrnId)
        .member("strAmtInWords", strAmtInWords);
    shell::FormRegistry::global().Open(request);
    // The words of a save serve one print; the next one reads the amount box again.
    blnVchrSaved = false;
}

void FrmCashVoucher::keyPressEvent(QKeyEvent* e)
{
    // Keys the entry frame does not use go on to the form's own handling.
    if (!entry_->FunctionKey(e->key()))
        ui::Form::keyPressEvent(e);
}

} // namespace vouchers
