/*
 * Shows one document's open items in a grid, lets the user spread the document's amount over them,
 * and hands the result to the bill-wise save routines. PopGrid must come first: it loads doc_,
 * keeps the connection in year_ and sets pending_. Edits pass the grid validator, reach doc_.rows
 * through binding_ and refresh the totals, which are read from doc_ and not from the grid. Saving
 * clears pending_; a window that closes with it still set goes through FinishPending, which puts
 * back the listed allocation and stores that.
 */
#include "accounts/billwise/FrmBilAdjDoc.h"

#include "lib/Result.h"
#include "platform/db/DbError.h"
#include "platform/db/Value.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FlexGridBinding.h"
#include "platform/ui/Form.h"
#include "platform/ui/MsgBox.h"
#include "shell/frame/FormRegistry.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace billwise {

namespace {

QLabel* ValueLabel(QWidget* parent, const char* name)
{
    auto* label = new QLabel(AmtText(0), parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setMinimumWidth(ui::TwipsToPixels(1500));
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    return label;
}

ui::GridColumn<AdjRow, AdjCol> Shown(AdjCol id, const char* caption, int widthTwips,
                                     std::function<QString(const AdjRow&)> read)
{
    return ui::ShownColumn<AdjRow, AdjCol>(id, QString::fromLatin1(caption), ui::TwipsToPixels(widthTwips),
                                           std::move(read));
}

} // namespace

FrmBilAdjDoc::FrmBilAdjDoc(QWidget* parent) : QDialog(parent)
{
    setObjectName(QString::fromLatin1(kFormName));
    setWindowTitle(QStringLiteral("Bill Wise Adjustment"));
    resize(ui::TwipsToPixels(9165), ui::TwipsToPixels(6495));
    move(ui::TwipsToPixels(1500), ui::TwipsToPixels(1200));

    lblAccount = new QLabel(this);
    lblAccount->setObjectName(QStringLiteral("lblAccount"));
    lblAccount->setFrameShape(QFrame::Panel);
    lblAccount->setFrameShadow(QFrame::Sunken);
    lblPreAmt = new QLabel(this);
    lblPreAmt->setObjectName(QStringLiteral("lblPreAmt"));
    lblPreAmt->hide();

    FG = new ui::FlexGrid(this);
    FG->setObjectName(QStringLiteral("FG"));
    FG->SetFixedRows(1);
    FG->SetFixedCols(1);
    // One fixed serial number column plus the nine columns of AdjCol.
    FG->SetCols(10);
    FG->SetTextMatrix(0, 0, QStringLiteral("SrNo"));
    FG->SetColWidth(0, ui::TwipsToPixels(600));
    // Takes a pointer to an amount field and returns a reader for it, so the Amount and Amt.
    // Adjusted columns share one way of formatting paise.
    const auto amountRead = [](Paise AdjRow::*field) {
        return [field](const AdjRow& r) { return AmtText(r.*field); };
    };
    // The one column given a write function. It turns the cell text back into paise, so 12.5 is
    // stored as 1250.
    auto adjusted = ui::GridColumn<AdjRow, AdjCol>{
        AdjCol::Adjusted, QStringLiteral("Amt. Adjusted"), ui::TwipsToPixels(1500), ui::ColKind::Number,
        amountRead(&AdjRow::adjusted),
        [](AdjRow& r, const QString& text) { r.adjusted = ToPaise(db::Val(text)); },
        Qt::AlignRight | Qt::AlignVCenter};
    // The binding is built once over doc_.rows. Code that later replaces or changes those rows has
    // to call Show() to bring the grid up to date. The zero-width columns carry the row ids and
    // the stored amount.
    binding_ = std::make_unique<ui::LineBinding<AdjRow, AdjCol>>(
        FG, doc_.rows,
        std::vector<ui::GridColumn<AdjRow, AdjCol>>{
            Shown(AdjCol::Date, "Date", 1200, [](const AdjRow& r) { return r.date.toString(QStringLiteral("dd/MM/yyyy")); }),
            Shown(AdjCol::DocNo, "Doc No", 1300, [](const AdjRow& r) { return r.docNo; }),
            Shown(AdjCol::Type, "Type", 900, [](const AdjRow& r) { return r.type; }),
            Shown(AdjCol::Amount, "Amount", 1500, amountRead(&AdjRow::amount)),
            Shown(AdjCol::DrCr, "Dr/Cr", 700, [](const AdjRow& r) { return r.drCr; }),
            adjusted,
            Shown(AdjCol::AgA1Id, "", 0, [](const AdjRow& r) { return QString::number(r.agA1Id); }),
            Shown(AdjCol::AgA2Id, "", 0, [](const AdjRow& r) { return QString::number(r.agA2Id); }),
            Shown(AdjCol::Stored, "", 0,
                  [](const AdjRow& r) { return r.stored ? AmtText(*r.stored) : QString(); }),
        });
    binding_->SetEntryRow(false);
    binding_->Layout();
    binding_->Show();
    FG->SetEnterMove(ui::EnterMove::RowStart);

    lblTotal = ValueLabel(this, "lblTotal");
    lblAdjust = ValueLabel(this, "lblAdjust");
    lblUnAdjust = ValueLabel(this, "lblUnAdjust");
    lblAdjBy = ValueLabel(this, "lblAdjBy");
    // Blank rather than zero, matching ShowDoc, which leaves this label empty when the document
    // has no adjBy value.
    lblAdjBy->clear();

    ChZero = new QCheckBox(QStringLiteral("Accept &Total Amount On Account"), this);
    ChZero->setObjectName(QStringLiteral("ChZero"));
    CmdAdjust = ui::NamedButton(this, "CmdAdjust", "&Auto Adjust");
    CmdSaveClose = ui::NamedButton(this, "CmdSaveClose", "&Save && Close");

    auto* frame = new QGroupBox(QStringLiteral("Current Document Amount"), this);
    frame->setObjectName(QStringLiteral("fraAmount"));
    auto* amounts = new QGridLayout(frame);
    const std::pair<const char*, QLabel*> pairs[] = {{"Total Document Amount :", lblTotal},
                                                     {"Adjusted Against Other Document :", lblAdjust},
                                                     {"Avialable for Adjustment :", lblUnAdjust},
                                                     {"Adjusted By Other Document :", lblAdjBy}};
    // Two caption and value pairs go on each line. The third pair, i = 2, lands on row 1 in
    // columns 0 and 1; the fourth, i = 3, on row 1 in columns 2 and 3.
    int i = 0;
    for (const auto& [caption, label] : pairs) {
        amounts->addWidget(new QLabel(QString::fromLatin1(caption), frame), i / 2, (i % 2) * 2);
        amounts->addWidget(label, i / 2, (i % 2) * 2 + 1);
        ++i;
    }

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Account"), this));
    top->addWidget(lblAccount, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ChZero);
    buttons->addStretch();
    buttons->addWidget(CmdAdjust);
    buttons->addWidget(CmdSaveClose);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(FG, 1);
    layout->addWidget(frame);
    layout->addLayout(buttons);

    // Checks an entry before it is accepted: a grid row with no document line behind it is
    // rejected silently, a refused allocation after its box. An accepted text is rewritten in the
    // standard amount format. doc_ is not changed here; that is left to the column's write
    // function.
    FG->SetValidator([this](int row, int, QString& text) {
        const std::optional<std::size_t> line = binding_->LineAt(row);
        if (!line)
            return false;
        const Paise value = ToPaise(db::Val(text));
        if (const lib::Result<> r = CheckAllocation(doc_, *line, value); !r) {
            lib::ShowRefusal(r.refusal());
            return false;
        }
        text = AmtText(value);
        return true;
    });
    // The handler gets the key by reference and drops it by zeroing it. While the whole amount is
    // on account no key gets through, so allocations cannot be typed over.
    connect(FG, &ui::FlexGrid::KeyPress, this, [this](int& key) {
        if (ChZero->isChecked() || key == '\'')
            key = 0;
    });
    // Lets through digits, point, slash, Backspace (8), Enter (13) and Escape (27). A minus sign
    // is dropped, so a negative amount cannot be typed.
    connect(FG, &ui::FlexGrid::EditorKeyPress, this, [](int& key) {
        const bool digit = key >= '0' && key <= '9';
        if (!digit && key != '.' && key != '/' && key != 8 && key != 13 && key != 27)
            key = 0;
    });
    binding_->OnEdited([this](std::size_t, AdjCol) { CalcAdjTotals(); });
    // toggled also fires when code changes the box, so a caller that sets ChZero without showing
    // the window gets the same effect as a click.
    connect(ChZero, &QCheckBox::toggled, this, [this] { ChZero_Click(); });
    connect(CmdAdjust, &QPushButton::clicked, this, [this] { CmdAdjust_Click(); });
    connect(CmdSaveClose, &QPushButton::clicked, this, [this] { CmdSaveClose_Click(); });
}

// Defined here because unique_ptr needs the complete LineBinding type to delete it, and the header
// includes just the forward declaration.
FrmBilAdjDoc::~FrmBilAdjDoc() = default;

// The factory is registered on the first call and reused afterwards. The cast yields null if the
// form held under this name is of another class.
FrmBilAdjDoc* FrmBilAdjDoc::Load()
{
    shell::FormRegistry& forms = shell::FormRegistry::global();
    const QString name = QString::fromLatin1(kFormName);
    if (!forms.IsRegistered(name))
        forms.Register(name, [] { return new FrmBilAdjDoc; });
    return qobject_cast<FrmBilAdjDoc*>(forms.Load(name));
}

void FrmBilAdjDoc::UnloadInstance()
{
    shell::FormRegistry::global().Unload(QString::fromLatin1(kFormName));
}

// Keeps a pointer to QNcon for the later saves, so the connection must outlive the window's use.
// Status "3" and unknown statuses return without touching doc_ or pending_.
lib::Result<> FrmBilAdjDoc::PopGrid(db::Connection& QNMst, db::Connection& QNcon, const DocKey& key,
                                    const QString& Stts)
{
    year_ = &QNcon;
    const QString stts = Stts.trimmed();
    if (stts == QLatin1String("3"))
        return ReleaseDocItems(QNcon, key);
    if (stts != QLatin1String("1") && stts != QLatin1String("2"))
        return {};
    try {
        doc_ = stts == QLatin1String("1") ? ListOpenItems(QNcon, QNMst, key) : ListEditItems(QNcon, QNMst, key);
    } catch (const db::DbError& e) {
        // A listing that throws leaves the previous document in doc_, so it is emptied and redrawn
        // before the refusal is returned.
        doc_ = AdjDoc{};
        ShowDoc();
        return SaveErrorRefusal(lib::LibError::From(e));
    }
    pending_ = true;
    ShowDoc();
    return {};
}

void FrmBilAdjDoc::ShowDoc()
{
    lblAccount->setText(doc_.account);
    lblPreAmt->setText(doc_.editing ? AmtText(doc_.preAmt) : db::Value(ToRupees(doc_.preAmt)).toString());
    lblTotal->setText(AmtText(doc_.total));
    lblAdjBy->setText(doc_.adjBy ? AmtText(*doc_.adjBy) : QString());
    {
        // Filling the window is not a user's choice, so the toggle must not run ChZero_Click. The
        // inner scope ends the blocking straight after.
        const QSignalBlocker block(ChZero);
        ChZero->setChecked(doc_.onAccount);
    }
    CmdAdjust->setEnabled(!doc_.onAccount);
    binding_->Show();
    CalcAdjTotals();
}

void FrmBilAdjDoc::CalcAdjTotals()
{
    lblAdjust->setText(AmtText(doc_.Adjusted()));
    lblUnAdjust->setText(AmtText(doc_.UnAdjusted()));
}

void FrmBilAdjDoc::ChZero_Click()
{
    // Nothing to do when the box already agrees with the document.
    if (ChZero->isChecked() == doc_.onAccount)
        return;
    FG->CancelEdit();
    SetOnAccount(doc_, ChZero->isChecked());
    CmdAdjust->setEnabled(!doc_.onAccount);
    binding_->Show();
    CalcAdjTotals();
}

void FrmBilAdjDoc::CmdAdjust_Click()
{
    // A disabled button sends no click, but callers can run this method directly, so the state is
    // tested here too.
    if (!CmdAdjust->isEnabled())
        return;
    FG->CancelEdit();
    AutoAdjust(doc_);
    binding_->Show();
    CalcAdjTotals();
}

bool FrmBilAdjDoc::Store()
{
    if (deferred_ || !year_)
        return true;
    // The billwise:: prefix is needed because the member SaveNegative hides the free function of
    // that name.
    const lib::Result<> r =
        doc_.NeedsShrink() ? billwise::SaveNegative(*year_, doc_) : SaveAdjustments(*year_, doc_);
    if (!r) {
        lib::ShowRefusal(r.refusal());
        return false;
    }
    return true;
}

bool FrmBilAdjDoc::CmdSaveClose_Click()
{
    // An amount still being typed has to reach doc_ before the check and the save read it.
    if (!ui::CommitOpenEdits(this))
        return false;
    if (const lib::Result<int> chk = ChkAdjust(doc_); !chk) {
        lib::ShowRefusal(chk.refusal());
        // A refusal carries the index of the offending line, or a negative number when no line is
        // to blame. The cursor goes to that line's Amt. Adjusted cell.
        if (chk.value() >= 0) {
            FG->SetRowCol(binding_->GridRow(std::size_t(chk.value())), binding_->GridCol(AdjCol::Adjusted));
            FG->setFocus();
        }
        return false;
    }
    if (pending_ && !deferred_ && year_) {
        const lib::Result<> r = SaveAdjustments(*year_, doc_);
        if (!r) {
            lib::ShowRefusal(this, r.refusal());
            return false;
        }
    }
    // Cleared before accept(), so that a close event finds nothing left to finish. A failed save
    // returns earlier and leaves it set.
    pending_ = false;
    accept();
    return true;
}

// Returns false without a box when PopGrid has not yet supplied a connection. When deferred it
// just marks the document settled, leaving the write to the caller. The window is not closed in
// either case.
bool FrmBilAdjDoc::SaveNegative()
{
    if (!year_)
        return false;
    if (deferred_) {
        pending_ = false;
        return true;
    }
    const lib::Result<> r = billwise::SaveNegative(*year_, doc_);
    if (!r) {
        lib::ShowRefusal(r.refusal());
        return false;
    }
    pending_ = false;
    return true;
}

void FrmBilAdjDoc::FinishPending()
{
    if (!pending_)
        return;
    // Cleared first because closing can come here twice, through closeEvent and then done; the
    // second call returns at once. The reset also runs when the save is deferred, so the caller's
    // Document() then holds the listed allocation.
    pending_ = false;
    FG->CancelEdit();
    ResetToListed(doc_);
    binding_->Show();
    CalcAdjTotals();
    Store();
}

void FrmBilAdjDoc::done(int result)
{
    // Runs before the base call, so the rows are dealt with before a modal caller gets control
    // back.
    if (result != QDialog::Accepted)
        FinishPending();
    QDialog::done(result);
}

void FrmBilAdjDoc::closeEvent(QCloseEvent* event)
{
    // For a visible dialog the base handler goes on to reject() and so to done(). A hidden one
    // does not take that path, so the pending rows are finished here.
    FinishPending();
    QDialog::closeEvent(event);
}

} // namespace billwise
