#pragma once
// The company and year data is taken from, handed to the transfer windows.

#include "lib/HandOver.h"

#include <cstdint>

namespace datatransfer {

struct TransferHandOver : lib::HandOver<TransferHandOver> {
    std::int16_t intSrcNewId = 0;   // the source company
    std::int16_t intSrcOldId = 0;   // the source year
};

} // namespace datatransfer
