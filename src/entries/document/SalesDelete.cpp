/*
 * Removes a stored bill inside one transaction on the year connection. The bill-wise rows are
 * released first, then the batches of its lines are tried, and the document itself goes last,
 * followed by the commit. Every exit before Commit leaves the transaction uncommitted.
 */
#include "entries/document/SalesDelete.h"

#include "entries/document/TradeDocWriter.h"
#include "entries/document/SalesBillWise.h"
#include "entries/document/SalesSave.h"
#include "lib/AppState.h"
#include "lib/PrdDocVal.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"
#include "platform/ui/MsgBox.h"

namespace entries {

// The stored rows are found through keys, while the lines supply product, batch and expiry for the
// batch step. Lines without a product or with a blank expiry are passed over there, as is a batch
// whose id comes back 0.
lib::Result<> DeleteBill(const SalesBill& bill, const SalesBillKeys& keys)
{
    lib::AppState& s = App::state();
    db::Connection& cn = s.cnYear;
    const SalesHeader& h = bill.header;
    try {
        // Read before the write lock is taken: the master file is another connection's.
        const bool billWise = billwise::KeepsBillWise(s.cnMaster, keys.billActId);
        db::Transaction tr(cn);

        // Its bill-wise rows, within this transaction.
        if (billWise) {
            const lib::Result<> released =
                billwise::ReleaseDocItems(cn, BillWiseKey(h, keys.billActId, keys.file1Id, bill.footer.rndNet));
            // Throwing sends this refusal through the catch below, so it gets the same "Deleting"
            // box as a database error; one that carries no error goes in as number 0 with its
            // text.
            if (!released)
                throw released.refusal().error ? released.refusal().error->ToDbError()
                                               : db::DbError(0, released.refusal().text);
        }

        // A batch goes only when no movement refers to it any more; its own still do here.
        for (const SalesLine& l : bill.lines)
            if (l.prdId > 0 && !l.expiry.trimmed().isEmpty())
                if (const std::int32_t prdEntId =
                        lib::GetPrdEntIdOrThrow(l.prdId, s.intNewId, l.batch, l.expiry.trimmed(), cn))
                    lib::DelPrdEntRecOrThrow(prdEntId, cn);

        // A refusal here is returned as it stands, without the "Deleting" prefix, and the return
        // skips Commit.
        if (auto refused = DeleteTradeDoc(cn, BillKind(), h.docId,
                                          {keys.spId, keys.sf1Id, keys.file1Id, keys.acctLinkId, keys.stkLinkId,
                                           keys.mark}))
            return *refused;
        tr.Commit();
    } catch (const std::exception& e) {
        const lib::LibError err = lib::LibError::From(e);
        lib::Refusal r = lib::Refuse(QStringLiteral("Deleting ") + QString::number(err.number) + QLatin1Char(' ') +
                                         err.description,
                                     QStringLiteral("Information Message"), ui::vbInformation);
        // The error travels with the box text, so a caller can still examine it.
        r.error = err;
        return r;
    }
    return {};
}

} // namespace entries
