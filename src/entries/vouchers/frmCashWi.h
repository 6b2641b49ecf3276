#pragma once
// The cash withdrawal from bank window: the cash voucher window with its form's table.

#include "entries/vouchers/FrmCashVoucher.h"

namespace vouchers {

class frmCashWi : public FrmCashVoucher {
    Q_OBJECT
public:
    explicit frmCashWi(QWidget* parent = nullptr) : FrmCashVoucher(VchType::CashWithdrawal, parent) {}
};

} // namespace vouchers
