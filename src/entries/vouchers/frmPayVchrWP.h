#pragma once
// The payment voucher window: the voucher window with the payment voucher's table.

#include "entries/vouchers/FrmVoucher.h"

namespace vouchers {

class frmPayVchrWP : public FrmVoucher {
    Q_OBJECT
public:
    explicit frmPayVchrWP(QWidget* parent = nullptr) : FrmVoucher(VchType::Payment, parent) {}
};

} // namespace vouchers
