#pragma once
// A sales bill's bill-wise rows (accounts/billwise): the bill is the debit account's document
// of side "1", settling the account's credit items with its rounded net. The rows are settled
// before the save, while no transaction is open (the user allocates in the bill-wise window),
// and written inside the save's transaction, with the number and voucher the bill takes there,
// so a bill and its bill-wise rows are committed together or not at all.

#include "accounts/billwise/BillWise.h"
#include "entries/sales/SalesBill.h"

#include <optional>

namespace entries {

// Whether the account keeps bill-wise items: not an account of a cash, bank, income, expense,
// sales or purchase group. Throws db::DbError.
bool KeepsBillWise(std::int32_t actId);

// The bill's bill-wise identity under the account, with its voucher and rounded net.
billwise::DocKey BillWiseKey(const SalesHeader& h, std::int32_t actId, std::int32_t file1Id, double rndNet);

// What a save writes of the bill-wise rows, settled before it.
struct SalesBillWise {
    // An edited bill whose account changed: the rows it keeps under the old account, released.
    std::optional<billwise::DocKey> release;
    // The account's rows as settled: a new bill's allocation, or an edited bill's.
    std::optional<billwise::AdjDoc> doc;
    // The edited bill no longer covers what others applied to it: its rows are shrunk.
    bool shrink = false;
};

// Inside the save's transaction: the release, then the account's rows under the bill's final
// prefix, number, dates and voucher. A refusal carries the bill-wise save's box.
std::optional<lib::Refusal> SaveBillWise(db::Connection& year, const SalesBillWise& billWise, const SalesHeader& h,
                                         std::int32_t file1Id);

} // namespace entries
