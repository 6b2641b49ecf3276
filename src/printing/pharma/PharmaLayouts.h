#pragma once
// The text layouts of the pharma bills, by the print-format code a company chooses for a
// document type (PrnFrmt, mode 2): one table from code to layout entry. Each layout module puts
// its codes into the table (RegisterPharmaLayouts, run once before the first look-up); the
// Report View dialog and the counter-sales print both print through it:
//
//   printing::pharma::PrintSavedBill(93, spId);     // the company's code for type 93
//
// A layout prints the document as its caller left it (type and SP id), writes its page file
// into the company's print folder and sends it to the company's text printer.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

namespace printing::pharma {

// The document a layout prints.
struct BillToPrint {
    int docId = 0;              // the entry form's own type: 93, 210, 92, 94-97, 191
    std::int32_t spId = 0;      // its SP row
};

// A layout's entry: true when the page file was sent; false after the layout's own box.
// A failure it does not handle itself is thrown and reported by PrintBill.
using LayoutEntry = std::function<bool(const BillToPrint&)>;

// The box of a code with no layout.
inline constexpr const char* kNoLayoutText = "Either selected printing format is not valid OR format not selected.";

// Puts a layout into the table under its code (a code given again takes the new entry).
void RegisterLayout(const QString& code, LayoutEntry entry);
// The layout of the code (compared trimmed); empty when the table has none.
LayoutEntry FindLayout(const QString& code);
// The codes in the table, in the order registered.
QStringList LayoutCodes();

// The company's text print-format code of the document type (PrnFrmt, mode 2), trimmed;
// "" without a row.
QString CompanyLayoutCode(int docId);

// Prints the bill through the layout of the code. An unknown code shows kNoLayoutText; a
// failure the layout throws shows "(Printing) " + its description and number under
// "Informative message". Nothing is sent after a box.
bool PrintBill(const QString& code, const BillToPrint& bill);

// The same in the company's code of the document type: what the counter-sales print and
// Report View's text mode call.
bool PrintSavedBill(int docId, std::int32_t spId);

} // namespace printing::pharma
