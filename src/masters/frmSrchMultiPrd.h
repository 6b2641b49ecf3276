#pragma once
// "Search Product" with a check box on every line: the checked products are handed back,
// joined by ",", in strSelPrdIds (and the chosen line in lngSelPrdId).

#include "masters/ProductSearchForm.h"

namespace masters {

class frmSrchMultiPrd : public ProductSearchForm {
    Q_OBJECT
public:
    explicit frmSrchMultiPrd(QWidget* parent = nullptr) : ProductSearchForm(Kind::Multi, "frmSrchMultiPrd", parent) {}
};

} // namespace masters
