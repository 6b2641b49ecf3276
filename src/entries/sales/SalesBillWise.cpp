/*
 * Tells whether an account takes bill-wise rows, builds the key that identifies a sales bill among
 * them, and writes the settled rows during a save. The window builds a key before the save to
 * settle the rows, and SaveBillWise builds it afresh from the header it is given. DeleteBill
 * builds the same key to release them. The key also takes ids from the shared AppState, so it
 * depends on that state at the time of the call.
 */
#include "entries/sales/SalesBillWise.h"

#include "lib/AppState.h"
#include "lib/LibFun01.h"

#include <QStringList>

namespace entries {

bool KeepsBillWise(std::int32_t actId)
{
    // Read so that a failure stops the caller rather than passing for an account of no type.
    const lib::ScalarValue type =
        lib::GetScalarOrThrow(App::state().cnMaster,
                              QStringLiteral("Select IFNULL(ActGrpType, '') from ActMst, ActGrpMst where "
                                             "ActMst.ActGrpId = ActGrpMst.ActGrpId and ActId = ?"),
                              {actId});
    static const QStringList kNone = {QStringLiteral("CASH"), QStringLiteral("BANK"), QStringLiteral("INCO"),
                                      QStringLiteral("EXPN"), QStringLiteral("SALE"), QStringLiteral("PURC")};
    // A blank group type counts as keeping none. Trimming and upper-casing let " cash" match CASH.
    return !type.isEmpty() && !kNone.contains(type.toString().trimmed().toUpper());
}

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
    // Held in paise: 1250.50 rupees becomes 125050.
    k.amount = billwise::ToPaise(rndNet);
    return k;
}

std::optional<lib::Refusal> SaveBillWise(db::Connection& year, const SalesBillWise& billWise, const SalesHeader& h,
                                         std::int32_t file1Id)
{
    // A refusal here or below does not undo earlier writes, so the caller must not commit after
    // one.
    if (billWise.release)
        if (const lib::Result<> r = billwise::ReleaseDocItems(year, *billWise.release); !r)
            return r.refusal();
    if (!billWise.doc)
        return std::nullopt;
    billwise::AdjDoc doc = *billWise.doc;
    // Account and amount stay as settled. The amount returns to rupees because BillWiseKey
    // converts it to paise itself.
    const billwise::DocKey key = BillWiseKey(h, doc.key.actId, file1Id, billwise::ToRupees(doc.key.amount));
    doc.key = key;
    const lib::Result<> r = billWise.shrink ? billwise::SaveNegative(year, doc) : billwise::SaveAdjustments(year, doc);
    if (!r)
        return r.refusal();
    return std::nullopt;
}

} // namespace entries
