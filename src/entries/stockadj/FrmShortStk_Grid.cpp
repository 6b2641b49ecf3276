// The stock adjustment window's lines: the columns of FG bound to the document's lines, each
// entry through its line rule (StockAdjLines.h), the unit list of the current line's product.

#include "entries/stockadj/FrmShortStk.h"

#include "entries/document/LineRange.h"
#include "entries/document/WindowSteps.h"
#include "lib/LibFun01.h"
#include "platform/db/Value.h"
#include "platform/ui/FlexGrid.h"

#include <QComboBox>
#include <QDateEdit>

namespace entries::stockadj {

namespace {

using Column = ui::GridColumn<StockAdjLine, AdjCol, lib::Result<>>;

QString Amt(double v)
{
    return lib::FmtAmt(v, 2);
}

// An empty result lets the calling rule go on; a refusal is handed back by that rule before it has
// touched the line. A line with no product chosen has prdId 0.
lib::Result<> NeedsProduct(const StockAdjLine& line)
{
    if (line.prdId > 0)
        return {};
    return lib::Refuse(QStringLiteral("Please select the product first."), QStringLiteral("Validation message"));
}

// The unit, rate and amount of a line follow its quantity: a line has its quantity first.
lib::Result<> NeedsQuantity(const StockAdjLine& line)
{
    // The product is asked for first, so a blank line gets the product message and not the
    // quantity one. A line just filled from a product has quantity 1 and passes until its quantity
    // is set to 0 or less.
    if (auto r = NeedsProduct(line); !r)
        return r;
    if (line.qty > 0)
        return {};
    return lib::Refuse(QStringLiteral("Please enter Quantity."), QStringLiteral("Validation message"));
}

// An id of 0 means none is set and leaves the cell blank.
QString Id(std::int32_t id)
{
    return id > 0 ? QString::number(id) : QString();
}

} // namespace

// Describes each column by how it shows a line and by the rule that takes typed text, gives the
// set to the binding, then hooks the grid's events to that binding. The handlers read entry_ and
// doc_ when they run, not while the grid is being built.
void FrmShortStk::MakeGrid()
{
    FG->setProperty("Tag", QStringLiteral("NOENTER"));
    FG->SetRows(2);
    FG->SetFixedRows(1);
    FG->SetFixedCols(1);
    FG->SetTextMatrix(0, 0, QStringLiteral("Sr."));
    const bool batches = type_->batches;
    // Called afresh at each entry, so a rule gets the date and godown the header has at that
    // moment rather than those it had when the grid was made.
    auto cx = [this] { return Context(); };
    std::vector<Column> cols;
    Column code{AdjCol::PrdCode, QStringLiteral("Prod.Code"), 70, ui::ColKind::Text,
                [](const StockAdjLine& l) { return l.prdCode; }, nullptr};
    code.rule = [cx](StockAdjLine& l, const QString& t) { return LineByCode(l, t, cx()); };
    cols.push_back(code);
    // The name is 70 narrower where the batch number and expiry columns (90 and 100) are added.
    Column name{AdjCol::PrdName, QStringLiteral("Prod Name"), batches ? 260 : 330, ui::ColKind::List,
                [](const StockAdjLine& l) { return l.prdName; }, nullptr};
    // LineByName looks the text up in PrdMst itself and refuses an unknown name with its own box.
    name.limitToList = false;
    name.rule = [cx](StockAdjLine& l, const QString& t) { return LineByName(l, t, cx()); };
    cols.push_back(name);
    // These two columns shift those after them, so positions differ between the types. Code that
    // needs a grid column asks GridCol for it instead of using a fixed number.
    if (batches) {
        Column batch = ui::TextColumn<StockAdjLine, AdjCol, lib::Result<>>(AdjCol::Batch, QStringLiteral("Batch No."), 90,
                                                                           &StockAdjLine::batchNo);
        batch.rule = [](StockAdjLine& l, const QString& t) { return LineBatch(l, t); };
        cols.push_back(batch);
        Column expiry{AdjCol::Expiry, QStringLiteral("Expiry Date"), 100, ui::ColKind::Text,
                      [](const StockAdjLine& l) { return l.expiry; }, nullptr};
        expiry.rule = [](StockAdjLine& l, const QString& t) { return LineExpiry(l, t); };
        cols.push_back(expiry);
    }
    // Quantity, rate and amount stay blank until the line has a product, so an unfilled line shows
    // no zero figures.
    Column qty{AdjCol::Qty, QStringLiteral("Qty"), 70, ui::ColKind::Number,
               [](const StockAdjLine& l) { return l.prdId > 0 ? Amt(l.qty) : QString(); }, nullptr,
               Qt::AlignRight | Qt::AlignVCenter};
    qty.rule = [](StockAdjLine& l, const QString& t) -> lib::Result<> {
        if (auto r = NeedsProduct(l); !r)
            return r;
        // The rate is left alone and the amount follows, being worked out when shown: 2 at 50
        // changed to 3 goes from 100 to 150.
        l.qty = db::Val(t);
        return {};
    };
    cols.push_back(qty);
    Column unit{AdjCol::Unit, QStringLiteral("Unit"), 70, ui::ColKind::List,
                [](const StockAdjLine& l) { return l.unitName; }, nullptr, Qt::AlignRight | Qt::AlignVCenter};
    unit.limitToList = false;
    unit.rule = [cx](StockAdjLine& l, const QString& t) -> lib::Result<> {
        // LineUnit searches the units of the line's product, so the product has to be there before
        // it is called.
        if (auto r = NeedsQuantity(l); !r)
            return r;
        return LineUnit(l, t, cx());
    };
    cols.push_back(unit);
    Column rate{AdjCol::Rate, QStringLiteral("Rate"), 80, ui::ColKind::Number,
                [](const StockAdjLine& l) { return l.prdId > 0 ? Amt(l.rate) : QString(); }, nullptr,
                Qt::AlignRight | Qt::AlignVCenter};
    rate.rule = [](StockAdjLine& l, const QString& t) -> lib::Result<> {
        if (auto r = NeedsQuantity(l); !r)
            return r;
        // Kept as typed, with no rounding here, unlike the rate that LineAmount derives.
        l.rate = db::Val(t);
        return {};
    };
    cols.push_back(rate);
    // The line has no amount field. The cell shows quantity times rate, and an entry in it is
    // turned back into a rate.
    Column amount{AdjCol::Amount, QStringLiteral("Amount"), 90, ui::ColKind::Number,
                  [](const StockAdjLine& l) { return l.prdId > 0 ? Amt(Amount(l)) : QString(); }, nullptr,
                  Qt::AlignRight | Qt::AlignVCenter};
    amount.rule = [](StockAdjLine& l, const QString& t) -> lib::Result<> {
        if (auto r = NeedsQuantity(l); !r)
            return r;
        // The check above guarantees a quantity over 0, which LineAmount divides by.
        LineAmount(l, db::Val(t));
        return {};
    };
    cols.push_back(amount);
    // The id columns have no heading, width 0 and take no entry. The rules work on the ids in the
    // line itself, not on these cells.
    cols.push_back(Column{AdjCol::PrdId, QString(), 0, ui::ColKind::NoEntry, [](const StockAdjLine& l) { return Id(l.prdId); },
                          nullptr});
    cols.push_back(Column{AdjCol::UnitId, QString(), 0, ui::ColKind::NoEntry,
                          [](const StockAdjLine& l) { return Id(l.unitId); }, nullptr});
    if (batches)
        cols.push_back(Column{AdjCol::PrdEntId, QString(), 0, ui::ColKind::NoEntry,
                              [](const StockAdjLine& l) { return Id(l.prdEntId); }, nullptr});
    // The column list is moved into the binding, so every column must have been added by now. The
    // calls below need binding_ to be set.
    binding_ = std::make_unique<AdjBinding>(FG, doc_.lines, std::move(cols));
    binding_->Layout();
    FG->SetLeaveColumn(binding_->GridCol(AdjCol::PrdName));   // the empty last row: on to the buttons
    ShowCellRefusals(*binding_, this, FG);
    // A figure that is acceptable by itself can still make the amount or the document total too
    // large, so both are checked along with the typed text. Row 0 of the column supplies its
    // heading.
    binding_->SetLineCheck([this](const StockAdjLine& l, int line, int col, const QString& text) {
        return FiguresInRange(line, FG->TextMatrix(0, col), text,
                              {{QStringLiteral("Amount"), Amount(l)}, {QStringLiteral("a total"), LinesTotal(doc_)}});
    });
    FG->SetValidator([this](int row, int col, QString& text) { return binding_->Edit(row, col, text); });
    // A shown document takes no typing until Edit.
    connect(FG, &ui::FlexGrid::KeyPress, this, [this](int& key) {
        // The key comes by reference, and setting it to 0 discards the keystroke. entry_ must be
        // set before the first key arrives.
        if (!entry_->Entering())
            key = 0;
    });
    // A code or name also fills the quantity, unit and rate, so the lines are drawn again.
    binding_->OnEdited([this](std::size_t, AdjCol col) {
        if (col == AdjCol::PrdCode || col == AdjCol::PrdName)
            ShowLines();
    });
    // The unit list offers the current line's product's own units.
    connect(FG, &ui::FlexGrid::EnterCell, this, [this] {
        const int unitCol = binding_->GridCol(AdjCol::Unit);
        if (FG->Col() != unitCol)
            return;
        // Stays empty on a row that has no line, so the units of the product visited before are
        // not offered there.
        QStringList units;
        if (const auto line = binding_->LineAt(FG->Row()))
            docwin::Step(QStringLiteral("Units "), [&] {
                // Read from the master each time the unit cell is entered, so a product changed on
                // the line brings its own units.
                for (const ProductUnit& u : ProductUnits(doc_.lines[*line].prdId))
                    units << u.name;
            });
        FG->SetColList(unitCol, units, false);
    });
}

// Needs binding_, so MakeGrid has to run before the first call.
void FrmShortStk::ShowLines()
{
    binding_->Show();
}

} // namespace entries::stockadj
