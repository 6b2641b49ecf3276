// The text export of a laid-out page: the report's columns at character positions.
#include "platform/report/ReportLayout.h"

#include <algorithm>
#include <cmath>

namespace report {

QStringList PageText(const Layout& layout, int page)
{
    QStringList lines;
    if (page < 0 || page >= layout.pages.size())
        return lines;
    const double perChar = kMmPerTextChar * kUnitsPerMm;
    int width = int(std::ceil(layout.body.width() / perChar));
    for (size_t i = 0; i < layout.textStart.size(); ++i)
        width = std::max(width, layout.textStart[i] + layout.textChars[i]);
    const QString rule(width, QLatin1Char('-'));
    // Blanks of a text leave what another text wrote there.
    auto put = [](QString& line, int start, const QString& text) {
        if (line.size() < start + text.size())
            line.resize(start + text.size(), QLatin1Char(' '));
        for (int i = 0; i < text.size(); ++i) {
            if (text[i] != QLatin1Char(' '))
                line[start + i] = text[i];
        }
    };
    auto aligned = [](const QString& text, int chars, Align align) {
        const int room = std::max(0, chars - int(text.size()));
        if (align == Align::Right)
            return QString(room, QLatin1Char(' ')) + text;
        if (align == Align::Center)
            return QString(room / 2, QLatin1Char(' ')) + text;
        return text;
    };
    for (const Item& it : layout.pages[page].items) {
        if (it.ruleAbove && (lines.isEmpty() || lines.last() != rule))
            lines << rule;
        QString line(width, QLatin1Char(' '));
        // Headings and labels first, at their place, each whole; a band across the body takes
        // the whole line.
        for (const Cell& c : it.cells) {
            if (c.column >= 0)
                continue;
            const bool acrossBody = c.rect.width() >= layout.body.width() - 1;
            const int start =
                acrossBody ? 0 : std::max(0, int(std::lround((c.rect.left() - layout.body.left()) / perChar)));
            const int chars =
                acrossBody ? width : std::max(1, int(std::floor(c.rect.width() / perChar + 0.01)));
            put(line, start, aligned(c.text, chars, c.align));
        }
        // Then the columns, whole, where the report's text columns stand.
        for (const Cell& c : it.cells) {
            if (c.column < 0 || c.column >= int(layout.textStart.size()))
                continue;
            const int chars = layout.textChars[c.column];
            put(line, layout.textStart[c.column], aligned(c.text, chars, c.align));
        }
        while (line.endsWith(QLatin1Char(' ')))
            line.chop(1);
        lines << line;
        if (it.ruleBelow)
            lines << rule;
    }
    return lines;
}

} // namespace report
