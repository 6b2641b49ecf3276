/*
 * Turns a bill's list of fields into grid columns and binds a grid to the bill's lines through
 * them. BillFieldCols passes each field to FieldCol, which picks the caption, entry kind and line
 * member by column id and builds the column, mostly through one of the three makers. BindBillGrid
 * takes such columns, adds the entry rule of each, makes the binding over the caller's lines and
 * shows it. The columns hold member pointers rather than values, so one set serves every line.
 */
#include "entries/document/BillColumns.h"

#include "lib/AppState.h"
#include "lib/LibFun01.h"

namespace entries {

BillColumn BillTextCol(SalCol id, const QString& caption, int width, ui::ColKind kind, QString SalesLine::*f)
{
    return ui::TextColumn<SalesLine, SalCol, lib::Result<>>(id, caption, width, f, kind);
}

BillColumn BillNumCol(SalCol id, const QString& caption, int width, ui::ColKind kind, double SalesLine::*f,
                      int decimals)
{
    // The formatter copies decimals, because the column keeps the lambda after this call has
    // returned.
    return ui::NumberColumn<SalesLine, SalCol, lib::Result<>>(
        id, caption, width, f, [decimals](double v) { return lib::FmtAmt(v, decimals); }, kind);
}

BillColumn BillIdCol(SalCol id, int width, int SalesLine::*f, const QString& caption)
{
    // An id of 0 gives an empty string rather than "0", so a line with prdId 0 shows a blank cell
    // and one with 17 shows 17.
    return BillColumn{id, caption, width, ui::ColKind::NoEntry,
                      [f](const SalesLine& l) { return l.*f ? QString::number(l.*f) : QString(); }, nullptr};
}

namespace {

// The id decides caption and member; shownOnly only turns the kind into NoEntry. Fields built with
// shown, BillIdCol or a fixed NoEntry are closed to typing whatever shownOnly says.
BillColumn FieldCol(SalCol id, int width, bool shownOnly)
{
    using ui::ColKind;
    const auto num = [&](const char* caption, double SalesLine::*f, int decimals = 2) {
        return BillNumCol(id, QString::fromLatin1(caption), width, shownOnly ? ColKind::NoEntry : ColKind::Number, f,
                          decimals);
    };
    const auto shown = [&](const char* caption, double SalesLine::*f) {
        return BillNumCol(id, QString::fromLatin1(caption), width, ColKind::NoEntry, f);
    };
    const auto text = [&](const QString& caption, ColKind kind, QString SalesLine::*f) {
        return BillTextCol(id, caption, width, shownOnly ? ColKind::NoEntry : kind, f);
    };
    const lib::AppState& s = App::state();
    switch (id) {
    case SalCol::PrdCode: return text(QStringLiteral("Prod.Code"), ColKind::Text, &SalesLine::prdCode);
    case SalCol::PrdName: return text(QStringLiteral("Product Name"), ColKind::List, &SalesLine::prdName);
    case SalCol::Batch:
        // The company's own caption wins when it is set and is trimmed for the header; an empty
        // one falls back to the standard text. Expiry below works the same way.
        return text(s.strBatchCap.isEmpty() ? QStringLiteral("Batch No.") : s.strBatchCap.trimmed(), ColKind::Text,
                    &SalesLine::batch);
    case SalCol::Expiry:
        return text(s.strExpCap.isEmpty() ? QStringLiteral("Expiry Date") : s.strExpCap.trimmed(), ColKind::Date,
                    &SalesLine::expiry);
    case SalCol::Unit: return text(QStringLiteral("Unit"), ColKind::List, &SalesLine::unit);
    case SalCol::Qty: return num("Qty", &SalesLine::qty);
    case SalCol::FreeQty: return num("Free Qty", &SalesLine::freeQty);
    case SalCol::Rate: return num("Rate", &SalesLine::rate);
    case SalCol::ActRate: return shown("Actual Rate", &SalesLine::actRate);
    case SalCol::Amount: return num("Amount", &SalesLine::amount);
    case SalCol::DiscRate: return num("Disc Rate", &SalesLine::discRate);
    case SalCol::DiscVal: return num("Disc value", &SalesLine::discVal);
    // The one number column here that asks for three decimals; the others take the default of two.
    case SalCol::Disc2Rate: return num("Disc Rate 2", &SalesLine::disc2Rate, 3);
    case SalCol::Disc2Val: return num("Disc value 2", &SalesLine::disc2Val);
    case SalCol::TaxType: return text(QStringLiteral("TaxType"), ColKind::List, &SalesLine::taxType);
    case SalCol::STaxRate: return num("STax Rate", &SalesLine::sTaxRate);
    case SalCol::STaxVal: return num("STax value", &SalesLine::sTaxVal);
    case SalCol::AddOnFG: return num("Add On FG", &SalesLine::addOnFG);
    case SalCol::AddOth: return shown("Add Other", &SalesLine::addOth);
    case SalCol::LessOth: return shown("Less Other", &SalesLine::lessOth);
    case SalCol::TotAmt: return shown("Tot Amount", &SalesLine::totAmt);
    case SalCol::PrdId: return BillIdCol(id, width, &SalesLine::prdId);
    case SalCol::BatchBal: return shown("", &SalesLine::batchBal);
    case SalCol::UnitId: return BillIdCol(id, width, &SalesLine::unitId);
    case SalCol::NoCtrl: return BillTextCol(id, QString(), width, ColKind::NoEntry, &SalesLine::noCtrl);
    case SalCol::BatchRate: return shown("", &SalesLine::batchRate);
    case SalCol::PrdEntId: return BillIdCol(id, width, &SalesLine::prdEntId);
    case SalCol::MRP: return num("MRP", &SalesLine::mrp);
    case SalCol::TaxCode: return BillIdCol(id, width, &SalesLine::taxCode);
    case SalCol::MRPBase: return shown("", &SalesLine::mrpBase);
    case SalCol::Profit: return shown("Profit", &SalesLine::profit);
    case SalCol::PurRate: return shown("PurRate", &SalesLine::purRate);
    case SalCol::DcNo: return BillTextCol(id, QStringLiteral("DC No"), width, ColKind::NoEntry, &SalesLine::dcNo);
    case SalCol::DcId: return BillIdCol(id, width, &SalesLine::dcId, QStringLiteral("DCId"));
    case SalCol::SavedQty: return shown("", &SalesLine::savedQty);
    case SalCol::RetlRate: return shown("", &SalesLine::retlRate);
    case SalCol::Godown: return text(QStringLiteral("Godown"), ColKind::List, &SalesLine::gdnName);
    case SalCol::GdnId: return BillIdCol(id, width, &SalesLine::gdnId);
    // An id with no case still gets a column, blank and closed to entry, so the result has as many
    // columns as there were fields and their order holds.
    default: return BillColumn{id, QString(), width, ColKind::NoEntry, [](const SalesLine&) { return QString(); }, nullptr};
    }
}

} // namespace

std::vector<BillColumn> BillFieldCols(const std::vector<BillField>& fields, int charWidth)
{
    std::vector<BillColumn> cols;
    cols.reserve(fields.size());
    // The width is characters times pixels: 12 at a charWidth of 8 gives 96, and 0 chars gives
    // width 0, a hidden column.
    for (const BillField& f : fields)
        cols.push_back(FieldCol(f.id, f.chars * charWidth, f.shownOnly));
    return cols;
}

// cols comes by value, so the changes below touch no list of the caller's. ruleOf is asked once
// per column during this call, but the rules it returns stay with the binding, so whatever they
// capture must live as long as the binding does.
std::unique_ptr<BillBinding> BindBillGrid(ui::FlexGrid* fg, std::vector<SalesLine>& lines, std::vector<BillColumn> cols,
                                          const std::function<BillColumn::Rule(SalCol)>& ruleOf, int srWidth,
                                          ui::EnterMove move, void (*refused)(const lib::Result<>&),
                                          std::function<void()> edited)
{
    for (BillColumn& c : cols) {
        if (c.kind == ui::ColKind::List)
            c.limitToList = false;
        c.rule = ruleOf(c.id);
    }
    fg->SetFixedCols(1);
    fg->SetFixedRows(1);
    // The kinds and rules have to be in place by now, since the columns are moved into the binding
    // here.
    auto binding = std::make_unique<BillBinding>(fg, lines, std::move(cols));
    binding->Layout();
    fg->SetTextMatrix(0, 0, QStringLiteral("Sr."));
    fg->SetColWidth(0, srWidth);
    fg->SetEnterMove(move);
    binding->OnRefused(refused);
    binding->OnEdited([edited = std::move(edited)](size_t, SalCol) { edited(); });
    binding->Show();
    return binding;
}

} // namespace entries
