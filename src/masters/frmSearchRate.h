#pragma once
// "Search Rate": the dates on which a product has a rate set in a unit; "&Ok" writes the
// chosen one into the rate window's date.

#include "masters/SetDateSearch.h"

#include <cstdint>

namespace masters {

class frmSearchRate : public SetDateSearch {
    Q_OBJECT
public:
    explicit frmSearchRate(QDateEdit* rateDate);
    // Fills the list; "There is no Rate Entries for this Product with selected unit." when
    // the product has no set in that unit.
    void PopListView(std::int32_t lngPrdId, std::int16_t intUnitId);
};

} // namespace masters
