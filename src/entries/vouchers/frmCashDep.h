#pragma once
// The cash deposit in bank window: the cash voucher window with its form's table.

#include "entries/vouchers/FrmCashVoucher.h"

namespace vouchers {

class frmCashDep : public FrmCashVoucher {
    Q_OBJECT
public:
    explicit frmCashDep(QWidget* parent = nullptr) : FrmCashVoucher(VchType::CashDeposit, parent) {}
};

} // namespace vouchers
