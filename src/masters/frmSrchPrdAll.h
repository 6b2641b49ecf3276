#pragma once
// "Search Product" of the product tree's "Sea&rch Product": products found by pattern, name
// parts, extra-field values or source; the chosen one is handed back in lngSelPrdId.

#include "masters/ProductSearchForm.h"

namespace masters {

class frmSrchPrdAll : public ProductSearchForm {
    Q_OBJECT
public:
    explicit frmSrchPrdAll(QWidget* parent = nullptr) : ProductSearchForm(Kind::All, "frmSrchPrdAll", parent) {}
};

} // namespace masters
