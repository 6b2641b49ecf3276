#pragma once
// The range of the numbers the program takes: a quantity, rate or amount of at most 10^12 in
// either sign, which its totals and printed columns hold to the paisa. A number cell of a grid
// refuses anything else where it is typed, naming the line and the column; lib::kMaxAmount is
// this limit.

#include <QString>

namespace ui {

inline constexpr double kMaxNumber = 1e12;

// A finite number of at most kMaxNumber in either sign.
bool InNumberRange(double value);
// "is beyond the largest quantity, rate or amount taken (1000000000000)."
QString BeyondRangeText();
// Where a refusal of a line's value is: "Line 2, Rate: " (the caption left out when empty).
QString LineColumnText(int line, const QString& caption);
// Why a number cell refuses the text typed into it, in words (empty when it takes it): a
// number beyond the range ("1e13 is beyond ..."), or a text that is not a number ("nan",
// "1e400", "12a"). An empty text, a sign or a point alone give none (the cell's editor waits for
// the rest of the number).
QString NumberTextRefusal(const QString& text);

} // namespace ui
