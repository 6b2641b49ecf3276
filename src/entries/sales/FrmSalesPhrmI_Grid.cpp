#include "entries/sales/FrmSalesPhrmI_Grid.h"

#include "entries/sales/FrmSalesPhrmI.h"
#include "entries/document/WindowSteps.h"
#include "lib/AppState.h"
#include "lib/BatchRates.h"
#include "masters/FrmPrdSelect.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/TypedWork.h"
#include "shell/EntryBoxes.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace entries {

namespace {

// Runtime number of an arithmetic overflow, which the product entry by name passes over.
constexpr std::int32_t kGridErrOverflow = 6;

} // namespace

SalesGrid::SalesGrid(FrmSalesPhrmI& window)
    : BillGrid({&window, window.FG, window.CboGdn, &window.bill_, &window.opt_, &window.binding_}), w_(window)
{
    ui::FlexGrid* fg = w_.FG;
    connect(fg, &ui::FlexGrid::LeaveCell, this, [this] { lngPrevRow = w_.FG->Row(); });
    connect(fg, &ui::FlexGrid::EnterCell, this, [this] { EnterCell(); });
    shell::ValidateOnLeave(fg, [this] { return LeavingGrid(); });
    fg->installEventFilter(this);
}

// --- the window's ways --------------------------------------------------------------------------

void SalesGrid::ReadBoxes()
{
    w_.readHeader();
    w_.readCharges();
}

void SalesGrid::CalBillTot()
{
    w_.CalBillTot();
}

bool SalesGrid::TakesKeys() const
{
    // A bill shown (Edit on, not a new one) takes no key.
    return !(w_.CmdEdit->isEnabled() && w_.entry_->Mode() != EntryMode::New);
}

int SalesGrid::DocId() const
{
    return w_.intLocalDocId;
}

std::int32_t SalesGrid::EditedId() const
{
    return w_.lngTrnId;
}

KeyVerdict SalesGrid::CellKey(const SalesLine* line, SalCol col, int keyAscii, const LineCtx& c)
{
    return CheckCellKey(line, col, keyAscii, c, w_.bill_.header);
}

std::optional<lib::Refusal> SalesGrid::DeleteRefused(const SalesLine& l)
{
    w_.readHeader();
    if (l.dcId > 0)
        return ChallanLineRefusal(l.dcNo);
    if (w_.bill_.header.dcgrn > 0)
        return ChallanLineRefusal(w_.TxtDcNo->text());
    return std::nullopt;
}

void SalesGrid::ShowEntryErrors(const LineErrors& errors, EntryBy by)
{
    for (const lib::LibError& e : errors) {
        if (by == EntryBy::Code)
            ui::MsgBox(QStringLiteral("(Product code) ") + e.description + QLatin1Char(' ') + QString::number(e.number) +
                           QLatin1Char(' ') + e.source,
                       ui::vbInformation, QStringLiteral("Information message"));
        else if (e.number != kGridErrOverflow)
            ui::MsgBox(QStringLiteral("Show Product ") + QString::number(e.number) + QLatin1Char(' ') + e.description,
                       ui::vbInformation, docwin::kInfoTitle);
    }
}

void SalesGrid::MoveAfterCommit(SalCol col, int)
{
    ui::FlexGrid* fg = w_.FG;
    switch (col) {
    case SalCol::Unit:
    case SalCol::TaxType:
        if (!fg->Text().isEmpty())
            MoveRight();
        return;
    case SalCol::Expiry:
        MoveRight();
        return;
    default:
        break;
    }
    if (w_.intLocalDocId == kDocRetail && col == SalCol::Qty) {
        EnterOnCell();   // the next line's name, or the rate still missing
        return;
    }
    if (Column(fg->Col()) == SalCol::Rate)
        MoveDownToName(fg->Row());
}

void SalesGrid::MoveDownToName(int row)
{
    w_.FG->SetRowCol(std::min(row + 1, w_.FG->Rows() - 1), GridCol(SalCol::PrdName));
}

// --- products ----------------------------------------------------------------------------------------

void SalesGrid::SetPrdByName(int keyAscii)
{
    ui::FlexGrid* fg = w_.FG;
    if (Line(fg->Row())) {
        // Every line typed goes on Yes: an Enter typed ahead answers No and keeps them.
        if (!ui::AskDiscard(QStringLiteral("If you want to change the existing selected product then \r"
                                           " You will have to reselect all products, do you want to continue?")))
            return;
        w_.bill_.lines.clear();
        w_.ShowLines();
        Recalc();   // the totals of the empty bill
        fg->SetRowCol(1, GridCol(SalCol::PrdName));
    }
    // The picker opens once the keys typed after this one are in: they go to its search box.
    masters::PickProductTyped(&w_, fg, keyAscii, fg->Text(), [this](const masters::PickedName& picked) { TakeByName(picked); });
}

void SalesGrid::TakeByName(const masters::PickedName& picked)
{
    ui::FlexGrid* fg = w_.FG;
    if (picked.name.isEmpty() || picked.id <= 0)
        return;
    LineErrors errors;
    const ProductChoice product = ReadProductChoice(picked.id, errors);
    ShowEntryErrors(errors, EntryBy::Name);
    const int row = fg->Row();
    EnterProduct(row, product, EntryBy::Name);
    lib::AppState& s = App::state();
    w_.picMsg->setText(lib::ShowLstSal(picked.id, w_.bill_.header.partyId, s.cnYear, w_.bill_.header.docDate));
    Recalc();
    AfterProduct(row);
    // Back on the line for the next key, whatever the closed windows left focused.
    fg->setFocus();
}

// --- leaving a line ---------------------------------------------------------------------------------

bool SalesGrid::IsRowValid(int row)
{
    const lib::Result<> r = entries::IsRowValid(Line(row));
    if (!r)
        Refused(r);
    return r.ok();
}

void SalesGrid::EnterCell()
{
    if (checking_)
        return;
    const int row = w_.FG->Row();
    if (row == lngPrevRow || IsRowValid(lngPrevRow))
        return;
    checking_ = true;
    w_.FG->SetRow(lngPrevRow);
    checking_ = false;
    w_.FG->setFocus();
}

bool SalesGrid::LeavingGrid()
{
    QWidget* focus = QApplication::focusWidget();
    if (focus && (focus == w_.FG || w_.FG->isAncestorOf(focus)))
        return true;
    lngPrevRow = w_.FG->Row();
    return IsRowValid(lngPrevRow);
}

bool SalesGrid::eventFilter(QObject* watched, QEvent* event)
{
    // The grid taking the focus on a hidden column (the code column of the walk-in bill) moves on.
    if (watched == w_.FG && event->type() == QEvent::FocusIn && w_.FG->ColWidth(w_.FG->Col()) == 0)
        MoveRight();
    return QObject::eventFilter(watched, event);
}

} // namespace entries
