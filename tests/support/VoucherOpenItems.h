#pragma once
// The bill-wise rows of a new voucher saved "on account": each call of its plan with the
// party's open items listed (the save allocates them oldest first); and a new voucher saved so
// by the voucher service. Header only: it is used by the test programs that link the vouchers.

#include "accounts/billwise/BillWise.h"
#include "entries/vouchers/VoucherSave.h"
#include "lib/AppState.h"

#include <gtest/gtest.h>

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

// A new voucher saved by the voucher service on the open year with its bill-wise rows as listed;
// a refusal fails the test and gives an empty saved voucher.
inline vouchers::SavedVoucher SaveNewVoucher(const vouchers::Voucher& v)
{
    lib::AppState& s = App::state();
    const vouchers::VoucherState st;
    auto saved = vouchers::SaveVoucher(v, st, NewVoucherOpenItems(s.cnYear, s.cnMaster, v, st));
    EXPECT_TRUE(saved) << (saved ? "" : saved.refusal().text.toStdString());
    return saved ? saved.value() : vouchers::SavedVoucher{};
}

} // namespace testsupport
