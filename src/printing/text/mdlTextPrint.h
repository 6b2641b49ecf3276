#pragma once
// String procedures of the text layouts: fixed-width columns and the amount in words printed on
// bills and vouchers.

#include <QString>

namespace printing {

// The amount in words. Mode 0, the Indian system: "Rupees " and the whole part in words, then
// " And Paise " and the paise in words when there are paise ("Paise " and the paise alone
// when the whole part is 0), e.g. "Rupees One Thousand  Fifteen" (a group word carries a blank
// on each side, a tens word its hyphen: "Twenty- Three"). Mode 1, the international system:
// the whole part in words, " and " and the paise words, nothing trimmed. 0 gives
// "Zero Ruppes" in every mode; "Negative " leads a negative amount; any other mode gives
// "Conversion Value is incorrect". The fraction is rounded to two decimals, half to even;
// paise that round to 100 carry into the rupees (1.999 "Rupees Two"), and an amount that
// rounds to 0 (0.004) is "Zero Ruppes" as 0 is.
QString QnToWords(double amount, int mode = 0);

// The words of a digit string in Indian numbering (at most 13 digits), each word after one
// blank: "1015" gives " One Thousand  Fifteen".
QString ToText(const QString& digits);

// A column of the given width: the text cut to its first `width` characters, or padded with
// blanks after it (alignment 0, left), before it (1, right) or Int((width - length) / 2) on
// each side (2, centred: an odd difference leaves the column one short). Any other alignment
// gives "".
QString QnSpcmnge(int width, const QString& text, int alignment);

} // namespace printing
