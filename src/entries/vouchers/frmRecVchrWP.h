#pragma once
// The receipt voucher window: the voucher window with the receipt voucher's table.

#include "entries/vouchers/FrmVoucher.h"

namespace vouchers {

class frmRecVchrWP : public FrmVoucher {
    Q_OBJECT
public:
    explicit frmRecVchrWP(QWidget* parent = nullptr) : FrmVoucher(VchType::Receipt, parent) {}
};

} // namespace vouchers
