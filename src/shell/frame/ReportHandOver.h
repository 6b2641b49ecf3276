#pragma once
// What the menus and the master windows hand to a register or report window they open.

#include "lib/HandOver.h"

#include <cstdint>

namespace shell {

struct ReportHandOver : lib::HandOver<ReportHandOver> {
    // The document type the window prints (93 sales, 94 goods received, ...; for the master
    // report windows the master: 1 accounts, 2 products or godowns, ...).
    std::int16_t intDocId = 0;
    // The tax register: 1 sales and 2 purchase product-wise, 3 sales and 4 purchase bill-wise.
    std::int16_t intTaxRegType = 0;
};

} // namespace shell
