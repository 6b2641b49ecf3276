#pragma once
// Widths of the text columns the master stores write. A store keeps no more of a text than
// the box of its window lets the user type, so a caller other than the window cannot store
// what the window would never show whole; a longer text is refused, never cut.

#include <QString>

namespace lib {

// The refusal of a text longer than `width` characters, "<what> can have at most <width>
// characters.", or an empty text when it fits (or width is 0: no limit).
QString TooLongText(const QString& what, const QString& text, int width);

} // namespace lib
