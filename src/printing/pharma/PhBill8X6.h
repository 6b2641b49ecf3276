#pragma once
// The 8x6 pharma tax invoice (code "2") and the pieces its variants share with it.

#include "printing/pharma/PharmaLayouts.h"

#include <QString>
#include <QStringList>

namespace printing::pharma {

struct BillLine;
struct RunningTotals;
class PharmaBill;

bool PrintPhBill8X6(const BillToPrint& bill);


// The footer's tax label by SP.STaxType ("  VAT " for any value but 2, 3 and 4).
QString TaxLabel(const QString& sTaxType);
// The VAT declaration paragraph (443 characters).
QString DeclarationText();
// Slice 0 to 5 of the VAT declaration, 75 characters each, cut without regard to words.
QString DeclarationSlice(int slice);
// The column header and the item line (then its name's continuation lines) of 133 condensed
// columns.
QString ItemHeader8X6();
QStringList ItemLines8X6(const BillLine& line);
// The footer's last six lines: the net in words on two lines, the tax numbers, the drug
// licence and the company, the jurisdiction and the signatory, a rule.
void WordsAndSignature(PharmaBill& bill);
// [SI] + R87(label) and the quantity, free and amount totals under their columns.
QString CarriedLine(const char* label, const RunningTotals& totals);

} // namespace printing::pharma
