#pragma once
// Reading back what a report wrote, and what a reader of it would find cut, hidden or left.

#include <QString>
#include <QStringList>

namespace report {
class Report;
}

namespace testsupport {

// The text pdftotext finds in a PDF (with its layout, pages separated by form feeds); a
// missing tool or a failed run fails the test and gives the empty text.
QString PdfText(const QString& pdf);

// What a PDF's pages show wrong of their columns, one line a fault. A line of amounts (figures
// with decimals or of three digits or more, a "Dr" or "Cr" after one counting with it) stands
// under its heading: the nearest line above it without amounts that all of them stand under
// (each one's right edge a heading word's right edge, amounts and their headings standing right-aligned
// in one column, or its left edge a word's left edge, a number in a left-aligned column). Faults:
// an amount under no heading or outside its heading's column, a heading word past the page's
// edge.
QStringList PdfColumnFaults(const QString& pdf);

// What paper would show wrong of a laid-out report, one line a fault: a cell whose text is
// wider than its place (the page would end it with "..."), a cell or band past the printable
// width, a "{Name}" placeholder left in a text.
QStringList LayoutFaults(const report::Report& r);

// What text pages show wrong, one line a fault: a line wider than its page's rule (the widest
// line of '-' since the page began; the printer's pitch counts: after 15 a character is 10/17
// of one after 18, and a line holding 14 prints double width), a "{Name}" placeholder, a text
// ended by "..." or a date whose year is cut ("01/04/2", "11-04-201").
QStringList TextPageFaults(const QStringList& lines);

// The lines of a text page file (Windows-1252, lines ended by CR LF, pages by form feeds).
QStringList PageFileLines(const QString& path);

} // namespace testsupport
