// The line entry of the opening stock grid: the keys that open the cells' editors, what
// confirming a cell works out, the product by code or by name, and the removal of a line.

#include "entries/openstock/FrmOpStkPhrm.h"

#include "lib/AppState.h"
#include "lib/BatchMaker.h"
#include "lib/LibFun01.h"
#include "lib/PrdRate.h"
#include "lib/SharedListLookup.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "shell/CompanyOpening.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

namespace entries {

namespace {

// The numbers are the grid's column positions, 1 for the code up to 21 for kMoveId, and must match
// the order set in FormatGrid. GridKeyPress also compares them by size, so moving a column changes
// which cells are locked.
enum Col {
    kCode = 1, kName, kBatch, kExpiry, kQty, kFree, kUnit, kRate, kRate1, kRate2, kMrp, kTaxName, kTaxRate, kTaxVal,
    kValue, kPrdId, kUnitId, kOpStkId, kPrdEntId, kTaxType, kMoveId
};

// A quantity as plain decimal text: "05" is "5", "2.50" is "2.5".
QString Plain(double v)
{
    return QString::number(v, 'g', 15);
}

double Lead(const QString& text)
{
    return db::Val(text);
}

QString Two(double v)
{
    return lib::FmtAmt(v, 2);
}

} // namespace

// Called once, from the constructor, as a second call would double the connections. The key
// handlers take the key by reference, and setting it to 0 swallows it.
void FrmOpStkPhrm::ConnectGrid()
{
    connect(FG, &ui::FlexGrid::KeyPress, this, [this](int& key) { GridKeyPress(key); });
    FG->SetLeaveColumn(kName);   // the empty last row: on to the buttons
    connect(FG, &ui::FlexGrid::KeyDown, this, [this](int& key, Qt::KeyboardModifiers) { GridKeyDown(key); });
    // The batch number takes an apostrophe as typed (D'SOUZA); the other cells drop it.
    connect(FG, &ui::FlexGrid::EditorKeyPress, this, [this](int& key) {
        if (key == 39 && FG->Col() != kBatch)
            key = 0;
    });
    FG->SetValidator([this](int row, int col, QString& text) { return ValidateCell(row, col, text); });
    connect(FG, &ui::FlexGrid::CellEdited, this, [this] { edited_ = true; });
}

double FrmOpStkPhrm::Num(int row, int col) const
{
    return Lead(FG->TextMatrix(row, col));
}

// Turns the cells of a row back into a line, hidden ids included; the save, the removal and the
// batch check work from this and not from a separate list of lines. The ids pass through a double,
// which holds whole numbers exactly up to 2 to the power of 53.
OpStkLine FrmOpStkPhrm::ReadLine(int row) const
{
    OpStkLine l;
    l.prdCode = FG->TextMatrix(row, kCode);
    l.prdName = FG->TextMatrix(row, kName);
    l.batch = FG->TextMatrix(row, kBatch);
    l.expiry = FG->TextMatrix(row, kExpiry);
    l.qty = Num(row, kQty);
    l.freeQty = Num(row, kFree);
    l.unit = FG->TextMatrix(row, kUnit);
    l.rate = Num(row, kRate);
    l.rate1 = Num(row, kRate1);
    l.rate2 = Num(row, kRate2);
    l.mrp = Num(row, kMrp);
    l.taxName = FG->TextMatrix(row, kTaxName);
    l.taxRate = Num(row, kTaxRate);
    l.taxVal = Num(row, kTaxVal);
    l.prdId = std::int32_t(Num(row, kPrdId));
    l.unitId = std::int32_t(Num(row, kUnitId));
    l.opStkId = std::int64_t(Num(row, kOpStkId));
    l.prdEntId = std::int32_t(Num(row, kPrdEntId));
    l.taxType = int(Num(row, kTaxType));
    l.moveId = std::int64_t(Num(row, kMoveId));
    return l;
}

// Fills columns 1 to 21 in one go. Column 0 is left to NumberRows, which the callers run once
// after the last line is in.
void FrmOpStkPhrm::WriteLine(int row, const OpStkLine& l)
{
    // The empty first entry makes the index equal the column number. The array needs one entry for
    // each column up to kMoveId, in the order of the Col enum.
    const QString texts[] = {
        QString(), l.prdCode, l.prdName, l.batch, l.expiry, Two(l.qty), Two(l.freeQty), l.unit, Two(l.rate),
        Two(l.rate1), Two(l.rate2), Two(l.mrp), l.taxName, Two(l.taxRate), Two(l.taxVal), Two(l.value()),
        QString::number(l.prdId), QString::number(l.unitId), QString::number(l.opStkId), QString::number(l.prdEntId),
        QString::number(l.taxType), QString::number(l.moveId)};
    for (int c = 1; c <= kMoveId; ++c)
        FG->SetTextMatrix(row, c, texts[c]);
}

void FrmOpStkPhrm::NumberRows()
{
    for (int row = 1; row < FG->Rows(); ++row)
        FG->SetTextMatrix(row, 0, QString::number(row));
}

// Takes the change, not the new sum. After a Show the totals include stored lines whose pages are
// not read yet, so they cannot be added up again from the grid.
void FrmOpStkPhrm::UpdTotals(double qty, double amount)
{
    totQty_ += qty;
    totAmt_ += amount;
    ShowTotals();
}

// Asks whether the line may become newQty in the given unit. A newQty of 0 asks whether the line
// could go altogether, which is how the delete and the change of product use it.
bool FrmOpStkPhrm::BatchAllows(int row, std::int32_t unitId, double newQty) const
{
    return OpStkBatchAllows(ReadLine(row), GdnId(), unitId, newQty);
}

// Depends on the chosen godown as well as on the product and the unit, so the same product can get
// another rate elsewhere.
double FrmOpStkPhrm::LineRate(std::int32_t prdId, std::int32_t unitId) const
{
    const lib::AppState& s = App::state();
    // The opening stock is dated the year's first day.
    return lib::GetPrdRate(App::state().cnMaster, s.dtYrFrDt, prdId, int(unitId), 0, int(GdnId()),
                           lib::kPurRate, s.intNewId, 0);
}

// Tax value and value of a line from its quantity, rate and tax rate; the value leaves the
// tax out, as the totals and the stored stock value do.
void FrmOpStkPhrm::SetValueCells(int row, bool recomputeTax, bool roundTax)
{
    // Reads the cells, so the new quantity, rate or tax rate must be written first. It overwrites
    // the value cell, so callers work out the change of the totals before calling it. Quantity 4
    // at rate 25 with 12 percent gives a tax of 12 and a value of 100.
    const double amount = Num(row, kQty) * Num(row, kRate);
    if (recomputeTax) {
        const double tax = amount * Num(row, kTaxRate) / 100;
        // Unrounded tax keeps its further decimals: 3 times 33.35 at 5 percent is held as 5.0025.
        FG->SetTextMatrix(row, kTaxVal, roundTax ? Two(tax) : Plain(tax));
    }
    FG->SetTextMatrix(row, kValue, Two(amount));
}

// --- keys on the grid ---------------------------------------------------------------------------

void FrmOpStkPhrm::GridKeyPress(int& key)
{
    // Enter goes through before the other tests, so it still moves the cursor in a grid that takes
    // no typing.
    if (key == 13)
        return;
    // Shown lines drop what is typed until Edit has been pressed.
    if (!TakesKeys()) {
        key = 0;
        return;
    }
    const int row = FG->Row();
    const int col = FG->Col();
    if (FG->ColumnKind(col) == ui::ColKind::NoEntry) {
        key = 0;
        return;
    }
    if (key == 39 && col != kBatch) {
        key = 0;
        return;
    }
    // Code, name, batch and expiry of a stored line say which stock it is. They stay locked when
    // the batch could not do without the line, which the check asks with a quantity of 0. The
    // quantity is not locked here, because ValidateQty tests the number typed.
    if (col <= kExpiry && Num(row, kPrdEntId) > 0 && !BatchAllows(row, std::int32_t(Num(row, kUnitId)), 0)) {
        ui::MsgBox(QStringLiteral("Can't Delete/Change. Some Transactions are using this entry."), ui::vbCritical);
        FG->setFocus();
        key = 0;
        return;
    }
    // The later cells need the product for their units, rates and batch, so a row has to get its
    // product first.
    if (col >= kBatch && Num(row, kPrdId) <= 0) {
        ui::MsgBox(QStringLiteral("Please select the product first."), ui::vbInformation,
                   QStringLiteral("Validation message"));
        FG->setFocus();
        key = 0;
        return;
    }
    // OpenNameEditor has passed the key to the editor by now; left as it is, the grid would act on
    // it a second time.
    if (col == kName) {
        OpenNameEditor(key);
        key = 0;
        return;
    }
    // Offers just the units of this row's product, up to three; an id of 0 is an unused place.
    // units_ keeps the ids next to the names, and ValidateUnit looks the confirmed name up there,
    // so it has to be filled before the cell is confirmed. The key itself goes on to the grid.
    if (col == kUnit) {
        units_.clear();
        QStringList names;
        db::Connection& cn = App::state().cnMaster;
        auto rs = cn.OpenRecordset(QStringLiteral("Select PrdUnit1Id, PrdUnit1Id2, PrdUnit1Id3 from PrdMst where PrdId = ?"),
                                   {std::int32_t(Num(row, kPrdId))});
        if (!rs.EOF_())
            for (int i = 0; i < 3; ++i) {
                const std::int32_t unitId = std::int32_t(rs[i].toInt());
                if (unitId == 0)
                    continue;
                const QString name =
                    lib::GetScalar(cn, QStringLiteral("Select UnitSName from UnitMst where UnitId = ?"), {unitId}).toString();
                units_.emplace_back(name, unitId);
                names << name;
            }
        FG->SetColList(kUnit, names, false);
    }
}

void FrmOpStkPhrm::OpenNameEditor(int key)
{
    if (!FG->OpenEditor(key))
        return;
    QComboBox* combo = FG->ListEditor();
    if (!combo || !combo->lineEdit())
        return;
    // The grid may hand out the same combo again, and connecting it at each opening would run
    // RefillNames several times per keystroke. namesHooked_ is a QPointer, so it turns null when
    // the combo is destroyed and a new one gets connected.
    if (namesHooked_ != combo) {
        namesHooked_ = combo;
        connect(combo->lineEdit(), &QLineEdit::textEdited, this, [this, combo] { RefillNames(combo); });
        names_.Hook(combo);
    }
    names_.Fill(combo, QString());
}

// The names of the products that begin with what is typed, ten at a time.
void FrmOpStkPhrm::RefillNames(QComboBox* combo)
{
    // Text typed while another column or another editor is current is not a product name and must
    // not refill the list.
    if (FG->Col() != kName || FG->ListEditor() != combo)
        return;
    names_.Fill(combo, combo->lineEdit()->text());
}

// Paging comes before the test of TakesKeys, so it works in view mode as well, and the key is left
// as it is so that the grid still moves the cursor. Delete removes a whole line, and only from the
// code or name cell of a row that has a product.
void FrmOpStkPhrm::GridKeyDown(int& key)
{
    // Down on the last row and Page Down bring the next stored lines first.
    if ((key == Qt::Key_Down && FG->Row() >= FG->Rows() - 1) || key == Qt::Key_PageDown)
        MoreLines();
    if (key != Qt::Key_Delete || !TakesKeys())
        return;
    const int row = FG->Row();
    const int col = FG->Col();
    if ((col != kCode && col != kName) || Num(row, kPrdId) <= 0)
        return;
    key = 0;
    // A line without a kPrdEntId is not checked against the batch. For one that has it, the batch
    // must be able to do without the quantity.
    if (Num(row, kPrdEntId) > 0 && !BatchAllows(row, std::int32_t(Num(row, kUnitId)), 0)) {
        ui::MsgBox(QStringLiteral("Can't Delete. Some Transactions are using this entry."), ui::vbCritical);
        FG->setFocus();
        return;
    }
    // No is the default button, so a stray Enter keeps the line.
    if (ui::MsgBox(QStringLiteral("Are you sure to delete the product?"),
                   ui::vbYesNo | ui::vbQuestion | ui::vbDefaultButton2) != ui::vbYes)
        return;
    RemoveRow(row);
    FG->setFocus();
}

// The line goes from the grid; a stored line is deleted by the next save.
void FrmOpStkPhrm::RemoveRow(int row)
{
    // Read before the row goes, as the ids for removed_ and the amounts for the totals come from
    // its cells.
    const OpStkLine l = ReadLine(row);
    edited_ = true;
    // A line typed since the last save has neither id, so there is nothing to delete for it later.
    if (l.opStkId > 0 || l.moveId > 0)
        removed_.push_back({l.opStkId, l.moveId});
    // Takes off the value cell itself, the same figure the other methods subtract when they
    // replace a value.
    UpdTotals(-l.qty, -Num(row, kValue));
    // The last row is blanked and not taken out, so the grid keeps a row to type in. Blanking
    // starts at column 1, which leaves the row number standing.
    if (row < FG->Rows() - 1) {
        FG->RemoveItem(row);
        NumberRows();
    } else {
        for (int c = 1; c < FG->Cols(); ++c)
            FG->SetTextMatrix(row, c, QString());
    }
}

// --- confirming a cell --------------------------------------------------------------------------

bool FrmOpStkPhrm::ValidateCell(int row, int col, QString& text)
{
    // The key handlers drop typed apostrophes; this catches those that come in without a key
    // press, as by pasting.
    if (col != kBatch)
        text.remove(QLatin1Char('\''));
    // A number beyond what the totals and the printed columns hold is refused, and so is a
    // quantity or rate whose value (quantity times rate) would be.
    if (col == kQty || col == kFree || col == kRate || col == kRate1 || col == kRate2 || col == kMrp ||
        col == kTaxRate || col == kTaxVal) {
        const double v = Lead(text);
        // Tests the product of the new figure and its partner in the row, so neither a quantity
        // nor a rate can push the value out of range. For the other columns it is 0 and just the
        // number itself counts. Blank text is not tested here.
        const double value = col == kQty ? v * Num(row, kRate) : col == kRate ? v * Num(row, kQty) : 0;
        if (!text.trimmed().isEmpty() && (!lib::InAmountRange(v) || !lib::InAmountRange(value))) {
            ui::MsgBox(ui::LineColumnText(row, FG->TextMatrix(0, col)) + QLatin1Char('\'') + text.trimmed() + QStringLiteral("' ") +
                           (lib::InAmountRange(v) ? QStringLiteral("gives a value that ") : QString()) +
                           lib::BeyondRangeText(),
                       ui::vbInformation, QStringLiteral("Message"));
            return false;
        }
    }
    switch (col) {
    case kCode: return FillPrdByCode(row, text);
    case kName: return FillPrdByName(row, text);
    case kQty: return ValidateQty(row, text);
    case kUnit: return ValidateUnit(row, text);
    case kTaxName: return ValidateTaxType(row, text);
    // The old value is taken off the totals before SetValueCells replaces it. Quantity 4 with a
    // value of 100 and a new rate of 30 changes the amount by 120 less 100, so by 20, and the
    // total quantity by nothing.
    case kRate: {
        const double p = Lead(text);
        UpdTotals(0, p * Num(row, kQty) - Num(row, kValue));
        text = Two(p);
        FG->SetTextMatrix(row, kRate, text);
        SetValueCells(row, true, false);
        return true;
    }
    // The totals stay as they are, because the value leaves the tax out.
    case kTaxRate: {
        FG->SetTextMatrix(row, kTaxRate, Plain(Lead(text)));
        SetValueCells(row, true, true);
        return true;
    }
    // Works backwards from a typed tax value to the rate: 12.5 on an amount of 100 gives 12.50
    // percent. With an amount of 0 there is nothing to divide by, and the rate stays.
    case kTaxVal: {
        const double v = Lead(text);
        FG->SetTextMatrix(row, kTaxVal, Plain(v));
        const double amount = Num(row, kQty) * Num(row, kRate);
        if (amount != 0)
            FG->SetTextMatrix(row, kTaxRate, Two(v * 100 / amount));
        FG->SetTextMatrix(row, kValue, Two(amount));
        return true;
    }
    case kBatch:
    case kFree:
        // Confirming an empty text keeps what the cell held and does not blank it.
        if (text.isEmpty())
            text = FG->TextMatrix(row, col);
        // A number the product has is that batch: its expiry is shown, the clerk may type another.
        if (col == kBatch)
            if (const std::optional<QString> expiry = lib::ShownExpiryOfNumber(std::int32_t(Num(row, kPrdId)), text))
                FG->SetTextMatrix(row, kExpiry, *expiry);
        return true;
    case kRate1:
    case kRate2:
    case kMrp:
        text = text.isEmpty() ? FG->TextMatrix(row, col) : Two(Lead(text));
        return true;
    default: return true;
    }
}

// Lowering a stored quantity is refused when the batch check fails for the new figure. Otherwise
// the totals move by the difference: from 5 to 8 at rate 10 adds 3 to the quantity and 30 to the
// amount. That has to happen before the cells are overwritten.
bool FrmOpStkPhrm::ValidateQty(int row, QString& text)
{
    const double q = Lead(text);
    if (Num(row, kPrdEntId) > 0 && !BatchAllows(row, std::int32_t(Num(row, kUnitId)), q)) {
        ui::MsgBox(QStringLiteral("New Quantity results in  negative stock."), ui::vbInformation, QStringLiteral("Message"));
        return false;
    }
    UpdTotals(q - Num(row, kQty), q * Num(row, kRate) - Num(row, kValue));
    text = Plain(q);
    FG->SetTextMatrix(row, kQty, text);
    SetValueCells(row, true, false);
    return true;
}

// Accepts just the names GridKeyPress put into units_, without regard to case or outer blanks. A
// blank unit passes and clears the unit id.
bool FrmOpStkPhrm::ValidateUnit(int row, QString& text)
{
    if (text.trimmed().isEmpty()) {
        FG->SetTextMatrix(row, kUnitId, QString());
        return true;
    }
    const QString wanted = text.trimmed().toUpper();
    const auto it = std::find_if(units_.begin(), units_.end(),
                                 [&](const auto& u) { return u.first.trimmed().toUpper() == wanted; });
    if (it == units_.end()) {
        ui::MsgBox(QStringLiteral("The following Unit not found in master.\n") + text, ui::vbInformation,
                   QStringLiteral("Informative message"));
        return false;
    }
    // The same number in another unit is a different amount of stock, so a stored line is checked
    // again with its present quantity.
    if (Num(row, kPrdEntId) > 0 && !BatchAllows(row, it->second, Num(row, kQty))) {
        ui::MsgBox(QStringLiteral("New Quantity results in negative stock."), ui::vbInformation, QStringLiteral("Message"));
        return false;
    }
    text = it->first;
    FG->SetTextMatrix(row, kUnitId, QString::number(it->second));
    // A new unit brings its own rate, which replaces the one in the cell even if that was typed by
    // hand.
    const double rate = LineRate(std::int32_t(Num(row, kPrdId)), it->second);
    FG->SetTextMatrix(row, kRate, Two(rate));
    UpdTotals(0, rate * Num(row, kQty) - Num(row, kValue));
    SetValueCells(row, false, false);
    return true;
}

// A blank type clears the type number and leaves the tax figures alone. An unknown name gives code
// 0 and is refused without a message; a known one is put into its standard spelling.
bool FrmOpStkPhrm::ValidateTaxType(int row, QString& text)
{
    if (text.trimmed().isEmpty()) {
        FG->SetTextMatrix(row, kTaxType, QString());
        return true;
    }
    const int code = OpStkTaxCode(text.trimmed());
    if (code == 0)
        return false;
    text = OpStkTaxName(code);
    FG->SetTextMatrix(row, kTaxType, QString::number(code));
    SetValueCells(row, true, false);
    return true;
}

// --- the product of a line ----------------------------------------------------------------------

bool FrmOpStkPhrm::FillPrdByCode(int row, QString& text)
{
    if (text.trimmed().isEmpty()) {
        EmptyProduct(row);
        return true;
    }
    // Refreshed before the lookup, so that a product added to the master in the meantime is found.
    shell::RefreshProductLists();
    lib::AppState& s = App::state();
    const std::int32_t prdId = std::int32_t(
        lib::GetData(s.rsPrdFind, QStringLiteral("PrdCode"), text.trimmed().toUpper(), QStringLiteral("PrdId")).toInt());
    if (prdId < 1) {
        ui::MsgBox(QStringLiteral("There is no product with this code!"), ui::vbInformation,
                   QStringLiteral("Validation message"));
        return false;
    }
    // A duplicate refuses the code, so the entry is not accepted; the name cell handles the same
    // case differently.
    if (IsPrdDup(row, prdId))
        return false;
    FillProduct(row, prdId, false);
    return true;
}

bool FrmOpStkPhrm::FillPrdByName(int row, QString& text)
{
    if (text.trimmed().isEmpty()) {
        EmptyProduct(row);
        return true;
    }
    shell::RefreshProductLists();
    const std::int32_t prdId = std::int32_t(lib::GetData(App::state().rsPrdFind, QStringLiteral("PrdName"),
                                                         text.trimmed().toUpper(), QStringLiteral("PrdId"))
                                                .toInt());
    if (prdId < 1) {
        ui::MsgBox(QStringLiteral("The following product not found in master.\n") + text, ui::vbInformation,
                   QStringLiteral("Informative message"));
        return false;
    }
    // Here a duplicate puts the row's former name back and lets the cell be left, so the row keeps
    // the product it had.
    if (IsPrdDup(row, prdId)) {
        text = FG->TextMatrix(row, kName);
        return true;
    }
    FillProduct(row, prdId, true);
    return true;
}

// An emptied code or name takes the line out: no line is left without its product.
void FrmOpStkPhrm::EmptyProduct(int row)
{
    // A row that never got a product has nothing in the totals or in the store, so clearing its
    // two cells is enough.
    if (Num(row, kPrdId) <= 0) {
        FG->SetTextMatrix(row, kCode, QString());
        FG->SetTextMatrix(row, kName, QString());
        return;
    }
    RemoveRow(row);
}

// Sets product, names, unit and rate and starts the line at quantity 1. The ids of a stored line
// are not touched, so putting another product on it still changes that stored line and does not
// add a new one.
void FrmOpStkPhrm::FillProduct(int row, std::int32_t prdId, bool byName)
{
    lib::AppState& s = App::state();
    const QString id = QString::number(prdId);
    // Read before the cells are overwritten, as the totals need the figures the row had until now.
    const double formerQty = Num(row, kQty);
    const double formerValue = Num(row, kValue);
    FG->SetTextMatrix(row, kPrdId, id);
    const QString name = lib::GetData(s.rsPrdFind, QStringLiteral("PrdId"), prdId, QStringLiteral("PrdName"));
    const QString code = lib::GetData(s.rsPrdFind, QStringLiteral("PrdId"), prdId, QStringLiteral("PrdCode"));
    const std::int32_t unitId =
        std::int32_t(lib::GetData(s.rsPrdFind, QStringLiteral("PrdId"), prdId, QStringLiteral("PrdUnit1Id")).toInt());
    FG->SetTextMatrix(row, kName, name);
    // Picking by name has to supply the code, while a typed code is already the text of its own
    // cell.
    if (byName)
        FG->SetTextMatrix(row, kCode, code);
    FG->SetTextMatrix(row, kUnitId, QString::number(unitId));
    FG->SetTextMatrix(row, kUnit, unitId > 0 ? lib::GetData(s.rsUnitFind, QStringLiteral("UnitId"), unitId,
                                                            QStringLiteral("UnitSName"))
                                             : QString());
    const double rate = LineRate(prdId, unitId);
    FG->SetTextMatrix(row, kRate, Two(rate));
    if (byName)
        for (int c : {kRate1, kRate2, kMrp})
            FG->SetTextMatrix(row, c, Two(0));
    // The row now counts as 1 at the new rate in place of its former figures. A row that held 5
    // with a value of 50 and gets a rate of 12 changes the totals by -4 and -38.
    UpdTotals(1 - formerQty, rate - formerValue);
    FG->SetTextMatrix(row, kQty, QStringLiteral("1"));
    SetValueCells(row, !byName, true);
    // Comes last, since it looks for the product id in the last row.
    AppendRowRule();
}

// Option 7 set to "0" allows the same product on several lines, and then nothing is compared. The
// row being edited is left out, so confirming its own product again is no duplicate.
bool FrmOpStkPhrm::IsPrdDup(int row, std::int32_t prdId) const
{
    const lib::AppState& s = App::state();
    if (lib::GetCompOpt(s.intNewId, 7, App::state().cnSystem) == QLatin1String("0"))
        return false;
    for (int r = 1; r < FG->Rows(); ++r) {
        if (r == row || FG->TextMatrix(r, kPrdId).isEmpty())
            continue;
        if (Num(r, kPrdId) == prdId) {
            ui::MsgBox(QStringLiteral("This product is already selected!"), ui::vbInformation,
                       QStringLiteral("Validation message"));
            return true;
        }
    }
    return false;
}

// A product set on the last row brings a new empty row for the next line.
void FrmOpStkPhrm::AppendRowRule()
{
    // Nothing is added while the last row is still free, so changing a product further up does not
    // pile up blank rows. With 16 rows the last is row 15, and SetRows(17) adds row 16.
    const int last = FG->Rows() - 1;
    if (FG->TextMatrix(last, kPrdId).isEmpty() || Num(last, kPrdId) <= 0)
        return;
    FG->SetRows(last + 2);
    FG->SetTextMatrix(last + 1, 0, QString::number(last + 1));
    // Zero ids mark the row as not stored: its removal leaves nothing in removed_, and the batch
    // check is skipped for it.
    for (int c : {kOpStkId, kPrdEntId, kMoveId})
        FG->SetTextMatrix(last + 1, c, QStringLiteral("0"));
}

} // namespace entries
