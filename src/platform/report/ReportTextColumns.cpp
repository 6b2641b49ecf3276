// The text export's columns, worked out over a finished layout's pages.

#include "platform/report/ReportLayout.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace report {

// Gives the report one set of character columns, so that PageText lines up every page alike. A
// pass over the finished pages gathers each column's longest text and the least start that clears
// the labels left of it; a second pass, over the columns, turns these into starts. It needs
// textGroup filled beforehand, one entry for each column.
void PlaceTextColumns(Layout& layout, std::optional<double> firstColumnX)
{
    const double perChar = kMmPerTextChar * kUnitsPerMm;
    const size_t n = layout.textGroup.size();
    std::vector<int> chars(n, 1), least(n, 0);
    for (const Page& p : std::as_const(layout.pages)) {
        for (const Item& it : p.items) {
            for (const Cell& c : it.cells)
                if (c.column >= 0 && c.column < int(n))
                    chars[size_t(c.column)] = std::max(chars[size_t(c.column)], int(c.text.size()));
            for (const Cell& label : it.cells) {
                if (label.column >= 0 || label.text.isEmpty())
                    continue;
                // The first column cell of the line right of the label.
                int next = -1;
                double nextLeft = 0;
                for (const Cell& c : it.cells)
                    if (c.column >= 0 && c.column < int(n) && c.rect.left() >= label.rect.right() - 1 &&
                        (next < 0 || c.rect.left() < nextLeft)) {
                        next = c.column;
                        nextLeft = c.rect.left();
                    }
                if (next < 0)
                    continue;
                const int start = std::max(0, int(std::lround((label.rect.left() - layout.body.left()) / perChar)));
                // PageText writes columns over labels, so this column must start past the label's
                // whole text and one blank: "Total" at position 0 holds it to 6 or later.
                least[size_t(next)] = std::max(least[size_t(next)], start + int(label.text.size()) + 1);
            }
        }
    }
    const int left = firstColumnX ? std::max(0, int(std::lround((*firstColumnX - layout.body.left()) / perChar))) : 0;
    layout.textStart.clear();
    int at = left;
    for (size_t i = 0; i < n; ++i) {
        if (i > 0 && layout.textGroup[i] != layout.textGroup[i - 1])
            at = left;   // a subreport's columns start again at the left
        at = std::max(at, least[i]);
        layout.textStart.push_back(at);
        // One blank parts neighbours: a column at 6 with 10 characters puts the next at 17 or
        // later.
        at += chars[i] + 1;
    }
    layout.textChars = std::move(chars);
}

} // namespace report
