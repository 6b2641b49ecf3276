#pragma once
// The godown list of a line with a godown per line (the purchase, the standard documents):
// every godown of the company and location with the product's stock on hand in it at the
// document's date (lib::ProductOnHand) and the short name of the product's first unit, then a
// blank entry for "no godown".

#include "entries/document/LineErrors.h"

#include <QDate>
#include <QString>
#include <cstdint>
#include <vector>

namespace entries {

struct GodownStockItem {
    std::int32_t gdnId = 0;   // 0: the blank entry
    QString name;
    double stock = 0;         // in the product's base unit
    QString text;             // name, stock, unit ("MAIN 60.00 STRIP")
};

// The godowns in name order with their stock, the blank entry last. The godowns' look-up
// failing is added to errors (the list then holds the blank entry alone).
std::vector<GodownStockItem> GodownStockList(std::int32_t prdId, const QDate& date, LineErrors& errors);

// The closing stock cell of a line: the stock in the godown (0: every godown) and the short
// name of the product's first unit.
QString ClosingStockText(std::int32_t prdId, std::int32_t gdnId, const QDate& date);

} // namespace entries
