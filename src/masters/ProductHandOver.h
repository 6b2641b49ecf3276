#pragma once
// The product or products the product master and the product pickers hand to the window
// that asked for them.

#include "lib/HandOver.h"

#include <QString>
#include <cstdint>

namespace masters {

struct ProductHandOver : lib::HandOver<ProductHandOver> {
    std::int32_t lngSelPrdId = 0;   // the product chosen (0: none)
    QString strSelPrdIds;           // the products chosen, comma separated
};

} // namespace masters
