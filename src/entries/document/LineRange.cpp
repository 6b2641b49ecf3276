#include "entries/document/LineRange.h"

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
        return lib::Refuse(ui::LineColumnText(line, caption) + typed.trimmed() + QStringLiteral(" gives ") +
                               f.caption.simplified() + QStringLiteral(" of ") + QString::number(f.value, 'g', 15) +
                               QStringLiteral(", which ") + lib::BeyondRangeText(),
                           lib::kValidationTitle, ui::vbInformation);
    }
    return std::nullopt;
}

lib::Refusal SignRefusal(int line, const QString& caption, const QString& typed)
{
    const QString t = typed.trimmed();
    return lib::Refuse(ui::LineColumnText(line, caption) + (t.isEmpty() ? QStringLiteral("0") : t) +
                           (db::Val(typed) < 0 ? QStringLiteral(" can not be negative.")
                                                : QStringLiteral(" must be more than 0.")),
                       lib::kValidationTitle, ui::vbInformation);
}

} // namespace entries
