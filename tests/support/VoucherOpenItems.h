#pragma once
// The bill-wise rows of a new voucher saved "on account": each call of its plan with the
// party's open items listed (the save allocates them oldest first). Header only: it is used by
// the test programs that link the vouchers.

#include "accounts/billwise/BillWise.h"
#include "entries/vouchers/VoucherSave.h"

#include <vector>

namespace testsupport {

inline std::vector<billwise::BillWiseRows> NewVoucherOpenItems(db::Connection& year, db::Connection& master,
                                                               const vouchers::Voucher& v,
                                                               const vouchers::VoucherState& st)
{
    std::vector<billwise::BillWiseRows> rows;
    for (const vouchers::BillWiseCall& c : vouchers::BillWisePlan(v, st, {})) {
        billwise::BillWiseRows r;
        r.doc = billwise::ListOpenItems(year, master, c.key);
        rows.push_back(r);
    }
    return rows;
}

} // namespace testsupport
