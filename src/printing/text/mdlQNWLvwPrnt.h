#pragma once
// List printing: whatever a report list window shows in its list (a QTreeWidget standing for
// the list view: its header's captions, widths and alignments, its rows with their bold, and
// its "Tag" of heading lines, each ended by "~"), printed with the company's name and address,
// the heading lines, a page number and the column captions on every page.
//
// Text mode writes LvwPrint.txt in the program folder, pages of the text page length (6 lines
// to the inch of the default printer's printable height, 70 lines, A4, without a printer). The
// shown columns are printed, each as wide as its caption and its widest cell, so no date, amount
// or code is cut and no hidden column is printed; rows wider than 80 characters print condensed
// (136 to the line), and a row wider than that goes on over further lines. The file goes to the
// company's text printer through TextPrintJob. Graphics mode draws the same on a printer chosen
// through report::PrintDialogs (a PDF file in tests), each shown column as wide as its caption
// and widest cell, the page scaled down to the paper's width when the columns pass it.

#include <QString>
#include <vector>

class QPainter;
class QPrinter;
class QTreeWidget;

namespace printing {

inline constexpr int kLvwText = 0;
inline constexpr int kLvwGraphics = 1;
inline constexpr const char* kLvwPrintFile = "LvwPrint.txt";

// Page orientations of graphics mode: the printer's own, portrait or landscape.
inline constexpr int kLvwPrinterOrientation = 0;
inline constexpr int kLvwPortrait = 1;
inline constexpr int kLvwLandscape = 2;

// Prints the list in the mode (kLvwText or kLvwGraphics; any other value prints nothing).
// noCopy other than 0 leaves the text file unsent in the program folder. Graphics mode turns
// the chosen printer's page to the orientation. False after a box (or when the printer
// choice was cancelled).
bool PrintLvw(QTreeWidget* list, int mode, int noCopy = 0, int orientation = kLvwPrinterOrientation);

// What the graphics page heading leaves for the rows under it: each column's width in twips
// and alignment (0 left, 1 right, 2 centre) as its caption has them, the x of the first
// column and the y (twips from the page's top) of the first row's line.
struct LvwGraphicsHead {
    std::vector<int> colWidth;
    std::vector<int> colAlign;
    int curX = 0;
    double curY = 0;
};

// The graphics page heading of the list on the painter's current page of the printer: at
// 360 twips from the top and left the company's name (bold, 12 points) centred in a band of
// 11520 twips (or the columns' width, when wider), its address and contact line, the list's
// heading lines in bold, " Page No:-" and the page number, a rule, the column captions on one
// line, each column as wide as its caption and widest cell (a hidden one 0), and a second rule.
// PrintLvw draws it on every page of graphics mode.
LvwGraphicsHead PrintWHead(QPrinter& printer, QPainter& painter, QTreeWidget* list, int pageNo);

// Lines of a text page: 6 to the inch of the default printer's printable height; 70 without one.
int LvwTextPageLines();

} // namespace printing
