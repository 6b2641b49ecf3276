#pragma once
// The debit note window: the voucher window with the debit note's table.

#include "entries/vouchers/FrmVoucher.h"

namespace vouchers {

class frmJVDbtWP : public FrmVoucher {
    Q_OBJECT
public:
    explicit frmJVDbtWP(QWidget* parent = nullptr) : FrmVoucher(VchType::DebitNote, parent) {}
};

} // namespace vouchers
