#include "entries/document/BillColumns.h"

#include "lib/LibFun01.h"

namespace entries {

BillColumn BillTextCol(SalCol id, const QString& caption, int width, ui::ColKind kind, QString SalesLine::*f)
{
    return ui::TextColumn<SalesLine, SalCol, lib::Result<>>(id, caption, width, f, kind);
}

BillColumn BillNumCol(SalCol id, const QString& caption, int width, ui::ColKind kind, double SalesLine::*f,
                      int decimals)
{
    return ui::NumberColumn<SalesLine, SalCol, lib::Result<>>(
        id, caption, width, f, [decimals](double v) { return lib::FmtAmt(v, decimals); }, kind);
}

BillColumn BillIdCol(SalCol id, int width, int SalesLine::*f, const QString& caption)
{
    return BillColumn{id, caption, width, ui::ColKind::NoEntry,
                      [f](const SalesLine& l) { return l.*f ? QString::number(l.*f) : QString(); }, nullptr};
}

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
