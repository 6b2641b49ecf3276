/*
 * Fills the layout table of the pharma bills, pairing each text code with the function that prints
 * it. Layouts that take only the bill are entered as they are, while those that also need to know
 * their code are wrapped in a lambda that supplies it. The entries do not run in numeric order, so
 * search the whole list before adding a code.
 */
#include "printing/pharma/LayoutModules.h"

#include "printing/pharma/BillDb.h"
#include "printing/pharma/Brevant8X6.h"
#include "printing/pharma/Cntr8X6Ph.h"
#include "printing/pharma/Dovrin.h"
#include "printing/pharma/PhBill8X6.h"
#include "printing/pharma/RetailTaxBills.h"
#include "printing/pharma/SmallMemos.h"
#include "printing/pharma/TaxInvoice.h"
#include "printing/pharma/Vornakel.h"

namespace printing::pharma {

void RegisterPharmaLayouts()
{
    RegisterLayout(QStringLiteral("1"), PrintBillDb);
    RegisterLayout(QStringLiteral("2"), PrintPhBill8X6);
    RegisterLayout(QStringLiteral("3"), PrintCntr8X6Ph);
    RegisterLayout(QStringLiteral("4"), PrintBrevant8X6);
    RegisterLayout(QStringLiteral("5"), PrintDovrin8X6);
    RegisterLayout(QStringLiteral("6"), PrintDovrin5X6);
    RegisterLayout(QStringLiteral("10"), PrintTravikMedCash);
    RegisterLayout(QStringLiteral("15"), PrintFeltomb4X6);
    RegisterLayout(QStringLiteral("7"), PrintVornakel);
    RegisterLayout(QStringLiteral("9"), [](const BillToPrint& b) { return PrintTravikMedDC(b, 9); });
    RegisterLayout(QStringLiteral("11"), [](const BillToPrint& b) { return PrintTravikMedDC(b, 11); });
    RegisterLayout(QStringLiteral("13"), PrintTaxInv);
    RegisterLayout(QStringLiteral("14"), PrintTaxInvNew);
    // The lambda keeps its own copy of code, because the loop variable is gone by the time a bill
    // is printed.
    for (int code : {8, 12, 16})
        RegisterLayout(QString::number(code), [code](const BillToPrint& bill) { return PrintTravikMedGen(bill, code); });
    RegisterLayout(QStringLiteral("17"), PrintPumbleth);
    RegisterLayout(QStringLiteral("18"), PrintTeskaro);
}

} // namespace printing::pharma
