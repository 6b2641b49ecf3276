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

// The pieces of the 134-column layouts (Brevant, Vornakel, TravikMed, Pumbleth, Teskaro):
// [SI] + R92(label) and the quantity, free and amount totals (6, 6, 17 blanks, 10): the C/F and
// B/F lines.
QString Carried134(const char* label, double qty, double free, double amount);
// The VAT declaration on four condensed lines of 132 columns, cut at its 129th, 261st and 392nd
// characters without regard to words.
QStringList Declaration132();
// Four heading lines: the company's city and phones, with the party's second address line and
// city beside them when it has an address row; the tax numbers (the company's two change places
// beside the party's B.S.T. and C.S.T. numbers); the drug licences and the transport.
QStringList CompanyBesideParty(const PharmaBill& bill);
// The net in words on two lines, the jurisdiction beside the company name, a rule.
QStringList WordsAndCourt(const PharmaBill& bill);
// A number as it is stored: 10 prints as 10, 2.5 as 2.5.
inline QString StoredNumber(double value) { return QString::number(value, 'g', 15); }

} // namespace printing::pharma
