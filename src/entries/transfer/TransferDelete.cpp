/*
 * Decides whether the batch stock a transfer brought into its to godown can be taken back, and
 * deletes the transfer's two trade documents. ChkInDocUse serves both uses: a null edited document
 * means a delete, otherwise the edited lines are weighed against the saved ones. DeleteTransfer
 * runs that check first, then removes the out and the in document inside one transaction,
 * releasing a side's bill-wise items before its document goes. Exceptions caught in either
 * function come back as refusals with a text to show.
 */
#include "entries/transfer/TransferSave.h"

#include "lib/AppState.h"
#include "lib/BatchQty.h"
#include "lib/LibErrors.h"
#include "lib/LibFun01.h"
#include "lib/UnitCnv.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"
#include "platform/ui/MsgBox.h"

#include <map>

namespace entries {

namespace {

// What the saved in document brought into one batch.
struct SavedIn {
    std::int32_t prdId = 0;
    std::int32_t gdnId = 0;
    QDate date;
    // In base units, the same measure ChkInDocUse converts the edited lines to before comparing.
    double basQty = 0;
};

// The key is the batch alone, which relies on one in document having one godown and one date: a
// second group for the same batch would replace the first.
std::map<std::int32_t, SavedIn> SavedInRows(db::Connection& cn, std::int32_t spId)
{
    std::map<std::int32_t, SavedIn> rows;
    auto rs = cn.OpenRecordset(QStringLiteral("Select PrdEntDet.PrdEntId, PrdEnt.PrdId, PrdEntDet.GdnId, "
                                              "PrdEntDet.DocDate, sum(PrdEntDet.BasQty) from PrdEntDet inner join "
                                              "PrdEnt on PrdEnt.PrdEntId = PrdEntDet.PrdEntId where PrdEntDet.SPId = ? "
                                              "And PrdEntDet.DocId = ? group by PrdEntDet.PrdEntId, PrdEnt.PrdId, "
                                              "PrdEntDet.GdnId, PrdEntDet.DocDate"),
                               {spId, kTransferInDoc});
    for (; !rs.EOF_(); rs.MoveNext())
        rows[std::int32_t(rs[0].toInt())] = {std::int32_t(rs[1].toInt()), std::int32_t(rs[2].toInt()), rs[3].toDate(),
                                             rs[4].toDouble()};
    return rows;
}

lib::Refusal LibErrorBox(const std::exception& e, const QString& label, const QString& title)
{
    const lib::LibError err = lib::LibError::From(e);
    lib::Refusal r = lib::Refuse(TransferRefused::Database,
                                 label + QString::number(err.number) + QLatin1Char(' ') + err.description, title,
                                 ui::vbInformation);
    // The error itself travels with the refusal, so a caller can still read its number apart from
    // the text.
    r.error = err;
    return r;
}

} // namespace

lib::Result<> ChkInDocUse(const TransferKeys& keys, const TransferDoc* edited)
{
    // A new document, or one without a saved in document, has brought in nothing that could be
    // missing afterwards.
    if (keys.newDoc || keys.in.spId <= 0)
        return {};
    lib::AppState& s = App::state();
    const auto newId = std::int16_t(s.intNewId), oldId = std::int16_t(s.intOldId);
    try {
        for (const auto& [prdEntId, saved] : SavedInRows(s.cnYear, keys.in.spId)) {
            double brought = 0;   // base units the edited transfer brings into the same godown
            // With another to godown, brought stays 0 and the whole saved quantity counts as
            // withdrawn from the old one.
            if (edited && edited->to.gdnId == saved.gdnId)
                for (const TransferLine& l : edited->lines)
                    if (l.batchControlled && l.prdEntId == prdEntId)
                        brought += lib::GetCnvQtyOrThrow(newId, l.prdId, int(l.unitId), 0, l.qty);
            // Rounding both sides keeps conversion noise from looking like a shortfall. With 20
            // saved, an edit bringing 24 needs just the date test, while one bringing 15 goes on
            // to AllowEditDel.
            if (lib::R2(brought) >= lib::R2(saved.basQty)) {
                // Brought in as before, but later: the to godown's issues in between must not
                // have needed it.
                if (edited && edited->docDate > saved.date &&
                    !lib::AllowDtChange(s.cnYear, newId, oldId, saved.date, edited->docDate, std::int16_t(saved.gdnId),
                                        std::int16_t(s.intLocId), 0, saved.prdId, prdEntId,
                                        QString::number(keys.in.spId), kTransferInDoc))
                    return lib::Refuse(TransferRefused::InUse,
                                       QStringLiteral("Date can not be changed. Balance quantity is becoming "
                                                      "'Negative'"),
                                       QStringLiteral("Message"), ui::vbCritical)
                        .Focusing("DTPDate");
                continue;
            }
            // Reached when less comes in than was saved; for a delete, brought is 0. The refusal
            // of an edit carries no text, that of a delete says why.
            if (!lib::AllowEditDel(s.cnYear, newId, oldId, saved.date, std::int16_t(saved.gdnId),
                                   std::int16_t(s.intLocId), 0, saved.prdId, prdEntId, QString::number(keys.in.spId),
                                   kTransferInDoc, brought))
                return lib::Refuse(TransferRefused::InUse,
                                   edited ? QString() : QStringLiteral("Can't Delete. Some Transactions are using this "
                                                                       "entry."),
                                   QString(), ui::vbCritical);
        }
    } catch (const std::exception& e) {
        // A check that could not be finished counts as a refusal, so a failed read does not let
        // the change through.
        return LibErrorBox(e, QStringLiteral("(Validating) "), QStringLiteral("Inmformation Message"));
    }
    return {};
}

lib::Result<> DeleteTransfer(const TransferDoc& doc, const TransferKeys& keys)
{
    // Runs ahead of the transaction, so a transfer in use is refused before anything is written.
    if (auto inUse = ChkInDocUse(keys, nullptr); !inUse)
        return inUse;
    lib::AppState& s = App::state();
    db::Connection& cn = s.cnYear;
    try {
        // Read before the write lock is taken: the master file is another connection's.
        const bool fromBillWise = billwise::KeepsBillWise(s.cnMaster, keys.savedFromActId);
        const bool toBillWise = billwise::KeepsBillWise(s.cnMaster, keys.savedToActId);
        db::Transaction tr(cn);
        // Throws instead of returning, so a failed release on either side leaves through the catch
        // below, short of the Commit. A refusal without a database error is given number 0 and its
        // own text.
        const auto release = [&](bool out, std::int32_t actId, const TradeDocKeys& k) {
            const lib::Result<> released = billwise::ReleaseDocItems(cn, TransferBillWiseKey(doc, out, actId, k.file1Id));
            if (!released)
                throw released.refusal().error ? released.refusal().error->ToDbError()
                                               : db::DbError(0, released.refusal().text);
        };
        // Uses the account the document was saved under, not doc.from.actId, which may have been
        // changed on the window since loading.
        if (fromBillWise)
            release(true, keys.savedFromActId, keys.out);
        if (auto refused = DeleteTradeDoc(cn, TransferDocKind(), kTransferOutDoc, keys.out)) {
            // Callers test for TransferRefused reasons, so the writer's own reason is translated.
            // On this side other reasons stay as they are; on the in side they become InUse.
            if (refused->is(WriteRefused::DocumentChanged))
                refused->reason = int(TransferRefused::Deleted);
            return *refused;
        }
        if (toBillWise)
            release(false, keys.savedToActId, keys.in);
        if (auto refused = DeleteTradeDoc(cn, TransferDocKind(), kTransferInDoc, keys.in)) {
            refused->reason =
                int(refused->is(WriteRefused::DocumentChanged) ? TransferRefused::Deleted : TransferRefused::InUse);
            return *refused;
        }
        // Reached after both halves are deleted, so one is not removed for good without the other.
        tr.Commit();
    } catch (const std::exception& e) {
        return LibErrorBox(e, QStringLiteral("Deleting "), QStringLiteral("Information Message"));
    }
    return {};
}

} // namespace entries
