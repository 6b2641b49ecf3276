#pragma once
// The journal voucher window: the voucher window with the journal voucher's table.

#include "entries/vouchers/FrmVoucher.h"

namespace vouchers {

class frmJVWP : public FrmVoucher {
    Q_OBJECT
public:
    explicit frmJVWP(QWidget* parent = nullptr) : FrmVoucher(VchType::Journal, parent) {}
};

} // namespace vouchers
