#pragma once
// What the search lists and document choosers hand to the entry form that asked for them.

#include "lib/HandOver.h"

#include <cstdint>
#include <vector>

namespace entries {

struct EntryHandOver : lib::HandOver<EntryHandOver> {
    std::int32_t lngSrchTrnId = 0;           // the document chosen in a search list (0: none)
    std::vector<std::int32_t> lngSelSpIds;   // the documents chosen to bring into another
};

} // namespace entries
