#pragma once
// List printing: whatever a report list window shows in its list (a QTreeWidget standing for
// the list view: its header's captions, widths and alignments, its rows with their bold, and
// its "Tag" of heading lines, each ended by "~"), printed with the company's name and address,
// the heading lines, a page number and the column captions on every page.
//
// Text mode writes LvwPrint.txt in the program folder, pages of the text page length (6 lines
// to the inch of the default printer's printable height, 70 lines, A4, without a printer),
// columns of 10 characters to the inch of their width, condensed when they pass 80
// characters; the file goes to the company's text printer through TextPrintJob. Graphics mode
// draws the same on a printer chosen through report::PrintDialogs (a PDF file in tests);
// widths are in twips, 15 to a pixel of the list's columns.

#include <QString>

class QTreeWidget;

namespace printing {

inline constexpr int kLvwText = 0;
inline constexpr int kLvwGraphics = 1;
inline constexpr const char* kLvwPrintFile = "LvwPrint.txt";

// Prints the list in the mode (kLvwText or kLvwGraphics; any other value prints nothing).
// noCopy other than 0 leaves the text file unsent in the program folder. False after a box
// (or when the printer choice was cancelled).
bool PrintLvw(QTreeWidget* list, int mode, int noCopy = 0);

// Lines of a text page: 6 to the inch of the default printer's printable height; 70 without one.
int LvwTextPageLines();

} // namespace printing
