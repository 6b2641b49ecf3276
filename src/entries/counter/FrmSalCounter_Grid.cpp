// The counter window's grid: its columns, the cell checks of typed values, the product and
// batch of a line, storing a line when the cursor leaves its row, deleting one, and the
// footer totals.

#include "entries/document/HeaderLookups.h"
#include "entries/counter/FrmSalCounter.h"

#include "entries/counter/CounterLine.h"
#include "entries/counter/frmSalCntBalQty.h"
#include "entries/document/LineRange.h"
#include "entries/document/WindowSteps.h"
#include "lib/AppState.h"
#include "lib/LibFun01.h"
#include "lib/PrdRate.h"
#include "lib/TaxCalc.h"
#include "lib/UnitCnv.h"
#include "platform/db/Value.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ModalDialog.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/TypedWork.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>

namespace entries::counter {

using docwin::Step;

namespace {

const QString kValidation = QStringLiteral("Validation message");

QString Amt(double v)
{
    return lib::FmtAmt(v);
}

// Up to 12 significant digits with no padding, so 2.50 reads "2.5" and 3 reads "3". Used for
// quantities, while rates and values go through Amt.
QString Plain(double v)
{
    return QString::number(v, 'g', 12);
}

void Box(const QString& text, const QString& title = kValidation)
{
    ui::MsgBox(text, ui::vbInformation, title);
}

struct Unit {
    int id = 0;
    QString name;
};

// The product's units with their short names, its first unit first.
std::vector<Unit> ProductUnits(std::int32_t prdId)
{
    // Stays empty when the product is not in PrdMst, so a caller must test for that before it
    // reads front().
    std::vector<Unit> units;
    Step(QStringLiteral("Validating "), [&] {
        db::Connection& cn = App::state().cnMaster;
        auto rs = cn.OpenRecordset(QStringLiteral("Select PrdUnit1Id, PrdUnit1Id2, PrdUnit1Id3 from PrdMst where PrdId = ?"),
                                   {prdId});
        if (rs.EOF_())
            return;
        // A unit id of 0 marks an unused slot and is skipped, so the list has one to three entries
        // for a product whose first unit is set. The order of the slots is kept, because callers
        // take front() as the unit in which the batch's free quantity and MRP are held.
        for (int i = 0; i < 3; ++i) {
            const int id = int(rs[i].toInt());
            if (id != 0)
                units.push_back({id, lib::GetScalarOrThrow(cn, QStringLiteral("Select UnitSName from UnitMst where UnitId = ?"),
                                                           {id})
                                         .toString()});
        }
    }, kCounterStepTitle);
    return units;
}

} // namespace

// Sets up columns and entry kinds, then hooks the grid's events to the line logic. CheckCell
// writes an accepted value into lines_, CellEdited redraws the row from lines_, and moving to
// another row stores the one left. The grid text is thus a picture of lines_ and is not read back
// for figures.
void FrmSalCounter::SetupCounterGrid()
{
    Fg->SetCols(kCntCols);
    // One heading row and one empty row. Everywhere else the count is lines_.size() + 2, for the
    // same two extra rows.
    Fg->SetRows(2);
    Fg->SetFixedCols(0);
    Fg->SetFormatString(QStringLiteral("Sr.|CustNo|Prod.Code|Product Name%1|%2|%3|Unit       |>Qty       |>Free Qty  |"
                                       ">Rate        |>Amount        |>Disc Rate|>Disc value |>TaxType  |>STax Rate|"
                                       ">STax value |>Tot Amount     |   |   |   |   |   |   |>MRP          |   |   |   |   ")
                            .arg(QString(42, QLatin1Char(' ')), QStringLiteral("Batch No.     "),
                                 QStringLiteral("Expiry Date         ")));
    // Width 0 hides the ids and base figures that ShowRow writes for each line.
    for (int c : {kColSr, kColPrdId, kColAvail, kColUnitId, kColNoCtrl, kColRateBase, kColPrdEntId, kColTaxCode,
                  kColBasMRP, kColSalCntId, kColDetId})
        Fg->SetColWidth(c, 0);
    // Closes every column first, and the statements below open those that take entry. Run after
    // them, this loop would close them again.
    for (int c = 0; c < kCntCols; ++c)
        Fg->SetColKind(c, ui::ColKind::NoEntry);
    for (int c : {kColCustNo, kColQty, kColFree, kColRate, kColAmount, kColDiscRate, kColDiscVal, kColTaxRate, kColTaxVal})
        Fg->SetColKind(c, ui::ColKind::Number);
    Fg->SetColKind(kColCode, ui::ColKind::Text);
    Fg->SetColKind(kColBatch, ui::ColKind::Text);
    Fg->SetColKind(kColExpiry, ui::ColKind::Date);
    Fg->SetDateFormat(QStringLiteral("dd/MMM/yyyy"));
    Fg->SetColKind(kColName, ui::ColKind::List);
    Fg->SetColKind(kColTaxType, ui::ColKind::List);
    Fg->SetColKind(kColUnit, ui::ColKind::List);
    // The same codes, without 5, are tried in CheckCell when a tax type is typed. A code added
    // here must be added there too, or its name would be refused.
    Fg->SetColList(kColTaxType, {TaxTypeName(1), TaxTypeName(2), TaxTypeName(3), TaxTypeName(4), TaxTypeName(6)});
    Fg->SetEnterMove(ui::EnterMove::RowStart);
    Fg->SetLeaveColumn(kColName);   // the empty last row: on to the footer
    QStringList products;
    Step(QStringLiteral("Loading "), [&] {
        products = ProductNames(App::state().cnMaster, App::state().intNewId);
    }, kCounterStepTitle);
    Fg->SetColList(kColName, products, false);
    Fg->SetValidator([this](int row, int col, QString& text) { return CheckCell(row, col, text); });
    connect(Fg, &ui::FlexGrid::CellEdited, this, [this](int row, int col, const QString&, const QString&) {
        CellEdited(row, col);
    });
    // Stores a line when the cursor reaches another row. Moves within the row do nothing, and
    // filling_ silences the handler while rows are being rebuilt. If the line is refused, the
    // cursor goes back to it and intPrevRow keeps its value, so an event raised by that move finds
    // the same row and ends at once.
    connect(Fg, &ui::FlexGrid::EnterCell, this, [this] {
        if (filling_ || Fg->Row() == intPrevRow)
            return;
        const int prev = intPrevRow;
        if (!CheckAndSaveLine(prev)) {
            Fg->SetRow(prev);
            return;
        }
        intPrevRow = Fg->Row();
    });
    // The unit list holds the units of the row's product.
    connect(Fg, &ui::FlexGrid::EnterCell, this, [this] {
        const int row = Fg->Row();
        if (Fg->Col() != kColUnit || row < 1 || row > int(lines_.size()))
            return;
        QStringList names;
        for (const Unit& u : ProductUnits(lines_[std::size_t(row - 1)].prdId))
            names << u.name;
        Fg->SetColList(kColUnit, names);
    });
    connect(Fg, &ui::FlexGrid::KeyDown, this, [this](int& key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_F3) {
            key = 0;
            AddCustomer();
            return;
        }
        if (key != Qt::Key_Delete)
            return;
        key = 0;
        const int row = Fg->Row();
        if (row < 1 || row > int(lines_.size()))
            return;
        if (ui::AskDiscard(QStringLiteral("Are you sure to delete the product?")))
            DeleteRow(row);
    });
}

// Takes over a new set of lines and redraws the whole grid: 3 lines give 5 rows, with row 4 as the
// empty one for the next entry. The row the cursor was on is not stored here.
void FrmSalCounter::FillGrid(std::vector<TicketLine> lines)
{
    filling_ = true;
    // Ends an open edit before lines_ changes, since the text in it belongs to a line about to be
    // replaced.
    Fg->CancelEdit();
    lines_ = std::move(lines);
    Fg->SetRows(int(lines_.size()) + 2);
    for (int r = 1; r < Fg->Rows(); ++r)
        ShowRow(r);
    Fg->SetRowCol(1, kColCustNo);
    // Set by hand because the row handler is off while filling_ is true. Left at the old row, the
    // next move would check and store a line that the cursor never left.
    intPrevRow = 1;
    filling_ = false;
    ShowTotals();
    RefreshCustAmt();
}

// Clears the row, then fills it as far as the line goes. A row past the lines gets only its
// number, a line without a product gets its customer and ids, and a line with a product gets
// everything.
void FrmSalCounter::ShowRow(int row)
{
    for (int c = 0; c < kCntCols; ++c)
        Fg->SetTextMatrix(row, c, QString());
    Fg->SetTextMatrix(row, kColSr, QString::number(row));
    if (row < 1 || row > int(lines_.size()))
        return;
    const TicketLine& l = lines_[std::size_t(row - 1)];
    if (l.custNo > 0)
        Fg->SetTextMatrix(row, kColCustNo, QString::number(l.custNo));
    Fg->SetTextMatrix(row, kColSalCntId, QString::number(l.salCntId));
    Fg->SetTextMatrix(row, kColDetId, QString::number(l.salCntDetId));
    if (l.prdId <= 0)
        return;
    QString code, name, unit;
    Step(QStringLiteral("Displaying "), [&] {
        // The left join keeps the product's code and name even when the unit id matches nothing.
        // The unit id comes first in the parameters because its mark stands in the join, ahead of
        // the where clause.
        auto rs = App::state().cnMaster.OpenRecordset(
            QStringLiteral("Select p.PrdCode, p.PrdName, u.UnitSName from PrdMst p left join UnitMst u on u.UnitId = ? "
                           "where p.PrdId = ?"),
            {l.unitId, l.prdId});
        if (!rs.EOF_()) {
            code = rs[0].toString();
            name = rs[1].toString();
            unit = rs[2].toString();
        }
    }, kCounterStepTitle);
    // The amount has no field of its own that is shown here. It is worked out from quantity and
    // rate each time, so 3 at 12.50 shows 37.50.
    const double amount = lib::R2(l.qty * l.rate);
    Fg->SetTextMatrix(row, kColCode, code);
    Fg->SetTextMatrix(row, kColName, name);
    Fg->SetTextMatrix(row, kColBatch, l.batchNo);
    Fg->SetTextMatrix(row, kColExpiry, l.expDate);
    Fg->SetTextMatrix(row, kColUnit, unit);
    Fg->SetTextMatrix(row, kColQty, Plain(l.qty));
    Fg->SetTextMatrix(row, kColFree, Plain(l.qty1));
    Fg->SetTextMatrix(row, kColRate, Amt(l.rate));
    Fg->SetTextMatrix(row, kColAmount, Amt(amount));
    Fg->SetTextMatrix(row, kColDiscRate, Amt(l.disc1Rate));
    Fg->SetTextMatrix(row, kColDiscVal, Amt(l.disc1Val));
    Fg->SetTextMatrix(row, kColTaxType, TaxTypeName(l.taxType));
    Fg->SetTextMatrix(row, kColTaxRate, Amt(l.taxRate));
    Fg->SetTextMatrix(row, kColTaxVal, Amt(l.taxVal));
    Fg->SetTextMatrix(row, kColTotal, Amt(LineTotal(l)));
    Fg->SetTextMatrix(row, kColPrdId, QString::number(l.prdId));
    Fg->SetTextMatrix(row, kColAvail, Plain(l.totQty));
    Fg->SetTextMatrix(row, kColUnitId, QString::number(l.unitId));
    Fg->SetTextMatrix(row, kColNoCtrl, l.noCtrl);
    Fg->SetTextMatrix(row, kColPrdEntId, QString::number(l.prdEntId));
    Fg->SetTextMatrix(row, kColMRP, Amt(l.mrpRate));
    Fg->SetTextMatrix(row, kColTaxCode, l.taxType > 0 ? QString::number(l.taxType) : QString());
    Fg->SetTextMatrix(row, kColBasMRP, Amt(l.basMRP));
}

// Checks a typed value and, if it is good, writes it straight into the line of that row (row 1 is
// lines_[0]). False refuses the text. Derived figures are not brought up to date here: that is
// left to CellEdited, which also removes a row marked in dropRow_.
bool FrmSalCounter::CheckCell(int row, int col, QString& text)
{
    if (row < 1)
        return false;
    // The empty last row becomes a line once it takes a customer.
    const bool added = row > int(lines_.size());
    if (added) {
        // With 2 lines, typing in row 3 makes a third line and a new empty row 4 below it.
        lines_.resize(std::size_t(row));
        Fg->SetRows(int(lines_.size()) + 2);
        ShowRow(row + 1);
    }
    // Takes back the line this call appended, so a refused entry leaves no blank line behind. A
    // line that was there before keeps its contents.
    const auto unattached = [&] {
        if (added) {
            lines_.pop_back();
            Fg->SetRows(int(lines_.size()) + 2);
        }
        return false;
    };
    // Taken only after the resize above, which can move the vector's storage and would leave an
    // earlier reference dangling.
    TicketLine& l = lines_[std::size_t(row - 1)];
    const double value = db::Val(text);
    if (col == kColCustNo) {
        std::int32_t id = 0;
        Step(QStringLiteral("Validating "), [&] { id = FindOpenTicket(Queue::Work(), Day(), int(value)); }, kCounterStepTitle);
        // Zero, a negative number or an empty cell is refused without a box. A positive number
        // with no open ticket gets the box below.
        if (value <= 0)
            return unattached();
        if (id <= 0) {
            Box(QStringLiteral("Customer No. not found."), QStringLiteral("Message"));
            return unattached();
        }
        // The window's current ticket follows the customer number last accepted in the grid.
        lngSalCntId = id;
        l.salCntId = id;
        l.custNo = int(value);
        return true;
    }
    // A row without a customer takes nothing else.
    if (l.salCntId <= 0)
        return unattached();
    // A number refused for its sign, or one that gives the line an amount out of range: the
    // box names the line and the column, and the line stays as it was.
    const QString caption = Fg->TextMatrix(0, col);
    const auto signRefused = [&] {
        if (!text.trimmed().isEmpty())
            lib::ShowRefusal(SignRefusal(row, caption, text));
        return false;
    };
    // A copy of the line as it stood. The quantity, rate and amount cases write the new figure
    // first and then call inRange, which puts this copy back if the resulting amount is refused.
    const TicketLine before = l;
    const auto inRange = [&] {
        if (FiguresInRange(row, caption, text, {{QStringLiteral("Amount"), l.Amount()}}))
            return true;
        l = before;
        return false;
    };
    switch (col) {
    case kColCode:
    case kColName: {
        // Both sides are trimmed and put in upper case, so " abc " finds the code "Abc".
        const QString wanted = text.trimmed().toUpper();
        if (wanted.isEmpty()) {
            l.prdId = 0;
            // Only marks the row. The line is still in use here, through l and by the grid's check
            // of this cell, so CellEdited does the deleting.
            dropRow_ = row;
            return true;
        }
        std::int32_t prdId = 0;
        Step(QStringLiteral("Validating "), [&] {
            prdId = std::int32_t(lib::GetScalarOrThrow(App::state().cnMaster,
                                                       QStringLiteral("Select PrdId from PrdMst where NewId = ? and "
                                                                      "upper(trim(%1)) = ?")
                                                           .arg(col == kColCode ? QStringLiteral("PrdCode")
                                                                                : QStringLiteral("PrdName")),
                                                       {App::state().intNewId, wanted})
                                     .toInt());
        }, kCounterStepTitle);
        if (prdId <= 0) {
            if (col == kColCode)
                Box(QStringLiteral("There is no product with this code!"));
            else
                Box(QStringLiteral("The following product not found in master.\n") + text,
                    QStringLiteral("Informative message"));
            return false;
        }
        return ProductFill(row, prdId);
    }
    case kColQty:
    case kColFree: {
        // A quantity must be above zero, while a free quantity may be zero.
        if ((col == kColQty && value <= 0) || value < 0)
            return signRefused();
        // Only a line with batch control is held to the batch's free quantity.
        if (l.noCtrl == QLatin1String("1")) {
            const std::vector<Unit> units = ProductUnits(l.prdId);
            // Quantity and free quantity draw on the same stock, so the typed one is added to the
            // other. The sum is then put into the product's first unit, the unit of totQty: with a
            // unit of 10 first units, 3 typed beside 1 free asks for 40.
            double asked = value + (col == kColQty ? l.qty1 : l.qty);
            if (!units.empty() && units.front().id != l.unitId)
                asked = lib::GetCnvQty(std::int16_t(App::state().intNewId), l.prdId, int(l.unitId), units.front().id, asked);
            if (asked > l.totQty) {
                Box(col == kColQty ? QStringLiteral("This is more than balance quantity!")
                                   : QStringLiteral("This is more than balance quantity! ") + Plain(l.totQty));
                return false;
            }
        }
        (col == kColQty ? l.qty : l.qty1) = value;
        return inRange();
    }
    case kColBatch:
    case kColExpiry:
        // A batch line takes its batch from the chooser; another line's may be typed.
        if (l.noCtrl == QLatin1String("1"))
            return false;
        (col == kColBatch ? l.batchNo : l.expDate) = text.trimmed();
        return true;
    case kColUnit: {
        // Quantity, rate and MRP are worked out again in the unit from the batch's free
        // quantity and MRP per first unit.
        const std::vector<Unit> units = ProductUnits(l.prdId);
        for (const Unit& u : units) {
            if (u.name.trimmed().compare(text.trimmed(), Qt::CaseInsensitive) != 0)
                continue;
            const auto newId = std::int16_t(App::state().intNewId);
            const int first = units.front().id;
            l.unitId = u.id;
            // The quantity typed before is not converted. The line takes all that is free in the
            // batch, so 40 first units become 4 of a unit of 10, and the free quantity starts
            // again at 0.
            l.qty = lib::GetCnvQty(newId, l.prdId, first, u.id, l.totQty);
            l.qty1 = 0;
            // Starts from basMRP, the price per first unit, and not from the present rate.
            // Changing the unit back and forth therefore does not pile up rounding, but a rate
            // typed earlier is replaced.
            l.rate = lib::R2(lib::GetCnvRate(newId, l.prdId, first, u.id, 1, l.basMRP));
            l.mrpRate = l.rate;
            return true;
        }
        // A name that is no unit of the product: the line keeps its unit, and the cell is left
        // (the row shows the unit again), so Enter or Tab goes on.
        Box(QStringLiteral("The following Unit not found in master.\n") + text, QStringLiteral("Informative message"));
        return true;
    }
    case kColRate:
        if (value <= 0)
            return signRefused();
        l.rate = value;
        return inRange();
    case kColAmount:
        if (value <= 0)
            return signRefused();
        // The typed amount is turned into a rate and not kept itself. ShowRow then shows quantity
        // times that rate.
        l.rate = RateOfAmount(value, l.qty, l.rate);
        return inRange();
    case kColDiscRate:
        l.disc1Rate = value;
        return true;
    case kColDiscVal: {
        const double amount = lib::R2(l.qty * l.rate);
        // The discount is held as a rate: 15 off an amount of 200 gives 7.5. An amount of zero
        // gives rate 0 and avoids the division.
        l.disc1Rate = amount > 0 ? lib::R2(value * 100 / amount) : 0;
        return true;
    }
    case kColTaxType: {
        for (int code : {1, 2, 3, 4, 6})
            if (TaxTypeName(code).compare(text.trimmed(), Qt::CaseInsensitive) == 0) {
                l.taxType = code;
                return true;
            }
        // An emptied cell clears the tax type to 0. Any other text that is no listed name is
        // refused without a box.
        if (text.trimmed().isEmpty()) {
            l.taxType = 0;
            return true;
        }
        return false;
    }
    case kColTaxRate:
        l.taxRate = value;
        return true;
    case kColTaxVal: {
        // With tax base 2 the tax stands on the amount less discount, otherwise on quantity times
        // MRP. For 10 at rate 20, MRP 25 and a discount of 15, that is 185 or 250. CalcTax gets
        // this base with the typed value and a rate of 0, and its result is kept as the rate.
        const double base = intTaxBase == 2 ? l.qty * l.rate - l.disc1Val : l.qty * l.mrpRate;
        l.taxRate = lib::R2(lib::CalcTax(base, 0, value, l.taxType));
        return true;
    }
    default:
        return true;
    }
}

// Second half of an edit, after CheckCell has changed the line: removes a marked row, or
// recalculates the line and redraws everything that depends on it.
void FrmSalCounter::CellEdited(int row, int)
{
    if (row < 1 || row > int(lines_.size()))
        return;
    if (dropRow_ == row) {
        // Cleared before the deletion, because the next line moves up to this row number and would
        // otherwise be deleted on its own next edit.
        dropRow_ = 0;
        DeleteRow(row);
        return;
    }
    TicketLine& l = lines_[std::size_t(row - 1)];
    if (l.prdId > 0)
        RecalcLine(l, intTaxBase);
    ShowRow(row);
    ShowTotals();
    RefreshCustAmt();
}

// Puts a product on the line: its first unit, a starting quantity and the sale rate, then the
// batch chooser if the product is under batch control. The unit must be read before the rate,
// which is asked for in that unit.
bool FrmSalCounter::ProductFill(int row, std::int32_t prdId)
{
    TicketLine& l = lines_[std::size_t(row - 1)];
    // Kept for a cancelled chooser, since the lines below overwrite the old product, batch and
    // rate at once.
    const TicketLine before = l;
    l.prdId = prdId;
    Step(QStringLiteral("Validating "), [&] {
        auto rs = App::state().cnMaster.OpenRecordset(QStringLiteral("Select PrdUnit1Id, PrdNoCtrl from PrdMst where PrdId = ?"),
                                                      {prdId});
        if (!rs.EOF_()) {
            l.unitId = std::int32_t(rs[0].toInt());
            l.noCtrl = rs[1].isNull() ? QString() : rs[1].toString().trimmed();
        }
    }, kCounterStepTitle);
    lib::AppState& s = App::state();
    // A batch product starts at 0, as its quantity waits for the chosen batch. Any other product
    // starts at 1.
    l.qty = l.noCtrl == QLatin1String("1") ? 0 : 1;
    l.rate = lib::R2(lib::GetPrdRate(s.cnMaster, DTPDate->date(), prdId, int(l.unitId), 1, 1, lib::kSalRate,
                                     std::int16_t(s.intNewId)));
    l.batchNo.clear();
    l.expDate.clear();
    l.prdEntId = 0;
    RecalcLine(l, intTaxBase);
    // Keeps an empty row below the last line for the next entry.
    if (row == int(lines_.size())) {
        Fg->SetRows(int(lines_.size()) + 2);
        ShowRow(row + 1);
    }
    if (l.noCtrl != QLatin1String("1"))
        return true;
    // No batch chosen (Cancel, Escape): a line that held a product stays as it was (its
    // customer, its product and batch; the name cell shows it again); a product just typed on a
    // new row goes with the row, as on every entry window, never leaving a row without product.
    if (!ChooseBatch(row)) {
        // This also undoes the totQty of 0 that the chooser writes into the line on Cancel.
        lines_[std::size_t(row - 1)] = before;
        if (before.prdId <= 0)
            dropRow_ = row;
    }
    // True even after a cancelled choice, because CellEdited has to run either way: it redraws the
    // restored line or deletes the marked row.
    return true;
}

// Runs the chooser on the line. It holds a reference to lines_ and a zero-based index, so lines_
// must not grow or shrink while it is open. The line's own detail id goes along as the one to
// leave out of the listing's reckoning.
bool FrmSalCounter::ChooseBatch(int row)
{
    frmSalCntBalQty chooser(lines_, row - 1, DTPDate->date(), intTaxBase, this);
    chooser.showPhrmQty(lines_[std::size_t(row - 1)].prdId, lines_[std::size_t(row - 1)].salCntDetId);
    ui::ExecModal(chooser);
    return chooser.chosen;
}

// True lets the cursor leave the row. A row without a product has nothing to store and passes,
// while a product line must have a total above zero: a quantity still at 0 keeps the cursor there.
bool FrmSalCounter::CheckAndSaveLine(int row)
{
    if (row < 1 || row > int(lines_.size()))
        return true;
    TicketLine& l = lines_[std::size_t(row - 1)];
    if (l.prdId <= 0)
        return true;
    if (LineTotal(l) <= 0) {
        Box(QStringLiteral("Amount should not be less than or zero."));
        return false;
    }
    Step(QStringLiteral("Saving "), [&] { SaveTicketLine(Queue::Work(), l); }, kCounterStepTitle);
    // Read after the save and put in the hidden column, so that the grid shows the id the line now
    // carries.
    Fg->SetTextMatrix(row, kColDetId, QString::number(l.salCntDetId));
    return true;
}

// Deletes the stored line first and then its entry in lines_, because the detail id is lost with
// the entry. It asks nothing: the question belongs to the Delete key, and an emptied product cell
// comes here without one.
void FrmSalCounter::DeleteRow(int row)
{
    if (row < 1 || row > int(lines_.size()))
        return;
    Step(QStringLiteral("Deleting "), [&] { DeleteTicketLine(Queue::Work(), lines_[std::size_t(row - 1)].salCntDetId); },
         kCounterStepTitle);
    lines_.erase(lines_.begin() + (row - 1));
    filling_ = true;
    Fg->SetRows(int(lines_.size()) + 2);
    // The lines below have moved up by one, so all rows from here on are redrawn. Deleting row 2
    // of 3 puts the old third line in row 2 and leaves row 3 empty.
    for (int r = row; r < Fg->Rows(); ++r)
        ShowRow(r);
    // Matches the cursor's present row, so that the next move does not take the deleted row for
    // the one being left.
    intPrevRow = Fg->Row();
    filling_ = false;
    ShowTotals();
    RefreshCustAmt();
}

CounterFooter FrmSalCounter::Footer() const
{
    CounterFooter f;
    f.discRate = db::Val(TxtDiscRate->text());
    f.discVal = db::Val(TxtDiscVal->text());
    f.sTaxRate = db::Val(TxtSTaxRate->text());
    f.sTaxVal = db::Val(TxtSTaxVal->text());
    f.aoRate = db::Val(TxtAORate->text());
    f.aoVal = db::Val(TxtAOVal->text());
    f.loRate = db::Val(TxtLORate->text());
    f.loVal = db::Val(TxtLOVal->text());
    return f;
}

// Fields are numbered in pairs, rate then value: 0 and 1 are the discount, 2 and 3 the sales tax,
// and so on to 7. A box counts as edited only if its number differs from the remembered one, so
// passing through a value box does not make it the source of its rate.
void FrmSalCounter::FooterEdited(int field)
{
    QLineEdit* boxes[] = {TxtDiscRate, TxtDiscVal, TxtSTaxRate, TxtSTaxVal, TxtAORate, TxtAOVal, TxtLORate, TxtLOVal};
    const double v = db::Val(boxes[field]->text());
    if (v != remembered_[field]) {
        intLastEdit = field;
        remembered_[field] = v;
        ShowTotals();
    }
    boxes[field]->setText(Amt(db::Val(boxes[field]->text())));
}

// Works out the footer from the lines and the last edited box. The discount comes first, since the
// other three pairs stand on gross less discount. With gross 1000 and a discount of 50 typed, the
// rate becomes 5 and the base 950, on which a sales tax rate of 10 gives 95.
void FrmSalCounter::ShowTotals()
{
    const double gross = Gross(lines_);
    LblGross->setText(Amt(gross));
    QLineEdit* rates[] = {TxtDiscRate, TxtSTaxRate, TxtAORate, TxtLORate};
    QLineEdit* values[] = {TxtDiscVal, TxtSTaxVal, TxtAOVal, TxtLOVal};
    const auto set = [&](QLineEdit* box, int field, double v) {
        box->setText(Amt(v));
        // Rounded like the figure in the box, so that FooterEdited, reading the text back, does
        // not see a change nobody typed: 33.333 is remembered as 33.33.
        remembered_[field] = lib::R2(v);
    };
    // A typed value derives its rate; every other change works the values out from the rates.
    const int pair = intLastEdit < 0 ? -1 : intLastEdit / 2;
    const bool valueTyped = intLastEdit >= 0 && intLastEdit % 2 == 1;
    if (pair == 0 && valueTyped) {
        // Without a gross amount no rate can be derived, so both discount boxes stay as they are.
        if (gross > 0)
            set(TxtDiscRate, 0, db::Val(TxtDiscVal->text()) * 100 / gross);
    } else {
        set(TxtDiscVal, 1, gross * db::Val(TxtDiscRate->text()) / 100);
    }
    const double base = gross - db::Val(TxtDiscVal->text());
    for (int p = 1; p < 4; ++p) {
        if (pair == p && valueTyped) {
            // The base can be zero even when there is a gross amount, when the discount takes all
            // of it, and dividing by it must be avoided.
            if (gross > 0 && base != 0)
                set(rates[p], p * 2, db::Val(values[p]->text()) * 100 / base);
        } else {
            set(values[p], p * 2 + 1, base * db::Val(rates[p]->text()) / 100);
        }
    }
    // Footer() reads the boxes, so this has to come after the loop that fills them.
    LblNet->setText(Amt(Net(gross, Footer())));
    double day = 0;
    // The day's figure is asked of the work queue and not summed from lines_, which holds only
    // what is in this grid.
    Step(QStringLiteral("Displaying "), [&] { day = DayTotal(Queue::Work(), Day()); }, kCounterStepTitle);
    LblToDayAmt->setText(QString::number(day, 'g', 15));
}

} // namespace entries::counter
