// The quotation window's grids: the line grid FG and the terms grid fgTerm bound to the
// quotation's lines and terms, each entry through the quotation's line rules, and the net.

#include "entries/quotation/frmQuotation.h"

#include "entries/document/LineRange.h"
#include "entries/document/WindowSteps.h"
#include "entries/stockadj/StockAdjDoc.h"
#include "lib/AppState.h"
#include "lib/LibFun01.h"
#include "lib/PrdRate.h"
#include "platform/db/Value.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"

#include <QDateEdit>
#include <QLabel>

namespace entries {

namespace {

using Column = ui::GridColumn<QuotLine, QuotCol, lib::Result<>>;
using TermColumn = ui::GridColumn<QuotTerm, TermCol, lib::Result<>>;

const QString kValidation = QStringLiteral("Validation message");

QString Amt(double v)
{
    return lib::FmtAmt(v, 2);
}

// An id of 0 means nothing chosen and is shown as an empty cell.
QString Id(std::int32_t id)
{
    return id > 0 ? QString::number(id) : QString();
}

// The figures and the unit belong to a product: without one the number columns show blanks, so a
// value accepted there would be invisible.
lib::Result<> NeedsProduct(const QuotLine& line)
{
    if (line.prdId > 0)
        return {};
    return lib::Refuse(QStringLiteral("Please select the product first."), kValidation);
}

// A quantity, rate or amount of 0 or less is refused (the window shows the box of its sign).
lib::Result<> Positive(double v)
{
    if (v > 0)
        return {};
    // The refusal carries no text of its own, which leaves the wording to whoever shows it.
    return lib::Refuse(QString(), QString());
}

// Finds a product of the current NewId by its code or its name, 0 meaning none. Both sides are
// trimmed and put in upper case, so " ab12 " finds "AB12". A column name cannot be a bound
// parameter and is therefore put into the SQL text; it must remain a literal from the column
// rules, while the typed text is bound.
std::int32_t ProductBy(const char* column, const QString& text)
{
    lib::AppState& s = App::state();
    return std::int32_t(lib::GetScalarOrThrow(s.cnMaster,
                                              QStringLiteral("Select PrdId from PrdMst where NewId = ? And "
                                                             "upper(trim(%1)) = ?")
                                                  .arg(QString::fromLatin1(column)),
                                              {s.intNewId, text.trimmed().toUpper()})
                            .toInt());
}

} // namespace

// Describes the columns of both grids, binds them to the document and connects the handlers. A
// column pairs a function that gives the cell's text with a rule that takes the typed text into
// the line or refuses it. GridCol needs the bindings, so the leave columns and the handlers are
// set after these are made.
void frmQuotation::MakeGrids()
{
    // Date and party are functions and not values, because they must be read when a cell is
    // edited; at this point the window holds neither.
    auto date = [this] { return DTPDate->date(); };
    auto party = [this] { return doc_.partyId; };
    // A product chosen by code or by name fills the line from the product.
    auto choose = [date, party](QuotLine& l, const char* column, const QString& text,
                                const lib::Refusal& none) -> lib::Result<> {
        // Stays 0 when the lookup does not finish, so the caller's refusal is returned and the
        // line keeps its former product.
        std::int32_t id = 0;
        docwin::Step(QStringLiteral("Validating "), [&] { id = ProductBy(column, text); });
        if (id <= 0)
            return none;
        QuotLine fresh;
        docwin::Step(QStringLiteral("Validating "),
                     [&] { ProposeQuotLine(App::state().cnMaster, id, date(), party(), fresh); });
        // The whole line is replaced, so nothing of the former product's unit, rate or amount is
        // left over. A line of quantity 5 whose product is chosen again goes back to the proposed
        // quantity of 1.
        l = fresh;
        return {};
    };
    std::vector<Column> cols;
    Column code{QuotCol::PrdCode, QStringLiteral("Prod.Code"), 70, ui::ColKind::Text,
                [](const QuotLine& l) { return l.prdCode; }, nullptr};
    code.rule = [choose](QuotLine& l, const QString& t) {
        return choose(l, "PrdCode", t, lib::Refuse(QStringLiteral("There is no product with this code!"), kValidation));
    };
    cols.push_back(code);
    Column name{QuotCol::PrdName, QStringLiteral("Product Name"), 330, ui::ColKind::List,
                [](const QuotLine& l) { return l.prdName; }, nullptr};
    // A name outside the list must get through to the rule, which finds it in any case of letters
    // and has its own message when there is none.
    name.limitToList = false;
    name.rule = [choose](QuotLine& l, const QString& t) {
        return choose(l, "PrdName", t,
                      lib::Refuse(t + QStringLiteral("\r\nThe following product not found in master."),
                                  QStringLiteral("Informative message")));
    };
    cols.push_back(name);
    Column qty{QuotCol::Qty, QStringLiteral("Qty"), 70, ui::ColKind::Number,
               [](const QuotLine& l) { return l.prdId > 0 ? Amt(l.qty) : QString(); }, nullptr,
               Qt::AlignRight | Qt::AlignVCenter};
    qty.rule = [](QuotLine& l, const QString& t) -> lib::Result<> {
        if (auto r = NeedsProduct(l); !r)
            return r;
        if (auto r = Positive(db::Val(t)); !r)
            return r;
        // Goes through the line rule so that the amount follows: 4 at 12.50 gives 50.00.
        SetQuotQty(l, db::Val(t));
        return {};
    };
    cols.push_back(qty);
    Column unit{QuotCol::Unit, QStringLiteral("Unit"), 70, ui::ColKind::List, [](const QuotLine& l) { return l.unit; },
                nullptr};
    unit.limitToList = false;
    // Accepts a unit of the line's product and prices the line anew in it. A rate typed before is
    // overwritten by the one offered for the new unit, the date and the party.
    unit.rule = [date, party](QuotLine& l, const QString& t) -> lib::Result<> {
        if (auto r = NeedsProduct(l); !r)
            return r;
        std::int32_t unitId = 0;
        docwin::Step(QStringLiteral("Units "), [&] { unitId = stockadj::ProductUnitByName(l.prdId, t); });
        if (unitId <= 0)
            return lib::Refuse(t + QStringLiteral("\r\nThe following unit not found in master."),
                               QStringLiteral("Informative message"));
        l.unitId = unitId;
        // The typed text serves as the name until the loop below finds the product's own spelling
        // of that unit.
        l.unit = t.trimmed().toUpper();
        docwin::Step(QStringLiteral("Units "), [&] {
            lib::AppState& s = App::state();
            for (const stockadj::ProductUnit& u : stockadj::ProductUnits(l.prdId))
                if (u.unitId == unitId)
                    l.unit = u.name;
            // Set through the line rule and not directly, so the amount changes with the rate: 2
            // at an offered 120.00 becomes 240.00. An offered rate of 0 leaves an amount of 0,
            // which the check before a save refuses.
            SetQuotRate(l, lib::GetPrdRate(s.cnMaster, date(), l.prdId, int(unitId), party(), 0, lib::kSalRate,
                                           std::int16_t(s.intNewId)));
        });
        return {};
    };
    cols.push_back(unit);
    Column rate{QuotCol::Rate, QStringLiteral("Rate"), 90, ui::ColKind::Number,
                [](const QuotLine& l) { return l.prdId > 0 ? Amt(l.rate) : QString(); }, nullptr,
                Qt::AlignRight | Qt::AlignVCenter};
    rate.rule = [](QuotLine& l, const QString& t) -> lib::Result<> {
        if (auto r = NeedsProduct(l); !r)
            return r;
        if (auto r = Positive(db::Val(t)); !r)
            return r;
        SetQuotRate(l, db::Val(t));
        return {};
    };
    cols.push_back(rate);
    Column amount{QuotCol::Amount, QStringLiteral("Amount"), 100, ui::ColKind::Number,
                  [](const QuotLine& l) { return l.prdId > 0 ? Amt(l.amount) : QString(); }, nullptr,
                  Qt::AlignRight | Qt::AlignVCenter};
    amount.rule = [](QuotLine& l, const QString& t) -> lib::Result<> {
        if (auto r = NeedsProduct(l); !r)
            return r;
        if (auto r = Positive(db::Val(t)); !r)
            return r;
        // The amount kept can differ from the one typed, in either direction: 100.00 for a
        // quantity of 7 gives the rate 14.29 and the amount 100.03.
        SetQuotAmount(l, db::Val(t));
        return {};
    };
    cols.push_back(amount);
    // The two id columns have no width and take no entry; they carry the line's ids in the grid.
    cols.push_back(Column{QuotCol::PrdId, QString(), 0, ui::ColKind::NoEntry,
                          [](const QuotLine& l) { return Id(l.prdId); }, nullptr});
    cols.push_back(Column{QuotCol::UnitId, QString(), 0, ui::ColKind::NoEntry,
                          [](const QuotLine& l) { return Id(l.unitId); }, nullptr});

    std::vector<TermColumn> terms;
    TermColumn term{TermCol::Term, QStringLiteral("Terms"), 300, ui::ColKind::List,
                    [](const QuotTerm& t) { return t.termName; }, nullptr};
    term.limitToList = false;
    term.rule = [](QuotTerm& t, const QString& text) -> lib::Result<> {
        std::int32_t id = 0;
        docwin::Step(QStringLiteral("Validating "), [&] {
            // Unlike products, terms are looked up without NewId.
            id = std::int32_t(lib::GetScalarOrThrow(App::state().cnMaster,
                                                    QStringLiteral("Select TermId from TermMst where "
                                                                   "upper(trim(TermName)) = ?"),
                                                    {text.trimmed().toUpper()})
                                  .toInt());
        });
        if (id <= 0)
            return lib::Refuse(text + QStringLiteral("\r\nThe following term not found in master. "),
                               QStringLiteral("Informative message"));
        t.termId = id;
        // The name is kept as typed, while the id is what identifies the term. A value already
        // entered stays when the term is changed.
        t.termName = text;
        return {};
    };
    terms.push_back(term);
    TermColumn value{TermCol::Value, QStringLiteral("Value"), 330, ui::ColKind::Text,
                     [](const QuotTerm& t) { return t.value; }, nullptr};
    // A value needs its term first. A blank text is let through here; it is caught when the row is
    // left.
    value.rule = [](QuotTerm& t, const QString& text) -> lib::Result<> {
        if (t.termId <= 0)
            return lib::Refuse(QStringLiteral("Please select the term first."), kValidation);
        t.value = text;
        return {};
    };
    terms.push_back(value);
    terms.push_back(TermColumn{TermCol::TermId, QString(), 0, ui::ColKind::NoEntry,
                               [](const QuotTerm& t) { return Id(t.termId); }, nullptr});

    for (ui::FlexGrid* g : {FG, fgTerm}) {
        g->setProperty("Tag", QStringLiteral("NOENTER"));
        // One heading row and one empty row, where the first line or term is typed.
        g->SetRows(2);
        g->SetFixedRows(1);
        g->SetFixedCols(1);
        g->SetTextMatrix(0, 0, QStringLiteral("Sr."));
        // A shown quotation takes no typing until Edit.
        connect(g, &ui::FlexGrid::KeyPress, this, [this](int& key) {
            // The key is passed by reference, and setting it to 0 discards it. entry_ is read at
            // the key press, by which time ConnectEntry has made it.
            if (!entry_->Entering())
                key = 0;
        });
    }
    // Used for the terms grid; a refusal without text shows no box.
    auto refused = [this](const lib::Result<>& r) {
        if (!r.refusal().text.isEmpty())
            lib::ShowRefusal(this, r.refusal());
    };
    lines_ = std::make_unique<QuotBinding>(FG, doc_.lines, std::move(cols));
    lines_->Layout();
    FG->SetLeaveColumn(lines_->GridCol(QuotCol::PrdName));   // the empty last row: on to the terms
    FG->SetEnterMove(ui::EnterMove::NextRow);                  // a line's amount: on to the next line
    ShowCellRefusals(*lines_, this, FG);
    // Two figures are measured on an edit, because lines that fit by themselves can still add up
    // to a total that does not. The heading in row 0 names the column in the message.
    lines_->SetLineCheck([this](const QuotLine& l, int line, int col, const QString& text) {
        return FiguresInRange(line, FG->TextMatrix(0, col), text,
                              {{QStringLiteral("Amount"), l.amount}, {QStringLiteral("a quotation total"), doc_.Net()}});
    });
    FG->SetValidator([this](int row, int col, QString& text) { return lines_->Edit(row, col, text); });
    // The net is summed from the document's lines, not from the grid's cells, whose texts are
    // rounded for show.
    lines_->OnEdited([this](std::size_t, QuotCol) { LblNet->setText(Amt(doc_.Net())); });
    terms_ = std::make_unique<TermBinding>(fgTerm, doc_.terms, std::move(terms));
    terms_->Layout();
    terms_->OnRefused(refused);
    fgTerm->SetLeaveColumn(terms_->GridCol(TermCol::Term));   // the empty last term: on to the narration
    fgTerm->SetValidator([this](int row, int col, QString& text) { return terms_->Edit(row, col, text); });
    // A term row is left only with its value.
    connect(fgTerm, &ui::FlexGrid::EnterCell, this, [this] {
        // The row is remembered before any check, so the next move is compared with the right one.
        // Going from row 2, with a term but no value, to row 3 gives left = 2 and termRow_ = 3;
        // the message follows, the cursor returns to row 2 and termRow_ is set back to 2.
        const int left = termRow_;
        termRow_ = fgTerm->Row();
        if (left == termRow_ || backToTerm_)
            return;
        // A row without a line or without a term may be left freely; otherwise the empty last row
        // would hold the cursor.
        const auto t = terms_->LineAt(left);
        if (!t || doc_.terms[*t].termId <= 0 || !doc_.terms[*t].value.trimmed().isEmpty())
            return;
        // Moving the cursor back enters a cell and so calls this handler again. The flag makes
        // that inner call return early instead of showing a second message.
        backToTerm_ = true;
        ui::MsgBox(QStringLiteral("Value should not be blank."), ui::vbInformation, kValidation);
        fgTerm->SetRowCol(left, terms_->GridCol(TermCol::Value));
        termRow_ = left;
        backToTerm_ = false;
    });
    // The unit list offers the current line's product's own units.
    connect(FG, &ui::FlexGrid::EnterCell, this, [this] {
        const int unitCol = lines_->GridCol(QuotCol::Unit);
        // The units are read when the unit column is entered, not on every move through the grid.
        if (FG->Col() != unitCol)
            return;
        QStringList units;
        if (const auto line = lines_->LineAt(FG->Row()))
            docwin::Step(QStringLiteral("Units "), [&] {
                for (const stockadj::ProductUnit& u : stockadj::ProductUnits(doc_.lines[*line].prdId))
                    units << u.name;
            });
        // Set even when no units were found, so the list of the line visited before is not offered
        // for this one.
        FG->SetColList(unitCol, units, false);
    });
}

// Has to be called after the document's lines or terms are replaced or emptied in code, as the
// bindings then need redrawing. Without lines the net is left blank rather than shown as zero.
void frmQuotation::ShowLines()
{
    lines_->Show();
    terms_->Show();
    LblNet->setText(doc_.lines.empty() ? QString() : Amt(doc_.Net()));
}

} // namespace entries
