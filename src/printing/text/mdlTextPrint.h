#pragma once
// String procedures of the text layouts: fixed-width columns, columns placed on a drawn page,
// one-line remarks and the amount in words printed on bills and vouchers. None keeps state; an
// alignment other than 0 (left), 1 (right) or 2 (centre) is refused with the box
// "Alignment value is wrong 0=Left , 1=Right , 2=Center" (title "Error", critical icon) and
// an empty column. A failure inside a procedure is shown as "(<name>) <number> <description>"
// under "Information Message" and the procedure goes on.

#include <QString>
#include <QStringList>

#include <initializer_list>

class QPainter;

namespace printing {

// The amount in words. Mode 0, the Indian system: "Rupees " and the whole part in words, then
// " And Paise " and the paise in words when there are paise ("Paise " and the paise alone
// when the whole part is 0), e.g. "Rupees One Thousand  Fifteen" (a group word carries a blank
// on each side, a tens word its hyphen: "Twenty- Three"). Mode 1, the international system:
// the whole part in words, " and " and the paise words, nothing trimmed. 0 gives
// "Zero Ruppes" in every mode; "Negative " leads a negative amount; any other mode gives
// "Conversion Value is incorrect". The amount is taken to four decimals (as money is kept)
// and its fraction rounded to two, half to even (0.985 has 98 paise, 0.975 has 98); paise that
// round to 100 carry into the rupees (0.995 "Rupees One"), and an amount that rounds to 0
// (0.004) is "Zero Ruppes" as 0 is. Beyond the range of money (about 9.2E+14) the box
// "(QnToWords) 6 Overflow" and "".
QString QnToWords(double amount, int mode = 0);

// The words of a digit string in Indian numbering (at most 13 digits), each word after one
// blank: "1015" gives " One Thousand  Fifteen". A character that is no digit is reported
// ("(ToText) 13 Type mismatch") and adds nothing.
QString ToText(const QString& digits);

// The words of a digit string in international numbering: groups of three digits from the
// right, each read by ToText and followed by its group word (" Thousand ", " Million ", ...);
// an all-zero group is left out. "1001" gives " One Thousand  One".
QString TowMillion(const QString& digits);

// One word: at a tens place (2, 5, 7, 9, 11, 13) the tens word of 2 to 9 ("Twenty-") or the
// teens word of 10 to 19; at any other place the units word of 1 to 9; else "".
QString ToWd(int value, int place);

// The text cut to its first `width` characters, or followed (RhtPad) or preceded (LftPad) by
// the fill repeated (width - length) times. The fill is repeated whole, so a fill of two
// characters gives more than `width` characters; an empty fill leaves the text as it is.
QString RhtPad(int width, const QString& text, const QString& fill);
QString LftPad(int width, const QString& text, const QString& fill);

// A column of the given width: the text cut to its first `width` characters, or padded with
// blanks after it (alignment 0, left), before it (1, right) or Int((width - length) / 2) on
// each side (2, centred: an odd difference leaves the column one short). A figure (IsFigure)
// is never cut: one wider than its column is written whole, without its outer blanks, and
// the rest of the line moves right by what it takes over.
QString QnSpcmnge(int width, const QString& text, int alignment);
// Whether a text, its outer blanks aside, is a figure: digits with at most one decimal point,
// an optional sign before them and an optional "%" after.
bool IsFigure(QStringView text);
// The same column added to the end of a line (what QnSpcmnge gives, without a text of its own).
void AppendSpcmnge(QString& line, int width, const QString& text, int alignment);

// The text in lines of the given widths, broken between words: each line but the last takes
// what fits of the text left, moved back to the last blank when its end would fall inside a
// word (an end beside a blank stays where it is; a word longer than the line is cut at its
// end); the last line takes all the rest, however long. Lines the text does not reach are
// empty. No line is filled with blanks.
QStringList WordLines(const QString& text, std::initializer_list<int> widths);
// The text followed by blanks up to the width; a longer text is written whole.
QString LeftFill(int width, const QString& text);

// A column for condensed print, its width counted in pairs of characters: a text of odd length
// first gets one blank (after it for alignment 0, before it otherwise); then 2 x (width - pairs)
// blanks after it (0) or before it (1), or (width - pairs) on each side (2). A text wider than
// the column is not cut.
QString QncndSpcMng(int width, const QString& text, int alignment);

// A text in a column of the page drawn on a printer, as the graphic list printing uses it:
// what is measured is the painter's font on the painter's device, in twips (1440 to the inch
// of the device); the current position, also in twips, is where the caller prints next.
struct PagePrinter {
    QPainter* painter = nullptr;
    double CurrentX = 0;
    double CurrentY = 0;

    // The width of a text in the painter's font, in twips; -1 when the painter has no device.
    double TextWidth(const QString& text) const;
};

// The text to print in the column at x of the given width on the line y (twips), setting the
// printer's current position. A text narrower than the column is returned whole and placed by
// the alignment (x, x + width - text width, or x + half of that, the fraction kept). A text as
// wide as the column or wider is cut to the longest start whose measure, rounded to a whole
// twip (half to even), does not pass the width, and placed at x whatever the alignment. A
// painter without a device is reported ("(QNSpcMngW) 482 Printer error"), "" and no move.
QString QNSpcMngW(PagePrinter& printer, int x, int width, const QString& text, int alignment, int y);

// The text on one line: each carriage return and the character after it (a line feed, or any
// other) become one blank; a carriage return at the end becomes a blank.
QString QnRemSpc(const QString& text);

} // namespace printing
