#pragma once
// How a report's columns take the paper: each column as wide as its caption, its widest cell
// and its total need, never cut; the page turned to landscape or the font made smaller when
// they need more than the paper's width; a wrapped column's text broken into lines. Used by
// the layout (ReportLayout.cpp); positions are in its units of 1/720 inch.

#include "platform/db/Value.h"
#include "platform/report/ReportQuery.h"
#include "platform/report/ReportTemplate.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <array>
#include <cstddef>
#include <functional>
#include <map>
#include <tuple>
#include <memory>
#include <utility>
#include <vector>

namespace report {

inline constexpr double kCellPadMm = 1.0;

// Runs `done` when the application ends (before its fonts go).
void AtApplicationEnd(void (*done)());

// A report column as laid out.
struct FitColumn {
    Column def;
    int index = -1;          // in the result columns
    int sumIndex = -1;       // what its sums add: its own field or the one "sumOf" names
    Align align = Align::Left;
    double x = 0, w = 0;     // band position, units
};

// A row's value, Null where the row has no such column (rows handed in by a caller).
const db::Value& ValueAt(const std::vector<db::Value>& row, int index);

// Whether two cells hold the same value of the same type (a number to the bit), so that the
// text formatted for one serves the other.
bool SameCell(const db::Value& a, const db::Value& b);

// The paper of a page setup, in layout units, turned when it is landscape.
QSizeF PaperUnits(const PageSetup& page);

// A column's alignment where the template leaves it to the values: dates left, formatted or
// totalled numbers right, else right only when every value there is a number.
Align AutoAlign(const FitColumn& c, const ReportRows& rows);

// The widths of texts in one font, each text shaped once. Where the font sets every digit
// alike (the same advance, and the same spacing beside each sign a number or a date is written
// with; checked once per font), a text of digits and those signs takes the width of its
// shape: "1,234.50" that of "0,000.00", so that a column of amounts or dates shapes a few texts.
class TextWidths {
public:
    explicit TextWidths(const QFont& font);
    // The widths of the font, kept for the program's run (the fonts last used): a report run
    // again, or another in the same font, measures the texts measured before without shaping.
    static std::shared_ptr<TextWidths> Of(const QFont& font);
    const QString& Key() const { return key_; }
    qreal Width(const QString& text);
    const QFontMetricsF& Metrics() const { return fm_; }
    // The text whose shape the text takes: itself, or for a text of digits and number signs in
    // a font that sets every digit alike, the same text with each digit 0 (null then).
    QString Shape(const QString& text) const;
    // Whether the text has the shape (a shape Shape gave: each of its digits is a 0 there).
    static bool HasShape(const QString& text, const QString& shape);

private:
    QString key_;
    QFontMetricsF fm_;
    bool uniformDigits_ = false;
    QHash<QString, qreal> known_;
    // The last numbers' and dates' shapes, the latest first, with their widths: a column's
    // amounts take a few shapes (their counts of digits), found here without making one.
    struct Recent {
        QString shape;
        qreal width = 0;
    };
    std::array<Recent, 4> recent_;
};

// What the columns' cells need, kept by column and font size so that a report laid out as its
// rows come measures each row once whatever how often its columns are fitted again; and the
// widths of the texts measured, by font, for the fit and the painting of the same pages.
struct FitMeasures {
    struct Need {
        std::size_t rows = 0;      // rows measured
        double widest = 0;         // the widest cell's text
        double absSum = 0;         // what a total column's cells add up to, signs dropped
    };
    std::map<std::pair<int, double>, Need> needs;
    // The texts of the first rows' cells as their columns show them, by the column's place among
    // the columns: the fit formats them to measure them, and the layout places the same texts.
    static constexpr std::size_t kTextsKept = 256;
    std::map<int, std::vector<QString>> texts;
    // The text kept for the cell, nullptr when none is.
    const QString* Text(int column, std::size_t row) const
    {
        const auto it = texts.find(column);
        return it != texts.end() && row < it->second.size() ? &it->second[row] : nullptr;
    }
    // The texts' widths in the layout font of the style, bold or not, at the size.
    TextWidths& Widths(TextStyle style, bool bold, double fontSize);

private:
    std::map<std::tuple<int, bool, double>, std::shared_ptr<TextWidths>> widths_;
};

// The T of the font (made by T(font) when not kept), kept for the program's run: the `kept`
// fonts last used, the last at the end, each known by T::Key(); let go with the application,
// while its fonts are still there. For the GUI thread.
template <class T>
std::shared_ptr<T> KeptForFont(const QFont& font, std::size_t kept)
{
    static std::vector<std::shared_ptr<T>>* fonts = nullptr;
    if (!fonts) {
        fonts = new std::vector<std::shared_ptr<T>>;
        AtApplicationEnd([] {
            delete fonts;
            fonts = nullptr;
        });
    }
    const QString key = font.key();
    auto it = std::find_if(fonts->begin(), fonts->end(), [&](const auto& t) { return t->Key() == key; });
    std::shared_ptr<T> t = it != fonts->end() ? *it : std::make_shared<T>(font);
    if (it != fonts->end())
        fonts->erase(it);
    else if (fonts->size() == kept)
        fonts->erase(fonts->begin());
    fonts->push_back(t);
    return t;
}

// Sizes the columns across the band `body` at the font size: the template's widths (the rest
// of the band shared among columns without one), each widened to what it needs. When they need
// more than the band, columns with spare room give it up first, then every column the same
// share; false then. `needed` is what they need at least.
bool SizeColumns(QList<FitColumn>& cols, bool plain, const ReportRows& rows, const QRectF& body, double fontSize,
                 double* needed, FitMeasures* measures = nullptr);

// Fits the page to the columns. `place` lays the columns out on the page as it stands and
// says whether they fit, and what they need at least. Columns a little too wide for the paper
// print in a smaller font (three tries, each by the share that is missing); far too wide, the
// page turns to landscape first when mayTurn.
void FitPage(PageSetup& page, bool mayTurn, const std::function<bool(double* needed)>& place);

// The text in lines no wider than `width` at the font size, broken between words (inside a
// word only when one word is wider than the line). `widths` (of the font at the size), when
// given, measures a text that may stand on one line.
QStringList WrapLines(const QString& text, double width, double fontSize, TextWidths* widths = nullptr);

// A text broken at blanks into the lines `fits` takes (a word that alone does not fit, at its
// characters); the first line starts with `indent`.
QStringList WrapWords(const QString& text, const std::function<bool(const QString&)>& fits, const QString& indent = {});

} // namespace report
