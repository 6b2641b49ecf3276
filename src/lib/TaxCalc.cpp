/*
 * Computes a line's tax, or the percentage a given tax value implies, and takes inclusive tax out
 * of a rate; a zero divisor in either ends in one shared error box and a result of 0.
 */
#include "lib/TaxCalc.h"

#include "platform/ui/MsgBox.h"

namespace lib {

namespace {

double CalculationError()
{
    ui::MsgBox(QStringLiteral("Error while calculating tax.") + QLatin1Char('\n') + QStringLiteral("Division by zero"),
               ui::vbCritical, QStringLiteral("Calculation Error"));
    return 0;
}

} // namespace

double CalcTax(double amount, double taxRate, double taxValue, int taxType)
{
    const bool inclusive = taxType == kTaxTypeInclusive;
    // 110 at 10 percent contains 110 - 110 / 1.1 = 10 when inclusive, and bears 11 when exclusive.
    if (taxRate > 0)
        return inclusive ? amount - amount / (1 + taxRate / 100) : amount * taxRate / 100;
    if (taxValue > 0 && amount > 0) {
        if (!inclusive)
            return taxValue * 100 / amount;
        const double net = amount - taxValue;
        if (net == 0)
            return CalculationError();
        return (amount / net - 1) * 100;
    }
    return 0;
}

double GetNetOfTaxRate(double rate, double qty, double taxRate, double taxValue, int taxType)
{
    if (taxType != kTaxTypeInclusive)
        return rate;
    // taxValue belongs to the whole quantity: rate 55, qty 2 and value 10 give (110 - 10) / 2 =
    // 50.
    double amount = rate * qty;
    if (taxRate > 0)
        amount = amount / (1 + taxRate / 100);
    else if (taxValue > 0)
        amount = amount - taxValue;
    else
        return rate;
    // Tested only here, so a line without tax keeps its rate even at qty 0.
    if (qty == 0)
        return CalculationError();
    return amount / qty;
}

QString GetTaxTypeName(int taxType)
{
    switch (taxType) {
    case 1: return QStringLiteral("VATE");
    case 2: return QStringLiteral("CST");
    case 3: return QStringLiteral("LST");
    case 4: return QStringLiteral("RST");
    case 5: return QStringLiteral("Service Tax");
    case 6: return QStringLiteral("RSTI");
    default: return QString();
    }
}

double GetOpExciseVal(std::int32_t)
{
    return 0;
}

} // namespace lib
