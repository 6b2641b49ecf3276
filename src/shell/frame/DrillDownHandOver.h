#pragma once
// The document the ledger drill-down (CallForms) hands to the entry form it opens.

#include "lib/HandOver.h"

#include <cstdint>

namespace shell {

struct DrillDownHandOver : lib::HandOver<DrillDownHandOver> {
    // Read by the entry form in its Form_Load: above 0, the document to show (the SPId of a
    // trade document, the File1Id of a voucher); the form sets it back to 0.
    std::int32_t lngCallTrnId = 0;
};

} // namespace shell
