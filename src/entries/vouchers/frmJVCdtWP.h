#pragma once
// The credit note window: the voucher window with the credit note's table.

#include "entries/vouchers/FrmVoucher.h"

namespace vouchers {

class frmJVCdtWP : public FrmVoucher {
    Q_OBJECT
public:
    explicit frmJVCdtWP(QWidget* parent = nullptr) : FrmVoucher(VchType::CreditNote, parent) {}
};

} // namespace vouchers
