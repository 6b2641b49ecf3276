#pragma once
// The refusals of a number typed into a line's cell in the window's words, naming the line and
// the column as the grid shows them: a figure the entry gives the line or the document (its
// amount, its total, the document's total) beyond lib::kMaxAmount, and an entry its rule takes
// only above 0 or not below 0. The cell's own number is checked by the grid (ui::FlexGrid:
// NumberRange.h) before the rule runs.
//
//   if (auto refused = FiguresOutOfRange(line, caption, text, {{"Amount", l.amount}, {"Tot Amount", l.totAmt}}))
//       return *refused;   // the rule's line put back as it was

#include "lib/Result.h"

#include <vector>

class QWidget;

#include <QString>
#include <initializer_list>
#include <optional>

namespace entries {

// A figure of a line or of its document, by the caption the window shows it under.
struct LineFigure {
    QString caption;
    double value = 0;
};

// "Line 2, Rate: 1000000 gives an Amount of 10000000000000, which is beyond the largest
// quantity, rate or amount taken (1000000000000)." for the first figure out of range; none when
// every one is in range. line: the line's number as the grid shows it (from 1).
std::optional<lib::Refusal> FiguresOutOfRange(int line, const QString& caption, const QString& typed,
                                              std::initializer_list<LineFigure> figures);

struct SalesLine;

// FiguresOutOfRange over a sales line's figures (Amount, Disc value, STax value, Tot Amount) and
// the total of the lines it is one of.
std::optional<lib::Refusal> SalesLineOutOfRange(const std::vector<SalesLine>& lines, const SalesLine& l, int line,
                                                const QString& caption, const QString& typed);

// A sales line's entry as its cell takes it, after its rule gave `r`: a refusal without a box of
// an entry of 0 or below gets SignRefusal's box; an accepted entry whose line or bill figures
// pass lib::kMaxAmount is refused (SalesLineOutOfRange) with the line put back as `before`
// (the entry stays in the editor for correction).
lib::Result<> CheckedSalesEntry(lib::Result<> r, const std::vector<SalesLine>& lines, SalesLine& l,
                                const SalesLine& before, int line, const QString& caption, const QString& typed);

// "Line 2, Qty: -2 can not be negative." (an entry below 0), or "Line 2, Rate: 0 must be more
// than 0." (one the cell takes only above 0), under "Validation message".
lib::Refusal SignRefusal(int line, const QString& caption, const QString& typed);
// A rule's answer, its refusal without a box of an entry of 0 or below given SignRefusal's box.
lib::Result<> WithSignBox(lib::Result<> r, int line, const QString& caption, const QString& typed);

// The box of a cell's refusal (a binding's OnRefusedAt): the rule's own, or SignRefusal's where
// the rule refused an entry of 0 or below without one; nothing for another silent refusal.
void ShowCellRefusal(QWidget* window, const lib::Result<>& r, int line, const QString& caption, const QString& typed);
// The boxes of every cell the binding refuses (ShowCellRefusal), each naming its line and its
// column by the grid's caption.
template <class Binding, class Grid>
void ShowCellRefusals(Binding& binding, QWidget* window, Grid* grid)
{
    binding.OnRefusedAt([window, grid](const lib::Result<>& r, int line, int col, const QString& text) {
        ShowCellRefusal(window, r, line, grid->TextMatrix(0, col), text);
    });
}
// FiguresOutOfRange's box, and false; true when every figure is in range (a binding's line check).
bool FiguresInRange(int line, const QString& caption, const QString& typed, std::initializer_list<LineFigure> figures);

} // namespace entries
