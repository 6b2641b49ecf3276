/*
 * Checks and carries out the deletion of a saved return. ChkDelReturn only asks whether the goods
 * may leave their batches and changes nothing; DeleteReturn does not call it, so the caller must
 * ask first. The deletion releases the bill-wise items and then removes the rows, in one
 * transaction that counts only once Commit is reached.
 */
#include "entries/returns/ReturnDelete.h"

#include "entries/returns/ReturnSave.h"
#include "lib/AppState.h"
#include "lib/BatchQty.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"
#include "platform/ui/MsgBox.h"

namespace entries {

lib::Result<> ChkDelReturn(const ReturnDoc& doc, const ReturnKeys& keys)
{
    if (!doc.kind->inward)
        return {};
    lib::AppState& s = App::state();
    const SalesHeader& h = doc.bill.header;
    for (const SalesLine& l : doc.bill.lines) {
        // A line without a batch has no batch stock that could go negative.
        if (l.prdEntId <= 0)
            continue;
        if (!lib::AllowEditDel(s.cnYear, std::int16_t(s.intNewId), std::int16_t(s.intOldId), h.docDate,
                               std::int16_t(h.gdnId), std::int16_t(s.intLocId), std::int16_t(l.unitId), l.prdId,
                               l.prdEntId, QString::number(keys.spId), doc.kind->docId, 0))
            return lib::Refuse(QStringLiteral("Can't Delete. Some Transactions are using this entry."), QString(),
                               ui::vbCritical);
    }
    return {};
}

lib::Result<> DeleteReturn(const ReturnDoc& doc, const ReturnKeys& keys)
{
    lib::AppState& s = App::state();
    db::Connection& cn = s.cnYear;
    try {
        // Read before the write lock is taken: the master file is another connection's.
        const bool billWise = billwise::KeepsBillWise(s.cnMaster, keys.billActId);
        db::Transaction tr(cn);
        if (billWise) {
            const lib::Result<> released =
                billwise::ReleaseDocItems(cn, ReturnBillWiseKey(doc, keys.billActId, keys.file1Id));
            // Thrown rather than returned, so that it ends in the same "Deleting " box as a
            // database error.
            if (!released)
                throw released.refusal().error ? released.refusal().error->ToDbError()
                                               : db::DbError(0, released.refusal().text);
        }
        // This refusal goes back unchanged, without the "Deleting " box. Returning before Commit
        // also gives up the release made above.
        if (auto refused = DeleteTradeDoc(cn, ReturnDocKind(), doc.kind->docId,
                                          {keys.spId, keys.sf1Id, keys.file1Id, keys.acctLinkId, keys.stkLinkId,
                                           keys.mark}))
            return *refused;
        tr.Commit();
    } catch (const std::exception& e) {
        const lib::LibError err = lib::LibError::From(e);
        lib::Refusal r = lib::Refuse(QStringLiteral("Deleting ") + QString::number(err.number) + QLatin1Char(' ') +
                                         err.description,
                                     QStringLiteral("Information Message"), ui::vbInformation);
        // The original error travels with the box, so a caller can still look at its number.
        r.error = err;
        return r;
    }
    return {};
}

} // namespace entries
