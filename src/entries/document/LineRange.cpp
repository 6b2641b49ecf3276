/*
 * Builds the refusal for a line entry whose figures grow too large or whose sign its rule does not
 * take, and decides when that refusal replaces a rule's silent one. A sales cell's rule changes
 * the line first; its answer then goes through CheckedSalesEntry, which tests the new figures and
 * undoes the change if one is out of range. Displaying is a separate step, so the same refusal can
 * be returned to a caller or put in a box.
 */
#include "entries/document/LineRange.h"

#include "entries/document/SalesBill.h"

#include "lib/LibErrors.h"
#include "lib/LibFun01.h"
#include "platform/db/Value.h"
#include "platform/ui/MsgBox.h"

namespace entries {

std::optional<lib::Refusal> FiguresOutOfRange(int line, const QString& caption, const QString& typed,
                                              std::initializer_list<LineFigure> figures)
{
    for (const LineFigure& f : figures) {
        if (lib::InAmountRange(f.value))
            continue;
        // Fifteen significant digits keep a large figure readable: 10000000000000 prints in full,
        // where the default six would give 1e+13.
        return lib::Refuse(ui::LineColumnText(line, caption) + typed.trimmed() + QStringLiteral(" gives ") +
                               f.caption.simplified() + QStringLiteral(" of ") + QString::number(f.value, 'g', 15) +
                               QStringLiteral(", which ") + lib::BeyondRangeText(),
                           lib::kValidationTitle, ui::vbInformation);
    }
    return std::nullopt;
}

std::optional<lib::Refusal> SalesLineOutOfRange(const std::vector<SalesLine>& lines, const SalesLine& l, int line,
                                                const QString& caption, const QString& typed)
{
    // The line under test has to be in the list with its new figures already, or the bill total
    // would be judged on the old ones.
    double total = 0;
    for (const SalesLine& each : lines)
        total += each.totAmt;
    return FiguresOutOfRange(line, caption, typed,
                             {{QStringLiteral("Amount"), l.amount},
                              {QStringLiteral("Disc value"), l.discVal},
                              {QStringLiteral("STax value"), l.sTaxVal},
                              {QStringLiteral("Tot Amount"), l.totAmt},
                              {QStringLiteral("a bill total"), total}});
}

lib::Refusal SignRefusal(int line, const QString& caption, const QString& typed)
{
    // An empty entry is shown as 0 and takes the "more than 0" wording.
    const QString t = typed.trimmed();
    return lib::Refuse(ui::LineColumnText(line, caption) + (t.isEmpty() ? QStringLiteral("0") : t) +
                           (db::Val(typed) < 0 ? QStringLiteral(" can not be negative.")
                                                : QStringLiteral(" must be more than 0.")),
                       lib::kValidationTitle, ui::vbInformation);
}

lib::Result<> WithSignBox(lib::Result<> r, int line, const QString& caption, const QString& typed)
{
    // Only a refusal without text is replaced, so a rule's own message wins and passing the same
    // answer through twice changes nothing.
    if (!r && r.refusal().text.isEmpty() && !typed.trimmed().isEmpty() && db::Val(typed) <= 0)
        return SignRefusal(line, caption, typed);
    return r;
}

lib::Result<> CheckedSalesEntry(lib::Result<> r, const std::vector<SalesLine>& lines, SalesLine& l,
                                const SalesLine& before, int line, const QString& caption, const QString& typed)
{
    if (!r)
        return WithSignBox(std::move(r), line, caption, typed);
    if (auto refused = SalesLineOutOfRange(lines, l, line, caption, typed)) {
        // The rule has already written its figures into the line, so `before` must be a copy taken
        // before it ran.
        l = before;
        return *refused;
    }
    return r;
}

void ShowCellRefusal(QWidget* window, const lib::Result<>& r, int line, const QString& caption, const QString& typed)
{
    // An answer still without text here, such as one for a cleared cell, shows no box.
    const lib::Result<> shown = WithSignBox(r, line, caption, typed);
    if (!shown && !shown.refusal().text.isEmpty())
        lib::ShowRefusal(window, shown.refusal());
}

bool FiguresInRange(int line, const QString& caption, const QString& typed, std::initializer_list<LineFigure> figures)
{
    const std::optional<lib::Refusal> refused = FiguresOutOfRange(line, caption, typed, figures);
    if (refused)
        lib::ShowRefusal(*refused);
    return !refused;
}

} // namespace entries
