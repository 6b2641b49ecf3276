/*
 * Builds and runs an account voucher entry window whose fields and grid columns follow
 * FormOf(type_), with extra controls for journals and receipts. The controls, the grid and the
 * save steps share one document, v_: the validators and grid rules change it, and the Show methods
 * paint it back. The grid works on v_.lines through binding_, so a change made directly to the
 * lines needs ShowLines afterwards. Saving reads the header, checks the document, plans and
 * gathers the bill-wise rows, then hands document and rows to the free SaveVoucher. A voucher
 * linked to another document opens with blnBillEdit set, which narrows grid entry to the amounts.
 */
#include "entries/vouchers/FrmVoucher.h"

#include "entries/vouchers/VoucherSave.h"
#include "entries/document/EntryWindow.h"
#include "entries/document/GridRowCheck.h"
#include "entries/document/LineRange.h"
#include "entries/document/WindowSteps.h"
#include "lib/AppState.h"
#include "lib/LibDates.h"
#include "lib/LibErrors.h"
#include "lib/LibFun01.h"
#include "lib/QAUtil01.h"
#include "platform/db/Value.h"
#include "platform/ui/ComboList.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Tag.h"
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

namespace vouchers {

namespace {

using entries::docwin::Step;

const QString kNoCost = QStringLiteral("Plesae check whether you have selected the cost center? If not then please select "
                                       "the cost center then proceed.");

// Amounts go to the screen with two decimals. Callers that want an empty cell or box for zero test
// the value before calling.
QString Amt(double v)
{
    return lib::FmtAmt(v, 2);
}

} // namespace

// Texts and switches handed to the entry frame by ConnectEntrySteps. The function sits outside the
// anonymous namespace, so it can be linked from other sources as well.
entries::EntryTexts VoucherEntryTexts()
{
    entries::EntryTexts texts;
    texts.addNew = QStringLiteral("Do you want to add new voucher?");
    texts.addNewTitle = QStringLiteral("New Voucher");
    texts.deleteQuestion = QStringLiteral("Are you sure to delete this Voucher?");
    texts.deleteTitle = QStringLiteral("Confirmation Message");
    texts.deleteNoDefault = true;
    texts.deletedText = QStringLiteral("Voucher Deleted.");
    texts.lastOfSeries = QStringLiteral("Last record of the series");
    texts.firstOfSeries = QStringLiteral("First record of the series");
    texts.closeQuestion = QStringLiteral("Are you sure to quit?");
    texts.newThroughNumber = true;
    texts.rereadToFirst = true;
    return texts;
}

// The order matters: BindGrid needs the FG that Build creates, and the handlers connected last use
// both the controls and binding_.
FrmVoucher::FrmVoucher(VchType type, QWidget* parent) : VoucherEntryForm(type, parent)
{
    Build();
    BindGrid();
    ConnectEntry();
    ConnectHeader();
}

FrmVoucher::~FrmVoucher() = default;

// --- layout ---------------------------------------------------------------------------------

void FrmVoucher::Build()
{
    // The form description decides which optional controls are created. Later methods test those
    // pointers before use, so a control that only some types have needs the same test wherever it
    // is touched.
    const VoucherForm& f = FormOf(type_);
    SetCaption(f.caption);
    auto* top = new QGridLayout;
    QHBoxLayout* numberRow = BuildNumber();
    CboCost = Combo("CboCost", true);
    int row = 0;
    top->addWidget(Label(QStringLiteral("Voucher No. :")), row, 0);
    top->addLayout(numberRow, row, 1);
    top->addWidget(Label(QStringLiteral("Date :")), row, 2);
    top->addWidget(DTPDate, row, 3);
    ++row;
    // Only the journal can switch its header side, so cmbCrDr exists for that type alone and
    // SetSide returns at once for the others.
    if (type_ == VchType::Journal) {
        cmbCrDr = Combo("cmbCrDr", false);
        top->addWidget(Label(QStringLiteral("Cr / Dr :")), row, 0);
        top->addWidget(cmbCrDr, row, 1, Qt::AlignLeft);
        ++row;
    }
    txtActCode = Box("txtActCode");
    txtActCode->setMaximumWidth(110);
    cmbActName = Combo("cmbActName", true);
    BuildBalance();
    auto* actRow = new QHBoxLayout;
    actRow->addWidget(txtActCode);
    actRow->addWidget(cmbActName, 1);
    top->addWidget(Label(f.headerCaption), row, 0);
    top->addLayout(actRow, row, 1);
    top->addWidget(Label(QStringLiteral("Balance :")), row, 2);
    top->addWidget(lblBalance, row, 3);
    ++row;
    // The cheque number and date are created together. ReadHeader and ShowHeader test txtChqNo
    // alone and then use dtpCheque as well, so neither may be made without the other.
    if (f.cheque) {
        txtChqNo = Box("txtChqNo");
        dtpCheque = DateBox("dtpCheque");
        top->addWidget(Label(QStringLiteral("Cheque No. :")), row, 0);
        top->addWidget(txtChqNo, row, 1);
        top->addWidget(Label(QStringLiteral("Cheque Date :")), row, 2);
        top->addWidget(dtpCheque, row, 3);
        ++row;
    }
    // These three controls also belong together: ShowHeader tests only txtBnkCode before filling
    // the name box and the bank list.
    if (f.drawnBank) {
        txtBnkCode = Box("txtBnkCode");
        txtBnkCode->setMaximumWidth(110);
        cmbBnkName = Combo("cmbBnkName", true);
        cboBnkList = Combo("cboBnkList", false);
        auto* bankRow = new QHBoxLayout;
        bankRow->addWidget(txtBnkCode);
        bankRow->addWidget(cmbBnkName, 1);
        top->addWidget(Label(QStringLiteral("Drawn On Bank :")), row, 0);
        top->addLayout(bankRow, row, 1);
        top->addWidget(Label(QStringLiteral("Bank List :")), row, 2);
        top->addWidget(cboBnkList, row, 3);
        ++row;
    }
    if (f.amountBox) {
        BuildAmount();
        top->addWidget(Label(QStringLiteral("Amount :")), row, 0);
        top->addWidget(txtAmt, row, 1, Qt::AlignLeft);
        ++row;
    }
    top->addWidget(Label(QStringLiteral("Cost Center :")), row, 0);
    top->addWidget(CboCost, row, 1, Qt::AlignLeft);
    top->setColumnStretch(1, 1);

    FG = new ui::FlexGrid(this);
    FG->setObjectName(QStringLiteral("FG"));
    FG->setMinimumHeight(180);

    txtRmk = Box("txtRmk");
    txtRmk->setMaxLength(250);
    lblTotal = Label(QString());
    lblTotal->setObjectName(QStringLiteral("lblTotal"));
    lblTotal->setMinimumWidth(110);
    lblTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* foot = new QHBoxLayout;
    foot->addWidget(Label(QStringLiteral("Narration :")));
    foot->addWidget(txtRmk, 1);
    if (type_ == VchType::Receipt) {
        // The narrations of the receipts so far, shown over the narration box by F5.
        cmbRmk = Combo("cmbRmk", true);
        // The list is in no layout and starts hidden; ShowRemarks places it over the narration box
        // when it is wanted.
        cmbRmk->hide();
        ui::SetTag(cmbRmk, QLatin1String(ui::kNoEnter));
        // The filter goes on the combo and on its line edit, because in an editable combo the keys
        // arrive at the line edit when that has the focus.
        cmbRmk->installEventFilter(this);
        cmbRmk->lineEdit()->installEventFilter(this);
    }
    foot->addWidget(Label(QStringLiteral("Total :")));
    foot->addWidget(lblTotal);

    QHBoxLayout* buttons = BuildButtons();
    auto* all = new QVBoxLayout(this);
    all->addLayout(top);
    all->addWidget(FG, 1);
    all->addLayout(foot);
    all->addLayout(buttons);
    // The receipt grid has no under-account columns, so its window can be narrower.
    resize(f.receiptGrid ? 820 : 1060, 520);
    // Enter walks the header as it is shown (the cost centre last), then the lines.
    ui::TabOrderAsLaidOut(this);
}

// Describes each column by its reader and, where entry is allowed, its rule; then sizes the grid,
// binds it to v_.lines and connects the key handling.
void FrmVoucher::BindGrid()
{
    const VoucherForm& f = FormOf(type_);
    using Col = ui::GridColumn<VoucherLine, VchCol, lib::Result<>>;
    // Turns the line a rule is given into its index in v_.lines. It captures this and not the
    // binding, since binding_ is created further down and is looked up when the rule runs.
    auto index = [this](const VoucherLine& l) { return binding_->IndexOf(l); };
    // Makes a zero-width column without entry, which carries a line's ids and flags in the grid
    // without showing them.
    auto hidden = [](VchCol id, const char* caption, std::function<QString(const VoucherLine&)> read) {
        return Col{id, QString::fromLatin1(caption), 0, ui::ColKind::NoEntry, std::move(read), nullptr};
    };
    std::vector<Col> cols;
    Col code{VchCol::Code, QStringLiteral("Acct. Code"), 90, ui::ColKind::Text, [](const VoucherLine& l) { return l.code; },
             nullptr};
    // The rule changes the document through LineByCode, not through the cell; its result tells the
    // binding whether the entry was accepted or refused.
    code.rule = [this, index](VoucherLine& l, const QString& t) { return LineByCode(v_, index(l), t); };
    Col name{VchCol::Name, f.nameCaption, f.receiptGrid ? 300 : 220, ui::ColKind::List,
             [](const VoucherLine& l) { return l.name; }, nullptr};
    // Text outside the list is let through to LineByName, which decides on it. The list leaves out
    // personal accounts, so a name missing from it is not yet wrong.
    name.limitToList = false;
    name.rule = [this, index](VoucherLine& l, const QString& t) { return LineByName(v_, index(l), t); };
    Col balance{VchCol::Balance, QStringLiteral("Balance Amount"), 120, ui::ColKind::NoEntry,
                [](const VoucherLine& l) { return l.balance; }, nullptr, Qt::AlignRight | Qt::AlignVCenter};
    // A line without a positive amount shows an empty cell: 1250.5 is shown with two decimals, 0
    // as nothing.
    Col amount{VchCol::Amount, f.amountCaption, 130, ui::ColKind::Number,
               [](const VoucherLine& l) { return l.amount > 0 ? Amt(l.amount) : QString(); }, nullptr,
               Qt::AlignRight | Qt::AlignVCenter};
    amount.rule = [this, index](VoucherLine& l, const QString& t) { return LineAmount(v_, index(l), t); };
    cols = {code, name, balance, amount};
    // These columns exist only outside the receipt grid, so code that moves to them must first ask
    // whether they are there, as Edited does.
    if (!f.receiptGrid) {
        // The under (control) account of a personal line is shown beside it, so that it can be
        // entered where it is seen.
        Col underCode{VchCol::UnderCode, QStringLiteral("Under Acct. Code"), 90, ui::ColKind::Text,
                      [](const VoucherLine& l) { return l.underCode; }, nullptr};
        underCode.rule = [this, index](VoucherLine& l, const QString& t) { return UnderByCode(v_, index(l), t); };
        Col underName{VchCol::UnderName, QStringLiteral("Under Account Name"), 200, ui::ColKind::List,
                      [](const VoucherLine& l) { return l.underName; }, nullptr};
        underName.limitToList = false;
        underName.rule = [this, index](VoucherLine& l, const QString& t) { return UnderByName(v_, index(l), t); };
        Col underBalance{VchCol::UnderBalance, QStringLiteral("Balance Amount"), 120, ui::ColKind::NoEntry,
                         [](const VoucherLine& l) { return l.underBalance; }, nullptr, Qt::AlignRight | Qt::AlignVCenter};
        cols.push_back(underCode);
        cols.push_back(underName);
        cols.push_back(underBalance);
    }
    cols.push_back(hidden(VchCol::ActId, "Act Id", [](const VoucherLine& l) { return QString::number(l.actId); }));
    cols.push_back(hidden(VchCol::UnderActId, "Under Act Id", [](const VoucherLine& l) { return QString::number(l.underActId); }));
    cols.push_back(hidden(VchCol::GrpType, "Grp Type", [](const VoucherLine& l) { return l.grpType; }));
    cols.push_back(hidden(VchCol::Loaded, "", [](const VoucherLine& l) { return QString::number(l.loaded); }));

    // One heading row and one row for entry. Column 0 is the serial number, hence one column more
    // than cols holds.
    FG->SetRows(2);
    FG->SetFixedRows(1);
    FG->SetCols(1 + int(cols.size()));
    FG->SetFixedCols(1);
    FG->SetTextMatrix(0, 0, QStringLiteral("Sr."));
    FG->SetColWidth(0, 36);
    // The columns are moved into the binding here, so the count taken from cols for SetCols has to
    // come first.
    binding_ = std::make_unique<VoucherBinding>(FG, v_.lines, std::move(cols));
    binding_->Layout();
    binding_->Show();
    FG->SetValidator([this](int row, int col, QString& text) { return binding_->Edit(row, col, text); });
    // Enter on the account name of the empty last line goes on to the narration.
    FG->SetLeaveColumn(binding_->GridCol(VchCol::Name));
    // The cell editors go by the names of the window's own: the text editor, the account list
    // and the under-account list.
    for (VchCol c : {VchCol::Code, VchCol::Amount, VchCol::UnderCode})
        FG->SetColEditorName(binding_->GridCol(c), QStringLiteral("txtGrid"));
    FG->SetColEditorName(binding_->GridCol(VchCol::Name), QStringLiteral("cmbAct"));
    FG->SetColEditorName(binding_->GridCol(VchCol::UnderName), QStringLiteral("cmbUnderAct"));
    binding_->OnRefused([this](const lib::Result<>& r) { lib::ShowRefusal(this, r.refusal()); });
    // Besides the typed figure, the check is given the voucher's total, so that an entry can be
    // judged with the sum it belongs to. The heading in row 0 names the figure.
    binding_->SetLineCheck([this](const VoucherLine&, int line, int col, const QString& text) {
        return entries::FiguresInRange(line, FG->TextMatrix(0, col), text, {{QStringLiteral("a voucher total"), v_.Total()}});
    });
    binding_->OnEdited([this](std::size_t line, VchCol col) { Edited(line, col); });

    // The grid takes keys only while a voucher is entered; a voucher made from another document
    // only in its amounts; past the name, only on a line with an account.
    connect(FG, &ui::FlexGrid::KeyPress, this, [this](int& key) {
        // The key comes by reference and 0 means it is used up. The branches below set it to 0 to
        // keep a character out of the cell.
        if (key == 0)
            return;
        if (!entry_->Entering()) {
            key = 0;
            return;
        }
        const std::optional<VchCol> col = binding_->ColAt(FG->Col());
        const std::optional<std::size_t> line = binding_->LineAt(FG->Row());
        // A position outside the bound columns gives an empty col, which also differs from Amount,
        // so the key is dropped there too.
        if (blnBillEdit && col != VchCol::Amount) {
            key = 0;
            return;
        }
        // Enter is let through so that the cursor can still move on. The empty entry row has no
        // line behind it, and !line is tested first so that v_.lines is not indexed for it.
        if (col && *col != VchCol::Code && *col != VchCol::Name && key != '\r' && (!line || v_.lines[*line].actId <= 0)) {
            key = 0;
            ui::MsgBox(QStringLiteral("Please select the Account first."), ui::vbExclamation, kValidationMessageLower);
            return;
        }
        // Only a personal line takes an under account.
        if ((col == VchCol::UnderCode || col == VchCol::UnderName) && key != '\r' && line &&
            v_.lines[*line].grpType != QLatin1String("PERS")) {
            key = 0;
            ui::MsgBox(QStringLiteral("Selected account is not Personal account."), ui::vbExclamation, kValidationMessage);
        }
    });
    // The row left is checked (CheckGridRow) when the cursor reaches another row or the focus
    // another control; a refused row takes the cursor back.
    new entries::GridRowCheck(FG, [this](int row) { return RowChecked(row); }, 1);
    // Delete removes a whole line, but only from its code or name cell and only when it has an
    // account. In the other cells the key is left to the grid, and a linked voucher keeps its
    // lines.
    connect(FG, &ui::FlexGrid::KeyDown, this, [this](int& key, Qt::KeyboardModifiers) {
        if (key != Qt::Key_Delete || !entry_->Entering() || blnBillEdit)
            return;
        const std::optional<VchCol> col = binding_->ColAt(FG->Col());
        const std::optional<std::size_t> line = binding_->LineAt(FG->Row());
        if (!line || !col || (*col != VchCol::Code && *col != VchCol::Name) || v_.lines[*line].actId <= 0)
            return;
        // The key is used up before the question, so it does not also act on the cell, whatever
        // the answer. No is the default button.
        key = 0;
        if (ui::MsgBox(QStringLiteral("Are you sure to delete the account entry?"),
                       ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2) == ui::vbYes) {
            // The line leaves the document first; ShowLines then repaints the rows, the serial
            // number of the entry row and the total from what remains.
            v_.lines.erase(v_.lines.begin() + std::ptrdiff_t(*line));
            ShowLines();
        }
        FG->setFocus();
    });
}

// True lets the cursor leave the row. A row without a line behind it passes, and so does any row
// while no voucher is being entered; otherwise CheckGridRow decides and Refused shows its reason.
bool FrmVoucher::RowChecked(int row)
{
    const std::optional<std::size_t> line = binding_->LineAt(row);
    if (!line || !entry_->Entering())
        return true;
    return !Refused(CheckGridRow(v_, v_.lines[*line]));
}

// Gives the last row its serial number, which equals its row index because the heading is row 0.
// With a heading, three lines and the entry row there are 5 rows, and the last is numbered 4.
void FrmVoucher::NumberEntryRow()
{
    FG->SetTextMatrix(FG->Rows() - 1, 0, QString::number(FG->Rows() - 1));
}

// Runs after the binding has taken an entry: tidies the lines, refreshes the total and moves the
// cursor to where entry goes on.
void FrmVoucher::Edited(std::size_t line, VchCol col)
{
    NumberEntryRow();
    // A line whose account was blanked goes at once; the lines after it move up.
    if ((col == VchCol::Code || col == VchCol::Name) && line < v_.lines.size() && v_.lines[line].actId <= 0) {
        v_.lines.erase(v_.lines.begin() + std::ptrdiff_t(line));
        // The repaint is queued, so it runs after this edit has returned to the event loop. Until
        // then the grid still shows the row just erased from v_.lines, so nothing here may use the
        // old row numbers; hence the return.
        QMetaObject::invokeMethod(this, [this] { ShowLines(); }, Qt::QueuedConnection);
        return;
    }
    // With the account settled, the amount is the next thing to enter; the balance cell between
    // them takes no entry.
    if (col == VchCol::Code || col == VchCol::Name) {
        FG->SetCol(binding_->GridCol(VchCol::Amount));
    } else if (col == VchCol::Amount) {
        ShowVoucherTotal();
        // On to the under account of a personal line that has none, else to the next line's code,
        // at once: keys typed ahead of the program go to the cell the clerk expects.
        const bool under = binding_->GridCol(VchCol::UnderCode) > 0 && line < v_.lines.size() &&
                           v_.lines[line].grpType == QLatin1String("PERS") && v_.lines[line].underActId <= 0;
        // For a personal line at index 2 without an under account the cursor stays on that line,
        // in Under Acct. Code; otherwise it goes to the code cell of index 3. The test on GridCol
        // covers the receipt grid, which lacks the column.
        if (under)
            FG->SetRowCol(binding_->GridRow(line), binding_->GridCol(VchCol::UnderCode));
        else
            FG->SetRowCol(binding_->GridRow(line + 1), binding_->GridCol(VchCol::Code));
    }
}

// To be called after v_.lines was changed from outside the grid. The entry row is numbered after
// the binding has painted, since the number depends on the row count.
void FrmVoucher::ShowLines()
{
    binding_->Show();
    NumberEntryRow();
    ShowVoucherTotal();
}

void FrmVoucher::ShowVoucherTotal()
{
    lblTotal->setText(Amt(v_.Total()));
}

// --- the entry frame ---------------------------------------------------------------------------

void FrmVoucher::ConnectEntry()
{
    entries::EntrySteps steps;
    // Prepares the window for a new voucher. The callback paints the fresh document, and the lines
    // below then set what that painting does not settle.
    steps.begun = [this](bool) {
        BeginVoucher([this] {
            ShowHeader();
            ShowLines();
        });
        // A new voucher starts with a blank total in place of the zero figure ShowVoucherTotal
        // would write.
        lblTotal->clear();
        if (cmbCrDr)
            cmbCrDr->setCurrentIndex(0);
        // Called directly because setCurrentIndex sends no signal when index 0 was already
        // current; the side and the amount heading would then stay unset.
        SetSide();
        SetChequeFields();
        blnBillEdit = false;
    };
    // A linked document can forbid the edit. Refused shows the reason and returns true, hence the
    // negation.
    steps.mayEdit = [this] { return !Refused(LinkedEditRefusal(v_)); };
    steps.editOpened = [this] { EditOpened(); };
    steps.confirmDelete = [this] { return ConfirmLinkedDelete(); };
    ConnectEntrySteps(std::move(steps), VoucherEntryTexts());
}

void FrmVoucher::ConnectHeader()
{
    ConnectNumber();
    // A validator that returns false refuses the entry just typed. Code and name each have one,
    // and each fills the other box from the account found.
    shell::ValidateOnLeave(txtActCode, [this] { return HeaderCode_Validate(); });
    shell::ValidateOnLeave(cmbActName, [this] { return HeaderName_Validate(); });
    if (txtBnkCode) {
        shell::ValidateOnLeave(txtBnkCode, [this] { return BankCode_Validate(); });
        shell::ValidateOnLeave(cmbBnkName, [this] { return BankName_Validate(); });
    }
    if (dtpCheque) {
        connect(DTPDate, &QDateEdit::dateChanged, this, [this](const QDate& date) {
            // A new voucher date moves the cheque date only if cheque_ answers with a date.
            if (const std::optional<QDate> cheque = cheque_.VoucherDateChanged(date))
                ShowChequeDate(*cheque);
        });
        connect(dtpCheque, &QDateEdit::dateChanged, this, [this] {
            // Counts as the clerk's own choice only when the date box has the focus and the
            // program is not setting it. Keep then records that choice.
            if (!proposingCheque_ && dtpCheque->hasFocus())
                cheque_.Keep();
        });
    }
    if (cmbCrDr)
        connect(cmbCrDr, &QComboBox::currentIndexChanged, this, [this] { SetSide(); });
    if (cmbRmk)
        shell::ValidateOnLeave(cmbRmk, [this] {
            // Leaving the list takes its text and is never refused.
            RemarkChosen();
            return true;
        });
    // Enter moves to the next control.
    for (QWidget* w : std::initializer_list<QWidget*>{FG})
        w->setProperty("Tag", QStringLiteral("NOENTER"));
}

// Fills the lists of the header and the grid. It needs binding_ for the grid columns, so it cannot
// run before BindGrid.
void FrmVoucher::FillVoucherLists()
{
    Step(QStringLiteral("Populating "), [&] {
        lib::AppState& s = App::state();
        FillCostCentres();
        // The name is the text and the account id the item data, for the types of account given.
        auto fill = [&](QComboBox* c, const lib::GroupTypes& types) {
            c->clear();
            for (const lib::AccountItem& a : lib::AccountList(s.cnMaster, s.intNewId, types))
                c->addItem(a.name, a.actId);
        };
        fill(cmbActName, FormOf(type_).headerTypes);
        QStringList names;
        for (const lib::AccountItem& a : lib::AccountList(s.cnMaster, s.intNewId, lib::GroupTypes::NotIn({QStringLiteral("PERS")})))
            names << a.name;
        FG->SetColList(binding_->GridCol(VchCol::Name), names, false);
        // An under account may be neither cash, bank nor personal, so its list is shorter than
        // that of the line accounts.
        if (!FormOf(type_).receiptGrid) {
            QStringList under;
            for (const lib::AccountItem& a : lib::AccountList(
                     s.cnMaster, s.intNewId,
                     lib::GroupTypes::NotIn({QStringLiteral("CASH"), QStringLiteral("BANK"), QStringLiteral("PERS")})))
                under << a.name;
            FG->SetColList(binding_->GridCol(VchCol::UnderName), under, false);
        }
        if (cmbBnkName)
            FillBanks(cmbBnkName);
        // The item data is the number itself, 1 to 3. ReadHeader stores it and ShowHeader finds
        // the entry again by it.
        if (cboBnkList) {
            cboBnkList->clear();
            for (int i = 1; i <= 3; ++i)
                cboBnkList->addItem(QStringLiteral("List - %1").arg(i), i);
        }
        if (cmbRmk) {
            cmbRmk->clear();
            // Narrations come in the order of File1Id and are not made distinct, so a text used on
            // several receipts appears once for each.
            for (auto rs = s.cnYear.OpenRecordset(QStringLiteral("Select DocRmk from File1 where NewId = ? and DocId = ? "
                                                                 "order by File1Id"),
                                                  {s.intNewId, QString::number(FormOf(type_).docId)});
                 !rs.EOF_(); rs.MoveNext())
                cmbRmk->addItem(rs[0].toString());
        }
        if (cmbCrDr) {
            cmbCrDr->clear();
            // The order is relied on elsewhere: index 0 is credit and 1 is debit, and SetSide
            // compares the text "Debit".
            cmbCrDr->addItems({QStringLiteral("Credit"), QStringLiteral("Debit")});
        }
    });
}

// Returns the window to its empty browsing state. The document is emptied first, so that the grid,
// repainted next, has no old lines to show.
void FrmVoucher::ResetVoucher()
{
    // Holds back the SetSide connection while the list is reset; SetSide is called by hand below.
    // QSignalBlocker accepts the null pointer that cmbCrDr is outside the journal.
    const QSignalBlocker block(cmbCrDr);
    EmptyDocument();
    binding_->Show();
    NumberEntryRow();
    entry_->BrowseMode();
    FG->CancelEdit();
    DTPDate->setDate(lib::GetDefWorkDt());
    // Must follow the voucher date, from which the proposal is made.
    ProposeChequeDate();
    lblTotal->clear();
    lblBalance->clear();
    lngFile1Id = 0;
    blnNewVchr = false;
    blnBillEdit = false;
    Step(QStringLiteral("Set Default "), [&] { entries::ProposeCostGdn(nullptr, CboCost); });
    if (cmbCrDr) {
        cmbCrDr->setCurrentIndex(0);
        SetSide();
    }
    if (type_ == VchType::Payment)
        entry_->Series().Close();
    ShowLatestPrefix();
}

// --- header -------------------------------------------------------------------------------------

void FrmVoucher::ReadHeader()
{
    ReadNumberHeader();
    VoucherHeader& h = v_.h;
    if (txtChqNo) {
        h.chqNo = txtChqNo->text();
        h.chqDate = dtpCheque->date();
    }
    if (cboBnkList)
        h.bankList = entries::docwin::ItemData(cboBnkList);
    if (txtAmt)
        h.amount = db::Val(txtAmt->text());
}

void FrmVoucher::ShowHeader()
{
    ShowNumber();
    const VoucherHeader& h = v_.h;
    txtActCode->setText(h.code);
    cmbActName->setEditText(h.name);
    txtRmk->setText(h.rmk);
    // Without a stored cost centre the one already in the box stays.
    if (h.costId > 0)
        lib::SelCboItem(CboCost, h.costId, QString());
    if (txtChqNo) {
        txtChqNo->setText(h.chqNo);
        if (h.chqDate.isValid()) {
            // A stored cheque date is marked as kept before it is shown, so the program does not
            // treat it as its own proposal. An invalid date leaves the box as it is.
            cheque_.Keep();
            dtpCheque->setDate(h.chqDate);
        }
    }
    if (txtBnkCode) {
        lib::AppState& s = App::state();
        txtBnkCode->setText(h.drawnBank > 0 ? lib::AccountCode(s.cnMaster, h.drawnBank) : QString());
        cmbBnkName->setEditText(h.drawnBank > 0 ? lib::AccountName(s.cnMaster, h.drawnBank) : QString());
        // Index -1 shows no list chosen, both for a voucher without one and for a number that
        // findData does not find.
        cboBnkList->setCurrentIndex(h.bankList > 0 ? cboBnkList->findData(h.bankList) : -1);
    }
    if (txtAmt)
        txtAmt->setText(h.amount > 0 ? Amt(h.amount) : QString());
    if (cmbCrDr) {
        // Stops the combo's signal so that SetSide runs once, by the direct call, whether or not
        // the index changes.
        const QSignalBlocker block(cmbCrDr);
        cmbCrDr->setCurrentIndex(h.side == kDebit ? 1 : 0);
        SetSide();
    }
}

// Takes the side from the combo into the header and rewrites the amount column's heading to match.
void FrmVoucher::SetSide()
{
    if (!cmbCrDr)
        return;
    // Any text but "Debit", the empty one included, gives the credit side.
    v_.h.side = cmbCrDr->currentText() == QLatin1String("Debit") ? kDebit : kCredit;
    FG->SetTextMatrix(0, binding_->GridCol(VchCol::Amount), v_.AmountCaption());
}

// Opens the cheque and drawn-on boxes only while a voucher is entered, its header account is a
// bank and blnBillEdit is off. It has to be called again whenever one of these changes.
void FrmVoucher::SetChequeFields()
{
    if (!txtChqNo)
        return;
    bool bank = false;
    Step(QStringLiteral("(Bank selection) "), [&] { bank = v_.h.actId > 0 && GroupType(v_.h.actId) == QLatin1String("BANK"); });
    const bool open = bank && entry_->Entering() && !blnBillEdit;
    // Forms without a drawn-on bank have null pointers in this list, which are skipped.
    for (QWidget* w : std::initializer_list<QWidget*>{txtChqNo, dtpCheque, txtBnkCode, cmbBnkName})
        if (w)
            w->setEnabled(open);
    // Without a bank account the cheque details have no meaning. After a change from a bank to a
    // cash account the number is blank, the date is a proposal again and the drawn-on bank is 0.
    if (!bank) {
        txtChqNo->clear();
        ProposeChequeDate();
        if (txtBnkCode) {
            txtBnkCode->clear();
            cmbBnkName->setEditText(QString());
            v_.h.drawnBank = 0;
        }
    }
}

void FrmVoucher::ProposeChequeDate()
{
    if (dtpCheque)
        ShowChequeDate(cheque_.Propose(DTPDate->date()));
}

// setDate sends dateChanged before it returns, so the flag is up exactly while the handler runs
// and the date is not taken for one the clerk chose.
void FrmVoucher::ShowChequeDate(const QDate& date)
{
    proposingCheque_ = true;
    dtpCheque->setDate(date);
    proposingCheque_ = false;
}

// Text typed over a chosen item can leave currentIndex on that item, so the text must also equal
// the item's own.
bool FrmVoucher::CostChosen()
{
    if (CboCost->currentIndex() >= 0 && CboCost->currentText() == CboCost->itemText(CboCost->currentIndex()))
        return true;
    ui::MsgBox(kNoCost, ui::vbExclamation, QStringLiteral("Informative message"));
    return false;
}

// Turns a result into a yes or no for the callers: true means refused, with the reason already
// shown, so they only have to stop.
bool FrmVoucher::Refused(const lib::Result<>& r)
{
    if (r)
        return false;
    lib::ShowRefusal(this, r.refusal());
    return true;
}

bool FrmVoucher::HeaderCode_Validate()
{
    // The header boxes are read first so that HeaderByCode works on what the window shows now.
    ReadHeader();
    bool ok = true;
    Step(QStringLiteral("(Bank selection) "), [&] {
        const lib::Result<> r = HeaderByCode(v_, txtActCode->text());
        if (Refused(r)) {
            txtActCode->selectAll();
            ok = false;
            return;
        }
        if (v_.h.actId <= 0)
            return;
        cmbActName->setEditText(v_.h.name);
        // A missing cost centre only brings the message: the account stays taken and ok stays
        // true, but the balance and the cheque boxes are not refreshed.
        if (!CostChosen())
            return;
        lblBalance->setText(HeaderBalance(v_));
        SetChequeFields();
    });
    return ok;
}

// Counterpart of HeaderCode_Validate for the name. A refused name returns false; an accepted one
// fills the code box.
bool FrmVoucher::HeaderName_Validate()
{
    ReadHeader();
    bool ok = true;
    Step(QStringLiteral("(Bank selection) "), [&] {
        if (Refused(HeaderByName(v_, cmbActName->currentText()))) {
            ok = false;
            return;
        }
        txtActCode->setText(v_.h.code);
        // A blanked name is accepted as no account; the balance is cleared and SetChequeFields
        // closes the cheque boxes.
        if (v_.h.actId <= 0) {
            lblBalance->clear();
            SetChequeFields();
            return;
        }
        if (!CostChosen())
            return;
        lblBalance->setText(HeaderBalance(v_));
        SetChequeFields();
    });
    return ok;
}

bool FrmVoucher::BankCode_Validate()
{
    // A blank code is let through without a search, so the clerk can go on and pick the bank by
    // name.
    const QString code = txtBnkCode->text().trimmed();
    if (code.isEmpty())
        return true;
    // Stays 0 unless a bank is found, and 0 is treated as not found below.
    std::int32_t id = 0;
    Step(QStringLiteral("Validating "), [&] { id = BankByCode(code); });
    if (id <= 0) {
        NoBankBox(true);
        return false;
    }
    lib::AppState& s = App::state();
    v_.h.drawnBank = id;
    cmbBnkName->setEditText(lib::AccountName(s.cnMaster, id));
    return true;
}

bool FrmVoucher::BankName_Validate()
{
    const QString name = cmbBnkName->currentText();
    // Blanking the name is the way to take the drawn-on bank off the voucher: the code box and the
    // stored id go with it.
    if (name.trimmed().isEmpty()) {
        txtBnkCode->clear();
        v_.h.drawnBank = 0;
        return true;
    }
    std::int32_t id = 0;
    Step(QStringLiteral("Validating "), [&] { id = BankByName(name); });
    if (id <= 0) {
        NoBankBox(false);
        return false;
    }
    lib::AppState& s = App::state();
    v_.h.drawnBank = id;
    txtBnkCode->setText(lib::AccountCode(s.cnMaster, id));
    return true;
}

// --- showing ------------------------------------------------------------------------------------

bool FrmVoucher::ShowVoucher()
{
    // Nothing on the screen is touched by this method unless the voucher could be loaded.
    if (!LoadShown())
        return false;
    // Held over the painting below and put back afterwards, so the window ends on the voucher that
    // was loaded.
    const std::int32_t id = lngFile1Id;
    {
        const QSignalBlocker block(cmbCrDr);
        ShowHeader();
    }
    Step(QStringLiteral("Show Voucher "), [&] {
        lblBalance->setText(HeaderBalance(v_));
    });
    ShowLines();
    lngFile1Id = id;
    lngPrnTrnId = id;
    blnBillEdit = false;
    blnNewVchr = false;
    entry_->DocumentShown({FG});
    return true;
}

// Called when a shown voucher is opened for change. An unlinked one is finished after
// SetChequeFields; a linked one gets its warning and then its header locked.
void FrmVoucher::EditOpened()
{
    blnNewVchr = false;
    st_.isNew = false;
    SetChequeFields();
    if (!v_.links.Linked(type_))
        return;
    if (const QString warning = LinkedEditWarning(v_); !warning.isEmpty())
        ui::MsgBox(warning, ui::vbExclamation, QStringLiteral("Warning"));
    // The optional controls among these may be null for this type of voucher. They are locked
    // after SetChequeFields, which could otherwise open the cheque boxes again.
    for (QWidget* w : std::initializer_list<QWidget*>{txtRmk, txtDocNo0, txtDocNo1, DTPDate, txtActCode, cmbActName, txtChqNo,
                                                      txtBnkCode, dtpCheque, cmbBnkName, cmbCrDr})
        if (w)
            w->setEnabled(false);
    // From here on the grid's key handlers accept characters in the amount column alone and no
    // longer delete lines.
    blnBillEdit = true;
}

// An empty question means no link stands in the way, so no box appears and the delete may go on.
// Otherwise only Yes continues, and No is the default.
bool FrmVoucher::ConfirmLinkedDelete()
{
    const QString question = LinkedDeleteQuestion(v_);
    return question.isEmpty() || ui::MsgBox(question, ui::vbYesNo + ui::vbExclamation + ui::vbDefaultButton2,
                                            QStringLiteral("Warning")) == ui::vbYes;
}

// --- save and print -------------------------------------------------------------------------------

void FrmVoucher::SaveVoucher()
{
    // Cleared first, so each early return below leaves it false and SavePrint does not print a
    // voucher that was not saved.
    blnVchrSaved = false;
    FitDate();
    ReadHeader();
    // A copy, so that the plan and the save work from the same state even if st_ changes while the
    // bill-wise rows are gathered.
    const VoucherState state = st_;
    if (Refused(CheckVoucher(v_))) {
        SetChequeFields();
        return;
    }
    std::vector<BillWiseCall> plan;
    if (const auto err = lib::Attempt([&] {
            // A new voucher has no stored lines to compare with, so it passes an empty list; a
            // changed one reads those saved under its File1 id. An error here ends the save before
            // anything is written.
            plan = BillWisePlan(v_, state, state.isNew ? std::vector<StoredLine>{} : StoredLines(state.file1Id));
        })) {
        entries::docwin::StepBox(QStringLiteral("(Saving): "), *err);
        return;
    }
    // The first function gathers the bill-wise rows for the plan, the second saves the voucher
    // with them. An empty result means the save did not go through to an answer, and the window
    // keeps the voucher.
    const std::optional<lib::Result<SavedVoucher>> settled =
        billwise::SaveWithBillWise([&] { return GatherVoucherBillWise(plan); },
                                   [&](const std::vector<billwise::BillWiseRows>& rows) {
                                       // The namespace is needed: inside the class the plain name
                                       // finds this member, not the free function.
                                       return vouchers::SaveVoucher(v_, state, rows);
                                   });
    if (!settled)
        return;
    const lib::Result<SavedVoucher>& saved = *settled;
    // Refused takes a result without a value, so the refusal is wrapped again and the saved
    // voucher is dropped for the test.
    if (Refused(saved.ok() ? lib::Result<>() : lib::Result<>(saved.refusal())))
        return;
    Saved(saved.value());
}

void FrmVoucher::SavePrint()
{
    SaveVoucher();
    if (blnVchrSaved)
        Print();
}

// Reads the total as displayed, so it has the two decimals of the label and not the full precision
// of v_.Total().
double FrmVoucher::ShownAmount() const
{
    return db::Val(lblTotal->text());
}

// Lays the list exactly over the narration box and starts it with that box's text, so that leaving
// without a choice changes nothing.
void FrmVoucher::ShowRemarks()
{
    cmbRmk->setGeometry(txtRmk->geometry());
    cmbRmk->setEditText(txtRmk->text());
    cmbRmk->show();
    cmbRmk->raise();
    rmkOpen_ = true;
    cmbRmk->setFocus(Qt::OtherFocusReason);
    ui::DropList(cmbRmk);
}

void FrmVoucher::RemarkChosen()
{
    if (!rmkOpen_)
        return;
    // Lowered before the focus moves. Moving the focus makes the list's leave check call this
    // method again, and that second call must find the flag down and return.
    rmkOpen_ = false;
    txtRmk->setText(cmbRmk->currentText());
    txtRmk->setFocus(Qt::OtherFocusReason);
    cmbRmk->hide();
}

bool FrmVoucher::eventFilter(QObject* watched, QEvent* e)
{
    if (cmbRmk && (watched == cmbRmk || watched == cmbRmk->lineEdit())) {
        // Only these two event types are key events, so the cast is made for them alone; 0 stands
        // for no key.
        const int key = e->type() == QEvent::KeyPress || e->type() == QEvent::ShortcutOverride
                            ? static_cast<QKeyEvent*>(e)->key()
                            : 0;
        // Escape in the narration list closes its list, not the window (Close is Escape's
        // elsewhere).
        if (key == Qt::Key_Escape && e->type() == QEvent::ShortcutOverride) {
            // Accepting the override makes Qt deliver Escape as an ordinary key press rather than
            // a shortcut; that press then arrives at the next test.
            e->accept();
            return true;
        }
        if (key == Qt::Key_Escape) {
            // Closes the drop-down only; the combo stays over the narration box with its text
            // until Enter or leaving it takes the text.
            cmbRmk->hidePopup();
            return true;
        }
        if (e->type() == QEvent::KeyPress && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            // Enter takes the text and is used up here, so it does not also move the focus on.
            RemarkChosen();
            return true;
        }
    }
    return ui::Form::eventFilter(watched, e);
}

void FrmVoucher::keyPressEvent(QKeyEvent* e)
{
    // F5 in the receipt's narration box: the narrations so far to pick from.
    if (cmbRmk && e->key() == Qt::Key_F5 && txtRmk->hasFocus() && txtRmk->isEnabled()) {
        ShowRemarks();
        return;
    }
    VoucherEntryForm::keyPressEvent(e);
}

} // namespace vouchers
