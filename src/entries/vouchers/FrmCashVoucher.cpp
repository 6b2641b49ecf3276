/*
 * Entry window for cash vouchers with a bank: the deposit, with a grid of note counts, and the
 * withdrawal, without one, both laid out from FormOf(type_). The voucher lives in v_: ShowHeader
 * and ShowNotes bring it to the screen, TakeBank and the grid write into it as the user works, and
 * ReadHeader collects the remaining boxes when saving. SaveVoucher then passes it through
 * CheckVoucher and the save function. FG, binding_ and lblTotal exist just where the form has
 * notes, and txtChq where it has a cheque number, so shared code tests for them before use.
 */
#include "entries/vouchers/FrmCashVoucher.h"

#include "entries/vouchers/FrmVoucher.h"
#include "entries/document/EntryWindow.h"
#include "entries/document/WindowSteps.h"
#include "lib/AppState.h"
#include "lib/LibDates.h"
#include "lib/LibErrors.h"
#include "lib/LibFun01.h"
#include "lib/QAUtil01.h"
#include "platform/db/Value.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "shell/EntryBoxes.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

namespace vouchers {

namespace {

using entries::docwin::Step;

QString CashAmt(double v)
{
    return lib::FmtAmt(v, 2);
}

} // namespace

// The order matters: Build creates the boxes and the grid that the later calls bind and connect.
FrmCashVoucher::FrmCashVoucher(VchType type, QWidget* parent) : VoucherEntryForm(type, parent)
{
    Build();
    BindGrid();
    ConnectEntry();
    ConnectHeader();
}

FrmCashVoucher::~FrmCashVoucher() = default;

// --- layout ---------------------------------------------------------------------------------

void FrmCashVoucher::Build()
{
    const VoucherForm& f = FormOf(type_);
    SetCaption(f.caption);
    QHBoxLayout* numberRow = BuildNumber();
    // Only the deposit steps along its series by buttons.
    for (QPushButton* b : {cmdUp, cmdDown})
        b->setVisible(f.notes);
    txtBnkCode = Box("txtBnkCode");
    txtBnkCode->setMaximumWidth(110);
    cmbBnkName = Combo("cmbBnkName", true);
    BuildBalance();
    BuildAmount();
    CboCost = Combo("CboCost", true);
    txtRmk = Box("txtRmk");
    txtRmk->setMaxLength(250);

    auto* top = new QGridLayout;
    top->addWidget(Label(QStringLiteral("Voucher No. :")), 0, 0);
    top->addLayout(numberRow, 0, 1);
    top->addWidget(Label(QStringLiteral("Date :")), 0, 2);
    top->addWidget(DTPDate, 0, 3);
    auto* bankRow = new QHBoxLayout;
    bankRow->addWidget(txtBnkCode);
    bankRow->addWidget(cmbBnkName, 1);
    top->addWidget(Label(f.headerCaption), 1, 0);
    top->addLayout(bankRow, 1, 1);
    top->addWidget(Label(QStringLiteral("Balance :")), 1, 2);
    top->addWidget(lblBalance, 1, 3);
    top->addWidget(Label(QStringLiteral("Amount :")), 2, 0);
    top->addWidget(txtAmt, 2, 1, Qt::AlignLeft);
    // Rows from here on depend on the form: with a cheque number the cost centre is in row 4 and
    // the narration in row 5, without it in rows 3 and 4.
    int row = 3;
    if (f.cheque) {
        txtChq = Box("txtChq");
        txtChq->setMaxLength(20);
        txtChq->setMaximumWidth(160);
        top->addWidget(Label(QStringLiteral("Check No. :")), row, 0);
        top->addWidget(txtChq, row, 1, Qt::AlignLeft);
        ++row;
    }
    top->addWidget(Label(QStringLiteral("Cost Center :")), row, 0);
    top->addWidget(CboCost, row, 1, Qt::AlignLeft);
    ++row;
    top->addWidget(Label(QStringLiteral("Narration :")), row, 0);
    top->addWidget(txtRmk, row, 1, 1, 3);
    top->setColumnStretch(1, 1);

    auto* all = new QVBoxLayout(this);
    all->addLayout(top);
    if (f.notes) {
        FG = new ui::FlexGrid(this);
        FG->setObjectName(QStringLiteral("FG"));
        FG->setMinimumHeight(200);
        // Enter inside the grid is handled by the KeyPress handler in BindGrid.
        FG->setProperty("Tag", QStringLiteral("NOENTER"));
        lblTotal = Label(QString());
        lblTotal->setObjectName(QStringLiteral("lblTotal"));
        lblTotal->setMinimumWidth(110);
        lblTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto* foot = new QHBoxLayout;
        foot->addStretch();
        foot->addWidget(Label(QStringLiteral("Total :")));
        foot->addWidget(lblTotal);
        all->addWidget(FG, 1);
        all->addLayout(foot);
    } else {
        // Without a grid to fill the height, the stretch keeps the header boxes together at the
        // top.
        all->addStretch();
    }
    all->addLayout(BuildButtons());
    resize(720, f.notes ? 520 : 300);
    // Enter walks the boxes as they are shown: the cheque number before the cost centre.
    ui::TabOrderAsLaidOut(this);
}

// Binds the grid to v_.notes, one row per denomination plus the coins. The binding edits those
// lines in place, but code that changes v_.notes itself has to call Show afterwards. Does nothing
// for a form without notes.
void FrmCashVoucher::BindGrid()
{
    if (!FG)
        return;
    using Col = ui::GridColumn<NoteLine, NoteCol, bool>;
    Col note = ui::ShownColumn<NoteLine, NoteCol, bool>(NoteCol::Note, QStringLiteral("Note Type"), 120, [](const NoteLine& n) {
        return n.Coins() ? QStringLiteral("Coins") : QString::number(n.note);
    });
    note.alignment = Qt::AlignRight | Qt::AlignVCenter;
    // The column to type in, with two meanings: a number of notes, or an amount of money on the
    // coins line. Typing 12.7 on a note line stores 12, while 12.75 on the coins line stays 12.75.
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
    // The serial number column and the three bound ones.
    FG->SetCols(4);
    FG->SetTextMatrix(0, 0, QStringLiteral("Sr."));
    FG->SetColWidth(0, 36);
    binding_ = std::make_unique<NoteBinding>(FG, v_.notes, std::vector<Col>{note, nos, amount});
    // The denominations are a fixed list, so there is no blank row for adding a line.
    binding_->SetEntryRow(false);
    binding_->Layout();
    binding_->Show();
    FG->SetColEditorName(binding_->GridCol(NoteCol::Nos), QStringLiteral("txtGrid"));
    // The move to the next row is queued so that it runs after the grid has finished with the
    // current edit. The line is captured by value because this call has ended by then. After the
    // last denomination the cell stays where it is.
    binding_->OnEdited([this](std::size_t line, NoteCol) {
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
        // The key is passed by reference: 0 means it has already been used up, and setting it to 0
        // below swallows it.
        if (key == 0)
            return;
        if (!entry_->Entering()) {
            key = 0;
            return;
        }
        // Empty when the current row holds no note line, so it is tested before it is used as an
        // index.
        const std::optional<std::size_t> line = binding_->LineAt(FG->Row());
        if (key == '.' && line && !v_.notes[*line].Coins())
            key = 0;
        // Enter goes down the counts, and from the last on past the grid.
        if (key == '\r') {
            // Cleared before the move, so the grid does not act on the same Enter again.
            key = 0;
            if (line && *line + 1 < v_.notes.size())
                FG->SetRowCol(binding_->GridRow(*line + 1), binding_->GridCol(NoteCol::Nos));
            else
                FG->FocusNextControl();
        }
    });
}

// Redraws the grid from v_.notes and then the total, so both come from the same lines. The
// withdrawal has no binding and returns at once.
void FrmCashVoucher::ShowNotes()
{
    if (!binding_)
        return;
    binding_->Show();
    ShowNoteTotal();
}

void FrmCashVoucher::ShowNoteTotal()
{
    if (lblTotal)
        lblTotal->setText(CashAmt(NotesTotal(v_.notes)));
}

// --- the entry frame ---------------------------------------------------------------------------

void FrmCashVoucher::ConnectEntry()
{
    const VoucherForm& f = FormOf(type_);
    entries::EntrySteps steps;
    // BeginVoucher does the part common to the voucher windows; the function passed to it adds
    // this window's. The notes are replaced before ShowNotes, which would otherwise draw those of
    // the previous voucher.
    steps.begun = [this](bool) {
        BeginVoucher([this] {
            if (FG)
                Step(QStringLiteral("Populating "), [&] { v_.notes = NoteLines(); });
            ShowHeader();
            ShowNotes();
        });
    };
    steps.editOpened = [this] {
        // The two flags both say whether the voucher is new and have to change together.
        blnNewVchr = false;
        st_.isNew = false;
        if (FG) {
            // Changes v_.notes in place, so the grid is drawn again afterwards.
            Step(QStringLiteral("Populating "), [&] { CompleteNotes(v_.notes); });
            ShowNotes();
        }
    };
    entries::EntryTexts texts = VoucherEntryTexts();
    texts.emptyTitle = QStringLiteral("Search ") + f.caption;
    ConnectEntrySteps(std::move(steps), texts);
}

// The three validations let an empty box pass. A filled one must match an entry, else a box is
// shown and the result is false.
void FrmCashVoucher::ConnectHeader()
{
    ConnectNumber();
    shell::ValidateOnLeave(txtBnkCode, [this] { return BankCode_Validate(); });
    shell::ValidateOnLeave(cmbBnkName, [this] { return BankName_Validate(); });
    shell::ValidateOnLeave(CboCost, [this] { return Cost_Validate(); });
}

void FrmCashVoucher::FillVoucherLists()
{
    Step(QStringLiteral("Populating "), [&] {
        FillCostCentres();
        // This company's banks only, in both forms.
        FillBanks(cmbBnkName);
    });
}

// Brings the window back to browsing with an empty document. The document and notes are emptied
// first, then the boxes that show them, and last the defaults for the next voucher.
void FrmCashVoucher::ResetVoucher()
{
    EmptyDocument();
    if (FG) {
        Step(QStringLiteral("Populating "), [&] { v_.notes = NoteLines(); });
        // An open cell editor is dropped before the redraw, so its text cannot land in the fresh
        // lines.
        FG->CancelEdit();
        binding_->Show();
        // Left blank rather than showing a zero total while no voucher is open.
        lblTotal->clear();
    }
    entry_->BrowseMode();
    DTPDate->setDate(lib::GetDefWorkDt());
    lblBalance->clear();
    lngFile1Id = 0;
    blnNewVchr = false;
    // The window has a cost centre box only, hence the null first argument.
    Step(QStringLiteral("Set Default "), [&] { entries::ProposeCostGdn(nullptr, CboCost); });
    ShowLatestPrefix();
}

// --- header -------------------------------------------------------------------------------------

void FrmCashVoucher::ReadHeader()
{
    ReadNumberHeader();
    VoucherHeader& h = v_.h;
    h.amount = lib::RoundAmt(db::Val(txtAmt->text()), 2);
    if (txtChq)
        h.chqNo = txtChq->text();
    // Comes last because it works on the voucher as a whole, with the amount and cheque number
    // already in place.
    SetCashLine(v_);
}

void FrmCashVoucher::ShowHeader()
{
    ShowNumber();
    const VoucherHeader& h = v_.h;
    txtBnkCode->setText(h.code);
    cmbBnkName->setEditText(h.name);
    // An amount of 0 shows as an empty box, ready for typing.
    txtAmt->setText(h.amount > 0 ? CashAmt(h.amount) : QString());
    txtRmk->setText(h.rmk);
    if (txtChq)
        txtChq->setText(h.chqNo);
    // Without a cost centre in the voucher the box keeps what it has, such as the default proposed
    // by ResetVoucher.
    if (h.costId > 0)
        lib::SelCboItem(CboCost, h.costId, QString());
}

// Puts a bank into the header and the boxes together, so the code, name and balance on screen
// belong to the account that will be saved. An id of 0 clears them all without reading the master.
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
    // The balance is taken at the date now in the date box.
    lblBalance->setText(actId > 0 ? BalanceText(actId, DTPDate->date(), 1) : QString());
}

bool FrmCashVoucher::TakeFoundBank(bool byCode, const QString& text)
{
    bool ok = true;
    Step(QStringLiteral("Validating "), [&] {
        const std::int32_t id = byCode ? BankByCode(text) : BankByName(text);
        // With no match TakeBank is not called, so the header keeps the bank it had. The return
        // below leaves the lambda only; the result travels out through ok.
        if (id <= 0) {
            NoBankBox(byCode);
            ok = false;
            return;
        }
        TakeBank(id);
    });
    return ok;
}

bool FrmCashVoucher::BankCode_Validate()
{
    const QString code = txtBnkCode->text();
    // An empty code leaves the chosen bank as it is. Emptying the name box is what clears it, in
    // BankName_Validate.
    if (code.trimmed().isEmpty())
        return true;
    return TakeFoundBank(true, code);
}

bool FrmCashVoucher::BankName_Validate()
{
    const QString name = cmbBnkName->currentText();
    if (name.trimmed().isEmpty()) {
        // Clears the account along with the name, so that the header does not keep a bank the
        // screen no longer shows.
        TakeBank(0);
        return true;
    }
    return TakeFoundBank(false, name);
}

bool FrmCashVoucher::Cost_Validate()
{
    const QString name = CboCost->currentText();
    if (name.trimmed().isEmpty())
        return true;
    // Matches the whole name without regard to case, so typing "main" finds "Main". Text that
    // matches only the start of a name is refused.
    const int i = CboCost->findText(name.trimmed(), Qt::MatchFixedString);
    if (i < 0) {
        ui::MsgBox(QStringLiteral("Cost Name not found in the master."), ui::vbExclamation, kValidationMessage);
        return false;
    }
    // Moves the box onto the found entry, so its current item agrees with the typed text.
    CboCost->setCurrentIndex(i);
    return true;
}

// --- showing ------------------------------------------------------------------------------------

bool FrmCashVoucher::ShowVoucher()
{
    // Loading comes first, since the steps below show what is then in v_. When it fails, the
    // window is left as it is.
    if (!LoadShown())
        return false;
    // Held across the showing steps and put back after them, so the window still points at the
    // loaded voucher whatever those steps do to the field.
    const std::int32_t id = lngFile1Id;
    ShowHeader();
    // The balance is worked out for the voucher's own date, not for the one the window had before.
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
    // Cleared first, so that after a refusal SavePrint finds it false and prints nothing.
    blnVchrSaved = false;
    // Before ReadHeader, so that the header picks up the date as fitted.
    FitDate();
    ReadHeader();
    // The checks come before the save, and a refusal leaves the typed voucher on screen for
    // correction.
    const lib::Result<> checked = CheckVoucher(v_);
    if (!checked) {
        lib::ShowRefusal(this, checked.refusal());
        return;
    }
    // The qualified name is needed: inside this method a plain SaveVoucher would find the member
    // itself.
    const lib::Result<SavedVoucher> saved = vouchers::SaveVoucher(v_, st_);
    if (!saved) {
        lib::ShowRefusal(this, saved.refusal());
        return;
    }
    Saved(saved.value());
}

// SaveVoucher returns nothing, so blnVchrSaved is how its success is known here.
void FrmCashVoucher::SavePrint()
{
    SaveVoucher();
    // The withdrawal saves only.
    if (blnVchrSaved && FormOf(type_).notes)
        Print();
}

// Reads the box and not v_.h.amount, which lags behind the typing until ReadHeader runs.
double FrmCashVoucher::ShownAmount() const
{
    return db::Val(txtAmt->text());
}

} // namespace vouchers
