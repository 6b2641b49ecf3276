/*
 * Turns what is typed in the purchase grid into changes of the document's lines. A key passes
 * KeyPress, where a closed cell swallows it or the name cell opens the product picker; a stored
 * cell goes to CellStored, and both ways of choosing a product meet in EnterProduct. The
 * document's lines are the source and the grid shows them: a change is put on the line, Recalc
 * works out the line and the totals, and ShowLines redraws. Grid row n is lines[n - 1], and a
 * negative column in the map means that the window lacks it.
 */
#include "entries/purchase/PurchaseGrid.h"

#include "entries/document/GridRowCheck.h"
#include "entries/document/LineRange.h"
#include "entries/document/SalesBill.h"
#include "entries/document/SalesLineEntry.h"
#include "entries/document/WindowSteps.h"
#include "entries/purchase/FrmPurPhrmI.h"
#include "entries/purchase/PurchaseColumns.h"
#include "lib/AppState.h"
#include "lib/BatchMaker.h"
#include "lib/LibErrors.h"
#include "lib/LibFun01.h"
#include "lib/PrdRate.h"
#include "masters/FrmPrdSelect.h"
#include "platform/db/DbError.h"
#include "platform/db/Value.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FlexGridEditors.h"
#include "platform/ui/MsgBox.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>

namespace entries {

PurchaseGrid::PurchaseGrid(FrmPurPhrmI* window, const PurchaseColumns& columns)
    : QObject(window), w_(*window), c_(columns)
{
    // Without a godown per line there is no row checker, so rows_ stays null and its users have to
    // test it.
    if (c_.godown >= 0) {
        rows_ = new GridRowCheck(w_.FG, [this](int row) { return RowChecked(row); });
        // The current cell is light cyan, a cell left white again.
        connect(w_.FG, &ui::FlexGrid::LeaveCell, this, [this] { w_.FG->SetCellBackColor(Qt::white); });
        connect(w_.FG, &ui::FlexGrid::EnterCell, this,
                [this] { w_.FG->SetCellBackColor(ui::ColorFromBGR(0xFFFFC0)); });
    }
    w_.FG->SetValidator([this](int row, int col, QString& text) { return CellStored(row, col, text); });
    // Enter on the empty name of the last row goes on to the charges and the narration.
    w_.FG->SetLeaveColumn(c_.name);
    connect(w_.FG, &ui::FlexGrid::KeyPress, this, [this](int& k) { KeyPress(k); });
    connect(w_.FG, &ui::FlexGrid::KeyDown, this, [this](int& key, Qt::KeyboardModifiers) { KeyDown(key); });
    // Both lists depend on the row's product, so they are filled at each entry into the cell and
    // not once in SetProperties, as the tax types are.
    connect(w_.FG, &ui::FlexGrid::EnterCell, this, [this] {
        if (w_.FG->Col() == c_.unit)
            FillUnits(w_.FG->Row());
        else if (w_.FG->Col() == c_.godown)
            FillGodowns(w_.FG->Row());
    });
}

// Maps a grid column to the number it edits on the line, or null for a column of another kind.
// Absent columns are negative in the map, so a negative col is turned away first; otherwise it
// could match one of them. The pointer reaches into l and holds only while that line stays in
// place.
double* PurchaseGrid::NumberField(PurchaseLine& l, int col) const
{
    if (col < 0)
        return nullptr;
    const std::pair<int, double*> fields[] = {
        {c_.qty, &l.qty},           {c_.free, &l.freeQty},        {c_.rate, &l.rate},
        {c_.mrp, &l.mrp},           {c_.amount, &l.amount},       {c_.discRate, &l.discRate},
        {c_.discVal, &l.discVal},   {c_.disc2Rate, &l.disc2Rate}, {c_.disc2Val, &l.disc2Val},
        {c_.taxRate, &l.taxRate},   {c_.taxVal, &l.taxVal},       {c_.stockist, &l.stockistRate},
        {c_.retail, &l.retailRate},
    };
    for (const auto& [c, field] : fields)
        if (c == col)
            return field;
    return nullptr;
}

void PurchaseGrid::SetProperties()
{
    ui::FlexGrid* g = w_.FG;
    for (int c = 1; c < g->Cols(); ++c) {
        // The probe only answers whether the column has a number field; no value is read from it.
        // Text and list columns override that answer below.
        PurchaseLine probe;
        ui::ColKind kind = NumberField(probe, c) ? ui::ColKind::Number : ui::ColKind::NoEntry;
        if (c == c_.code || c == c_.name || c == c_.batch || c == c_.expiry)
            kind = ui::ColKind::Text;
        else if (c == c_.unit || c == c_.taxType || c == c_.godown)
            kind = ui::ColKind::List;
        g->SetColKind(c, kind);
    }
    if (c_.taxType >= 0) {
        QStringList taxTypes;
        for (const TaxTypeItem& t : kTaxTypes)
            taxTypes << QString::fromLatin1(t.name);
        g->SetColList(c_.taxType, taxTypes);
    }
    // Enter on a line's last cell goes on to the next line, not round the same one.
    g->SetEnterMove(ui::EnterMove::NextRow);
    // Enter passes over the figures the line only shows (balance in stock, actual rate, total).
    g->SetEnterPassesShownOnly(true);
}

void PurchaseGrid::KeyPress(int& keyAscii)
{
    ui::FlexGrid* g = w_.FG;
    if (!w_.Entry().Entering()) {
        // Codes from 32 up are characters and 8 is Backspace; 13 and 27 lie outside the test.
        if (keyAscii >= 32 || keyAscii == 8)
            keyAscii = 0;   // a document shown: no editor opens (Enter and Esc go on as usual)
        return;
    }
    if (!ui::OpensPicker(keyAscii))
        return;
    if (!CellTakesKey()) {
        keyAscii = 0;
        return;
    }
    if (g->Col() != c_.name)
        return;
    // keyAscii is a reference to the caller's key, so the character is copied for the picker
    // before it is zeroed.
    const int key = keyAscii;
    keyAscii = 0;
    masters::PickProductTyped(&w_, g, key, g->Text(), [this](const masters::PickedName& picked) {
        if (picked.name.isEmpty() || picked.id <= 0)
            return;
        LineErrors errors;
        const ProductChoice product = ReadProductChoice(picked.id, errors);
        docwin::StepBoxes(QStringLiteral("Validating "), errors);
        // The row is kept because EnterProduct redraws the grid. The cursor moves on only if it
        // still stands on the same name cell and that row now has a line.
        const int row = w_.FG->Row();
        EnterProduct(row, product);
        // The product taken, on to the line's next cell as Enter on the cell goes.
        if (w_.FG->Row() == row && w_.FG->Col() == c_.name && row >= 1 && row <= int(w_.Document().lines.size()))
            w_.FG->MoveNext();
        w_.FG->setFocus();
    });
}

void PurchaseGrid::KeyDown(int& key)
{
    ui::FlexGrid* g = w_.FG;
    std::vector<PurchaseLine>& lines = w_.Document().lines;
    const int row = g->Row();
    if (key != Qt::Key_Delete || !w_.Entry().Entering() || (g->Col() != c_.code && g->Col() != c_.name) || row < 1 ||
        row > int(lines.size()))
        return;
    key = 0;
    const PurchaseLine& l = lines[size_t(row - 1)];
    // Asking for a quantity of 0 tests whether the line can go altogether. A line whose prdEntId
    // is 0 has no saved entry to protect and comes straight to the question.
    if (l.prdEntId > 0 && CheckSavedLineQty(w_.Document(), w_.Keys(), l, 0)) {
        ui::MsgBox(QStringLiteral("Can't Delete. Some Transactions are using this entry."), ui::vbCritical);
    } else if (ui::MsgBox(QStringLiteral("Are you sure to delete the product?"),
                          ui::vbYesNo | ui::vbQuestion | ui::vbDefaultButton2) == ui::vbYes) {
        // l refers to the erased element, so nothing after this may use it.
        lines.erase(lines.begin() + std::ptrdiff_t(row - 1));
        w_.Document().footer.driver = kChgLines;
        PurchaseTotals(w_.Document(), w_.Options());
        w_.ShowLines();
    }
    g->setFocus();
}

void PurchaseGrid::ShowLineAtFault(int line)
{
    if (rows_)
        rows_->MoveUnchecked(line + 1, 1);
    else
        w_.FG->setCurrentCell(line + 1, 1);
}

// Only the first refusal that fits is shown. The >= tests read the column map as an order from
// left to right, with quantity before free and amount before tax rate. At quantity 0 the cells
// from free onward are closed, while the quantity cell stays open so that it can be filled. Moving
// a column in the map therefore also changes when it is closed.
bool PurchaseGrid::CellTakesKey()
{
    ui::FlexGrid* g = w_.FG;
    const int col = g->Col();
    if (c_.godown < 0 || g->ColumnKind(col) == ui::ColKind::NoEntry)
        return true;   // a computed cell ignores the key itself
    const std::vector<PurchaseLine>& lines = w_.Document().lines;
    const int row = g->Row();
    // l is null on a row without a line, where only the columns before batch take a key.
    const PurchaseLine* l = row >= 1 && row <= int(lines.size()) ? &lines[size_t(row - 1)] : nullptr;
    const bool head = col == c_.code || col == c_.name || col == c_.batch || col == c_.expiry || col == c_.godown;
    QString refused;
    int icon = ui::vbExclamation;
    QString title = QStringLiteral("Validation Message");
    if (l && l->prdEntId > 0 && head && CheckSavedLineQty(w_.Document(), w_.Keys(), *l, 0)) {
        refused = QStringLiteral("Can't Delete/Change. Some Transactions are using this entry.");
        icon = ui::vbCritical;
        title.clear();
    } else if (!l && col >= c_.batch) {
        refused = QStringLiteral("Please select the product first.");
        icon = ui::vbInformation;
        title = lib::kValidationTitle;
    } else if (l && col >= c_.free && l->qty == 0) {
        refused = QStringLiteral("Quantity can not be zero.");
    } else if (l && col >= c_.taxRate && l->amount == 0) {
        refused = QStringLiteral("Amount can not be zero.");
    } else {
        return true;
    }
    ui::MsgBox(refused, icon, title);   // no title: the application's own
    g->setFocus();
    return false;
}

bool PurchaseGrid::RowChecked(int row)
{
    const std::vector<PurchaseLine>& lines = w_.Document().lines;
    if (!w_.Entry().Entering() || row < 1 || row > int(lines.size()))
        return true;
    const PurchaseLine& l = lines[size_t(row - 1)];
    QString refused;
    // A line without a product has nothing to check, so the cursor may leave it.
    if (!l.HasProduct())
        return true;
    // The godown comes first, so a line lacking both is told of one thing at a time.
    if (l.gdnId <= 0)
        refused = QStringLiteral("Select Godown of the product.");
    else if (l.total <= 0)
        refused = QStringLiteral("Amount should not be less than or zero.");
    else
        return true;
    ui::MsgBox(refused, ui::vbInformation, lib::kValidationTitle);
    return false;
}

// False leaves the line as it was: a refusal returns before the line is changed or after it is put
// back. A value taken ends in Recalc, and text is then read back from the redrawn grid, so the
// cell holds the shown form and not the typed one.
bool PurchaseGrid::CellStored(int row, int col, QString& text)
{
    std::vector<PurchaseLine>& lines = w_.Document().lines;
    if (col == c_.code) {
        // An empty code passes on a row below the last line, where it means no entry. An existing
        // line cannot lose its product this way.
        if (text.trimmed().isEmpty())
            return row > int(lines.size());
        LineErrors errors;
        const std::int32_t prdId = FindPrdByCode(text, errors);
        docwin::StepBoxes(QStringLiteral("Validating "), errors);
        if (prdId <= 0) {
            ui::MsgBox(QStringLiteral("There is no product with this code!"), ui::vbInformation, lib::kValidationTitle);
            return false;
        }
        errors.clear();
        ProductChoice product = ReadProductChoice(prdId, errors);
        docwin::StepBoxes(QStringLiteral("Validating "), errors);
        // The line gets the trimmed text as typed, not the code that ReadProductChoice returned.
        product.code = text.trimmed();
        EnterProduct(row, product);
        text = w_.FG->TextMatrix(row, col);
        return true;
    }
    if (row < 1 || row > int(lines.size()))
        return text.trimmed().isEmpty();   // nothing but a product begins a line
    PurchaseLine& l = lines[size_t(row - 1)];
    // The copy also covers side changes: typing a discount value zeroes its rate, and a refusal by
    // the range check must bring both back.
    const PurchaseLine before = l;
    bool amountTyped = false;
    if (col == c_.batch) {
        l.batch = text.trimmed();
        // For a batch-controlled product a number already known brings its expiry along; otherwise
        // the expiry on the line stays.
        if (l.BatchControlled())
            if (const std::optional<QString> expiry = lib::ShownExpiryOfNumber(l.prdId, l.batch))
                l.expiry = *expiry;
    } else if (col == c_.expiry) {
        try {
            // BatchExpiryText throws before the assignment is made, so the old expiry survives
            // text it cannot read.
            l.expiry = lib::BatchExpiryText(text.trimmed());
        } catch (const db::DbError&) {
            ui::MsgBox(QStringLiteral("Invalid expiry date!"), ui::vbInformation, lib::kValidationTitle);
            return false;
        }
    } else if (col == c_.godown) {
        if (!StoreGodown(l, text))
            return false;
    } else if (col == c_.unit) {
        LineErrors errors;
        const std::vector<UnitItem> units = ProductUnits(l.prdId, errors);
        docwin::StepBoxes(QStringLiteral("Validating "), errors);
        const auto found = std::find_if(units.begin(), units.end(), [&](const UnitItem& u) {
            return u.name.compare(text.trimmed(), Qt::CaseInsensitive) == 0;
        });
        if (found == units.end()) {
            ui::MsgBox(QStringLiteral("The following Unit not found in master.\n") + text, ui::vbInformation,
                       QStringLiteral("Informative message"));
            return false;
        }
        if (l.prdEntId > 0 && found->unitId != l.unitId) {
            // The same count in another unit is a different stock, so the check runs on a copy
            // with the new unit and the whole quantity, 10 and 2 free making 12. The line itself
            // changes only once that passes.
            PurchaseLine changed = l;
            changed.unitId = found->unitId;
            if (auto refused = CheckSavedLineQty(w_.Document(), w_.Keys(), changed, l.qty + l.freeQty)) {
                ui::MsgBox(QStringLiteral("New Quantity results in negative stock."), refused->icon, refused->title);
                return false;
            }
        }
        l.unitId = found->unitId;
        l.unit = found->name;
        if (c_.godown >= 0)
            FetchRate(l);   // the rate of the new unit replaces the one typed
    } else if (col == c_.taxType) {
        // Text that matches none of the tax types leaves the code at 0.
        l.taxCode = 0;
        for (const TaxTypeItem& t : kTaxTypes)
            if (text.trimmed().compare(QLatin1String(t.name), Qt::CaseInsensitive) == 0)
                l.taxCode = t.code;
    } else if (double* field = NumberField(l, col)) {
        const double value = db::Val(text);
        if ((col == c_.qty || col == c_.free) && l.prdEntId > 0) {
            // The check wants quantity and free together. With 10 and 2 free, typing 8 as quantity
            // asks for 8 + 2 = 10, and typing 5 as free asks for 10 + 5 = 15.
            const double newQty = col == c_.qty ? value + l.freeQty : l.qty + value;
            if (auto refused = CheckSavedLineQty(w_.Document(), w_.Keys(), l, newQty)) {
                ui::MsgBox(refused->text, refused->icon, refused->title);
                return false;
            }
        }
        // Quantity, rate and amount must be above 0. A typed 0 or -3 gets a box, while an emptied
        // cell is refused silently.
        if ((col == c_.qty || col == c_.rate || col == c_.amount) && value <= 0) {
            if (!text.trimmed().isEmpty())
                lib::ShowRefusal(SignRefusal(row, w_.FG->TextMatrix(0, col), text));
            return false;   // the editor stays
        }
        *field = value;
        if (col == c_.rate)
            l.typedRate = l.rate;
        else if (col == c_.amount)
            amountTyped = true;
        else if (col == c_.discVal)
            l.discRate = 0;   // a typed value stands on its own
        else if (col == c_.disc2Val)
            l.disc2Rate = 0;
    } else {
        return false;
    }
    if (NumberField(l, col)) {
        // The line and the bill as the entry makes them, in range before they are taken.
        PurchaseLine probe = l;
        ApplyLineRule(probe, w_.Options(), amountTyped, col == c_.taxVal);
        double total = 0;
        // The edited line is known by its address and counted with its new total: with lines of
        // 100 and 250, the second now 300, the sum is 400 and not 350.
        for (const PurchaseLine& each : lines)
            total += &each == &l ? probe.total : each.total;
        if (auto refused = FiguresOutOfRange(row, w_.FG->TextMatrix(0, col), text,
                                             {{w_.FG->TextMatrix(0, c_.amount), probe.amount},
                                              {QStringLiteral("Total"), probe.total},
                                              {QStringLiteral("a bill total"), total}})) {
            l = before;
            lib::ShowRefusal(*refused);
            return false;
        }
    }
    Recalc(l, amountTyped, col == c_.taxVal);
    text = w_.FG->TextMatrix(row, col);
    return true;
}

bool PurchaseGrid::StoreGodown(PurchaseLine& l, const QString& text)
{
    // The text is looked up in the list FillGodowns built as the cell was entered, so that list
    // has to belong to this row's product.
    const auto found = std::find_if(godowns_.begin(), godowns_.end(),
                                    [&](const GodownStockItem& g) { return g.text == text; });
    if (text.isEmpty() || found == godowns_.end()) {
        ui::MsgBox(QStringLiteral("Please Select Godown"), ui::vbInformation);
        return false;
    }
    l.gdnId = found->gdnId;
    // An entry whose id is not above 0 leaves the line without a godown, and RowChecked then
    // refuses the row.
    l.gdnText = found->gdnId > 0 ? found->text : QString();
    // Stock and rate are both read for gdnId, so they have to follow its assignment.
    FetchStock(l);
    FetchRate(l);
    return true;
}

void PurchaseGrid::EnterProduct(int row, const ProductChoice& product)
{
    std::vector<PurchaseLine>& lines = w_.Document().lines;
    const bool newLine = row < 1 || row > int(lines.size());
    if (newLine)
        lines.emplace_back();
    // The reference is taken after emplace_back, since growing the vector can move its lines.
    PurchaseLine& l = newLine ? lines.back() : lines[size_t(row - 1)];
    l.prdId = product.id;
    l.prdCode = product.code;
    l.prdName = product.name;
    l.noCtrl = product.noCtrl;
    l.unitId = product.unit1;
    // Cleared first, so the former product's unit name does not linger if the new product's units
    // lack its first unit.
    l.unit.clear();
    LineErrors errors;
    for (const UnitItem& u : ProductUnits(product.id, errors))
        if (u.unitId == product.unit1)
            l.unit = u.name;
    docwin::StepBoxes(QStringLiteral("Validating "), errors);
    FetchStock(l);
    if (c_.godown >= 0) {
        // A new product's line starts at one of its first unit at the purchase rate.
        l.qty = 1;
        FetchRate(l);
    }
    Recalc(l, false);
}

void PurchaseGrid::FetchRate(PurchaseLine& l)
{
    lib::AppState& s = App::state();
    // Both rates are set together, so a rate typed earlier is lost. Product, unit and godown must
    // already be on the line; party and date are the window's at this moment.
    l.rate = l.typedRate = lib::R2(lib::GetPrdRate(s.cnMaster, w_.DTPDate->date(), l.prdId, int(l.unitId),
                                                   docwin::TagId(w_.TxtParty), int(l.gdnId), lib::kPurRate,
                                                   std::int16_t(s.intNewId)));
}

void PurchaseGrid::FetchStock(PurchaseLine& l)
{
    if (c_.stock < 0)
        return;
    // The godown the line goes into: its own, else the header's.
    const std::int32_t gdnId = c_.godown >= 0 || l.gdnId > 0 ? l.gdnId : docwin::ItemData(w_.CboGdn);
    l.stockText = ClosingStockText(l.prdId, gdnId, w_.DTPDate->date());
}

// l has to be an element of the document's lines, since PurchaseTotals works on the document and
// not on l. The order counts: first the line rule, then the totals that use its result, then the
// redraw. The driver kChgLines marks the change as coming from the lines and not from a footer
// box.
void PurchaseGrid::Recalc(PurchaseLine& l, bool amountTyped, bool taxValTyped)
{
    ApplyLineRule(l, w_.Options(), amountTyped, taxValTyped);
    w_.Document().footer.driver = kChgLines;
    PurchaseTotals(w_.Document(), w_.Options());
    w_.ShowLines();
}

void PurchaseGrid::FillUnits(int row)
{
    const std::vector<PurchaseLine>& lines = w_.Document().lines;
    QStringList names;
    // A row without a line gets an empty list, so no unit can be chosen before the product.
    if (row >= 1 && row <= int(lines.size())) {
        LineErrors errors;
        for (const UnitItem& u : ProductUnits(lines[size_t(row - 1)].prdId, errors))
            names << u.name;
        docwin::StepBoxes(QStringLiteral("Validating "), errors);
    }
    w_.FG->SetColList(c_.unit, names);
}

void PurchaseGrid::FillGodowns(int row)
{
    const std::vector<PurchaseLine>& lines = w_.Document().lines;
    // Clearing first keeps StoreGodown from matching a godown listed for the row visited before.
    godowns_.clear();
    QStringList texts;
    if (row >= 1 && row <= int(lines.size())) {
        LineErrors errors;
        godowns_ = GodownStockList(lines[size_t(row - 1)].prdId, w_.DTPDate->date(), errors);
        docwin::StepBoxes(QStringLiteral("Validating "), errors);
        for (const GodownStockItem& g : godowns_)
            texts << g.text;
    }
    w_.FG->SetColList(c_.godown, texts);
}

} // namespace entries
