#pragma once
// The text pages of the two-sided statements for the dot-matrix printer: the profit and loss
// account (PNL.txt: expenses left, incomes right, the gross result between the trading and the
// profit and loss sections, the net result at the end) and the balance sheet (BS.txt:
// liabilities left, assets right, the two totals at the end). Pages of 65 (A4) or 69
// (12 inch) counted lines plus a three-line footer; pages before the start page are counted
// but not written. A run without rows gives no line.

#include "reports/final/Statements.h"

#include <QStringList>

namespace finals {

struct PLPageSetup {
    QDate from, to;   // the balance sheet's date is `to`
    int pageLines = 65;
    int startPage = 1;
};

// The amount with two decimals followed by " Cr" when it is above 0, its absolute value
// followed by " Dr" otherwise: a credit-side amount as the statements show it.
QString CrOrDr(double v);

QStringList PrintPNLText(const std::vector<PLRow>& rows, const PLPageSetup& setup);
QStringList PrintBSText(const std::vector<PLRow>& rows, const PLPageSetup& setup);

} // namespace finals
