/*
 * Builds the key that ties a bill to its bill-wise rows, joining the open company's year ids with
 * the header's voucher details. DeleteBill rebuilds it from the loaded keys to release those rows.
 */
#include "entries/document/SalesBillWise.h"

#include "lib/AppState.h"

namespace entries {

billwise::DocKey BillWiseKey(const SalesHeader& h, std::int32_t actId, std::int32_t file1Id, double rndNet)
{
    const lib::AppState& s = App::state();
    billwise::DocKey k;
    k.newId = s.intNewId;
    k.oldId = s.intOldId;
    k.actId = actId;
    k.svActEff = billwise::kDebit;
    k.qnActEff = billwise::kCredit;
    k.locId = 1;
    k.docId = h.docId;
    k.docPref = h.docPref;
    k.docNo = h.docNo;
    k.docDate = h.docDate;
    k.dueDate = h.dueDate;
    k.file1Id = file1Id;
    k.amount = billwise::ToPaise(rndNet);
    return k;
}

} // namespace entries
