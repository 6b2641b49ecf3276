#pragma once
// "Search Tax": the dates on which a product has tax rows; "&Ok" writes the chosen one into
// the tax window's date.

#include "masters/SetDateSearch.h"

#include <cstdint>

namespace masters {

class frmSearchTax : public SetDateSearch {
    Q_OBJECT
public:
    explicit frmSearchTax(QDateEdit* taxDate);
    // Fills the list; "There is no Tax Entries for this Product." when it has no tax rows.
    void PopListView(std::int32_t lngPrdId);
};

} // namespace masters
