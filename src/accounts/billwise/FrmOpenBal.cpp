/*
 * Edits the opening balances of one cost centre in a grid and saves them as one set. Showing a
 * cost centre loads its rows into lines_, the vector the grid binding reads and writes. A typed
 * cell passes ValidateCell first, then CellEdited fills in its account and refreshes the totals.
 * Saving copies the lines that have an account, with the stock text, into an OpBalSave, settles
 * the bill-wise items and then writes. costId_ ties the sheet to the cost centre loaded, so a save
 * needs a successful Show before it, and changed_ decides whether closing asks.
 */
#include "accounts/billwise/FrmOpenBal.h"

#include "lib/AppState.h"
#include "lib/BalText.h"
#include "lib/LibErrors.h"
#include "lib/LibFun01.h"
#include "platform/db/Connection.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FlexGridBinding.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/TypedWork.h"
#include "shell/EntryBoxes.h"
#include "shell/frame/FormRegistry.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace billwise {

namespace {

const QString kOpBalValidation = QStringLiteral("Validation message");

QLabel* BalanceLabel(QWidget* parent, const char* name)
{
    auto* l = new QLabel(AmtText(0), parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setMinimumWidth(ui::TwipsToPixels(1500));
    return l;
}

} // namespace

FrmOpenBal::FrmOpenBal(QWidget* parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("FrmOpenBal"));
    SetCaption(QStringLiteral("Account Opening Balance"));
    resize(ui::TwipsToPixels(11160), ui::TwipsToPixels(5775));

    CboCost = new QComboBox(this);
    CboCost->setObjectName(QStringLiteral("CboCost"));
    CboCost->setEditable(true);
    CboCost->setInsertPolicy(QComboBox::NoInsert);
    CboCost->setMinimumWidth(ui::TwipsToPixels(3000));
    txtOpStkVal = new QLineEdit(this);
    txtOpStkVal->setObjectName(QStringLiteral("txtOpStkVal"));
    shell::NumbersOnly(txtOpStkVal);
    lblDrTotal = BalanceLabel(this, "lblDrTotal");
    lblCrTotal = BalanceLabel(this, "lblCrTotal");
    lblOpDiff = BalanceLabel(this, "lblOpDiff");
    // The difference has a side, so its starting text uses the format CalcOpTotals gives it later,
    // not the plain zero set by BalanceLabel.
    lblOpDiff->setText(lib::FmtDrCr(0));
    pg = new QProgressBar(this);
    pg->setObjectName(QStringLiteral("pg"));
    cmdShow = ui::NamedButton(this, "cmdShow", "S&how");
    cmdGetStkVal = ui::NamedButton(this, "cmdGetStkVal", "&Get Op. Stock Value");
    cmdSave = ui::NamedButton(this, "cmdSave", "&Save");
    cmdPrint = ui::NamedButton(this, "cmdPrint", "&Print");
    cmdClose = ui::NamedButton(this, "cmdClose", "C&lose");

    FG = new ui::FlexGrid(this);
    FG->setObjectName(QStringLiteral("FG"));
    FG->setFont(QFont(QStringLiteral("Verdana")));
    FG->SetFixedRows(1);
    FG->SetFixedCols(1);
    FG->SetTextMatrix(0, 0, QStringLiteral("Sr."));
    FG->SetColWidth(0, ui::TwipsToPixels(500));
    using Col = ui::GridColumn<OpBalLine, OpBalCol>;
    // The cell stays blank while the row has neither an account nor an amount, so an empty row
    // shows no zero. Typed text is put through the two-decimal format and read back, so the line
    // holds the amount as it is displayed: 12.341 becomes 12.34.
    Col amount{OpBalCol::Amount, QStringLiteral("Opening Balance"), ui::TwipsToPixels(1600), ui::ColKind::Number,
               [](const OpBalLine& l) { return l.actId > 0 || l.amount != 0 ? lib::FmtAmt(l.amount, 2) : QString(); },
               [](OpBalLine& l, const QString& t) { l.amount = db::Val(lib::FmtAmt(db::Val(t), 2)); },
               Qt::AlignRight | Qt::AlignVCenter};
    Col name{OpBalCol::Name, QStringLiteral("Account Name"), ui::TwipsToPixels(4000), ui::ColKind::List,
             [](const OpBalLine& l) { return l.name; }, [](OpBalLine& l, const QString& t) { l.name = t; }};
    // A name outside the list may be typed. ValidateCell looks it up in the master, where case and
    // surrounding blanks do not matter.
    name.limitToList = false;
    Col drCr{OpBalCol::DrCr, QStringLiteral("Dr/Cr"), ui::TwipsToPixels(700), ui::ColKind::List,
             [](const OpBalLine& l) { return l.actId > 0 ? l.drCr : QString(); },
             [](OpBalLine& l, const QString& t) { l.drCr = t; }};
    drCr.items = QStringList{QStringLiteral("Dr"), QStringLiteral("Cr")};
    // The binding works on lines_ itself, so code elsewhere refills that vector and then calls
    // Show. The last column carries the account's id at zero width.
    binding_ = std::make_unique<ui::LineBinding<OpBalLine, OpBalCol>>(
        FG, lines_,
        std::vector<Col>{ui::TextColumn(OpBalCol::Code, QStringLiteral("Act.Code"), ui::TwipsToPixels(1100), &OpBalLine::code),
                         name, amount, drCr,
                         ui::TextColumn(OpBalCol::Remark, QStringLiteral("Remark"), ui::TwipsToPixels(3000),
                                        &OpBalLine::remark),
                         ui::ShownColumn<OpBalLine, OpBalCol>(OpBalCol::ActId, QString(), 0, [](const OpBalLine& l) {
                             return l.actId > 0 ? QString::number(l.actId) : QString();
                         })});
    binding_->Layout();
    binding_->Show();
    // Enter on the remark goes on to the next row: the next party's code is typed there, never
    // over the row just entered.
    FG->SetEnterMove(ui::EnterMove::NextRow);
    // The validator judges the text before it is accepted. CellEdited reads the code or name back
    // from the line, so it has to run once the line holds the new text.
    FG->SetValidator([this](int row, int col, QString& text) { return ValidateCell(row, col, text); });
    binding_->OnEdited([this](size_t line, OpBalCol col) { CellEdited(line, col); });
    connect(FG, &ui::FlexGrid::KeyPress, this, [this](int& key) { GridKeyPress(key); });

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Cost Centre"), this));
    top->addWidget(CboCost);
    top->addWidget(cmdShow);
    top->addStretch();
    auto* totals = new QGridLayout;
    totals->addWidget(new QLabel(QStringLiteral("Dr Total :"), this), 0, 0);
    totals->addWidget(lblDrTotal, 0, 1);
    totals->addWidget(new QLabel(QStringLiteral("Cr Total :"), this), 0, 2);
    totals->addWidget(lblCrTotal, 0, 3);
    totals->addWidget(new QLabel(QStringLiteral("Opening Stock Value"), this), 1, 0);
    totals->addWidget(txtOpStkVal, 1, 1);
    totals->addWidget(cmdGetStkVal, 1, 2);
    totals->addWidget(new QLabel(QStringLiteral("Opening Balance Differnce"), this), 2, 0);
    totals->addWidget(lblOpDiff, 2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(pg, 1);
    for (QPushButton* b : {cmdSave, cmdPrint, cmdClose})
        buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(FG, 1);
    layout->addLayout(totals);
    layout->addLayout(buttons);

    connect(cmdShow, &QPushButton::clicked, this, &FrmOpenBal::cmdShow_Click);
    connect(cmdGetStkVal, &QPushButton::clicked, this, &FrmOpenBal::cmdGetStkVal_Click);
    connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    connect(cmdPrint, &QPushButton::clicked, this, &FrmOpenBal::cmdPrint_Click);
    connect(cmdClose, &QPushButton::clicked, this, &FrmOpenBal::cmdClose_Click);
    // textChanged fires for setText as well, so loading a sheet refreshes the totals through here.
    // textEdited fires for typing only, so a load does not count as a change.
    connect(txtOpStkVal, &QLineEdit::textChanged, this, [this] { CalcOpTotals(); });
    // A stock value typed is a change as a grid cell typed is: closing asks before it goes.
    connect(txtOpStkVal, &QLineEdit::textEdited, this, [this] { changed_ = true; });
    SetCancelButton(cmdClose);
    // Every close asks (its Close, Ctrl+F4, the frame's close, the main window's close).
    ui::AskBeforeClose(this, [this] { return changed_; }, [this] { return SaveOrDropChanges(); });
    cmdSave->setEnabled(false);
    // Enter walks the cost centre, Show, the lines, then the stock value.
    ui::TabOrderAsLaidOut(this);
    FG->SetLeaveColumn(binding_->GridCol(OpBalCol::Name));   // the empty last row: on to the stock value
}

// Defined here, where LineBinding is a complete type, because the unique_ptr holding it must be
// able to delete it. The header takes only the forward declarations.
FrmOpenBal::~FrmOpenBal() = default;

void FrmOpenBal::Form_Load()
{
    // A second run would add the cost centres to the combo box again.
    if (loaded_)
        return;
    loaded_ = true;
    MoveFrame(400, 550);
    lib::AppState& s = App::state();
    // This has an attempt of its own, so when it fails the box is shown and the lists below are
    // still loaded.
    if (auto err = lib::Attempt([&] { EnsureDiffAccount(s.cnMaster, s.intNewId, s.intOldId, s.intLocId, s.intUserId); }))
        lib::ShowNamedInfoBox(QStringLiteral("Loading"), *err);
    if (auto err = lib::Attempt([&] {
            for (db::Recordset rs = s.cnMaster.OpenRecordset(
                     QStringLiteral("Select CostName from CostMst where NewId = ? And LocId = ? Order by CostName"),
                     {s.intNewId, s.intLocId});
                 !rs.EOF_(); rs.MoveNext())
                CboCost->addItem(rs[0].toString());
            QStringList names;
            // The two ids left out here are the ones LoadOpBal also keeps out of the grid's lines.
            for (db::Recordset rs = s.cnMaster.OpenRecordset(
                     QStringLiteral("Select ActName from ActMst where NewId = ? And ActId <> 13 And ActId <> 14 "
                                    "order by ActName"),
                     {s.intNewId});
                 !rs.EOF_(); rs.MoveNext())
                names << rs[0].toString();
            FG->SetColList(binding_->GridCol(OpBalCol::Name), names, false);
        }))
        lib::ShowNamedInfoBox(QStringLiteral("Loading"), *err);
    if (CboCost->count() > 0)
        CboCost->setCurrentIndex(0);
}

void FrmOpenBal::ShowLines()
{
    binding_->Show();
    CalcOpTotals();
}

// Totals only the lines that have an account, the same choice cmdSave_Click makes, so the labels
// agree with what would be saved.
void FrmOpenBal::CalcOpTotals()
{
    std::vector<OpBalLine> shown;
    for (const OpBalLine& l : lines_)
        if (l.actId > 0)
            shown.push_back(l);
    // The qualifier is needed because the member function of the same name hides the free one.
    const OpTotals t = billwise::CalcOpTotals(shown, txtOpStkVal->text());
    lblDrTotal->setText(lib::FmtAmt(t.dr, 2));
    lblCrTotal->setText(lib::FmtAmt(t.cr, 2));
    lblOpDiff->setText(lib::FmtDrCr(t.diff));
}

void FrmOpenBal::cmdShow_Click()
{
    lib::AppState& s = App::state();
    const QString text = CboCost->currentText().trimmed();
    // An empty cost centre cuts the tie to the one shown before: with costId_ at 0, cmdSave_Click
    // stops before it builds anything.
    if (text.isEmpty()) {
        costId_ = 0;
        cmdSave->setEnabled(false);
        return;
    }
    if (auto err = lib::Attempt([&] {
            // An id of 0 means no match. The return below leaves only the lambda, so the sheet
            // shown before, its costId_ and the state of Save stay as they were.
            const std::int32_t id = CostIdByName(s.cnMaster, s.intNewId, s.intLocId, text);
            if (id == 0) {
                ui::MsgBox(QStringLiteral("Cost Name not found in the master."), ui::vbInformation,
                           QStringLiteral("Validation Message"));
                return;
            }
            // The stock account is created if the master lacks it, ahead of any save that stores a
            // row under it.
            EnsureOpAccounts(s.cnMaster, s.intNewId, s.intOldId);
            // Read into a local first: if the load throws, lines_ and costId_ still describe the
            // sheet shown before.
            OpBalSheet sheet = LoadOpBal(s.cnYear, s.cnMaster, s.intNewId, s.intOldId, id);
            // An empty sheet gets a maximum of 1, since a Qt progress bar with the range 0 to 0
            // shows a busy indicator instead of a full bar.
            pg->setMaximum(std::max<int>(1, int(sheet.lines.size())));
            lines_ = std::move(sheet.lines);
            costId_ = id;
            // lines_ must be replaced before this, because a changed text recalculates the totals
            // at once. When the text happens to be the same no signal fires, and ShowLines does
            // the totals.
            txtOpStkVal->setText(sheet.stockText);
            ShowLines();
            pg->setValue(pg->maximum());
            // Cleared after the text and the grid are filled, so nothing they set off leaves a
            // freshly loaded sheet marked as changed.
            changed_ = false;
            cmdSave->setEnabled(true);
            FG->setFocus();   // the lines shown are typed next
        }))
        lib::ShowNamedInfoBox(QStringLiteral("Showing"), *err);
}

// Takes the stock value computed from the stock rows of the cost centre shown. If the query fails
// the box keeps its text; if there are no stock rows it becomes empty.
void FrmOpenBal::cmdGetStkVal_Click()
{
    lib::AppState& s = App::state();
    if (auto err = lib::Attempt([&] { txtOpStkVal->setText(OpStockValue(s.cnYear, s.intNewId, s.intOldId, costId_)); }))
        lib::ShowNamedInfoBox(QStringLiteral("Stock Value"), *err);
    CalcOpTotals();
}

// Checks a typed code or name against the master without touching the line. Other columns pass
// unchecked, and so does blank text, because CellEdited takes a blank account as the wish to
// remove the row.
bool FrmOpenBal::ValidateCell(int row, int col, QString& text)
{
    const std::optional<OpBalCol> c = binding_->ColAt(col);
    if (!c || (*c != OpBalCol::Code && *c != OpBalCol::Name) || text.trimmed().isEmpty())
        return true;
    lib::AppState& s = App::state();
    std::optional<AccountRef> found;
    if (auto err = lib::Attempt([&] {
            found = *c == OpBalCol::Code ? AccountByCode(s.cnMaster, s.intNewId, text)
                                         : AccountByName(s.cnMaster, s.intNewId, text);
        })) {
        // A look-up that failed proves nothing about the account, so the entry is refused rather
        // than let through.
        lib::ShowNamedInfoBox(QStringLiteral("Validating"), *err);
        return false;
    }
    // The difference and stock accounts are treated as unknown. SaveOpeningBalances writes their
    // rows itself from the totals and the stock text, so a typed line would book them twice.
    if (!found || found->actId == kDiffAccount || found->actId == kStockAccount) {
        if (*c == OpBalCol::Code)
            ui::MsgBox(QStringLiteral("There is no Account with this code!"), ui::vbInformation, kOpBalValidation);
        else
            ui::MsgBox(QStringLiteral("The following Account not found in master.") + QLatin1Char('\n') + text,
                       ui::vbInformation, QStringLiteral("Informative message"));
        return false;
    }
    (void)row;
    return true;
}

// Brings the line into step after an accepted edit. A new code or name is looked up again and the
// id, code and name are all taken from the master, so typing either one fills in the other in the
// master's spelling.
void FrmOpenBal::CellEdited(size_t line, OpBalCol col)
{
    changed_ = true;
    OpBalLine& l = lines_[line];
    if (col == OpBalCol::Code || col == OpBalCol::Name) {
        const QString text = col == OpBalCol::Code ? l.code : l.name;
        if (text.trimmed().isEmpty()) {
            // An emptied account removes the row.
            lines_.erase(lines_.begin() + std::ptrdiff_t(line));
            // The reference l is dead after the erase, hence the return right below. ShowLines
            // redraws the rows that are left and their totals.
            ShowLines();
            return;
        }
        lib::AppState& s = App::state();
        if (auto err = lib::Attempt([&] {
                const std::optional<AccountRef> a = col == OpBalCol::Code ? AccountByCode(s.cnMaster, s.intNewId, text)
                                                                          : AccountByName(s.cnMaster, s.intNewId, text);
                if (a) {
                    // A positive actId is what makes a row count: the totals and the save skip
                    // rows without one, and GridKeyPress keeps amount, side and remark shut until
                    // it is set.
                    l.actId = a->actId;
                    l.code = a->code;
                    l.name = a->name;
                }
            }))
            lib::ShowNamedInfoBox(QStringLiteral("Validating"), *err);
    }
    CalcOpTotals();
}

void FrmOpenBal::GridKeyPress(int& key)
{
    // An apostrophe is typed as any other character: an account's name may hold one, and every
    // look-up binds what is typed.
    const std::optional<OpBalCol> c = binding_->ColAt(FG->Col());
    // Enter (13) passes in each column, so moving through the grid never needs an account. For
    // other keys, setting key to 0 swallows the keystroke.
    if (!c || key == 13)
        return;
    // The id comes from the account look-up and is not typed.
    if (*c == OpBalCol::ActId) {
        key = 0;
        return;
    }
    if (*c == OpBalCol::Amount || *c == OpBalCol::DrCr || *c == OpBalCol::Remark) {
        const std::optional<size_t> line = binding_->LineAt(FG->Row());
        // A grid row with no line behind it yet is treated like a line without an account.
        if (!line || lines_[*line].actId <= 0) {
            ui::MsgBox(QStringLiteral("Please select the Account first."), ui::vbInformation, kOpBalValidation);
            key = 0;
        }
    }
}

bool FrmOpenBal::cmdSave_Click()
{
    // A cell still being edited must reach lines_ before the lines are copied below, and an entry
    // that is refused there stops the save.
    if (!ui::CommitOpenEdits(this))
        return false;
    // With no cost centre shown there is no set of rows to replace.
    if (costId_ <= 0)
        return false;
    lib::AppState& s = App::state();
    OpBalSave save;
    save.newId = s.intNewId;
    save.oldId = s.intOldId;
    save.locId = s.intLocId;
    save.costId = costId_;
    save.userId = s.intUserId;
    save.sttsId = s.strSttsId.isEmpty() ? QStringLiteral("1") : s.strSttsId;
    save.yearStart = s.dtYrFrDt;
    // Rows without an account are dropped here, which matters because the free CalcOpTotals run by
    // the save counts each line it is given.
    for (const OpBalLine& l : lines_)
        if (l.actId > 0)
            save.lines.push_back(l);
    save.stockText = txtOpStkVal->text();
    // Each party's opening item in the bill-wise window first, then the one save.
    const std::optional<lib::Result<>> settled =
        SaveWithBillWise([&] { return SettleOpeningItems(save); }, [&](const std::vector<OpeningItemRows>& items) {
            return SaveOpeningBalances(s.cnYear, s.cnMaster, save, items);
        });
    // Empty when settling stopped early, as SettleOpeningItems does after a failed read or an
    // unfinished bill-wise step. changed_ is left alone, so closing still asks about the typed
    // lines.
    if (!settled)
        return false;
    const lib::Result<>& r = *settled;
    if (!r) {
        lib::ShowRefusal(this, r.refusal());
        return false;
    }
    // Cleared only once the save has succeeded; each earlier exit keeps the flag.
    changed_ = false;
    ui::MsgBox(kOpBalSavedText);
    return true;
}

// The report is opened by name with nothing but a caption, so lines typed and not yet saved are
// not handed to it.
void FrmOpenBal::cmdPrint_Click()
{
    shell::FormRegistry::global().Open(
        shell::OpenRequest(QStringLiteral("RptOpBal"), shell::OpenMode::Modal).caption(QStringLiteral("Opening Balance Report")));
}

void FrmOpenBal::cmdClose_Click()
{
    Unload();
}

bool FrmOpenBal::SaveOrDropChanges()
{
    // Cancel is the default: Escape then Enter by habit neither saves nor drops the changes.
    const int answer = ui::MsgBox(QStringLiteral("Do you want to save the changes?"),
                                  ui::vbQuestion + ui::vbYesNoCancel + ui::vbDefaultButton3);
    if (answer == ui::vbCancel)
        return false;
    if (answer == ui::vbYes)
        return cmdSave_Click();
    return true;
}

} // namespace billwise
