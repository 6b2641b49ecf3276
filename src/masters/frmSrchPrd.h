#pragma once
// "Search Product" of the stock ledgers' "&Advance Search": products found by a code or name
// pattern; the chosen one is handed back in lngSelPrdId.

#include "masters/ProductSearchForm.h"

namespace masters {

class frmSrchPrd : public ProductSearchForm {
    Q_OBJECT
public:
    explicit frmSrchPrd(QWidget* parent = nullptr) : ProductSearchForm(Kind::Pattern, "frmSrchPrd", parent) {}
};

} // namespace masters
