#include "entries/sales/SalesDelete.h"

#include "entries/sales/SalesBillWise.h"
#include "lib/AppState.h"
#include "lib/PrdDocVal.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"
#include "platform/ui/MsgBox.h"

namespace entries {

lib::Result<> DeleteBill(const SalesBill& bill, const SalesBillKeys& keys)
{
    lib::AppState& s = App::state();
    db::Connection& cn = s.cnYear;
    const SalesHeader& h = bill.header;
    try {
        // Read before the write lock is taken: the master file is another connection's.
        const bool billWise = KeepsBillWise(keys.billActId);
        db::Transaction tr(cn);

        // The challans it took are free to be billed again (only those it holds: a line's
        // challan that another bill holds stays that bill's).
        cn.Execute(QStringLiteral("Update SP set LinkId = 0 where DocId = ? and LinkId = ?"), {kDocChallan, keys.spId});

        // Its bill-wise rows, within this transaction.
        if (billWise) {
            const lib::Result<> released =
                billwise::ReleaseDocItems(cn, BillWiseKey(h, keys.billActId, keys.file1Id, bill.footer.rndNet));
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

        const std::pair<const char*, db::Params> deletes[] = {
            {"Delete from SPDet where SPId = ?", {keys.spId}},
            {"Delete from SP where SPId = ?", {keys.spId}},
            // Opening stock rows keep their own ids in SPId: only the bill's type goes.
            {"Delete from PrdEntDet where SPId = ? and DocId = ?", {keys.spId, h.docId}},
            {"Delete from SF2 where SF1Id = ?", {keys.sf1Id}},
            {"Delete from SF1 where SF1Id = ?", {keys.sf1Id}},
            {"Delete from File2 where File1Id = ?", {keys.file1Id}},
            {"Delete from File1 where File1Id = ?", {keys.file1Id}},
            {"Delete from MdlsDefM where MdlDefMId = ?", {keys.acctLinkId}},
            {"Delete from MdlsDefM where MdlDefMId = ?", {keys.stkLinkId}},
            // Left behind, the patient row would pass to the next bill that takes this SPId.
            {"Delete from PatInfo where SPId = ?", {keys.spId}},
        };
        for (const auto& [sql, params] : deletes)
            cn.Execute(QString::fromLatin1(sql), params);
        tr.Commit();
    } catch (const std::exception& e) {
        const lib::LibError err = lib::LibError::From(e);
        lib::Refusal r = lib::Refuse(QStringLiteral("Deleting ") + QString::number(err.number) + QLatin1Char(' ') +
                                         err.description,
                                     QStringLiteral("Information Message"), ui::vbInformation);
        r.error = err;
        return r;
    }
    return {};
}

} // namespace entries
