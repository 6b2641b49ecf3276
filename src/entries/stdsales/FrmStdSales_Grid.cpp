// The standard windows' line grid: the columns of each form, the checks of a key, the rules of
// an entry and the product, unit, tax type and godown of a line.

#include "entries/stdsales/StdGrid.h"

#include "entries/document/GridRowCheck.h"
#include "entries/document/SalesLineEntry.h"
#include "entries/document/WindowSteps.h"
#include "entries/stdsales/FrmStdSales.h"
#include "lib/AppState.h"
#include "lib/LibFun01.h"
#include "lib/PrdRate.h"
#include "lib/StockOnHand.h"
#include "lib/UnitCnv.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Tag.h"

#include <QComboBox>
#include <QDateEdit>

namespace entries {

namespace {

using C = SalCol;

KeyVerdict Refuse(const char* text, const char* title, int icon)
{
    return RefuseKey(lib::Refuse(QString::fromLatin1(text), QString::fromLatin1(title), icon));
}

// The columns that are displayed or hidden but not typed into: the stock balance, the line total
// and the ids. StdCellKey gives them an empty verdict before any other check.
bool Shown(SalCol col)
{
    switch (col) {
    case C::BatchBal:
    case C::TotAmt:
    case C::PrdId:
    case C::UnitId:
    case C::TaxCode:
    case C::GdnId:
        return true;
    default:
        return false;
    }
}

// Decides two things that must agree: the List kind the column gets in SetupGrid and the way
// StdCellKey opens its cell.
bool IsList(SalCol col)
{
    return col == C::PrdName || col == C::Unit || col == C::TaxType || col == C::Godown;
}

// The place of a field in the document's order of columns, to compare "right of".
int Order(SalCol col)
{
    // The checks in StdCellKey compare places in this list, so moving an entry changes which rule
    // applies to it. Godown stands before Qty, for example, and so needs a product but no
    // quantity.
    static const SalCol order[] = {C::PrdCode,  C::PrdName,  C::Godown,  C::BatchBal, C::Qty,     C::FreeQty,
                                   C::Unit,     C::Rate,     C::Amount,  C::DiscRate, C::DiscVal, C::TaxType,
                                   C::STaxRate, C::STaxVal,  C::TotAmt};
    for (size_t i = 0; i < std::size(order); ++i)
        if (order[i] == col)
            return int(i);
    // The id columns are not in the list and would count as right of everything; Shown answers for
    // them before their place is asked.
    return 100;
}

// Names the cell of the standard line rules that a number column stands for. Text, list and
// display columns give nullopt, which NumberRule takes as nothing to apply.
std::optional<StdCell> CellOf(SalCol col)
{
    switch (col) {
    case C::Qty: return StdCell::Qty;
    case C::FreeQty: return StdCell::FreeQty;
    case C::Rate: return StdCell::Rate;
    case C::Amount: return StdCell::Amount;
    case C::DiscRate: return StdCell::DiscRate;
    case C::DiscVal: return StdCell::DiscVal;
    case C::STaxRate: return StdCell::TaxRate;
    case C::STaxVal: return StdCell::TaxVal;
    default: return std::nullopt;
    }
}

} // namespace

// The columns in the order shown, with widths in characters. Id columns have width 0: they take no
// room, but the binding still carries them.
std::vector<StdGridField> StdGridFields(const StdOptions& o)
{
    switch (o.form) {
    case StdForm::Bill: {
        // A switched-off column stays in the list with width 0 instead of being left out. Without
        // line tax, Tax Type becomes 9 * 0 = 0; with freeQtyOpt 2, Free Qty becomes 8 * 0 = 0.
        // ColOf can thus still find it.
        const int tax = o.LineTax() ? 1 : 0;
        const int free = o.freeQtyOpt == 2 ? 0 : 1;
        return {{C::PrdCode, "Prod.Code", 9},    {C::PrdName, "Product Name", 40}, {C::BatchBal, "Bal.Stk.", 12},
                {C::Qty, "Qty", 10},             {C::FreeQty, "Free Qty", 8 * free}, {C::Unit, "Unit", 11},
                {C::Rate, "Rate", 13},           {C::Amount, "Amount", 17},        {C::DiscRate, "Disc Rate", 9},
                {C::DiscVal, "Disc value", 11},  {C::TaxType, "Tax Type", 9 * tax}, {C::STaxRate, "Tax Rate", 11 * tax},
                {C::STaxVal, "Tax Val", 10 * tax}, {C::TotAmt, "Tot Amount", 17},  {C::PrdId, "", 0},
                {C::UnitId, "", 0},              {C::TaxCode, "", 0}};
    }
    // This form has no free quantity or tax columns; it adds the godown's name and, hidden at the
    // end, its id.
    case StdForm::BillDG:
        return {{C::PrdCode, "Prod.Code", 9},   {C::PrdName, "Product Name", 36}, {C::Godown, "Godown", 25},
                {C::BatchBal, "Bal.Stk.", 14},  {C::Qty, "Qty", 10},              {C::Unit, "Unit", 11},
                {C::Rate, "Rate", 13},          {C::Amount, "Amount", 17},        {C::DiscRate, "Disc Rate", 9},
                {C::DiscVal, "Disc value", 11}, {C::TotAmt, "Tot Amount", 17},    {C::PrdId, "", 0},
                {C::UnitId, "", 0},             {C::GdnId, "", 0}};
    case StdForm::Challan:
        return {{C::PrdCode, "Prod.Code", 10}, {C::PrdName, "Product Name", 60}, {C::BatchBal, "Bal.Stk.", 10},
                {C::Qty, "Qty", 12},           {C::Unit, "Unit", 13},            {C::Rate, "Rate", 23},
                {C::Amount, "Amount", 23},     {C::PrdId, "", 0},                {C::UnitId, "", 0}};
    case StdForm::ChallanDG:
        return {{C::PrdCode, "Prod.Code", 10}, {C::PrdName, "Product Name", 46}, {C::Godown, "Godown", 40},
                {C::BatchBal, "Bal.Stk.", 17}, {C::Qty, "Qty", 12},              {C::Unit, "Unit", 13},
                {C::Rate, "Rate", 23},         {C::Amount, "Amount", 23},        {C::PrdId, "", 0},
                {C::UnitId, "", 0},            {C::GdnId, "", 0}};
    }
    return {};
}

// Decides whether a key may open a cell. The checks run from left to right along the line, so the
// user is told of the earliest value missing, and the first refusal wins.
KeyVerdict StdCellKey(const SalesLine* line, SalCol col, const StdOptions& o)
{
    if (Shown(col))
        return {};
    const bool bill = IsStdBill(o.form);
    // The entry row has no line yet, so line may be null here. Past the next check it can't be for
    // any column right of the name, which is why the later checks use it without asking.
    const bool product = line && line->HasProduct();
    if (Order(col) > Order(C::PrdName) && !product)
        return Refuse("Please select the product first.", "Validation message", ui::vbInformation);
    // Applies from Free Qty onwards. A bill refuses only a zero quantity, while a challan refuses
    // a negative one too.
    if (Order(col) > Order(C::Qty)) {
        if (bill && R2(line->qty) == 0)
            return Refuse("Quantity can not be zero.", "Validation Message", ui::vbExclamation);
        if (!bill && R2(line->qty) <= 0)
            return Refuse("Quantity can not be zero.", "Validation message", ui::vbInformation);
    }
    // Discount, tax and the columns after them work on the amount, so a bill wants one before they
    // open.
    if (bill && Order(col) >= Order(C::DiscRate) && R2(line->amount) == 0)
        return Refuse("Amount can not be zero.", "Validation Message", ui::vbExclamation);
    // Only this form has tax columns. An amount of 500 with a discount of 500 leaves nothing to
    // tax, so the tax cells stay shut, while the discount cells remain open to correct it.
    if (o.form == StdForm::Bill && Order(col) >= Order(C::TaxType) && R2(line->discVal) == R2(line->amount))
        return Refuse("Discount can not be same as Amount.", "Validation Message", ui::vbExclamation);
    return OpenCell(IsList(col) ? 2 : 0);
}

// --- the grid ------------------------------------------------------------------------------------

StdGrid::StdGrid(FrmStdSales& window)
    : BillGrid({&window, window.Fg, window.CboGdn, &window.doc_, &salesOpt_, &window.binding_}), w_(window)
{
    // RowLeft is asked before the cursor leaves a row; false stands for a row that may not be left
    // yet.
    rows_ = new GridRowCheck(window.Fg, [this](int row) { return RowLeft(row); });
}

bool StdGrid::RowLeft(int row)
{
    // Only a line being entered or edited is checked.
    if (!w_.entry_->Entering())
        return true;
    const SalesLine* l = Line(row);
    // A row without a line behind it, such as the entry row, has nothing to check.
    if (!l)
        return true;
    if (const auto refused = LineOk(*l, w_.opt_.form)) {
        ui::MsgBox(refused->text, refused->icon, refused->title);
        return false;
    }
    return true;
}

// Takes an index into the document's lines and turns it into a grid row. The move skips the row
// check, because RowLeft could otherwise stop the cursor on another faulty line before it reaches
// the one the save refused.
void StdGrid::ShowLineAt(size_t index)
{
    rows_->MoveUnchecked(Binding().GridRow(index), GridCol(SalCol::PrdCode));
}

void FrmStdSales::SetupGrid()
{
    // The options must be current before the columns are made, since their widths depend on them.
    grid_->ReadBoxes();
    Step(QStringLiteral("Set Prop "), [&] {
        ui::SetTag(Fg, QString::fromLatin1(ui::kNoEnter));
        ui::SetTag(LblNet, QStringLiteral("val"));
        if (IsStdBill(opt_.form))
            ui::SetTag(LblGross, QStringLiteral("val"));
        // Widths are given in characters and scaled by the font: at 7 pixels a character, a
        // 40-character name gets 280. The floor of 1 keeps a column from vanishing if the font
        // reports no width.
        const int ch = qMax(1, fontMetrics().averageCharWidth());
        std::vector<BillColumn> cols;
        for (const StdGridField& f : StdGridFields(opt_)) {
            const QString caption = QString::fromLatin1(f.caption);
            const int width = f.chars * ch;
            // Whatever is neither a list nor the product code is entered as a number. Columns that
            // take no entry pass NoEntry or an id column below and ignore this value.
            const ui::ColKind entered = IsList(f.id) ? ui::ColKind::List
                                        : f.id == C::PrdCode ? ui::ColKind::Text
                                                             : ui::ColKind::Number;
            switch (f.id) {
            case C::PrdCode: cols.push_back(BillTextCol(f.id, caption, width, entered, &SalesLine::prdCode)); break;
            case C::PrdName: cols.push_back(BillTextCol(f.id, caption, width, entered, &SalesLine::prdName)); break;
            case C::Godown: cols.push_back(BillTextCol(f.id, caption, width, entered, &SalesLine::gdnName)); break;
            case C::Unit: cols.push_back(BillTextCol(f.id, caption, width, entered, &SalesLine::unit)); break;
            case C::TaxType: cols.push_back(BillTextCol(f.id, caption, width, entered, &SalesLine::taxType)); break;
            case C::BatchBal: {
                BillColumn c = BillTextCol(f.id, caption, width, ui::ColKind::NoEntry, &SalesLine::batch);
                // The column is bound to the batch field, but its reader is replaced so that the
                // cell shows the stock balance with its unit.
                c.read = [this](const SalesLine& l) { return grid_->StockText(l); };
                cols.push_back(c);
                break;
            }
            case C::Qty: cols.push_back(BillNumCol(f.id, caption, width, entered, &SalesLine::qty)); break;
            case C::FreeQty: cols.push_back(BillNumCol(f.id, caption, width, entered, &SalesLine::freeQty)); break;
            case C::Rate: cols.push_back(BillNumCol(f.id, caption, width, entered, &SalesLine::rate)); break;
            case C::Amount: cols.push_back(BillNumCol(f.id, caption, width, entered, &SalesLine::amount)); break;
            case C::DiscRate: cols.push_back(BillNumCol(f.id, caption, width, entered, &SalesLine::discRate)); break;
            case C::DiscVal: cols.push_back(BillNumCol(f.id, caption, width, entered, &SalesLine::discVal)); break;
            case C::STaxRate: cols.push_back(BillNumCol(f.id, caption, width, entered, &SalesLine::sTaxRate)); break;
            case C::STaxVal: cols.push_back(BillNumCol(f.id, caption, width, entered, &SalesLine::sTaxVal)); break;
            case C::TotAmt:
                cols.push_back(BillNumCol(f.id, caption, width, ui::ColKind::NoEntry, &SalesLine::totAmt));
                break;
            case C::PrdId: cols.push_back(BillIdCol(f.id, 0, &SalesLine::prdId)); break;
            case C::UnitId: cols.push_back(BillIdCol(f.id, 0, &SalesLine::unitId)); break;
            case C::TaxCode: cols.push_back(BillIdCol(f.id, 0, &SalesLine::taxCode)); break;
            case C::GdnId: cols.push_back(BillIdCol(f.id, 0, &SalesLine::gdnId)); break;
            default: break;
            }
        }
        // The grid is bound to doc_.lines itself. Another document must therefore be assigned into
        // doc_, as ShowDoc does, and ShowLines called afterwards. The callbacks reach grid_ and
        // the window through this, so both must outlive the binding.
        binding_ = BindBillGrid(Fg, doc_.lines, std::move(cols), [this](SalCol c) { return grid_->StdRuleOf(c); }, 3 * ch,
                                ui::EnterMove::Stay, &StdGrid::Refused, [this] {
                                    // A line's entry gives the drive of the bill's footer back to
                                    // the discount rate; the challan's stays on the box typed.
                                    doc_.footer.chgBox = kChgLines;
                                    CalcTotals();
                                });
    });
}

int FrmStdSales::ColOf(SalCol col) const
{
    return binding_ ? binding_->GridCol(col) : -1;
}

void FrmStdSales::ShowLines()
{
    // Until SetupGrid has made the binding there is nothing to show, and ColOf answers -1 for the
    // same reason.
    if (!binding_)
        return;
    binding_->Show();
    // The entry row after the lines carries the next line's number.
    Fg->SetTextMatrix(Fg->Rows() - 1, 0, QString::number(doc_.lines.size() + 1));
}

// Gives the rule that takes a typed text into the line. Unit, tax type and godown have their own
// here, and the other columns use the driver's. A default Refusal turns the entry down without a
// message of its own.
BillColumn::Rule StdGrid::StdRuleOf(SalCol col)
{
    switch (col) {
    case C::Unit:
        return [this](SalesLine& l, const QString& text) -> lib::Result<> {
            LineErrors errors;
            // The units are read for this line's product, so a unit that exists but does not
            // belong to the product is turned down.
            const std::vector<UnitItem> units = ProductUnits(l.prdId, errors);
            docwin::StepBoxes(QStringLiteral("Populating "), errors);
            // Blanks around the text and upper or lower case don't matter: " box " finds "Box",
            // and the line takes the name as listed. The amounts are then worked out again for the
            // new unit.
            for (const UnitItem& u : units)
                if (u.name.compare(text.trimmed(), Qt::CaseInsensitive) == 0) {
                    l.unitId = u.unitId;
                    l.unit = u.name;
                    StdLineAmounts(l, w_.opt_);
                    return {};
                }
            return lib::Result<>(lib::Refusal{});
        };
    case C::TaxType:
        return [this](SalesLine& l, const QString& text) -> lib::Result<> {
            const int code = StdTaxTypeCode(text);
            // Code 0 comes back both for an empty text and for an unknown one. Empty clears the
            // line's tax type; unknown text is refused and the line stays as it was.
            if (code == 0 && !text.trimmed().isEmpty())
                return lib::Result<>(lib::Refusal{});
            l.taxCode = code;
            l.taxType = StdTaxTypeName(code);
            StdLineAmounts(l, w_.opt_);
            return {};
        };
    case C::Godown:
        return [this](SalesLine& l, const QString& text) -> lib::Result<> {
            // Matches against the list last loaded by OpenGodownList, either by its whole text or
            // by the godown's name alone. With no list loaded, nothing matches and the entry is
            // refused.
            for (const GodownStockItem& g : godowns_)
                if (g.text == text || g.name.compare(text.trimmed(), Qt::CaseInsensitive) == 0) {
                    l.gdnId = g.gdnId;
                    l.gdnName = g.name;
                    // The balance belongs to a godown, so it is taken again as soon as the line
                    // changes to another.
                    TakeStock(l);
                    return {};
                }
            return lib::Result<>(lib::Refusal{});
        };
    default:
        return RuleOf(col);
    }
}

QString StdGrid::StockText(const SalesLine& l)
{
    if (!l.HasProduct())
        return QString();
    // The unit's name is looked up once for each product and kept in units_, because the grid asks
    // for this text whenever it shows the cell.
    auto unit = units_.find(l.prdId);
    if (unit == units_.end())
        unit = units_.emplace(l.prdId, lib::GetUnit(l.prdId, 1)).first;
    return lib::FmtAmt(l.batchBal, 2) + QLatin1Char(' ') + unit->second;
}

void StdGrid::TakeStock(SalesLine& l)
{
    lib::AppState& s = App::state();
    // Forms with a godown on each line use the line's own; the others use the one in the header.
    // The date is the document's as well, so the header must have been read from the boxes before
    // this is called.
    const std::int32_t gdnId = HasLineGodown(w_.opt_.form) ? l.gdnId : w_.doc_.header.gdnId;
    l.batchBal = lib::ProductOnHand(s.cnYear, std::int16_t(s.intNewId), std::int16_t(s.intOldId), l.prdId,
                                    w_.doc_.header.docDate, {std::int16_t(gdnId), std::int16_t(s.intLocId)});
}

void StdGrid::ReadBoxes()
{
    w_.ReadBoxes();
    // The driver keeps its own options, so the tax position is set again at each reading to stay
    // in step with the window's line tax setting.
    salesOpt_.iTaxPos = w_.opt_.LineTax() ? 2 : 1;
}

void StdGrid::CalBillTot()
{
    w_.CalcTotals();
}

bool StdGrid::TakesKeys() const
{
    // A document shown but not opened for editing takes no key.
    return w_.entry_->Entering();
}

int StdGrid::DocId() const
{
    return StdDocId(w_.opt_.form);
}

std::int32_t StdGrid::EditedId() const
{
    // 0 stands for a document not saved yet, the same convention the challan pull uses.
    return w_.keys_.newBill ? 0 : w_.keys_.spId;
}

KeyVerdict StdGrid::CellKey(const SalesLine* line, SalCol col, int, const LineCtx&)
{
    // The row and the context play no part: the verdict rests on the line, the column and the
    // options alone.
    return StdCellKey(line, col, w_.opt_);
}

QStringList StdGrid::TaxTypeNames() const
{
    QStringList names;
    // Code 0 is left out of the list because it stands for no tax type; the user gets it by
    // emptying the cell.
    for (int code = 1; code <= 4; ++code)
        names << StdTaxTypeName(code);
    return names;
}

void StdGrid::OpenGodownList(int gridCol, int keyAscii)
{
    const SalesLine* l = Line(Grid()->Row());
    LineErrors errors;
    // The list is kept in the member because the godown rule later matches the chosen text against
    // it. An entry row without a line asks with product 0.
    godowns_ = GodownStockList(l ? l->prdId : 0, w_.DTPDate->date(), errors);
    docwin::StepBoxes(QStringLiteral("Populating "), errors);
    QStringList texts;
    for (const GodownStockItem& g : godowns_)
        texts << g.text;
    // The texts must be in the column before the editor opens, as the editor offers what the
    // column holds at that moment.
    Grid()->SetColList(gridCol, texts, false);
    Grid()->OpenEditor(keyAscii);
}

lib::Result<> StdGrid::NumberRule(SalCol col, SalesLine& l, const QString& text, const LineCtx&, LineErrors&)
{
    const std::optional<StdCell> cell = CellOf(col);
    // A column without a number cell has nothing to apply, and that counts as success.
    if (!cell)
        return {};
    if (text.trimmed().isEmpty()) {
        // An emptied rate or amount of a challan clears both; any other emptied cell keeps the line.
        if (!IsStdBill(w_.opt_.form) && (col == C::Rate || col == C::Amount)) {
            // Rate, actual rate, amount and total go to zero together, so no old figure outlives
            // the one cleared; the quantity stays.
            l.rate = l.actRate = l.amount = l.totAmt = 0;
            return {};
        }
        return lib::Result<>(lib::Refusal{});
    }
    std::optional<lib::Refusal> refusal;
    // The rule may refuse with a message or without one; an empty Refusal stands in for the second
    // case.
    if (!StdApplyCell(l, *cell, db::Val(text), w_.opt_, &refusal))
        return lib::Result<>(refusal ? *refusal : lib::Refusal{});
    return {};
}

// Turns a chosen product into a line with quantity 1, in the product's first unit, at the rate
// found for it. The order matters: the rate needs the unit, and StdLineAmounts needs both quantity
// and rate.
void StdGrid::FillLine(SalesLine& l, const ProductChoice& product, const EntryEnv& env, EntryBy, LineErrors& errors)
{
    lib::AppState& s = App::state();
    l.prdId = product.id;
    l.prdName = product.name;
    // A product without a code leaves whatever code the line already has.
    if (!product.code.isEmpty())
        l.prdCode = product.code;
    l.noCtrl.clear();   // no batches on the standard documents
    l.unitId = product.unit1;
    // If the unit query throws, TakeStock is skipped too, as both share this step, and the line's
    // balance is not refreshed.
    LineStep(errors, [&] {
        l.unit = lib::GetScalarOrThrow(s.cnMaster, QStringLiteral("Select UnitSName from UnitMst where UnitId = ?"),
                                       {l.unitId})
                     .toString();
        TakeStock(l);
    });
    l.qty = 1;
    // The rate depends on the bill's date, the unit, the party and the godown, the last taken from
    // the line or the header just as in TakeStock.
    l.rate = R2(lib::GetPrdRate(s.cnMaster, env.billDate, l.prdId, int(l.unitId), env.partyId,
                                HasLineGodown(w_.opt_.form) ? l.gdnId : env.gdnId, lib::kSalRate,
                                std::int16_t(s.intNewId)));
    StdLineAmounts(l, w_.opt_);
}

// The label tells the user which way of choosing the product met the errors, by code or by name.
void StdGrid::ShowEntryErrors(const LineErrors& errors, EntryBy by)
{
    const QString label = by == EntryBy::Code ? QStringLiteral("(Product code) ") : QStringLiteral("Show Product ");
    docwin::StepBoxes(label, errors);
}

void StdGrid::MoveAfterCommit(SalCol col, int row)
{
    // The product by code went with the line when it was emptied.
    if (col == C::PrdCode && !Line(row))
        return;
    // The challan's amount ends its line: on to the next line's code.
    if (!IsStdBill(w_.opt_.form) && col == C::Amount) {
        // The cursor stops at the last row: with 5 rows, leaving row 4 gives min(5, 4) = 4, so it
        // never points past the grid.
        Grid()->SetRowCol(std::min(row + 1, Grid()->Rows() - 1), GridCol(C::PrdCode));
        return;
    }
    // Everywhere else the entry goes on to the next cell of the same line, a bill's amount
    // included, since its discount columns follow.
    MoveRight();
}

void StdGrid::SetPrdByName(int keyAscii)
{
    PickByName(keyAscii);
}

} // namespace entries
